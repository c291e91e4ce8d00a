// Whole files for the build-time tools. Reading says clearly why a file
// cannot be read (a folder, a missing or unreadable file, more than
// kLargestInput bytes, as endless input such as /dev/zero would be) instead
// of taking a folder as an empty file or reading until memory runs out.
// Writing replaces the output in one step: the bytes go to "<name>.tmp"
// beside it, are flushed to disk and renamed over it; on any failure (a full
// disk, a folder in the way) the temporary file is removed and the old output
// stays as it was. An output must be a regular file or nothing yet: a
// symbolic link is followed and the file it leads to replaced; a folder, a
// device or a pipe is refused before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// The most bytes a tool reads from one file.
inline constexpr size_t kLargestInput = size_t{64} << 20;

// False with `error` naming the file and the reason.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error);
bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error);

// False with `error` naming the file and the reason.
bool writeWholeFile(const std::filesystem::path& path, const void* data, size_t size, std::string& error);
inline bool writeWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return writeWholeFile(path, bytes.data(), bytes.size(), error);
}
inline bool writeWholeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  return writeWholeFile(path, text.data(), text.size(), error);
}

// True, with `error` saying so, when the output `output` is the file
// `input` (by name, through a link or as another name of the same file):
// writing it would replace what the tool reads.
bool outputIsInput(const std::filesystem::path& output, const std::filesystem::path& input, std::string& error);

}  // namespace tools
