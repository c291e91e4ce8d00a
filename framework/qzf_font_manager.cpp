/*
 * Maps UTF-16 characters to glyph blobs through a borrowed character table, and measures, wraps
 * and draws text with them. setCharacterTable must run first: it takes the graphics and the table
 * and notes where the lowercase, uppercase, digit and other groups begin, which glyphFor uses as
 * the start of a cyclic search. advance, a character's width plus letter spacing, feeds textWidth
 * and both fitLine walks. nextLine turns fitLine into a step through wrapped lines, which
 * measureText, lineStart and drawTextBox each repeat from position 0. Without graphics, heights
 * and widths come out 0 and nothing is drawn.
 */
#include "qzf_font_manager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "qz_blob.h"
#include "qzf_application.h"
#include "qzf_graphics.h"

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kNewline = u'\n';
constexpr char16_t kApostrophe = u'\'';

// A null text counts as empty, so the wrapping walks fit nothing in it.
int lengthOf(const char16_t* text) { return text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0; }

// Where a text of textWidth starts in a field of width.
int alignIn(int textWidth, int width, int alignment) {
  // A text wider than the field starts at its left edge whatever the alignment, so the offset is
  // never negative; a text of 30 in a field of 50 starts at 10 when centred and at 20 when aligned
  // right.
  if (textWidth > width) return 0;
  if (alignment == 1) return (width - textWidth) / 2;
  if (alignment == 2) return width - textWidth;
  return 0;
}

}  // namespace

CQZFFontManager::CQZFFontManager(CQZFObject* owner) : CQZFObject(owner) {
  setKind(kKind, this);
  setName("fonts");
}

// Hands the source line and the code to the application's report and returns what that returns.
int16_t CQZFFontManager::fail(int line, int16_t code) {
  return CQZFApplication::report(this, "qzf_font_manager", line, code);
}

void CQZFFontManager::forget() {
  table_ = nullptr;
  startUpper_ = startLower_ = startDigit_ = startOther_ = 0;
  hasUpper_ = hasLower_ = hasDigit_ = hasOther_ = false;
  count_ = 0;
  graphics_ = nullptr;
}

int16_t CQZFFontManager::reset() {
  forget();
  return 0;
}

int16_t CQZFFontManager::setCharacterTable(const char16_t* table) {
  auto* app = findOwner<CQZFApplication>();
  if (!app) return fail(39, -50);
  CQZFGraphics* graphics = app->getGraphics();
  if (!graphics) return fail(41, -50);
  // The application and graphics failures above keep the earlier table; from here the old state is
  // gone, and a null table still leaves the new graphics stored.
  forget();
  graphics_ = graphics;
  table_ = table;
  if (!table) return fail(43, -50);
  // Positions are 16-bit; a longer table keeps its first part.
  int count = 0;
  while (count < INT16_MAX && table[count]) ++count;
  count_ = static_cast<uint16_t>(count);
  // Counting stopped at INT16_MAX, so every position fits the int16_t index and the group starts.
  for (int16_t p = 0; p < count; ++p) {
    const char16_t c = table[p];
    // The letter and digit starts keep the last 'a', 'A' or '0' seen, while the other start keeps
    // the first character that is none of them: in "0123ABC" the digit start is 0, the other start
    // 1 and, had it an 'A' at 4, the upper start 4.
    if (c == u'a') {
      startLower_ = p;
      hasLower_ = true;
    } else if (c == u'A') {
      startUpper_ = p;
      hasUpper_ = true;
    } else if (c == u'0') {
      startDigit_ = p;
      hasDigit_ = true;
    } else if (!hasOther_) {
      startOther_ = p;
      hasOther_ = true;
    }
  }
  return 0;
}

uint16_t CQZFFontManager::glyphFor(char16_t c, uint16_t font) const {
  int from = 0;
  // A letter whose case has no group is folded to the other case and searched from position 0, so
  // with no 'a' in the table, 'b' finds the glyph of 'B'.
  if (c >= u'a' && c <= u'z') {
    if (hasLower_) {
      from = startLower_;
    } else {
      c = static_cast<char16_t>(c - 32);
    }
  } else if (c >= u'A' && c <= u'Z') {
    if (hasUpper_) {
      from = startUpper_;
    } else {
      c = static_cast<char16_t>(c + 32);
    }
  } else if (c >= u'0' && c <= u'9') {
    if (hasDigit_) from = startDigit_;
  } else if (hasOther_) {
    from = startOther_;
  }
  // The start is where the character's group begins in the usual table
  // order; a table in another order is still searched whole.
  for (int k = 0; k < count_; ++k) {
    // The search wraps, so each position is tried once: with 40 entries and a start of 30, k = 15
    // looks at position 5.
    const int p = (from + k) % count_;
    if (table_[p] != c) continue;
    // Ids reaching kNoGlyph become kNoGlyph, so a font id near the top of the range loses its last
    // glyphs rather than wrapping.
    const int id = font + p;
    return id < kNoGlyph ? static_cast<uint16_t>(id) : kNoGlyph;
  }
  return kNoGlyph;
}

int CQZFFontManager::lineHeight(uint16_t font) { return graphics_ ? graphics_->getBlobHeight(font) : 0; }

int CQZFFontManager::spaceWidth(uint16_t font) { return graphics_ ? graphics_->getBlobWidth(font) : 0; }

int CQZFFontManager::charWidth(char16_t c, uint16_t font) {
  // A space never uses a glyph even when the table holds one; it and any unknown character take
  // the space width, the width of the font's own first blob.
  const uint16_t glyph = c == kSpace ? kNoGlyph : glyphFor(c, font);
  if (glyph == kNoGlyph || !graphics_) return spaceWidth(font);
  return graphics_->getBlobWidth(glyph);
}

int CQZFFontManager::advance(char16_t c, uint16_t font) {
  // Spacing follows a character only when glyphFor finds it, so an unknown character adds just its
  // width, and a space adds spacing only when the table holds one.
  const int spacing = glyphFor(c, font) == kNoGlyph ? 0 : letterSpacing(font);
  return charWidth(c, font) + spacing;
}

int CQZFFontManager::textWidth(const char16_t* text, uint16_t font, int maxChars) {
  if (!text) return 0;
  // kAllChars means no limit, so only the terminator ends the sum.
  const int limit = maxChars == kAllChars ? INT_MAX : maxChars;
  int width = 0;
  for (int i = 0; i < limit && text[i]; ++i) width += advance(text[i], font);
  return width;
}

int CQZFFontManager::alignOffset(const char16_t* text, int width, int alignment, uint16_t font) {
  return alignIn(textWidth(text, font), width, alignment);
}

int CQZFFontManager::fitLine(const char16_t* text, int start, int maxWidth, uint16_t font, bool breakAnywhere) {
  const int length = lengthOf(text);
  if (start < 0 || start >= length) return 0;
  int sum = 0;
  int lastSpace = -1;  // a space at the start would only give an empty line
  for (int i = start; i < length; ++i) {
    const char16_t c = text[i];
    sum += advance(c, font);
    if (c == kNewline) return i - start;
    if (c == kSpace && i > start) lastSpace = i;
    // On overflow at i, the characters from start to i - 1 fit; without a space to break at, or
    // when breaking anywhere, one fewer is taken. With widths of 6 and maxWidth 20 the fourth
    // character overflows and 2 are returned; in "ab cd" the space at 2 gives "ab". A first
    // character that does not fit gives -1.
    if (sum > maxWidth) return lastSpace < 0 || breakAnywhere ? i - start - 1 : lastSpace - start;
  }
  return length - start;
}

int CQZFFontManager::fitLineBackward(const char16_t* text, int end, int maxWidth, uint16_t font, bool breakAnywhere) {
  end = std::min(end, lengthOf(text));
  if (end <= 0) return 0;
  int sum = 0;
  int lastSpace = -1;  // the position just after the space
  for (int i = end; i > 0; --i) {
    const char16_t c = text[i - 1];
    sum += advance(c, font);
    if (c == kNewline) return end - i;
    if (c == kSpace && i < end) lastSpace = i;
    // The mirror of fitLine: in "ab cd" from end 5, with widths of 6 and maxWidth 20, the space
    // sets lastSpace to 3 and the overflow at 'b' returns 2, the "cd".
    if (sum > maxWidth) return lastSpace < 0 || breakAnywhere ? end - i - 1 : end - lastSpace;
  }
  return end;
}

bool CQZFFontManager::nextLine(const char16_t* text, int pos, int maxWidth, uint16_t font, Line* line) {
  // A first character wider than maxWidth also gives 0 here and, not being a newline, ends the
  // walk.
  const int n = fitLine(text + pos, 0, maxWidth, font, false);
  if (n <= 0) {
    // A newline straight away is an empty line; anything else ends the text.
    if (text[pos] != kNewline) return false;
    *line = Line{0, pos + 1};
    return true;
  }
  // Spaces after the break and then one newline are consumed: "ab cd" gives a line of 2 and the
  // next line starts at 3, on 'c'.
  int next = pos + n;
  while (text[next] == kSpace) ++next;
  if (text[next] == kNewline) ++next;
  *line = Line{n, next};
  return true;
}

void CQZFFontManager::measureText(const char16_t* text, uint16_t font, int maxWidth, QZFTextSize* size,
                                  int* maxLineChars, int* lineCount) {
  QZFTextSize measured;
  int longest = 0;
  int lines = 0;
  Line line{};
  // Each wrapped line adds one line height, and its width is measured over just its own count of
  // characters.
  for (int pos = 0; text && nextLine(text, pos, maxWidth, font, &line); pos = line.next) {
    ++lines;
    longest = std::max(longest, line.count);
    measured.height += lineHeight(font);
    measured.width = std::max(measured.width, textWidth(text + pos, font, line.count));
  }
  if (size) *size = measured;
  if (maxLineChars) *maxLineChars = longest;
  if (lineCount) *lineCount = lines;
}

int CQZFFontManager::lineStart(const char16_t* text, int lineIndex, int maxWidth, uint16_t font) {
  int pos = 0;
  Line line{};
  // Index 0 is always position 0; each later index costs one more wrapping step from the start.
  for (int i = 0; text && i < lineIndex; ++i) {
    if (!nextLine(text, pos, maxWidth, font, &line)) return lengthOf(text);
    pos = line.next;
  }
  return pos;
}

int CQZFFontManager::drawGlyph(char16_t c, int x, int y, bool mirrored, uint16_t font, int level) {
  const uint16_t glyph = glyphFor(c, font);
  if (glyph == kNoGlyph || !graphics_) return 0;
  graphics_->drawBlob(glyph, x, y, mirrored ? kQZBlobFlipHorizontal : 0, level);
  return 1;
}

void CQZFFontManager::drawRun(const char16_t* text, int count, int x, int y, int width, int alignment, uint16_t font,
                              int level) {
  // Nothing is drawn without graphics, for a count of 0 or less, or for an empty text.
  if (!graphics_ || count <= 0 || !text[0]) return;
  // The whole line is skipped when its rectangle, the width by one line height, is not dirty.
  if (!graphics_->isRectDirty(x, y, width, lineHeight(font))) return;
  int offset = alignIn(textWidth(text, font, count), width, alignment);
  // The mirroring starts afresh in each run, so an apostrophe pair that drawTextBox splits over
  // two lines draws both mirrored.
  bool mirror = true;
  // A glyph is drawn while its offset is at most the width, so the last one may reach past the
  // field.
  for (int i = 0; i < count && text[i] && offset <= width; ++i) {
    const char16_t c = text[i];
    if (c != kSpace) drawGlyph(c, x + offset, y, c == kApostrophe && mirror, font, level);
    if (c == kApostrophe) mirror = !mirror;
    offset += advance(c, font);
  }
}

void CQZFFontManager::drawText(const char16_t* text, int x, int y, int width, int alignment, uint16_t font, int level) {
  // kAllChars as the count lets drawRun stop only at the terminator.
  if (text) drawRun(text, kAllChars, x, y, width, alignment, font, level);
}

void CQZFFontManager::drawTextBox(const char16_t* text, int x, int y, int width, int height, int alignment,
                                  uint16_t font, int level) {
  int cy = y;
  Line line{};
  for (int pos = 0; text && nextLine(text, pos, width, font, &line); pos = line.next) {
    drawRun(text + pos, line.count, x, cy, width, alignment, font, level);
    cy += lineHeight(font);
    // The test runs after stepping down, so a line that starts inside the box is drawn whole: with
    // y 0, height 20 and lines of 8, lines start at 0, 8 and 16, and the third reaches 24.
    if (cy > y + height) break;
  }
}
