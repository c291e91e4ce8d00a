// The standard controls in a dialog, driven through the device's input
// (keys and stylus) as a person would, and their pictures at 96 and 192 dpi.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "control_gallery.h"
#include "golden_screen.h"
#include "device_screen.h"
#include "test_scratch.h"
#include "window_test_util.h"
#include "wince/host/clock.h"
#include "wince/host/window.h"
#include "wince/host/system.h"
#include "wince/host/png_io.h"

namespace {

using wintest::WindowTest;

// Lines recorded by the dialog procedure in arrival order, as "command id code" or "notify id
// code".
struct Heard {
  std::vector<std::string> lines;
};
// Global because galleryProc is a plain callback with no test object; it is set in SetUp and
// cleared in TearDown, so messages outside a test go unrecorded.
Heard* gHeard = nullptr;

// LOWORD is the control id and HIWORD the notification code, so a click on button 102 reads
// "command 102 0".
std::string commandLine(WPARAM wp) { return "command " + std::to_string(LOWORD(wp)) + " " + std::to_string(HIWORD(wp)); }

// Returns TRUE for the messages it handles; the TRUE from WM_INITDIALOG lets the dialog focus its
// first tab stop, which the Tab test expects to be the name edit. IDOK and IDCANCEL end the dialog
// with their own id as its result, which the modal test checks.
INT_PTR CALLBACK galleryProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: gallery::fill(dlg); return TRUE;
    case WM_DRAWITEM: gallery::drawSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_COMMAND:
      if (gHeard != nullptr) gHeard->lines.push_back(commandLine(wp));
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
      return TRUE;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (gHeard != nullptr) {
        gHeard->lines.push_back("notify " + std::to_string(hdr->idFrom) + " " + std::to_string(static_cast<int>(hdr->code)));
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

class ControlsTest : public WindowTest {
 protected:
  // The base SetUp runs first, and gHeard points at this fixture before any dialog exists.
  void SetUp() override {
    WindowTest::SetUp();
    gHeard = &heard;
    usePocketPc("pocketpc-qvga");
  }
  // Restores the smartphone profile so the next test does not inherit a Pocket PC screen.
  void TearDown() override {
    WindowTest::TearDown();
    gHeard = nullptr;
    wince::selectDeviceProfile("smartphone");
  }

  // Switches the device profile, then creates an owner window covering that profile's work area;
  // the gallery dialogs open over it.
  void usePocketPc(const char* profile) {
    ASSERT_TRUE(goldentest::usePocketPc(profile));
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"GalleryOwner";
    RegisterClass(&wc);
    owner = CreateWindowEx(0, u"GalleryOwner", u"Owner", WS_VISIBLE, work.left, work.top, work.right - work.left,
                           work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
    wince::dispatchPending();
  }

  // Opens the gallery modeless so the test drives its input itself; lines heard during creation
  // are cleared.
  HWND openGallery() {
    const TemplateBuilder t = gallery::dialogTemplate();
    HWND dlg = CreateDialogIndirectParam(nullptr, t.get(), owner, galleryProc, 0);
    wince::dispatchPending();
    heard.lines.clear();
    return dlg;
  }

  // The control gets the focus; what was heard so far is forgotten.
  HWND focusOn(HWND dlg, WORD id) {
    HWND control = GetDlgItem(dlg, id);
    SetFocus(control);
    heard.lines.clear();
    return control;
  }

  // Taps the middle of a control (or a point inside it).
  static void tap(HWND control, int dx = -1, int dy = -1) {
    RECT r;
    GetWindowRect(control, &r);
    // A negative offset picks the centre on that axis; the rectangle from GetWindowRect is in
    // screen coordinates, and the down and up are each dispatched before the next.
    const int x = dx >= 0 ? r.left + dx : (r.left + r.right) / 2;
    const int y = dy >= 0 ? r.top + dy : (r.top + r.bottom) / 2;
    wince::injectStylus(WM_LBUTTONDOWN, x, y);
    wince::dispatchPending();
    wince::injectStylus(WM_LBUTTONUP, x, y);
    wince::dispatchPending();
  }

  // Runs the dialog's keyboard handling for pending input, as a modeless
  // dialog's message loop does.
  static void pump(HWND dlg) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // IsDialogMessage takes navigation keys such as Tab, arrows, Return and Escape; anything
      // else is translated, so typed characters reach the edit as WM_CHAR.
      if (!IsDialogMessage(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    wince::dispatchPending();
  }
  // Presses and releases the key, pumping after each so the focused control sees both.
  static void key(HWND dlg, UINT vk) {
    wince::injectKey(vk, true);
    pump(dlg);
    wince::injectKey(vk, false);
    pump(dlg);
  }

  // Target of gHeard for as long as the fixture lives.
  Heard heard;
  HWND owner{};
};

using goldentest::expectScreenLike;

// Each profile is set up again before the dialog opens, and the screen is compared with the golden
// picture named after that profile's dpi.
TEST_F(ControlsTest, GalleryLooksAsOnTheDeviceAtBothDpi) {
  for (const char* profile : {"pocketpc-qvga", "pocketpc-vga"}) {
    usePocketPc(profile);
    ASSERT_NE(openGallery(), nullptr);
    expectScreenLike(std::string("gallery-") + std::to_string(wince::deviceProfile().dpi));
  }
}

TEST_F(ControlsTest, TabWalksTheTabStopsInTemplateOrderAndBack) {
  HWND dlg = openGallery();
  ASSERT_EQ(GetFocus(), GetDlgItem(dlg, gallery::kName));
  // Expected focus after each Tab starting from the name edit, wrapping back to it after IDCANCEL.
  const WORD order[] = {gallery::kSound, gallery::kOneCard, gallery::kGame, gallery::kSwatch, gallery::kScores,
                        gallery::kDecks, gallery::kTabs, IDOK, IDCANCEL, gallery::kName};
  for (WORD id : order) {
    key(dlg, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  // With Shift held, Tab walks backwards, from the name edit to IDCANCEL.
  wince::setKeyState(VK_SHIFT, true);
  key(dlg, VK_TAB);
  wince::setKeyState(VK_SHIFT, false);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
  // The d-pad walks on from a control alone in its group.
  key(dlg, VK_UP);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
}

TEST_F(ControlsTest, CheckBoxChangesBySpaceAndByTap) {
  HWND dlg = openGallery();
  HWND sound = focusOn(dlg, gallery::kSound);
  // The sound box starts checked: Space clears it, and the tap three pixels from its left edge
  // sets it again, each reporting one click.
  key(dlg, VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kSound), static_cast<UINT>(BST_UNCHECKED));
  tap(sound, 3);
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kSound), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"command 102 0", "command 102 0"}));
  // A stylus that slides off before it lifts clicks nothing.
  RECT r;
  GetWindowRect(sound, &r);
  wince::injectStylus(WM_LBUTTONDOWN, r.left + 3, r.top + 3);
  wince::injectStylus(WM_MOUSEMOVE, r.right + 20, r.bottom + 20);
  wince::injectStylus(WM_LBUTTONUP, r.right + 20, r.bottom + 20);
  wince::dispatchPending();
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kSound), static_cast<UINT>(BST_CHECKED));
}

TEST_F(ControlsTest, RadioButtonsFollowArrowsAndTapsThroughTheGroupBox) {
  HWND dlg = openGallery();
  SetFocus(GetDlgItem(dlg, gallery::kOneCard));
  // Right moves focus within the group and checks the button it reaches, clearing the other.
  key(dlg, VK_RIGHT);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), gallery::kThreeCards);
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kThreeCards), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kOneCard), static_cast<UINT>(BST_UNCHECKED));
  tap(GetDlgItem(dlg, gallery::kOneCard), 4);  // inside the group box's frame
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kOneCard), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, gallery::kThreeCards), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(ControlsTest, ComboBoxStepsByKeysAndChoosesFromItsList) {
  HWND dlg = openGallery();
  HWND game = focusOn(dlg, gallery::kGame);
  // Down moves the selection from item 1 to item 2 and reports CBN_SELCHANGE, code 1.
  key(dlg, VK_DOWN);
  EXPECT_EQ(SendMessage(game, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"command 106 1"}));
  WCHAR text[16];
  GetWindowText(game, text, 16);
  EXPECT_EQ(std::u16string(text), u"FreeCell");

  // A tap opens the list below the control; a tap on an item chooses it.
  heard.lines.clear();
  tap(game);
  ASSERT_TRUE(SendMessage(game, CB_GETDROPPEDSTATE, 0, 0));
  const LRESULT rowHeight = SendMessage(game, CB_GETITEMHEIGHT, 0, 0);
  RECT r;
  GetWindowRect(game, &r);
  const int x = (r.left + r.right) / 2;
  // Three rows and a half below the control's bottom edge is the middle of the fourth list row,
  // index 3.
  const int y = r.bottom + static_cast<int>(rowHeight) * 3 + static_cast<int>(rowHeight) / 2;  // "Golf"
  wince::injectStylus(WM_LBUTTONDOWN, x, y);
  wince::injectStylus(WM_LBUTTONUP, x, y);
  wince::dispatchPending();
  EXPECT_FALSE(SendMessage(game, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(game, CB_GETCURSEL, 0, 0), 3);
  // Dropdown (7), selection change (1), selection accepted (9) and close-up (8), in that order.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"command 106 7", "command 106 1", "command 106 9", "command 106 8"}));

  // A tap elsewhere closes it and keeps the choice; so does Escape.
  tap(game);
  ASSERT_TRUE(SendMessage(game, CB_GETDROPPEDSTATE, 0, 0));
  // The point (2, 2) lies outside both the combo box and its open list.
  wince::injectStylus(WM_LBUTTONDOWN, 2, 2);
  wince::injectStylus(WM_LBUTTONUP, 2, 2);
  wince::dispatchPending();
  EXPECT_FALSE(SendMessage(game, CB_GETDROPPEDSTATE, 0, 0));
  // The list is opened by message instead of by a tap; after Up and Escape the selection is
  // expected to stay at 3.
  SendMessage(game, CB_SHOWDROPDOWN, TRUE, 0);
  key(dlg, VK_UP);
  key(dlg, VK_ESCAPE);
  EXPECT_FALSE(SendMessage(game, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(game, CB_GETCURSEL, 0, 0), 3);
  EXPECT_TRUE(IsWindow(dlg));  // Escape closed the list, not the dialog
}

TEST_F(ControlsTest, EditTakesTypingWithinItsLimit) {
  HWND dlg = openGallery();
  HWND name = GetDlgItem(dlg, gallery::kName);
  SendMessage(name, EM_LIMITTEXT, 8, 0);
  heard.lines.clear();
  // No Shift is held, so these keys type lowercase letters.
  for (UINT vk : {'A', 'N', 'N'}) key(dlg, vk);  // replaces the selected "Player"
  WCHAR text[16];
  GetWindowText(name, text, 16);
  EXPECT_EQ(std::u16string(text), u"ann");
  key(dlg, VK_BACK);
  key(dlg, VK_LEFT);
  wince::injectChar(u'X');
  pump(dlg);
  GetWindowText(name, text, 16);
  EXPECT_EQ(std::u16string(text), u"aXn");
  // EN_CHANGE is 0x300 = 768; the five changes are the three letters, Backspace and X.
  EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "command 101 768"), 5);  // EN_CHANGE
  SetWindowText(name, u"12345678");
  SendMessage(name, EM_SETSEL, 8, 8);
  heard.lines.clear();
  // The text already fills the 8-character limit, so the character is refused and only EN_MAXTEXT
  // (0x501 = 1281) is reported.
  wince::injectChar(u'9');
  pump(dlg);
  GetWindowText(name, text, 16);
  EXPECT_EQ(std::u16string(text), u"12345678");
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"command 101 1281"}));  // EN_MAXTEXT
}

TEST_F(ControlsTest, ListViewSelectsByKeysAndTaps) {
  HWND dlg = openGallery();
  HWND scores = focusOn(dlg, gallery::kScores);
  // The first Down selects row 0, since no row was selected before.
  key(dlg, VK_DOWN);
  EXPECT_EQ(SendMessage(scores, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  key(dlg, VK_DOWN);
  EXPECT_EQ(SendMessage(scores, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  const std::string changed = "notify 107 " + std::to_string(static_cast<int>(LVN_ITEMCHANGED));
  EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), changed), 3);  // select 0, leave 0, select 1

  // Four rows, three fit: the list scrolls to keep the chosen row in view.
  key(dlg, VK_END);
  EXPECT_EQ(SendMessage(scores, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
  // With three rows per page, the top index after End is 4 - 3 = 1.
  EXPECT_EQ(SendMessage(scores, LVM_GETTOPINDEX, 0, 0), 4 - SendMessage(scores, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_TRUE(GetWindowLong(scores, GWL_STYLE) & WS_VSCROLL);

  // A tap on the header row chooses nothing; a tap on a row chooses it.
  SendMessage(scores, LVM_ENSUREVISIBLE, 0, FALSE);
  HWND header = reinterpret_cast<HWND>(SendMessage(scores, LVM_GETHEADER, 0, 0));
  RECT h;
  GetWindowRect(header, &h);
  // The point is two pixels below the header's height from the list's top edge, so it falls on the
  // first row once row 0 is scrolled into view.
  tap(scores, 5, h.bottom - h.top + 2);
  EXPECT_EQ(SendMessage(scores, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  WCHAR cell[8];
  LVITEM item{};
  // Sub-item 1 is the second column of row 0.
  item.iSubItem = 1;
  item.pszText = cell;
  item.cchTextMax = 8;
  SendMessage(scores, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::u16string(cell), u"2:41");
}

TEST_F(ControlsTest, TabControlChangesByKeysAndTapsAndAsksFirst) {
  HWND dlg = openGallery();
  HWND tabs = focusOn(dlg, gallery::kTabs);
  // Right selects tab 1, and TCN_SELCHANGING is heard before TCN_SELCHANGE.
  key(dlg, VK_RIGHT);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  const std::string changing = "notify 108 " + std::to_string(static_cast<int>(TCN_SELCHANGING));
  const std::string change = "notify 108 " + std::to_string(static_cast<int>(TCN_SELCHANGE));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{changing, change}));
  RECT r;
  GetWindowRect(tabs, &r);
  // Ten pixels from the control's right edge is past the last tab.
  tap(tabs, r.right - r.left - 10);  // past the last tab: nothing
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  tap(tabs, 5);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
}

TEST_F(ControlsTest, StaticWithoutIdReportsATap) {
  HWND dlg = openGallery();
  HWND version = nullptr;
  for (HWND c = GetWindow(dlg, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    // Id 0xFFFF marks a static with no id of its own; the last such child found is kept.
    if (GetDlgCtrlID(c) == 0xFFFF) version = c;
  }
  ASSERT_NE(version, nullptr);
  tap(version);
  // The tap is reported under id 65535 with code 0.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"command 65535 0"}));
}

struct PictureCase {
  const char* name;
  DWORD style;
  SIZE window;  // the control's size once the picture is set
};

// An SS_BITMAP static resizes to its picture, and WS_BORDER adds one pixel on each side; with
// SS_CENTERIMAGE, or as a text static, the control keeps its 15 by 13 size.
TEST_F(ControlsTest, BitmapStaticTakesItsPictureSizeUnlessItCentresIt) {
  constexpr int kLeft = 15, kTop = 20, kWidth = 144, kHeight = 62;
  HDC screen = GetDC(owner);
  HBITMAP picture = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, picture);
  const RECT all{0, 0, kWidth, kHeight};
  // An all-black picture lets the pixel checks tell its area from the background.
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(mem, old);
  DeleteDC(mem);
  const PictureCase cases[] = {
      {"picture", SS_BITMAP, {kWidth, kHeight}},
      {"picture with a border", SS_BITMAP | WS_BORDER, {kWidth + 2, kHeight + 2}},
      {"centred picture", SS_BITMAP | SS_CENTERIMAGE, {15, 13}},
      {"text", SS_LEFT, {15, 13}},
  };
  for (const PictureCase& c : cases) {
    HWND control = CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | c.style, kLeft, kTop, 15, 13, owner,
                                  nullptr, nullptr, nullptr);
    SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    wince::dispatchPending();
    RECT r;
    GetWindowRect(control, &r);
    // Converts the screen rectangle to the owner's client coordinates so it can be compared with
    // kLeft and kTop.
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, kLeft) << c.name;
    EXPECT_EQ(r.top, kTop) << c.name;
    EXPECT_EQ(r.right - r.left, c.window.cx) << c.name;
    EXPECT_EQ(r.bottom - r.top, c.window.cy) << c.name;
    if (c.style == SS_BITMAP) {
      // The whole picture shows, up to its far corner.
      EXPECT_EQ(GetPixel(screen, kLeft + kWidth - 1, kTop + kHeight - 1), RGB(0, 0, 0)) << c.name;
      // The pixel diagonally past the far corner lies outside the picture.
      EXPECT_NE(GetPixel(screen, kLeft + kWidth, kTop + kHeight), RGB(0, 0, 0)) << c.name;
    }
    DestroyWindow(control);
    // Each control is destroyed before the next case creates one at the same place.
    wince::dispatchPending();
  }
  ReleaseDC(owner, screen);
  DeleteObject(picture);
}

struct EndCase {
  const char* name;
  // Run on the dialog once the modal loop has it.
  std::function<void(HWND)> act;
  INT_PTR result;
};

TEST_F(ControlsTest, OkAndCancelEndTheModalDialogWithTheirCodes) {
  // Inside the modal loop: input is only queued, the loop handles it.
  const auto keys = [](UINT vk) {
    wince::injectKey(vk, true);
    wince::injectKey(vk, false);
  };
  const auto tapOn = [](HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    wince::injectStylus(WM_LBUTTONDOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    wince::injectStylus(WM_LBUTTONUP, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  // "Return on Cancel" ends with IDCANCEL because Return activates the focused push button rather
  // than the default one.
  const EndCase cases[] = {
      {"Return", [&](HWND) { keys(VK_RETURN); }, IDOK},
      {"Escape", [&](HWND) { keys(VK_ESCAPE); }, IDCANCEL},
      {"tap Cancel", [&](HWND dlg) { tapOn(GetDlgItem(dlg, IDCANCEL)); }, IDCANCEL},
      {"Return on Cancel", [&](HWND dlg) { SetFocus(GetDlgItem(dlg, IDCANCEL)); keys(VK_RETURN); }, IDCANCEL},
      {"Space on OK", [&](HWND dlg) { SetFocus(GetDlgItem(dlg, IDOK)); keys(VK_SPACE); }, IDOK},
  };
  for (const EndCase& c : cases) {
    // The hook acts inside DialogBoxIndirectParam, whose result is the id that galleryProc passes
    // to EndDialog.
    wince::setModalHook([&](HWND dlg, wince::ModalKind) { c.act(dlg); });
    const TemplateBuilder t = gallery::dialogTemplate();
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.get(), owner, galleryProc, 0), c.result) << c.name;
  }
  // Cleared so later dialogs run without the hook.
  wince::setModalHook(nullptr);
}

}  // namespace
