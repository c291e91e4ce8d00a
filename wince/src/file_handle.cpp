// Handle-based file access over host file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/read_check.h"

#include "file_internal.h"
#include "thread_internal.h"
#include "wince/file.h"
#include "wince/system.h"

using wince::detail::FileObject;
using wince::detail::KernelObject;

// The descriptor closes when the last shared_ptr owning this object is released. Each call below
// holds its own pointer from fileOf, so the fd stays open until that call returns.
wince::detail::FileObject::~FileObject() { close(fd); }

namespace {

// The open file of a handle, kept alive for the call.
std::shared_ptr<FileObject> fileOf(HANDLE handle) {
  // The kernel mutex is held only for the lookup. The shared_ptr that is returned keeps the object
  // alive after the lock drops.
  std::lock_guard lock(wince::detail::kernel().mutex);
  return std::static_pointer_cast<FileObject>(wince::detail::objectOf(handle, KernelObject::File));
}

BOOL denied() {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

}  // namespace

// `creation` must lie between CREATE_NEW and TRUNCATE_EXISTING. A value in that range that the
// switch does not name adds no creation flags.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                  DWORD flagsAndAttributes, HANDLE templateFile) {
  if (!path || creation < CREATE_NEW || creation > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::filesystem::path host = wince::hostPath(path);
  struct stat st;
  // The file's existence is read before the open. This lets a successful CREATE_ALWAYS or
  // OPEN_ALWAYS report ERROR_ALREADY_EXISTS afterwards. stat follows links.
  bool existed = stat(host.c_str(), &st) == 0;
  int flags = 0;
  bool read = access & GENERIC_READ;
  bool write = access & GENERIC_WRITE;
  // Access with neither GENERIC_READ nor GENERIC_WRITE still opens O_RDONLY. ReadFile and
  // WriteFile then refuse it through f->access.
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (creation) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    default:
      break;
  }
  // Read-only access combined with a truncating creation mode would pair O_TRUNC with O_RDONLY, so
  // it is refused before anything is opened.
  if ((flags & O_TRUNC) && !write) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int fd = wince::detail::openDeviceFile(host, flags);
  if (fd < 0) {
    // O_EXCL, set by CREATE_NEW, fails with EEXIST on an existing name. That case becomes
    // ERROR_FILE_EXISTS rather than failFromErrno's ERROR_ALREADY_EXISTS.
    if (errno == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else
      wince::detail::failFromErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  // Success always sets the last error. For example, OPEN_ALWAYS on an existing file returns a
  // valid handle with ERROR_ALREADY_EXISTS; a new file gives 0.
  SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : 0);
  return wince::detail::addObject(std::make_shared<FileObject>(fd, access, std::move(host)));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  auto f = fileOf(file);
  if (!f) return FALSE;
  if (bytesRead) *bytesRead = 0;
  if (!(f->access & GENERIC_READ)) return denied();
  if (overlapped || (!buffer && bytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The test read fault is consulted once per call, before any byte moves.
  if (!base::readAllowed(base::ReadStep::Read, f->path)) return wince::detail::failFromErrno(errno);
  DWORD done = 0;
  // Short reads are continued, so *bytesRead is below `bytes` only at end of file. For example,
  // asking for 100 bytes with 60 left reads 60, then gets 0 and breaks: the result is TRUE with
  // 60. An error partway through returns FALSE with *bytesRead left at 0, even though bytes were
  // consumed.
  while (done < bytes) {
    ssize_t n = read(f->fd, static_cast<BYTE*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return wince::detail::failFromErrno(errno);
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  auto f = fileOf(file);
  if (!f) return FALSE;
  if (bytesWritten) *bytesWritten = 0;
  if (!(f->access & GENERIC_WRITE)) return denied();
  if (overlapped || (!buffer && bytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD done = 0;
  // Partial writes continue from where they stopped. On a failure partway through, the bytes
  // already written stay in the file while *bytesWritten remains 0.
  while (done < bytes) {
    ssize_t n = write(f->fd, static_cast<const BYTE*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return wince::detail::failFromErrno(errno);
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  auto f = fileOf(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // With distanceHigh, the low half is taken unsigned: *distanceHigh 1 and distance -1 give
  // 0x1FFFFFFFF. Without it, distance is sign-extended, so -10 with FILE_END seeks ten bytes back.
  int64_t offset = distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance)
                                : static_cast<int64_t>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  off_t position = whence < 0 ? -1 : lseek(f->fd, static_cast<off_t>(offset), whence);
  if (position < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);  // also a position before the start
    return INVALID_SET_FILE_POINTER;
  }
  // Only the low 32 bits are returned. For example, position 0x100000010 returns 0x10 and writes 1
  // back to *distanceHigh.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  // Clearing the error lets a caller tell a real position equal to INVALID_SET_FILE_POINTER apart
  // from a failure.
  SetLastError(0);
  return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto f = fileOf(file);
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
  SetLastError(0);
  return static_cast<DWORD>(st.st_size);
}

BOOL SetEndOfFile(HANDLE file) {
  auto f = fileOf(file);
  if (!f) return FALSE;
  if (!(f->access & GENERIC_WRITE)) return denied();
  off_t position = lseek(f->fd, 0, SEEK_CUR);
  // ftruncate at the current position either shortens the file or extends it with zeros.
  return position >= 0 && ftruncate(f->fd, position) == 0 ? TRUE : wince::detail::failFromErrno(errno);
}

BOOL FlushFileBuffers(HANDLE file) {
  auto f = fileOf(file);
  if (!f) return FALSE;
  // EINVAL from fsync, meaning a descriptor that cannot be synced, counts as success.
  return fsync(f->fd) == 0 || errno == EINVAL ? TRUE : wince::detail::failFromErrno(errno);
}

BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
  auto f = fileOf(file);
  struct stat st;
  if (!f || !info || fstat(f->fd, &st) != 0) return FALSE;
  *info = BY_HANDLE_FILE_INFORMATION{};
  // Only the owner's write bit decides between normal and read-only. st_ctim is the last status
  // change, since stat has no creation time.
  info->dwFileAttributes = (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  info->ftCreationTime = wince::detail::fileTimeOf(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  info->ftLastAccessTime = wince::detail::fileTimeOf(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  info->ftLastWriteTime = wince::detail::fileTimeOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  // These come from st_dev and st_ino, so two handles on the same file report equal values.
  info->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
  info->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
  info->nFileSizeLow = static_cast<DWORD>(st.st_size);
  info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
  info->nFileIndexHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_ino) >> 32);
  info->nFileIndexLow = static_cast<DWORD>(st.st_ino);
  return TRUE;
}
