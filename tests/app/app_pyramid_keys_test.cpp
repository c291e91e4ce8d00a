// Pyramid played through the keypad alone on the portrait and the landscape
// screen: every card of every row, the last of each row among them, is
// reached with the arrows and played with Select.
#include <string>

#include "app_card.h"
#include "app_card_pile.h"
#include "app_form_game.h"
#include "app_game.h"
#include "app_installed_fixture.h"
#include "app_keypad_walk.h"
#include "qzf_events.h"
#include "wince/host/clock.h"

namespace {

class PyramidKeypadTest : public InstalledAppTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) useLandscape();
    InstalledAppTest::SetUp();
  }
  // Frames a second apart until every card in flight has landed.
  void fly(CAppGame& game) {
    for (int i = 0; i < 60 && (i < 2 || game.animatingCount() > 0); ++i) {
      wince::advanceClock(1000);
      frames(1);
    }
  }
};

// From the bottom row up, each card in turn is made a king, which Select
// plays alone: the rows above are freed one by one.
TEST_P(PyramidKeypadTest, EveryCardOfEveryRowIsReachedAndPlayedByKeys) {
  startWithPlayer();
  CAppGameForm* form = startGame(kGamePyramid, false);
  ASSERT_NE(form, nullptr);
  CAppGame& game = *form->game();
  fly(game);
  ASSERT_FALSE(game.isDealPending());
  const int discarded = game.firstPile(kPileFoundation)->count();
  int played = 0;
  for (int row = 6; row >= 0; --row) {
    for (int place = 0; place <= row; ++place) {
      SCOPED_TRACE("row " + std::to_string(row) + ", card " + std::to_string(place));
      CAppCardPile& pile = *game.pileOf(kPileReserve, row * (row + 1) / 2 + place);
      ASSERT_EQ(pile.count(), 1);
      CAppCard& card = *pile.topCard();
      card.setup(card.suit(), 13, card.isLarge());
      ASSERT_TRUE(keypad_walk::focusOn(*form, pile.index(), -1)) << "the arrows do not reach it";
      keypad_walk::press(*form, kQZFKeyReturn);
      fly(game);
      EXPECT_TRUE(pile.empty()) << "Select did not play it";
      EXPECT_EQ(game.firstPile(kPileFoundation)->count(), discarded + ++played);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PyramidKeypadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Landscape" : "Portrait"; });

}  // namespace
