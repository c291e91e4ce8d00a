// A whole file's bytes for the tests, read in one call: the test files are
// compiled without optimisation, where a read byte by byte is slow.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Empty when the file cannot be read.
inline std::vector<uint8_t> readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}
