/*
 * Two alert forms shown when a trophy is won. CAppTrophyAlertForm shows the trophy's text and
 * picture; on close, showUnlock may open a CAppUnlockAlertForm for the background, card fronts or
 * card back that trophy unlocks. Each form loads one blob set for its picture and frees it when
 * the picture changes or the form is removed. Closing the last alert of the chain runs the
 * profile's trophy check, which may open another trophy alert.
 */
#include "app_form_trophy_alert.h"

#include <span>
#include <utility>

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_ids.h"
#include "app_form_user.h"
#include "app_game_flow.h"
#include "app_trophy_art.h"
#include "qzf_audio.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_event.h"
#include "qzf_graphics.h"

namespace {

constexpr uint16_t kUnlockBackgroundTitle = 1506;
constexpr uint16_t kUnlockFrontsTitle = 1504;
constexpr uint16_t kUnlockBackTitle = 1505;
constexpr uint16_t kThumbnailSet = 79;
constexpr uint16_t kFrontsSet = 81;
constexpr uint16_t kFrontsPicture = 925;

// The trophies that unlock a background, with the thumbnail each shows.
struct BackgroundUnlock {
  int trophy;
  uint16_t image;
};
// Each entry pairs a trophy with the thumbnail image shown when it unlocks a background.
constexpr BackgroundUnlock kBackgrounds[] = {{12, 868}, {25, 869}, {47, 870}, {38, 871}, {39, 872}};
// The trophies that unlock a card back: list 1 entries 1-7, list 2 entries 1-10.
constexpr int kBacksOfList1[] = {18, 27, 29, 31, 33, 35, 37};
// Index i of a table matches choice-list entry i + 1, so trophy 40 unlocks entry 1 of list 2.
constexpr int kBacksOfList2[] = {40, 26, 28, 30, 32, 34, 36, 41, 42, 45};
// Serves both as the upper bound in setTrophy and as the trophy that unlocks the card fronts.
constexpr int kLastTrophy = kAppTrophyCount - 1;

// The blob set loaded for a picture; 0 when it could not be.
uint16_t loadSet(CAppApplication& app, uint16_t set) {
  // Returns the set id on success and 0 on failure, so releaseSet skips a set that never loaded.
  CQZFGraphics* graphics = app.getGraphics();
  return graphics && graphics->loadBlobSet(set, 0) >= 0 ? set : 0;
}

// The id is zeroed even when nothing was released, so the same set is never released twice.
void releaseSet(CAppApplication* app, uint16_t& set) {
  if (set && app && app->getGraphics()) app->getGraphics()->releaseBlobSet(set);
  set = 0;
}

// The profile's trophy rule, run when an alert of the chain closes.
void checkTrophies(CAppApplication& app) {
  // The game state is taken fresh from the game flow at the moment the alert closes.
  if (CAppUserForm* profile = app.getUserForm()) profile->checkTrophies(AppGameFlow::gameState(app));
}

}  // namespace

void AppPlayTrophySound(CAppApplication& app) {
  if (CQZFAudioManager* audio = app.getAudioManager()) {
    // A sound that cannot play is left out: play goes on in silence.
    static_cast<void>(audio->playSound(CAppTrophyAlertForm::kSound, 8, 0, 32, 128));
  }
}

// --- Trophy -----------------------------------------------------------------------

CAppTrophyAlertForm::CAppTrophyAlertForm() { setName(kAppTagTrophyAlert); }

int16_t CAppTrophyAlertForm::open(uint16_t formId, uint32_t param) {
  return AppFormLook::openThemed(*this, formId, param, "app_form_trophy_alert", app_);
}

void CAppTrophyAlertForm::setTrophy(int a) {
  // An out-of-range trophy or missing application leaves the form unchanged.
  if (a < 0 || a > kLastTrophy || !app_) return;
  trophy_ = static_cast<uint8_t>(a);
  // The text id is kFirstText offset by the trophy, so trophy 3 shows kFirstText + 3.
  setGadgetValue(kText, kFirstText + a);
  // The previous picture's set is released before the next one loads.
  releaseSet(app_, loadedSet_);
  loadedSet_ = loadSet(*app_, AppTrophyPictureSet(a));
  setGadgetValue(kPicture, AppTrophyPicture(a));
}

Handled CAppTrophyAlertForm::onEvent(const QZFFormEvent& event) {
  if (event.type == kQZFFormOpened && app_) AppPlayTrophySound(*app_);
  if (event.type == kQZFFormRemoved) releaseSet(app_, loadedSet_);
  return Handled::kDone;
}

Handled CAppTrophyAlertForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  if (!app_) return Handled::kPassOn;
  app_->playSelectSound();
  if (event.type != kQZFEventButton || event.gadgetId != CAppAlertForm::kClose) return Handled::kPassOn;
  AppFormLook::closeForm(*this);
  // When an unlock alert opens, the trophy check waits until that alert closes.
  if (!showUnlock()) checkTrophies(*app_);
  return Handled::kDone;
}

bool CAppTrophyAlertForm::showUnlock() {
  CAppUserForm* profile = app_->getUserForm();
  CQZFFormHandler* handler = app_->getFormHandler();
  if (!profile || !handler) return false;
  // Defaults are the item form with the card-back title, and no set or image until a table
  // matches.
  uint16_t formId = kAppFormUnlockItem, title = kUnlockBackTitle, set = 0, image = 0;
  for (const BackgroundUnlock& b : kBackgrounds) {
    if (b.trophy == trophy_)
      formId = kAppFormUnlockBackground, title = kUnlockBackgroundTitle, set = kThumbnailSet, image = b.image;
  }
  // The last trophy keeps the item form but takes the fronts title and picture.
  if (trophy_ == kLastTrophy) title = kUnlockFrontsTitle, set = kFrontsSet, image = kFrontsPicture;
  // Finds the trophy in a card-back table, unlocks the matching list entry and takes its large
  // picture; a match here overrides the picks above.
  auto unlockBack = [&](std::span<const int> trophies, int list) {
    for (size_t i = 0; i < trophies.size(); ++i) {
      if (trophies[i] != trophy_) continue;
      CAppProfile::ChoiceEntry& entry = profile->profile().choiceLists[list][i + 1];
      // The entry is unlocked here, before the alert is opened.
      entry.locked = 0;
      set = entry.largeSet;
      image = entry.largeImage;
    }
  };
  unlockBack(kBacksOfList1, 1);
  unlockBack(kBacksOfList2, 2);
  // With no picture there is nothing to show, so the caller runs the trophy check itself.
  if (image == 0) return false;
  auto form = app_->createObject<CQZFForm>(kAppTagUnlockAlert);
  auto* unlock = dynamic_cast<CAppUnlockAlertForm*>(form.get());
  // The title id is passed as the text id too; setup runs only when the open returned 0 and the
  // object is an unlock alert.
  if (handler->openForm(formId, std::move(form), 0) == 0 && unlock) unlock->setup(title, set, title, image);
  return true;
}

// --- Unlocked item ----------------------------------------------------------------

CAppUnlockAlertForm::CAppUnlockAlertForm() { setName(kAppTagUnlockAlert); }

int16_t CAppUnlockAlertForm::open(uint16_t formId, uint32_t param) {
  return AppFormLook::openThemed(*this, formId, param, "app_form_unlocked_alert", app_);
}

// Without an application nothing is set; otherwise the old set is released before the new one
// loads.
void CAppUnlockAlertForm::setup(uint16_t titleId, uint16_t blobSet, uint16_t textId, uint16_t image) {
  if (!app_) return;
  setTitleById(titleId);
  releaseSet(app_, loadedSet_);
  loadedSet_ = loadSet(*app_, blobSet);
  setGadgetValue(kText, textId);
  setGadgetValue(kPicture, image);
}

Handled CAppUnlockAlertForm::onEvent(const QZFFormEvent& event) {
  if (event.type == kQZFFormOpened && app_) AppPlayTrophySound(*app_);
  if (event.type == kQZFFormRemoved) releaseSet(app_, loadedSet_);
  return Handled::kDone;
}

Handled CAppUnlockAlertForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  if (!app_) return Handled::kPassOn;
  app_->playSelectSound();
  if (event.type != kQZFEventButton || event.gadgetId != CAppAlertForm::kClose) return Handled::kPassOn;
  AppFormLook::closeForm(*this);
  // Closing this alert ends its link in the chain, so the trophy check runs here.
  checkTrophies(*app_);
  return Handled::kDone;
}
