// A stored record's fields, one walk for both directions: a text is read up
// to its limit and no further; a run of bytes is written only at the size the
// record states for it.
#include <gtest/gtest.h>

#include "sol_field_walk.h"
#include "sol_rules.h"
#include "sol_ruleset.h"
#include "sol_test_support.h"

namespace {

TEST(FieldWalk, ATextIsReadUpToItsLimitAndNoFurther) {
  const struct Case {
    std::string bytes;
    size_t limit;
    bool reads;
  } cases[] = {
      {std::string("abc\0z", 5), 3, true},  // at the limit
      {std::string("abc\0z", 5), 2, false},  // one past it
      {std::string("\0z", 2), 0, true},
      {"abc", 9, false},  // no NUL
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    SCOPED_TRACE(c.limit);
    base::ByteReader r(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    SolFieldWalk io(r);
    std::string text;
    ASSERT_EQ(io.Text(text, c.limit), c.reads);
    if (!c.reads) continue;
    EXPECT_EQ(text, c.bytes.substr(0, c.bytes.find('\0')));
    EXPECT_EQ(io.Remaining(), 1u);  // after the NUL
  }
}

// A variant name of the most characters a set may have loads; one more does
// not (the loader's table of damaged sets has that one).
TEST(FieldWalk, AVariantNameAtItsLimitLoads) {
  SolRuleData d;
  std::string error;
  const std::vector<uint8_t> shipped = ShippedSet("klondike");
  ASSERT_TRUE(SolReadRuleData(shipped.data(), shipped.size(), d, error)) << error;
  d.name.assign(kSolNameMax, 'x');
  const std::vector<uint8_t> bytes = SolWriteRuleData(d);
  SolRuleSet rules;
  EXPECT_TRUE(rules.Load(bytes.data(), bytes.size(), SolScreen{}, &error)) << error;
  EXPECT_EQ(rules.Name(), d.name);
}

TEST(FieldWalk, ARunOfBytesIsWrittenOnlyAtItsStatedSize) {
  base::ByteWriter w;
  SolFieldWalk io(w);
  std::vector<uint8_t> three = {1, 2, 3};
  EXPECT_FALSE(io.Bytes(three, 2));
  EXPECT_FALSE(io.Bytes(three, 4));
  EXPECT_TRUE(io.Bytes(three, 3));
  EXPECT_EQ(w.take(), three);
}

}  // namespace
