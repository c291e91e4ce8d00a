/*
 * Handles GDI bitmaps and device contexts for the graphics layer. It creates top-down DIB sections
 * in the display's 16- or 32-bit format, copies bitmaps, and keeps a fixed set of memory DCs in
 * one static state. QZCreateGraphicsDCs records the window and the screen depth that later bitmap
 * creation uses. QZSelectDrawBitmap records which bitmap sits in the draw DC, so QZDeleteBitmap
 * can deselect it before deleting it.
 */
#include "qz_bitmap.h"

#include <cstring>

#include "qz_types.h"
#include "wince/gdi.h"
#include "wince/window.h"

namespace {

enum { kSpare, kDraw, kScaling, kBorder1, kBorder2, kDcCount };

struct BitmapState {
  HWND window = nullptr;
  HDC dcs[kDcCount] = {};
  // Each DC's initial bitmap is kept so it can be selected back before the DC is deleted, or when
  // null is selected.
  HGDIOBJ original[kDcCount] = {};
  HBITMAP selected = nullptr;  // the bitmap selected into the drawing DC
  // Bits per pixel times planes of the window's DC. It stays 16 until QZCreateGraphicsDCs or
  // QZSetScreenDepth changes it.
  int depth = 16;
};

BitmapState& bitmapState() {
  static BitmapState s;
  return s;
}

constexpr int kMaxSide = 4096;

}  // namespace

HBITMAP QZCreateDIB(HDC dc, int width, int height, void** bits) {
  if (bits) *bits = nullptr;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 comes first in memory.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(depth);
  info.bmiHeader.biCompression = BI_BITFIELDS;
  DWORD masks[3] = {};
  // BI_BITFIELDS takes the masks from bmiColors: RGB565 for 16 bits and 8-8-8 for 32. Any other
  // depth returns null, which lets QZCreatePlaneBitmap fall back.
  if (depth == 16) {
    masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F;
  } else if (depth == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  } else {
    return nullptr;
  }
  std::memcpy(info.bmiColors, masks, sizeof masks);
  void* ignored = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits ? bits : &ignored, nullptr, 0);
}

int16_t QZCreatePlaneBitmap(HBITMAP* out, int width, int height) {
  HDC dc = GetDC(bitmapState().window);
  *out = QZCreateDIB(dc, width, height, nullptr);
  // The fallback is tried only for sizes QZCreateDIB accepts, so a bad size fails with no retry.
  if (!*out && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
    *out = CreateCompatibleBitmap(dc, width, height);
  }
  ReleaseDC(bitmapState().window, dc);
  return *out ? 0 : QZ_ERR_NO_ROOM;
}

void QZDeleteBitmap(HBITMAP* slot) {
  if (!*slot) return;
  // The bitmap is deselected first so the draw DC never holds a deleted object.
  if (*slot == bitmapState().selected) QZSelectDrawBitmap(nullptr);
  DeleteObject(*slot);
  *slot = nullptr;
}

uint16_t* QZBitmapPixels(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0) return nullptr;
  return static_cast<uint16_t*>(info.bmBits);
}

void QZBitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP info{};
  const bool ok = bitmap && GetObject(bitmap, sizeof info, &info) != 0;
  *width = ok ? info.bmWidth : 0;
  *height = ok ? info.bmHeight : 0;
}

HBITMAP QZCopyBitmapToPlane(HBITMAP bitmap) {
  int width = 0, height = 0;
  QZBitmapSize(bitmap, &width, &height);
  HBITMAP copy = nullptr;
  if (QZCreatePlaneBitmap(&copy, width, height) < 0) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, bitmap);
  HGDIOBJ oldTo = SelectObject(to, copy);
  BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
  // Each DC gets its original bitmap back before deletion.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

HBITMAP QZLoadModuleBitmap(int id) { return LoadBitmap(nullptr, MAKEINTRESOURCE(id)); }

int16_t QZCreateGraphicsDCs(HWND window) {
  QZDeleteGraphicsDCs();
  BitmapState& s = bitmapState();
  s.window = window;
  HDC windowDc = GetDC(window);
  s.depth = GetDeviceCaps(windowDc, BITSPIXEL) * GetDeviceCaps(windowDc, PLANES);
  for (int i = 0; i < kDcCount; ++i) {
    s.dcs[i] = CreateCompatibleDC(windowDc);
    s.original[i] = GetCurrentObject(s.dcs[i], OBJ_BITMAP);
  }
  ReleaseDC(window, windowDc);
  // The result reflects the draw DC alone.
  return s.dcs[kDraw] ? 0 : QZ_ERR_NO_MEMORY;
}

void QZDeleteGraphicsDCs() {
  BitmapState& s = bitmapState();
  for (int i = 0; i < kDcCount; ++i) {
    if (!s.dcs[i]) continue;
    SelectObject(s.dcs[i], s.original[i]);
    DeleteDC(s.dcs[i]);
    s.dcs[i] = nullptr;
  }
  s.selected = nullptr;
}

HDC QZGetDrawDC() { return bitmapState().dcs[kDraw]; }
HDC QZGetSpareDC() { return bitmapState().dcs[kSpare]; }

void QZSelectDrawBitmap(HBITMAP bitmap) {
  BitmapState& s = bitmapState();
  if (!s.dcs[kDraw]) return;
  SelectObject(s.dcs[kDraw], bitmap ? static_cast<HGDIOBJ>(bitmap) : s.original[kDraw]);
  s.selected = bitmap;
}

int QZGetScreenDepth() { return bitmapState().depth; }
void QZSetScreenDepth(int bitsPerPixel) { bitmapState().depth = bitsPerPixel; }
