// Small rule sets written in the rule language for these tests: the deal's
// tables (swap, flip, lock, mark) each change the card they name and no
// other, and the interpreter's operators that the shipped sets leave unused
// decide a pile's drop condition as their definitions say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "soldb_asm.h"
#include "sol_ruleset.h"

namespace {

// The set's text assembled and loaded, then dealt as game 3.
void LoadScript(SolRuleSet& rules, const std::string& text) {
  SolRuleData data;
  std::string error;
  ASSERT_TRUE(SolAssemble(text, data, error)) << error;
  const std::vector<uint8_t> bytes = SolWriteRuleData(data);
  ASSERT_TRUE(rules.Load(bytes.data(), bytes.size(), SolScreen{}, &error)) << error;
  uint32_t game = 3;
  rules.Deal(game);
  ASSERT_TRUE(rules.HasGame());
}

// Eight cards, four on a face-up pile (accept flags refreshed: only the top
// one takes cards) and four on a face-down pile whose accept flags stay as
// dealt.
const char kDealSet[] = R"(name "Deal tables"
variant 1
card 0 1 1
card 0 1 2
card 0 1 3
card 0 1 4
card 0 1 5
card 0 1 6
card 0 1 7
card 0 1 8
expr yes
    0
expr no
    1
pile up kind=0 deal=4 faceup=1 pick=yes drop=no enabled=1 active=1
pile down kind=0 deal=4 faceup=0 pick=yes drop=no enabled=1 active=1 fixed=1
event none tap
    if no up
movetable * *
)";

int CardAt(const SolRuleSet& rules, uint16_t pile, int16_t position) {
  for (size_t c = 0; c < rules.Cards().size(); ++c) {
    if (rules.Cards()[c].pile == pile && rules.Cards()[c].position == position) return static_cast<int>(c);
  }
  return -1;
}

// Each table entry against the plain deal: the card at its place takes the
// new value of one field, every other card stays as it was.
TEST(RuleScript, EachDealTableChangesTheCardItNamesAndNoOther) {
  SolRuleSet plain;
  ASSERT_NO_FATAL_FAILURE(LoadScript(plain, kDealSet));
  const std::vector<SolCardState> dealt = plain.Cards();
  const struct Case {
    const char* line;
    uint16_t pile;
    int16_t position;
    uint8_t SolCardState::*field;
    uint8_t value;
  } cases[] = {
      {"flip up 3", 0, 3, &SolCardState::faceUp, 0},  // a face-up card turns down
      {"flip down 0", 1, 0, &SolCardState::faceUp, 1},  // a face-down card turns up
      {"lock up 3", 0, 3, &SolCardState::pick, 0},
      {"lock down 2", 1, 2, &SolCardState::pick, 0},
      {"mark down 1", 1, 1, &SolCardState::accept, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SolRuleSet rules;
    ASSERT_NO_FATAL_FAILURE(LoadScript(rules, std::string(kDealSet) + c.line + "\n"));
    const int named = CardAt(rules, c.pile, c.position);
    ASSERT_GE(named, 0);
    ASSERT_NE(dealt[static_cast<size_t>(named)].*c.field, c.value) << "the plain deal has the value already";
    for (size_t card = 0; card < dealt.size(); ++card) {
      SolCardState expected = dealt[card];
      if (static_cast<int>(card) == named) expected.*c.field = c.value;
      const SolCardState& got = rules.Cards()[card];
      EXPECT_EQ(got.faceUp, expected.faceUp) << "card " << card;
      EXPECT_EQ(got.pick, expected.pick) << "card " << card;
      EXPECT_EQ(got.accept, expected.accept) << "card " << card;
      EXPECT_EQ(got.pile, expected.pile) << "card " << card;
      EXPECT_EQ(got.position, expected.position) << "card " << card;
    }
    // A locked card can no longer be picked up; the others still can.
    EXPECT_EQ(rules.CanPickCard(static_cast<uint16_t>(named)), rules.Cards()[static_cast<size_t>(named)].pick != 0);
  }
  // Two flips of one place leave it as dealt.
  SolRuleSet twice;
  ASSERT_NO_FATAL_FAILURE(LoadScript(twice, std::string(kDealSet) + "flip up 2\nflip up 2\n"));
  EXPECT_EQ(twice.Cards()[static_cast<size_t>(CardAt(twice, 0, 2))].faceUp, 1);
}

// Thirteen piles of one face-up card each (ranks 1-13), and a target pile
// for each expression under test: its drop condition reads the moved card's
// rank through the operator, and only the ranks `takes` names may go there.
TEST(RuleScript, OperatorsTheShippedSetsLeaveUnusedDecideADrop) {
  const struct Case {
    const char* name;
    const char* code;
    std::function<bool(int)> takes;
  } cases[] = {
      {"mul", "RANK 2 MUL 6 SUB", [](int r) { return r == 3; }},
      {"div", "RANK 4 DIV 2 SUB", [](int r) { return r / 4 == 2; }},
      {"drop", "RANK 9 DROP 4 SUB", [](int r) { return r == 4; }},
      {"sink", "0 RANK SINK DROP 5 SUB", [](int r) { return r == 5; }},
      {"raise", "RANK 0 RAISE 6 SUB", [](int r) { return r == 6; }},
      {"savepair", "RANK 7 0 SAVEPAIR DROP DROP 1 0 RESTORE SUB", [](int r) { return r == 7; }},
      // The slot holds 0, the rank and the 0 below it; restored, the top 0
      // goes, the rank swaps with the 0 below it and is tested.
      {"saverun", "0 RANK 0 1 SAVERUN DROP DROP DROP 1 RESTORE DROP SWAP DROP 8 SUB", [](int r) { return r == 8; }},
      // Over a non-zero top SAVE-RUN keeps the slot as it was (empty): the
      // rank stays on top.
      {"saverun over a card", "RANK 0 SAVERUN 0 RESTORE 9 SUB", [](int r) { return r == 9; }},
      {"gotonext", "RANK 10 SUB GOTONEXT 1 MARK", [](int r) { return r == 10; }},
      {"alt", "RANK 11 SUB GOTONEXT ALT MARK 1", [](int r) { return r == 11; }},
  };
  std::string text = "name \"Operators\"\nvariant 1\n";
  for (int rank = 1; rank <= 13; ++rank) text += "card 0 1 " + std::to_string(rank) + "\n";
  text += "expr yes\n    0\nexpr no\n    1\n";
  for (size_t i = 0; i < std::size(cases); ++i) text += "expr e" + std::to_string(i) + "\n    " + cases[i].code + "\n";
  for (int rank = 1; rank <= 13; ++rank) {
    text += "pile s" + std::to_string(rank) + " kind=0 deal=1 faceup=1 pick=yes drop=no enabled=1 active=1\n";
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    text += "pile t" + std::to_string(i) + " kind=0 deal=0 pick=no drop=e" + std::to_string(i) + " enabled=1 active=1\n";
  }
  text += "event none tap\n    if no s1\nmovetable * *\n";
  SolRuleSet rules;
  ASSERT_NO_FATAL_FAILURE(LoadScript(rules, text));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const uint16_t target = static_cast<uint16_t>(13 + i);
    for (uint16_t card = 0; card < 13; ++card) {
      const int rank = rules.Rules().cards[card].rank;
      EXPECT_EQ(rules.CanMoveCardTo(card, target), cases[i].takes(rank)) << "rank " << rank;
    }
  }
}

}  // namespace
