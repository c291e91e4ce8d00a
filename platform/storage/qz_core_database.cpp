/*
 * Finds, lists and creates database files across the numbered folder slots, and packs values into
 * byte buffers in big-endian order. Enumeration runs from findNextDatabase or findNextFile through
 * nextFile, which walks the slots in order and takes names from listFiles. Those three share the
 * cursor in slot_, listing_ and listingOpen_, so a walk must start with first set and must not be
 * interleaved with another walk. Lookups by name try each slot from 0 upward and stop at the first
 * that fits. New files are set up by prepareNewDatabase and written whole by writeDatabaseFile;
 * readDatabaseFile reads them back.
 */
#include "qz_core_database.h"

#include <cstring>

#include "base/byte_order.h"

namespace {

// Parses only the fixed-size header at offset 0. A file shorter than the header, an unreadable
// file and a header the parser rejects all give false, so callers treat each of them as no match.
bool readHeaderAt(const std::u16string& path, QZDatabaseHeader& header) {
  uint8_t bytes[QZ_DB_HEADER_SIZE];
  return QZFileReadAt(path, 0, QZ_DB_HEADER_SIZE, bytes) &&
         QZParseDatabaseHeader(bytes, sizeof bytes, header) == QZ_OK;
}

}  // namespace

// Resumes the walk where slot_ and the open listing left it. A slot with no folder or no further
// file moves slot_ on and forces a fresh listing of the next slot. Once every slot is spent the
// listing is closed, and later calls without first keep returning false because slot_ stays at the
// slot count.
bool CQZCoreDatabaseWin32::nextFile(bool first, std::u16string& file, std::u16string& path) {
  bool newListing = first;
  if (first || slot_ > QZ_FOLDER_SLOTS) {
    slot_ = 0;
    newListing = true;
  }
  while (slot_ < QZ_FOLDER_SLOTS) {
    if (listFiles(newListing, slot_, file) != QZ_OK) {
      ++slot_;
      newListing = true;
      continue;
    }
    newListing = false;
    // Listed names already end in ".pdb", so no extension is added. A name whose path is too long
    // is skipped, and the same slot's listing continues because newListing is now false.
    if (buildPath(path, file.c_str(), false, slot_, false)) return true;
  }
  listing_.close();
  listingOpen_ = false;
  return false;
}

QZStatus CQZCoreDatabaseWin32::findNextDatabase(uint32_t creator, uint32_t type, bool first,
                                                std::u16string& nameOut) {
  std::u16string file, path;
  // start is true only on the first pass, so one call can step over many non-matching files
  // without restarting the walk.
  for (bool start = first; nextFile(start, file, path); start = false) {
    QZDatabaseHeader header;
    if (!readHeaderAt(path, header) || header.creator != creator || header.type != type) continue;
    // Works on the file name as listed, not the name stored in the header: it drops the four
    // characters of ".pdb", then cuts the rest to QZ_DB_MAX_NAME characters.
    nameOut = file.substr(0, file.size() - 4).substr(0, QZ_DB_MAX_NAME);
    return QZ_OK;
  }
  return QZ_ERR_GENERAL;
}

QZStatus CQZCoreDatabaseWin32::findNextFile(bool first, std::u16string& nameOut) {
  std::u16string file, path;
  if (!nextFile(first, file, path)) return QZ_ERR_GENERAL;
  nameOut = file.substr(0, file.size() - 4);
  return QZ_OK;
}

bool CQZCoreDatabaseWin32::findFileByName(const char16_t* name, std::u16string& pathOut) {
  if (!QZIsValidDatabaseName(name)) return false;
  for (int slot = 0; slot < QZ_FOLDER_SLOTS; ++slot) {
    std::u16string path;
    // Only existence is checked, so a folder or an unreadable file with that name also counts as
    // found.
    if (!buildPath(path, name, true, slot, false) || !QZFileExists(path)) continue;
    pathOut = std::move(path);
    return true;
  }
  return false;
}

QZStatus CQZCoreDatabaseWin32::putChars(uint8_t* buffer, const char* text, uint32_t offset, uint32_t n) {
  std::memcpy(buffer + offset, text, n);
  return QZ_OK;
}

QZStatus CQZCoreDatabaseWin32::putText(uint8_t* buffer, const char16_t* text, uint32_t offset, uint32_t n) {
  // Keeps the low byte of each UTF-16 unit: u'A' (0x0041) becomes 0x41, and 0x0141 becomes 0x41
  // too.
  for (uint32_t i = 0; i < n; ++i) buffer[offset + i] = static_cast<uint8_t>(text[i]);
  return QZ_OK;
}

void CQZCoreDatabaseWin32::getChars(char* text, const uint8_t* buffer, uint32_t offset, uint32_t n) {
  std::memcpy(text, buffer + offset, n);
}

void CQZCoreDatabaseWin32::getText(char16_t* text, const uint8_t* buffer, uint32_t offset, uint32_t n) {
  // Widens each byte to a unit with a zero high byte, so only units up to 0xFF come back unchanged
  // from putText.
  for (uint32_t i = 0; i < n; ++i) text[i] = buffer[offset + i];
}

QZStatus CQZCoreDatabaseWin32::putBlock(uint8_t* buffer, uint32_t offset, const uint8_t* data, uint16_t n) {
  std::memcpy(buffer + offset, data, n);
  return QZ_OK;
}

void CQZCoreDatabaseWin32::getBlock(uint8_t* data, const uint8_t* buffer, uint32_t offset, uint16_t n) {
  std::memcpy(data, buffer + offset, n);
}

QZStatus CQZCoreDatabaseWin32::putU8(uint8_t* buffer, uint32_t offset, uint8_t value) {
  buffer[offset] = value;
  return QZ_OK;
}

uint8_t CQZCoreDatabaseWin32::getU8(const uint8_t* buffer, uint32_t offset) { return buffer[offset]; }

QZStatus CQZCoreDatabaseWin32::putU16(uint8_t* buffer, uint32_t offset, uint16_t value) {
  base::storeBE16(buffer + offset, value);
  return QZ_OK;
}

uint16_t CQZCoreDatabaseWin32::getU16(const uint8_t* buffer, uint32_t offset) { return base::loadBE16(buffer + offset); }

QZStatus CQZCoreDatabaseWin32::putU32(uint8_t* buffer, uint32_t offset, uint32_t value) {
  base::storeBE32(buffer + offset, value);
  return QZ_OK;
}

uint32_t CQZCoreDatabaseWin32::getU32(const uint8_t* buffer, uint32_t offset) { return base::loadBE32(buffer + offset); }

// Writes the high half first, so 0x0102030405060708 lands as bytes 01 02 03 04 05 06 07 08 from
// offset.
QZStatus CQZCoreDatabaseWin32::putU64(uint8_t* buffer, uint32_t offset, uint64_t value) {
  base::storeBE32(buffer + offset, static_cast<uint32_t>(value >> 32));
  base::storeBE32(buffer + offset + 4, static_cast<uint32_t>(value));
  return QZ_OK;
}

uint64_t CQZCoreDatabaseWin32::getU64(const uint8_t* buffer, uint32_t offset) {
  return (static_cast<uint64_t>(base::loadBE32(buffer + offset)) << 32) | base::loadBE32(buffer + offset + 4);
}

bool CQZCoreDatabaseWin32::buildPath(std::u16string& pathOut, const char16_t* name, bool addExtension, int slot,
                                     bool createFolders) {
  std::u16string folder;
  if (!QZGetDatabaseFolder(slot, folder)) return false;
  std::u16string path = folder + u"\\" + name;
  if (addExtension) path += u".pdb";
  // The length is checked before any folder is created, so an overlong path leaves no folders
  // behind.
  if (path.size() > QZ_MAX_PATH_CHARS) return false;
  if (createFolders && !QZFileCreateFolders(folder)) return false;
  pathOut = std::move(path);
  return true;
}

QZStatus CQZCoreDatabaseWin32::listFiles(bool first, int slot, std::u16string& nameOut) {
  // Reopens the listing when first is set or an earlier start failed; otherwise the current
  // listing continues and slot is ignored.
  if (first || !listingOpen_) {
    listing_.close();
    std::u16string folder;
    listingOpen_ = QZGetDatabaseFolder(slot, folder) && listing_.start(folder);
    if (!listingOpen_) return QZ_ERR_GENERAL;
  }
  return listing_.next(nameOut) ? QZ_OK : QZ_ERR_GENERAL;
}

QZStatus CQZCoreDatabaseWin32::findDatabaseFile(const char16_t* name, uint32_t creator, uint32_t type, bool anyName,
                                                std::u16string& pathOut) {
  if (!QZIsValidDatabaseName(name)) return QZ_ERR_NO_DATABASE;
  // A file of this name in an earlier slot with another creator, type or stored name does not hide
  // a match in a later slot.
  for (int slot = 0; slot < QZ_FOLDER_SLOTS; ++slot) {
    std::u16string path;
    QZDatabaseHeader header;
    if (!buildPath(path, name, true, slot, false) || !readHeaderAt(path, header)) continue;
    if (header.creator != creator || header.type != type) continue;
    if (!anyName && !QZDatabaseNameMatches(header.name, name)) continue;
    pathOut = std::move(path);
    return QZ_OK;
  }
  return QZ_ERR_NO_DATABASE;
}

QZStatus CQZCoreDatabaseWin32::prepareNewDatabase(const char16_t* name, uint32_t creator, uint32_t type,
                                                  QZDatabaseKind kind, std::u16string& pathOut,
                                                  QZDatabaseHeader& headerOut) {
  if (!QZIsValidDatabaseName(name)) return QZ_ERR_GENERAL;
  // Slot 0 is tried first. The last slot is tried only when slot 0 gives no folder, an overlong
  // path or folders that cannot be made.
  if (!buildPath(pathOut, name, true, 0, true) && !buildPath(pathOut, name, true, QZ_FOLDER_SLOTS - 1, true)) {
    return QZ_ERR_GENERAL;
  }
  // Reset so that every header field not set below keeps its value-initialised state.
  headerOut = QZDatabaseHeader{};
  QZStoreDatabaseName(name, headerOut.name);
  headerOut.attributes = kind == QZDatabaseKind::Resource ? QZ_DB_ATTRIBUTES_RESOURCE : QZ_DB_ATTRIBUTES_RECORD;
  headerOut.type = type;
  headerOut.creator = creator;
  return QZ_OK;
}

QZStatus CQZCoreDatabaseWin32::createDatabaseFile(const char16_t* name, uint32_t creator, uint32_t type,
                                                  QZDatabaseKind kind) {
  std::u16string path;
  QZDatabaseHeader header;
  if (const QZStatus r = prepareNewDatabase(name, creator, type, kind, path, header); r != QZ_OK) return r;
  // An empty item list gives a database with no records or resources.
  return writeDatabaseFile(path, header, kind, {});
}

QZStatus CQZCoreDatabaseWin32::writeDatabaseFile(const std::u16string& path, const QZDatabaseHeader& header,
                                                 QZDatabaseKind kind, const std::vector<QZDatabaseItem>& items) {
  std::vector<uint8_t> bytes;
  if (!QZBuildDatabase(header, kind, items, bytes)) return QZ_ERR_GENERAL;
  // A file that holds these bytes already is left as it is.
  std::vector<uint8_t> stored;
  // When the existing file cannot be read, the comparison is skipped and the file is replaced.
  if (QZFileReadAll(path, stored) && stored == bytes) return QZ_OK;
  return QZFileReplace(path, bytes) ? QZ_OK : QZ_ERR_GENERAL;
}

QZStatus CQZCoreDatabaseWin32::readDatabaseFile(const std::u16string& path, QZDatabaseKind kind,
                                                QZDatabaseHeader& header, std::vector<QZDatabaseEntry>& entries,
                                                std::vector<uint8_t>* wholeFile) {
  if (wholeFile != nullptr) {
    if (!QZFileReadAll(path, *wholeFile) || wholeFile->size() < QZ_DB_HEADER_SIZE) return QZ_ERR_NO_DATABASE;
    return QZParseDatabase(wholeFile->data(), wholeFile->size(), wholeFile->size(), kind, header, entries);
  }
  uint64_t length = 0;
  if (!readHeaderAt(path, header) || !QZFileLength(path, length)) return QZ_ERR_NO_DATABASE;
  // Computed in 64 bits so that a large count cannot wrap before it is compared with the file
  // length. With a count of 3, the directory ends after the header plus three entries, and a file
  // shorter than that is rejected as a bad layout.
  const uint64_t directoryEnd = QZ_DB_HEADER_SIZE + static_cast<uint64_t>(header.count) * QZEntrySize(kind);
  if (directoryEnd > length) return QZ_ERR_GENERAL;
  std::vector<uint8_t> directory(static_cast<size_t>(directoryEnd));
  if (!QZFileReadAt(path, 0, static_cast<uint32_t>(directoryEnd), directory.data())) return QZ_ERR_GENERAL;
  // Only the header and directory are in memory, so the real file length is passed separately for
  // the parser to check entries against.
  return QZParseDatabase(directory.data(), directory.size(), length, kind, header, entries);
}
