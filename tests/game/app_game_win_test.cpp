// Whole FreeCell and Klondike games won through the pen (tap a card, tap its
// target), then taken back to the deal and replayed to the win, command by
// command; the end of a won game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_end_game_anim.h"
#include "app_game_text.h"
#include "deal_one_wins.h"
#include "game_fixture.h"

namespace {

using game_test::Table;
using deal_one::Command;
using deal_one::kFreecellDeal1;
using deal_one::kKlondikeDeal1;

void tapCard(Table& t, int pile, int depth) {
  const CAppCard* card = t.pile(pile).cardFromTop(depth);
  const int32_t x = (card ? card->x() : t.pile(pile).x()) + 2;
  const int32_t y = (card ? card->y() : t.pile(pile).y()) + 2;
  t.game->onPenDown(x, y);
  t.game->onPenUp(x, y);
}

// Plays the commands; false (with a failure) when one does not go through.
bool play(Table& t, const std::vector<Command>& commands) {
  int n = 0;
  for (const Command& c : commands) {
    EXPECT_FALSE(t.game->isWon());
    const size_t before = t.game->state().undoSize();
    tapCard(t, c.from, c.depth);
    if (c.to >= 0) {
      EXPECT_GT(t.game->inHand().count(), 0) << "command " << n;
      tapCard(t, c.to, 0);
    }
    EXPECT_EQ(t.game->inHand().count(), 0) << "command " << n;
    EXPECT_GT(t.game->state().undoSize(), before) << "command " << n;
    EXPECT_TRUE(t.services.forms.empty()) << "no moves reported after command " << n << "\n" << describePiles(*t.game);
    if (::testing::Test::HasFailure()) return false;
    ++n;
  }
  return true;
}

void expectWonAndBooked(Table& t, int32_t type) {
  ASSERT_TRUE(t.game->isWon());
  EXPECT_TRUE(t.game->isFinished());
  EXPECT_TRUE(t.game->isEndAnimationRunning());
  ASSERT_EQ(t.services.results.size(), 1u);
  EXPECT_EQ(t.services.results[0].type, type);
  EXPECT_EQ(t.services.results[0].won, 1);
  EXPECT_EQ(t.services.results[0].hints, 0);
  EXPECT_EQ(t.services.results[0].undoCount, 0);
  EXPECT_EQ(t.services.settings().dealNumber[type - 1], 2u);
  EXPECT_EQ(t.services.discarded, std::vector<int>{type - 1});
  EXPECT_EQ(
      std::count_if(t.services.sounds.begin(), t.services.sounds.end(), [](const auto& s) { return s.id == 4008; }), 1);
}

// Every command undone gives back the deal; redone, the win.
void expectTakenBackAndReplayed(Table& t, size_t commands, const std::vector<uint8_t>& start,
                                const std::string& dealt) {
  const std::vector<uint8_t> won = t.position();
  for (size_t i = 0; i < commands; ++i) t.game->state().undo();
  EXPECT_EQ(t.game->state().undoSize(), 0u);
  EXPECT_EQ(t.position(), start);
  EXPECT_EQ(describePiles(*t.game), dealt);
  EXPECT_EQ(t.game->state().undoCount(), commands);
  while (t.game->state().redoSize() > 0) t.game->state().redo();
  EXPECT_EQ(t.position(), won);
  EXPECT_TRUE(t.game->isWon());
}

void playToTheWin(int32_t type, const std::vector<Command>& commands) {
  Table t(type, 1);
  t.services.settings().options[type - 1][kOptionOneTouch] = 0;
  const std::string dealt = describePiles(*t.game);
  const std::vector<uint8_t> start = t.position();
  if (!play(t, commands)) return;
  expectWonAndBooked(t, type);
  expectTakenBackAndReplayed(t, commands.size(), start, dealt);
}

TEST(ScriptedWin, FreecellDealOneIsWonThroughThePenAndTakenBackWhole) {
  std::vector<Command> commands;
  for (const auto& [from, to] : kFreecellDeal1) commands.push_back({from, 0, to});
  playToTheWin(kGameFreecell, commands);
}

TEST(ScriptedWin, KlondikeDealOneIsWonThroughThePenAndTakenBackWhole) {
  playToTheWin(kGameKlondike, std::vector<Command>(std::begin(kKlondikeDeal1), std::end(kKlondikeDeal1)));
}

}  // namespace

namespace {

int foundationCards(const Table& t) {
  int n = 0;
  for (int i = 0; i < t.game->kindCount(kPileFoundation); ++i) n += t.game->pileOf(kPileFoundation, i)->count();
  return n;
}

// Ticks the animation every two hundredths until it has run out.
void runOut(Table& t, CAppEndGameAnim& anim) {
  for (int i = 0; i < 100000 && !anim.isDone(); ++i) {
    t.services.advanceTime(2);
    anim.tick();
  }
}

Table wonFreecell() {
  Table t(kGameFreecell, 1);
  t.services.settings().options[kGameFreecell - 1][kOptionOneTouch] = 0;
  std::vector<Command> commands;
  for (const auto& [from, to] : kFreecellDeal1) commands.push_back({from, 0, to});
  play(t, commands);
  return t;
}

TEST(EndOfGame, BothModesThrowEveryCardOffTheScreenAfterTheFirstWait) {
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Table t = wonFreecell();
    ASSERT_TRUE(t.game->isWon());
    t.services.sounds.clear();
    CAppEndGameAnim anim(t.game.get());
    anim.start(mode);
    t.services.advanceTime(CAppEndGameAnim::kFirstInterval);
    anim.tick();
    EXPECT_EQ(foundationCards(t), 52) << "nothing leaves before the first wait is over";
    t.services.advanceTime(1);
    anim.tick();
    EXPECT_EQ(foundationCards(t), 51);
    ASSERT_EQ(anim.flying().size(), 1u);
    // The turn begins with the second pile that holds cards.
    EXPECT_EQ(t.game->pileOf(kPileFoundation, 1)->count(), 12);
    runOut(t, anim);
    ASSERT_TRUE(anim.isDone());
    EXPECT_EQ(foundationCards(t), 0);
    EXPECT_TRUE(anim.flying().empty());
    for (int i = 0; i < t.game->cardCount(); ++i) {
      const CAppCard* c = t.game->card(i);
      EXPECT_FALSE(c->isFlying());
      EXPECT_TRUE(c->x() > 240 || c->y() > 320 || c->x() + c->width() < 0 || c->y() + c->height() < 0)
          << "card " << i << " stopped on the screen at " << c->x() << "," << c->y();
    }
    const auto launches =
        std::count_if(t.services.sounds.begin(), t.services.sounds.end(), [](const auto& s) { return s.id == 4005; });
    EXPECT_EQ(launches, mode == 1 ? 52 : 0);
  }
}

TEST(EndOfGame, SavedMidFlightTheCardsFlyOnAndTheRecordHoldsThemOnTheirPiles) {
  Table t = wonFreecell();
  ASSERT_NE(t.game->endGameAnimation(), nullptr);
  EXPECT_FALSE(t.game->isEndAnimationDone());
  const std::string won = describePiles(*t.game);
  t.services.advanceTime(CAppEndGameAnim::kFirstInterval + 1);
  for (int i = 0; i < 40; ++i) {
    t.game->tick();
    t.services.advanceTime(2);
  }
  const int left = foundationCards(t);
  ASSERT_LT(left, 52);
  const std::vector<CAppCard*> flying = t.game->endGameAnimation()->flying();
  ASSERT_FALSE(flying.empty());
  // A saved game taken now (as after every move, or when the device sleeps)
  // leaves the end running as it was, holds every card where the win left
  // it, and reads back as a won game whose end is over (see below).
  const std::vector<uint8_t> saved = t.save();
  EXPECT_EQ(foundationCards(t), left);
  EXPECT_EQ(t.game->endGameAnimation()->flying(), flying);
  EXPECT_FALSE(t.game->isEndAnimationDone());
  Table fresh(kGameFreecell, 1);
  ASSERT_EQ(fresh.load(saved), 0);
  EXPECT_TRUE(fresh.game->isFinished());
  EXPECT_TRUE(fresh.game->isEndAnimationRunning());
  EXPECT_TRUE(fresh.game->isEndAnimationDone());
  EXPECT_EQ(fresh.save(), saved);
  // The end runs on to its own end.
  runOut(t, *t.game->endGameAnimation());
  EXPECT_EQ(foundationCards(t), 0);
  // A key stops a running animation the same way.
  Table u = wonFreecell();
  u.services.advanceTime(CAppEndGameAnim::kFirstInterval + 1);
  for (int i = 0; i < 40; ++i) {
    u.game->tick();
    u.services.advanceTime(2);
  }
  u.game->stopEndAnimation();
  EXPECT_EQ(foundationCards(u), 52);
  EXPECT_TRUE(u.game->isEndAnimationDone());
  for (int i = 0; i < u.game->cardCount(); ++i) EXPECT_TRUE(u.game->card(i)->isAtHome());
}

int cardsOnTheTable(const Table& t) {
  int n = 0;
  for (int i = 0; i < t.game->pileCount(); ++i) n += t.pile(i).count();
  return n;
}

// A won game whose end has thrown every card off shows an empty table, and
// keeps showing it when it is saved and when it is read back at the next
// start; its record still holds every card on its pile, as the win left it.
TEST(EndOfGame, AWonGameComesBackWithTheTableItsEndEmptied) {
  Table t = wonFreecell();
  ASSERT_NE(t.game->endGameAnimation(), nullptr);
  runOut(t, *t.game->endGameAnimation());
  ASSERT_EQ(cardsOnTheTable(t), 0);
  const std::vector<uint8_t> saved = t.save();
  EXPECT_EQ(cardsOnTheTable(t), 0) << "a save puts the thrown cards back on the table";
  Table fresh(kGameFreecell, 1);
  ASSERT_EQ(fresh.load(saved), 0);
  EXPECT_TRUE(fresh.game->isFinished());
  EXPECT_TRUE(fresh.game->isEndAnimationRunning());
  EXPECT_TRUE(fresh.game->isEndAnimationDone());
  EXPECT_EQ(cardsOnTheTable(fresh), 0) << "the restored won game shows its cards on the table";
  // The record: all 52 cards on the foundations, read back and saved again
  // to the same bytes.
  Table reader(kGameFreecell, 1);
  ASSERT_EQ(reader.load(saved), 0);
  reader.game->stopEndAnimation();
  EXPECT_EQ(foundationCards(reader), 52);
  EXPECT_TRUE(reader.game->isWon());
  EXPECT_EQ(fresh.save(), saved);
  EXPECT_EQ(cardsOnTheTable(fresh), 0);
}

// Input that comes while the winning move's card still flies lands it, and
// the game is won there: the key, Select or tap does nothing more to the won
// table (no card lifted off a foundation where cards may be taken back, no
// cursor, nothing recorded), and the end runs on.
enum class WinningFlightInput { kKey, kSelect, kTap };

class InputDuringTheWinningFlight : public testing::TestWithParam<WinningFlightInput> {};

TEST_P(InputDuringTheWinningFlight, ActsOnNoWonTable) {
  Table t(kGameKlondike, 1);
  t.services.settings().options[kGameKlondike - 1][kOptionOneTouch] = 0;
  // A card may be taken back off a foundation: a tap there lifts one.
  t.services.settings().klondikeTakeBack = 1;
  ASSERT_EQ(t.game->init(kGameKlondike), 0);
  std::vector<Command> commands(std::begin(kKlondikeDeal1), std::end(kKlondikeDeal1));
  const Command last = commands.back();
  commands.pop_back();
  ASSERT_TRUE(play(t, commands));
  t.services.settings().options[kGameKlondike - 1][kOptionAnimate] = 1;
  tapCard(t, last.from, last.depth);
  tapCard(t, last.to, 0);
  ASSERT_GT(t.game->animatingCount(), 0) << "the winning card does not fly";
  ASSERT_FALSE(t.game->isFinished());
  const size_t moves = t.game->state().undoSize();
  switch (GetParam()) {
    case WinningFlightInput::kKey: t.game->onKey(CAppGame::kKeyDown); break;
    case WinningFlightInput::kSelect: t.game->onAction(); break;
    case WinningFlightInput::kTap:  // on the foundation's place: its top card still flies
      t.game->onPenDown(t.pile(last.to).x() + 2, t.pile(last.to).y() + 2);
      t.game->onPenUp(t.pile(last.to).x() + 2, t.pile(last.to).y() + 2);
      break;
  }
  EXPECT_EQ(t.game->animatingCount(), 0);
  ASSERT_TRUE(t.game->isWon());
  EXPECT_EQ(foundationCards(t), 52);
  EXPECT_EQ(t.game->inHand().count(), 0);
  EXPECT_EQ(t.game->state().undoSize(), moves);
  EXPECT_EQ(t.services.results.size(), 1u);
  EXPECT_FALSE(t.game->isKeyboardMode());
  for (int i = 0; i < t.game->pileCount(); ++i) EXPECT_FALSE(t.pile(i).isSelected()) << "pile " << i;
  EXPECT_TRUE(t.game->isEndAnimationRunning());
  EXPECT_FALSE(t.game->isEndAnimationDone()) << "the input stopped the end";
}

INSTANTIATE_TEST_SUITE_P(EndOfGame, InputDuringTheWinningFlight,
                         testing::Values(WinningFlightInput::kKey, WinningFlightInput::kSelect,
                                         WinningFlightInput::kTap),
                         [](const testing::TestParamInfo<WinningFlightInput>& info) {
                           switch (info.param) {
                             case WinningFlightInput::kKey: return "Key";
                             case WinningFlightInput::kSelect: return "Select";
                             case WinningFlightInput::kTap: break;
                           }
                           return "Tap";
                         });

}  // namespace
