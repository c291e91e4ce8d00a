#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_scratch.h"

namespace {

std::string readOwner(const std::string& path) {
  std::string text;
  std::ifstream(path) >> text;
  return text;
}

// One test program may run in two processes at once (two test runs of one
// tree, or copies run side by side under load): what one writes in its scratch
// folder must not land in the other's. The child below is a second process of
// this program that runs this same test: it writes its own id in its "owner",
// then clears its folder as it ends, as a run that passed does.
TEST(ScratchFolder, TwoProcessesOfOneTestWriteApart) {
  const std::string owner = scratchPath("owner");
  std::ofstream(owner) << ::getpid();
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh
  EXPECT_EXIT(
      {
        std::filesystem::remove_all(testTmp());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
  EXPECT_EQ(readOwner(owner), std::to_string(::getpid()));
}

}  // namespace
