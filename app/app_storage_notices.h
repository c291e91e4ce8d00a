// What the player is told about the data Pellwyn keeps: a player's database
// or the settings database found damaged (what was left out, and where a copy
// of the damaged file is kept), and saves that failed. Notices wait for the
// next frame and are shown one at a time in the players' alert; a save that
// fails while the program stops is told in a message box.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "qz_preferences.h"
#include "qzf_form_handler.h"

class CAppApplication;

class CAppStorageNotices {
 public:
  enum Kind : uint8_t {
    kProfileLost,
    kPartDropped,
    kSavedGameDropped,
    kSettingsDamaged,
    kSaveFailed,
    kRepaired,
    kSaveFolderMended,
    kDataFolderMended,
  };

  explicit CAppStorageNotices(CAppApplication& application) : app_(application) {}

  // What a restore of the player's forms could not read; profileLost when
  // the player starts afresh.
  void addRestoreDamage(const char16_t* player, const CQZFFormHandler::RestoreDamage& damage, bool profileLost);
  // A save failed: told once until a save holds again.
  void addSaveFailure();
  // The result of a whole save: a failure is told (once, as above), a save
  // that held ends the failures told.
  void noteSave(bool saved);
  // Once per frame: takes the settings database's damage and the folders of
  // the registry that the start put back, then shows the next notice unless
  // a players' alert is open already.
  void showNext();
  // While the program stops, after a save that failed: a message box says so
  // (also when the failure was told before: what was played since is lost).
  void tellSaveFailureNow();
  bool isEmpty() const { return pending_.empty(); }

  // The alert's text of a notice (the strings of the current language).
  struct Notice {
    Kind kind;
    std::u16string player;
    std::u16string copy;  // device path of the copy kept aside, empty for none
    // Of the settings database: what went back to its defaults.
    QZPreferencesDamage settings = {};
    // Of a folder put back: the one the registry named, and the one used again.
    std::u16string folderWas = {}, folderNow = {};
  };
  static std::u16string textOf(const Notice& notice);

 private:
  CAppApplication& app_;
  std::deque<Notice> pending_;
  // A failed save was told, and no save has held since.
  bool failing_ = false;
};
