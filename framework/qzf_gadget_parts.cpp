/*
 * Drawing and input helpers that several gadgets share: a converter to the optional text type, a
 * box of tiled cap images, a framed box, a scroll bar and the row cursor's scrolling rules. The
 * scroll bar must be measured before it draws or takes pens, because measure sets its x, arrow
 * heights and track. Its pen handling holds the pressed state of each arrow from one event to the
 * next, so a line step fires only on a pen up over an arrow pressed before. Both row cursor rules
 * do nothing while the current row is -1.
 */
#include "qzf_gadget_parts.h"

#include <algorithm>

#include "qzf_graphics.h"

QZFOptionalText QZFTextOf(const char16_t* text) { return text ? QZFOptionalText(text) : std::nullopt; }

int QZFDrawCaps(CQZFGraphics& graphics, const QZFBoxImages& caps, int x, int y, int limit, int level) {
  // A cap without an id counts as zero width.
  const auto width = [&graphics](uint16_t id) { return id == QZ_NO_ID ? 0 : graphics.getBlobWidth(id); };
  graphics.drawBlob(caps.ids[0], x, y, 0, level);
  const int middle = width(caps.ids[1]);
  int at = x + width(caps.ids[0]);
  // Example: x 0, a left cap 4 wide, a middle of 6 and limit 20 draw tiles at 4, 10 and 16; at
  // ends at 22, where the right cap goes.
  for (; middle > 0 && at < limit; at += middle) graphics.drawBlob(caps.ids[1], at, y, 0, level);
  if (caps.ids[2] != QZ_NO_ID) graphics.drawBlob(caps.ids[2], at, y, 0, level);
  return at;
}

void QZFDrawFramedBox(CQZFGraphics& graphics, const QZRect& rect, const QZFLevelColour& background,
                      const QZFLevelColour& frame) {
  graphics.fillRectangle(rect, 0, background.level, background.colour);
  graphics.drawFrameRectangle(rect, 1, frame.level, frame.colour);
}

// --- Scroll bar ---------------------------------------------------------------

void QZFScrollBar::measure(CQZFGraphics& graphics, int w, int h) {
  // An arrow that is named but not loaded is a plain square.
  const auto size = [&graphics](uint16_t id, bool width) {
    if (id == QZ_NO_ID) return 0;
    // An arrow that is named but not loaded measures kPlainArrowSize (8) both ways.
    if (!graphics.getBlob(id)) return kPlainArrowSize;
    return width ? graphics.getBlobWidth(id) : graphics.getBlobHeight(id);
  };
  barWidth_ = static_cast<int16_t>(size(look_.up, true));
  barX_ = static_cast<int16_t>(w - barWidth_);
  upHeight_ = static_cast<int16_t>(size(look_.up, false));
  // Example: h 100 and arrows 8 high give upHeight_ 8, downTop_ 92 and a track of 84.
  downTop_ = static_cast<int16_t>(h - size(look_.down, false));
  trackHeight_ = static_cast<int16_t>(downTop_ - upHeight_);
}

bool QZFScrollBar::release() {
  const bool held = isHeld();
  upPressed_ = downPressed_ = false;
  return held;
}

int QZFScrollBar::thumbHeight(int count, int perPage) const {
  // Example: track 84, 4 per page and 12 rows give 28. A count no larger than a page fills the
  // track.
  return count > 0 ? std::min<int>(trackHeight_, trackHeight_ * perPage / count) : trackHeight_;
}

void QZFScrollBar::draw(CQZFGraphics& graphics, const QZRect& rect, int first, int count, int perPage) const {
  if (count <= 0) return;
  const int x = rect.x + barX_;
  // Example: first 3 of 12 on a track of 84 puts the thumb 21 below the up arrow.
  const int thumbTop = trackHeight_ > 0 ? trackHeight_ * first / count : 0;
  graphics.fillRect(x, rect.y, barWidth_, rect.h, 0, look_.track.level, look_.track.colour);
  graphics.fillRect(x, rect.y + upHeight_ + thumbTop, barWidth_, std::max(0, thumbHeight(count, perPage)), 0,
                    look_.thumb.level, look_.thumb.colour);
  const uint16_t up = upPressed_ && look_.upPressed != QZ_NO_ID ? look_.upPressed : look_.up;
  const uint16_t down = downPressed_ && look_.downPressed != QZ_NO_ID ? look_.downPressed : look_.down;
  drawArrow(graphics, up, x, rect.y);
  drawArrow(graphics, down, x, rect.y + downTop_);
}

void QZFScrollBar::drawArrow(CQZFGraphics& graphics, uint16_t id, int x, int y) const {
  if (id == QZ_NO_ID) return;
  if (graphics.getBlob(id)) {
    graphics.drawBlob(id, x, y, 0, look_.arrowLevel);
  } else {
    graphics.fillRect(x, y, kPlainArrowSize, kPlainArrowSize, 0, look_.arrowLevel, look_.thumb.colour);
  }
}

QZFScrollRequest QZFScrollBar::onPen(QZFPenType type, int x, int y, int count, int perPage, int* first) {
  // Down and Move both count as pressing.
  const bool press = type == QZFPenType::kDown || type == QZFPenType::kMove;
  if (x < barX_) {
    release();
    return QZFScrollRequest::kNone;
  }
  if (y <= upHeight_) {
    downPressed_ = false;
    if (press) upPressed_ = true;
    // Pressing one arrow clears the other, and a step needs a pen up over an arrow still marked
    // pressed.
    if (type != QZFPenType::kUp || !upPressed_) return QZFScrollRequest::kNone;
    upPressed_ = false;
    return QZFScrollRequest::kLineUp;
  }
  if (y >= downTop_) {
    upPressed_ = false;
    if (press) downPressed_ = true;
    if (type != QZFPenType::kUp || !downPressed_) return QZFScrollRequest::kNone;
    downPressed_ = false;
    return QZFScrollRequest::kLineDown;
  }
  release();
  // A track with no height (the arrows fill the bar) maps no position.
  if (count <= 0 || trackHeight_ <= 0) return QZFScrollRequest::kNone;
  // The pen aims at the thumb's centre. Example: count 12, page 4, thumb 28, upHeight_ 8, track 84
  // and y 50 give 12 * (50-14-8) / 84 = 4.
  const int at = count * (y - thumbHeight(count, perPage) / 2 - upHeight_) / trackHeight_;
  *first = std::max(0, std::min(at, count - perPage));
  return QZFScrollRequest::kSetFirst;
}

// --- Row cursor ---------------------------------------------------------------

void QZFRowCursor::keepCurrentVisible(int perPage) {
  if (current < 0) return;
  if (current < first) first = current;
  // Example: 4 per page, first 0 and current 6 give first 3.
  if (current >= first + perPage) first = current - perPage + 1;
}

void QZFRowCursor::pullCurrentIntoPage(int perPage, int count) {
  if (current < 0) return;
  if (current < first) current = first;
  // The cursor is also capped at the last row, so a short final page keeps it on a real row.
  if (current >= first + perPage) current = std::min(first + perPage - 1, count - 1);
}
