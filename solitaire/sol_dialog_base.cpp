/*
 * Builds each dialog from two windows: SolDialog::DoModal runs the header modally, and the
 * header's OnInitDialog creates the title font and menu bar, hands them to the content through
 * TakeHeaderParts, creates the content dialog as its child and places it below the title band. The
 * header passes help, commands, OK and Cancel on to the content, which may keep the dialog open.
 * Content dialogs and pages scroll vertically when their visible children reach below the window.
 * Paged dialogs own their pages and show one at a time, and the tabbed kind keeps a strip at the
 * bottom and sizes the pages to the space above it.
 */
#include "sol_dialog_base.h"

#include <algorithm>
#include <string>

#include "ce_hidpi.h"
#include "sol_main_wnd.h"
#include "wince/controls.h"

namespace {

// Dialog resource of the header; DoModal runs the modal loop on this template too.
constexpr UINT kHeaderTemplate = 602;
constexpr UINT kPagedTemplate = 604;
// The header's static control that shows the title, or is hidden when there is none.
constexpr int kTitleControl = 6000;
constexpr int kTabControl = 6005;
constexpr UINT kHeaderFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
// Bitmap strip of the menu bar's images; the VGA build uses the next resource.
constexpr int kImageStrip = 500;
constexpr WPARAM kTabVersion = 526;

// The gap kept between a focused control and the edge it scrolls to.
int ScrollMargin() { return (g_HIDPI_LogPixelsY + 6) * 8 / 96; }

// Moves every child by dy (positive moves them down) and repaints; a zero step is skipped so
// nothing is repainted.
void ScrollChildren(HWND window, int dy) {
  if (dy != 0)
    ::ScrollWindowEx(window, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

// Moves the vertical position to `next` (the bar clamps it) and the children with it.
void ScrollTo(HWND window, int next) {
  // The bar clamps the requested position to its range, so the children move by the distance
  // actually scrolled: before 40, request 100, clamped to 60, and the children move up by 20.
  const int before = ::GetScrollPos(window, SB_VERT);
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, next, 0};
  ::SetScrollInfo(window, SB_VERT, &si, TRUE);
  ScrollChildren(window, before - ::GetScrollPos(window, SB_VERT));
}

// One step of the vertical bar: lines of 5 logical units, pages to the ends.
void VScroll(HWND window, int code, int thumb) {
  // Page down and bottom ask for the screen height, beyond any range set here, so the bar clamps
  // them to its last position; page up and top go to 0 and do nothing when already there.
  const int p = ::GetScrollPos(window, SB_VERT);
  switch (code) {
    case SB_LINEUP:
      ScrollTo(window, p - HIDPI_ScaleY(5));
      break;
    case SB_LINEDOWN:
      ScrollTo(window, p + HIDPI_ScaleY(5));
      break;
    case SB_PAGEDOWN:
    case SB_BOTTOM:
      ScrollTo(window, ::GetSystemMetrics(SM_CYSCREEN));
      break;
    case SB_PAGEUP:
    case SB_TOP:
      if (p > 0) ScrollTo(window, 0);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      ScrollTo(window, thumb);
      break;
    default:
      break;
  }
}

// The largest bottom edge of the visible children, in client coordinates.
int ContentBottom(HWND window) {
  int bottom = 0;
  // Walks the direct children in z-order; hidden ones, such as pages not shown, do not count, and
  // no visible child gives 0.
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    bottom = std::max(bottom, static_cast<int>(r.bottom));
  }
  return bottom;
}

// After a resize: back to the top, then a scroll range when the visible
// children reach below the window, keeping the focused child in view.
void ResetScrollRange(HWND window, bool scrollable, int cy) {
  // Scrolls the children back by the current position, so they are measured where they sit at
  // position 0.
  ScrollChildren(window, ::GetScrollPos(window, SB_VERT));
  SCROLLINFO none{sizeof none, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  if (!scrollable) return;
  const int bottom = ContentBottom(window);
  // Everything fits, so the bar is emptied: for example cy 250 with the lowest child ending at
  // 240.
  if (cy >= bottom) {
    ::SetScrollInfo(window, SB_VERT, &none, TRUE);
    return;
  }
  const int m = ScrollMargin();
  // The range is the content plus a margin and the page is the window's height plus one unit. At
  // 96 dpi, cy 200, bottom 300 and margin 8 give range 0..308 and page 201, so the last position
  // is 108 and the lowest child ends 8 pixels above the bottom edge.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, bottom + m, static_cast<UINT>(cy + HIDPI_ScaleY(1)), 0,
                0};
  ::SetScrollInfo(window, SB_VERT, &si, TRUE);
  HWND focus = ::GetFocus();
  // Only a visible window whose focus is a direct child keeps that child in view.
  if (!::IsWindowVisible(window) || !focus || ::GetParent(focus) != window) return;
  RECT r;
  ::GetWindowRect(focus, &r);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  if (r.top < 0) {
    ScrollTo(window, ::GetScrollPos(window, SB_VERT) + r.top - m);
  } else if (r.bottom > cy) {
    ScrollTo(window, ::GetScrollPos(window, SB_VERT) + r.bottom - cy + m);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// SolDialogHeader

SolDialogHeader::SolDialogHeader(SolDialog& owner, UINT titleId, UINT iconId, UINT menuId, UINT menuBarId)
    : CeDialog(kHeaderTemplate),
      m_hasTitle(titleId != 0),
      m_menuId(menuId),
      m_menuBarId(menuBarId),
      m_owner(owner) {
  // Only a nonzero titleId loads a title; without one the title band has no height.
  if (m_hasTitle) m_title.LoadString(GetModuleHandle(nullptr), titleId);
  SetSHInitFlags(kHeaderFlags);
}

// The menu bar goes before the font; the content holds raw pointers to both, so they are valid
// only while the header lives.
SolDialogHeader::~SolDialogHeader() {
  m_menuBar.reset();
  if (m_font) DeleteObject(m_font);
}

// 25 units cover the title row and the separator that OnPaint draws from 24 to 25.
int SolDialogHeader::TitleHeight() const { return m_hasTitle ? HIDPI_ScaleY(25) : 0; }

BOOL SolDialogHeader::OnInitDialog() {
  LOGFONTW font{};
  // A negative height asks for a character height of 11 logical units, scaled to the display.
  font.lfHeight = -HIDPI_ScaleY(11);
  font.lfWeight = FW_BOLD;
  // Copies the six characters and the terminator into the face name.
  std::char_traits<WCHAR>::copy(font.lfFaceName, u"Tahoma", 7);
  m_font = CreateFontIndirect(&font);
  HWND title = ::GetDlgItem(m_hWnd, kTitleControl);
  if (m_hasTitle) {
    SendMessage(title, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    ::SetWindowText(title, m_title.GetString());
  } else {
    ::ShowWindow(title, SW_HIDE);
  }
  const HINSTANCE instance = GetModuleHandle(nullptr);
  m_menuBar = std::make_unique<CMenuBar>(m_hWnd, instance, m_menuId, m_menuBarId, m_menuBarId != 0,
                                         kImageStrip + (g_bIsVGA ? 1 : 0), 4, 0);
  // The parts are handed over before the content is created, so the content's OnInitDialog can
  // already use TitleFont and MenuBar.
  m_owner.TakeHeaderParts(m_font, m_menuBar.get());
  m_owner.Create(m_owner.TemplateId(), m_hWnd, instance);
  CeDialog::OnInitDialog();
  PlaceContent();
  return TRUE;
}

void SolDialogHeader::PlaceContent() {
  // Size messages can arrive before the content window exists; then nothing moves. The content
  // fills the width below the title band, its height clamped at 0.
  if (!m_owner.m_hWnd) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const int t = TitleHeight();
  ::MoveWindow(m_owner.m_hWnd, 0, t, client.right, std::max(0, static_cast<int>(client.bottom) - t), TRUE);
}

void SolDialogHeader::OnSize(UINT type, int cx, int cy, bool& handled) {
  CeBaseDialog::OnSize(type, cx, cy, handled);
  handled = true;
  PlaceContent();
}

void SolDialogHeader::OnPaint(bool& handled) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (m_hasTitle) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Only the separator is drawn here: a one-unit black line along the bottom of the title band.
    const RECT line{0, HIDPI_ScaleY(24), client.right, HIDPI_ScaleY(25)};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ::EndPaint(m_hWnd, &ps);
  handled = true;
}

HBRUSH SolDialogHeader::OnCtlColorStatic(HDC dc, HWND control, bool& handled) {
  // The title text takes the highlight colour; every static control gets the static background
  // brush.
  if (::GetDlgCtrlID(control) == kTitleControl) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  handled = true;
  return GetSysColorBrush(COLOR_STATIC);
}

void SolDialogHeader::OnActivate() {
  SIPINFO sip{};
  sip.cbSize = sizeof sip;
  // Asks the shell for the desktop area left visible by the input panel; on failure the window
  // stays as it is.
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0)) return;
  RECT r = sip.rcVisibleDesktop;
  // When that area reaches the screen's bottom, 26 units are kept free for the menu bar.
  if (r.bottom == ::GetSystemMetrics(SM_CYSCREEN)) r.bottom -= HIDPI_ScaleY(26);
  ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

LRESULT SolDialogHeader::ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (msg == WM_HELP) {
    handled = true;
    m_owner.OnHelp();
    return 0;
  }
  const LRESULT result = CeDialog::ProcessMessage(msg, wParam, lParam, handled);
  // Refits after the base has handled the activation, whenever the header window exists.
  if (msg == WM_ACTIVATE && m_hWnd) OnActivate();
  return result;
}

int SolDialogHeader::OnCommand(UINT wParam, LPARAM lParam, bool& handled) {
  const UINT id = LOWORD(wParam);
  // Help and the header command go straight to the content; any other command reaches the
  // content's OnCommand, which hands it to Command, and falls to the header's own handling when
  // the content did not take it.
  if (id == kSolCmdDialogHelp) {
    m_owner.OnHelp();
  } else if (id == kSolCmdHeaderCommand) {
    m_owner.OnHeaderCommand(id);
  } else if (m_owner.m_hWnd) {
    bool taken = false;
    m_owner.OnCommand(wParam, lParam, taken);
    if (!taken) CeMsgWnd::OnCommand(wParam, lParam, taken);
  }
  handled = false;
  return CeMsgWnd::OnCommand(wParam, lParam, handled);
}

void SolDialogHeader::OnOK() {
  bool proceed = true;
  // The content may clear proceed to keep the page open, as a paged dialog does when a page fails
  // validation.
  m_owner.OnHeaderOK(proceed);
  if (proceed) CeBaseDialog::OnOK();
}

void SolDialogHeader::OnCancel() {
  bool proceed = true;
  m_owner.OnHeaderCancel(proceed);
  if (proceed) CeBaseDialog::OnCancel();
}

// ---------------------------------------------------------------------------
// SolDialog

SolDialog::SolDialog(UINT templateId, UINT titleId, UINT iconId, UINT menuId, UINT menuBarId)
    : CeDialog(templateId),
      m_header(std::make_unique<SolDialogHeader>(*this, titleId, iconId, menuId, menuBarId)),
      m_templateId(templateId) {}

SolDialog::~SolDialog() {
  // The content window goes before the header that is its parent.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // The header is released only after the content window, since its destructor deletes the font
  // and menu bar the content was given.
  m_header.reset();
}

CeString SolDialog::Text(UINT id) const {
  CeString text;
  text.LoadString(GetModuleHandle(nullptr), id);
  return text;
}

void SolDialog::TakeHeaderParts(HFONT font, CMenuBar* menuBar) {
  m_font = font;
  m_menuBar = menuBar;
}

int SolDialog::DoModal(HWND owner) {
  CeString before;
  if (g_pMainWnd) {
    // The main window's record of the open dialog is saved and restored afterwards, so a nested
    // dialog gives the outer title back when it closes.
    before = g_pMainWnd->OpenDialog();
    g_pMainWnd->SetOpenDialog(m_header->Title().GetString());
  }
  const int result = m_header->DoModal(kHeaderTemplate, g_pMainWnd ? g_pMainWnd->m_hWnd : owner);
  if (g_pMainWnd) g_pMainWnd->SetOpenDialog(before.GetString());
  ::SHSipPreference(owner, SIP_FORCEDOWN);
  if (owner && ::IsWindow(owner)) {
    ::SetActiveWindow(owner);
    ::SetForegroundWindow(owner);
    ::PostMessage(owner, kSolMsgDialogClosed, 0, 0);
  }
  return result;
}

void SolDialog::CloseDialog(int result) {
  // Nothing happens once the header window is gone; otherwise DoModal returns result.
  if (m_header->m_hWnd) ::EndDialog(m_header->m_hWnd, result);
}

int SolDialog::OnCommand(UINT wParam, LPARAM, bool& handled) {
  const UINT id = LOWORD(wParam);
  if (id == kSolCmdDialogHelp) {
    handled = true;
    OnHelp();
    return 1;
  }
  // Only notification code 0 (menu items, accelerators and button clicks) reaches Command; other
  // notifications stay unhandled here.
  if (HIWORD(wParam) == 0 && Command(id)) handled = true;
  return 0;
}

void SolDialog::OnSize(UINT type, int cx, int cy, bool& handled) {
  CeBaseDialog::OnSize(type, cx, cy, handled);
  handled = true;
  ResetScrollRange(m_hWnd, IsScrollable(), cy);
}

LRESULT SolDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (msg == WM_VSCROLL) {
    handled = true;
    // The thumb position is read as a signed 16-bit value.
    VScroll(m_hWnd, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
    return 0;
  }
  if (msg == kSolMsgDialogClosed && m_menuBar) m_menuBar->ShowMenuBar(TRUE);
  return CeBaseDialog::OnMessage(msg, wParam, lParam, handled);
}

// ---------------------------------------------------------------------------
// SolTabPage

SolTabPage::SolTabPage(SolPagedDialog& owner, UINT templateId) : CeDialog(templateId), m_owner(owner) {
  // The owner's content window must already exist, which is why tabbed dialogs create pages from
  // their OnInitDialog; the page stays hidden until ShowPage.
  Create(templateId, owner.m_hWnd);
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

void SolTabPage::OnSize(UINT type, int cx, int cy, bool& handled) {
  CeBaseDialog::OnSize(type, cx, cy, handled);
  handled = true;
  ResetScrollRange(m_hWnd, IsScrollable(), cy);
}

LRESULT SolTabPage::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  if (msg != WM_VSCROLL) return CeBaseDialog::OnMessage(msg, wParam, lParam, handled);
  handled = true;
  VScroll(m_hWnd, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
  return 0;
}

// ---------------------------------------------------------------------------
// SolPagedDialog

SolPagedDialog::SolPagedDialog(UINT titleId, UINT iconId, UINT menuId, UINT menuBarId)
    : SolDialog(kPagedTemplate, titleId, iconId, menuId, menuBarId) {}

int SolPagedDialog::AddPage(std::unique_ptr<SolTabPage> page) {
  m_pages.push_back(std::move(page));
  // The new page's index: the third page added gets 2.
  return PageCount() - 1;
}

void SolPagedDialog::OnHeaderOK(bool& proceed) {
  // std::all_of stops at the first page that fails, so later pages are not validated; only when
  // all pass are the pages applied and the dialog closed.
  proceed = ValidatePages(true);
  if (proceed) ApplyPages();
}

void SolPagedDialog::OnHeaderCancel(bool&) { CancelPages(); }

void SolPagedDialog::OnHelp() {
  // With no page shown yet (-1) there is no help.
  if (m_current >= 0) Page(m_current)->OnHelp();
}

bool SolPagedDialog::ValidatePages(bool apply) {
  return std::all_of(m_pages.begin(), m_pages.end(), [&](const auto& page) { return page->Validate(apply); });
}

void SolPagedDialog::SelectPage(SolTabPage* page) {
  // A null page, or one this dialog does not hold, selects nothing.
  for (int i = 0; i < PageCount(); ++i) {
    if (page && Page(i) == page) ShowPage(i);
  }
}

void SolPagedDialog::ShowPage(int index) {
  // Out-of-range indexes and the page already shown are ignored.
  if (index < 0 || index >= PageCount() || index == m_current) return;
  SolTabPage* old = m_current >= 0 ? Page(m_current) : nullptr;
  if (old) old->OnLeave();
  SolTabPage* page = Page(index);
  // The new page is shown and raised before the old one hides, and m_current changes last.
  page->OnEnter();
  ::ShowWindow(page->m_hWnd, SW_SHOW);
  ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (old) ::ShowWindow(old->m_hWnd, SW_HIDE);
  m_current = index;
}

void SolPagedDialog::PlacePages(int cx, int cy) {
  for (const auto& page : m_pages) ::MoveWindow(page->m_hWnd, 0, 0, cx, cy, TRUE);
}

void SolPagedDialog::OnSize(UINT type, int cx, int cy, bool& handled) {
  PlacePages(cx, cy);
  SolDialog::OnSize(type, cx, cy, handled);
}

// ---------------------------------------------------------------------------
// SolTabbedDialog

SolTabbedDialog::~SolTabbedDialog() {
  if (m_tab && ::IsWindow(m_tab)) {
    ::SendMessage(m_tab, TCM_DELETEALLITEMS, 0, 0);
    ::DestroyWindow(m_tab);
  }
}

// At 192 dpi this gives 40 pixels, or 39 with 32-pixel small icons.
int SolTabbedDialog::StripHeight() { return HIDPI_ScaleY(20) - (::GetSystemMetrics(SM_CXSMICON) == 32 ? 1 : 0); }

// The strip sits on the bottom edge, moved 2 units left and widened by as much, so its left border
// lies outside the window.
void SolTabbedDialog::PlaceStrip(int cx, int cy) {
  const int h = StripHeight();
  ::MoveWindow(m_tab, -HIDPI_ScaleX(2), cy - h, cx + HIDPI_ScaleX(2), h, TRUE);
}

BOOL SolTabbedDialog::OnInitDialog() {
  m_tab = ::GetDlgItem(m_hWnd, kTabControl);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Until the first size message the strip is laid out for the screen's width.
  PlaceStrip(::GetSystemMetrics(SM_CXSCREEN), client.bottom);
  ::SendMessage(m_tab, CCM_SETVERSION, kTabVersion, 0);
  // CreatePages adds the tabs and pages, InitPages fills them, then the first page shows;
  // returning FALSE keeps the dialog manager from setting the focus.
  CreatePages();
  InitPages();
  ShowPage(0);
  return FALSE;
}

int SolTabbedDialog::AddTab(UINT titleId, std::unique_ptr<SolTabPage> page) {
  CeString text = Text(titleId);
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(text.GetString());
  // Each tab goes at the end, so tab and page indexes match as long as every page comes in through
  // AddTab.
  const LRESULT count = ::SendMessage(m_tab, TCM_GETITEMCOUNT, 0, 0);
  ::SendMessage(m_tab, TCM_INSERTITEM, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
  return AddPage(std::move(page));
}

void SolTabbedDialog::ShowPage(int index) {
  SolPagedDialog::ShowPage(index);
  // The strip follows only when the base shows that index or it was already current; an invalid
  // index changes nothing.
  if (CurrentPage() != index) return;
  ::SendMessage(m_tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SetWindowPos(m_tab, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

LRESULT SolTabbedDialog::OnNotify(int, NMHDR* header, bool& handled) {
  if (header->hwndFrom != m_tab || header->code != TCN_SELCHANGE) return 0;
  handled = true;
  // A reply of -1 (no selection) is dropped by ShowPage's range check.
  ShowPage(static_cast<int>(::SendMessage(m_tab, TCM_GETCURSEL, 0, 0)));
  return 0;
}

void SolTabbedDialog::OnSize(UINT type, int cx, int cy, bool& handled) {
  const int h = StripHeight();
  // The strip exists only after OnInitDialog; pages get the height above it, so cy 268 with a
  // 20-unit strip gives 248.
  if (m_tab) PlaceStrip(cx, cy);
  PlacePages(cx, cy - h);
  SolDialog::OnSize(type, cx, cy, handled);
}
