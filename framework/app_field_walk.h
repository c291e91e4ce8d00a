// A walk over a record's fields through the serialisation stream, the same
// walk counting, writing and reading: each call hands one field to the
// stream's primitive until one fails; the first failure is kept, the rest of
// the walk does nothing, and `done` tells how many fields went through whole
// (so the number of the one that failed, counted from 0).
#pragma once

#include <cstdint>

#include "app_serialise_stream.h"

class CAppFieldWalk {
 public:
  explicit CAppFieldWalk(SerialiseStream& stream) : stream_(stream) {}

  CAppFieldWalk& u8(uint8_t& value) { return step(value); }
  // One field of count bytes.
  CAppFieldWalk& u8s(uint8_t* values, uint16_t count) {
    if (ok()) finish(serialiseU8(stream_, values, count));
    return *this;
  }
  CAppFieldWalk& u16(uint16_t& value) { return step(value); }
  CAppFieldWalk& s16(int16_t& value) {
    auto bits = static_cast<uint16_t>(value);
    step(bits);
    value = static_cast<int16_t>(bits);
    return *this;
  }
  CAppFieldWalk& u32(uint32_t& value) { return step(value); }
  // A 16-bit field that travels as 32 bits; a stored value above 0xFFFF fails the walk.
  CAppFieldWalk& u16as32(uint16_t& value) {
    uint32_t wide = value;
    if (ok()) {
      const QZStatus status = serialise(wide);
      finish(status >= 0 && wide > 0xFFFF ? QZ_ERR_GENERAL : status);
    }
    value = static_cast<uint16_t>(wide);
    return *this;
  }
  // A wide text of count units (its terminator included); stops at the first unit that does not fit.
  CAppFieldWalk& text(char16_t* units, uint16_t count) {
    if (ok()) finish(serialiseU16Array(stream_, count, reinterpret_cast<uint16_t*>(units)));
    return *this;
  }

  bool ok() const { return status_ >= 0; }
  QZStatus status() const { return status_; }
  // The fields that went through whole.
  int done() const { return done_; }
  bool reading() const { return isReading(stream_); }

 private:
  template <typename T>
  CAppFieldWalk& step(T& value) {
    if (ok()) finish(serialise(value));
    return *this;
  }
  QZStatus serialise(uint8_t& value) { return serialiseU8(stream_, &value, 1); }
  QZStatus serialise(uint16_t& value) { return serialiseU16(stream_, &value, 1); }
  QZStatus serialise(uint32_t& value) { return serialiseU32(stream_, &value, 1); }
  void finish(QZStatus status) {
    status_ = status;
    if (ok()) ++done_;
  }

  SerialiseStream& stream_;
  QZStatus status_ = QZ_OK;
  int done_ = 0;
};
