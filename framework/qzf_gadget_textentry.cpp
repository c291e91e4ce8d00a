/*
 * Holds a one-line UTF-16 text of at most maxLength_ characters with an insertion cursor, and
 * draws the part of it that starts at firstVisible_. Keys, composed text and pen taps all end in
 * edit or a cursor move followed by scrollToCursor, which picks firstVisible_ so the cursor and up
 * to two characters after it fit in visibleWidth_. layout sets textX_ and visibleWidth_ from the
 * cap images. init must run first: it finds the application's metrics, which update uses to run
 * the blink count that draw reads to show or hide the cursor.
 */
#include "qzf_gadget_textentry.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_application.h"
#include "qzf_font_manager.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"
#include "qzf_metrics.h"

namespace {

constexpr const char* kTextEntrySource = "qzf_gadget_textentry";
constexpr char16_t kBackspace = 8;
constexpr int kCursorWidth = 1;

// The letters of the Latin alphabets the fonts draw: a to z and the accented
// letters of Latin-1 (not its multiplication and division signs), and Ÿ.
bool isLetter(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'Ÿ') return true;
  return c >= u'À' && c <= u'ÿ' && c != u'×' && c != u'÷';
}

// The capital of a small letter; any other character as it is (ß has none).
char16_t upperCase(char16_t c) {
  // A small letter moves by its distance from the first small letter of its range: 'c' becomes 'C'
  // and 'é' becomes 'É'; ÿ's capital lies outside that range and is handled on its own.
  if (c >= u'a' && c <= u'z') return c - u'a' + u'A';
  if (c >= u'à' && c <= u'þ' && c != u'÷') return c - u'à' + u'À';
  return c == u'ÿ' ? u'Ÿ' : c;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

CQZFGadgetTextEntry::CQZFGadgetTextEntry() { setName("gdtTxtEnt"); }

int16_t CQZFGadgetTextEntry::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFTextEntryPart>(d, kTextEntrySource, &status);
  if (!part) return status;
  const CQZFApplication* app = findOwner<CQZFApplication>();
  metrics_ = app ? app->getMetrics() : nullptr;
  if (!metrics_) return report(kTextEntrySource, 93, QZ_ERR_BAD_STATE);
  accepted_ = part->accepted;
  boxWidth_ = part->width;
  normal_ = part->normal;
  focused_ = part->focused;
  font_ = part->font;
  cursorImage_ = part->cursor;
  maxLength_ = part->maxLength;
  text_.reserve(static_cast<size_t>(maxLength_) + 1);
  setText(part->text.c_str());
  // The cursor starts shown, at the top of its blink count.
  blink_ = kBlink;
  layout();
  scrollToCursor();
  return 0;
}

int CQZFGadgetTextEntry::lineHeight() const { return getFontManager() ? getFontManager()->lineHeight(font_) : 0; }

void CQZFGadgetTextEntry::layout() {
  CQZFGadget::layout();
  visibleWidth_ = boxWidth_;
  textX_ = 0;
  int width = boxWidth_;
  int height = lineHeight();
  // Caps that are named but not loaded measure as none: the entry is then a
  // plain frame of the box width.
  if (hasBlob(normal_.ids[0])) {
    // Only the normal caps are measured; focused caps are drawn in the same box.
    const int left = blobWidth(normal_.ids[0]), right = blobWidth(normal_.ids[2]);
    const int middle = std::max(1, blobWidth(normal_.ids[1]));
    textX_ = left;
    visibleWidth_ = boxWidth_ - left - right;
    // The box shrinks to whole middle tiles, and max(1, ...) keeps a zero-width tile from dividing
    // by zero: a 100 box with 8-wide caps and a 5-wide tile leaves 84 for text but is placed 8 + 8
    // + 80 = 96 wide.
    width = left + right + visibleWidth_ / middle * middle;
    height = std::max(height, blobHeight(normal_.ids[0]));
  }
  placeBox(width + 2 * padding_, height + 2 * padding_);
  invalidate();
}

void CQZFGadgetTextEntry::scrollToCursor() {
  const int length = static_cast<int>(text_.size());
  // The fit is counted backward from up to two characters past the cursor: with 20 characters and
  // the cursor at 10 it ends at 12, and if 7 fit, the first visible is 5.
  const int n = std::min(cursor_ + 2, length);
  // Without fonts every character up to n counts as fitting, so the view starts at 0.
  const int count =
      getFontManager() ? getFontManager()->fitLineBackward(text_.c_str(), n, visibleWidth_, font_, true) : n;
  // The first visible character never passes the cursor.
  firstVisible_ = std::clamp(n - std::max(0, count), 0, cursor_);
  invalidate();
}

void CQZFGadgetTextEntry::setText(const char16_t* text) {
  invalidate();
  text_.assign(text ? text : u"");
  // Longer text is cut to maxLength_ characters, not refused.
  if (static_cast<int>(text_.size()) > maxLength_) text_.resize(static_cast<size_t>(maxLength_));
  cursor_ = static_cast<int>(text_.size());
  scrollToCursor();
}

void CQZFGadgetTextEntry::replaceInText(const char16_t* token, const char16_t* value) {
  invalidate();
  std::u16string replaced = text_;
  // An empty or null token replaces nothing, yet the text still passes through setText, which caps
  // it and moves the cursor to its end.
  if (token && *token) {
    const size_t at = replaced.find(token);
    if (at != std::u16string::npos)
      replaced.replace(at, std::char_traits<char16_t>::length(token), value ? value : u"");
  }
  setText(replaced.c_str());
}

// Only the low 16 bits of the value name the string.
void CQZFGadgetTextEntry::setValue(int32_t stringId) { setTextFromStringId(static_cast<uint16_t>(stringId)); }

bool CQZFGadgetTextEntry::accepts(char16_t c) const {
  if ((accepted_ & kDigits) && isDigit(c)) return true;
  if ((accepted_ & kLetters) && (isLetter(c) || c == u' ')) return true;
  if ((accepted_ & kAnyGlyph) && getFontManager() &&
      getFontManager()->glyphFor(c, font_) != CQZFFontManager::kNoGlyph) {
    return true;
  }
  // Backspace is accepted whatever the flags, so a digits-only entry can still delete.
  return c == kBackspace;
}

void CQZFGadgetTextEntry::edit(char16_t c) {
  if (c == kBackspace) {
    // Backspace at the start does nothing; otherwise the cursor steps back and the character it
    // passes over is erased.
    if (cursor_ > 0) text_.erase(static_cast<size_t>(--cursor_), 1);
  } else if (static_cast<int>(text_.size()) < maxLength_) {
    text_.insert(text_.begin() + cursor_++, c);
  }
  scrollToCursor();
}

Handled CQZFGadgetTextEntry::onKey(const QZFKeyEvent& key) {
  if (key.keyDown) {
    // On key down only back, left and right act; every other key down is passed on, and characters
    // are typed from the key-up events below.
    if (key.code == kQZFKeyBack) {
      edit(kBackspace);
      return Handled::kDone;
    }
    if (key.code != kQZFKeyLeft && key.code != kQZFKeyRight) return Handled::kPassOn;
    // The cursor moves within the text; the key is taken either way.
    const int step = key.code == kQZFKeyLeft ? -1 : 1;
    cursor_ = std::clamp(cursor_ + step, 0, static_cast<int>(text_.size()));
    scrollToCursor();
    return Handled::kDone;
  }
  // The percent sign and the apostrophe share the arrows' codes: never typed.
  if (key.code == kQZFKeyBack || key.code == kQZFKeyLeft || key.code == kQZFKeyRight) return Handled::kPassOn;
  // Codes that do not fit one UTF-16 unit are passed on, not typed.
  if (key.code < 0 || key.code > 0xFFFF) return Handled::kPassOn;
  return type(static_cast<char16_t>(key.code)) ? Handled::kDone : Handled::kPassOn;
}

bool CQZFGadgetTextEntry::type(char16_t c) {
  if (!accepts(c)) return false;
  // In a letter entry every typed character goes through upperCase unless kKeepLowerCase is set,
  // even one accepted as a digit or glyph; upperCase leaves non-letters as they are.
  if ((accepted_ & kLetters) && !(accepted_ & kKeepLowerCase)) c = upperCase(c);
  edit(c);
  return true;
}

Handled CQZFGadgetTextEntry::onTextInput(const char16_t* text) {
  // A character the entry refuses is left out, as its key would be.
  for (const char16_t* c = text; c && *c; ++c) static_cast<void>(type(*c));
  return Handled::kDone;
}

Handled CQZFGadgetTextEntry::onPen(const QZFPenEvent& pen) {
  if (!insideInclusive(pen.x, pen.y)) return Handled::kPassOn;
  // Only pen down places the cursor; other pen events inside the box are taken and do nothing.
  if (pen.type != QZFPenType::kDown) return Handled::kDone;
  // d is the pen's distance from the start of the text; a tap at or left of that start puts the
  // cursor at the first visible character.
  const int d = pen.x - rect_.x - textX_;
  const int length = static_cast<int>(text_.size());
  cursor_ = firstVisible_;
  if (d > 0 && getFontManager()) {
    cursor_ = length;
    for (int k = firstVisible_; k < length; ++k) {
      // The cursor goes after the first character whose prefix passes d: with 6-wide characters
      // and d 14, the third prefix is 18 wide, so the cursor lands three past firstVisible_; a tap
      // past the text puts it at the end.
      if (getFontManager()->textWidth(text_.c_str() + firstVisible_, font_, k - firstVisible_ + 1) > d) {
        cursor_ = k + 1;
        break;
      }
    }
  }
  scrollToCursor();
  return Handled::kDone;
}

void CQZFGadgetTextEntry::update() {
  // The frame time is unsigned: the count is kept signed here.
  const int64_t delta = metrics_ ? metrics_->getFrameInterval(0, 0x7FFF) : 0;
  // The count runs down by the frame time, capped at 0x7FFF per frame, and stops at -kBlink - 1;
  // going below -kBlink restarts it at kBlink. With kBlink 40 the cursor shows while the count is
  // 1 to 40 and hides from 0 to -40.
  blink_ = static_cast<int>(std::max<int64_t>(blink_ - delta, -kBlink - 1));
  if (blink_ < -kBlink) {
    blink_ = kBlink;
    invalidate();
  } else if (blink_ != 0 && blink_ != 1) {
    invalidate();
  }
}

void CQZFGadgetTextEntry::drawFocus(const QZRect& rect, int level) {
  // The base focus mark is drawn only when there are no focused caps, since draw uses those caps
  // to show focus.
  if (focused_.ids[0] == QZ_NO_ID) CQZFGadget::drawFocus(rect, level);
}

void CQZFGadgetTextEntry::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  CQZFFontManager* fonts = getFontManager();
  if (!g || !fonts || !g->isRectangleDirty(rect)) return;
  // Focused caps replace the normal ones only while focused and only if they exist.
  const bool focusLook = hasFocus() && focused_.ids[0] != QZ_NO_ID;
  const QZFBoxImages& caps = focusLook ? focused_ : normal_;
  if (hasBlob(caps.ids[0])) {
    const int y = rect.y + (rect.h - blobHeight(caps.ids[0])) / 2;
    // The caps run from the left padding to the right edge less the right cap's width and the
    // padding.
    QZFDrawCaps(*g, caps, rect.x + padding_, y, rect.x + rect.w - blobWidth(caps.ids[2]) - padding_,
                combineLevel(level, caps.level));
  } else {
    g->drawFrameRectangle(rect, 1, level, focusColour_);
  }
  const int textX = rect.x + textX_ + padding_;
  fonts->drawText(text_.c_str() + firstVisible_, textX, rect.y + (rect.h - lineHeight()) / 2, visibleWidth_, 0, font_,
                  level);
  // No cursor is drawn without a cursor id, or while the blink count is 0 or below.
  if (cursorImage_ == QZ_NO_ID || blink_ < 1) return;
  // x is the width of the visible characters before the cursor, less the font's letter spacing;
  // the cursor image is centred on it.
  const int x = textX + fonts->textWidth(text_.c_str() + firstVisible_, font_, cursor_ - firstVisible_) -
                fonts->letterSpacing(font_);
  if (hasBlob(cursorImage_)) {
    g->drawBlob(cursorImage_, x - blobWidth(cursorImage_) / 2, rect.y + (rect.h - blobHeight(cursorImage_)) / 2, 0,
                level);
  } else {
    // Without its image the cursor is a bar of the line's height.
    g->fillRect(x, rect.y + (rect.h - lineHeight()) / 2, kCursorWidth, lineHeight(), 0, level,
                static_cast<uint16_t>(~focusColour_));
  }
}

int16_t CQZFGadgetTextEntry::serialise(SerialiseStream& stream) {
  QZFOptionalText text = text_;
  CAppFieldWalk walk(stream);
  if (!walk.text(text).ok()) return report(kTextEntrySource, {250}, walk);
  // Read text goes through setText, so it is capped to maxLength_ and the cursor goes to its end.
  if (walk.reading()) setText(text ? text->c_str() : nullptr);
  return 0;
}
