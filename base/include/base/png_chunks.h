// The chunks of a PNG file against the file's length and the picture's size.
// A PNG decoder takes a chunk's length from its header and makes room for it
// before it reads it, so a few bytes that claim a chunk of a gigabyte cost a
// gigabyte and seconds; and it inflates all of the image data, so a few
// hundred kilobytes of it that inflate to half a gigabyte cost seconds too.
// Every reader of PNG files checks the chunks first: no chunk may claim more
// bytes than the file holds after its header, the image data may not be
// larger than the picture can need, and the file must reach its end chunk.
// Bytes after the end chunk are no chunks and are left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/byte_order.h"
#include "base/image_limits.h"

namespace base {

namespace png_detail {

constexpr size_t kSignature = 8, kHeader = 8, kCrc = 4, kImageHeaderLength = 13;

inline bool isType(const uint8_t* chunk, const char (&type)[5]) {
  return chunk[4] == type[0] && chunk[5] == type[1] && chunk[6] == type[2] && chunk[7] == type[3];
}

// The most bytes of image data (zlib stream) a picture with this image
// header can need: its filtered rows (an interlaced picture's seven passes
// give each row of each pass a filter byte and a part byte more), stored
// twice over, and a kilobyte for the stream's own bytes. Every encoder's
// output fits it; 0 when the header does not describe a picture the runtime
// takes (the decoder or the size check refuses it).
inline uint64_t largestImageData(const uint8_t* header) {
  const uint32_t width = loadBE32(header);
  const uint32_t height = loadBE32(header + 4);
  const uint32_t depth = header[8];
  int channels = 0;
  switch (header[9]) {
    case 0: case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return 0;
  }
  if (depth == 0 || depth > 16 || !imageSizeFits(width, height)) return 0;
  const uint64_t rowBytes = (uint64_t{width} * channels * depth + 7) / 8;
  const uint64_t rows = uint64_t{height} * (1 + rowBytes) + (header[12] != 0 ? 2 * 7 * uint64_t{height} : 0);
  return 2 * rows + 1024;
}

}  // namespace png_detail

// Empty when the chunks up to the end chunk lie within `size`, the image
// data is no larger than the picture can need and the end chunk is there;
// else what is wrong, for a reader's error message.
inline std::string pngChunkProblem(const uint8_t* data, size_t size) {
  using namespace png_detail;
  uint64_t largest = 0;    // of the image data; 0 until a picture's header is read
  uint64_t imageData = 0;  // bytes of image data so far
  for (size_t at = kSignature; size >= kHeader && at <= size - kHeader;) {
    const uint8_t* chunk = data + at;
    const uint32_t length = loadBE32(chunk);
    const size_t room = size - at - kHeader;
    if (length > room || room - length < kCrc) {
      return "damaged PNG: a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
             " bytes, more than the file holds";
    }
    if (at == kSignature && isType(chunk, "IHDR") && length == kImageHeaderLength) {
      largest = largestImageData(chunk + kHeader);
    }
    if (isType(chunk, "IDAT")) imageData += length;
    if (largest > 0 && imageData > largest) {
      const uint8_t* header = data + kSignature + kHeader;
      return "damaged PNG: " + std::to_string(imageData) + " bytes of image data (IDAT), more than a " +
             std::to_string(loadBE32(header)) + "x" + std::to_string(loadBE32(header + 4)) + " picture can need";
    }
    if (isType(chunk, "IEND")) return "";
    at += kHeader + length + kCrc;
  }
  return "damaged PNG: the file ends before its end chunk (IEND): it is cut short";
}

}  // namespace base
