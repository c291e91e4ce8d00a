// Message boxes drawn by the runtime inside the device screen and run in a
// modal loop; answered by keys, the stylus or the script.
#include "messagebox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell_draw.h"
#include "wince/host/shell.h"
#include "wince/host/system.h"
#include "wince/host/window.h"
#include "wince/runtime.h"
#include "wince/shell.h"
#include "wince/system.h"

namespace wince::detail {

namespace {

constexpr const WCHAR* kBoxClass = u"wince_messagebox";
// Private message whose wParam carries an answer; MessageBox posts it when the script answered
// before the box opened, and boxProc passes it to finish.
constexpr UINT kAnswerMessage = WM_USER + 1;
constexpr COLORREF kFrameColor = kPopupFrameColor;
constexpr COLORREF kBodyColor = RGB(255, 255, 255);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kButtonColor = RGB(224, 228, 236);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One open box. It lives on MessageBox's stack for the length of its modal loop, and openBoxes
// holds its address only while that loop runs.
struct Box {
  HWND hwnd = nullptr;
  std::u16string text;
  std::u16string caption;
  std::vector<int> buttons;
  // Index into buttons of the highlighted button, moved by the arrow keys and answered by Enter.
  size_t selected = 0;
  int pressed = -1;  // button index the stylus went down on
  // Index of this box's entry in log(); it stays valid because the log is cleared only while no
  // box is open.
  size_t record = 0;
};

// Every box shown, in order, with its answer once given; the records outlive the boxes.
std::vector<MessageBoxRecord>& log() {
  static std::vector<MessageBoxRecord> records;
  return records;
}

// Boxes whose loops are running, oldest first; with nested boxes the back one is on top, and it is
// the one the script answers and dismisses.
std::vector<Box*>& openBoxes() {
  static std::vector<Box*> boxes;
  return boxes;
}

// An answer given while no box was open, handed to the next box that opens; 0 means none is
// waiting.
int& pendingAnswer() {
  static int answer = 0;
  return answer;
}

// Button ids from left to right for the type's button group; any other group, MB_OK included, gets
// a single OK, so the list is never empty.
std::vector<int> buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

const char16_t* labelOf(int id) {
  switch (id) {
    case IDOK: return u"OK";
    case IDCANCEL: return u"Cancel";
    case IDABORT: return u"Abort";
    case IDRETRY: return u"Retry";
    case IDIGNORE: return u"Ignore";
    case IDYES: return u"Yes";
    // Any id not matched above, IDNO included, reads No.
    default: return u"No";
  }
}

// The Back key's answer: Cancel, else No, else the only button.
int backAnswer(const std::vector<int>& buttons) {
  // Yes/No/Cancel gives Cancel, Yes/No gives No, OK gives OK, and Abort/Retry/Ignore falls through
  // to its front button, Abort.
  for (int id : {IDCANCEL, IDNO}) {
    if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) return id;
  }
  return buttons.front();
}

// Finds nothing for messages the window gets before MessageBox adds the box to openBoxes, such as
// those sent during CreateWindowEx.
Box* boxOf(HWND hwnd) {
  for (Box* b : openBoxes()) {
    if (b->hwnd == hwnd) return b;
  }
  return nullptr;
}

// Sizes, in device pixels, of the parts of a box.
struct Layout {
  int pad = scaled(8);
  int titleHeight = titleRowHeight();
  int buttonHeight = scaled(24);
  int textHeight = 0;
  int width = 0;
};

// The box spans the screen width less a margin on each side. DrawText with DT_CALCRECT measures
// the text wrapped at the width inside the padding, filling in r without drawing. The height is
// then clamped to what the screen leaves after the title, the buttons and three paddings.
Layout layoutFor(const Box& box) {
  Layout l;
  const DeviceProfile& p = deviceProfile();
  l.width = p.screenWidth - 2 * scaled(6);
  HDC hdc = GetDC(nullptr);
  HFONT font = makeUiFont(scaled(12), false);
  HGDIOBJ old = SelectObject(hdc, font);
  RECT r{0, 0, l.width - 2 * l.pad, 0};
  DrawText(hdc, box.text.c_str(), static_cast<int>(box.text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(hdc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, hdc);
  int room = p.screenHeight - l.titleHeight - l.buttonHeight - 3 * l.pad;
  l.textHeight = std::clamp(static_cast<int>(r.bottom - r.top), 0, std::max(room, 0));
  return l;
}

// Buttons share one row above the bottom padding, each an even share of the client width after n +
// 1 paddings but no wider than scaled(64), with the row centred. For a 228-pixel client, pad 8,
// two buttons and a 64 cap, the total is 136 and the buttons start at 46 and 118.
RECT buttonRect(const Box& box, const RECT& client, size_t index) {
  Layout l;
  int n = static_cast<int>(box.buttons.size());
  int width = std::min(scaled(64), (client.right - client.left - l.pad * (n + 1)) / n);
  int total = n * width + (n - 1) * l.pad;
  int left = (client.right - client.left - total) / 2 + static_cast<int>(index) * (width + l.pad);
  int top = client.bottom - l.pad - l.buttonHeight;
  return {left, top, left + width, top + l.buttonHeight};
}

// Index of the button under pt, in client coordinates, or -1 when pt hits none.
int buttonAt(const Box& box, HWND hwnd, POINT pt) {
  RECT client;
  GetClientRect(hwnd, &client);
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    RECT r = buttonRect(box, client, i);
    if (PtInRect(&r, pt)) return static_cast<int>(i);
  }
  return -1;
}

// Painted in layers: the whole client in the frame colour, then a body inset one pixel below the
// title row, so the frame shows as a border. The selected button stays solid frame colour with
// white bold text; the others get a one-pixel frame around a light fill.
void paintMessageBox(HWND hwnd, const Box& box) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT rc;
  GetClientRect(hwnd, &rc);
  Layout l;
  fillSolid(hdc, rc, kFrameColor);
  RECT body{rc.left + 1, rc.top + l.titleHeight, rc.right - 1, rc.bottom - 1};
  fillSolid(hdc, body, kBodyColor);
  // Both fonts are made on each paint and deleted before EndPaint.
  HFONT bold = makeUiFont(scaled(12), true);
  HFONT normal = makeUiFont(scaled(12), false);
  drawTitleRow(hdc, RECT{rc.left, rc.top, rc.right, rc.top + l.titleHeight}, box.caption);
  RECT text{body.left + l.pad - 1, body.top + l.pad, body.right - l.pad + 1, rc.bottom - 2 * l.pad - l.buttonHeight};
  drawLabel(hdc, text, box.text, DT_WORDBREAK | DT_LEFT, kTextColor, normal);
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    RECT b = buttonRect(box, rc, i);
    bool selected = i == box.selected;
    fillSolid(hdc, b, kFrameColor);
    RECT inner{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
    if (!selected) fillSolid(hdc, inner, kButtonColor);
    drawLabel(hdc, b, labelOf(box.buttons[i]), DT_SINGLELINE | DT_VCENTER | DT_CENTER, selected ? kWhite : kTextColor,
              selected ? bold : normal);
  }
  DeleteObject(bold);
  DeleteObject(normal);
  EndPaint(hwnd, &ps);
}

// Records the answer before ending the loop, so the log already holds it when MessageBox returns;
// a second call for the same box overwrites it.
void finish(Box& box, int answer) {
  log()[box.record].answer = answer;
  endModalLoop(box.hwnd, answer);
  // Wakes the modal loop even when the answer came from outside a message
  // (the script runs while the loop waits for one).
  PostMessage(box.hwnd, WM_NULL, 0, 0);
}

// n is at least 1 because buttonsOf never returns an empty list. The arrows wrap: with three
// buttons, Left from index 0 gives (0 + 3 - 1) % 3 = 2. The soft keys answer the first and last
// buttons, and Escape gives the Back answer.
void onKey(HWND hwnd, Box& box, UINT vk) {
  size_t n = box.buttons.size();
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      box.selected = (box.selected + n - 1) % n;
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      box.selected = (box.selected + 1) % n;
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case VK_RETURN: finish(box, box.buttons[box.selected]); break;
    case VK_TSOFT1: finish(box, box.buttons.front()); break;
    case VK_TSOFT2: finish(box, box.buttons.back()); break;
    case VK_ESCAPE: finish(box, backAnswer(box.buttons)); break;
    default: break;
  }
}

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Box* box = boxOf(hwnd);
  if (!box) return DefWindowProc(hwnd, msg, wParam, lParam);
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_PAINT: paintMessageBox(hwnd, *box); return 0;
    case WM_KEYDOWN: onKey(hwnd, *box, static_cast<UINT>(wParam)); return 0;
    case WM_LBUTTONDOWN:
      // Capture keeps the button-up coming here when the stylus is released outside the box.
      box->pressed = buttonAt(*box, hwnd, pt);
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      ReleaseCapture();
      int at = buttonAt(*box, hwnd, pt);
      // The stylus must go up on the same button it went down on; sliding off cancels the press.
      if (at >= 0 && at == box->pressed) finish(*box, box->buttons[static_cast<size_t>(at)]);
      box->pressed = -1;
      return 0;
    }
    // Closing answers like the Back key instead of destroying the window; MessageBox destroys it
    // after the loop.
    case WM_CLOSE: finish(*box, backAnswer(box->buttons)); return 0;
    case kAnswerMessage: finish(*box, static_cast<int>(wParam)); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

bool registerBoxClass() {
  WNDCLASS wc{};
  // The class is registered by the first box only; later calls find it already there.
  if (GetClassInfo(programInstance(), kBoxClass, &wc)) return true;
  wc.lpfnWndProc = boxProc;
  wc.hInstance = programInstance();
  wc.lpszClassName = kBoxClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace

// Answers the newest open box, or keeps the answer for the next box MessageBox opens.
void answerMessageBox(int answer) {
  if (openBoxes().empty()) {
    pendingAnswer() = answer;
  } else {
    finish(*openBoxes().back(), answer);
  }
}

void clearMessageBoxLog() {
  // The log is kept while any box is open, so open boxes' record indices stay valid; a waiting
  // answer is dropped either way.
  if (openBoxes().empty()) log().clear();
  pendingAnswer() = 0;
}

bool messageBoxOpen() { return !openBoxes().empty(); }

void dismissMessageBox() {
  // Closes only the newest open box, with its Back answer.
  if (!openBoxes().empty()) finish(*openBoxes().back(), backAnswer(openBoxes().back()->buttons));
}

}  // namespace wince::detail

using namespace wince::detail;

const std::vector<wince::MessageBoxRecord>& wince::messageBoxLog() { return log(); }

// Builds the box, records it, sizes and centres it, then blocks in the modal loop until finish
// ends it; returns 0 when the class or window cannot be made.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (!registerBoxClass()) return 0;
  Box box;
  box.text = text ? text : u"";
  box.caption = caption ? caption : u"Error";
  box.buttons = buttonsOf(type);
  // The MB_DEFBUTTON bits pick the highlighted button, clamped to the last one: MB_DEFBUTTON3
  // (0x200) gives 2, which an OK-only box clamps to 0.
  box.selected = std::min<size_t>((type & MB_DEFMASK) >> 8, box.buttons.size() - 1);
  box.record = log().size();
  // The record goes in before the window is made, so a box that fails to open removes it again
  // below.
  log().push_back({box.text, box.caption, type, 0});

  Layout l = layoutFor(box);
  const wince::DeviceProfile& p = wince::deviceProfile();
  int height = l.titleHeight + l.textHeight + l.buttonHeight + 3 * l.pad;
  int x = (p.screenWidth - l.width) / 2;
  // Centred vertically, and pinned to the top if the box is still taller than the screen.
  int y = std::max(0, (p.screenHeight - height) / 2);
  box.hwnd = CreateWindowEx(WS_EX_TOPMOST, kBoxClass, box.caption.c_str(), WS_POPUP | WS_VISIBLE, x, y, l.width,
                            height, owner, nullptr, wince::programInstance(), nullptr);
  if (!box.hwnd) {
    log().pop_back();
    return 0;
  }
  // From here until the erase below, boxProc and the script calls reach the box through openBoxes.
  openBoxes().push_back(&box);
  SetActiveWindow(box.hwnd);
  SetFocus(box.hwnd);
  // A script answer given before the box existed is posted, so it arrives once the modal loop is
  // running.
  if (pendingAnswer() != 0) {
    PostMessage(box.hwnd, kAnswerMessage, static_cast<WPARAM>(pendingAnswer()), 0);
    pendingAnswer() = 0;
  }
  auto answer = static_cast<int>(wince::runModalLoop(owner, box.hwnd, wince::ModalKind::MessageBox));
  // Removed before the window is destroyed, so messages sent during DestroyWindow go to
  // DefWindowProc rather than to a box about to go out of scope.
  openBoxes().erase(std::find(openBoxes().begin(), openBoxes().end(), &box));
  DestroyWindow(box.hwnd);
  // The loop's result fills the record when no finish call has set it.
  if (log()[box.record].answer == 0) log()[box.record].answer = answer;
  return answer;
}
