#include "desktop_icons.h"

#include <cmath>

#include "suit_shapes.h"

namespace {

struct Colour {
  double r, g, b;
};

constexpr Colour kWhite{1, 1, 1};
constexpr Colour kInk{0.08, 0.08, 0.08};
constexpr Colour kRed{0.78, 0.06, 0.12};
constexpr Colour kEdge{0.55, 0.55, 0.55};

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// The tile under the cards, a little darker towards its foot.
void tile(cairo_t* cr, Colour top, Colour foot) {
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, foot.r, foot.g, foot.b);
  roundedRect(cr, 0.04, 0.04, 0.92, 0.92, 0.16);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

// A card of the given size centred at (cx, cy), turned by `angle` radians;
// `face` draws what is on it, in the card's own unit box (0..1 across and
// down).
template <typename Face>
void card(cairo_t* cr, double cx, double cy, double w, double h, double angle, Face face) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_translate(cr, -w / 2, -h / 2);
  roundedRect(cr, 0, 0, w, h, w * 0.12);
  setColour(cr, kWhite);
  cairo_fill_preserve(cr);
  setColour(cr, kEdge);
  cairo_set_line_width(cr, w * 0.03);
  cairo_stroke(cr);
  cairo_scale(cr, w, h);
  face(cr);
  cairo_restore(cr);
}

// A card back: red, crossed by white diagonal stripes, inside a white margin.
void cardBack(cairo_t* cr) {
  roundedRect(cr, 0.1, 0.08, 0.8, 0.84, 0.08);
  setColour(cr, kRed);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  setColour(cr, kWhite);
  cairo_set_line_width(cr, 0.07);
  for (double d = -1; d < 1; d += 0.22) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + 1, 1);
  }
  cairo_stroke(cr);
  cairo_reset_clip(cr);
}

void pellwyn(cairo_t* cr) {
  tile(cr, {0.16, 0.33, 0.66}, {0.08, 0.18, 0.42});
  card(cr, 0.40, 0.52, 0.40, 0.56, -0.26, cardBack);
  card(cr, 0.60, 0.50, 0.40, 0.56, 0.16, [](cairo_t* cr) {
    // The heart is drawn in a square box: the card's unit box is taller
    // than wide.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.4 / 0.56);
    suitPath(cr, kHeart, 0.5, 0.7, 0.62);
    cairo_restore(cr);
    setColour(cr, kRed);
    cairo_fill(cr);
  });
}

void carrowin(cairo_t* cr) {
  tile(cr, {0.0, 0.56, 0.0}, {0.0, 0.36, 0.0});
  card(cr, 0.5, 0.5, 0.56, 0.76, 0, [](cairo_t* cr) {
    cairo_save(cr);
    cairo_scale(cr, 1, 0.56 / 0.76);
    suitPath(cr, kSpade, 0.5, 0.68, 0.62);
    cairo_restore(cr);
    setColour(cr, kInk);
    cairo_fill(cr);
  });
}

}  // namespace

bool desktopIconByName(std::string_view name, DesktopIcon* out) {
  if (name == "pellwyn") {
    *out = DesktopIcon::Pellwyn;
  } else if (name == "carrowin") {
    *out = DesktopIcon::Carrowin;
  } else {
    return false;
  }
  return true;
}

void drawDesktopIcon(cairo_t* cr, DesktopIcon icon, int size) {
  cairo_save(cr);
  cairo_scale(cr, size, size);
  if (icon == DesktopIcon::Pellwyn) {
    pellwyn(cr);
  } else {
    carrowin(cr);
  }
  cairo_restore(cr);
}
