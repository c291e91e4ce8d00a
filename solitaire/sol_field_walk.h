// A walk over a stored record's fields, one list of fields for both
// directions: reading takes each field from the bytes, checked against the
// bytes left; writing appends it. Fields are little-endian, of their type's
// width; a text ends in a NUL byte. The first field that fails ends the walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

class SolFieldWalk {
 public:
  explicit SolFieldWalk(base::ByteReader& reader) : m_reader(&reader) {}
  explicit SolFieldWalk(base::ByteWriter& writer) : m_writer(&writer) {}

  bool Reading() const { return m_reader != nullptr; }

  template <class T>
  bool Field(T& value) {
    return m_reader ? m_reader->readLE(value) : m_writer->writeLE(value);
  }
  template <class T, size_t N>
  bool Fields(T (&values)[N]) {
    for (T& value : values) {
      if (!Field(value)) return false;
    }
    return true;
  }
  // A run of n bytes: reading fills `bytes` with them; writing takes
  // `bytes`, which must hold n.
  bool Bytes(std::vector<uint8_t>& bytes, size_t n);
  // A NUL-terminated text; reading takes at most `limit` characters before
  // the NUL.
  bool Text(std::string& text, size_t limit);

  // The bytes left to read; no bound when writing.
  size_t Remaining() const { return m_reader ? m_reader->remaining() : SIZE_MAX; }

 private:
  base::ByteReader* m_reader = nullptr;
  base::ByteWriter* m_writer = nullptr;
};
