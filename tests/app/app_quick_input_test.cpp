// Input at a player's pace, on the play screen: a second tap (a mouse's
// double click) or quick Selects while the cards of the move before still
// fly or turn, a second move made before the first has landed, a hint asked
// for then. Whatever comes while cards move, the table ends as a slow
// player's would, read from the dumped table: every card once, the card a
// move uncovered face up and playable, undo back to the deal gives the deal
// exactly, redo gives the play back, and the game kept over a restart
// comes back with nothing recorded twice.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app_card.h"
#include "app_card_pile.h"
#include "app_fixture.h"
#include "app_form_game.h"
#include "app_game.h"
#include "app_game_state.h"
#include "app_hints.h"
#include "app_in_hand_pile.h"
#include "app_keypad_walk.h"
#include "wince/host/clock.h"

namespace {

// A move that uncovers a face-down card: the face-up cards of a column
// (from the card at depth up) go to the target pile.
struct Uncovering {
  int from = -1, depth = 0, to = -1;
  int uncovered = -1;  // the id of the card it uncovers; -1: no such move
};

// The first such move of the table whose piles are not among the piles
// named (a column and a target each); none when there is none.
Uncovering findUncovering(const CAppGame& game, const std::vector<int>& taken = {}) {
  const auto isTaken = [&](int pile) { return std::find(taken.begin(), taken.end(), pile) != taken.end(); };
  for (int i = 0; i < game.kindCount(kPileTableau); ++i) {
    const CAppCardPile& column = *game.pileOf(kPileTableau, i);
    if (isTaken(column.index())) continue;
    int depth = 0;
    while (depth + 1 < column.count() && column.cardFromTop(depth + 1)->isFaceUp()) ++depth;
    if (depth + 1 >= column.count()) continue;
    CAppCard* base = column.cardFromTop(depth);
    for (int k = 0; k < game.pileCount(); ++k) {
      CAppCardPile& target = *game.pile(k);
      const bool takes = target.kind() == kPileTableau || target.kind() == kPileFoundation;
      if (k != column.index() && !isTaken(k) && takes && !target.empty() && target.canAccept(base)) {
        return {column.index(), depth, k, column.cardFromTop(depth + 1)->id()};
      }
    }
  }
  return {};
}

// The first deal from 1 on whose dealt table (played still) the test
// accepts; 0 when none does.
template <typename Accept>
uint32_t firstDeal(int32_t type, Accept accept) {
  for (uint32_t deal = 1; deal <= 200; ++deal) {
    CAppPlainGameServices services;
    services.stillPlay();
    services.settings().dealNumber[type - 1] = deal;
    CAppGame game(nullptr, &services);
    if (game.init(type) != 0) return 0;
    if (accept(game)) return deal;
  }
  return 0;
}

// A deal with moves that uncover a card on as many columns, each with piles
// of its own.
uint32_t dealWithUncoverings(int32_t type, int moves) {
  return firstDeal(type, [moves](const CAppGame& game) {
    std::vector<int> taken;
    int found = 0;
    for (Uncovering m = findUncovering(game); m.uncovered >= 0 && found < moves; m = findUncovering(game, taken)) {
      taken.insert(taken.end(), {m.from, m.to});
      ++found;
    }
    return found == moves;
  });
}

// A move of a column's top card that uncovers a face-down ace lying on
// another face-down card (the card the ace uncovers when it goes up by
// itself is the one named).
Uncovering findAceUnderTop(const CAppGame& game) {
  const Uncovering move = findUncovering(game);
  if (move.uncovered < 0 || move.depth != 0) return {};
  const CAppCardPile& column = *game.pile(move.from);
  const CAppCard* ace = column.cardFromTop(1);
  const CAppCard* under = column.cardFromTop(2);
  if (ace->rank() != 1 || !under || under->isFaceUp()) return {};
  return {move.from, 0, move.to, under->id()};
}

class QuickInputTest : public AppTest {
 protected:
  // The deal on the play screen for a new player who has seen the tour and
  // the rules, its deal animation run out.
  void deal(uint32_t type, uint32_t number, bool oneTouch) {
    if (!app_) begin();
    app_->getSettings()->dealNumber[type - 1] = number;
    form_ = startGame(type, oneTouch);
    ASSERT_NE(form_, nullptr);
    settleDown();
    ASSERT_FALSE(game().isDealPending());
    dealt_ = table();
  }
  // The application started with a player.
  void begin() {
    start();
    createPlayer(u"Ann");
  }
  CAppGame& game() const { return *form_->game(); }
  void press(int32_t code) const { keypad_walk::press(*form_, code); }
  void character(char c) const { form_->onKey(QZFKeyEvent::character(c)); }
  void pen(int type, int x, int y) const { form_->onPen(QZFPenEvent::make(type, x, y)); }
  void tap(int x, int y) const {
    pen(1, x, y);
    pen(0, x, y);
  }
  // Time passes in frames of a fiftieth of a second, as on the device.
  void pause(int ms) {
    for (int t = 0; t < ms; t += 20) {
      wince::advanceClock(20);
      frames(1);
    }
  }
  // Time passes until no card moves.
  void settleDown() {
    for (int i = 0; i < 300 && (i < 2 || game().animatingCount() > 0); ++i) pause(100);
  }
  // The table as the state dump shows it: one line a pile.
  std::string table() const {
    std::string dump;
    form_->describe(dump);
    std::istringstream lines(dump);
    std::string line, piles;
    while (std::getline(lines, line)) {
      if (line.rfind("game.pile=", 0) == 0) piles += line + "\n";
    }
    return piles;
  }
  // The cards of a dumped table as rank.suit, sorted (face left out).
  static std::vector<std::string> cardsOf(const std::string& piles) {
    std::vector<std::string> cards;
    std::istringstream words(piles);
    std::string w;
    while (words >> w) {
      if (w.find('.') != std::string::npos && w.rfind("game.", 0) != 0) cards.push_back(w.substr(0, w.size() - 1));
    }
    std::sort(cards.begin(), cards.end());
    return cards;
  }
  // Where a tap lands on the card at depth of the pile.
  void pointAt(const Uncovering& move, int& x, int& y) const {
    const CAppCard* card = game().pile(move.from)->cardFromTop(move.depth);
    x = card->x() + 4;
    y = card->y() + 4;
  }
  // The checks of a still table after quick input: every card once, the
  // uncovered card face up where it lay, not moving, and lifted by a touch;
  // undo all the way gives the deal, redo all the way the play again; the
  // game kept over a restart comes back the same, with nothing recorded again.
  void expectSoundTable(const Uncovering& move) {
    settleDown();
    const std::string now = table();
    EXPECT_EQ(cardsOf(now), cardsOf(dealt_));
    EXPECT_EQ(static_cast<int>(cardsOf(now).size()), game().cardCount());
    const CAppCard* uncovered = game().card(move.uncovered);
    ASSERT_NE(uncovered, nullptr);
    EXPECT_TRUE(uncovered->isFaceUp()) << now;
    EXPECT_FALSE(uncovered->isMoving());
    if (game().pile(move.from)->topCard() == uncovered) {
      pen(1, uncovered->x() + 4, uncovered->y() + 4);
      EXPECT_EQ(game().inHand().count(), 1) << "the uncovered card does not lift\n" << now;
      game().returnCarriedCards();
      pen(0, 0, 0);
    }
    settleDown();
    const std::string played = table();
    const size_t undo = game().state().undoSize();
    for (int i = 0; i < 40 && game().state().undoSize() > 0; ++i) character('u');
    settleDown();
    EXPECT_EQ(table(), dealt_) << "undo all the way does not give the deal";
    for (int i = 0; i < 40 && game().state().redoSize() > 0; ++i) character('r');
    settleDown();
    EXPECT_EQ(table(), played) << "redo all the way does not give the play again";
    EXPECT_EQ(game().state().undoSize(), undo);
    stop();
    start();
    form_ = dynamic_cast<CAppGameForm*>(app_->getFormHandler()->findForm(kAppFormGame));
    ASSERT_NE(form_, nullptr);
    settleDown();
    EXPECT_EQ(table(), played) << "another table after the restart";
    EXPECT_EQ(game().state().undoSize(), undo) << "a move recorded again after the restart";
  }

  CAppGameForm* form_ = nullptr;
  std::string dealt_;
};

// What comes while the cards of a move that uncovers a card still fly.
enum class Pace {
  kDoubleTap,     // a second tap on the same place 150 ms after the first (one-touch play)
  kQuickSelects,  // the keypad walks back to the column and Select comes (one-touch play off)
  kSecondMove,    // a tap 150 ms later makes a move elsewhere (one-touch play)
  kRestart,       // the program stops at once and starts again (one-touch play)
  kAceGoesUp,     // two more taps on the column 150 ms apart while the ace the move
                  // uncovered goes up by itself, then a turn of the stock
                  // (automatic moves, one-touch play)
  kArrow,         // an arrow 20 ms after the tap, which lands the cards (one-touch play)
  kSelect,        // Select 20 ms after the tap, which lands the cards (one-touch play)
};

struct QuickCase {
  const char* name;
  int32_t type;
  Pace pace;
};

void PrintTo(const QuickCase& c, std::ostream* out) { *out << c.name; }

class QuickInputCaseTest : public QuickInputTest, public testing::WithParamInterface<QuickCase> {
 protected:
  void tapCard(const Uncovering& move) {
    int x = 0, y = 0;
    pointAt(move, x, y);
    tap(x, y);
    ASSERT_FALSE(game().pile(move.from)->topCard()->isFaceUp()) << "the tap made no move";
  }
};

TEST_P(QuickInputCaseTest, InputWhileTheCardsOfAMoveFlyLeavesASoundTable) {
  const QuickCase& c = GetParam();
  const bool aceGoesUp = c.pace == Pace::kAceGoesUp;
  const uint32_t number = aceGoesUp ? firstDeal(c.type, [](const CAppGame& g) { return findAceUnderTop(g).uncovered >= 0; })
                                    : dealWithUncoverings(c.type, c.pace == Pace::kSecondMove ? 2 : 1);
  ASSERT_NE(number, 0u);
  begin();
  app_->getSettings()->gameOptions[c.type - 1][kOptionAutoMoves] = aceGoesUp ? 1 : 0;
  deal(static_cast<uint32_t>(c.type), number, c.pace != Pace::kQuickSelects);
  const Uncovering move = aceGoesUp ? findAceUnderTop(game()) : findUncovering(game());
  ASSERT_GE(move.uncovered, 0);
  switch (c.pace) {
    case Pace::kDoubleTap:
    case Pace::kAceGoesUp: {
      int x = 0, y = 0;
      pointAt(move, x, y);
      tapCard(move);
      for (int again = 0; again < (aceGoesUp ? 2 : 1); ++again) {
        pause(150);
        tap(x, y);
      }
      if (aceGoesUp) {
        // A move after them: redo must bring it back too.
        settleDown();
        const CAppCardPile& stock = *game().firstPile(kPileStock);
        tap(stock.x() + 4, stock.y() + 4);
      }
      break;
    }
    case Pace::kQuickSelects:
      ASSERT_TRUE(keypad_walk::focusOn(*form_, move.from, move.depth));
      press(kQZFKeyReturn);
      ASSERT_TRUE(keypad_walk::focusOn(*form_, move.to, -1));
      press(kQZFKeyReturn);
      ASSERT_GT(game().animatingCount(), 0);
      ASSERT_TRUE(keypad_walk::focusOn(*form_, move.from, 0));
      press(kQZFKeyReturn);
      // The uncovered card is lifted; Select on its own column puts it back.
      EXPECT_EQ(game().inHand().count(), 1);
      press(kQZFKeyReturn);
      break;
    case Pace::kSecondMove: {
      const Uncovering second = findUncovering(game(), {move.from, move.to});
      ASSERT_GE(second.uncovered, 0);
      tapCard(move);
      pause(150);
      tapCard(second);
      settleDown();
      // One undo takes back the second move alone (the first keeps its card
      // turned), and redo brings it back.
      const std::string both = table();
      character('u');
      settleDown();
      EXPECT_TRUE(game().card(move.uncovered)->isFaceUp());
      EXPECT_FALSE(game().card(second.uncovered)->isFaceUp());
      character('r');
      settleDown();
      EXPECT_EQ(table(), both);
      break;
    }
    case Pace::kArrow:
    case Pace::kSelect:
      tapCard(move);
      pause(20);
      ASSERT_GT(game().animatingCount(), 0);
      press(c.pace == Pace::kArrow ? kQZFKeyDown : kQZFKeyReturn);
      EXPECT_EQ(game().animatingCount(), 0) << "the key left the cards of the move in flight";
      break;
    case Pace::kRestart:
      tapCard(move);
      pause(20);
      stop();
      start();
      form_ = dynamic_cast<CAppGameForm*>(app_->getFormHandler()->findForm(kAppFormGame));
      ASSERT_NE(form_, nullptr);
      break;
  }
  expectSoundTable(move);
}

INSTANTIATE_TEST_SUITE_P(
    ColumnsWithFaceDownCards, QuickInputCaseTest,
    testing::Values(QuickCase{"KlondikeDoubleTap", kGameKlondike, Pace::kDoubleTap},
                    QuickCase{"KlondikeQuickSelects", kGameKlondike, Pace::kQuickSelects},
                    QuickCase{"KlondikeSecondMove", kGameKlondike, Pace::kSecondMove},
                    QuickCase{"KlondikeRestart", kGameKlondike, Pace::kRestart},
                    QuickCase{"KlondikeAceGoesUp", kGameKlondike, Pace::kAceGoesUp},
                    QuickCase{"KlondikeArrow", kGameKlondike, Pace::kArrow},
                    QuickCase{"KlondikeSelect", kGameKlondike, Pace::kSelect},
                    QuickCase{"YukonDoubleTap", kGameYukon, Pace::kDoubleTap},
                    QuickCase{"YukonQuickSelects", kGameYukon, Pace::kQuickSelects},
                    QuickCase{"SpiderDoubleTap", kGameSpider, Pace::kDoubleTap},
                    QuickCase{"SpiderQuickSelects", kGameSpider, Pace::kQuickSelects},
                    QuickCase{"SpiderSecondMove", kGameSpider, Pace::kSecondMove}),
    [](const testing::TestParamInfo<QuickCase>& info) { return info.param.name; });

// With the automatic turn-over off, the player turns an uncovered card with
// a tap of their own, at any pace: it turns over and plays.
TEST_F(QuickInputTest, ATapTurnsTheUncoveredCardWithTheAutomaticTurnOff) {
  begin();
  app_->getSettings()->gameOptions[kGameKlondike - 1][kOptionAutoTurn] = 0;
  deal(kGameKlondike, dealWithUncoverings(kGameKlondike, 1), true);
  const Uncovering move = findUncovering(game());
  ASSERT_GE(move.uncovered, 0);
  int x = 0, y = 0;
  pointAt(move, x, y);
  tap(x, y);
  settleDown();
  const CAppCard* uncovered = game().card(move.uncovered);
  ASSERT_FALSE(uncovered->isFaceUp());
  tap(uncovered->x() + 4, uncovered->y() + 4);
  expectSoundTable(move);
}

// The hint key pressed while the cards of a move still fly marks a card that
// can move on the table as they will leave it (a game without a stock).
TEST_F(QuickInputTest, AHintAskedForWhileCardsFlyMarksACardThatCanMove) {
  deal(kGameFreecell, 1, true);
  const CAppHints& hints = game().hints();
  const int cell = game().firstIndex(kPileCell);
  ASSERT_TRUE(game().pile(cell)->empty());
  // A tap on the first column's card: one-touch sends it to a column or a cell.
  const CAppCard* top = game().pileOf(kPileTableau, 0)->topCard();
  tap(top->x() + 4, top->y() + 4);
  ASSERT_GT(game().animatingCount(), 0);
  character('h');
  ASSERT_TRUE(hints.isVisible());
  const bool small = game().definition().largeCards == 0;
  const int dx = game().services().value(small ? 79 : 81), dy = game().services().value(small ? 78 : 80);
  const CAppCard* marked = nullptr;
  for (int id = 0; id < game().cardCount() && !marked; ++id) {
    const CAppCard* c = game().card(id);
    if (c->x() + dx == hints.markerX() && c->y() - dy == hints.markerY()) marked = c;
  }
  ASSERT_NE(marked, nullptr);
  EXPECT_NE(std::find(game().usefulMoves().begin(), game().usefulMoves().end(), marked), game().usefulMoves().end());
}

}  // namespace
