/*
 * Steps the player through a tutorial tour shown over the game form. fillSteps writes the step
 * table with arrow positions from the value table, and collectSteps keeps the steps whose group
 * matches mode_, setting first_, last_, count_ and current_. next and previous walk current_ to
 * the neighbouring step of the same group while number_ counts the position, and showStep rebuilds
 * the form for that step and places the game form's tutorial arrow. Done closes the tour and may
 * open the current game's instructions.
 */
#include "app_form_tutorial.h"

#include <cstdio>
#include <string>

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_game.h"
#include "app_form_ids.h"
#include "app_form_instructions.h"
#include "app_form_user.h"
#include "app_settings.h"
#include "app_tutorial_arrow.h"
#include "app_value_tables.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_event.h"
#include "qzf_graphics.h"

namespace {

constexpr const char* kTutorialSource = "app_form_tutorial";
// A step with this image leaves the picture gadget as the rebuilt form has it.
constexpr uint16_t kNoImage = 0xFFFF;
// The toolbar's picture, shown on the first step.
constexpr uint16_t kToolbarPicture = 704;
// The texts of steps 3-14.
constexpr uint16_t kPlainSteps[] = {1553, 1554, 1555, 1556, 1557, 1558, 1559, 1560, 1561, 1562, 1608, 1563};

}  // namespace

// Hides the arrow so it does not stay on the game form after the tour is gone.
CAppTutorialForm::~CAppTutorialForm() {
  if (CAppTutorialArrow* pointer = arrow()) pointer->hide();
}

int16_t CAppTutorialForm::open(uint16_t formId, uint32_t param) {
  app_ = findOwner<CAppApplication>();
  if (!app_ || !app_->getFormHandler()) return CQZFApplication::report(this, kTutorialSource, __LINE__, QZ_ERR_BAD_STATE);
  if (const int16_t r = CQZFForm::open(formId, param); r < 0)
    return CQZFApplication::report(this, kTutorialSource, __LINE__, r);
  // A parameter of 0 selects play mode; any other value is taken as the mode.
  begin(param == 0 ? kPlayMode : static_cast<uint8_t>(param));
  return 0;
}

// Null when the application, handler or game form is absent or the found form is not a
// CAppGameForm; callers check it.
CAppTutorialArrow* CAppTutorialForm::arrow() const {
  CQZFFormHandler* handler = app_ ? app_->getFormHandler() : nullptr;
  auto* play = handler ? dynamic_cast<CAppGameForm*>(handler->findForm(kAppFormGame)) : nullptr;
  return play ? play->tutorialArrow() : nullptr;
}

void CAppTutorialForm::fillSteps() {
  const auto values = app_->getCurrentValueTable();
  // An index past the table's end gives 0, so a missing entry puts the arrow at 0.
  const auto value = [&values](int index) {
    return static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : int16_t{0};
  };
  const int16_t y = value(kAppValueTutorialArrowY);
  // The first three steps show the arrow (flag 1) at three x positions on one y.
  steps_[0] = {kPlayMode, kToolbarPicture, 1, value(kAppValueTutorialArrowX1), y, 1538};
  steps_[1] = {kPlayMode, kNoImage, 1, value(kAppValueTutorialArrowX2), y, 1539};
  steps_[2] = {kPlayMode, kNoImage, 1, value(kAppValueTutorialArrowX3), y, 1540};
  for (size_t i = 0; i < std::size(kPlainSteps); ++i) {
    // The twelve plain steps fill entries 3 to 14 with the arrow flag 0, so the arrow is hidden
    // for them.
    steps_[3 + i] = {kPlayMode, kNoImage, 0, value(kAppValueTutorialArrowX3), y, kPlainSteps[i]};
  }
}

void CAppTutorialForm::begin(uint8_t mode) {
  if (!app_) return;
  // The table is filled before collectSteps, which reads each step's group.
  fillSteps();
  mode_ = mode;
  if (mode_ == kPlayMode) setTitleById(kTitle);
  collectSteps();
  showStep();
}

void CAppTutorialForm::collectSteps() {
  // With all 15 steps in play mode this gives first_ 0, last_ 14, count_ 15; with none matching,
  // first_, last_ and current_ stay -1 and count_ 0.
  number_ = 1;
  count_ = 0;
  first_ = last_ = current_ = -1;
  for (int16_t i = 0; i < kSteps; ++i) {
    if (steps_[i].group != mode_) continue;
    last_ = i;
    if (first_ == -1) first_ = i;
    ++count_;
  }
  current_ = first_;
}

// Rebuilding first restores buttons that an earlier step removed.
void CAppTutorialForm::showStep() {
  // The form is built again from its description, its buttons with it.
  if (const int16_t r = CQZFForm::open(getFormId(), getOpenParam()); r < 0) {
    // Reported here; the code itself goes no further.
    static_cast<void>(CQZFApplication::report(this, kTutorialSource, __LINE__, r));
    return;
  }
  if (mode_ == kPlayMode) setTitleById(kTitle);
  // The first step has no Previous and the last no Next; with a single step both go.
  if (number_ == 1) removeGadget(kPrevious);
  if (number_ == count_) removeGadget(kNext);
  CAppTutorialArrow* pointer = arrow();
  if (current_ >= 0 && current_ < kSteps) {
    const Step& step = steps_[current_];
    if (step.image != kNoImage) setGadgetValue(kPicture, step.image);
    if (pointer && step.arrow) pointer->showAt(step.x, step.y);
    else if (pointer) pointer->hide();
    setGadgetValue(kText, step.text);
  }
  char counter[16];
  // Gives for example "3/15", then widens each ASCII char into char16_t for the gadget.
  std::snprintf(counter, sizeof counter, "%d/%d", number_, count_);
  const std::u16string text(counter, counter + std::char_traits<char>::length(counter));
  setGadgetText(kCounter, text.c_str());
  if (CQZFGraphics* graphics = getGraphics()) graphics->invalidateAll();
}

void CAppTutorialForm::next() {
  // Stops at last_ and skips steps of other groups; number_ grows only on a matching step, and at
  // the last step the same step is shown again.
  while (current_ < last_ && current_ < kSteps - 1) {
    ++current_;
    if (steps_[current_].group == mode_) {
      ++number_;
      break;
    }
  }
  showStep();
}

void CAppTutorialForm::previous() {
  // The mirror of next: stops at first_ and counts back only on a matching step.
  while (first_ < current_ && current_ < kSteps) {
    --current_;
    if (steps_[current_].group == mode_) {
      --number_;
      break;
    }
  }
  showStep();
}

// The rules of the current game follow the tour once per game type.
void CAppTutorialForm::finish() {
  CAppUserForm* profile = app_->getUserForm();
  // The type is read before the form closes; with no profile it is 0 and no instructions open.
  const uint32_t type = profile ? profile->settings().currentGameType : 0;
  invalidate();
  close();
  // Types 1 to kAppGameTypes map to instructionsShown entries 0 onward, so type 1 uses entry 0.
  if (type < 1 || type > kAppGameTypes || profile->profile().instructionsShown[type - 1]) return;
  if (app_->openForm(kAppFormInstructions, kAppTagInstructions, type) == 0) {
    // The flag is set only when the form opened, so a failed open is tried again next time.
    profile->profile().instructionsShown[type - 1] = 1;
  }
}

Handled CAppTutorialForm::onEvent(const QZFFormEvent& event) {
  if (event.type != kQZFFormOpened) return Handled::kPassOn;
  if (app_) AppFormLook::applyThemeColour(*this, *app_);
  return Handled::kDone;
}

Handled CAppTutorialForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  const uint16_t id = event.gadgetId;
  // Other gadgets and event types are passed on without the select sound.
  if (!app_ || event.type != kQZFEventButton || (id != kNext && id != kPrevious && id != kDone)) {
    return Handled::kPassOn;
  }
  app_->playSelectSound();
  if (id == kNext) next();
  else if (id == kPrevious) previous();
  else finish();
  return Handled::kDone;
}

Handled CAppTutorialForm::onUpdate() {
  if (CAppTutorialArrow* pointer = arrow()) pointer->tick();
  return Handled::kDone;
}
