// Input from the back end: keys, characters and the stylus, the key state,
// and the translations of key messages (characters and accelerators).
#include <array>
#include <atomic>
#include <cstdlib>

#include "wince/clock.h"
#include "wince/host/resource.h"
#include "wince/host/window.h"
#include "wince/resource.h"
#include "wince/system.h"
#include "shell_taskbar.h"
#include "window_internal.h"

namespace wince::win {

// Latest injected stylus point, stored before any event is dropped, so hover moves that post
// nothing still update it.
constinit POINT stylusNow{};

namespace {

constexpr uint8_t kDown = 1;
constexpr uint8_t kPressed = 2;  // went down since the last GetAsyncKeyState

// Key bytes indexed by the low eight bits of a virtual-key code, an optional filter that swallows
// injected keys, and the last stylus-down window, time and point.
struct InputState {
  std::array<std::atomic<uint8_t>, 256> keys{};
  std::function<bool(UINT, bool)> keyFilter;
  bool stylusDown = false;
  HWND lastDownWindow{};
  uint64_t lastDownTime = 0;
  POINT lastDownPoint{};
  HWND focusBeforeDeactivation{};
};

InputState& input() {
  static InputState s;
  return s;
}

// True only for a second down on the same window, whose class has CS_DBLCLKS, within 500 ms and
// within half the double-click metrics: a metric of 4 allows 2 pixels each way, and one below 2
// still allows 1.
bool isDoubleClick(HWND target, POINT pt, uint64_t now) {
  InputState& s = input();
  Window* w = find(target);
  if (w == nullptr || !(w->cls->wc.style & CS_DBLCLKS) || s.lastDownWindow != target) return false;
  if (now - s.lastDownTime > 500) return false;
  const int slopX = std::max(GetSystemMetrics(SM_CXDOUBLECLK), 2) / 2;
  const int slopY = std::max(GetSystemMetrics(SM_CYDOUBLECLK), 2) / 2;
  return std::abs(pt.x - s.lastDownPoint.x) <= slopX && std::abs(pt.y - s.lastDownPoint.y) <= slopY;
}

// Letters are lower-case unless shift is down ('A' gives 'a'), VK_NUMPAD5 gives '5', and 0 means
// none; reading shift clears its pressed bit.
WCHAR characterFor(WPARAM vk) {
  if (vk >= 'A' && vk <= 'Z') {
    const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    return static_cast<WCHAR>(shift ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') return static_cast<WCHAR>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>(vk - VK_NUMPAD0 + '0');
  if (vk == VK_SPACE) return u' ';
  if (vk == VK_RETURN) return u'\r';
  return 0;
}

// All three modifiers must match the entry exactly.
bool modifiersMatch(WORD flags) {
  const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
  return shift == ((flags & FSHIFT) != 0) && control == ((flags & FCONTROL) != 0) && alt == ((flags & FALT) != 0);
}

}  // namespace

// Uses the focused window, else the active one; returns null when there is neither or when its
// top-level window is disabled, which drops the key.
HWND keyTarget() {
  HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
  if (target == nullptr || !IsWindowEnabled(topLevelOf(target))) return nullptr;
  return target;
}


void resetInput() {
  InputState& s = input();
  for (auto& k : s.keys) k = 0;
  s.keyFilter = nullptr;
  stylusNow = POINT{};
  s.stylusDown = false;
  s.lastDownWindow = nullptr;
  s.lastDownTime = 0;
  s.focusBeforeDeactivation = nullptr;
  resetScrollTracking();
}

}  // namespace wince::win

using namespace wince::win;

SHORT GetAsyncKeyState(int vk) {
  auto& key = input().keys[static_cast<size_t>(vk) & 0xFF];
  // The pressed bit is cleared atomically while reading, so two calls after one press return
  // 0x8001 then 0x8000; vk is masked to 8 bits, so 0x141 reads key 0x41.
  const uint8_t v = key.fetch_and(static_cast<uint8_t>(~kPressed));
  return static_cast<SHORT>(((v & kDown) ? 0x8000 : 0) | ((v & kPressed) ? 1 : 0));
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
  const WCHAR ch = characterFor(msg->wParam);
  if (ch == 0) return FALSE;
  // Posted to the front so the character comes before messages queued after the key-down.
  postToFront(msg->hwnd, WM_CHAR, ch, msg->lParam);
  return TRUE;
}

// Key-downs match FVIRTKEY entries by virtual key and exact modifiers; WM_CHAR matches the other
// entries by character alone. The first match is sent as WM_COMMAND with 1 in the high word.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (hwnd == nullptr || msg == nullptr) return 0;
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  if (!keyDown && msg->message != WM_CHAR) return 0;
  size_t count = 0;
  const ACCELTABLEENTRY* entries = wince::acceleratorEntries(table, &count);
  for (size_t i = 0; entries != nullptr && i < count; ++i) {
    const ACCELTABLEENTRY& e = entries[i];
    const bool virtualKey = (e.fFlags & FVIRTKEY) != 0;
    if (virtualKey != keyDown || e.wAnsi != msg->wParam) continue;
    if (virtualKey && !modifiersMatch(e.fFlags)) continue;
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(e.wId, 1), 0);
    return 1;
  }
  return 0;
}

namespace wince {

void setKeyState(int vk, bool down) {
  auto& key = win::input().keys[static_cast<size_t>(vk) & 0xFF];
  // A release clears the pressed bit too, so a press released before any read leaves no trace.
  key = down ? static_cast<uint8_t>(win::kDown | win::kPressed) : uint8_t{0};
}

void clearKeyStates() {
  for (auto& k : win::input().keys) k = 0;
}

void setKeyFilter(std::function<bool(UINT vk, bool down)> filter) { win::input().keyFilter = std::move(filter); }

void injectKey(UINT vk, bool down) {
  auto& key = win::input().keys[vk & 0xFF];
  const bool wasDown = (key.load() & win::kDown) != 0;
  // Key state changes before the filter runs, so swallowed keys still show in GetAsyncKeyState.
  setKeyState(static_cast<int>(vk), down);
  if (win::input().keyFilter && win::input().keyFilter(vk, down)) return;
  const HWND target = win::keyTarget();
  if (target == nullptr) return;
  // Repeat count 1, bit 30 the previous state, bit 31 a release: a repeated down gives 0x40000001,
  // a release 0xC0000001.
  LPARAM lParam = 1;
  if (wasDown) lParam |= LPARAM{1} << 30;
  if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, vk, lParam);
}

void injectChar(WCHAR ch) {
  if (const HWND target = win::keyTarget()) PostMessage(target, WM_CHAR, ch, 1);
}

void injectStylus(UINT msg, int x, int y) {
  win::InputState& s = win::input();
  const POINT pt{x, y};
  stylusNow = pt;
  if (msg == WM_MOUSEMOVE && !s.stylusDown && GetCapture() == nullptr) return;  // no hover on a stylus
  HWND target = GetCapture();
  if (target == nullptr) {
    target = win::hitTest(pt);
    if (target != nullptr && !IsWindowEnabled(win::topLevelOf(target))) target = nullptr;
  }
  // A scroll-bar drag keeps the stylus wherever it goes.
  if (win::scrollBarStylus(msg, pt, target)) {
    s.stylusDown = msg != WM_LBUTTONUP;
    return;
  }
  if (target == nullptr) {
    if (msg == WM_LBUTTONUP) s.stylusDown = false;
    detail::taskBarStylus(msg, pt);  // the shell's own strip
    return;
  }
  if (msg == WM_LBUTTONDOWN) {
    s.stylusDown = true;
    const HWND top = win::topLevelOf(target);
    // A tap activates its top-level window unless it has WS_EX_NOACTIVATE; activation may destroy
    // the target, hence the check that follows.
    if (top != nullptr && top != GetActiveWindow()) {
      Window* t = win::find(top);
      if (!(t->exStyle & WS_EX_NOACTIVATE)) win::activate(top, WA_CLICKACTIVE);
    }
    if (!IsWindow(target)) return;
    const uint64_t now = clockNowMs();
    if (win::isDoubleClick(target, pt, now)) {
      msg = WM_LBUTTONDBLCLK;
      // Cleared so a third quick tap starts a new pair rather than another double-click.
      s.lastDownWindow = nullptr;
    } else {
      s.lastDownWindow = target;
      s.lastDownTime = now;
      s.lastDownPoint = pt;
    }
  } else if (msg == WM_LBUTTONUP) {
    s.stylusDown = false;
  }
  POINT client = pt;
  ScreenToClient(target, &client);
  const WPARAM buttons = s.stylusDown ? MK_LBUTTON : 0;
  // Coordinates are packed as 16-bit words, so -1 becomes 0xFFFF.
  const LPARAM at = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  if (msg == WM_MOUSEMOVE) {
    // postStylusMove may overwrite the newest queued matching move instead of adding one.
    win::postStylusMove(target, buttons, at);
  } else {
    PostMessage(target, msg, buttons, at);
  }
}

// Closes the active window or the last active one, climbing owners to the top; without either, the
// desktop's first child gets WM_CLOSE.
void injectClose() {
  HWND root = GetActiveWindow() != nullptr ? GetActiveWindow() : win::gui().lastActive;
  while (root != nullptr && GetWindow(root, GW_OWNER) != nullptr) root = GetWindow(root, GW_OWNER);
  if (root == nullptr) root = GetWindow(GetDesktopWindow(), GW_CHILD);
  if (root != nullptr) PostMessage(root, WM_CLOSE, 0, 0);
}

// Deactivation remembers focus, clears key states, sends WA_INACTIVE and clears focus; activation
// restores that focus only if it is still a window and isAncestor(target, remembered) holds.
void injectAppActive(bool active) {
  win::Gui& g = win::gui();
  if (active == g.appActive) return;
  win::InputState& s = win::input();
  const HWND target = g.active != nullptr ? g.active : g.lastActive;
  if (!active) {
    g.appActive = false;
    s.focusBeforeDeactivation = g.focus;
    clearKeyStates();
    if (IsWindow(target)) SendMessage(target, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    SetFocus(nullptr);
    return;
  }
  g.appActive = true;
  if (!IsWindow(target)) return;
  g.active = target;
  SendMessage(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  const HWND remembered = s.focusBeforeDeactivation;
  if (IsWindow(remembered) && win::isAncestor(target, remembered)) SetFocus(remembered);
}

}  // namespace wince
