/*
 * A horizontal slider whose value runs from 0 to 100, drawn as a bar image with a knob image, or
 * as plain rectangles when an image is missing. The box is sized from the bar's width plus the
 * knob's width, the taller of the two, and the padding. Left and Right keys move the value by
 * step_, and a pen sets it from its position on the bar. setValue clamps every new value, and each
 * key or pen change sends a sliderbar event with the value. serialise saves the value as 32 bits
 * and restores it through the same clamp.
 */
#include "qzf_gadget_sliderbar.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_form_description.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_parts.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kSliderbarSource = "qzf_gadget_sliderbar";
}

CQZFGadgetSliderbar::CQZFGadgetSliderbar() {
  setName("gdtSdrbr");
  setTakesFocus(true);
}

int16_t CQZFGadgetSliderbar::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFSliderbarPart>(d, kSliderbarSource, &status);
  if (!part) return status;
  bar_ = part->bar;
  barLevel_ = part->barLevel;
  focusedBar_ = part->focusedBar;
  focusedBarLevel_ = part->focusedBarLevel;
  knob_ = part->knob;
  step_ = part->step;
  layout();
  return 0;
}

// Sizes fall back to the plain constants when an image is missing.
int CQZFGadgetSliderbar::barWidth() const { return hasBlob(bar_) ? blobWidth(bar_) : kPlainBarWidth; }
int CQZFGadgetSliderbar::barHeight() const { return hasBlob(bar_) ? blobHeight(bar_) : kPlainBarHeight; }
int CQZFGadgetSliderbar::knobWidth() const { return hasBlob(knob_) ? blobWidth(knob_) : kPlainKnobWidth; }
int CQZFGadgetSliderbar::knobHeight() const { return hasBlob(knob_) ? blobHeight(knob_) : kPlainKnobHeight; }

void CQZFGadgetSliderbar::layout() {
  CQZFGadget::layout();
  placeBox(barWidth() + knobWidth() + 2 * padding_, std::max(barHeight(), knobHeight()) + 2 * padding_);
  invalidate();
}

void CQZFGadgetSliderbar::drawFocus(const QZRect& rect, int level) {
  // With a focused bar image the image shows focus, so the default focus look is skipped.
  if (focusedBar_ == QZ_NO_ID) CQZFGadget::drawFocus(rect, level);
}

void CQZFGadgetSliderbar::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  if (!g || !g->isRectangleDirty(rect)) return;
  const bool focusLook = hasFocus() && focusedBar_ != QZ_NO_ID;
  const uint16_t bar = focusLook ? focusedBar_ : bar_;
  const int barLevel = combineLevel(level, focusLook ? focusedBarLevel_ : barLevel_);
  const int x = barX(rect.x);
  const int barY = rect.y + (rect.h - barHeight()) / 2;
  // Example: barWidth 100, value 40 and a knob 10 wide give knobX = x + 35, the knob centred on
  // the value.
  const int knobX = x + barWidth() * getValue() / 100 - knobWidth() / 2;
  const int knobY = rect.y + (rect.h - knobHeight()) / 2;
  // Missing images are drawn as plain bars in the focus colour.
  if (hasBlob(bar)) {
    g->drawBlob(bar, x, barY, 0, barLevel);
  } else {
    g->fillRect(x, barY, barWidth(), barHeight(), 0, barLevel, focusColour_);
  }
  if (hasBlob(knob_)) {
    g->drawBlob(knob_, knobX, knobY, 0, barLevel);
  } else {
    g->fillRect(knobX, knobY, knobWidth(), knobHeight(), 0, barLevel, focusColour_);
  }
}

// Example: 120 becomes 100 and -5 becomes 0.
void CQZFGadgetSliderbar::setValue(int32_t value) { CQZFGadget::setValue(std::clamp(value, 0, 100)); }

void CQZFGadgetSliderbar::sendValue() {
  // The clamp keeps the value within uint8_t.
  sendEvent({.type = kQZFEventSliderbar, .value = static_cast<uint8_t>(getValue())});
}

Handled CQZFGadgetSliderbar::onKey(const QZFKeyEvent& key) {
  if (!key.keyDown || (key.code != kQZFKeyLeft && key.code != kQZFKeyRight)) return Handled::kPassOn;
  // A step past either end is clamped, and the event is sent even when the value did not change.
  setValue(getValue() + (key.code == kQZFKeyLeft ? -step_ : step_));
  sendValue();
  return Handled::kDone;
}

Handled CQZFGadgetSliderbar::onPen(const QZFPenEvent& pen) {
  const bool known = pen.type == QZFPenType::kUp || pen.type == QZFPenType::kDown || pen.type == QZFPenType::kMove;
  // A bar of zero width is refused here, before the division below.
  if (!known || !insideInclusive(pen.x, pen.y) || barWidth() <= 0) return Handled::kPassOn;
  // Example: 50 pixels right of the bar on a bar of 100 gives 50. A pen left of the bar gives a
  // negative value, which is clamped to 0.
  setValue((pen.x - barX(rect_.x)) * 100 / barWidth());
  sendValue();
  return Handled::kDone;
}

int16_t CQZFGadgetSliderbar::serialise(SerialiseStream& stream) {
  uint32_t value = static_cast<uint32_t>(getValue());
  CAppFieldWalk walk(stream);
  if (!walk.u32(value).ok()) return report(kSliderbarSource, {130}, walk);
  // Only reading applies the value, and through setValue, so it is clamped.
  if (walk.reading()) setValue(static_cast<int32_t>(value));
  return 0;
}
