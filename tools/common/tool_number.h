// Numbers from a tool's command line or text sources, all in one syntax:
// decimal digits, or "0x" and hexadecimal digits; a minus sign before them
// only where negative numbers are allowed; no plus sign, no spaces, no
// trailing text, and no value outside the bounds. So "1x", "5junk", "+5" and
// "99999" for a 16-bit id are refused instead of read as something else,
// and "010" is ten, never eight.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// False when `text` is not such a number from `min` to `max`.
bool parseNumber(std::string_view text, uint64_t min, uint64_t max, uint64_t& value);
// The same with the refusal said for an error message that names `what`:
// "WHAT 'TEXT' is not a number from MIN to MAX".
bool parseNumber(std::string_view what, std::string_view text, uint64_t min, uint64_t max, uint64_t& value,
                 std::string& error);
// The same with a minus sign allowed.
bool parseSignedNumber(std::string_view text, int64_t min, int64_t max, int64_t& value);

}  // namespace tools
