/*
 * Reads one field's value from text tokens into a record's bytes, and turns those bytes back into
 * text, for each FieldKind of the layout tables. parseFieldValue takes tokens from a shared
 * position and dispatches on the kind to small readers. The readers store big-endian values at the
 * field's offset and report errors that start with the field's name. printFieldValue uses matching
 * text helpers so a value prints in the notation its reader takes: the field's own words first,
 * then numbers, symbols, T<n> indices, #rrggbb colours or quoted characters. writeFieldFallback
 * and fieldIsFallback write and compare the value a field takes when the text leaves it out.
 */
#include "desc_field.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>

#include "base/byte_order.h"
#include "tool_number.h"

namespace {

using K = FieldKind;

// Narrows tools::parseNumber's 64-bit result only after it has checked the range 0..max, so the
// cast cannot drop bits.
bool parseNumber(const std::string& token, uint32_t max, uint32_t& out) {
  uint64_t value = 0;
  if (!tools::parseNumber(token, 0, max, value)) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// A letter or underscore first, then letters, digits or underscores; a digits-first token such as
// 12 is never an identifier, which keeps numbers out of the symbol lookup.
bool isIdentifier(const std::string& token) {
  if (token.empty() || !(std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_')) return false;
  for (char c : token) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// The first entry whose word equals the token wins; the comma expression stores the value and
// returns true in one statement.
bool namedValue(std::span<const FieldName> names, const std::string& token, uint32_t& out) {
  for (const FieldName& n : names) {
    if (token == n.word) return out = n.value, true;
  }
  return false;
}

// The reverse of namedValue: the first word listed for the value, so when two words share a value
// the earlier one is what prints; null when none matches.
const char* nameOf(std::span<const FieldName> names, uint32_t value) {
  for (const FieldName& n : names) {
    if (n.value == value) return n.word;
  }
  return nullptr;
}

// Zero-padded upper-case hex with a 0x prefix, e.g. hex(0x1F, 4) gives "0x001F"; 16 bytes hold the
// prefix, eight digits and the terminator.
std::string hex(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

// Cursor over the tokens of one field.
class Tokens {
 public:
  // Holds references only: pos is the caller's own index, so every token taken here stays taken
  // for the caller, and error is written in place.
  Tokens(const std::vector<std::string>& tokens, size_t& pos, const Field& field, std::string& error)
      : tokens_(tokens), pos_(pos), field_(field), error_(error) {}

  // Takes the next token, or fails when the line has run out, so readers never index past the end.
  bool next(std::string& token) {
    if (pos_ >= tokens_.size()) return fail("needs a value");
    token = tokens_[pos_++];
    return true;
  }
  // Always returns false so readers can end with return t.fail(...); the message starts with the
  // field name, e.g. "x: needs a value".
  bool fail(const std::string& reason) {
    error_ = std::string(field_.name) + ": " + reason;
    return false;
  }
  bool peek(const char* word) const { return pos_ < tokens_.size() && tokens_[pos_] == word; }
  // The tokens still unread from pos, counting the one peek would see.
  size_t left() const { return tokens_.size() - pos_; }

 private:
  const std::vector<std::string>& tokens_;
  size_t& pos_;
  const Field& field_;
  std::string& error_;
};

// A number up to max, one of the field's words, or (with symbols) a symbol.
bool readId(Tokens& t, const Field& field, uint32_t max, const std::map<std::string, uint16_t>* symbols,
            const char* noneWord, uint32_t& out) {
  // Order matters: the field's words beat everything, then the none word (kDescNone), then a
  // number up to max, then a symbol name. A number above max is not an identifier, so it ends as a
  // bad value rather than an unknown symbol.
  std::string token;
  if (!t.next(token)) return false;
  if (namedValue(field.names, token, out)) return true;
  if (noneWord && token == noneWord) return out = kDescNone, true;
  if (parseNumber(token, max, out)) return true;
  if (symbols && isIdentifier(token)) {
    const auto found = symbols->find(token);
    if (found == symbols->end()) return t.fail("unknown symbol '" + token + "'");
    out = found->second;
    return true;
  }
  return t.fail("bad value '" + token + "'");
}

bool readLevel(Tokens& t, uint8_t& out) {
  std::string token;
  uint32_t value = 0;
  if (!t.next(token)) return false;
  // A drawing level is one byte; 256 or a word fails here with the token quoted.
  if (!parseNumber(token, 255, value)) return t.fail("level '" + token + "' is not 0-255");
  out = static_cast<uint8_t>(value);
  return true;
}

bool readRgb(Tokens& t, uint8_t* at) {
  std::string token;
  uint32_t value = 0;
  if (!t.next(token)) return false;
  // Exactly '#' and six hex digits, read as a 0x number: "#ff8000" gives 0xFF8000 and stores ff,
  // 80, 00 in that order.
  if (token.size() != 7 || token[0] != '#' || !parseNumber("0x" + token.substr(1), 0xFFFFFF, value)) {
    return t.fail("colour '" + token + "' is not #rrggbb");
  }
  at[0] = static_cast<uint8_t>(value >> 16);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value);
  return true;
}

// Field words come first. With specials, the names start, half and full or any number from 0xFFF0
// up are taken. Otherwise only T followed by a number up to 0xFFFF is taken, e.g. T5 gives 5. A
// bare number below 0xFFF0 is rejected even with specials.
bool readValueIndex(Tokens& t, const Field& field, bool specials, uint16_t& out) {
  std::string token;
  uint32_t value = 0;
  if (!t.next(token)) return false;
  if (namedValue(field.names, token, value)) return out = static_cast<uint16_t>(value), true;
  if (specials) {
    static constexpr FieldName kSpecial[] = {{"start", 0xFFF0}, {"half", 0xFFF1}, {"full", 0xFFF2}};
    // Other special places only as numbers 0xFFF0-0xFFFF (position 0).
    const bool special = parseNumber(token, 0xFFFF, value) && value >= kDescSpecialFirst;
    if (special || namedValue(kSpecial, token, value)) return out = static_cast<uint16_t>(value), true;
  }
  // The size check keeps a lone "T" from being read as an index.
  if (token.size() < 2 || token[0] != 'T' || !parseNumber(token.substr(1), 0xFFFF, value)) {
    return t.fail("'" + token + "' is not a value index T<n>");
  }
  out = static_cast<uint16_t>(value);
  return true;
}

// The inverse of readValueIndex: a word, then with specials start, half, full or four-digit hex
// such as 0xFFF7, else T<n>. Without specials 0xFFF1 prints as T65521, which readValueIndex reads
// back to the same number.
std::string valueIndexText(const Field& field, uint16_t index, bool specials) {
  if (const char* word = nameOf(field.names, index)) return word;
  if (specials && index >= kDescSpecialFirst) {
    if (index == 0xFFF0) return "start";
    if (index == 0xFFF1) return "half";
    if (index == 0xFFF2) return "full";
    return hex(index, 4);
  }
  return "T" + std::to_string(index);
}

// Alignment words for anchored axes; their numbers are the low four bits of the axis flag byte,
// and y bottom is 4 rather than 2.
constexpr FieldName kXAlign[] = {{"left", 0}, {"centre", 1}, {"right", 2}};
constexpr FieldName kYAlign[] = {{"top", 0}, {"centre", 1}, {"bottom", 4}};

// x T5 | x half | x anchor GADGET ALIGN T5
bool readAxis(Tokens& t, const Field& field, uint8_t* at) {
  // Picks the x or y alignment words by the field's yAxis flag; centre is 1 on both.
  std::span<const FieldName> aligns = field.yAxis ? std::span<const FieldName>(kYAlign) : kXAlign;
  uint16_t index = 0;
  // Unanchored form: flag byte 0, anchor none, then the index, which may be a special place; "x
  // half" stores 00 FF FF FF F1.
  if (!t.peek("anchor")) {
    if (!readValueIndex(t, field, true, index)) return false;
    at[0] = 0;
    base::storeBE16(at + 1, kDescNone);
    base::storeBE16(at + 3, index);
    return true;
  }
  std::string token;
  uint32_t anchor = 0;
  uint32_t align = 0;
  // Consumes the anchor word that peek has already seen, so its result needs no check.
  t.next(token);
  if (!t.next(token)) return false;
  if (!parseNumber(token, 0xFFFF, anchor)) return t.fail("anchor '" + token + "' is not a gadget id");
  if (!t.next(token)) return false;
  if (!namedValue(aligns, token, align) && !parseNumber(token, 15, align)) {
    return t.fail("alignment '" + token + "' is not known");
  }
  if (!readValueIndex(t, field, false, index)) return false;
  // Bit 7 marks an anchored axis and the low four bits hold the alignment, so "x anchor 12 right
  // T5" stores 82 00 0C 00 05. No special place is taken after an anchor.
  at[0] = static_cast<uint8_t>(0x80 | align);
  base::storeBE16(at + 1, static_cast<uint16_t>(anchor));
  base::storeBE16(at + 3, index);
  return true;
}

// Decodes the five axis bytes; an alignment with no word prints as its number, which readAxis
// takes back as 0-15.
std::string axisText(const Field& field, const uint8_t* at) {
  const uint16_t index = base::loadBE16(at + 3);
  if (!(at[0] & 0x80)) return valueIndexText(field, index, true);
  std::span<const FieldName> aligns = field.yAxis ? std::span<const FieldName>(kYAlign) : kXAlign;
  const uint8_t align = at[0] & 0x0F;
  const char* word = nameOf(aligns, align);
  return "anchor " + std::to_string(base::loadBE16(at + 1)) + " " + (word ? word : std::to_string(align)) + " " +
         valueIndexText(field, index, false);
}

// Splits the token on '|' and ORs each part, a word or a number up to max; with a word bold worth
// 0x01, "bold|0x40" gives 0x41.
bool readBits(Tokens& t, const Field& field, uint32_t max, uint32_t& out) {
  std::string token;
  if (!t.next(token)) return false;
  out = 0;
  size_t start = 0;
  // The final part ends at the token's end, so bar becomes the size and start moves one past it,
  // ending the loop.
  while (start <= token.size()) {
    const size_t bar = std::min(token.find('|', start), token.size());
    const std::string part = token.substr(start, bar - start);
    uint32_t bit = 0;
    if (!namedValue(field.names, part, bit) && !parseNumber(part, max, bit)) {
      return t.fail("flag '" + part + "' is not known");
    }
    out |= bit;
    start = bar + 1;
  }
  return true;
}

// Takes words in table order and clears each printed word's bits so later words don't repeat them;
// leftover bits go out as padded hex. With words a=0x01 and b=0x04 and digits 2, value 0x0D prints
// as a|b|0x08.
std::string bitsText(const Field& field, uint32_t value, int digits) {
  if (value == 0) return "0";
  std::string out;
  for (const FieldName& n : field.names) {
    if ((value & n.value) != n.value) continue;
    out += (out.empty() ? "" : "|") + std::string(n.word);
    value &= ~static_cast<uint32_t>(n.value);
  }
  if (value != 0) out += (out.empty() ? "" : "|") + hex(value, digits);
  return out;
}

// Words and numbers 0-255 come before quotes, so 65 and 'A' give the same byte while a bare A must
// be a word.
bool readChar(Tokens& t, const Field& field, uint8_t& out) {
  std::string token;
  uint32_t value = 0;
  if (!t.next(token)) return false;
  if (namedValue(field.names, token, value) || parseNumber(token, 255, value)) {
    return out = static_cast<uint8_t>(value), true;
  }
  const bool quoted = token.size() >= 3 && token.front() == '\'' && token.back() == '\'';
  const std::string body = quoted ? token.substr(1, token.size() - 2) : std::string();
  if (body.size() == 1 && body[0] >= 0x20 && body[0] < 0x7F && body[0] != '\\') {
    return out = static_cast<uint8_t>(body[0]), true;
  }
  if (body == "\\'" || body == "\\\\") return out = static_cast<uint8_t>(body[1]), true;
  return t.fail("character '" + token + "' is not 'c' or a number");
}

// The inverse of readChar: quote and backslash print escaped, other printable ASCII quoted,
// everything else in decimal.
std::string charText(const Field& field, uint8_t c) {
  if (const char* word = nameOf(field.names, c)) return word;
  if (c == '\'' || c == '\\') return std::string("'\\") + static_cast<char>(c) + "'";
  if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  return std::to_string(c);
}

// A number, or the field's word for it; ids print 0xFFFF as none.
std::string idText(const Field& field, uint32_t value, bool id = true) {
  // Plain numbers pass id false, so a Number16 holding 65535 prints as 65535 rather than none.
  if (const char* word = nameOf(field.names, value)) return word;
  return id && value == kDescNone ? "none" : std::to_string(value);
}

// Lower-case #rrggbb; eight bytes hold the seven characters and the terminator.
std::string rgbText(const uint8_t* at) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", at[0], at[1], at[2]);
  return buffer;
}

// Stores a 16-bit id big-endian, with none as kDescNone; null symbols allow only numbers, words
// and none.
bool readU16Id(Tokens& t, const Field& field, const std::map<std::string, uint16_t>* symbols, uint8_t* at) {
  uint32_t value = 0;
  if (!readId(t, field, 0xFFFF, symbols, "none", value)) return false;
  base::storeBE16(at, static_cast<uint16_t>(value));
  return true;
}

// `count` ids, or one `none` for all of them (told apart by the tokens left:
// fewer than a full list; `trailing` more follow the ids, as a box's level).
bool readBlobs(Tokens& t, const Field& field, const DescSymbols& symbols, uint8_t* at, int count, size_t trailing) {
  // The none itself counts among the tokens left on the line. For a box (3 ids, 1 trailing), "none
  // 10" leaves 2, fewer than 4, so all three ids become none and 10 is the level. "none none none
  // 10" leaves 4, so each id is read.
  if (t.peek("none") && t.left() < static_cast<size_t>(count) + trailing) {
    std::string token;
    t.next(token);
    for (int i = 0; i < count; ++i) base::storeBE16(at + 2 * i, kDescNone);
    return true;
  }
  for (int i = 0; i < count; ++i) {
    if (!readU16Id(t, field, &symbols.blobs, at + 2 * i)) return false;
  }
  return true;
}

// With count above 1 and every id none, prints the single none that readBlobs takes as the
// shorthand; a lone none id prints none through idText anyway.
std::string blobsText(const Field& field, const uint8_t* at, int count) {
  bool allNone = true;
  std::string out;
  for (int i = 0; i < count; ++i) {
    const uint16_t id = base::loadBE16(at + 2 * i);
    allNone = allNone && id == kDescNone;
    out += (i ? " " : "") + idText(field, id);
  }
  return allNone && count > 1 ? "none" : out;
}

}  // namespace

// The same 0..max number check the readers use, for callers outside this file.
bool parseDescNumber(const std::string& token, uint32_t max, uint32_t& out) { return parseNumber(token, max, out); }

// On failure the reason is in error and pos has moved past the tokens taken. Bytes already stored
// stay, e.g. LevelColour writes its level before its colour is read.
bool parseFieldValue(const Field& field, const std::vector<std::string>& tokens, size_t& pos,
                     const DescSymbols& symbols, uint8_t* record, std::string& error) {
  Tokens t(tokens, pos, field, error);
  uint8_t* at = record + field.offset;
  uint32_t value = 0;
  switch (field.kind) {
    case K::Number8:
    case K::Number16:
    case K::Number32: {
      // Number fields take their words and plain numbers only, with no symbols and no none word.
      const uint32_t max = field.kind == K::Number8 ? 0xFF : field.kind == K::Number16 ? 0xFFFF : 0xFFFFFFFF;
      if (!readId(t, field, max, nullptr, nullptr, value)) return false;
      if (field.kind == K::Number8) at[0] = static_cast<uint8_t>(value);
      if (field.kind == K::Number16) base::storeBE16(at, static_cast<uint16_t>(value));
      if (field.kind == K::Number32) base::storeBE32(at, value);
      return true;
    }
    case K::Level: return readLevel(t, at[0]);
    case K::Blob:
    // Blobs and fonts resolve names through the blob symbols and strings through the string
    // symbols; gadget and menu ids take numbers, words or none only.
    case K::Font: return readU16Id(t, field, &symbols.blobs, at);
    case K::String: return readU16Id(t, field, &symbols.strings, at);
    case K::Gadget:
    case K::Menu: return readU16Id(t, field, nullptr, at);
    case K::Value:
    case K::ValueOr: {
      uint16_t index = 0;
      if (!readValueIndex(t, field, false, index)) return false;
      base::storeBE16(at, index);
      return true;
    }
    case K::Axis: return readAxis(t, field, at);
    case K::Rgb: return readRgb(t, at);
    // The level goes in byte 0 and the colour in bytes 1-3; && stops at the first failure.
    case K::LevelColour: return readLevel(t, at[0]) && readRgb(t, at + 1);
    case K::BlobLevel: return readU16Id(t, field, &symbols.blobs, at) && readLevel(t, at[2]);
    // Three ids go in bytes 0-5 and the level in byte 6; the 1 tells readBlobs that one more token
    // follows the ids.
    case K::Box: return readBlobs(t, field, symbols, at, 3, 1) && readLevel(t, at[6]);
    case K::Blobs: return readBlobs(t, field, symbols, at, field.count, 0);
    case K::Char: return readChar(t, field, at[0]);
    case K::Flags8:
    case K::Flags16:
      if (!readBits(t, field, field.kind == K::Flags8 ? 0xFF : 0xFFFF, value)) return false;
      if (field.kind == K::Flags8) at[0] = static_cast<uint8_t>(value);
      if (field.kind == K::Flags16) base::storeBE16(at, static_cast<uint16_t>(value));
      return true;
    case K::Choice8: {
      std::string token;
      if (!t.next(token)) return false;
      if (!namedValue(field.names, token, value) && !parseNumber(token, 0xFF, value)) {
        return t.fail("'" + token + "' is not known");
      }
      at[0] = static_cast<uint8_t>(value);
      return true;
    }
  }
  // Reached only for a kind value outside the listed cases.
  return t.fail("cannot be read");
}

// Most kinds store field.fallback at their width; BlobLevel and Box ignore it and store none ids
// with level 255.
void writeFieldFallback(const Field& field, uint8_t* record) {
  uint8_t* at = record + field.offset;
  const uint32_t v = field.fallback;
  switch (field.kind) {
    case K::Number32: base::storeBE32(at, v); return;
    case K::Axis:
      at[0] = 0;
      base::storeBE16(at + 1, kDescNone);
      base::storeBE16(at + 3, static_cast<uint16_t>(v));
      return;
    // fallback holds 0xRRGGBB: its upper two colour bytes go big-endian into bytes 0-1 and the low
    // byte into byte 2, so 0x336699 stores 33 66 99.
    case K::Rgb: base::storeBE16(at, static_cast<uint16_t>(v >> 8)), at[2] = static_cast<uint8_t>(v); return;
    // fallback packs the level above the colour, e.g. 0x80FF0000 is level 128 with #ff0000.
    case K::LevelColour: base::storeBE32(at, v); return;
    case K::BlobLevel: base::storeBE16(at, kDescNone), at[2] = 255; return;
    case K::Box:
      for (int i = 0; i < 3; ++i) base::storeBE16(at + 2 * i, kDescNone);
      at[6] = 255;
      return;
    case K::Blobs:
      for (int i = 0; i < field.count; ++i) base::storeBE16(at + 2 * i, static_cast<uint16_t>(v));
      return;
    default:
      // The remaining kinds are one or two bytes wide; one-byte fields take the low byte of
      // fallback.
      if (fieldWidth(field) == 1) {
        at[0] = static_cast<uint8_t>(v);
      } else {
        base::storeBE16(at, static_cast<uint16_t>(v));
      }
  }
}

bool fieldIsFallback(const Field& field, const uint8_t* record) {
  // Builds a zeroed scratch record up to the field's end and writes the fallback into it at the
  // same offset, then compares only the field's own bytes.
  std::vector<uint8_t> fallback(field.offset + fieldWidth(field));
  writeFieldFallback(field, fallback.data());
  for (size_t i = field.offset; i < fallback.size(); ++i) {
    if (fallback[i] != record[i]) return false;
  }
  return true;
}

std::string printFieldValue(const Field& field, const uint8_t* record) {
  const uint8_t* at = record + field.offset;
  // For wide kinds this is the first two bytes, where BlobLevel keeps its id; one-byte fields read
  // their byte.
  const uint16_t u16 = fieldWidth(field) >= 2 ? base::loadBE16(at) : at[0];
  switch (field.kind) {
    case K::Number8: return idText(field, at[0], false);
    case K::Number16: return idText(field, u16, false);
    case K::Number32: return std::to_string(base::loadBE32(at));
    case K::Level: return std::to_string(at[0]);
    case K::Blob:
    case K::Font:
    case K::String:
    case K::Gadget:
    // Ids print none for 0xFFFF, unlike the Number cases above.
    case K::Menu: return idText(field, u16);
    case K::Value:
    // Printed without special places, matching what parseFieldValue reads for these kinds.
    case K::ValueOr: return valueIndexText(field, u16, false);
    case K::Axis: return axisText(field, at);
    case K::Rgb: return rgbText(at);
    case K::LevelColour: return std::to_string(at[0]) + " " + rgbText(at + 1);
    case K::BlobLevel: return idText(field, u16) + " " + std::to_string(at[2]);
    case K::Box: return blobsText(field, at, 3) + " " + std::to_string(at[6]);
    case K::Blobs: return blobsText(field, at, field.count);
    case K::Char: return charText(field, at[0]);
    case K::Flags8: return bitsText(field, at[0], 2);
    case K::Flags16: return bitsText(field, u16, 4);
    case K::Choice8: {
      const char* word = nameOf(field.names, at[0]);
      return word ? word : std::to_string(at[0]);
    }
  }
  return std::string();
}
