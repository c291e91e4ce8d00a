// The chunks of a PNG file against the file's length. A PNG decoder takes a
// chunk's length from its header and makes room for it before it reads it, so
// a few bytes that claim a chunk of a gigabyte cost a gigabyte and seconds.
// Every reader of PNG files checks the chunk lengths first: no chunk may
// claim more bytes than the file holds after its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/byte_order.h"

namespace base {

// Empty when every chunk up to the image end (or the end of the bytes) lies
// within `size`; else what is wrong, for a reader's error message. A file cut
// inside a chunk header is left to the decoder, which reports it cut short.
inline std::string pngChunkProblem(const uint8_t* data, size_t size) {
  constexpr size_t kSignature = 8, kHeader = 8, kCrc = 4;
  for (size_t at = kSignature; size >= kHeader && at <= size - kHeader;) {
    const uint32_t length = loadBE32(data + at);
    const size_t room = size - at - kHeader;
    if (length > room || room - length < kCrc) {
      return "damaged PNG: a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
             " bytes, more than the file holds";
    }
    const bool end = data[at + 4] == 'I' && data[at + 5] == 'E' && data[at + 6] == 'N' && data[at + 7] == 'D';
    if (end) break;
    at += kHeader + length + kCrc;
  }
  return "";
}

}  // namespace base
