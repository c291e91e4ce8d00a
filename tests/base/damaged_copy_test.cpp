/*
 * Checks the damaged-copy helpers against tables of cases: chooseDamagedCopy picks a copy number
 * from the numbers already taken and a test of which copies hold the damaged bytes, and
 * damagedCopyNumber reads the number back from a name.
 */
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
  // With every number from 1 to kMostDamagedCopies taken, no number is free, so the expected
  // result is 0 unless the newest copy is the same.
  std::set<int> all;
  for (int n = 1; n <= base::kMostDamagedCopies; ++n) all.insert(n);
  // For example, with only 2 taken: if copy 2 differs, the first free number, 1, is chosen; if
  // copy 2 is the same, 2 comes back marked as already kept.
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
    const base::DamagedCopy got = base::chooseDamagedCopy(c.taken, [&](int n) { return c.same.count(n) > 0; });
    EXPECT_EQ(got.number, c.expected.number);
    EXPECT_EQ(got.alreadyKept, c.expected.alreadyKept);
  }
  EXPECT_EQ(base::damagedCopySuffix(12), ".damaged.12");
}

TEST(DamagedCopy, OnlyACopysOwnNameHasANumber) {
  const struct {
    std::u16string_view name;
    int number;
  } cases[] = {
      {u"Ann.pdb.damaged.1", 1},
      {u"Ann.pdb.damaged.999", 999},
      {u"ANN.PDB.DAMAGED.12", 12},
      {u"Ann.pdb.damaged.1000", 0},
      {u"Ann.pdb.damaged.0", 0},
      {u"Ann.pdb.damaged.07", 0},
      {u"Ann.pdb.damaged.", 0},
      {u"Ann.pdb.damaged.1x", 0},
      {u"Ann.pdb.damaged.-1", 0},
      {u"Bob.pdb.damaged.1", 0},
      {u"Ann.pdb", 0},
      {u"Ann.pdb.broken.1", 0},
  };
  // A name gives its number only for 1 to 999 with no leading zero or other characters after the
  // base name's suffix, in any letter case; every other name gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(base::damagedCopyNumber(std::u16string_view(u"Ann.pdb"), c.name), c.number)
        << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_EQ(base::damagedCopyNumber(std::string_view("registry.txt"), std::string_view("registry.txt.damaged.3")), 3);
}

}  // namespace
