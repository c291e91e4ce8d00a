// The best-times table: 360 bytes, strict qualification, equal times after
// the older ones, names cut to 15 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "sol_best_times.h"
#include "sol_options.h"
#include "sol_platform.h"

namespace {

std::u16string Name(const SolBestTimes& t, size_t i) { return t.At(i).name; }

// Inserts are kept in time order; b and c tie at 50, and c, inserted later, goes after b. A slot
// with 0 seconds is empty, as slot 3 shows.
TEST(SolBestTimes, EqualTimesGoAfterOlderOnesAndTheTenthDropsOut) {
  SolBestTimes t;
  t.Insert(u"b", 50);
  t.Insert(u"a", 20);
  t.Insert(u"c", 50);
  EXPECT_EQ(Name(t, 0), u"a");
  EXPECT_EQ(Name(t, 1), u"b");
  EXPECT_EQ(Name(t, 2), u"c");
  EXPECT_EQ(t.At(3).seconds, 0u);
  // Seven more entries at 60 fill slots 3 to 9, so the table is full and its tenth time is 60.
  for (int i = 0; i < 7; ++i) t.Insert(u"x", 60);
  EXPECT_EQ(t.At(9).seconds, 60u);
  EXPECT_FALSE(t.Qualifies(60));  // a tie with the tenth does not enter
  EXPECT_TRUE(t.Qualifies(59));
  // 10 enters at slot 0 and every entry moves down one place: the last 60 drops out, slot 9 still
  // holds an earlier 60, and c moves from 2 to 3.
  t.Insert(u"fast", 10);
  EXPECT_EQ(Name(t, 0), u"fast");
  EXPECT_EQ(t.At(9).seconds, 60u);
  EXPECT_EQ(Name(t, 3), u"c");
}

TEST(SolBestTimes, NamesAreCutAndTimeZeroIsNoEmptyEntry) {
  SolBestTimes t;
  // The name is cut to its first 15 units, and a time of 0 is stored as 1 second so that the entry
  // is not taken for an empty slot.
  t.Insert(u"a name of twenty units", 0);
  EXPECT_EQ(Name(t, 0), u"a name of twent");
  EXPECT_EQ(t.At(0).seconds, 1u);
}

// Each entry: its 16 name units, then its seconds, little-endian; the
// entries fastest first.
TEST(SolBestTimes, EachEntryIsItsNameThenItsSeconds) {
  // Bo at 75 seconds sorts before Ann. Each entry takes 36 bytes, 32 for 16 name units and 4 for
  // the seconds, so Ann's name starts at 36 and its seconds at 68, stored low byte first.
  SolBestTimes t;
  t.Insert(u"Ann", 0x01020304);
  t.Insert(u"Bo", 75);
  uint8_t bytes[SolBestTimes::kRecordSize];
  t.Encode(bytes);
  std::vector<uint8_t> expected(SolBestTimes::kRecordSize, 0);
  const uint8_t first[] = {'B', 0, 'o', 0};
  const uint8_t second[] = {'A', 0, 'n', 0, 'n', 0};
  std::copy(std::begin(first), std::end(first), expected.begin());
  expected[32] = 75;
  std::copy(std::begin(second), std::end(second), expected.begin() + 36);
  const uint8_t seconds[] = {4, 3, 2, 1};
  std::copy(std::begin(seconds), std::end(seconds), expected.begin() + 36 + 32);
  EXPECT_EQ(std::vector<uint8_t>(std::begin(bytes), std::end(bytes)), expected);
  SolBestTimes back;
  ASSERT_TRUE(back.Decode(bytes, sizeof bytes));
  EXPECT_EQ(Name(back, 0), u"Bo");
  EXPECT_EQ(back.At(1).seconds, 0x01020304u);
}

TEST(SolBestTimes, StoredAs360BytesWithEveryNameTerminated) {
  uint8_t bytes[SolBestTimes::kRecordSize];
  for (uint8_t& b : bytes) b = 'A';
  SolBestTimes t;
  // A buffer one byte short of the record is refused.
  EXPECT_FALSE(t.Decode(bytes, sizeof bytes - 1));
  ASSERT_TRUE(t.Decode(bytes, sizeof bytes));
  // Every name unit read is 'AA', yet the decoded name holds 15 units: the 16th is taken as the
  // terminator.
  EXPECT_EQ(Name(t, 0).size(), 15u);
  // Save stores the record as the value "data" under the best-scores key; reading it back into a
  // 400-byte buffer shows that exactly 360 bytes were stored.
  t.Save(u"BestTest", "One");
  SolRegKey key;
  ASSERT_TRUE(key.Open(SolRegistryPath(u"BestTest", SolRegKind::BestScores, "One").GetString()));
  uint8_t back[400];
  DWORD size = sizeof back;
  DWORD type = 0;
  ASSERT_TRUE(key.Query(u"data", &type, back, &size));
  EXPECT_EQ(size, 360u);
  EXPECT_EQ(type, static_cast<DWORD>(kSolRegDword));
  SolBestTimes loaded;
  loaded.Load(u"BestTest", "One");
  EXPECT_EQ(Name(loaded, 9), Name(t, 9));
}

}  // namespace
