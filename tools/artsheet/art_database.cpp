/*
 * Turns a resource database's bytes into pictures: each raw plane entry becomes one picture and
 * each blob set entry a list of pictures, both keyed by the entry's id. Pixels are 16-bit 5-6-5
 * colours widened to opaque ARGB, and places a blob's mask leaves transparent stay 0.
 * readArtDatabase loads a file and hands its bytes to parseArtDatabase.
 */
#include "art_database.h"


#include "qz_blob.h"
#include "qz_database_file.h"
#include "tool_file.h"

namespace {

// Each channel's top bits are repeated into its low bits so that full stays full and zero stays
// zero: red 31 gives 31<<3 | 31>>2 = 248 | 7 = 255.
uint32_t widen(uint16_t v) {
  const uint32_t r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Lays a decoded blob out as a full picture: the mask's runs alternate
// transparent and opaque, running on across rows.
BlobPicture expand(const QZBlobEntry& e) {
  BlobPicture p;
  p.id = e.id;
  p.width = e.width;
  p.height = e.height;
  const size_t total = static_cast<size_t>(e.width) * e.height;
  p.argb.assign(total, 0);
  const size_t stored = e.pixelBytes / 2;
  if (!e.hasMask) {
    for (size_t i = 0; i < total && i < stored; ++i) p.argb[i] = widen(e.pixels[i]);
    return p;
  }
  size_t at = 0, next = 0;
  bool opaqueRun = false;
  // The first run is transparent. The walk stops once the picture is full or the stored pixels are
  // used up, and any places left over stay transparent.
  for (size_t r = 0; at < total && next < stored; ++r, opaqueRun = !opaqueRun) {
    const size_t run = e.mask[r];
    for (size_t k = 0; k < run && at < total; ++k, ++at) {
      if (opaqueRun && next < stored) p.argb[at] = widen(e.pixels[next++]);
    }
  }
  return p;
}

// A plane stored raw; false for other encodings or sizes that do not add up.
bool readRawPlane(const uint8_t* b, size_t size, BlobPicture& out) {
  if (size < 18) return false;
  // Header length, width and height are big-endian, but the pixels after the header are
  // little-endian. There must be exactly two bytes per pixel, so a 240 x 320 plane needs 153600
  // bytes past the header.
  const size_t headerLength = static_cast<size_t>(b[0] << 8 | b[1]);
  const int width = b[10] << 8 | b[11], height = b[12] << 8 | b[13];
  if (headerLength < 18 || headerLength > size || size - headerLength != static_cast<size_t>(width) * height * 2) {
    return false;
  }
  out.width = width;
  out.height = height;
  for (size_t i = headerLength; i + 1 < size; i += 2) out.argb.push_back(widen(static_cast<uint16_t>(b[i] | b[i + 1] << 8)));
  return true;
}

}  // namespace

bool parseArtDatabase(const uint8_t* bytes, size_t size, ArtDatabase& out, std::string& error) {
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  if (QZParseDatabase(bytes, size, size, QZDatabaseKind::Resource, header, entries) != QZ_OK) {
    error = "not a resource database";
    return false;
  }
  for (const QZDatabaseEntry& entry : entries) {
    BlobPicture plane;
    // A plane entry that does not read as raw is skipped without an error, while a damaged blob
    // set fails the whole parse.
    if (entry.type == QZFourCC("aPLN") && readRawPlane(bytes + entry.offset, entry.size, plane)) {
      plane.id = entry.id;
      out.planes[entry.id] = plane;
    }
    if (entry.type != QZFourCC("aBST")) continue;
    QZBlobSet set;
    if (set.decode(bytes + entry.offset, entry.size) != 0) {
      error = "blob set " + std::to_string(entry.id) + " is damaged";
      return false;
    }
    std::vector<BlobPicture>& pictures = out.sets[entry.id];
    for (int i = 0; i < set.count; ++i) pictures.push_back(expand(set.entries[i]));
  }
  return true;
}

bool readArtDatabase(const std::string& path, ArtDatabase& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!tools::readWholeFile(path, bytes, error)) return false;
  if (parseArtDatabase(bytes.data(), bytes.size(), out, error)) return true;
  error = path + ": " + error;
  return false;
}
