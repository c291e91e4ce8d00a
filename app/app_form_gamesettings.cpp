/*
 * Edits the current game type's option block in the profile's settings. Opening reads the block's
 * bytes into the tick boxes and into two cycling choices, auto-move and highlight, and OK writes
 * them back through apply(). The profile binding in open() has to succeed first, because fill,
 * hasChanges and apply all reach settings_ through options(). With a live play screen, apply()
 * then makes it pull the settings, may rearrange its toolbar, and settles the game. A changed
 * new-deal option during a game goes through an alert instead of being flipped at once.
 */
#include "app_form_gamesettings.h"

#include <string>

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_game.h"
#include "app_form_ids.h"
#include "app_form_newgame.h"
#include "app_form_title.h"
#include "app_form_user.h"
#include "app_game.h"
#include "app_game_preview.h"
#include "app_game_toolbar.h"
#include "app_settings.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_resource.h"

namespace {

constexpr uint16_t kTitle = 1145;
// Name strings of the auto-move choices, indexed by autoMove_, which is the value the auto-move
// byte stores.
constexpr uint16_t kAutoMoveNames[CAppGameSettingsForm::kChoices] = {1625, 1623, 1624};
// Name strings of the highlight choices, indexed by highlight_: 0 means neither mark byte is set,
// 1 best-move marking, 2 marking all (see highlightOf).
constexpr uint16_t kHighlightNames[CAppGameSettingsForm::kChoices] = {1622, 1065, 1519};
// The option block's bytes.
enum : int {
  kByteAutoMove = 0,
  kByteAutoTurn = 1,
  kByteOneTap = 2,
  kByteAnimate = 3,
  kByteNewDeal = 4,
  // Highlight is kept as two bytes rather than one choice index; highlightOf and apply translate
  // between the two forms.
  kByteMarkAll = 5,
  kByteMarkBest = 6,
  kByteToolbar = 7,
};

// Reports under this file's name with the caller's line and code and returns report's result, so
// callers can return it directly.
int16_t reportSettingsFailure(CQZFObject* form, int line, int16_t code) {
  return CQZFApplication::report(form, "app_form_gamesettings", line, code);
}

// Steps a choice with wraparound. Going back adds n-1 instead of subtracting, so the sum never
// goes negative. For example, with n = 3, 2 forward gives 0 and 0 back gives 2.
int cycle(int choice, bool forward) {
  const int n = CAppGameSettingsForm::kChoices;
  return (choice + (forward ? 1 : n - 1)) % n;
}

// Any non-zero value becomes 1, so stored flags and gadget values are only ever 0 or 1.
uint8_t flag(bool on) { return on ? 1 : 0; }

}  // namespace

CAppGameSettingsForm::CAppGameSettingsForm() { setName(kAppTagGameSettings); }

// Looks up app_ and settings_; without the profile's settings the form fails with a bad-state
// report before anything else runs.
int16_t CAppGameSettingsForm::bindProfile() {
  return AppBindChoiceForm(*this, app_, settings_) ? 0 : reportSettingsFailure(this, __LINE__, QZ_ERR_BAD_STATE);
}

// Binding comes first so that applyThemeColour can dereference app_; a failed base open is
// reported and returned.
int16_t CAppGameSettingsForm::open(uint16_t formId, uint32_t param) {
  if (const int16_t r = bindProfile(); r < 0) return r;
  if (const int16_t r = CQZFForm::open(formId, param); r < 0) return reportSettingsFailure(this, __LINE__, r);
  AppFormLook::applyThemeColour(*this, *app_);
  return 0;
}

// The current type's block (type 1's for a type outside 1-12).
uint8_t* CAppGameSettingsForm::options() const {
  // For example, type 5 reads gameOptions[4], while type 0 or type 13 falls back to row 0.
  const uint32_t type = settings_->currentGameType;
  return settings_->gameOptions[type >= 1 && type <= kAppGameTypes ? type - 1 : 0];
}

// Best-move marking wins when both bytes are set, so such a block reads as choice 1.
int CAppGameSettingsForm::highlightOf(const uint8_t* block) {
  if (block[kByteMarkBest]) return 1;
  return block[kByteMarkAll] ? 2 : 0;
}

// Only the opening fills the form; every other event passes on.
Handled CAppGameSettingsForm::onEvent(const QZFFormEvent& event) {
  if (event.type != kQZFFormOpened) return Handled::kPassOn;
  fill();
  return Handled::kDone;
}

void CAppGameSettingsForm::fill() {
  if (!settings_) return;
  const uint8_t* block = options();
  // An auto-move byte outside the choice range is shown as choice 0; the ticks are normalised by
  // flag().
  autoMove_ = block[kByteAutoMove] < kChoices ? block[kByteAutoMove] : 0;
  highlight_ = highlightOf(block);
  setGadgetValue(kAutoTurn, flag(block[kByteAutoTurn]));
  setGadgetValue(kOneTap, flag(block[kByteOneTap]));
  setGadgetValue(kAnimate, flag(block[kByteAnimate]));
  setGadgetValue(kNewDealOption, flag(block[kByteNewDeal]));
  setGadgetValue(kToolbarOrder, flag(block[kByteToolbar]));
  showChoices();
  // The title names the game; a growing string, so a long name never overruns it.
  std::u16string title = CQZFResourceManager::getStringText(kTitle);
  // Only the first '#' is replaced, and only when the type has a name string; otherwise the title
  // shows unchanged.
  const size_t at = title.find(u'#');
  const uint16_t name = AppGameNameString(static_cast<int32_t>(settings_->currentGameType));
  if (at != std::u16string::npos && name) title.replace(at, 1, CQZFResourceManager::getStringText(name));
  setTitle(title.c_str());
  removeGadget(kToolbarOrder);
  // Shorter by that row: centred again, as every form is.
  centre(true);
  // Focus starts on the auto-move choice, so Left and Right cycle it straight away (see
  // onKeyEvent).
  if (CQZFGadgetHandler* gadgets = getGadgetHandler()) gadgets->setFocus(kAutoMove);
}

void CAppGameSettingsForm::showChoices() {
  // The gadgets receive string ids picked from the name tables, not the choice indices themselves.
  setGadgetValue(kAutoMove, kAutoMoveNames[autoMove_]);
  setGadgetValue(kHighlight, kHighlightNames[highlight_]);
}

void CAppGameSettingsForm::cycleAutoMove(bool forward) {
  autoMove_ = cycle(autoMove_, forward);
  showChoices();
}

void CAppGameSettingsForm::cycleHighlight(bool forward) {
  highlight_ = cycle(highlight_, forward);
  showChoices();
}

// Defaults change only the form: auto-turn, one-tap and animate on, new-deal and toolbar order
// off, both choices 0. Nothing is stored until OK.
void CAppGameSettingsForm::setDefaults() {
  setGadgetValue(kAutoTurn, 1);
  setGadgetValue(kOneTap, 1);
  setGadgetValue(kAnimate, 1);
  setGadgetValue(kNewDealOption, 0);
  setGadgetValue(kToolbarOrder, 0);
  autoMove_ = 0;
  highlight_ = 0;
  showChoices();
}

// Flags are compared as booleans, so a stored 2 equals a tick. OK with no difference closes
// without applying.
bool CAppGameSettingsForm::hasChanges() const {
  if (!settings_) return false;
  const uint8_t* block = options();
  return autoMove_ != block[kByteAutoMove] || ticked(kAutoTurn) != (block[kByteAutoTurn] != 0) ||
         ticked(kOneTap) != (block[kByteOneTap] != 0) || ticked(kAnimate) != (block[kByteAnimate] != 0) ||
         ticked(kNewDealOption) != (block[kByteNewDeal] != 0) || highlight_ != highlightOf(block) ||
         ticked(kToolbarOrder) != (block[kByteToolbar] != 0);
}

// The play screen counts only while it is open and holds a game; otherwise apply treats the
// settings as having no game to update.
CAppGameForm* CAppGameSettingsForm::playScreen() const {
  CQZFFormHandler* handler = app_ ? app_->getFormHandler() : nullptr;
  auto* play = handler ? dynamic_cast<CAppGameForm*>(handler->findForm(kAppFormGame)) : nullptr;
  return play && !play->isClosed() && play->game() ? play : nullptr;
}

// The option that needs a new deal is only flipped without a game in
// progress; otherwise alert 1451 asks (its yes button flips it and deals).
void CAppGameSettingsForm::apply() {
  if (!settings_) return;
  uint8_t* block = options();
  CAppGameForm* play = playScreen();
  CAppGame* game = play ? play->game() : nullptr;
  // Set by the auto-move, one-tap and highlight changes; only these request a settle before the
  // final settle() call.
  bool settle = false;
  if (block[kByteAutoMove] != autoMove_) {
    block[kByteAutoMove] = static_cast<uint8_t>(autoMove_);
    settle = true;
  }
  // Auto-turn and animate are written unconditionally and never request a settle.
  block[kByteAutoTurn] = flag(ticked(kAutoTurn));
  block[kByteAnimate] = flag(ticked(kAnimate));
  if (block[kByteOneTap] != flag(ticked(kOneTap))) {
    block[kByteOneTap] = flag(ticked(kOneTap));
    settle = true;
  }
  if (block[kByteNewDeal] != flag(ticked(kNewDealOption))) {
    // During a live game whose end animation is not running, the block byte is left as it was and
    // the alert's answer decides.
    if (game && !game->isEndAnimationRunning()) {
      // A form that cannot open reports its own failure and is simply not there.
      static_cast<void>(app_->openForm(kNewDealAlert, kAppTagAlert, 0));
    } else {
      // With no game in progress the byte is toggled, settingsChanged is raised and the title
      // screen's preview is set to the type again.
      settings_->settingsChanged = 1;
      block[kByteNewDeal] = flag(block[kByteNewDeal] == 0);
      CQZFFormHandler* handler = app_->getFormHandler();
      auto* title = handler ? dynamic_cast<CAppTitleForm*>(handler->findForm(kAppFormTitle)) : nullptr;
      if (title && title->preview()) title->preview()->setGameType(static_cast<int32_t>(settings_->currentGameType));
      // In this branch a game exists only while its end animation runs; it takes the new option
      // and starts a fresh deal.
      if (game) {
        play->pullSettings();
        game->newGame(true);
      }
    }
  }
  if (highlightOf(block) != highlight_) {
    // Choice 1 sets only mark-best, 2 sets only mark-all, and 0 clears both.
    block[kByteMarkBest] = flag(highlight_ == 1);
    block[kByteMarkAll] = flag(highlight_ == 2);
    if (block[kByteMarkBest] || block[kByteMarkAll]) {
      // Turning either marking on resets the profile's noHintThisGame to 0.
      if (CAppUserForm* profile = app_->getUserForm()) profile->profile().noHintThisGame = 0;
    }
    settle = true;
  }
  const uint8_t toolbar = flag(ticked(kToolbarOrder));
  // Compared before writing, so arrangeButtons runs only when the order actually changed.
  const bool toolbarChanged = block[kByteToolbar] != toolbar;
  block[kByteToolbar] = toolbar;
  if (!game) return;
  // The game gets its copy of the settings before the toolbar and settle() read them; settle()
  // runs on every apply that has a game.
  play->pullSettings();
  if (toolbarChanged && play->toolbar()) play->toolbar()->arrangeButtons();
  if (settle) game->requestSettle();
  game->settle();
}

void CAppGameSettingsForm::closeForm() {
  invalidate();
  close();
}

Handled CAppGameSettingsForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  // Only button events are handled, each with the select sound; without app_ every event passes
  // on.
  if (!app_ || event.type != kQZFEventButton) return Handled::kPassOn;
  app_->playSelectSound();
  switch (event.gadgetId) {
    case kOk: {
      if (!hasChanges()) {
        closeForm();
        return Handled::kDone;
      }
      apply();
      // Then the same options for every game? An alert that cannot open
      // leaves nothing to answer, so the form closes.
      const CQZFFormHandler* handler = app_->getFormHandler();
      // The all-games alert is offered only if this form is still on top, that is, only if apply
      // opened no new-deal alert above it.
      if (handler && handler->getTopFormId() == getFormId() && app_->openForm(kAllGamesAlert, kAppTagAlert, 0) < 0) {
        closeForm();
      }
      return Handled::kDone;
    }
    case kCancel: closeForm(); return Handled::kDone;
    case kDefaults: setDefaults(); return Handled::kDone;
    case kAutoMove:
    // Tapping the choice itself steps forward like its forward arrow. The cycle buttons still
    // return kPassOn after updating.
    case kAutoMoveForward: cycleAutoMove(true); return Handled::kPassOn;
    case kAutoMoveBack: cycleAutoMove(false); return Handled::kPassOn;
    case kHighlight:
    case kHighlightForward: cycleHighlight(true); return Handled::kPassOn;
    case kHighlightBack: cycleHighlight(false); return Handled::kPassOn;
    default: return Handled::kPassOn;
  }
}

Handled CAppGameSettingsForm::onKeyEvent(const QZFKeyEvent& key) {
  if (!key.keyDown || (key.code != kQZFKeyLeft && key.code != kQZFKeyRight)) return Handled::kPassOn;
  const CQZFGadgetHandler* gadgets = getGadgetHandler();
  const uint16_t focused = gadgets ? gadgets->getFocusedId() : QZ_NO_ID;
  // Right cycles the focused choice forward and Left backward; on any other gadget the keys pass
  // on.
  if (focused == kAutoMove) cycleAutoMove(key.code == kQZFKeyRight);
  else if (focused == kHighlight) cycleHighlight(key.code == kQZFKeyRight);
  else return Handled::kPassOn;
  return Handled::kDone;
}
