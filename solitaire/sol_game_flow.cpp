// The main window's game flow: the command dispatcher, new deals, restart,
// undo and hints, the choice of the rule set, and the check after every
// move that ends a game won, lost or out of time.
#include <vector>

#include "ce_hidpi.h"
#include "ce_strutil.h"
#include "sol_dialog.h"
#include "sol_main_wnd.h"
#include "sol_options_dlg.h"
#include "sol_platform.h"
#include "sol_statistics.h"
#include "sol_utils.h"

#ifndef CARROWIN_QVGA
// Off unless set at build time; LoadRules passes it on in the screen description given to the rule
// set.
#define CARROWIN_QVGA 0
#endif

namespace {

constexpr UINT kAppTitle = 1;
constexpr UINT kLostTitle = 110;
constexpr UINT kLostText = 111;
constexpr UINT kRulesTitle = 115;
constexpr UINT kNoUndoTitle = 3000;
constexpr UINT kNoUndoText = 3001;
constexpr UINT kTimeUpTitle = 3002;
constexpr UINT kTimeUpText = 3003;
constexpr UINT kRefusedText = 3019;
constexpr UINT kStoppedText = 3026;
constexpr UINT kLostBar = 127;
constexpr UINT kTimeUpBar = 126;

// The rules text as a page: line feeds become line breaks.
CeString RulesPage(const std::string& rules) {
  CeStringA page;
  for (char c : rules) {
    if (c == '\n') {
      page += "<br>";
    } else {
      const char one[2] = {c, 0};
      page += one;
    }
  }
  CeString wide;
  WidenText(page.GetString(), wide);
  return wide;
}

}  // namespace

// Only unknown ids leave handled false. New game and restart both go through ReplaceGame, which
// books the current game as lost; restart reuses the current game number, new game passes 0.
void SolMainWnd::ExecuteCommand(UINT id, bool& handled) {
  handled = true;
  switch (id) {
    case kSolCmdHelp:
      Paused([&] { return SolHelpDlg(kRulesTitle, RulesPage(m_rules->Rules().rulesText)).DoModal(m_hWnd); });
      break;
    case kSolCmdUndo:
      Undo();
      break;
    case kSolCmdHint:
      ShowHint();
      break;
    case kSolCmdNewGame:
    case kSolCmdRestart:
      ReplaceGame(true, id == kSolCmdNewGame ? 0 : m_options.curGameNumber);
      break;
    case kSolCmdStatistics:
      Paused([&] { return SolStatisticsDlg(GameName(), m_rules->Name().c_str()).DoModal(m_hWnd); });
      break;
    case kSolCmdOptions:
      RunOptions();
      break;
    case kSolCmdBestTimes:
      Paused([&] { return SolBestTimesDlg(GameName(), m_rules->Name().c_str()).DoModal(m_hWnd); });
      break;
    case kSolCmdAbout:
      Paused([&] { return SolAboutDlg().DoModal(m_hWnd); });
      break;
    default:
      handled = false;
      break;
  }
}

// Acts only when ApplyOptions flagged a change; the metrics are rebuilt and the check message is
// sent here.
void SolMainWnd::RunOptions() {
  SolOptionsDlg dialog(*this);
  Paused([&] { return dialog.DoModal(m_hWnd); });
  if (!m_optionsChanged) return;
  m_optionsChanged = false;
  if (m_options.playMode == kSolKeyboardCW || m_options.playMode == kSolKeyboardPW) ResetKeyboard();
  m_field->SetupMetrics();
  m_field->Redraw();
  ::SendMessage(m_hWnd, kSolMsgCheckState, 0, 0);
}

// A change of variant saves the current game first, then loads the other rules and restores that
// game or deals game 0. m_optionsChanged is set before that deal, so NewGame sends no check
// message and RunOptions sends it once everything is applied. The timer settings are copied after
// the field takes the options, then everything is saved.
void SolMainWnd::ApplyOptions(const SolOptions& o) {
#if CARROWIN_SPIDER
  const bool variant = o.suitsNumber != m_options.suitsNumber;
#else
  const bool variant = o.gameType != m_options.gameType;
#endif
  if (variant) {
    m_optionsChanged = true;
    SaveState();
    m_options.suitsNumber = o.suitsNumber;
#if !CARROWIN_SPIDER
    m_options.gameType = o.gameType;
#endif
    if (LoadRules()) {
      RestoreOrDeal();
    } else {
      NewGame(0, false);
    }
  }
  m_options.animation = o.animation;
  m_optionsChanged |= o.playMode != m_options.playMode || o.bgColor != m_options.bgColor ||
                      o.cardBack != m_options.cardBack || o.showTimer != m_options.showTimer;
  m_options.playMode = o.playMode;
  m_options.bgColor = o.bgColor;
  m_options.cardBack = o.cardBack;
  m_options.showTimer = o.showTimer;
  if (o.softkeyMenu != m_options.softkeyMenu) {
    m_options.softkeyMenu = o.softkeyMenu;
    ApplySoftkeyMode();
  }
  m_field->TakeOptions();
  m_options.timedGame = o.timedGame;
  m_options.timeLimit = o.timeLimit;
  SaveState();
}

// A restored game brings back its number and elapsed time and is not yet counted. A refused
// restore shows a warning, then a new deal follows, as it also does when nothing was saved.
void SolMainWnd::RestoreOrDeal() {
  uint32_t number = 0;
  uint32_t elapsed = 0;
  SolRefusal refused = SolRefusal::None;
  if (m_rules->LoadGame(GameName(), number, &refused, &elapsed)) {
    m_counted = false;
    m_options.curGameNumber = number;
    m_elapsed = elapsed;
    RefreshRestoredGame();
    Saved(m_rules->ConfirmRestored(GameName()));
    return;
  }
  if (refused != SolRefusal::None) {
    const UINT text = refused == SolRefusal::Stopped ? kStoppedText : kRefusedText;
    ::MessageBox(m_hWnd, LoadText(text).GetString(), LoadText(kAppTitle).GetString(), MB_OK | MB_ICONWARNING);
  }
  NewGame(0, false);
}

// Once counted, SaveState no longer saves this game.
void SolMainWnd::BookEndedGame(bool won, uint32_t seconds) {
  m_counted = true;
  // Out of the saved state and into the statistics in one write: a kill
  // leaves the game either saved and uncounted or counted and gone.
  SolRegBatch batch;
  m_rules->ForgetGame(GameName());
  const bool added = SolStatistics::AddGame(GameName(), m_rules->Name().c_str(), won, seconds);
  Saved(batch.Commit() && added);
}

// The game part passes without rules or once counted; options, game and batch commit must all
// succeed for the state to count as held.
bool SolMainWnd::SaveState() {
  SolRegBatch batch;
  const bool game = !m_rules || m_counted || m_rules->SaveGame(GameName(), m_options.curGameNumber, m_elapsed);
  const bool held = SaveOptions() && game && batch.Commit();
  Saved(held);
  return held;
}

// The record is found by the rule set id the options give; a missing record or a failed load shows
// an error and answers false.
bool SolMainWnd::LoadRules() {
  const uint16_t id = m_options.RuleSetId();
  size_t size = 0;
  const uint8_t* record = SolFindResource(id, u"SOLDB", size);
  const SolScreen screen{g_HIDPI_LogPixelsX, g_HIDPI_LogPixelsY, CARROWIN_QVGA != 0};
  std::string error;
  if (record && m_rules->Load(record, size, screen, &error)) return true;
  ::MessageBox(m_hWnd, u"The rules of this game cannot be read.", u"Error", MB_OK | MB_ICONERROR);
  return false;
}

void SolMainWnd::ApplySoftkeyMode() {
  if (m_menuBar) m_menuBar->SetSoftkeyMode(m_options.softkeyMenu != 0);
}

// The rules start the game before the views and metrics are built from it. The clock restarts at 0
// and resyncs, the new state is saved, and the check message follows unless options are being
// applied.
void SolMainWnd::NewGame(uint32_t number, bool redraw) {
  m_rules->StartGame(number);
  m_counted = false;
  m_options.curGameNumber = number;
  m_hintIndex = 0;
  m_field->BuildViews();
  m_field->SetupMetrics();
  if (m_options.playMode == kSolKeyboardCW || m_options.playMode == kSolKeyboardPW) {
    ResetKeyboard();
    m_cursorRefresh = true;
  }
  if (redraw) m_field->Redraw();
  m_clockResync = true;
  m_clockPaused = false;
  m_elapsed = 0;
  SaveState();
  if (!m_optionsChanged) ::SendMessage(m_hWnd, kSolMsgCheckState, 0, 0);
}

void SolMainWnd::RefreshRestoredGame() {
  m_field->BuildViews();
  m_field->SetupMetrics();
  m_field->Redraw();
  m_clockPaused = false;
  m_clockResync = true;
}

// Returns 0 after telling the player that nothing can be undone. The views are rebuilt from the
// rules instead of being replayed. In keyboard modes the field is drawn, then marked for picking
// and drawn again.
int SolMainWnd::Undo() {
  if (!m_rules->UndoStep()) {
    Paused([&] {
      return ::MessageBox(m_hWnd, LoadText(kNoUndoText).GetString(), LoadText(kNoUndoTitle).GetString(), MB_OK);
    });
    return 0;
  }
  const bool keyboard = m_options.playMode == kSolKeyboardCW || m_options.playMode == kSolKeyboardPW;
  m_field->BuildViews();
  m_field->SetupMetrics();
  if (keyboard) ResetKeyboard();
  m_field->Redraw();
  if (keyboard) {
    m_field->MarkForPicking();
    m_field->Redraw();
  }
  m_hintIndex = 0;
  SaveState();
  return 1;
}

// m_hintIndex steps through the moves; when an index past the last finds nothing, the search wraps
// to 0, and it advances after each shown hint.
void SolMainWnd::ShowHint() {
  uint16_t from = 0;
  uint16_t to = 0;
  bool found = m_rules->FindMove(m_hintIndex, from, to);
  if (!found && m_hintIndex != 0) {
    m_hintIndex = 0;
    found = m_rules->FindMove(0, from, to);
  }
  if (!found) return;
  // A tap names the pile: the field blinks it without a card.
  if (to == kSolAnyPile) {
    m_field->ShowMove(kSolNone, from);
  } else {
    m_field->ShowMove(from, to);
  }
  ++m_hintIndex;
}

// Undo is offered only for a lost game, and a successful undo keeps that game. A lost game is
// booked in ReplaceGame; a timed-out one was booked before this call, so it passes false and is
// not booked twice. Restart keeps the game number; any other choice deals 0.
void SolMainWnd::EndOfGame(UINT titleId, UINT textId, UINT barId, bool lost) {
  std::vector<UINT> closing = {kSolCmdNewGame, kSolCmdRestart};
  if (lost) closing.push_back(kSolCmdUndo);
  SolMessageDlg dialog(titleId, textId, barId, closing);
  Paused([&] { return dialog.DoModal(m_hWnd); });
  const UINT chosen = dialog.GetChosenCommand();
  if (chosen == kSolCmdUndo && Undo()) return;
  ReplaceGame(lost, chosen == kSolCmdRestart ? m_options.curGameNumber : 0);
}

// Booking and the new deal are committed together in one batch.
void SolMainWnd::ReplaceGame(bool book, uint32_t number) {
  SolRegBatch batch;
  if (book) BookEndedGame(false, m_elapsed);
  NewGame(number, true);
  Saved(batch.Commit());
}

void SolMainWnd::CheckGameState() {
  // A check runs once at a time: the deal that ends one sends the next.
  if (m_checking) return;
  m_checking = true;
  if (m_rules->Finished()) {
    const uint32_t now = SolSeconds();
    // Adds the time since the last reading unless a new deal still awaits its resync: last 100 and
    // now 130 add 30.
    if (now > m_lastClock && !m_clockResync) m_elapsed += now - m_lastClock;
    m_lastClock = now;
    BookEndedGame(true, m_elapsed);
    SolBestTimes best;
    Saved(best.Load(GameName(), m_rules->Name().c_str()));
    if (best.Qualifies(m_elapsed) &&
        Paused([&] { return SolNameEntryDlg(m_options.lastEnteredName).DoModal(m_hWnd); }) == IDOK) {
      best.Insert(m_options.lastEnteredName, m_elapsed);
      Saved(best.Save(GameName(), m_rules->Name().c_str()));
      Paused([&] { return SolBestTimesDlg(GameName(), m_rules->Name().c_str()).DoModal(m_hWnd); });
    }
    // Cleared before the new deal, so that the deal's check message passes the guard above.
    m_checking = false;
    NewGame(0, true);
    m_hintIndex = 0;
    return;
  }
  if (m_options.playMode == kSolKeyboardCW || m_options.playMode == kSolKeyboardPW) {
    m_field->MarkForPicking();
    m_field->Redraw();
  }
  uint16_t from = 0;
  uint16_t to = 0;
  // With no move left the game is lost; otherwise a timed game ends when the whole minutes reach
  // the limit, so a 5-minute limit ends at 300 seconds, booked as exactly limit * 60.
  if (!m_rules->FindMove(0, from, to)) {
    EndOfGame(kLostTitle, kLostText, kLostBar, true);
  } else if (m_options.timedGame && m_elapsed / 60 >= m_options.timeLimit) {
    BookEndedGame(false, m_options.timeLimit * 60);
    EndOfGame(kTimeUpTitle, kTimeUpText, kTimeUpBar, false);
  }
  m_hintIndex = 0;
  m_checking = false;
  // The check follows every move: the game goes on, saved as it is now.
  SaveState();
}
