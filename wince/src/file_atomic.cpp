// Whole-file replacement in one step: the new bytes go to a temporary file
// beside the target, are flushed to disk and then renamed over the old file,
// so a reader (or the next start after a crash) sees the old file or the new
// one, never a part. And appends flushed to disk, taken off again when a step
// fails (the registry's journal).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/fd_io.h"
#include "base/whole_file.h"
#include "file_internal.h"
#include "wince/host/file.h"
#include "wince/system.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_hookMutex;
std::function<bool(const fs::path&)> g_beforeRename;
wince::AtomicWriteStep g_faultStep = wince::AtomicWriteStep::Write;
int g_faultError = 0;

// The number of the replacement of a device file at which the process ends
// as a pulled battery would, just before the new file takes the old one's
// place, or before an append's bytes are written (WINCE_KILL_AT_REPLACE,
// counted from 1; 0 or unset: never). Lets the
// tests stop a run at each of its saves in turn and see what the next start
// makes of the files left behind.
long killAtReplace() {
  static const long at = [] {
    const char* text = std::getenv("WINCE_KILL_AT_REPLACE");
    char* end = nullptr;
    const long value = text ? std::strtol(text, &end, 10) : 0;
    return text && *text && *end == 0 && value > 0 ? value : 0;
  }();
  return at;
}

void killAtTheChosenReplacement(const fs::path& temporary) {
  static long replaced = 0;
  if (killAtReplace() == 0 || wince::devicePath(temporary).empty()) return;
  if (++replaced == killAtReplace()) ::kill(::getpid(), SIGKILL);
}

// False, with errno set, when a test made writes fail at `step`.
bool testAllows(wince::AtomicWriteStep step, const fs::path& temporary) {
  std::lock_guard lock(g_hookMutex);
  if (step == wince::AtomicWriteStep::Rename) killAtTheChosenReplacement(temporary);
  if (g_faultError != 0 && g_faultStep == step) {
    errno = g_faultError;
    return false;
  }
  if (step != wince::AtomicWriteStep::Rename || !g_beforeRename || g_beforeRename(temporary)) return true;
  errno = EIO;
  return false;
}

}  // namespace

namespace wince {

fs::path temporaryFileFor(const fs::path& target) { return base::temporaryFileFor(target); }

bool writeFileAtomically(const fs::path& target, const std::function<bool(int fd)>& fill, std::string* error) {
  std::string why;
  const bool ok = base::replaceWholeFile(target, fill, why, testAllows);
  if (!ok && error) *error = why;
  return ok;
}

bool writeFileAtomically(const fs::path& target, const void* data, size_t size, std::string* error) {
  return writeFileAtomically(target, [&](int fd) { return base::writeAll(fd, data, size); }, error);
}

bool appendToFileDurably(const fs::path& target, const void* data, size_t size, std::string* error) {
  const auto fail = [&](const char* what) {
    const int why = errno;
    if (error) *error = std::string(what) + " " + target.string() + ": " + std::strerror(why);
    errno = why;
    return false;
  };
  std::error_code ignored;
  const bool existed = fs::exists(target, ignored);
  const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot open");
  struct stat before {};
  if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    close(fd);
    errno = EINVAL;
    return fail("not a regular file:");
  }
  // The appended bytes count once they are flushed; a step that fails takes
  // them off again, so the file ends as it was.
  const bool ok = testAllows(wince::AtomicWriteStep::Rename, target) && testAllows(wince::AtomicWriteStep::Write, target) &&
                  base::writeAll(fd, data, size) && testAllows(wince::AtomicWriteStep::Flush, target) &&
                  fdatasync(fd) == 0;
  const int why = errno;
  if (!ok && ftruncate(fd, before.st_size) == 0) (void)!fdatasync(fd);
  close(fd);
  if (ok && !existed) {
    // The new file's name, as a replaced file's.
    if (const int entry = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); entry >= 0) {
      (void)!fsync(entry);
      close(entry);
    }
  }
  errno = why;
  return ok || fail("cannot append to");
}

bool copyFileAtomically(const fs::path& from, const fs::path& to) {
  const int in = detail::openDeviceFile(from, O_RDONLY);
  if (in < 0) return false;
  const bool ok = writeFileAtomically(to, [in](int out) {
    return base::readAll(in, [out](const char* bytes, size_t count) { return base::writeAll(out, bytes, count); });
  });
  const int error = errno;
  close(in);
  errno = error;
  return ok;
}

void setBeforeRenameHookForTest(std::function<bool(const fs::path& temporary)> hook) {
  std::lock_guard lock(g_hookMutex);
  g_beforeRename = std::move(hook);
}

void setAtomicWriteFaultForTest(AtomicWriteStep step, int error) {
  std::lock_guard lock(g_hookMutex);
  g_faultStep = step;
  g_faultError = error;
}

bool writeDeviceFileAtomically(const WCHAR* devicePath, const void* data, size_t size) {
  if (devicePath == nullptr || *devicePath == 0 || (data == nullptr && size != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return writeFileAtomically(hostPath(devicePath), data, size) || detail::failFromErrno(errno);
}

}  // namespace wince
