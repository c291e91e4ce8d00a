/*
 * Binds the tools' whole-file reads to the kLargestInput cap and sends every write through
 * base::replaceWholeFile, which gets a callback that writes all bytes to the file descriptor it is
 * handed; outputIsInput compares two paths as files.
 */
#include "tool_file.h"

#include <system_error>

#include "base/fd_io.h"
#include "base/whole_file.h"

namespace tools {

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error) {
  return base::readWholeFile(path, kLargestInput, out, error);
}

bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error) {
  return base::readWholeFile(path, kLargestInput, out, error);
}

bool writeWholeFile(const std::filesystem::path& path, const void* data, size_t size, std::string& error) {
  return base::replaceWholeFile(path, [&](int fd) { return base::writeAll(fd, data, size); }, error);
}

bool outputIsInput(const std::filesystem::path& output, const std::filesystem::path& input, std::string& error) {
  std::error_code failed;
  // The non-throwing std::filesystem::equivalent returns false when either path is missing or
  // cannot be checked, so an output that does not exist yet is never taken for the input.
  if (!std::filesystem::equivalent(output, input, failed)) return false;
  error = "the output " + output.string() + " is the input " + input.string();
  return true;
}

}  // namespace tools
