// Text from input of any kind fit to show in a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace base {

// `text` fit to show in a message: a byte that is no text (a control
// character, or a byte of no UTF-8 sequence) becomes \xNN, so input of any
// kind never reaches a terminal raw; text beyond ASCII stays as it is.
inline std::string printableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t c = 0;
    if (readUtf8(text, i, c) && c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F)) {
      out.append(text, start, i - start);
      continue;
    }
    // A control character as a whole sequence, else the one bad byte.
    if (i == start) ++i;
    for (size_t k = start; k < i; ++k) {
      const auto b = static_cast<uint8_t>(text[k]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

}  // namespace base
