// Whole host files for the runtime's host side and the build-time tools.
// Stored and shipped data comes from regular files only (a symbolic link is
// followed to one): openRegularFile refuses a folder, a device or a pipe at
// once, before anything waits on it or reads from it, and every reader here
// opens through it. A read stops at a size limit, so a file that grows
// without end is refused instead of read until memory runs out. A whole file
// is replaced in one step (a temporary file, flushed and renamed over the old
// one) and over a regular file only: writeTarget says which file that is or
// why there is none, before anything is written.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "base/fd_io.h"
#include "base/read_check.h"

namespace base {

// What a file name is, when it is not a regular file: "a folder", "a
// device", ...; null for a regular file or for nothing there.
inline const char* notAFile(const std::filesystem::file_status& status) {
  using std::filesystem::file_type;
  switch (status.type()) {
    case file_type::directory: return "a folder";
    case file_type::character:
    case file_type::block: return "a device";
    case file_type::fifo: return "a pipe";
    case file_type::socket: return "a socket";
    case file_type::regular:
    case file_type::not_found: return nullptr;
    default: return "an unknown kind of file";
  }
}

// "PATH is a folder, not a file" and the like.
inline std::string notAFileText(const std::filesystem::path& path, const char* what) {
  return path.string() + " is " + what + ", not a file";
}

// Opens `path` with the flags of open(2) when it names a regular file (a
// symbolic link is followed), or when O_CREAT makes one; O_TRUNC empties it
// only then. Anything else is refused without waiting (a pipe with no writer
// does not hold the call): -1 with `error` naming the file and saying what it
// is ("PATH is a pipe, not a file") or why the open failed, and errno set
// (EISDIR for a folder, EINVAL for any other kind of file).
inline int openRegularFile(const std::filesystem::path& path, int flags, std::string& error, mode_t mode = 0666) {
  if ((flags & O_ACCMODE) != O_WRONLY && !readAllowed(ReadStep::Open, path)) {
    const int why = errno;
    error = "cannot read " + path.string() + ": " + std::strerror(why);
    errno = why;
    return -1;
  }
  const int fd = open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, mode);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 && (!(flags & O_TRUNC) || ftruncate(fd, 0) == 0)) {
      return fd;
    }
  }
  int why = errno;
  if (fd >= 0) close(fd);
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  const char* what = notAFile(status);
  if (what != nullptr) {
    error = notAFileText(path, what);
    why = status.type() == std::filesystem::file_type::directory ? EISDIR : EINVAL;
  } else {
    error = ((flags & O_ACCMODE) == O_RDONLY ? "cannot read " : "cannot open ") + path.string() + ": " +
            std::strerror(why);
  }
  errno = why;
  return -1;
}

// Reads all of `path` into `out` (cleared first), at most `limit` bytes.
// False with `error` naming the file and the reason: no regular file (see
// openRegularFile), a failed read, or more bytes than `limit`. The bytes
// gather block by block and are copied into `out` once at the end: a buffer
// that grows with them would copy them again at every growth.
template <class Bytes>
bool readWholeFile(const std::filesystem::path& path, size_t limit, Bytes& out, std::string& error) {
  out.clear();
  const int fd = openRegularFile(path, O_RDONLY, error);
  if (fd < 0) return false;
  bool tooLarge = false;
  std::vector<std::string> blocks;
  size_t total = 0;
  const bool ok = readAllowed(ReadStep::Read, path) && base::readAll(fd, [&](const char* bytes, size_t count) {
    tooLarge = count > limit - total;
    if (tooLarge) return false;
    blocks.emplace_back(bytes, count);
    total += count;
    return true;
  });
  const int why = errno;
  close(fd);
  if (ok) {
    out.resize(total);
    size_t at = 0;
    for (const std::string& block : blocks) {
      std::memcpy(out.data() + at, block.data(), block.size());
      at += block.size();
    }
    return true;
  }
  if (tooLarge) {
    error = path.string() + " is larger than " + std::to_string(limit) + " bytes, the most read from one file";
  } else {
    error = "cannot read " + path.string() + ": " + std::strerror(why);
  }
  return false;
}

// The file a whole-file replacement of `path` renames over: `path` itself,
// or, when `path` is a symbolic link, the file the link (and any link it
// names) leads to, which need not exist yet; so the link stays. Empty, with
// `error` naming `path` and the reason and errno set, when that is anything
// but a regular file or nothing, or when the links go round in a loop.
inline std::filesystem::path writeTarget(const std::filesystem::path& path, std::string& error) {
  namespace fs = std::filesystem;
  constexpr int kMostLinks = 40;  // as many as the system follows
  fs::path target = path;
  std::error_code failed;
  fs::file_status status = fs::symlink_status(target, failed);
  for (int links = 0; fs::is_symlink(status) && !failed; ++links) {
    const fs::path next = links < kMostLinks ? fs::read_symlink(target, failed) : fs::path();
    if (links == kMostLinks) failed = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    target = next.is_absolute() ? next : target.parent_path() / next;
    if (!failed) status = fs::symlink_status(target, failed);
  }
  if (failed && status.type() != fs::file_type::not_found) {
    error = "cannot write " + path.string() + ": " + failed.message();
    errno = failed.value();
    return {};
  }
  if (const char* what = notAFile(status)) {
    error = notAFileText(path, what);
    errno = status.type() == fs::file_type::directory ? EISDIR : EINVAL;
    return {};
  }
  return target;
}

// The steps of a whole-file replacement at which a device can fail.
enum class WriteStep { Write, Flush, Rename };
// Called before each step with the temporary file; false (errno set) fails
// the write there, as a full or failing disk would. For tests.
using WriteCheck = std::function<bool(WriteStep step, const std::filesystem::path& temporary)>;

// Where the new contents of `target` are written before the rename.
inline std::filesystem::path temporaryFileFor(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

// The first step of a whole-file replacement of `path` (see writeTarget):
// an empty temporary file beside the file it replaces, open for writing.
// -1, with `error` (naming `path`) and errno telling why, when there is none.
inline int startReplacement(const std::filesystem::path& path, std::filesystem::path& target,
                            std::filesystem::path& temporary, std::string& error) {
  target = writeTarget(path, error);
  if (target.empty()) return -1;
  temporary = temporaryFileFor(target);
  // A file left there by an earlier run is ours to replace; whatever else
  // is there (a link, a pipe) is never written through.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) error = "cannot write " + path.string() + ": " + std::strerror(errno);
  return fd;
}

// The last step: `temporary`, written in full when `written` is true, is
// synced to disk and renamed over `target`, and the folder's entry synced
// too. Otherwise, or when that fails, the temporary is removed and the
// result is false with `error` (naming `path`) and errno telling why.
inline bool finishReplacement(bool written, const std::filesystem::path& path, const std::filesystem::path& target,
                              const std::filesystem::path& temporary, std::string& error,
                              const WriteCheck& check = {}) {
  int why = errno;
  const auto allowed = [&](WriteStep step) { return !check || check(step, temporary); };
  const int fd = written ? open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  bool ok = fd >= 0 && allowed(WriteStep::Flush) && fsync(fd) == 0;
  if (written) why = errno;
  if (fd >= 0) close(fd);
  ok = ok && allowed(WriteStep::Rename);
  if (ok && rename(temporary.c_str(), target.c_str()) == 0) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (const int entry = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); entry >= 0) {
      (void)!fsync(entry);  // the new file is whole either way; only its name may wait
      close(entry);
    }
    return true;
  }
  if (ok) why = errno;
  unlink(temporary.c_str());
  error = "cannot write " + path.string() + ": " + std::strerror(why);
  errno = why;
  return false;
}

// Replaces the file that `path` names (see writeTarget) in one step: `fill`
// writes the new contents to a temporary file beside it, which is synced to
// disk and renamed over it. When anything fails the temporary is removed,
// the old file stays whole, and the result is false with errno and `error`
// (naming `path`) telling why.
inline bool replaceWholeFile(const std::filesystem::path& path, const std::function<bool(int fd)>& fill,
                             std::string& error, const WriteCheck& check = {}) {
  std::filesystem::path target;
  std::filesystem::path temporary;
  const int fd = startReplacement(path, target, temporary, error);
  if (fd < 0) return false;
  bool written = (!check || check(WriteStep::Write, temporary)) && fill(fd);
  int why = errno;
  if (close(fd) != 0 && written) {
    written = false;
    why = errno;
  }
  errno = why;
  return finishReplacement(written, path, target, temporary, error, check);
}

}  // namespace base
