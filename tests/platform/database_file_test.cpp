/*
 * Tests the packed database file format and the Win32 core database built on it. twoResourceFile
 * builds a two-item resource database through QZBuildDatabase. The layout tests read that file's
 * big-endian header and directory at fixed offsets, then patch or truncate copies. QZParseDatabase
 * must either refuse a copy with -1 and leave the entry list empty, or accept it with both
 * entries. Other tests cover name rules and the stored name form, the files create writes, folder
 * values read from the registry, enumeration across folders, and path building.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database_fixture.h"
#include "base/byte_order.h"
#include "qz_core_database.h"
#include "qz_database_folders.h"
#include "qz_database_file.h"
#include "qz_record_database.h"
#include "qz_resource_database.h"

namespace {

constexpr uint32_t kAres = QZFourCC("ARES");

// Holds items of 5 and 3 bytes; the directory entries sit at 78 and 88, each with its 32-bit data
// offset 6 bytes in, which is what the patching tests below rely on.
std::vector<uint8_t> twoResourceFile() {
  QZDatabaseHeader header;
  QZStoreDatabaseName(u"Alpha", header.name);
  header.attributes = QZ_DB_ATTRIBUTES_RESOURCE;
  header.type = kAres;
  header.creator = kCreator;
  const uint8_t a[5] = {1, 2, 3, 4, 5};
  const uint8_t b[3] = {6, 7, 8};
  std::vector<QZDatabaseItem> items(2);
  items[0].type = QZFourCC("aFRM");
  items[0].id = 1000;
  items[0].data = a;
  items[0].size = 5;
  items[1].type = QZFourCC("aSTR");
  items[1].id = 7;
  items[1].data = b;
  items[1].size = 3;
  std::vector<uint8_t> out;
  EXPECT_TRUE(QZBuildDatabase(header, QZDatabaseKind::Resource, items, out));
  return out;
}

}  // namespace

TEST(DatabaseFile, TwoResourcesLayoutAndSizes) {
  const std::vector<uint8_t> file = twoResourceFile();
  // 78 header bytes, two 10-byte directory entries, the 2-byte gap at 98 and 99, then 5 + 3 data
  // bytes: 78 + 20 + 2 + 8 = 108.
  ASSERT_EQ(file.size(), 108u);
  EXPECT_EQ(base::loadBE16(file.data() + 32), 9);
  EXPECT_EQ(base::loadBE16(file.data() + 34), 1);
  // Data starts right after the gap at 100; the second item follows the first's five bytes at 100
  // + 5 = 105.
  EXPECT_EQ(base::loadBE32(file.data() + 78 + 6), 100u);
  EXPECT_EQ(base::loadBE32(file.data() + 88 + 6), 105u);
  EXPECT_EQ(file[98], 0);
  EXPECT_EQ(file[99], 0);
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  ASSERT_EQ(QZParseDatabase(file.data(), file.size(), file.size(), QZDatabaseKind::Resource, header, entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_EQ(entries[1].size, 3u);
  EXPECT_EQ(header.type, kAres);
  EXPECT_TRUE(QZDatabaseNameMatches(header.name, u"Alpha"));
}

TEST(DatabaseFile, PutU32StoresHighByteFirst) {
  CQZCoreDatabaseWin32 core;
  uint8_t buffer[8] = {};
  core.putU32(buffer, 0, 0x41524553);
  EXPECT_EQ(std::memcmp(buffer, "ARES", 4), 0);
  core.putU64(buffer, 0, 0x0102030405060708ull);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[7], 8);
  EXPECT_EQ(core.getU64(buffer, 0), 0x0102030405060708ull);
  EXPECT_EQ(core.getU16(buffer, 6), 0x0708);
}

// Damaged directories must be refused before any size is trusted.
TEST(DatabaseFile, BadDirectoriesAreRefused) {
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    size_t truncateTo;
  };
  // 90 lies inside the directory (78 to 98), and 99 is below the first entry's 100, so the offsets
  // would go down.
  const Case cases[] = {
      {"offset into the directory", 78 + 6, 90, 0},
      {"offset past the end", 88 + 6, 200, 0},
      {"offsets going down", 88 + 6, 99, 0},
      {"count larger than the file", 76, 0xFFFF0000u, 0},
      {"file ends inside the gap", 0, 0, 98},
      {"file ends inside the header", 0, 0, 40},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = twoResourceFile();
    // A truncateTo of 0 means no truncation; the count at 76 is only 16 bits wide, so just the top
    // half 0xFFFF of the value is stored there.
    if (c.truncateTo != 0) {
      file.resize(c.truncateTo);
    } else if (c.at == 76) {
      base::storeBE16(file.data() + 76, static_cast<uint16_t>(c.value >> 16));
    } else {
      base::storeBE32(file.data() + c.at, c.value);
    }
    QZDatabaseHeader header;
    std::vector<QZDatabaseEntry> entries;
    EXPECT_EQ(QZParseDatabase(file.data(), file.size(), file.size(), QZDatabaseKind::Resource, header, entries), -1)
        << c.what;
    EXPECT_TRUE(entries.empty()) << c.what;
  }
}

// Each bound taken at its limit: the first resource may start right after
// the directory, a resource may be empty and end the file, and the file
// must hold the whole gap after the directory, no more.
TEST(DatabaseFile, DirectoryBoundsHoldAtTheirLimits) {
  struct Case {
    const char* what;
    uint32_t first, second;
    size_t length;
    bool accepted;
  };
  // The gap starts at 98, so 98 is the lowest accepted first offset; an offset of 108 equals the
  // length, giving an empty last resource.
  const Case cases[] = {
      {"first resource right after the directory", 98, 100, 108, true},
      {"two resources at one offset", 100, 100, 108, true},
      {"an empty last resource at the end", 100, 108, 108, true},
      {"the file ends with the gap", 100, 100, 100, true},
      {"the file ends one byte inside the gap", 98, 98, 99, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = twoResourceFile();
    // The file is resized before the offsets are patched; both patch sites lie below 99, the
    // shortest length used.
    file.resize(c.length);
    base::storeBE32(file.data() + 78 + 6, c.first);
    base::storeBE32(file.data() + 88 + 6, c.second);
    QZDatabaseHeader header;
    std::vector<QZDatabaseEntry> entries;
    const QZStatus r = QZParseDatabase(file.data(), file.size(), file.size(), QZDatabaseKind::Resource, header, entries);
    EXPECT_EQ(r == QZ_OK, c.accepted) << c.what;
    EXPECT_EQ(entries.size(), c.accepted ? 2U : 0U) << c.what;
  }
}

TEST(DatabaseFile, NameRules) {
  struct Case {
    const char16_t* name;
    bool valid;
  };
  // Each of 31 and 32 characters marks the length limit; Latin-1 letters pass while a letter
  // outside it is refused.
  const Case cases[] = {
      {u"Alpha", true},
      {u"Pellwyn-Settings", true},
      {u"Zo\u00EB-QZSUser", true},
      {u"", false},
      {u"..", false},
      {u".", false},
      {u"a\\b", false},
      {u"a/b", false},
      {u"a:b", false},
      {u"tab\there", false},
      {u"\u0141ukasz", false},
      {u"0123456789012345678901234567890", true},
      {u"01234567890123456789012345678901", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QZIsValidDatabaseName(c.name), c.valid) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
  }
  uint8_t stored[32];
  QZStoreDatabaseName(u"Zo\u00EB", stored);
  // The name is stored one byte per character, so the third byte is the character's own Latin-1
  // value.
  EXPECT_EQ(stored[2], 0xEB);
  EXPECT_TRUE(QZDatabaseNameMatches(stored, u"Zo\u00EB"));
  EXPECT_FALSE(QZDatabaseNameMatches(stored, u"Zo"));
}

using CoreDatabaseTest = DatabaseTest;

// A new database has no entries, so it is only the header up to the directory at 78 plus the
// 2-byte gap.
TEST_F(CoreDatabaseTest, NewDatabasesAreEightyBytes) {
  CQZResourceDatabaseWin32 resources;
  CQZRecordDatabaseWin32 records;
  ASSERT_EQ(resources.create(u"Res", kCreator, QZFourCC("PREF")), 0);
  ASSERT_EQ(records.create(u"Rec", kCreator, QZFourCC("USER")), 0);
  const std::vector<uint8_t> res = readFileBytes(savePath("Res"));
  const std::vector<uint8_t> rec = readFileBytes(savePath("Rec"));
  ASSERT_EQ(res.size(), 80u);
  ASSERT_EQ(rec.size(), 80u);
  EXPECT_EQ(base::loadBE16(res.data() + 32), 9);
  // The 16-bit field at 32 tells the kinds apart: 9 for resources, as in the built file, and 8 for
  // records.
  EXPECT_EQ(base::loadBE16(rec.data() + 32), 8);
  EXPECT_EQ(base::loadBE16(res.data() + 34), 1);
  EXPECT_EQ(base::loadBE32(res.data() + 60), QZFourCC("PREF"));
  EXPECT_EQ(base::loadBE32(res.data() + 64), kCreator);
  EXPECT_EQ(std::memcmp(res.data(), "Res\0", 4), 0);
  for (size_t i = 36; i < 60; ++i) EXPECT_EQ(res[i], 0) << i;
  for (size_t i = 68; i < 80; ++i) EXPECT_EQ(res[i], 0) << i;
}

TEST_F(CoreDatabaseTest, CreateFallsBackToTheCurrentFolderWithoutSaveDir) {
  // With SaveDir removed from the registry, create writes into the current folder, here root_.
  setFolder(u"SaveDir", nullptr);
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Beta", kCreator, kAres), 0);
  EXPECT_TRUE(std::filesystem::exists(root_ / "Beta.pdb"));
  std::u16string path;
  CQZCoreDatabaseWin32 core;
  // Slot 12 yields the relative current-folder path, while slot 0 yields none.
  ASSERT_TRUE(core.buildPath(path, u"Beta", true, 12, false));
  EXPECT_EQ(path, u".\\Beta.pdb");
  EXPECT_FALSE(core.buildPath(path, u"Beta", true, 0, false));
}

TEST_F(CoreDatabaseTest, FolderValuesComeFromTheInstallKey) {
  // Slot 5 reads SaveDir3 and slot 2 reads SaveDir0; slot 1 gives the install folder, and slots 4
  // and 13 give none.
  setFolder(u"SaveDir3", u"\\extra");
  std::u16string folder;
  EXPECT_TRUE(QZGetDatabaseFolder(5, folder));
  EXPECT_EQ(folder, u"\\extra");
  EXPECT_FALSE(QZGetDatabaseFolder(4, folder));
  EXPECT_TRUE(QZGetDatabaseFolder(1, folder));
  EXPECT_EQ(folder, u"\\install");
  EXPECT_FALSE(QZGetDatabaseFolder(13, folder));
  // A value stored without its terminator is read safely.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Pellwyn", 0, KEY_ALL_ACCESS, &key), 0);
  const std::u16string full(200, u'x');
  // 256 bytes are 128 UTF-16 units with no terminator, and the read must stop at exactly those
  // 128.
  RegSetValueEx(key, u"SaveDir0", 0, REG_SZ, reinterpret_cast<const BYTE*>(full.data()), 256);
  RegCloseKey(key);
  EXPECT_TRUE(QZGetDatabaseFolder(2, folder));
  EXPECT_EQ(folder, std::u16string(128, u'x'));
}

TEST_F(CoreDatabaseTest, FindWalksEverySlotAndCutsNames) {
  writeFile(savePath("Alpha"), twoResourceFile());
  writeFile(installPath("Alpha"), twoResourceFile());
  // Three bytes cannot be a database, so Other is never reported.
  writeFile(installPath("Other"), {1, 2, 3});
  const std::string longName(40, 'L');
  writeFile(installPath(longName), twoResourceFile());
  CQZCoreDatabaseWin32 core;
  std::vector<std::u16string> found;
  std::u16string name;
  // The first call starts the walk and each later one continues it until -1; the copy in the save
  // folder is found before the install copy.
  for (bool first = true; core.findNextDatabase(kCreator, kAres, first, name) == 0; first = false) found.push_back(name);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], u"Alpha");
  EXPECT_EQ(found[1], u"Alpha");
  EXPECT_EQ(found[2], std::u16string(31, u'L'));
  EXPECT_EQ(core.findNextDatabase(kCreator, kAres, false, name), -1);
}

TEST_F(CoreDatabaseTest, OverlongPathsGiveNoFolder) {
  CQZCoreDatabaseWin32 core;
  std::u16string path;
  // A 260-character name alone already fills the Win32 MAX_PATH of 260, so no folder can prefix
  // it.
  const std::u16string name(260, u'x');
  EXPECT_FALSE(core.buildPath(path, name.c_str(), true, 1, false));
}
