/*
 * Tests the screen layer. QZSetScreenMode fits a logical screen into the display that useDisplay
 * describes, giving a scale in 1/2048 steps (2048 is 1:1), a destination size, centring offsets
 * and border strips. QZChooseGraphicsMode picks from a mode table by depth, size and the listed
 * modes. The update calls copy the screen plane to a CaptureOutput, scaled or centred, and
 * QZCopyPlaneRotated turns a plane half a turn. useDisplay must come before QZSetScreenMode, which
 * reads the environment it installs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics_fixture.h"
#include "qz_fill.h"
#include "qz_screen.h"
#include "wince/host/shell.h"

namespace {

// Describes a w by h display at 16 bits; the cases treat h as the usable height, as the 294 case
// shows.
QZDisplay fullScreen(int w, int h) { return QZDisplay{w, h, 16, true, false, 0, h, h, false}; }

class ScreenTest : public GraphicsTest {
 protected:
  // Installs callbacks that return d and answer whether a mode id is in listed. The lambdas hold
  // copies, so the environment stays valid after this returns.
  void useDisplay(const QZDisplay& d, std::vector<int> listed = {}) {
    QZScreenEnvironment env;
    env.display = [d] { return d; };
    env.modeListed = [listed](int id) { return std::find(listed.begin(), listed.end(), id) != listed.end(); };
    QZSetScreenEnvironment(env);
  }
};

TEST_F(ScreenTest, LayoutScalesAndCentres) {
  struct Case {
    const char* name;
    QZDisplay display;
    int logicalW, logicalH;
    bool scaling;
    int scale, destW, destH, offsetX, offsetY;
  };
  // The scale is the smaller of the width and height ratios times 2048, rounded down. The
  // destination is the logical size times scale over 2048, and offsetX is minus half the spare
  // width. For 240 x 320 on 240 x 294: 294 x 2048 / 320 = 1881, 240 x 1881 / 2048 = 220, 320 x
  // 1881 / 2048 = 293, and -(240 - 220) / 2 = -10.
  const Case cases[] = {
      {"exact fit", fullScreen(240, 320), 240, 320, false, 2048, 240, 320, 0, 0},
      {"shorter usable area", fullScreen(240, 294), 240, 320, true, 1881, 220, 293, -10, 0},
      {"double size", fullScreen(480, 640), 240, 320, true, 4096, 480, 640, 0, 0},
      {"176x220 on 176x180", fullScreen(176, 180), 176, 220, true, 1675, 143, 179, -16, 0},
      {"ratio 2457 stays unscaled and centred", fullScreen(240, 320), 200, 320, false, 2048, 200, 320, -20, 0},
      {"menu bars without input panel answer", QZDisplay{240, 320, 16, false, false, 0, 0, 0, false}, 240, 268,
       false, 2048, 240, 268, 0, 0},
  };
  // In the 200-wide case the width ratio is 240 x 2048 / 200 = 2457 but the height ratio is 2048;
  // the smaller one keeps the image unscaled, with an offset of -20.
  for (const Case& c : cases) {
    useDisplay(c.display);
    ASSERT_EQ(QZSetScreenMode(16, c.logicalW, c.logicalH), 0) << c.name;
    const QZScreenLayout& l = QZGetScreenLayout();
    EXPECT_EQ(l.scaling, c.scaling) << c.name;
    EXPECT_EQ(l.scale, c.scale) << c.name;
    EXPECT_EQ(l.destination.w, c.destW) << c.name;
    EXPECT_EQ(l.destination.h, c.destH) << c.name;
    EXPECT_EQ(l.offsetX, c.offsetX) << c.name;
    EXPECT_EQ(l.offsetY, c.offsetY) << c.name;
  }
  // The 176 x 220 case's borders: sides fill the rest, one-pixel strips top and bottom.
  useDisplay(fullScreen(176, 180));
  QZSetScreenMode(16, 176, 220);
  const QZScreenLayout& l = QZGetScreenLayout();
  // The image spans x 16 to 158, and each side strip overlaps the image's first or last column by
  // one pixel.
  EXPECT_EQ(l.borders[0], (QZRect{0, 0, 17, 181}));
  EXPECT_EQ(l.borders[1], (QZRect{158, 0, 18, 181}));
  EXPECT_EQ(l.borders[2], (QZRect{0, 0, 176, 2}));
  EXPECT_EQ(l.borders[3], (QZRect{0, 179, 176, 2}));
  // A 32-bit depth is refused with -17.
  EXPECT_EQ(QZSetScreenMode(32, 176, 220), -17);
  // The default 16-bit mode for this display is 160 wide and portrait.
  EXPECT_EQ(QZSetDefaultScreenMode(16), 0);
  EXPECT_EQ(QZGetScreenWidth(), 160);
  EXPECT_EQ(QZIsLandscape(), 0);
}

// Landscape: the window at least as wide as its usable height (a square
// screen too).
TEST_F(ScreenTest, LandscapeWhenTheWindowIsAtLeastAsWideAsItsUsableHeight) {
  const struct {
    int w, h, landscape;
  } kScreens[] = {{240, 320, 0}, {320, 240, 1}, {240, 240, 1}, {240, 241, 0}};
  for (const auto& c : kScreens) {
    useDisplay(fullScreen(c.w, c.h));
    ASSERT_EQ(QZSetScreenMode(16, c.w, c.h), 0) << c.w << "x" << c.h;
    EXPECT_EQ(QZIsLandscape(), c.landscape) << c.w << "x" << c.h;
  }
}

TEST_F(ScreenTest, ChoosingAGraphicsMode) {
  // Each entry holds id, depth, width, height and a last field, which is -1 only for entry 4.
  const QZGraphicsMode table[] = {
      {1, 16, 176, 220, 0}, {2, 16, 240, 320, 0}, {3, 16, 480, 640, 0}, {4, 16, 240, 320, -1}, {5, 32, 240, 320, 0},
  };
  int16_t mode = 0, index = 0, supported = 0, listed = 0;
  useDisplay(fullScreen(240, 320), {1, 2, 3});
  EXPECT_EQ(QZChooseGraphicsMode(5, table, &mode, &index, &supported, &listed), 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(supported, 2);  // entries are read from the last: 5 is 32-bit, 4 is for another device
  EXPECT_EQ(listed, 2);
  // On 480 x 640 the listed mode 3 fits exactly.
  useDisplay(fullScreen(480, 640), {1, 2, 3});
  EXPECT_EQ(QZChooseGraphicsMode(5, table, &mode, &index, &supported, &listed), 0);
  EXPECT_EQ(mode, 3);
  useDisplay(fullScreen(480, 640), {1, 2});  // nearest scale wins: 240 x 320 doubled
  EXPECT_EQ(QZChooseGraphicsMode(5, table, &mode, &index, &supported, &listed), 0);
  EXPECT_EQ(mode, 2);
  useDisplay(fullScreen(240, 320), {});
  // With nothing listed, no mode qualifies: the call fails with -17 and writes 99 into mode and
  // listed.
  EXPECT_EQ(QZChooseGraphicsMode(5, table, &mode, &index, &supported, &listed), -17);
  EXPECT_EQ(mode, 99);
  EXPECT_EQ(listed, 99);
}


TEST_F(ScreenTest, ScaledUpdateOfARectangle) {
  // 240 x 320 is doubled onto 480 x 640, so logical (x, y) covers output pixels 2x to 2x+1 and 2y
  // to 2y+1.
  useDisplay(fullScreen(480, 640));
  ASSERT_EQ(QZSetScreenMode(16, 240, 320), 0);
  ASSERT_EQ(QZCreateScreenPlane(240, 320), 0);
  // Row y is filled with the value y, then column 10 with 0xFFFF.
  for (int y = 0; y < 320; ++y) QZLLFill16BPP(0, y, 240, y + 1, static_cast<uint16_t>(y), 0, 256);
  QZLLFill16BPP(10, 0, 11, 320, 0xFFFF, 0, 256);
  CaptureOutput capture(480, 640, 0xDEAD);
  QZSetScreenOutput(&capture);
  // Logical x 10 to 12 and y 20 to 21 become output x 20 to 25 and y 40 to 43, sent in one blit.
  EXPECT_EQ(QZUpdateScreenRect(10, 20, 3, 2), 0);
  EXPECT_EQ(capture.blits, 1);
  EXPECT_EQ(capture.pixels[40 * 480 + 20], 0xFFFF);
  EXPECT_EQ(capture.pixels[41 * 480 + 21], 0xFFFF);
  // Output (25, 43) comes from logical (12, 21), whose row value is 21.
  EXPECT_EQ(capture.pixels[43 * 480 + 25], 21);
  EXPECT_EQ(capture.pixels[44 * 480 + 25], 0xDEAD);  // outside the rectangle's scaled part
  EXPECT_EQ(capture.pixels[40 * 480 + 26], 0xDEAD);
  QZUpdateScreen(nullptr);
  // A full update reaches the last output pixel, which comes from logical (239, 319).
  EXPECT_EQ(capture.pixels[639 * 480 + 479], 319);
}

TEST_F(ScreenTest, UnscaledUpdateIsCentred) {
  useDisplay(fullScreen(240, 320));
  // 200 wide on a 240-wide display stays 1:1, with 20 columns of border on each side.
  ASSERT_EQ(QZSetScreenMode(16, 200, 320), 0);
  ASSERT_EQ(QZCreateScreenPlane(200, 320), 0);
  QZLLFill16BPP(0, 0, 200, 320, 0x1234, 0, 256);
  CaptureOutput capture(240, 320, 0xDEAD);
  QZSetScreenOutput(&capture);
  QZDrawBorders();
  QZUpdateScreen(nullptr);
  // The image starts at column 20, while columns 19 and 220 are border.
  EXPECT_EQ(capture.pixels[20], 0x1234);
  EXPECT_EQ(capture.pixels[19], 0);  // border colour: colour-table entry 0, black
  EXPECT_EQ(capture.pixels[220], 0);
  QZLLFill16BPP(5, 5, 6, 6, 0x4321, 0, 256);
  QZUpdateScreenRect(5, 5, 1, 1);
  // Logical (5, 5) lands at output (25, 5).
  EXPECT_EQ(capture.pixels[5 * 240 + 25], 0x4321);
}

TEST_F(ScreenTest, RotatedCopies) {
  useDisplay(fullScreen(64, 48));
  ASSERT_EQ(QZSetScreenMode(16, 64, 48), 0);
  ASSERT_EQ(QZCreatePlane(1, 64, 48, false), 0);
  QZLLFill16BPP(0, 0, 2, 1, 0x0F0F, 0, 256);
  // The plane is turned half round: logical (0, 0) and (1, 0) land at (63, 47) and (62, 47).
  QZCopyPlaneRotated(QZGetScreenPlane(), QZGetPlane(1, false), &QZGetScreenLayout().logical);
  const uint16_t* turned = QZPlaneImageBits(QZGetPlane(1, false));
  EXPECT_EQ(turned[47 * 64 + 63], 0x0F0F);
  EXPECT_EQ(turned[47 * 64 + 62], 0x0F0F);
  EXPECT_EQ(turned[47 * 64 + 61], 0);
  CaptureOutput capture(64, 48);
  QZSetScreenOutput(&capture);
  const QZRect corner{0, 0, 2, 1};
  EXPECT_EQ(QZUpdateScreenRotated(&corner, 1), 0);
  EXPECT_EQ(capture.pixels[0], 0x0F0F);
  EXPECT_EQ(capture.pixels[1], 0x0F0F);
  // A rotation value of 9 is refused with -3.
  EXPECT_EQ(QZUpdateScreenRotated(&corner, 9), -3);
}

}  // namespace

namespace {

TEST_F(ScreenTest, TheDeviceDisplayWithAndWithoutFullScreen) {
  // The shell as at a device's start: a program run earlier in this process
  // may have left the task bar hidden.
  wince::resetShell();
  // With full screen asked for, the query gives the whole 240 x 320.
  const QZDisplay full = QZQueryDisplay(true);
  EXPECT_EQ(full.width, 240);
  EXPECT_EQ(full.height, 320);
  useDisplay(full);
  QZSetScreenMode(16, 240, 320);
  EXPECT_EQ(QZGetWindowHeight(), 320);
  const QZDisplay windowed = QZQueryDisplay(false);
  ASSERT_TRUE(windowed.sipKnown);
  useDisplay(windowed);
  QZSetScreenMode(16, 240, 320);
  // Usable height: the visible desktop, less the menu bar when the panel starts elsewhere.
  const int expected = windowed.visibleBottom - windowed.visibleTop - (windowed.sipTop != windowed.visibleBottom ? 26 : 0);
  EXPECT_EQ(QZGetWindowHeight(), expected);
  EXPECT_LT(QZGetWindowHeight(), 320);
  // The shorter usable height forces scaling.
  EXPECT_TRUE(QZGetScreenLayout().scaling);
}

}  // namespace
