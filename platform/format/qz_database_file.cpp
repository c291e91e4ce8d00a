/*
 * Reads, repairs and writes database images: a fixed header, a directory with each entry's data
 * offset, a gap, then the entries' data packed in order. QZParseDatabase is strict, requiring
 * offsets that never fall, start no earlier than the directory's end and stay in the file; each
 * entry's size is the distance to the next offset. QZSalvageDatabase accepts damaged images,
 * guessing the entry count, dropping entries that point outside the data and reporting what it
 * lost. QZBuildDatabase writes the same layout, and the name helpers check and store names at one
 * byte per character.
 */
#include "qz_database_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace {

// Characters refused in database names.
bool isReservedCharacter(char16_t c) {
  switch (c) {
    case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
      return true;
    default:
      return false;
  }
}

// Fields in the same order QZParseDatabaseHeader reads them; the count is given apart from the
// header.
void writeHeader(const QZDatabaseHeader& h, uint16_t count, base::ByteWriter& w) {
  w.writeBytes(h.name, QZ_DB_NAME_SIZE);
  w.writeBE16(h.attributes);
  w.writeBE16(h.version);
  w.writeBE32(h.creationDate);
  w.writeBE32(h.modificationDate);
  w.writeBE32(h.backupDate);
  w.writeBE32(h.modificationNumber);
  w.writeBE32(0);  // application info: not carried over
  w.writeBE32(0);  // sort info: not carried over
  w.writeBE32(h.type);
  w.writeBE32(h.creator);
  w.writeBE32(h.uniqueIdSeed);
  w.writeBE32(h.nextEntryList);
  w.writeBE16(count);
}

// The directory entry at index i; the caller has checked that it lies within the bytes.
QZDatabaseEntry entryAt(const uint8_t* bytes, QZDatabaseKind kind, uint32_t i) {
  // Resource entries hold type, id and offset; other kinds hold the offset and four extra bytes.
  base::ByteReader r(bytes + QZ_DB_HEADER_SIZE + static_cast<size_t>(i) * QZEntrySize(kind), QZEntrySize(kind));
  QZDatabaseEntry e;
  if (kind == QZDatabaseKind::Resource) {
    e.type = r.readBE32();
    e.id = r.readBE16();
    e.offset = r.readBE32();
  } else {
    e.offset = r.readBE32();
    r.readBytes(e.extra, 4);
  }
  return e;
}

// Data begins after the header, the directory and the gap.
constexpr uint64_t dataStart(QZDatabaseKind kind, uint64_t count) {
  return QZ_DB_HEADER_SIZE + count * QZEntrySize(kind) + QZ_DB_GAP_SIZE;
}

}  // namespace

QZStatus QZParseDatabaseHeader(const uint8_t* p, size_t size, QZDatabaseHeader& h) {
  // Only the size is checked; every field is read big-endian in file order.
  if (p == nullptr || size < QZ_DB_HEADER_SIZE) return QZ_ERR_GENERAL;
  base::ByteReader r(p, QZ_DB_HEADER_SIZE);
  r.readBytes(h.name, QZ_DB_NAME_SIZE);
  h.attributes = r.readBE16();
  h.version = r.readBE16();
  h.creationDate = r.readBE32();
  h.modificationDate = r.readBE32();
  h.backupDate = r.readBE32();
  h.modificationNumber = r.readBE32();
  h.appInfoOffset = r.readBE32();
  h.sortInfoOffset = r.readBE32();
  h.type = r.readBE32();
  h.creator = r.readBE32();
  h.uniqueIdSeed = r.readBE32();
  h.nextEntryList = r.readBE32();
  h.count = r.readBE16();
  return QZ_OK;
}

QZStatus QZParseDatabase(const uint8_t* bytes, size_t available, uint64_t fileLength, QZDatabaseKind kind,
                         QZDatabaseHeader& header, std::vector<QZDatabaseEntry>& entries) {
  entries.clear();
  // Only the directory must lie in the available bytes; the data may lie beyond them, up to
  // fileLength.
  if (available > fileLength || QZParseDatabaseHeader(bytes, available, header) != QZ_OK) return QZ_ERR_GENERAL;
  const uint32_t entrySize = QZEntrySize(kind);
  const uint64_t directoryEnd = QZ_DB_HEADER_SIZE + static_cast<uint64_t>(header.count) * entrySize;
  // Offsets are 32-bit, so a longer file is refused; the directory and gap must fit in the file.
  if (fileLength > 0xFFFFFFFFu || directoryEnd > available || directoryEnd + QZ_DB_GAP_SIZE > fileLength) {
    return QZ_ERR_GENERAL;
  }
  const auto size = static_cast<uint32_t>(fileLength);
  entries.resize(header.count);
  for (uint32_t i = 0; i < header.count; ++i) {
    QZDatabaseEntry& e = entries[i];
    e = entryAt(bytes, kind, i);
    // The first offset may not lie inside the directory, and each later one may not fall below the
    // one before; equal offsets give an empty entry.
    const uint32_t floor = i == 0 ? static_cast<uint32_t>(directoryEnd) : entries[i - 1].offset;
    if (e.offset < floor || e.offset > size) {
      entries.clear();
      return QZ_ERR_GENERAL;
    }
  }
  for (uint32_t i = 0; i < header.count; ++i) {
    // The last entry runs to the end of the file.
    const uint32_t end = i + 1 < header.count ? entries[i + 1].offset : size;
    entries[i].size = end - entries[i].offset;
  }
  return QZ_OK;
}

namespace {

// The entry count: the stored one when the first entry's data starts right
// after it, else the one the first entry's offset gives, else as many of
// the stored entries as the file holds.
uint32_t salvageCount(const uint8_t* bytes, size_t size, QZDatabaseKind kind, uint16_t stored) {
  // Entries that could fit before the data if the data were empty.
  const uint32_t fits =
      size < dataStart(kind, 0) ? 0 : static_cast<uint32_t>((size - dataStart(kind, 0)) / QZEntrySize(kind));
  const bool storedFits = stored <= fits && (stored == 0 ? size == dataStart(kind, 0)
                                                          : entryAt(bytes, kind, 0).offset == dataStart(kind, stored));
  if (storedFits) return stored;
  if (fits > 0) {
    const uint64_t first = entryAt(bytes, kind, 0).offset;
    // The first offset must leave room for at least one entry and fall on an entry boundary: an
    // offset of dataStart(kind, 0) + 3 entry sizes gives 3.
    if (first >= dataStart(kind, 1) && (first - dataStart(kind, 0)) % QZEntrySize(kind) == 0) {
      const uint64_t count = (first - dataStart(kind, 0)) / QZEntrySize(kind);
      if (count <= fits && count <= QZ_DB_MAX_ENTRIES) return static_cast<uint32_t>(count);
    }
  }
  return std::min<uint32_t>(stored, fits);
}

}  // namespace

QZStatus QZSalvageDatabase(const uint8_t* bytes, size_t size, QZDatabaseKind kind, QZDatabaseHeader& header,
                           std::vector<QZDatabaseEntry>& entries, QZSalvage& salvage) {
  entries.clear();
  salvage = QZSalvage{};
  // Offsets are 32-bit, so a longer image is refused.
  if (size > 0xFFFFFFFFu || QZParseDatabaseHeader(bytes, size, header) != QZ_OK) return QZ_ERR_GENERAL;
  const uint32_t count = salvageCount(bytes, size, kind, header.count);
  const uint64_t start = dataStart(kind, count);
  // Intact needs the stored count, offsets that never fall, and a first offset at the start of the
  // data.
  bool intact = count == header.count && start <= size && (count > 0 || size == start);
  uint64_t previous = start;
  for (uint32_t i = 0; i < count; ++i) {
    const QZDatabaseEntry e = entryAt(bytes, kind, i);
    intact = intact && e.offset >= previous && (i > 0 || e.offset == start);
    previous = e.offset;
    // Entries pointing before the data or past the end are dropped; the rest keep directory order.
    if (e.offset >= start && e.offset <= size) entries.push_back(e);
  }
  salvage.dropped = count - static_cast<uint32_t>(entries.size());
  // Data that no entry names at all was left out with its entries.
  if (entries.empty() && size > start) salvage.dropped = std::max<uint32_t>(salvage.dropped, 1);
  salvage.intact = intact && salvage.dropped == 0;
  // Each entry runs to the nearest offset above its own; a later entry at
  // the same offset makes it empty.
  std::vector<uint32_t> order(entries.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so entries at the same offset keep directory order.
  std::stable_sort(order.begin(), order.end(),
                   [&entries](uint32_t a, uint32_t b) { return entries[a].offset < entries[b].offset; });
  for (size_t k = 0; k < order.size(); ++k) {
    const uint32_t end = k + 1 < order.size() ? entries[order[k + 1]].offset : static_cast<uint32_t>(size);
    entries[order[k]].size = end - entries[order[k]].offset;
  }
  return QZ_OK;
}

bool QZBuildDatabase(const QZDatabaseHeader& header, QZDatabaseKind kind, const std::vector<QZDatabaseItem>& items,
                     std::vector<uint8_t>& out) {
  // Sizes are summed in 64 bits, and an image over 32 bits is refused.
  if (items.size() > QZ_DB_MAX_ENTRIES) return false;
  const uint32_t entrySize = QZEntrySize(kind);
  uint64_t total = QZ_DB_HEADER_SIZE + items.size() * entrySize + QZ_DB_GAP_SIZE;
  for (const QZDatabaseItem& item : items) total += item.size;
  if (total > 0xFFFFFFFFu) return false;
  // Zero-filled, so the gap skipped below stays zero.
  out.assign(static_cast<size_t>(total), 0);
  base::ByteWriter w(out);
  writeHeader(header, static_cast<uint16_t>(items.size()), w);
  // Items are laid out in the order given, each offset the previous one plus its size.
  uint32_t offset = QZ_DB_HEADER_SIZE + static_cast<uint32_t>(items.size()) * entrySize + QZ_DB_GAP_SIZE;
  for (const QZDatabaseItem& item : items) {
    if (kind == QZDatabaseKind::Resource) {
      w.writeBE32(item.type);
      w.writeBE16(item.id);
      w.writeBE32(offset);
    } else {
      w.writeBE32(offset);
      w.writeBytes(item.extra, 4);
    }
    offset += item.size;
  }
  w.skip(QZ_DB_GAP_SIZE);
  for (const QZDatabaseItem& item : items) w.writeBytes(item.data, item.size);
  return w.ok();
}

bool QZIsValidDatabaseName(const char16_t* name) {
  if (name == nullptr || name[0] == 0) return false;
  size_t length = 0;
  bool onlyDots = true;
  for (; name[length] != 0; ++length) {
    const char16_t c = name[length];
    // A valid name is non-empty, shorter than QZ_DB_MAX_NAME, holds only 0x20..0x7E and 0xA0..0xFF
    // without reserved characters, and is not all dots.
    if (length >= QZ_DB_MAX_NAME || c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0xFF || isReservedCharacter(c)) {
      return false;
    }
    onlyDots = onlyDots && c == u'.';
  }
  return !onlyDots;
}

void QZStoreDatabaseName(const char16_t* name, uint8_t out[QZ_DB_NAME_SIZE]) {
  std::memset(out, 0, QZ_DB_NAME_SIZE);
  // Each character keeps its low byte; the copy stops at QZ_DB_MAX_NAME and the rest stays zero.
  for (uint32_t i = 0; i < QZ_DB_MAX_NAME && name[i] != 0; ++i) out[i] = static_cast<uint8_t>(name[i]);
}

bool QZDatabaseNameMatches(const uint8_t stored[QZ_DB_NAME_SIZE], const char16_t* name) {
  uint8_t wanted[QZ_DB_NAME_SIZE];
  // The name is converted the same way it is stored, then compared up to the stored terminator.
  QZStoreDatabaseName(name, wanted);
  for (uint32_t i = 0; i < QZ_DB_NAME_SIZE; ++i) {
    if (stored[i] != wanted[i]) return false;
    if (stored[i] == 0) return true;
  }
  return true;
}

std::unique_ptr<uint8_t[]> QZAllocateData(uint32_t size) {
  // A size of 0 still allocates one byte; nothrow gives null on failure, and the bytes start
  // zeroed.
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
}
