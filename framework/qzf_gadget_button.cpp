/*
 * A push button gadget drawn from cap images chosen by its pressed and focus state, or as a plain
 * frame when those images are absent, with its text centred on top. The first cap image is the
 * left end, the third the right end, and the second is repeated between them to cover the text.
 * init copies the images, font and minimum width from the description and then sets the text.
 * Every text change re-measures the button, so the box stays sized to its text. Return on key down
 * and a pen release inside the button both send the same button event. serialise walks the minimum
 * width and then the text.
 */
#include "qzf_gadget_button.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_font_manager.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kButtonSource = "qzf_gadget_button";
}

CQZFGadgetButton::CQZFGadgetButton() {
  setName("gdtButton");
  setTakesFocus(true);
}

int16_t CQZFGadgetButton::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  // initAs yields the button's part of the description, or null with status set, and that status
  // is returned unchanged.
  const auto* part = initAs<QZFButtonPart>(d, kButtonSource, &status);
  if (!part) return status;
  normal_ = part->normal;
  pressedCaps_ = part->pressed;
  focused_ = part->focused;
  font_ = part->font;
  minimumWidth_ = part->minimumWidth;
  // An empty text in the description is passed as null, so the button has no text rather than an
  // empty one.
  setText(part->text.empty() ? nullptr : part->text.c_str());
  layout();
  return 0;
}

const QZFBoxImages& CQZFGadgetButton::activeCaps() const {
  // A state's caps are used only when their first image id is set; otherwise the choice falls back
  // to focused and then to normal caps.
  if (pressed_ && pressedCaps_.ids[0] != QZ_NO_ID) return pressedCaps_;
  if (hasFocus() && focused_.ids[0] != QZ_NO_ID) return focused_;
  return normal_;
}

void CQZFGadgetButton::layout() {
  CQZFGadget::layout();
  measure();
  invalidate();
}

void CQZFGadgetButton::measure() {
  CQZFFontManager* fonts = getFontManager();
  const char16_t* text = getText();
  // Height starts at one line of the font, or 0 with no font manager or no font.
  int height = fonts && font_ != QZ_NO_ID ? fonts->lineHeight(font_) : 0;
  const int textWidth = fonts && font_ != QZ_NO_ID && text ? fonts->textWidth(text, font_) : 0;
  int width = textWidth;
  // Caps that are named but not loaded measure as no caps: the button is then
  // drawn as a plain frame around its text.
  if (hasBlob(normal_.ids[0])) {
    // The width is the left cap, plus the right cap and enough middle widths to cover the text
    // when there is text and a middle image: left 8, right 8, middle 4 and text 30 give 8 + 8 + 4
    // * 8 = 48. The middle width is at least 1 so the division is defined.
    const int middle = std::max(1, blobWidth(normal_.ids[1]));
    width = blobWidth(normal_.ids[0]);
    if (text && *text && normal_.ids[1] != QZ_NO_ID) {
      width += blobWidth(normal_.ids[2]) + middle * ((textWidth + middle - 1) / middle);
    }
    height = std::max(height, blobHeight(normal_.ids[0]));
  }
  // -1 means no minimum width.
  if (minimumWidth_ != -1) width = std::max<int>(width, minimumWidth_);
  // Padding is added on every side.
  placeBox(width + 2 * padding_, height + 2 * padding_);
}

void CQZFGadgetButton::drawFocus(const QZRect& rect, int level) {
  if (focused_.ids[0] == QZ_NO_ID) CQZFGadget::drawFocus(rect, level);
}

void CQZFGadgetButton::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  if (!g || !g->isRectangleDirty(rect)) return;
  const QZFBoxImages& caps = activeCaps();
  const int capsLevel = combineLevel(level, caps.level);
  const char16_t* text = getText();
  bool showText = true;
  if (hasBlob(caps.ids[0])) {
    // limit is the x where the right cap starts, leaving the padding free at the button's right
    // edge.
    const int limit = rect.x + rect.w - blobWidth(caps.ids[2]) - padding_;
    // Caps without text or without a right image draw only the first image, and the text is then
    // not shown.
    if (text && *text && caps.ids[2] != QZ_NO_ID) {
      QZFDrawCaps(*g, caps, rect.x + padding_, rect.y + padding_, limit, capsLevel);
    } else {
      g->drawBlob(caps.ids[0], rect.x + padding_, rect.y + padding_, 0, capsLevel);
      showText = false;
    }
  } else {
    // Without its images the button is a frame, filled while it is held.
    if (pressed_) g->fillRectangle(rect, 0, level, focusColour_);
    g->drawFrameRectangle(rect, 1, level, focusColour_);
  }
  CQZFFontManager* fonts = getFontManager();
  if (!showText || !text || !fonts || font_ == QZ_NO_ID) return;
  // Text is centred vertically: a height of 20 and a line height of 12 put it 4 below the top.
  const int y = rect.y + (rect.h - fonts->lineHeight(font_)) / 2;
  fonts->drawText(text, rect.x, y, rect.w, 1, font_, level);
}

Handled CQZFGadgetButton::onKey(const QZFKeyEvent& key) {
  // Only Return on key down presses the button; other keys pass on, so the handler can use them to
  // move focus.
  if (!key.keyDown || key.code != kQZFKeyReturn) return Handled::kPassOn;
  sendEvent({.type = kQZFEventButton});
  return Handled::kDone;
}

Handled CQZFGadgetButton::onPen(const QZFPenEvent& pen) {
  // trackPress keeps pressed_ up to date from the pen; the event is sent on release, not on the
  // first touch.
  switch (trackPress(pen, pressed_)) {
    case PressStep::kPressed: return Handled::kDone;
    case PressStep::kReleased: sendEvent({.type = kQZFEventButton}); return Handled::kDone;
    default: return Handled::kPassOn;
  }
}

// The value is a string id, and only its low 16 bits are used.
void CQZFGadgetButton::setValue(int32_t stringId) { setTextFromStringId(static_cast<uint16_t>(stringId)); }

void CQZFGadgetButton::setText(const char16_t* text) {
  CQZFGadget::setText(text);
  // Re-measuring after every text change keeps the box sized to the new text.
  measure();
  invalidate();
}

void CQZFGadgetButton::replaceInText(const char16_t* token, const char16_t* value) {
  CQZFGadget::replaceInText(token, value);
  measure();
  invalidate();
}

int16_t CQZFGadgetButton::serialise(SerialiseStream& stream) {
  // A minimumWidth_ of -1 is written as 65535 and read back as -1 through the int16_t cast.
  uint16_t minimum = static_cast<uint16_t>(minimumWidth_);
  QZFOptionalText text = QZFTextOf(getText());
  CAppFieldWalk walk(stream);
  walk.u16(minimum).text(text);
  if (!walk.ok()) return report(kButtonSource, {181, 185}, walk);
  minimumWidth_ = static_cast<int16_t>(minimum);
  // The text is applied only when reading, and applying it re-measures the button.
  if (walk.reading()) setText(text ? text->c_str() : nullptr);
  return 0;
}
