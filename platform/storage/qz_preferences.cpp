/*
 * Keeps one settings database per run, named after the owner's title, and stores each preference
 * block as a resource whose type is the block id shifted left 16 bits plus a saved or unsaved tag.
 * QZOpenPreferences resets the shared damage record and opens the file whole, so damaged entries
 * are salvaged. When the file cannot be opened at all, a copy is kept aside before a new file is
 * created. Every reader that finds a block of the wrong size, values or checksum calls
 * QZNotePreferencesDamage, which lists the block for the application and keeps one copy of the
 * file per opening. When no copy can be made, keepFile stops both save and close from writing. The
 * system preferences are packed into a 12-byte unsaved block and a 200-byte saved block at fixed
 * little-endian offsets.
 */
#include "qz_preferences.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/byte_order.h"
#include "qz_core_database.h"
#include "qz_file_access.h"
#include "qz_resource_database.h"

namespace {

// Byte offsets into the 200-byte saved system block; the bytes between these fields are written as
// zeros.
constexpr uint32_t kSoundModeOffset = 152;
constexpr uint32_t kFirstStartOffset = 172;
constexpr uint32_t kVolumesSetOffset = 176;
constexpr uint32_t kMusicVolumeOffset = 178;
constexpr uint32_t kEffectsVolumeOffset = 180;
constexpr uint32_t kMusicOffOffset = 182;
constexpr uint32_t kEffectsOffOffset = 183;
constexpr uint32_t kLanguageOffset = 194;
constexpr uint32_t kOrientationOffset = 196;
// Stored as the sound mode when the saved block cannot be read.
constexpr int32_t kSoundModeUnknown = 3;
// Upper bound, in hundredths of a second, for both the idle and the tick interval.
constexpr int16_t kLongestInterval = 1000;

// Set by QZSetPreferencesOwner: the title names the file, and the creator is passed to open and
// create.
struct PreferencesOwner {
  std::u16string title;
  uint32_t creator = 0;
};

// Function-local static, created on first call and shared by every function here.
PreferencesOwner& owner() {
  static PreferencesOwner value;
  return value;
}

// For the title "Game" this gives "Game-Settings"; with at most 22 title characters the name stays
// within 31.
std::u16string settingsName() { return owner().title + u"-Settings"; }

// What was found damaged in the open settings database.
struct Damage {
  bool noted = false;     // a copy was tried since the database opened
  bool toTell = false;    // not yet taken by the application
  bool keepFile = false;  // no copy could be made: the file is never written
  QZPreferencesDamage told;
};

// Shared by every function here; QZOpenPreferences resets it to its defaults at each opening.
Damage& damage() {
  static Damage value;
  return value;
}

// Keeps a copy of the damaged file; false when none could be made.
bool keepCopyOfDamaged() {
  // Every call marks the damage as to be told, even when the copy was made earlier.
  Damage& d = damage();
  d.toTell = true;
  // Only the first call after opening tries a copy; later calls repeat its result, so a second
  // damaged block makes no second copy.
  if (d.noted) return !d.keepFile;
  d.noted = true;
  std::u16string path;
  CQZCoreDatabaseWin32 finder;
  const std::u16string name = settingsName();
  // keepFile becomes true when no file of the settings name is found or QZFileKeepCopy fails; on
  // success the copy's path lands in told.copy.
  d.keepFile = !finder.findFileByName(name.c_str(), path) || !QZFileKeepCopy(path, d.told.copy);
  return !d.keepFile;
}

// The unsaved system block: the intervals in hundredths of a second (idle
// 1-1000, tick 1-1000 or -1 for stopped) and two state words, never
// negative. A block outside them is damaged and noted.
bool unsavedBlockReads(const uint8_t* block) {
  // Both intervals are signed 16-bit; a tick of -1 is stored as 0xFFFF and comes back as -1
  // through the cast.
  const auto idle = static_cast<int16_t>(base::loadLE16(block));
  const auto tick = static_cast<int16_t>(base::loadLE16(block + 2));
  // For example, idle 10 with tick -1 (the defaults) passes, while idle 0 or tick 0 fails; a state
  // word fails when its top bit is set.
  const bool reads = idle >= 1 && idle <= kLongestInterval && (tick == -1 || (tick >= 1 && tick <= kLongestInterval)) &&
                     static_cast<int32_t>(base::loadLE32(block + 4)) >= 0 &&
                     static_cast<int32_t>(base::loadLE32(block + 8)) >= 0;
  // The size was right but the values were not, so the damage is noted here rather than by the
  // read.
  if (!reads) QZNotePreferencesDamage(QZ_SYSTEM_PREFERENCES_ID, false);
  return reads;
}

}  // namespace

// A null title is taken as empty.
void QZSetPreferencesOwner(const char16_t* title, uint32_t creator) {
  owner().title = title == nullptr ? u"" : title;
  owner().creator = creator;
}

CQZResourceDatabase* QZGetPreferencesDatabase() {
  // Built once, on first call; when QZNewResourceDatabase returns null the pointer stays null for
  // the run, and the callers here return QZ_ERR_NO_MEMORY or 0.
  static const std::unique_ptr<CQZResourceDatabase> database(QZNewResourceDatabase());
  return database.get();
}

uint32_t QZComputePreferencesChecksum(const uint8_t* record, uint32_t length) {
  uint32_t h = 666;
  // Starts at byte 4, so the checksum stored in bytes 0..3 is not part of its own sum; a length of
  // 4 or less gives 666 XOR the mask.
  for (uint32_t i = 4; i < length; ++i) h += ((record[i] ^ i ^ 0xA5u) * 31u) + i;
  return h ^ kQZChecksumMask;
}

QZStatus QZOpenPreferences() {
  CQZResourceDatabase* db = QZGetPreferencesDatabase();
  if (db == nullptr) return QZ_ERR_NO_MEMORY;
  // Rejects a title too long for the 31-character name before anything is opened.
  if (owner().title.size() > QZ_MAX_TITLE_CHARS) return QZ_ERR_GENERAL;
  // Clears the damage of any earlier opening, so a copy can be kept for this one.
  damage() = Damage{};
  const std::u16string name = settingsName();
  const uint32_t creator = owner().creator;
  // Comparing the failure counter before and after open tells a storage failure apart from a
  // damaged file, which open reports with the same status.
  const uint32_t failures = QZReadFailures();
  QZStatus status = db->open(name.c_str(), creator, QZ_PREFERENCES_TYPE, false, false);
  if (QZReadFailures() != failures) {
    // The storage failed, the file may be whole: nothing is written over it.
    if (status == QZ_OK) static_cast<void>(db->discard());
    damage().keepFile = true;
    return QZ_ERR_READ_FAILED;
  }
  if (status == QZ_OK) {
    // unrecognised reaches the application only through a take, which needs toTell;
    // keepCopyOfDamaged is what sets it.
    damage().told.unrecognised = db->countDroppedResources() > 0;
    if (!db->isWhole()) keepCopyOfDamaged();
    return QZ_OK;
  }
  // Open failed, yet a file of the settings name exists: it is unreadable, so it is copied aside
  // before create writes over it; when the copy fails, open's status is returned and the file
  // stays.
  std::u16string existing;
  CQZCoreDatabaseWin32 finder;
  if (finder.findFileByName(name.c_str(), existing)) {
    damage().told.fileLost = true;
    if (!keepCopyOfDamaged()) return status;
  }
  // create only writes the empty file; the second open loads it into the database object.
  status = db->create(name.c_str(), creator, QZ_PREFERENCES_TYPE);
  if (status != QZ_OK) return status;
  return db->open(name.c_str(), creator, QZ_PREFERENCES_TYPE, false, false);
}

QZStatus QZClosePreferences() {
  CQZResourceDatabase* db = QZGetPreferencesDatabase();
  if (db == nullptr) return QZ_ERR_NO_MEMORY;
  // keepFile means no copy of the damaged file exists, so the database is dropped instead of
  // saved.
  return damage().keepFile ? db->discard() : db->close();
}

QZStatus QZSavePreferencesFile() {
  CQZResourceDatabase* db = QZGetPreferencesDatabase();
  if (db == nullptr) return QZ_ERR_NO_MEMORY;
  // Refuses to write when keepFile is set, as close does.
  return damage().keepFile ? QZ_ERR_GENERAL : db->save();
}

void QZNotePreferencesDamage(uint16_t id, bool saved) {
  std::vector<uint32_t>& lost = damage().told.lost;
  // Each block type is listed once, however often it is noted.
  if (std::find(lost.begin(), lost.end(), QZPreferencesType(id, saved)) == lost.end()) {
    lost.push_back(QZPreferencesType(id, saved));
  }
  // Copies the file at most once per opening; every call still marks the damage as to be told.
  keepCopyOfDamaged();
}

bool QZTakePreferencesDamage(QZPreferencesDamage& out) {
  Damage& d = damage();
  // False when nothing was noted since the last take.
  if (!d.toTell) return false;
  d.toTell = false;
  out = d.told;
  // lost and the two flags are cleared so each is told once; copy stays in told and is reported
  // again with later damage of this opening.
  d.told.lost.clear();
  d.told.unrecognised = false;
  d.told.fileLost = false;
  return true;
}

uint16_t QZGetPreferencesSize(uint16_t id, bool saved) {
  CQZResourceDatabase* db = QZGetPreferencesDatabase();
  // Clamped to 16 bits by getResourceSize.
  return db == nullptr ? 0 : db->getResourceSize(QZPreferencesType(id, saved), 0);
}

QZStatus QZReadPreferences(uint16_t id, bool saved, void* buffer, uint16_t size) {
  CQZResourceDatabase* db = QZGetPreferencesDatabase();
  if (db == nullptr) return QZ_ERR_NO_MEMORY;
  const uint32_t type = QZPreferencesType(id, saved);
  // The stored length is checked first, so a block saved at a different size is never copied
  // partly into the buffer.
  const uint32_t stored = db->getResourceLength(type, 0);
  if (stored != size || db->readResource(type, 0, size, buffer) != size) {
    // A block stored at another size (none at all included) is damaged; an
    // absent one is new.
    if (db->getResource(type, 0) != nullptr) QZNotePreferencesDamage(id, saved);
    return QZ_ERR_GENERAL;
  }
  return QZ_OK;
}

QZStatus QZWritePreferences(uint16_t id, bool saved, const void* buffer, uint16_t size) {
  CQZResourceDatabase* db = QZGetPreferencesDatabase();
  if (db == nullptr) return QZ_ERR_NO_MEMORY;
  const uint32_t type = QZPreferencesType(id, saved);
  // A new block is added whole; an existing one is resized in place and then overwritten.
  if (db->getResource(type, 0) == nullptr) return db->addResource(type, 0, size, buffer);
  // Resizing makes the new buffer before letting go of the old one, so a
  // failure keeps the old block.
  const QZStatus status = db->resizeResource(type, 0, size);
  if (status != QZ_OK) return status;
  // After resizing, the entry holds its new loaded buffer, so getResource returns that buffer with
  // room for size bytes.
  if (size > 0) std::memcpy(db->getResource(type, 0), buffer, size);
  return QZ_OK;
}

QZStatus QZSetPreferences(uint16_t id, bool saved, void* buffer, uint16_t size, bool withChecksum) {
  if (withChecksum) {
    // The checksum takes the first 4 bytes, so a shorter block cannot hold one.
    if (size < 4) return QZ_ERR_GENERAL;
    auto* bytes = static_cast<uint8_t*>(buffer);
    // Writes into the caller's buffer; the sum skips bytes 0..3, so storing it there does not
    // change it.
    base::storeLE32(bytes, QZComputePreferencesChecksum(bytes, size));
  }
  return QZWritePreferences(id, saved, buffer, size);
}

QZStatus QZGetPreferences(uint16_t id, bool saved, void* buffer, uint16_t size, bool withChecksum) {
  // Checked before reading, so a short request is refused without a read or a damage note.
  if (withChecksum && size < 4) return QZ_ERR_GENERAL;
  const QZStatus status = QZReadPreferences(id, saved, buffer, size);
  if (status != QZ_OK || !withChecksum) return status;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (base::loadLE32(bytes) == QZComputePreferencesChecksum(bytes, size)) return QZ_OK;
  // A block of the right size whose checksum does not match is noted as damage, like a wrong size.
  QZNotePreferencesDamage(id, saved);
  return QZ_ERR_GENERAL;
}

QZSystemPreferences& QZGetSystemPreferences() {
  // One shared instance, starting from the struct's defaults.
  static QZSystemPreferences preferences;
  return preferences;
}

QZStatus QZLoadSystemPreferences() {
  QZSystemPreferences& p = QZGetSystemPreferences();
  uint8_t unsaved[QZ_SYSTEM_UNSAVED_SIZE] = {};
  // The interval and state fields are taken only when the block has exactly 12 bytes and passes
  // unsavedBlockReads; otherwise all four go back to the defaults together.
  if (QZReadPreferences(QZ_SYSTEM_PREFERENCES_ID, false, unsaved, sizeof unsaved) == QZ_OK &&
      unsavedBlockReads(unsaved)) {
    p.idleInterval = static_cast<int16_t>(base::loadLE16(unsaved));
    p.tickInterval = static_cast<int16_t>(base::loadLE16(unsaved + 2));
    p.currentState = static_cast<int32_t>(base::loadLE32(unsaved + 4));
    p.requestedState = static_cast<int32_t>(base::loadLE32(unsaved + 8));
  } else {
    // A default-built value supplies the defaults, so they are kept only in the struct.
    const QZSystemPreferences defaults;
    p.idleInterval = defaults.idleInterval;
    p.tickInterval = defaults.tickInterval;
    p.currentState = defaults.currentState;
    p.requestedState = defaults.requestedState;
  }
  // Zero-filled, and a failed read leaves it that way: every field below then becomes 0 except the
  // sound mode.
  uint8_t block[QZ_SYSTEM_SAVED_SIZE] = {};
  const bool read = QZReadPreferences(QZ_SYSTEM_PREFERENCES_ID, true, block, sizeof block) == QZ_OK;
  // Only the sound mode tells a missing saved block apart from one that stores zeros.
  p.soundMode = read ? static_cast<int32_t>(base::loadLE32(block + kSoundModeOffset)) : kSoundModeUnknown;
  p.firstStartDone = block[kFirstStartOffset];
  p.volumesSet = block[kVolumesSetOffset];
  p.musicVolume = base::loadLE16(block + kMusicVolumeOffset);
  p.effectsVolume = base::loadLE16(block + kEffectsVolumeOffset);
  p.musicOff = block[kMusicOffOffset];
  p.effectsOff = block[kEffectsOffOffset];
  p.language = base::loadLE16(block + kLanguageOffset);
  p.orientation = base::loadLE16(block + kOrientationOffset);
  return QZ_OK;
}

QZStatus QZSaveSystemPreferences() {
  const QZSystemPreferences& p = QZGetSystemPreferences();
  uint8_t unsaved[QZ_SYSTEM_UNSAVED_SIZE] = {};
  // Packed in the layout QZLoadSystemPreferences and unsavedBlockReads expect; negative values go
  // in as their two's-complement bits.
  base::storeLE16(unsaved, static_cast<uint16_t>(p.idleInterval));
  base::storeLE16(unsaved + 2, static_cast<uint16_t>(p.tickInterval));
  base::storeLE32(unsaved + 4, static_cast<uint32_t>(p.currentState));
  base::storeLE32(unsaved + 8, static_cast<uint32_t>(p.requestedState));
  const QZStatus status = QZWritePreferences(QZ_SYSTEM_PREFERENCES_ID, false, unsaved, sizeof unsaved);
  // The saved block is written only after the unsaved one succeeded.
  if (status != QZ_OK) return status;
  // Zero-filled so the bytes between the fields are written as zeros.
  uint8_t block[QZ_SYSTEM_SAVED_SIZE] = {};
  base::storeLE32(block + kSoundModeOffset, static_cast<uint32_t>(p.soundMode));
  block[kFirstStartOffset] = p.firstStartDone;
  block[kVolumesSetOffset] = p.volumesSet;
  base::storeLE16(block + kMusicVolumeOffset, p.musicVolume);
  base::storeLE16(block + kEffectsVolumeOffset, p.effectsVolume);
  block[kMusicOffOffset] = p.musicOff;
  block[kEffectsOffOffset] = p.effectsOff;
  base::storeLE16(block + kLanguageOffset, p.language);
  base::storeLE16(block + kOrientationOffset, p.orientation);
  return QZWritePreferences(QZ_SYSTEM_PREFERENCES_ID, true, block, sizeof block);
}
