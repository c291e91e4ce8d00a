/*
 * The two directions of the walk's byte runs and NUL-terminated texts, each answering false as
 * soon as a read or write fails.
 */
#include "sol_field_walk.h"

#include <algorithm>
#include <span>

// Writing refuses a vector whose size is not n; reading copies the viewed run only after the
// reader reports no failure.
bool SolFieldWalk::Bytes(std::vector<uint8_t>& bytes, size_t n) {
  if (!m_reader) return bytes.size() == n && m_writer->writeBytes(bytes);
  const std::span<const uint8_t> run = m_reader->viewBytes(n);
  if (m_reader->failed()) return false;
  bytes.assign(run.begin(), run.end());
  return true;
}

// Reading needs the NUL among the bytes left, so with limit 3 "abc" followed by NUL is taken but
// "abcd" is refused; the skip also passes the NUL.
bool SolFieldWalk::Text(std::string& text, size_t limit) {
  if (!m_reader) {
    return m_writer->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()) && m_writer->writeU8(0);
  }
  const std::span<const uint8_t> rest = m_reader->rest();
  const auto nul = std::find(rest.begin(), rest.end(), uint8_t{0});
  const auto length = static_cast<size_t>(nul - rest.begin());
  if (nul == rest.end() || length > limit) return false;
  text.assign(rest.begin(), nul);
  return m_reader->skip(length + 1);
}
