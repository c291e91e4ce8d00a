/*
 * Compresses a byte buffer into three separate arrays (op bytes, offset bytes and literal bytes)
 * behind a 28-byte header. run() walks the input once, choosing at each position a byte run, a
 * copy of earlier data found through hash chains over three-byte prefixes, or one more pending
 * literal; advance() indexes every position passed so later searches can find it. Pending literals
 * are flushed only when a run or copy is emitted, or at the end. Ops 0, 1 and 2 start literals,
 * runs and absolute copies; op values from 3 up start the two relative copy forms.
 */
#include "imgpack_lz.h"

#include <algorithm>

#include "base/byte_order.h"

namespace imgpack {
namespace {

constexpr size_t kHashBits = 15;
constexpr int kChainLimit = 48;
// Longest copy, and highest absolute source position, the two-byte absolute form can hold.
constexpr size_t kMaxAbsolute = 0xFFFF;

struct Match {
  size_t length = 0;
  size_t source = 0;
};

class Encoder {
 public:
  Encoder(const uint8_t* data, size_t size)
      : data_(data), size_(size), head_(size_t{1} << kHashBits, SIZE_MAX), prev_(size, SIZE_MAX) {}

  void run() {
    size_t pos = 0;
    while (pos < size_) {
      const size_t run = runLength(pos);
      const Match m = bestMatch(pos);
      // A run of 4 or more wins ties with a copy; it is op 1, a zero count, then the length, with
      // the repeated byte stored once as a literal.
      if (run >= 4 && run >= m.length) {
        flushLiterals(pos);
        ops_.insert(ops_.end(), {1, 0, static_cast<uint8_t>(run)});
        literals_.push_back(data_[pos]);
        advance(pos, run);
        pos += run;
        literalStart_ = pos;
      } else if (m.length >= 3) {
        flushLiterals(pos);
        emitMatch(pos, m);
        advance(pos, m.length);
        pos += m.length;
        literalStart_ = pos;
      } else {
        advance(pos, 1);
        ++pos;
      }
    }
    flushLiterals(pos);
  }

  std::vector<uint8_t> stream() const {
    // Header byte 1 holds 28, the header length; big-endian words at 8, 12, 16 and 20 hold the
    // input size and the three array sizes.
    std::vector<uint8_t> out(28 + ops_.size() + offsets_.size() + literals_.size(), 0);
    out[1] = 28;
    base::storeBE32(out.data() + 8, static_cast<uint32_t>(size_));
    base::storeBE32(out.data() + 12, static_cast<uint32_t>(ops_.size()));
    base::storeBE32(out.data() + 16, static_cast<uint32_t>(offsets_.size()));
    base::storeBE32(out.data() + 20, static_cast<uint32_t>(literals_.size()));
    auto at = std::copy(ops_.begin(), ops_.end(), out.begin() + 28);
    at = std::copy(offsets_.begin(), offsets_.end(), at);
    std::copy(literals_.begin(), literals_.end(), at);
    return out;
  }

 private:
  size_t hash(size_t pos) const {
    // Reads three bytes, so pos + 2 must stay below size_; the product's top kHashBits bits pick
    // the bucket.
    const uint32_t v = (static_cast<uint32_t>(data_[pos]) << 16) | (data_[pos + 1] << 8) | data_[pos + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  void advance(size_t pos, size_t count) {
    // Links each covered position into its bucket's chain, newest first; the last two positions
    // have no three-byte prefix and are left out.
    for (size_t i = pos; i < pos + count && i + 2 < size_; ++i) {
      const size_t h = hash(i);
      prev_[i] = head_[h];
      head_[h] = i;
    }
  }

  size_t runLength(size_t pos) const {
    size_t n = 1;
    while (pos + n < size_ && n < 255 && data_[pos + n] == data_[pos]) ++n;
    return n;
  }

  // The longest copy that one of the three copy forms can express.
  Match bestMatch(size_t pos) const {
    Match best;
    if (pos + 2 >= size_) return best;
    size_t candidate = head_[hash(pos)];
    for (int step = 0; step < kChainLimit && candidate != SIZE_MAX; ++step, candidate = prev_[candidate]) {
      const size_t limit = std::min<size_t>(size_ - pos, kMaxAbsolute);
      size_t length = 0;
      while (length < limit && data_[candidate + length] == data_[pos + length]) ++length;
      const size_t distance = pos - candidate;
      size_t usable = 0;
      // Short copies need distance 1..255 and may not overlap, so length is capped at the
      // distance; the medium form takes distance 256..508 with length up to 510 - distance; a
      // source at or below 0xFFFF can use the absolute form at full length.
      if (distance <= 255) usable = std::min({length, size_t{255}, distance});
      if (distance >= 256 && distance <= 508) usable = std::max(usable, std::min(length, 510 - distance));
      if (candidate <= kMaxAbsolute) usable = std::max(usable, length);
      if (usable > best.length) best = {usable, candidate};
    }
    return best;
  }

  void emitMatch(size_t pos, const Match& m) {
    const size_t distance = pos - m.source;
    // The two one-op forms stay apart by the order of op and offset byte: the short form stores
    // length <= distance, the medium form stores 511 - distance above the length. Example:
    // distance 300, length 100 gives op 211, offset 100; 211 > 100, and 511 - 211 is 300.
    if (distance <= 255 && m.length <= distance && m.length <= 255) {
      ops_.push_back(static_cast<uint8_t>(m.length));
      offsets_.push_back(static_cast<uint8_t>(distance));
    } else if (distance >= 256 && distance <= 508 && m.length < 511 - distance) {
      ops_.push_back(static_cast<uint8_t>(511 - distance));
      offsets_.push_back(static_cast<uint8_t>(m.length));
    } else if (m.length <= 255) {
      ops_.insert(ops_.end(), {2, static_cast<uint8_t>(m.length)});
      offsets_.insert(offsets_.end(), {static_cast<uint8_t>(m.source >> 8), static_cast<uint8_t>(m.source)});
    } else {
      // Lengths over 255 put a zero where the length byte goes, then the length big-endian; the
      // source is big-endian in both absolute forms.
      ops_.insert(ops_.end(), {2, 0, static_cast<uint8_t>(m.length >> 8), static_cast<uint8_t>(m.length)});
      offsets_.insert(offsets_.end(), {static_cast<uint8_t>(m.source >> 8), static_cast<uint8_t>(m.source)});
    }
  }

  void flushLiterals(size_t end) {
    size_t at = literalStart_;
    while (at < end) {
      // Chunks of at most 255: three or more bytes become op 1 and a count, shorter ones one 0 op
      // per byte. Example: 257 pending bytes give 1, 255 then 0, 0.
      const size_t n = std::min<size_t>(end - at, 255);
      if (n >= 3) {
        ops_.insert(ops_.end(), {1, static_cast<uint8_t>(n)});
      } else {
        ops_.insert(ops_.end(), n, 0);
      }
      literals_.insert(literals_.end(), data_ + at, data_ + at + n);
      at += n;
    }
    literalStart_ = end;
  }

  const uint8_t* data_;
  size_t size_;
  std::vector<size_t> head_;
  std::vector<size_t> prev_;
  size_t literalStart_ = 0;
  std::vector<uint8_t> ops_, offsets_, literals_;
};

}  // namespace

std::vector<uint8_t> encodeLZ(const uint8_t* data, size_t size) {
  Encoder e(data, size);
  e.run();
  return e.stream();
}

}  // namespace imgpack
