// The play screen as a player meets it: the game clock counts again once a
// form over it closes, the hint key marks a card that can move, Golf's
// columns stay in reach of the arrows after the stock was turned out with
// the stylus, a lost game asks once what comes next after a restart, and
// Pyramid's emptied places neither keep the focus nor hide the cards of the
// row above.
#include <algorithm>
#include <string>
#include <vector>

#include "app_card.h"
#include "app_card_pile.h"
#include "app_installed_fixture.h"
#include "app_form_game.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_game_state.h"
#include "app_hints.h"
#include "app_in_hand_pile.h"
#include "app_object_timer.h"
#include "app_profile.h"
#include "app_settings.h"
#include "qzf_graphics.h"
#include "qzf_menu.h"
#include "wince/host/clock.h"

namespace {

class PlayScreenTest : public InstalledAppTest {
 protected:
  // The game's deal on the play screen, its deal animation run out, for a
  // player who has seen the tour and the rules and holds every trophy.
  void deal(uint32_t type, uint32_t number, bool oneTouch = true) {
    startWithPlayer();
    app_->getSettings()->dealNumber[type - 1] = number;
    form_ = startGame(type, oneTouch);
    ASSERT_NE(form_, nullptr);
    ASSERT_EQ(game().dealNumber(), number);
    fly();
    ASSERT_FALSE(game().isDealPending());
  }
  CAppGame& game() const { return *form_->game(); }
  void press(int32_t code) const { form_->onKey(QZFKeyEvent::key(code)); }
  void tap(int x, int y) const {
    form_->onPen(QZFPenEvent::make(1, x, y));
    form_->onPen(QZFPenEvent::make(0, x, y));
  }
  void tapPile(int index) const {
    const CAppCardPile& p = *game().pile(index);
    const CAppCard* top = p.topCard();
    tap((top ? top->x() : p.x()) + 2, (top ? top->y() : p.y()) + 2);
  }
  // Taps the stock, each card let land, until it is empty.
  void tapStockOut() {
    const int stock = game().firstPile(kPileStock)->index();
    for (int taps = 0; taps < 60 && !game().pile(stock)->empty(); ++taps) {
      tapPile(stock);
      fly();
    }
  }
  // Frames a second apart until every card in flight has landed.
  void fly() {
    for (int i = 0; i < 60 && (i < 2 || game().animatingCount() > 0); ++i) {
      wince::advanceClock(1000);
      frames(1);
    }
  }
  // The whole screen, drawn afresh.
  std::vector<uint16_t> screen() const {
    app_->getGraphics()->invalidateAll();
    app_->drawFrame();
    std::vector<uint16_t> pixels;
    for (int y = 0; y < displayHeight_; ++y) {
      for (int x = 0; x < displayWidth_; ++x) pixels.push_back(screenPixel(x, y));
    }
    return pixels;
  }
  int pileHolding(const CAppCard* card) const {
    for (int i = 0; i < game().pileCount(); ++i) {
      if (game().pile(i)->depthOf(card) >= 0) return i;
    }
    return -1;
  }
  // Whether a pile other than the card's own (and the stock) takes it now.
  bool somePileTakes(CAppCard* card) const {
    const int home = pileHolding(card);
    for (int i = 0; i < game().pileCount(); ++i) {
      CAppCardPile& p = *game().pile(i);
      if (i != home && p.kind() != kPileStock && p.canAccept(card)) return true;
    }
    return false;
  }

  CAppGameForm* form_ = nullptr;
};

// A form over the play screen stops the game clock; once it closes the clock
// counts again at once, with no key or tap.
TEST_F(PlayScreenTest, TheClockCountsAgainOnceTheFormsOverThePlayScreenClose) {
  deal(kGameKlondike, 1);
  const CObjectTimer& clock = game().gameClock();
  press(kQZFKeyDown);
  ASSERT_TRUE(clock.isRunning());
  const struct {
    char key;
    uint16_t formId;
  } kCovers[] = {{'i', kFormInstructions}, {'d', CAppGameForm::kRestartAlert}, {'s', CAppGameForm::kChooseDeal}};
  for (const auto& cover : kCovers) {
    SCOPED_TRACE(cover.formId);
    form_->onKey(QZFKeyEvent::character(cover.key));
    frames(1);
    CQZFForm* over = app_->getFormHandler()->findForm(cover.formId);
    ASSERT_NE(over, nullptr) << forms();
    EXPECT_FALSE(clock.isRunning());
    over->close();
    frames(1);
    ASSERT_TRUE(form_->isActive()) << forms();
    EXPECT_TRUE(clock.isRunning());
    const uint32_t before = clock.getElapsed();
    for (int i = 0; i < 3; ++i) {
      wince::advanceClock(1000);
      ASSERT_GE(app_->tick(), 0);
    }
    EXPECT_GE(clock.getElapsed(), before + 200);
  }
}

// A game that is over keeps its clock stopped when the form over it closes
// (here the game-over form of a game without moves, and the rules over it),
// and when a key comes after.
TEST_F(PlayScreenTest, TheClockStaysStoppedOnAFinishedGameWhenTheFormsOverItClose) {
  deal(kGameKlondike, 1);
  const CObjectTimer& clock = game().gameClock();
  press(kQZFKeyDown);
  ASSERT_TRUE(clock.isRunning());
  game().onNoMoves();
  frames(1);
  ASSERT_FALSE(clock.isRunning());
  const uint32_t stopped = clock.getElapsed();
  for (const uint16_t formId : {static_cast<uint16_t>(kFormInstructions), static_cast<uint16_t>(kAppFormGameOver)}) {
    if (formId == kFormInstructions) {
      form_->onMenuEvent({CAppGameForm::kPlayMenu, kQZFMenuItemChosen, CAppGameForm::kMenuHowToPlay});
    }
    frames(1);
    CQZFForm* over = app_->getFormHandler()->findForm(formId);
    ASSERT_NE(over, nullptr) << forms();
    over->close();
    frames(2);
    EXPECT_FALSE(clock.isRunning()) << formId;
  }
  ASSERT_TRUE(form_->isActive()) << forms();
  press(kQZFKeyDown);
  EXPECT_FALSE(clock.isRunning());
  wince::advanceClock(3000);
  frames(1);
  EXPECT_EQ(clock.getElapsed(), stopped);
}

// FreeCell has no stock for the marker to fall back on: the hint key shows
// it over a card that can move, and the screen shows the marker.
TEST_F(PlayScreenTest, TheHintKeyMarksAFreecellCardThatCanMove) {
  deal(kGameFreecell, 1);
  const std::vector<uint16_t> before = screen();
  form_->onKey(QZFKeyEvent::character('h'));
  const CAppHints& hints = game().hints();
  ASSERT_TRUE(hints.isVisible());
  for (int i = 0; i < 100 && hints.level() != 255; ++i) {
    wince::advanceClock(50);
    frames(1);
  }
  ASSERT_EQ(hints.level(), 255);
  EXPECT_NE(screen(), before);
  // The marker stands at the hint offsets from the corner of the card it marks.
  const bool small = game().definition().largeCards == 0;
  const int dx = game().services().value(small ? 79 : 81), dy = game().services().value(small ? 78 : 80);
  CAppCard* marked = nullptr;
  for (int i = 0; i < game().cardCount() && !marked; ++i) {
    CAppCard* c = game().card(i);
    if (c->x() + dx == hints.markerX() && c->y() - dy == hints.markerY()) marked = c;
  }
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked, game().pile(pileHolding(marked))->topCard());
  EXPECT_TRUE(somePileTakes(marked));
}

// Golf's stock turned out with the stylus, and then tapped once more: the
// arrows still reach the columns that can play, and playing them with the
// keys ends the game with the game-over form.
TEST_F(PlayScreenTest, GolfColumnsStayInReachAfterTheStockWasTappedOut) {
  deal(kGameGolf, 1);
  const int stock = game().firstPile(kPileStock)->index();
  tapStockOut();
  ASSERT_TRUE(game().pile(stock)->empty());
  tapPile(stock);
  fly();
  ASSERT_FALSE(game().isFinished());
  ASSERT_FALSE(game().movableCards().empty());
  // The first arrow shows the focus on the stock; then each arrow moves it to
  // a column that can play, never back to the stock or the foundation.
  press(kQZFKeyRight);
  for (int played = 0; played < 52 && !game().isFinished(); ++played) {
    SCOPED_TRACE("move " + std::to_string(played));
    press(kQZFKeyRight);
    const CAppCardPile* focus = game().focusedPile();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->kind(), kPileTableau);
    ASSERT_NE(std::find(game().movableCards().begin(), game().movableCards().end(), focus->topCard()),
              game().movableCards().end());
    const size_t before = game().state().undoSize();
    press(kQZFKeyReturn);
    fly();
    ASSERT_GT(game().state().undoSize(), before);
  }
  ASSERT_TRUE(game().isFinished());
  frames(2);
  EXPECT_NE(forms().find(std::to_string(kAppFormGameOver)), std::string::npos) << forms();
}

// A lost game left with its game-over form open asks once what comes next
// at every start: the form saved over the play screen comes back alone, and
// no second one piles up on it start after start.
TEST_F(PlayScreenTest, ALostGameShowsOneGameOverFormAtEachStart) {
  deal(kGameGolf, 1);
  tapStockOut();
  for (int played = 0; played < 52 && !game().isFinished(); ++played) {
    press(kQZFKeyRight);
    press(kQZFKeyReturn);
    fly();
  }
  ASSERT_TRUE(game().isFinished());
  frames(2);
  const std::string over = std::to_string(kAppFormGameOver);
  ASSERT_EQ(forms(), "1190 1010 " + over);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    stop();
    app_ = std::make_unique<InstalledApplication>();
    ASSERT_EQ(app_->init(), 0) << app_->getLastErrorReport();
    frames(3);
    EXPECT_EQ(forms(), "1190 1010 " + over);
  }
}

// Pyramid deal 1: waste 0, the discard pile 1, the pyramid's places 2-29
// row by row (the bottom row 23-29: 7 8 8 J 10 2 J), the stock 30. The two
// and the last jack make thirteen; once they are gone the last card of the
// row above (place 22) lies open.
constexpr int kPyramidDiscard = 1, kPyramidTwo = 28, kPyramidJack = 29, kPyramidOpened = 22;

class PyramidTest : public PlayScreenTest {
 protected:
  // Walks the focus with the right arrow until it rests on the pile.
  bool focusOn(int pile) {
    for (int i = 0; i < 40; ++i) {
      if (game().isKeyboardMode() && game().focusPile() == pile) return true;
      press(kQZFKeyRight);
    }
    return false;
  }
  void expectPairGone() const {
    EXPECT_TRUE(game().pile(kPyramidTwo)->empty());
    EXPECT_TRUE(game().pile(kPyramidJack)->empty() || game().pile(26)->empty());
    EXPECT_EQ(game().pile(kPyramidDiscard)->count(), 2);
  }
};

// A pair taken away with the keys leaves an empty place: the focus moves on
// to the discard pile, whether Select played the first card at once
// (one-touch) or a second Select put it onto its partner.
class PyramidKeysTest : public PyramidTest, public testing::WithParamInterface<bool> {};

TEST_P(PyramidKeysTest, AfterAPairTheFocusMovesToTheDiscardPile) {
  const bool oneTouch = GetParam();
  deal(kGamePyramid, 1, oneTouch);
  ASSERT_TRUE(focusOn(kPyramidTwo));
  press(kQZFKeyReturn);
  if (!oneTouch) {
    ASSERT_EQ(game().inHand().count(), 1);
    ASSERT_TRUE(focusOn(kPyramidJack));
    press(kQZFKeyReturn);
  }
  fly();
  expectPairGone();
  EXPECT_EQ(game().focusPile(), kPyramidDiscard);
  EXPECT_EQ(form_->cursorPile(), kPyramidDiscard);
}

INSTANTIATE_TEST_SUITE_P(OneTouchOnAndOff, PyramidKeysTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OneTouch" : "TwoSelects"; });

// The places of a pair taken away leave nothing behind: the screen is the
// same as with those places moved off the table, the card above them whole.
TEST_F(PyramidTest, EmptiedPlacesDrawNothingOverTheRowAbove) {
  deal(kGamePyramid, 1, false);
  tapPile(kPyramidTwo);
  tapPile(kPyramidJack);
  fly();
  expectPairGone();
  ASSERT_FALSE(game().pile(kPyramidOpened)->empty());
  const std::vector<uint16_t> drawn = screen();
  const bool large = game().definition().largeCards != 0;
  for (const int place : {kPyramidTwo, kPyramidJack}) game().pile(place)->place(-4000, -4000, large);
  EXPECT_EQ(screen(), drawn);
}

}  // namespace
