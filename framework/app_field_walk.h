// A walk over a record's fields through the serialisation stream, the same
// walk counting, writing and reading: each call hands one field to the
// stream's primitive until one fails; the first failure is kept, the rest of
// the walk does nothing, and `done` tells how many fields went through whole
// (so the number of the one that failed, counted from 0).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "app_serialise_stream.h"

class CAppFieldWalk {
 public:
  explicit CAppFieldWalk(SerialiseStream& stream) : stream_(stream) {}

  CAppFieldWalk& u8(uint8_t& value) { return steps(&value, 1); }
  // One field of count bytes.
  CAppFieldWalk& u8s(uint8_t* values, uint16_t count) { return steps(values, count); }
  CAppFieldWalk& u16(uint16_t& value) { return steps(&value, 1); }
  // One field of count 16-bit values.
  CAppFieldWalk& u16s(uint16_t* values, uint16_t count) { return steps(values, count); }
  CAppFieldWalk& s16(int16_t& value) {
    auto bits = static_cast<uint16_t>(value);
    u16(bits);
    value = static_cast<int16_t>(bits);
    return *this;
  }
  CAppFieldWalk& u32(uint32_t& value) { return steps(&value, 1); }
  // A 16-bit field that travels as 32 bits; a stored value above 0xFFFF fails the walk.
  CAppFieldWalk& u16as32(uint16_t& value) {
    uint32_t wide = value;
    if (ok()) {
      const QZStatus status = serialise(&wide, 1);
      finish(status >= 0 && wide > 0xFFFF ? QZ_ERR_GENERAL : status);
    }
    value = static_cast<uint16_t>(wide);
    return *this;
  }
  // A wide text of count units (its terminator included); stops at the first unit that does not fit.
  CAppFieldWalk& text(char16_t* units, uint16_t count) {
    if (ok()) finish(serialiseUnits(units, count));
    return *this;
  }
  // A text that may be absent: its length with the terminator (0 for none) as
  // 16 bits, then its units. A text read is taken whole into a fresh string,
  // so every later field is read where it lies; one whose last unit is no
  // terminator is cut there, and one cut short fails the walk as it was.
  CAppFieldWalk& text(std::optional<std::u16string>& value) {
    if (ok()) finish(serialise(value));
    return *this;
  }
  // A part that walks its own fields on the same stream (an object within
  // the record), called only while the walk is whole: 0 or a failure.
  template <typename Walk>
  CAppFieldWalk& part(Walk&& walkPart) {
    if (ok()) finish(walkPart());
    return *this;
  }

  bool ok() const { return status_ >= 0; }
  QZStatus status() const { return status_; }
  // The fields that went through whole.
  int done() const { return done_; }
  // The entry for the field that failed, from entries given in walk order
  // (the last one for every field past them).
  int failedEntry(std::initializer_list<int> entries) const {
    return entries.begin()[std::min<size_t>(static_cast<size_t>(done_), entries.size() - 1)];
  }
  bool reading() const { return isReading(stream_); }

 private:
  // Values of one width, each checked on its own.
  template <typename T>
  CAppFieldWalk& steps(T* values, uint16_t count) {
    if (ok()) finish(serialise(values, count));
    return *this;
  }
  QZStatus serialise(uint8_t* values, uint16_t count) { return serialiseU8(stream_, values, count); }
  QZStatus serialise(uint16_t* values, uint16_t count) { return serialiseU16(stream_, values, count); }
  QZStatus serialise(uint32_t* values, uint16_t count) { return serialiseU32(stream_, values, count); }
  // Stops at the first unit that does not fit.
  QZStatus serialiseUnits(char16_t* units, uint16_t count) {
    return serialiseU16Array(stream_, count, reinterpret_cast<uint16_t*>(units));
  }
  QZStatus serialise(std::optional<std::u16string>& value) {
    const bool read = reading();
    uint16_t length = !read && value ? static_cast<uint16_t>(std::min<size_t>(value->size() + 1, 0xFFFF)) : 0;
    if (const QZStatus status = serialise(&length, 1); status < 0) return status;
    if (length == 0) {
      if (read) value.reset();
      return QZ_OK;
    }
    std::u16string units(length, u'\0');
    if (!read) std::copy_n(value->begin(), length - 1, units.begin());
    if (const QZStatus status = serialiseUnits(units.data(), length); status < 0) return status;
    if (read) {
      units.back() = u'\0';
      value = std::u16string(units.c_str());
    }
    return QZ_OK;
  }
  void finish(QZStatus status) {
    status_ = status;
    if (ok()) ++done_;
  }

  SerialiseStream& stream_;
  QZStatus status_ = QZ_OK;
  int done_ = 0;
};
