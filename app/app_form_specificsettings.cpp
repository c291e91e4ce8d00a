/*
 * Provides one rule-settings form per game type, driven by that type's rule options: cycled
 * options shown as text gadgets with forward and back buttons, plus tick boxes. On opening it
 * reads the choices from the user's stored rules and fills in the gadgets and the title. Ticks are
 * taken from the gadgets into choices_ before anything reads or writes them. done compares the
 * shown choices with the stored rules and then either closes, asks through an alert when a game is
 * running or saved, or stores and redeals; confirmFromAlert finishes the stored path once the
 * alert is answered.
 */
#include "app_form_specificsettings.h"

#include <string>

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_game.h"
#include "app_form_ids.h"
#include "app_form_newgame.h"
#include "app_form_user.h"
#include "app_game.h"
#include "app_field_walk.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_resource.h"

namespace {

constexpr char16_t kNameToken[] = u"#";
// The longest title and game name a form reads (Four Corners has the longest name).
constexpr int kTitleUnits = 40;
constexpr int kRuleNameUnits = 18;
// FreeCell answers its box's events itself.
constexpr uint16_t kFreecellHandledBox = 1341;

// The buffer holds units characters plus a terminator; after getString fills it, it is cut back at
// the first null.
std::u16string stringOf(uint16_t id, int units) {
  std::u16string text(static_cast<size_t>(units) + 1, u'\0');
  CQZFResourceManager::getString(id, text.data(), units);
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

CAppGameForm* openPlayScreen(CQZFFormHandler& handler) {
  CQZFForm* form = handler.findForm(kAppFormGame);
  // A game form that is found but closed counts as not open.
  return form && !form->isClosed() ? dynamic_cast<CAppGameForm*>(form) : nullptr;
}

// The open settings form an alert acts on: the first of the twelve ids found.
CAppSpecificGameSettingsForm* openSettingsForm(CQZFFormHandler& handler) {
  for (const AppGameRuleOptions* game : AppRuleOptionsByFormId()) {
    if (auto* form = dynamic_cast<CAppSpecificGameSettingsForm*>(handler.findForm(game->formId))) return form;
  }
  return nullptr;
}

}  // namespace

CAppSpecificGameSettingsForm::CAppSpecificGameSettingsForm(int32_t gameType)
    : gameType_(gameType), options_(AppRuleOptionsOf(gameType)) {
  // An unknown type leaves options_ null and the form's name unset.
  if (options_) setName(options_->tag);
}

int16_t CAppSpecificGameSettingsForm::fail(int line, int16_t code) {
  return CQZFApplication::report(this, options_ ? options_->source : "app_form_specificsettings", line, code);
}

CAppUserForm* CAppSpecificGameSettingsForm::profile() const { return app_ ? app_->getUserForm() : nullptr; }

CAppGameRules* CAppSpecificGameSettingsForm::rules() const {
  CAppUserForm* user = profile();
  return user ? &user->settings().rules : nullptr;
}

int16_t CAppSpecificGameSettingsForm::open(uint16_t formId, uint32_t param) {
  app_ = findOwner<CAppApplication>();
  if (!app_) return fail(__LINE__, QZ_ERR_BAD_STATE);
  if (!app_->getFormHandler() || !profile()) return fail(__LINE__, QZ_ERR_BAD_STATE);
  if (const int16_t r = CQZFForm::open(formId, param); r < 0) return fail(__LINE__, r);
  AppFormLook::applyThemeColour(*this, *app_);
  return 0;
}

Handled CAppSpecificGameSettingsForm::onEvent(const QZFFormEvent& event) {
  if (event.type != kQZFFormOpened) return Handled::kPassOn;
  if (!app_ || !options_ || !rules()) {
    // Reported here; the code itself goes no further.
    static_cast<void>(fail(__LINE__, QZ_ERR_BAD_STATE));
    return Handled::kDone;
  }
  // The stored rules are read over the current choices_ and then shown.
  choices_ = options_->read(*rules(), choices_);
  showChoices();
  showTitle();
  return Handled::kDone;
}

int16_t CAppSpecificGameSettingsForm::serialise(SerialiseStream& stream) {
  CAppFieldWalk walk(stream);
  // Before writing, the ticks are taken from the gadgets, so the stream holds what the form shows.
  if (!walk.reading()) takeTicks();
  if (!walk.u8s(choices_.index, kAppMaxCycledOptions).ok()) return fail(__LINE__, walk.status());
  if (!walk.u8s(choices_.ticked, kAppMaxRuleBoxes).ok()) return fail(__LINE__, walk.status());
  if (!walk.reading() || !options_) return 0;
  // Whatever was stored, every index names an entry.
  for (size_t k = 0; k < options_->options.size(); ++k) {
    // E.g. a stored index of 5 for an option with 3 entries becomes 2.
    choices_.index[k] = static_cast<uint8_t>(choices_.index[k] % options_->options[k].count());
  }
  showChoices();
  return 0;
}

void CAppSpecificGameSettingsForm::showChoices() {
  if (!options_) return;
  for (size_t k = 0; k < options_->options.size(); ++k) {
    const AppCycledOption& o = options_->options[k];
    // Taking the index modulo the texts' size keeps the lookup inside the list, whatever the index
    // holds.
    setGadgetValue(o.gadget, o.texts[choices_.index[k] % o.texts.size()]);
  }
  for (size_t k = 0; k < options_->boxes.size(); ++k) setGadgetValue(options_->boxes[k].gadget, choices_.ticked[k]);
}

// "# rules" with the game's name; the text grows as it needs, so no name is cut.
void CAppSpecificGameSettingsForm::showTitle() {
  std::u16string title = stringOf(kTitleText, kTitleUnits);
  const std::u16string name = stringOf(AppGameNameString(gameType_), kRuleNameUnits);
  // Only the first # is replaced; a title without one is shown unchanged.
  if (const size_t at = title.find(kNameToken); at != std::u16string::npos) title.replace(at, 1, name);
  setTitle(title.c_str());
}

AppRuleChoices CAppSpecificGameSettingsForm::shownChoices() const {
  // This is a copy of choices_ whose ticks come from the gadgets; the cycled indices come from
  // choices_, which cycleChoice keeps current.
  AppRuleChoices shown = choices_;
  for (size_t k = 0; options_ && k < options_->boxes.size(); ++k) {
    shown.ticked[k] = getGadgetValue(options_->boxes[k].gadget) != 0 ? 1 : 0;
  }
  return shown;
}

void CAppSpecificGameSettingsForm::takeTicks() { choices_ = shownChoices(); }

void CAppSpecificGameSettingsForm::cycleChoice(int k, bool next) {
  if (!options_ || k < 0 || static_cast<size_t>(k) >= options_->options.size()) return;
  const AppCycledOption& o = options_->options[static_cast<size_t>(k)];
  const int count = o.count();
  const int index = choices_.index[k] % count;
  // E.g. with 3 entries, index 0 stepping back gives (0+2)%3=2, and index 2 stepping forward gives
  // 0.
  choices_.index[k] = static_cast<uint8_t>((index + (next ? 1 : count - 1)) % count);
  setGadgetValue(o.gadget, o.texts[choices_.index[k]]);
}

void CAppSpecificGameSettingsForm::setDefaults() {
  if (!options_) return;
  // Ticks are taken first, so choices_ matches the form before the defaults are applied to it.
  takeTicks();
  choices_ = options_->withDefaults(choices_);
  showChoices();
}

bool CAppSpecificGameSettingsForm::isDefaultChoice() const { return options_ && options_->isDefault(shownChoices()); }

bool CAppSpecificGameSettingsForm::differsFromStored() const {
  const CAppGameRules* stored = rules();
  return options_ && stored && options_->differsFrom(shownChoices(), *stored);
}

int32_t CAppSpecificGameSettingsForm::applySettings(int32_t askingForm) {
  CAppUserForm* user = profile();
  if (!options_ || !user) return askingForm;
  takeTicks();
  user->settings().settingsChanged = 1;
  options_->write(choices_, user->settings().rules);
  return askingForm;
}

void CAppSpecificGameSettingsForm::store() {
  // Its result is only its argument handed back.
  static_cast<void>(applySettings(kAppFormGame));
  // customRules is indexed by game type minus one: 0 marks the game as on default rules, 1 as
  // customised. defaultChoice_ comes from the last call to done.
  if (CAppUserForm* user = profile(); user && gameType_ >= 1 && gameType_ <= kAppGameTypes) {
    user->profile().customRules[gameType_ - 1] = defaultChoice_ ? 0 : 1;
  }
}

void CAppSpecificGameSettingsForm::closeForm() {
  invalidate();
  close();
}

Handled CAppSpecificGameSettingsForm::onKeyEvent(const QZFKeyEvent& key) {
  // Only Left and Right are considered.
  if ((key.code != kQZFKeyLeft && key.code != kQZFKeyRight) || !options_ || !getGadgetHandler()) {
    return Handled::kPassOn;
  }
  const uint16_t focused = getGadgetHandler()->getFocusedId();
  for (size_t k = 0; k < options_->options.size(); ++k) {
    if (options_->options[k].gadget != focused) continue;
    // The key-up is consumed as well, so only key-down cycles, but neither reaches other handlers.
    if (key.keyDown) cycleChoice(static_cast<int>(k), key.code == kQZFKeyRight);
    return Handled::kDone;
  }
  return Handled::kPassOn;
}

Handled CAppSpecificGameSettingsForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  if (!app_) return Handled::kPassOn;
  app_->playSelectSound();
  if (event.type == kQZFEventCheckbox) {
    takeTicks();
    // Checkbox events only refresh the ticks; FreeCell's own box is consumed here, and the others
    // pass on.
    return gameType_ == kGameFreecell && event.gadgetId == kFreecellHandledBox ? Handled::kDone : Handled::kPassOn;
  }
  switch (event.gadgetId) {
    case kDone: return done();
    case kCancel: closeForm(); return Handled::kDone;
    // The event is passed on after the defaults are filled in.
    case kDefaults: setDefaults(); return Handled::kPassOn;
    case kHelp: return openHelp();
    default: break;
  }
  for (size_t k = 0; options_ && k < options_->options.size(); ++k) {
    const uint16_t v = options_->options[k].gadget;
    // Each cycled option's text gadget and the gadget two ids after it step forward; the gadget
    // one id after it steps back.
    if (event.gadgetId == v || event.gadgetId == v + 2) cycleChoice(static_cast<int>(k), true);
    if (event.gadgetId == v + 1) cycleChoice(static_cast<int>(k), false);
  }
  return Handled::kPassOn;
}

Handled CAppSpecificGameSettingsForm::done() {
  CQZFFormHandler* handler = app_->getFormHandler();
  if (!handler) {
    // Reported here; the code itself goes no further.
    static_cast<void>(fail(__LINE__, 2));
    return Handled::kPassOn;
  }
  takeTicks();
  // defaultChoice_ is saved now because store may run later, from confirmFromAlert, once the alert
  // is answered.
  defaultChoice_ = isDefaultChoice();
  // If nothing differs from the stored rules, the form closes without writing.
  if (!differsFromStored()) {
    closeForm();
    return Handled::kDone;
  }
  CAppGameForm* play = openPlayScreen(*handler);
  CAppUserForm* user = profile();
  // A game in play that is not already ending is asked about first; the alert is given this form's
  // id.
  if (play && play->game() && !play->game()->isEndAnimationRunning()) {
    // A form that cannot open reports its own failure and is simply not there.
    static_cast<void>(app_->openForm(kAskInGame, kAppTagAlert, getFormId()));
    return Handled::kDone;
  }
  const int slot = gameType_ - 1;
  // Next, a saved game for this type is asked about before its rules change.
  if (user && slot >= 0 && slot < kAppGameTypes && user->profile().getSavedGameLength(slot) != 0) {
    // A form that cannot open reports its own failure and is simply not there.
    static_cast<void>(app_->openForm(kAskSavedGame, kAppTagAlert, getFormId()));
    return Handled::kDone;
  }
  // With no game at stake: store, close, and redeal any open play screen with the new rules.
  store();
  closeForm();
  if (play) play->dealAnew();
  return Handled::kDone;
}

// The help page of this game's rules; it learns the game from its open parameter.
Handled CAppSpecificGameSettingsForm::openHelp() {
  if (!app_->getFormHandler()) {
    // Reported here; the code itself goes no further.
    static_cast<void>(fail(__LINE__, 2));
    return Handled::kPassOn;
  }
  // A form that cannot open reports its own failure and is simply not there.
  static_cast<void>(app_->openForm(kHelpForm, kAppTagCustomiseHelp, static_cast<uint32_t>(gameType_)));
  return Handled::kDone;
}

void CAppSpecificGameSettingsForm::confirmFromAlert(CAppApplication& app, uint16_t button) {
  CQZFFormHandler* handler = app.getFormHandler();
  CAppUserForm* user = app.getUserForm();
  if (!handler) return;
  CAppSpecificGameSettingsForm* form = openSettingsForm(*handler);
  // The game type comes from the settings' current game, not from the form.
  const uint32_t type = user ? user->settings().currentGameType : 0;
  // Only the saved-game answer discards the save, and only for a valid type while a settings form
  // is still open.
  if (button == kConfirmSavedGame && form && user && type >= 1 && type <= kAppGameTypes) {
    user->discardSavedGame(static_cast<int>(type - 1));
  }
  if (form) form->store();
  // For the in-game answer: redeal, then close back to the play screen, or to the title if no play
  // screen is found.
  if (button == kConfirmInGame) {
    if (CAppGameForm* play = openPlayScreen(*handler)) play->dealAnew();
    handler->closeFormsTo(handler->findForm(kAppFormGame) ? kAppFormGame : kAppFormTitle, false);
    return;
  }
  // Otherwise close back to the title, or to the user form if no title form is found.
  handler->closeFormsTo(handler->findForm(kAppFormTitle) ? kAppFormTitle : kAppFormUser, false);
}

namespace {

template <class Form>
void registerForm(CAppApplication& app) {
  // The tag comes from the type's rule options, the same tag the constructor gives as the form's
  // name.
  app.registerClass<Form>(AppRuleOptionsOf(Form::kType)->tag);
}

}  // namespace

void AppRegisterGameSettingsForms(CAppApplication& app) {
  registerForm<CAppKlondikeSettingsForm>(app);
  registerForm<CAppFreecellSettingsForm>(app);
  registerForm<CAppSpiderSettingsForm>(app);
  registerForm<CAppCalcSettingsForm>(app);
  registerForm<CAppGolfSettingsForm>(app);
  registerForm<CAppIdiotSettingsForm>(app);
  registerForm<CAppCanfieldSettingsForm>(app);
  registerForm<CAppClockSettingsForm>(app);
  registerForm<CAppFourCornersSettingsForm>(app);
  registerForm<CAppYukonSettingsForm>(app);
  registerForm<CAppSultanSettingsForm>(app);
  registerForm<CAppPyramidSettingsForm>(app);
}
