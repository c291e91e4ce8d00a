/*
 * Tests for CQZRecordDatabaseWin32, a database of numbered records that is created, opened, edited
 * and saved as a file in the save folder. They check appends and the indices they hand back, and
 * the saved layout of 8-byte record entries after the 78-byte header and a 2-byte gap. They also
 * check that untouched bytes survive a round trip, that files without the gap are read at their
 * stored offsets, and the codes returned by open and delete.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database_fixture.h"
#include "base/byte_order.h"
#include "qz_record_database.h"

namespace {


using RecordDatabaseTest = DatabaseTest;

}  // namespace

TEST_F(RecordDatabaseTest, CreateOpenAppendAndReadBack) {
  CQZRecordDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Ann-QZSUser", kCreator, kUser), 0);
  ASSERT_EQ(db.open(u"Ann-QZSUser", kCreator, kUser, false), 0);
  EXPECT_EQ(db.getRecordCount(), 0);
  EXPECT_EQ(db.getRecord(0), nullptr);
  uint16_t index = 99;
  for (uint16_t i = 0; i < 3; ++i) {
    // Each append returns zeroed data of the asked size and sets index to the new record's
    // position: 0, 1 and 2 in turn.
    uint8_t* data = db.appendRecord(4, index);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(index, i);
    EXPECT_EQ(data[3], 0);
    std::memset(data, 'a' + i, 3);
  }
  // A zero-size record still gets a non-null pointer and an index.
  ASSERT_NE(db.appendRecord(0, index), nullptr);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(db.getRecordCount(), 4);
  // Index 4 is past the last record, so it has no data and size 0.
  EXPECT_EQ(db.getRecord(4), nullptr);
  EXPECT_EQ(db.getRecordSize(4), 0);
  EXPECT_EQ(db.releaseRecord(1), 0);
  ASSERT_EQ(db.close(), 0);
  // Closing twice fails the second time.
  EXPECT_EQ(db.close(), -1);

  const std::vector<uint8_t> file = readFileBytes(savePath("Ann-QZSUser"));
  // The file holds 80 bytes of header and gap, four 8-byte record entries, then 3 x 4 data bytes,
  // with nothing for the empty record.
  ASSERT_EQ(file.size(), 80u + 4 * 8 + 12);
  // The first record's offset, big-endian at 78, points just past the entries, at 80 + 32.
  EXPECT_EQ(base::loadBE32(file.data() + 78), 80u + 32);

  ASSERT_EQ(db.open(u"Ann-QZSUser", kCreator, kUser, false), 0);
  ASSERT_EQ(db.getRecordCount(), 4);
  EXPECT_EQ(db.getRecordSize(1), 4);
  EXPECT_EQ(db.getRecord(1)[0], 'b');
  EXPECT_EQ(db.getRecordSize(3), 0);
}

TEST_F(RecordDatabaseTest, KeepsAttributeAndUniqueIdBytes) {
  CQZRecordDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Keep", kCreator, kUser), 0);
  ASSERT_EQ(db.open(u"Keep", kCreator, kUser, false), 0);
  uint16_t index = 0;
  db.appendRecord(2, index);
  ASSERT_EQ(db.close(), 0);
  std::vector<uint8_t> file = readFileBytes(savePath("Keep"));
  // Bytes 82-85 follow record 0's offset, and a save must write them back exactly as read.
  const uint8_t kept[4] = {0x40, 0xBC, 0x00, 0x01};
  std::memcpy(file.data() + 82, kept, 4);
  base::storeBE32(file.data() + 36, 0x12345678);  // a creation date: written back as read
  writeFile(savePath("Keep"), file);
  ASSERT_EQ(db.open(u"Keep", kCreator, kUser, false), 0);
  ASSERT_EQ(db.save(), 0);
  // The saved file must equal the edited one byte for byte.
  EXPECT_EQ(readFileBytes(savePath("Keep")), file);
}

// A file without the 2-byte gap: data is read at the stored offsets.
TEST_F(RecordDatabaseTest, ReadsAtStoredOffsetsWithoutGap) {
  // A 78-byte header, two 8-byte entries and 5 data bytes, so data starts at 94 rather than at 96
  // as it would with the gap.
  std::vector<uint8_t> file(78 + 16 + 5, 0);
  std::memcpy(file.data(), "NoGap", 5);
  base::storeBE32(file.data() + 60, QZFourCC("TEXt"));
  base::storeBE32(file.data() + 64, QZFourCC("REAd"));
  base::storeBE16(file.data() + 76, 2);
  base::storeBE32(file.data() + 78, 94);
  base::storeBE32(file.data() + 86, 96);
  std::memcpy(file.data() + 94, "HIabc", 5);
  writeFile(savePath("NoGap"), file);
  CQZRecordDatabaseWin32 db;
  ASSERT_EQ(db.open(u"NoGap", QZFourCC("REAd"), QZFourCC("TEXt"), true), 0);
  ASSERT_EQ(db.getRecordCount(), 2);
  // Record sizes come from the stored offsets: 96 - 94 gives 2, and the last record runs to the
  // end of the file, 3 bytes.
  ASSERT_EQ(db.getRecordSize(0), 2);
  EXPECT_EQ(std::memcmp(db.getRecord(0), "HI", 2), 0);
  EXPECT_EQ(std::memcmp(db.getRecord(1), "abc", 3), 0);
}

TEST_F(RecordDatabaseTest, DeleteAndClosedCodes) {
  CQZRecordDatabaseWin32 db;
  // A missing file gives -12, as does opening a database that is already open, and delete on a
  // closed database gives -1.
  EXPECT_EQ(db.open(u"None", kCreator, kUser, false), -12);
  EXPECT_EQ(db.deleteDatabase(), -1);
  ASSERT_EQ(db.create(u"Gone", kCreator, kUser), 0);
  ASSERT_EQ(db.open(u"Gone", kCreator, kUser, false), 0);
  EXPECT_EQ(db.open(u"Gone", kCreator, kUser, false), -12);
  // Delete removes the file and closes the database, so the count reads 0.
  EXPECT_EQ(db.deleteDatabase(), 0);
  EXPECT_FALSE(std::filesystem::exists(savePath("Gone")));
  EXPECT_EQ(db.getRecordCount(), 0);
}

// A delete that leaves the file where it was says so: nothing was deleted.
// The database is closed all the same.
TEST_F(RecordDatabaseTest, ADeleteThatFailsIsNoSuccess) {
  CQZRecordDatabaseWin32 db;
  ASSERT_EQ(db.create(u"Stays", kCreator, kUser), 0);
  ASSERT_EQ(db.open(u"Stays", kCreator, kUser, false), 0);
  uint16_t index = 0;
  ASSERT_NE(db.appendRecord(4, index), nullptr);
  // Something that cannot be deleted as a file now stands at its place.
  std::filesystem::remove(savePath("Stays"));
  // A non-empty folder now stands at the file's path, so removing it as a file fails.
  std::filesystem::create_directories(savePath("Stays") / "inside");
  EXPECT_EQ(db.deleteDatabase(), -1);
  EXPECT_TRUE(std::filesystem::exists(savePath("Stays") / "inside"));
  EXPECT_EQ(db.getRecordCount(), 0);
  EXPECT_EQ(db.save(), -1) << "closed";
  // The folder is removed so it does not outlast the test.
  std::filesystem::remove_all(savePath("Stays"));
}
