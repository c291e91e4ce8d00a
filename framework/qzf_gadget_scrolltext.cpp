/*
 * Shows wrapped text in a framed box with an optional scroll bar on the right, and scrolls it one
 * line at a time. measure sizes the box, works out the lines per page and wraps the text once as
 * if the bar were shown. If the text fits the box, it hides the bar and wraps again at the full
 * width. firstLine_ is the top line shown, and draw starts the text at that line's offset. Keys
 * and the bar move firstLine_, and each new text goes back to the first line.
 */
#include "qzf_gadget_scrolltext.h"

#include <algorithm>

#include "qzf_font_manager.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kScrollTextSource = "qzf_gadget_scrolltext";
constexpr int kScrollRefusedPenType = 32;
}  // namespace

CQZFGadgetScrollText::CQZFGadgetScrollText() { setName("gdtSclTxt"); }

int16_t CQZFGadgetScrollText::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFScrollTextPart>(d, kScrollTextSource, &status);
  if (!part) return status;
  boxWidth_ = part->width;
  boxHeight_ = part->height;
  font_ = part->font;
  frame_ = part->frame;
  background_ = part->background;
  bar_.setLook(part->scrollBar);
  setText(part->text.empty() ? nullptr : part->text.c_str());
  layout();
  return 0;
}

void CQZFGadgetScrollText::layout() {
  CQZFGadget::layout();
  measure();
}

void CQZFGadgetScrollText::wrap(int width) {
  QZFTextSize size;
  // The line count comes from the same call, through its last out-parameter.
  getFontManager()->measureText(getText(), font_, width, &size, nullptr, &lineCount_);
  textWidth_ = size.width;
  textHeight_ = size.height;
}

void CQZFGadgetScrollText::measure() {
  int w = boxWidth_ == -1 ? automaticWidth(true) : boxWidth_;
  int h = boxHeight_ == -1 ? automaticHeight() : boxHeight_;
  CQZFFontManager* fonts = getFontManager();
  const int lineHeight = fonts ? fonts->lineHeight(font_) : 0;
  // A page from the box's resolved height, of one line at least.
  linesPerPage_ = std::max(1, lineHeight > 0 ? (h - 2 * padding_) / lineHeight : 1);
  CQZFGraphics* g = getGraphics();
  // The bar is used only when an up arrow is named and graphics exist.
  barShown_ = bar_.look().up != QZ_NO_ID && g;
  if (barShown_) bar_.measure(*g, w, h);
  const char16_t* text = getText();
  lineCount_ = 0;
  if (text && *text && fonts) {
    wrap(w - 2 * padding_ - (barShown_ ? bar_.barWidth() : 0));
    // Example: 46 usable pixels against a text 40 high fit, so the text is wrapped again without
    // the bar's width.
    if (barShown_ && h - 2 * padding_ >= textHeight_) {
      barShown_ = false;
      wrap(w - 2 * padding_);
    }
  } else {
    // With no text the box height collapses to 0.
    textWidth_ = textHeight_ = h = 0;
  }
  // No lines, nothing to page through.
  if (lineCount_ == 0) barShown_ = false;
  // The bar is measured again, since h may have changed since the first measure.
  if (barShown_) bar_.measure(*g, w, h);
  // textWidth_ now holds the wrap width, and draw and lineStart use it, not the measured width.
  textWidth_ = w - 2 * padding_ - (barShown_ ? bar_.barWidth() : 0);
  // A shorter text pulls the top line back to its last line.
  firstLine_ = std::min(firstLine_, std::max(0, lineCount_ - 1));
  placeBox(w, h);
  invalidate();
}

void CQZFGadgetScrollText::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  CQZFFontManager* fonts = getFontManager();
  const char16_t* text = getText();
  if (!g || !fonts || !text || !*text || !g->isRectangleDirty(rect)) return;
  QZFDrawFramedBox(*g, rect, background_, frame_);
  const int x = rect.x + padding_, y = rect.y + padding_;
  const int lineHeight = fonts->lineHeight(font_);
  const int start = fonts->lineStart(text, firstLine_, textWidth_, font_);
  // Lines whose bottom would pass the box's bottom are not drawn.
  const int bottom = rect.y + rect.h - padding_;
  if (y + lineHeight <= bottom) {
    // The height passed is the space left below the first line.
    fonts->drawTextBox(text + start, x, y, textWidth_, bottom - y - lineHeight, static_cast<int>(boxAlignment_), font_,
                       level);
  }
  if (barShown_) bar_.draw(*g, rect, firstLine_, lineCount_, linesPerPage_);
}

bool CQZFGadgetScrollText::scrollBy(int lines) {
  const int next = firstLine_ + lines;
  if (lines < 0 ? next < 0 : firstLine_ + linesPerPage_ >= lineCount_) return false;
  firstLine_ = next;
  invalidate();
  return true;
}

Handled CQZFGadgetScrollText::onKey(const QZFKeyEvent& key) {
  // Other keys, and refused scrolls, are passed on so focus can move.
  if (!key.keyDown || (key.code != kQZFKeyUp && key.code != kQZFKeyDown)) return Handled::kPassOn;
  return scrollBy(key.code == kQZFKeyUp ? -1 : 1) ? Handled::kDone : Handled::kPassOn;
}

Handled CQZFGadgetScrollText::onPen(const QZFPenEvent& pen) {
  if (!insideInclusive(pen.x, pen.y)) {
    if (bar_.release()) invalidate();
    return Handled::kPassOn;
  }
  if (barShown_ && static_cast<int>(pen.type) != kScrollRefusedPenType) {
    int first = firstLine_;
    const QZFScrollRequest request =
        bar_.onPen(pen.type, pen.x - rect_.x, pen.y - rect_.y, lineCount_, linesPerPage_, &first);
    if (request == QZFScrollRequest::kLineUp) scrollBy(-1);
    if (request == QZFScrollRequest::kLineDown) scrollBy(1);
    // A position on the track is taken as the bar computed it.
    if (request == QZFScrollRequest::kSetFirst) firstLine_ = first;
  }
  // Any pen inside the box is consumed and redraws, with or without a bar.
  invalidate();
  return Handled::kDone;
}

void CQZFGadgetScrollText::setValue(int32_t stringId) { setTextFromStringId(static_cast<uint16_t>(stringId)); }

void CQZFGadgetScrollText::setText(const char16_t* text) {
  invalidate();
  CQZFGadget::setText(text);
  firstLine_ = 0;
  measure();
  invalidate();
}

void CQZFGadgetScrollText::replaceInText(const char16_t* token, const char16_t* value) {
  invalidate();
  CQZFGadget::replaceInText(token, value);
  firstLine_ = 0;
  measure();
  invalidate();
}
