// A private device root for fuzz targets that go through database files.
// No folder value is set, so databases live in the current folder (the root).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "../scratch_root.h"
#include "wince/file.h"

inline const std::filesystem::path& fuzzFolder() {
  static const FuzzScratchRoot root("pellwyn-fuzz");
  return root.folder();
}

// The scratch folder emptied: an input finds nothing an earlier one left
// behind (such as the copies kept of a damaged file).
inline const std::filesystem::path& cleanFuzzFolder() {
  const std::filesystem::path& folder = fuzzFolder();
  std::error_code ignored;
  std::vector<std::filesystem::path> entries;
  for (const auto& e : std::filesystem::directory_iterator(folder, ignored)) entries.push_back(e.path());
  for (const auto& path : entries) std::filesystem::remove_all(path, ignored);
  return folder;
}

// Writes the input as <name>.pdb in the scratch folder.
inline void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(fuzzFolder() / (name + ".pdb"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
