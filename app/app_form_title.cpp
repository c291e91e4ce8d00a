/*
 * Runs the title screen, where the player picks a game type with a dial, a forward and a back
 * button, a stats fader and a game preview. open finds the owning application and the profile's
 * settings, builds the five helpers, starts them on the saved game type and shows it. The key, pen
 * and per-frame paths turn the dial and then call showChosenGame, which writes the new type back
 * to the profile settings and hands it to the fader and the preview. Most handlers call
 * resetStartFrames on the application first. Pen moves and lifts count only after a pen down on
 * this form, which sets penDown_.
 */
#include "app_form_title.h"

#include <algorithm>
#include <new>

#include "app_application.h"
#include "app_dial.h"
#include "app_form_ids.h"
#include "app_form_newgame.h"
#include "app_form_user.h"
#include "app_game_preview.h"
#include "app_preferences.h"
#include "app_settings.h"
#include "app_stats_fader.h"
#include "app_value_tables.h"
#include "qzf_form_handler.h"
#include "qzf_gadget.h"
#include "qzf_graphics.h"
#include "qzf_menu.h"

namespace {

// Loaded when the form opens and released when it is removed; both events use this one constant so
// the load and release stay paired.
constexpr int kTitleScreenSet = 13;
constexpr uint16_t kColourSettingsForm = 1400;

}  // namespace

// Its saved state holds no text, so it comes back whatever the language.
CAppTitleForm::CAppTitleForm() {
  setName(kAppTagTitle);
  setAnyLanguage(true);
}
CAppTitleForm::~CAppTitleForm() = default;

int16_t CAppTitleForm::open(uint16_t formId, uint32_t param) {
  // Reports through the application with this file's name and the failing line, and returns
  // whatever the report returns.
  const auto fail = [this](int line, int16_t code) {
    return CQZFApplication::report(this, "app_form_title", line, code);
  };
  // Every later step and every handler relies on app_, so it is found before anything else.
  app_ = findOwner<CAppApplication>();
  if (!app_) return fail(__LINE__, QZ_ERR_BAD_STATE);
  CAppUserForm* profile = app_->getUserForm();
  if (!app_->getFormHandler() || !profile) return fail(__LINE__, QZ_ERR_BAD_STATE);
  // settings_ points into the profile form's own settings, so writing currentGameType changes the
  // profile's stored value.
  settings_ = &profile->settings();
  if (const int16_t r = CQZFForm::open(formId, param); r < 0) return fail(__LINE__, r);
  setWholeScreenBackground(true);
  const CAppPreferences* players = app_->getPreferences();
  // The player name is set only for a valid current index; otherwise the gadget is left untouched.
  if (players && players->isValidIndex(players->getCurrent())) {
    setGadgetText(kPlayerName, players->getName(players->getCurrent()));
  }
  // With nothrow allocation a failure gives a null pointer, and all five are checked together
  // below; any that were made stay owned by their members.
  dial_.reset(new (std::nothrow) CAppDialControl(this));
  forward_.reset(new (std::nothrow) CAppDialButton(this));
  back_.reset(new (std::nothrow) CAppDialButton(this));
  fader_.reset(new (std::nothrow) CAppStatsFader(this));
  preview_.reset(new (std::nothrow) CAppGamePreview(this));
  if (!dial_ || !forward_ || !back_ || !fader_ || !preview_) return fail(__LINE__, QZ_ERR_NO_MEMORY);
  const auto type = static_cast<int32_t>(settings_->currentGameType);
  // An init error is returned as it is, with no report from this form.
  if (const int16_t r = dial_->init(type); r < 0) return r;
  if (const int16_t r = fader_->init(type); r < 0) return r;
  if (const int16_t r = preview_->init(type); r < 0) return r;
  forward_->init(true);
  back_->init(false);
  // Brings the name gadget, fader and preview in line with the saved type before the first frame.
  showChosenGame(static_cast<int32_t>(settings_->currentGameType));
  return 0;
}

// Each pointer is checked because this is reached from open and from every input path. A name id
// of 0 means the type has no string, so the gadget shows the fixed text instead.
void CAppTitleForm::showChosenGame(int32_t gameType) {
  if (app_) app_->resetStartFrames();
  if (settings_) settings_->currentGameType = static_cast<uint32_t>(gameType);
  if (const uint16_t name = AppGameNameString(gameType)) setGadgetValue(kGameName, name);
  else setGadgetText(kGameName, u"Not Available");
  if (fader_) fader_->setGameType(gameType);
  if (preview_) preview_->setGameType(gameType);
}

// The title song plays for as long as the title screen is open.
Handled CAppTitleForm::onEvent(const QZFFormEvent& event) {
  CQZFGraphics* graphics = getGraphics();
  if (event.type == kQZFFormOpened) {
    // The resource manager reports a failure itself; a set or plane that did not load is not drawn.
    if (graphics) static_cast<void>(graphics->loadBlobSet(kTitleScreenSet, 0));
    if (app_) app_->playTitleSong(true);
  }
  if (event.type == kQZFFormRemoved) {
    if (graphics) graphics->releaseBlobSet(kTitleScreenSet);
    if (app_) app_->playTitleSong(false);
  }
  // Every form event is answered as done, whatever its type.
  return Handled::kDone;
}

Handled CAppTitleForm::onMenuEvent(const QZFMenuEvent& event) {
  if (!app_) return Handled::kPassOn;
  // The application's handler returns 1 when it took the command; anything else lets the menu
  // event go on.
  return app_->onMenuCommand(event.itemId, event.kind) == 1 ? Handled::kDone : Handled::kPassOn;
}

// Turns the dial one step. Callers have already checked app_ and dial_, and the shown game is
// refreshed only when the dial reports that it moved.
Handled CAppTitleForm::turn(bool forward) {
  app_->resetStartFrames();
  if (dial_->turn(1, forward)) showChosenGame(dial_->getChosenType());
  return Handled::kDone;
}

Handled CAppTitleForm::onKeyEvent(const QZFKeyEvent& key) {
  if (!app_ || !dial_) return Handled::kPassOn;
  switch (key.code) {
    // Return taps the dial only on the key-down event, while space taps on each event it receives.
    case kQZFKeyReturn:
      app_->resetStartFrames();
      if (key.keyDown) dial_->tap(0, 0);
      return Handled::kDone;
    case ' ':
      app_->resetStartFrames();
      dial_->tap(0, 0);
      return Handled::kDone;
    case kQZFKeyUp:
    case kQZFKeyRight: return turn(true);
    case kQZFKeyLeft:
    case kQZFKeyDown: return turn(false);
    // The event is passed on even after the colour form is asked to open.
    case kColourSettingsKey:
      // A form that cannot open reports its own failure and is simply not there.
      static_cast<void>(app_->openForm(kColourSettingsForm, "frmcolour", 0));
      return Handled::kPassOn;
    default: return Handled::kPassOn;
  }
}

// Reached only through onPenEvent, which checked app_ and dial_; forward_ and back_ were made in
// open with them. penDown_ is set before the turning check so the matching move and lift still
// arrive while the dial spins.
Handled CAppTitleForm::onPenDown(int x, int y) {
  app_->resetStartFrames();
  penDown_ = true;
  if (dial_->isTurning()) return Handled::kPassOn;
  // A dial item takes the touch before the arrow buttons do.
  if (dial_->hitItem(x, y)) {
    dial_->pressAt(x, y);
    return Handled::kDone;
  }
  bool turned;
  if (forward_->hitTest(x, y)) {
    forward_->press();
    // A press turns the dial once right away and leaves the button held, so onUpdate keeps turning
    // it while the pen stays down.
    turned = dial_->turn(1, true);
  } else if (back_->hitTest(x, y)) {
    back_->press();
    turned = dial_->turn(1, false);
  } else {
    return Handled::kPassOn;
  }
  if (turned) showChosenGame(dial_->getChosenType());
  return Handled::kDone;
}

// Dragging off whatever is pressed cancels it; one release per move is made, checked in the order
// dial, forward, back.
Handled CAppTitleForm::onPenMove(int x, int y) {
  app_->resetStartFrames();
  if (dial_->hasPressedItems() && !dial_->isPressedItemAt(x, y)) dial_->releaseAll();
  else if (forward_->isPressed() && !forward_->hitTest(x, y)) forward_->release();
  else if (back_->isPressed() && !back_->hitTest(x, y)) back_->release();
  else return Handled::kPassOn;
  return Handled::kDone;
}

Handled CAppTitleForm::onPenUp(int x, int y) {
  app_->resetStartFrames();
  penDown_ = false;
  // With no dial item pressed, a lift just lets go of both arrows; otherwise the dial is tapped at
  // the lift point and the shown game refreshed.
  if (!dial_->hasPressedItems()) {
    forward_->release();
    back_->release();
    return Handled::kPassOn;
  }
  dial_->releaseAll();
  dial_->tap(x, y);
  showChosenGame(dial_->getChosenType());
  return Handled::kDone;
}

Handled CAppTitleForm::onPenEvent(const QZFPenEvent& pen) {
  if (!isActive() || !app_ || !dial_) return Handled::kPassOn;
  if (pen.type == QZFPenType::kDown) return onPenDown(pen.x, pen.y);
  // A pen that went down elsewhere and moves onto this form is ignored until it goes down here.
  if (!penDown_) return Handled::kPassOn;
  if (pen.type == QZFPenType::kUp) return onPenUp(pen.x, pen.y);
  return onPenMove(pen.x, pen.y);
}

// The intro spin runs once per player; a held arrow button turns on step
// after step.
Handled CAppTitleForm::onUpdate() {
  if (!isActive() || !dial_ || !fader_ || !settings_) return Handled::kDone;
  // The flag is set right after starting so later frames do not start the spin again.
  if (settings_->titleIntroShown == 0) {
    dial_->startIntro();
    settings_->titleIntroShown = 1;
  }
  // The dial and fader advance every frame before held buttons are checked.
  dial_->update();
  fader_->update();
  bool turned = false;
  // A held arrow asks for one step each frame; the name and preview change only on frames the dial
  // accepts it.
  if (forward_->isPressed()) turned = dial_->turn(1, true);
  else if (back_->isPressed()) turned = dial_->turn(1, false);
  if (turned) {
    app_->resetStartFrames();
    showChosenGame(dial_->getChosenType());
  }
  return Handled::kDone;
}

Handled CAppTitleForm::drawBackground() {
  CQZFGraphics* graphics = getGraphics();
  // The copy is tried only when the table plane is loaded.
  if (graphics && graphics->isPlaneLoaded(kTablePlane)) {
    // A background that cannot be copied leaves the area as it was for this frame.
    static_cast<void>(graphics->restoreBackgroundFromPlane(kTablePlane));
  }
  return Handled::kDone;
}

// The facts are left out while a form lies over the title (opening and
// closing one redraws the whole title): beside the form they would show
// as fragments of words.
Handled CAppTitleForm::drawForeground() {
  // The preview is drawn first and the dial and arrows last, so they sit on top.
  if (preview_) preview_->draw();
  if (fader_ && getObscureCount() == 0) fader_->draw();
  if (dial_) dial_->draw();
  if (forward_) forward_->draw();
  if (back_) back_->draw();
  return Handled::kDone;
}

Handled CAppTitleForm::onBack() {
  // Back asks the application to minimise rather than closing the title.
  if (app_) app_->requestMinimise();
  return Handled::kDone;
}
