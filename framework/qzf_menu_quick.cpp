/*
 * Runs a quick menu of up to two soft-key buttons: side 0 sits in the left corner and side 1 in
 * the right, at the top or the bottom of the screen. loadAt copies each side's key description,
 * sizes the button from its image or as a plain box, places it and makes the menu's rect the
 * full-width strip over the tallest button. Soft keys and pen presses both end in work, which
 * either sends the item's id or asks the menu handler to open a submenu beside the button. Drawing
 * repaints only buttons whose rect is dirty.
 */
#include "qzf_menu_quick.h"

#include <algorithm>

#include "qzf_font_manager.h"
#include "qzf_graphics.h"
#include "qzf_menu_handler.h"
#include "qzf_resource.h"

namespace {

// Only these two bits of the flags given to loadAt are kept in flags_.
constexpr uint8_t kQuickFlagMask = kQZFQuickAtTop | kQZFQuickOpensUp;
// The plain box of a button without images: its colours and the room around the label.
constexpr uint16_t kPlainFill = 0x1949;     // a deep blue
constexpr uint16_t kPlainPressed = 0x3A4F;  // lighter while pressed
constexpr uint16_t kPlainRule = 0x6B92;
// Added to the font's line height: a 12-pixel line gives a 20-pixel plain button.
constexpr int kPlainMargin = 8;

}  // namespace

int16_t CQZFMenuQuick::load(uint16_t id, const QZFMenuDescription& description) {
  // Loads at the origin, with the description's own flags.
  return loadAt(id, description, 0, 0, description.flags);
}

// False without a graphics object, so such a button is drawn as a plain box.
bool CQZFMenuQuick::hasImage(uint16_t blob) const { return graphics_ && graphics_->getBlob(blob); }

int CQZFMenuQuick::plainHeight() const { return (fonts_ ? fonts_->lineHeight(font_) : 0) + kPlainMargin; }

int16_t CQZFMenuQuick::loadAt(uint16_t id, const QZFMenuDescription& description, int x, int y, uint8_t flags) {
  // A base failure is returned before any button state changes.
  if (const int16_t r = CQZFMenu::loadAt(id, description, x, y, flags); r < 0) return r;
  flags_ = flags & kQuickFlagMask;
  font_ = description.quick.font;
  // top starts at the screen height so the minimum finds the highest button; height stays 0 when
  // neither side is present.
  int top = screenHeight(), height = 0;
  for (int side = 0; side < 2; ++side) {
    Button& b = buttons_[side];
    // Copies only the soft-key description part of the button; the label and the pressed state are
    // set next.
    static_cast<QZFSoftKeyDescription&>(b) = description.quick.keys[side];
    b.label = CQZFResourceManager::getStringText(b.text);
    b.pressed = false;
    // An absent side gets no new rect and adds nothing to the strip.
    if (!b.present()) continue;
    const bool image = hasImage(b.blob);
    // A plain button is half the screen wide: 120 pixels on a 240-pixel screen.
    place(side, image ? blobWidth(b.blob) : screenWidth() / 2, image ? blobHeight(b.blob) : plainHeight());
    top = std::min<int>(top, b.rect.y);
    height = std::max<int>(height, b.rect.h);
  }
  // Without any button the strip is {0, 0, width, 0}.
  rect_ = {0, static_cast<int16_t>(height > 0 ? top : 0), static_cast<int16_t>(screenWidth()),
           static_cast<int16_t>(height)};
  // Shown only once rect_ and both buttons are set.
  CQZFMenu::show(true);
  return 0;
}

void CQZFMenuQuick::place(int side, int width, int height) {
  // Bottom-aligned unless at the top: a 20-pixel button on a 320-pixel screen gets y 300.
  const int y = (flags_ & kQZFQuickAtTop) ? 0 : screenHeight() - height;
  // The right button ends at the right edge: 240 - 120 gives x 120.
  const int x = side == 0 ? 0 : screenWidth() - width;
  buttons_[side].rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                         static_cast<int16_t>(height)};
}

void CQZFMenuQuick::work(int side) {
  const Button& b = buttons_[side];
  // An item without the submenu flag is sent as chosen at once.
  if (!(b.flags & kQZFSoftKeyOpensSubmenu)) {
    sendChosen(b.itemId);
    return;
  }
  CQZFMenuHandler* menus = handler();
  if (!menus) return;
  // The submenu's y is the button's height from the top, or from the bottom when opening up: 320 -
  // 20 gives 300.
  const int y = (flags_ & kQZFQuickOpensUp) ? screenHeight() - b.rect.h : b.rect.h;
  // The left or right placement is added to the quick flags; x is anchored at 0 for the left
  // button and at the screen width for the right.
  const uint8_t placement = static_cast<uint8_t>(flags_ + (side == 0 ? kQZFPlaceLeft : kQZFPlaceRight));
  // A failure is reported by the handler; the item opens nothing.
  static_cast<void>(menus->openSubmenu(b.itemId, side == 0 ? 0 : screenWidth(), y, placement));
}

Handled CQZFMenuQuick::onKey(const QZFKeyEvent& key) {
  int side = -1;
  if (key.keyDown && key.code == kQZFKeySoftLeft) side = 0;
  // The right button also answers the Menu key, but on its release.
  if ((key.keyDown && key.code == kQZFKeySoftRight) || (!key.keyDown && key.code == kQZFKeyMenu)) side = 1;
  // Other keys, and keys for an absent button, pass on.
  if (side < 0 || !buttons_[side].present()) return Handled::kPassOn;
  work(side);
  return Handled::kDone;
}

// A press starts only inside the button. A move keeps it while it is held. On release the button
// works only if the pen is still inside; a release outside is taken and does nothing.
CQZFMenuQuick::Press CQZFMenuQuick::press(Button& b, const QZFPenEvent& pen) {
  if (!b.present()) return Press::kNotMine;
  switch (pen.type) {
    case QZFPenType::kDown:
      if (!QZPointInRect(pen.x, pen.y, &b.rect)) return Press::kNotMine;
      b.pressed = true;
      invalidate();
      return Press::kTaken;
    case QZFPenType::kMove:
      if (!b.pressed) return Press::kNotMine;
      invalidate();
      return Press::kTaken;
    case QZFPenType::kUp:
      if (!b.pressed) return Press::kNotMine;
      b.pressed = false;
      invalidate();
      return QZPointInRect(pen.x, pen.y, &b.rect) ? Press::kWork : Press::kTaken;
    default: return Press::kNotMine;
  }
}

QZFMenuPen CQZFMenuQuick::onPen(const QZFPenEvent& pen) {
  // The left button is asked first, and the first button that claims the event ends the loop.
  for (int side = 0; side < 2; ++side) {
    const Press answer = press(buttons_[side], pen);
    if (answer == Press::kNotMine) continue;
    if (answer == Press::kWork) work(side);
    return QZFMenuPen::kTaken;
  }
  // Neither button claimed the event, so it goes through to what lies below.
  return QZFMenuPen::kThrough;
}

void CQZFMenuQuick::draw() {
  for (const Button& b : buttons_) {
    if (b.present() && graphics_ && graphics_->isRectangleDirty(b.rect)) drawButton(b);
  }
}

void CQZFMenuQuick::drawButton(const Button& b) const {
  // The pressed image is used only when a pressed blob id is set; otherwise a plain box shows the
  // press through its fill colour.
  const bool pressedImage = b.pressed && b.pressedBlob != QZ_NO_ID;
  const uint16_t blob = pressedImage ? b.pressedBlob : b.blob;
  const int level = drawLevel(pressedImage ? b.pressedLevel : b.level);
  // A level of 0 or less skips the button, label included.
  if (level <= 0) return;
  if (hasImage(blob)) {
    graphics_->drawBlob(blob, b.rect.x, b.rect.y, 0, level);
  } else {
    graphics_->fillRectangle(b.rect, 0, level, b.pressed ? kPlainPressed : kPlainFill);
    // A one-pixel rule along the top edge.
    graphics_->fillRect(b.rect.x, b.rect.y, b.rect.w, 1, 0, level, kPlainRule);
  }
  // No label without a text id or a font manager.
  if (b.text == QZ_NO_ID || !fonts_) return;
  const int diff = b.rect.h - fonts_->lineHeight(font_);
  // Centring rounds down the top gap: a 20-pixel button and a 13-pixel line give diff 7 and y 4
  // below the top.
  const int y = b.rect.y + diff / 2 + (diff % 2 != 0 ? 1 : 0);
  fonts_->drawText(b.label.c_str(), b.rect.x, y, b.rect.w, 1, font_, level);
}
