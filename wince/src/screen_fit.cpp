/*
 * Places the device screen in the desktop window and maps window pixels back to device pixels.
 * fitScreen gives the picture's rectangle and firstWindow the first window's zoom and corner.
 * Picture drawing and devicePixelAt both use sampledIndex, so a tap lands on the pixel that is
 * shown.
 */
#include "screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace wince::detail {

namespace {

// The window's top-left corner on one axis: centred in the work area (from
// `start`, `room` long) with its frame, its frame's near edge never before
// the start.
int placeOnAxis(int start, int room, int size, int nearFrame, int farFrame) {
  // Example: start 0, room 1000, size 640, frames 10 and 10 give outer 660, so the result is 0 +
  // 10 + 170 = 180. When outer exceeds room, the max keeps the near frame edge at start.
  const int outer = size + nearFrame + farFrame;
  return start + nearFrame + std::max(0, (room - outer) / 2);
}

}  // namespace

int sampledIndex(int at, int from, int to) {
  // The step is truncated, so indices never exceed the true centre. Example: 240 to 480 gives step
  // 32768, and at 3 gives (16384 + 98304) >> 16 = 1.
  const uint64_t step = (static_cast<uint64_t>(from) << 16) / static_cast<uint64_t>(to);
  return static_cast<int>((step / 2 + static_cast<uint64_t>(at) * step) >> 16);
}

ScreenFit fitScreen(int deviceWidth, int deviceHeight, int windowWidth, int windowHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // The largest picture that fits: the limiting side fills the window, the
  // other follows the screen's shape (rounded down, so it never spills).
  int width = windowWidth;
  // Example: a 240x320 device in 800x600 gives height 1066, which is too tall. The picture becomes
  // 450x600, zoom is 1, and 240 < 0.85 * 450, so the scaled size stays.
  int height = static_cast<int>(static_cast<int64_t>(windowWidth) * deviceHeight / deviceWidth);
  if (height > windowHeight) {
    height = windowHeight;
    width = static_cast<int>(static_cast<int64_t>(windowHeight) * deviceWidth / deviceHeight);
  }
  const int zoom = std::min(windowWidth / deviceWidth, windowHeight / deviceHeight);
  // Example: in 500x700 the fit is 500x666 and zoom is 2, and 480 >= 425, so the picture is
  // 480x640 at (10, 30).
  if (zoom >= 1 && deviceWidth * zoom >= kWholeZoomShare * width) {
    width = deviceWidth * zoom;
    height = deviceHeight * zoom;
  }
  return ScreenFit{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::optional<POINT> devicePixelAt(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y) {
  if (x < fit.x || y < fit.y || x >= fit.x + fit.width || y >= fit.y + fit.height) return std::nullopt;
  return POINT{sampledIndex(x - fit.x, deviceWidth, fit.width), sampledIndex(y - fit.y, deviceHeight, fit.height)};
}

POINT nearestDevicePixel(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y) {
  if (fit.width <= 0 || fit.height <= 0) return POINT{0, 0};
  // Clamping puts the point inside a non-empty picture, so devicePixelAt always has a value here.
  return *devicePixelAt(fit, deviceWidth, deviceHeight, std::clamp(x, fit.x, fit.x + fit.width - 1),
                        std::clamp(y, fit.y, fit.y + fit.height - 1));
}

FirstWindow firstWindow(int deviceWidth, int deviceHeight, const DesktopArea& workArea, const WindowFrame& frame,
                        int askedZoom) {
  FirstWindow w;
  if (askedZoom > 0) {
    w.zoom = askedZoom;
  } else if (deviceWidth > 0 && deviceHeight > 0) {
    const int byWidth = (workArea.width - frame.left - frame.right) / deviceWidth;
    const int byHeight = (workArea.height - frame.top - frame.bottom) / deviceHeight;
    // Example: a 1920x1040 work area with frames 2, 2, 30, 2 and a 240x320 device gives min(7, 3)
    // = 3. With no device size, the default zoom of 1 stays.
    w.zoom = std::max(1, std::min(byWidth, byHeight));
  }
  w.x = placeOnAxis(workArea.x, workArea.width, deviceWidth * w.zoom, frame.left, frame.right);
  w.y = placeOnAxis(workArea.y, workArea.height, deviceHeight * w.zoom, frame.top, frame.bottom);
  return w;
}

}  // namespace wince::detail
