// The keyboard cursor in every rule set of the build, card by card and pile
// by pile: past the last target of a row (or column) the arrow goes on to
// the first target of the next one, from the last to the first, both ways;
// and the arrows alone reach every pile that gives a card, and after a
// pick every pile that takes it.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "carrowin_app_fixture.h"

#ifndef CARROWIN_PLAYER_SUITE
#error "the build names the suite"
#endif

#define CURSOR_SUITE_OF(build) CURSOR_SUITE_JOIN(build, Cursor)
#define CURSOR_SUITE_JOIN(build, what) build##what
#define CURSOR_SUITE CURSOR_SUITE_OF(CARROWIN_PLAYER_SUITE)

namespace {

using CursorStop = std::pair<uint16_t, uint16_t>;  // pile, card (kSolNone: the base)

class CURSOR_SUITE : public CarrowinAppTest {
 protected:
  // The build's rule sets, by the option that chooses them.
  static std::vector<int> RuleSets() { return CARROWIN_SPIDER ? std::vector<int>{1, 2, 4} : std::vector<int>{0, 1, 2, 3}; }
  // Game 3 of the rule set, untimed and still, in the play mode, with the
  // cards and piles the player can use marked.
  void DealRuleSet(int set, uint8_t mode) {
    SolOptions& o = Main().Options();
#if CARROWIN_SPIDER
    o.suitsNumber = set;
#else
    o.gameType = static_cast<uint32_t>(set);
#endif
    o.timedGame = 0;
    o.playMode = mode;
    o.animation = 0;
    Field().TakeOptions();
    ASSERT_TRUE(Main().LoadRules());
    Main().NewGame(3, true);
    Field().MarkForPicking();
    Field().Redraw();
  }
  static void Key(UINT vk) {
    wince::injectKey(vk, true);
    wince::injectKey(vk, false);
    wince::dispatchPending();
  }
  SolTargetSet& Targets() { return Field().Targets(); }
  CursorStop Cursor() {
    CursorStop at{kSolNone, kSolNone};
    EXPECT_TRUE(Targets().GetCursor(at.first, at.second));
    return at;
  }
  static std::string Name(const CursorStop& s) {
    return "pile " + std::to_string(s.first) + " card " + (s.second == kSolNone ? "base" : std::to_string(s.second));
  }
  bool PileWise() { return Main().Options().playMode == kSolKeyboardPW; }
  // The marked entries of a pile, lowest position first (the base last).
  std::vector<CursorStop> MarkedOf(uint16_t pile) {
    std::vector<CursorStop> out;
    for (size_t i = 0; i < Targets().Count(); ++i) {
      const SolTarget& t = Targets().At(i);
      if (t.pile == pile && t.mark) out.emplace_back(t.pile, t.card);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // A stop of a band member: the entry itself card-wise, pile-wise the
  // pile's marked entry from which the arrow leaves the pile at once (its
  // last card for a step forward, its first for a step back).
  CursorStop StopOf(int member, int dir) {
    if (!PileWise()) {
      const SolTarget& t = Targets().At(static_cast<size_t>(member));
      return {t.pile, t.card};
    }
    const std::vector<CursorStop> marked = MarkedOf(static_cast<uint16_t>(member));
    return dir > 0 ? marked.back() : marked.front();
  }
  // Where the arrow goes from a stop; pile-wise, where it first leaves the
  // pile (an arrow along a pile's fan steps through its cards first).
  CursorStop From(const CursorStop& at, UINT vk) {
    Targets().PlaceCursor(at.first, at.second);
    Key(vk);
    if (PileWise()) {
      for (int n = 0; n < 110 && Cursor().first == at.first; ++n) Key(vk);
    }
    return Cursor();
  }
  int MemberOf(const CursorStop& s) {
    return PileWise() ? s.first : Targets().Find(s.first, s.second);
  }

  // Each band's ends: the arrow forward from the last member goes to the
  // first member of the next band (the first band after the last), back
  // from the first to the last member of the band before.
  void ExpectBandsWrap(bool rows) {
    const SolTargetSet::Bands bands = Targets().Group(rows);
    ASSERT_FALSE(bands.empty());
    const UINT forward = rows ? VK_RIGHT : VK_DOWN;
    const UINT back = rows ? VK_LEFT : VK_UP;
    for (size_t b = 0; b < bands.size(); ++b) {
      SCOPED_TRACE((rows ? "row " : "column ") + std::to_string(b) + " of " + std::to_string(bands.size()));
      const std::vector<int>& next = bands[(b + 1) % bands.size()];
      const std::vector<int>& before = bands[(b + bands.size() - 1) % bands.size()];
      EXPECT_EQ(MemberOf(From(StopOf(bands[b].back(), 1), forward)), next.front());
      EXPECT_EQ(MemberOf(From(StopOf(bands[b].front(), -1), back)), before.back());
    }
  }

  // Every stop the four arrows reach from where the cursor is.
  std::set<CursorStop> Reachable() {
    std::set<CursorStop> seen{Cursor()};
    std::vector<CursorStop> open(seen.begin(), seen.end());
    while (!open.empty()) {
      const CursorStop at = open.back();
      open.pop_back();
      for (UINT vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
        Targets().PlaceCursor(at.first, at.second);
        Key(vk);
        if (seen.insert(Cursor()).second) open.push_back(Cursor());
      }
    }
    return seen;
  }
  static std::set<uint16_t> PilesOf(const std::set<CursorStop>& stops) {
    std::set<uint16_t> piles;
    for (const CursorStop& s : stops) piles.insert(s.first);
    return piles;
  }
  uint16_t PileCount() { return static_cast<uint16_t>(Field().Metrics().piles.size()); }
  // The piles that give a card, as the rules say: a tap does something, or
  // a card of it can be picked up.
  std::set<uint16_t> GivingPiles() {
    std::set<uint16_t> piles;
    for (uint16_t c = 0; c < Rules().Cards().size(); ++c) {
      if (Rules().CanPickCard(c)) piles.insert(Rules().Cards()[c].pile);
    }
    for (uint16_t p = 0; p < PileCount(); ++p) {
      if (Rules().CanTapPile(p)) piles.insert(p);
    }
    return piles;
  }
};

TEST_F(CURSOR_SUITE, PastABandsLastTargetTheArrowGoesOnToTheNextBandBothWays) {
  std::set<std::string> names;
  for (const uint8_t mode : {kSolKeyboardCW, kSolKeyboardPW}) {
    for (const int set : RuleSets()) {
      ASSERT_NO_FATAL_FAILURE(DealRuleSet(set, mode));
      names.insert(Rules().Name());
      SCOPED_TRACE(Rules().Name() + (mode == kSolKeyboardCW ? ", card-wise" : ", pile-wise"));
      if (!Targets().HasCursor()) Targets().PlaceCursor(kSolNone, kSolNone);
      ASSERT_TRUE(Targets().HasCursor());
      ExpectBandsWrap(true);
      ExpectBandsWrap(false);
    }
  }
  EXPECT_EQ(names.size(), RuleSets().size()) << "each rule set of the build";
}

TEST_F(CURSOR_SUITE, TheArrowsAloneReachEveryPileThatGivesOrTakesACard) {
  for (const uint8_t mode : {kSolKeyboardCW, kSolKeyboardPW}) {
    for (const int set : RuleSets()) {
      ASSERT_NO_FATAL_FAILURE(DealRuleSet(set, mode));
      const std::string name = Rules().Name() + (mode == kSolKeyboardCW ? ", card-wise" : ", pile-wise");
      SCOPED_TRACE(name);
      Targets().PlaceCursor(kSolNone, kSolNone);
      const std::set<CursorStop> reached = Reachable();
      const std::set<uint16_t> giving = GivingPiles();
      ASSERT_FALSE(giving.empty());
      const std::set<uint16_t> reachedPiles = PilesOf(reached);
      for (uint16_t p : giving) EXPECT_TRUE(reachedPiles.count(p)) << "pile " << p << " gives a card";
      // Card by card, every card that can be picked up is a stop of its own.
      if (mode == kSolKeyboardCW) {
        for (uint16_t c = 0; c < Rules().Cards().size(); ++c) {
          const SolCardState& card = Rules().Cards()[c];
          if (!Rules().CanPickCard(c)) continue;
          EXPECT_TRUE(reached.count({card.pile, static_cast<uint16_t>(card.position)}))
              << "card " << c << " at " << Name({card.pile, static_cast<uint16_t>(card.position)});
        }
      }
      // Each card that can go somewhere, picked: the arrows reach every
      // pile that takes it.
      std::map<uint16_t, std::set<uint16_t>> takers;
      for (uint16_t c = 0; c < Rules().Cards().size(); ++c) {
        if (!Rules().CanPickCard(c)) continue;
        for (uint16_t p = 0; p < PileCount(); ++p) {
          if (Rules().CanMoveCardTo(c, p)) takers[c].insert(p);
        }
      }
      for (const auto& [c, piles] : takers) {
        SCOPED_TRACE("card " + std::to_string(c) + " picked");
        ASSERT_NO_FATAL_FAILURE(DealRuleSet(set, mode));
        const SolCardState card = Rules().Cards()[c];
        Targets().PlaceCursor(card.pile, static_cast<uint16_t>(card.position));
        Key(VK_RETURN);
        ASSERT_EQ(Field().SelectedPile(), card.pile);
        const std::set<uint16_t> reachedTakers = PilesOf(Reachable());
        for (uint16_t p : piles) EXPECT_TRUE(reachedTakers.count(p)) << "pile " << p << " takes it";
      }
    }
  }
}

}  // namespace
