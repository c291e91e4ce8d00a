// Where the device screen stands in the desktop window: the largest picture
// of its shape that fits, the rest a plain border, and which device pixel a
// point of the window shows.
#pragma once

#include <optional>

#include "wince/types.h"

namespace wince::detail {

// The picture in the window's pixels (its drawable's, on a high-density
// display); the rest of the window is border.
struct ScreenFit {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A whole-number zoom is chosen when its picture is at least this share of
// the largest picture that fits; otherwise the picture is scaled to that
// largest size.
constexpr double kWholeZoomShare = 0.85;

// The picture of a deviceWidth x deviceHeight screen in a window of
// windowWidth x windowHeight pixels, centred.
ScreenFit fitScreen(int deviceWidth, int deviceHeight, int windowWidth, int windowHeight);

// The device pixel that the window's picture shows at window pixel (x, y)
// (sampledIndex on each axis); nothing on the border.
std::optional<POINT> devicePixelAt(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y);

// The same for a point that may lie outside the picture: it is taken to the
// picture's nearest edge (a stylus dragged off the screen stays on its edge).
POINT nearestDevicePixel(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y);

// The source index that a nearest-neighbour scale of `from` pixels to `to`
// pixels samples for target pixel `at` (0 <= at < to): the target pixel's
// centre, in 16.16 fixed point. The window's picture is drawn by this rule,
// and devicePixelAt reads it back.
int sampledIndex(int at, int from, int to);

// A rectangle of the desktop, and the frame a window manager puts round a
// window (its title bar and borders, in the same units).
struct DesktopArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
struct WindowFrame {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Where the first window goes: its zoom and the top-left corner of its
// picture (inside the frame).
struct FirstWindow {
  int zoom = 1;
  int x = 0;
  int y = 0;
};

// The first window in the work area: at `askedZoom` when it is not 0, else
// at the largest whole zoom whose window, with its frame, fits the work area
// (1 when even that does not fit). It stands centred; a window larger than
// the work area keeps its frame's top and left edges in it, so its title bar
// stays on the screen.
FirstWindow firstWindow(int deviceWidth, int deviceHeight, const DesktopArea& workArea, const WindowFrame& frame,
                        int askedZoom);

}  // namespace wince::detail
