// The device root and the mapping of device paths to host paths.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "base/whole_file.h"
#include "file_internal.h"
#include "wince/file.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/host/text.h"
#include "wince/registry.h"
#include "wince/system.h"
#include "wince/text.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_rootMutex;
// This stays empty until root() or setDeviceRoot sets it.
fs::path g_root;
std::u16string g_moduleFileName;

std::string programName() {
  // program_invocation_short_name is the GNU C library's basename of argv[0]; "wince" is used when
  // it is empty.
  const char* name = program_invocation_short_name;
  return name && *name ? name : "wince";
}

fs::path& root() {
  std::lock_guard lock(g_rootMutex);
  // The root is chosen lazily: WINCE_ROOT first, then the per-user default. If the default is
  // empty because HOME is unset, g_root stays empty and is tried again on the next call.
  if (g_root.empty()) {
    const char* env = std::getenv("WINCE_ROOT");
    g_root = env && *env ? fs::path(env) : wince::defaultDeviceRoot(programName());
    std::error_code ignored;
    fs::create_directories(g_root, ignored);
  }
  return g_root;
}

// The entry of `folder` whose name equals `name` without regard to case;
// `name` itself when there is none.
std::string matchEntry(const fs::path& folder, const std::string& name) {
  // The exact name is checked first to avoid a scan. Otherwise the folder is scanned, comparing
  // UTF-16 names without case, and the first match in directory order wins. For example,
  // "notes.txt" finds "Notes.TXT".
  std::error_code error;
  if (fs::exists(folder / name, error)) return name;
  std::u16string wanted = wince::detail::hostNameToWide(name);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (_wcsicmp(wince::detail::hostNameToWide(candidate).c_str(), wanted.c_str()) == 0) return candidate;
  }
  return name;
}

}  // namespace

namespace wince {

namespace detail {

int openDeviceFile(const fs::path& host, int flags, mode_t mode) {
  std::string error;
  const int fd = base::openRegularFile(host, flags, error, mode);
  // Only EINVAL and EISDIR, the refused non-regular and folder cases, are named on stderr; other
  // failures stay silent.
  if (fd < 0 && (errno == EINVAL || errno == EISDIR)) std::fprintf(stderr, "%s: %s\n", programName().c_str(), error.c_str());
  return fd;
}

std::u16string hostNameToWide(const std::string& name) { return utf8ToWide(name); }

BOOL failFromErrno(int error) {
  // ENOENT always gives ERROR_FILE_NOT_FOUND, so callers that need ERROR_PATH_NOT_FOUND test for
  // it first. Any errno not listed gives ERROR_INVALID_FUNCTION.
  switch (error) {
    case ENOENT:
      SetLastError(ERROR_FILE_NOT_FOUND);
      break;
    case ENOTDIR:
      SetLastError(ERROR_PATH_NOT_FOUND);
      break;
    case EEXIST:
      SetLastError(ERROR_ALREADY_EXISTS);
      break;
    case ENOTEMPTY:
      SetLastError(ERROR_DIR_NOT_EMPTY);
      break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      SetLastError(ERROR_ACCESS_DENIED);
      break;
    case ENAMETOOLONG:
      SetLastError(ERROR_INVALID_NAME);
      break;
    case ENOSPC:
      SetLastError(ERROR_WRITE_FAULT);
      break;
    default:
      SetLastError(ERROR_INVALID_FUNCTION);
      break;
  }
  return FALSE;
}

bool isDeviceRoot(const fs::path& host) {
  std::error_code error;
  // fs::equivalent compares file identity, so any spelling of the root or any link to it matches.
  // A missing path gives false.
  return fs::equivalent(host, root(), error);
}

FILETIME fileTimeOf(int64_t seconds, int64_t nanoseconds) {
  // 11644473600 is the number of seconds between the FILETIME epoch and the Unix epoch.
  // Nanoseconds are truncated to 100 ns ticks. For example, 0 s and 150 ns give
  // 116444736000000001.
  const uint64_t ticks =
      static_cast<uint64_t>(seconds + 11644473600ll) * 10000000ull + static_cast<uint64_t>(nanoseconds / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace detail

namespace {

// Why `folder` could not be made: the deepest part of its path that exists
// is no folder, or it is one that cannot be written (read-only, no
// permission), named with the system's word for it.
std::string whyNoFolder(const fs::path& folder, const std::error_code& made) {
  std::error_code error;
  // The walk climbs to the deepest part of the path that exists; symlink_status counts a dangling
  // link. For example, /data/f/sub with f a regular file gives "/data/f is not a folder". The
  // final fallback is create_directories' own message.
  fs::path existing = fs::absolute(folder, error);
  while (!fs::exists(fs::symlink_status(existing, error)) && existing.has_relative_path()) {
    existing = existing.parent_path();
  }
  if (!fs::is_directory(existing, error)) return existing.string() + " is not a folder";
  if (access(existing.c_str(), W_OK) != 0) {
    const int reason = errno;
    return existing.string() + " cannot be written (" +
           (reason == EROFS ? "a read-only file system" : std::string(std::strerror(reason))) + ")";
  }
  return made ? made.message() : "it is not a folder";
}

}  // namespace

bool setDeviceRoot(const fs::path& hostFolder, std::string* why) {
  std::error_code error;
  // The creation error is used only to word the failure. The real test is whether a folder stands
  // there afterwards.
  fs::create_directories(hostFolder, error);
  std::error_code isFolder;
  if (!fs::is_directory(hostFolder, isFolder)) {
    if (why) *why = whyNoFolder(hostFolder, error);
    return false;
  }
  {
    std::lock_guard lock(g_rootMutex);
    // The root is stored absolute, so a later change of working folder does not move it. It is set
    // before the read fault is armed and the registry is reloaded, so the registry loads from the
    // new root and its reads can be failed.
    g_root = fs::absolute(hostFolder, error);
  }
  detail::armReadFaultFromEnvironment();
  reloadRegistry();
  return true;
}

const fs::path& deviceRoot() { return root(); }

// A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say:
// it would name another folder from every working folder. Without HOME
// either there is no per-user folder: empty.
fs::path defaultDeviceRoot(std::string_view program) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (dataHome && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    base = fs::path(home) / ".local" / "share";
  }
  // For example, HOME=/h with no usable XDG_DATA_HOME and program "p" gives
  // /h/.local/share/wince/p.
  return base / "wince" / std::string(program);
}

fs::path hostPath(const WCHAR* devicePath) {
  if (!devicePath) return {};
  std::vector<std::string> parts;
  std::u16string part;
  // Empty and "." parts are dropped and ".." removes the previous part. A ".." at the root is
  // ignored, so the path never leaves the root. For example, "\A\..\..\B\c.txt" gives the parts B
  // and c.txt.
  auto flush = [&parts, &part] {
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(wideToUtf8(part));
    }
    part.clear();
  };
  for (const WCHAR* p = devicePath; *p; ++p) {
    if (*p == u'\\' || *p == u'/')
      flush();
    else
      part.push_back(*p);
  }
  flush();
  fs::path host = root();
  bool matching = true;
  for (const std::string& name : parts) {
    std::string actual = matching ? matchEntry(host, name) : name;
    std::error_code error;
    host /= actual;
    // Case matching continues only while every prefix exists. After the first missing part, later
    // names are kept as given, since there is no folder to search.
    matching = matching && fs::exists(host, error);
  }
  return host;
}

std::u16string devicePath(const fs::path& hostPath) {
  std::error_code error;
  fs::path relative = fs::relative(hostPath, root(), error);
  // The result is empty when the path lies outside the root or fs::relative fails. The root itself
  // gives ".", which is skipped, so it comes back as "\".
  if (error || relative.empty() || *relative.begin() == "..") return {};
  std::u16string out;
  for (const fs::path& part : relative) {
    if (part == ".") continue;
    out += u'\\';
    out += detail::hostNameToWide(part.string());
  }
  return out.empty() ? u"\\" : out;
}

void setModuleFileName(const WCHAR* path) { g_moduleFileName = path ? path : u""; }

}  // namespace wince

DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
  std::u16string name = g_moduleFileName;
  if (name.empty()) {
    std::u16string program = wince::utf8ToWide(programName());
    // With no module name set, a name is built from the program. For example, program p gives
    // \Program Files\p\p.exe.
    name = u"\\Program Files\\" + program + u"\\" + program + u".exe";
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // On truncation, size-1 units and a terminator are copied and `size` is returned with
  // ERROR_INSUFFICIENT_BUFFER. For example, a 30-unit name with size 10 copies 9 and returns 10. A
  // name that fits returns its length without the terminator.
  size_t n = std::min<size_t>(name.size(), size - 1);
  name.copy(buffer, n);
  buffer[n] = 0;
  if (n < name.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(n);
}
