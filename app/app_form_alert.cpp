/*
 * Holds shared form helpers and the alert form's button handling. AppFormLook gives forms the
 * application colour, opens them with error reporting and invalidates them before closing. On each
 * button the alert form plays the select sound and then acts: it closes itself, leaves to the game
 * or the title, or hands the id to onGameButton(). Those game actions keep, restore or drop the
 * current type's saved game, book losses and start new deals. Most of them skip their profile or
 * settings work when currentType() returns 0.
 */
#include "app_form_alert.h"

#include <algorithm>

#include "app_application.h"
#include "app_form_chooseseed.h"
#include "app_form_game.h"
#include "app_form_ids.h"
#include "app_form_user.h"
#include "app_game.h"
#include "app_game_flow.h"
#include "app_object_timer.h"
#include "app_preferences.h"
#include "app_settings.h"
#include "app_form_specificsettings.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_event.h"
#include "qzf_helpers.h"

namespace {

// The current game type (1-12), 0 without a profile or with a stored type out of range.
uint32_t currentType(const CAppApplication& app) {
  const CAppSettings* s = app.getSettings();
  return s && s->currentGameType >= 1 && s->currentGameType <= kAppGameTypes ? s->currentGameType : 0;
}

// A won game's result was booked when the win was found.
bool resultRecorded(const CAppGame& game) { return game.isEndAnimationRunning(); }

}  // namespace

void AppFormLook::applyThemeColour(CQZFForm& form, CAppApplication& app) {
  form.setBackgroundColour(app.getFormColour());
}

// The qualified call runs the base CQZFForm::open(), and the colour is applied only after it
// succeeds. Errors are reported under the caller's source name and returned.
int16_t AppFormLook::openThemed(CQZFForm& form, uint16_t formId, uint32_t param, const char* source,
                                CAppApplication*& app) {
  app = form.findOwner<CAppApplication>();
  if (!app) return CQZFApplication::report(&form, source, __LINE__, QZ_ERR_BAD_STATE);
  if (const int16_t r = form.CQZFForm::open(formId, param); r < 0) {
    return CQZFApplication::report(&form, source, __LINE__, r);
  }
  applyThemeColour(form, *app);
  return 0;
}

// Invalidating first marks the form's area for repainting before the form goes.
void AppFormLook::closeForm(CQZFForm& form) {
  form.invalidate();
  form.close();
}

void AppFormLook::closeToGameOrTitle(CQZFFormHandler& handler) {
  handler.closeFormsTo(handler.findForm(kAppFormGame) ? kAppFormGame : kAppFormTitle, false);
}

CAppAlertForm::CAppAlertForm() { setName(kAppTagAlert); }

Handled CAppAlertForm::onEvent(const QZFFormEvent& event) {
  if (event.type == kQZFFormOpened) {
    app_ = findOwner<CAppApplication>();
    if (app_) AppFormLook::applyThemeColour(*this, *app_);
    // The players' alert tells what this start or switch found: a form
    // without a name is never saved, so it is told once.
    if (getFormId() == kAppFormUserAlert) setName("");
  }
  return Handled::kDone;
}

Handled CAppAlertForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  // Non-button events, or a missing application or form handler, pass on without the sound.
  if (event.type != kQZFEventButton || !app_ || !app_->getFormHandler()) return Handled::kPassOn;
  app_->playSelectSound();
  CQZFFormHandler& handler = *app_->getFormHandler();
  switch (event.gadgetId) {
    case kClose:
    // Both fall through to the close after the switch.
    case kCancel: break;
    case kBackToGame:
    case kBackToGameToo: AppFormLook::closeToGameOrTitle(handler); return Handled::kDone;
    case kRestart:
      // The game in progress is kept for the restart, as when leaving it.
      keepGame();
      handler.closeFormsTo(kAppFormUser, false);
      app_->requestReinitialise();
      return Handled::kDone;
    // The open parameter carries the language id; the alert then closes.
    case kRestoreLanguage: QZFSetLanguage(static_cast<uint16_t>(getOpenParam())); break;
    case kQuit: app_->requestMinimise(); return Handled::kDone;
    case CAppSpecificGameSettingsForm::kConfirmInGame:
    case CAppSpecificGameSettingsForm::kConfirmSavedGame:
      CAppSpecificGameSettingsForm::confirmFromAlert(*app_, event.gadgetId);
      return Handled::kDone;
    default: return onGameButton(event.gadgetId) ? Handled::kDone : Handled::kPassOn;
  }
  AppFormLook::closeForm(*this);
  return Handled::kDone;
}

bool CAppAlertForm::onGameButton(uint16_t id) {
  CAppGame* game = AppGameFlow::playGame(*app_);
  switch (id) {
    case kUseDealNumber: useDealNumber(); return true;
    case kKeepAndLeave: keepAndLeave(); return true;
    case kResume: resume(); return true;
    case kDropSaved: dropSavedGame(); return true;
    case kReplay:
      if (game) {
        // Replays the same deal and settles it at once. The alert closes even when there is no
        // game.
        game->replayDeal();
        game->requestSettle();
        game->settle();
      }
      AppFormLook::closeForm(*this);
      return true;
    case kNewDeal: newDeal(); return true;
    case kChangeOption: changeOption(); return true;
    case kOptionForAll: optionForAll(); return true;
    default: return false;
  }
}

// A finished game is not kept for later (unless the player plays on).
bool CAppAlertForm::keepGame() {
  CAppGameForm* play = AppGameFlow::playScreen(*app_);
  CAppUserForm* profile = app_->getUserForm();
  const uint32_t type = currentType(*app_);
  // Returns false, keeping nothing, when the play form, its game, the profile or a current type is
  // missing. The type's slot is the type minus one.
  if (!play || !play->game() || !profile || type == 0) return false;
  const int slot = static_cast<int>(type - 1);
  if (AppGameFlow::isOver(*play->game())) profile->discardSavedGame(slot);
  // Keeping the game tells the player of its own failure.
  else static_cast<void>(profile->storeSavedGame(slot, *play));
  return true;
}

void CAppAlertForm::keepAndLeave() {
  CAppUserForm* profile = app_->getUserForm();
  // keepGame() has already checked the profile, so it is not null when saved below.
  if (!keepGame()) return;
  AppGameFlow::backToTitle(*app_);
  if (const CAppPreferences* players = app_->getPreferences()) {
    // The profile tells the player of its own failed save.
    static_cast<void>(profile->saveProfile(players->getCurrent()));
  }
}

// A saved game that cannot be read back is dropped, so it is not offered again.
void CAppAlertForm::resume() {
  CAppGameForm* play = AppGameFlow::playScreen(*app_);
  CAppUserForm* profile = app_->getUserForm();
  const uint32_t type = currentType(*app_);
  // Starts as an error, so missing pieces take the failure path.
  int16_t status = QZ_ERR_GENERAL;
  if (play && play->game() && profile && type != 0) {
    const int slot = static_cast<int>(type - 1);
    status = profile->restoreSavedGame(slot, *play, true);
    // On success the restored game's deal number is stored in the settings for that type's slot.
    if (status < 0) profile->discardSavedGame(slot);
    else profile->settings().dealNumber[slot] = play->game()->dealNumber();
  }
  if (status >= 0) {
    AppFormLook::closeForm(*this);
    return;
  }
  // On failure the player returns to the title and a restore-failed alert opens.
  AppGameFlow::backToTitle(*app_);
  // A form that cannot open reports its own failure and is simply not there.
  static_cast<void>(app_->openForm(kAppFormRestoreFailed, kAppTagAlert, 0));
}

void CAppAlertForm::dropSavedGame() {
  const uint32_t type = currentType(*app_);
  CAppUserForm* profile = app_->getUserForm();
  if (type != 0 && profile) {
    // The dropped game counts as a loss, and the deal number advances before the saved game is
    // discarded.
    AppGameFlow::bookLoss(*app_, type, true);
    profile->advanceDealNumber(static_cast<int>(type - 1));
    profile->discardSavedGame(static_cast<int>(type - 1));
  }
  AppGameFlow::nextGame(*app_);
  AppFormLook::closeForm(*this);
}

void CAppAlertForm::useDealNumber() {
  CQZFFormHandler& handler = *app_->getFormHandler();
  // Acts only while the deal-number chooser form is open.
  auto* chooser = dynamic_cast<CAppChooseSeedForm*>(handler.findForm(kAppFormChooseSeed));
  if (!chooser) return;
  const CAppGame* game = AppGameFlow::playGame(*app_);
  // A loss is booked only for a game whose result is not yet recorded, and before the new deal
  // number applies.
  if (game && !resultRecorded(*game)) AppGameFlow::bookLoss(*app_, currentType(*app_), false);
  chooser->applyDealNumber();
  AppFormLook::closeToGameOrTitle(handler);
  AppGameFlow::nextGame(*app_);
}

void CAppAlertForm::newDeal() {
  CAppGame* game = AppGameFlow::playGame(*app_);
  CAppUserForm* profile = app_->getUserForm();
  const uint32_t type = currentType(*app_);
  if (game && profile && type != 0) {
    // The clock stops first. A loss and a new deal number are booked only for a game whose result
    // is not yet recorded.
    game->gameClock().stop();
    if (!resultRecorded(*game)) {
      AppGameFlow::bookLoss(*app_, type, false);
      profile->advanceDealNumber(static_cast<int>(type - 1));
    }
  }
  AppGameFlow::nextGame(*app_);
  AppFormLook::closeForm(*this);
}

void CAppAlertForm::changeOption() {
  CAppSettings* settings = app_->getSettings();
  const uint32_t type = currentType(*app_);
  if (!settings || type == 0) return;
  settings->settingsChanged = 1;
  // Toggles the asked option between 0 and 1 for the current type, after marking the settings
  // changed. The game in play is then dealt again.
  uint8_t& option = settings->gameOptions[type - 1][kAskedOption];
  option = option ? 0 : 1;
  // A form that cannot open reports its own failure and is simply not there.
  static_cast<void>(app_->openForm(kAppFormOptionChanged, kAppTagAlert, 0));
  if (CAppGameForm* play = AppGameFlow::playScreen(*app_)) play->dealAnew();
}

void CAppAlertForm::optionForAll() {
  CAppSettings* settings = app_->getSettings();
  const uint32_t type = currentType(*app_);
  if (settings && type != 0) {
    uint8_t chosen[kAppOptionBytes];
    // The current type's row is copied out first, because it is also one of the rows overwritten
    // below.
    std::copy_n(settings->gameOptions[type - 1], kAppOptionBytes, chosen);
    for (auto& options : settings->gameOptions) std::copy_n(chosen, kAppOptionBytes, options);
  }
  AppFormLook::closeToGameOrTitle(*app_->getFormHandler());
}
