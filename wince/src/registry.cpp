// The registry calls over the tree of registry_store.h, saved to the device
// root after every change.
#include "wince/registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/damaged_copy.h"
#include "base/whole_file.h"
#include "registry_journal.h"
#include "registry_store.h"
#include "system_handles.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/system.h"
#include "wince/text.h"

namespace fs = std::filesystem;
using wince::detail::foldName;
using wince::detail::RegistryKey;
using wince::detail::RegistryValue;

namespace {

constexpr uintmax_t kMaxFileSize = 64u << 20;
// A commit goes to the journal (registry_journal.h) when the file is at
// least journalFrom() bytes, its record at most a kRecordShare-th of the
// file, and the journal stays within a kJournalShare-th of it; otherwise the
// file is written whole, taking the journal in.
constexpr size_t kRecordShare = 8;
constexpr size_t kJournalShare = 2;

// 64 KiB, or WINCE_REGISTRY_JOURNAL_FROM bytes (for the tests).
size_t journalFrom() {
  static const size_t from = [] {
    const char* text = std::getenv("WINCE_REGISTRY_JOURNAL_FROM");
    char* end = nullptr;
    const unsigned long long value = text ? std::strtoull(text, &end, 10) : 0;
    return text && *text && *end == 0 ? static_cast<size_t>(value) : size_t{64} << 10;
  }();
  return from;
}

// An open key: its root and the folded names below it.
struct OpenKey {
  size_t root;
  std::vector<std::u16string> path;
};

// What a file under the root was when the registry last read or wrote it:
// another writer's file shows by its inode, size or time.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static FileIdentity of(const fs::path& path) {
    struct stat info {};
    FileIdentity id;
    if (::stat(path.c_str(), &info) != 0) return id;
    id = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return id;
  }
  bool operator==(const FileIdentity& o) const {
    return exists == o.exists && (!exists || (device == o.device && inode == o.inode && size == o.size &&
                                              modified.tv_sec == o.modified.tv_sec &&
                                              modified.tv_nsec == o.modified.tv_nsec));
  }
};

struct Registry {
  std::recursive_mutex mutex;
  bool loaded = false;
  wince::detail::RegistryTree tree;
  std::map<HKEY, OpenKey> handles;
  // A damaged file stays where it is until a copy of it is kept aside: till
  // then nothing is written over it. A file that could not be read at all
  // is set aside whole (moved to the copy's name).
  bool copyPending = false;
  bool unread = false;
  std::string damagedText;
  // A journal that could not be taken in whole stays until a copy of it is
  // kept aside.
  bool journalCopyPending = false;
  std::string journalText;
  bool damageToTell = false;
  wince::RegistryDamage damage;
  // The file or its journal failed to read twice: nothing is written, and
  // the start cannot go on (loadRegistry).
  bool readFailed = false;
  std::string readError;
  // Open batches (RegistryBatch), and the tree as it was before the first
  // change of the outermost one.
  int batches = 0;
  std::optional<wince::detail::RegistryTree> batchBefore;
  // The journal: the file as last read or written whole (its size, 0 while
  // the next commit must write it whole; the journal's first line for it;
  // what it was on the disk), the journal's own size (0: none yet; its
  // first line is made when it starts) and its records.
  size_t fileSize = 0;
  std::string journalHeader;
  FileIdentity file;
  size_t journalSize = 0;
  uint64_t journalRecords = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

// How reading a file went: read whole; no file there; something that can
// never be read as one (a folder, a pipe, a file past the limit); or reads
// that failed twice (the storage failing: no damage).
enum class ReadOutcome { Read, Missing, NoFile, Failed };

ReadOutcome readTwice(const fs::path& path, std::string* text, std::string* why) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (base::readWholeFile(path, kMaxFileSize, *text, *why)) return ReadOutcome::Read;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return ReadOutcome::Missing;
    if (error) continue;
    if (base::notAFile(status) || fs::file_size(path, error) > kMaxFileSize) return ReadOutcome::NoFile;
  }
  return ReadOutcome::Failed;
}

bool readWhole(const fs::path& path, std::string* text) {
  std::string error;
  return base::readWholeFile(path, kMaxFileSize, *text, error);
}

// Keeps `file` aside as "<file>.damaged.N", the first N free: moved there
// whole when `move`, else a copy of `bytes` (none when the newest copy holds
// them already, as after a start killed before the file was written again).
// The copy's path; empty when it could not be made.
fs::path keepAside(const fs::path& file, bool move, std::string_view bytes = {}) {
  const auto copyName = [&file](int n) { return fs::path(file.string() + base::damagedCopySuffix(n)); };
  std::set<int> taken;
  std::error_code error;
  const std::string fileName = file.filename().string();
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (const int n = base::damagedCopyNumber(std::string_view(fileName), std::string_view(name))) taken.insert(n);
  }
  const base::DamagedCopy choice = base::chooseDamagedCopy(taken, [&](int n) {
    std::string copy;
    return !move && readWhole(copyName(n), &copy) && copy == bytes;
  });
  if (choice.number == 0) return {};
  const fs::path copy = copyName(choice.number);
  if (move) {
    fs::rename(file, copy, error);
    if (error) return {};
  } else if (!choice.alreadyKept && !wince::writeFileAtomically(copy, bytes.data(), bytes.size())) {
    return {};
  }
  return copy;
}

void tell(Registry& r) { r.damageToTell = true; }

// Keeps a copy of the damaged file aside, or moves aside a file that could
// not be read; false while that cannot be done.
bool keepDamagedCopy(Registry& r) {
  if (!r.copyPending) return true;
  const fs::path file = wince::registryFilePath();
  const fs::path copy = keepAside(file, r.unread, r.damagedText);
  if (copy.empty()) return false;
  r.copyPending = false;
  r.damagedText.clear();
  r.damage.copy = wince::devicePath(copy);
  std::fprintf(stderr, "registry: %s %s is kept as %s\n", r.unread ? "the unreadable" : "a copy of the damaged",
               file.c_str(), copy.c_str());
  return true;
}

// Keeps a copy of a journal that was not taken in whole; false while that
// cannot be done (then the journal stays where it is).
bool keepJournalCopy(Registry& r) {
  if (!r.journalCopyPending) return true;
  const fs::path copy = keepAside(wince::registryJournalPath(), false, r.journalText);
  if (copy.empty()) return false;
  r.journalCopyPending = false;
  r.journalText.clear();
  r.damage.journalCopy = wince::devicePath(copy);
  std::fprintf(stderr, "registry: %u saved change(s) of %s were not taken in; it is kept as %s\n",
               static_cast<unsigned>(r.damage.journalLost), wince::registryJournalPath().c_str(), copy.c_str());
  return true;
}

// True when something other than a regular file (or a link to one) stands
// at `path`.
bool noFileAt(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  return status.type() != fs::file_type::not_found && !fs::is_regular_file(status) &&
         (!fs::is_symlink(status) || base::notAFile(fs::status(path, error)));
}

// Something that is no regular file (a folder, say) where the registry
// keeps a file is moved aside as "<name>.damaged.N", named, and the program
// told; false when it is there still.
bool clearTheWay(Registry& r, const fs::path& path) {
  if (!noFileAt(path)) return true;
  const fs::path moved = keepAside(path, true);
  if (moved.empty()) return false;
  std::fprintf(stderr, "registry: %s was no file and is moved to %s\n", path.c_str(), moved.c_str());
  r.damage.inTheWay = wince::devicePath(path);
  r.damage.movedTo = wince::devicePath(moved);
  tell(r);
  return true;
}

// The file as last written whole, or read, holds `text`: the journal
// starts anew. Without text the next commit writes the file whole.
void followFile(Registry& r, const std::string* text) {
  r.fileSize = text ? text->size() : 0;
  r.journalHeader = text ? wince::detail::journalHeader(*text) : std::string();
  r.file = FileIdentity::of(wince::registryFilePath());
  r.journalSize = 0;
  r.journalRecords = 0;
}

// When another writer changed the file since the registry read or wrote
// it, that writer's file is kept aside before this one's is written over
// it, and the program told; false while the copy cannot be made.
bool keepOtherWritersFile(Registry& r) {
  const fs::path path = wince::registryFilePath();
  const FileIdentity now = FileIdentity::of(path);
  if (now == r.file || !now.exists) return true;
  if (noFileAt(path)) return clearTheWay(r, path);
  std::string other;
  if (!readWhole(path, &other)) return false;
  const fs::path copy = keepAside(path, false, other);
  if (copy.empty()) return false;
  std::fprintf(stderr, "registry: %s was changed by another writer; that file is kept as %s\n", path.c_str(),
               copy.c_str());
  r.damage.otherWriter = wince::devicePath(copy);
  tell(r);
  return true;
}

// Writes the whole file, which takes in the journal; false when it could
// not (then the next commit tries again).
bool writeWhole(Registry& r) {
  const fs::path path = wince::registryFilePath();
  const std::string text = wince::detail::writeRegistryText(r.tree);
  const fs::path journal = wince::registryJournalPath();
  if (r.readFailed || !keepDamagedCopy(r) || !keepOtherWritersFile(r) ||
      !clearTheWay(r, wince::temporaryFileFor(path)) || !clearTheWay(r, journal) ||
      !clearTheWay(r, wince::temporaryFileFor(journal)) || !wince::writeFileAtomically(path, text.data(), text.size())) {
    r.fileSize = 0;
    return false;
  }
  followFile(r, &text);
  std::error_code ignored;
  if (keepJournalCopy(r)) fs::remove(journal, ignored);
  return true;
}

// The file or its journal could not be read, twice: nothing is written,
// and the program is not to go on (loadRegistry).
void cannotRead(Registry& r, const std::string& why) {
  std::fprintf(stderr, "registry: %s; nothing of the registry is changed\n", why.c_str());
  r.readFailed = true;
  r.readError = why;
}

// A journal whose `lost` records were not taken in is copied aside before
// the file is written whole (writeWhole), and the program told.
void setJournalAside(Registry& r, const std::string& journal, size_t lost) {
  r.damage.journalLost = static_cast<DWORD>(lost);
  r.journalText = journal;
  r.journalCopyPending = lost > 0;
  if (r.journalCopyPending) tell(r);
}

// The records of a journal beside a file that could not be read or is
// gone: none of them can be taken in.
size_t recordsOf(const std::string& journal) {
  wince::detail::RegistryTree none;
  return wince::detail::replayJournal(journal, "", "", none).lost;
}

// Replays the journal onto the tree read from the file of `text` (left out
// when the file lost lines: the records follow the file as it was). A
// journal not taken in whole is kept aside, and the program told.
void takeInJournal(Registry& r, const std::string& journal, const std::string& text, bool damaged) {
  const std::string sameTree = damaged ? std::string() : wince::detail::writeRegistryText(r.tree);
  const wince::detail::JournalReplay replay =
      wince::detail::replayJournal(journal, damaged ? std::string_view() : std::string_view(text), sameTree, r.tree);
  setJournalAside(r, journal, replay.lost);
}

// Reads the file, keeping every sound key and value, and the changes that
// the journal holds for it. When anything was left out, a copy of the file
// (or of the journal) is kept aside, the file is written again with what
// was kept, and the program may ask what was lost (takeRegistryDamage). A
// read that fails twice leaves every file as it is (cannotRead).
void load(Registry& r) {
  r.loaded = true;
  r.tree = {};
  followFile(r, nullptr);
  const fs::path path = wince::registryFilePath();
  const fs::path journalPath = wince::registryJournalPath();
  std::string text, why, journal, journalWhy;
  const ReadOutcome file = readTwice(path, &text, &why);
  if (file == ReadOutcome::Failed) return cannotRead(r, why);
  const ReadOutcome journalRead = readTwice(journalPath, &journal, &journalWhy);
  if (journalRead == ReadOutcome::Failed) return cannotRead(r, journalWhy);
  if (journalRead == ReadOutcome::NoFile) {
    std::error_code error;
    if (base::notAFile(fs::status(journalPath, error))) {
      clearTheWay(r, journalPath);
    } else if (const fs::path moved = keepAside(journalPath, true); !moved.empty()) {
      // Past the most a file may hold: unread, moved aside whole.
      std::fprintf(stderr, "registry: %s; it is kept as %s\n", journalWhy.c_str(), moved.c_str());
      r.damage.journalCopy = wince::devicePath(moved);
      tell(r);
    }
  }
  if (file == ReadOutcome::Missing) {
    if (journalRead == ReadOutcome::Read) {
      setJournalAside(r, journal, recordsOf(journal));
      std::error_code ignored;
      if (keepJournalCopy(r)) fs::remove(journalPath, ignored);
    }
    return;
  }
  if (file == ReadOutcome::NoFile) {
    // Nothing of it is kept: it is set aside, and the first change writes a
    // new file (a journal of the old one is kept aside with it).
    std::fprintf(stderr, "registry: %s; nothing of it is kept\n", why.c_str());
    r.damage.unread = true;
    tell(r);
    r.copyPending = true;
    r.unread = true;
    keepDamagedCopy(r);
    if (journalRead == ReadOutcome::Read) setJournalAside(r, journal, recordsOf(journal));
    return;
  }
  const std::vector<wince::detail::RegistryDrop> dropped = wince::detail::readRegistryText(text, r.tree);
  if (!dropped.empty()) {
    std::fprintf(stderr, "registry: %s is damaged: %zu line(s) left out (first: line %zu, %s); the rest is kept\n",
                 path.c_str(), dropped.size(), dropped.front().line, dropped.front().why.c_str());
    r.damage.droppedLines = static_cast<DWORD>(dropped.size());
    tell(r);
    r.copyPending = true;
    r.damagedText = text;
  } else {
    followFile(r, &text);
  }
  if (journalRead == ReadOutcome::Read) takeInJournal(r, journal, text, !dropped.empty());
  if (!dropped.empty() || journalRead == ReadOutcome::Read) writeWhole(r);
}

// Called with the registry's lock held.
void ensureLoaded(Registry& r) {
  if (!r.loaded) load(r);
}

// The root index of a predefined key, or -1.
int rootOf(HKEY key) {
  auto v = reinterpret_cast<uintptr_t>(key);
  return v >= 0x80000000u && v <= 0x80000003u ? static_cast<int>(v - 0x80000000u) : -1;
}

// Resolves a handle to its key; error receives why when it fails.
RegistryKey* keyOf(Registry& r, HKEY key, OpenKey* where, LONG* error) {
  int root = rootOf(key);
  if (root >= 0) {
    *where = OpenKey{static_cast<size_t>(root), {}};
    return &r.tree.roots[root];
  }
  auto it = r.handles.find(key);
  if (it == r.handles.end()) {
    *error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  *where = it->second;
  RegistryKey* k = &r.tree.roots[where->root];
  for (const std::u16string& part : where->path) {
    auto child = k->children.find(part);
    if (child == k->children.end()) {
      *error = ERROR_KEY_DELETED;  // the key behind the handle was deleted
      return nullptr;
    }
    k = &child->second;
  }
  return k;
}

bool splitSubKey(LPCWSTR subKey, std::vector<std::u16string>* parts) {
  parts->clear();
  if (!subKey) return true;
  std::u16string part;
  for (const WCHAR* p = subKey;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (part.size() > 255) return false;
      if (!part.empty()) parts->push_back(part);
      part.clear();
      if (*p == 0) return true;
    } else {
      part.push_back(*p);
    }
  }
}

HKEY newHandle(Registry& r, const OpenKey& where) {
  HKEY handle = reinterpret_cast<HKEY>(wince::detail::newHandleValue());
  r.handles.emplace(handle, where);
  return handle;
}

// Appends a commit's record to the journal (the first one with the
// journal's first line, in a new file); false when it could not, or when
// something else stands where the journal or its temporary file goes (the
// whole file is written then, which sets that aside).
bool appendRecord(Registry& r, const std::string& record) {
  const fs::path journal = wince::registryJournalPath();
  if (noFileAt(journal) || noFileAt(wince::temporaryFileFor(journal))) return false;
  if (r.journalSize > 0) {
    if (!wince::appendToFileDurably(journal, record.data(), record.size())) return false;
  } else {
    const std::string text = r.journalHeader + record;
    if (!wince::writeFileAtomically(journal, text.data(), text.size())) return false;
    r.journalSize = r.journalHeader.size();
  }
  r.journalSize += record.size();
  ++r.journalRecords;
  return true;
}

// Saves after a change, in the journal when the change is small beside the
// file and the file is still the one the journal follows, else in the whole
// file (also when the journal cannot take it); on failure the change is
// undone from `before`.
LONG commit(Registry& r, wince::detail::RegistryTree&& before) {
  const bool journal = r.fileSize > 0 && r.fileSize >= journalFrom() && !r.copyPending && !r.journalCopyPending &&
                       FileIdentity::of(wince::registryFilePath()) == r.file;
  if (journal) {
    const std::optional<std::string> record =
        wince::detail::journalRecord(before, r.tree, r.fileSize / kRecordShare, r.journalRecords + 1);
    if (record && record->empty()) return ERROR_SUCCESS;
    if (record && r.journalSize + record->size() <= r.fileSize / kJournalShare && appendRecord(r, *record)) {
      return ERROR_SUCCESS;
    }
  }
  if (writeWhole(r)) return ERROR_SUCCESS;
  r.tree = std::move(before);
  return ERROR_WRITE_FAULT;
}

// Copies a name into a caller's buffer of *size units (with terminator).
LONG copyName(const std::u16string& name, LPWSTR out, LPDWORD size) {
  if (!out || !size) return ERROR_INVALID_PARAMETER;
  if (*size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  name.copy(out, name.size());
  out[name.size()] = 0;
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG copyData(const RegistryValue& v, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type) *type = v.type;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (!size) return ERROR_SUCCESS;
  DWORD room = *size;
  *size = static_cast<DWORD>(v.data.size());
  if (!data) return ERROR_SUCCESS;
  if (room < v.data.size()) return ERROR_MORE_DATA;
  if (!v.data.empty()) std::memcpy(data, v.data.data(), v.data.size());
  return ERROR_SUCCESS;
}

// Runs body(registry, key, where) on the key behind a handle, under the
// registry's lock.
template <typename Body>
LONG withKey(HKEY key, Body body) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  ensureLoaded(r);
  OpenKey where;
  LONG error = ERROR_SUCCESS;
  RegistryKey* k = keyOf(r, key, &where, &error);
  return k ? body(r, *k, where) : error;
}

// As withKey for a change: body(key, where, keep) calls keep() just before
// it changes the tree, which is then saved (or, when saving fails, undone);
// a body that changes nothing never calls it, and nothing is written. Inside
// a batch the change waits for the batch's end.
template <typename Body>
LONG changeKey(HKEY key, Body body) {
  return withKey(key, [&body](Registry& r, RegistryKey& k, OpenKey& where) {
    std::optional<wince::detail::RegistryTree> own;
    std::optional<wince::detail::RegistryTree>& before = r.batches > 0 ? r.batchBefore : own;
    const auto keep = [&] {
      if (!before) before = r.tree;
    };
    LONG status = body(k, where, keep);
    return status != ERROR_SUCCESS || !own ? status : commit(r, std::move(*own));
  });
}

}  // namespace

namespace wince {

fs::path registryFilePath() { return deviceRoot() / "registry.txt"; }

fs::path registryJournalPath() { return deviceRoot() / "registry.journal"; }

void reloadRegistry() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.loaded = false;
  r.tree = {};
  r.handles.clear();
  r.copyPending = false;
  r.unread = false;
  r.damagedText.clear();
  r.journalCopyPending = false;
  r.journalText.clear();
  r.damageToTell = false;
  r.damage = {};
  r.readFailed = false;
  r.readError.clear();
  r.batchBefore.reset();
  followFile(r, nullptr);
}

bool loadRegistry(std::string* error) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  ensureLoaded(r);
  if (r.readFailed && error) *error = r.readError;
  return !r.readFailed;
}

void compactRegistry() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (r.loaded && r.journalSize > 0) writeWhole(r);
}

RegistryBatch::RegistryBatch() {
  Registry& r = registry();
  r.mutex.lock();
  ++r.batches;
}

RegistryBatch::~RegistryBatch() { commit(); }

LONG RegistryBatch::commit() {
  if (!open_) return ERROR_SUCCESS;
  open_ = false;
  Registry& r = registry();
  LONG status = ERROR_SUCCESS;
  if (--r.batches == 0 && r.batchBefore) {
    status = ::commit(r, std::move(*r.batchBefore));
    r.batchBefore.reset();
  }
  r.mutex.unlock();
  return status;
}

bool takeRegistryDamage(RegistryDamage* damage) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  ensureLoaded(r);
  if (!r.damageToTell) return false;
  r.damageToTell = false;
  if (damage) *damage = r.damage;
  r.damage = {};
  return true;
}

bool registryDamageWaiting() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.loaded && r.damageToTell;
}

}  // namespace wince

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM sam,
                    LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
  std::vector<std::u16string> parts;
  if (!result || !splitSubKey(subKey, &parts)) return ERROR_INVALID_PARAMETER;
  OpenKey opened;
  bool created = false;
  LONG status = changeKey(key, [&](RegistryKey& k, OpenKey& where, auto keep) {
    RegistryKey* current = &k;
    for (const std::u16string& part : parts) {
      const std::u16string folded = foldName(part);
      auto it = current->children.find(folded);
      if (it == current->children.end()) {
        keep();
        it = current->children.try_emplace(folded).first;
        it->second.name = part;
        if (keyClass) it->second.keyClass = keyClass;
        created = true;
      }
      where.path.push_back(it->first);
      current = &it->second;
    }
    opened = where;
    return static_cast<LONG>(ERROR_SUCCESS);
  });
  if (status != ERROR_SUCCESS) return status;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  *result = newHandle(r, opened);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result) {
  std::vector<std::u16string> parts;
  if (!result || !splitSubKey(subKey, &parts)) return ERROR_INVALID_PARAMETER;
  return withKey(key, [&](Registry& r, RegistryKey& k, OpenKey& where) {
    RegistryKey* current = &k;
    for (const std::u16string& part : parts) {
      auto it = current->children.find(foldName(part));
      if (it == current->children.end()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
      where.path.push_back(it->first);
      current = &it->second;
    }
    *result = newHandle(r, where);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegCloseKey(HKEY key) {
  if (rootOf(key) >= 0) return ERROR_SUCCESS;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  return withKey(key, [&](Registry&, RegistryKey& k, OpenKey&) {
    auto it = k.values.find(foldName(name ? name : u""));
    return it == k.values.end() ? ERROR_FILE_NOT_FOUND : copyData(it->second, type, data, size);
  });
}

LONG RegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  std::u16string valueName = name ? name : u"";
  if ((!data && size) || valueName.size() > 16383 || size > wince::detail::kMaxValueBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  return changeKey(key, [&](RegistryKey& k, OpenKey&, auto keep) {
    const std::u16string folded = foldName(valueName);
    const auto it = k.values.find(folded);
    // A value set as it already is leaves the file alone.
    if (it != k.values.end() && it->second.name == valueName && it->second.type == type &&
        it->second.data.size() == size && (size == 0 || std::memcmp(it->second.data.data(), data, size) == 0)) {
      return static_cast<LONG>(ERROR_SUCCESS);
    }
    keep();
    RegistryValue& v = k.values[folded];
    v.name = valueName;
    v.type = type;
    v.data.assign(data, data + size);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegDeleteValue(HKEY key, LPCWSTR name) {
  return changeKey(key, [&](RegistryKey& k, OpenKey&, auto keep) {
    const auto it = k.values.find(foldName(name ? name : u""));
    if (it == k.values.end()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    keep();
    k.values.erase(it);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegDeleteKey(HKEY key, LPCWSTR subKey) {
  std::vector<std::u16string> parts;
  if (!splitSubKey(subKey, &parts) || parts.empty()) return ERROR_INVALID_PARAMETER;
  return changeKey(key, [&](RegistryKey& k, OpenKey&, auto keep) {
    RegistryKey* parent = &k;
    for (size_t i = 0; parent && i + 1 < parts.size(); ++i) {
      auto it = parent->children.find(foldName(parts[i]));
      parent = it == parent->children.end() ? nullptr : &it->second;
    }
    const auto child = parent ? parent->children.find(foldName(parts.back())) : decltype(k.children.end()){};
    if (!parent || child == parent->children.end()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    keep();
    parent->children.erase(child);
    return static_cast<LONG>(ERROR_SUCCESS);
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                  LPDWORD classSize, LPFILETIME lastWrite) {
  return withKey(key, [&](Registry&, RegistryKey& k, OpenKey&) {
    if (index >= k.children.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const RegistryKey& child = std::next(k.children.begin(), index)->second;
    LONG error = copyName(child.name, name, nameSize);
    if (error == ERROR_SUCCESS && keyClass && classSize) error = copyName(child.keyClass, keyClass, classSize);
    if (lastWrite) *lastWrite = FILETIME{0, 0};
    return error;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
  return withKey(key, [&](Registry&, RegistryKey& k, OpenKey&) {
    if (index >= k.values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const RegistryValue& v = std::next(k.values.begin(), index)->second;
    LONG error = copyName(v.name, name, nameSize);
    return error == ERROR_SUCCESS ? copyData(v, type, data, dataSize) : error;
  });
}
