/*
 * Fills rectangles, gradients and whole planes of the current drawing plane, either with 16-bit
 * pixels or with raw bytes. Each rectangle call first clips to the plane through cut. It then
 * hands each row, or one run covering rows that lie end to end, to fillRow, which picks additive,
 * blended or opaque writing from flags and level. Opaque runs go through fillOpaque. Right and
 * bottom edges are exclusive, and a plane without image pixels gives QZ_ERR_GENERAL.
 */
#include "qz_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/multi_version.h"
#include "qz_colour.h"
#include "qz_plane.h"
#include "qz_types.h"

namespace {

// A clipped rectangle on the draw plane: its pixel base, its row pitch in pixels, and bounds whose
// x1 and y1 are exclusive.
struct Span {
  uint16_t* pixels;
  int pitch;
  int x0, y0, x1, y1;
};

// Clips only against zero and the plane's width and height. A rectangle that is inverted or wholly
// outside comes back with x0 >= x1 or y0 >= y1, which callers treat as empty.
bool cut(int x0, int y0, int x1, int y1, Span* s) {
  const QZPlane* p = QZGetDrawPlane();
  s->pixels = QZPlaneImageBits(p);
  if (!s->pixels) return false;
  s->pitch = p->pitch;
  s->x0 = std::max(x0, 0);
  s->y0 = std::max(y0, 0);
  s->x1 = std::min(x1, static_cast<int>(p->width));
  s->y1 = std::min(y1, static_cast<int>(p->height));
  return true;
}

// Pixels from which an opaque run goes to the C library's fill of 32-bit
// words (two pixels a word): past a few cache lines it stores at the speed
// the machine's wide stores reach, beyond a loop of 32-byte stores.
constexpr size_t kWideFillPixels = 256;
static_assert(sizeof(wchar_t) == 4, "a wide character holds two pixels");

void fillOpaque(uint16_t* d, size_t n, uint16_t colour) {
  if (n < kWideFillPixels) {
    std::fill_n(d, n, colour);
    return;
  }
  // wmemset writes 4-byte words, so a start on an odd pixel gets one pixel first. For example, 257
  // pixels at an unaligned address become 1 pixel plus 128 two-pixel words.
  if (reinterpret_cast<uintptr_t>(d) % 4 != 0) {
    *d++ = colour;
    --n;
  }
  // Multiplying by 0x10001 puts the colour in both halves of the word, so 0x1234 becomes
  // 0x12341234.
  std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(colour * 0x10001u), n / 2);
  if (n % 2 != 0) d[n - 1] = colour;
}

// Built for processors with AVX2 (wider stores and integer lanes) and for any
// x86-64.
BASE_MULTI_VERSION void fillRow(uint16_t* d, int n, uint16_t colour, int flags, int level) {
  const uint32_t s = QZSplit(colour);
  if (flags & kQZFlagAdditive) {
    // Level is capped at 256 and reduced to sixteenths, so f runs from 0 to 16; level 128 gives 8.
    const auto f = static_cast<uint32_t>(std::min(level, 256) >> 4);
    for (int i = 0; i < n; ++i) d[i] = QZAddPixel(d[i], s, f);
  } else if (level < kQZOpaqueLevel) {
    // Negative levels count as 0, and the factor is the level in eighths, so level 100 gives 12.
    const auto e = static_cast<uint32_t>(std::max(level, 0) >> 3);
    for (int i = 0; i < n; ++i) d[i] = QZBlendPixel(d[i], s, e);
  } else {
    fillOpaque(d, static_cast<size_t>(n), colour);
  }
}

}  // namespace

int16_t QZLLFill16BPP(int x0, int y0, int x1, int y1, uint16_t colour, int flags, int level) {
  Span s{};
  if (!cut(x0, y0, x1, y1, &s)) return QZ_ERR_GENERAL;
  // x1 is clipped to the width, so this path runs only when the width equals the pitch. The rows
  // then form one run of (y1-y0)*pitch pixels, and one call replaces a call per row.
  if (s.x0 == 0 && s.x1 == s.pitch && s.y0 < s.y1) {  // whole rows lie end to end: one pass
    fillRow(s.pixels + static_cast<size_t>(s.y0) * s.pitch, (s.y1 - s.y0) * s.pitch, colour, flags, level);
    return 0;
  }
  for (int y = s.y0; y < s.y1 && s.x0 < s.x1; ++y) {
    fillRow(s.pixels + static_cast<size_t>(y) * s.pitch + s.x0, s.x1 - s.x0, colour, flags, level);
  }
  return 0;
}

int16_t QZLLFill8BPP(int x0, int y0, int x1, int y1, uint8_t value) {
  const QZPlane* p = QZGetDrawPlane();
  auto* bytes = reinterpret_cast<uint8_t*>(QZPlaneImageBits(p));
  if (!bytes) return QZ_ERR_GENERAL;
  // The plane is addressed here as bytes, two per 16-bit pitch unit. x is clipped to that byte row
  // length, not to the pixel width.
  const int rowBytes = 2 * p->pitch;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, rowBytes);
  y1 = std::min(y1, static_cast<int>(p->height));
  for (int y = y0; y < y1 && x0 < x1; ++y) std::memset(bytes + static_cast<size_t>(y) * rowBytes + x0, value, x1 - x0);
  return 0;
}

uint16_t QZGradientColour(uint16_t top, uint16_t bottom, int k, int rows) {
  // Channels are widened to 8-bit ranges: red and blue 0..248, green 0..252.
  const int tr = (top & 0xF8FF) >> 8, tg = ((top >> 5) & 0x3F) * 4, tb = (top & 0x1F) * 8;
  const int br = (bottom & 0xF8FF) >> 8, bg = ((bottom >> 5) & 0x3F) * 4, bb = (bottom & 0x1F) * 8;
  // Linear blend at row k of rows. Top 0xF800, bottom 0x001F, k 1 and rows 2 give r 124, g 0 and b
  // 124, which pack to 0x780F.
  const int r = tr + (br - tr) * k / rows;
  const int g = tg + (bg - tg) * k / rows;
  const int b = tb + (bb - tb) * k / rows;
  return static_cast<uint16_t>(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3));
}

int16_t QZFillGradient16BPP(int x0, int y0, int x1, int y1, uint16_t top, uint16_t bottom, int flags, int level) {
  Span s{};
  if (!cut(x0, y0, x1, y1, &s)) return QZ_ERR_GENERAL;
  // k and rows come from the unclipped rectangle, so a clipped gradient keeps its colours: y0 -10
  // clipped to 0 draws its first row with k 10. When y0 equals y1, rows is 1 so the blend never
  // divides by zero.
  const int rows = y1 == y0 ? 1 : y1 - y0;
  for (int y = s.y0; y < s.y1 && s.x0 < s.x1; ++y) {
    fillRow(s.pixels + static_cast<size_t>(y) * s.pitch + s.x0, s.x1 - s.x0, QZGradientColour(top, bottom, y - y0, rows),
            flags, level);
  }
  return 0;
}

int16_t QZClearPlane16BPP(uint16_t value, int which) {
  const QZPlane* p = QZGetDrawPlane();
  // A nonzero which clears the mask bitmap and zero clears the image; a plane without that bitmap
  // fails.
  uint16_t* bits = which ? QZPlaneMaskBits(p) : QZPlaneImageBits(p);
  if (!bits) return QZ_ERR_GENERAL;
  // Covers pitch*height pixels, so any padding past the width is written too.
  std::fill_n(bits, static_cast<size_t>(p->pitch) * p->height, value);
  return 0;
}

int16_t QZClearPlane8BPP(uint8_t value) {
  const QZPlane* p = QZGetDrawPlane();
  uint16_t* bits = QZPlaneImageBits(p);
  if (!bits) return QZ_ERR_GENERAL;
  std::memset(bits, value, static_cast<size_t>(p->pitch) * 2 * p->height);
  return 0;
}
