/*
 * Tests reading, writing and loading of the rule-set records. Each shipped set must be read to its
 * last byte and written back byte for byte, and its header words must match both a fixed table and
 * the sizes of the tables it counts. Further tests check set contents and how the loader rescales
 * pile positions and fan limits for the screen. Others take a decoded record, change one field,
 * re-encode it with SolWriteRuleData and require Load to refuse it with an error and nothing
 * loaded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "param_name.h"
#include "sol_test_support.h"

namespace {

// The expected facts for one shipped set: the key given to ShippedSet and LoadShipped, the variant
// name the reader must produce, and the 21 header words.
struct Shipped {
  const char* set;
  const char* name;
  uint16_t h[kSolHeaderWords];  // h0-h20 as the built record carries them
};

// Every header word of the seven sets: variant, rule words, wide layout,
// parameters, cards, piles, actions, move table, swaps, flips, locks, marks,
// events, event-action links, expressions, conditions, event-condition
// links, counters, limits.
const Shipped kShipped[] = {
    {"klondike_one_card", "Klondike One Card",
     {213, 7, 0, 1, 1, 0, 52, 13, 12, 1, 0, 6, 0, 0, 11, 12, 9, 18, 18, 0, 0}},
    {"klondike_ii", "Klondike II", {514, 7, 0, 1, 1, 0, 52, 13, 12, 1, 0, 6, 0, 0, 11, 12, 9, 18, 18, 1, 1}},
    {"klondike", "Klondike", {212, 7, 0, 1, 1, 0, 52, 13, 12, 1, 0, 6, 0, 0, 11, 12, 9, 18, 18, 0, 0}},
    {"klondike_limited", "Klondike Limited",
     {800, 7, 0, 1, 1, 0, 52, 13, 12, 1, 0, 6, 0, 0, 11, 12, 9, 18, 18, 1, 1}},
    {"spider", "Spider", {349, 8, 2, 3, 0, 0, 104, 19, 41, 1, 0, 10, 0, 0, 34, 43, 9, 60, 60, 0, 0}},
    {"spider_one_suit", "Spider One Suit",
     {350, 8, 0, 2, 0, 0, 104, 19, 41, 1, 0, 10, 0, 0, 34, 43, 9, 60, 60, 0, 0}},
    {"spider_two_suits", "Spider Two Suits",
     {351, 8, 1, 2, 0, 0, 104, 19, 41, 1, 0, 10, 0, 0, 34, 43, 9, 60, 60, 0, 0}},
};

// Lets gtest print a failing parameter as its set key instead of a dump of the struct's bytes.
void PrintTo(const Shipped& s, std::ostream* os) { *os << s.set; }

class ShippedSets : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedSets, HeaderCountsAndExactLength) {
  const Shipped& s = GetParam();
  const std::vector<uint8_t> bytes = ShippedSet(s.set);
  SolRuleData d;
  std::string error;
  size_t consumed = 0;
  // consumed reports how many bytes the reader used, so the next check can tell a record with
  // trailing bytes from one read to its exact length.
  ASSERT_TRUE(SolReadRuleData(bytes.data(), bytes.size(), d, error, &consumed)) << error;
  EXPECT_EQ(consumed, bytes.size());
  EXPECT_EQ(d.name, s.name);
  // Written back, the record is the same byte for byte.
  EXPECT_EQ(SolWriteRuleData(d), bytes);
  // The header as written, word by word, and the tables it counts.
  ASSERT_GE(bytes.size(), 2u * kSolHeaderWords);
  // Each header word is stored little-endian at the start of the record: word i is bytes 2i (low)
  // and 2i+1 (high), e.g. Klondike's h6 of 52 is stored as 52, 0.
  for (int i = 0; i < kSolHeaderWords; ++i) {
    const uint16_t word = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    EXPECT_EQ(word, s.h[i]) << "h" << i;
    EXPECT_EQ(word, d.header[i]) << "h" << i;
  }
  // The table sizes in header order from h5, so counts[i - 5] pairs with word i, e.g. counts[1]
  // (cards) with h6 and counts[2] (piles) with h7.
  const size_t counts[] = {d.params.size(),       d.cards.size(),      d.piles.size(),           d.actions.size(),
                           d.moveTable.size(),    d.swaps.size(),      d.flips.size(),           d.locks.size(),
                           d.marks.size(),        d.eventKinds.size(), d.eventActions.size(),    d.expressions.size(),
                           d.conditions.size(),   d.eventConditions.size(), d.counters.size(),   d.limits.size()};
  // Words h0 to h4 are not table counts and are only checked against the table above.
  for (int i = 5; i < kSolHeaderWords; ++i) EXPECT_EQ(counts[i - 5], d.header[i]) << "h" << i;
  // Every shipped set has a single move-table entry that allows any pile to move to any pile.
  ASSERT_EQ(d.moveTable.size(), 1u);
  EXPECT_EQ(d.moveTable[0].from, kSolAnyPile);
  EXPECT_EQ(d.moveTable[0].to, kSolAnyPile);
  // Every shipped pile uses x mode 1 and y mode 0; the rescaling tests below set other modes by
  // hand.
  for (const SolPileDef& p : d.piles) {
    EXPECT_EQ(p.xMode, 1);
    EXPECT_EQ(p.yMode, 0);
  }
  EXPECT_FALSE(d.rulesText.empty());
  // Event 0 never fires.
  SolRuleSet rules;
  LoadShipped(rules, s.set);
  uint32_t game = 5;
  rules.StartGame(game);
  EXPECT_FALSE(rules.CheckEvent(0));
}

INSTANTIATE_TEST_SUITE_P(Loader, ShippedSets, testing::ValuesIn(kShipped), test_names::ByField<&Shipped::set>{});

TEST(Loader, KlondikeContents) {
  SolRuleData d;
  std::string error;
  const std::vector<uint8_t> bytes = ShippedSet("klondike_ii");
  ASSERT_TRUE(SolReadRuleData(bytes.data(), bytes.size(), d, error));
  // Cards run suit by suit, thirteen ranks each: card 27 is suit 27 / 13 + 1 = 3, rank 27 % 13 + 1
  // = 2.
  for (size_t i = 0; i < 52; ++i) {
    EXPECT_EQ(d.cards[i].kind, 0);
    EXPECT_EQ(d.cards[i].suit, i / 13 + 1);
    EXPECT_EQ(d.cards[i].rank, i % 13 + 1);
  }
  // Flip i is pile i + 3 at position i + 1, so the six flips cover piles 3 to 8 at positions 1 to
  // 6.
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(d.flips[i].pile, i + 3);
    EXPECT_EQ(d.flips[i].position, i + 1);
  }
  // The stock (pile 0) fires event 1 when tapped and event 10 when tapped empty; limit 0 binds
  // event 10 to counter 0, which starts at 2.
  ASSERT_EQ(d.counters.size(), 1u);
  EXPECT_EQ(d.counters[0].initial, 2);
  EXPECT_EQ(d.counters[0].followUp, 0);
  EXPECT_EQ(d.limits[0].event, 10);
  EXPECT_EQ(d.limits[0].counter, 0);
  EXPECT_EQ(d.piles[0].tapEvent, 1);
  EXPECT_EQ(d.piles[0].emptyTapEvent, 10);
  // The worked event table.
  const SolAction& draw = d.actions[0];
  EXPECT_EQ(draw.kind, kSolActCardFlag);
  EXPECT_EQ(draw.rangeMode, 2);
  EXPECT_EQ(draw.count, 1);
  const SolAction& recycle = d.actions[11];
  EXPECT_EQ(recycle.kind, kSolActMove);
  EXPECT_EQ(recycle.pile, 1);
  EXPECT_EQ(recycle.target, 0);
  EXPECT_EQ(d.actions[2].kind, kSolActWin);
  // Eleven events, of which only 0, 1 and 10 are of kind 2.
  EXPECT_EQ(d.eventKinds, (std::vector<uint8_t>{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  // Only the stock is tapped.
  for (size_t p = 1; p < d.piles.size(); ++p) EXPECT_EQ(d.piles[p].tapEvent, 0) << "pile " << p;
}

TEST(Loader, SpiderCardSets) {
  // Counts the cards of each suit, indexed by suit value 0 to 4; index 0 stays 0 because no
  // shipped card has suit 0.
  auto suits = [](const char* set) {
    SolRuleData d;
    std::string error;
    const std::vector<uint8_t> bytes = ShippedSet(set);
    SolReadRuleData(bytes.data(), bytes.size(), d, error);
    std::vector<int> count(5, 0);
    for (const SolCardDef& c : d.cards) ++count[c.suit];
    return count;
  };
  EXPECT_EQ(suits("spider"), (std::vector<int>{0, 26, 26, 26, 26}));
  EXPECT_EQ(suits("spider_one_suit"), (std::vector<int>{0, 104, 0, 0, 0}));
  EXPECT_EQ(suits("spider_two_suits"), (std::vector<int>{0, 52, 0, 0, 52}));
}

// A record with three mode-0/mode-2 piles, for the rescaling rules.
std::vector<uint8_t> ScaleRecord(uint16_t wide, uint16_t fanLimit) {
  // Starts from the shipped Klondike record and changes only the header's wide word and four
  // piles, so every other pile keeps its shipped layout.
  SolRuleData d;
  const std::vector<uint8_t> bytes = ShippedSet("klondike");
  std::string error;
  SolReadRuleData(bytes.data(), bytes.size(), d, error);
  d.header[kSolWide] = wide;
  d.piles[0].xMode = 0, d.piles[0].x = 15;
  d.piles[0].yMode = 0, d.piles[0].y = 21;
  d.piles[1].yMode = 2, d.piles[1].y = 100;
  d.piles[2].fanLimit = fanLimit;
  d.piles[3].fanLimit = 2;
  return SolWriteRuleData(d);
}

TEST(Loader, RescalesPositions) {
  SolRuleSet rules;
  std::vector<uint8_t> narrow = ScaleRecord(0, 10);
  ASSERT_TRUE(rules.Load(narrow.data(), narrow.size(), SolScreen{192, 192, false}));
  EXPECT_FALSE(rules.WideLayout());
  // At 192 dpi in the narrow layout, x 15 becomes 40, y 21 becomes 54, and the mode-2 y of 100
  // becomes 131; the fan limit stays 10.
  EXPECT_EQ(rules.Rules().piles[0].x, 40);
  EXPECT_EQ(rules.Rules().piles[0].y, 54);
  EXPECT_EQ(rules.Rules().piles[1].y, 131);
  EXPECT_EQ(rules.Rules().piles[2].fanLimit, 10);
  std::vector<uint8_t> wide = ScaleRecord(1, 10);
  ASSERT_TRUE(rules.Load(wide.data(), wide.size(), SolScreen{192, 192, false}));
  // In the wide layout the factors differ: with integer division, 15 * 52 / 18 = 43 and 21 * 70 /
  // 24 = 61.
  EXPECT_EQ(rules.Rules().piles[0].x, 15 * 52 / 18);
  EXPECT_EQ(rules.Rules().piles[0].y, 21 * 70 / 24);
  // x mode 1 is placed by the field, not the loader.
  EXPECT_EQ(rules.Rules().piles[4].x, 57);
  ASSERT_TRUE(rules.Load(narrow.data(), narrow.size(), SolScreen{96, 96, true}));
  // With the screen's third field set at 96 dpi, x becomes 15 * 20 / 15 = 20.
  EXPECT_EQ(rules.Rules().piles[0].x, 15 * 20 / 15);
}

TEST(Loader, ForcedWideLayout) {
  SolRuleSet rules;
  const std::vector<uint8_t> narrow = ScaleRecord(0, 10);
  // At 96 and 192 dpi the narrow record stays narrow.
  for (int dpi : {96, 192}) {
    ASSERT_TRUE(rules.Load(narrow.data(), narrow.size(), SolScreen{dpi, dpi, false}));
    EXPECT_FALSE(rules.WideForced()) << dpi;
  }
  // At 128 dpi the narrow record is laid out wide, and every nonzero fan limit drops by 3: 10
  // becomes 7.
  ASSERT_TRUE(rules.Load(narrow.data(), narrow.size(), SolScreen{128, 128, false}));
  EXPECT_TRUE(rules.WideLayout());
  EXPECT_TRUE(rules.WideForced());
  EXPECT_EQ(rules.Rules().piles[2].fanLimit, 7);
  EXPECT_EQ(rules.Rules().piles[3].fanLimit, 1);  // 2 - 3 would wrap; kept at 1
  EXPECT_EQ(rules.Rules().piles[4].fanLimit, 0);  // unlimited stays unlimited
  // Forced wide scales with the wide factor but the narrow divisor.
  EXPECT_EQ(rules.Rules().piles[0].x, 15 * ((128 * 26 + 48) / 96) / 15);
}

// Corruptions of a valid record, each refused with an error.
struct Corruption {
  // Describes the change; the parameterized suite also uses it as the instance name and the
  // printed value.
  const char* what;
  std::function<void(SolRuleData&)> change;
};

// Most entries set an index to the first value past its table, such as expressions.size() or pile
// 13 in a set of 13 piles, so each refusal tests the bound itself rather than some far-off value.
const Corruption kCorruptions[] = {
    {"pile pick expression", [](SolRuleData& d) { d.piles[3].pickExpr = static_cast<uint16_t>(d.expressions.size()); }},
    {"pile tap event", [](SolRuleData& d) { d.piles[0].tapEvent = static_cast<uint16_t>(d.eventKinds.size()); }},
    {"action pile", [](SolRuleData& d) { d.actions[1].target = 13; }},
    {"any pile in a move action", [](SolRuleData& d) { d.actions[1].pile = kSolAnyPile; }},
    {"field action expression", [](SolRuleData& d) { d.actions[0] = {kSolActPileField, 0, 2, 0, 0, 0, 0, kSolFieldPickExpr, 0, 40}; }},
    {"counter action",
     [](SolRuleData& d) {
       // Counter index counters.size() is one past the last counter.
       d.actions[0] = {kSolActResetCounter, 0, static_cast<uint16_t>(d.counters.size()), 0, 0, 0, 0, 0, 0, 0};
     }},
    {"unknown action kind", [](SolRuleData& d) { d.actions[0].kind = 7; }},
    {"move table pile", [](SolRuleData& d) { d.moveTable[0].to = 13; }},
    {"swap card", [](SolRuleData& d) { d.swaps.push_back({0, 52, 0}); }},
    {"flip pile", [](SolRuleData& d) { d.flips[0].pile = 13; }},
    {"event kind", [](SolRuleData& d) { d.eventKinds[3] = 4; }},
    {"event-action link", [](SolRuleData& d) { d.eventActions[0].action = static_cast<uint16_t>(d.actions.size()); }},
    {"condition expression", [](SolRuleData& d) { d.conditions[0].expr = static_cast<uint16_t>(d.expressions.size()); }},
    {"condition pile B", [](SolRuleData& d) { d.conditions[0].pileB = 13; }},
    {"event-condition link",
     [](SolRuleData& d) { d.eventConditions[0].condition = static_cast<uint16_t>(d.conditions.size()); }},
    {"limit counter", [](SolRuleData& d) { d.limits.push_back({10, static_cast<uint16_t>(d.counters.size())}); }},
    {"counter follow-up", [](SolRuleData& d) { d.counters.push_back({2, static_cast<uint16_t>(d.eventKinds.size())}); }},
    {"deal counts", [](SolRuleData& d) { d.piles[0].dealCount = 22; }},
    {"card kinds", [](SolRuleData& d) { d.cards[5].kind = 1; }},
    {"card rank", [](SolRuleData& d) { d.cards[5].rank = 14; }},
    {"unbalanced expression", [](SolRuleData& d) { d.expressions[0] = {kOpIf}; }},
    {"truncated PUSH", [](SolRuleData& d) { d.expressions[0] = {kOpPush, 1}; }},
    {"zero opcode", [](SolRuleData& d) { d.expressions[0] = {kOpPush, 1, kOpPush, 0}; }},
    {"growing loop",
     [](SolRuleData& d) {
       // The loop body is ten copies of the three-byte sequence used elsewhere as a complete
       // expression, closed with kOpLoopEnd; the loader must refuse it.
       SolBytes loop = {kOpLoop};
       for (int i = 0; i < 10; ++i) loop.insert(loop.end(), {kOpPush, 1, kOpPush});
       loop.push_back(kOpLoopEnd);
       d.expressions[0] = loop;
     }},
    {"empty name", [](SolRuleData& d) { d.name.clear(); }},
    {"long name", [](SolRuleData& d) { d.name.assign(32, 'x'); }},
};

void PrintTo(const Corruption& c, std::ostream* os) { *os << c.what; }

class LoaderRefuses : public testing::TestWithParam<Corruption> {};

// The writer re-encodes a changed record without refusing it, so each bad record reaches Load,
// which must return false, fill in an error and leave Loaded() false.
TEST_P(LoaderRefuses, CorruptRecord) {
  SolRuleData d;
  std::string error;
  const std::vector<uint8_t> bytes = ShippedSet("klondike");
  ASSERT_TRUE(SolReadRuleData(bytes.data(), bytes.size(), d, error));
  GetParam().change(d);
  const std::vector<uint8_t> bad = SolWriteRuleData(d);
  SolRuleSet rules;
  error.clear();
  EXPECT_FALSE(rules.Load(bad.data(), bad.size(), SolScreen{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(rules.Loaded());
}

INSTANTIATE_TEST_SUITE_P(Loader, LoaderRefuses, testing::ValuesIn(kCorruptions),
                         test_names::ByField<&Corruption::what>{});

// Every strict prefix of the Spider record is refused, from zero bytes up to one byte short, and
// so is a null pointer with length 0.
TEST(Loader, RefusesEveryTruncation) {
  const std::vector<uint8_t> bytes = ShippedSet("spider");
  SolRuleSet rules;
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_FALSE(rules.Load(cut.data(), cut.size(), SolScreen{})) << n;
  }
  EXPECT_FALSE(rules.Load(nullptr, 0, SolScreen{}));
}

// Loading a second set replaces the rules and name but keeps the running game; only Clear drops
// both the game and the loaded rules.
TEST(Loader, ReloadReplacesRulesButNotTheGame) {
  SolRuleSet rules;
  LoadShipped(rules, "klondike");
  uint32_t game = 9;
  rules.StartGame(game);
  LoadShipped(rules, "klondike_ii");
  EXPECT_EQ(rules.Name(), "Klondike II");
  EXPECT_TRUE(rules.HasGame());
  rules.Clear();
  EXPECT_FALSE(rules.HasGame());
  EXPECT_FALSE(rules.Loaded());
}

}  // namespace
