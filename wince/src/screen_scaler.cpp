#include "screen_scaler.h"

#include <algorithm>
#include <cstring>

namespace wince::detail {

namespace {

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
  rowCount_.assign(static_cast<size_t>(std::max(deviceHeight, 0)), 0);
  firstRow_.assign(rowCount_.size(), 0);
  for (int r = 0; r < fit.height; ++r) ++rowCount_[static_cast<size_t>(sampledIndex(r, deviceHeight, fit.height))];
  for (size_t y = 1; y < rowCount_.size(); ++y) firstRow_[y] = firstRow_[y - 1] + rowCount_[y - 1];
  column_.resize(static_cast<size_t>(std::max(fit.width, 0)));
  for (int c = 0; c < fit.width; ++c) column_[static_cast<size_t>(c)] = sampledIndex(c, deviceWidth, fit.width);
  // A picture whose every column repeats one device column `zoom` times is
  // drawn by repeating pixels instead of looking each one up.
  zoom_ = deviceWidth > 0 && fit.width % deviceWidth == 0 ? fit.width / deviceWidth : 0;
  for (int c = 0; zoom_ > 0 && c < fit.width; ++c) {
    if (column_[static_cast<size_t>(c)] != c / zoom_) zoom_ = 0;
  }
  wide_.resize(static_cast<size_t>(std::max(deviceWidth, 0)));
}

// Widens 5-6-5 colour to 8 bits a channel, each channel's top bits repeated
// below it.
uint32_t ScreenScaler::pixel(uint16_t p) const {
  const uint32_t r = p >> 11;
  const uint32_t g = (p >> 5) & 0x3F;
  const uint32_t b = p & 0x1F;
  return (r << 3 | r >> 2) << format_.redShift | (g << 2 | g >> 4) << format_.greenShift |
         (b << 3 | b >> 2) << format_.blueShift | format_.always;
}

template <int Zoom>
void ScreenScaler::repeatRow(const uint16_t* in, uint32_t* out) const {
  for (int x = 0; x < deviceWidth_; ++x) {
    const uint32_t p = pixel(in[x]);
    for (int k = 0; k < Zoom; ++k) out[x * Zoom + k] = p;
  }
}

void ScreenScaler::drawRow(const uint16_t* in, uint32_t* out) const {
  switch (zoom_) {
    case 1: repeatRow<1>(in, out); return;
    case 2: repeatRow<2>(in, out); return;
    case 3: repeatRow<3>(in, out); return;
    case 4: repeatRow<4>(in, out); return;
    default: break;
  }
  for (int x = 0; x < deviceWidth_; ++x) wide_[static_cast<size_t>(x)] = pixel(in[x]);
  for (int c = 0; c < fit_.width; ++c) out[c] = wide_[static_cast<size_t>(column_[static_cast<size_t>(c)])];
}

WindowRows ScreenScaler::draw(const uint16_t* screen, int first, int last, const PixelTarget& target) const {
  first = std::max(first, 0);
  last = std::min(last, deviceHeight_ - 1);
  if (first > last || fit_.width <= 0 || target.width < windowWidth_ || target.height < windowHeight_) return {};
  const size_t rowBytes = static_cast<size_t>(fit_.width) * sizeof(uint32_t);
  for (int y = first; y <= last; ++y) {
    const int count = rowCount_[static_cast<size_t>(y)];
    if (count == 0) continue;
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(fit_.y + firstRow_[static_cast<size_t>(y)]) * target.pitch +
                   static_cast<ptrdiff_t>(fit_.x) * 4;
    drawRow(screen + static_cast<ptrdiff_t>(y) * deviceWidth_, reinterpret_cast<uint32_t*>(row));
    for (int k = 1; k < count; ++k) std::memcpy(row + static_cast<ptrdiff_t>(k) * target.pitch, row, rowBytes);
  }
  const int top = fit_.y + firstRow_[static_cast<size_t>(first)];
  const int bottom = fit_.y + firstRow_[static_cast<size_t>(last)] + rowCount_[static_cast<size_t>(last)];
  return {top, bottom - top};
}

void ScreenScaler::border(const PixelTarget& target, uint32_t colour) const {
  if (target.width < windowWidth_ || target.height < windowHeight_) return;
  const uint32_t p = (colour >> 16 & 0xFF) << format_.redShift | (colour >> 8 & 0xFF) << format_.greenShift |
                     (colour & 0xFF) << format_.blueShift | format_.always;
  const ScreenFit& f = fit_;
  fillRect(target, 0, 0, windowWidth_, f.y, p);
  fillRect(target, 0, f.y + f.height, windowWidth_, windowHeight_ - f.y - f.height, p);
  fillRect(target, 0, f.y, f.x, f.height, p);
  fillRect(target, f.x + f.width, f.y, windowWidth_ - f.x - f.width, f.height, p);
}

}  // namespace wince::detail
