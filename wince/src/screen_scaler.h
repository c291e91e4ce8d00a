// Draws the device screen into the desktop window's own pixels: each device
// pixel widened once from 5-6-5 colour to 8 bits a channel and placed where
// screen_fit puts the picture (repeated at a whole zoom; sampled by
// sampledIndex at any other scale), the rest a plain border.
#pragma once

#include <cstdint>
#include <vector>

#include "screen_fit.h"

namespace wince::detail {

// A 32-bit pixel format with 8 bits a channel: where each channel's byte
// goes, and the bits that every pixel carries besides (an opaque alpha).
struct PixelFormat32 {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  uint32_t always = 0;
};

// 32-bit pixels that the scaler draws into: `pitch` bytes from one row to the next.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// Rows of the window: `count` rows from `top` (none when count is 0).
struct WindowRows {
  int top = 0;
  int count = 0;
};

class ScreenScaler {
 public:
  // The picture stands at `fit` in a window of windowWidth x windowHeight.
  void layout(const ScreenFit& fit, int deviceWidth, int deviceHeight, int windowWidth, int windowHeight,
              const PixelFormat32& format);

  // Draws device rows first..last of `screen` (deviceWidth pixels a row);
  // the window rows that show them.
  WindowRows draw(const uint16_t* screen, int first, int last, const PixelTarget& target) const;

  // Paints everything outside the picture in `colour` (0xRRGGBB).
  void border(const PixelTarget& target, uint32_t colour) const;

  const ScreenFit& fit() const { return fit_; }

 private:
  void drawRow(const uint16_t* in, uint32_t* out) const;
  // Widens 5-6-5 colour to 8 bits a channel, each channel's top bits
  // repeated below it.
  void widen(const uint16_t* in, uint32_t* out) const;
  // Each widened pixel of the row Zoom times side by side.
  template <int Zoom>
  void repeatRow(uint32_t* out) const;

  ScreenFit fit_;
  int deviceWidth_ = 0;
  int deviceHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  PixelFormat32 format_;
  int zoom_ = 0;                        // the whole zoom of the picture; 0 when it is scaled otherwise
  std::vector<int> firstRow_;           // per device row: the first picture row that shows it
  std::vector<int> rowCount_;           // per device row: how many picture rows show it
  std::vector<int> column_;             // per picture column: the device column it shows
  mutable std::vector<uint32_t> wide_;  // one device row, widened
};

}  // namespace wince::detail
