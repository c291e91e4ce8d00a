#include "screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace wince::detail {

namespace {

// Share of the display's usable height the first window may take.
constexpr int kFirstWindowPercent = 80;

// The source index that a nearest-neighbour scale of `from` pixels to `to`
// pixels samples for target pixel `at` (0 <= at < to): the target pixel's
// centre, in 16.16 fixed point as the renderer steps it.
int sourceIndex(int at, int from, int to) {
  const uint64_t step = (static_cast<uint64_t>(from) << 16) / static_cast<uint64_t>(to);
  return static_cast<int>((step / 2 + static_cast<uint64_t>(at) * step) >> 16);
}

}  // namespace

ScreenFit fitScreen(int deviceWidth, int deviceHeight, int windowWidth, int windowHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // The largest picture that fits: the limiting side fills the window, the
  // other follows the screen's shape (rounded down, so it never spills).
  int width = windowWidth;
  int height = static_cast<int>(static_cast<int64_t>(windowWidth) * deviceHeight / deviceWidth);
  if (height > windowHeight) {
    height = windowHeight;
    width = static_cast<int>(static_cast<int64_t>(windowHeight) * deviceWidth / deviceHeight);
  }
  const int zoom = std::min(windowWidth / deviceWidth, windowHeight / deviceHeight);
  if (zoom >= 1 && deviceWidth * zoom >= kWholeZoomShare * width) {
    width = deviceWidth * zoom;
    height = deviceHeight * zoom;
  }
  return ScreenFit{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::optional<POINT> devicePixelAt(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y) {
  if (x < fit.x || y < fit.y || x >= fit.x + fit.width || y >= fit.y + fit.height) return std::nullopt;
  return POINT{sourceIndex(x - fit.x, deviceWidth, fit.width), sourceIndex(y - fit.y, deviceHeight, fit.height)};
}

POINT nearestDevicePixel(const ScreenFit& fit, int deviceWidth, int deviceHeight, int x, int y) {
  if (fit.width <= 0 || fit.height <= 0) return POINT{0, 0};
  return *devicePixelAt(fit, deviceWidth, deviceHeight, std::clamp(x, fit.x, fit.x + fit.width - 1),
                        std::clamp(y, fit.y, fit.y + fit.height - 1));
}

int firstWindowZoom(int deviceWidth, int deviceHeight, int usableWidth, int usableHeight) {
  if (deviceWidth <= 0 || deviceHeight <= 0) return 1;
  const int byHeight = static_cast<int>(static_cast<int64_t>(usableHeight) * kFirstWindowPercent / 100 / deviceHeight);
  const int byWidth = usableWidth / deviceWidth;
  return std::max(1, std::min(byHeight, byWidth));
}

}  // namespace wince::detail
