// Whole-file replacement: every place that replaces a file (the registry,
// CopyFile, the first-start install, PNG files and program saves) keeps the
// old file whole when the write is cut short before the rename, and leaves
// no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "wince/host/file.h"
#include "wince/host/png_io.h"
#include "wince/host/registry.h"
#include "wince/registry.h"
#include "wince/system.h"
#include "test_scratch.h"

namespace fs = std::filesystem;

namespace {

// If the file cannot be opened, inserting its buffer fails and leaves the result empty, so a
// missing file reads as the empty string.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Makes the parent folders first, so callers can write below folders that do not exist yet.
void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Creates or opens HKCU\Software\Game and sets the named value to the DWORD 1. The registry site
// counts on each such set replacing the registry's file.
bool setRegistryValue(const WCHAR* name) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Game", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const DWORD value = 1;
  const LONG result = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// Writes a side-by-side image of mid-grey with rows packed at side*3 bytes. Sides 1 and 4 give
// different files, so a replacement shows in the bytes.
bool writeImage(const fs::path& path, int side) {
  const std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3, 0x80);
  return wince::writePngRgb(path.string(), rgb.data(), side, side, static_cast<size_t>(side) * 3);
}

// One place that replaces a file: `prepare` makes the old file and returns
// its host path, `write` replaces it and tells whether it succeeded.
struct Site {
  const char* name;
  std::function<fs::path(const fs::path& root)> prepare;
  std::function<bool(const fs::path& root)> write;
};

const Site kSites[] = {
    {"the helper itself",
     [](const fs::path& root) {
       writeText(root / "plain.bin", "old");
       return root / "plain.bin";
     },
     [](const fs::path& root) { return wince::writeFileAtomically(root / "plain.bin", "new", 3); }},
    {"a program's save",
     [](const fs::path& root) {
       writeText(root / "save.dat", "old save");
       return root / "save.dat";
     },
     [](const fs::path&) { return wince::writeDeviceFileAtomically(u"\\save.dat", "new save", 8); }},
    {"the registry",
     [](const fs::path&) {
       EXPECT_TRUE(setRegistryValue(u"Old"));
       // The old file to keep whole is the registry's own file on the host, not a file under root.
       return wince::registryFilePath();
     },
     [](const fs::path&) { return setRegistryValue(u"New"); }},
    {"CopyFile",
     [](const fs::path& root) {
       writeText(root / "from.bin", "copied contents");
       writeText(root / "to.bin", "old");
       return root / "to.bin";
     },
     [](const fs::path&) { return CopyFile(u"\\from.bin", u"\\to.bin", FALSE) != FALSE; }},
    {"the first-start install",
     [](const fs::path& root) {
       // The build folder lies beside the device root, named after it with "-build" appended, and
       // the test removes it along with root.
       writeText(root.parent_path() / (root.filename().string() + "-build") / "game.pdb", "old build");
       // This first install copies the old build in, which creates the installed file the site
       // will later replace.
       EXPECT_TRUE(wince::installProgram(root.parent_path() / (root.filename().string() + "-build"),
                                         u"\\Program Files\\Game", nullptr, nullptr, 0));
       return root / "Program Files" / "Game" / "game.pdb";
     },
     [](const fs::path& root) {
       const fs::path build = root.parent_path() / (root.filename().string() + "-build");
       writeText(build / "game.pdb", "new build");
       // The build's copy is newer than the installed one.
       fs::last_write_time(build / "game.pdb", fs::last_write_time(root / "Program Files" / "Game" / "game.pdb") +
                                                   std::chrono::seconds(2));
       // A cut-short install leaves the installed file and its time unchanged, so when the site
       // runs again the build's copy is still newer and is copied once more.
       return wince::installProgram(build, u"\\Program Files\\Game", nullptr, nullptr, 0);
     }},
    {"a PNG file",
     [](const fs::path& root) {
       EXPECT_TRUE(writeImage(root / "shot.png", 1));
       return root / "shot.png";
     },
     [](const fs::path& root) { return writeImage(root / "shot.png", 4); }},
};

TEST(AtomicWrite, AWriteCutShortBeforeTheRenameKeepsTheOldFileAndLeavesNoTemporary) {
  int index = 0;
  for (const Site& site : kSites) {
    SCOPED_TRACE(site.name);
    // Each site gets its own numbered root, so files left by one site cannot affect the next.
    const fs::path root = testTmp() / ("atomic_write_" + std::to_string(index++));
    fs::remove_all(root);
    fs::remove_all(root.parent_path() / (root.filename().string() + "-build"));
    // Device paths such as \save.dat and \from.bin resolve under this root.
    ASSERT_TRUE(wince::setDeviceRoot(root));
    const fs::path target = site.prepare(root);
    const std::string before = fileText(target);
    // An empty old file could not be told apart from a file that is missing, which fileText also
    // reads as empty.
    ASSERT_FALSE(before.empty());

    bool temporaryWritten = false;
    // The hook runs after the temporary is written and before the rename, and returning false cuts
    // the write short at that point. It records whether the temporary sits at the name
    // temporaryFileFor gives and exists.
    wince::setBeforeRenameHookForTest([&](const fs::path& temporary) {
      temporaryWritten = temporary == wince::temporaryFileFor(target) && fs::exists(temporary);
      return false;
    });
    EXPECT_FALSE(site.write(root));
    EXPECT_TRUE(temporaryWritten);
    EXPECT_EQ(fileText(target), before);
    EXPECT_FALSE(fs::exists(wince::temporaryFileFor(target)));

    // With the hook cleared, the same write must go through and change the file, which shows the
    // site really replaces it.
    wince::setBeforeRenameHookForTest(nullptr);
    EXPECT_TRUE(site.write(root));
    EXPECT_NE(fileText(target), before);
    EXPECT_FALSE(fs::exists(wince::temporaryFileFor(target)));
  }
}

TEST(AtomicWrite, AProgramSeesWhyASaveFailed) {
  const fs::path root = testTmp() / "atomic_write_errors";
  fs::remove_all(root);
  ASSERT_TRUE(wince::setDeviceRoot(root));
  // The failure reaches the program through GetLastError, as a Windows CE program would see it.
  EXPECT_FALSE(wince::writeDeviceFileAtomically(u"\\No Such Folder\\save.dat", "x", 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(wince::writeDeviceFileAtomically(nullptr, "x", 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Neither failed save may leave any file behind in root, including a temporary.
  EXPECT_TRUE(fs::is_empty(root));
}

// What lies at the name a whole file is written to: a regular file is
// replaced, a symbolic link is followed (and stays a link), anything else is
// refused with a clear error, left as it was and with no temporary beside it.
struct Target {
  const char* name;
  std::function<void(const fs::path& at)> make;  // makes `at` (and what it leads to)
  const char* written;  // where the bytes land, relative to the folder; null when refused
  const char* error;  // a part of the error when refused
};

const Target kTargets[] = {
    {"nothing yet", [](const fs::path&) {}, "out.bin", nullptr},
    {"a regular file", [](const fs::path& at) { writeText(at, "old"); }, "out.bin", nullptr},
    {"a link to a file",
     [](const fs::path& at) {
       writeText(at.parent_path() / "real.bin", "old");
       // A relative link target is resolved against the link's own folder, so this link points to
       // real.bin beside out.bin.
       fs::create_symlink("real.bin", at);
     },
     "real.bin", nullptr},
    {"a link to a link to a file in another folder",
     [](const fs::path& at) {
       writeText(at.parent_path() / "sub" / "real.bin", "old");
       fs::create_symlink("sub/real.bin", at.parent_path() / "middle");
       fs::create_symlink("middle", at);
     },
     "sub/real.bin", nullptr},
    {"a link to a file not made yet",
     [](const fs::path& at) { fs::create_symlink("later.bin", at); }, "later.bin", nullptr},
    {"a folder", [](const fs::path& at) { fs::create_directories(at); }, nullptr, "out.bin is a folder, not a file"},
    {"a link to a folder",
     [](const fs::path& at) {
       fs::create_directories(at.parent_path() / "folder");
       fs::create_symlink("folder", at);
     },
     nullptr, "out.bin is a folder, not a file"},
    {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, nullptr,
     "out.bin is a device, not a file"},
    {"a pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, nullptr,
     "out.bin is a pipe, not a file"},
    {"links in a loop",
     [](const fs::path& at) {
       // out.bin leads to back, and back leads to out.bin. Resolving the chain fails, and the
       // error carries the loop message that the test looks for.
       fs::create_symlink("out.bin", at.parent_path() / "back");
       fs::create_symlink("back", at);
     },
     nullptr, "Too many levels of symbolic links"},
};

TEST(AtomicWrite, ReplacesARegularFileFollowsALinkAndRefusesAnythingElse) {
  int index = 0;
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.name);
    const fs::path folder = testTmp() / ("atomic_target_" + std::to_string(index++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path at = folder / "out.bin";
    target.make(at);
    // symlink_status does not follow links, so for the link cases this records the link's own type
    // rather than its target's.
    const fs::file_status before = fs::symlink_status(at);
    std::string error;
    const bool written = wince::writeFileAtomically(at, "new", 3, &error);
    EXPECT_EQ(written, target.written != nullptr) << error;
    // Whatever was there stays what it was: a link stays a link.
    if (fs::exists(before)) {
      EXPECT_EQ(fs::symlink_status(at).type(), before.type());
    }
    if (target.written) {
      // For links, the bytes are checked where they land, at the end of the chain.
      EXPECT_EQ(fileText(folder / target.written), "new");
    }
    if (target.error) {
      EXPECT_NE(error.find(target.error), std::string::npos) << error;
    }
    // Walks the folder and its subfolders, so a temporary left beside sub/real.bin is found as
    // well.
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() == ".tmp") left.push_back(entry.path());
    }
    // The message is streamed only when the check fails, so left.front() is read only when left
    // holds an entry.
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

}  // namespace
