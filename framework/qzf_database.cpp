/*
 * This file wraps a core accessor object (core_) and an owned resource or record database
 * (database_). Each call forwards when the object exists. Otherwise it returns QZ_ERR_NO_MEMORY,
 * 0, nullptr or an empty list, so no call goes through a null pointer. The resource side adds
 * checksummed reads. A resource whose leading big-endian 32-bit checksum fails over its whole
 * length is cut back to the shortest length at which the checksum holds. That length is searched
 * in the bytes readResourceReach returns. getChecksummedRecords gathers a resource's passing
 * twins, with the named resource last.
 */
#include "qzf_database.h"

#include <algorithm>
#include <vector>

#include "base/byte_order.h"
#include "qz_preferences.h"

// --- Byte accessors ----------------------------------------------------------

QZStatus CQZFDatabase::putChars(uint8_t* buffer, const char* text, uint32_t offset, uint32_t n) {
  // Without a core object, writes report QZ_ERR_NO_MEMORY and reads return 0 or leave the
  // destination as it was.
  return core_ ? core_->putChars(buffer, text, offset, n) : QZ_ERR_NO_MEMORY;
}

QZStatus CQZFDatabase::putText(uint8_t* buffer, const char16_t* text, uint32_t offset, uint32_t n) {
  return core_ ? core_->putText(buffer, text, offset, n) : QZ_ERR_NO_MEMORY;
}

void CQZFDatabase::getChars(char* text, const uint8_t* buffer, uint32_t offset, uint32_t n) {
  if (core_) core_->getChars(text, buffer, offset, n);
}

void CQZFDatabase::getText(char16_t* text, const uint8_t* buffer, uint32_t offset, uint32_t n) {
  if (core_) core_->getText(text, buffer, offset, n);
}

QZStatus CQZFDatabase::putBlock(uint8_t* buffer, uint32_t offset, const uint8_t* data, uint16_t n) {
  return core_ ? core_->putBlock(buffer, offset, data, n) : QZ_ERR_NO_MEMORY;
}

void CQZFDatabase::getBlock(uint8_t* data, const uint8_t* buffer, uint32_t offset, uint16_t n) {
  if (core_) core_->getBlock(data, buffer, offset, n);
}

QZStatus CQZFDatabase::putU8(uint8_t* buffer, uint32_t offset, uint8_t value) {
  return core_ ? core_->putU8(buffer, offset, value) : QZ_ERR_NO_MEMORY;
}

uint8_t CQZFDatabase::getU8(const uint8_t* buffer, uint32_t offset) { return core_ ? core_->getU8(buffer, offset) : 0; }

QZStatus CQZFDatabase::putU16(uint8_t* buffer, uint32_t offset, uint16_t value) {
  return core_ ? core_->putU16(buffer, offset, value) : QZ_ERR_NO_MEMORY;
}

uint16_t CQZFDatabase::getU16(const uint8_t* buffer, uint32_t offset) {
  return core_ ? core_->getU16(buffer, offset) : 0;
}

QZStatus CQZFDatabase::putU32(uint8_t* buffer, uint32_t offset, uint32_t value) {
  return core_ ? core_->putU32(buffer, offset, value) : QZ_ERR_NO_MEMORY;
}

uint32_t CQZFDatabase::getU32(const uint8_t* buffer, uint32_t offset) {
  return core_ ? core_->getU32(buffer, offset) : 0;
}

QZStatus CQZFDatabase::putU64(uint8_t* buffer, uint32_t offset, uint64_t value) {
  return core_ ? core_->putU64(buffer, offset, value) : QZ_ERR_NO_MEMORY;
}

uint64_t CQZFDatabase::getU64(const uint8_t* buffer, uint32_t offset) {
  return core_ ? core_->getU64(buffer, offset) : 0;
}

// --- Resource database --------------------------------------------------------

CQZFRsrcDatabase::CQZFRsrcDatabase() : CQZFOwnedDatabase(QZNewResourceDatabase()) {}

QZStatus CQZFRsrcDatabase::open(const char16_t* name, uint32_t creator, uint32_t type, bool anyName) {
  return database_ ? database_->open(name, creator, type, false, anyName) : QZ_ERR_NO_MEMORY;
}

QZStatus CQZFRsrcDatabase::addResource(uint32_t type, uint16_t id, uint32_t size, const void* data) {
  return database_ ? database_->addResource(type, id, size, data) : QZ_ERR_NO_MEMORY;
}

QZStatus CQZFRsrcDatabase::resizeResource(uint32_t type, uint16_t id, uint32_t size) {
  return database_ ? database_->resizeResource(type, id, size) : QZ_ERR_NO_MEMORY;
}

QZStatus CQZFRsrcDatabase::removeResource(uint32_t type, uint16_t id) {
  return database_ ? database_->removeResource(type, id) : QZ_ERR_NO_MEMORY;
}

QZStatus CQZFRsrcDatabase::removeAllResources() {
  return database_ ? database_->removeAllResources() : QZ_ERR_NO_MEMORY;
}

uint8_t* CQZFRsrcDatabase::getResource(uint32_t type, uint16_t id) {
  return database_ ? database_->getResource(type, id) : nullptr;
}

uint16_t CQZFRsrcDatabase::getResourceSize(uint32_t type, uint16_t id) {
  return database_ ? database_->getResourceSize(type, id) : 0;
}

std::vector<uint16_t> CQZFRsrcDatabase::getResourceIds(uint32_t type) {
  return database_ ? database_->getResourceIds(type) : std::vector<uint16_t>{};
}

namespace {

// The checksum field is a record's first 4 bytes; a shorter record can never check.
constexpr uint32_t kDatabaseChecksumSize = 4;

bool checks(const uint8_t* record, uint32_t size) {
  return size >= kDatabaseChecksumSize && base::loadBE32(record) == QZComputePreferencesChecksum(record, size);
}

// The first length of bytes, up to 65,535, whose checksum holds; 0 for none.
uint32_t checkedLength(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kDatabaseChecksumSize) return 0;
  const uint32_t stored = base::loadBE32(bytes.data());
  // Lengths past 65,535 are never tried, since sizes are passed on as 16 bits.
  const auto limit = static_cast<uint32_t>(std::min<size_t>(bytes.size(), 0xFFFF));
  // The running sum is kept with the mask removed. It starts from the 4-byte header's checksum,
  // and the mask is put back only to compare.
  uint32_t sum = QZComputePreferencesChecksum(bytes.data(), kDatabaseChecksumSize) ^ kQZChecksumMask;
  // Lengths are tried from 4 up to limit, so the shortest prefix that checks wins. Each step
  // extends the sum by one byte instead of recomputing it.
  for (uint32_t length = kDatabaseChecksumSize;; ++length) {
    if ((sum ^ kQZChecksumMask) == stored) return length;
    // limit has just been tested and bytes[limit] may lie past the end, so the search stops.
    if (length == limit) return 0;
    // Unsigned 32-bit and wrapping. Example: byte 0x10 at index 4 adds (0x10^4^0xA5)*31+4 =
    // 177*31+4 = 5491.
    sum += ((bytes[length] ^ length ^ 0xA5u) * 31u) + length;
  }
}

}  // namespace

uint8_t* CQZFRsrcDatabase::getChecksummedResource(uint32_t type, uint16_t id, uint16_t& sizeOut) {
  // Cleared first, so every nullptr return leaves a size of 0.
  sizeOut = 0;
  if (!database_) return nullptr;
  const uint32_t length = database_->getResourceLength(type, id);
  // A length of 0, or one beyond 16 bits, skips the fast path and goes straight to the search.
  uint8_t* bytes = length > 0 && length <= 0xFFFF ? database_->getResource(type, id) : nullptr;
  if (bytes && checks(bytes, length)) {
    sizeOut = static_cast<uint16_t>(length);
    return bytes;
  }
  // The resource is refitted to the shortest length that checks, then fetched again rather than
  // reusing the earlier pointer.
  const std::vector<uint8_t> reach = database_->readResourceReach(type, id);
  const uint32_t fitted = checkedLength(reach);
  if (fitted == 0 || database_->refitResource(type, id, fitted) != QZ_OK) return nullptr;
  sizeOut = static_cast<uint16_t>(fitted);
  return database_->getResource(type, id);
}

std::vector<CQZFRsrcDatabase::Record> CQZFRsrcDatabase::getChecksummedRecords(uint32_t type, uint16_t id) {
  std::vector<Record> records;
  if (!database_) return records;
  uint32_t size = 0;
  // Twins are numbered from 0 until getResourceTwin returns null; size is whatever that call
  // leaves in it.
  for (uint16_t n = 0; uint8_t* twin = database_->getResourceTwin(type, id, n, size); ++n) {
    // Each passing twin goes to the front, so twins come out in reverse numbering. Failing or
    // over-long twins are dropped.
    if (size <= 0xFFFF && checks(twin, size)) records.insert(records.begin(), {twin, static_cast<uint16_t>(size)});
  }
  uint16_t named = 0;
  // The named resource is added only if a checksum holds for it, possibly after refitting.
  if (uint8_t* bytes = getChecksummedResource(type, id, named)) records.push_back({bytes, named});
  return records;
}

QZStatus CQZFRsrcDatabase::releaseResource(uint32_t type, uint16_t id) {
  return database_ ? database_->releaseResource(type, id) : QZ_ERR_NO_MEMORY;
}

// A missing database counts as not whole, and the counts below are 0.
bool CQZFRsrcDatabase::isWhole() { return database_ && database_->isWhole(); }

uint16_t CQZFRsrcDatabase::countDroppedResources() { return database_ ? database_->countDroppedResources() : 0; }

uint16_t CQZFRsrcDatabase::countUnreadResources() { return database_ ? database_->countUnreadResources() : 0; }

// --- Record database ----------------------------------------------------------

CQZFRecDatabase::CQZFRecDatabase() : CQZFOwnedDatabase(QZNewRecordDatabase()) {}

QZStatus CQZFRecDatabase::open(const char16_t* name, uint32_t creator, uint32_t type, bool anyName) {
  return database_ ? database_->open(name, creator, type, anyName) : QZ_ERR_NO_MEMORY;
}

uint16_t CQZFRecDatabase::getRecordCount() { return database_ ? database_->getRecordCount() : 0; }

uint8_t* CQZFRecDatabase::getRecord(uint16_t index) { return database_ ? database_->getRecord(index) : nullptr; }

uint16_t CQZFRecDatabase::getRecordSize(uint16_t index) { return database_ ? database_->getRecordSize(index) : 0; }

// indexOut is left untouched when there is no database.
uint8_t* CQZFRecDatabase::appendRecord(uint32_t size, uint16_t& indexOut) {
  return database_ ? database_->appendRecord(size, indexOut) : nullptr;
}

QZStatus CQZFRecDatabase::releaseRecord(uint16_t index) {
  return database_ ? database_->releaseRecord(index) : QZ_ERR_NO_MEMORY;
}
