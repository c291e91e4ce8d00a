/*
 * Owns the table of image planes, the separate screen plane and the current drawing target, and
 * copies between planes. Planes are found by id through QZPlaneIndex. They are created blank or
 * loaded from module bitmaps with an optional mask, and released back to a zeroed entry.
 * QZDrawToPlane and QZDrawToScreen set the target that fills, text and sprite draws use, and the
 * target's pixel pointer is cached. Sprite draws clip to the sprite clip, then to both planes,
 * then copy rows or merge them through the mask. QZStartGraphics builds this state and its
 * helpers, and QZStopGraphics takes them down in reverse order.
 */
#include "qz_plane.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "qz_bitmap.h"
#include "qz_blob.h"
#include "qz_pln.h"
#include "qz_resource_manager.h"
#include "qz_screen.h"
#include "qz_display.h"
#include "qz_types.h"

namespace {

// table holds length planes. draw points at screen or at a table entry, and releasePlane moves it
// off any entry it empties.
struct PlaneState {
  QZGraphicsConfig config{};
  QZResourceReader reader;
  std::unique_ptr<QZPlane[]> table;
  int length = 0;
  QZPlane screen{};
  QZPlane* draw = nullptr;
  // The drawing plane's pixels, looked up when its bitmap was last seen:
  // every draw asks, and a handle names one bitmap for its whole life.
  HBITMAP drawImage = nullptr;
  uint16_t* drawBits = nullptr;
  QZSpriteClip clip{};
  int bitmapBase = 0;
};

PlaneState& planeState() {
  static PlaneState s;
  return s;
}

// Pitch is in 16-bit units, rounded up: width 161 gives 161 at depth 16 and 81 at depth 8.
int16_t pitchFor(int width) { return static_cast<int16_t>((width * QZGetScreenDepth() + 15) / 16); }

void releasePlane(QZPlane* p) {
  if (planeState().draw == p) planeState().draw = &planeState().screen;
  QZDeleteBitmap(&p->image);
  QZDeleteBitmap(&p->mask);
  *p = QZPlane{};
}

// A configured count of zero or less falls back to 32 planes.
int planeCount() { return planeState().config.planeCount > 0 ? planeState().config.planeCount : 32; }

void ensureTable() {
  if (!planeState().table) {
    planeState().length = planeCount();
    planeState().table.reset(new QZPlane[planeState().length]());
  }
}

}  // namespace

void QZSetGraphicsConfig(const QZGraphicsConfig& config) { planeState().config = config; }
const QZGraphicsConfig& QZGetGraphicsConfig() { return planeState().config; }
void QZSetGraphicsResourceReader(QZResourceReader reader) { planeState().reader = std::move(reader); }

int16_t QZReadGraphicsResource(uint32_t type, int id, std::vector<uint8_t>* out) {
  out->clear();
  // A reader set through QZSetGraphicsResourceReader replaces the resource lookup entirely.
  if (planeState().reader) return planeState().reader(type, id, out);
  QZResourceHandle* holder = nullptr;
  const uint8_t* data = QZLockResource(holder, type, static_cast<uint16_t>(id));
  if (!data) return QZ_ERR_NO_RESOURCE;
  // The locked bytes are copied into out before the unlock, so out stays usable afterwards.
  out->assign(data, data + holder->size);
  QZUnlockResource(holder);
  return 0;
}

QZSpriteClip& QZGetSpriteClip() { return planeState().clip; }
void QZSetBitmapBase(int base) { planeState().bitmapBase = base; }

int16_t QZStartGraphics(HWND window) {
  // Stopping first makes a repeated start begin from empty state. A negative result from the DC or
  // blob setup is returned at once, and the later steps are skipped.
  QZStopGraphics();
  ensureTable();
  planeState().draw = &planeState().screen;
  planeState().clip = QZSpriteClip{};
  if (const int16_t r = QZCreateGraphicsDCs(window); r < 0) return r;
  if (const int16_t r = QZStartGraphicsBlob(); r < 0) return r;
  QZStartScreen(window);
  return 0;
}

void QZStopGraphics() {
  QZStopGraphicsBlob();
  QZDeleteAllPlanes();
  QZStopScreen();
  QZDeleteGraphicsDCs();
  planeState().table.reset();
  planeState().length = 0;
  planeState().draw = nullptr;
  QZRestoreDisplayOrientation();
}

int QZPlaneIndex(int id) {
  // Bit 0x4000 is ignored and ids from 2000 up are shifted down, so 5, 2005 and 0x4005 all name
  // index 5. Any id that falls outside the table gives -1.
  id &= ~0x4000;
  if (id >= 2000) id -= 2000;
  ensureTable();
  return id >= 0 && id < planeState().length ? id : -1;
}

QZPlane* QZGetPlane(int id, bool wantUnused) {
  const int index = QZPlaneIndex(id);
  if (index < 0) return nullptr;
  QZPlane* p = &planeState().table[index];
  // An unused entry is returned only when wantUnused is set, for callers about to fill it.
  return p->inUse || wantUnused ? p : nullptr;
}

int16_t QZCreatePlane(int id, int width, int height, bool withMask) {
  QZPlane* p = QZGetPlane(id, true);
  if (!p) return QZ_ERR_BAD_PLANE;
  releasePlane(p);
  if (const int16_t r = QZCreatePlaneBitmap(&p->image, width, height); r < 0) return r;
  if (withMask) {
    if (const int16_t r = QZCreatePlaneBitmap(&p->mask, width, height); r < 0) {
      // If the mask fails, the image is freed and the entry stays unused, as releasePlane left it.
      QZDeleteBitmap(&p->image);
      return r;
    }
  }
  p->inUse = 1;
  p->width = static_cast<int16_t>(width);
  p->height = static_cast<int16_t>(height);
  p->pitch = pitchFor(width);
  return 0;
}

int16_t QZLoadPlane(int id) {
  QZPlane* p = QZGetPlane(id, true);
  if (!p) return QZ_ERR_BAD_PLANE;
  if (p->inUse) return 0;
  const int index = QZPlaneIndex(id);
  // Module bitmaps are numbered bitmapBase + index + 2000. A result of -5 tries QZLoadPlaneFromPln
  // instead.
  int16_t r = QZLoadPlanes(p, planeState().bitmapBase + index + 2000);
  if (r == -5) r = QZLoadPlaneFromPln(p, index);
  return r < 0 ? r : 0;
}

int16_t QZLoadPlanes(QZPlane* entry, int bitmapId) {
  HBITMAP loaded = QZLoadModuleBitmap(bitmapId);
  if (!loaded) return QZ_ERR_NO_RESOURCE;
  int width = 0, height = 0;
  QZBitmapSize(loaded, &width, &height);
  // Both bitmaps are built before the entry is released, so a failure leaves its old contents in
  // place.
  HBITMAP image = QZCopyBitmapToPlane(loaded);
  QZDeleteBitmap(&loaded);
  if (!image) return QZ_ERR_NO_MEMORY;
  HBITMAP mask = nullptr;
  // The mask, when present, is the bitmap 200 above the image's id.
  if (HBITMAP loadedMask = QZLoadModuleBitmap(bitmapId + 200)) {
    mask = QZCopyBitmapToPlane(loadedMask);
    QZDeleteBitmap(&loadedMask);
    if (!mask) {
      QZDeleteBitmap(&image);
      return QZ_ERR_NO_ROOM;
    }
  }
  releasePlane(entry);
  entry->image = image;
  entry->mask = mask;
  entry->inUse = 1;
  entry->width = static_cast<int16_t>(width);
  entry->height = static_cast<int16_t>(height);
  entry->pitch = pitchFor(width);
  return 0;
}

int16_t QZLoadAllPlanes() {
  QZDeleteAllPlanes();
  for (int i = 0; i < planeState().length; ++i) {
    const int16_t r = QZLoadPlane(i);
    // -5 is tolerated, so a plane with no data does not stop the rest from loading.
    if (r < 0 && r != -5) return r;
  }
  return 0;
}

int16_t QZDeletePlane(int id) {
  QZPlane* p = QZGetPlane(id, false);
  if (!p) return QZ_ERR_BAD_PLANE;
  releasePlane(p);
  return 0;
}

void QZDeleteAllPlanes() {
  for (int i = 0; i < planeState().length; ++i) releasePlane(&planeState().table[i]);
}

int16_t QZPreparePlane(int, int) { return 0; }

int16_t QZSetPlaneImage(QZPlane* entry, const HBITMAP* image) {
  // Stores only the handle, leaving size, pitch and inUse alone; a null pointer clears it.
  entry->image = image ? *image : nullptr;
  return 0;
}

int16_t QZSetPlaneMask(QZPlane* entry, const HBITMAP* mask) {
  entry->mask = mask ? *mask : nullptr;
  return 0;
}

uint16_t* QZPlaneImageBits(const QZPlane* plane) {
  if (!plane || !plane->image) return nullptr;
  PlaneState& s = planeState();
  // Only the draw plane's pointer is cached; any other plane asks QZBitmapPixels on every call.
  if (plane != s.draw) return QZBitmapPixels(plane->image);
  if (plane->image != s.drawImage) {
    s.drawImage = plane->image;
    s.drawBits = QZBitmapPixels(plane->image);
  }
  return s.drawBits;
}
uint16_t* QZPlaneMaskBits(const QZPlane* plane) { return plane && plane->mask ? QZBitmapPixels(plane->mask) : nullptr; }

int16_t QZDrawToPlane(int id) { return QZDrawToPlaneEntry(QZGetPlane(id, false)); }

int16_t QZDrawToPlaneEntry(QZPlane* plane) {
  if (!plane) return QZ_ERR_BAD_PLANE;
  planeState().draw = plane;
  QZSelectDrawBitmap(plane->image);
  return 0;
}

void QZDrawToScreen() { QZDrawToPlaneEntry(&planeState().screen); }
QZPlane* QZGetDrawPlane() { return planeState().draw; }
QZPlane* QZGetScreenPlane() { return &planeState().screen; }

int QZClipCopy(const QZPlane* source, const QZPlane* dest, int* sx, int* sy, int* dx, int* dy, int* w, int* h) {
  if (*dx + *w < 0 || *dy + *h < 0 || *dx >= dest->width || *dy >= dest->height) return 0;
  if (*sx + *w < 0 || *sy + *h < 0 || *sx >= source->width || *sy >= source->height) return 0;
  // Cut against one plane: pos is the coordinate on that plane, other the
  // paired coordinate on the other plane.
  auto cut = [](int* pos, int* other, int* extent, int limit) {
    // A negative pos moves both coordinates and shrinks the extent: dx -3, sx 0 and w 10 become dx
    // 0, sx 3 and w 7.
    if (*pos < 0) {
      *other -= *pos;
      *extent += *pos;
      *pos = 0;
    }
    if (*pos + *extent >= limit) *extent = limit - *pos;
  };
  // Trimming against the destination and then the source keeps both coordinate pairs in step. The
  // result is 1 only when some area is left.
  cut(dx, sx, w, dest->width);
  cut(dy, sy, h, dest->height);
  cut(sx, dx, w, source->width);
  cut(sy, dy, h, source->height);
  return *w > 0 && *h > 0 ? 1 : 0;
}

namespace {

// Trims a destination span against the sprite clip; false when nothing is left.
bool spriteClip(int* sx, int* sy, int* dx, int* dy, int* w, int* h) {
  const QZSpriteClip& c = planeState().clip;
  if (!c.on) return true;
  const int right = c.rect.x + c.rect.w;
  const int bottom = c.rect.y + c.rect.h;
  // The clip's right and bottom are x+w and y+h, and a span wholly beyond any side is dropped.
  if (*dx > right || *dy > bottom || *dx + *w < c.rect.x || *dy + *h < c.rect.y) return false;
  if (*dx < c.rect.x) {
    *w -= c.rect.x - *dx;
    *sx += c.rect.x - *dx;
    *dx = c.rect.x;
  }
  if (*dx + *w > right) *w = right - *dx;
  if (*dy < c.rect.y) {
    *h -= c.rect.y - *dy;
    *sy += c.rect.y - *dy;
    *dy = c.rect.y;
  }
  if (*dy + *h > bottom) *h = bottom - *dy;
  return true;
}

}  // namespace

int16_t QZSpriteDraw(const QZPlane* plane, int sx, int sy, int dx, int dy, int w, int h) {
  if (!plane) return QZ_ERR_BAD_PLANE;
  QZPlane* dest = planeState().draw;
  if (!dest) return QZ_ERR_BAD_PLANE;
  if (!spriteClip(&sx, &sy, &dx, &dy, &w, &h)) return 0;
  if (!QZClipCopy(plane, dest, &sx, &sy, &dx, &dy, &w, &h)) return 0;
  const uint16_t* src = QZPlaneImageBits(plane);
  uint16_t* dst = QZPlaneImageBits(dest);
  if (!src || !dst) return QZ_ERR_GENERAL;
  const uint16_t* mask = QZPlaneMaskBits(plane);
  for (int row = 0; row < h; ++row) {
    const size_t srcAt = static_cast<size_t>(sy + row) * plane->pitch + sx;
    uint16_t* d = dst + static_cast<size_t>(dy + row) * dest->pitch + dx;
    const uint16_t* s = src + srcAt;
    if (!mask) {
      // Without a mask each row is copied unchanged, and memmove allows source and destination to
      // overlap.
      std::memmove(d, s, static_cast<size_t>(w) * 2);
      continue;
    }
    const uint16_t* m = mask + srcAt;
    // The mask uses the source's offsets. Where a mask bit is 1 the destination bit is kept, and
    // where it is 0 the source bit is taken.
    for (int i = 0; i < w; ++i) d[i] = static_cast<uint16_t>((s[i] & ~m[i]) | (d[i] & m[i]));
  }
  return 0;
}

int16_t QZDrawPlane(int id) {
  const QZPlane* p = QZGetPlane(id, false);
  if (!p) return QZ_ERR_BAD_PLANE;
  return QZSpriteDraw(p, 0, 0, 0, 0, p->width, p->height);
}

int16_t QZSpriteDrawPlane(int id, int sx, int sy, int dx, int dy, int w, int h) {
  return QZSpriteDraw(QZGetPlane(id, false), sx, sy, dx, dy, w, h);
}

int16_t QZSpriteDrawPlaneRect(int id, const QZRect* source, int dx, int dy) {
  return QZSpriteDraw(QZGetPlane(id, false), source->x, source->y, dx, dy, source->w, source->h);
}

int16_t QZSpriteDrawPlanes(int count, const int16_t* r) {
  // Each record holds seven int16 values: id, sx, sy, w, h, dx, dy. Each draw's result is ignored.
  for (int i = 0; i < count; ++i, r += 7) {
    QZSpriteDraw(QZGetPlane(r[0], false), r[1], r[2], r[5], r[6], r[3], r[4]);
  }
  return 0;
}
