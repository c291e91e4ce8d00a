/*
 * Tests for the settings database that stores preferences blocks. The fixture names the owner
 * "Pellwyn", so the file is Pellwyn-Settings, and it opens and closes preferences around each
 * test, while dataOf walks the file's directory to find where a block's bytes start. The tests pin
 * down the checksum, how an id and a saved flag become a block type, first-start defaults, byte
 * offsets inside the saved system block, the exact-size read rule and checksummed blocks. They
 * also cover how a damaged file is read in part, copied aside under a free number and reported
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "database_fixture.h"
#include "base/byte_order.h"
#include "qz_preferences.h"
#include "qz_resource_database.h"

namespace {

class PreferencesTest : public DatabaseTest {
 protected:
  // The owner must be set before QZOpenPreferences because its title names the settings file, and
  // the long-title test shows an open refused over it.
  void SetUp() override {
    DatabaseTest::SetUp();
    QZSetPreferencesOwner(u"Pellwyn", kCreator);
  }
  void TearDown() override {
    QZClosePreferences();
    DatabaseTest::TearDown();
  }
  std::filesystem::path settings() const { return savePath("Pellwyn-Settings"); }
};

// Where the data of a block starts in a settings file's bytes.
size_t dataOf(const std::vector<uint8_t>& file, uint32_t type) {
  // The entry count is big-endian at offset 76, and entries start at 78, 10 bytes each, with the
  // type in the first four bytes and the data offset in the last four. With a count of 2, the
  // entries sit at 78 and 88.
  const uint16_t count = base::loadBE16(file.data() + 76);
  for (size_t e = 78; e < 78 + 10u * count; e += 10) {
    if (base::loadBE32(file.data() + e) == type) return base::loadBE32(file.data() + e + 6);
  }
  // Reaching here means the type was not in the directory; 0 is still returned so the caller has
  // an index to use.
  ADD_FAILURE() << "no such block";
  return 0;
}

TEST(PreferencesChecksum, KnownValues) {
  std::vector<uint8_t> counting(16);
  for (uint8_t i = 0; i < 16; ++i) counting[i] = i;
  const std::vector<uint8_t> zeros(200, 0);
  EXPECT_EQ(QZComputePreferencesChecksum(zeros.data(), 4), 0xA96594C0u);
  EXPECT_EQ(QZComputePreferencesChecksum(zeros.data(), 5), 0xA9658047u);
  EXPECT_EQ(QZComputePreferencesChecksum(zeros.data(), 12), 0xA9653340u);
  EXPECT_EQ(QZComputePreferencesChecksum(zeros.data(), 200), 0xA9697AB0u);
  EXPECT_EQ(QZComputePreferencesChecksum(counting.data(), 16), 0xA965648Au);
  // Setting bytes 0 and 3 to 0xFF leaves the sum unchanged while flipping a bit of byte 4 changes
  // it, so the first four bytes, where a block keeps its checksum, are not summed.
  std::vector<uint8_t> changed = counting;
  changed[0] = 0xFF;
  changed[3] = 0xFF;
  EXPECT_EQ(QZComputePreferencesChecksum(changed.data(), 16), 0xA965648Au);
  changed[4] ^= 1;
  EXPECT_NE(QZComputePreferencesChecksum(changed.data(), 16), 0xA965648Au);
}

TEST(PreferencesChecksum, BlockTypes) {
  // The type is the id's two bytes followed by "UN" for an unsaved block or "SA" for a saved one,
  // so 0x515A with true gives QZSA.
  EXPECT_EQ(QZPreferencesType(0x515A, false), QZFourCC("QZUN"));
  EXPECT_EQ(QZPreferencesType(0x515A, true), QZFourCC("QZSA"));
  EXPECT_EQ(QZPreferencesType(0x434D, true), QZFourCC("CMSA"));
  EXPECT_EQ(QZPreferencesType(0x7072, true), QZFourCC("prSA"));
}

TEST_F(PreferencesTest, FirstStartCreatesAndOpensTheSettings) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  // A fresh file is 80 bytes: the 78-byte header, no directory entries and the 2-byte gap before
  // any data.
  EXPECT_EQ(readFileBytes(settings()).size(), 80u);
  ASSERT_EQ(QZLoadSystemPreferences(), 0);
  const QZSystemPreferences& p = QZGetSystemPreferences();
  // With no saved block, the load still returns 0 and fills in these defaults.
  EXPECT_EQ(p.idleInterval, 10);
  EXPECT_EQ(p.tickInterval, -1);
  EXPECT_EQ(p.currentState, 512);
  EXPECT_EQ(p.requestedState, 512);
  EXPECT_EQ(p.soundMode, 3);
}

TEST_F(PreferencesTest, SystemPreferencesRoundTripInPlace) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  QZSystemPreferences& p = QZGetSystemPreferences();
  // p refers to the preferences that QZSaveSystemPreferences writes, so it is cleared before the
  // fields under test are set.
  p = QZSystemPreferences{};
  p.tickInterval = 5;
  p.soundMode = 1;
  p.firstStartDone = 1;
  p.musicVolume = 300;
  p.language = 1036;
  p.orientation = 2;
  ASSERT_EQ(QZSaveSystemPreferences(), 0);
  ASSERT_EQ(QZClosePreferences(), 0);

  const std::vector<uint8_t> file = readFileBytes(settings());
  // After the 80 bytes come two 10-byte directory entries, then a 12-byte block and a 200-byte
  // block.
  ASSERT_EQ(file.size(), 80u + 20 + 12 + 200);
  ASSERT_EQ(QZOpenPreferences(), 0);
  uint8_t block[200];
  // The saved system block is read raw to check where each field sits, all little-endian:
  // firstStartDone at 152, soundMode at 172, musicVolume at 178, language at 194 and orientation
  // at 196.
  ASSERT_EQ(QZReadPreferences(0x515A, true, block, 200), 0);
  EXPECT_EQ(base::loadLE32(block + 152), 1u);
  EXPECT_EQ(block[172], 1);
  EXPECT_EQ(base::loadLE16(block + 178), 300);
  EXPECT_EQ(base::loadLE16(block + 194), 1036);
  EXPECT_EQ(base::loadLE16(block + 196), 2);
  // Clearing the same object before the load proves that the values come back from the file.
  p = QZSystemPreferences{};
  ASSERT_EQ(QZLoadSystemPreferences(), 0);
  EXPECT_EQ(p.tickInterval, 5);
  EXPECT_EQ(p.soundMode, 1);
  EXPECT_EQ(p.language, 1036);
}

TEST_F(PreferencesTest, ExactSizeRuleAndShortSavedBlock) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  uint8_t small[150] = {};
  // A saved system block of 150 bytes instead of 200 is stored as written.
  ASSERT_EQ(QZWritePreferences(0x515A, true, small, sizeof small), 0);
  EXPECT_EQ(QZGetPreferencesSize(0x515A, true), 150);
  uint8_t bigger[151];
  std::memset(bigger, 0xEE, sizeof bigger);
  // Reads need the exact stored size: asking for 151 bytes fails with -1 and leaves the buffer
  // untouched, so bigger[0] still reads 0xEE.
  EXPECT_EQ(QZReadPreferences(0x515A, true, bigger, sizeof bigger), -1);
  EXPECT_EQ(bigger[0], 0xEE);
  QZGetSystemPreferences().soundMode = 0;
  // The short block is not taken: the load still returns 0, and soundMode falls back to its
  // default of 3.
  ASSERT_EQ(QZLoadSystemPreferences(), 0);
  EXPECT_EQ(QZGetSystemPreferences().soundMode, 3);
  // An absent block has size 0.
  EXPECT_EQ(QZGetPreferencesSize(0x1234, true), 0);
}

TEST_F(PreferencesTest, ChecksummedBlocks) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  uint8_t block[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  // With the checksum on, the set writes the checksum into the caller's first four bytes,
  // little-endian, before it stores the block.
  ASSERT_EQ(QZSetPreferences(0x7072, true, block, sizeof block, true), 0);
  EXPECT_EQ(base::loadLE32(block), QZComputePreferencesChecksum(block, sizeof block));
  uint8_t read[12] = {};
  EXPECT_EQ(QZGetPreferences(0x7072, true, read, sizeof read, true), 0);
  EXPECT_EQ(std::memcmp(read, block, sizeof block), 0);
  // A changed byte after the checksum fails the check.
  block[6] ^= 0x10;
  // A raw write stores the changed byte under the old checksum, so the checked get refuses the
  // block.
  ASSERT_EQ(QZWritePreferences(0x7072, true, block, sizeof block), 0);
  EXPECT_EQ(QZGetPreferences(0x7072, true, read, sizeof read, true), -1);
  // Records too short to hold a checksum are refused.
  EXPECT_EQ(QZSetPreferences(0x7073, true, block, 3, true), -1);
  EXPECT_EQ(QZGetPreferences(0x7072, true, read, 3, true), -1);
}

TEST_F(PreferencesTest, WriteReplacesTheOldBlock) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  ASSERT_EQ(QZWritePreferences(0x4142, true, "abcd", 4), 0);
  // The second write replaces the first block rather than adding one, so a 2-byte read matches the
  // new size exactly.
  ASSERT_EQ(QZWritePreferences(0x4142, true, "xy", 2), 0);
  char read[2];
  ASSERT_EQ(QZReadPreferences(0x4142, true, read, 2), 0);
  EXPECT_EQ(std::memcmp(read, "xy", 2), 0);
}

// The settings database damaged in each of its parts: what can be read is
// kept, a numbered copy of the file is kept aside before anything is written
// over it, and the damage is told once.
TEST_F(PreferencesTest, DamagedSettingsKeepWhatCanBeReadAndACopy) {
  // These are the directory types of the checksummed player block and of the unsaved block of the
  // system id, the two blocks the cases damage by name.
  constexpr uint32_t kPlayer = QZPreferencesType(0x7072, true);
  constexpr uint32_t kTiming = QZPreferencesType(QZ_SYSTEM_PREFERENCES_ID, false);
  // What the damage told: nothing, blocks back to their defaults, entries
  // left out, or the whole file.
  enum Told { kNothing, kRepaired, kLost, kUnrecognised, kFileLost };
  // Each case gives how the file is damaged, whether the language and the player record survive,
  // what kind of damage is told, and which block types the told list must name.
  struct Case {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
    bool languageKept, playerKept;
    Told told;
    std::vector<uint32_t> lost;
  };
  // The player bit lands after its checksum and fails it. The timing sign bit gets that block left
  // out while the language is kept. Zeros over 72-96 wipe the count and first entries. Name, type,
  // creator and count bits are repaired with both blocks kept, and a 50-byte file is too short for
  // the header.
  const Case cases[] = {
      {"nothing", [](std::vector<uint8_t>&) {}, true, true, kNothing, {}},
      {"a bit inside the player block", [](std::vector<uint8_t>& f) { f[dataOf(f, kPlayer) + 6] ^= 4; }, true, false,
       kLost, {kPlayer}},
      {"a bit of the frame timing's sign", [](std::vector<uint8_t>& f) { f[dataOf(f, kTiming) + 3] ^= 0x80; }, true,
       true, kLost, {kTiming}},
      {"cut where the last block starts",
       [](std::vector<uint8_t>& f) { f.resize(base::loadBE32(f.data() + 78 + 10u * (base::loadBE16(f.data() + 76) - 1) + 6)); },
       true, true, kLost, {}},
      {"zeros over bytes 72-96", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 72, f.begin() + 96, 0); }, false,
       false, kUnrecognised, {}},
      {"an offset past the end", [](std::vector<uint8_t>& f) { base::storeBE32(f.data() + 78 + 6, 5000); }, true,
       false, kUnrecognised, {}},
      {"a bit of the name", [](std::vector<uint8_t>& f) { f[0] ^= 1; }, true, true, kRepaired, {}},
      {"a bit of the type", [](std::vector<uint8_t>& f) { f[61] ^= 1; }, true, true, kRepaired, {}},
      {"a bit of the creator", [](std::vector<uint8_t>& f) { f[66] ^= 1; }, true, true, kRepaired, {}},
      {"a bit of the count", [](std::vector<uint8_t>& f) { f[77] ^= 1; }, true, true, kRepaired, {}},
      {"the header cut short", [](std::vector<uint8_t>& f) { f.resize(50); }, false, false, kFileLost, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no settings file and no copy, so the copy checked below is the one
    // this case made.
    std::filesystem::remove(settings());
    std::filesystem::remove(settings().string() + ".damaged.1");
    ASSERT_EQ(QZOpenPreferences(), 0);
    QZGetSystemPreferences().language = 1031;
    ASSERT_EQ(QZSaveSystemPreferences(), 0);
    // Four zero bytes leave room for the checksum that the set writes, followed by "Ann" and its
    // terminator.
    char player[8] = "\0\0\0\0Ann";
    ASSERT_EQ(QZSetPreferences(0x7072, true, player, sizeof player, true), 0);
    ASSERT_EQ(QZClosePreferences(), 0);
    std::vector<uint8_t> damaged = readFileBytes(settings());
    c.apply(damaged);
    writeFile(settings(), damaged);

    ASSERT_EQ(QZOpenPreferences(), 0);
    // The language is cleared before the load, so a kept 1031 can only have come from the file.
    QZGetSystemPreferences().language = 0;
    ASSERT_EQ(QZLoadSystemPreferences(), 0);
    EXPECT_EQ(QZGetSystemPreferences().language, c.languageKept ? 1031 : 0);
    char read[8] = {};
    EXPECT_EQ(QZGetPreferences(0x7072, true, read, sizeof read, true) == 0, c.playerKept);
    QZPreferencesDamage told;
    // The take returns true only when damage was found, and fills told when it does.
    ASSERT_EQ(QZTakePreferencesDamage(told), c.told != kNothing);
    EXPECT_FALSE(QZTakePreferencesDamage(told));  // told once
    if (c.told == kNothing) {
      EXPECT_FALSE(std::filesystem::exists(settings().string() + ".damaged.1"));
    } else {
      // The told path names the copy in the save folder, and the copy holds the damaged bytes
      // exactly as they were before anything was written over the file.
      EXPECT_EQ(told.copy, u"\\save\\Pellwyn-Settings.pdb.damaged.1");
      EXPECT_EQ(readFileBytes(settings().string() + ".damaged.1"), damaged);
      EXPECT_EQ(told.fileLost, c.told == kFileLost);
      EXPECT_EQ(told.unrecognised, c.told == kUnrecognised);
      // Only the kLost cases name blocks; when a file is left unrecognised or lost, the list is
      // empty.
      EXPECT_EQ(told.lost.empty(), c.told != kLost);
      for (uint32_t block : c.lost) EXPECT_NE(std::find(told.lost.begin(), told.lost.end(), block), told.lost.end());
    }
    ASSERT_EQ(QZClosePreferences(), 0);
  }
}

TEST_F(PreferencesTest, ACopyAsideNeverOverwritesAnOlderOne) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  ASSERT_EQ(QZClosePreferences(), 0);
  // Three bytes cannot hold a header, so the next open finds the file damaged, while .damaged.1 is
  // already taken.
  writeFile(settings(), {1, 2, 3});
  writeFile(settings().string() + ".damaged.1", {9});
  ASSERT_EQ(QZOpenPreferences(), 0);
  QZPreferencesDamage told;
  ASSERT_TRUE(QZTakePreferencesDamage(told));
  // The older copy keeps its one byte, and the new copy goes to the next free number, 2.
  EXPECT_EQ(readFileBytes(settings().string() + ".damaged.1"), std::vector<uint8_t>{9});
  EXPECT_EQ(readFileBytes(settings().string() + ".damaged.2"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PreferencesTest, StartsKilledAfterTheCopyKeepOneCopy) {
  ASSERT_EQ(QZOpenPreferences(), 0);
  ASSERT_EQ(QZClosePreferences(), 0);
  // Each start finds the same damaged file, as a start killed before the
  // file was written again leaves it.
  for (int start = 0; start < 3; ++start) {
    // The same damaged bytes are put back on each start, and the existing .damaged.1 is expected
    // to be reported each time, with no .damaged.2 made.
    writeFile(settings(), {1, 2, 3});
    ASSERT_EQ(QZOpenPreferences(), 0);
    QZPreferencesDamage told;
    ASSERT_TRUE(QZTakePreferencesDamage(told));
    EXPECT_EQ(told.copy, u"\\save\\Pellwyn-Settings.pdb.damaged.1");
    ASSERT_EQ(QZClosePreferences(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(settings().string() + ".damaged.2"));
}

TEST_F(PreferencesTest, OverlongTitleIsRefused) {
  QZSetPreferencesOwner(u"A title far too long for it", kCreator);
  // A refused title fails the open before the save folder is made.
  EXPECT_EQ(QZOpenPreferences(), -1);
  EXPECT_FALSE(std::filesystem::exists(root_ / "save"));
  // A title of 22 characters is the longest one taken; one more is refused.
  const std::u16string longest(QZ_MAX_TITLE_CHARS, u'T');
  QZSetPreferencesOwner((longest + u"T").c_str(), kCreator);
  EXPECT_EQ(QZOpenPreferences(), -1);
  QZSetPreferencesOwner(longest.c_str(), kCreator);
  EXPECT_EQ(QZOpenPreferences(), 0);
  // The file name is the title followed by -Settings.
  std::string settings(QZ_MAX_TITLE_CHARS, 'T');
  settings += "-Settings";
  EXPECT_TRUE(std::filesystem::exists(savePath(settings)));
}

}  // namespace
