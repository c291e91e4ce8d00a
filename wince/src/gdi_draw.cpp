// Shapes and pixels: rectangles, lines with the current pen, fills, edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "gdi_raster.h"

using namespace wince::gdi;

namespace {

// Lines with a pen: one-pixel (or pen-wide square) stamps along a Bresenham
// path, the last point left out.
struct PenDraw {
  Dc& dc;
  Surface surface;
  // Copied once, so every stamp of every line drawn with this object tests the same region.
  Region clip;
  uint32_t value = 0;
  int width = 1;
  // Stays false without a pen, with a PS_NULL pen or without pixels; line then draws nothing.
  bool visible = false;

  explicit PenDraw(Dc& d) : dc(d), surface(d.surface()), clip(d.clip()) {
    Pen* pen = d.penObject();
    if (pen == nullptr || pen->log.lopnStyle == PS_NULL || !surface.valid()) return;
    value = toNative(pen->log.lopnColor, surface.bpp);
    // A width below 1 is drawn as 1.
    width = pen->log.lopnWidth.x < 1 ? 1 : pen->log.lopnWidth.x;
    visible = true;
  }

  void plot(int x, int y) {
    if (width == 1) {
      if (clip.contains(x, y)) surface.set(x, y, value);
      return;
    }
    // A wide pen stamps a width by width square centred on the point: width 3 at x 10 covers
    // 9..11, width 4 covers 8..11.
    int x0 = x - width / 2, y0 = y - width / 2;
    // 0xF0 is the raster code that copies the pattern.
    fillDevice(dc, clip, surface, RECT{x0, y0, x0 + width, y0 + width}, solidPattern(value), 0xF0);
  }

  // Device coordinates.
  void line(int x0, int y0, int x1, int y1) {
    if (!visible) return;
    // Only lines longer than kLongLine on either axis are cut; one wholly outside the margin draws
    // nothing.
    if (std::max(std::abs(x1 - x0), std::abs(y1 - y0)) > kLongLine && !clipLong(&x0, &y0, &x1, &y1)) return;
    bresenham(x0, y0, x1, y1);
  }

  void bresenham(int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The loop ends on reaching the end point, so that point is never plotted and a zero-length
    // line draws nothing. Example (0,0) to (3,1): err starts at 2 and the plotted points are
    // (0,0), (1,0), (2,1).
    while (x0 != x1 || y0 != y1) {
      plot(x0, y0);
      int e2 = 2 * err;
      // Both tests can pass in one step, giving a diagonal move.
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  // A very long line is cut to a margin around the clip first, so that
  // extreme coordinates cost no more than the visible part.
  static constexpr int kLongLine = 4096;
  bool clipLong(int* x0, int* y0, int* x1, int* y1) const {
    RECT box = clip.box();
    // The margin of width plus two keeps the stamps at the cut ends from reaching into the clip
    // box.
    double l = box.left - width - 2.0, r = box.right + width + 2.0, t = box.top - width - 2.0,
           b = box.bottom + width + 2.0;
    double dx = *x1 - *x0, dy = *y1 - *y0, u0 = 0, u1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0 - l, r - *x0, *y0 - t, b - *y0};
    for (int i = 0; i < 4; ++i) {
      // A zero p means the line runs parallel to that edge: entirely outside when q is negative,
      // otherwise that edge sets no limit.
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      double u = q[i] / p[i];
      if (p[i] < 0)
        u0 = std::max(u0, u);
      else
        u1 = std::min(u1, u);
    }
    // An empty parameter range means the line misses the widened box.
    if (u0 > u1) return false;
    // The new end points are rounded positions on the same line, from the original start.
    int nx0 = *x0 + static_cast<int>(std::lround(u0 * dx)), ny0 = *y0 + static_cast<int>(std::lround(u0 * dy));
    int nx1 = *x0 + static_cast<int>(std::lround(u1 * dx)), ny1 = *y0 + static_cast<int>(std::lround(u1 * dy));
    *x0 = nx0;
    *y0 = ny0;
    *x1 = nx1;
    *y1 = ny1;
    return true;
  }
};

HBRUSH brushFor(HBRUSH brush) {
  // A small value stands for a system colour: index + 1.
  auto value = reinterpret_cast<uintptr_t>(brush);
  // Example: a handle value of COLOR_BTNFACE + 1 becomes the system brush for COLOR_BTNFACE; zero
  // and larger values pass through unchanged.
  if (value > 0 && value <= COLOR_STATICTEXT + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

void fillWith(Dc& dc, const RECT& deviceRect, HBRUSH brush) {
  Surface s = dc.surface();
  if (!s.valid()) return;
  // 0xF0 copies the pattern, so the brush replaces the pixels.
  fillDevice(dc, deviceRect, realisePattern(dc, find<Brush>(brush), s.bpp), 0xF0);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = find<Dc>(hdc);
  HBRUSH b = brushFor(brush);
  // The brush is checked after the system colour mapping, so a small colour value counts as a
  // valid brush.
  if (dc == nullptr || rect == nullptr || find<Brush>(b) == nullptr) return 0;
  fillWith(*dc, toDevice(*dc, rect->left, rect->top, rect->right, rect->bottom), b);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (rect == nullptr) return FALSE;
  // Width and height come from the rectangle, so a reversed rectangle is flipped by PatBlt's
  // negative-size handling.
  return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  // Corners are ordered first, so swapped coordinates give the same figure.
  RECT d = toDevice(*dc, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
  PenDraw pen(*dc);
  // Without a pen the filled figure is one pixel smaller on the right and
  // bottom; with one, the outline covers left..right-1 and top..bottom-1.
  RECT inside = pen.visible ? RECT{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}
                            : RECT{d.left, d.top, d.right - 1, d.bottom - 1};
  if (!rectEmpty(inside)) fillWith(*dc, inside, dc->brush);
  // The outline lies on the last column and row inside: left 0, right 4 puts it on columns 0 and 3
  // and fills 1..2.
  int l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
  pen.line(l, t, r, t);
  pen.line(r, t, r, b);
  pen.line(r, b, l, b);
  pen.line(l, b, l, t);
  // A one-pixel figure gives four zero-length lines, which plot nothing, so its single pixel is
  // plotted here.
  if (r == l && b == t) pen.plot(l, t);
  return TRUE;
}

// A rounded rectangle's rows: row i covers from(i)..to(i)-1.
struct RoundShape {
  // rx and ry are half the corner size, first clamped to the rectangle's width and height.
  int left, top, right, bottom, rx, ry;
  RoundShape(const RECT& r, int cw, int ch)
      : left(r.left), top(r.top), right(r.right), bottom(r.bottom),
        rx(std::clamp(cw, 0, static_cast<int>(r.right - r.left)) / 2),
        ry(std::clamp(ch, 0, static_cast<int>(r.bottom - r.top)) / 2) {}
  int inset(int i) const {
    int y = top + i;
    // dy counts rows into the top or bottom corner band: with ry 4 the first and last rows get 4,
    // rows outside the bands 0.
    int dy = y < top + ry ? top + ry - y : y >= bottom - ry ? y - (bottom - ry - 1) : 0;
    if (ry == 0 || dy == 0) return 0;
    // Measured at the row's middle: with rx and ry 4, dy 4 gives f 0.234 and inset 2, dy 1 gives
    // inset 0.
    double f = 1.0 - (dy - 0.5) * (dy - 0.5) / (static_cast<double>(ry) * ry);
    return rx - static_cast<int>(std::lround(rx * std::sqrt(std::max(0.0, f))));
  }
  // Row i covers from(i) up to but not including to(i).
  int from(int i) const { return left + inset(i); }
  int to(int i) const { return right - inset(i); }
};

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  RECT d = toDevice(*dc, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  PenDraw pen(*dc);
  if (!pen.visible) {  // as with Rectangle, one pixel smaller without a pen
    --d.right;
    --d.bottom;
  }
  Surface s = dc->surface();
  if (d.right - d.left < 1 || d.bottom - d.top < 1 || !s.valid()) return TRUE;
  RoundShape shape(d, cornerWidth, cornerHeight);
  Pattern brush = realisePattern(*dc, dc->brushObject(), s.bpp);
  RECT box = pen.clip.box();
  int rows = d.bottom - d.top;
  // Rows outside the clip box, widened by one row on each side, are not visited.
  int first = std::max(0, static_cast<int>(box.top - d.top) - 1);
  int last = std::min(rows, static_cast<int>(box.bottom - d.top) + 1);
  for (int i = first; i < last; ++i) {
    int y = d.top + i, from = shape.from(i), to = shape.to(i);
    if (!pen.visible) {
      fillDevice(*dc, pen.clip, s, RECT{from, y, to, y + 1}, brush, 0xF0);
      continue;
    }
    // The first and last rows are all outline.
    if (i == 0 || i == rows - 1) {
      pen.line(from, y, to, y);
      continue;
    }
    // The outline takes the pixels this row has beyond its neighbours.
    int innerFrom = std::max(from + 1, std::max(shape.from(i - 1), shape.from(i + 1)));
    int innerTo = std::min(to - 1, std::min(shape.to(i - 1), shape.to(i + 1)));
    // Because a line leaves out its end point, this draws from..innerFrom-1; on straight sides
    // that is just the pixel at from.
    pen.line(from, y, innerFrom, y);
    pen.line(std::max(innerTo, innerFrom), y, to, y);
    // The brush fills only what lies between the two outline parts.
    if (innerTo > innerFrom) fillDevice(*dc, pen.clip, s, RECT{innerFrom, y, innerTo, y + 1}, brush, 0xF0);
  }
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  Dc* dc = find<Dc>(hdc);
  // Fewer than two points fail without drawing.
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  PenDraw pen(*dc);
  auto dev = [dc](const POINT& p) {
    // Adding the origin in 64 bits and clamping keeps extreme logical points from overflowing int.
    return POINT{clampCoord(int64_t{p.x} + dc->origin.x), clampCoord(int64_t{p.y} + dc->origin.y)};
  };
  for (int i = 0; i + 1 < count; ++i) {
    POINT a = dev(points[i]), b = dev(points[i + 1]);
    pen.line(a.x, a.y, b.x, b.y);
  }
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  // The previous position is reported in logical coordinates, as stored.
  if (previous != nullptr) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  POINT line[2] = {dc->position, POINT{x, y}};
  // The position moves before drawing; since the end point is left out, a chain of LineTo calls
  // never plots a shared point twice.
  dc->position = line[1];
  return Polyline(hdc, line, 2);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return CLR_INVALID;
  Surface s = dc->surface();
  int dx = x + dc->origin.x, dy = y + dc->origin.y;
  if (!s.valid() || !dc->clip().contains(dx, dy)) return CLR_INVALID;
  uint32_t v = toNative(color, s.bpp);
  s.set(dx, dy, v);
  // Returns the colour actually stored after the round trip through the native value, which at 16
  // bpp can differ from the colour asked for.
  return fromNative(v, s.bpp);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return CLR_INVALID;
  Surface s = dc->surface();
  int dx = x + dc->origin.x, dy = y + dc->origin.y;
  // Points outside the clip read as CLR_INVALID, as SetPixel refuses them.
  if (!s.valid() || !dc->clip().contains(dx, dy)) return CLR_INVALID;
  return fromNative(s.get(dx, dy), s.bpp);
}

// A diagonal ring: one pixel-wide line from corner to corner, in the
// ring's shaded colour.
static void edgeDiagonal(HDC hdc, const RECT& r, UINT flags, int colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // BF_RIGHT makes x run left to right and BF_TOP makes y run bottom to top; both ends are drawn.
  const int endX = (flags & BF_RIGHT) ? r.right - 1 : r.left, startX = (flags & BF_RIGHT) ? r.left : r.right - 1;
  const int endY = (flags & BF_TOP) ? r.top : r.bottom - 1, startY = (flags & BF_TOP) ? r.bottom - 1 : r.top;
  const int steps = std::max(std::abs(endX - startX), std::abs(endY - startY));
  const COLORREF c = GetSysColor(colour);
  for (int i = 0; i <= steps; ++i) {
    const auto along = [&](int from, int to) {
      // With zero steps the single pixel at the start is drawn.
      return steps ? from + static_cast<int>(std::lround(static_cast<double>(to - from) * i / steps)) : from;
    };
    SetPixel(hdc, along(startX, endX), along(startY, endY), c);
  }
}

// One ring of an edge: top and left in one colour, bottom and right in the
// other, one pixel wide, inside the rectangle.
static void edgeRing(HDC hdc, const RECT& r, UINT flags, int topLeft, int bottomRight) {
  // A diagonal uses only the bottom-right colour.
  if (flags & BF_DIAGONAL) return edgeDiagonal(hdc, r, flags, bottomRight);
  HBRUSH tl = GetSysColorBrush(topLeft), br = GetSysColorBrush(bottomRight);
  RECT side;
  // Bottom and right are filled before top and left, so at the top-right and bottom-left corners
  // the top-left colour wins.
  if (flags & BF_BOTTOM) FillRect(hdc, &(side = RECT{r.left, r.bottom - 1, r.right, r.bottom}), br);
  if (flags & BF_RIGHT) FillRect(hdc, &(side = RECT{r.right - 1, r.top, r.right, r.bottom}), br);
  if (flags & BF_TOP) FillRect(hdc, &(side = RECT{r.left, r.top, r.right, r.top + 1}), tl);
  if (flags & BF_LEFT) FillRect(hdc, &(side = RECT{r.left, r.top, r.left + 1, r.bottom}), tl);
}

static void shrinkBy(RECT* r, UINT flags) {
  // Steps in by one only on the sides drawn, so the next ring sits inside this one.
  if (flags & BF_LEFT) ++r->left;
  if (flags & BF_TOP) ++r->top;
  if (flags & BF_RIGHT) --r->right;
  if (flags & BF_BOTTOM) --r->bottom;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  if (find<Dc>(hdc) == nullptr || rect == nullptr) return FALSE;
  RECT r = *rect;
  if (flags & (BF_MONO | BF_FLAT)) {
    // Mono and flat edges draw only an outer ring, in one colour; inner bits are ignored.
    int colour = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      edgeRing(hdc, r, flags, colour, colour);
      shrinkBy(&r, flags);
    }
  } else {
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      bool raised = edge & BDR_RAISEDOUTER;
      // Raised uses the light colour top-left and the dark shadow bottom-right; sunken uses shadow
      // and highlight.
      edgeRing(hdc, r, flags, raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW, raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
      shrinkBy(&r, flags);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
      bool raised = edge & BDR_RAISEDINNER;
      edgeRing(hdc, r, flags, raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW, raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
      shrinkBy(&r, flags);
    }
  }
  // The middle is what remains inside the rings drawn.
  if (flags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // BF_ADJUST hands back the rectangle left inside the rings.
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}
