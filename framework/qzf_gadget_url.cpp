/*
 * Shows one of three optional texts (caption, address, plain text) and, when an address is set,
 * acts as a link that Return or a completed pen press opens through a program starter set for the
 * whole process. Each setter stores its text and runs layout, which decides whether the gadget is
 * a link, picks the text to show and sizes the box with either the system font or the font
 * manager. For system text, colours_ holds the normal, focused and pressed colours in that order.
 */
#include "qzf_gadget_url.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_font_manager.h"
#include "qzf_form_description.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"

namespace {

constexpr const char* kUrlSource = "qzf_gadget_url";
// Null until QZFSetProgramStarter sets it; openLink does nothing while it is null.
QZFProgramStarter g_starter = nullptr;

bool filled(const std::optional<std::u16string>& text) { return text && !text->empty(); }

}  // namespace

void QZFSetProgramStarter(QZFProgramStarter starter) { g_starter = starter; }

CQZFGadgetURL::CQZFGadgetURL() {
  setName("gdtURL");
  setTakesFocus(true);
}

int16_t CQZFGadgetURL::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFURLPart>(d, kUrlSource, &status);
  if (!part) return status;
  boxWidth_ = part->width;
  font_ = part->font;
  std::copy(std::begin(part->colours), std::end(part->colours), colours_);
  // Empty description strings are passed as no text.
  const auto text = [](const std::u16string& t) { return t.empty() ? nullptr : t.c_str(); };
  setCaption(text(part->caption));
  setAddress(text(part->address));
  setPlainText(text(part->text));
  return 0;
}

void CQZFGadgetURL::replace(std::optional<std::u16string>& field, const char16_t* text) {
  invalidate();
  field = QZFTextOf(text);
  layout();
}

void CQZFGadgetURL::setCaption(const char16_t* text) { replace(caption_, text); }
void CQZFGadgetURL::setAddress(const char16_t* text) { replace(address_, text); }
void CQZFGadgetURL::setPlainText(const char16_t* text) { replace(plain_, text); }

void CQZFGadgetURL::layout() {
  CQZFGadget::layout();
  isLink_ = filled(address_);
  if (isLink_) {
    // A link shows its caption, else its plain text, else the address itself; a non-link shows its
    // plain text, else the caption, which may be absent.
    shown_ = filled(caption_) ? &caption_ : filled(plain_) ? &plain_ : &address_;
  } else {
    shown_ = filled(plain_) ? &plain_ : &caption_;
  }
  // A box width of -1 means the width is worked out automatically and used as the wrap limit.
  const int limit = boxWidth_ == -1 ? automaticWidth(true) : boxWidth_;
  const char16_t* text = getShownText();
  int w = 0, h = 0;
  textHeight_ = 0;
  CQZFGraphics* g = getGraphics();
  CQZFFontManager* fonts = getFontManager();
  if (usesSystemFont() && g) {
    g->setFont(0);
    h = g->getFontHeight();
    // With the system font the height is the font's, and the width is the fixed box width or, for
    // -1, the shown text's width.
    w = boxWidth_ != -1 ? boxWidth_ : text ? g->getSystemTextWidth(text) : 0;
    g->restoreFont();
  } else if (text && fonts) {
    QZFTextSize size;
    fonts->measureText(text, font_, limit, &size, nullptr, nullptr);
    w = size.width;
    textHeight_ = size.height;
  }
  h = std::max(h, textHeight_);
  placeBox(w + 2 * padding_, h + 2 * padding_);
  invalidate();
}

void CQZFGadgetURL::drawFocus(const QZRect& rect, int level) {
  // The base focus mark is drawn only when there is no focus colour, since a focus colour marks
  // focus in draw.
  if (colours_[1] == QZ_NO_ID) CQZFGadget::drawFocus(rect, level);
}

void CQZFGadgetURL::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  const char16_t* text = getShownText();
  if (!g || !text || !g->isRectangleDirty(rect)) return;
  if (usesSystemFont()) {
    // The system text is drawn at once: what is queued must land first.
    g->flush();
    g->setFont(0);
    // Pressed wins over focused, and focus changes the colour only when a focus colour is set.
    const uint16_t colour = pressed_ ? colours_[2] : hasFocus() && colours_[1] != QZ_NO_ID ? colours_[1] : colours_[0];
    g->drawSystemText(text, rect.x + padding_, rect.y + padding_, 0, colour);
    g->restoreFont();
    return;
  }
  if (CQZFFontManager* fonts = getFontManager()) {
    // The text block is centred vertically by the height layout measured.
    const int top = rect.y + (rect.h - textHeight_) / 2;
    fonts->drawTextBox(text, rect.x, top, rect.w, rect.y + rect.h - top, static_cast<int>(boxAlignment_), font_, level);
  }
}

void CQZFGadgetURL::openLink() const {
  if (!isLink_ || !g_starter) return;
  // The address gets a web scheme prefix and is handed to the starter with a fixed program name.
  const std::u16string commandLine = u"http://" + *address_;
  g_starter(u"iexplore.exe", commandLine.c_str());
}

Handled CQZFGadgetURL::onKey(const QZFKeyEvent& key) {
  if (!key.keyDown || key.code != kQZFKeyReturn || !isLink_) return Handled::kPassOn;
  openLink();
  return Handled::kDone;
}

Handled CQZFGadgetURL::onPen(const QZFPenEvent& pen) {
  // trackPress keeps pressed_ up to date; a press released inside opens the link, and any step
  // inside the box is taken.
  const PressStep step = trackPress(pen, pressed_);
  if (step == PressStep::kOutside) return Handled::kPassOn;
  if (step == PressStep::kReleased) openLink();
  return Handled::kDone;
}

int16_t CQZFGadgetURL::serialise(SerialiseStream& stream) {
  QZFOptionalText texts[3] = {caption_, address_, plain_};
  CAppFieldWalk walk(stream);
  walk.text(texts[0]).text(texts[1]).text(texts[2]);
  if (!walk.ok()) return report(kUrlSource, {160, 161, 162}, walk);
  if (walk.reading()) {
    const auto text = [](const QZFOptionalText& t) { return t ? t->c_str() : nullptr; };
    // Read texts go back through the setters, so layout decides the link and the shown text again.
    setCaption(text(texts[0]));
    setAddress(text(texts[1]));
    setPlainText(text(texts[2]));
  }
  return 0;
}
