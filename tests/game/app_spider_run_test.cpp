// Spider: a whole run sent to a foundation goes back to its column with one
// undo, card for card in its order, and comes back to the foundation with
// redo; the card its leaving uncovered turns with it and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_card.h"
#include "app_game_state.h"
#include "app_game_text.h"
#include "game_fixture.h"

namespace {

using game_test::Table;

// The cards of a pile from the bottom, each as id and face.
std::vector<std::pair<int, bool>> cardsOf(const CAppCardPile& pile) {
  std::vector<std::pair<int, bool>> cards;
  for (int k = 0; k < pile.count(); ++k) cards.emplace_back(pile.cardFromBottom(k)->id(), pile.cardFromBottom(k)->isFaceUp());
  return cards;
}

void drag(const Table& t, const CAppCard& card, const CAppCardPile& to) {
  const int32_t x = card.x() + 2, y = card.y() + 2;
  t.game->onPenDown(x, y);
  t.game->onPenMove(to.x() + 2, to.y() + 2);
  t.game->onPenUp(to.x() + 2, to.y() + 2);
}

// Every pile emptied; the first column holds a face-down card under the
// king to the two of a suit, the second column that suit's ace, and every
// other card lies face down in the stock.
struct RunTable {
  Table t{kGameSpider, 1};
  CAppCardPile& column = *t.game->pileOf(kPileTableau, 0);
  CAppCardPile& aceColumn = *t.game->pileOf(kPileTableau, 1);
  CAppCardPile& foundation = *t.game->pileOf(kPileFoundation, 0);
  CAppCard* under = nullptr;
  CAppCard* run[14] = {};  // by rank

  RunTable() {
    const int suit = t.game->card(0)->suit();
    for (int i = 0; i < t.game->pileCount(); ++i) t.pile(i).clear();
    for (int i = 0; i < t.game->cardCount(); ++i) {
      CAppCard* c = t.game->card(i);
      if (c->suit() == suit && !run[c->rank()]) {
        run[c->rank()] = c;
      } else if (!under) {
        under = c;
      } else {
        c->turnFaceDown();
        t.game->firstPile(kPileStock)->addCard(c);
      }
    }
    under->turnFaceDown();
    column.addCard(under);
    for (int rank = 13; rank >= 2; --rank) {
      run[rank]->turnFaceUp();
      column.addCard(run[rank]);
    }
    run[1]->turnFaceUp();
    aceColumn.addCard(run[1]);
  }
};

TEST(SpiderRun, AWholeRunOnAFoundationGoesBackWithOneUndoAndReturnsWithRedo) {
  RunTable r;
  drag(r.t, *r.run[1], r.column);
  ASSERT_EQ(r.column.count(), 14) << describePiles(*r.t.game);
  const auto built = cardsOf(r.column);
  const size_t moves = r.t.game->state().undoSize();
  drag(r.t, *r.run[13], r.foundation);
  ASSERT_EQ(r.foundation.count(), 13) << describePiles(*r.t.game);
  const auto sent = cardsOf(r.foundation);
  ASSERT_EQ(r.column.count(), 1);
  EXPECT_TRUE(r.under->isFaceUp()) << "the uncovered card did not turn";
  const auto after = cardsOf(r.column);

  r.t.game->state().undo();
  EXPECT_EQ(cardsOf(r.column), built) << describePiles(*r.t.game);
  EXPECT_EQ(r.foundation.count(), 0);
  EXPECT_EQ(r.t.game->state().undoSize(), moves);

  r.t.game->state().redo();
  EXPECT_EQ(cardsOf(r.foundation), sent) << describePiles(*r.t.game);
  EXPECT_EQ(cardsOf(r.column), after);
  EXPECT_EQ(r.t.game->state().redoSize(), 0u);
}

}  // namespace
