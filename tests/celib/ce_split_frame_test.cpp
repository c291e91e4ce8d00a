/*
 * Tests CeSplitFrame, a frame that stacks two panes above and below a horizontal bar the pen can
 * drag. The fixture creates a 200 by 200 frame in the parent and two plain windows that SetPanes
 * makes the frame's children. Place maps a pane's screen rectangle into frame coordinates, and
 * Drag plays a full press, move and lift through the injected stylus. Tests cover where the bar
 * starts, dragging within the limits, nested updates, docking, keeping the bar's fraction on
 * resize, and the pixels of the bar drawn at rest.
 */
#include "ce_split_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "ce_draw_fixture.h"
#include "ce_window_fixture.h"
#include "device_screen.h"
#include "wince/host/window.h"

namespace {

class CeSplitFrameTest : public CeWindowTest {
 protected:
  void SetUp() override {
    CeWindowTest::SetUp();
    ASSERT_EQ(frame.Create(CeWnd::CreateGenericWndClass(nullptr), parent, RECT{0, 0, 200, 200}, u"",
                           WS_CHILD | WS_VISIBLE, 0, 1),
              1);
    top = CreateWindowExW(0, kPlainClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    bottom =
        CreateWindowExW(0, kPlainClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    frame.SetPanes(top, bottom);
  }
  // A pane's rectangle in the frame.
  RECT Place(HWND pane) const {
    RECT r;
    GetWindowRect(pane, &r);
    // The RECT's two corners are mapped as two POINTs from the screen into the frame's
    // coordinates.
    MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void Drag(int fromY, int toY) {
    RECT f;
    GetWindowRect(frame.m_hWnd, &f);
    // Press at fromY, move to toY and lift there, all 50 pixels in from the frame's left edge.
    for (auto [msg, y] : {std::pair<UINT, int>{WM_LBUTTONDOWN, fromY}, {WM_MOUSEMOVE, toY}, {WM_LBUTTONUP, toY}}) {
      wince::injectStylus(msg, f.left + 50, f.top + y);
      wince::dispatchPending();  // the capture is taken before the pen moves on
    }
  }

  CeSplitFrame frame;
  HWND top{}, bottom{};
};

TEST_F(CeSplitFrameTest, TheBarStartsInTheMiddleWithThePanesAroundIt) {
  EXPECT_EQ(GetParent(top), frame.m_hWnd);
  EXPECT_EQ(frame.GetSplitter(), 100);
  const int bar = frame.m_nBar;
  // The bar is centred on 100 and reaches m_nBar to each side; each pane ends at the bar's edge.
  EXPECT_EQ(Place(top).bottom, 100 - bar);
  EXPECT_EQ(Place(bottom).top, 100 + bar);
  EXPECT_EQ(Place(bottom).bottom, 200);
}

TEST_F(CeSplitFrameTest, ThePenDragsTheBarWithinItsLimits) {
  Drag(100, 60);
  // A drop at 60 settles the splitter at 60 - m_nBar - 1; with a bar of 4 that is 55.
  const int expected = 60 - frame.m_nBar - 1;
  EXPECT_EQ(frame.GetSplitter(), expected);
  EXPECT_EQ(Place(top).bottom, expected - frame.m_nBar);
  // After SetBarMins(40, 150), drops at 20 and at 180 are both refused.
  frame.SetBarMins(40, 150);
  Drag(expected, 20);  // above the limit: stays
  EXPECT_EQ(frame.GetSplitter(), expected);
  Drag(expected, 180);  // below it: stays
  EXPECT_EQ(frame.GetSplitter(), expected);
}

TEST_F(CeSplitFrameTest, AnUpdateHoldsTheBarUntilItsLastEnd) {
  // Updates nest: SetSplitter's value waits for the second EndUpdate, which applies it with the
  // same offset as a drop, 150 - m_nBar - 1.
  frame.BeginUpdate();
  frame.BeginUpdate();
  frame.SetSplitter(150);
  EXPECT_EQ(frame.GetSplitter(), 100);
  frame.EndUpdate();
  EXPECT_EQ(frame.GetSplitter(), 100);
  frame.EndUpdate();
  EXPECT_EQ(frame.GetSplitter(), 150 - frame.m_nBar - 1);
  frame.EndUpdate();  // one too many: no harm
  EXPECT_EQ(frame.m_nUpdate, 0);
}

TEST_F(CeSplitFrameTest, DockingHidesAPaneUnlessItsLimitIsSet) {
  // -1 hides the top pane and gives the bottom pane the whole height.
  frame.SetDocked(-1);
  EXPECT_FALSE(IsWindowVisible(top));
  EXPECT_EQ(Place(bottom).top, 0);
  EXPECT_EQ(Place(bottom).bottom, 200);
  frame.SetDocked(0);
  EXPECT_TRUE(IsWindowVisible(top));
  // With the top limit set to 30, docking no longer hides the top pane.
  frame.SetBarMins(30, 0);
  frame.SetDocked(-1);
  EXPECT_TRUE(IsWindowVisible(top));
  frame.SetSplitter(120);  // undocks
  EXPECT_EQ(frame.GetDocked(), 0);
}

TEST_F(CeSplitFrameTest, AResizeKeepsTheBarsFraction) {
  // Halving the height moves the bar from 100 to 50; going to 300 then gives 150, so the fraction,
  // one half, holds.
  MoveWindow(frame.m_hWnd, 0, 0, 200, 100, TRUE);
  EXPECT_EQ(frame.GetSplitter(), 50);
  EXPECT_EQ(Place(bottom).bottom, 100);
  MoveWindow(frame.m_hWnd, 0, 0, 200, 300, TRUE);
  EXPECT_EQ(frame.GetSplitter(), 150);
}

// At rest the bar is a raised diagonal edge: one shaded line across it from
// its top right corner to its bottom left, one pixel in each column, over the
// frame's background.
TEST_F(CeSplitFrameTest, TheBarAtRestIsADiagonalEdge) {
  // The device screen is sized to the system metrics so that every pixel of the frame lands inside
  // it.
  wince::detail::resizeDeviceScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  InvalidateRect(frame.m_hWnd, nullptr, TRUE);
  UpdateWindow(frame.m_hWnd);
  RECT f;
  GetWindowRect(frame.m_hWnd, &f);
  wince::detail::DeviceScreen& pixels = wince::detail::deviceScreen();
  // Colours are converted with screen to the uint16_t values the device screen stores.
  const uint16_t shadow = screen(GetSysColor(COLOR_BTNSHADOW)), white = screen(RGB(255, 255, 255));
  const int top = 100 - frame.m_nBar, rows = 2 * frame.m_nBar;
  for (int x = 0; x < 200; ++x) {
    // The line falls from the bar's top row at x = 199 to row top + rows - 1 at x = 0, rounded to
    // the nearest row in each column.
    const int line = top + static_cast<int>(std::lround((rows - 1) * (199.0 - x) / 199));
    for (int y = top; y < top + rows; ++y) {
      // Every other pixel in the bar's rows must be white.
      EXPECT_EQ(pixels.row(f.top + y)[f.left + x], y == line ? shadow : white) << x << "," << y;
    }
  }
}

}  // namespace
