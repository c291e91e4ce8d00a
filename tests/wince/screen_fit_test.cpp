// Where the device screen stands in a desktop window of any size, and the
// zoom of the first window.
#include "screen_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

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

TEST(ScreenFit, FirstWindowTakesAboutFourFifthsOfTheDisplaysHeight) {
  struct Case {
    int deviceW, deviceH, usableW, usableH, want;
  } cases[] = {
      {240, 320, 1280, 1024, 2},  // 819 high at most: 640
      {240, 320, 2560, 1400, 3},  // 1120: 960
      {240, 320, 3840, 2100, 5},  // a high-density display with 1:1 points
      {480, 640, 1920, 1050, 1}, {480, 640, 3840, 2100, 2}, {240, 320, 640, 480, 1},  // not even zoom 1 fits: still 1
      {240, 320, 300, 2000, 1},  // a narrow display: the width limits
      {240, 320, 0, 0, 1},       // a display that gives no size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wince::detail::firstWindowZoom(c.deviceW, c.deviceH, c.usableW, c.usableH), c.want)
        << c.deviceW << "x" << c.deviceH << " on " << c.usableW << "x" << c.usableH;
  }
}

}  // namespace
