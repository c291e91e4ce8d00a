/*
 * Tests how sound samples are loaded. QZPlayableRecord::initRecord checks a RIFF WAVE image and
 * points at its data chunk. QZDecodeADPCM expands each code byte into two 8-bit unsigned samples.
 * QZSample loads by id through the installed QZSoundResourceSource and decodes ADPCM only when PCM
 * is asked for. The helpers build little-endian WAVE images whose chunk sizes can be set apart
 * from their bodies. A failed initRecord leaves the record empty, with no samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qz_sample.h"

namespace {

// Appends v little-endian: 0x12345678 gives 78 56 34 12.
void le32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Appends a chunk tag, the given size and the body. The size is separate from the body so a case
// can write one that does not match, and no pad byte follows an odd body.
void chunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body, uint32_t size) {
  b.insert(b.end(), tag, tag + 4);
  le32(b, size);
  b.insert(b.end(), body.begin(), body.end());
}

// A RIFF WAVE image: fmt (size fmtSize), the extra chunks, then data.
std::vector<uint8_t> wave(uint32_t rate, const std::vector<uint8_t>& pcm,
                          const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extra = {},
                          uint32_t fmtSize = 16) {
  // The RIFF size stays zero, and the passing cases show that initRecord does not depend on it.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // PCM format 1 and one channel, followed by the rate twice (sample rate and byte rate, which are
  // equal for 8-bit mono), block align 1 and 8 bits.
  std::vector<uint8_t> fmt = {1, 0, 1, 0};
  le32(fmt, rate);
  le32(fmt, rate);
  fmt.insert(fmt.end(), {1, 0, 8, 0});
  // Pads with zeros to fmtSize, so a size of 18 adds two bytes.
  fmt.resize(fmtSize, 0);
  chunk(b, "fmt ", fmt, fmtSize);
  for (const auto& [tag, body] : extra) chunk(b, tag.c_str(), body, static_cast<uint32_t>(body.size()));
  // With the default 16-byte fmt and no extra chunks, the data tag lands at offset 36, its size at
  // 40 and the samples at 44; the rejection cases patch these offsets.
  chunk(b, "data", pcm, static_cast<uint32_t>(pcm.size()));
  return b;
}

TEST(Wave, FindsTheDataChunk) {
  const std::vector<uint8_t> pcm = {128, 129, 130};
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
  } cases[] = {
      {"plain", wave(22050, pcm)},
      {"list chunk between", wave(22050, pcm, {{"LIST", std::vector<uint8_t>(26, 'x')}})},
      // Odd chunk sizes get no pad byte: the next tag follows at once.
      {"odd chunk, no pad", wave(22050, pcm, {{"junk", std::vector<uint8_t>(3, 'y')}})},
      {"longer fmt", wave(22050, pcm, {}, 18)},
  };
  for (const Case& c : cases) {
    QZPlayableRecord r;
    ASSERT_EQ(r.initRecord(c.image.data(), static_cast<uint32_t>(c.image.size()), kQZSamplePCM), 0) << c.name;
    EXPECT_EQ(r.kind, kQZSamplePCM) << c.name;
    EXPECT_EQ(r.state, 2u) << c.name;
    EXPECT_EQ(r.rate, 22050) << c.name;
    EXPECT_EQ(r.bits, 0x0800) << c.name;
    ASSERT_EQ(r.sampleLength, 3u) << c.name;
    EXPECT_EQ(std::memcmp(r.samples, pcm.data(), 3), 0) << c.name;
  }
}

TEST(Wave, RejectsImagesWithoutPlayableData) {
  std::vector<uint8_t> good = wave(8000, {1, 2, 3, 4});
  std::vector<uint8_t> noData = good;
  // Renames the data chunk, so the image has no data chunk.
  std::copy_n("dat_", 4, noData.begin() + 36);
  std::vector<uint8_t> tooLong = good;
  tooLong[40] = 5;  // data size past the end
  // The LIST chunk sits at offset 36, so bytes 40 to 43 are its size.
  std::vector<uint8_t> hugeChunk = wave(8000, {1}, {{"LIST", {}}});
  hugeChunk[40] = 0xFF;  // LIST size jumps past the end
  hugeChunk[41] = 0xFF;
  hugeChunk[42] = 0xFF;
  hugeChunk[43] = 0xFF;
  std::vector<uint8_t> noFmt = good;
  std::copy_n("fmx ", 4, noFmt.begin() + 12);
  // A zero rate is refused even though every chunk is well formed.
  std::vector<uint8_t> rateZero = wave(0, {1, 2});
  const std::vector<uint8_t>* bad[] = {&noData, &tooLong, &hugeChunk, &noFmt, &rateZero};
  for (const auto* image : bad) {
    QZPlayableRecord r;
    EXPECT_EQ(r.initRecord(image->data(), static_cast<uint32_t>(image->size()), kQZSamplePCM), -1);
    EXPECT_EQ(r.kind, kQZSampleEmpty);
    EXPECT_EQ(r.samples, nullptr);
  }
  QZPlayableRecord r;
  EXPECT_EQ(r.initRecord(good.data(), 30, kQZSamplePCM), -1);  // truncated header
  EXPECT_EQ(r.initRecord(nullptr, 0, kQZSamplePCM), -1);
}

// One input byte yields two output samples, one per nibble.
TEST(ADPCM, ZeroCodesShrinkTheStepToItsFloor) {
  const uint8_t in[1] = {0x00};
  uint8_t out[2] = {};
  QZDecodeADPCM(in, 1, out);
  // s = 127: d = 63 / 4 = 15, p = 15 -> 15 >> 8 = 0 -> 128; then p = 30.
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[1], 128);
}

TEST(ADPCM, NibbleOrderSignAndClamp) {
  // Low nibble 7 (big rise) first, then 0xF (big fall).
  const uint8_t in[1] = {0xF7};
  uint8_t out[2] = {};
  QZDecodeADPCM(in, 1, out);
  // 7: d = (63 + 127 + 254 + 508) / 4 = 238, p = 238 -> 0 + 128.
  EXPECT_EQ(out[0], 128);
  // s = 127 x 614 >> 8 = 304; 0xF: d = (152 + 304 + 608 + 1216) / 4 = 570,
  // p = 238 - 570 = -332 -> -332 >> 8 = -2 -> 126.
  EXPECT_EQ(out[1], 126);

  // 400 bytes give 800 samples, and repeated largest rises drive the value to its upper limit.
  std::vector<uint8_t> rise(400, 0x77);
  std::vector<uint8_t> pcm(800);
  QZDecodeADPCM(rise.data(), rise.size(), pcm.data());
  EXPECT_EQ(pcm.back(), 255);  // 32767 >> 8 = 127, + 128
  std::vector<uint8_t> fall(400, 0xFF);
  QZDecodeADPCM(fall.data(), fall.size(), pcm.data());
  EXPECT_EQ(pcm.back(), 0);  // clamped to -32767 before the shift
}

TEST(Sample, ADPCMIsDecodedWhenFirstPrepared) {
  const std::vector<uint8_t> codes = {0x12, 0x34, 0x9A};
  QZSample s;
  ASSERT_EQ(s.loadData(codes.data(), 3, kQZSampleADPCM), 0);
  EXPECT_EQ(s.getRecord()->kind, kQZSampleADPCM);
  // Asking for ADPCM again changes nothing. Asking for PCM decodes 3 bytes into 6 samples at 8000
  // Hz, the same output QZDecodeADPCM gives.
  EXPECT_EQ(s.prepare(kQZSampleADPCM), 0);
  ASSERT_EQ(s.prepare(kQZSamplePCM), 0);
  const QZPlayableRecord& r = *s.getRecord();
  EXPECT_EQ(r.kind, kQZSamplePCM);
  EXPECT_EQ(r.rate, 8000);
  EXPECT_EQ(r.sampleLength, 6u);
  uint8_t expected[6];
  QZDecodeADPCM(codes.data(), 3, expected);
  EXPECT_EQ(std::memcmp(r.samples, expected, 6), 0);
  EXPECT_EQ(s.prepare(kQZSamplePCM), 0);  // PCM for good
}

TEST(Sample, EmptyRecordCannotBePlayed) {
  QZSample s;
  // A record with nothing loaded cannot be prepared, and with no sound source installed, loading
  // any id fails.
  EXPECT_EQ(s.prepare(kQZSamplePCM), -18);
  EXPECT_EQ(s.load(4000), -5);  // the resource manager has no such resource
}

class FakeSource : public QZSoundResourceSource {
 public:
  // Answers only type kQZTypeAPCM with id 4001, giving its two bytes, so any wave lookup fails and
  // 4001 loads as ADPCM.
  bool getResource(uint32_t type, uint16_t id, QZSoundResource& out) override {
    if (id != 4001 || type != kQZTypeAPCM) return false;
    out.data = bytes;
    out.size = 2;
    out.handle = this;
    return true;
  }
  // Counts releases so the test can see that the resource was given back.
  void releaseResource(QZSoundResource&) override { ++released; }
  uint8_t bytes[2] = {0x11, 0x22};
  int released = 0;
};

TEST(Sample, LoadsWaveFirstThenADPCMAndReleasesTheResource) {
  FakeSource source;
  QZSetSoundResourceSource(&source);
  {
    QZSample s;
    // No type answers id 4000.
    EXPECT_EQ(s.load(4000), -5);
    QZSample t;
    ASSERT_EQ(t.load(4001), 0);
    EXPECT_EQ(t.getRecord()->kind, kQZSampleADPCM);
  }
  // Only t held a resource, and destroying it released that resource once.
  EXPECT_EQ(source.released, 1);
  // The source is a local, so it is uninstalled before it goes out of scope.
  QZSetSoundResourceSource(nullptr);
}

}  // namespace
