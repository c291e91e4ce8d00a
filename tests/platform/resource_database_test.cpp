/*
 * Tests for CQZResourceDatabaseWin32, a database of resources keyed by type and 16-bit id. The
 * fixture's makeData writes a two-resource file, and fileOrder reads back the type of each 10-byte
 * directory entry from disk. The tests cover entry order and id order, a byte-identical save, and
 * the editing calls with their codes. They also cover opening whole or on demand and what each
 * allows to be saved, header mismatches and dropped entries, save versus install folders, failed
 * saves and deletes, the destructor's save, sizes past 0xFFFF, the entry limit, cleared offsets
 * and twin entries.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database_fixture.h"
#include "base/byte_order.h"
#include "qz_resource_database.h"

namespace {

constexpr uint32_t kType = QZFourCC("ARES");
constexpr uint32_t kA = QZFourCC("aAAA");
constexpr uint32_t kB = QZFourCC("aBBB");

class ResourceDatabaseTest : public DatabaseTest {
 protected:
  // A database "Data" holding A (10 bytes 0..9) and B ("xyz"), in that order.
  void makeData() {
    CQZResourceDatabaseWin32 db;
    ASSERT_EQ(db.create(u"Data", kCreator, kType), 0);
    ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
    const uint8_t a[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // B is added before A so that the file order can show that adds go to the front.
    ASSERT_EQ(db.addResource(kB, 2, 3, "xyz"), 0);
    ASSERT_EQ(db.addResource(kA, 1, 10, a), 0);
    ASSERT_EQ(db.close(), 0);
  }
  // The types in file order.
  std::vector<uint32_t> fileOrder() {
    const std::vector<uint8_t> file = readFileBytes(savePath("Data"));
    std::vector<uint32_t> types;
    // The count is big-endian at 76, followed by 10-byte entries from 78 with the type in their
    // first four bytes.
    for (uint16_t i = 0; i < base::loadBE16(file.data() + 76); ++i) types.push_back(base::loadBE32(file.data() + 78 + 10 * i));
    return types;
  }
};

TEST_F(ResourceDatabaseTest, AddsGoFirstAndSaveKeepsListOrder) {
  makeData();
  EXPECT_EQ(fileOrder(), (std::vector<uint32_t>{kA, kB}));
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  ASSERT_EQ(db.addResource(QZFourCC("c111"), 0, 1, "1"), 0);
  ASSERT_EQ(db.addResource(QZFourCC("c222"), 0, 1, "2"), 0);
  ASSERT_EQ(db.close(), 0);
  // Each add goes to the front, so c222, added last, comes first, and the save writes the list as
  // it stands.
  EXPECT_EQ(fileOrder(), (std::vector<uint32_t>{QZFourCC("c222"), QZFourCC("c111"), kA, kB}));
}

// The ids of a type come in ascending order, whatever order they were added in.
TEST_F(ResourceDatabaseTest, TheIdsOfATypeComeInAscendingOrder) {
  makeData();
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  for (const uint16_t id : {7, 0, 300, 5}) ASSERT_EQ(db.addResource(kA, id, 1, "x"), 0);
  // Ids 7, 0, 300 and 5 join the existing 1 and come back sorted, and an unknown type gives an
  // empty list.
  EXPECT_EQ(db.getResourceIds(kA), (std::vector<uint16_t>{0, 1, 5, 7, 300}));
  EXPECT_EQ(db.getResourceIds(kB), (std::vector<uint16_t>{2}));
  EXPECT_TRUE(db.getResourceIds(QZFourCC("none")).empty());
  ASSERT_EQ(db.discard(), 0);
}

TEST_F(ResourceDatabaseTest, OpenSaveIsByteIdentical) {
  makeData();
  const std::vector<uint8_t> before = readFileBytes(savePath("Data"));
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  ASSERT_EQ(db.save(), 0);
  // Opening and saving with no edit must reproduce the file exactly.
  EXPECT_EQ(readFileBytes(savePath("Data")), before);
}

TEST_F(ResourceDatabaseTest, EditingRules) {
  makeData();
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  // An existing type and id is refused, and the old 10 bytes stay.
  EXPECT_EQ(db.addResource(kA, 1, 2, "zz"), -1);
  EXPECT_EQ(db.getResourceSize(kA, 1), 10);
  EXPECT_EQ(db.getResource(kA, 1)[0], 0);

  ASSERT_EQ(db.resizeResource(kA, 1, 4), 0);
  EXPECT_EQ(db.getResourceSize(kA, 1), 4);
  // Shrinking to 4 and then growing to 20 keeps bytes 0-3 and zero-fills 4-19, so the cut bytes
  // are not brought back.
  ASSERT_EQ(db.resizeResource(kA, 1, 20), 0);
  const uint8_t* a = db.getResource(kA, 1);
  EXPECT_EQ(a[3], 3);
  for (int i = 4; i < 20; ++i) EXPECT_EQ(a[i], 0) << i;

  EXPECT_EQ(db.resizeResource(kA, 9, 4), -1);
  EXPECT_EQ(db.removeResource(kA, 9), -1);
  // Resizing or removing an absent id fails with -1, and removing A 1 leaves only B.
  EXPECT_EQ(db.removeResource(kA, 1), 0);
  EXPECT_EQ(db.getResource(kA, 1), nullptr);
  EXPECT_EQ(db.count(), 1);

  uint8_t out[8] = {};
  // The read takes at most 2 of B's 3 bytes and returns the count it read; an absent id reads 0
  // bytes.
  EXPECT_EQ(db.readResource(kB, 2, 2, out), 2);
  EXPECT_EQ(out[1], 'y');
  EXPECT_EQ(db.readResource(kB, 3, 2, out), 0);
  // Release fails here, and load or unload of an absent id gives -5.
  EXPECT_EQ(db.releaseResource(kB, 2), -1);
  EXPECT_EQ(db.loadResource(kB, 3), -5);
  EXPECT_EQ(db.unloadResource(kB, 3), -5);
}

TEST_F(ResourceDatabaseTest, IdFFFFIsNeverReturned) {
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Data", kCreator, kType), 0);
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  // Id 0xFFFF can be stored, but getResource never returns it.
  ASSERT_EQ(db.addResource(kA, 0xFFFF, 1, "x"), 0);
  EXPECT_EQ(db.getResource(kA, 0xFFFF), nullptr);
  // Presence is tested on the entry, not its data: no duplicate is added.
  EXPECT_EQ(db.addResource(kA, 0xFFFF, 1, "y"), -1);
  EXPECT_EQ(db.getResourceSize(kA, 0xFFFF), 1);
}

TEST_F(ResourceDatabaseTest, OnDemandReadsDataOnFirstUseAndIsNeverSaved) {
  makeData();
  CQZResourceDatabaseWin32 db;
  // An on-demand open leaves the data on disk, and isPartial reports that.
  ASSERT_EQ(db.open(u"Data", kCreator, kType, true, false), 0);
  EXPECT_TRUE(db.isPartial());
  // Change A's bytes in the file after open: the first lookup reads them.
  std::vector<uint8_t> file = readFileBytes(savePath("Data"));
  // This is the first entry's data offset, big-endian at 78 + 6.
  const uint32_t offsetA = base::loadBE32(file.data() + 78 + 6);
  file[offsetA] = 0x77;
  writeFile(savePath("Data"), file);
  ASSERT_NE(db.getResource(kA, 1), nullptr);
  // The lookup reads the file as it is now, so the byte changed after the open shows.
  EXPECT_EQ(db.getResource(kA, 1)[0], 0x77);
  // A partial database cannot be saved, and closing it writes nothing, so the file stays as edited
  // here.
  EXPECT_EQ(db.save(), -1);
  EXPECT_EQ(db.close(), 0);
  EXPECT_EQ(readFileBytes(savePath("Data")), file);
}

TEST_F(ResourceDatabaseTest, UnloadMakesItPartial) {
  makeData();
  const std::vector<uint8_t> before = readFileBytes(savePath("Data"));
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  // Unloading one resource makes a database opened whole partial. From then on save fails and
  // close leaves the file as it was, so the add of A 5 is never written.
  ASSERT_EQ(db.unloadResource(kA, 1), 0);
  ASSERT_EQ(db.addResource(kA, 5, 1, "q"), 0);
  EXPECT_EQ(db.save(), -1);
  EXPECT_EQ(db.close(), 0);
  EXPECT_EQ(readFileBytes(savePath("Data")), before);
}

TEST_F(ResourceDatabaseTest, LoadAllFillsEveryEntry) {
  makeData();
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, true, false), 0);
  // Every entry's data is read into memory, so removing the file afterwards does not stop the
  // lookup.
  ASSERT_EQ(db.loadAllResources(), 0);
  std::filesystem::remove(savePath("Data"));
  ASSERT_NE(db.getResource(kB, 2), nullptr);
  EXPECT_EQ(std::memcmp(db.getResource(kB, 2), "xyz", 3), 0);
  ASSERT_EQ(db.unloadAllResources(), 0);
  EXPECT_EQ(db.getResource(kB, 2), nullptr);
  // With the data unloaded and the file gone, the read returns 0xFFFF.
  EXPECT_EQ(db.readResource(kB, 2, 3, nullptr), 0xFFFF);
}

TEST_F(ResourceDatabaseTest, OpenCodes) {
  makeData();
  CQZResourceDatabaseWin32 db;
  EXPECT_EQ(db.open(u"Missing", kCreator, kType, false, false), -12);
  // Type PREF does not match the file, and ".." is refused as a name; each gives -12, as does
  // opening an already open database.
  EXPECT_EQ(db.open(u"Data", kCreator, QZFourCC("PREF"), true, false), -12);
  EXPECT_EQ(db.open(u"..", kCreator, kType, false, false), -12);
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  EXPECT_TRUE(db.isWhole());
  EXPECT_EQ(db.open(u"Data", kCreator, kType, false, false), -12);
  EXPECT_EQ(db.close(), 0);
  EXPECT_EQ(db.close(), -1);
  EXPECT_EQ(db.save(), -1);

  // An offset into the header: on demand the directory is refused; read
  // whole, the entry alone is left out.
  const std::vector<uint8_t> whole = readFileBytes(savePath("Data"));
  std::vector<uint8_t> file = whole;
  // The first entry's offset is set to 3, which falls inside the header.
  base::storeBE32(file.data() + 78 + 6, 3);
  writeFile(savePath("Data"), file);
  // On demand, the whole directory is refused with -1.
  EXPECT_EQ(db.open(u"Data", kCreator, kType, true, false), -1);
  // The same open is done twice: each pass drops one entry and keeps one, and discard writes
  // nothing, so the second pass still finds the damaged file.
  for (int again = 0; again < 2; ++again) {
    ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
    EXPECT_FALSE(db.isWhole());
    EXPECT_EQ(db.countDroppedResources(), 1);
    EXPECT_EQ(db.count(), 1);
    EXPECT_EQ(db.discard(), 0);
  }
  // Reopened whole (read whole, or on demand), it counts no dropped entry.
  writeFile(savePath("Data"), whole);
  // After a damaged open, a whole open in the same object must report no dropped entry, whether on
  // demand or read whole. Each pass ends by opening and discarding the damaged file again, so the
  // next pass also follows a damaged open.
  for (const bool onDemand : {true, false}) {
    ASSERT_EQ(db.open(u"Data", kCreator, kType, onDemand, false), 0);
    EXPECT_TRUE(db.isWhole());
    EXPECT_EQ(db.countDroppedResources(), 0) << onDemand;
    EXPECT_EQ(db.close(), 0);
    writeFile(savePath("Data"), file);
    ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
    EXPECT_EQ(db.discard(), 0);
    writeFile(savePath("Data"), whole);
  }
}

// The file of a name whose header disagrees (another stored name, type or
// creator) opens read whole, damaged, and is saved with the header its name
// asks for; on demand only a matching header opens.
TEST_F(ResourceDatabaseTest, AHeaderThatDisagreesOpensTheFileOfTheNameAsDamaged) {
  makeData();
  std::filesystem::rename(savePath("Data"), savePath("Renamed"));
  CQZResourceDatabaseWin32 db;
  // The stored name is Data, not Renamed: on demand this open fails unless its last argument is
  // true, and then it opens whole.
  EXPECT_EQ(db.open(u"Renamed", kCreator, kType, true, false), -12);
  EXPECT_EQ(db.open(u"Renamed", kCreator, kType, true, true), 0);
  EXPECT_TRUE(db.isWhole());
  EXPECT_EQ(db.close(), 0);
  // Read whole with another type, the file opens as damaged with both entries, and close writes it
  // with the name and type this open asked for.
  ASSERT_EQ(db.open(u"Renamed", kCreator, QZFourCC("PREF"), false, false), 0);
  EXPECT_FALSE(db.isWhole());
  EXPECT_EQ(db.count(), 2);
  ASSERT_EQ(db.close(), 0);
  QZDatabaseHeader header;
  const std::vector<uint8_t> saved = readFileBytes(savePath("Renamed"));
  ASSERT_EQ(QZParseDatabaseHeader(saved.data(), saved.size(), header), 0);
  EXPECT_TRUE(QZDatabaseNameMatches(header.name, u"Renamed"));
  EXPECT_EQ(header.type, QZFourCC("PREF"));
}

TEST_F(ResourceDatabaseTest, SaveDirWinsOverInstallDir) {
  makeData();
  std::filesystem::copy_file(savePath("Data"), installPath("Data"));
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  // The file opened and saved is the one in the save folder, which grows, while the install copy
  // stays as it was.
  ASSERT_EQ(db.addResource(kA, 7, 1, "n"), 0);
  ASSERT_EQ(db.close(), 0);
  EXPECT_GT(readFileBytes(savePath("Data")).size(), readFileBytes(installPath("Data")).size());
}

TEST_F(ResourceDatabaseTest, FailedSaveKeepsTheOldFile) {
  makeData();
  const std::vector<uint8_t> before = readFileBytes(savePath("Data"));
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  ASSERT_EQ(db.addResource(kA, 8, 1, "n"), 0);
  // The temporary file cannot be made when a folder stands in its place.
  std::filesystem::create_directories(savePath("Data").string() + ".tmp");
  // Save fails with -1 and the old file is kept, but the added resource stays in memory, so a
  // later save can still write it.
  EXPECT_EQ(db.save(), -1);
  EXPECT_EQ(readFileBytes(savePath("Data")), before);
  EXPECT_NE(db.getResource(kA, 8), nullptr);
  std::filesystem::remove(savePath("Data").string() + ".tmp");
  EXPECT_EQ(db.save(), 0);
  EXPECT_NE(readFileBytes(savePath("Data")), before);
}

TEST_F(ResourceDatabaseTest, DeleteReportsAFileThatCouldNotBeRemoved) {
  makeData();
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  // A successful delete removes the file and closes the database.
  EXPECT_EQ(db.deleteDatabase(), 0);
  EXPECT_FALSE(std::filesystem::exists(savePath("Data")));
  EXPECT_FALSE(db.isOpen());
  makeData();
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  std::filesystem::remove(savePath("Data"));
  // The file was removed from outside, so the delete reports -1, yet the database is closed all
  // the same.
  EXPECT_EQ(db.deleteDatabase(), -1);
  EXPECT_FALSE(db.isOpen());
}

TEST_F(ResourceDatabaseTest, DestructorSavesACompleteDatabase) {
  makeData();
  {
    CQZResourceDatabaseWin32 db;
    ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
    ASSERT_EQ(db.addResource(kA, 3, 2, "hi"), 0);
  }
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  EXPECT_EQ(db.getResourceSize(kA, 3), 2);
}

TEST_F(ResourceDatabaseTest, LargeResourcesKeepTheirFullSize) {
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Big", kCreator, kType), 0);
  ASSERT_EQ(db.open(u"Big", kCreator, kType, false, false), 0);
  std::vector<uint8_t> big(70000, 0x5A);
  ASSERT_EQ(db.addResource(kA, 1, static_cast<uint32_t>(big.size()), big.data()), 0);
  // getResourceSize caps at 0xFFFF, while getResourceLength gives the full 70000, also after
  // reopening on demand.
  EXPECT_EQ(db.getResourceSize(kA, 1), 0xFFFF);
  EXPECT_EQ(db.getResourceLength(kA, 1), 70000u);
  ASSERT_EQ(db.close(), 0);
  ASSERT_EQ(db.open(u"Big", kCreator, kType, true, false), 0);
  EXPECT_EQ(db.getResourceLength(kA, 1), 70000u);
  EXPECT_EQ(db.getResource(kA, 1)[69999], 0x5A);
}

TEST_F(ResourceDatabaseTest, TheEntryCountCannotWrap) {
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Full", kCreator, kType), 0);
  ASSERT_EQ(db.open(u"Full", kCreator, kType, false, false), 0);
  // 0xFFFF empty resources, ids 0 to 0xFFFE, fill the directory, since one more would wrap the
  // 16-bit count; the next add is therefore refused.
  for (uint32_t i = 0; i < 0xFFFF; ++i) ASSERT_EQ(db.addResource(kA, static_cast<uint16_t>(i), 0, nullptr), 0);
  EXPECT_EQ(db.addResource(kB, 1, 1, "x"), -1);
  EXPECT_EQ(db.count(), 0xFFFF);
  // Unloading makes the database partial, so its destructor skips the save.
  db.unloadAllResources();  // nothing to write
}

// Blocks that are not carried over must not be pointed at on save.
TEST_F(ResourceDatabaseTest, ApplicationAndSortInfoOffsetsAreDropped) {
  makeData();
  std::vector<uint8_t> file = readFileBytes(savePath("Data"));
  // Offsets 52 and 56 are set to point at blocks, and after an open and close both must read 0.
  base::storeBE32(file.data() + 52, 100);
  base::storeBE32(file.data() + 56, 101);
  writeFile(savePath("Data"), file);
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  ASSERT_EQ(db.close(), 0);
  file = readFileBytes(savePath("Data"));
  EXPECT_EQ(base::loadBE32(file.data() + 52), 0u);
  EXPECT_EQ(base::loadBE32(file.data() + 56), 0u);
}

// A file from another tool may hold one type and id twice: the first is the
// one every lookup finds, and the database never comes to hold two of them.
TEST_F(ResourceDatabaseTest, ATwinFromAnotherToolIsDroppedOnOpen) {
  makeData();
  std::vector<uint8_t> file = readFileBytes(savePath("Data"));
  base::storeBE32(file.data() + 78 + 10, kA);  // B becomes a second A 1
  // Entry 2's id at 78 + 14 becomes 1, so both entries are now A 1.
  base::storeBE16(file.data() + 78 + 14, 1);
  writeFile(savePath("Data"), file);
  CQZResourceDatabaseWin32 db;
  ASSERT_EQ(db.open(u"Data", kCreator, kType, false, false), 0);
  // Only the first A 1, the 10-byte one, is kept.
  EXPECT_EQ(db.count(), 1);
  EXPECT_EQ(db.getResourceSize(kA, 1), 10);
  ASSERT_EQ(db.removeResource(kA, 1), 0);
  EXPECT_EQ(db.getResource(kA, 1), nullptr);
  // After A 1 is removed, a new one can be added, and the saved file holds exactly one entry, with
  // the new 3 bytes.
  ASSERT_EQ(db.addResource(kA, 1, 3, "new"), 0);
  ASSERT_EQ(db.close(), 0);
  file = readFileBytes(savePath("Data"));
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  ASSERT_EQ(QZParseDatabase(file.data(), file.size(), file.size(), QZDatabaseKind::Resource, header, entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, 3u);
  EXPECT_EQ(std::memcmp(file.data() + entries[0].offset, "new", 3), 0);
}

}  // namespace
