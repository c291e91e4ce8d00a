// The runtime's file services for the launcher, the back ends and the tests
// (programs use wince/file.h): the device root, the first-start install and
// whole-file replacement on host paths.
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/whole_file.h"
#include "wince/file.h"

namespace wince {

// The device root folder (host path). setDeviceRoot creates it when missing
// and returns false when it cannot (why: the part of the path that is no
// folder, or the folder that cannot be written and why). defaultDeviceRoot(program)
// is the per-user default for a program name: $XDG_DATA_HOME/wince/<program>
// when that is an absolute path, else ~/.local/share/wince/<program>; empty
// when HOME is unset or empty too.
bool setDeviceRoot(const std::filesystem::path& hostFolder, std::string* why = nullptr);
const std::filesystem::path& deviceRoot();
std::filesystem::path defaultDeviceRoot(std::string_view program);

// The device path ("\..." with backslashes) of a host path under the root;
// empty when the host path lies outside it.
std::u16string devicePath(const std::filesystem::path& hostPath);

// First-start install: what an installer would have done, at every start.
// Creates the program's install folder `installDir` (a device path, with
// every missing folder above it) and copies the files of hostDataFolder
// (with its sub-folders) into it, each one that is missing there or holds
// other bytes than the build's (whatever the files' times say: a damaged,
// older or newer copy is renewed); then, in HKEY_LOCAL_MACHINE key
// `registryKey`, sets each REG_SZ value of `values` that does not exist yet,
// and puts back one that names a folder which does not exist where the
// installer's folder does (told by takeInstallRepairs). Returns false when a
// folder cannot be made, a copy fails, an installed file fails `reads` (when
// given: then named in *damaged) or the registry write fails.
bool installProgram(const std::filesystem::path& hostDataFolder, const WCHAR* installDir, const WCHAR* registryKey,
                    const InstallValue* values, size_t valueCount, InstalledFileCheck reads = nullptr,
                    std::filesystem::path* damaged = nullptr);

// The program's module path as GetModuleFileName reports it
// ("\Program Files\<program>\<program>.exe"); set by the launcher.
void setModuleFileName(const WCHAR* devicePath);

// Replaces the file `target` in one step: `fill` writes the new contents to
// a temporary file beside it (temporaryFileFor), which is synced to disk and
// renamed over the target. When anything fails the temporary is removed, the
// old file stays whole, and the result is false with errno telling why (and
// `error`, when given, a sentence naming the file and the reason). Only a
// regular file is replaced: a symbolic link is followed to the file it leads
// to, and a folder, a device or a pipe is refused before anything is written.
bool writeFileAtomically(const std::filesystem::path& target, const std::function<bool(int fd)>& fill,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::filesystem::path& target, const void* data, size_t size,
                         std::string* error = nullptr);
// The same with the contents of the file `from`.
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);
// Appends the bytes to the regular file `target` (made when missing) and
// flushes them to disk; when anything fails the file is cut back to what it
// held, and the result is false with errno and `error` telling why. Counts
// as a replacement for the tests' kill (WINCE_KILL_AT_REPLACE) and takes
// their faults at every step.
bool appendToFileDurably(const std::filesystem::path& target, const void* data, size_t size,
                         std::string* error = nullptr);
// Where the new contents of `target` are written before the rename.
std::filesystem::path temporaryFileFor(const std::filesystem::path& target);

// Tests: called with the finished temporary file just before each rename;
// returning false fails the write there (errno EIO), as a crash or a full
// disk would. An empty hook removes it.
void setBeforeRenameHookForTest(std::function<bool(const std::filesystem::path& temporary)> hook);

// Tests: from now on the Nth open of a file under the device root for
// reading, or read of one (counted from 1 over both, in the order the
// program makes them), fails once with errno `error`, as a failing device
// would; 0 ends it. WINCE_FAIL_READ_AT=N, or N:EMFILE and the like, in the
// environment does the same from the start (armed when the device root is
// set). Counted: each open in base::openRegularFile that may read (CreateFile,
// _wfopen, a whole-file read), each whole-file read, each ReadFile call and
// each block a read-only stream of _wfopen reads. With `times` the Nth and
// the steps after it fail, that many in all.
void setReadFaultForTest(long at, int error = EIO, long times = 1);

// Tests: the steps of a whole-file write at which a device can fail.
using AtomicWriteStep = base::WriteStep;
// Tests: every whole-file write from now on fails at `step` with errno
// `error` (ENOSPC as on a full disk, EIO as on a failing one); error 0 ends
// it. The temporary file is removed and the old file stays whole, as always.
void setAtomicWriteFaultForTest(AtomicWriteStep step, int error);

}  // namespace wince
