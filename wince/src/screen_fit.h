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

// The device pixel that a nearest-neighbour scale of the screen shows at
// window pixel (x, y) (the renderer samples each window pixel at its
// centre); nothing on the border.
std::optional<POINT> devicePixelAt(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y);

// The same for a point that may lie outside the picture: it is taken to the
// picture's nearest edge (a stylus dragged off the screen stays on its edge).
POINT nearestDevicePixel(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y);

// The zoom of the first window: the largest whole zoom whose window is at
// most 80 % of the display's usable height and fits its usable width; 1
// when even that does not fit.
int firstWindowZoom(int deviceWidth, int deviceHeight, int usableWidth, int usableHeight);

}  // namespace wince::detail
