/*
 * Draws the 16-bit device screen into a 32-bit window picture. layout must run first, with the fit
 * from fitScreen, and it precomputes which window rows and columns each device pixel fills. draw
 * converts each device row once and copies it to its remaining window rows. border paints the area
 * around the picture.
 */
#include "screen_scaler.h"

#include <algorithm>
#include <cstring>

namespace wince::detail {

namespace {

// Rows advance by pitch bytes, so padded targets work. A zero width or height writes nothing.
void fillRect(const PixelTarget& target, int x, int y, int width, int height, uint32_t pixel) {
  for (int row = y; row < y + height; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(target.pixels + static_cast<ptrdiff_t>(row) * target.pitch) + x;
    std::fill(out, out + width, pixel);
  }
}

}  // namespace

void ScreenScaler::layout(const ScreenFit& fit, int deviceWidth, int deviceHeight, int windowWidth, int windowHeight,
                          const PixelFormat32& format) {
  fit_ = fit;
  deviceWidth_ = deviceWidth;
  deviceHeight_ = deviceHeight;
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  format_ = format;
  // rowCount_ holds how many window rows show each device row, and firstRow_ holds the first of
  // them as a running sum. sampledIndex never falls as its target index rises, so each device
  // row's window rows are contiguous. Example: 320 rows to 640 gives 2 each, with firstRow_[y] =
  // 2y.
  rowCount_.assign(static_cast<size_t>(std::max(deviceHeight, 0)), 0);
  firstRow_.assign(rowCount_.size(), 0);
  for (int r = 0; r < fit.height; ++r) ++rowCount_[static_cast<size_t>(sampledIndex(r, deviceHeight, fit.height))];
  for (size_t y = 1; y < rowCount_.size(); ++y) firstRow_[y] = firstRow_[y - 1] + rowCount_[y - 1];
  column_.resize(static_cast<size_t>(std::max(fit.width, 0)));
  for (int c = 0; c < fit.width; ++c) column_[static_cast<size_t>(c)] = sampledIndex(c, deviceWidth, fit.width);
  // A picture whose every column repeats one device column `zoom` times is
  // drawn by repeating pixels instead of looking each one up.
  zoom_ = deviceWidth > 0 && fit.width % deviceWidth == 0 ? fit.width / deviceWidth : 0;
  // Example: 240 columns to 480 gives step 32768 and column c / 2, so zoom_ stays 2.
  for (int c = 0; zoom_ > 0 && c < fit.width; ++c) {
    if (column_[static_cast<size_t>(c)] != c / zoom_) zoom_ = 0;
  }
  wide_.resize(static_cast<size_t>(std::max(deviceWidth, 0)));
}

// One device row widened to 32-bit pixels. The sizes and the format are read
// into locals first (a 32-bit store could change an int member): the
// compiler then converts many pixels at once.
void ScreenScaler::widen(const uint16_t* in, uint32_t* out) const {
  const int width = deviceWidth_;
  const int rs = format_.redShift;
  const int gs = format_.greenShift;
  const int bs = format_.blueShift;
  const uint32_t always = format_.always;
  for (int x = 0; x < width; ++x) {
    const uint32_t p = in[x];
    const uint32_t r = p >> 11;
    const uint32_t g = (p >> 5) & 0x3F;
    const uint32_t b = p & 0x1F;
    // Each 5- or 6-bit field is widened by repeating its top bits, so full intensity stays full.
    // Example: red 31 becomes 248 | 7 = 255, and green 63 becomes 252 | 3 = 255.
    out[x] = (r << 3 | r >> 2) << rs | (g << 2 | g >> 4) << gs | (b << 3 | b >> 2) << bs | always;
  }
}

template <int Zoom>
void ScreenScaler::repeatRow(uint32_t* out) const {
  const uint32_t* in = wide_.data();
  const int width = deviceWidth_;
  for (int x = 0; x < width; ++x) {
    for (int k = 0; k < Zoom; ++k) out[x * Zoom + k] = in[x];
  }
}

void ScreenScaler::drawRow(const uint16_t* in, uint32_t* out) const {
  // At zoom 1 the row is widened straight into the window. Zooms 2 to 4 widen into wide_ first and
  // then repeat pixels. Any other zoom, including 0 for a non-whole scale, falls through to the
  // per-column lookup.
  if (zoom_ == 1) {
    widen(in, out);
    return;
  }
  widen(in, wide_.data());
  switch (zoom_) {
    case 2: repeatRow<2>(out); return;
    case 3: repeatRow<3>(out); return;
    case 4: repeatRow<4>(out); return;
    default: break;
  }
  const uint32_t* wide = wide_.data();
  const int* column = column_.data();
  const int width = fit_.width;
  for (int c = 0; c < width; ++c) out[c] = wide[column[c]];
}

WindowRows ScreenScaler::draw(const uint16_t* screen, int first, int last, const PixelTarget& target) const {
  first = std::max(first, 0);
  last = std::min(last, deviceHeight_ - 1);
  // A target smaller than the laid-out window would be overrun, so nothing is drawn.
  if (first > last || fit_.width <= 0 || target.width < windowWidth_ || target.height < windowHeight_) return {};
  const size_t rowBytes = static_cast<size_t>(fit_.width) * sizeof(uint32_t);
  for (int y = first; y <= last; ++y) {
    const int count = rowCount_[static_cast<size_t>(y)];
    if (count == 0) continue;
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(fit_.y + firstRow_[static_cast<size_t>(y)]) * target.pitch +
                   static_cast<ptrdiff_t>(fit_.x) * 4;
    drawRow(screen + static_cast<ptrdiff_t>(y) * deviceWidth_, reinterpret_cast<uint32_t*>(row));
    // Extra window rows of the same device row are byte copies of the first.
    for (int k = 1; k < count; ++k) std::memcpy(row + static_cast<ptrdiff_t>(k) * target.pitch, row, rowBytes);
  }
  const int top = fit_.y + firstRow_[static_cast<size_t>(first)];
  // Example: with zoom 2, fit.y 30, and rows 10 to 11, the result is top 50 and bottom 54, giving
  // {50, 4}.
  const int bottom = fit_.y + firstRow_[static_cast<size_t>(last)] + rowCount_[static_cast<size_t>(last)];
  return {top, bottom - top};
}

void ScreenScaler::border(const PixelTarget& target, uint32_t colour) const {
  if (target.width < windowWidth_ || target.height < windowHeight_) return;
  // colour is read as 0xRRGGBB and placed by the format's shifts.
  const uint32_t p = (colour >> 16 & 0xFF) << format_.redShift | (colour >> 8 & 0xFF) << format_.greenShift |
                     (colour & 0xFF) << format_.blueShift | format_.always;
  const ScreenFit& f = fit_;
  // The picture is bordered by full-width strips above and below it and by side strips only as
  // tall as the picture, so the strips never overlap.
  fillRect(target, 0, 0, windowWidth_, f.y, p);
  fillRect(target, 0, f.y + f.height, windowWidth_, windowHeight_ - f.y - f.height, p);
  fillRect(target, 0, f.y, f.x, f.height, p);
  fillRect(target, f.x + f.width, f.y, windowWidth_ - f.x - f.width, f.height, p);
}

}  // namespace wince::detail
