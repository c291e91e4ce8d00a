/*
 * Shows the back-buffer screen plane in the window, lays it out against the display and chooses a
 * graphics mode. QZLayoutScreen works out the usable window area and decides whether the logical
 * screen must be scaled; if so it sizes a scaled bitmap. It also computes centring offsets and
 * border rectangles. QZUpdateScreen then sends the back buffer, or a nearest-neighbour scaled copy
 * of it, to the output through blit, and QZDrawBorders paints the margins. Output goes to a
 * QZScreenOutput, by default the window's DC. Hooks in QZScreenEnvironment can replace the display
 * query, the mode listing, rotation and the mode-change notice.
 */
#include "qz_screen.h"

#include <algorithm>
#include <cstdlib>

#include "qz_bitmap.h"
#include "qz_colour.h"
#include "qz_resource_manager.h"
#include "qz_display.h"
#include "qz_types.h"
#include "wince/gdi.h"
#include "wince/shell.h"
#include "wince/system.h"
#include "wince/window.h"

namespace {

// The screen update into the window through its DC.
class WindowOutput : public QZScreenOutput {
 public:
  void blit(HBITMAP source, int sx, int sy, int w, int h, int dx, int dy) override;
  void fillRect(int left, int top, int right, int bottom, uint16_t colour) override;
};

struct ScreenState {
  QZScreenEnvironment env;
  WindowOutput window_;
  QZScreenOutput* output = &window_;
  HDC drawDc = nullptr;
  HWND window = nullptr;
  QZScreenLayout layout{};
  int16_t windowWidth = 0;
  // The window height left for the screen after any menu band or input panel, set by
  // QZLayoutScreen.
  int16_t usableHeight = 0;
  bool laidOut = false;
  // True only when the screen plane is 16-bit and its pixels can be reached directly.
  bool backBuffer16 = false;
  // The scaled copy of the screen; scaledWidth is the destination width rounded up to a multiple
  // of four.
  HBITMAP scaled = nullptr;
  int scaledWidth = 0;
  int scaledHeight = 0;
  // -1 means no mode has been set; a border plane of 0xFFFF means none.
  int16_t mode = -1;
  int borderPlanes[2] = {0xFFFF, 0xFFFF};
};

ScreenState& screenState() {
  static ScreenState s;
  return s;
}

QZDisplay screenDisplay() { return screenState().env.display ? screenState().env.display() : QZQueryDisplay(true); }

// The DC for screen operations: the one set by QZSetDrawDC, else the window's.
HDC acquireWindowDc() { return screenState().drawDc ? screenState().drawDc : GetDC(screenState().window); }
void releaseWindowDc(HDC dc) {
  // Only a DC obtained from GetDC is released; a DC set through QZSetDrawDC stays with its owner.
  if (dc != screenState().drawDc) ReleaseDC(screenState().window, dc);
}

void WindowOutput::blit(HBITMAP source, int sx, int sy, int w, int h, int dx, int dy) {
  HDC window = acquireWindowDc();
  HDC drawDc = QZGetDrawDC();
  // A bitmap can be selected into only one DC at a time. If source is already in the draw DC it is
  // copied from there; otherwise it goes briefly into the spare DC and the previous bitmap is put
  // back.
  const bool selected = drawDc && GetCurrentObject(drawDc, OBJ_BITMAP) == source;
  HDC from = selected ? drawDc : QZGetSpareDC();
  HGDIOBJ old = selected ? nullptr : SelectObject(from, source);
  BitBlt(window, dx, dy, w, h, from, sx, sy, SRCCOPY);
  if (!selected) SelectObject(from, old);
  releaseWindowDc(window);
}

void WindowOutput::fillRect(int left, int top, int right, int bottom, uint16_t colour) {
  HDC window = acquireWindowDc();
  HPEN pen = CreatePen(PS_SOLID, 1, QZRGB565ToColorRef(colour));
  HBRUSH brush = CreateSolidBrush(QZRGB565ToColorRef(colour));
  HGDIOBJ oldPen = SelectObject(window, pen);
  HGDIOBJ oldBrush = SelectObject(window, brush);
  // The pen and the brush share one colour, so the outline and the fill match.
  Rectangle(window, left, top, right, bottom);
  SelectObject(window, oldPen);
  SelectObject(window, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  releaseWindowDc(window);
}

void deleteScaled() {
  QZDeleteBitmap(&screenState().scaled);
  screenState().scaledWidth = screenState().scaledHeight = 0;
}

void blit(HBITMAP source, int sx, int sy, int w, int h, int dx, int dy) {
  if (screenState().output && source && w > 0 && h > 0) screenState().output->blit(source, sx, sy, w, h, dx, dy);
}

}  // namespace

QZDisplay QZQueryDisplay(bool fullScreen) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  QZDisplay d{width, height, QZGetScreenDepth(), fullScreen, false, 0, height, height, QZCanRotateDisplay() != 0};
  SIPINFO sip{};
  sip.cbSize = sizeof sip;
  // When SHSipInfo fails, sipKnown stays false and QZLayoutScreen falls back to its menu-based
  // height.
  if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0)) {
    d.sipKnown = true;
    d.visibleTop = sip.rcVisibleDesktop.top;
    d.visibleBottom = sip.rcVisibleDesktop.bottom;
    d.sipTop = sip.rcSipRect.top;
  }
  return d;
}

void QZSetScreenEnvironment(QZScreenEnvironment environment) { screenState().env = std::move(environment); }
void QZSetScreenOutput(QZScreenOutput* output) { screenState().output = output ? output : &screenState().window_; }
void QZSetDrawDC(HDC dc) { screenState().drawDc = dc; }

void QZStartScreen(HWND window) {
  QZStopScreen();
  screenState().window = window;
  screenState().mode = -1;
  QZLayoutScreen(0);
}

void QZStopScreen() {
  QZDeleteScreenPlane();
  deleteScaled();
  screenState().layout = QZScreenLayout{};
  screenState().laidOut = false;
}

// Ranks a mode: 3 for an exact size, 2 for the size turned 90 degrees when the display can rotate,
// 1 for a square mode matching one side, 0 otherwise. A 240x320 display and a 320x240 mode give 2
// if rotation is allowed.
int QZScreenFit(int dw, int dh, int mw, int mh) {
  if (dw == mw && dh == mh) return 3;
  if (dw == mh && dh == mw && screenDisplay().canRotate) return 2;
  if (mw == mh && (mw == dw || mw == dh)) return 1;
  return 0;
}

bool QZScreenSupportsMode(int depth, int, int) { return screenDisplay().depth == depth; }

int16_t QZChooseGraphicsMode(int count, const QZGraphicsMode* table, int16_t* modeId, int16_t* index,
                             int16_t* firstSupported, int16_t* firstListed) {
  *modeId = *index = *firstSupported = *firstListed = 99;
  const QZDisplay d = screenDisplay();
  int bestFit = 0;
  int32_t bestDistance = 204800;
  bool passed = false, listed = false, chosen = false;
  int16_t lastPassedId = 0;
  // Scans from the last entry down. It skips entries with a device filter, an unsupported depth, a
  // non-positive size, or the same id as the last accepted entry.
  for (int i = count - 1; i >= 0; --i) {
    const QZGraphicsMode& e = table[i];
    if ((passed && e.modeId == lastPassedId) || e.deviceFilter != 0) continue;
    if (!QZScreenSupportsMode(e.depth, e.width, e.height) || e.width <= 0 || e.height <= 0) continue;
    passed = true;
    lastPassedId = e.modeId;
    // Display-to-mode ratios are in 2048ths, and the distance measures how far the smaller ratio
    // is from 1:1. A 240x320 display and a 160x160 mode give 3072 and 4096, so the distance is
    // 1024.
    const int32_t hs = d.width * 2048 / e.width, vs = d.height * 2048 / e.height;
    if (*firstSupported == 99) *firstSupported = static_cast<int16_t>(i);
    const bool isListed = screenState().env.modeListed ? screenState().env.modeListed(e.modeId)
                                                 : CQZResourceManager::instance().hasGraphicsMode(e.modeId);
    if (!isListed) continue;
    if (*firstListed == 99) *firstListed = static_cast<int16_t>(i);
    listed = true;
    const int fit = QZScreenFit(d.width, d.height, e.width, e.height);
    const int32_t distance = std::abs(std::min(hs, vs) - 2048);
    // A worse fit than the best so far is skipped. An exact or rotated fit always replaces the
    // choice, so among those the entry nearest the table start wins. Fits of 1 or 0 replace it
    // only with a strictly smaller distance.
    if (fit < bestFit) continue;
    if (fit == 2 || fit == 3 || distance < bestDistance) {
      *modeId = e.modeId;
      *index = static_cast<int16_t>(i);
      bestDistance = distance;
      chosen = true;
    }
    bestFit = fit;
  }
  if (chosen && bestFit == 2) {
    const QZGraphicsMode& e = table[*index];
    if (screenState().env.turnDisplay) screenState().env.turnDisplay(e.width, e.height);
    else QZFitDisplayOrientation(e.width, e.height);
  }
  if (chosen) return 0;
  // With no choice, the error tells whether any entry was listed at all.
  return listed ? QZ_ERR_NO_GRAPHICS_MODE : QZ_ERR_NO_USABLE_MODE;
}

int16_t QZSetGraphicsMode(int modeId) {
  screenState().mode = static_cast<int16_t>(modeId);
  if (screenState().env.modeChanged) screenState().env.modeChanged(modeId);
  return 0;
}

int16_t QZGetGraphicsMode() { return screenState().mode; }

int16_t QZSetScreenMode(int depth, int width, int height) {
  // Only the display's own depth is accepted. The given size becomes the logical screen, and the
  // layout is worked out again.
  if (screenDisplay().depth != depth) return QZ_ERR_NO_USABLE_MODE;
  QZSetRect(&screenState().layout.logical, 0, 0, width, height);
  QZLayoutScreen(0);
  return 0;
}

int16_t QZSetDefaultScreenMode(int depth) { return QZSetScreenMode(depth, 160, 160); }

int16_t QZCreateScreenPlane(int width, int height) {
  QZDeleteScreenPlane();
  QZPlane* screen = QZGetScreenPlane();
  if (const int16_t r = QZCreatePlaneBitmap(&screen->image, width, height); r < 0) return r;
  screen->inUse = 1;
  screen->width = static_cast<int16_t>(width);
  screen->height = static_cast<int16_t>(height);
  screen->pitch = static_cast<int16_t>((width * QZGetScreenDepth() + 15) / 16);
  screenState().backBuffer16 = QZGetScreenDepth() == 16 && QZBitmapPixels(screen->image) != nullptr;
  QZDrawToScreen();
  return 0;
}

void QZDeleteScreenPlane() {
  QZPlane* screen = QZGetScreenPlane();
  QZDeleteBitmap(&screen->image);
  QZDeleteBitmap(&screen->mask);
  *screen = QZPlane{};
  screenState().backBuffer16 = false;
}

QZRect QZLayoutScreen(int keep) {
  ScreenState& s = screenState();
  QZScreenLayout& l = s.layout;
  if (keep && s.laidOut) return l.logical;
  const QZDisplay d = screenDisplay();
  // A window that is not full screen reserves a menu band: 52 pixels on displays taller than 320,
  // else 26.
  const int menu = d.fullScreen ? 0 : (d.height > 320 ? 52 : 26);
  const int previousUsable = s.usableHeight;
  s.windowWidth = static_cast<int16_t>(d.width);
  if (d.fullScreen) {
    s.usableHeight = static_cast<int16_t>(d.height);
  } else if (d.sipKnown) {
    // With input-panel data, the visible height is used, less one band when the panel top is not
    // at the visible bottom. Without that data two bands are taken off, so 320 - 52 gives 268.
    s.usableHeight = static_cast<int16_t>(d.visibleBottom - d.visibleTop - (d.sipTop != d.visibleBottom ? menu : 0));
  } else {
    s.usableHeight = static_cast<int16_t>(d.height - 2 * menu);
  }
  // Side borders start below the menu band only when the previous usable height covered the whole
  // display.
  const int sideTop = previousUsable >= d.height ? menu : 0;
  const int ww = s.windowWidth, uh = s.usableHeight;
  if (l.logical.w == 0) QZSetRect(&l.logical, 0, 0, ww, uh);
  l.destination = l.logical;
  l.scale = 2048;
  l.scaling = false;
  if ((ww != l.logical.w || uh != l.logical.h) && l.logical.w > 0 && l.logical.h > 0) {
    const int32_t h = ww * 2048 / l.logical.w, v = uh * 2048 / l.logical.h;
    // Scaling starts only outside 2040..2457 in either direction, using the smaller ratio. A
    // 160x160 logical screen in a 240x268 window gives h 3072, v 3430, scale 3072 and a 240x240
    // destination.
    if (h < 2040 || h > 2457 || v < 2040 || v > 2457) {
      const int32_t scale = std::min(h, v);
      const int dw = l.logical.w * scale / 2048, dh = l.logical.h * scale / 2048;
      deleteScaled();
      // If the scaled bitmap cannot be made, scaling stays off and the logical size is shown
      // unscaled.
      if (dw > 0 && dh > 0 && QZCreatePlaneBitmap(&s.scaled, (dw + 3) / 4 * 4, dh) == 0) {
        s.scaledWidth = (dw + 3) / 4 * 4;
        s.scaledHeight = dh;
        l.scaling = true;
        l.scale = scale;
        QZSetRect(&l.destination, 0, 0, dw, dh);
      }
    }
  }
  for (QZRect& b : l.borders) b = QZRect{};
  l.offsetX = l.offsetY = 0;
  const int dw = l.destination.w, dh = l.destination.h;
  if (dw < ww) {
    const int o = (dw - ww) / 2;
    QZSetRect(&l.borders[0], 0, sideTop, 1 - o, uh + 1);
    QZSetRect(&l.borders[1], dw - o - 1, sideTop, 2 - o, uh + 1);
    l.offsetX = static_cast<int16_t>(o);
  }
  if (dh < uh) {
    // o is zero or negative, and subtracting it centres the output. A destination height of 240 in
    // 268 gives o -14: bands 16 rows tall at y 0 and y 254, with blits landing 14 rows lower.
    const int o = (dh - uh) / 2;
    QZSetRect(&l.borders[2], 0, 0, ww, 2 - o);
    QZSetRect(&l.borders[3], 0, dh - o, ww, 2 - o);
    l.offsetY = static_cast<int16_t>(o);
  }
  s.laidOut = true;
  return l.logical;
}

void QZDrawBorders() {
  ScreenState& s = screenState();
  if (!s.output) return;
  const uint16_t colour = QZIndexToRGB565(QZGetGraphicsConfig().borderColour);
  for (const QZRect& b : s.layout.borders) {
    if (b.w <= 0 || b.h <= 0) continue;
    s.output->fillRect(b.x, b.y, b.x + b.w, b.y + b.h, colour);
    // The first border plane goes on a border at the origin, and the second on a top-edge border
    // away from x 0.
    const QZPlane* first = s.borderPlanes[0] != 0xFFFF ? QZGetPlane(s.borderPlanes[0], false) : nullptr;
    const QZPlane* second = s.borderPlanes[1] != 0xFFFF ? QZGetPlane(s.borderPlanes[1], false) : nullptr;
    if (first && b.x == 0 && b.y == 0) blit(first->image, 0, 0, first->width, first->height, 0, 0);
    if (second && b.x != 0 && b.y == 0) blit(second->image, 0, 0, second->width, second->height, b.x, b.y);
  }
}

void QZSetBorderPlanes(int first, int second) {
  screenState().borderPlanes[0] = first;
  screenState().borderPlanes[1] = second;
  QZDrawBorders();
}

void QZScalePlane(const uint16_t* source, int sw, int sh, uint16_t* dest, int destPitch, int scale, int x0, int y0,
                  int x1, int y1) {
  // Source column of every destination column of the part, computed once.
  const int columns = x1 - x0 + 1;
  if (columns <= 0 || scale <= 0) return;
  int stackColumns[1024];
  int* map = columns <= 1024 ? stackColumns : new int[columns];
  // Nearest neighbour: destination column c reads source column c*2048/scale, so column 3 at scale
  // 3072 reads column 2.
  for (int c = 0; c < columns; ++c) map[c] = static_cast<int>(static_cast<int64_t>(x0 + c) * 2048 / scale);
  int lastRow = -1;
  const uint16_t* previous = nullptr;
  for (int r = y0; r <= y1; ++r) {
    const int sr = static_cast<int>(static_cast<int64_t>(r) * 2048 / scale);
    if (sr < 0 || sr >= sh) continue;
    uint16_t* d = dest + static_cast<size_t>(r) * destPitch + x0;
    // A destination row that maps to the same source row as the one before copies that finished
    // row instead of resampling.
    if (sr == lastRow && previous) {
      std::copy_n(previous, columns, d);
      continue;
    }
    const uint16_t* srow = source + static_cast<size_t>(sr) * sw;
    for (int c = 0; c < columns; ++c) {
      // Columns mapping past the source width keep their old pixels.
      if (map[c] < sw) d[c] = srow[map[c]];
    }
    lastRow = sr;
    previous = d;
  }
  if (map != stackColumns) delete[] map;
}

int16_t QZUpdateScreen(const QZRect* rect) {
  ScreenState& s = screenState();
  const QZScreenLayout& l = s.layout;
  QZPlane* screen = QZGetScreenPlane();
  QZDrawToScreen();
  if (!screen->image) return QZ_ERR_GENERAL;
  if (!l.scaling) {
    if (rect) {
      // Subtracting the negative offsets places the rectangle inside the centred area.
      blit(screen->image, rect->x, rect->y, rect->w, rect->h, rect->x - l.offsetX, rect->y - l.offsetY);
    } else {
      blit(screen->image, 0, 0, l.logical.w, l.logical.h, -l.offsetX, -l.offsetY);
    }
    return 0;
  }
  const uint16_t* source = QZPlaneImageBits(screen);
  uint16_t* scaled = QZBitmapPixels(s.scaled);
  if (!source || !scaled) return QZ_ERR_GENERAL;
  const int sc = l.scale;
  const QZRect& d = l.destination;
  int x0 = d.x, y0 = d.y, x1 = d.x + d.w - 1, y1 = d.y + d.h - 1;
  if (rect) {
    // The start rounds down and the extent rounds up, so partly covered pixels are redrawn. At
    // scale 3072, rect x 10 and w 5 give x0 15, extent 8 (7.5 rounded up) and x1 22.
    x0 = std::max<int>(d.x, sc * rect->x / 2048);
    x1 = std::min<int>(d.x + d.w - 1, sc * rect->x / 2048 + (rect->w * sc + 2047) / 2048 - 1);
    y0 = std::max<int>(d.y, sc * rect->y / 2048);
    y1 = std::min<int>(d.y + d.h - 1, sc * rect->y / 2048 + (rect->h * sc + 2047) / 2048 - 1);
    if (x1 < x0 || y1 < y0) return 0;
  }
  // Clamped to the scaled bitmap, whose width can exceed the destination only through rounding.
  x1 = std::min(x1, s.scaledWidth - 1);
  y1 = std::min(y1, s.scaledHeight - 1);
  QZScalePlane(source, screen->width, screen->height, scaled, s.scaledWidth, sc, x0, y0, x1, y1);
  blit(s.scaled, x0, y0, x1 - x0 + 1, y1 - y0 + 1, x0 - l.offsetX, y0 - l.offsetY);
  return 0;
}

int16_t QZUpdateScreenRect(int x, int y, int width, int height) {
  const QZRect r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                 static_cast<int16_t>(height)};
  return QZUpdateScreen(&r);
}

int16_t QZUpdateScreenRotated(const QZRect* rect, int planeId) {
  const QZPlane* plane = QZGetPlane(planeId, false);
  if (!plane) return QZ_ERR_BAD_PLANE;
  const QZScreenLayout& l = screenState().layout;
  const QZRect r = rect ? *rect : l.logical;
  // Reads the area that a half turn moves the rectangle to, measured from the plane's far edges,
  // and shows it where the rectangle belongs.
  blit(plane->image, plane->width - r.x - r.w, plane->height - r.y - r.h, r.w, r.h,
       r.x - l.offsetX, r.y - l.offsetY);
  return 0;
}

int16_t QZCopyPlaneRotated(const QZPlane* source, QZPlane* dest, const QZRect* rect) {
  const uint16_t* src = QZPlaneImageBits(source);
  uint16_t* dst = QZPlaneImageBits(dest);
  if (!src || !dst) return QZ_ERR_GENERAL;
  const int sw = screenState().layout.logical.w, sh = screenState().layout.logical.h;
  for (int j = 0; j < rect->h; ++j) {
    for (int i = 0; i < rect->w; ++i) {
      const int sx = rect->x + i, sy = rect->y + j;
      // A half turn about the logical screen: on a 160x160 screen, pixel 0,0 goes to 159,159.
      // Pixels that fall off either plane are skipped.
      const int dx = sw - 1 - sx, dy = sh - 1 - sy;
      if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
      if (dx < 0 || dy < 0 || dx >= dest->width || dy >= dest->height) continue;
      dst[static_cast<size_t>(dy) * dest->pitch + dx] = src[static_cast<size_t>(sy) * source->pitch + sx];
    }
  }
  return 0;
}

int QZGetScreenWidth() { return screenState().layout.logical.w; }
int QZGetScreenHeight() { return screenState().layout.logical.h; }
int QZGetWindowWidth() { return screenState().windowWidth; }
int QZGetWindowHeight() { return screenState().usableHeight; }
// A square window counts as landscape.
int QZIsLandscape() { return screenState().windowWidth >= screenState().usableHeight ? 1 : 0; }
bool QZBackBufferIs16Bit() { return screenState().backBuffer16; }
const QZScreenLayout& QZGetScreenLayout() { return screenState().layout; }
