// Reads that fail on purpose, for tests: when a check is set, every open of
// a host file for reading (openRegularFile) and every read of one
// (readWholeFile, and the runtime's ReadFile and read-only streams) asks it
// first; false, with errno set, fails that step as a failing device would.
#pragma once

#include <atomic>
#include <filesystem>

namespace base {

enum class ReadStep { Open, Read };
using ReadCheck = bool (*)(ReadStep step, const std::filesystem::path& path);

inline std::atomic<ReadCheck>& readCheckSlot() {
  static std::atomic<ReadCheck> slot{nullptr};
  return slot;
}

// Sets the check (null: none).
inline void setReadCheck(ReadCheck check) { readCheckSlot().store(check); }

inline bool readCheckSet() { return readCheckSlot().load() != nullptr; }

// True when the step may go on; false with errno set when a test fails it.
inline bool readAllowed(ReadStep step, const std::filesystem::path& path) {
  const ReadCheck check = readCheckSlot().load();
  return check == nullptr || check(step, path);
}

}  // namespace base
