/*
 * Holds a resource database's entries in a std::list, found through a hash map from key(type, id)
 * to the entry's list iterator; those iterators stay valid while other entries are added or
 * removed. open either salvages the whole file, copying every entry's data into memory, or on
 * demand reads only the directory and loads each entry's bytes from its offset later. Entries
 * whose type and id are already present go to twins_, which readers can reach but save never
 * writes. save hands the entries to writeDatabaseFile in list order, and partial_ blocks it
 * whenever some data may be missing. freeAll returns the object to its closed state, so it can be
 * opened again.
 */
#include "qz_resource_database.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qz_file_access.h"

// An object destroyed while open saves as close does.
CQZResourceDatabaseWin32::~CQZResourceDatabaseWin32() {
  if (open_) close();
}

QZStatus CQZResourceDatabaseWin32::create(const char16_t* name, uint32_t creator, uint32_t type) {
  // Only the core writes the file; this object stays closed.
  return core_.createDatabaseFile(name, creator, type, QZDatabaseKind::Resource);
}

QZStatus CQZResourceDatabaseWin32::openNew(const char16_t* name, uint32_t creator, uint32_t type) {
  // QZ_ERR_NO_DATABASE also stands for an object that is already open.
  if (open_) return QZ_ERR_NO_DATABASE;
  std::u16string path;
  if (const QZStatus r = core_.prepareNewDatabase(name, creator, type, QZDatabaseKind::Resource, path, header_);
      r != QZ_OK) {
    return r;
  }
  path_ = std::move(path);
  // No entries are read, so the database counts as complete and whole, and save writes it as new.
  partial_ = false;
  whole_ = true;
  dropped_ = 0;
  open_ = true;
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::open(const char16_t* name, uint32_t creator, uint32_t type, bool onDemand,
                                        bool anyName) {
  if (open_) return QZ_ERR_NO_DATABASE;
  std::u16string path;
  // A header match is tried first; failing that, a whole read falls back to a file of that name
  // alone, while an on-demand open needs the match.
  const bool matches = core_.findDatabaseFile(name, creator, type, anyName, path) == QZ_OK;
  if (!matches && (onDemand || !core_.findFileByName(name, path))) return QZ_ERR_NO_DATABASE;
  QZStatus status = QZ_OK;
  if (onDemand) {
    std::vector<QZDatabaseEntry> entries;
    status = CQZCoreDatabaseWin32::readDatabaseFile(path, QZDatabaseKind::Resource, header_, entries, nullptr);
    // Without the file's bytes, readEntries keeps only offsets and sizes; each entry's data comes
    // later through load.
    if (status == QZ_OK) status = readEntries(entries, nullptr);
  } else {
    status = salvage(path);
  }
  if (status != QZ_OK) {
    // Drops whatever entries were read, so a failed open leaves the object closed.
    freeAll();
    return status;
  }
  if (!matches) {
    // The header is damaged: it is written back as the name asks.
    whole_ = false;
    // The header takes the requested name, creator and type, so the next save writes them back as
    // asked.
    QZStoreDatabaseName(name, header_.name);
    header_.creator = creator;
    header_.type = type;
  }
  path_ = std::move(path);
  // An on-demand database may lack entries' data, so save refuses it and close skips the write.
  partial_ = onDemand;
  open_ = true;
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::salvage(const std::u16string& path) {
  std::vector<uint8_t> bytes;
  std::vector<QZDatabaseEntry> entries;
  QZSalvage salvage;
  // A file that cannot be read or whose layout cannot be salvaged fails as not found.
  if (!QZFileReadAll(path, bytes) ||
      QZSalvageDatabase(bytes.data(), bytes.size(), QZDatabaseKind::Resource, header_, entries, salvage) != QZ_OK) {
    return QZ_ERR_NO_DATABASE;
  }
  whole_ = salvage.intact;
  // Clamped to 16 bits: 70000 dropped entries are counted as 65535.
  dropped_ = static_cast<uint16_t>(std::min<uint32_t>(salvage.dropped, 0xFFFF));
  return readEntries(entries, &bytes);
}

QZStatus CQZResourceDatabaseWin32::readEntries(const std::vector<QZDatabaseEntry>& entries,
                                               const std::vector<uint8_t>* wholeFile) {
  for (const QZDatabaseEntry& e : entries) {
    // Entries read from the file start unread, for countUnreadResources.
    Entry entry{e.type, e.id, e.size, e.offset, nullptr, false};
    if (wholeFile != nullptr) {
      entry.data = QZAllocateData(e.size);
      // A failed allocation stops the open; the caller then frees what was kept.
      if (!entry.data) return QZ_ERR_GENERAL;
      std::memcpy(entry.data.get(), wholeFile->data() + e.offset, e.size);
    }
    // Entries are unique by type and id: a later twin (a damaged id, or
    // written by some other tool) is kept aside for the readers that ask,
    // and never saved, so a remove and an add cannot save two of them.
    if (find(e.type, e.id) != nullptr) {
      // A twin makes the database not whole.
      whole_ = false;
      twins_.push_back(std::move(entry));
      continue;
    }
    entries_.push_back(std::move(entry));
    // The iterator points to the entry just appended at the back.
    index_.emplace(key(e.type, e.id), std::prev(entries_.end()));
  }
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::save() {
  // A partial database may hold entries without data, so it is never written.
  if (!open_ || partial_) return QZ_ERR_GENERAL;
  std::vector<QZDatabaseItem> items;
  items.reserve(entries_.size());
  for (const Entry& e : entries_) {
    QZDatabaseItem item;
    item.type = e.type;
    item.id = e.id;
    // The items point into the entries' buffers rather than copying them; twins are never passed.
    item.data = e.data.get();
    item.size = e.size;
    items.push_back(item);
  }
  return CQZCoreDatabaseWin32::writeDatabaseFile(path_, header_, QZDatabaseKind::Resource, items);
}

QZStatus CQZResourceDatabaseWin32::close() {
  if (!open_) return QZ_ERR_GENERAL;
  // The object is freed whatever the save returns.
  const QZStatus status = partial_ ? QZ_OK : save();
  freeAll();
  return status;
}

QZStatus CQZResourceDatabaseWin32::deleteDatabase() {
  if (!open_) return QZ_ERR_GENERAL;
  // The object is closed even when the delete fails.
  const bool deleted = QZFileDelete(path_);
  freeAll();
  return deleted ? QZ_OK : QZ_ERR_GENERAL;
}

QZStatus CQZResourceDatabaseWin32::discard() {
  if (!open_) return QZ_ERR_GENERAL;
  // Nothing is written; the file keeps its bytes.
  freeAll();
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::removeAllResources() {
  if (!open_ || partial_) return QZ_ERR_GENERAL;
  entries_.clear();
  index_.clear();
  // Twins go as well, so none can be reached after later adds.
  twins_.clear();
  return QZ_OK;
}

void CQZResourceDatabaseWin32::freeAll() {
  entries_.clear();
  twins_.clear();
  index_.clear();
  path_.clear();
  // The header and flags return to a closed object's defaults, so the next open starts clean.
  header_ = QZDatabaseHeader{};
  open_ = false;
  partial_ = false;
  whole_ = true;
  dropped_ = 0;
}

CQZResourceDatabaseWin32::Entry* CQZResourceDatabaseWin32::find(uint32_t type, uint16_t id) {
  const auto it = index_.find(key(type, id));
  // Twins are never found here, since the index holds only entries_.
  return it == index_.end() ? nullptr : &*it->second;
}

QZStatus CQZResourceDatabaseWin32::load(Entry& entry) {
  // Already in memory: nothing is read.
  if (entry.data) return QZ_OK;
  std::unique_ptr<uint8_t[]> data = QZAllocateData(entry.size);
  // Reads exactly size bytes at the entry's offset; on failure the entry stays unloaded and a
  // later call tries again.
  if (!data || !QZFileReadAt(path_, entry.offset, entry.size, data.get())) return QZ_ERR_GENERAL;
  entry.data = std::move(data);
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::addResource(uint32_t type, uint16_t id, uint32_t size, const void* data) {
  // Duplicates are refused, so the index keeps one entry per type and id.
  if (!open_ || find(type, id) != nullptr || entries_.size() >= QZ_DB_MAX_ENTRIES) return QZ_ERR_GENERAL;
  // Marked read, so an added entry never counts as unread.
  Entry entry{type, id, size, 0, QZAllocateData(size), true};
  if (!entry.data) return QZ_ERR_GENERAL;
  if (size > 0 && data != nullptr) std::memcpy(entry.data.get(), data, size);
  // Added at the front, so save hands it over before the entries read from the file.
  entries_.push_front(std::move(entry));
  index_.emplace(key(type, id), entries_.begin());
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::resizeResource(uint32_t type, uint16_t id, uint32_t size) {
  Entry* entry = find(type, id);
  // The entry is loaded first so its old bytes can be copied; the new buffer is made before the
  // old one is freed.
  if (entry == nullptr || load(*entry) != QZ_OK) return QZ_ERR_GENERAL;
  std::unique_ptr<uint8_t[]> data = QZAllocateData(size);
  if (!data) return QZ_ERR_GENERAL;
  // Copies the smaller of the two sizes: growing 8 bytes to 12 keeps all 8, shrinking to 4 keeps
  // the first 4.
  std::memcpy(data.get(), entry->data.get(), std::min(size, entry->size));
  entry->data = std::move(data);
  entry->size = size;
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::removeResource(uint32_t type, uint16_t id) {
  const auto it = index_.find(key(type, id));
  if (it == index_.end()) return QZ_ERR_GENERAL;
  // The list element is erased through the stored iterator before the map entry that holds it;
  // twins of the same type and id stay.
  entries_.erase(it->second);
  index_.erase(it);
  return QZ_OK;
}

uint8_t* CQZResourceDatabaseWin32::getResource(uint32_t type, uint16_t id) {
  // QZ_NO_ID is never looked up.
  if (id == QZ_NO_ID) return nullptr;
  Entry* entry = find(type, id);
  if (entry == nullptr || load(*entry) != QZ_OK) return nullptr;
  // Set only after a successful load.
  entry->read = true;
  return entry->data.get();
}

uint16_t CQZResourceDatabaseWin32::readResource(uint32_t type, uint16_t id, uint16_t maxBytes, void* dest) {
  Entry* entry = find(type, id);
  if (entry == nullptr) return 0;
  if (load(*entry) != QZ_OK) return 0xFFFF;
  entry->read = true;
  // A 300-byte entry read with maxBytes 200 copies 200 bytes and returns 200.
  const auto count = static_cast<uint16_t>(std::min<uint32_t>(entry->size, maxBytes));
  if (count > 0) std::memcpy(dest, entry->data.get(), count);
  return count;
}

uint16_t CQZResourceDatabaseWin32::getResourceSize(uint32_t type, uint16_t id) {
  return static_cast<uint16_t>(std::min<uint32_t>(getResourceLength(type, id), 0xFFFF));
}

std::vector<uint16_t> CQZResourceDatabaseWin32::getResourceIds(uint32_t type) {
  std::vector<uint16_t> ids;
  for (const Entry& entry : entries_) {
    // Only entries_ is searched; twins add no ids.
    if (entry.type == type) ids.push_back(entry.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

uint32_t CQZResourceDatabaseWin32::getResourceLength(uint32_t type, uint16_t id) {
  const Entry* entry = find(type, id);
  return entry == nullptr ? 0 : entry->size;
}

uint16_t CQZResourceDatabaseWin32::countUnreadResources() {
  // Counts entries_ only, cast to 16 bits.
  return static_cast<uint16_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.read; }));
}

uint8_t* CQZResourceDatabaseWin32::getResourceTwin(uint32_t type, uint16_t id, uint16_t n, uint32_t& size) {
  for (Entry& twin : twins_) {
    // n counts down over the matching twins: n 0 returns the first match, n 1 skips it and returns
    // the second.
    if (twin.type != type || twin.id != id || n-- > 0) continue;
    if (load(twin) != QZ_OK) return nullptr;
    size = twin.size;
    return twin.data.get();
  }
  return nullptr;
}

QZStatus CQZResourceDatabaseWin32::refitResource(uint32_t type, uint16_t id, uint32_t size) {
  Entry* entry = find(type, id);
  std::unique_ptr<uint8_t[]> data = QZAllocateData(size);
  // Reads size bytes at the entry's stored offset whatever the old size was; on any failure the
  // entry keeps its old data.
  if (entry == nullptr || !data || !QZFileReadAt(path_, entry->offset, size, data.get())) return QZ_ERR_GENERAL;
  entry->data = std::move(data);
  entry->size = size;
  // A refitted entry no longer matches the directory, so the database is marked not whole.
  whole_ = false;
  return QZ_OK;
}

std::vector<uint8_t> CQZResourceDatabaseWin32::readResourceReach(uint32_t type, uint16_t id) {
  const Entry* entry = find(type, id);
  std::vector<uint8_t> bytes;
  // The whole file is read again; an offset past its end gives an empty result, and an offset
  // equal to its length does too.
  if (entry == nullptr || !QZFileReadAll(path_, bytes) || entry->offset > bytes.size()) return {};
  bytes.erase(bytes.begin(), bytes.begin() + entry->offset);
  return bytes;
}

// Always -1.
QZStatus CQZResourceDatabaseWin32::releaseResource(uint32_t, uint16_t) { return QZ_ERR_GENERAL; }

QZStatus CQZResourceDatabaseWin32::loadResource(uint32_t type, uint16_t id) {
  Entry* entry = find(type, id);
  if (entry == nullptr) return QZ_ERR_NO_RESOURCE;
  return load(*entry);
}

QZStatus CQZResourceDatabaseWin32::unloadResource(uint32_t type, uint16_t id) {
  Entry* entry = find(type, id);
  if (entry == nullptr) return QZ_ERR_NO_RESOURCE;
  // Once the data is dropped, save would hand over a null buffer for this entry, so the database
  // becomes partial and is no longer written.
  partial_ = true;
  entry->data.reset();
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::loadAllResources() {
  const bool anyAbsent = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.data; });
  std::vector<uint8_t> bytes;
  // Nothing is read when every entry already has its data.
  if (!anyAbsent || !QZFileReadAll(path_, bytes)) return QZ_OK;
  for (Entry& e : entries_) {
    if (e.data) continue;
    // Summed in 64 bits so a large offset cannot wrap past the bounds check; an entry that ends
    // beyond the file stops the loop, leaving earlier entries loaded.
    if (static_cast<uint64_t>(e.offset) + e.size > bytes.size()) return QZ_ERR_GENERAL;
    e.data = QZAllocateData(e.size);
    if (!e.data) return QZ_ERR_GENERAL;
    std::memcpy(e.data.get(), bytes.data() + e.offset, e.size);
  }
  return QZ_OK;
}

QZStatus CQZResourceDatabaseWin32::unloadAllResources() {
  partial_ = true;
  // Partial from here on, as with unloadResource.
  for (Entry& e : entries_) e.data.reset();
  return QZ_OK;
}

// nothrow new, so running out of memory gives null instead of throwing.
CQZResourceDatabase* QZNewResourceDatabase() { return new (std::nothrow) CQZResourceDatabaseWin32(); }
