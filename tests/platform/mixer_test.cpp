/*
 * Tests the audio mixer and the effect device built on it. makeMixer gives each test a mixer at
 * rate 22050 with the chosen voice count and channel layout. render sizes the buffer as frames
 * times channels, with left before right in stereo. Voices get start, end and an optional loop
 * start from init, then a volume and pan. Several tests set step and position directly, so one
 * step of 0x10000 moves one sample per frame. Later tests cover the tick callback, checking that
 * skip matches rendering, and how the effect device picks channels by priority.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qz_audio_device.h"
#include "qz_audio_mixer.h"
#include "qz_sample.h"

namespace {

std::vector<int16_t> render(AuMixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * (m.isStereo() ? 2 : 1));
  m.render(out.data(), frames);
  return out;
}

// init must come before the rate, layout and voice count are set.
AuMixer makeMixer(int voices, bool stereo) {
  AuMixer m;
  m.init();
  m.setRate(22050);
  m.setStereo(stereo);
  m.setVoiceCount(voices);
  return m;
}

// halfPeriod is half the period, so 1712 gives 856. setNote also moves position back to the
// sample's start. The expected half period is (1016 x 16) >> 5 = 508.
TEST(MixerVoice, PeriodGivesStepNearTheSampleRate) {
  AuMixer m = makeMixer(1, false);
  AuMixerVoice& v = m.voice(0);
  v.periodScale = auPeriodScale(8363);
  v.setPeriod(1712);
  // The integer chain runs about 1.2 % flat of 65536 x 8363 / 22050.
  const double ideal = 65536.0 * 8363 / 22050;
  EXPECT_NEAR(v.step / ideal, 1.0, 0.015);
  EXPECT_EQ(v.halfPeriod, 856);
  EXPECT_EQ(auPeriodScale(8000), 4281);
  // setNote: (table x 16 >> octave) x 2, for a voice with a sample.
  const uint8_t data[8] = {};
  v.init(data, data + 8, nullptr, v.periodScale, kAuFormatSigned8);
  v.setNote(5, 9);
  EXPECT_EQ(v.halfPeriod, (1016 * 16) >> 5);
  EXPECT_EQ(v.position, data);
  EXPECT_EQ(auPeriodScale(0), 0);
}

// For period 12 the formula gives (2357310 << 10) / 689 = 3503462. The intermediate 2413885440 is
// above the signed 32-bit range but fits the 64-bit arithmetic. After rate 16, halfPeriod stays at
// 6 from period 12, so the whole update is skipped, not only the step.
TEST(MixerVoice, PeriodEdgeCases) {
  AuMixer m = makeMixer(1, false);
  AuMixerVoice& v = m.voice(0);
  v.periodScale = 4096;
  v.setPeriod(1712);
  const uint32_t before = v.step;
  v.setPeriod(1);  // (scale x 0) >> 12 is 0: nothing changes
  EXPECT_EQ(v.step, before);
  EXPECT_EQ(v.halfPeriod, 856);
  // c = 6 overflowed 32 bits before; the step now follows the formula.
  v.setPeriod(12);
  EXPECT_EQ(v.step, static_cast<uint32_t>(((14143864LL / 6) << 10) / (22050 >> 5)));
  v.rate = 16;  // rate >> 5 == 0: no division by zero, step unchanged
  v.setPeriod(1712);
  EXPECT_EQ(v.halfPeriod, 6);
}

// setPosition counts in samples from start. An offset equal to the length silences the voice. Pan
// is clamped into 0..15.
TEST(MixerVoice, PositionPastTheEndStopsTheVoice) {
  const uint8_t data[4] = {1, 2, 3, 4};
  AuMixerVoice v;
  v.init(data, data + 4, nullptr, 4096, kAuFormatSigned8);
  v.setPosition(3);
  EXPECT_EQ(v.position, data + 3);
  v.setPosition(4);
  EXPECT_TRUE(v.isSilent());
  v.setPan(20);
  EXPECT_EQ(v.pan, 15);
  v.setPan(-3);
  EXPECT_EQ(v.pan, 0);
}

// At one sample per frame the ten samples fill frames 0 to 9. Frame 10 is past the end, so it
// outputs 0 and the voice is silent afterwards.
TEST(Mixer, NonLoopingVoiceFallsSilentWithinTheChunk) {
  AuMixer m = makeMixer(1, false);
  std::vector<uint8_t> data(10, 100);  // signed 8-bit
  AuMixerVoice& v = m.voice(0);
  v.init(data.data(), data.data() + data.size(), nullptr, 4096, kAuFormatSigned8);
  v.setVolume(64);
  v.step = 0x10000;
  v.position = v.start;
  const std::vector<int16_t> out = render(m, 20);
  // acc = 64 x 100 = 6400; g = 768; (6400 x 768) >> 6 clamps to 32767.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[9], 32767);
  EXPECT_EQ(out[10], 0);
  EXPECT_TRUE(v.isSilent());
}

// Frames read positions 0, 1, 2, 3, 2, 3, 2, 3. The end wraps to the loop start at index 2, which
// is where position rests after frame 7. Each output is the sample value times 12, e.g. 1 x 768 >>
// 6.
TEST(Mixer, LoopingVoiceWrapsToTheLoopStart) {
  AuMixer m = makeMixer(1, false);
  const uint8_t data[4] = {1, 2, 3, 4};
  AuMixerVoice& v = m.voice(0);
  v.init(data, data + 4, data + 2, 4096, kAuFormatSigned8);
  v.setVolume(1);
  v.step = 0x10000;
  v.position = v.start;
  const std::vector<int16_t> out = render(m, 8);
  const std::vector<int16_t> expected = {12, 24, 36, 48, 36, 48, 36, 48};  // v x 768 >> 6
  EXPECT_EQ(out, expected);
  EXPECT_EQ(v.position, data + 2);
}

// A step of 0x8000 plays each 16-bit sample for two frames. out[6] is the left value of frame 3,
// still on the second sample. In stereo the gain shift is 5, so 240 x 768 >> 5 = 5760 on the left.
TEST(Mixer, StereoPanAndSixteenBitScaling) {
  AuMixer m = makeMixer(1, true);
  const int16_t sample[2] = {1024, 1024};
  AuMixerVoice& v = m.voice(0);
  v.init(reinterpret_cast<const uint8_t*>(sample), reinterpret_cast<const uint8_t*>(sample + 2), nullptr, 4096,
         kAuFormatSigned16);
  v.setVolume(64);
  v.setPan(15);
  v.step = 0x8000;
  v.position = v.start;
  const std::vector<int16_t> out = render(m, 4);
  // w = 64 x 1024 / 256 = 256: left 15 x 256 / 16 = 240, right 0.
  EXPECT_EQ(out[0], 240 * 768 >> 5);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[6], 240 * 768 >> 5);
}

TEST(Mixer, MonoMixesSixteenBitVoicesAtTheStereoScale) {
  AuMixer m = makeMixer(1, false);
  const int16_t sample[1] = {-256};
  AuMixerVoice& v = m.voice(0);
  v.init(reinterpret_cast<const uint8_t*>(sample), reinterpret_cast<const uint8_t*>(sample + 1), nullptr, 4096,
         kAuFormatSigned16);
  v.setVolume(64);
  v.step = 0x10000;
  v.position = v.start;
  const std::vector<int16_t> out = render(m, 2);
  // Here w = 64 x -256 / 256 = -64, and -64 x 768 >> 6 = -768. The second frame is past the
  // one-sample end and outputs 0.
  EXPECT_EQ(out[0], (-64 * 768) >> 6);
  EXPECT_EQ(out[1], 0);
}

// Thirty-two voices at full volume with pan 15 drive the left channel past the range. It stops at
// -32767, not -32768, and the right channel (out[1]) gets nothing. A mixer with no voices renders
// only zeros.
TEST(Mixer, OutputIsClampedAndSilentWithoutVoices) {
  AuMixer m = makeMixer(32, true);
  std::vector<uint8_t> data(300, 0);  // unsigned: -128, the loudest negative
  for (int i = 0; i < 32; ++i) {
    AuMixerVoice& v = m.voice(i);
    v.init(data.data(), data.data() + data.size(), nullptr, 4096, kAuFormatUnsigned8);
    v.setVolume(32767);
    v.setPan(15);
    v.step = 0x10000;
    v.position = v.start;
  }
  const std::vector<int16_t> out = render(m, 200);
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32767);
  EXPECT_EQ(out[1], 0);

  AuMixer none = makeMixer(0, false);
  EXPECT_EQ(render(none, 10), std::vector<int16_t>(10, 0));
}

// elapsed records each call's frame argument; next is what every call returns.
struct TickLog {
  std::vector<int32_t> elapsed;
  int32_t next = 0;
};

int32_t logTick(AuMixer*, void* user, int32_t frames) {
  auto* log = static_cast<TickLog*>(user);
  log->elapsed.push_back(frames);
  return log->next;
}

// With 100 returned, a render of 250 frames ticks at frames 0, 100 and 200. Each call receives the
// frames since the previous tick, hence 0, 100, 100. When the callback returns 0, five frames give
// five calls, one per frame.
TEST(Mixer, TickCallbackRunsAtItsFrameCounts) {
  AuMixer m = makeMixer(4, false);
  TickLog log;
  log.next = 100;
  m.setTickCallback(&logTick, &log);
  render(m, 250);
  EXPECT_EQ(log.elapsed, (std::vector<int32_t>{0, 100, 100}));
  // A callback that asks for no frames still lets the render finish.
  log.next = 0;
  log.elapsed.clear();
  m.setTickCallback(&logTick, &log);
  render(m, 5);
  EXPECT_EQ(log.elapsed.size(), 5u);
}

// Each tick moves voice 1 a semitone up, so skipped frames count only when
// the ticks fall where the render would have run them.
int32_t stepTick(AuMixer* mixer, void*, int32_t) {
  AuMixerVoice& v = mixer->voice(1);
  // Doubling halfPeriod recovers the period, so 1000 becomes 937 after one tick and 877 after the
  // next. max keeps the period at 200 or above.
  v.setPeriod(std::max(200, static_cast<int32_t>(v.halfPeriod * 2 * 15 / 16)));
  return 97;
}

// Skipping frames leaves the mixer where rendering them would have: the
// ticks, a looping voice, a voice that ends on the way, a 16-bit one.
TEST(Mixer, SkippingLeavesTheMixerWhereRenderingWould) {
  std::vector<uint8_t> data(3001);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + i / 7);
  const auto setUp = [&](AuMixer& m) {
    m.setTickCallback(&stepTick, nullptr);
    const int32_t scale = auPeriodScale(8363);
    m.voice(0).init(data.data(), data.data() + 1000, data.data() + 333, scale, kAuFormatSigned8);
    m.voice(1).init(data.data(), data.data() + 3001, data.data() + 2900, scale, kAuFormatUnsigned8);
    m.voice(2).init(data.data(), data.data() + 1500, nullptr, scale, kAuFormatSigned8);
    m.voice(3).init(data.data(), data.data() + 3000, data.data(), scale, kAuFormatSigned16);
    const int32_t periods[] = {1712, 1000, 907, 3000};
    for (int i = 0; i < 4; ++i) {
      m.voice(i).trigger(periods[i]);
      m.voice(i).setVolume(40);
      m.voice(i).setPan(3 * i);
    }
  };
  // The skip lengths cover zero, one frame, counts that are not multiples of the 97-frame tick,
  // and a long run. In the long run, voice 2 has no loop and passes its end. After the skip, the
  // next 3000 frames must match the rendered mixer exactly.
  for (const int skipped : {0, 1, 255, 4000, 123457}) {
    SCOPED_TRACE(skipped);
    AuMixer rendered = makeMixer(4, true);
    AuMixer skipping = makeMixer(4, true);
    setUp(rendered);
    setUp(skipping);
    render(rendered, skipped);
    skipping.skip(skipped);
    EXPECT_EQ(skipping.voice(2).isSilent(), rendered.voice(2).isSilent());
    EXPECT_EQ(render(skipping, 3000), render(rendered, 3000));
  }
}

class EffectDevice : public ::testing::Test {
 protected:
  // A minimal RIFF/WAVE header whose data size, 64, matches the 64 bytes of value 200 appended
  // after it. The whole buffer is loaded as PCM.
  void SetUp() override {
    device.open();
    wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
            1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 64, 0, 0, 0};
    wave.resize(wave.size() + 64, 200);
    ASSERT_EQ(sample.loadData(wave.data(), static_cast<uint32_t>(wave.size()), kQZSamplePCM), 0);
  }
  AuMultichannelAudioDevice device;
  std::vector<uint8_t> wave;
  QZSample sample;
};

// Four plays at priority 10 take channels 0 to 3 in order. A play at 9 finds no channel, reports
// -1 and still returns 0. Another play at 10 replaces channel 0. A null sample returns -5 and sets
// the channel to -1.
TEST_F(EffectDevice, ChannelChoiceByPriority) {
  int channel = -2;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(device.playSample(&sample, 1712, 10, &channel, 0), 0);
    EXPECT_EQ(channel, i);
  }
  // Every channel busy at priority 9 (10, dropped by one after the start).
  EXPECT_EQ(device.playSample(&sample, 1712, 9, &channel, 0), 0);
  EXPECT_EQ(channel, -1);
  EXPECT_EQ(device.playSample(&sample, 1712, 10, &channel, 0), 0);
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(device.playSample(nullptr, 1712, 10, &channel, 0), -5);
  EXPECT_EQ(channel, -1);
}

// Starting at priority 0 leaves the channel at 0 instead of going below it. A play at priority 1
// can therefore take channel 0.
TEST_F(EffectDevice, PriorityZeroDoesNotWrap) {
  int channel = -2;
  for (int i = 0; i < 4; ++i) device.playSample(&sample, 1712, 0, &channel, 0);
  EXPECT_EQ(device.getChannelPriority(0), 0);
  EXPECT_EQ(device.playSample(&sample, 1712, 1, &channel, 0), 0);
  EXPECT_EQ(channel, 0);
}

// The device volume is passed to the voice. The 2000 rendered frames outlast the 64-byte sample,
// so the voice falls silent and a play at priority 1 gets channel 0 despite the earlier 5.
TEST_F(EffectDevice, FinishedEffectFreesItsChannel) {
  int channel = -2;
  device.setVolume(64);
  device.playSample(&sample, 1712, 5, &channel, 0);
  ASSERT_EQ(channel, 0);
  EXPECT_EQ(device.mixer().voice(0).volume, 64);
  std::vector<int16_t> out(2000);
  device.mixer().render(out.data(), 2000);
  EXPECT_TRUE(device.mixer().voice(0).isSilent());
  device.playSample(&sample, 1712, 1, &channel, 0);
  EXPECT_EQ(channel, 0);
}

}  // namespace
