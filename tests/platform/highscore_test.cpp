/*
 * Exercises the high-score table: its checksum, the 128-byte block for two entries, finding and
 * inserting a score's position, parsing a table from text, storing it in preferences, and drawing
 * it. Tables come from QZCreateHighscoreTable, usually through withScores, and live in a
 * unique_ptr whose deleter calls QZFreeHighscoreTable. The storage fixture opens preferences under
 * a fixed owner for each test. It closes them and resets the high-score version afterwards, so one
 * test's version change cannot reach the next. The drawing fixture starts font 0 on a 120 x 60
 * screen and checks which rows got pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "database_fixture.h"
#include "graphics_fixture.h"
#include "qz_font.h"
#include "qz_highscore.h"
#include "qz_highscore_draw.h"
#include "qz_preferences.h"

namespace {

// Lets unique_ptr release tables through the library's free function.
struct TableDeleter {
  void operator()(QZHighscoreTable* t) const { QZFreeHighscoreTable(t); }
};
using Table = std::unique_ptr<QZHighscoreTable, TableDeleter>;

// Entries take the scores in the order given, so the caller supplies them already ranked. At least
// one score is needed, because the DefaultText test shows that creating a table of 0 entries
// yields null.
Table withScores(std::initializer_list<uint32_t> scores, uint8_t encoding, uint32_t order = 0) {
  Table t(QZCreateHighscoreTable(static_cast<uint16_t>(scores.size()), order));
  t->encoding = encoding;
  size_t i = 0;
  for (uint32_t s : scores) t->entries[i++].score = s;
  return t;
}

// Reads two hex digits per byte. An odd trailing digit is dropped, so "abc" gives the single byte
// 0xab.
std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Pins the checksum to fixed values for both encodings. Ten zero scores and one zero score give
// different values under encoding 0, so the result depends on more than the score values.
TEST(Highscore, ChecksumKnownValues) {
  struct Case {
    std::vector<uint32_t> scores;
    uint8_t encoding;
    uint32_t checksum;
  };
  const std::vector<Case> cases = {
      {std::vector<uint32_t>(10, 0), 0, 0x3140E879},
      {std::vector<uint32_t>(10, 0), 1, 0x1F1251EE},
      {{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, 0, 0x0B1B5D65},
      {{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, 1, 0x33E00BE5},
      {{0}, 0, 0x11666356},
      {{5}, 0, 0x29F69AEF},
      {{5}, 1, 0x12817399},
  };
  for (const Case& c : cases) {
    Table t(QZCreateHighscoreTable(static_cast<uint16_t>(c.scores.size()), 0));
    t->encoding = c.encoding;
    for (size_t i = 0; i < c.scores.size(); ++i) t->entries[i].score = c.scores[i];
    EXPECT_EQ(QZComputeHighscoreChecksum(t.get()), c.checksum) << c.scores.size() << " scores, encoding " << int(c.encoding);
  }
}

// The block is a 64-byte header followed by 32 bytes per entry: 64 + 2 x 32 = 128. The header is
// checked as plain bytes, while the entry part is compared only as the whole stored form.
TEST(Highscore, StorageEncodingOfAKnownBlock) {
  Table t = withScores({500, 0}, 1);
  t->entries[0].name[0] = u'A';
  t->entries[0].name[1] = u'n';
  t->entries[0].name[2] = u'n';
  t->entries[0].extra = 7;
  t->checksum = QZComputeHighscoreChecksum(t.get());
  ASSERT_EQ(t->checksum, 0x1F40571Du);
  const std::vector<uint8_t> block = QZEncodeHighscoreBlock(*t);
  std::vector<uint8_t> header = fromHex("0200ffff");
  header.resize(52, 0);
  const std::vector<uint8_t> tail = fromHex("1d57401f0001000000000000");
  header.insert(header.end(), tail.begin(), tail.end());
  const std::vector<uint8_t> stored = fromHex(
      "eb3d93d3b30f08a6abe2397998b50c4c6b88df1f3e5bb2f2112e85c5e3015898b7d42b6b8aa7fe3e5d7ad111304da4e4032077b7d6f34a"
      "8aa9c61d5d7c99f030");
  ASSERT_EQ(block.size(), 128u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 64), header);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 64, block.end()), stored);

  // Decoding fills a caller table whose count must match the block. The same two-entry block
  // returns -1 when count is 3.
  QZHighscoreTable back;
  back.count = 2;
  ASSERT_EQ(QZDecodeHighscoreBlock(block.data(), static_cast<uint32_t>(block.size()), back), 0);
  EXPECT_EQ(back.entries[0].score, 500u);
  EXPECT_EQ(back.entries[0].extra, 7u);
  EXPECT_EQ(std::u16string(back.entries[0].name), u"Ann");
  back.count = 3;
  EXPECT_EQ(QZDecodeHighscoreBlock(block.data(), static_cast<uint32_t>(block.size()), back), -1);
}

// With order 0 (higher first), a score equal to an entry goes below it: 90 gives 2 and 100 gives
// 1. A score not above the last entry gives -1, as 80 and 79 show. With order 1 a lower score
// ranks first: 25 gives 2, a tie at 10 goes after it at 1, and 30 gives -1. A default-constructed
// table also gives -1.
TEST(Highscore, Position) {
  Table high = withScores({100, 90, 80}, 0);
  Table low = withScores({10, 20, 30}, 0, 1);
  const std::pair<uint32_t, int> highCases[] = {{80, -1}, {85, 2}, {90, 2}, {95, 1}, {100, 1}, {101, 0}, {79, -1}};
  for (auto [score, index] : highCases) EXPECT_EQ(QZGetHighscorePosition(high.get(), score), index) << score;
  const std::pair<uint32_t, int> lowCases[] = {{30, -1}, {25, 2}, {10, 1}, {5, 0}, {0, 0}};
  for (auto [score, index] : lowCases) EXPECT_EQ(QZGetHighscorePosition(low.get(), score), index) << score;
  QZHighscoreTable empty;
  EXPECT_EQ(QZGetHighscorePosition(&empty, 5), -1);
}

// A tie with the last score is refused. A score of 95 lands at index 1 and pushes 90 to index 2.
// The name is cut to 11 characters, keeping the trailing space, and the insert itself updates the
// checksum.
TEST(Highscore, InsertShiftsDownAndTruncatesNames) {
  Table t = withScores({100, 90, 80}, 0);
  EXPECT_EQ(QZInsertHighscore(t.get(), 80, u"Tie", 0), -1);
  EXPECT_EQ(QZInsertHighscore(t.get(), 95, u"A name far too long", 3), 1);
  EXPECT_EQ(t->entries[1].score, 95u);
  EXPECT_EQ(t->entries[2].score, 90u);
  EXPECT_EQ(t->entries[1].extra, 3u);
  EXPECT_EQ(std::u16string(t->entries[1].name), u"A name far ");
  EXPECT_EQ(t->checksum, QZComputeHighscoreChecksum(t.get()));
}

// The text holds a count line, then one "name,score" line per entry with an optional third field
// for extra, which defaults to 0. Counts of 0 or 3000, empty text and a non-numeric count are
// refused. Names are cut to 11 characters, as on insert.
TEST(Highscore, DefaultText) {
  Table t(QZParseHighscoreText(u"2\nA,5\nB,3,7"));
  ASSERT_TRUE(t);
  ASSERT_EQ(t->count, 2);
  EXPECT_EQ(std::u16string(t->entries[0].name), u"A");
  EXPECT_EQ(t->entries[0].score, 5u);
  EXPECT_EQ(t->entries[0].extra, 0u);
  EXPECT_EQ(t->entries[1].score, 3u);
  EXPECT_EQ(t->entries[1].extra, 7u);
  for (const char16_t* bad : {u"0\nA,1", u"3000\nA,1", u"", u"x\nA,1"}) EXPECT_FALSE(Table(QZParseHighscoreText(bad))) << "bad";
  Table one(QZParseHighscoreText(u"1\nSomeoneWithALongName,12"));
  ASSERT_TRUE(one);
  EXPECT_EQ(std::u16string(one->entries[0].name), u"SomeoneWith");
  EXPECT_FALSE(QZCreateHighscoreTable(0, 0));
  EXPECT_FALSE(QZCreateHighscoreTable(2046, 0));
}

class HighscoreStorageTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    QZSetPreferencesOwner(u"Pellwyn", QZFourCC("QzSo"));
    ASSERT_EQ(QZOpenPreferences(), 0);
  }
  void TearDown() override {
    QZClosePreferences();
    QZSetHighscoreVersion(0, 0);
    DatabaseTest::TearDown();
  }
};

// The written size is 64 + 3 x 32 = 160, so the whole table is stored. Entry 1 starts at byte 64 +
// 32. Flipping a bit 6 bytes into it still reads back, but flipping its first byte fails with -13.
TEST_F(HighscoreStorageTest, WriteReadAndTampering) {
  Table t = withScores({300, 200, 100}, 1);
  QZInsertHighscore(t.get(), 250, u"Bo", 9);
  ASSERT_EQ(QZWriteHighscoreTable(t.get(), 0x4853), 0);
  EXPECT_EQ(QZGetPreferencesSize(0x4853, true), 64 + 3 * 32);

  Table read(QZCreateHighscoreTable(3, 0));
  ASSERT_EQ(QZReadHighscoreTable(read.get(), 0x4853), 0);
  EXPECT_EQ(read->entries[1].score, 250u);
  EXPECT_EQ(std::u16string(read->entries[1].name), u"Bo");

  // A changed name still reads; a changed score does not.
  std::vector<uint8_t> block = QZEncodeHighscoreBlock(*t);
  block[64 + 32 + 6] ^= 0x01;
  ASSERT_EQ(QZSetPreferences(0x4853, true, block.data(), static_cast<uint16_t>(block.size()), false), 0);
  EXPECT_EQ(QZReadHighscoreTable(read.get(), 0x4853), 0);
  block[64 + 32] ^= 0x01;
  ASSERT_EQ(QZSetPreferences(0x4853, true, block.data(), static_cast<uint16_t>(block.size()), false), 0);
  EXPECT_EQ(QZReadHighscoreTable(read.get(), 0x4853), -13);

  // A change in either version value gives -14. Both are reset before the last read, so only the
  // entry-count mismatch fails there, with -1.
  QZSetHighscoreVersion(1, 0);
  EXPECT_EQ(QZReadHighscoreTable(read.get(), 0x4853), -14);
  QZSetHighscoreVersion(0, 2);
  EXPECT_EQ(QZReadHighscoreTable(read.get(), 0x4853), -14);
  QZSetHighscoreVersion(0, 0);

  Table other(QZCreateHighscoreTable(4, 0));
  EXPECT_EQ(QZReadHighscoreTable(other.get(), 0x4853), -1);
}

class HighscoreDrawTest : public GraphicsTest {
 protected:
  int screenWidth() const override { return 120; }
  int screenHeight() const override { return 60; }
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(QZStartFont(), 0);
    ASSERT_EQ(QZSetFont(0), 0);
  }
  void TearDown() override {
    QZStopFont();
    GraphicsTest::TearDown();
  }
  // Whether any pixel of the rows y0..y1-1 differs from black.
  static bool drawnBetween(int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < 120; ++x) {
        if (pixelAt(x, y) != 0) return true;
      }
    }
    return false;
  }
};

// Of three bands of 20 rows, the first two get pixels: the second entry is drawn even with an
// empty name. The third band stays black, so the entry whose score is 0 draws nothing.
TEST_F(HighscoreDrawTest, RowsEndAtTheFirstZeroScore) {
  Table t = withScores({50, 7, 0}, 0);
  t->entries[0].name[0] = u'A';
  ASSERT_EQ(QZDrawHighscoreTable(t.get(), 10, 20, 110, 0, 20, 215), 0);
  EXPECT_TRUE(drawnBetween(0, 20));
  EXPECT_TRUE(drawnBetween(20, 40));
  EXPECT_FALSE(drawnBetween(40, 60));
}

}  // namespace
