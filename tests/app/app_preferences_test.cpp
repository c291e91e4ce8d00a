// The player list: adding, removing and finding players, and the stored
// record that brings back the current player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_preferences.h"
#include "app_serialise_stream.h"
#include "qz_preferences.h"
#include "test_scratch.h"
#include "wince/host/file.h"

namespace {

// Gives "?" when getName fails, so a missing player reads differently in a failed expectation from
// one stored with an empty name.
std::u16string nameOf(const CAppPreferences& p, int i) {
  char16_t out[CAppPreferences::kNameUnits] = {};
  return p.getName(i, out) ? std::u16string(out) : u"?";
}

class PlayerListTest : public ::testing::Test {
 protected:
  // Each test starts from an empty scratch folder, so no record from an earlier test can be
  // loaded, and the player list begins from its defaults.
  void SetUp() override {
    const auto root = scratchFolder();
    std::filesystem::remove_all(root);
    ASSERT_TRUE(wince::setDeviceRoot(root));
    QZSetPreferencesOwner(u"Pellwyn", QZFourCC("QzSo"));
    ASSERT_EQ(QZOpenPreferences(), 0);
    list_.setDefaults();
  }
  void TearDown() override { QZClosePreferences(); }

  void add(std::initializer_list<const char16_t*> names) {
    // On failure, the message is the name's length in units; ten units are accepted and eleven
    // refused, as the first test shows.
    for (const char16_t* n : names) ASSERT_TRUE(list_.addUser(n, nullptr)) << std::u16string(n).size();
  }

  CAppPreferences list_{nullptr};
};

// Each added player becomes current. Names longer than ten units, repeats of a name and a ninth
// player are refused. find matches case, and getDatabaseName refuses index 8 when the list holds
// eight players.
TEST_F(PlayerListTest, AddingSetsCurrentAndRefusesLongDuplicateAndNinthNames) {
  int16_t index = -1;
  ASSERT_TRUE(list_.addUser(u"Ann", &index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list_.getCurrent(), 0);
  EXPECT_TRUE(list_.addUser(u"0123456789", &index));  // ten units
  EXPECT_EQ(list_.getCurrent(), 1);
  EXPECT_FALSE(list_.addUser(u"01234567890", &index));  // eleven
  EXPECT_FALSE(list_.addUser(u"Ann", &index));
  add({u"C", u"D", u"E", u"F", u"G", u"H"});
  EXPECT_EQ(list_.getCount(), 8);
  EXPECT_FALSE(list_.addUser(u"Ninth", &index));
  EXPECT_EQ(list_.find(u"G"), 6);
  EXPECT_EQ(list_.find(u"g"), -1);
  char16_t database[CAppPreferences::kDatabaseNameUnits] = {};
  ASSERT_TRUE(list_.getDatabaseName(1, database));
  EXPECT_EQ(std::u16string(database), u"0123456789-QZSUser");
  EXPECT_FALSE(list_.getDatabaseName(8, database));
}

TEST_F(PlayerListTest, DeletingKeepsTheCurrentPlayerWhereItCan) {
  add({u"A", u"B", u"C"});
  list_.setCurrent(2);
  // Removing a row before the current one moves the current index down, from 2 to 1, so it still
  // names C.
  ASSERT_TRUE(list_.deleteUser(0));
  EXPECT_EQ(list_.getCurrent(), 1);
  EXPECT_EQ(nameOf(list_, 1), u"C");
  // The current one goes: the index stays, now naming the next (or none).
  ASSERT_TRUE(list_.deleteUser(1));
  EXPECT_EQ(list_.getCurrent(), 1);
  EXPECT_FALSE(list_.isValidIndex(1));
  EXPECT_FALSE(list_.deleteUser(1));
  EXPECT_FALSE(list_.deleteUser(-1));
}

TEST_F(PlayerListTest, TheRecordBringsBackTheCurrentPlayer) {
  add({u"Ann", u"Bob"});
  list_.setCurrent(1);
  ASSERT_EQ(list_.save(), 0);
  // The stored record is the 33-byte settings block of the next test plus four more bytes.
  EXPECT_EQ(QZGetPreferencesSize(CAppPreferences::kPreferencesId, true), 4 + 33);
  CAppPreferences loaded(nullptr);
  ASSERT_EQ(loaded.load(), 0);
  EXPECT_EQ(loaded.getCurrent(), 1);
  EXPECT_EQ(nameOf(loaded, 1), u"Bob");
}

// Seven reserved bytes, the count, the current player and its name in eleven
// units, big-endian; the same bytes read back give the same list.
TEST_F(PlayerListTest, TheRecordHoldsTheCountTheCurrentPlayerAndItsName) {
  add({u"Ann", u"Bob"});
  list_.setCurrent(1);
  // 7 reserved bytes, a 2-byte count, a 2-byte current index and 11 two-byte name units make 33.
  // Count 2 lands at bytes 7–8 as 0,2, current 1 at 9–10 as 0,1, and "Bob" from byte 11 with each
  // high byte first.
  uint8_t block[33] = {};
  SerialiseStream writer{SERIALISE_WRITE_MEMORY, block, sizeof block, 0, nullptr};
  ASSERT_EQ(list_.serialiseSettings(writer), 0);
  EXPECT_EQ(writer.position, sizeof block);
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 'B', 0, 'o', 0, 'b',
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(std::begin(block), std::end(block)), expected);
  CAppPreferences read(nullptr);
  SerialiseStream reader{SERIALISE_READ_MEMORY, block, sizeof block, 0, nullptr};
  ASSERT_EQ(read.serialiseSettings(reader), 0);
  EXPECT_EQ(read.getCount(), 2);
  EXPECT_EQ(read.getCurrent(), 1);
  EXPECT_EQ(nameOf(read, 1), u"Bob");
}

TEST_F(PlayerListTest, NoCurrentPlayerIsStoredWithoutAName) {
  add({u"Ann"});
  // The record holds only the current player's name, so with no current player, player 0 comes
  // back with an empty name.
  list_.setCurrent(-1);
  ASSERT_EQ(list_.save(), 0);
  CAppPreferences loaded(nullptr);
  ASSERT_EQ(loaded.load(), 0);
  EXPECT_EQ(loaded.getCurrent(), -1);
  EXPECT_EQ(loaded.getCount(), 1);
  EXPECT_EQ(nameOf(loaded, 0), u"");
}

// Records no save writes: a count past eight, a current index past the
// count, a name without its terminator.
TEST_F(PlayerListTest, ARecordThatCannotBeIsRefused) {
  struct Case {
    uint16_t count, current;
    char16_t lastUnit;
  };
  // The cases are a count of nine, a current index equal to the count, a current index far past
  // it, and an eleventh name unit that is not zero.
  for (const Case c : {Case{9, 0, 0}, Case{2, 2, 0}, Case{2, 0xFFFE, 0}, Case{1, 0, u'x'}}) {
    uint8_t block[33] = {};
    // The writer starts at offset 7, past the reserved bytes, where serialiseSettings reads the
    // count.
    SerialiseStream writer{SERIALISE_WRITE_MEMORY, block, sizeof block, 7, nullptr};
    uint16_t fields[2] = {c.count, c.current};
    ASSERT_EQ(serialiseU16(writer, fields, 2), 0);
    uint16_t name[11] = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', c.lastUnit};
    ASSERT_EQ(serialiseU16Array(writer, 11, name), 0);
    CAppPreferences read(nullptr);
    SerialiseStream reader{SERIALISE_READ_MEMORY, block, sizeof block, 0, nullptr};
    EXPECT_LT(read.serialiseSettings(reader), 0) << c.count << " " << c.current;
    // A refused record leaves the list empty rather than partly filled.
    EXPECT_EQ(read.getCount(), 0);
  }
}

}  // namespace
