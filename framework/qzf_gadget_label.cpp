/*
 * Shows a single text in a box sized from its description, where a width or height of -1 means
 * automatic. init copies the label part's width, height and font, then sets the text and lays out.
 * Every text or font change runs measure, which wraps the text at the box width and then calls
 * placeBox. Each change is wrapped in two invalidate calls, so both the old and the new box get
 * redrawn. draw centres the text vertically using the text height that measure stored, and
 * serialise saves and restores the text.
 */
#include "qzf_gadget_label.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_font_manager.h"
#include "qzf_form_description.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kLabelSource = "qzf_gadget_label";
}

CQZFGadgetLabel::CQZFGadgetLabel() { setName("gdtLbl"); }

int16_t CQZFGadgetLabel::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFLabelPart>(d, kLabelSource, &status);
  if (!part) return status;
  // No padding, but the neighbours stay: navigation may rest on a label and
  // must go on from it.
  dropPadding();
  takeBox(part->width, part->height, part->font);
  setText(part->text.empty() ? nullptr : part->text.c_str());
  layout();
  return 0;
}

void CQZFGadgetLabel::takeBox(int16_t width, int16_t height, uint16_t font) {
  boxWidth_ = width;
  boxHeight_ = height;
  font_ = font;
}

void CQZFGadgetLabel::layout() {
  CQZFGadget::layout();
  measure();
}

void CQZFGadgetLabel::measure() {
  // A stored -1 means automatic: a -1 height becomes the measured text height, and a fixed height
  // of 10 caps a 12-high text at 10.
  int w = boxWidth_ == -1 ? automaticWidth(true) : boxWidth_;
  int h = boxHeight_ == -1 ? automaticHeight() : boxHeight_;
  const char16_t* text = getText();
  CQZFFontManager* fonts = getFontManager();
  int textHeight = 0;
  if (text && *text && fonts) {
    QZFTextSize size;
    // The text is wrapped at w, and its measured width then replaces w, so the placed box fits the
    // text and not the described width.
    fonts->measureText(text, font_, w, &size, nullptr, nullptr);
    w = size.width;
    textHeight = size.height;
  } else {
    // An empty or absent text, or no font manager, gives a box of zero height whether the height
    // is fixed or automatic.
    h = 0;
  }
  textHeight = std::min(textHeight, h);
  if (boxHeight_ == -1) h = textHeight;
  textHeight_ = static_cast<int16_t>(textHeight);
  placeBox(w, h);
}

void CQZFGadgetLabel::draw(const QZRect& rect, int level) {
  const char16_t* text = getText();
  CQZFFontManager* fonts = getFontManager();
  if (!text || !fonts) return;
  // Example: rect.h 20 and textHeight_ 12 give top rect.y + 4, and the height passed is 16.
  const int top = rect.y + (rect.h - textHeight_) / 2;
  fonts->drawTextBox(text, rect.x, top, rect.w, rect.y + rect.h - top, static_cast<int>(boxAlignment_), font_, level);
}

// The id is cut to 16 bits.
void CQZFGadgetLabel::setValue(int32_t stringId) { setTextFromStringId(static_cast<uint16_t>(stringId)); }

void CQZFGadgetLabel::setText(const char16_t* text) {
  invalidate();
  CQZFGadget::setText(text);
  measure();
  invalidate();
}

void CQZFGadgetLabel::replaceInText(const char16_t* token, const char16_t* value) {
  invalidate();
  CQZFGadget::replaceInText(token, value);
  measure();
  invalidate();
}

void CQZFGadgetLabel::setFont(uint16_t font) {
  invalidate();
  font_ = font;
  measure();
  invalidate();
}

int16_t CQZFGadgetLabel::serialise(SerialiseStream& stream) {
  QZFOptionalText text = QZFTextOf(getText());
  CAppFieldWalk walk(stream);
  if (!walk.text(text).ok()) return report(kLabelSource, {172}, walk);
  // Only reading applies the text, and through setText, so the box is re-measured; an absent text
  // becomes nullptr.
  if (walk.reading()) setText(text ? text->c_str() : nullptr);
  return 0;
}
