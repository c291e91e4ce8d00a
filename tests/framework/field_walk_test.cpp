// The field walk: one walk counts, writes and reads a record; the first field
// that fails ends it, and the walk tells which field that was.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app_field_walk.h"

namespace {

// The walked record: its members appear in the order walkRecord chains them, and kSampleBytes lays
// them out in that same order.
struct Record {
  uint8_t flag = 0;
  uint8_t raw[3] = {};
  uint16_t word = 0;
  int16_t signedWord = 0;
  uint32_t big = 0;
  // Held in 16 bits but walked with u16as32, so it takes four bytes: the sample's 0xFFFF is stored
  // as 0, 0, 0xFF, 0xFF, and a stored value above 0xFFFF fails the read.
  uint16_t narrowed = 0;
  // Walked as three 16-bit units, six bytes: the sample's u'h', u'i', 0 become 0, 'h', 0, 'i', 0,
  // 0.
  char16_t text[3] = {};
};

// Seven fields, 22 bytes.
QZStatus walkRecord(SerialiseStream& stream, Record& r, int* done = nullptr) {
  CAppFieldWalk walk(stream);
  // Each call returns the walk, so the fields chain in stream order; after the first failure the
  // later calls are skipped, which the overrun tests check through the stream position and the
  // untouched members.
  walk.u8(r.flag).u8s(r.raw, 3).u16(r.word).s16(r.signedWord).u32(r.big).u16as32(r.narrowed).text(r.text, 3);
  // done is the number of fields walked whole before any failure, 7 when every field succeeds.
  if (done) *done = walk.done();
  return walk.status();
}

// Values whose bytes are easy to tell apart: the signed -2 shows as 0xFF 0xFE and the 32-bit value
// as four different bytes.
Record sample() { return Record{0x81, {7, 8, 9}, 0x1234, -2, 0xA1B2C3D4, 0xFFFF, {u'h', u'i', 0}}; }

// The sample record's 22 bytes, 1 + 3 + 2 + 2 + 4 + 4 + 6, with the high byte of each multi-byte
// value first.
const std::vector<uint8_t> kSampleBytes = {0x81, 7, 8, 9,    0x12, 0x34, 0xFF, 0xFE, 0xA1, 0xB2, 0xC3,
                                           0xD4, 0, 0, 0xFF, 0xFF, 0,    u'h', 0,    u'i', 0,    0};
// Where each field ends.
constexpr uint16_t kFieldEnds[] = {1, 4, 6, 8, 12, 16, 22};

// A stream over the caller's block, starting at position 0 and allowed limit bytes; the walk
// writes into and reads from the vector itself, and the limit is cast to 16 bits.
SerialiseStream memory(int32_t mode, std::vector<uint8_t>& block, size_t limit) {
  return SerialiseStream{mode, block.data(), static_cast<uint16_t>(limit), 0, nullptr};
}

// Arrays are compared as vectors and strings so that a failure prints every element.
void expectSame(const Record& a, const Record& b) {
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(std::vector<uint8_t>(a.raw, a.raw + 3), std::vector<uint8_t>(b.raw, b.raw + 3));
  EXPECT_EQ(a.word, b.word);
  EXPECT_EQ(a.signedWord, b.signedWord);
  EXPECT_EQ(a.big, b.big);
  EXPECT_EQ(a.narrowed, b.narrowed);
  EXPECT_EQ(std::u16string(a.text, 3), std::u16string(b.text, 3));
}

TEST(FieldWalk, CountsWritesAndReadsTheSameFields) {
  Record r = sample();
  // A value-initialised stream serves as the counting pass: the walk only moves position, which
  // gives the 22 bytes the write pass needs.
  SerialiseStream count{};
  int done = 0;
  ASSERT_EQ(walkRecord(count, r, &done), QZ_OK);
  EXPECT_EQ(done, 7);
  EXPECT_EQ(count.position, 22);

  // Filled with 0xEE so that a byte the write pass skipped would show in the comparison with
  // kSampleBytes.
  std::vector<uint8_t> bytes(count.position, 0xEE);
  SerialiseStream out = memory(SERIALISE_WRITE_MEMORY, bytes, count.position);
  ASSERT_EQ(walkRecord(out, r), QZ_OK);
  EXPECT_EQ(bytes, kSampleBytes);

  // Starts zeroed, so a field the read pass left alone would differ from the sample.
  Record back;
  SerialiseStream in = memory(SERIALISE_READ_MEMORY, bytes, count.position);
  ASSERT_EQ(walkRecord(in, back, &done), QZ_OK);
  EXPECT_EQ(done, 7);
  EXPECT_EQ(in.position, 22);
  expectSame(back, r);
}

TEST(FieldWalk, TheFirstFieldThatDoesNotFitEndsTheWalk) {
  // Block size -> the fields read whole before the one that failed.
  const struct {
    // Each limit is a field's end or one byte short of the next end; with limit 5 the flag and raw
    // bytes fit in 4 bytes, the word needs bytes 4 and 5 and fails, so done is 2 and position 6;
    // limit 0 fails the first field, with done 0 and position 1.
    size_t limit;
    int done;
  } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {5, 2}, {7, 3}, {8, 4}, {11, 4}, {12, 5}, {15, 5}, {16, 6}, {21, 6}};
  for (const auto& c : cases) {
    // Reading and writing must fail at the same field for the same limit.
    for (const int32_t mode : {SERIALISE_READ_MEMORY, SERIALISE_WRITE_MEMORY}) {
      // A fresh copy for each case, since the write mode changes the block.
      std::vector<uint8_t> block = kSampleBytes;
      Record r = sample();
      SerialiseStream s = memory(mode, block, c.limit);
      int done = -1;
      EXPECT_EQ(walkRecord(s, r, &done), QZ_ERR_OVERRUN) << c.limit << " mode " << mode;
      EXPECT_EQ(done, c.done) << c.limit << " mode " << mode;
      // The stream ends after the failing field: the fields after it are not walked.
      EXPECT_EQ(s.position, kFieldEnds[c.done]) << c.limit << " mode " << mode;
    }
  }
}

TEST(FieldWalk, AWideFieldAboveSixteenBitsFailsAndEndsTheWalk) {
  std::vector<uint8_t> bytes = kSampleBytes;
  bytes[13] = 1;  // the narrowed field stored as 0x0001FFFF
  // Only text[0] is marked, to show that the text after the failing field is never read; big comes
  // before it and is still read.
  Record r;
  r.text[0] = u'x';
  SerialiseStream in = memory(SERIALISE_READ_MEMORY, bytes, bytes.size());
  int done = -1;
  // A value too wide for its field fails with QZ_ERR_GENERAL rather than an overrun, though the
  // block holds every byte; done 5 counts the five fields before it.
  EXPECT_EQ(walkRecord(in, r, &done), QZ_ERR_GENERAL);
  EXPECT_EQ(done, 5);
  EXPECT_EQ(r.big, 0xA1B2C3D4u);
  EXPECT_EQ(r.text[0], u'x');  // the text after it is not read
}

TEST(FieldWalk, ReadsOnlyInTheReadingModes) {
  const struct {
    int32_t mode;
    bool reading;
  } cases[] = {{SERIALISE_COUNT, false},
               {SERIALISE_READ_RECORD, true},
               {SERIALISE_WRITE_RECORD, false},
               {SERIALISE_READ_MEMORY, true},
               {SERIALISE_WRITE_MEMORY, false}};
  for (const auto& c : cases) {
    SerialiseStream s{};
    s.mode = c.mode;
    // isReading and the walk's reading() must agree for every mode: only the two read modes read.
    EXPECT_EQ(isReading(s), c.reading) << c.mode;
    EXPECT_EQ(CAppFieldWalk(s).reading(), c.reading) << c.mode;
  }
}

using OptionalText = std::optional<std::u16string>;

TEST(FieldWalk, ATextThatMayBeAbsentTravelsWithItsLengthAndTerminator) {
  const struct {
    // Each case pairs a value with its bytes: a 16-bit length that counts the terminator, then the
    // units; absent has length 0 and no units, while the empty text still has length 1 and a
    // terminator.
    OptionalText text;
    std::vector<uint8_t> bytes;
  } cases[] = {{std::nullopt, {0, 0}}, {u"", {0, 1, 0, 0}}, {u"hi", {0, 3, 0, 'h', 0, 'i', 0, 0}}};
  for (const auto& c : cases) {
    OptionalText text = c.text;
    SerialiseStream count{};
    ASSERT_TRUE(CAppFieldWalk(count).text(text).ok());
    EXPECT_EQ(count.position, c.bytes.size());
    std::vector<uint8_t> bytes(count.position, 0xEE);
    SerialiseStream out = memory(SERIALISE_WRITE_MEMORY, bytes, bytes.size());
    ASSERT_TRUE(CAppFieldWalk(out).text(text).ok());
    EXPECT_EQ(bytes, c.bytes);
    // Starts non-empty so that the absent case shows a read clearing the value.
    OptionalText back = u"old";
    SerialiseStream in = memory(SERIALISE_READ_MEMORY, bytes, bytes.size());
    ASSERT_TRUE(CAppFieldWalk(in).text(back).ok());
    EXPECT_EQ(back, c.text);
  }
}

TEST(FieldWalk, AReadTextEndsAtItsFirstTerminatorAndTheNextFieldReadsWhereItLies) {
  const struct {
    // In both cases the length gives three units, so the next field starts at byte 8 whatever the
    // text holds: with no terminator the third unit is dropped, and a terminator in the second
    // unit ends the text there.
    std::vector<uint8_t> bytes;
    std::u16string text;
  } cases[] = {{{0, 3, 0, 'a', 0, 'b', 0, 'c', 0xAB, 0xCD}, u"ab"},  // no terminator: the last unit is cut
               {{0, 3, 0, 'a', 0, 0, 0, 'c', 0xAB, 0xCD}, u"a"}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    OptionalText text;
    uint16_t after = 0;
    SerialiseStream in = memory(SERIALISE_READ_MEMORY, bytes, bytes.size());
    CAppFieldWalk walk(in);
    // u16 must read 0xABCD from bytes 8 and 9, which shows the read moved past all three units.
    ASSERT_TRUE(walk.text(text).u16(after).ok());
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(after, 0xABCD);
  }
}

TEST(FieldWalk, ATextCutShortFailsAsOneFieldAndLeavesTheValue) {
  // A 16-bit value, then the text "hi" with length 3; each limit from 2 to 9 lets the first field
  // fit and cuts the text.
  const std::vector<uint8_t> whole = {0, 0x11, 0, 3, 0, 'h', 0, 'i', 0, 0};
  for (size_t limit = 2; limit < whole.size(); ++limit) {
    std::vector<uint8_t> bytes = whole;
    uint16_t before = 0;
    OptionalText text = u"old";
    SerialiseStream in = memory(SERIALISE_READ_MEMORY, bytes, limit);
    CAppFieldWalk walk(in);
    walk.u16(before).text(text);
    EXPECT_EQ(walk.status(), QZ_ERR_OVERRUN) << limit;
    EXPECT_EQ(walk.done(), 1) << limit;
    // failedEntry picks the entry at the failed field's index, here field 1, so 20.
    EXPECT_EQ(walk.failedEntry({10, 20}), 20) << limit;
    // The text keeps its old value: a cut text assigns nothing.
    EXPECT_EQ(text, u"old") << limit;
  }
}

TEST(FieldWalk, ValuesOfOneFieldAndAPartEachCountAsOneField) {
  std::vector<uint8_t> bytes = {0, 1, 0, 2, 0, 3, 0, 4};
  uint16_t values[3] = {};
  uint16_t last = 0;
  int calls = 0;
  // Makes a part callback that counts its calls and returns the given status.
  const auto part = [&](QZStatus result) {
    return [&calls, result] {
      ++calls;
      return result;
    };
  };
  SerialiseStream in = memory(SERIALISE_READ_MEMORY, bytes, bytes.size());
  CAppFieldWalk walk(in);
  // Three values in one u16s call, a part and one more u16: three fields, reading the four values
  // in order.
  walk.u16s(values, 3).part(part(QZ_OK)).u16(last);
  ASSERT_TRUE(walk.ok());
  EXPECT_EQ(walk.done(), 3);
  EXPECT_EQ(std::vector<uint16_t>(values, values + 3), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(last, 4);
  EXPECT_EQ(calls, 1);

  // A part that fails ends the walk with its own status; a part after a failure is not called.
  SerialiseStream again = memory(SERIALISE_READ_MEMORY, bytes, bytes.size());
  CAppFieldWalk failing(again);
  failing.u16s(values, 3).part(part(QZ_ERR_BAD_STATE)).part(part(QZ_OK)).u16(last);
  // done stays 1: the failing part is called and the part after it is not, so calls goes from 1 to
  // 2, and failedEntry gives index 1, so 301.
  EXPECT_EQ(failing.status(), QZ_ERR_BAD_STATE);
  EXPECT_EQ(failing.done(), 1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(failing.failedEntry({300, 301, 302}), 301);
  // Fields past the entries given take the last one.
  SerialiseStream late = memory(SERIALISE_READ_MEMORY, bytes, bytes.size());
  CAppFieldWalk lateWalk(late);
  lateWalk.u16s(values, 3).part(part(QZ_OK)).u16(last).part(part(QZ_ERR_GENERAL));
  // The failing part is field 3, past the three entries given, so failedEntry returns the last
  // one, 320.
  EXPECT_EQ(lateWalk.done(), 3);
  EXPECT_EQ(lateWalk.failedEntry({300, 310, 320}), 320);

  // Values of one field: one that does not fit fails the field whole.
  SerialiseStream cut = memory(SERIALISE_READ_MEMORY, bytes, 5);
  CAppFieldWalk shortWalk(cut);
  // Limit 5 holds two of the three values, yet none counts: done is 0 and position is 6, the end
  // of the whole field.
  EXPECT_EQ(shortWalk.u16s(values, 3).status(), QZ_ERR_OVERRUN);
  EXPECT_EQ(shortWalk.done(), 0);
  EXPECT_EQ(cut.position, 6);
}

}  // namespace
