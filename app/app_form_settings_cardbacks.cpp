/*
 * Lets the player pick a card back from several pages of the profile's choice lists, laid out in
 * rows on the shared chooser grid. Lock state, emptiness, thumbnails and names all come straight
 * from the profile's entries, so nothing is copied per page. loadChoice restores the page and
 * entry from the settings and loads every picture set the entries need. releasePictures releases
 * exactly the sets that loaded. apply copies the chosen entry's indices and images into the
 * settings.
 */
#include "app_form_settings_cardbacks.h"

#include <algorithm>

#include "app_application.h"
#include "app_form_ids.h"
#include "app_profile.h"
#include "app_value_tables.h"
#include "qzf_gadget_event.h"
#include "qzf_graphics.h"

namespace {

constexpr uint16_t kCardBackPageNames[CAppCardBacksForm::kPages] = {1573, 1572, 1574};
// The sets every back's thumbnail needs, and the lock and the random choice.
constexpr int kLockSet = 26;
constexpr int kRandomSet = 53;

}  // namespace

CAppCardBacksForm::CAppCardBacksForm() { setName(kAppTagCardBacks); }

const CAppChooserForm::Look& CAppCardBacksForm::look() const {
  static constexpr Look kLook{kColumns, 1, 2, 0, 4, 4, 760, 120};
  return kLook;
}

int CAppCardBacksForm::cellWidth() const { return value(kAppValueSmallCardWidth); }
int CAppCardBacksForm::cellHeight() const { return value(kAppValueSmallCardHeight); }
// Half the area minus 3w+25 is where a row of six cells with 10-unit gaps (6w+50 wide) must start
// to sit in the middle.
int CAppCardBacksForm::firstX() const { return value(kAppValueChooserArea) / 2 - 3 * cellWidth() - 25; }

bool CAppCardBacksForm::isLocked(int i) const { return profile_->choiceLists[pageShown_][i].locked != 0; }
// An entry with no large image counts as empty: it cannot be chosen, the arrows skip over it, and
// no lock is drawn on it.
bool CAppCardBacksForm::isEmpty(int i) const { return profile_->choiceLists[pageShown_][i].largeImage == 0; }

void CAppCardBacksForm::drawPicture(int i, const QZRect& at) {
  const uint16_t thumbnail = profile_->choiceLists[pageShown_][i].smallImage;
  CQZFGraphics* g = getGraphics();
  // An entry with no thumbnail leaves its cell blank.
  if (thumbnail == 0 || !g) return;
  g->drawBlob(thumbnail, getGadgetRect().x + at.x, getGadgetRect().y + at.y, 0, 255);
}

int16_t CAppCardBacksForm::loadChoice() {
  pageShown_ = chosenPage_ = settings_->cardBackPage < kPages ? settings_->cardBackPage : 0;
  // A stored page or entry out of range falls back to 0.
  chosen_ = settings_->cardBackEntry < kCells ? settings_->cardBackEntry : 0;
  cursor_ = chosen_;
  CQZFGraphics* g = getGraphics();
  // Sets are gathered from every page, not only the one shown, so turning a page needs no loading.
  std::vector<int> wanted{kLockSet, kRandomSet};
  for (const auto& list : profile_->choiceLists) {
    for (const CAppProfile::ChoiceEntry& entry : list) {
      if (entry.smallSet != 0) wanted.push_back(entry.smallSet);
    }
  }
  std::sort(wanted.begin(), wanted.end());
  // Sorting and then dropping repeats means each set is loaded once, even when many entries share
  // it.
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  for (int set : wanted) {
    // Only sets that loaded are remembered, so releasePictures never releases a set this form did
    // not load.
    if (g && g->loadBlobSet(set, 0) >= 0) sets_.push_back(set);
  }
  showNames();
  return 0;
}

void CAppCardBacksForm::releasePictures() {
  CQZFGraphics* g = getGraphics();
  for (int set : sets_) {
    if (g) g->releaseBlobSet(set);
  }
  sets_.clear();
}

void CAppCardBacksForm::showNames() {
  setGadgetValue(kPageSelector, kCardBackPageNames[pageShown_]);
  showChoice();
}

// The name comes from chosenPage_, so it stays that of the chosen back while other pages are
// browsed.
void CAppCardBacksForm::showChoice() { setGadgetValue(kName, profile_->choiceLists[chosenPage_][chosen_].nameId); }

void CAppCardBacksForm::turnPage(bool forward) {
  // Adding kPages - 1 steps back by one modulo the page count, so going back from page 0 lands on
  // the last page.
  setPage((pageShown_ + (forward ? 1 : kPages - 1)) % kPages);
  setGadgetValue(kPageSelector, kCardBackPageNames[pageShown_]);
  moveCursor(0);
}

void CAppCardBacksForm::apply() {
  const CAppProfile::ChoiceEntry& entry = profile_->choiceLists[chosenPage_][chosen_];
  // settingsChanged is set on every apply, whether or not the choice differs from before.
  settings_->settingsChanged = 1;
  settings_->cardBackPage = static_cast<uint8_t>(chosenPage_);
  settings_->cardBackEntry = static_cast<uint8_t>(chosen_);
  settings_->cardBackLarge = entry.largeImage;
  settings_->cardBackSmall = entry.smallImage;
}

Handled CAppCardBacksForm::onButton(const CQZFGadgetEvent& event) {
  // Only button events are handled here; anything else is passed on.
  if (event.type != kQZFEventButton) return Handled::kPassOn;
  if (event.gadgetId == kPageSelector || event.gadgetId == kPageForward) {
    turnPage(true);
  } else if (event.gadgetId == kPageBack) {
    turnPage(false);
  } else {
    return Handled::kPassOn;
  }
  return Handled::kDone;
}

Handled CAppCardBacksForm::onArrow(int32_t code, uint16_t focused) {
  // Rows are kColumns wide; other is the cell directly below a top-row cursor or directly above a
  // lower-row one.
  const bool firstRow = cursor_ < kColumns;
  const int other = firstRow ? cursor_ + kColumns : cursor_ - kColumns;
  switch (code) {
    case kQZFKeyLeft:
    case kQZFKeyRight:
      if (focused == kPageSelector) {
        turnPage(code == kQZFKeyRight);
      } else if (focused == kGrid) {
        moveCursor(
            AppChooserGrid::stepInRow(cursor_, kColumns, code == kQZFKeyRight, [this](int i) { return isEmpty(i); }));
      } else {
        return Handled::kPassOn;
      }
      return Handled::kDone;
    case kQZFKeyUp:
      if (focused == kOk || focused == kCancel) {
        focus(kGrid);
        setCursorShown(true);
      } else if (focused == kGrid && !firstRow && !isEmpty(other)) {
        // Up from the lower row moves to the back above when it is not empty; otherwise focus
        // leaves the grid for the page selector.
        moveCursor(other);
      } else if (focused == kGrid) {
        focus(kPageSelector);
        setCursorShown(false);
      } else if (focused == kPageSelector) {
        // Up from the page selector wraps round to OK.
        focus(kOk);
      } else {
        return Handled::kPassOn;
      }
      return Handled::kDone;
    case kQZFKeyDown:
      if (focused == kOk || focused == kCancel) {
        focus(kPageSelector);
        setCursorShown(false);
      } else if (focused == kPageSelector) {
        focus(kGrid);
        setCursorShown(true);
      } else if (focused == kGrid && firstRow && !isEmpty(other)) {
        // Down from the top row moves to the back below when there is one; otherwise focus drops
        // to OK.
        moveCursor(other);
      } else if (focused == kGrid) {
        focus(kOk);
        setCursorShown(false);
      } else {
        return Handled::kPassOn;
      }
      return Handled::kDone;
    default: return Handled::kPassOn;
  }
}
