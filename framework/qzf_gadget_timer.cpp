/*
 * Counts a value in hundredths of a second down to zero, one frame interval per update, and shows
 * it through a template text whose token is replaced by whole seconds. setValue starts the count;
 * update lowers it and rebuilds the shown text, and once the target is reached on an active form
 * it stops and sends a timer event. The template and token are kept apart from the gadget's shown
 * text, which rebuild makes anew from them.
 */
#include "qzf_gadget_timer.h"

#include <algorithm>
#include <cstdint>

#include "app_field_walk.h"
#include "qzf_application.h"
#include "qzf_form.h"
#include "qzf_form_description.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_gadget_parts.h"
#include "qzf_helpers.h"
#include "qzf_metrics.h"

namespace {
constexpr const char* kTimerSource = "qzf_gadget_timer";
}

CQZFGadgetTimer::CQZFGadgetTimer() { setName("gdtTmr"); }

int16_t CQZFGadgetTimer::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFTimerPart>(d, kTimerSource, &status);
  if (!part) return status;
  const CQZFApplication* app = findOwner<CQZFApplication>();
  metrics_ = app ? app->getMetrics() : nullptr;
  if (!metrics_) return report(kTimerSource, 73, QZ_ERR_BAD_STATE);
  // No padding, but the neighbours stay: navigation may rest on a label and
  // must go on from it.
  dropPadding();
  takeBox(part->width, part->height, part->font);
  if (!part->format.empty()) setText(part->format.c_str());
  if (!part->token.empty()) token_ = part->token;
  setValue(part->start);
  // The first text is built only when both template and token exist; otherwise the gadget keeps
  // the text it has.
  if (template_ && token_) rebuild();
  layout();
  return 0;
}

void CQZFGadgetTimer::rebuild() {
  invalidate();
  QZFWChar number[24];
  // Hundredths are shown as whole seconds, rounded down: 1250 shows as 12.
  QZFIntToString(number, current_ / 100);
  CQZFGadget::setText(template_->c_str());
  CQZFGadget::replaceInText(token_->c_str(), number);
  // The owning handler's layout runs when there is one, otherwise the timer's own.
  if (CQZFGadgetHandler* handler = findOwner<CQZFGadgetHandler>()) {
    handler->layout();
  } else {
    layout();
  }
}

void CQZFGadgetTimer::update() {
  if (!running_) return;
  if (current_ != target_) {
    // The frame time is unsigned: count in 64 bits so that a long pause
    // still ends the count at the target.
    const int64_t delta = metrics_ ? metrics_->getFrameInterval(0, UINT32_MAX) : 0;
    // The count never drops past the target: with 30 left and an interval of 50 it lands on 0.
    current_ = static_cast<int32_t>(std::max<int64_t>(int64_t{current_} - delta, target_));
    if (template_ && token_) rebuild();
    return;
  }
  const CQZFForm* form = getForm();
  // On an inactive form the timer stays running at the target, so the event is sent on a later
  // update once the form is active.
  if (!form || !form->isActive()) return;
  running_ = false;
  sendEvent({.type = kQZFEventTimer});
}

void CQZFGadgetTimer::setValue(int32_t hundredths) {
  current_ = hundredths;
  target_ = 0;
  // A start of 0 leaves the timer stopped.
  running_ = current_ != target_;
  layout();
}

void CQZFGadgetTimer::setText(const char16_t* text) {
  if (text) {
    // Only the template changes; the shown text follows at the next rebuild.
    template_ = std::u16string(text);
  } else {
    template_.reset();
  }
}

void CQZFGadgetTimer::replaceInText(const char16_t* token, const char16_t* value) {
  invalidate();
  if (getText() && template_) QZFReplaceFirst(*template_, token, value);
}

int16_t CQZFGadgetTimer::serialise(SerialiseStream& stream) {
  uint32_t current = static_cast<uint32_t>(current_), target = static_cast<uint32_t>(target_);
  uint8_t running = running_ ? 1 : 0;
  // Both texts are kept only while something is shown.
  const bool shown = getText() != nullptr;
  QZFOptionalText format = shown ? template_ : std::nullopt;
  QZFOptionalText token = shown ? token_ : std::nullopt;
  CAppFieldWalk walk(stream);
  walk.u32(current).u32(target).u8(running).text(format).text(token);
  if (!walk.ok()) return report(kTimerSource, {140, 141, 142, 147, 148}, walk);
  if (walk.reading()) {
    current_ = static_cast<int32_t>(current);
    target_ = static_cast<int32_t>(target);
    running_ = running != 0;
    // Reading restores the fields without rebuilding the shown text.
    template_ = format;
    token_ = token;
  }
  return 0;
}
