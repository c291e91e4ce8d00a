// The move search against moves tried for real, both ways: over deals of
// every game played to their end, every move the pen can really make is one
// the search knows of (so no game is called lost while a move is open), and
// every move the search counts or hints at is one the pen can make (so a game
// with no move left ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app_game_text.h"
#include "app_reserve_pile.h"
#include "app_stock_pile.h"
#include "game_fixture.h"

namespace {

using game_test::Table;

// A move tried with the pen: the card at depth of a pile tapped (a press
// alone, or a tap with one-touch play, when target is -1), or dragged onto
// the target pile's top card (or its empty place). The card is the one the
// move played: the deepest card lifted, or the card pressed.
struct PenMove {
  PenMove(int pile, int depth, int target = -1) : pile(pile), depth(depth), target(target) {}
  int pile = 0, depth = 0, target = -1;
  const CAppCard* card = nullptr;
  // Whether the search must know the move. It need not where the rules
  // leave a move out: a whole pile taken to an empty pile of the same kind,
  // or a Clock card put under its own pile that turns no card (the table is
  // the same but for places and order), a card taken back from a foundation
  // to anything but a column.
  bool counted = true;
  // The table the move left, and how far on it is (see progress()).
  std::string after;
  int progress = 0;
};

// How far a table is on: cards home, face up, and off the columns and
// places (Golf and Pyramid are won by clearing them).
int progress(const CAppGame& game) {
  int score = 0;
  for (int p = 0; p < game.pileCount(); ++p) {
    const CAppCardPile& pile = *game.pile(p);
    const AppPileKind kind = pile.kind();
    if (kind == kPileFoundation) score += 4 * pile.count();
    if (kind == kPileTableau || kind == kPileReserve || kind == kPileCell) score -= pile.count();
    for (int k = 0; k < pile.count() && kind != kPileStock && kind != kPileWaste; ++k) {
      score += pile.cardFromTop(k)->isFaceUp() ? 1 : 0;
    }
  }
  return score;
}

// The table with each pile's cards sorted: what a move that only changes
// the order within piles leaves the same.
std::string unordered(const CAppGame& game) {
  std::istringstream lines(describePiles(game));
  std::string line, out;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> cards;
    std::string w;
    while (words >> w) cards.push_back(w);
    std::sort(cards.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(cards.size())), cards.end());
    for (const std::string& c : cards) out += c + " ";
    out += "\n";
  }
  return out;
}

// What a move tried did: nothing, a move, or an entry in the history that
// left the table as it was.
enum class Outcome { kNothing, kMove, kEmptyEntry };

std::string describe(const Table& t, const PenMove& m) {
  const CAppCard* card = m.card;
  const std::string name = card ? std::to_string(card->rank()) + "." + std::to_string(card->suit()) : "none";
  return "card " + name + " of pile " +
         std::to_string(m.pile) + (m.target < 0 ? " tapped" : " onto pile " + std::to_string(m.target)) + "\n" +
         describePiles(*t.game);
}

template <typename Cards>
bool holds(const Cards& cards, const CAppCard* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

class RealMoves {
 public:
  explicit RealMoves(Table& t) : t_(t) {}

  // Plays the move.
  Outcome play(PenMove& m) {
    position_ = Position{describePiles(*t_.game), unordered(*t_.game)};
    return playFromPosition(m);
  }

  // Every move that changes the table, each tried from the same position: a
  // press that plays by itself (a turn, a deal, a Pyramid king), else the
  // lifted cards onto each pile that takes them (a card lifted from several
  // depths of a pile is tried once).
  std::vector<PenMove> all() {
    position_ = Position{describePiles(*t_.game), unordered(*t_.game)};
    const std::vector<uint8_t> saved = t_.save();
    std::vector<PenMove> found;
    std::vector<const CAppCard*> lifted;
    for (int p = 0; p < t_.game->pileCount(); ++p) {
      // An empty stock is tapped too: it may deal again.
      const int tries = t_.pile(p).kind() == kPileStock ? std::max(1, t_.pile(p).count()) : t_.pile(p).count();
      for (int depth = 0; depth < tries; ++depth) {
        const CAppCard* card = t_.pile(p).cardFromTop(depth);
        // Only a column lifts from below its top card.
        if (depth > 0 && (!card->isFaceUp() || t_.pile(p).kind() != kPileTableau)) break;
        PenMove press{p, depth};
        std::vector<int> targets;
        if (lift(press, targets)) {
          noteAfter(press);
          found.push_back(press);
          EXPECT_EQ(t_.load(saved), 0);
          continue;
        }
        if (!press.card || std::find(lifted.begin(), lifted.end(), press.card) != lifted.end()) continue;
        lifted.push_back(press.card);
        for (const int target : targets) {
          PenMove m{p, depth, target};
          const Outcome outcome = playFromPosition(m);
          if (outcome == Outcome::kNothing) continue;
          if (outcome == Outcome::kMove) found.push_back(m);
          EXPECT_EQ(t_.load(saved), 0);
        }
      }
    }
    return found;
  }

  // The cards the search offers, each tapped with one-touch play (which
  // takes it where it goes), and a tap on the stock.
  std::vector<PenMove> offered() {
    CAppGame& game = *t_.game;
    game.findMoves();
    std::vector<const CAppCard*> cards(game.usefulMoves().begin(), game.usefulMoves().end());
    cards.insert(cards.end(), game.movableCards().begin(), game.movableCards().end());
    position_ = Position{describePiles(game), unordered(game)};
    const std::vector<uint8_t> saved = t_.save();
    std::vector<PenMove> found;
    for (int p = 0; p < game.pileCount(); ++p) {
      const CAppCardPile& pile = t_.pile(p);
      for (int depth = 0; depth < std::max(1, pile.count()); ++depth) {
        const CAppCard* card = pile.cardFromTop(depth);
        if (pile.kind() == kPileStock ? depth > 0 : !holds(cards, card)) continue;
        PenMove m{p, depth};
        if (playFromPosition(m) == Outcome::kNothing) continue;
        found.push_back(m);
        EXPECT_EQ(t_.load(saved), 0);
      }
    }
    return found;
  }

 private:
  // The table before the move tried: as it lies, and with each pile sorted.
  struct Position {
    std::string table, sorted;
  };

  Outcome playFromPosition(PenMove& m) {
    CAppGame& game = *t_.game;
    const size_t before = game.state().undoSize();
    const CAppCardPile& source = t_.pile(m.pile);
    const int count = source.count();
    m.card = source.cardFromTop(m.depth);
    int32_t x = 0, y = 0;
    pressPoint(m, x, y);
    setOneTouch(m.target < 0);
    game.onPenDown(x, y);
    if (game.inHand().count() > 0) m.card = game.inHand().topCard();
    const bool whole = game.inHand().count() == count;
    if (m.target >= 0 && game.inHand().count() > 0) {
      // The carried block is laid over the target's top card.
      const int32_t grabX = x - game.inHand().x(), grabY = y - game.inHand().y();
      const CAppCardPile& target = t_.pile(m.target);
      const CAppCard* top = target.topCard();
      const int32_t px = (top ? top->x() : target.x()) + grabX, py = (top ? top->y() : target.y()) + grabY;
      game.onPenMove(px, py);
      game.onPenUp(px, py);
    } else {
      game.onPenUp(x, y);
    }
    game.returnCarriedCards();
    if (game.state().undoSize() == before) {
      EXPECT_EQ(describePiles(game), position_.table) << "a change with nothing recorded: " << describe(t_, m);
      return Outcome::kNothing;
    }
    std::string after = describePiles(game);
    if (after == position_.table) return Outcome::kEmptyEntry;
    const CAppCardPile* to = game.state().undoList().front().toPile;
    const bool shift = whole && to != &source && to->kind() == source.kind() && to->count() == count;
    const bool takenBack = source.kind() == kPileFoundation && to->kind() != kPileTableau;
    m.counted = !shift && !takenBack && unordered(game) != position_.sorted;
    m.after = std::move(after);
    m.progress = progress(game);
    return Outcome::kMove;
  }

  // Presses the card at the move's place: true when that alone made a move.
  // Else the move's card is the deepest card lifted (none: nothing lifts),
  // and targets the piles that take it: every drop asks its target this
  // first, so no other pile can take it (its own pile, where the rules let
  // a card go back under it, is tried by a tap: target -1).
  bool lift(PenMove& m, std::vector<int>& targets) {
    CAppGame& game = *t_.game;
    const size_t before = game.state().undoSize();
    m.card = t_.pile(m.pile).cardFromTop(m.depth);
    setOneTouch(false);
    int32_t x = 0, y = 0;
    pressPoint(m, x, y);
    game.onPenDown(x, y);
    if (game.state().undoSize() != before) return true;
    m.card = game.inHand().count() > 0 ? game.inHand().topCard() : nullptr;
    for (int target = 0; m.card && target < game.pileCount(); ++target) {
      if (t_.pile(target).canAccept(game.inHand().topCard())) targets.push_back(target == m.pile ? -1 : target);
    }
    game.returnCarriedCards();
    return false;
  }
  // On the move's card, or on its pile's place when the pile is empty.
  void pressPoint(const PenMove& m, int32_t& x, int32_t& y) const {
    const CAppCardPile& pile = t_.pile(m.pile);
    x = (m.card ? m.card->x() : pile.x()) + 2;
    y = (m.card ? m.card->y() : pile.y()) + 2;
  }
  void noteAfter(PenMove& m) const {
    m.after = describePiles(*t_.game);
    m.progress = progress(*t_.game);
  }
  void setOneTouch(bool on) {
    t_.services.settings().options[t_.game->type() - 1][kOptionOneTouch] = on ? 1 : 0;
  }
  Table& t_;
  Position position_;
};

// A card the search found in the stock, or in the waste below its top: it
// plays once the stock has turned it up.
bool walked(const CAppGame& game, const CAppCard* card) {
  for (int p = 0; p < game.pileCount(); ++p) {
    const CAppCardPile& pile = *game.pile(p);
    if (pile.depthOf(card) < 0) continue;
    return pile.kind() == kPileStock || (pile.kind() == kPileWaste && pile.topCard() != card);
  }
  return false;
}

// The search's answer against the real moves of the table as it lies, both
// ways (every: real holds every move, not only those of the search's cards).
// The hints are the useful moves and the stock's top card.
void expectSearchMatches(Table& t, const std::vector<PenMove>& real, bool every = true) {
  CAppGame& game = *t.game;
  const int count = game.findMoves();
  const std::vector<CAppCard*> movable = game.movableCards(), useful = game.usefulMoves();
  const bool full = movable.size() >= CAppGame::kMaxCandidates || useful.size() >= CAppGame::kMaxCandidates;
  std::vector<const CAppCard*> moved;
  bool stockActs = false, progress = false;
  for (const PenMove& m : real) {
    const CAppCardPile& pile = t.pile(m.pile);
    const CAppCard* card = m.card;
    moved.push_back(card);
    progress = progress || m.counted;
    if (pile.kind() == kPileStock) {
      // A tap on the stock deals or turns it: the search counts the stock.
      stockActs = true;
      EXPECT_GT(count, 0) << describe(t, m);
      continue;
    }
    if (every && !full && m.counted) {
      EXPECT_TRUE(holds(movable, card) || holds(useful, card)) << "the search misses " << describe(t, m);
    }
  }
  // The other way: what the search counts, the pen can do.
  if (count > 0) {
    EXPECT_TRUE(progress) << "the search counts " << count << " moves where the pen makes none\n"
                          << describePiles(game);
  }
  for (const CAppCard* card : useful) {
    if (walked(game, card)) {
      EXPECT_TRUE(stockActs) << "card " << int(card->rank()) << "." << card->suit()
                             << " offered from a stock that cannot turn\n"
                             << describePiles(game);
      continue;
    }
    EXPECT_TRUE(holds(moved, card)) << "card " << int(card->rank()) << "." << card->suit()
                                    << " offered but cannot move\n"
                                    << describePiles(game);
  }
}

// A game with its rules: the defaults, or options a player can choose.
struct SearchCase {
  const char* name;
  int32_t type;
  void (*rules)(AppGameSettings&);
};

constexpr SearchCase kSearchCases[] = {
    {"Klondike", kGameKlondike, nullptr},
    {"Freecell", kGameFreecell, nullptr},
    {"Spider", kGameSpider, nullptr},
    {"Calc", kGameCalc, nullptr},
    {"Golf", kGameGolf, nullptr},
    {"Idiot", kGameIdiot, nullptr},
    {"Canfield", kGameCanfield, nullptr},
    {"Clock", kGameClock, nullptr},
    {"FourCorners", kGameFourCorners, nullptr},
    {"Yukon", kGameYukon, nullptr},
    {"Sultan", kGameSultan, nullptr},
    {"Pyramid", kGamePyramid, nullptr},
    {"ClockInRows", kGameClock, [](AppGameSettings& s) { s.clockFace = 0; }},
    {"PyramidPairCoveredStockUp", kGamePyramid,
     [](AppGameSettings& s) {
       s.pyramidPairCovered = 1;
       s.pyramidStockFaceUp = 1;
     }},
};

// Deals 1 and 2 of each game, and at each of up to 12 positions reached by
// real moves chosen at random, the search agrees with the moves tried.
TEST(MoveSearch, TheSearchKnowsEveryMoveThePenCanMake) {
  for (const SearchCase& c : kSearchCases) {
    std::mt19937 random(static_cast<uint32_t>(c.type));
    for (uint32_t deal = 1; deal <= 2; ++deal) {
      Table t(c.type, deal);
      if (c.rules) {
        c.rules(t.services.settings());
        t.services.settings().rebuildFlag = 1;
        t.game->newGame(false);
      }
      RealMoves moves(t);
      for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(std::string(c.name) + " deal " + std::to_string(deal) + " step " + std::to_string(step));
        std::vector<PenMove> real = moves.all();
        expectSearchMatches(t, real);
        if (real.empty() || testing::Test::HasFailure()) break;
        ASSERT_EQ(moves.play(real[random() % real.size()]), Outcome::kMove);
      }
    }
  }
}

// Plays a deal to its end: at each position every card the search offers is
// tapped with one-touch play (each must really move: the other way), and of
// the moves that lead to a table not seen before the one that gets furthest
// on is played (ties drawn at random). The end is a won game, no move left,
// no move to a new table (a stock that turns for ever), or 40 moves that get
// no further on than the table before them (cards shifted to and fro for
// ever). At every 16th
// position and at the end every move the pen can make is tried, and the
// search must know each. A game with no move left must be over.
void playToTheEnd(const SearchCase& c, uint32_t deal) {
  constexpr int kEveryMoveTried = 16, kIdleMoves = 40;
  Table t(c.type, deal);
  if (c.rules) {
    c.rules(t.services.settings());
    t.services.settings().rebuildFlag = 1;
    t.game->newGame(false);
  }
  CAppGame& game = *t.game;
  RealMoves moves(t);
  std::mt19937 random(deal);
  std::unordered_set<std::string> seen{describePiles(game)};
  bool every = true;
  int furthest = progress(game), idle = 0;
  for (int step = 0; step == 0 || !game.isFinished(); ++step) {
    SCOPED_TRACE(std::string(c.name) + " deal " + std::to_string(deal) + " move " + std::to_string(step));
    every = every || step % kEveryMoveTried == 0 || idle == kIdleMoves;
    const std::vector<PenMove> real = every ? moves.all() : moves.offered();
    expectSearchMatches(t, real, every);
    if (testing::Test::HasFailure()) return;
    std::vector<const PenMove*> best;
    for (const PenMove& m : real) {
      if (!m.counted || seen.count(m.after) > 0) continue;
      if (!best.empty() && m.progress < best.front()->progress) continue;
      if (!best.empty() && m.progress > best.front()->progress) best.clear();
      best.push_back(&m);
    }
    if (best.empty() && !every) {
      every = true;  // the end, or a move the search does not offer: try them all
      continue;
    }
    if (idle == kIdleMoves) return;
    if (best.empty()) {
      // No move that counts is left: the game is over unless the stock
      // still turns (round and round).
      const bool stuck = std::none_of(real.begin(), real.end(), [](const PenMove& m) { return m.counted; });
      EXPECT_FALSE(stuck) << "no move left, but the game goes on\n" << describePiles(game);
      return;
    }
    every = false;
    PenMove m = *best[random() % best.size()];
    idle = m.progress > furthest ? 0 : idle + 1;
    furthest = std::max(furthest, m.progress);
    seen.insert(m.after);
    t.services.forms.clear();
    ASSERT_EQ(moves.play(m), Outcome::kMove) << describe(t, m);
    ASSERT_EQ(describePiles(game), m.after) << "the move played again left another table";
  }
  // Over: won, or lost with the game-over form open once.
  if (!game.isWon()) {
    EXPECT_EQ(std::count(t.services.forms.begin(), t.services.forms.end(), kFormGameOver), 1)
        << c.name << " deal " << deal << "\n" << describePiles(game);
    EXPECT_EQ(game.findMoves(), 0);
  }
}

class MoveSearchToTheEnd : public testing::TestWithParam<SearchCase> {};

// A few deals of each game (one of the two slowest); with
// PELLWYN_SEARCH_DEALS=N set, N deals of each game and a fifth of that of each
// set of other rules (the long run: under the sanitizers N=50 takes about two
// minutes of one processor for Spider and as much for Sultan, seconds for the
// others; a build without them plays N=500 in about two minutes in all).
TEST_P(MoveSearchToTheEnd, TheSearchAndThePenAgreeBothWaysUpToTheEnd) {
  const SearchCase& c = GetParam();
  const char* asked = std::getenv("PELLWYN_SEARCH_DEALS");
  const uint32_t slow = c.type == kGameSpider || c.type == kGameSultan ? 1 : 4;
  uint32_t deals = asked ? static_cast<uint32_t>(std::strtoul(asked, nullptr, 10)) : slow;
  if (c.rules) deals = std::max(1U, deals / 5);
  for (uint32_t deal = 1; deal <= deals && !HasFailure(); ++deal) playToTheEnd(c, deal);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, MoveSearchToTheEnd, testing::ValuesIn(kSearchCases),
                         [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

bool offers(CAppGame& game, const CAppCard* card) {
  game.findMoves();
  return holds(game.usefulMoves(), card) || holds(game.movableCards(), card);
}

// Clock deal 3 has a king on top of the centre pile: it goes under that pile
// and turns the pile's next card, so the game is not over at the deal.
TEST(MoveSearch, AClockKingOnTheCentrePileIsAMove) {
  Table t(kGameClock, 3);
  CAppCardPile& centre = t.pile(12);
  CAppCard* king = centre.topCard();
  ASSERT_EQ(king->rank(), 13);
  EXPECT_TRUE(offers(*t.game, king));
  EXPECT_GT(t.game->movesFound(), 0);
  EXPECT_FALSE(t.game->isFinished());
  EXPECT_TRUE(t.services.forms.empty());
  t.tap(12);
  EXPECT_EQ(centre.bottomCard(), king);
  EXPECT_TRUE(centre.topCard()->isFaceUp());
}

// A king put under a centre pile of face-up kings turns no card: the table
// stays as it was, and the search does not count it.
TEST(MoveSearch, AClockKingThatTurnsNoCardIsNoMove) {
  Table t(kGameClock, 3);
  CAppGame& game = *t.game;
  game.setBusy(true);
  std::vector<CAppCard*> kings, others;
  for (int p = 0; p < game.pileCount(); ++p) {
    while (CAppCard* c = t.pile(p).removeTopCard()) (c->rank() == 13 ? kings : others).push_back(c);
  }
  for (size_t i = 0; i < others.size(); ++i) t.pile(static_cast<int>(i % 12)).addCard(others[i]);
  for (size_t i = 0; i < kings.size(); ++i) t.pile(i < 3 ? 12 : 0).addCard(kings[i]);
  for (CAppCard* king : kings) king->turnFaceUp();
  game.setBusy(false);
  ASSERT_EQ(t.pile(12).count(), 3);
  EXPECT_FALSE(offers(game, t.pile(12).topCard()));
  EXPECT_EQ(t.pile(12).topCard()->rank(), 13);
}

// Sultan without refills: a waste card may go to an emptied reserve (a
// reserve's card going there would only change its place).
TEST(MoveSearch, ASultanWasteCardMayGoToAnEmptiedReserve) {
  Table t(kGameSultan, 1);
  t.services.settings().sultanReserveRefill = 0;
  t.services.settings().rebuildFlag = 1;
  t.game->newGame(false);
  CAppGame& game = *t.game;
  CAppCardPile& waste = *game.firstPile(kPileWaste);
  // A reserve's card no foundation takes is laid on the waste.
  CAppCardPile* emptied = nullptr;
  for (int i = 0; i < game.kindCount(kPileReserve) && !emptied; ++i) {
    CAppCardPile* r = game.pileOf(kPileReserve, i);
    if (!game.foundationAccepts(r->topCard())) emptied = r;
  }
  ASSERT_NE(emptied, nullptr);
  CAppCard* card = emptied->removeTopCard();
  waste.addCard(card);
  EXPECT_TRUE(offers(game, card));
  for (int i = 0; i < game.kindCount(kPileReserve); ++i) {
    CAppCard* other = game.pileOf(kPileReserve, i)->topCard();
    if (other && !game.foundationAccepts(other)) {
      EXPECT_FALSE(offers(game, other));
    }
  }
  game.onPenDown(card->x() + 2, card->y() + 2);
  game.onPenMove(emptied->x() + 2, emptied->y() + 2);
  game.onPenUp(emptied->x() + 2, emptied->y() + 2);
  EXPECT_EQ(emptied->topCard(), card);
}

}  // namespace

// Clock played card by card as its rules go, each turned card put under the
// pile of its hour (a king under the centre pile): a deal that runs out ends
// there, with "No moves left" once and no move counted; deal 28 runs out at
// its 15th move, deal 3 at its 40th with the four kings on the centre pile.
TEST(MoveSearch, ClockDealsPlayedByTheRulesEndWhereTheyRunOut) {
  struct ClockEnd {
    uint32_t deal;
    int moves;
  };
  for (const ClockEnd& c : {ClockEnd{28, 15}, ClockEnd{3, 40}}) {
    SCOPED_TRACE("deal " + std::to_string(c.deal));
    Table t(kGameClock, c.deal);
    CAppGame& game = *t.game;
    RealMoves moves(t);
    int played = 0;
    while (!game.isFinished() && played < 60) {
      std::vector<PenMove> real = moves.all();
      auto counted = std::find_if(real.begin(), real.end(), [](const PenMove& m) { return m.counted; });
      ASSERT_NE(counted, real.end()) << "no move left, but the game goes on\n" << describePiles(game);
      t.services.forms.clear();  // the moves tried may have ended the game on the way
      ASSERT_EQ(moves.play(*counted), Outcome::kMove) << describe(t, *counted);
      ++played;
    }
    EXPECT_EQ(played, c.moves);
    EXPECT_FALSE(game.isWon());
    EXPECT_EQ(game.findMoves(), 0);
    EXPECT_EQ(std::count(t.services.forms.begin(), t.services.forms.end(), kFormGameOver), 1) << describePiles(game);
    if (c.deal == 3) {
      const CAppCardPile& centre = t.pile(12);
      int kings = 0;
      for (int i = 0; i < centre.count(); ++i) kings += centre.cardFromBottom(i)->rank() == 13 ? 1 : 0;
      EXPECT_EQ(kings, 4);
    }
  }
}
