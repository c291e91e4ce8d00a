/*
 * Queues notices about damaged or lost data and failed saves, and shows them one at a time in the
 * players' alert form. The add methods push to the back of pending_. showNext, once per frame,
 * also queues damage reported by the settings database and repaired registry folders, then shows
 * the front notice when no alert is open. textOf builds the text from resource strings, replacing
 * the tokens #a, #b and #c. failing_ keeps a run of failed saves to a single notice until noteSave
 * reports a save that held.
 */
#include "app_storage_notices.h"

#include <algorithm>

#include "app_application.h"
#include "app_form_ids.h"
#include "app_preferences.h"
#include "qz_controls.h"
#include "qz_lifecycle.h"
#include "qz_preferences.h"
#include "qzf_resource.h"
#include "wince/file.h"

namespace {

constexpr uint16_t kNoticeTitle = 2030;
constexpr uint16_t kCopyKept = 2035;
constexpr uint16_t kCopyFailed = 2036;
constexpr uint16_t kSettingsRepaired = 2039;
constexpr uint16_t kLostPlayer = 2040;
constexpr uint16_t kLostSystem = 2041;
constexpr uint16_t kLostKeys = 2042;
constexpr uint16_t kLostTiming = 2043;
constexpr uint16_t kLostUnrecognised = 2044;
constexpr uint16_t kSettingsLost = 2045;
constexpr uint16_t kText = 20;
constexpr uint16_t kButton = 1;
constexpr int32_t kOk = 1010;

// The text string of each kind, in the order of the kinds.
constexpr uint16_t kKindText[] = {2031, 2032, 2033, 2034, 2037, 2038, 2046, 2047};

void replaceAll(std::u16string& text, std::u16string_view token, const std::u16string& value) {
  // The search resumes after the inserted value, so a value that contains the token is not
  // replaced again. Replacing "#a" with "Ann" turns "#a, #a" into "Ann, Ann".
  for (size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
}

// What the copy's name adds to the damaged file's (".damaged.1"): the
// folder and the file's own name add nothing a player needs, and a whole
// name can be too wide for a line of the alert.
std::u16string addedToName(const std::u16string& copy) {
  // rfind takes the last marker. A copy without the marker is shown whole.
  const size_t added = copy.rfind(u".damaged.");
  return added == std::u16string::npos ? copy : copy.substr(added);
}

// A device folder as the game's fonts can show it: they have no backslash.
std::u16string shownFolder(std::u16string folder) {
  std::replace(folder.begin(), folder.end(), u'\\', u'/');
  return folder;
}

}  // namespace

void CAppStorageNotices::addRestoreDamage(const char16_t* player, const CQZFFormHandler::RestoreDamage& damage,
                                          bool profileLost) {
  // Precedence: a lost profile, then a repair, then damage that dropped no forms; anything else
  // dropped part of the data.
  Kind kind = kPartDropped;
  if (profileLost) kind = kProfileLost;
  else if (damage.repaired) kind = kRepaired;
  else if (!damage.formsDropped) kind = kSavedGameDropped;
  // A null player name becomes empty.
  pending_.push_back({kind, player ? player : u"", damage.copy});
}

void CAppStorageNotices::addSaveFailure() {
  // Only the first failure since the last save that held is queued.
  if (failing_) return;
  failing_ = true;
  pending_.push_back({kSaveFailed, u"", u""});
}

void CAppStorageNotices::noteSave(bool saved) {
  if (saved) failing_ = false;
  else addSaveFailure();
}

namespace {

// What the settings notice says went back to its defaults: each block by
// what it holds, and blocks the damage made unrecognisable.
std::u16string settingsLost(const QZPreferencesDamage& damage) {
  std::u16string names;
  const auto add = [&names](uint16_t text) {
    const std::u16string name = CQZFResourceManager::getStringText(text);
    // Several blocks that map to the same text name it once.
    if (names.find(name) != std::u16string::npos) return;
    if (!names.empty()) names += u", ";
    names += name;
  };
  for (const uint32_t block : damage.lost) {
    // The flag argument tells apart two blocks of the same id, as with the system preferences.
    if (block == QZPreferencesType(CAppPreferences::kPreferencesId, true)) add(kLostPlayer);
    else if (block == QZPreferencesType(QZ_SYSTEM_PREFERENCES_ID, true)) add(kLostSystem);
    else if (block == QZPreferencesType(QZ_SYSTEM_PREFERENCES_ID, false)) add(kLostTiming);
    else if (block == QZPreferencesType(QZ_KEY_MAP_PREFERENCES_ID, true)) add(kLostKeys);
    else add(kLostUnrecognised);
  }
  if (damage.unrecognised) add(kLostUnrecognised);
  return names;
}

uint16_t settingsText(const QZPreferencesDamage& damage) {
  // A lost file wins over any list of lost blocks.
  if (damage.fileLost) return kSettingsLost;
  const bool nothingLost = damage.lost.empty() && !damage.unrecognised;
  // If nothing was lost or unrecognised, the file was repaired in place.
  return nothingLost ? kSettingsRepaired : kKindText[CAppStorageNotices::kSettingsDamaged];
}

}  // namespace

std::u16string CAppStorageNotices::textOf(const Notice& notice) {
  const uint16_t id = notice.kind == kSettingsDamaged ? settingsText(notice.settings) : kKindText[notice.kind];
  std::u16string text = CQZFResourceManager::getStringText(id);
  // The folder notices use #b and #c for the folders and add no sentence about a copy.
  if (notice.kind == kSaveFolderMended || notice.kind == kDataFolderMended) {
    replaceAll(text, u"#b", shownFolder(notice.folderWas));
    replaceAll(text, u"#c", shownFolder(notice.folderNow));
    return text;
  }
  // Every other kind except a failed save adds a sentence on whether a copy of the damaged file
  // was kept.
  if (notice.kind != kSaveFailed) {
    text += u" ";
    text += CQZFResourceManager::getStringText(notice.copy.empty() ? kCopyFailed : kCopyKept);
  }
  replaceAll(text, u"#a", notice.player);
  replaceAll(text, u"#b", addedToName(notice.copy));
  replaceAll(text, u"#c", settingsLost(notice.settings));
  return text;
}

void CAppStorageNotices::showNext() {
  if (QZPreferencesDamage settings; QZTakePreferencesDamage(settings)) {
    pending_.push_back({kSettingsDamaged, u"", settings.copy, settings});
  }
  for (const wince::InstallRepair& repair : wince::takeInstallRepairs()) {
    // Only these two registry names are told.
    if (repair.name != u"SaveDir" && repair.name != u"InstallDir") continue;
    pending_.push_back({repair.name == u"SaveDir" ? kSaveFolderMended : kDataFolderMended, u"", u"", {}, repair.was,
                        repair.now});
  }
  CQZFFormHandler* handler = app_.getFormHandler();
  // While an alert is open, the notices wait in the queue.
  if (pending_.empty() || !handler || handler->findForm(kAppFormUserAlert)) return;
  const Notice notice = pending_.front();
  pending_.pop_front();
  if (app_.openForm(kAppFormUserAlert, kAppTagAlert, 0) < 0) return;
  CQZFForm* alert = handler->findForm(kAppFormUserAlert);
  if (!alert) return;
  alert->setTitleById(kNoticeTitle);
  alert->setGadgetText(kText, textOf(notice).c_str());
  alert->setGadgetValue(kButton, kOk);
}

void CAppStorageNotices::tellSaveFailureNow() {
  // A queued failure notice is dropped, because the message box tells it now.
  std::erase_if(pending_, [](const Notice& n) { return n.kind == kSaveFailed; });
  QZShowApplicationMessage(textOf({kSaveFailed, u"", u""}).c_str());
}
