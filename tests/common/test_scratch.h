// Each test's own scratch folder under the build's test folder. Tests run as
// parallel processes, and one test program may run in two processes at once
// (two test runs of one tree): each process has a folder of its own, so no
// two share a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace scratch_detail {

inline bool used = false;

inline std::filesystem::path processFolder() {
  return std::filesystem::path(PELLWYN_TEST_TMP) / std::to_string(::getpid());
}

// A run whose every test passed leaves nothing behind; a failed run leaves
// its folder to be looked at (failures name the files in it).
class RemoveWhenPassed : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    if (used && ::testing::UnitTest::GetInstance()->Passed()) std::filesystem::remove_all(processFolder(), ignored);
  }
};

inline ::testing::Environment* const kRemoveWhenPassed = ::testing::AddGlobalTestEnvironment(new RemoveWhenPassed);

}  // namespace scratch_detail

// This process's folder, emptied on first use (an earlier process of the
// same id may have left it).
inline const std::filesystem::path& testTmp() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = scratch_detail::processFolder();
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    scratch_detail::used = true;
    return d;
  }();
  return dir;
}

// The running test's folder ("Suite.Test"), created on first use.
inline std::filesystem::path scratchFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = testTmp() / (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::create_directories(dir);
  return dir;
}

// A file in the running test's folder.
inline std::string scratchPath(const std::string& name) { return (scratchFolder() / name).string(); }
