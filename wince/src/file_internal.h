// Helpers shared by the file calls.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "wince/types.h"

namespace wince::detail {

// A host file name (UTF-8 bytes) as UTF-16, and back.
std::u16string hostNameToWide(const std::string& name);

// Sets the last error from errno and returns FALSE.
BOOL failFromErrno(int error);

// Opens a host file of the device with open(2)'s flags. The device holds
// files and folders only: whatever else stands in a file's place (a pipe, a
// device node) is refused at once and named on stderr, as is a folder opened
// as a file (see base::openRegularFile). -1 with errno set when it fails.
int openDeviceFile(const std::filesystem::path& host, int flags, mode_t mode = 0644);

// Arms the tests' read fault of WINCE_FAIL_READ_AT (see
// setReadFaultForTest), once, when the environment names one.
void armReadFaultFromEnvironment();

// True when the host path is the device root itself.
bool isDeviceRoot(const std::filesystem::path& host);

// FILETIME (100 ns since 1601) of a host time in seconds and nanoseconds.
FILETIME fileTimeOf(int64_t seconds, int64_t nanoseconds);

}  // namespace wince::detail
