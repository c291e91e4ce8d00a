// Device paths, C streams, folder listings, file operations and the
// first-start install.
#include "wince/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/whole_file.h"
#include "wince/host/file.h"
#include "wince/registry.h"
#include "wince/system.h"
#include "wince/text.h"
#include "wince/thread.h"
#include "test_scratch.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own device root under the scratch folder, named after the running test, so
// files left by one test never show up in another.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is wiped before `setDeviceRoot`, so leftovers from an earlier run cannot change
    // results. It is asserted because every device path below maps under it.
    root_ = testTmp() /
            (std::string("file_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    ASSERT_TRUE(wince::setDeviceRoot(root_));
  }

  // Writes straight to the host, bypassing the device calls, so a test can set up state that those
  // calls must then find. Binary mode keeps the content bytes exact, and missing parent folders
  // are created first.
  void touch(const fs::path& relative, const std::string& content = "x") {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }

  // Collects the names in the order `FindFirstFile` and `FindNextFile` return them. A pattern with
  // no match returns an empty list. After the loop it checks that the listing ended with
  // `ERROR_NO_MORE_FILES` rather than some other failure, and that the handle closes.
  std::vector<std::u16string> find(const WCHAR* pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    // A do-while is needed because `FindFirstFile` has already filled `data` with the first match.
    do names.push_back(data.cFileName);
    while (FindNextFile(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  }

  fs::path root_;
};

TEST_F(FileTest, DevicePathsMapUnderTheRoot) {
  touch("Data/Mixed Case.PDB");
  struct Case {
    const WCHAR* device;
    fs::path host;
  };
  // Both separator kinds are accepted, doubled separators collapse and a trailing one is dropped.
  // For example, `\a\.\b\..\c` drops `.`, `b` is cancelled by `..`, and `a/c` is left. `..` at the
  // root stays at the root. Existing components match without case, but a new name keeps the case
  // it was given. Non-ASCII UTF-16 is stored as UTF-8 bytes on the host.
  const Case cases[] = {
      {u"\\Program Files\\Pellwyn\\x.pdb", "Program Files/Pellwyn/x.pdb"},
      {u"Program Files/Pellwyn\\x.pdb", "Program Files/Pellwyn/x.pdb"},
      {u"\\\\a\\\\b\\", "a/b"},
      {u"\\a\\.\\b\\..\\c", "a/c"},
      {u"\\..\\..\\escape", "escape"},                     // never above the root
      {u"\\DATA\\mixed case.pdb", "Data/Mixed Case.PDB"},  // existing names match without case
      {u"\\data\\New.pdb", "Data/New.pdb"},
      {u"\\caf\u00e9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(wince::hostPath(c.device), root_ / c.host) << c.host;
  // An empty device path is the root itself.
  EXPECT_EQ(wince::hostPath(u""), root_);
  // `devicePath` is the reverse mapping with backslashes. The root gives a single backslash, and a
  // host path outside the root gives an empty string.
  EXPECT_EQ(wince::devicePath(root_ / "Data" / "Mixed Case.PDB"), u"\\Data\\Mixed Case.PDB");
  EXPECT_EQ(wince::devicePath(root_), u"\\");
  EXPECT_EQ(wince::devicePath(root_.parent_path() / "elsewhere"), u"");
}

TEST_F(FileTest, StreamsOpenDevicePaths) {
  ASSERT_TRUE(CreateDirectory(u"\\Saves", nullptr));
  FILE* f = _wfopen(u"\\Saves\\game.dat", u"wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("abcdef", 1, 6, f), 6u);
  std::fclose(f);
  // Reopening with different case reaches the same file. Seeking to the end reports 6 bytes, and
  // reading 3 bytes from offset 2 gives "cde".
  f = _wfopen(u"\\saves\\GAME.DAT", u"rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), 6);
  std::fseek(f, 2, SEEK_SET);
  char buffer[4] = {};
  EXPECT_EQ(std::fread(buffer, 1, 3, f), 3u);
  EXPECT_STREQ(buffer, "cde");
  std::fclose(f);
  // A mode with a `ccs=UNICODE` suffix is still accepted.
  f = _wfopen(u"\\Saves\\text.txt", u"w+t, ccs=UNICODE");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  f = wince::fopenDevicePath("\\SAVES\\game.dat", "rb");  // narrow device paths too
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_TRUE(CreateDirectory(u"\\Caf\u00e9", nullptr));
  // The narrow path is read as code page 1252, so byte 0xE9 is é. The file therefore lands in the
  // folder created above through the wide path, stored on the host as UTF-8.
  f = wince::fopenDevicePath("\\Caf\xe9\\x.bin", "wb");  // code page 1252
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(root_ / "Caf\xc3\xa9" / "x.bin"));

  // A missing folder, the unknown mode letter `q` and a null path all fail. Only the folder case
  // below is also checked for its error code.
  EXPECT_EQ(_wfopen(u"\\Missing\\x", u"rb"), nullptr);
  EXPECT_EQ(_wfopen(u"\\Saves\\game.dat", u"rq"), nullptr);
  EXPECT_EQ(_wfopen(nullptr, u"rb"), nullptr);
  EXPECT_EQ(_wfopen(u"\\Saves", u"rb"), nullptr);  // a folder is no stream
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The first remove returns 0. Once the file is gone, remove returns -1.
  EXPECT_EQ(_wremove(u"\\Saves\\game.dat"), 0);
  EXPECT_EQ(_wremove(u"\\Saves\\game.dat"), -1);
}

// The device holds files and folders: a pipe or a device node in a file's
// place is refused at once by every open, for reading or writing, and left
// as it was (nothing waits on the pipe).
TEST_F(FileTest, WhatIsNoFileIsRefusedAtOnce) {
  // Creates a named pipe, a link to a device node, a folder, and one real file that serves as a
  // copy source for the second direction.
  ASSERT_EQ(mkfifo((root_ / "pipe.pdb").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root_ / "device.pdb");
  fs::create_directories(root_ / "folder.pdb");
  touch("file.pdb", "data");
  // Each special entry is tried with every stream mode, every access and creation pair of
  // `CreateFile`, and as both the source and the target of `CopyFile`.
  for (const std::string name : {"pipe.pdb", "device.pdb", "folder.pdb"}) {
    SCOPED_TRACE(name);
    // Widening each `char` on its own is enough here because the names are plain ASCII.
    const std::u16string device = u"\\" + std::u16string(name.begin(), name.end());
    const WCHAR* path = device.c_str();
    for (const WCHAR* mode : {u"rb", u"r+b", u"wb", u"ab"}) EXPECT_EQ(_wfopen(path, mode), nullptr);
    for (const DWORD access : {GENERIC_READ, GENERIC_WRITE}) {
      for (const DWORD creation : {OPEN_EXISTING, OPEN_ALWAYS}) {
        EXPECT_EQ(CreateFile(path, access, 0, nullptr, creation, 0, nullptr), INVALID_HANDLE_VALUE);
      }
    }
    EXPECT_FALSE(CopyFile(path, u"\\copy.pdb", FALSE));
    EXPECT_FALSE(CopyFile(u"\\file.pdb", path, FALSE));
  }
  // Afterwards each entry is still what it was, and the failed copies created nothing.
  EXPECT_TRUE(fs::is_fifo(root_ / "pipe.pdb"));
  EXPECT_TRUE(fs::is_symlink(root_ / "device.pdb"));
  EXPECT_TRUE(fs::is_directory(root_ / "folder.pdb"));
  EXPECT_FALSE(fs::exists(root_ / "copy.pdb"));
}

TEST_F(FileTest, FindFilesIsSortedAndMatchesWithoutCase) {
  for (const char* name : {"b.pdb", "A.pdb", "c.PDB", "d.txt", "noext", "a.pdbx"}) touch(fs::path("Folder") / name);
  fs::create_directories(root_ / "Folder" / "e.pdb");
  // `*.pdb` takes the folder `e.pdb` and upper-case `c.PDB`, but not `a.pdbx`. Sorting ignores
  // case, so `A.pdb` comes before `b.pdb`.
  EXPECT_EQ(find(u"\\Folder\\*.pdb"), (std::vector<std::u16string>{u"A.pdb", u"b.pdb", u"c.PDB", u"e.pdb"}));
  // The six files plus the folder make 7 entries; `*.*` also matches `noext`, which has no dot.
  EXPECT_EQ(find(u"\\folder\\*.*").size(), 7u);
  EXPECT_EQ(find(u"\\Folder\\?.TXT"), (std::vector<std::u16string>{u"d.txt"}));
  EXPECT_EQ(find(u"\\Folder\\*ext"), (std::vector<std::u16string>{u"noext"}));
  // A name without wildcards finds the entry regardless of case and returns it with its stored
  // case.
  EXPECT_EQ(find(u"\\Folder\\B.PDB"), (std::vector<std::u16string>{u"b.pdb"}));

  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(u"\\Folder\\e*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(h);
  h = FindFirstFile(u"\\Folder\\d.txt", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The size is 1 because `touch` writes "x" by default.
  EXPECT_EQ(data.nFileSizeLow, 1u);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  // A second close fails, and the closed handle can no longer be used to continue the listing.
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));
  EXPECT_FALSE(FindNextFile(h, &data));

  // No match in an existing folder gives `ERROR_FILE_NOT_FOUND`. A missing folder gives
  // `ERROR_PATH_NOT_FOUND` instead.
  EXPECT_EQ(FindFirstFile(u"\\Folder\\*.zip", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile(u"\\Nowhere\\*.pdb", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, FolderAndFileOperationsInSequence) {
  struct Step {
    const char* what;
    BOOL result;
    bool expected;
  };
  touch("file.txt", "hello");
  // List-initialisation evaluates the elements in order, so each call sees the state left by the
  // calls before it. The results are only compared afterwards, in the loop below.
  const Step steps[] = {
      {"create folder", CreateDirectory(u"\\Folder", nullptr), true},
      {"create again", CreateDirectory(u"\\folder", nullptr), false},
      {"create without parent", CreateDirectory(u"\\A\\B", nullptr), false},
      {"copy", CopyFile(u"\\file.txt", u"\\Folder\\copy.txt", TRUE), true},
      {"copy onto existing", CopyFile(u"\\file.txt", u"\\Folder\\copy.txt", TRUE), false},
      {"copy over", CopyFile(u"\\file.txt", u"\\Folder\\copy.txt", FALSE), true},
      {"copy missing", CopyFile(u"\\none.txt", u"\\x.txt", FALSE), false},
      {"remove non-empty", RemoveDirectory(u"\\Folder"), false},
      {"move onto existing", MoveFile(u"\\file.txt", u"\\Folder\\copy.txt"), false},
      {"move", MoveFile(u"\\Folder\\copy.txt", u"\\moved.txt"), true},
      {"change case", MoveFile(u"\\moved.txt", u"\\MOVED.txt"), true},
      {"move missing", MoveFile(u"\\none.txt", u"\\x.txt"), false},
      {"delete folder as file", DeleteFile(u"\\Folder"), false},
      {"remove folder", RemoveDirectory(u"\\Folder"), true},
      {"delete", DeleteFile(u"\\file.txt"), true},
      {"delete missing", DeleteFile(u"\\file.txt"), false},
      {"remove root", RemoveDirectory(u"\\"), false},
      {"move root", MoveFile(u"\\", u"\\elsewhere"), false},
  };
  // Comparing with `FALSE` turns the `BOOL` into a `bool`, so any non-zero success value matches
  // `true`.
  for (const Step& s : steps) EXPECT_EQ(s.result != FALSE, s.expected) << s.what;
  // Only the upper-case name remains on the host, so the case-only move really changed the stored
  // name.
  EXPECT_TRUE(fs::exists(root_ / "MOVED.txt"));
  EXPECT_FALSE(fs::exists(root_ / "moved.txt"));
  std::ifstream moved(root_ / "MOVED.txt");
  std::string content;
  // "hello" has passed through an overwriting copy and two moves unchanged.
  moved >> content;
  EXPECT_EQ(content, "hello");
}

TEST_F(FileTest, ErrorCodesOfFailedOperations) {
  touch("file.txt");
  CreateDirectory(u"\\Folder", nullptr);
  struct Case {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
  };
  // Each call is wrapped in a lambda so that `SetLastError(0)` runs before it. Otherwise an error
  // left by an earlier call could satisfy the check. Copying a file onto itself fails with
  // `ERROR_FILE_EXISTS` even when overwriting is allowed.
  const Case cases[] = {
      {"create existing", [] { return CreateDirectory(u"\\FOLDER", nullptr); }, ERROR_ALREADY_EXISTS},
      {"create without parent", [] { return CreateDirectory(u"\\A\\B", nullptr); }, ERROR_PATH_NOT_FOUND},
      {"copy onto existing", [] { return CopyFile(u"\\file.txt", u"\\file.txt", FALSE); }, ERROR_FILE_EXISTS},
      {"delete missing", [] { return DeleteFile(u"\\none"); }, ERROR_FILE_NOT_FOUND},
      {"delete folder", [] { return DeleteFile(u"\\Folder"); }, ERROR_ACCESS_DENIED},
      {"remove a file", [] { return RemoveDirectory(u"\\file.txt"); }, ERROR_DIRECTORY},
      {"move onto existing", [] { return MoveFile(u"\\file.txt", u"\\Folder"); }, ERROR_ALREADY_EXISTS},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(FileTest, HandleBasedReadingAndWriting) {
  HANDLE f =
      CreateFile(u"\\text.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  // Four UTF-16 units make 8 bytes: a byte-order mark, 'a', CR and LF.
  const WCHAR line[] = {0xFEFF, u'a', u'\r', u'\n'};
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(f, line, 8, &done, nullptr));
  EXPECT_EQ(done, 8u);
  EXPECT_EQ(GetFileSize(f, nullptr), 8u);
  // Position 2 skips the byte-order mark. The read then asks for 8 bytes, but only 6 remain.
  EXPECT_EQ(SetFilePointer(f, 2, nullptr, FILE_BEGIN), 2u);
  WCHAR back[4] = {};
  ASSERT_TRUE(ReadFile(f, back, 8, &done, nullptr));
  EXPECT_EQ(done, 6u);  // short read at the end
  EXPECT_EQ(std::u16string(back, 3), u"a\r\n");
  ASSERT_TRUE(ReadFile(f, back, 8, &done, nullptr));
  EXPECT_EQ(done, 0u);  // the end: success with nothing
  // `FILE_END` -2 gives 8 - 2 = 6. Moving -100 from there would reach -94, so the call fails. The
  // pointer stays at 6, which `SetEndOfFile` then uses to cut the file to 6 bytes.
  EXPECT_EQ(SetFilePointer(f, -2, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(f, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_TRUE(SetEndOfFile(f));
  EXPECT_TRUE(FlushFileBuffers(f));
  BY_HANDLE_FILE_INFORMATION info;
  ASSERT_TRUE(GetFileInformationByHandle(f, &info));
  EXPECT_EQ(info.nFileSizeLow, 6u);
  EXPECT_EQ(WaitForSingleObject(f, 0), WAIT_FAILED);  // files are not waitable
  EXPECT_TRUE(CloseHandle(f));
  // A closed handle is rejected with `ERROR_INVALID_HANDLE`.
  EXPECT_FALSE(ReadFile(f, back, 2, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  struct Open {
    DWORD access;
    DWORD creation;
    bool opens;
    DWORD error;
  };
  // The rows open the now existing file under another case. `OPEN_EXISTING` succeeds with the last
  // error at 0. `CREATE_NEW` fails. `CREATE_ALWAYS` and `OPEN_ALWAYS` succeed but report
  // `ERROR_ALREADY_EXISTS`, because the file was there.
  const Open opens[] = {
      {GENERIC_READ, OPEN_EXISTING, true, 0},
      {GENERIC_WRITE, CREATE_NEW, false, ERROR_FILE_EXISTS},
      {GENERIC_WRITE, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {GENERIC_READ, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
  };
  for (const Open& o : opens) {
    HANDLE h = CreateFile(u"\\TEXT.TXT", o.access, 0, nullptr, o.creation, 0, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, o.opens) << o.creation;
    EXPECT_EQ(GetLastError(), o.error) << o.creation;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // A handle opened only for reading refuses writes with `ERROR_ACCESS_DENIED`.
  HANDLE readOnly = CreateFile(u"\\text.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(WriteFile(readOnly, line, 2, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(readOnly);
  EXPECT_EQ(CreateFile(u"\\none.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The root is a folder, so it cannot be opened as a file.
  EXPECT_EQ(CreateFile(u"\\", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

// The tests' read fault: the Nth open for reading or read of a device file
// fails once, whichever call makes it; writes and files outside the root
// are not counted.
TEST_F(FileTest, TheChosenReadFailsOnceWhicheverCallMakesIt) {
  touch("a.txt", "abc");
  const fs::path outside = testTmp() / "file_outside.txt";
  std::ofstream(outside) << "x";
  // Runs a fixed sequence and records each outcome. A sound run gives six entries. When an open
  // fails, its read is skipped, so that run gives five.
  const auto steps = [&] {
    std::vector<bool> ok;
    // The write open comes first to show that writes do not advance the fault count.
    HANDLE w = CreateFile(u"\\b.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);  // not counted
    CloseHandle(w);
    HANDLE h = CreateFile(u"\\a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ok.push_back(h != INVALID_HANDLE_VALUE);
    char bytes[4] = {};
    DWORD done = 0;
    if (ok.back()) {
      ok.push_back(ReadFile(h, bytes, 3, &done, nullptr) && done == 3);
      CloseHandle(h);
    }
    FILE* f = _wfopen(u"\\a.txt", u"rb");
    ok.push_back(f != nullptr);
    if (f != nullptr) {
      ok.push_back(std::fread(bytes, 1, 3, f) == 3);
      std::fclose(f);
    }
    std::string text, why;
    ok.push_back(base::readWholeFile(outside, 100, text, why));  // not counted
    // The whole-file read inside the root makes one counted open and one counted read, counts 5
    // and 6. The read outside the root before it counts for nothing.
    ok.push_back(base::readWholeFile(root_ / "a.txt", 100, text, why) && text == "abc");
    return ok;
  };
  const std::vector<bool> sound = steps();
  ASSERT_EQ(sound, std::vector<bool>(6, true));
  // open, read; open, read; (outside); open and read of one whole-file read
  struct Case {
    long at;
    std::vector<bool> ok;
  };
  // Count 1 fails the `CreateFile` open and count 3 the `_wfopen`; each skips its read, leaving
  // five entries. Counts 2 and 4 fail the reads. Counts 5 and 6 both fail the whole-file read,
  // through its open or through its read.
  const Case cases[] = {
      {1, {false, true, true, true, true}},        {2, {true, false, true, true, true, true}},
      {3, {true, true, false, true, true}},        {4, {true, true, true, false, true, true}},
      {5, {true, true, true, true, true, false}},  {6, {true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    // The fault is armed with `EMFILE`. The second run must match the sound one, which shows the
    // fault fires only once.
    wince::setReadFaultForTest(c.at, EMFILE);
    errno = 0;
    EXPECT_EQ(steps(), c.ok) << c.at;
    EXPECT_EQ(steps(), sound) << c.at << ": once only";
  }
  // Passing 0 disarms the fault, so the sequence runs clean.
  wince::setReadFaultForTest(0);
  EXPECT_EQ(steps(), sound);
}

TEST_F(FileTest, AttributesAndModuleName) {
  touch("file.txt");
  CreateDirectory(u"\\Folder", nullptr);
  // A file reports exactly `FILE_ATTRIBUTE_NORMAL`, and names match without case. A missing name
  // gives `INVALID_FILE_ATTRIBUTES` with `ERROR_FILE_NOT_FOUND`.
  EXPECT_EQ(GetFileAttributes(u"\\FILE.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributes(u"\\folder"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributes(u"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributes(u"\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  wince::setModuleFileName(u"\\Program Files\\Pellwyn\\Pellwyn.exe");
  WCHAR name[MAX_PATH];
  // The returned length leaves out the terminator: 1 + 13 + 1 + 7 + 1 + 11 = 34 characters.
  EXPECT_EQ(GetModuleFileName(nullptr, name, MAX_PATH), 34u);
  EXPECT_EQ(std::u16string(name), u"\\Program Files\\Pellwyn\\Pellwyn.exe");
  WCHAR small[8];
  // With room for 8 the call returns 8 and stores 7 characters plus a terminator, which is
  // "\Progra". It also sets `ERROR_INSUFFICIENT_BUFFER`.
  EXPECT_EQ(GetModuleFileName(nullptr, small, 8), 8u);
  EXPECT_EQ(std::u16string(small), u"\\Progra");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(FileTest, InstallCopiesTheBuildsDataAndSetsMissingValues) {
  // The build data lives beside the device root, not under it, named after the root with "_data"
  // appended.
  fs::path data = root_.parent_path() / (root_.filename().string() + "_data");
  fs::remove_all(data);
  fs::create_directories(data / "songs");
  std::ofstream(data / "a.pdb") << "build 1";
  std::ofstream(data / "songs" / "s.it") << "song";
  const wince::InstallValue values[] = {{u"InstallDir", u"\\Program Files\\Pellwyn"}, {u"SaveDir", u"\\My Documents"}};
  const WCHAR* key = u"SOFTWARE\\Apps\\Pellwyn";
  // The song in a subfolder arriving shows that the whole data tree is copied into the install
  // folder. The listed values go under the key in `HKEY_LOCAL_MACHINE`.
  ASSERT_TRUE(wince::installProgram(data, u"\\Program Files\\Pellwyn", key, values, 2));
  EXPECT_TRUE(fs::exists(root_ / "Program Files" / "Pellwyn" / "songs" / "s.it"));

  HKEY k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k), ERROR_SUCCESS);
  WCHAR dir[64];
  DWORD size = sizeof dir;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueEx(k, u"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(dir), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::u16string(dir), u"\\Program Files\\Pellwyn");
  // A value the user changed survives the next start.
  const WCHAR changed[] = u"\\Storage Card";
  // `sizeof changed` includes the terminating character.
  ASSERT_EQ(RegSetValueEx(k, u"SaveDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(changed), sizeof changed),
            ERROR_SUCCESS);
  RegCloseKey(k);

  // The copies are renewed by their bytes, whatever the files' times say: a
  // build file older than its copy but different (a downgrade, a rebuild of
  // older sources) arrives, and so does a newer one; a copy changed or
  // damaged since is put back; a copy that holds the build's bytes is left
  // alone.
  fs::path installed = root_ / "Program Files" / "Pellwyn";
  // Sets a file's modification time to now shifted by the given hours, so the copies can be dated
  // on either side of their sources.
  const auto at = [](const fs::path& file, std::chrono::hours shift) {
    fs::last_write_time(file, fs::file_time_type::clock::now() + shift);
  };
  std::ofstream(installed / "songs" / "s.it") << "changed since";
  at(installed / "songs" / "s.it", std::chrono::hours(1));
  std::ofstream(data / "a.pdb") << "build 0";
  at(data / "a.pdb", -std::chrono::hours(2));
  std::ofstream(data / "b.pdb") << "new file";
  // The installed `a.pdb` is now three hours newer than its two-hours-old source. A comparison by
  // time alone would keep the installed copy.
  at(installed / "a.pdb", std::chrono::hours(3));
  ASSERT_TRUE(wince::installProgram(data, u"\\Program Files\\Pellwyn", key, values, 2));
  const auto text = [](const fs::path& file) {
    std::string content;
    std::getline(std::ifstream(file), content);
    return content;
  };
  // The older but different build file replaced its copy, the new file arrived, and the changed
  // song was put back.
  EXPECT_EQ(text(installed / "a.pdb"), "build 0");
  EXPECT_EQ(text(installed / "b.pdb"), "new file");
  EXPECT_EQ(text(installed / "songs" / "s.it"), "song");
  // A third install must leave the matching copy's time untouched, which shows it was not written
  // again.
  const auto renewed = fs::last_write_time(installed / "a.pdb");
  ASSERT_TRUE(wince::installProgram(data, u"\\Program Files\\Pellwyn", key, values, 2));
  EXPECT_EQ(fs::last_write_time(installed / "a.pdb"), renewed) << "a sound copy was written again";
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k), ERROR_SUCCESS);
  size = sizeof dir;
  // The user's `SaveDir` survives the reinstall even though the installer lists a different value.
  ASSERT_EQ(RegQueryValueEx(k, u"SaveDir", nullptr, nullptr, reinterpret_cast<BYTE*>(dir), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(dir), u"\\Storage Card");
  RegCloseKey(k);
  // Nothing was reported as put back.
  EXPECT_TRUE(wince::takeInstallRepairs().empty());
}

// A folder value damaged (one letter changed) names a folder that does not
// exist while the installer's does: the start puts the installer's value
// back and tells what it changed, once. A value naming a folder that exists
// is the user's choice and stays.
TEST_F(FileTest, InstallPutsBackAFolderValueThatNamesNoFolder) {
  const wince::InstallValue values[] = {{u"InstallDir", u"\\Program Files\\Pellwyn"},
                                        {u"SaveDir", u"\\My Documents\\Pellwyn"}};
  const WCHAR* key = u"SOFTWARE\\Apps\\Pellwyn";
  // Installs with an empty data path, so only the install folder and registry values are involved.
  ASSERT_TRUE(wince::installProgram({}, u"\\Program Files\\Pellwyn", key, values, 2));
  fs::create_directories(root_ / "My Documents" / "Pellwyn");
  fs::create_directories(root_ / "Storage Card");
  // Stores a `REG_SZ` value whose size includes the terminator: (size + 1) * 2 bytes.
  const auto set = [key](const char16_t* name, const std::u16string& value) {
    HKEY k;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(k);
  };
  // The buffer is zeroed and the size given leaves one `WCHAR` free, so the text stays terminated
  // even if the stored value has no terminator.
  const auto get = [key](const char16_t* name) {
    HKEY k;
    WCHAR text[64] = {};
    DWORD size = sizeof text - sizeof(WCHAR);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    RegCloseKey(k);
    return std::u16string(text);
  };
  set(u"InstallDir", u"\\Program Files\\Pellwxn");
  set(u"SaveDir", u"\\My Documents\\Pellwym");
  // Both values name folders that do not exist while the installer's folders do, so both are
  // restored. Each report entry gives the name, the old value and the new one, and the second
  // entry is `SaveDir`.
  ASSERT_TRUE(wince::installProgram({}, u"\\Program Files\\Pellwyn", key, values, 2));
  EXPECT_EQ(get(u"InstallDir"), u"\\Program Files\\Pellwyn");
  EXPECT_EQ(get(u"SaveDir"), u"\\My Documents\\Pellwyn");
  const std::vector<wince::InstallRepair> told = wince::takeInstallRepairs();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].name, u"SaveDir");
  EXPECT_EQ(told[1].was, u"\\My Documents\\Pellwym");
  EXPECT_EQ(told[1].now, u"\\My Documents\\Pellwyn");
  // The reports are handed out once; taking them again gives nothing.
  EXPECT_TRUE(wince::takeInstallRepairs().empty());

  set(u"SaveDir", u"\\Storage Card");
  // "\Storage Card" exists as a folder, so the value is kept and nothing is reported.
  ASSERT_TRUE(wince::installProgram({}, u"\\Program Files\\Pellwyn", key, values, 2));
  EXPECT_EQ(get(u"SaveDir"), u"\\Storage Card");
  EXPECT_TRUE(wince::takeInstallRepairs().empty());
}

}  // namespace
