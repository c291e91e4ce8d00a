#include "base/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "test_scratch.h"

namespace {

std::string patterned(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 251);
  return bytes;
}

std::string fileOf(const std::string& name, const std::string& bytes) {
  const std::string path = scratchPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A file read in many blocks comes back byte for byte, as text and as bytes.
TEST(WholeFile, AFileOfManyBlocksReadsWhole) {
  const std::string bytes = patterned(3 * 65536 + 17);
  const std::string path = fileOf("blocks", bytes);
  std::string error;
  std::string text;
  ASSERT_TRUE(base::readWholeFile(path, bytes.size(), text, error)) << error;
  EXPECT_EQ(text, bytes);
  std::vector<uint8_t> data;
  ASSERT_TRUE(base::readWholeFile(path, bytes.size(), data, error)) << error;
  EXPECT_EQ(data, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// A file of exactly the limit reads; one byte more is refused and leaves
// nothing read.
TEST(WholeFile, TheLimitIsTheLargestFileRead) {
  const std::string bytes = patterned(65536 + 1);
  const std::string path = fileOf("limit", bytes);
  std::string error;
  std::vector<uint8_t> data{1, 2, 3};
  EXPECT_FALSE(base::readWholeFile(path, bytes.size() - 1, data, error));
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(error, path + " is larger than 65536 bytes, the most read from one file");
  EXPECT_TRUE(base::readWholeFile(path, bytes.size(), data, error));
  EXPECT_EQ(data.size(), bytes.size());
}

// What is no regular file is refused at once, named: a pipe with no writer
// holds no read. A link is followed to the file it names.
TEST(WholeFile, OnlyRegularFilesAreRead) {
  const std::string pipe = scratchPath("pipe");
  std::remove(pipe.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = scratchPath("folder");
  std::filesystem::create_directories(folder);
  const std::string link = scratchPath("link");
  std::remove(link.c_str());
  std::filesystem::create_symlink(fileOf("linked", "text"), link);
  const struct {
    std::string path;
    std::string error;
  } refused[] = {
      {pipe, pipe + " is a pipe, not a file"},
      {folder, folder + " is a folder, not a file"},
      {"/dev/zero", "/dev/zero is a device, not a file"},
      {scratchPath("missing"), "cannot read " + scratchPath("missing") + ": No such file or directory"},
  };
  for (const auto& c : refused) {
    std::string text = "old", error;
    EXPECT_FALSE(base::readWholeFile(c.path, 100, text, error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(text.empty());
  }
  std::string text, error;
  ASSERT_TRUE(base::readWholeFile(link, 100, text, error)) << error;
  EXPECT_EQ(text, "text");
}

// A file opened to be written anew is emptied; opened to be written in, it
// keeps its bytes.
TEST(WholeFile, OpenedToBeWrittenAnewAFileIsEmptied) {
  for (const int flags : {O_WRONLY | O_TRUNC, O_WRONLY}) {
    const std::string path = fileOf("anew", "old text");
    std::string error;
    const int fd = base::openRegularFile(path, flags, error);
    ASSERT_GE(fd, 0) << error;
    close(fd);
    EXPECT_EQ(std::filesystem::file_size(path), flags & O_TRUNC ? 0u : 8u);
  }
}

}  // namespace
