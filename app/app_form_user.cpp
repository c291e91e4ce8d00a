/*
 * Holds the player's profile (profile_) in a form that shows nothing, so the form handler's save
 * and restore carry it. Its custom state is the profile serialised into the form's record, plus
 * each game type's saved game as a separate resource of checksum, length and bytes. It also stores
 * and restores games in progress as memory blocks in the profile, renames and resets profiles and
 * saves them under the player's database name, and opens trophy alerts when a result or a check
 * yields a trophy. On restore and removal it registers and unregisters its settings with the
 * application.
 */
#include "app_form_user.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "app_application.h"
#include "app_form_ids.h"
#include "app_form_trophy_alert.h"
#include "app_preferences.h"
#include "app_serialise_stream.h"
#include "base/byte_order.h"
#include "qz_preferences.h"
#include "qzf_database.h"
#include "qzf_form_handler.h"
#include "qzf_helpers.h"

namespace {

// A saved-game resource: checksum, length, then the bytes.
constexpr uint16_t kSavedGameHead = 6;
// The type used when opening a player's database to read its saved games.
constexpr uint32_t kUserDatabaseType = QZFourCC("USER");

}  // namespace

// Its saved state holds no text, so it comes back whatever the language.
CAppUserForm::CAppUserForm() {
  setName(kAppTagUser);
  setAnyLanguage(true);
}

int16_t CAppUserForm::fail(int line, int16_t code) {
  return CQZFApplication::report(this, "app_form_user", line, code);
}

// The profile form shows nothing: it has no description to build.
int16_t CAppUserForm::open(uint16_t formId, uint32_t param) {
  // A nonzero result from prepareOpen is returned as it is.
  if (const int16_t r = prepareOpen(formId, param); r != 0) return r;
  // Kept for saving forms, opening trophy alerts and noting dropped saved games.
  formHandler_ = findOwner<CQZFFormHandler>();
  if (!findOwner<CAppApplication>() || !formHandler_) return fail(__LINE__, QZ_ERR_BAD_STATE);
  return 0;
}

Handled CAppUserForm::onBack() {
  if (auto* app = findOwner<CAppApplication>()) app->requestMinimise();
  return Handled::kDone;
}

Handled CAppUserForm::onEvent(const QZFFormEvent& event) {
  auto* app = findOwner<CAppApplication>();
  if (!app) return Handled::kPassOn;
  // On removal the application's settings are cleared only while they still point at this form's,
  // so another profile's settings stay.
  if (event.type == kQZFFormRestored) app->setSettings(&settings());
  if (event.type == kQZFFormRemoved && app->getSettings() == &settings()) app->setSettings(nullptr);
  return Handled::kPassOn;
}

int16_t CAppUserForm::serialise(SerialiseStream& stream) {
  const int16_t r = profile_.serialise(stream);
  // Errors are reported with this line; any success becomes 0.
  return r < 0 ? fail(__LINE__, r) : 0;
}

int32_t CAppUserForm::getCustomStateSize() {
  // A default stream only counts, so its position ends at the byte count.
  SerialiseStream counter;
  // A counting walk stores nothing: the write that follows checks every status.
  static_cast<void>(profile_.serialise(counter));
  return counter.position;
}

int16_t CAppUserForm::saveCustomState(uint16_t recordSize, uint16_t position, CQZFRsrcDatabase* database,
                                      uint8_t* record) {
  if (!database) return fail(__LINE__, QZ_ERR_BAD_STATE);
  SerialiseStream stream{SERIALISE_WRITE_RECORD, record, recordSize, position, database->getCore()};
  if (const int16_t r = serialise(stream); r < 0) return r;
  // The saved games are written after the profile record; either failure is returned.
  return writeSavedGames(*database);
}

int16_t CAppUserForm::restoreCustomState(uint16_t recordSize, uint16_t position, CQZFRsrcDatabase* database,
                                         uint8_t* record) {
  if (!database) return fail(__LINE__, QZ_ERR_BAD_STATE);
  SerialiseStream stream{SERIALISE_READ_RECORD, record, recordSize, position, database->getCore()};
  if (const int16_t r = serialise(stream); r < 0) return r;
  // When the saved games cannot be read, the whole profile is reset as well.
  if (const int16_t r = readSavedGames(*database); r < 0) {
    profile_.reset();
    return r;
  }
  return 0;
}

int16_t CAppUserForm::writeSavedGames(CQZFRsrcDatabase& database) {
  for (uint16_t slot = 0; slot < kAppGameTypes; ++slot) {
    const uint16_t length = profile_.getSavedGameLength(slot);
    // The resource length must fit 16 bits: with a head of 6 the limit is 65529, so a game of
    // 65530 bytes fails.
    if (length > 0xFFFF - kSavedGameHead) return fail(__LINE__, QZ_ERR_OVERRUN);
    std::vector<uint8_t> bytes(kSavedGameHead + length);
    // Bytes 4-5 hold the big-endian length and 0-3 the checksum; the checksum is taken over the
    // whole buffer while bytes 0-3 are still zero.
    base::storeBE16(bytes.data() + 4, length);
    if (length) std::memcpy(bytes.data() + kSavedGameHead, profile_.getSavedGame(slot), length);
    base::storeBE32(bytes.data(), QZComputePreferencesChecksum(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // None there yet is the usual case; the add below fails and is reported if the old one stayed.
    static_cast<void>(database.removeResource(kSavedGameType, slot));
    if (const QZStatus r =
            database.addResource(kSavedGameType, slot, static_cast<uint32_t>(bytes.size()), bytes.data());
        r < 0) {
      return fail(__LINE__, r);
    }
  }
  return 0;
}

// A missing or damaged saved game is left out alone, and the form handler
// hears of it; the profile and the other saved games are kept.
int16_t CAppUserForm::readSavedGames(CQZFRsrcDatabase& database) {
  for (uint16_t slot = 0; slot < kAppGameTypes; ++slot) {
    const uint8_t* bytes = nullptr;
    uint16_t size = 0;
    // Of two records a damaged id gave one slot, one that holds a game.
    for (const CQZFRsrcDatabase::Record& record : database.getChecksummedRecords(kSavedGameType, slot)) {
      const bool reads =
          record.size >= kSavedGameHead && base::loadBE16(record.bytes + 4) == record.size - kSavedGameHead;
      // A record counts only when its length field matches its size; a record holding a game
      // replaces an empty one (size equal to the head), so of an empty 6-byte record and a 40-byte
      // one the 40-byte one is kept.
      if (reads && (!bytes || size == kSavedGameHead)) {
        bytes = record.bytes;
        size = record.size;
      }
    }
    const bool good = bytes != nullptr;
    const auto length = static_cast<uint16_t>(good ? size - kSavedGameHead : 0);
    // An empty game gives a null block and length 0.
    std::unique_ptr<uint8_t[]> block(length ? new (std::nothrow) uint8_t[length] : nullptr);
    if (block) std::memcpy(block.get(), bytes + kSavedGameHead, length);
    // Resources stay in memory until the database closes: releasing tells nothing.
    if (bytes) static_cast<void>(database.releaseResource(kSavedGameType, slot));
    // An allocation failure ends the read, leaving later slots unread.
    if (length && !block) return fail(__LINE__, QZ_ERR_NO_MEMORY);
    profile_.setSavedGame(slot, std::move(block), length);
    // A slot with no readable record is set empty and noted as dropped.
    if (!good && formHandler_) formHandler_->noteDroppedPart();
  }
  return 0;
}

void CAppUserForm::readSavedGamesOf(const char16_t* databaseName) {
  CQZFRsrcDatabase database;
  if (database.open(databaseName, QZFGetCreatorID(), kUserDatabaseType, false) != QZ_OK) return;
  // What does not read is left out (the form handler hears of it), and the file is only read.
  static_cast<void>(readSavedGames(database));
  static_cast<void>(database.discard());
}

int16_t CAppUserForm::saveProfile(int userIndex) {
  auto* app = findOwner<CAppApplication>();
  CAppPreferences* players = app ? app->getPreferences() : nullptr;
  char16_t name[CAppPreferences::kDatabaseNameUnits] = {};
  // A bad index or missing preferences gives QZ_ERR_GENERAL without a report.
  if (!players || !players->getDatabaseName(userIndex, name)) return QZ_ERR_GENERAL;
  if (!formHandler_) return fail(__LINE__, QZ_ERR_BAD_STATE);
  // A failed save is also recorded as a storage notice for the player.
  const int16_t r = formHandler_->saveForms(QZFGetCreatorID(), name);
  if (r < 0) app->storageNotices().addSaveFailure();
  return r;
}

int16_t CAppUserForm::renameProfile(int userIndex, const char16_t* name) {
  auto* app = findOwner<CAppApplication>();
  CAppPreferences* players = app ? app->getPreferences() : nullptr;
  if (!players || !players->setName(userIndex, name)) return QZ_ERR_GENERAL;
  // The index was checked just above.
  static_cast<void>(players->getName(userIndex, profile_.userName));
  return saveProfile(userIndex);
}

int16_t CAppUserForm::startNewProfile(int userIndex) {
  auto* app = findOwner<CAppApplication>();
  CAppPreferences* players = app ? app->getPreferences() : nullptr;
  if (!players || !players->isValidIndex(userIndex)) return QZ_ERR_GENERAL;
  // The profile is reset before the name is copied, so the fresh profile keeps the player's name.
  profile_.reset();
  // The index was checked just above.
  static_cast<void>(players->getName(userIndex, profile_.userName));
  return saveProfile(userIndex);
}

int16_t CAppUserForm::storeSavedGame(int slot, CQZFForm& form) {
  // Like takeSavedGame, and a failure also adds a save-failure notice.
  const int16_t r = takeSavedGame(slot, form);
  auto* app = findOwner<CAppApplication>();
  if (r < 0 && app) app->storageNotices().addSaveFailure();
  return r;
}

int16_t CAppUserForm::takeSavedGame(int slot, CQZFForm& form) {
  if (slot < 0 || slot >= kAppGameTypes) return fail(__LINE__, QZ_ERR_GENERAL);
  const int32_t size = form.getSaveSize();
  // The size must be 1 to 65529 bytes so the resource written later fits its 16-bit length.
  if (size <= 0 || size > 0xFFFF - kSavedGameHead) return fail(__LINE__, QZ_ERR_OVERRUN);
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
  if (!block) return fail(__LINE__, QZ_ERR_NO_MEMORY);
  SerialiseStream stream{SERIALISE_WRITE_MEMORY, block.get(), static_cast<uint16_t>(size), 0, nullptr};
  // A failed save returns before the slot is touched, so its old game stays.
  if (const int16_t r = form.saveState(stream, nullptr); r < 0) return r;
  profile_.setSavedGame(slot, std::move(block), static_cast<uint16_t>(size));
  return 0;
}

int16_t CAppUserForm::restoreSavedGame(int slot, CQZFForm& form, bool discardAfter) {
  // A slot out of range or with no game gives QZ_ERR_GENERAL without a report.
  if (slot < 0 || slot >= kAppGameTypes || profile_.getSavedGameLength(slot) == 0) return QZ_ERR_GENERAL;
  // The memory stream only reads: the block stays as it is.
  SerialiseStream stream{SERIALISE_READ_MEMORY, const_cast<uint8_t*>(profile_.getSavedGame(slot)),
                         profile_.getSavedGameLength(slot), 0, nullptr};
  if (const int16_t r = form.restoreState(stream, nullptr); r < 0) return r;
  // The game is discarded only after it restored.
  if (discardAfter) profile_.discardSavedGame(slot);
  return 0;
}

void CAppUserForm::showTrophy(int trophy) {
  if (trophy == CAppProfile::kNoTrophy || !formHandler_) return;
  auto* app = findOwner<CAppApplication>();
  if (!app) return;
  auto form = app->createObject<CQZFForm>(kAppTagTrophyAlert);
  auto* alert = dynamic_cast<CAppTrophyAlertForm*>(form.get());
  // The trophy goes both as the open parameter and to setTrophy, which runs only when the open
  // returned 0 and the object is a trophy alert.
  if (formHandler_->openForm(kAppFormTrophyAlert, std::move(form), static_cast<uint32_t>(trophy)) == 0 && alert) {
    alert->setTrophy(trophy);
  }
}

void CAppUserForm::recordGameResult(uint32_t type, bool won, uint32_t time, int16_t hints, int16_t undos,
                                    const CAppProfile::GameState& game) {
  const int trophy = profile_.recordGameResult(type, won, time, hints, undos, game);
  showTrophy(trophy);
  auto* app = findOwner<CAppApplication>();
  // When the new trophy is the player's only one, a first-trophy alert is opened after the trophy
  // alert.
  if (trophy != CAppProfile::kNoTrophy && profile_.isOnlyTrophy() && app && formHandler_) {
    // A form that cannot open reports its own failure and is simply not there.
    static_cast<void>(formHandler_->openForm(kAppFormFirstTrophy, app->createObject<CQZFForm>(kAppTagAlert), 0));
  }
}

// The profile's check returns a trophy or kNoTrophy, and showTrophy ignores kNoTrophy.
void CAppUserForm::checkTrophies(const CAppProfile::GameState& game) { showTrophy(profile_.checkTrophies(game)); }
