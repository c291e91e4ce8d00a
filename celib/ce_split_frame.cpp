/*
 * A two-pane frame with a draggable bar: Layout places both panes from the split coordinate
 * m_dSplit and the bar half-thickness m_nBar. A pen drag flows OnLButtonDown → OnMouseMove →
 * OnTimer, which turns the last pen point into a new split, and OnLButtonUp applies that point
 * once more. SetSplitter, SetDocked and EndUpdate share the m_nUpdate count: while it is above 0,
 * layout waits, and a requested y is parked in m_ptLast with m_bPending until EndUpdate brings the
 * count to 0.
 */
#include "ce_split_frame.h"

#include <algorithm>

// The panes stop m_nBar short of the split on each side, so a 1-pixel border leaves a 6-pixel gap
// and any other border an 8-pixel gap.
CeSplitFrame::CeSplitFrame() { m_nBar = ::GetSystemMetrics(SM_CXBORDER) == 1 ? 3 : 4; }

void CeSplitFrame::SetPanes(HWND first, HWND second) {
  m_hWndPane1 = first;
  m_hWndPane2 = second;
  ::SetParent(first, m_hWnd);
  ::SetParent(second, m_hWnd);
  SetDocked(0);
}

void CeSplitFrame::Refresh() { ::InvalidateRect(m_hWnd, nullptr, TRUE); }

// A pen position applied at once, as a drag's last point is.
void CeSplitFrame::Apply(int y) {
  bool handled = false;
  // kApplyNow makes OnMouseMove move the split with no drag running; the point still passes the
  // docked and limit checks, so a y beyond a nonzero limit changes nothing.
  OnMouseMove(kApplyNow, POINT{m_ptLast.x, y}, handled);
  Refresh();
}

void CeSplitFrame::SetSplitter(int y) {
  if (HWND hidden = DockedPane(m_nDocked)) ::ShowWindow(hidden, SW_SHOW);
  m_nDocked = 0;
  // While updates are batched only the y is kept; EndUpdate applies it once the count is back to
  // 0.
  if (m_nUpdate > 0) {
    m_ptLast.y = y;
    m_bPending = true;
    return;
  }
  Apply(y);
}

void CeSplitFrame::SetDocked(int state) {
  // A docked pane is hidden only when its side's limit is 0; Layout still gives the whole frame to
  // the other pane.
  if (state < 0 && m_nMinSplit == 0) ::ShowWindow(m_hWndPane1, SW_HIDE);
  if (state > 0 && m_nMaxSplit == 0) ::ShowWindow(m_hWndPane2, SW_HIDE);
  if (state == 0) {
    if (HWND hidden = DockedPane(m_nDocked)) ::ShowWindow(hidden, SW_SHOW);
  }
  m_nDocked = state;
  if (m_nUpdate > 0) return;
  Layout();
  Refresh();
}

void CeSplitFrame::SetOffsets(int top, int bottom) {
  m_nOffsetTop = top;
  m_nOffsetBottom = bottom;
  SetDocked(m_nDocked);
}

void CeSplitFrame::SetBarMins(int minSplit, int maxSplit) {
  m_nMinSplit = minSplit;
  m_nMaxSplit = maxSplit;
}

void CeSplitFrame::EndUpdate() {
  // Clamped at 0, so an extra EndUpdate cannot push the count negative; only the call that reaches
  // 0 lays out.
  m_nUpdate = std::max(0, m_nUpdate - 1);
  if (m_nUpdate > 0) return;
  if (m_bPending) {
    // Apply lays out through OnTimer, so the plain Layout runs only when no split was requested
    // during the batch.
    Apply(m_ptLast.y);
  } else {
    Layout();
    Refresh();
  }
  m_bPending = false;
}

void CeSplitFrame::GetWindowPlacements(CeRect& first, CeRect& second) {
  const CeRect& c = m_rcClient;
  // Truncated. Example in the vertical case: client 0..320, split 160.7, m_nBar 3: the first pane
  // ends at 157 and the second starts at 163.
  const int split = static_cast<int>(m_dSplit);
  if (m_bVertical) {
    first = CeRect(c.left, c.top + m_nOffsetTop, c.right, split - m_nBar);
    second = CeRect(c.left, split + m_nBar, c.right, c.bottom - m_nOffsetBottom);
  } else {
    first = CeRect(c.left + m_nOffsetTop, c.top, split - m_nBar, c.bottom);
    second = CeRect(split + m_nBar, c.top, c.right - m_nOffsetBottom, c.bottom);
  }
}

// Both panes moved in one batch: a docked-away pane leaves the whole frame
// (less the offsets, within the bar's limits) to the other.
void CeSplitFrame::Layout() {
  if (m_hWnd == nullptr || m_hWndPane1 == nullptr || m_hWndPane2 == nullptr) return;
  CeRect first, second;
  GetWindowPlacements(first, second);
  if (m_nDocked != 0) {
    CeRect whole(m_rcClient.left, m_rcClient.top + m_nOffsetTop, m_rcClient.right, m_rcClient.bottom - m_nOffsetBottom);
    // Nonzero limits can only enlarge the area: top moves up to m_nMinSplit, bottom down to
    // m_nMaxSplit.
    if (m_nMinSplit != 0) whole.top = std::min<LONG>(whole.top, m_nMinSplit);
    if (m_nMaxSplit != 0) whole.bottom = std::max<LONG>(whole.bottom, m_nMaxSplit);
    (m_nDocked < 0 ? second : first) = whole;
  }
  HDWP dwp = ::BeginDeferWindowPos(2);
  dwp = ::DeferWindowPos(dwp, m_hWndPane1, nullptr, first.left, first.top, first.Width(), first.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
  dwp = ::DeferWindowPos(dwp, m_hWndPane2, nullptr, second.left, second.top, second.Width(), second.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
  ::EndDeferWindowPos(dwp);
}

// The bar keeps its fraction of the height (width side by side) across a
// resize.
void CeSplitFrame::OnSize(UINT type, int cx, int cy, bool& handled) {
  CeWnd::OnSize(type, cx, cy, handled);
  CeRect client;
  ::GetClientRect(m_hWnd, &client);
  if (!m_bInitialized) {
    if (client.IsRectEmpty()) return;
    m_bInitialized = true;
    // The first non-empty size puts the split at half the height plus the top offset: height 300,
    // offset 20 give 160.
    m_dSplit = m_dSplitBase = (client.Height() + m_nOffsetTop) / 2.0;
  } else {
    const int before = m_bVertical ? m_rcClient.Height() : m_rcClient.Width();
    const int now = m_bVertical ? client.Height() : client.Width();
    // Scales along the split axis: split 160 at height 300 becomes 128 at 240. A zero old size is
    // skipped, avoiding a division by it.
    if (before > 0 && now != before) {
      m_dSplitBase = m_dSplit;
      m_dSplit = m_dSplitBase * now / before;
    }
  }
  // Updated only after the scaling, which reads the old size from m_rcClient.
  m_rcPrevClient = m_rcClient;
  m_rcClient = client;
  Layout();
}

void CeSplitFrame::OnOrientationChange(int, int, bool&) { m_bVertical = true; }

void CeSplitFrame::OnLButtonDown(UINT, POINT, bool& handled) {
  handled = true;
  ::SetCapture(m_hWnd);
  Refresh();
  m_bDragging = true;
}

void CeSplitFrame::OnMouseMove(UINT keys, POINT pt, bool& handled) {
  handled = true;
  // Moves while docked or beyond a nonzero limit are dropped, and m_ptLast keeps the last accepted
  // point.
  if (m_nDocked != 0) return;
  if ((m_nMinSplit != 0 && pt.y < m_nMinSplit) || (m_nMaxSplit != 0 && pt.y > m_nMaxSplit)) return;
  m_ptLast = CePoint(pt.x, pt.y);
  if (m_bDragging || keys == kApplyNow) {
    bool timerHandled = false;
    OnTimer(0, timerHandled);
  }
}

void CeSplitFrame::OnTimer(UINT id, bool& handled) {
  if (id != 0) return;
  handled = true;
  // Pen y 200, m_nBar 3, client top 0, offset 20 give 176.
  const int pos = m_ptLast.y - m_nBar - m_rcClient.top - m_nOffsetTop - 1;
  // A negative position, or the split already in place, is ignored, so repeated moves to one point
  // do not lay out again.
  if (pos < 0 || pos == static_cast<int>(m_dSplit)) return;
  m_dSplitBase = m_dSplit;
  m_dSplit = pos;
  Layout();
}

void CeSplitFrame::OnLButtonUp(UINT, POINT, bool& handled) {
  handled = true;
  m_bDragging = false;
  bool moveHandled = false;
  // m_bDragging is already false, so kApplyNow is what makes the last point land.
  OnMouseMove(kApplyNow, m_ptLast, moveHandled);
  ::ReleaseCapture();
  Refresh();
}

void CeSplitFrame::OnPaint(bool& handled) {
  if (m_nDocked != 0) return;
  handled = true;
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  CeRect pane;
  ::GetWindowRect(m_hWndPane1, &pane);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&pane), 2);
  // Two pixels at 96 dpi, scaled and rounded down: 96 dpi gives 2, 144 gives 3, 192 gives 4.
  const int widen = (2 * ::GetDeviceCaps(dc, LOGPIXELSX) + 48) / 96;
  CeRect bar(pane.left - widen, pane.bottom, pane.right + widen, pane.bottom + 2 * m_nBar);
  if (m_bDragging) {
    // ExtTextOut with ETO_OPAQUE and no text fills the bar in the background colour, black here.
    // The colour is restored afterwards.
    const COLORREF old = ::SetBkColor(dc, 0);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bar, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
  } else {
    bar &= m_rcClient;
    ::DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_DIAGONAL);
  }
  ::EndPaint(m_hWnd, &ps);
}
