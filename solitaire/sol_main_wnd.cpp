/*
 * Drives the main window. OnCreate builds the menu bar, the game field with its rule set, the
 * sleep watch and the clock timer in that order, and returns -1 when any step fails. The field
 * gets pointers to m_options and m_elapsed, so it reads the window's own options and clock. A 50
 * ms timer adds whole seconds to m_elapsed while the clock runs; menu loops and deactivation pause
 * the clock and set a resync, so the first tick after a pause only takes a fresh reading. In
 * keyboard play the pick is held in m_pickPile and m_pickCard (kSolNone without one), and
 * KeyboardEnter turns each Enter press into a pick, tap, move or drop.
 */
#include "sol_main_wnd.h"

#include "ce_hidpi.h"
#include "sol_platform.h"
#include "sol_utils.h"

SolMainWnd* g_pMainWnd = nullptr;

namespace {

constexpr UINT kClockTimer = 1;
constexpr UINT kClockPeriodMs = 50;
constexpr UINT kIconBar = 107;
constexpr UINT kSoftkeyBar = 130;
constexpr int kToolbarBitmap = 500;
constexpr int kToolbarImages = 4;
// A second Enter on the picked card counts as quick while SolSeconds has moved on by less than
// this. The readings are whole seconds, so a press between about 1 and 2 s after the pick can fall
// on either side, depending on where the second boundaries fall.
constexpr uint32_t kDoubleKeySeconds = 2;

// OnKeyDown acts only in these two play modes, and OnCreate resets the keyboard state only in
// them.
bool KeyboardMode(uint8_t playMode) { return playMode == kSolKeyboardCW || playMode == kSolKeyboardPW; }

}  // namespace

SolMainWnd::SolMainWnd() {
  // String resource 1 of the module gives the game name, which LoadOptions and SaveOptions pass on
  // to build the registry paths.
  m_gameName.LoadString(GetModuleHandle(nullptr), 1);
}

SolMainWnd::~SolMainWnd() = default;

bool SolMainWnd::CreateMenuBar() {
  // The QVGA build starts with the soft keys on a screen of more than the
  // ordinary density; at the scales 1 and 2 the options choose right after.
  const bool softkeys = SolQvgaBuild() && g_HIDPI_VXFontScale > 1.0;
  // The VGA build takes the toolbar bitmap one above kToolbarBitmap, so 501 instead of 500.
  m_menuBar = std::make_unique<SolMenuBar>(m_hWnd, GetModuleHandle(nullptr), kIconBar, kSoftkeyBar, softkeys,
                                           kToolbarBitmap + (g_bIsVGA ? 1 : 0), kToolbarImages, 0);
  // A menu bar whose window was not made is dropped, so m_menuBar is non-null only when it exists,
  // and OnCreate fails on false.
  if (!m_menuBar->GetMenuBarHWND()) m_menuBar.reset();
  return m_menuBar != nullptr;
}

int SolMainWnd::OnCreate(CREATESTRUCTW*, bool& handled) {
  handled = true;
  m_activateInfo = SHACTIVATEINFO{};
  // SHHandleWMSettingChange in OnSettingChange gets this structure, so it starts zeroed with its
  // size set.
  m_activateInfo.cbSize = sizeof m_activateInfo;
  if (!CreateMenuBar()) return -1;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  m_field = SolGameField::Create(m_hWnd, client);
  if (!m_field) return -1;
  m_rules = std::make_unique<SolRuleSet>();
  m_field->SetRuleSet(m_rules.get());
  m_field->SetOwnerState(&m_options, &m_elapsed);
  ::PostMessage(m_hWnd, kSolMsgTellSavedData, 0, 0);
  // The watch posts kSolMsgDeviceSleeps, which OnMessage answers with SaveState.
  m_sleepWatch = std::make_unique<SolSleepWatch>(m_hWnd, kSolMsgDeviceSleeps);
  m_sleepWatch->Start();
  LoadOptions();
  // Only at the ordinary scales 1 and 2 do the loaded options decide the softkey mode. At any
  // other scale the softkey menu is forced on, and the options dialog hides that choice.
  if (g_HIDPI_VXFontScale == 1.0 || g_HIDPI_VXFontScale == 2.0) {
    ApplySoftkeyMode();
  } else {
    m_options.softkeyMenu = 1;
  }
  // The field takes the options only once the softkey setting is final, and the rules load after
  // that.
  m_field->TakeOptions();
  if (!LoadRules()) return -1;
  m_optionsChanged = false;
  // The clock starts paused with a resync pending, so no tick adds time before activation.
  // m_elapsed is zeroed before RestoreOrDeal, so a fresh deal starts at 0 while a restored game
  // can bring its own time.
  m_lastClock = 0;
  m_elapsed = 0;
  m_clockPaused = true;
  m_clockResync = true;
  ::SetTimer(m_hWnd, kClockTimer, kClockPeriodMs, nullptr);
  RestoreOrDeal();
  if (KeyboardMode(m_options.playMode)) {
    ResetKeyboard();
    // The first tick while the clock runs redraws the picking marks.
    m_cursorRefresh = true;
  }
  return 0;
}

void SolMainWnd::OnClose(bool& handled) {
  handled = true;
  // When the save fails, QuitUnsaved asks the player; the window is destroyed only when the save
  // held or the player chose to quit anyway.
  if (!SaveState() && !QuitUnsaved()) return;
  ::DestroyWindow(m_hWnd);
}

void SolMainWnd::OnDestroy(bool& handled) {
  m_sleepWatch.reset();
  ::KillTimer(m_hWnd, kClockTimer);
  ::PostQuitMessage(0);
  // Left unhandled so the default destroy handling also runs.
  handled = false;
}

int SolMainWnd::OnCommand(UINT wParam, LPARAM, bool& handled) {
  // Only commands that nothing has handled yet reach ExecuteCommand; those it does not take fall
  // through to Default, whose result is returned.
  if (!handled) ExecuteCommand(LOWORD(wParam), handled);
  return handled ? 0 : static_cast<int>(Default());
}

void SolMainWnd::OnSize(UINT type, int cx, int cy, bool& handled) {
  CeWnd::OnSize(type, cx, cy, handled);
  if (m_field) ::MoveWindow(m_field->m_hWnd, 0, 0, cx, cy, TRUE);
}

void SolMainWnd::OnSettingChange(WORD flag, LPCWSTR section, bool& handled) {
  SHHandleWMSettingChange(m_hWnd, flag, reinterpret_cast<LPARAM>(section), &m_activateInfo);
  handled = true;
}

// For example, with m_lastClock at 100 and a reading of 103, three seconds are added. With a
// 3-minute limit the state check is sent once m_elapsed reaches 180, because 180 / 60 = 3.
void SolMainWnd::OnTimer(UINT, bool& handled) {
  handled = true;
  if (m_clockPaused) return;
  if (m_cursorRefresh) {
    m_cursorRefresh = false;
    m_field->MarkForPicking();
    m_field->Redraw();
  }
  const uint32_t now = SolSeconds();
  // The first tick after a pause only records the reading, so the paused time is never counted.
  if (m_clockResync) {
    m_clockResync = false;
  } else if (now > m_lastClock) {
    // The clock only counts forward: a reading that went back adds nothing.
    m_elapsed += now - m_lastClock;
    if (m_options.showTimer && !m_field->IsDragging()) m_field->Redraw();
    if (m_options.timedGame && m_elapsed / 60 >= m_options.timeLimit) {
      // The reading is stored before the synchronous SendMessage, so CheckGameState runs with the
      // clock already up to date.
      m_lastClock = now;
      ::SendMessage(m_hWnd, kSolMsgCheckState, 0, 0);
      return;
    }
  }
  m_lastClock = now;
}

namespace {

// Whether `window` is one of the program's own, above `main` (a dialog or a
// message box it opened, owned by it or by one of those).
bool OwnedBy(HWND window, HWND main) {
  // Follows the owner chain at most 16 steps. A null window, or a chain that ends or never reaches
  // `main`, gives false.
  for (int depth = 0; window && depth < 16; ++depth) {
    window = ::GetWindow(window, GW_OWNER);
    if (window == main) return true;
  }
  return false;
}

}  // namespace

// The menu-loop and activation cases leave `handled` untouched, so the default processing still
// runs for them. Every case returns 0.
LRESULT SolMainWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (msg) {
    case WM_EXITMENULOOP:
      m_clockPaused = false;
      break;
    case WM_ENTERMENULOOP:
      m_clockPaused = true;
      m_clockResync = true;
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        m_clockPaused = false;
      } else {
        m_clockPaused = true;
        m_clockResync = true;
        // The player leaves the program: the game is saved. Its own dialogs
        // and messages (among them the word of a failed save) are no leaving.
        if (!OwnedBy(reinterpret_cast<HWND>(lParam), m_hWnd)) SaveState();
      }
      break;
    case kSolMsgCheckState:
      handled = true;
      CheckGameState();
      break;
    case kSolMsgTellSavedData:
      handled = true;
      TellSavedData();
      break;
    case kSolMsgDeviceSleeps:
      handled = true;
      SaveState();
      break;
    default:
      break;
  }
  return 0;
}

void SolMainWnd::ResetKeyboard() {
  // Unlike DropPick, this clears the marks without a redraw; callers redraw after their own move.
  m_pickPile = m_pickCard = kSolNone;
  m_field->Targets().SetPicked(kSolNone, kSolNone);
  m_field->ClearSelection();
  m_field->ClearMarks();
}

void SolMainWnd::DropPick() {
  m_pickPile = m_pickCard = kSolNone;
  m_field->Targets().SetPicked(kSolNone, kSolNone);
  m_field->ClearSelection();
  m_field->MarkForPicking();
  m_field->Redraw();
}

void SolMainWnd::OnKeyDown(UINT vk, UINT, UINT, bool& handled) {
  // Nothing happens outside keyboard play or when the field offers no targets, and the key then
  // stays unhandled.
  if (!KeyboardMode(m_options.playMode) || m_field->Targets().Count() == 0) return;
  m_field->StopBlink();
  SolTargetSet& targets = m_field->Targets();
  // With no cursor shown, the first key places one before it moves.
  if (!targets.HasCursor()) targets.PlaceCursor(kSolNone, kSolNone);
  switch (vk) {
    case VK_LEFT: targets.MoveLeft(); break;
    case VK_RIGHT: targets.MoveRight(); break;
    case VK_UP: targets.MoveUp(); break;
    case VK_DOWN: targets.MoveDown(); break;
    case VK_RETURN:
      KeyboardEnter();
      handled = true;
      return;
    default: return;
  }
  targets.SetFrozen(true);
  m_field->Redraw();
  targets.SetFrozen(false);
  handled = true;
}

void SolMainWnd::KeyboardEnter() {
  SolTargetSet& targets = m_field->Targets();
  uint16_t pile = kSolNone;
  uint16_t card = kSolNone;
  if (!targets.GetCursor(pile, card)) return;
  SolViewCommandList commands;
  bool moved = false;
  // Negative when no card lies under the cursor, so picking is skipped and only a tap of the pile
  // is tried.
  const int cardIndex = m_field->CardAt(pile, card);
  // Clears the pick before tapping; it gives false when the pile takes no tap or the tap did
  // nothing.
  const auto tapPile = [&] {
    if (!m_field->CanTapPile(pile)) return false;
    ResetKeyboard();
    return m_field->TapPile(pile, commands);
  };
  // A card is picked only when it may be picked and MarkForDrop reports somewhere to drop it.
  if (m_pickPile == kSolNone) {
    if (cardIndex >= 0 && m_field->CanPickCard(static_cast<uint16_t>(cardIndex)) &&
        m_field->MarkForDrop(static_cast<uint16_t>(cardIndex))) {
      m_pickPile = pile;
      m_pickCard = card;
      targets.SetPicked(pile, card);
      // Start of the quick-second-press window checked below.
      m_pickTime = SolSeconds();
      m_field->Select(pile, card);
      targets.PlaceCursor(pile, card);
      m_field->Redraw();
      targets.PlaceCursor(pile, card);
      return;
    }
    // A card that can go nowhere is not picked: the marks stay those for
    // picking, so the arrows go on as before.
    m_field->MarkForPicking();
    moved = tapPile();
  } else if (pile == m_pickPile && card == m_pickCard) {
    // A quick second press runs the pile's tap event, when it has one;
    // a later one puts the card down.
    if (SolSeconds() - m_pickTime < kDoubleKeySeconds) {
      moved = tapPile();
    } else {
      DropPick();
    }
  } else if (pile != m_pickPile) {
    // The picked card must still exist and be allowed on the target pile; otherwise the pick stays
    // as it is and nothing changes.
    const int picked = m_field->CardAt(m_pickPile, m_pickCard);
    if (picked < 0 || !m_field->CanMoveCardTo(static_cast<uint16_t>(picked), pile)) return;
    const uint16_t from = m_pickPile;
    const uint16_t start = m_pickCard;
    ResetKeyboard();
    m_field->TryMove(static_cast<uint16_t>(picked), pile, commands);
    // Everything from the picked card to the end of its pile moves. For example, with 7 cards in
    // the source pile and start 4, count is 3, and those cards are appended at the end of the
    // target pile.
    const int count = static_cast<int>(m_field->Metrics().piles[from].cards.size()) - start;
    m_field->MoveCards(from, start, count, pile, static_cast<int>(m_field->Metrics().piles[pile].cards.size()));
    moved = true;
  } else {
    DropPick();
    return;
  }
  // The view commands are applied, and the move finished, only after a tap or a move actually
  // happened.
  if (!moved) return;
  m_field->ApplyViewCommands(commands);
  m_field->Redraw();
  m_field->MarkForPicking();
  targets.PlaceCursor(pile, card);
  m_field->FinishMove();
}
