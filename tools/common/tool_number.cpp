#include "tool_number.h"

#include <charconv>

namespace tools {

namespace {

// The digits alone, after an optional "0x"; false on anything else.
bool parseDigits(std::string_view text, uint64_t& value) {
  int radix = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    radix = 16;
  }
  // from_chars takes no sign or space for unsigned types, but "+" and a
  // second "0x" must not slip through either.
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool parseNumber(std::string_view text, uint64_t min, uint64_t max, uint64_t& value) {
  uint64_t parsed = 0;
  if (!parseDigits(text, parsed) || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

bool parseNumber(std::string_view what, std::string_view text, uint64_t min, uint64_t max, uint64_t& value,
                 std::string& error) {
  if (parseNumber(text, min, max, value)) return true;
  error = std::string(what) + " '" + std::string(text) + "' is not a number from " + std::to_string(min) + " to " +
          std::to_string(max);
  return false;
}

bool parseSignedNumber(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  uint64_t magnitude = 0;
  if (!parseDigits(text, magnitude) || magnitude > (negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX})) return false;
  const int64_t parsed = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

}  // namespace tools
