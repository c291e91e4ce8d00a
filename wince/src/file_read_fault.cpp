// Reads of device files that fail on purpose, for the tests: the Nth open
// or read of a file under the device root fails once (or the C++ tests'
// number of times in a row) with an errno of the test's choice
// (WINCE_FAIL_READ_AT=N[:NAME], or setReadFaultForTest), as a failing device
// would; every other read goes on. The failed step is named
// on stderr, so a test that fails each step of a start in turn knows when N
// has passed the last one; WINCE_FAIL_READ_AT=list fails none and names
// every step, so such a test can choose the steps worth failing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "base/read_check.h"
#include "file_internal.h"
#include "wince/host/file.h"

namespace fs = std::filesystem;

namespace {

struct ReadFault {
  std::mutex mutex;
  long at = 0;
  long times = 1;
  int error = EIO;
  long counted = 0;
  bool listed = false;  // WINCE_FAIL_READ_AT=list: every step named, none failed
};

ReadFault& fault() {
  static ReadFault f;
  return f;
}

// The errno names a test may give after the number.
struct ErrorName {
  std::string_view name;
  int error;
};
constexpr ErrorName kErrorNames[] = {{"EIO", EIO},       {"EMFILE", EMFILE}, {"ENFILE", ENFILE},
                                     {"ENOMEM", ENOMEM}, {"EACCES", EACCES}, {"ESTALE", ESTALE}};

bool failChosenRead(base::ReadStep step, const fs::path& path) {
  ReadFault& f = fault();
  std::lock_guard lock(f.mutex);
  if ((f.at == 0 && !f.listed) || wince::devicePath(path).empty()) return true;
  ++f.counted;
  if (f.listed) {
    std::fprintf(stderr, "WINCE_FAIL_READ_AT: %s %ld (%s) is read\n", step == base::ReadStep::Open ? "open" : "read",
                 f.counted, path.c_str());
    return true;
  }
  if (f.counted < f.at || f.counted >= f.at + f.times) return true;
  std::fprintf(stderr, "WINCE_FAIL_READ_AT: %s %ld (%s) fails: %s\n", step == base::ReadStep::Open ? "open" : "read",
               f.counted, path.c_str(), std::strerror(f.error));
  errno = f.error;
  return false;
}

}  // namespace

namespace wince {

void setReadFaultForTest(long at, int error, long times) {
  ReadFault& f = fault();
  {
    std::lock_guard lock(f.mutex);
    f.at = at > 0 ? at : 0;
    f.times = times > 0 ? times : 1;
    f.error = error;
    f.counted = 0;
  }
  base::setReadCheck(at > 0 ? failChosenRead : nullptr);
}

namespace detail {

void armReadFaultFromEnvironment() {
  static const bool armed = [] {
    const char* text = std::getenv("WINCE_FAIL_READ_AT");
    if (text == nullptr || *text == 0) return false;
    if (std::string_view(text) == "list") {
      fault().listed = true;
      base::setReadCheck(failChosenRead);
      return true;
    }
    char* end = nullptr;
    const long at = std::strtol(text, &end, 10);
    int error = EIO;
    if (*end == ':') {
      error = 0;
      for (const ErrorName& name : kErrorNames) {
        if (name.name == end + 1) error = name.error;
      }
    } else if (*end != 0) {
      error = 0;
    }
    if (at <= 0 || error == 0) {
      std::fprintf(stderr, "WINCE_FAIL_READ_AT=%s is not N, N:EIO (EMFILE, ENFILE, ENOMEM, EACCES, ESTALE) or list\n",
                   text);
      return false;
    }
    setReadFaultForTest(at, error);
    return true;
  }();
  (void)armed;
}

}  // namespace detail

}  // namespace wince
