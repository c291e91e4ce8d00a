/*
 * Loads and saves a settings block in the platform's preferences store. The block is a 4-byte
 * checksum room followed by the settings, written either by serialiseSettings through a field walk
 * or by readCustom and writeCustom when getCustomSize is non-zero. blockSize measures the block,
 * with a counting stream in the walked case. load sets defaults first and keeps them on every
 * failure; save measures, fills a zeroed buffer and stores it.
 */
#include "qzf_preferences.h"

#include <memory>
#include <new>

#include "app_field_walk.h"
#include "qz_preferences.h"
#include "qzf_application.h"

namespace {

// The room at the front of every block for the store's checksum word.
constexpr uint16_t kPreferencesChecksumSize = 4;

std::unique_ptr<uint8_t[]> allocate(uint32_t size) {
  // Zero-filled; null rather than a throw when memory runs out.
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

// Walks the block: the checksum's room (the settings database keeps the
// checksum there), then the settings.
QZStatus walkBlock(CQZFPreferences& settings, SerialiseStream& stream) {
  // Written as 0; when reading, the stored word lands here and is dropped.
  uint32_t checksum = 0;
  CAppFieldWalk walk(stream);
  walk.u32(checksum).part([&settings, &stream] { return settings.serialiseSettings(stream); });
  return walk.status();
}

}  // namespace

CQZFPreferences::CQZFPreferences(CQZFObject* owner, uint16_t preferencesId, uint8_t saved)
    : CQZFObject(owner), saved_(saved), preferencesId_(preferencesId) {
  setKind(kKind, this);
}

QZStatus CQZFPreferences::blockSize(uint32_t& size) {
  const uint16_t custom = getCustomSize();
  if (custom != 0) {
    // A custom size of 20 gives a 24-byte block.
    size = custom + kPreferencesChecksumSize;
    return QZ_OK;
  }
  // A default stream only counts: its final position is the walked size.
  SerialiseStream counter;
  const QZStatus status = walkBlock(*this, counter);
  size = counter.position;
  return status;
}

QZStatus CQZFPreferences::load() {
  // 0 when nothing is stored.
  const uint16_t stored = QZGetPreferencesSize(preferencesId_, saved_ != 0);
  // Defaults come first, so every return below leaves usable settings.
  setDefaults();
  uint32_t expected = 0;
  const QZStatus counted = blockSize(expected);
  if (counted != QZ_OK) return CQZFApplication::report(this, "qzf_preferences", 40, counted);
  // A block of only the checksum room holds no settings and is refused too.
  if (stored != expected || stored <= kPreferencesChecksumSize) {
    // A block stored at another size is damaged; none at all is a first start.
    if (stored != 0) QZNotePreferencesDamage(preferencesId_, saved_ != 0);
    return QZ_ERR_SIZE_MISMATCH;
  }
  std::unique_ptr<uint8_t[]> buffer = allocate(stored);
  if (!buffer) return CQZFApplication::report(this, "qzf_preferences", 47, QZ_ERR_NO_MEMORY);
  if (QZGetPreferences(preferencesId_, saved_ != 0, buffer.get(), stored, true) != QZ_OK) {
    return QZ_ERR_SIZE_MISMATCH;
  }
  QZStatus status;
  if (getCustomSize() != 0) {
    // A 24-byte block hands 20 bytes after the checksum room to readCustom.
    const auto length = static_cast<uint16_t>(stored - kPreferencesChecksumSize);
    status = readCustom(length, buffer.get() + kPreferencesChecksumSize, length);
  } else {
    SerialiseStream reader{SERIALISE_READ_MEMORY, buffer.get(), stored, 0, nullptr};
    status = walkBlock(*this, reader);
  }
  // Half-read settings are replaced by the defaults.
  if (status < 0) {
    QZNotePreferencesDamage(preferencesId_, saved_ != 0);
    setDefaults();
    return QZ_ERR_SIZE_MISMATCH;
  }
  return QZ_OK;
}

QZStatus CQZFPreferences::save() {
  uint32_t length = 0;
  const QZStatus counted = blockSize(length);
  if (counted != QZ_OK) return counted;
  if (length <= kPreferencesChecksumSize) return QZ_ERR_SIZE_MISMATCH;
  // The store takes only 16-bit lengths.
  if (length > 0xFFFF) return QZ_ERR_OVERRUN;
  std::unique_ptr<uint8_t[]> buffer = allocate(length);
  if (!buffer) return CQZFApplication::report(this, "qzf_preferences", 108, QZ_ERR_NO_MEMORY);
  QZStatus status;
  if (getCustomSize() != 0) {
    status = writeCustom(buffer.get() + kPreferencesChecksumSize);
  } else {
    SerialiseStream writer{SERIALISE_WRITE_MEMORY, buffer.get(), static_cast<uint16_t>(length), 0, nullptr};
    status = walkBlock(*this, writer);
  }
  if (status < 0) return status;
  return QZSetPreferences(preferencesId_, saved_ != 0, buffer.get(), static_cast<uint16_t>(length), true);
}
