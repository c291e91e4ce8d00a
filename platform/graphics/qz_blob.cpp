/*
 * Keeps sets of masked 16-bit images decoded from resources and draws them into the current draw
 * plane. Loaded sets live in a fixed number of owning slots. A separate map from id to entry
 * pointer lets draw calls find entries, and unloading a set clears that set's pointers from it.
 * QZStartGraphicsBlob sizes both tables and must run before sets are added. Drawing clips to the
 * plane or to a chosen rectangle, then renderBlob walks the rows and mask runs in copy, blend or
 * additive mode, with optional flips and a hit mask cleared under drawn pixels.
 */
#include "qz_blob.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/multi_version.h"
#include "qz_bitmap.h"
#include "qz_colour.h"
#include "qz_plane.h"
#include "qz_types.h"

namespace {

struct BlobState {
  // Indexed by entry id. The pointers point into the entry arrays owned by the sets in slots and
  // own nothing.
  std::vector<QZBlobEntry*> map;
  std::vector<std::unique_ptr<QZBlobSet>> slots;
  // 0 means no rectangle, 1 the plane, 2 clipRect. QZDrawBlobEntry always clips to the plane, and
  // only mode 2 adds clipRect.
  int clipMode = 1;
  QZRect clipRect{};
};

BlobState& blobState() {
  static BlobState s;
  return s;
}

// Clears every map slot that points into this set's entry array, so no pointer outlives the set.
void clearMapFor(const QZBlobSet* set) {
  for (QZBlobEntry*& slot : blobState().map) {
    if (slot && slot >= set->entries.get() && slot < set->entries.get() + set->count) slot = nullptr;
  }
}

void registerEntry(QZBlobEntry* e) {
  // Entries with ids outside the map stay unregistered. They can still be reached through a
  // handle.
  if (e->id >= 0 && static_cast<size_t>(e->id) < blobState().map.size()) blobState().map[e->id] = e;
}

enum class Mode { Copy, Blend, Add };

struct PixelOp {
  Mode mode;
  // For Blend this is level >> 3, and for Add it is min(level, 256) >> 4.
  uint32_t factor;
};

using Piece16 = uint8_t __attribute__((vector_size(16)));
using Piece32 = uint8_t __attribute__((vector_size(32)));

// Copies `bytes` (at least a piece) in pieces, the last one ending at the
// end and overlapping the one before it.
template <class Piece>
inline void copyPieces(uint8_t* to, const uint8_t* from, size_t bytes) {
  constexpr size_t N = sizeof(Piece);
  Piece last;
  // The last piece is read before any write. For example, 40 bytes in 32-byte pieces: the loop
  // copies bytes 0-31, then the saved bytes 8-39 are written, overlapping 8-31.
  std::memcpy(&last, from + bytes - N, N);
  for (size_t i = 0; i + N < bytes; i += N) {
    Piece p;
    std::memcpy(&p, from + i, N);
    std::memcpy(to + i, &p, N);
  }
  std::memcpy(to + bytes - N, &last, N);
}

// A card row is a few dozen pixels: copied inline in pieces of 32 bytes (the
// last one overlapping), it costs less than the call into the library's
// copy, which long rows still take.
inline void copyRow(uint16_t* d, const uint16_t* s, int n) {
  const size_t bytes = static_cast<size_t>(n) * 2;
  auto* to = reinterpret_cast<uint8_t*>(d);
  const auto* from = reinterpret_cast<const uint8_t*>(s);
  // Chooses by byte count. For example, a 20-pixel row is 40 bytes and takes the 32-byte pieces,
  // while rows under 4 pixels are copied pixel by pixel.
  if (bytes > 256) {
    std::memcpy(to, from, bytes);
  } else if (bytes >= 32) {
    copyPieces<Piece32>(to, from, bytes);
  } else if (bytes >= 16) {
    copyPieces<Piece16>(to, from, bytes);
  } else if (bytes >= 8) {
    copyPieces<uint64_t>(to, from, bytes);
  } else {
    for (int i = 0; i < n; ++i) d[i] = s[i];
  }
}

inline void drawSpan(uint16_t* d, ptrdiff_t step, const uint16_t* s, int n, const PixelOp& op) {
  switch (op.mode) {
    case Mode::Copy:
      if (step == 1) {
        copyRow(d, s, n);
      } else {
        for (int i = 0; i < n; ++i, d += step) *d = s[i];
      }
      break;
    case Mode::Blend:
      for (int i = 0; i < n; ++i, d += step) *d = QZBlendPixel(*d, QZSplit(s[i]), op.factor);
      break;
    case Mode::Add:
      for (int i = 0; i < n; ++i, d += step) *d = QZAddPixel(*d, QZSplit(s[i]), op.factor);
      break;
  }
}

// The usual card draw: opaque, unflipped, whole rows wide, no hit mask. The
// same walk over the runs as the general loop below, without its per-span
// clipping and mode choice. `dst` is where row r0 starts. Built for
// processors with AVX2 (32-byte pieces in one store) and for any x86-64.
BASE_MULTI_VERSION void copyMaskedRows(const QZBlobEntry* e, uint16_t* dst, ptrdiff_t pitch, int r0, int r1) {
  // The mask is a byte list of run lengths. Runs alternate transparent and opaque, starting
  // transparent, and the state carries from row to row. Only opaque runs consume pixels from src.
  // Rows before r0 are still walked so that mask and src reach the right place.
  const uint8_t* mask = e->mask;
  const uint16_t* src = e->pixels;
  const int w = e->width;
  bool opaque = false;
  for (int r = 0; r < r1; ++r) {
    // dst points at row r0, so rows before r0 are never written.
    uint16_t* row = dst + static_cast<ptrdiff_t>(r - r0) * pitch;
    const bool drawn = r >= r0;
    for (int col = 0; col < w;) {
      const int run = *mask++;
      if (opaque) {
        if (drawn) copyRow(row + col, src, run);
        src += run;
      }
      col += run;
      opaque = !opaque;
    }
  }
}

inline void clearSpan(uint16_t* d, ptrdiff_t step, int n) {
  for (int i = 0; i < n; ++i, d += step) *d = 0;
}

}  // namespace

QZBlobSet::~QZBlobSet() { unload(); }

int16_t QZBlobSet::load(int resourceId) {
  std::vector<uint8_t> bytes;
  if (QZReadGraphicsResource(QZFourCC('a', 'B', 'S', 'T'), resourceId, &bytes) < 0) return QZ_ERR_NO_RESOURCE;
  if (QZGetScreenDepth() != 16 || bytes.empty()) return QZ_ERR_GENERAL;
  return decode(bytes.data(), bytes.size());
}

int16_t QZBlobSet::decode(const uint8_t* b, size_t size) {
  // Unloading first means a failed decode leaves the set empty.
  unload();
  QZBlobSetData decoded;
  if (const int16_t r = QZDecodeBlobSet(b, size, &decoded); r < 0) return r;
  entries = std::move(decoded.entries);
  data = std::move(decoded.block);
  dataSize = decoded.dataSize;
  count = decoded.count;
  // Registering overwrites any earlier map pointer with the same id.
  for (int i = 0; i < count; ++i) registerEntry(&entries[i]);
  return 0;
}

int16_t QZBlobSet::unload() {
  if (!entries) return 0;
  clearMapFor(this);
  entries.reset();
  data.reset();
  dataSize = 0;
  count = 0;
  return 0;
}

std::unique_ptr<QZBlobSet> QZBlobSet::copy(int newSetId, int firstId) const {
  auto set = std::make_unique<QZBlobSet>();
  set->setId = static_cast<int16_t>(newSetId);
  // The +1 and the minimum of 1 keep both allocations non-empty, and () zero-fills them.
  set->data.reset(new (std::nothrow) uint16_t[dataSize / 2 + 1]());
  set->entries.reset(new (std::nothrow) QZBlobEntry[count > 0 ? count : 1]());
  if (!set->data || !set->entries) return nullptr;
  set->dataSize = dataSize;
  set->count = count;
  const auto* from = reinterpret_cast<const uint8_t*>(data.get());
  auto* to = reinterpret_cast<uint8_t*>(set->data.get());
  if (dataSize) std::memcpy(to, from, dataSize);
  for (int i = 0; i < count; ++i) {
    QZBlobEntry& e = set->entries[i];
    e = entries[i];
    // Pointers are rebased by their offset into the old block. For example, pixels 100 bytes into
    // the source data land 100 bytes into the copy.
    e.pixels = reinterpret_cast<uint16_t*>(to + (reinterpret_cast<const uint8_t*>(entries[i].pixels) - from));
    if (e.mask) e.mask = to + (entries[i].mask - from);
    e.id = static_cast<int16_t>(firstId + i);
    registerEntry(&e);
  }
  return set;
}

int16_t QZStartGraphicsBlob() {
  QZStopGraphicsBlob();
  const QZGraphicsConfig& c = QZGetGraphicsConfig();
  try {
    blobState().map.assign(c.blobMapSize > 0 ? c.blobMapSize : 64, nullptr);
    blobState().slots.resize(c.blobSetCount > 0 ? c.blobSetCount : 32);
  } catch (const std::bad_alloc&) {
    return QZ_ERR_NO_MEMORY;
  }
  blobState().clipMode = 1;
  return 0;
}

void QZStopGraphicsBlob() {
  blobState().slots.clear();
  blobState().map.clear();
}

QZBlobEntry* QZGetBlobEntry(int blobId) {
  // Only the low 11 bits select the entry, so the flag bits in the top 5 bits of a draw-record
  // word do not change the lookup. For example, 0x0805 looks up entry 5.
  const size_t index = static_cast<size_t>(blobId & 0x7FF);
  return index < blobState().map.size() ? blobState().map[index] : nullptr;
}

QZBlobSet* QZFindBlobSet(int setId) {
  for (const std::unique_ptr<QZBlobSet>& set : blobState().slots) {
    if (set && set->setId == setId) return set.get();
  }
  return nullptr;
}

bool QZBlobEntryHandle(const QZBlobEntry* entry, uint32_t* handle) {
  for (const std::unique_ptr<QZBlobSet>& set : blobState().slots) {
    if (set && entry >= set->entries.get() && entry < set->entries.get() + set->count) {
      *handle = (static_cast<uint32_t>(static_cast<uint16_t>(set->setId)) << 16) |
                static_cast<uint32_t>(entry - set->entries.get());
      return true;
    }
  }
  return false;
}

QZBlobEntry* QZBlobEntryFromHandle(uint32_t handle) {
  const QZBlobSet* set = QZFindBlobSet(static_cast<int16_t>(handle >> 16));
  const uint32_t index = handle & 0xFFFF;
  return set && index < static_cast<uint32_t>(set->count) ? &set->entries[index] : nullptr;
}

int16_t QZAddBlobSet(std::unique_ptr<QZBlobSet> set) {
  for (std::unique_ptr<QZBlobSet>& slot : blobState().slots) {
    if (!slot) {
      slot = std::move(set);
      return 0;
    }
  }
  return QZ_ERR_NO_ROOM;
}

int16_t QZRemoveBlobSet(const QZBlobSet* set) {
  for (std::unique_ptr<QZBlobSet>& slot : blobState().slots) {
    if (slot && slot.get() == set) {
      slot.reset();
      return 0;
    }
  }
  return QZ_ERR_NO_ROOM;
}

int16_t QZCheckBlobSet(int setId) { return QZFindBlobSet(setId) ? 0 : QZ_ERR_GENERAL; }

int16_t QZLoadBlobSet(int setId, int) {
  if (QZFindBlobSet(setId)) return 0;
  auto set = std::make_unique<QZBlobSet>();
  if (const int16_t r = set->load(setId); r < 0) return r;
  set->setId = static_cast<int16_t>(setId);
  return QZAddBlobSet(std::move(set));
}

int16_t QZUnloadBlobSet(int setId) {
  const QZBlobSet* set = QZFindBlobSet(setId);
  if (!set) return QZ_ERR_GENERAL;
  return QZRemoveBlobSet(set);
}

int16_t QZCopyBlobSet(int sourceSetId, int newSetId, int firstBlobId) {
  const QZBlobSet* source = QZFindBlobSet(sourceSetId);
  if (!source) return QZ_ERR_NO_RESOURCE;
  // If the new set id already exists, this returns success without copying.
  if (QZFindBlobSet(newSetId)) return 0;
  std::unique_ptr<QZBlobSet> set = source->copy(newSetId, firstBlobId);
  if (!set) return QZ_ERR_NO_ROOM;
  return QZAddBlobSet(std::move(set));
}


int16_t QZTintBlobSet(int setId, int red, int green, int blue, int keySetId, uint16_t keyColour) {
  QZBlobSet* set = QZFindBlobSet(setId);
  if (!set) return QZ_ERR_NO_RESOURCE;
  const QZBlobSet* key = nullptr;
  if (keySetId != -1) {
    key = QZFindBlobSet(keySetId);
    if (!key) return QZ_ERR_NO_RESOURCE;
    if (key->count != set->count) return QZ_ERR_GENERAL;
  }
  for (int i = 0; i < set->count; ++i) {
    QZBlobEntry& e = set->entries[i];
    // With a key set, entries whose sizes differ from the key's are left untinted. Within an
    // entry, only pixels whose key pixel equals keyColour are tinted.
    if (key && key->entries[i].pixelBytes != e.pixelBytes) continue;
    const uint16_t* keyPixels = key ? key->entries[i].pixels : nullptr;
    for (uint32_t k = 0; k < e.pixelBytes / 2; ++k) {
      if (!keyPixels || keyPixels[k] == keyColour) e.pixels[k] = QZTintRGB565(e.pixels[k], red, green, blue);
    }
  }
  return 0;
}

namespace {

// QZRenderBlob into `plane`, whose pixels the caller has looked up.
void renderBlob(const QZBlobEntry* e, const QZPlane* plane, uint16_t* pixels, int x, int y, int flags, int level,
                const QZRect* part) {
  if (level <= 0 || !pixels) return;
  PixelOp op{Mode::Copy, 0};
  // For example, level 128 blends with factor 16, and an additive level of 300 is capped to 256,
  // giving factor 16.
  if (flags & kQZBlobAdditive) {
    op = {Mode::Add, static_cast<uint32_t>(std::min(level, 256) >> 4)};
  } else if (level < 256) {
    op = {Mode::Blend, static_cast<uint32_t>(level >> 3)};
  }
  uint16_t* hit = e->hasMask ? QZPlaneMaskBits(plane) : nullptr;
  const int w = e->width, h = e->height;
  const bool flipH = flags & kQZBlobFlipHorizontal, flipV = flags & kQZBlobFlipVertical;
  // Source window of rows and columns, and where its first pixel lands.
  const int r0 = flipV ? h - part->y - part->h : part->y;
  const int r1 = r0 + part->h;
  const int c0 = flipH ? w - part->x - part->w : part->x;
  const int c1 = c0 + part->w;
  const ptrdiff_t rowStep = flipV ? -plane->pitch : plane->pitch;
  const ptrdiff_t colStep = flipH ? -1 : 1;
  const ptrdiff_t firstRow = static_cast<ptrdiff_t>(flipV ? y + part->h - 1 : y) * plane->pitch;
  const int firstCol = flipH ? x + part->w - 1 : x;
  auto at = [&](int r, int c) { return firstRow + (r - r0) * rowStep + firstCol + (c - c0) * colStep; };

  if (!e->hasMask) {
    for (int r = r0; r < r1; ++r) {
      drawSpan(pixels + at(r, c0), colStep, e->pixels + static_cast<size_t>(r) * w + c0, c1 - c0, op);
    }
    return;
  }
  // The fast path needs opaque copying, no flips, no hit mask and whole rows.
  if (op.mode == Mode::Copy && !flipH && !flipV && !hit && c0 == 0 && c1 == w) {
    copyMaskedRows(e, pixels + at(r0, 0), plane->pitch, r0, r1);
    return;
  }
  const uint8_t* mask = e->mask;
  const uint16_t* src = e->pixels;
  bool opaque = false;
  // Rows before r0 are still walked so that mask and src advance past them.
  for (int r = 0; r < r1; ++r) {
    const bool drawn = r >= r0;
    for (int col = 0; col < w;) {
      const int run = *mask++;
      if (opaque && run > 0) {
        // Clips the opaque run to the column window [c0, c1).
        const int a = std::max(col, c0), b = std::min(col + run, c1);
        if (drawn && a < b) {
          drawSpan(pixels + at(r, a), colStep, src + (a - col), b - a, op);
          // The hit mask uses the same offsets as the image, and it is zeroed wherever a pixel is
          // drawn.
          if (hit) clearSpan(hit + at(r, a), colStep, b - a);
        }
        src += run;
      }
      col += run;
      opaque = !opaque;
    }
  }
}
}  // namespace

void QZRenderBlob(const QZBlobEntry* e, int x, int y, int flags, int level, const QZRect* part) {
  QZPlane* plane = QZGetDrawPlane();
  renderBlob(e, plane, QZPlaneImageBits(plane), x, y, flags, level, part);
}

int16_t QZDrawBlobEntry(const QZBlobEntry* e, int x, int y, int flags, int level) {
  if (!e || !e->active) return QZ_ERR_GENERAL;
  if (QZGetScreenDepth() != 16) return QZ_ERR_NOT_16_BIT;
  const QZPlane* plane = QZGetDrawPlane();
  uint16_t* pixels = QZPlaneImageBits(plane);
  if (!pixels) return QZ_ERR_GENERAL;
  int left = 0, top = 0, right = plane->width, bottom = plane->height;
  // kQZBlobNoClip skips the rectangle but not the plane bounds.
  if (blobState().clipMode == 2 && !(flags & kQZBlobNoClip)) {
    const QZRect& c = blobState().clipRect;
    left = std::max(left, static_cast<int>(c.x));
    top = std::max(top, static_cast<int>(c.y));
    right = std::min(right, c.x + c.w);
    bottom = std::min(bottom, c.y + c.h);
  }
  int pw = e->width, ph = e->height, px = 0, py = 0;
  if (x + pw < left || y + ph < top || x >= right || y >= bottom) return 0;
  if (x < left) {
    px += left - x;
    pw -= left - x;
    x = left;
  }
  if (x + pw > right) pw = right - x;
  if (y < top) {
    py += top - y;
    ph -= top - y;
    y = top;
  }
  if (y + ph > bottom) ph = bottom - y;
  if (pw <= 0 || ph <= 0) return 0;
  // The visible part, in unflipped blob coordinates.
  const QZRect part{static_cast<int16_t>(px), static_cast<int16_t>(py), static_cast<int16_t>(pw),
                    static_cast<int16_t>(ph)};
  renderBlob(e, plane, pixels, x, y, flags, level, &part);
  return 0;
}

int16_t QZDrawBlob(int blobId, int x, int y, int flags, int level) {
  return QZDrawBlobEntry(QZGetBlobEntry(blobId), x, y, flags, level);
}

int16_t QZDrawBlobs(int count, const int16_t* records) {
  if (!QZPlaneImageBits(QZGetDrawPlane())) return QZ_ERR_GENERAL;
  if (QZGetScreenDepth() != 16) return QZ_ERR_NOT_16_BIT;
  for (int i = 0; i < count; ++i, records += 3) {
    const auto word = static_cast<uint16_t>(records[0]);
    const QZBlobEntry* e = QZGetBlobEntry(word);
    if (!e || !e->active) return QZ_ERR_GENERAL;
    // Each record is three int16 values: the id word, x and y. The top 5 bits of the id word
    // become the flags. A bad id stops the loop, while the status of each individual draw is
    // ignored.
    QZDrawBlobEntry(e, records[1], records[2], word & 0xF800, kQZOpaqueLevel);
  }
  return 0;
}

int QZCheckForPointInBlob(int blobId, int blobX, int blobY, int pointX, int pointY) {
  const QZBlobEntry* e = QZGetBlobEntry(blobId);
  if (!e || !e->active) return 0;
  const int depth = QZGetScreenDepth();
  if (depth != 8 && depth != 16) return 0;
  if (pointX < blobX || pointX > blobX + e->width || pointY < blobY || pointY > blobY + e->height) return 0;
  if (!e->hasMask) return 1;
  const int relX = pointX - blobX, relRow = pointY - blobY;
  if (relRow >= e->height || e->width == 0) return 0;
  const uint8_t* mask = e->mask;
  bool opaque = false;
  // Walks the runs up to row relRow. It answers with the state of the first run whose end reaches
  // relX.
  for (int r = 0; r <= relRow; ++r) {
    for (int end = 0; end < e->width;) {
      const int run = *mask++;
      end += run;
      if (r == relRow && end >= relX) return opaque ? 1 : 0;
      opaque = !opaque;
    }
  }
  return 0;
}

void QZUnclipBlobs() { blobState().clipMode = 0; }
void QZClipBlobsToPlane() { blobState().clipMode = 1; }
void QZClipBlobsToRectangle(int x, int y, int width, int height) {
  QZSetRect(&blobState().clipRect, x, y, width, height);
  blobState().clipMode = 2;
}
void QZClipBlobsToRect(const QZRect* rect) { QZClipBlobsToRectangle(rect->x, rect->y, rect->w, rect->h); }

int16_t QZSetPixel(int x, int y, int value) {
  const QZPlane* p = QZGetDrawPlane();
  uint16_t* bits = QZPlaneImageBits(p);
  if (!bits || x < 0 || y < 0 || x >= p->width || y >= p->height) return QZ_ERR_GENERAL;
  const size_t row = static_cast<size_t>(y) * p->pitch;
  switch (QZGetScreenDepth()) {
    // At 2 bits, 8 pixels share a word with the leftmost in the top bits. For example, x = 3 gives
    // shift 8, and values above 3 become 3. Pitch counts 16-bit words, so 8-bit rows start at row
    // * 2 bytes.
    case 2: {
      uint16_t& word = bits[row + x / 8];
      const int shift = 14 - 2 * (x % 8);
      const int v = value >= 3 ? 3 : value;
      word = static_cast<uint16_t>((word & ~(3 << shift)) | (v << shift));
      return 0;
    }
    case 8:
      reinterpret_cast<uint8_t*>(bits)[row * 2 + x] = static_cast<uint8_t>(value);
      return 0;
    case 16:
      bits[row + x] = static_cast<uint16_t>(value);
      return 0;
    default:
      return QZ_ERR_NOT_16_BIT;
  }
}

int QZSetPixels(const int16_t* records, int count) {
  const int depth = QZGetScreenDepth();
  const QZPlane* p = QZGetDrawPlane();
  uint16_t* bits = QZPlaneImageBits(p);
  // Returns the depth in every case, but writes pixels only at 16 bits.
  if (depth != 16 || !bits) return depth;
  for (int i = 0; i < count; ++i, records += 3) {
    const int x = records[0], y = records[1];
    if (x >= 0 && y >= 0 && x < p->width && y < p->height) {
      bits[static_cast<size_t>(y) * p->pitch + x] = static_cast<uint16_t>(records[2]);
    }
  }
  return depth;
}

int QZGetPixel(int planeId, int x, int y) {
  // Reads the given plane rather than the draw plane.
  const QZPlane* p = QZGetPlane(planeId, false);
  const uint16_t* bits = QZPlaneImageBits(p);
  if (!bits || x < 0 || y < 0 || x >= p->width || y >= p->height) return 0;
  const size_t row = static_cast<size_t>(y) * p->pitch;
  switch (QZGetScreenDepth()) {
    case 8:
      return reinterpret_cast<const uint8_t*>(bits)[row * 2 + x];
    case 16:
      return bits[row + x];
    default:
      return 0;
  }
}
