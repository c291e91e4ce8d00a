// Clock: a card laid under its hour's pile turns that pile's top when it lies
// face down, else the face-down top of the first pile after it. In a game
// dealt and played the hour's top is always face down when its card comes; a
// kept game (or a table turned by hand) can hold one face up, and then the
// turn goes on to the later piles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app_game_state.h"
#include "app_game_text.h"
#include "game_fixture.h"

namespace {

using game_test::Table;

// Every reserve pile's cards from the bottom: id and face.
using Piles = std::vector<std::vector<std::pair<int, bool>>>;

Piles piles(const Table& t) {
  Piles out;
  for (int i = 0; i < t.game->kindCount(kPileReserve); ++i) {
    const CAppCardPile& p = *t.game->pileOf(kPileReserve, i);
    out.emplace_back();
    for (int k = 0; k < p.count(); ++k) out.back().emplace_back(p.cardFromBottom(k)->id(), p.cardFromBottom(k)->isFaceUp());
  }
  return out;
}

// The model of laying the top card of `source` under the pile `hour`: the
// card moves, and the hour's top turns when face down, else the first later
// face-down top. The index of the pile whose top turned; -1 none.
int layUnder(Piles& model, int source, int hour) {
  const std::pair<int, bool> card = model[source].back();
  model[source].pop_back();
  model[hour].insert(model[hour].begin(), card);
  for (int i = hour; i < static_cast<int>(model.size()); ++i) {
    if (!model[i].empty() && !model[i].back().second) {
      model[i].back().second = true;
      return i;
    }
  }
  return -1;
}

// The centre's first card goes to its hour, whose top (and the next pile's
// top, when `twoUp`) was turned face up by hand: the first face-down top
// after them turns, and one undo takes the move and the turn back.
TEST(ClockTurn, ACardUnderAFaceUpTopTurnsTheFirstFaceDownTopOfTheLaterPiles) {
  int checked = 0;
  for (uint32_t deal = 1; deal <= 12; ++deal) {
    for (bool twoUp : {false, true}) {
      SCOPED_TRACE(testing::Message() << "deal " << deal << (twoUp ? ", two tops up" : ""));
      Table t(kGameClock, deal);
      const int centre = t.game->kindCount(kPileReserve) - 1;
      CAppCard* card = t.game->pileOf(kPileReserve, centre)->topCard();
      ASSERT_TRUE(card->isFaceUp());
      const int hour = card->rank() - 1;
      if (hour + 2 >= centre) continue;
      CAppCardPile& target = *t.game->pileOf(kPileReserve, hour);
      target.topCard()->flipUp();
      if (twoUp) t.game->pileOf(kPileReserve, hour + 1)->topCard()->flipUp();
      const Piles arranged = piles(t);
      Piles model = arranged;
      ASSERT_EQ(layUnder(model, centre, hour), hour + (twoUp ? 2 : 1));
      const std::string before = describePiles(*t.game);
      t.game->onPenDown(card->x() + 2, card->y() + 2);
      t.game->onPenMove(target.x() + 2, target.y() + 2);
      t.game->onPenUp(target.x() + 2, target.y() + 2);
      ASSERT_EQ(piles(t), model) << before;
      t.game->state().undo();
      EXPECT_EQ(piles(t), arranged) << "the undo left the turned card up";
      ++checked;
    }
  }
  EXPECT_GE(checked, 6);
}

}  // namespace
