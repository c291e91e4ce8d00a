/*
 * Tests for the free functions in qzf_helpers.h. These cover scale pairs, wide and narrow string
 * copy, compare, find and replace, bounded formatting, and numbers as text. They also cover the
 * thin forwards to platform services: random numbers, language, battery, date and delay. The
 * platform tests drive the wince host hooks (setBatteryForTest and the virtual clock) and put the
 * global state back when they finish.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "qzf_helpers.h"
#include "wince/clock.h"
#include "wince/host/clock.h"
#include "wince/host/system.h"
#include "wince/system.h"

namespace {

// Copying the terminated text into a u16string makes EXPECT_EQ compare contents rather than
// pointers.
std::u16string asText(const QZFWChar* s) { return std::u16string(s); }

}  // namespace

TEST(QZFHelpers, ScalingRoundTripsAndTruncatesTowardZero) {
  struct Case {
    int factor;
    int16_t in;
    int32_t up;
    int32_t down;
  } cases[] = {
      {117, 100, 11700, 0}, {128, -1, -128, -1}, {117, -1, -117, 0}, {64, 100, 6400, 1},
      {20, -41, -820, -2},  {43, 86, 3698, 2},   {32, -33, -1056, -2},
  };
  for (const Case& c : cases) {
    const QZFScalePair& p = QZFGetScalePair(c.factor);
    EXPECT_EQ(p.factor, c.factor);
    // up multiplies by the factor, for example 43 × 86 = 3698 and 128 × -1 = -128.
    EXPECT_EQ(p.up(c.in), c.up) << c.factor << " " << c.in;
    EXPECT_EQ(p.down(c.in), c.down) << c.factor << " " << c.in;
  }
  const QZFScalePair& p117 = QZFGetScalePair(117);
  // 11700 still fits an int16_t, so the cast loses nothing and down brings back 100.
  EXPECT_EQ(p117.down(static_cast<int16_t>(p117.up(100))), 100);
  // A factor with no pair of its own gets the 128 pair.
  EXPECT_EQ(QZFGetScalePair(99).factor, 128);
}

TEST(QZFHelpers, ReplaceChangesOnlyTheFirstOccurrence) {
  QZFWChar buffer[64] = u"%n of %n";
  QZFWStrReplace(buffer, u"%n", u"three");
  EXPECT_EQ(asText(buffer), u"three of %n");
  QZFWStrReplace(buffer, u"absent", u"x");
  EXPECT_EQ(asText(buffer), u"three of %n");
  // An empty replacement simply removes the match.
  QZFWStrReplace(buffer, u"%n", u"");
  EXPECT_EQ(asText(buffer), u"three of ");
  QZFWStrReplace(nullptr, u"a", u"b");  // null arguments do nothing
}

TEST(QZFHelpers, CompareIsUnsignedPerUnit) {
  const QZFWChar high[] = {0xFFFF, 0};
  // 0xFFFF sorts above 'a', so units compare as unsigned. Results are exactly -1, 0 or 1.
  EXPECT_EQ(QZFWStrCompare(u"a", high), -1);
  EXPECT_EQ(QZFWStrCompare(high, u"a"), 1);
  EXPECT_EQ(QZFWStrCompare(u"ab", u"ab"), 0);
  // A proper prefix sorts first.
  EXPECT_EQ(QZFWStrCompare(u"ab", u"abc"), -1);
  EXPECT_EQ(QZFStrCompare("b", "a"), 1);
}

TEST(QZFHelpers, NumbersAsDecimalText) {
  QZFWChar buffer[24];
  EXPECT_EQ(asText(QZFIntToString(buffer, 0)), u"0");
  // The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  EXPECT_EQ(asText(QZFIntToString(buffer, -2147483647 - 1)), u"-2147483648");
  EXPECT_EQ(asText(QZFUInt64ToString(buffer, UINT64_MAX)), u"18446744073709551615");
  EXPECT_EQ(asText(QZFInt64ToString(buffer, INT64_MIN)), u"-9223372036854775808");
}

TEST(QZFHelpers, CopyCatFind) {
  QZFWChar buffer[16] = {};
  QZFWStrCopy(buffer, u"pel");
  QZFWStrCat(buffer, u"lwyn");
  EXPECT_EQ(asText(buffer), u"pellwyn");
  EXPECT_EQ(QZFWStrLen(buffer), 7);
  EXPECT_EQ(QZFWStrFind(buffer, u"wyn"), buffer + 4);
  EXPECT_EQ(QZFWStrFind(buffer, u"wynn"), nullptr);
  QZFWChar partial[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', 0};
  QZFWStrCopyN(partial, u"abcdef", 3);
  // When the source is longer than n, exactly n units are copied and no terminator is written, so
  // the old "xxxx" shows through.
  EXPECT_EQ(asText(partial), u"abcxxxx");  // n units, no terminator added
  QZFWStrCopyN(partial, u"ab", 5);       // a shorter text arrives terminated
  EXPECT_EQ(asText(partial), u"ab");
  EXPECT_EQ(partial[5], u'x');           // nothing past n units
  char narrow[6] = "yyyyy";
  QZFStrCopyN(narrow, "hi", 4);
  EXPECT_EQ(std::string(narrow), "hi");
  EXPECT_EQ(narrow[4], 'y');
}

TEST(QZFHelpers, FormatStringStaysWithinItsCapacity) {
  QZFWChar buffer[32];
  // %hd reads the value as a short, so 65535 prints as -1.
  EXPECT_EQ(asText(QZFFormatString(buffer, 32, u"%s %d/%02d %hd%%", u"Deal", -7, 5, 65535)), u"Deal -7/05 -1%");
  // The capacity includes the terminator, so 6 leaves room for "File:" and no more.
  EXPECT_EQ(asText(QZFFormatString(buffer, 6, u"File: %s", u"qzf_form")), u"File:");
  buffer[0] = u'#';
  // With a capacity of 0, nothing at all is written.
  QZFFormatString(buffer, 0, u"x");
  EXPECT_EQ(buffer[0], u'#');
}

TEST(QZFHelpers, PlatformForwards) {
  EXPECT_EQ(QZFRandom(0), 0);
  // A range of 0 or 1 can only give 0.
  EXPECT_EQ(QZFRandom(1), 0);
  for (int i = 0; i < 50; ++i) {
    const int r = QZFRandom(6);
    EXPECT_TRUE(r >= 0 && r < 6);
  }
  const uint16_t before = QZFGetLanguage();
  QZFSetLanguage(1046);
  EXPECT_EQ(QZFGetLanguage(), 1046);
  QZFSetLanguage(before);
}

TEST(QZFHelpers, BoundedCatAndReplaceNeverPassTheBuffer) {
  QZFWChar buffer[8] = u"abc";
  // The capacity of 8 allows 7 units plus the terminator, so "abc" takes just four more.
  EXPECT_EQ(asText(QZFWStrCat(buffer, 8, u"defghij")), u"abcdefg");
  QZFWChar full[4] = u"abc";
  EXPECT_EQ(asText(QZFWStrCat(full, 4, u"x")), u"abc");

  QZFWChar line[12] = u"%n and %n";
  EXPECT_TRUE(QZFWStrReplace(line, 12, u"%n", u"Ann"));
  EXPECT_EQ(asText(line), u"Ann and %n");
  // Replacing %n with "Bob" turns 10 units into 11. A capacity of 11 has no room for the
  // terminator, so the call fails and leaves the line unchanged.
  EXPECT_FALSE(QZFWStrReplace(line, 11, u"%n", u"Bob"));  // 11 units and the terminator need 12
  EXPECT_EQ(asText(line), u"Ann and %n");
  EXPECT_FALSE(QZFWStrReplace(line, 12, u"%x", u""));
  // "Bo" keeps the line at 10 units, which fits in 11.
  EXPECT_TRUE(QZFWStrReplace(line, 11, u"%n", u"Bo"));
  EXPECT_EQ(asText(line), u"Ann and Bo");
}

TEST(QZFHelpers, BatteryForwards) {
  struct Case {
    uint8_t flag, percent;
    int level;
    bool charging;
  };
  const Case cases[] = {{8, 55, 55, true}, {1, 255, 1, false}, {2, 20, 20, false}};
  for (const Case& c : cases) {
    wince::setBatteryForTest(c.flag, c.percent);
    EXPECT_EQ(QZFGetBatteryLevel(), c.level);
    EXPECT_EQ(QZFIsCharging(), c.charging);
  }
  // Puts back a plain, full battery for later tests.
  wince::setBatteryForTest(1, 100);
  EXPECT_EQ(QZFGetDeviceCompanyID(), 0u);
}

// On the virtual clock the local date starts on Wednesday 2 January 2008.
TEST(QZFHelpers, YearRangeAndDateForwards) {
  wince::useVirtualClock(0);
  QZFWChar buffer[16];
  EXPECT_EQ(asText(QZFFormatYearRange(buffer, 16, 2008)), u"2008");
  // An earlier year produces a range that ends at the clock's current year.
  EXPECT_EQ(asText(QZFFormatYearRange(buffer, 16, 2005)), u"2005-2008");
  // The capacity of 6 cuts the range after "2005-".
  EXPECT_EQ(asText(QZFFormatYearRange(buffer, 6, 2005)), u"2005-");
  QZFDateTime now{};
  QZFGetDateTime(&now);
  EXPECT_EQ(now.year, 2008);
  EXPECT_EQ(now.weekday, 3);
  const DWORD before = GetTickCount();
  QZFDelay(10);
  // On the virtual clock, QZFDelay(10) advances the tick count by exactly 100.
  EXPECT_EQ(GetTickCount() - before, 100u);
  QZFWChar date[16], time[16];
  EXPECT_EQ(QZFFormatCurrentDateTime(date, time, 16, 16, true), 0);
  EXPECT_EQ(QZFFormatDate(&now, date, 2), -1);
  wince::useRealClock();
}
