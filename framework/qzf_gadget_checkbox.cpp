/*
 * A checkbox gadget, also acting as one choice of a radio group when it has a group id, that shows
 * a box image for its value and focus state beside text measured against a width limit. measure
 * places the box and the text side by side, centres both vertically and sizes the gadget, and draw
 * relies on the offsets it stores. Return or a pen release call activate. activate either toggles
 * a lone checkbox or asks the owning gadget handler to select this one within its group, then
 * sends a checkbox event. serialise walks the value and then the text.
 */
#include "qzf_gadget_checkbox.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_font_manager.h"
#include "qzf_form.h"
#include "qzf_form_description.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kCheckboxSource = "qzf_gadget_checkbox";
}

CQZFGadgetCheckbox::CQZFGadgetCheckbox() {
  setName("gdtChkBox");
  setTakesFocus(true);
}

int16_t CQZFGadgetCheckbox::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFCheckboxPart>(d, kCheckboxSource, &status);
  if (!part) return status;
  // A group of -1 marks a checkbox outside any group.
  setGroupId(static_cast<int16_t>(part->group));
  unchecked_ = part->unchecked;
  checked_ = part->checked;
  level_ = part->level;
  focusedUnchecked_ = part->focusedUnchecked;
  focusedChecked_ = part->focusedChecked;
  focusedLevel_ = part->focusedLevel;
  gap_ = part->gap;
  widthLimit_ = part->widthLimit;
  fixedHeight_ = part->height;
  font_ = part->font;
  setText(part->text.empty() ? nullptr : part->text.c_str());
  layout();
  return 0;
}

int CQZFGadgetCheckbox::boxWidth() const {
  if (hasBlob(unchecked_)) return blobWidth(unchecked_);
  // With no box image, the box is a square one font line high.
  return getFontManager() ? getFontManager()->lineHeight(font_) : 0;
}

int CQZFGadgetCheckbox::boxHeight() const { return hasBlob(unchecked_) ? blobHeight(unchecked_) : boxWidth(); }

void CQZFGadgetCheckbox::layout() {
  CQZFGadget::layout();
  measure();
}

void CQZFGadgetCheckbox::measure() {
  // Invalidating both before and after resizing redraws the area at the old size and at the new
  // one.
  invalidate();
  const int box = boxWidth();
  int width = box;
  // With fixedHeight_ at -1 the box sets the height; otherwise the height is fixed, and text
  // taller than it is cut to it.
  int height = fixedHeight_ == -1 ? boxHeight() : fixedHeight_;
  boxX_ = padding_;
  textWidth_ = textHeight_ = 0;
  const char16_t* text = getText();
  CQZFFontManager* fonts = getFontManager();
  if (text && *text && fonts) {
    // The text gets the room left after the box and the gap, taken from widthLimit_ or, when that
    // is -1, from the automatic width.
    const int room = widthLimit_ != -1 ? widthLimit_ : automaticWidth(false);
    QZFTextSize size;
    fonts->measureText(text, font_, room - box - gap_, &size, nullptr, nullptr);
    textWidth_ = static_cast<int16_t>(size.width);
    textHeight_ = static_cast<int16_t>(fixedHeight_ != -1 ? std::min<int>(size.height, fixedHeight_) : size.height);
    height = std::max<int>(height, textHeight_);
    // Text starts after the left padding, the box and the gap.
    textX_ = static_cast<int16_t>(box + padding_ + gap_);
    width = box + textWidth_ + gap_;
  }
  const int h = height + 2 * padding_;
  // Box and text are each centred in the padded height: box 16, text 30 and padding 2 give h 34,
  // boxY_ 9 and textY_ 2.
  boxY_ = static_cast<int16_t>((h - boxHeight()) / 2);
  textY_ = static_cast<int16_t>((h - textHeight_) / 2);
  placeBox(width + 2 * padding_, h);
  invalidate();
}

void CQZFGadgetCheckbox::drawFocus(const QZRect& rect, int level) {
  if (focusedUnchecked_ == QZ_NO_ID) CQZFGadget::drawFocus(rect, level);
}

void CQZFGadgetCheckbox::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  if (!g || !g->isRectangleDirty(rect)) return;
  // The focused images are used only when focusedUnchecked_ is set, and drawFocus draws the
  // default focus only when it is not, so the two focus looks never both appear.
  const bool focusLook = hasFocus() && focusedUnchecked_ != QZ_NO_ID;
  const uint16_t image =
      focusLook ? (getValue() ? focusedChecked_ : focusedUnchecked_) : (getValue() ? checked_ : unchecked_);
  const int x = rect.x + boxX_, y = rect.y + boxY_;
  if (hasBlob(image)) {
    g->drawBlob(image, x, y, 0, combineLevel(level, focusLook ? focusedLevel_ : level_));
  } else {
    // Without its images the box is a square frame, filled when checked.
    const QZRect square{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(boxWidth()),
                        static_cast<int16_t>(boxHeight())};
    g->drawFrameRectangle(square, 1, level, focusColour_);
    if (getValue()) {
      // The fill is inset 2 pixels on each side: a 12 by 12 box gets an 8 by 8 fill.
      g->fillRect(square.x + 2, square.y + 2, square.w - 4, square.h - 4, 0, level, focusColour_);
    }
  }
  const char16_t* text = getText();
  CQZFFontManager* fonts = getFontManager();
  if (!text || !fonts) return;
  const int top = rect.y + textY_;
  // Text is drawn in the width found by measure, down to the bottom of the rectangle.
  fonts->drawTextBox(text, rect.x + textX_, top, textWidth_, rect.y + rect.h - top, 0, font_, level);
}

void CQZFGadgetCheckbox::activate() {
  const int16_t group = getGroupId();
  // Outside a group, each activation toggles the value.
  if (group == -1) {
    setValue(getValue() ? 0 : 1);
  } else if (getValue() == 0) {
    if (CQZFGadgetHandler* handler = findOwner<CQZFGadgetHandler>()) {
      handler->selectInGroup(group, static_cast<uint16_t>(getId()));
    }
  }
  // The event carries the value after the change, and the group cast to uint16_t, so -1 becomes
  // 65535.
  sendEvent(
      {.type = kQZFEventCheckbox, .group = static_cast<uint16_t>(group), .checked = static_cast<uint8_t>(getValue())});
}

Handled CQZFGadgetCheckbox::onKey(const QZFKeyEvent& key) {
  if (!key.keyDown || key.code != kQZFKeyReturn) return Handled::kPassOn;
  activate();
  return Handled::kDone;
}

Handled CQZFGadgetCheckbox::onPen(const QZFPenEvent& pen) {
  // The pen is taken whenever trackPress reports it inside, but only a release activates.
  const PressStep step = trackPress(pen, pressed_);
  if (step == PressStep::kOutside) return Handled::kPassOn;
  if (step == PressStep::kReleased) activate();
  return Handled::kDone;
}

void CQZFGadgetCheckbox::setText(const char16_t* text) {
  CQZFGadget::setText(text);
  measure();
  invalidate();
}

void CQZFGadgetCheckbox::replaceInText(const char16_t* token, const char16_t* value) {
  CQZFGadget::replaceInText(token, value);
  measure();
  invalidate();
}

int16_t CQZFGadgetCheckbox::serialise(SerialiseStream& stream) {
  uint32_t value = static_cast<uint32_t>(getValue());
  QZFOptionalText text = QZFTextOf(getText());
  CAppFieldWalk walk(stream);
  walk.u32(value).text(text);
  if (!walk.ok()) return report(kCheckboxSource, {173, 176}, walk);
  if (walk.reading()) {
    // Reading sets the value first and then the text, which re-measures the checkbox.
    setValue(static_cast<int32_t>(value));
    setText(text ? text->c_str() : nullptr);
  }
  return 0;
}
