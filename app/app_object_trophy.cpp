/*
 * Places, draws and steers the trophy cabinet. Free functions read the current value table to give
 * each trophy its shelf slot, hit box, info panel and texts, and CAppTrophy draws one slot with
 * them. A Cursor moves between the shelves and the close control through move() for keys and pen()
 * for pen events; each reports whether anything changed. Selecting a trophy draws its frame,
 * panel, large image and texts, and deselect() clears the texts and marks those areas for redraw.
 * init() must run before any other CAppTrophy member, because values() reads through the
 * application pointer that init() sets.
 */
#include "app_object_trophy.h"

#include <algorithm>

#include "app_application.h"
#include "app_form_ids.h"
#include "app_form_trophy.h"
#include "app_form_user.h"
#include "app_value_tables.h"
#include "qzf_form_handler.h"
#include "qzf_gadget.h"
#include "qzf_graphics.h"

namespace AppTrophyCabinet {
namespace {

// How far each place on a shelf sits below the shelf's top: the arc.
constexpr int16_t kArc[kPerShelf] = {20, 15, 10, 6, 3, 1, 0, 1, 3, 6, 10, 15, 20};

// An index past the table's end reads as 0, so a short table gives zero offsets instead of an
// out-of-range read.
int16_t valueAt(std::span<const int16_t> values, AppValue index) { return index < values.size() ? values[index] : 0; }

int firstOfShelf(int a) { return a - a % kPerShelf; }

}  // namespace

// Shelf 0 already sits one row (card height plus gap) below the shelf top. Each place is one pitch
// right of the one before, then lowered by kArc so the row curves. With top 30, height 29 and gap
// 5, place 6 of shelf 1 gets y = 30 + 2 × 34 + 0 = 98.
Slot slotOf(std::span<const int16_t> values, int a) {
  const int shelf = a / kPerShelf, place = a % kPerShelf;
  const int shelfY = valueAt(values, kAppValueShelfTop) +
                     (shelf + 1) * (valueAt(values, kAppValueSmallCardHeight) + valueAt(values, kAppValueShelfGap));
  const int x = valueAt(values, kAppValueShelfX) + place * valueAt(values, kAppValueShelfPitch);
  return {static_cast<int16_t>(x), static_cast<int16_t>(shelfY + kArc[place])};
}

// The comparisons are strict, so a point on an edge shared by two neighbouring boxes hits neither.
bool hits(std::span<const int16_t> values, const Slot& slot, int x, int y) {
  return slot.x < x && x < slot.x + valueAt(values, kAppValueShelfPitch) && slot.y < y &&
         y < slot.y + valueAt(values, kAppValueSmallCardHeight);
}

QZRect panelOf(std::span<const int16_t> values, int a) {
  const bool upper = a > kLastLowerPanel;
  return {valueAt(values, upper ? kAppValueTrophyPanelHighX : kAppValueTrophyPanelLowX),
          valueAt(values, upper ? kAppValueTrophyPanelHighY : kAppValueTrophyPanelLowY),
          valueAt(values, kAppValueTrophyPanelWidth), valueAt(values, kAppValueTrophyPanelHeight)};
}

// Lower indices use the kLowerText label and upper ones kUpperText. Only indices from kFirstNamed
// carry a name, and for those the description depends on whether the trophy is held. A nameString
// of 0 makes drawSelected skip the name box.
Texts textsOf(int a, bool held) {
  if (a <= kLastLowerPanel) return {kLowerText, textString(a), 0};
  if (a < kFirstNamed) return {kUpperText, textString(a), 0};
  return {kUpperText, static_cast<uint16_t>(held ? 1393 + a : 1419 + a), textString(a)};
}

// Returns true only when focus, index or visibility changed. Left and Right wrap within the shelf,
// so Left at place 0 goes to place kPerShelf - 1 of the same shelf. Leaving the top or bottom
// shelf moves focus to kClose and hides the selection. From kClose, Up enters at index kTrophies -
// kPerShelf and Down at 0.
bool move(Cursor& c, int32_t key) {
  const Cursor before = c;
  const bool onShelf = c.focus == kShelf;
  switch (key) {
    case kQZFKeyLeft:
      if (!onShelf) return false;
      c.index = static_cast<uint8_t>(c.index % kPerShelf == 0 ? c.index + kPerShelf - 1 : c.index - 1);
      c.shown = true;
      break;
    case kQZFKeyRight:
      if (!onShelf) return false;
      c.index = static_cast<uint8_t>(c.index % kPerShelf == kPerShelf - 1 ? firstOfShelf(c.index) : c.index + 1);
      c.shown = true;
      break;
    case kQZFKeyUp:
      if (!onShelf) {
        c = {kShelf, static_cast<uint8_t>(kTrophies - kPerShelf), true};
      } else if (c.index >= kPerShelf) {
        c.index = static_cast<uint8_t>(c.index - kPerShelf);
        c.shown = true;
      } else {
        c.focus = kClose;
        c.shown = false;
      }
      break;
    case kQZFKeyDown:
      if (!onShelf) {
        c = {kShelf, 0, true};
      } else if (c.index < kTrophies - kPerShelf) {
        c.index = static_cast<uint8_t>(c.index + kPerShelf);
        c.shown = true;
      } else {
        c.focus = kClose;
        c.shown = false;
      }
      break;
    default: return false;
  }
  return c.focus != before.focus || c.index != before.index || c.shown != before.shown;
}

// pressed carries over between calls, so Move and Up count only after a Down. Down, or a pressed
// Move, selects the trophy under the pen; a hit outside 0..kTrophies-1 selects nothing, and a Move
// then only hides the selection. Up ends the press without choosing.
bool pen(Cursor& c, bool& pressed, QZFPenType type, int hit) {
  const bool onTrophy = hit >= 0 && hit < kTrophies;
  if (type == QZFPenType::kDown) {
    pressed = true;
  } else if (type == QZFPenType::kMove && pressed) {
    c.shown = false;
  } else if (type == QZFPenType::kUp && pressed) {
    pressed = false;
    c.shown = false;
    return true;
  } else {
    return false;
  }
  if (onTrophy) {
    c.index = static_cast<uint8_t>(hit);
    c.shown = true;
  }
  return true;
}

}  // namespace AppTrophyCabinet

namespace {

constexpr uint16_t kEmptySlot = 1239;
constexpr int kFaint = 150;
constexpr int kSelectionLevel = 240;
constexpr int kTrophyFrameThickness = 2;
constexpr int kFrameShade = 40;
// The panel is marked this much higher (and taller) when it goes: the name box sticks out above it.
constexpr int kPanelOverhang = 30;
constexpr int kNameBoxSide = 10;
constexpr int kNameBoxEdge = 4;

// Darkens a channel for the panel edge, clamped at 0: 200 gives 160, and 30 gives 0.
int shade(int channel) { return std::max(0, channel - kFrameShade); }

}  // namespace

using namespace AppTrophyCabinet;

CAppTrophy::CAppTrophy(CAppTrophyForm* form) : CQZFObject(form), form_(form) { setName("trophy"); }

// Without an owning application it reports and returns the error. x and y are relative to the
// form's gadget rectangle, and draw() adds its origin.
int16_t CAppTrophy::init(uint8_t index, int16_t x, int16_t y) {
  app_ = findOwner<CAppApplication>();
  if (!app_) return CQZFApplication::report(this, "app_object_trophy", __LINE__, QZ_ERR_BAD_STATE);
  graphics_ = app_->getGraphics();
  profile_ = app_->getUserForm();
  formHandler_ = app_->getFormHandler();
  index_ = index;
  x_ = x;
  y_ = y;
  return 0;
}

std::span<const int16_t> CAppTrophy::values() const { return app_->getCurrentValueTable(); }

bool CAppTrophy::isHeld() const { return profile_ && profile_->profile().trophies[index_] != 0; }

QZRect CAppTrophy::slotRect() const {
  const auto v = values();
  return {x_, y_, v[kAppValueSmallCardWidth], v[kAppValueSmallCardHeight]};
}

// The panel of one half may cover trophies of the other: marking it makes
// them draw before the panel goes over them.
void CAppTrophy::invalidate() const {
  QZRect panel = panelOf(values(), index_);
  // Raising y and growing h by the same amount keeps the bottom edge: y 200, h 80 becomes y 170, h
  // 110, still ending at 280.
  panel.y = static_cast<int16_t>(panel.y - kPanelOverhang);
  panel.h = static_cast<int16_t>(panel.h + kPanelOverhang);
  form_->invalidateRect(panel);
  // The selection frame lies around the slot.
  const QZRect slot = slotRect();
  form_->invalidateRect({static_cast<int16_t>(slot.x - kTrophyFrameThickness), static_cast<int16_t>(slot.y - kTrophyFrameThickness),
                         static_cast<int16_t>(slot.w + 2 * kTrophyFrameThickness),
                         static_cast<int16_t>(slot.h + 2 * kTrophyFrameThickness)});
}

bool CAppTrophy::hitTest(int x, int y) const { return hits(values(), {x_, y_}, x, y); }

void CAppTrophy::draw() const {
  const QZRect slot = slotRect();
  if (!graphics_ || !form_->isRectDirty(slot)) return;
  const QZRect& origin = form_->getGadgetRect();
  const int x = origin.x + slot.x, y = origin.y + slot.y;
  // A held trophy draws opaque. An unheld one lays down the empty-slot image first and then draws
  // the trophy at kFaint over it.
  if (isHeld()) {
    graphics_->drawBlob(smallImage(index_), x, y, 0, CQZFGraphics::kOpaque);
    return;
  }
  graphics_->drawBlob(kEmptySlot, x, y, 0, CQZFGraphics::kOpaque);
  graphics_->drawBlob(smallImage(index_), x, y, 0, kFaint);
}

// The order matters. First come the slot and its white frame, then the themed panel fill and its
// darker frame, then the large image, whose y is an offset inside the panel. The texts, the name
// box and finally the label are drawn over the fill.
void CAppTrophy::drawSelected() const {
  if (!graphics_) return;
  draw();
  const QZRect slot = slotRect();
  form_->drawFrame(slot, kTrophyFrameThickness, kSelectionLevel, CQZFGraphics::makeColour(255, 255, 255));
  const auto v = values();
  const CAppColourSchemes::Scheme& theme = app_->colourSchemes().scheme(form_->themeIndex());
  const uint16_t fill = CQZFGraphics::makeColour(theme.form[0], theme.form[1], theme.form[2]);
  const uint16_t edge = CQZFGraphics::makeColour(shade(theme.form[0]), shade(theme.form[1]), shade(theme.form[2]));
  const QZRect panel = panelOf(v, index_);
  form_->fillRect(panel, 0, CQZFGraphics::kOpaque, fill);
  form_->drawFrame(panel, kTrophyFrameThickness, CQZFGraphics::kOpaque, edge);
  const QZRect& origin = form_->getGadgetRect();
  graphics_->drawBlob(largeImage(index_), origin.x + v[kAppValueTrophyImageX],
                      origin.y + panel.y + v[kAppValueTrophyImageY], 0, CQZFGraphics::kOpaque);
  const Texts texts = textsOf(index_, isHeld());
  form_->showTexts(texts);
  if (texts.nameString != 0) drawNameBox(fill, edge);
  if (CQZFGadget* label = form_->getGadget(texts.label)) label->drawAt(CQZFGraphics::kOpaque);
}

// Grows the name gadget's rectangle by kNameBoxSide on each side and kNameBoxEdge above and below.
// A name at 50, 20 sized 100 × 12 gets a box at 40, 16 sized 120 × 20.
void CAppTrophy::drawNameBox(uint16_t colour, uint16_t frame) const {
  CQZFGadget* name = form_->getGadget(kNameText);
  if (!name) return;
  const QZRect& r = name->getRect();
  const QZRect box{static_cast<int16_t>(r.x - kNameBoxSide), static_cast<int16_t>(r.y - kNameBoxEdge),
                   static_cast<int16_t>(r.w + 2 * kNameBoxSide), static_cast<int16_t>(r.h + 2 * kNameBoxEdge)};
  form_->fillRect(box, 0, CQZFGraphics::kOpaque, colour);
  form_->drawFrame(box, kTrophyFrameThickness, CQZFGraphics::kOpaque, frame);
  name->drawAt(CQZFGraphics::kOpaque);
}

// Clears the texts, then marks the panel and frame areas so the next paint covers them again.
void CAppTrophy::deselect() const {
  form_->showTexts({});
  invalidate();
}
