// The alerts, the end-of-game forms, the trophy chain and the statistics,
// opened from their real descriptions over a real play screen: the streak
// each end form shows, what the alert buttons do to the game and the
// profile, the trophy and unlock alerts, page turning and resetting.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_alert_forms_fixture.h"
#include "app_form_chooseseed.h"

namespace {

// Each case sets the current streak of game type 1 and then reads gadget 21 of the end form. The
// game-over form shows the streak as it would be after this loss: 4 and 0 both become -1, and -2
// extends to -3. The won form shows the stored value unchanged, so 3 stays 3.
TEST_F(AlertFormsTest, TheEndFormsShowTheStreakAfterThisGame) {
  start();
  struct Case {
    uint16_t form;
    const char* tag;
    int16_t streak;
    const char16_t* shown;
  };
  const Case cases[] = {
      {kAppFormGameOver, kAppTagGameOver, 4, u"Streak: -1"},
      {kAppFormGameOver, kAppTagGameOver, -2, u"Streak: -3"},
      {kAppFormGameOver, kAppTagGameOver, 0, u"Streak: -1"},
      {kAppFormGameWon, kAppTagGameWon, 3, u"Streak: 3"},
  };
  for (const Case& c : cases) {
    profile().statistics[1].currentStreak = c.streak;
    CQZFForm* form = open(c.form, c.tag);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(*form, 21), std::u16string(c.shown)) << c.streak;
    // Each form is closed and a frame run so that the next case opens its form over the title
    // again.
    form->close();
    frames(1);
  }
}

// Button 1382 on the game-over form books the loss in record 0 and in the record of type 1, which
// play() deals by default. The streak becomes -1, and the first dealNumber slot moves from 1 to 2,
// so the next game is deal 2.
TEST_F(AlertFormsTest, NewDealFromTheGameOverFormBooksTheLossAndDealsTheNextNumber) {
  CAppGame* game = play();
  ASSERT_NE(game, nullptr);
  press(*open(kAppFormGameOver, kAppTagGameOver), 1382);
  frames(1);
  EXPECT_EQ(profile().statistics[0].losses, 1);
  EXPECT_EQ(profile().statistics[1].losses, 1);
  EXPECT_EQ(profile().statistics[1].currentStreak, -1);
  EXPECT_EQ(app_->getSettings()->dealNumber[0], 2u);
  EXPECT_EQ(AppGameFlow::playGame(*app_)->dealNumber(), 2u);
  EXPECT_EQ(topForm(), kAppFormGame);
}

// Button 1381 books the same loss, but the game dealt again keeps deal number 1.
TEST_F(AlertFormsTest, ReplayBooksTheLossAndKeepsTheDeal) {
  ASSERT_NE(play(), nullptr);
  press(*open(kAppFormGameOver, kAppTagGameOver), 1381);
  frames(1);
  EXPECT_EQ(profile().statistics[1].losses, 1);
  EXPECT_EQ(AppGameFlow::playGame(*app_)->dealNumber(), 1u);
}

// The game is first stored in saved slot 0 so that the test can see button 1383 drop it.
// Afterwards forms() lists only the two bottom forms, so the play screen is gone.
TEST_F(AlertFormsTest, LeavingForTheTitleBooksTheLossAndDropsTheSavedGame) {
  ASSERT_NE(play(), nullptr);
  CAppUserForm* user = app_->getUserForm();
  ASSERT_EQ(user->storeSavedGame(0, *AppGameFlow::playScreen(*app_)), 0);
  press(*open(kAppFormGameOver, kAppTagGameOver), 1383);
  frames(1);
  EXPECT_EQ(profile().statistics[1].losses, 1);
  EXPECT_EQ(profile().getSavedGameLength(0), 0);
  EXPECT_EQ(app_->getSettings()->dealNumber[0], 2u);
  EXPECT_EQ(forms(), "1190 1000");
}

// Button 1446 records nothing, since statistics[0].games stays 0. The game is flagged to keep
// playing, with the play screen back on top.
TEST_F(AlertFormsTest, PlayingOnLeavesTheGameRunningWithoutBooking) {
  CAppGame* game = play();
  ASSERT_NE(game, nullptr);
  press(*open(kAppFormGameOver, kAppTagGameOver), 1446);
  frames(1);
  EXPECT_TRUE(game->keepsPlaying());
  EXPECT_EQ(profile().statistics[0].games, 0);
  EXPECT_EQ(topForm(), kAppFormGame);
}

// Alert 1423 with button 1424 deals number 1 again and books nothing. Alert 1422 with button 1425
// then books one loss and moves on to deal 2, so only the second of the two alerts counts.
TEST_F(AlertFormsTest, TheNewDealAlertBooksOnceAndTheRestartAlertNotAtAll) {
  ASSERT_NE(play(), nullptr);
  press(*open(1423, kAppTagAlert), 1424);
  frames(1);
  EXPECT_EQ(profile().statistics[0].games, 0);
  EXPECT_EQ(AppGameFlow::playGame(*app_)->dealNumber(), 1u);
  press(*open(1422, kAppTagAlert), 1425);
  frames(1);
  EXPECT_EQ(profile().statistics[0].losses, 1);
  EXPECT_EQ(AppGameFlow::playGame(*app_)->dealNumber(), 2u);
  EXPECT_EQ(topForm(), kAppFormGame);
}

// The deal-number form over a game asks first (alert 1449); its Play button
// books the loss and deals the typed number.
TEST_F(AlertFormsTest, PlayingATypedDealNumberBooksTheLossAndDealsIt) {
  ASSERT_NE(play(), nullptr);
  // The chooser stays open under the alert, and the alert's button takes the number typed into its
  // kNumber gadget. That number, 4242 here, goes both to the setting and to the new game.
  CQZFForm* chooser = open(kAppFormChooseSeed, kAppTagChooseSeed);
  ASSERT_NE(chooser, nullptr);
  frames(1);
  chooser->setGadgetText(CAppChooseSeedForm::kNumber, u"4242");
  press(*open(CAppChooseSeedForm::kConfirmAlert, kAppTagAlert), CAppAlertForm::kUseDealNumber);
  frames(1);
  EXPECT_EQ(profile().statistics[1].losses, 1);
  EXPECT_EQ(app_->getSettings()->dealNumber[0], 4242u);
  EXPECT_EQ(AppGameFlow::playGame(*app_)->dealNumber(), 4242u);
  EXPECT_EQ(topForm(), kAppFormGame);
}

TEST_F(AlertFormsTest, LeavingKeepsTheGameAndTheNextStartOffersIt) {
  ASSERT_NE(play(), nullptr);
  // Alert 1220 with button 1221 leaves for the title (forms 1190 1000) while keeping the game in
  // saved slot 0. Starting the chosen game again then opens resume form 1230 over play screen
  // 1010.
  press(*open(1220, kAppTagAlert), 1221);
  frames(1);
  EXPECT_EQ(forms(), "1190 1000");
  EXPECT_GT(profile().getSavedGameLength(0), 0);
  app_->startChosenGame();
  frames(1);
  EXPECT_EQ(forms(), "1190 1010 1230");
  // Carrying on takes the saved game back and forgets the stored copy.
  press(*app_->getFormHandler()->findForm(kAppFormResumeGame), 1231);
  frames(1);
  EXPECT_EQ(forms(), "1190 1010");
  EXPECT_EQ(profile().getSavedGameLength(0), 0);
}

// A kept game whose bytes no longer read is not dealt anew in silence: the
// player goes back to the title, is told, and the game is not offered again.
TEST_F(AlertFormsTest, ASavedGameThatCannotBeReadBackIsToldAndDropped) {
  ASSERT_NE(play(), nullptr);
  press(*open(1220, kAppTagAlert), 1221);
  frames(1);
  const uint16_t length = profile().getSavedGameLength(0);
  ASSERT_GT(length, 0);
  // The copy goes into a buffer of its own because setSavedGame takes ownership through the
  // unique_ptr. For a 300-byte record, the fill below covers bytes 100 to 199.
  std::unique_ptr<uint8_t[]> damaged(new uint8_t[length]);
  std::copy_n(profile().getSavedGame(0), length, damaged.get());
  // The middle of the record: card and pile records, none of them valid.
  std::fill(damaged.get() + length / 3, damaged.get() + 2 * length / 3, uint8_t{0xFF});
  profile().setSavedGame(0, std::move(damaged), length);
  app_->startChosenGame();
  frames(1);
  press(*app_->getFormHandler()->findForm(kAppFormResumeGame), 1231);
  frames(1);
  // After the failed read the play screen is gone and form 1240 sits over the title. Slot 0 is
  // empty, so the next start cannot offer the game again.
  EXPECT_EQ(forms(), "1190 1000 1240");
  EXPECT_EQ(profile().getSavedGameLength(0), 0);
}

TEST_F(AlertFormsTest, ANewGameInPlaceOfTheSavedOneCountsItLost) {
  ASSERT_NE(play(), nullptr);
  press(*open(1220, kAppTagAlert), 1221);
  frames(1);
  app_->startChosenGame();
  frames(1);
  // Button 1232 on the resume form deals a fresh game instead. The saved game is booked as a loss
  // of type 1, slot 0 is emptied, and the deal number moves on to 2.
  press(*app_->getFormHandler()->findForm(kAppFormResumeGame), 1232);
  frames(1);
  EXPECT_EQ(forms(), "1190 1010");
  EXPECT_EQ(profile().statistics[1].losses, 1);
  EXPECT_EQ(profile().getSavedGameLength(0), 0);
  EXPECT_EQ(AppGameFlow::playGame(*app_)->dealNumber(), 2u);
}

TEST_F(AlertFormsTest, ARestartForANewLanguageKeepsTheGameInProgress) {
  ASSERT_NE(play(), nullptr);
  press(*open(1090, kAppTagAlert), 1091);
  // These checks come before frames(1) because the game is already stored and the reinitialise
  // already flagged once the button is handled. The frame then closes everything above form 1190.
  EXPECT_GT(profile().getSavedGameLength(0), 0);
  EXPECT_TRUE(app_->isReinitialiseRequested());
  frames(1);
  EXPECT_EQ(forms(), "1190");
}

TEST_F(AlertFormsTest, TheOptionsOfOneGameGoToAllTwelve) {
  start();
  CAppSettings& s = *app_->getSettings();
  s.currentGameType = 3;
  // The row index is the type minus one, so currentGameType 3 fills gameOptions[2] with 1, 2, 3
  // and so on. Button 1455 on alert 1454 copies that row into every row, and the loop checks each
  // one.
  for (int i = 0; i < kAppOptionBytes; ++i) s.gameOptions[2][i] = static_cast<uint8_t>(i + 1);
  press(*open(1454, kAppTagAlert), 1455);
  for (const auto& options : s.gameOptions) {
    for (int i = 0; i < kAppOptionBytes; ++i) EXPECT_EQ(options[i], i + 1);
  }
}

TEST_F(AlertFormsTest, AWinBookedThroughThePlayServicesShowsTheTrophyAndTheFirstTrophyAlert) {
  CAppGame* game = play();
  ASSERT_NE(game, nullptr);
  // The win is booked through the game's services. It grants trophy 0, counts a win for type 1,
  // and stacks two alerts over the play screen.
  game->services().recordGameResult(1, 1, 6000, 0, 0);
  frames(1);
  EXPECT_EQ(forms(), "1190 1010 1428 1464");
  EXPECT_EQ(profile().trophies[0], 1);
  EXPECT_EQ(profile().statistics[1].wins, 1);
  CQZFForm* trophy = app_->getFormHandler()->findForm(kAppFormTrophyAlert);
  EXPECT_EQ(text(*trophy, CAppTrophyAlertForm::kText), u"Klondike bronze\nWin a game of Klondike.");
  // The trophy alert joins the trophy's name and task with a newline and shows picture 143 for it.
  EXPECT_EQ(trophy->getGadgetValue(CAppTrophyAlertForm::kPicture), 143);
  // The first-trophy form is closed first. Closing the trophy alert afterwards runs the check for
  // further trophies, which finds none, leaving the play screen on top.
  press(*app_->getFormHandler()->findForm(kAppFormFirstTrophy), 1);
  frames(1);
  // Trophy 0 unlocks nothing; the next check finds no trophy due.
  press(*trophy, 1);
  frames(1);
  EXPECT_EQ(forms(), "1190 1010");
}

TEST_F(AlertFormsTest, AWonGameShowsItsTrophiesOneAfterAnotherThenTheWonForm) {
  CAppGame* game = play(kGameGolf);
  ASSERT_NE(game, nullptr);
  // In Golf, emptying every tableau pile and settling counts as a win. The loop then presses
  // whatever form is on top and records each trophy alert's number. It stops after ten presses, so
  // a chain that never ends fails the test instead of hanging it.
  for (int i = 0; i < game->kindCount(kPileTableau); ++i) game->pileOf(kPileTableau, i)->clear();
  game->requestSettle();
  game->settle();
  frames(1);
  EXPECT_EQ(forms(), "1190 1010 1428 1464");
  // Golf's first win, then a win without an undo and one without a hint.
  std::vector<int> shown;
  for (int guard = 0; guard < 10 && topForm() != kAppFormGame && topForm() != kAppFormGameWon; ++guard) {
    CQZFForm* top = app_->getFormHandler()->findForm(topForm());
    if (auto* trophy = dynamic_cast<CAppTrophyAlertForm*>(top)) shown.push_back(trophy->trophy());
    press(*top, 1);
    frames(2);
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 46, 49}));
  // The won form follows the cards' flight off the table (a key cuts it short).
  game->stopEndAnimation();
  frames(2);
  EXPECT_EQ(forms(), "1190 1010 1384");
  EXPECT_EQ(text(*app_->getFormHandler()->findForm(kAppFormGameWon), 21), u"Streak: 1");
  press(*app_->getFormHandler()->findForm(kAppFormGameWon), CAppGameEndForm::kNextDeal);
  frames(1);
  EXPECT_EQ(forms(), "1190 1010");
  EXPECT_EQ(game->dealNumber(), 2u);
  EXPECT_FALSE(game->isWon());
}

TEST_F(AlertFormsTest, NoMoveLeftOpensTheGameOverFormAndItsLossEarnsTheFirstLossTrophy) {
  CAppGame* game = play(kGameGolf);
  ASSERT_NE(game, nullptr);
  // No stock, and a king on the waste: nothing can move.
  CAppCardPile& stock = *game->firstPile(kPileStock);
  // removeTopCard is called until it returns null, which empties the stock. The loop below then
  // takes the first rank-13 card that is not the top of a tableau pile, turns it face up and puts
  // it on the foundation pile.
  while (stock.removeTopCard()) {
  }
  for (int i = 0; i < game->cardCount(); ++i) {
    CAppCard* c = game->card(i);
    bool onTop = false;
    for (int k = 0; k < game->kindCount(kPileTableau); ++k) onTop |= game->pileOf(kPileTableau, k)->topCard() == c;
    if (c->rank() != 13 || onTop) continue;
    c->turnFaceUp();
    game->firstPile(kPileFoundation)->addCard(c);
    break;
  }
  game->requestSettle();
  game->settle();
  frames(1);
  // This is an ASSERT because the rest of the test presses that form. Its next-deal button books
  // the Golf loss, which earns trophy 43, and still deals number 2.
  ASSERT_EQ(topForm(), kAppFormGameOver);
  press(*app_->getFormHandler()->findForm(kAppFormGameOver), CAppGameEndForm::kNextDeal);
  frames(1);
  EXPECT_EQ(forms(), "1190 1010 1428 1464");
  EXPECT_EQ(dynamic_cast<CAppTrophyAlertForm*>(app_->getFormHandler()->findForm(kAppFormTrophyAlert))->trophy(), 43);
  EXPECT_EQ(profile().statistics[kGameGolf].losses, 1);
  EXPECT_EQ(game->dealNumber(), 2u);
}

TEST_F(AlertFormsTest, ClosingATrophyShowsWhatItUnlocks) {
  start();
  // Held already: the rule run when an alert closes finds nothing else due.
  profile().trophies[43] = 1;
  struct Case {
    int trophy;
    const char* forms;
    int picture;
  };
  // Trophy 12 opens the background unlock, which is why unlockId picks kAppFormUnlockBackground
  // for it. Trophies 51, 18 and 40 open the item unlock, each with its own picture, and 13 unlocks
  // nothing. A picture of 0 means no unlock form is looked up.
  const Case cases[] = {{12, "1190 1000 1433", 868},
                        {51, "1190 1000 1432", 925},
                        {18, "1190 1000 1432", 820},
                        {40, "1190 1000 1432", 836},
                        {13, "1190 1000", 0}};
  for (const Case& c : cases) {
    // Each case starts from the title alone, so forms() shows only what this trophy opened.
    closeAbove(kAppFormTitle);
    auto* alert = dynamic_cast<CAppTrophyAlertForm*>(open(kAppFormTrophyAlert, kAppTagTrophyAlert));
    ASSERT_NE(alert, nullptr);
    alert->setTrophy(c.trophy);
    press(*alert, 1);
    frames(1);
    EXPECT_EQ(forms(), c.forms) << c.trophy;
    const uint16_t unlockId = c.trophy == 12 ? kAppFormUnlockBackground : kAppFormUnlockItem;
    if (CQZFForm* unlock = c.picture ? app_->getFormHandler()->findForm(unlockId) : nullptr) {
      EXPECT_EQ(unlock->getGadgetValue(CAppUnlockAlertForm::kPicture), c.picture) << c.trophy;
    }
  }
  // The unlocks leave their marks in the profile: entry 1 of lists 1 and 2 is unlocked, while
  // entry 2 of list 1 stays locked.
  EXPECT_EQ(profile().choiceLists[1][1].locked, 0);
  EXPECT_EQ(profile().choiceLists[2][1].locked, 0);
  EXPECT_EQ(profile().choiceLists[1][2].locked, 1);
}

TEST_F(AlertFormsTest, TheStatisticsTurnTheirPagesRoundAndShowTheFigures) {
  start();
  // The first field, 123456, shows as 0:20:34 total: 1234 seconds, read as hundredths. Games show
  // 4, and the last field, -3, is the streak shown. Page 0 is the all-games page.
  profile().statistics[0] = {123456, 4, 30864, 1, 3, 1, 3, -3};
  ASSERT_EQ(app_->onMenuCommand(1012, 1), 1);
  frames(1);
  auto* stats = dynamic_cast<CAppStatsForm*>(app_->getFormHandler()->findForm(kAppFormStats));
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(text(*stats, CAppStatsForm::kPageName), u"All games");
  EXPECT_EQ(text(*stats, CAppStatsForm::kStreak), u"-3");
  EXPECT_EQ(text(*stats, CAppStatsForm::kTotalTime), u"0:20:34");
  EXPECT_EQ(text(*stats, CAppStatsForm::kGames), u"4");
  EXPECT_EQ(text(*stats, CAppStatsForm::kLongestLosses), u"3");
  press(*stats, CAppStatsForm::kPrevious);
  // Pages run from 0 to 12 and wrap: previous from 0 lands on 12, and next from 12 returns to 0.
  // The arrow keys do the same, going from 0 to 1 and then left twice to 12.
  EXPECT_EQ(stats->page(), 12);
  EXPECT_EQ(text(*stats, CAppStatsForm::kPageName), u"Pyramid");
  EXPECT_EQ(text(*stats, CAppStatsForm::kGames), u"0");
  EXPECT_EQ(text(*stats, CAppStatsForm::kAverageTime), u"0:00:00");
  press(*stats, CAppStatsForm::kNext);
  EXPECT_EQ(stats->page(), 0);
  // The arrow keys turn the pages while the page name has the focus.
  stats->getGadgetHandler()->setFocus(CAppStatsForm::kPageName);
  stats->onKey(QZFKeyEvent::key(kQZFKeyRight));
  EXPECT_EQ(stats->page(), 1);
  stats->onKey(QZFKeyEvent::key(kQZFKeyLeft));
  stats->onKey(QZFKeyEvent::key(kQZFKeyLeft));
  EXPECT_EQ(stats->page(), 12);
}

TEST_F(AlertFormsTest, ResettingAGamePageLeavesTheOthersAndTheAllGamesPageClearsEvery) {
  start();
  for (auto& record : profile().statistics) record = {100, 1, 100, 1, 0, 1, 0, 1};
  ASSERT_EQ(app_->onMenuCommand(1012, 1), 1);
  frames(1);
  auto* stats = dynamic_cast<CAppStatsForm*>(app_->getFormHandler()->findForm(kAppFormStats));
  ASSERT_NE(stats, nullptr);
  // Five forward turns from page 0 reach page 5, the Golf page. Its reset clears statistics[5]
  // alone, while records 0 and 4 keep their one game.
  for (int i = 0; i < 5; ++i) stats->turnPage(true);
  press(*stats, CAppStatsForm::kReset);
  CQZFForm* reset = app_->getFormHandler()->findForm(kAppFormResetStats);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(text(*reset, CAppResetStatsForm::kQuestion), u"Clear the statistics of Golf?");
  press(*reset, CAppResetStatsForm::kYes);
  frames(1);
  EXPECT_EQ(profile().statistics[5].games, 0);
  EXPECT_EQ(profile().statistics[0].games, 1);
  EXPECT_EQ(profile().statistics[4].games, 1);
  EXPECT_EQ(text(*stats, CAppStatsForm::kGames), u"0");
  EXPECT_EQ(topForm(), kAppFormStats);
  // Eight more turns go to 5 + 8 = 13, which wraps to page 0. The reset there asks about all games
  // and clears every record.
  for (int i = 0; i < 8; ++i) stats->turnPage(true);
  press(*stats, CAppStatsForm::kReset);
  reset = app_->getFormHandler()->findForm(kAppFormResetStats);
  EXPECT_EQ(text(*reset, CAppResetStatsForm::kQuestion), u"Clear the statistics of all games?");
  press(*reset, CAppResetStatsForm::kYes);
  for (const auto& record : profile().statistics) EXPECT_EQ(record.games, 0);
}

TEST_F(AlertFormsTest, TheAboutFormNamesTheProgramAndItsYears) {
  start();
  // Menu command 1007 opens the about form, and pressing its button 1 closes it again within a
  // frame.
  ASSERT_EQ(app_->onMenuCommand(1007, 1), 1);
  frames(1);
  CQZFForm* about = app_->getFormHandler()->findForm(kAppFormAbout);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(text(*about, CAppAboutForm::kName), u"Pellwyn Solitaire 1.0");
  EXPECT_EQ(text(*about, CAppAboutForm::kBuildDate), u"Jul 17 2007");
  EXPECT_EQ(text(*about, CAppAboutForm::kCopyright).substr(0, 14), u"Copyright 2007");
  press(*about, 1);
  frames(1);
  EXPECT_EQ(app_->getFormHandler()->findForm(kAppFormAbout), nullptr);
}

}  // namespace
