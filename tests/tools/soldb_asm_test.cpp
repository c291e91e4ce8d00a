/*
 * Tests for the rule-set assembler. Each shipped set must survive read, disassemble, reassemble
 * and write unchanged, and its text source must assemble to the built file. A small inline source
 * checks parsing, the number syntax, let/define/repeat expansion and the error messages. Error
 * cases append text to kMinimal, so their line numbers count on from its twenty lines.
 */
#include <gtest/gtest.h>


#include "param_name.h"
#include "soldb_asm.h"
#include "file_bytes.h"

namespace {

// Reads a set the build wrote; an empty result fails the test before any parsing.
std::vector<uint8_t> Built(const std::string& set) {
  return readFileBytes(std::string(PELLWYN_BINARY_DIR) + "/data/carrowin/" + set + ".soldb");
}

class ShippedSource : public testing::TestWithParam<const char*> {};

// The disassembly assembles back to the same bytes, and the source in data/
// assembles to the record the build made.
TEST_P(ShippedSource, RoundTrips) {
  const std::vector<uint8_t> bytes = Built(GetParam());
  ASSERT_FALSE(bytes.empty());
  SolRuleData data;
  std::string error;
  ASSERT_TRUE(SolReadRuleData(bytes.data(), bytes.size(), data, error)) << error;
  SolRuleData again;
  ASSERT_TRUE(SolAssemble(SolDisassemble(data), again, error)) << error;
  // Compared byte for byte with the built file, so the disassembly must keep every field the
  // writer encodes.
  EXPECT_EQ(SolWriteRuleData(again), bytes);
  SolRuleData source;
  ASSERT_TRUE(SolAssembleFile(std::string(PELLWYN_SOURCE_DIR) + "/data/carrowin/" + GetParam() + ".txt", source, error))
      << error;
  EXPECT_EQ(SolWriteRuleData(source), bytes);
}

// test_names::ByText turns each set name into the test's name.
INSTANTIATE_TEST_SUITE_P(Sets, ShippedSource,
                         testing::Values("klondike_one_card", "klondike_ii", "klondike", "klondike_limited", "spider",
                                         "spider_one_suit", "spider_two_suits"),
                         test_names::ByText{});

// Twenty lines with two cards, both dealt to pile a, so the deal counts match the card count;
// expressions, events and actions are referred to by name and become indices in declaration order.
const char kMinimal[] = R"(name "Mini"
variant 7
card 0 1 1
card 0 2 1
expr never
    PUSH 1
expr empty
    SUIT RANK ADD
pile a kind=0 deal=2 pick=never drop=empty enabled=1
pile b kind=0 deal=0 pick=never drop=never enabled=1 tap=go
action move move from=a range=span start=0 count=0 to=b at=top tpos=0
event none tap
    if never a
event go repeat
    if empty b
    if empty a *
    do move
counter k 3 0
limit go k
movetable * *
)";

TEST(Assembler, MinimalSet) {
  SolRuleData d;
  std::string error;
  ASSERT_TRUE(SolAssemble(kMinimal, d, error)) << error;
  EXPECT_EQ(d.name, "Mini");
  ASSERT_EQ(d.piles.size(), 2u);
  // "empty" is the second expression declared, index 1, and "go" the second event, also index 1.
  EXPECT_EQ(d.piles[0].dropExpr, 1);
  EXPECT_EQ(d.piles[1].tapEvent, 1);
  ASSERT_EQ(d.conditions.size(), 3u);
  // The "*" in the third condition becomes kSolAnyPile.
  EXPECT_EQ(d.conditions[2].pileB, kSolAnyPile);
  EXPECT_EQ(d.eventConditions[1].event, 1);
  EXPECT_EQ(d.eventActions[0].action, 0);
  EXPECT_EQ(d.limits[0].counter, 0);
  EXPECT_EQ(d.expressions[1], (SolBytes{kOpSuit, kOpRank, kOpAdd}));
  EXPECT_EQ(SolDisassembleCode(d.expressions[0]), "1");
}

// The tools' one number syntax: decimal or 0x hexadecimal, a leading zero
// no sign of octal, a minus sign where negative numbers are allowed.
TEST(Assembler, NumbersAreDecimalOrHexadecimal) {
  const struct {
    const char* text;
    uint16_t value;
  } cases[] = {{"0x10", 16}, {"010", 10}, {"-3", 65533}, {"65535", 65535}};
  for (const auto& c : cases) {
    std::string text = kMinimal;
    // Nine characters, the length of "variant 7", are replaced, so only the number changes.
    text.replace(text.find("variant 7"), 9, std::string("variant ") + c.text);
    SolRuleData d;
    std::string error;
    ASSERT_TRUE(SolAssemble(text, d, error)) << c.text << ": " << error;
    EXPECT_EQ(d.header[kSolVariant], c.value) << c.text;
  }
}

TEST(Assembler, RepeatLetAndMacros) {
  const std::string text = std::string(kMinimal) + R"(let N 3
define TWICE DUP ADD
expr doubled
    {N} TWICE {N+3} SUB
repeat i 1 2
flip a {i-1}
end
)";
  SolRuleData d;
  std::string error;
  ASSERT_TRUE(SolAssemble(text, d, error)) << error;
  // {N} and {N+3} are substituted as 3 and 6, and TWICE expands in place to DUP ADD.
  EXPECT_EQ(d.expressions[2], (SolBytes{1, 3, 1, kOpDup, kOpAdd, 1, 6, 1, kOpSub}));
  ASSERT_EQ(d.flips.size(), 2u);
  // repeat i 1 2 emits the flip twice, and {i-1} gives positions 0 and 1.
  EXPECT_EQ(d.flips[1].position, 1);
}

struct Bad {
  const char* text;
  const char* message;
};

// gtest prints a Bad parameter by its expected message.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.message; }

class AssemblerErrors : public testing::TestWithParam<Bad> {};

TEST_P(AssemblerErrors, NameTheLineAndTheFault) {
  SolRuleData d;
  std::string error;
  EXPECT_FALSE(SolAssemble(std::string(kMinimal) + GetParam().text, d, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Assembler, AssemblerErrors,
    testing::Values(Bad{"pile c kind=0 pick=nothing\n", "line 21: unknown expression 'nothing'"},
                    Bad{"expr broken\n    IF 1\n", "line 21: expression broken: unbalanced"},
                    Bad{"expr big\n    300\n", "PUSH takes 0-255"},
                    Bad{"pile a kind=0\n", "'a' declared twice"},
                    Bad{"pile c kind=0 colour=red\n", "unknown pile key 'colour'"},
                    Bad{"action x spin\n", "unknown action kind 'spin'"},
                    Bad{"frobnicate 1\n", "unknown statement 'frobnicate'"},
                    Bad{"card 0 1 1\n", "deal counts do not add up"},
                    Bad{"repeat i 1 2\nflip a {i}\n", "repeat without end"},
                    Bad{"    stray\n", "line 21: unexpected indented line"},
                    // Numbers take the tools' one syntax: no plus sign, no trailing text.
                    Bad{"counter q +5 go\n", "line 21: bad number '+5'"},
                    Bad{"counter q 5x go\n", "line 21: bad number '5x'"},
                    Bad{"let N 3\nflip a {N+-1}\n", "line 22: bad substitution {N+-1}"}),
    test_names::ByField<&Bad::message>{});

}  // namespace
