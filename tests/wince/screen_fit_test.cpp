// Where the device screen stands in a desktop window of any size, and the
// zoom of the first window.
#include "screen_fit.h"
#include "screen_scaler.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using wince::detail::ScreenFit;

TEST(ScreenFit, LargestPictureOfTheScreensShape) {
  struct Case {
    int deviceW, deviceH, windowW, windowH;
    ScreenFit want;
  } cases[] = {
      // The window of a whole zoom: the screen fills it.
      {240, 320, 480, 640, {0, 0, 480, 640}},
      {480, 640, 480, 640, {0, 0, 480, 640}},
      // Room for 3.125: the whole zoom 3 fills 96 % of that, with a border.
      {240, 320, 1000, 1000, {140, 20, 720, 960}},
      // Width limits: 2.08 fits, the whole zoom 2 is close enough.
      {240, 320, 500, 800, {10, 80, 480, 640}},
      // 1.5625 fits and zoom 1 would fill only 64 % of it: scaled to fit.
      {240, 320, 400, 500, {12, 0, 375, 500}},
      {480, 640, 1280, 1000, {265, 0, 750, 1000}},
      // A window smaller than the screen: scaled down.
      {240, 320, 300, 300, {37, 0, 225, 300}},
      // A maximised window on a wide display: 3.375 fits, zoom 3 is close enough.
      {240, 320, 1920, 1080, {600, 60, 720, 960}},
      // Nothing to show.
      {240, 320, 0, 500, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScreenFit f = wince::detail::fitScreen(c.deviceW, c.deviceH, c.windowW, c.windowH);
    EXPECT_EQ((std::array{f.x, f.y, f.width, f.height}), (std::array{c.want.x, c.want.y, c.want.width, c.want.height}))
        << c.deviceW << "x" << c.deviceH << " in " << c.windowW << "x" << c.windowH;
  }
}

TEST(ScreenFit, WindowPixelsToDevicePixels) {
  const ScreenFit whole{140, 20, 720, 960};  // zoom 3 with a border
  const ScreenFit scaled{12, 0, 375, 500};   // 1.5625
  struct Case {
    const ScreenFit* fit;
    int x, y;
    bool onScreen;
    int wantX, wantY;
  } cases[] = {
      {&whole, 140, 20, true, 0, 0},
      {&whole, 142, 22, true, 0, 0},
      {&whole, 143, 23, true, 1, 1},
      {&whole, 859, 979, true, 239, 319},
      {&whole, 139, 500, false, 0, 0},
      {&whole, 860, 500, false, 0, 0},
      {&whole, 500, 19, false, 0, 0},
      {&whole, 500, 980, false, 0, 0},
      {&scaled, 12, 0, true, 0, 0},
      // 1.5625 window pixels a device pixel, sampled at their centres.
      {&scaled, 13, 1, true, 0, 0},
      {&scaled, 14, 2, true, 1, 1},
      {&scaled, 386, 499, true, 239, 319},
      {&scaled, 11, 10, false, 0, 0},
      {&scaled, 387, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto at = wince::detail::devicePixelAt(*c.fit, 240, 320, c.x, c.y);
    ASSERT_EQ(at.has_value(), c.onScreen) << c.x << "," << c.y;
    if (at) {
      EXPECT_EQ((std::pair{at->x, at->y}), (std::pair{c.wantX, c.wantY})) << c.x << "," << c.y;
    }
  }
}

TEST(ScreenFit, ADragOffThePictureStaysOnItsEdge) {
  const ScreenFit f{12, 0, 375, 500};
  struct Case {
    int x, y, wantX, wantY;
  } cases[] = {{0, 250, 0, 160}, {1000, -40, 239, 0}, {-5, 900, 0, 319}, {200, 250, 120, 160}};
  for (const Case& c : cases) {
    const POINT at = wince::detail::nearestDevicePixel(f, 240, 320, c.x, c.y);
    EXPECT_EQ((std::pair{at.x, at.y}), (std::pair{c.wantX, c.wantY})) << c.x << "," << c.y;
  }
  const POINT none = wince::detail::nearestDevicePixel(ScreenFit{}, 240, 320, 10, 10);
  EXPECT_EQ((std::pair{none.x, none.y}), (std::pair{0, 0}));
}

// The first window takes the largest whole zoom whose window, with the frame
// the window manager puts round it, fits the work area, and stands centred
// in it; one that does not fit (a zoom asked for) keeps its title bar on the
// screen.
TEST(ScreenFit, FirstWindowFitsTheWorkAreaWithItsFrame) {
  using wince::detail::DesktopArea;
  using wince::detail::WindowFrame;
  constexpr WindowFrame kTitled{1, 1, 20, 5};  // a title bar 20 high and thin borders
  const DesktopArea laptop{0, 0, 1366, 738};   // 1366x768 less a panel along the bottom
  struct Case {
    const char* what;
    int deviceW, deviceH;
    DesktopArea area;
    WindowFrame frame;
    int asked;
    int zoom, x, y;
  } cases[] = {
      {"a phone on a laptop: 640 + 25 fits 738", 240, 320, laptop, kTitled, 0, 2, 443, 56},
      {"without a frame", 240, 320, {0, 0, 1366, 768}, {}, 0, 2, 443, 64},
      {"a frame that leaves no room for zoom 2", 240, 320, {0, 0, 1366, 660}, kTitled, 0, 1, 563, 177},
      {"VGA on a laptop", 480, 640, laptop, kTitled, 0, 1, 443, 56},
      {"a tall display", 240, 320, {0, 0, 2560, 1400}, kTitled, 0, 4, 800, 67},
      {"a narrow display: the width limits", 240, 320, {0, 0, 300, 2000}, kTitled, 0, 1, 30, 847},
      {"zoom 3 asked for on a laptop: the title bar at the top", 240, 320, laptop, kTitled, 3, 3, 323, 20},
      {"a panel along the top", 240, 320, {0, 32, 1366, 736}, kTitled, 3, 3, 323, 52},
      {"a second display to the right", 240, 320, {1920, 0, 1366, 738}, kTitled, 0, 2, 2363, 56},
      {"not even zoom 1 fits", 240, 320, {0, 0, 200, 300}, kTitled, 0, 1, 1, 20},
      {"a display that gives no size", 240, 320, {}, {}, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const wince::detail::FirstWindow w = wince::detail::firstWindow(c.deviceW, c.deviceH, c.area, c.frame, c.asked);
    EXPECT_EQ((std::array{w.zoom, w.x, w.y}), (std::array{c.zoom, c.x, c.y})) << c.what;
  }
}

// The scaler names the window rows it drew, every one: at zoom 2, device
// rows 3 and 4 are the four window rows from 6 below the picture's top.
TEST(ScreenFit, TheScalerNamesEveryWindowRowItDrew) {
  wince::detail::ScreenScaler scaler;
  scaler.layout(ScreenFit{5, 7, 8, 12}, 4, 6, 20, 30, {});
  std::vector<uint32_t> pixels(20 * 30);
  const wince::detail::PixelTarget target{reinterpret_cast<uint8_t*>(pixels.data()), 20 * 4, 20, 30};
  const std::vector<uint16_t> screen(4 * 6, 0xFFFF);
  const wince::detail::WindowRows rows = scaler.draw(screen.data(), 3, 4, target);
  EXPECT_EQ((std::array{rows.top, rows.count}), (std::array{7 + 6, 4}));
}

}  // namespace
