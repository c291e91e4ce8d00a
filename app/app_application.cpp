/*
 * Runs the program's start, stop and frame work on top of the framework base class. init lends a
 * load screen, controls and fonts to the base, then loads the colour schemes and the title song,
 * builds the title curve, reads the player list, opens the first forms and applies the player's
 * look. shutdown lends a fresh load screen, saves unless the start met a read failure, and takes
 * its managers back from the base before destroying each one. Input events and frame ends feed the
 * save points, a table maps menu items to forms, and describe writes key=value lines for the state
 * dump.
 */
#include "app_application.h"

#include <cstdio>
#include <new>

#include "app_font_manager.h"
#include "app_form_about.h"
#include "app_form_alert.h"
#include "app_form_game.h"
#include "app_form_game_end.h"
#include "app_form_ids.h"
#include "app_form_stats.h"
#include "app_form_chooseseed.h"
#include "app_form_gamesettings.h"
#include "app_form_newgame.h"
#include "app_form_specificsettings.h"
#include "app_form_title.h"
#include "app_form_trophy_alert.h"
#include "app_form_settings_backgrounds.h"
#include "app_form_settings_cardbacks.h"
#include "app_form_settings_cardfronts.h"
#include "app_form_settings_colourtheme.h"
#include "app_form_trophy.h"
#include "app_form_coloursettings.h"
#include "app_form_customisehelp.h"
#include "app_form_instructions.h"
#include "app_form_languagesettings.h"
#include "app_form_soundsettings.h"
#include "app_form_tutorial.h"
#include "app_form_user.h"
#include "app_form_user_setup.h"
#include "app_game_flow.h"
#include "app_load_screen.h"
#include "app_preferences.h"
#include "app_settings.h"
#include "app_value_tables.h"
#include "qz_file_access.h"
#include "qz_controls.h"
#include "base/utf8.h"
#include "qz_lifecycle.h"
#include "qz_startup.h"
#include "qz_system.h"
#include "wince/shell.h"
#include "qzf_audio.h"
#include "qzf_controls.h"
#include "qzf_database.h"
#include "qzf_form_dump.h"
#include "qzf_form_handler.h"
#include "qzf_graphics.h"
#include "qz_core_database.h"
#include "qz_preferences.h"
#include "qzf_helpers.h"
#include "qzf_minimise.h"
#include "qzf_ui.h"

namespace {

// Pellwyn's two displays: portrait, then landscape.
const QZGraphicsMode kModes[] = {
    {'D', 16, 240, 320, 0},
    {'E', 16, 320, 240, 0},
};
// The count must match the number of entries in kModes, because the table carries only the pointer
// and this count.
const QZFModeTable kModeTable{kModes, 2};

// One glyph per character, in the fonts' blob order.
constexpr char16_t kCharacterTable[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$'-,.?:/+()={}@abcdefghijklmnopqrstuvwxyz"
    u"ÀÈÌÒÙàèìòùÁÉÍÓÚÝáéíóúýÂÊÎÔÛâêîôûÃÑÕãñõÄËÏÖÜŸäëïöüÿÅåÆæî£ÇçÐðØø¿¡ß";

// The database type that listPlayers searches for among the resource databases carrying this
// program's creator code.
constexpr uint32_t kPlayerDatabaseType = QZFourCC("USER");
// A screen of this size is too small for the game.
constexpr int kTooSmallWidth = 176;
// init compares both the width and the height for exact equality, so only a window of exactly 176
// by 220 triggers the alert and the close.
constexpr int kTooSmallHeight = 220;
// The alert QZAlert shows before the main window closes on a screen that is too small.
constexpr uint16_t kTooSmallAlert = 1011;
// The gadget removed from the create-user form when no players exist, so that form offers no way
// out.
constexpr uint16_t kCreateCancel = 2;
// onUpdate passes this pair to setFrameParameters once the first kFastFrames updates have run.
constexpr int kSlowFrame = 10;
// onUpdate uses this pair for the first kFastFrames updates after the start or after
// resetStartFrames.
constexpr int kFastFrame = 2;

// The forms the menu items open.
struct MenuForm {
  // Matched against the command id in onMenuCommand.
  uint16_t item;
  // Passed with tag to openForm, which makes the form object by its registered tag.
  uint16_t formId;
  const char* tag;
};
// onMenuCommand scans the whole table without stopping at a match, so if an item appeared twice
// the last entry would win; as written, each item appears once.
constexpr MenuForm kMenuForms[] = {
    {15, 1300, kAppTagGameSettings},    {1004, 1040, kAppTagSoundSettings},
    {1006, 1080, kAppTagLanguageSettings},    {1007, 1100, kAppTagAbout},
    {1008, 1110, kAppTagAlert}, {1009, 1120, kAppTagAlert},
    {1010, 1180, kAppTagTutorial},   {1012, 1386, kAppTagStats},
    {1013, 1426, kAppTagTrophyCabinet},  {1014, kAppFormSelectUser, kAppTagSelectUser},
    {1015, 1390, kAppTagCardBacks},   {1016, 1430, kAppTagCardFronts},
    {1017, 1410, kAppTagBackgrounds},   {1033, 1395, kAppTagChooseSeed},
    {1034, 1415, kAppTagTheme},   {1040, 1456, kAppTagNewGame},
};
// Handled outside the table: minimises the program and opens no form.
constexpr uint16_t kMenuMinimise = 1001;
// Handled outside the table: opens the settings form of the current game type, which is looked up
// at the time of the command.
constexpr uint16_t kMenuGameSettings = 1011;

// Fills in the framework's launch configuration, using resource and string ids, the creator code
// and slot counts, and always returns 0.
int getLaunchSettings(QZApplicationConfig* c) {
  c->installKeyStringId = 7423;
  c->productKeyStringId = 7422;
  c->iconId = 10;
  c->acceleratorId = 11;
  c->classStringId = 7421;
  c->titleStringId = 7420;
  c->menuBarId = 7800;
  c->creator = CAppApplication::kCreator;
  c->blobMapSize = 1400;
  c->blobSetSlots = 130;
  c->planeSlots = 10;
  c->borderColour = 0;
  // An empty hook: nothing is done to the menu bar window.
  c->menuBarHook = [](HWND) {};
  return 0;
}

// With std::nothrow a failed allocation returns null instead of throwing, so the platform layer
// receives null.
QZApplicationInterface* createApplication() { return new (std::nothrow) CAppApplication(); }

// The controls and the manager's standard buttons they take.
enum KeyMapControl : int { kControlUp = 0, kControlDown = 1, kControlLeft = 2, kControlRight = 3, kControlAction = 8 };
// The values are the indices that AppSetupKeyMap passes to the controls manager's defaultKey.
enum StandardButton : int {
  kButtonUp = 0, kButtonDown = 1, kButtonApp1 = 2, kButtonApp2 = 3, kButtonApp3 = 4,
  kButtonReturn = 6, kButtonLeft = 7, kButtonRight = 8,
};

// Devices known to have a direction pad with a centre key.
bool hasDirectionPad(QZControlsManager& controls) {
  // Three device ids are accepted outright; on any other device, the controls manager's own
  // availability check decides.
  const uint32_t device = QZGetDeviceID();
  return device == QZFourCC("H102") || device == QZFourCC("D051") || device == QZFourCC("Zi22") ||
         controls.isAvailable() != 0;
}

}  // namespace

// The user manager, the notices and the save points each keep a reference to this object. No
// scheme counts as applied until takeProfile or applyColourScheme sets one.
CAppApplication::CAppApplication() : users_(*this), notices_(*this), savePoints_(*this) { schemes_.setAppliedScheme(CAppColourSchemes::kNoneApplied); }

CAppApplication::~CAppApplication() {
  // The base's destructor stops its managers; what this object lent goes first.
  setLoadScreen(nullptr);
  // The fonts and the controls are unlent here, before the unique_ptr members destroy them, so the
  // base never stops a manager that is already gone.
  setFontManager(nullptr);
  setControls(nullptr);
}

// snprintf cuts the text to 159 characters plus the terminator. Each report replaces the one
// before, and describe turns its newlines into spaces.
void CAppApplication::reportError(const char* source, int line, int16_t code) {
  char text[160];
  std::snprintf(text, sizeof text, "File: %s\nLine: %d\nError: %d", source, line, code);
  lastError_ = text;
}

// Gives the framework both display modes. The mode chosen arrives later as the displayKind passed
// to getValueTable.
int16_t CAppApplication::preInit(const QZFModeTable** out) {
  *out = &kModeTable;
  return 2;
}

// Sets the scale factors as a side effect before returning the value table for that display kind.
std::span<const int16_t> CAppApplication::getValueTable(int displayKind) {
  const AppScaleFactors factors = AppScaleFactorsFor(displayKind);
  setScaling(factors.x, factors.y);
  return AppValueTable(displayKind);
}

// The base classes are registered first, and a failure there stops before any of this program's
// forms is registered. AppRegisterGameSettingsForms adds the settings forms of each game type.
int16_t CAppApplication::registerClasses() {
  if (const int16_t r = CQZFApplication::registerClasses(); r < 0) return fail(__LINE__, r);
  registerClass<CAppTitleForm>(kAppTagTitle);
  registerClass<CAppGameForm>(kAppTagGame);
  registerClass<CAppUserForm>(kAppTagUser);
  registerClass<CAppAlertForm>(kAppTagAlert);
  registerClass<CAppCreateUserForm>(kAppTagCreateUser);
  registerClass<CAppSelectUserForm>(kAppTagSelectUser);
  registerClass<CAppRenameUserForm>(kAppTagRenameUser);
  registerClass<CAppDeleteUserForm>(kAppTagDeleteUser);
  registerClass<CAppImportUserForm>(kAppTagImportUser);
  registerClass<CAppTrophyAlertForm>(kAppTagTrophyAlert);
  registerClass<CAppUnlockAlertForm>(kAppTagUnlockAlert);
  registerClass<CAppGameOverForm>(kAppTagGameOver);
  registerClass<CAppGameWonForm>(kAppTagGameWon);
  registerClass<CAppStatsForm>(kAppTagStats);
  registerClass<CAppResetStatsForm>(kAppTagResetStats);
  registerClass<CAppAboutForm>(kAppTagAbout);
  registerClass<CAppTrophyForm>(kAppTagTrophyCabinet);
  registerClass<CAppCardBacksForm>(kAppTagCardBacks);
  registerClass<CAppCardFrontsForm>(kAppTagCardFronts);
  registerClass<CAppBackgroundsForm>(kAppTagBackgrounds);
  registerClass<CAppThemeForm>(kAppTagTheme);
  registerClass<CAppNewGameForm>(kAppTagNewGame);
  registerClass<CAppChooseSeedForm>(kAppTagChooseSeed);
  registerClass<CAppGameSettingsForm>(kAppTagGameSettings);
  AppRegisterGameSettingsForms(*this);
  registerClass<CAppTutorialForm>(kAppTagTutorial);
  registerClass<CAppInstructionsForm>(kAppTagInstructions);
  registerClass<CAppCustomiseHelpForm>(kAppTagCustomiseHelp);
  registerClass<CAppSoundSettingsForm>(kAppTagSoundSettings);
  registerClass<CAppLanguageSettingsForm>(kAppTagLanguageSettings);
  registerClass<CAppColourSettingsForm>(kAppTagColourSettings);
  return 0;
}

// Does nothing when no load screen is lent, as happens in shutdown when its allocation or its
// images failed.
void CAppApplication::stepLoadScreen() {
  if (loadScreen_) loadScreen_->step();
}

// --- Start ----------------------------------------------------------------------

int16_t CAppApplication::init() {
  // Made and lent before CQZFApplication::init so the framework's own steps show on it.
  loadScreen_.reset(new (std::nothrow) CAppLoadScreen(this));
  if (!loadScreen_) return fail(__LINE__, QZ_ERR_NO_MEMORY);
  // kOwnSteps (14) counts this object's steps: 1 after the controls, 8 from the marked startup
  // sets, 1 in startFonts, 1 after the title curve, 1 after the preferences and 2 before closing.
  loadScreen_->addSteps(kOwnSteps);
  setLoadScreen(loadScreen_.get());
  if (const int16_t r = CQZFApplication::init(); r < 0) return fail(__LINE__, r);
  // The controls need the base initialised first. AppSetupKeyMap is handed over as the default key
  // map.
  controls_.reset(new (std::nothrow) CQZFControls(this));
  if (!controls_) return fail(__LINE__, QZ_ERR_NO_MEMORY);
  if (const int16_t r = controls_->init(0, &AppSetupKeyMap); r < 0) return fail(__LINE__, r);
  setControls(controls_.get());
  stepLoadScreen();
  // Needs the graphics the base made. It steps the load screen after each marked set.
  if (const int16_t r = schemes_.loadColourSchemes(*getGraphics(), loadScreen_.get()); r < 0) {
    return fail(__LINE__, r);
  }
  // Uses the exact size described at kTooSmallHeight.
  if (getGraphics()->getWindowWidth() == kTooSmallWidth && getGraphics()->getWindowHeight() == kTooSmallHeight) {
    // Whatever the answer, the program closes.
    static_cast<void>(QZAlert(kTooSmallAlert));
    QZCloseMainWindow();
  }
  // startFonts has already reported its failure through fail, so the status is returned as it is
  // rather than reported a second time.
  if (const int16_t r = startFonts(); r < 0) return r;
  loadTitleSong();
  curve_.build(*this);
  stepLoadScreen();
  bool listValid = false;
  // loadPreferences likewise reports its own failure.
  if (const int16_t r = loadPreferences(&listValid); r < 0) return r;
  stepLoadScreen();
  // A snapshot of the storage's read-failure counter; a higher count after chooseStartForm means
  // one of its reads failed.
  const uint32_t readFailures = QZReadFailures();
  chooseStartForm(listValid);
  // A player's file the storage could not read may be whole: the start ends
  // and writes nothing (not even at the stop), so the next one reads it.
  if (QZReadFailures() != readFailures) {
    // Makes shutdown skip saveAtStop. The early return also skips the last two load-screen steps
    // and closeLoadScreen.
    startReadFailed_ = true;
    return QZ_ERR_READ_FAILED;
  }
  // Must follow chooseStartForm, which opens the user form whose settings this takes.
  // applyColourScheme then reads settings_.
  takeProfile();
  applyColourScheme();
  stepLoadScreen();
  stepLoadScreen();
  closeLoadScreen();
  return 0;
}

// The character table is set before the manager is lent to the base, so the base never holds a
// font manager without one.
int16_t CAppApplication::startFonts() {
  fonts_.reset(new (std::nothrow) CAppFontManager(this));
  if (!fonts_) return fail(__LINE__, QZ_ERR_NO_MEMORY);
  if (const int16_t r = fonts_->setCharacterTable(kCharacterTable); r < 0) return fail(__LINE__, r);
  setFontManager(fonts_.get());
  stepLoadScreen();
  return 0;
}

void CAppApplication::loadTitleSong() {
  // Without its song the title is silent: playTitleSong finds no song to play.
  if (CQZFAudioManager* audio = getAudioManager()) static_cast<void>(audio->loadScreamTrackerSong(kTitleSong));
}

// No stored list (or one of another size) is a first start.
int16_t CAppApplication::loadPreferences(bool* listValid) {
  preferences_.reset(new (std::nothrow) CAppPreferences(this));
  if (!preferences_) return fail(__LINE__, QZ_ERR_NO_MEMORY);
  const QZStatus r = preferences_->load();
  if (r < 0 && r != QZ_ERR_SIZE_MISMATCH) return fail(__LINE__, r);
  *listValid = r == 0;
  return 0;
}

// Every player database found, and every file that is named as one but
// whose header is damaged: its player stays in the list, and reading it
// keeps a copy aside and tells what was lost.
void CAppApplication::listPlayers() {
  // The list is cleared and rebuilt from what the storage holds. A player whose file is found
  // twice is added once, because find catches the repeat.
  preferences_->clear();
  CQZFRsrcDatabase finder;
  std::u16string name;
  const auto add = [this](const std::u16string& database) {
    const size_t at = database.find(CAppPreferences::kDatabaseSuffix);
    // A name counts only if the suffix ends it. find takes the first occurrence, so a name holding
    // the suffix twice is skipped; "Ann" followed by the suffix adds the player "Ann".
    const bool named = at != std::u16string::npos && at + QZFWStrLen(CAppPreferences::kDatabaseSuffix) == database.size();
    if (named && preferences_->find(database.substr(0, at).c_str()) < 0) {
      // A name too long or a list already full: the file is not a player of this list.
      static_cast<void>(preferences_->addUser(database.substr(0, at).c_str(), nullptr));
    }
  };
  // Two searches go through the same add: first the resource databases of this creator and type,
  // then the files the core database finds.
  for (bool first = true; finder.findDatabase(QZFGetCreatorID(), kPlayerDatabaseType, first, name) == 0; first = false) {
    add(name);
  }
  CQZCoreDatabaseWin32 files;
  for (bool first = true; files.findNextFile(first, name) == 0; first = false) add(name);
}

// The player whose database was written last: the one who played last when
// the list's own record of it was lost. -1 without players.
int16_t CAppApplication::newestPlayer() const {
  // Players whose database name, file or modification time cannot be read are skipped. The strict
  // comparison keeps the lowest index on a tie, and -1 remains when no player qualifies.
  int16_t newest = -1;
  uint64_t newestTime = 0;
  for (int16_t i = 0; i < preferences_->getCount(); ++i) {
    char16_t database[CAppPreferences::kDatabaseNameUnits] = {};
    CQZCoreDatabaseWin32 files;
    std::u16string path;
    uint64_t time = 0;
    if (!preferences_->getDatabaseName(i, database) || !files.findFileByName(database, path) ||
        !QZFileModified(path, time)) {
      continue;
    }
    if (newest < 0 || time > newestTime) {
      newest = i;
      newestTime = time;
    }
  }
  return newest;
}

void CAppApplication::chooseStartForm(bool listValid) {
  CQZFFormHandler* handler = getFormHandler();
  char16_t remembered[CAppPreferences::kNameUnits] = {};
  // The remembered name must be read before listPlayers, which clears the list and so invalidates
  // the stored index.
  const bool hadUser = listValid && preferences_->getName(preferences_->getCurrent(), remembered);
  listPlayers();
  bool restored = false;
  // find gives -1 when no database of that name was found. finishNewPlayer then receives the
  // remembered name.
  if (hadUser) preferences_->setCurrent(preferences_->find(remembered));
  if (hadUser && preferences_->getCurrent() < 0) users_.finishNewPlayer(remembered);
  // No list stored (or a damaged one) while players exist: the choice was
  // lost, not made.
  if (!listValid) preferences_->setCurrent(newestPlayer());
  // Nothing is restored when a valid list held no current player; that case falls through to the
  // chooser below.
  if (hadUser || !listValid) restored = users_.restorePlayer(preferences_->getCurrent());
  // The user form also opens when the restore left the handler with no forms at all, so the forms
  // below always have something to stack on.
  if (!restored || handler->getFormCount() == 0) {
    handler->closeAllForms();
    handler->tick();
    // A form that cannot open reports its own failure and is simply not there.
    static_cast<void>(openForm(kAppFormUser, kAppTagUser, 0));
  }
  // A form that cannot open reports its own failure and is simply not there.
  if (handler->getTopFormId() == kAppFormUser) static_cast<void>(openForm(kAppFormTitle, kAppTagTitle, 0));
  if (restored) return;
  // Players exist but none was restored: the current choice is cleared so the chooser opens with
  // no player selected.
  if (preferences_->getCount() > 0) {
    preferences_->setCurrent(-1);
    // A form that cannot open reports its own failure and is simply not there.
    static_cast<void>(openForm(kAppFormSelectUser, kAppTagSelectUser, 0));
  } else if (openForm(kAppFormCreateUser, kAppTagCreateUser, 0) == 0) {
    // The first player cannot be skipped.
    handler->findForm(kAppFormCreateUser)->removeGadget(kCreateCancel);
  }
}

// settings_ points into the open user form and lives only as long as that form. It stays null when
// no user form is open, and then the scheme and background are left as they were.
void CAppApplication::takeProfile() {
  CAppUserForm* profile = getUserForm();
  settings_ = profile ? &profile->settings() : nullptr;
  if (!settings_) return;
  schemes_.setAppliedScheme(static_cast<uint8_t>(settings_->colourScheme));
  schemes_.setBackgroundPlane(settings_->backgroundImage);
}

// The order matters: the images are released, the base's pointer is cleared, and only then is the
// object destroyed, so the base never holds a dead load screen.
void CAppApplication::closeLoadScreen() {
  if (!loadScreen_) return;
  loadScreen_->releaseImages();
  setLoadScreen(nullptr);
  loadScreen_.reset();
}

// --- Stop -----------------------------------------------------------------------

int16_t CAppApplication::shutdown() {
  closeLoadScreen();
  // The start's load screen is closed and a new one is made with kStopSteps. If allocation or
  // image loading fails, the stop runs without one and each stepLoadScreen does nothing.
  loadScreen_.reset(new (std::nothrow) CAppLoadScreen(this));
  if (loadScreen_) {
    loadScreen_->addSteps(kStopSteps);
    if (loadScreen_->loadImages(0) < 0) loadScreen_.reset();
  }
  setLoadScreen(loadScreen_.get());
  // After a failed read at the start nothing is saved, so the file that could not be read is not
  // overwritten.
  if (!startReadFailed_) saveAtStop();
  // From here the settings getters and describe see no player settings.
  settings_ = nullptr;
  stepLoadScreen();
  preferences_.reset();
  stepLoadScreen();
  stepLoadScreen();
  // The fonts go with the program: nothing is left to do about one that did not let go.
  if (fonts_) static_cast<void>(fonts_->reset());
  // The font manager is unlent before it is destroyed, as the controls are below.
  setFontManager(nullptr);
  fonts_.reset();
  setMinimise(nullptr);
  stepLoadScreen();
  if (controls_) controls_->shutdown();
  setControls(nullptr);
  controls_.reset();
  stepLoadScreen();
  // The base stops last, after this object's managers are gone. The load screen is closed only
  // afterwards, so it is still lent while the base stops.
  const int16_t r = CQZFApplication::shutdown();
  closeLoadScreen();
  return r;
}

// saved stays true when there is no profile or no valid current player. The settings are saved
// even after a failed profile save, and notices_ receives only the combined result.
bool CAppApplication::saveAll() {
  bool saved = true;
  CAppUserForm* profile = getUserForm();
  // The profile tells its own failed save; no current player has nothing to save.
  if (profile && preferences_ && preferences_->isValidIndex(preferences_->getCurrent())) {
    saved = profile->saveProfile(preferences_->getCurrent()) >= 0;
  }
  if (!saveSettings()) saved = false;
  notices_.noteSave(saved);
  return saved;
}

bool CAppApplication::saveSettings() {
  // No preferences object counts as saved. Because || stops early, the preferences file is not
  // written when the system preferences save fails.
  bool saved = !preferences_ || preferences_->save() == QZ_OK;
  if (QZSaveSystemPreferences() != QZ_OK || QZSavePreferencesFile() != QZ_OK) saved = false;
  return saved;
}

void CAppApplication::saveAtStop() {
  if (!saveAll()) notices_.tellSaveFailureNow();
}

// --- Frames ---------------------------------------------------------------------

int16_t CAppApplication::tick() {
  // The save point runs only after a successful base tick and once a form handler exists.
  const int16_t r = CQZFApplication::tick();
  if (r >= 0 && getFormHandler()) savePoints_.atFrameEnd();
  return r;
}

// Key, character, hotkey and IME composition messages count as input for the save points. Every
// message, input or not, still goes to the base.
int CAppApplication::onSystemEvent(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_HOTKEY:
    case WM_IME_COMPOSITION: savePoints_.noteInput(); break;
    default: break;
  }
  return CQZFApplication::onSystemEvent(message);
}

int CAppApplication::onPen(int type, int x, int y) {
  savePoints_.noteInput();
  return CQZFApplication::onPen(type, x, y);
}

// The base handles the change first. Only on deactivation (active is 0) with forms present does
// everything save at once.
int CAppApplication::onSuspendResume(int active) {
  const int r = CQZFApplication::onSuspendResume(active);
  if (!active && getFormHandler()) savePoints_.saveNow();
  return r;
}

// frames_ counts every update. startFrames_ runs 0 to 24, giving 25 fast updates, and then stops
// rising, so every later update is slow until resetStartFrames sets it back to 0.
void CAppApplication::onUpdate() {
  ++frames_;
  const bool fast = startFrames_ < kFastFrames;
  if (fast) ++startFrames_;
  setFrameParameters(fast ? kFastFrame : kSlowFrame, fast ? kFastFrame : kSlowFrame);
}

int16_t CAppApplication::postUpdate() {
  // The user manager runs before the notices. Its status is the one returned.
  const int16_t r = users_.postUpdate();
  notices_.showNext();
  return r;
}

void CAppApplication::drawFrame() {
  // Read before the base draws the frame, and kept for describe's update_list line.
  const bool whole = getGraphics() && getGraphics()->grid().isWholeScreen();
  CQZFApplication::drawFrame();
  lastFrameWhole_ = whole;
}

// --- Forms and menus -----------------------------------------------------------

CQZFFormHandler* CAppApplication::getFormHandler() const { return getUI() ? getUI()->getFormHandler() : nullptr; }

// Null when there is no handler, no user form, a closed one, or a form of another class.
CAppUserForm* CAppApplication::getUserForm() const {
  CQZFFormHandler* handler = getFormHandler();
  CQZFForm* form = handler ? handler->findForm(kAppFormUser) : nullptr;
  return form && !form->isClosed() ? dynamic_cast<CAppUserForm*>(form) : nullptr;
}

// Fails with QZ_ERR_BAD_STATE before any form is made when no handler exists yet.
int16_t CAppApplication::openForm(uint16_t formId, const char* tag, uint32_t param) {
  CQZFFormHandler* handler = getFormHandler();
  if (!handler) return fail(__LINE__, QZ_ERR_BAD_STATE);
  return handler->openForm(formId, createObject<CQZFForm>(tag), param);
}

void CAppApplication::playSelectSound() {
  // A sound that cannot play is left out: play goes on in silence.
  if (CQZFAudioManager* audio = getAudioManager()) static_cast<void>(audio->playSound(kSelectSound, 8, 0, 64, 30));
}

void CAppApplication::playMenuSound() {
  // A sound that cannot play is left out: play goes on in silence.
  if (CQZFAudioManager* audio = getAudioManager()) static_cast<void>(audio->playSound(kMenuSound, 8, 0, 64, 30));
}

void CAppApplication::playTitleSong(bool on) {
  CQZFAudioManager* audio = getAudioManager();
  // A sound that cannot play is left out: play goes on in silence.
  if (audio && audio->getSong()) static_cast<void>(audio->selectSong(on ? 0 : -1, false));
}

int CAppApplication::onMenuCommand(uint16_t item, int kind) {
  // Any kind other than 1 is reported unhandled (2) without looking at the item.
  if (kind != 1) return 2;
  const MenuForm* chosen = nullptr;
  for (const MenuForm& m : kMenuForms) {
    if (m.item == item) chosen = &m;
  }
  // An item that is neither in the table nor one of the two special items is unhandled and plays
  // no sound.
  const bool known = chosen || item == kMenuMinimise || item == kMenuGameSettings;
  if (!known) return 2;
  playMenuSound();
  if (item == kMenuMinimise) requestMinimise();
  // The settings form of the current game type (none for another type).
  const AppGameRuleOptions* game =
      item == kMenuGameSettings && settings_ ? AppRuleOptionsOf(static_cast<int32_t>(settings_->currentGameType)) : nullptr;
  // A form that cannot be made is simply not opened.
  if (chosen) static_cast<void>(openForm(chosen->formId, chosen->tag, 0));
  if (game) static_cast<void>(openForm(game->formId, game->tag, 0));
  return 1;
}

// Delegates to AppGameFlow::nextGame.
void CAppApplication::startChosenGame() { AppGameFlow::nextGame(*this); }

// --- Look -----------------------------------------------------------------------

void CAppApplication::applyColourScheme() {
  // Accepts null settings: the colour schemes fall back to default settings.
  if (CQZFGraphics* graphics = getGraphics()) schemes_.applyColourScheme(*graphics, getCurrentValueTable(), settings_);
}

void CAppApplication::applyBackground() {
  CQZFGraphics* graphics = getGraphics();
  // Needs the current settings, because applyBackground reads and clears their change flag.
  if (graphics && settings_) schemes_.applyBackground(*graphics, getCurrentValueTable(), *settings_);
}

// --- State dump -----------------------------------------------------------------

void CAppApplication::describe(std::string& out) const {
  // Each line is key=value, and the newlines in lastError_ are turned into spaces so it stays on
  // one line.
  out += "application=pellwyn\n";
  out += "frames=" + std::to_string(frames_) + "\n";
  out += std::string("screen=") + (loadScreen_ ? "load" : "forms") + "\n";
  std::string player = "none";
  if (preferences_ && preferences_->isValidIndex(preferences_->getCurrent())) {
    player = base::utf16ToUtf8(preferences_->getName(preferences_->getCurrent()));
  }
  out += "player=" + player + "\n";
  out += "players=" + std::to_string(preferences_ ? preferences_->getCount() : 0) + "\n";
  std::string lastError = lastError_;
  for (char& c : lastError) c = c == '\n' ? ' ' : c;
  out += "last_error=" + lastError + "\n";
  const CQZFFormHandler* handler = getFormHandler();
  QZFDescribeForms(handler, out);
  // 65535 (0xFFFF) stands for no handler.
  out += "top_form=" + std::to_string(handler ? handler->getTopFormId() : 0xFFFF) + "\n";
  describeMusic(out);
  // "screen" when the last frame copied the whole screen.
  std::string updates = lastFrameWhole_ ? "screen" : "";
  // When the last frame was whole the loop stops at once and the line reads "screen". Otherwise
  // each rectangle is written as x,y,w,h, separated by spaces, for example "0,0,240,20
  // 10,40,50,30".
  for (size_t i = 0; getGraphics() && !lastFrameWhole_ && i < getGraphics()->grid().getUpdateList().size(); ++i) {
    const QZRect& r = getGraphics()->grid().getUpdateList()[i];
    updates += (updates.empty() ? "" : " ") + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
               std::to_string(r.w) + "," + std::to_string(r.h);
  }
  out += "update_list=" + updates + "\n";
  if (settings_) {
    const uint32_t type = settings_->currentGameType;
    out += "game_type=" + std::to_string(type) + "\n";
    std::string options;
    // Options are written only for types 1 to kAppGameTypes, indexed by type - 1; type 2 reads
    // gameOptions[1]. Type 0 gives an empty list.
    for (int i = 0; type >= 1 && type <= kAppGameTypes && i < kAppOptionBytes; ++i) {
      options += (i ? "," : "") + std::to_string(settings_->gameOptions[type - 1][i]);
    }
    out += "game_options=" + options + "\n";
    out += "look=theme:" + std::to_string(settings_->colourScheme) + " wash:" +
           std::to_string(settings_->backgroundScheme) + " gradient:" + std::to_string(settings_->backgroundGradient) +
           " background:" + std::to_string(settings_->backgroundImage) + " back:" +
           std::to_string(settings_->cardBackLarge) + " front:" + std::to_string(settings_->cardFrontLargeImage) + "\n";
    const AppGameRuleOptions* rules = AppRuleOptionsOf(static_cast<int32_t>(type));
    // An empty value when the type has no rule options.
    out += "game_rules=" + (rules ? rules->describe(settings_->rules) : std::string()) + "\n";
    describeStatistics(type, out);
  }
  if (const auto* play = dynamic_cast<const CAppGameForm*>(handler ? handler->findForm(kAppFormGame) : nullptr)) {
    play->describe(out);
  }
}

int AppSetupKeyMap(QZControlsManager& controls) {
  const auto assign = [&controls](int control, int button) {
    // Each control takes the device's default key for that standard button, assigned through
    // assignWithTwin.
    controls.assignWithTwin(controls.defaultKey(button), control);
  };
  assign(kControlUp, kButtonUp);
  assign(kControlDown, kButtonDown);
  const bool pad = hasDirectionPad(controls);
  // Without a pad, left, right and action fall to App1, App2 and App3.
  assign(kControlLeft, pad ? kButtonLeft : kButtonApp1);
  assign(kControlRight, pad ? kButtonRight : kButtonApp2);
  assign(kControlAction, pad ? kButtonReturn : kButtonApp3);
  return 0;
}

// The title song: none (not loaded), off or playing, with the volume and the
// mute of the music.
void CAppApplication::describeMusic(std::string& out) const {
  const CQZFAudioManager* audio = getAudioManager();
  // Reads "none" with no audio manager or no loaded song, "playing" with a song index of 0 or
  // more, and "off" otherwise.
  const char* state = !audio || !audio->getSong() ? "none" : audio->getSongIndex() >= 0 ? "playing" : "off";
  out += std::string("music=") + state;
  if (audio) {
    // Volume and mute are written whenever an audio manager exists, even when no song is loaded.
    out += " volume:" + std::to_string(audio->getMusicVolume()) + " muted:" + (audio->isMusicMuted() ? "1" : "0");
  }
  out += "\n";
}

// The player's statistics of all games and of the game type shown.
void CAppApplication::describeStatistics(uint32_t type, std::string& out) const {
  const CAppUserForm* user = getUserForm();
  if (!user) return;
  const auto line = [&out](const char* name, const CAppProfile::Statistics& s) {
    out += std::string("statistics.") + name + "=played:" + std::to_string(s.games) +
           " won:" + std::to_string(s.wins) + " lost:" + std::to_string(s.losses) + "\n";
  };
  line("all", user->profile().statistics[0]);
  // statistics[0] holds all games and statistics[type] one type, so here the type indexes
  // directly, unlike gameOptions, which uses type - 1.
  if (type >= 1 && type <= kAppGameTypes) line("game", user->profile().statistics[type]);
}

QZApplicationHooks AppApplicationHooks() {
  // Zero-initialised, so every hook not set here stays empty.
  QZApplicationHooks hooks{};
  hooks.getLaunchSettings = getLaunchSettings;
  hooks.createApplication = createApplication;
  return hooks;
}
