/*
 * Tests the resource and record database wrappers on top of the platform database fixture. A
 * resource database is created, opened, filled and closed, then reopened to read back what the
 * close wrote, before it is resized, trimmed and deleted. A record database packs integers
 * big-endian at the offsets it is given, and the underlying store's status codes pass through
 * unchanged. findDatabase is called once with true and then with false until it returns a non-zero
 * status, listing the databases of one creator and type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "../platform/database_fixture.h"
#include "qzf_database.h"

namespace {

// Four-character resource type under which the form bytes are stored.
constexpr uint32_t kForm = QZFourCC("Afrm");

using FrameworkDatabaseTest = DatabaseTest;

TEST_F(FrameworkDatabaseTest, AResourceDatabaseIsReadWholeOnOpenAndWrittenBackOnClose) {
  {
    CQZFRsrcDatabase db;
    ASSERT_TRUE(db.isValid());
    ASSERT_EQ(db.create(u"Forms", kCreator, kUser), 0);
    ASSERT_EQ(db.open(u"Forms", kCreator, kUser, false), 0);
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(db.addResource(kForm, 5, sizeof bytes, bytes), 0);
    EXPECT_EQ(db.getResourceSize(kForm, 5), 3);
    // Closing writes the resource out; the second open in a new object reads back the three bytes
    // saved here.
    ASSERT_EQ(db.close(), 0);
  }
  CQZFRsrcDatabase db;
  ASSERT_EQ(db.open(u"Forms", kCreator, kUser, false), 0);
  const uint8_t* data = db.getResource(kForm, 5);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(data, "\1\2\3", 3), 0);
  // Growing the resource from 3 to 5 bytes changes the size that is reported for it.
  EXPECT_EQ(db.resizeResource(kForm, 5, 5), 0);
  EXPECT_EQ(db.getResourceSize(kForm, 5), 5);
  EXPECT_EQ(db.removeResource(kForm, 5), 0);
  EXPECT_EQ(db.getResource(kForm, 5), nullptr);
  EXPECT_EQ(db.getResourceSize(kForm, 5), 0);
  EXPECT_EQ(db.deleteDatabase(), 0);
  // Deleting removes the saved file from disk, not only the open data.
  EXPECT_FALSE(std::filesystem::exists(savePath("Forms")));
}

TEST_F(FrameworkDatabaseTest, StatusCodesOfTheUnderlyingDatabaseComeThrough) {
  CQZFRsrcDatabase resources;
  EXPECT_EQ(resources.open(u"Missing", kCreator, kUser, false), QZ_ERR_NO_DATABASE);
  // Saving or deleting a resource database that failed to open reports QZ_ERR_GENERAL; an unopened
  // record database reads as empty.
  EXPECT_EQ(resources.save(), QZ_ERR_GENERAL);
  EXPECT_EQ(resources.deleteDatabase(), QZ_ERR_GENERAL);
  CQZFRecDatabase records;
  EXPECT_EQ(records.open(u"Missing", kCreator, kUser, false), QZ_ERR_NO_DATABASE);
  EXPECT_EQ(records.close(), QZ_ERR_GENERAL);
  EXPECT_EQ(records.getRecordCount(), 0);
  EXPECT_EQ(records.getRecord(0), nullptr);
}

TEST_F(FrameworkDatabaseTest, RecordsArePackedBigEndianThroughTheWrapper) {
  {
    CQZFRecDatabase db;
    ASSERT_EQ(db.create(u"Profile", kCreator, kUser), 0);
    ASSERT_EQ(db.open(u"Profile", kCreator, kUser, false), 0);
    uint16_t index = 0xFFFF;
    // The index is an out parameter: the preset 0xFFFF is overwritten with 0, the position of the
    // first record.
    uint8_t* record = db.appendRecord(19, index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(db.putU8(record, 0, 0xAB), 0);
    EXPECT_EQ(db.putU16(record, 1, 0x1234), 0);
    // Fields follow each other: the byte at 0, the 16-bit value at 1 and 2, the 32-bit value at 3
    // to 6, the 64-bit value at 7 to 14, the two characters at 15 and 16, and the text at 17.
    EXPECT_EQ(db.putU32(record, 3, 0xA1B2C3D4u), 0);
    EXPECT_EQ(db.putU64(record, 7, 0x0102030405060708ull), 0);
    EXPECT_EQ(db.putChars(record, "hi", 15, 2), 0);
    EXPECT_EQ(db.putText(record, u"\u00E9", 17, 1), 0);
    // Most significant byte first: 0x1234 puts 0x12 at offset 1, and the other values lead with
    // 0xA1 and 0x01.
    EXPECT_EQ(record[1], 0x12);
    EXPECT_EQ(record[3], 0xA1);
    EXPECT_EQ(record[7], 0x01);
    ASSERT_EQ(db.close(), 0);
  }
  CQZFRecDatabase db;
  ASSERT_EQ(db.open(u"Profile", kCreator, kUser, false), 0);
  ASSERT_EQ(db.getRecordCount(), 1);
  EXPECT_EQ(db.getRecordSize(0), 19);
  const uint8_t* record = db.getRecord(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(db.getU8(record, 0), 0xAB);
  EXPECT_EQ(db.getU16(record, 1), 0x1234);
  EXPECT_EQ(db.getU32(record, 3), 0xA1B2C3D4u);
  EXPECT_EQ(db.getU64(record, 7), 0x0102030405060708ull);
  char chars[3] = {};
  db.getChars(chars, record, 15, 2);
  EXPECT_STREQ(chars, "hi");
  char16_t text[2] = {};
  db.getText(text, record, 17, 1);
  EXPECT_EQ(text[0], u'\u00E9');  // text is stored one byte per character
  uint8_t block[2] = {};
  db.getBlock(block, record, 1, 2);
  EXPECT_EQ(block[0], 0x12);
  EXPECT_EQ(block[1], 0x34);
  EXPECT_EQ(db.releaseRecord(0), 0);
}

TEST_F(FrameworkDatabaseTest, FindDatabaseListsTheStoredDatabasesOfACreatorAndType) {
  CQZFRecDatabase maker;
  ASSERT_EQ(maker.create(u"Ann-QZSUser", kCreator, kUser), 0);
  ASSERT_EQ(maker.create(u"Bob-QZSUser", kCreator, kUser), 0);
  ASSERT_EQ(maker.create(u"Other", kCreator, QZFourCC("PREF")), 0);

  CQZFRecDatabase db;
  std::set<std::u16string> names;
  std::u16string name;
  // The first call passes true and each later call passes false, until a non-zero status ends the
  // list.
  for (QZStatus r = db.findDatabase(kCreator, kUser, true, name); r == 0; r = db.findDatabase(kCreator, kUser, false, name)) {
    names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::u16string>{u"Ann-QZSUser", u"Bob-QZSUser"}));
  CQZFRsrcDatabase resources;
  // A resource wrapper finds the PREF database made through a record wrapper.
  EXPECT_EQ(resources.findDatabase(kCreator, QZFourCC("PREF"), true, name), 0);
  EXPECT_EQ(name, u"Other");
}

}  // namespace
