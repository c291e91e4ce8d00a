// The Klondike program played through the stylus: a deal won by taps, undo
// back to the deal, drags, the saved game, the clock and the statistics.
#include <cerrno>

#include "carrowin_app_fixture.h"
#include "ce_hidpi.h"
#include "sol_best_times.h"
#include "sol_dialog.h"
#include "sol_platform.h"
#include "sol_statistics.h"
#include "sol_test_support.h"
#include "wince/host/file.h"
#include "wince/host/shell.h"
#include "wince/host/text.h"

const char* const CarrowinAppTest::kProfile = "pocketpc-vga";

namespace {

class KlondikeTest : public CarrowinAppTest {
 protected:
  // Jacks to kings of every suit left on four columns (king at the bottom),
  // everything below them on the foundations: twelve moves from the win.
  void Endgame() {
    Layout layout(13);
    for (int suit = 1; suit <= 4; ++suit) {
      for (int rank = 1; rank <= 10; ++rank) layout[8 + suit].push_back({K(suit, rank), true});
    }
    // Colours alternate down each column: suits 1 and 3 black, 2 and 4 red.
    const int columns[4][3] = {{1, 2, 1}, {2, 1, 2}, {3, 4, 3}, {4, 3, 4}};
    for (int c = 0; c < 4; ++c) {
      for (int i = 0; i < 3; ++i) layout[2 + c].push_back({K(columns[c][i], 13 - i), true});
    }
    Show(layout);
  }
  // The twelve moves: each column's top card to the foundation of its suit.
  std::vector<SolMove> EndgameMoves() {
    std::vector<SolMove> moves;
    const int columns[4][3] = {{1, 2, 1}, {2, 1, 2}, {3, 4, 3}, {4, 3, 4}};
    for (int i = 2; i >= 0; --i) {
      for (int c = 0; c < 4; ++c) {
        moves.push_back({static_cast<uint16_t>(K(columns[c][i], 13 - i)), static_cast<uint16_t>(8 + columns[c][i])});
      }
    }
    return moves;
  }
  // The options dialog with the game type list set to `type`, then OK.
  void ChooseGameType(int type) {
    wince::setModalHook([type](HWND window, wince::ModalKind kind) {
      if (kind != wince::ModalKind::Dialog) return;
      HWND list = FindControl(window, 5003);
      ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
      ::PostMessage(window, WM_COMMAND, IDOK, 0);
    });
    ::SendMessage(g_pMainWnd->m_hWnd, WM_COMMAND, kSolCmdOptions, 0);
    wince::dispatchPending();
  }
  static int K(int suit, int rank) { return (suit - 1) * 13 + rank - 1; }

  void TapMove(const SolMove& m) {
    int pile = -1;
    int position = -1;
    ASSERT_TRUE(FindCard(m.from, pile, position));
    Tap(CardPoint(pile, position));
    Tap(CardPoint(m.to, kSolNone));
  }
  void TapStock() { Tap(CardPoint(0, kSolNone)); }
  static void Key(UINT vk) {
    wince::injectKey(vk, true);
    wince::injectKey(vk, false);
    wince::dispatchPending();
  }

  SolStatistics Stats() { return SolStatistics::Load(Main().GameName(), Rules().Name().c_str()); }
};

TEST_F(KlondikeTest, AGameIsWonByTapsAndCountedAsWon) {
  Deal(kSolTapping, 7);
  Endgame();
  // The winner types a name at once.
  onDialog = [](HWND) {
    for (char16_t c : std::u16string(u"Zoe")) wince::injectChar(c);
    wince::dispatchPending();
  };
  const uint32_t game = Main().Options().curGameNumber;
  const std::vector<SolMove> moves = EndgameMoves();
  for (size_t i = 0; i + 1 < moves.size(); ++i) {
    TapMove(moves[i]);
    ASSERT_EQ(Rules().History()->Count() > 0, true) << "move " << i;
    ASSERT_FALSE(Rules().Finished()) << "move " << i;
    ASSERT_NO_FATAL_FAILURE(ExpectViewsMatchModel()) << "after move " << i;
  }
  TapMove(moves.back());
  // The win is booked and a new random deal follows at once.
  const SolStatistics stats = Stats();
  EXPECT_EQ(stats.played, 1);
  EXPECT_EQ(stats.won, 1);
  EXPECT_NE(Main().Options().curGameNumber, game);
  EXPECT_EQ(Rules().History()->Count(), 0u);
  EXPECT_FALSE(Rules().Finished());
  // The time enters the best times: the name is asked, then the table shown.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0], u"Congratulations!");
  EXPECT_EQ(dialogs[1], u"Best Times");
  SolBestTimes best;
  best.Load(Main().GameName(), Rules().Name().c_str());
  EXPECT_EQ(best.At(0).seconds, 1u);
  EXPECT_EQ(std::u16string(best.At(0).name), u"Zoe");
  // New Game right after the win counts nothing more than the new game.
  Command(kSolCmdNewGame);
  EXPECT_EQ(Stats().played, 2);
  EXPECT_EQ(Stats().won, 1);
}

// The win's booking that the device cannot write is told to the player,
// though every save after it (the best time, the new deal) goes through:
// the device fails from the winning move until the winner's name is asked.
// (A best time kept from before: reading the table writes nothing.)
TEST_F(KlondikeTest, AWinWhoseBookingCannotBeWrittenIsTold) {
  Deal(kSolTapping, 7);
  SolBestTimes kept;
  ASSERT_TRUE(kept.Load(Main().GameName(), Rules().Name().c_str()));
  kept.Insert(u"Amy", 3600);
  ASSERT_TRUE(kept.Save(Main().GameName(), Rules().Name().c_str()));
  Endgame();
  const std::vector<SolMove> moves = EndgameMoves();
  for (size_t i = 0; i + 1 < moves.size(); ++i) TapMove(moves[i]);
  onDialog = [](HWND) { wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0); };
  const size_t logged = wince::messageBoxLog().size();
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
  TapMove(moves.back());
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  wince::dispatchPending();
  ASSERT_EQ(dialogs.size(), 2u) << "the name was not asked";
  EXPECT_EQ(Rules().History()->Count(), 0u) << "no new deal after the win";
  ASSERT_EQ(wince::messageBoxLog().size(), logged + 1) << "the failed booking was not told";
  EXPECT_NE(wince::messageBoxLog().back().text.find(u"could not be saved"), std::u16string::npos)
      << wince::wideToUtf8(wince::messageBoxLog().back().text);
}

// Each act of the player's is on the device once it is done: killed right
// after it, the program comes back to it, with the seconds played up to the
// device's sleep or up to the moment the player left for another window.
TEST_F(KlondikeTest, EachActIsOnTheDeviceOnceItIsDone) {
  const struct Case {
    const char* act;
    std::function<void()> run;
  } cases[] = {
      {"a move", [&] { TapStock(); }},
      {"an undo", [&] { Command(kSolCmdUndo); }},
      {"the device's sleep",
       [&] {
         wince::runFor(5000);
         ::SendMessage(Main().m_hWnd, kSolMsgDeviceSleeps, 0, 0);
       }},
      {"another program's window over the game",
       [&] {
         wince::runFor(5000);
         ::SendMessage(Main().m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
       }},
  };
  Deal(kSolTapping, 4);
  TapStock();
  TapStock();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act);
    const auto before = std::make_pair(Rules().History()->Count(), Main().Elapsed());
    c.run();
    ASSERT_NE(std::make_pair(Rules().History()->Count(), Main().Elapsed()), before);  // the act changed something
    const std::vector<SolCardState> cards = Rules().Cards();
    const size_t history = Rules().History()->Count();
    const uint32_t seconds = Main().Elapsed();
    KillAndRestart();
    EXPECT_EQ(Rules().History()->Count(), history);
    EXPECT_EQ(Main().Elapsed(), seconds);
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(Rules().Cards()[i].pile, cards[i].pile) << "card " << i;
  }
}

// A move is one write of the registry's files, and so is Restart with its
// count and its new deal; a start that resumes a game and a close with no
// move write only the restore's crash guard, set and cleared.
TEST_F(KlondikeTest, AMoveIsOneWriteAndAStartAndCloseWithoutOneTwo) {
  Deal(kSolTapping, 4);
  TapStock();
  int writes = 0;
  wince::setBeforeRenameHookForTest([&](const std::filesystem::path&) {
    ++writes;
    return true;
  });
  const struct {
    const char* act;
    std::function<void()> run;
    int writes;
  } cases[] = {
      {"a move", [&] { TapStock(); }, 1},
      {"an undo", [&] { Command(kSolCmdUndo); }, 1},
      {"Restart", [&] { Command(kSolCmdRestart); }, 1},
      {"a start and a close", [&] { Restart(); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    writes = 0;
    c.run();
    EXPECT_EQ(writes, c.writes);
  }
  wince::setBeforeRenameHookForTest(nullptr);
}

// A saved game that stopped the program twice while it was being opened is
// discarded with a message that says so; one that cannot be read, with a
// message of its own. A new game is dealt.
TEST_F(KlondikeTest, ADiscardedGameIsToldWhy) {
  const struct {
    const char* why;
    const WCHAR* value;
    std::vector<uint8_t> bytes;
    const char16_t* told;
  } cases[] = {
      {"two stops while opening", u"failed", {2}, u"the program stopped twice in a row while opening it"},
      {"unreadable", u"data", {1, 2, 3}, u"could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Deal(kSolTapping, 4);
    TapStock();
    const CeString path = SolRegistryPath(Main().GameName(), SolRegKind::GameState, Rules().Name().c_str());
    Stop();
    SolRegKey key;
    ASSERT_TRUE(key.Open(path.GetString()));
    ASSERT_TRUE(key.Set(c.value, kSolRegBinary, c.bytes.data(), static_cast<DWORD>(c.bytes.size())));
    key.Close();
    Start();
    ASSERT_FALSE(wince::messageBoxLog().empty());
    EXPECT_NE(wince::messageBoxLog().back().text.find(c.told), std::u16string::npos)
        << wince::wideToUtf8(wince::messageBoxLog().back().text);
    EXPECT_EQ(Rules().History()->Count(), 0u);
  }
}

// A won game leaves the saved state as it is counted: whatever saves while
// the winner's name is asked (the device's sleep, another window), a kill
// there brings back a new deal, never the won game to be won and counted
// again.
TEST_F(KlondikeTest, AWonGameNeverComesBackAfterAKill) {
  Deal(kSolTapping, 7);
  Endgame();
  answer = IDCANCEL;
  DeviceFiles killedThere;
  onDialog = [&](HWND) {
    ::SendMessage(Main().m_hWnd, kSolMsgDeviceSleeps, 0, 0);
    ::SendMessage(Main().m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    killedThere = RegistryFiles();
  };
  for (const SolMove& m : EndgameMoves()) TapMove(m);
  ASSERT_EQ(dialogs.size(), 1u);  // the name was asked (and not given)
  ASSERT_FALSE(killedThere.empty());
  KillAndRestart(&killedThere);
  EXPECT_EQ(Rules().History()->Count(), 0u);
  EXPECT_FALSE(Rules().Finished());
  EXPECT_EQ(Stats().played, 1);
  EXPECT_EQ(Stats().won, 1);
}

// A card is played by moving it: two quick taps on an ace that fits a
// foundation, in both pointer modes and with the keys, leave it where it is,
// and the hint lists no tap but the stock's.
TEST_F(KlondikeTest, TwoQuickTapsOnACardPlayNothing) {
  const int ace = K(1, 1);
  Layout layout(13);
  for (int c = 0; c < 52; ++c) {
    if (c != ace) layout[0].push_back({c, false});
  }
  layout[2] = {{ace, true}};
  for (uint8_t mode : {kSolDragDrop, kSolTapping, kSolKeyboardCW}) {
    Deal(mode, 3);
    Show(layout);
    EXPECT_FALSE(Rules().CanTapPile(2));
    uint16_t from = 0;
    uint16_t to = 0;
    ASSERT_TRUE(Rules().FindMove(1, from, to));  // after the stock's tap
    EXPECT_EQ(from, ace);
    EXPECT_NE(to, kSolAnyPile);
    if (mode == kSolKeyboardCW) {
      Field().MarkForPicking();
      Field().Targets().PlaceCursor(2, 0);
      for (int i = 0; i < 2; ++i) Key(VK_RETURN);
    } else {
      Tap(CardPoint(2, 0));
      Tap(CardPoint(2, 0));
    }
    EXPECT_EQ(Rules().Cards()[static_cast<size_t>(ace)].pile, 2) << int{mode};
    EXPECT_EQ(Rules().History()->Count(), 0u) << int{mode};
    // The keys' second quick Action finds no tap event: the ace stays picked.
    if (mode == kSolKeyboardCW) {
      EXPECT_EQ(Field().SelectedPile(), 2);
    }
  }
}

// In drag and drop every tap on a card runs its pile's tap event, not only
// the second of two: here a waste that deals from the stock as the stock does.
TEST_F(KlondikeTest, InDragAndDropEveryTapOnACardRunsItsPilesTapEvent) {
  Deal(kSolDragDrop, 3);
  SolRuleData d;
  std::string error;
  const std::vector<uint8_t> shipped = ShippedSet("klondike_one_card");
  ASSERT_TRUE(SolReadRuleData(shipped.data(), shipped.size(), d, error)) << error;
  d.piles[1].tapEvent = d.piles[0].tapEvent;
  const SolBytes record = SolWriteRuleData(d);
  ASSERT_TRUE(Rules().Load(record.data(), record.size(), SolScreen{g_HIDPI_LogPixelsX, g_HIDPI_LogPixelsY, false}, &error))
      << error;
  Main().NewGame(3, true);
  TapStock();
  const int waste = Rules().Piles()[1].count;
  ASSERT_GT(waste, 0);
  ASSERT_EQ(Rules().Rules().piles[1].tapEvent, Rules().Rules().piles[0].tapEvent);
  for (int taps = 1; taps <= 3; ++taps) {
    Tap(CardPoint(1, kSolNone));
    EXPECT_EQ(Rules().Piles()[1].count, waste + taps) << "tap " << taps;
  }
  ExpectViewsMatchModel();
}

TEST_F(KlondikeTest, ATapOnACardSelectsItAndATapElsewhereDeselects) {
  Deal(kSolTapping, 7);
  Endgame();
  const POINT top = CardPoint(2, 2);
  Tap(top);
  EXPECT_EQ(Field().SelectedPile(), 2);
  EXPECT_EQ(Field().SelectedCard(), 2);
  Tap({2, 500});
  EXPECT_EQ(Field().SelectedPile(), kSolNone);
  // An illegal target keeps the selection.
  Tap(top);
  Tap(CardPoint(3, kSolNone));
  EXPECT_EQ(Field().SelectedPile(), 2);
  EXPECT_EQ(Rules().History()->Count(), 0u);
}

TEST_F(KlondikeTest, UndoTakesTheGameBackToTheDealThenSaysNoUndo) {
  Deal(kSolTapping, 3);
  const std::vector<SolCardState> dealt = Rules().Cards();
  for (size_t i = 0; i < 6; ++i) TapStock();
  ASSERT_NE(Rules().History()->Count(), 0u);
  for (int i = 0; i < 6; ++i) Command(kSolCmdUndo);
  EXPECT_EQ(Rules().History()->Count(), 0u);
  for (size_t c = 0; c < dealt.size(); ++c) {
    EXPECT_EQ(Rules().Cards()[c].pile, dealt[c].pile);
    EXPECT_EQ(Rules().Cards()[c].position, dealt[c].position);
  }
  ExpectViewsMatchModel();
  EXPECT_EQ(messageBoxes, 0);
  Command(kSolCmdUndo);
  EXPECT_EQ(messageBoxes, 1);
}

TEST_F(KlondikeTest, ADragStartsBeyondThreePixelsAndADropOffTheTargetsPutsTheRunBack) {
  Deal(kSolDragDrop);
  // The waste's top card after a tap on the stock can be picked.
  Tap(CardPoint(0, kSolNone));
  ASSERT_FALSE(Field().Metrics().piles[1].cards.empty());
  const POINT at = CardPoint(1, kSolNone);
  Stylus(WM_LBUTTONDOWN, at);
  Stylus(WM_MOUSEMOVE, {at.x + 3, at.y + 3});
  EXPECT_FALSE(Field().IsDragging());
  Stylus(WM_MOUSEMOVE, {at.x + 4, at.y});
  EXPECT_TRUE(Field().IsDragging());
  const size_t undo = Rules().History()->Count();
  Stylus(WM_MOUSEMOVE, {at.x + 4, 600});
  Stylus(WM_LBUTTONUP, {at.x + 4, 600});
  EXPECT_FALSE(Field().IsDragging());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(Rules().History()->Count(), undo);
  ExpectViewsMatchModel();
}

TEST_F(KlondikeTest, AGameIsWonByDragsToo) {
  Deal(kSolDragDrop, 9);
  Endgame();
  for (const SolMove& m : EndgameMoves()) {
    int pile = -1;
    int position = -1;
    ASSERT_TRUE(FindCard(m.from, pile, position));
    Drag(CardPoint(pile, position), CardPoint(m.to, kSolNone));
  }
  EXPECT_EQ(Stats().won, 1);
}

TEST_F(KlondikeTest, AGameSavedAtExitResumesAndADamagedOneIsReplaced) {
  Deal(kSolTapping, 4);
  for (size_t i = 0; i < 3; ++i) TapStock();
  const std::vector<SolCardState> before = Rules().Cards();
  const size_t history = Rules().History()->Count();
  const uint32_t game = Main().Options().curGameNumber;
  Restart();
  EXPECT_EQ(Main().Options().gameType, 0u);
  EXPECT_EQ(Main().Options().curGameNumber, game);
  EXPECT_EQ(Rules().History()->Count(), history);
  for (size_t c = 0; c < before.size(); ++c) EXPECT_EQ(Rules().Cards()[c].pile, before[c].pile);
  ExpectViewsMatchModel();
  // Cut the saved game short: the next start deals a new game instead.
  Stop();
  SolRegKey key;
  const CeString path = SolRegistryPath(u"Klondike", SolRegKind::GameState, "Klondike One Card");
  ASSERT_TRUE(key.Open(path.GetString()));
  const uint8_t cut[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(key.Set(u"data", kSolRegBinary, cut, sizeof cut));
  key.Close();
  const int shown = messageBoxes;
  Start();
  EXPECT_EQ(messageBoxes, shown + 1);  // the player is told
  EXPECT_EQ(Rules().History()->Count(), 0u);
  EXPECT_NE(Main().Options().curGameNumber, game);
  ExpectViewsMatchModel();
}

TEST_F(KlondikeTest, TheTimeLimitEndsAGameAndBooksTheLimit) {
  Deal(kSolTapping);
  SolOptions& o = Main().Options();
  o.timedGame = 1;
  o.timeLimit = 1;
  const uint32_t game = o.curGameNumber;
  answer = kSolCmdRestart;
  wince::runFor(59000);
  EXPECT_TRUE(dialogs.empty());
  wince::runFor(2000);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], u"Sorry…");
  const SolStatistics stats = Stats();
  EXPECT_EQ(stats.played, 1);
  EXPECT_EQ(stats.won, 0);
  EXPECT_EQ(stats.seconds, 60u);
  // Restart deals the same game again with a fresh clock.
  EXPECT_EQ(o.curGameNumber, game);
  EXPECT_LT(Main().Elapsed(), 2u);
}

TEST_F(KlondikeTest, TimeInAMenuOrDialogIsNotCounted) {
  Deal(kSolTapping);
  wince::runFor(3000);
  const uint32_t played = Main().Elapsed();
  EXPECT_GE(played, 2u);
  ::SendMessage(Main().m_hWnd, WM_ENTERMENULOOP, 0, 0);
  wince::runFor(10000);
  ::SendMessage(Main().m_hWnd, WM_EXITMENULOOP, 0, 0);
  wince::runFor(100);
  EXPECT_EQ(Main().Elapsed(), played);
}

TEST_F(KlondikeTest, OptionsSurviveARestart) {
  SolOptions& o = Main().Options();
  o.playMode = kSolTapping;
  o.cardBack = 2;
  o.bgColor = 0x804000;
  Restart();
  EXPECT_EQ(Main().Options().playMode, kSolTapping);
  EXPECT_EQ(Main().Options().cardBack, 2u);
  EXPECT_EQ(Main().Options().bgColor, 0x804000u);
}

TEST_F(KlondikeTest, TheOptionsDialogChangesTheGameTypeAndTheLookAndSurvivesARestart) {
  Deal(kSolTapping, 3);
  TapStock();
  const uint32_t game = Main().Options().curGameNumber;
  const size_t history = Rules().History()->Count();
  // Two taps on the card back, one on the background (a step right in the
  // colour chooser), OK.
  const uint32_t background = Main().Options().bgColor;
  taps = {1003, 1003, 5012};
  chooserKey = VK_RIGHT;
  Command(kSolCmdOptions);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], u"Options");
  EXPECT_EQ(Main().Options().cardBack, 2u);
  EXPECT_NE(Main().Options().bgColor, background);
  EXPECT_EQ(Main().Options().gameType, 0u);
  const uint32_t chosen = Main().Options().bgColor;
  Restart();
  EXPECT_EQ(Main().Options().bgColor, chosen);
  EXPECT_EQ(Main().Options().cardBack, 2u);
  EXPECT_EQ(Main().Options().curGameNumber, game);
  EXPECT_EQ(Rules().History()->Count(), history);
}

TEST_F(KlondikeTest, AGameTypeChangedAndBackRestoresTheFirstGame) {
  Deal(kSolTapping, 3);
  TapStock();
  TapStock();
  const uint32_t game = Main().Options().curGameNumber;
  const std::vector<SolCardState> before = Rules().Cards();
  ChooseGameType(2);
  EXPECT_EQ(Main().Options().gameType, 2u);
  EXPECT_EQ(Rules().Name(), "Klondike");
  EXPECT_EQ(Rules().History()->Count(), 0u);
  ChooseGameType(0);
  EXPECT_EQ(Main().Options().gameType, 0u);
  EXPECT_EQ(Main().Options().curGameNumber, game);
  ASSERT_EQ(Rules().Cards().size(), before.size());
  for (size_t c = 0; c < before.size(); ++c) EXPECT_EQ(Rules().Cards()[c].pile, before[c].pile);
  ExpectViewsMatchModel();
}

// The options' help says as often as the game lets the player go through
// the stock: Klondike Limited (as Klondike II) turns the waste over twice,
// three passes in all.
TEST_F(KlondikeTest, TheOptionsHelpSaysHowOftenTheStockIsGoneThrough) {
  Deal(kSolTapping);
  ChooseGameType(3);
  ASSERT_EQ(Rules().Name(), "Klondike Limited");
  size_t passes = 1;
  for (int tap = 0; tap < 300; ++tap) {
    const bool turnsOver = Rules().Piles()[0].count == 0;
    const size_t history = Rules().History()->Count();
    TapStock();
    if (Rules().History()->Count() == history) break;  // the stock is done with
    if (turnsOver) ++passes;
  }
  const char16_t* const times[] = {u"", u"once", u"twice", u"three times", u"four times"};
  ASSERT_LT(passes, std::size(times));
  CeString help;
  help.LoadString(GetModuleHandle(nullptr), 113);
  const std::u16string text = help.GetString();
  EXPECT_NE(text.find(std::u16string(u"gone through ") + times[passes]), std::u16string::npos)
      << passes << " passes; the help says: " << std::string(text.begin(), text.end());
}

// After a move made by the keys the blue frame stays, on a card the player
// can use, for every move of a few deals.
TEST_F(KlondikeTest, TheFrameStaysOnAUsableCardAfterAKeyMove) {
  int moves = 0;
  for (uint32_t game : {3u, 7u, 11u}) {
    Deal(kSolKeyboardCW, game);
    Main().Options().animation = 1;
    Field().TakeOptions();
    Field().MarkForPicking();
    Field().Redraw();
    for (int n = 0; n < 6; ++n) {
      uint16_t from = 0;
      uint16_t to = 0;
      bool found = false;
      for (int i = 0; !found && Rules().FindMove(i, from, to); ++i) found = to != kSolAnyPile;
      if (!found) break;
      const SolCardState card = Rules().Cards()[from];
      const int onto = Rules().Piles()[to].count;
      Field().Targets().PlaceCursor(card.pile, static_cast<uint16_t>(card.position));
      Key(VK_RETURN);
      Field().Targets().PlaceCursor(to, onto > 0 ? static_cast<uint16_t>(onto - 1) : kSolNone);
      Key(VK_RETURN);
      ASSERT_EQ(Rules().Cards()[from].pile, to) << "game " << game << " move " << n;
      ++moves;
      uint16_t pile = 0;
      uint16_t position = 0;
      ASSERT_TRUE(Field().Targets().GetCursor(pile, position)) << "game " << game << " move " << n;
      const SolTarget& framed = Field().Targets().At(Field().Targets().Find(pile, position));
      EXPECT_EQ(Pixel(OnScreen({framed.rect.left, framed.rect.top})), Rgb565(0xFF0000))
          << "no frame, game " << game << " move " << n;
      const int at = Field().CardAt(pile, position);
      EXPECT_TRUE(at >= 0 ? Field().CanPickCard(static_cast<uint16_t>(at)) || Field().CanTapPile(pile)
                          : Field().CanTapPile(pile))
          << "game " << game << " move " << n;
    }
  }
  EXPECT_GT(moves, 5);
}

// Action on the stock until it is empty and turned over: the frame stays.
TEST_F(KlondikeTest, TheFrameStaysThroughTheStockWithTheKeys) {
  Deal(kSolKeyboardCW, 3);
  Field().MarkForPicking();
  Field().Redraw();
  Field().Targets().PlaceCursor(0, static_cast<uint16_t>(Rules().Piles()[0].count - 1));
  for (int n = 0; n < 30; ++n) {
    uint16_t pile = 0;
    uint16_t position = 0;
    ASSERT_TRUE(Field().Targets().GetCursor(pile, position)) << "tap " << n;
    Key(VK_RETURN);
    ASSERT_TRUE(Field().Targets().GetCursor(pile, position)) << "after tap " << n;
    const SolTarget& framed = Field().Targets().At(Field().Targets().Find(pile, position));
    EXPECT_EQ(Pixel(OnScreen({framed.rect.left, framed.rect.top})), Rgb565(0xFF0000)) << "no frame after tap " << n;
    if (pile != 0) Field().Targets().PlaceCursor(0, Rules().Piles()[0].count ? static_cast<uint16_t>(Rules().Piles()[0].count - 1) : kSolNone);
  }
}

// The arrows go only over cards and piles the player can use, a full paint
// (the clock's, every second) keeps them so, and the frame shows from the
// first tick on, before any key.
TEST_F(KlondikeTest, TheArrowsVisitOnlyUsableCardsThroughRepaints) {
  Deal(kSolKeyboardCW, 3);
  Main().Options().showTimer = 1;
  wince::runFor(1100);  // the first tick marks the targets; the clock repaints
  const UINT arrows[] = {VK_RIGHT, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, VK_DOWN, VK_RIGHT};
  for (int n = 0; n < 24; ++n) {
    const std::string where = "after key " + std::to_string(n);
    uint16_t pile = 0;
    uint16_t position = 0;
    ASSERT_TRUE(Field().Targets().GetCursor(pile, position)) << where;
    const SolTarget& framed = Field().Targets().At(static_cast<size_t>(Field().Targets().Find(pile, position)));
    EXPECT_EQ(Pixel(OnScreen({framed.rect.left, framed.rect.top})), Rgb565(0xFF0000)) << "no frame " << where;
    const int at = Field().CardAt(pile, position);
    const bool top = position == kSolNone || position + 1u == Field().Metrics().piles[pile].cards.size();
    EXPECT_TRUE((at >= 0 && Field().CanPickCard(static_cast<uint16_t>(at))) || (top && Field().CanTapPile(pile)))
        << "pile " << pile << " card " << position << " " << where;
    Key(arrows[n % 8]);
    if (n % 5 == 4) Field().Redraw();
  }
}

// After a pick the arrows go only to the places the card may go (and back
// to the card); Enter on a card that can go nowhere picks nothing, and the
// arrows go on over the usable cards.
TEST_F(KlondikeTest, AfterAPickTheArrowsVisitOnlyItsTargets) {
  Deal(kSolKeyboardCW, 3);
  wince::runFor(100);
  uint16_t from = 0;
  uint16_t to = 0;
  bool found = false;
  for (int i = 0; !found && Rules().FindMove(i, from, to); ++i) found = to != kSolAnyPile;
  ASSERT_TRUE(found);
  const SolCardState card = Rules().Cards()[from];
  Field().Targets().PlaceCursor(card.pile, static_cast<uint16_t>(card.position));
  Key(VK_RETURN);
  ASSERT_EQ(Field().SelectedPile(), card.pile);
  for (int n = 0; n < 6; ++n) {
    Key(n % 2 ? VK_DOWN : VK_RIGHT);
    Field().Redraw();
    uint16_t pile = 0;
    uint16_t position = 0;
    ASSERT_TRUE(Field().Targets().GetCursor(pile, position)) << "step " << n;
    EXPECT_TRUE(Field().CardAt(pile, position) == from || Field().CanMoveCardTo(from, pile))
        << "pile " << pile << " card " << position << " step " << n;
  }
  // Put it down again; then a card that no pile takes.
  Field().Targets().PlaceCursor(card.pile, static_cast<uint16_t>(card.position));
  wince::runFor(2100);
  Key(VK_RETURN);
  ASSERT_EQ(Field().SelectedPile(), kSolNone);
  int stuck = -1;
  for (size_t i = 0; stuck < 0 && i < Field().Targets().Count(); ++i) {
    const SolTarget& t = Field().Targets().At(i);
    const int at = Field().CardAt(t.pile, t.card);
    if (at < 0 || !Field().CanPickCard(static_cast<uint16_t>(at)) || Field().CanTapPile(t.pile)) continue;
    bool anywhere = false;
    for (uint16_t p = 0; p < Field().Metrics().piles.size(); ++p) anywhere = anywhere || Field().CanMoveCardTo(at, p);
    if (!anywhere) stuck = static_cast<int>(i);
  }
  ASSERT_GE(stuck, 0);
  const SolTarget nowhere = Field().Targets().At(static_cast<size_t>(stuck));
  Field().Targets().PlaceCursor(nowhere.pile, nowhere.card);
  Key(VK_RETURN);
  EXPECT_EQ(Field().SelectedPile(), kSolNone);
  Key(VK_RIGHT);
  uint16_t pile = 0;
  uint16_t position = 0;
  ASSERT_TRUE(Field().Targets().GetCursor(pile, position));
  EXPECT_FALSE(pile == nowhere.pile && position == nowhere.card) << "the arrow did not move the cursor";
}

TEST_F(KlondikeTest, KeyboardPlayPicksAndDropsWithTheCursor) {
  Deal(kSolKeyboardCW);
  Main().Options().playMode = kSolKeyboardCW;
  Field().TakeOptions();
  Field().MarkForPicking();
  Field().Redraw();
  // Enter on the stock (the first target) turns a card.
  SolTargetSet& t = Field().Targets();
  t.PlaceCursor(0, kSolNone);
  const size_t waste = Field().Metrics().piles[1].cards.size();
  wince::injectKey(VK_RETURN, true);
  wince::injectKey(VK_RETURN, false);
  wince::dispatchPending();
  EXPECT_EQ(Field().Metrics().piles[1].cards.size(), waste + 1);
  ExpectViewsMatchModel();
  // The arrows move the cursor over the marked targets.
  uint16_t pile = 0;
  uint16_t card = 0;
  ASSERT_TRUE(t.GetCursor(pile, card));
  wince::injectKey(VK_RIGHT, true);
  wince::injectKey(VK_RIGHT, false);
  wince::dispatchPending();
  uint16_t next = 0;
  ASSERT_TRUE(t.GetCursor(next, card));
  EXPECT_NE(next, pile);
}

}  // namespace
