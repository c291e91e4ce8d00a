// The move search against moves tried for real: over deals of every game
// and the positions a few moves into them, every move the pen can really
// make is one the search knows of (so no game is called lost while a move is
// open), and every card the search offers as a useful move can really move.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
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
  int pile = 0, depth = 0, target = -1;
  const CAppCard* card = nullptr;
  // Whether the search must know the move. It need not where the rules
  // leave a move out: a whole pile taken to an empty pile of the same kind,
  // or a Clock card put under its own pile that turns no card (the table is
  // the same but for places and order), a card taken back from a foundation
  // to anything but a column.
  bool counted = true;
};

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
  return "card " + std::to_string(card->rank()) + "." + std::to_string(card->suit()) + " of pile " +
         std::to_string(m.pile) + (m.target < 0 ? " tapped" : " onto pile " + std::to_string(m.target)) + "\n" +
         describePiles(*t.game);
}

class RealMoves {
 public:
  explicit RealMoves(Table& t) : t_(t) {}

  // Plays the move.
  Outcome play(PenMove& m) {
    CAppGame& game = *t_.game;
    const size_t before = game.state().undoSize();
    const std::string table = describePiles(game), sorted = unordered(game);
    const CAppCardPile& source = t_.pile(m.pile);
    const int count = source.count();
    m.card = source.cardFromTop(m.depth);
    const int32_t x = m.card->x() + 2, y = m.card->y() + 2;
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
      EXPECT_EQ(describePiles(game), table) << "a change with nothing recorded: " << describe(t_, m);
      return Outcome::kNothing;
    }
    if (describePiles(game) == table) return Outcome::kEmptyEntry;
    const CAppCardPile* to = game.state().undoList().front().toPile;
    const bool shift = whole && to != &source && to->kind() == source.kind() && to->count() == count;
    const bool takenBack = source.kind() == kPileFoundation && to->kind() != kPileTableau;
    m.counted = !shift && !takenBack && unordered(game) != sorted;
    return Outcome::kMove;
  }

  // Every move that changes the table, each tried from the same position: a
  // press that plays by itself (a turn, a deal, a Pyramid king), else the
  // lifted cards onto each pile that takes them (a card lifted from several
  // depths of a pile is tried once).
  std::vector<PenMove> all() {
    const std::vector<uint8_t> saved = t_.save();
    std::vector<PenMove> found;
    std::vector<const CAppCard*> lifted;
    for (int p = 0; p < t_.game->pileCount(); ++p) {
      for (int depth = 0; depth < t_.pile(p).count(); ++depth) {
        const CAppCard* card = t_.pile(p).cardFromTop(depth);
        // Only a column lifts from below its top card.
        if (depth > 0 && (!card->isFaceUp() || t_.pile(p).kind() != kPileTableau)) break;
        PenMove press{p, depth};
        std::vector<int> targets;
        if (lift(press, targets)) {
          found.push_back(press);
          EXPECT_EQ(t_.load(saved), 0);
          continue;
        }
        if (!press.card || std::find(lifted.begin(), lifted.end(), press.card) != lifted.end()) continue;
        lifted.push_back(press.card);
        for (const int target : targets) {
          PenMove m{p, depth, target};
          const Outcome outcome = play(m);
          if (outcome == Outcome::kNothing) continue;
          if (outcome == Outcome::kMove) found.push_back(m);
          EXPECT_EQ(t_.load(saved), 0);
        }
      }
    }
    return found;
  }

 private:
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
    game.onPenDown(m.card->x() + 2, m.card->y() + 2);
    if (game.state().undoSize() != before) return true;
    m.card = game.inHand().count() > 0 ? game.inHand().topCard() : nullptr;
    for (int target = 0; m.card && target < game.pileCount(); ++target) {
      if (t_.pile(target).canAccept(game.inHand().topCard())) targets.push_back(target == m.pile ? -1 : target);
    }
    game.returnCarriedCards();
    return false;
  }
  void setOneTouch(bool on) {
    t_.services.settings().options[t_.game->type() - 1][kOptionOneTouch] = on ? 1 : 0;
  }
  Table& t_;
};

bool holds(const std::vector<CAppCard*>& cards, const CAppCard* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The search's answer against the real moves of the table as it lies.
void expectSearchMatches(Table& t, const std::vector<PenMove>& real) {
  CAppGame& game = *t.game;
  const int count = game.findMoves();
  const std::vector<CAppCard*> movable = game.movableCards(), useful = game.usefulMoves();
  const bool full = movable.size() >= CAppGame::kMaxCandidates || useful.size() >= CAppGame::kMaxCandidates;
  std::vector<const CAppCard*> moved;
  for (const PenMove& m : real) {
    const CAppCardPile& pile = t.pile(m.pile);
    const CAppCard* card = m.card;
    moved.push_back(card);
    if (pile.kind() == kPileStock) {
      // A tap on the stock deals or turns it: the search counts the stock.
      EXPECT_GT(count, 0) << describe(t, m);
      continue;
    }
    if (!full && m.counted) {
      EXPECT_TRUE(holds(movable, card) || holds(useful, card)) << "the search misses " << describe(t, m);
    }
  }
  // A useful card of the table (not one the stock or the waste walk would
  // bring up) really moves.
  for (const CAppCard* card : useful) {
    bool reachable = false;
    for (int p = 0; p < game.pileCount(); ++p) {
      const CAppCardPile& pile = *game.pile(p);
      const bool walked = pile.kind() == kPileStock || (pile.kind() == kPileWaste && pile.topCard() != card);
      if (!walked && pile.depthOf(card) >= 0) reachable = true;
    }
    if (!reachable) continue;
    EXPECT_NE(std::find(moved.begin(), moved.end(), card), moved.end())
        << "card " << int(card->rank()) << "." << card->suit() << " offered but cannot move\n"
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
