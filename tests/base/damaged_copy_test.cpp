#include "base/damaged_copy.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DamagedCopy, TakesTheFirstFreeNumberUnlessTheNewestCopyHoldsTheSameBytes) {
  struct Case {
    const char* what;
    std::set<int> taken;
    std::set<int> same;  // copies holding the damaged file's bytes
    base::DamagedCopy expected;
  };
  std::set<int> all;
  for (int n = 1; n <= base::kMostDamagedCopies; ++n) all.insert(n);
  const Case cases[] = {
      {"no copy yet", {}, {}, {1, false}},
      {"two other copies", {1, 2}, {}, {3, false}},
      {"the newest copy the same", {1, 2}, {2}, {2, true}},
      {"only an older copy the same", {1, 2}, {1}, {3, false}},
      {"a gap before the newest, which is the same", {2}, {2}, {2, true}},
      {"a gap before the newest, which differs", {2}, {}, {1, false}},
      {"every number taken", all, {}, {0, false}},
      {"every number taken, the newest the same", all, {base::kMostDamagedCopies},
       {base::kMostDamagedCopies, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const base::DamagedCopy got = base::chooseDamagedCopy([&](int n) { return c.taken.count(n) > 0; },
                                                          [&](int n) { return c.same.count(n) > 0; });
    EXPECT_EQ(got.number, c.expected.number);
    EXPECT_EQ(got.alreadyKept, c.expected.alreadyKept);
  }
  EXPECT_EQ(base::damagedCopySuffix(12), ".damaged.12");
}

}  // namespace
