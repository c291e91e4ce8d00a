// Block transfers: BitBlt, StretchBlt (nearest neighbour), PatBlt and the
// transparent copy.
#include <algorithm>
#include <optional>
#include <vector>

#include "device_screen.h"
#include "gdi_raster.h"

using namespace wince::gdi;

namespace {

// A DC's pixels as a source: the part it may read, with the offset that turns
// its logical coordinates into coordinates of that part.
struct SourceView {
  // The DC's pixels cut down to its bounds; left invalid when the DC has no pixels or its bounds
  // are empty, and callers treat that as failure.
  Surface surface;
  // Added to a logical x to get a column of the cut-down surface: with origin.x 10 and bounds.left
  // 4, dx is 6, so logical 0 reads column 6, which is device column 10.
  int dx = 0;
  int dy = 0;
};

SourceView sourceView(const Dc& dc) {
  SourceView v;
  Surface full = dc.surface();
  if (!full.valid()) return v;
  RECT b = dc.bounds();
  if (rectEmpty(b)) return v;
  v.surface = full;
  // Moves the start to the bounds' top-left pixel, so row 0 and column 0 of the view are that
  // corner while the stride stays the full surface's.
  v.surface.top = full.row(b.top) + b.left * full.bpp / 8;
  v.surface.width = b.right - b.left;
  v.surface.height = b.bottom - b.top;
  // Logical x plus this equals device x minus b.left, the column inside the view.
  v.dx = dc.origin.x - b.left;
  v.dy = dc.origin.y - b.top;
  return v;
}

// One axis of a stretch: destination cell i takes source cell
// start + i * srcLen / dstLen (mirrored when the signs differ).
struct Axis {
  int dst = 0;     // first destination cell (normalised)
  int dstLen = 0;  // > 0
  int src = 0;     // first source cell (normalised)
  int srcLen = 0;  // > 0
  bool mirror = false;

  // Example with srcLen 3 and dstLen 6: cells 0..5 take source 0,0,1,1,2,2 after src; mirrored,
  // cell 0 uses 5 and takes 2. The 64-bit product keeps i * srcLen from overflowing.
  int sourceOf(int i) const {
    return src + static_cast<int>(int64_t{mirror ? dstLen - 1 - i : i} * srcLen / dstLen);
  }
};

// A negative length runs back from its start: dst 10 with dstLen -4 becomes dst 7, dstLen 4,
// covering 7..10. The axis is mirrored only when exactly one of the two lengths is negative.
Axis makeAxis(int dst, int dstLen, int src, int srcLen) {
  dst = clampCoord(dst);
  dstLen = clampCoord(dstLen);
  src = clampCoord(src);
  srcLen = clampCoord(srcLen);
  Axis a;
  a.mirror = (dstLen < 0) != (srcLen < 0);
  if (dstLen < 0) {
    dst += dstLen + 1;
    dstLen = -dstLen;
  }
  if (srcLen < 0) {
    src += srcLen + 1;
    srcLen = -srcLen;
  }
  a.dst = dst;
  a.dstLen = dstLen;
  a.src = src;
  a.srcLen = srcLen;
  return a;
}

// The destination cells between lo and hi (the clip) whose source lies inside
// 0..limit-1 (contiguous, as the mapping is monotonic).
bool validRange(const Axis& a, int limit, int lo, int hi, int* first, int* last) {
  *first = -1;
  // Only cells that lie both inside the stretch and inside the clip span are tested; first stays
  // -1 when none maps into the source.
  for (int i = std::max(0, lo - a.dst); i < std::min(a.dstLen, hi - a.dst); ++i) {
    int s = a.sourceOf(i);
    if (s >= 0 && s < limit) {
      if (*first < 0) *first = i;
      *last = i;
    }
  }
  return *first >= 0;
}

// Samples the stretched source into a surface of the destination size and
// hands it to the blitter.
BOOL stretch(Dc& dst, const Axis& ax, const Axis& ay, const SourceView& view, const SourceMap& map, uint8_t code,
             const Pattern* pattern, std::optional<uint32_t> key) {
  const Surface& src = view.surface;
  // Returns FALSE only for a source without pixels; a stretch that shows nothing still counts as
  // done.
  if (!src.valid()) return FALSE;
  Axis sx = ax, sy = ay;
  // Shifts the source start into view coordinates, so sourceOf yields columns and rows of the
  // cut-down surface and can be checked against its width and height.
  sx.src += view.dx;
  sy.src += view.dy;
  RECT box = dst.clip().box();  // device coordinates
  int x0, x1, y0, y1;
  // The clip box is turned back into logical coordinates by subtracting the origin before it is
  // compared with destination cells.
  if (!validRange(sx, src.width, box.left - dst.origin.x, box.right - dst.origin.x, &x0, &x1) ||
      !validRange(sy, src.height, box.top - dst.origin.y, box.bottom - dst.origin.y, &y0, &y1))
    return TRUE;
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // The buffer holds only the visible w by h cells, at the source's depth; the blitter converts
  // them through map.
  std::vector<uint8_t> bytes(static_cast<size_t>(strideFor(w, src.bpp)) * h);
  Surface tmp{bytes.data(), strideFor(w, src.bpp), w, h, src.bpp};
  for (int j = 0; j < h; ++j) {
    // Each destination row reads one source row, so it is computed once per row.
    int srow = sy.sourceOf(y0 + j);
    for (int i = 0; i < w; ++i) tmp.set(i, j, src.get(sx.sourceOf(x0 + i), srow));
  }
  // The sampled block goes to destination cells x0..x1 and y0..y1, read from the buffer's own (0,
  // 0).
  RECT out = toDevice(dst, ax.dst + x0, ay.dst + y0, ax.dst + x0 + w, ay.dst + y0 + h);
  blitDevice(dst, out, tmp, 0, 0, map, code, pattern, key);
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  Dc* dc = find<Dc>(hdc);
  if (dc == nullptr) return FALSE;
  x = clampCoord(x);
  y = clampCoord(y);
  width = clampCoord(width);
  height = clampCoord(height);
  // Example: x 10 with width -4 becomes x 6, width 4, covering 6..9.
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  Surface s = dc->surface();
  if (!s.valid()) return FALSE;
  // The brush is realised at the surface's depth before the rectangle is filled with the raster
  // operation's code.
  Pattern p = realisePattern(*dc, dc->brushObject(), s.bpp);
  fillDevice(*dc, toDevice(*dc, x, y, x + width, y + height), p, ropCode(rop));
  return TRUE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  Dc* dst = find<Dc>(hdst);
  if (dst == nullptr) return FALSE;
  uint8_t code = ropCode(rop);
  // Operations that never read the source go to PatBlt, so hsrc is not looked up there.
  if (!ropUsesSource(code)) return PatBlt(hdst, x, y, width, height, rop);
  Dc* src = find<Dc>(hsrc);
  // Any zero extent fails, before either surface is examined.
  if (src == nullptr || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return FALSE;
  Surface ds = dst->surface();
  SourceView view = sourceView(*src);
  if (!ds.valid() || !view.surface.valid()) return FALSE;
  std::optional<Pattern> pattern;
  if (ropUsesPattern(code)) pattern = realisePattern(*dst, dst->brushObject(), ds.bpp);
  SourceMap map = sourceMap(*dst, ds.bpp, src, view.surface.bpp);
  Axis ax = makeAxis(x, width, srcX, srcWidth), ay = makeAxis(y, height, srcY, srcHeight);
  BOOL copied = TRUE;
  // Equal sizes with no mirroring skip sampling and copy straight from the view.
  if (ax.dstLen == ax.srcLen && ay.dstLen == ay.srcLen && !ax.mirror && !ay.mirror) {
    blitDevice(*dst, toDevice(*dst, ax.dst, ay.dst, ax.dst + ax.dstLen, ay.dst + ay.dstLen), view.surface,
               ax.src + view.dx, ay.src + view.dy, map, code, pattern ? &*pattern : nullptr);
  } else {
    copied = stretch(*dst, ax, ay, view, map, code, pattern ? &*pattern : nullptr, std::nullopt);
  }
  // Only a successful copy is shown; showCopy acts on window DCs that are not taken by BeginPaint.
  if (copied) wince::detail::showCopy(hdst);
  return copied;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  // An empty or negative extent draws nothing and reports only whether dst is a DC.
  if (width <= 0 || height <= 0) return find<Dc>(dst) != nullptr;
  return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL TransparentImage(HDC hdst, int x, int y, int width, int height, HANDLE hsrc, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent) {
  Dc* dst = find<Dc>(hdst);
  // Only positive extents pass, so neither axis here is mirrored.
  if (dst == nullptr || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  const Dc* srcDc = find<Dc>(hsrc);
  SourceView view;
  if (srcDc != nullptr) {
    view = sourceView(*srcDc);
  } else if (Bitmap* b = find<Bitmap>(hsrc)) {
    view.surface = b->surface();
  } else {
    return FALSE;
  }
  Surface ds = dst->surface();
  if (!ds.valid() || !view.surface.valid()) return FALSE;
  int srcBpp = view.surface.bpp;
  SourceMap map = sourceMap(*dst, ds.bpp, srcDc, srcBpp);
  // The transparent colour in the source's native pixel form, handed to the blitter as the key.
  uint32_t key = toNative(transparent, srcBpp);
  Axis ax = makeAxis(x, width, srcX, srcWidth), ay = makeAxis(y, height, srcY, srcHeight);
  if (ax.dstLen == ax.srcLen && ay.dstLen == ay.srcLen) {
    blitDevice(*dst, toDevice(*dst, ax.dst, ay.dst, ax.dst + ax.dstLen, ay.dst + ay.dstLen), view.surface,
               ax.src + view.dx, ay.src + view.dy, map, 0xCC, nullptr, key);
    return TRUE;
  }
  return stretch(*dst, ax, ay, view, map, 0xCC, nullptr, key);
}
