#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "sol_options.h"
#include "param_name.h"
#include "sol_platform.h"
#include "sol_test_support.h"
#include "soldb_solve.h"

namespace {

// Each test uses its own game name, so their registry keys never meet.
class SavedGame : public testing::Test {
 protected:
  void Start(const char* set, uint32_t game) {
    LoadShipped(rules, set);
    number = game;
    rules.StartGame(number);
  }
  CeString Key() const {
    return SolRegistryPath(name.GetString(), SolRegKind::GameState, rules.Name().c_str());
  }
  bool Exists() const {
    SolRegKey key;
    return key.Open(Key().GetString());
  }
  void Store(const std::vector<uint8_t>& blob) {
    SolRegKey key;
    ASSERT_TRUE(key.Create(Key().GetString(), nullptr));
    const DWORD size = static_cast<DWORD>(blob.size());
    key.Set(u"size", kSolRegDword, &size, 4);
    key.Set(u"data", kSolRegBinary, blob.data(), size);
  }

  CeString name = CeString(u"SaveTest");
  SolRuleSet rules;
  uint32_t number = 0;
};

TEST_F(SavedGame, BlobLayoutAndSize) {
  Start("klondike", 1);
  const std::vector<uint8_t> blob = rules.EncodeGame(1, 0x01020304);
  const size_t n = rules.Counters().size();
  EXPECT_EQ(blob.size(), 853u + 4 * n);
  EXPECT_EQ(blob[0] | blob[1] << 8, 212);
  EXPECT_EQ(blob[2], 1);
  // t = 1 and the entry {W, W}, the n counters, then the seconds played,
  // finished, m = 0.
  const size_t t = 6 + 8 * 52 + 32 * 13;
  EXPECT_EQ(blob[t], 1);
  EXPECT_EQ(std::vector<uint8_t>(blob.begin() + t + 2, blob.begin() + t + 6), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  const size_t seconds = t + 6 + 4 * n;
  EXPECT_EQ(std::vector<uint8_t>(blob.begin() + static_cast<std::ptrdiff_t>(seconds), blob.end()),
            (std::vector<uint8_t>{4, 3, 2, 1, 0, 0, 0, 0, 0}));
  Start("klondike_ii", 1);
  PlayStep(rules, {0, kSolAnyPile});
  EXPECT_EQ(rules.EncodeGame(1).size(), 853u + 4 * rules.Counters().size() + 16 * rules.History()->Count());
}

// The seconds played go with the game; a blob of an earlier version, which
// left them at 0, reads as no time played.
TEST_F(SavedGame, TheSecondsPlayedComeBackWithTheGame) {
  name = u"SaveSeconds";
  Start("klondike", 8);
  rules.SaveGame(name.GetString(), number, 95);
  uint32_t restored = 0;
  uint32_t seconds = 0;
  ASSERT_TRUE(rules.LoadGame(name.GetString(), restored, nullptr, &seconds));
  EXPECT_EQ(seconds, 95u);
  rules.ConfirmRestored(name.GetString());
  Store(rules.EncodeGame(number));
  ASSERT_TRUE(rules.LoadGame(name.GetString(), restored, nullptr, &seconds));
  EXPECT_EQ(seconds, 0u);
}

TEST_F(SavedGame, RoundTripThenUndo) {
  name = u"SaveRoundTrip";
  Start("klondike_ii", 31);
  std::vector<SolMove> moves;
  std::vector<GameSnapshot> before;
  for (int i = 0; i < 40; ++i) {
    rules.ListMoves(moves);
    if (moves.empty()) break;
    before.emplace_back(rules);
    PlayStep(rules, moves[static_cast<size_t>(i * 7) % moves.size()]);
  }
  const GameSnapshot saved(rules);
  const size_t records = rules.History()->Count();
  rules.SaveGame(name.GetString(), number);
  SolRuleSet other;
  LoadShipped(other, "klondike_ii");
  uint32_t restored = 0;
  ASSERT_TRUE(other.LoadGame(name.GetString(), restored));
  EXPECT_EQ(restored, 31u);
  EXPECT_TRUE(GameSnapshot(other) == saved);
  EXPECT_EQ(other.History()->Count(), records);
  while (!before.empty()) {
    ASSERT_TRUE(other.UndoStep());
    ASSERT_TRUE(GameSnapshot(other) == before.back());
    before.pop_back();
  }
}

// The guard is for a crash while the game is read and shown: once shown, a
// crash during play leaves the game saved last. One start that stops before
// the game is shown may have been killed, which is no fault of the game: it
// is read again. Two such starts in a row throw it away, and say why.
TEST_F(SavedGame, CrashGuard) {
  name = u"SaveCrash";
  Start("klondike", 4);
  rules.SaveGame(name.GetString(), number);
  uint32_t restored = 0;
  SolRefusal refused = SolRefusal::Unreadable;
  ASSERT_TRUE(rules.LoadGame(name.GetString(), restored, &refused));
  EXPECT_EQ(refused, SolRefusal::None);
  rules.ConfirmRestored(name.GetString());
  for (int stops = 0; stops < 2; ++stops) {
    SCOPED_TRACE(stops);
    ASSERT_TRUE(rules.LoadGame(name.GetString(), restored, &refused));  // and the program stops
    EXPECT_EQ(refused, SolRefusal::None);
    EXPECT_EQ(restored, 4u);
  }
  EXPECT_FALSE(rules.LoadGame(name.GetString(), restored, &refused));
  EXPECT_EQ(refused, SolRefusal::Stopped);
  EXPECT_FALSE(rules.HasGame());
  EXPECT_FALSE(Exists());
  // A start that reached the screen clears the count.
  rules.StartGame(number);
  rules.SaveGame(name.GetString(), number);
  for (int start = 0; start < 3; ++start) {
    ASSERT_TRUE(rules.LoadGame(name.GetString(), restored, &refused));
    rules.ConfirmRestored(name.GetString());
  }
}

// A game key without its game (an older build killed between its writes)
// holds nothing to lose: it goes, and nothing is called unreadable.
TEST_F(SavedGame, AKeyWithoutAGameGoesWithoutAWord) {
  name = u"SaveEmpty";
  Start("klondike", 4);
  {
    SolRegKey key;
    ASSERT_TRUE(key.Create(Key().GetString(), nullptr));
    const uint8_t failed = 0;
    key.Set(u"failed", kSolRegBinary, &failed, 1);
  }
  uint32_t restored = 0;
  SolRefusal refused = SolRefusal::Unreadable;
  EXPECT_FALSE(rules.LoadGame(name.GetString(), restored, &refused));
  EXPECT_EQ(refused, SolRefusal::None);
  EXPECT_FALSE(Exists());
}

TEST_F(SavedGame, NoKeyCreatesNothing) {
  name = u"SaveNone";
  Start("spider", 4);
  uint32_t restored = 0;
  EXPECT_FALSE(rules.LoadGame(name.GetString(), restored));
  EXPECT_FALSE(Exists());
}

TEST_F(SavedGame, OtherVariantRefused) {
  name = u"SaveVariant";
  Start("klondike", 4);
  std::vector<uint8_t> blob = rules.EncodeGame(4);
  LoadShipped(rules, "klondike_one_card");
  Store(blob);  // a Klondike (212) game under the One Card (213) key
  uint32_t restored = 0;
  EXPECT_FALSE(rules.LoadGame(name.GetString(), restored));
  EXPECT_FALSE(Exists());
}

// Saved games written by earlier builds, with the cards before each of the
// steps they made. The Klondike ones come from the builds whose sets had a
// double tap to a foundation (24 counters more, and their events' records in
// the history); the Spider ones from the build whose sets had four events,
// two actions and two expressions fewer (and their settling events two
// conditions each), the numbers of the actions they have kept.
struct OldSave {
  const char* folder;
  const char* set;
  uint32_t game;
  uint32_t seconds;
};

const OldSave kTapSaves[] = {
    {"tap_saves", "klondike", 12, 250},
    {"tap_saves", "klondike_one_card", 5, 431},
    {"tap_saves", "klondike_ii", 3, 77},
    {"tap_saves", "klondike_limited", 9, 1200},
};
const OldSave kSpiderSaves[] = {
    {"spider_saves", "spider", 1936311911, 397},
    {"spider_saves", "spider_one_suit", 2659802038, 355},
    {"spider_saves", "spider_two_suits", 2659802038, 413},
};

std::vector<OldSave> AllOldSaves() {
  std::vector<OldSave> all(std::begin(kTapSaves), std::end(kTapSaves));
  all.insert(all.end(), std::begin(kSpiderSaves), std::end(kSpiderSaves));
  return all;
}

void PrintTo(const OldSave& g, std::ostream* os) { *os << g.set; }

std::vector<uint8_t> OldSaveFile(const OldSave& g, const char* suffix) {
  std::ifstream in(std::string(PELLWYN_SOURCE_DIR) + "/tests/solitaire/data/" + g.folder + "/" + g.set + suffix,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OldSaves : public SavedGame, public testing::WithParamInterface<OldSave> {
 protected:
  // Stores the saved game under `game` and resumes it in `resumed`.
  void Resume(const WCHAR* game, SolRuleSet& resumed, uint32_t& seconds) {
    const OldSave& g = GetParam();
    name = CeString(game);
    Start(g.set, g.game);
    Store(OldSaveFile(g, ".blob"));
    LoadShipped(resumed, g.set);
    uint32_t restored = 0;
    SolRefusal refused = SolRefusal::Unreadable;
    ASSERT_TRUE(resumed.LoadGame(name.GetString(), restored, &refused, &seconds));
    EXPECT_EQ(refused, SolRefusal::None);
    EXPECT_EQ(restored, g.game);
    EXPECT_EQ(seconds, g.seconds);
  }
};

// The game resumes with its cards, clock and history; the Klondike games'
// extra counters are gone. Undo takes it back step by step through the
// cards it had, to the deal; played on, it lists and plays the moves of a
// game of today's rules.
TEST_P(OldSaves, ResumeWithTheirCardsAndHistory) {
  const OldSave& g = GetParam();
  SolRuleSet resumed;
  uint32_t seconds = 0;
  ASSERT_NO_FATAL_FAILURE(Resume(u"SaveOld", resumed, seconds));
  const GameSnapshot dealt(rules);
  const std::vector<uint8_t> blob = OldSaveFile(g, ".blob");
  const std::vector<uint8_t> cards = OldSaveFile(g, ".cards");
  const size_t cardBytes = 8 * rules.CardCount();
  ASSERT_GT(cards.size(), 0u);
  ASSERT_EQ(cards.size() % cardBytes, 0u);
  EXPECT_EQ(resumed.Counters().size(), rules.Counters().size());
  const std::vector<uint8_t> again = resumed.EncodeGame(g.game, seconds);
  const auto prefix = static_cast<std::ptrdiff_t>(6 + cardBytes + 32 * rules.PileCount());
  EXPECT_TRUE(std::equal(blob.begin(), blob.begin() + prefix, again.begin())) << "cards and piles as saved";

  // Played on: what today's rules offer, and back.
  std::vector<SolMove> moves;
  resumed.ListMoves(moves);
  for (const SolMove& m : moves) EXPECT_TRUE(m.to != kSolAnyPile || m.from == 0) << "a tap on pile " << m.from;
  if (!moves.empty()) {
    const GameSnapshot before(resumed);
    ASSERT_TRUE(PlayStep(resumed, moves.back()));
    ASSERT_TRUE(resumed.UndoStep());
    EXPECT_TRUE(GameSnapshot(resumed) == before);
  }
  for (size_t step = cards.size() / cardBytes; step-- > 0;) {
    ASSERT_TRUE(resumed.UndoStep()) << "step " << step;
    EXPECT_EQ(0, std::memcmp(resumed.Cards().data(), cards.data() + step * cardBytes, cardBytes)) << "step " << step;
  }
  EXPECT_EQ(resumed.History()->Count(), 0u);
  EXPECT_TRUE(GameSnapshot(resumed) == dealt);
}

INSTANTIATE_TEST_SUITE_P(SavedGame, OldSaves, testing::ValuesIn(AllOldSaves()), test_names::ByField<&OldSave::set>{});

// The steps of a winning line as `soldb solve` prints them (after "steps").
std::vector<SolMove> LineSteps(const std::string& set) {
  std::ifstream in(std::string(PELLWYN_SOURCE_DIR) + "/tests/carrowin_wins/" + set + ".line");
  std::vector<SolMove> steps;
  std::string word;
  bool inSteps = false;
  for (std::string text; std::getline(in, text);) {
    std::istringstream words(text.substr(0, text.find('#')));
    while (words >> word) {
      SolMove step{};
      if (inSteps && SolParseStep(word, step)) steps.push_back(step);
      inSteps = inSteps || word == "steps";
    }
  }
  return steps;
}

class OldSpiderSaves : public OldSaves {};

// A saved Spider game of the earlier build is one of its winning lines part
// played: the rest of the line wins it, with every card of the eight runs on
// the foundations, King at the bottom to Ace on top, one suit each.
TEST_P(OldSpiderSaves, PlayOnToTheWin) {
  const OldSave& g = GetParam();
  SolRuleSet resumed;
  uint32_t seconds = 0;
  ASSERT_NO_FATAL_FAILURE(Resume(u"SaveOldWin", resumed, seconds));
  const std::vector<SolMove> steps = LineSteps(g.set);
  const size_t played = OldSaveFile(g, ".cards").size() / (8 * rules.CardCount());
  ASSERT_LT(played, steps.size());
  for (size_t i = played; i < steps.size(); ++i) {
    EXPECT_FALSE(resumed.Finished()) << "step " << i;
    ASSERT_TRUE(PlayStep(resumed, steps[i])) << "step " << i;
  }
  EXPECT_TRUE(resumed.Finished());
  const std::vector<std::vector<int>> piles = PileContents(resumed);
  for (size_t p = 0; p <= 10; ++p) EXPECT_TRUE(piles[p].empty()) << "pile " << p;
  const std::vector<uint8_t> bytes = ShippedSet(g.set);
  SolRuleData d;
  std::string error;
  ASSERT_TRUE(SolReadRuleData(bytes.data(), bytes.size(), d, error)) << error;
  for (size_t p = 11; p <= 18; ++p) {
    ASSERT_EQ(piles[p].size(), 13u) << "pile " << p;
    for (size_t k = 0; k < 13; ++k) {
      const auto c = static_cast<size_t>(piles[p][k]);
      EXPECT_EQ(d.cards[c].rank, 13 - k) << "pile " << p << " position " << k;
      EXPECT_EQ(d.cards[c].suit, d.cards[static_cast<size_t>(piles[p][0])].suit) << "pile " << p;
      EXPECT_TRUE(resumed.Cards()[c].faceUp) << "pile " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SavedGame, OldSpiderSaves, testing::ValuesIn(kSpiderSaves), test_names::ByField<&OldSave::set>{});

// Spider has no counters: its blob is read as it always was.
TEST_F(SavedGame, SpiderRoundTripUnchanged) {
  name = u"SaveSpider";
  Start("spider_two_suits", 17);
  std::vector<SolMove> moves;
  for (int i = 0; i < 20; ++i) {
    rules.ListMoves(moves);
    if (moves.empty()) break;
    PlayStep(rules, moves[static_cast<size_t>(i * 5) % moves.size()]);
  }
  const std::vector<uint8_t> blob = rules.EncodeGame(number, 61);
  ASSERT_TRUE(rules.Counters().empty());
  rules.SaveGame(name.GetString(), number, 61);
  SolRuleSet other;
  LoadShipped(other, "spider_two_suits");
  uint32_t restored = 0, seconds = 0;
  ASSERT_TRUE(other.LoadGame(name.GetString(), restored, nullptr, &seconds));
  EXPECT_EQ(seconds, 61u);
  EXPECT_TRUE(GameSnapshot(other) == GameSnapshot(rules));
  EXPECT_EQ(other.EncodeGame(restored, 61), blob);
  std::vector<uint8_t> shorter = blob;
  shorter.erase(shorter.end() - 4 - 16 * static_cast<std::ptrdiff_t>(rules.History()->Count()) - 9,
                shorter.end() - 16 * static_cast<std::ptrdiff_t>(rules.History()->Count()) - 9);
  EXPECT_FALSE(other.DecodeGame(shorter.data(), shorter.size(), restored));
}

// The sizes of the Klondike II set (one counter) that the damages depend on.
struct KlondikeSizes {
  size_t expressions, actions, counters;
};

struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&, const KlondikeSizes&)> change;
};

constexpr size_t kCards = 6, kPiles = 6 + 8 * 52, kTable = kPiles + 32 * 13;
// The finished flag, after the one move-table entry, the counters and the
// seconds played.
size_t Finished(const KlondikeSizes& k) { return kTable + 10 + 4 * k.counters; }

// The blob as a build with the double tap to a foundation wrote it: its 24
// counters more (at 0) ...
void AddTapCounters(std::vector<uint8_t>& b, const KlondikeSizes& k) {
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(Finished(k) - 4), 4 * 24, 0);
}
// ... and a history of one step, an action of such a build's numbering.
void AddTapAction(std::vector<uint8_t>& b, const KlondikeSizes& k, size_t action) {
  AddTapCounters(b, k);
  b[Finished(k) + 4 * 24 + 1] = 1;
  std::vector<uint8_t> rec(16, 0);
  rec[0] = 1, rec[4] = 1, rec[6] = static_cast<uint8_t>(action);
  b.insert(b.end(), rec.begin(), rec.end());
}

const Damage kDamages[] = {
    {"one byte short", [](auto& b, auto&) { b.pop_back(); }},
    {"one byte more", [](auto& b, auto&) { b.push_back(0); }},
    {"card in no pile", [](auto& b, auto&) { b[kCards + 4] = 13; }},
    {"two cards in one place",
     [](auto& b, auto&) { b[kCards + 6] = b[kCards + 8 + 6], b[kCards + 4] = b[kCards + 8 + 4]; }},
    {"pile count", [](auto& b, auto&) { b[kPiles + 10] += 1; }},
    {"pile expression", [](auto& b, auto& k) { b[kPiles + 12] = static_cast<uint8_t>(k.expressions); }},
    {"move table pile", [](auto& b, auto&) { b[kTable + 2] = 13, b[kTable + 3] = 0; }},
    {"move table count", [](auto& b, auto&) { b[kTable] = 2; }},
    {"finished flag", [](auto& b, auto& k) { b[Finished(k)] = 2; }},
    {"history count", [](auto& b, auto& k) { b[Finished(k) + 1] = 1; }},
    {"history action", [](auto& b, auto& k) {
       b[Finished(k) + 1] = 1;
       std::vector<uint8_t> rec(16, 0);
       rec[0] = 1, rec[6] = static_cast<uint8_t>(k.actions);  // one past the last action
       b.insert(b.end(), rec.begin(), rec.end());
     }},
    {"history kind", [](auto& b, auto& k) {
       b[Finished(k) + 1] = 1;
       std::vector<uint8_t> rec(16, 0);
       rec[0] = 4;
       b.insert(b.end(), rec.begin(), rec.end());
     }},
    {"counter above its initial value", [](auto& b, auto&) { b[kTable + 6] = 3; }},
    {"counter below 0", [](auto& b, auto&) { b[kTable + 6] = 0xFF, b[kTable + 7] = 0xFF; }},
    {"counter follow-up not its rule's", [](auto& b, auto&) { b[kTable + 8] = 1; }},
    {"a counter more than the rules have",
     [](auto& b, auto& k) { b.insert(b.begin() + static_cast<std::ptrdiff_t>(Finished(k) - 4), 4, 0); }},
    {"the double tap's counters, one byte short",
     [](auto& b, auto& k) {
       AddTapCounters(b, k);
       b.pop_back();
     }},
    {"a double tap's counter out of its range",
     [](auto& b, auto& k) {
       AddTapCounters(b, k);
       b[Finished(k) - 4 + 4 * 23] = 2;
     }},
    {"an action past the double tap's", [](auto& b, auto& k) { AddTapAction(b, k, k.actions + 56); }},
    {"a play to a foundation that is empty", [](auto& b, auto& k) { AddTapAction(b, k, k.actions + 3); }},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedSave : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, RefusedAndDeleted) {
  SolRuleSet rules;
  LoadShipped(rules, "klondike_ii");
  uint32_t game = 6;
  rules.StartGame(game);
  std::vector<uint8_t> blob = rules.EncodeGame(game);
  uint32_t restored = 0;
  ASSERT_TRUE(rules.DecodeGame(blob.data(), blob.size(), restored));
  const SolRuleData& d = rules.Rules();
  ASSERT_LT(d.actions.size(), 256u);
  GetParam().change(blob, KlondikeSizes{d.expressions.size(), d.actions.size(), d.counters.size()});
  EXPECT_FALSE(rules.DecodeGame(blob.data(), blob.size(), restored));
  EXPECT_FALSE(rules.HasGame());
  // Through the registry the damaged game is deleted at once.
  const CeString path = SolRegistryPath(u"SaveDamaged", SolRegKind::GameState, "Klondike II");
  {
    SolRegKey key;
    ASSERT_TRUE(key.Create(path.GetString(), nullptr));
    const DWORD size = static_cast<DWORD>(blob.size());
    key.Set(u"size", kSolRegDword, &size, 4);
    key.Set(u"data", kSolRegBinary, blob.data(), size);
  }
  EXPECT_FALSE(rules.LoadGame(u"SaveDamaged", restored));
  SolRegKey key;
  EXPECT_FALSE(key.Open(path.GetString()));
}

INSTANTIATE_TEST_SUITE_P(SavedGame, DamagedSave, testing::ValuesIn(kDamages), test_names::ByField<&Damage::what>{});

}  // namespace
