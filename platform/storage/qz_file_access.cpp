#include "qz_file_access.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/damaged_copy.h"
#include "wince/file.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::u16string& path, const char16_t* mode) { return File(_wfopen(path.c_str(), mode)); }

bool isFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

namespace {

// How one try at a read ended.
enum class ReadTry { kRead, kShort, kFailed };

// A failed open: a file that is not there, or is no regular file (refused
// and named by the runtime), is the storage's answer; anything else is a
// failure of the storage.
ReadTry failedOpen() {
  const int error = errno;
  const bool answer = error == ENOENT || error == ENOTDIR || error == EISDIR || error == EINVAL || error == ENAMETOOLONG;
  return answer ? ReadTry::kShort : ReadTry::kFailed;
}

// A read that came short: the end of the file, or a failure of the storage.
ReadTry shortRead(std::FILE* f) { return std::ferror(f) ? ReadTry::kFailed : ReadTry::kShort; }

struct ReadFailures {
  std::mutex mutex;
  uint32_t count = 0;
  QZReadFailure last;
};

ReadFailures& readFailures() {
  static ReadFailures failures;
  return failures;
}

// Runs a read, and once more when the storage failed it; a second failure
// is recorded.
bool readTwice(const std::u16string& path, const std::function<ReadTry()>& read) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    errno = 0;
    const ReadTry result = read();
    if (result != ReadTry::kFailed) return result == ReadTry::kRead;
  }
  const int error = errno;
  ReadFailures& failures = readFailures();
  std::lock_guard lock(failures.mutex);
  ++failures.count;
  failures.last = {path, error};
  return false;
}

}  // namespace

uint32_t QZReadFailures() {
  ReadFailures& failures = readFailures();
  std::lock_guard lock(failures.mutex);
  return failures.count;
}

QZReadFailure QZLastReadFailure() {
  ReadFailures& failures = readFailures();
  std::lock_guard lock(failures.mutex);
  return failures.last;
}

bool QZFileReadAll(const std::u16string& path, std::vector<uint8_t>& out) {
  return readTwice(path, [&] {
    File f = openFile(path, u"rb");
    if (!f) return failedOpen();
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return ReadTry::kFailed;
    const long length = std::ftell(f.get());
    if (length < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return ReadTry::kFailed;
    out.assign(static_cast<size_t>(length), 0);
    if (length == 0 || std::fread(out.data(), 1, out.size(), f.get()) == out.size()) return ReadTry::kRead;
    return shortRead(f.get());
  });
}

bool QZFileReadAt(const std::u16string& path, uint32_t offset, uint32_t size, uint8_t* out) {
  return readTwice(path, [&] {
    File f = openFile(path, u"rb");
    if (!f) return failedOpen();
    if (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return ReadTry::kFailed;
    if (size == 0 || std::fread(out, 1, size, f.get()) == size) return ReadTry::kRead;
    return shortRead(f.get());
  });
}

bool QZFileReplace(const std::u16string& path, const std::vector<uint8_t>& bytes) {
  return wince::writeDeviceFileAtomically(path.c_str(), bytes.data(), bytes.size());
}

bool QZFileLength(const std::u16string& path, uint64_t& length) {
  return readTwice(path, [&] {
    File f = openFile(path, u"rb");
    if (!f) return failedOpen();
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return ReadTry::kFailed;
    const long end = std::ftell(f.get());
    if (end < 0) return ReadTry::kFailed;
    length = static_cast<uint64_t>(end);
    return ReadTry::kRead;
  });
}

bool QZFileModified(const std::u16string& path, uint64_t& time) {
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return true;
}

bool QZFileDelete(const std::u16string& path) { return DeleteFile(path.c_str()) != FALSE; }

bool QZFileExists(const std::u16string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {

// The numbers of the copies "<path>.damaged.N" that exist, from one listing
// of the folder.
std::set<int> damagedCopiesOf(const std::u16string& path) {
  std::set<int> taken;
  const size_t slash = path.rfind(u'\\');
  const std::u16string_view file = std::u16string_view(path).substr(slash == std::u16string::npos ? 0 : slash + 1);
  WIN32_FIND_DATA data;
  const std::u16string pattern = path + u".damaged.*";
  HANDLE find = FindFirstFile(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return taken;
  do {
    if (const int n = base::damagedCopyNumber(file, std::u16string_view(data.cFileName))) taken.insert(n);
  } while (FindNextFile(find, &data));
  FindClose(find);
  return taken;
}

}  // namespace

bool QZFileKeepCopy(const std::u16string& path, std::u16string& copyOut) {
  if (!QZFileExists(path)) return false;
  std::vector<uint8_t> damaged;
  const uint32_t failures = QZReadFailures();
  const bool readable = QZFileReadAll(path, damaged);
  // A file the storage could not read is not moved: it may be whole.
  if (QZReadFailures() != failures) return false;
  const auto copyName = [&path](int n) {
    std::u16string copy = path;
    for (char c : base::damagedCopySuffix(n)) copy += static_cast<char16_t>(c);
    return copy;
  };
  const base::DamagedCopy choice = base::chooseDamagedCopy(damagedCopiesOf(path), [&](int n) {
    std::vector<uint8_t> copy;
    return readable && QZFileReadAll(copyName(n), copy) && copy == damaged;
  });
  if (choice.number == 0) return false;
  std::u16string copy = copyName(choice.number);
  // What cannot be read at all (a folder or a pipe in the file's place) is
  // set aside whole, under the copy's name.
  const bool kept = !readable           ? MoveFile(path.c_str(), copy.c_str()) != FALSE
                    : choice.alreadyKept ? true
                                         : CopyFile(path.c_str(), copy.c_str(), TRUE) != FALSE;
  if (!kept) return false;
  copyOut = std::move(copy);
  return true;
}

bool QZFileCreateFolders(const std::u16string& folder) {
  // Each folder from the top down; one that exists already is passed over.
  for (size_t at = folder.find(u'\\', 1); at != std::u16string::npos; at = folder.find(u'\\', at + 1)) {
    const std::u16string above = folder.substr(0, at);
    if (!isFolder(above)) CreateDirectory(above.c_str(), nullptr);
  }
  if (!isFolder(folder)) CreateDirectory(folder.c_str(), nullptr);
  return isFolder(folder);
}

QZFileListing::QZFileListing() = default;
QZFileListing::~QZFileListing() = default;

bool QZFileListing::start(const std::u16string& folder) {
  close();
  WIN32_FIND_DATA data;
  const std::u16string pattern = folder + u"\\*.pdb";
  HANDLE find = FindFirstFile(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    // An existing folder without databases lists nothing; a missing one fails.
    open_ = isFolder(folder);
    return open_;
  }
  // A folder of a database's name is listed too: the reader that finds it in
  // a file's place sets it aside and tells it.
  do {
    names_.emplace_back(data.cFileName);
  } while (FindNextFile(find, &data));
  FindClose(find);
  open_ = true;
  return true;
}

bool QZFileListing::next(std::u16string& name) {
  if (!open_ || next_ >= names_.size()) return false;
  name = names_[next_++];
  return true;
}

void QZFileListing::close() {
  names_.clear();
  next_ = 0;
  open_ = false;
}
