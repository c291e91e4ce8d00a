// C streams on device paths, and folder and file operations.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "base/read_check.h"
#include "file_internal.h"
#include "wince/host/file.h"
#include "wince/host/text.h"
#include "wince/system.h"
#include "wince/text.h"

namespace fs = std::filesystem;
using wince::detail::failFromErrno;

namespace {

// The C library's mode from a wide mode ("rb", "w+t", "r, ccs=UNICODE");
// empty when it holds anything else.
std::string narrowMode(const WCHAR* mode) {
  // Scanning stops at the first comma, so "r, ccs=UNICODE" gives "r". The letter 't' and spaces
  // are dropped, so "w+t" gives "w+". Any other character yields empty, which _wfopen refuses.
  std::string out;
  for (const WCHAR* p = mode; *p && *p != u','; ++p) {
    if (*p == u't' || *p == u' ') continue;
    if (std::u16string_view(u"rwab+x").find(*p) == std::u16string_view::npos) return {};
    out.push_back(static_cast<char>(*p));
  }
  return out;
}

// open(2)'s flags for a C library mode ("r", "w+", "ab", "wx").
int openFlags(const std::string& mode) {
  // The caller guarantees mode is non-empty. 'b' adds nothing. For example, "a+" gives
  // O_RDWR|O_CREAT|O_APPEND, while "r+" gives O_RDWR and creates nothing.
  const bool update = mode.find('+') != std::string::npos;
  int flags = update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  if (mode.find('x') != std::string::npos) flags |= O_EXCL;
  return flags;
}

bool entryExists(const fs::path& host) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as an existing entry. isDirectory uses
  // stat and does follow them.
  return lstat(host.c_str(), &st) == 0;
}

bool isDirectory(const fs::path& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL accessDenied() {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

BOOL invalidPath() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// A read-only stream whose reads the tests' read fault can fail
// (base/read_check.h): made only while a test has set one.
struct CheckedStream {
  // The stream owns `fd`. closeChecked closes it and frees this object.
  int fd;
  fs::path path;
};

ssize_t readChecked(void* cookie, char* buffer, size_t size) {
  auto* stream = static_cast<CheckedStream*>(cookie);
  // A refused read returns -1 with errno set by the read check, which the C library reports as a
  // stream error.
  if (!base::readAllowed(base::ReadStep::Read, stream->path)) return -1;
  ssize_t n;
  do n = read(stream->fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

int seekChecked(void* cookie, off64_t* offset, int whence) {
  const off_t at = lseek(static_cast<CheckedStream*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

// This runs from fclose. It closes the fd and frees the cookie.
int closeChecked(void* cookie) {
  auto* stream = static_cast<CheckedStream*>(cookie);
  const int result = close(stream->fd);
  delete stream;
  return result;
}

FILE* openStream(int fd, const fs::path& host, const std::string& mode) {
  // A cookie stream is made only for reading while a read check is set. A mode containing w, a or
  // + gets a plain fdopen stream.
  if (!base::readCheckSet() || mode.find_first_of("wa+") != std::string::npos) return fdopen(fd, mode.c_str());
  cookie_io_functions_t calls{readChecked, nullptr, seekChecked, closeChecked};
  auto* stream = new CheckedStream{fd, host};
  FILE* f = fopencookie(stream, mode.c_str(), calls);
  // On failure only the cookie is freed; the fd stays for the caller to close.
  if (f == nullptr) delete stream;
  return f;
}

}  // namespace

FILE* _wfopen(const WCHAR* path, const WCHAR* mode) {
  std::string m = mode ? narrowMode(mode) : std::string();
  // The mode must start with r, w or a. For example, "+r" passes narrowMode but is refused here.
  if (!path || !*path || m.empty() || (m[0] != 'r' && m[0] != 'w' && m[0] != 'a')) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const fs::path host = wince::hostPath(path);
  const int fd = wince::detail::openDeviceFile(host, openFlags(m));
  FILE* f = fd < 0 ? nullptr : openStream(fd, host, m);
  if (!f) {
    // errno is saved before close and restored after failFromErrno, so a C caller sees the cause
    // that opening or making the stream set.
    const int why = errno;
    if (fd >= 0) close(fd);
    failFromErrno(why);
    errno = why;
  }
  return f;
}

namespace wince {

FILE* fopenDevicePath(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  // The buffer has one UTF-16 unit per input byte. Units the conversion does not fill stay zero,
  // so c_str() ends at the converted text. The mode is widened byte by byte.
  std::u16string widePath(std::strlen(path), u'\0');
  std::u16string wideMode(mode, mode + std::strlen(mode));
  if (!widePath.empty()) {
    MultiByteToWideChar(CP_ACP, 0, path, static_cast<int>(widePath.size()), widePath.data(),
                        static_cast<int>(widePath.size()));
  }
  return _wfopen(widePath.c_str(), wideMode.c_str());
}

}  // namespace wince

// These return only -1 on failure; the cause is in the last error.
int _wremove(const WCHAR* path) { return DeleteFile(path) ? 0 : -1; }
int _wrename(const WCHAR* from, const WCHAR* to) { return MoveFile(from, to) ? 0 : -1; }

BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
  if (!path) return invalidPath();
  fs::path host = wince::hostPath(path);
  // lstat runs first, so any existing entry, including a file or a link, gives
  // ERROR_ALREADY_EXISTS.
  if (entryExists(host)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (mkdir(host.c_str(), 0755) != 0) {
    // A missing parent makes mkdir fail with ENOENT. It is reported as ERROR_PATH_NOT_FOUND, not
    // failFromErrno's ERROR_FILE_NOT_FOUND.
    if (errno == ENOENT)
      SetLastError(ERROR_PATH_NOT_FOUND);
    else
      failFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCWSTR path) {
  if (!path) return invalidPath();
  fs::path host = wince::hostPath(path);
  if (wince::detail::isDeviceRoot(host)) return accessDenied();
  // A missing path falls through to rmdir, whose ENOENT becomes ERROR_FILE_NOT_FOUND.
  if (entryExists(host) && !isDirectory(host)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  return rmdir(host.c_str()) == 0 ? TRUE : failFromErrno(errno);
}

BOOL DeleteFile(LPCWSTR path) {
  if (!path) return invalidPath();
  fs::path host = wince::hostPath(path);
  // Folders are refused. On a link, unlink removes the link itself.
  if (isDirectory(host)) return accessDenied();
  return unlink(host.c_str()) == 0 ? TRUE : failFromErrno(errno);
}

BOOL MoveFile(LPCWSTR from, LPCWSTR to) {
  if (!from || !to) return invalidPath();
  fs::path source = wince::hostPath(from);
  fs::path target = wince::hostPath(to);
  if (wince::detail::isDeviceRoot(source)) return accessDenied();
  if (!entryExists(source)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::error_code error;
  // Because of hostPath's case matching, `to` spelled differently from an existing source resolves
  // to that same entry. For example, moving \a.txt to \A.TXT rebuilds the target from the last
  // part of `to`, so rename gives it the new spelling.
  if (fs::equivalent(source, target, error)) {
    // A change of case only: give the entry the new spelling.
    std::u16string wanted(to);
    size_t slash = wanted.find_last_of(u"\\/");
    target = source.parent_path() / wince::wideToUtf8(wanted.substr(slash == std::u16string::npos ? 0 : slash + 1));
  } else if (entryExists(target)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return rename(source.c_str(), target.c_str()) == 0 ? TRUE : failFromErrno(errno);
}

BOOL CopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (!from || !to) return invalidPath();
  fs::path source = wince::hostPath(from);
  fs::path target = wince::hostPath(to);
  if (!entryExists(source)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (isDirectory(source) || isDirectory(target)) return accessDenied();
  if (entryExists(target)) {
    std::error_code error;
    // Copying a file onto itself fails as if failIfExists had been set.
    if (failIfExists || fs::equivalent(source, target, error)) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
  }
  // The copy goes to a temporary file that is renamed over the target, so an overwritten target
  // holds either its old bytes or the whole copy.
  return wince::copyFileAtomically(source, target) ? TRUE : failFromErrno(errno);
}

DWORD GetFileAttributes(LPCWSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  fs::path host = wince::hostPath(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    failFromErrno(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  // Folders report only FILE_ATTRIBUTE_DIRECTORY. For files, access(W_OK) checks the calling
  // process's permission, unlike GetFileInformationByHandle's owner-bit test.
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return access(host.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}
