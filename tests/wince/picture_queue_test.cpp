// The pictures a display is to show: one a refresh in the order they were
// made, those of older input overtaken by a picture of newer input, and
// bounded when a program makes them faster than the display shows them.
#include "picture_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using wince::detail::PictureQueue;
using wince::detail::ScreenRows;

constexpr int kQueueWidth = 4;
constexpr int kQueueHeight = 6;
constexpr uint64_t kQueueRefresh = 10;

// A screen whose rows first..last hold `value`, the others 0 (black).
std::vector<uint16_t> queueScreen(uint16_t value, int first = 0, int last = kQueueHeight - 1) {
  std::vector<uint16_t> s(kQueueWidth * kQueueHeight, 0);
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < kQueueWidth; ++x) s[y * kQueueWidth + x] = value;
  }
  return s;
}

std::pair<int, int> queueRows(const std::optional<ScreenRows>& rows) {
  return rows ? std::pair{rows->first, rows->last} : std::pair{-1, -1};
}

TEST(PictureQueue, TheFirstIsShownAtOnceThenOneARefreshInOrder) {
  PictureQueue q(kQueueWidth, kQueueHeight, kQueueRefresh);
  q.add(queueScreen(1, 2, 3), 1, true);
  q.add(queueScreen(2, 2, 4), 1, true);
  q.add(queueScreen(3, 0, 4), 1, true);
  EXPECT_EQ(queueRows(q.showDue(100)), (std::pair{2, 3}));
  EXPECT_EQ(q.msUntilDue(105), 5u);
  EXPECT_FALSE(q.showDue(105));
  // Each picture reports the rows that differ from the one before it.
  EXPECT_EQ(queueRows(q.showDue(110)), (std::pair{2, 4}));
  EXPECT_EQ(queueRows(q.showDue(125)), (std::pair{0, 4}));
  EXPECT_EQ(q.shown(), queueScreen(3, 0, 4));
  EXPECT_FALSE(q.msUntilDue(200));
  EXPECT_FALSE(q.showDue(200));
  // What the display shows already makes no picture.
  q.add(queueScreen(3, 0, 4), 1, true);
  EXPECT_EQ(q.waiting(), 0u);
}

// A picture made while the program handles newer input overtakes those
// still waiting; one made outside input (a timer's) waits its turn.
TEST(PictureQueue, APictureOfNewerInputOvertakesThoseWaiting) {
  PictureQueue q(kQueueWidth, kQueueHeight, kQueueRefresh);
  q.add(queueScreen(1), 1, true);
  ASSERT_TRUE(q.showDue(0));
  q.add(queueScreen(2, 0, 0), 1, true);  // waits for the next refresh
  q.add(queueScreen(3, 5, 5), 1, true);
  q.add(queueScreen(1, 1, 5), 2, true);  // the next input's: row 0 back to black
  EXPECT_EQ(q.waiting(), 1u);
  // It changes what the display shows, not what the overtaken ones would have.
  EXPECT_EQ(queueRows(q.showDue(10)), (std::pair{0, 0}));
  EXPECT_EQ(q.shown(), queueScreen(1, 1, 5));
  q.add(queueScreen(4, 1, 5), 2, true);
  q.add(queueScreen(5, 1, 5), 3, false);
  EXPECT_EQ(q.waiting(), 2u);
}

// A program that makes pictures far faster than the display shows them is
// kept to a few screens' worth: the newest takes in the next, and the last
// picture made is always the one the display comes to.
TEST(PictureQueue, PicturesWaitingAreBounded) {
  struct Case {
    const char* what;
    int pictures;
    bool wholeScreens;
    size_t mostWaiting;
    bool reached;  // as many wait at some time
  } cases[] = {
      {"one row each", 200, false, 64, false},
      // Two screens' rows wait whole: the second screen is a picture of its own.
      {"whole screens", 10, true, 2, true},
  };
  for (const Case& c : cases) {
    PictureQueue q(kQueueWidth, kQueueHeight, kQueueRefresh);
    q.add(queueScreen(7), 1, true);
    q.showDue(0);
    std::vector<uint16_t> last;
    size_t most = 0;
    for (int i = 0; i < c.pictures; ++i) {
      last = c.wholeScreens ? queueScreen(static_cast<uint16_t>(i + 10)) : queueScreen(7);
      if (!c.wholeScreens) last[(i % kQueueHeight) * kQueueWidth] = static_cast<uint16_t>(i + 10);
      q.add(last, 1, true);
      EXPECT_LE(q.waiting(), c.mostWaiting) << c.what << ", picture " << i;
      most = std::max(most, q.waiting());
    }
    if (c.reached) {
      EXPECT_EQ(most, c.mostWaiting) << c.what;
    }
    EXPECT_EQ(queueRows(q.showAll()), (std::pair{0, kQueueHeight - 1})) << c.what;
    EXPECT_EQ(q.shown(), last) << c.what;
    EXPECT_EQ(q.waiting(), 0u) << c.what;
  }
}

}  // namespace
