#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "qz_audio_waveout.h"
#include "qz_music.h"
#include "qz_preferences.h"
#include "qz_resource_manager.h"
#include "qz_sample.h"
#include "qz_song.h"
#include "qz_song_player.h"
#include "qz_sound.h"
#include "song_builder.h"

#include "wince/host/audio.h"
#include "wince/host/clock.h"
#include "file_bytes.h"

namespace {

// A square wave as an 8-bit unsigned WAVE image.
std::vector<uint8_t> squareWave(size_t length) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a'};
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(length >> (8 * i)));
  for (size_t i = 0; i < length; ++i) b.push_back((i / 20) % 2 ? 200 : 56);
  return b;
}

// Sums the absolute left and right samples of a captured 16-bit stereo WAV.
std::pair<long, long> loudness(const std::vector<uint8_t>& wav) {
  long left = 0, right = 0;
  for (size_t i = 44; i + 3 < wav.size(); i += 4) {
    left += std::abs(static_cast<int16_t>(wav[i] | (wav[i + 1] << 8)));
    right += std::abs(static_cast<int16_t>(wav[i + 2] | (wav[i + 3] << 8)));
  }
  return {left, right};
}

class CaptureBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    path = scratchPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav");
    wince::selectWaveOutBackend(wince::WaveOutBackend::Capture, path);
  }
  void TearDown() override {
    wince::selectWaveOutBackend(wince::WaveOutBackend::Automatic);
    wince::setWaveOutDeviceCount(1);
  }
  std::string path;
};

TEST_F(CaptureBackend, DevicePlaysAnEffectThroughTheWaveOutput) {
  const std::vector<uint8_t> wave = squareWave(3000);
  std::vector<uint8_t> wav;
  QZSample sample;
  ASSERT_EQ(sample.loadData(wave.data(), static_cast<uint32_t>(wave.size()), kQZSamplePCM), 0);
  {
    AuWin32AudioDevice device;
    ASSERT_EQ(device.open(), 0);
    device.setStereo(true);
    device.setVolume(64);
    ASSERT_EQ(device.setActive(1), 0);
    EXPECT_TRUE(device.isActive());
    ASSERT_NE(device.getWaveOut(), nullptr);
    int channel = -1;
    EXPECT_EQ(wince::captureWaveOut(device.getWaveOut(), 6000), 0u);  // nothing sounds: nothing queued
    EXPECT_EQ(device.playSample(&sample, 1712, 10, &channel, 0), 0);
    // A buffer of silence, then the effect's 3000 frames in two buffers; then the output sleeps.
    EXPECT_EQ(wince::captureWaveOut(device.getWaveOut(), 6000), 6000u);
    EXPECT_EQ(wince::captureWaveOut(device.getWaveOut(), 6000), 0u);
    EXPECT_EQ(device.setActive(0), 0);
    EXPECT_EQ(device.getWaveOut(), nullptr);
    wav = readFileBytes(path);
    EXPECT_EQ(device.setActive(1), 0);  // and again
  }
  ASSERT_GE(wav.size(), 44u + 6000 * 4);
  const auto [left, right] = loudness(wav);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);  // pan 8: both sides
}

TEST_F(CaptureBackend, WithoutAWaveDeviceNothingIsQueued) {
  wince::setWaveOutDeviceCount(0);
  AuWin32AudioDevice device;
  device.open();
  EXPECT_EQ(device.setActive(1), -1);
  EXPECT_FALSE(device.isActive());
  EXPECT_EQ(device.getWaveOut(), nullptr);
}

class SampleResources : public QZSoundResourceSource {
 public:
  bool getResource(uint32_t type, uint16_t id, QZSoundResource& out) override {
    auto it = items.find({type, id});
    if (it == items.end()) return false;
    out.data = it->second.data();
    out.size = static_cast<uint32_t>(it->second.size());
    out.handle = &it->second;
    return true;
  }
  void releaseResource(QZSoundResource&) override {}
  std::map<std::pair<uint32_t, uint16_t>, std::vector<uint8_t>> items;
};

class Layer : public CaptureBackend {
 protected:
  void SetUp() override {
    CaptureBackend::SetUp();
    resources.items[{kQZTypeWAVE, 4000}] = squareWave(2000);
    resources.items[{kQZTypeAPCM, 4031}] = std::vector<uint8_t>(500, 0x17);
    QZSetSoundResourceSource(&resources);
    QZGetSystemPreferences() = QZSystemPreferences{};
  }
  void TearDown() override {
    _UnloadSampleResources();
    QZSetSoundResourceSource(nullptr);
    QZSetAudioDeviceKind(false, false);
    CaptureBackend::TearDown();
  }
  SampleResources resources;
};

TEST_F(Layer, StartLoadsTheSamplesAndSetsFirstVolumes) {
  QZSetAudioDeviceKind(false, true);
  ASSERT_EQ(QZStartAudio(), 0);
  EXPECT_EQ(QZGetSystemPreferences().effectsVolume, 256);
  EXPECT_TRUE(QZGetSystemPreferences().volumesSet);
  EXPECT_EQ(QZGetAudioDevice()->getVolume(), 32);
  EXPECT_TRUE(QZGetAudioDevice()->mixer().isStereo());
  EXPECT_NE(QZGetSample(4000), nullptr);
  EXPECT_NE(QZGetSample(4031), nullptr);
  EXPECT_EQ(QZGetSample(4001), nullptr);
  int channel = -2;
  for (uint16_t id : {3999, 4001, 4032}) EXPECT_EQ(QZPlaySound(id, 5, &channel, 0), -1) << id;
  EXPECT_EQ(QZPlaySound(4031, 5, &channel, 0), 0);  // decoded on the first play
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(QZGetSample(4031)->getRecord()->kind, kQZSamplePCM);
  EXPECT_EQ(QZSetChannelPan(-1, 3), -18);
  EXPECT_EQ(QZSetChannelPan(channel, 3), 0);
  EXPECT_EQ(QZGetChannelVoice(channel)->pan, 3);
  EXPECT_EQ(QZSetChannelVolume(channel, 128), 0);
  EXPECT_EQ(QZGetChannelVoice(channel)->volume, 16);
  EXPECT_EQ(QZPlaySoundEntry({static_cast<uint16_t>(4000 | 0x2000), 5}), 0);
  EXPECT_EQ(QZGetChannelVoice(1)->isSilent(), false);
  QZSetSoundMode(1);
  EXPECT_EQ(QZGetAudibleSoundEffectVolume(), 0);
  // A new graphics mode or language drops the samples (their voices first)
  // and loads them again.
  CQZResourceManager& manager = CQZResourceManager::instance();
  manager.setModeAndLanguage(manager.graphicsMode(), manager.language());
  EXPECT_TRUE(QZGetChannelVoice(0)->isSilent());
  EXPECT_NE(QZGetSample(4000), nullptr);
}

TEST_F(Layer, SmartphonePlaysMonoAndStartsWithoutADevice) {
  QZSetAudioDeviceKind(true, false);
  wince::setWaveOutDeviceCount(0);
  EXPECT_EQ(QZStartAudio(), 0);
  EXPECT_FALSE(QZGetAudioDevice()->mixer().isStereo());
  EXPECT_EQ(QZGetAudioDevice()->getVolume(), 64);
}

TEST_F(Layer, SongsLoadFromTheFoldersAndPlay) {
  songtest::S3M m;
  m.samples = {songtest::Sample{}};
  m.samples[0].data = songtest::sine(1900, 100, false, true);
  m.samples[0].loop = true;
  m.samples[0].loopEnd = 1900;
  m.channelSettings[0] = 0;
  songtest::Cell c;
  c.note = 0x40;
  c.instrument = 1;
  m.patterns[0][{0, 0}] = c;
  ASSERT_TRUE(songtest::installSong(scratchPath("device"), "tune.s3m", m.bytes()));

  ASSERT_EQ(QZStartAudio(), 0);
  QZSetSongFolder(u"\\missing");
  AuScreamTrackerSong song;
  ASSERT_EQ(QZLoadS3MSong(&song, u"tune.s3m"), 0);  // falls back to the install folder
  EXPECT_EQ(QZLoadS3MSong(&song, u"none.s3m"), -1);
  ASSERT_EQ(QZLoadS3MSong(&song, u"tune.s3m"), 0);
  ASSERT_EQ(QZPlaySong(&song), 0);
  EXPECT_TRUE(QZIsSongLoaded());
  EXPECT_EQ(QZGetSongPlayer()->getVolume(), 64);
  QZSetMusicMute(true);
  EXPECT_EQ(QZGetSongPlayer()->getVolume(), 0);
  EXPECT_EQ(QZGetEffectiveMusicVolume(), 0);
  QZSetMusicMute(false);
  EXPECT_EQ(QZGetSongPlayer()->getVolume(), 64);
  wince::captureWaveOut(QZGetAudioDevice()->getWaveOut(), 8000);
  QZPlaySong(nullptr);
  // What was queued plays out; then, with nothing sounding, the output sleeps.
  EXPECT_EQ(wince::captureWaveOut(QZGetAudioDevice()->getWaveOut(), 8000), 2u * AuWin32AudioDevice::kBufferFrames);
  EXPECT_EQ(wince::captureWaveOut(QZGetAudioDevice()->getWaveOut(), 8000), 0u);
  QZSetSongFolder(u"");
  _UnloadSampleResources();
  const auto [left, right] = loudness(readFileBytes(path));
  EXPECT_GT(left, 0);
  EXPECT_EQ(right, 0);  // a left channel
}

TEST_F(Layer, OutputRunsThroughASongsRests) {
  // A short note on the first row of 64: the song is silent most of the
  // time, and the output runs on while it plays.
  songtest::S3M m;
  m.samples = {songtest::Sample{}};
  m.samples[0].data = songtest::sine(100, 5, false, true);
  m.channelSettings[0] = 0;
  songtest::Cell c;
  c.note = 0x40;
  c.instrument = 1;
  m.patterns[0][{0, 0}] = c;
  const std::vector<uint8_t> bytes = m.bytes();
  ASSERT_EQ(QZStartAudio(), 0);
  AuScreamTrackerSong song;
  ASSERT_EQ(song.loadImage(bytes), 0);
  ASSERT_EQ(QZPlaySong(&song), 0);
  EXPECT_EQ(wince::captureWaveOut(QZGetAudioDevice()->getWaveOut(), 40000), 40000u);
  QZPlaySong(nullptr);
}

// A song of one channel that climbs a scale, a note a row at `speed` ticks a
// row, on a looping sine of `length` bytes and `cycles` periods.
std::vector<uint8_t> scaleSong(uint8_t speed, size_t length, double cycles) {
  songtest::S3M m;
  m.speed = speed;
  m.samples = {songtest::Sample{}};
  m.samples[0].data = songtest::sine(length, cycles, false, true);
  m.samples[0].loop = true;
  m.samples[0].loopEnd = static_cast<uint32_t>(length);
  for (int row = 0; row < 64; ++row) {
    songtest::Cell c;
    c.note = 0x40 + row % 12;
    c.instrument = 1;
    m.patterns[0][{row, 0}] = c;
  }
  return m.bytes();
}

// The frames of a captured 16-bit WAV from frame `first` on (stereo: two
// values a frame).
std::vector<int16_t> capturedFrames(const std::string& path, size_t first, size_t count, int channels) {
  const std::vector<uint8_t> wav = readFileBytes(path);
  std::vector<int16_t> out;
  for (size_t i = 0; i < count * channels; ++i) {
    const size_t at = 44 + (first * channels + i) * 2;
    if (at + 1 >= wav.size()) break;
    out.push_back(static_cast<int16_t>(wav[at] | (wav[at + 1] << 8)));
  }
  return out;
}

// Captures until the output has nothing queued; returns the frames taken.
size_t captureUntilAsleep(HWAVEOUT hwo) {
  size_t total = 0;
  for (int i = 0; i < 100; ++i) {
    const DWORD taken = wince::captureWaveOut(hwo, AuWin32AudioDevice::kBufferFrames);
    if (taken == 0) return total;
    total += taken;
  }
  return total;  // never asleep
}

// Frames `first` on of a song played without a break at `volume`, as the
// output would have mixed it.
std::vector<int16_t> unbrokenSong(const std::vector<uint8_t>& bytes, int volume, int channels, size_t first,
                                  size_t count) {
  AuScreamTrackerSong same;
  EXPECT_EQ(same.loadImage(bytes), 0);
  AuMultichannelAudioDevice unbroken;
  unbroken.open();
  unbroken.setStereo(channels == 2);
  std::unique_ptr<AuSongPlayer> player = same.makePlayer();
  player->setVolume(volume);
  player->attachSong(&same);
  player->setFirstVoice(4);
  player->attachDevice(&unbroken);
  std::vector<int16_t> out((first + count) * channels);
  unbroken.mixer().render(out.data(), static_cast<int32_t>(first + count));
  player->attachDevice(nullptr);
  return std::vector<int16_t>(out.begin() + static_cast<std::ptrdiff_t>(first * channels), out.end());
}

bool silent(const std::vector<int16_t>& v) {
  return std::all_of(v.begin(), v.end(), [](int16_t x) { return x == 0; });
}

// The sound layer on the virtual clock with a song of a climbing scale.
class MutedSong : public Layer {
 protected:
  void SetUp() override {
    Layer::SetUp();
    wince::useVirtualClock(0);
    ASSERT_EQ(QZStartAudio(), 0);
    AuWin32AudioDevice& device = *QZGetAudioDevice();
    channels = device.mixer().isStereo() ? 2 : 1;
    rate = device.mixer().getRate();
    ASSERT_EQ(song.loadImage(bytes), 0);
    ASSERT_EQ(QZPlaySong(&song), 0);
    volume = QZGetSongPlayer()->getVolume();
  }
  void TearDown() override {
    QZPlaySong(nullptr);
    Layer::TearDown();
    wince::useRealClock();
  }
  // The song played on without a break, at the same volume.
  std::vector<int16_t> unbrokenFrames(size_t first, size_t count) const {
    return unbrokenSong(bytes, volume, channels, first, count);
  }
  // Music switched on with `captured` frames taken and the song at
  // `songFrames`: a buffer of silence while the output wakes, then the song
  // where it would have been.
  void expectTheSongWhenSwitchedOn(HWAVEOUT hwo, size_t captured, size_t songFrames) {
    QZSetMusicMute(false);
    ASSERT_EQ(wince::captureWaveOut(hwo, kBuffer), kBuffer);
    EXPECT_TRUE(silent(capturedFrames(path, captured, kBuffer, channels)));
    ASSERT_EQ(wince::captureWaveOut(hwo, 8000), 8000u);
    const std::vector<int16_t> heard = capturedFrames(path, captured + kBuffer, 8000, channels);
    EXPECT_FALSE(silent(heard));
    EXPECT_EQ(heard, unbrokenFrames(songFrames + kBuffer, 8000));
  }
  static constexpr size_t kBuffer = AuWin32AudioDevice::kBufferFrames;
  const std::vector<uint8_t> bytes = scaleSong(2, 1000, 7);
  AuScreamTrackerSong song;
  int channels = 0;
  int rate = 0;
  int volume = 0;
};

// A song switched off leaves nothing to be heard, so the output sleeps; the
// song goes on by the clock meanwhile, and what plays when the music is
// switched on again (after an effect during the silence, too) is the song
// where it would have been had it played on at volume 0: the same samples as
// the song played without a break.
TEST_F(MutedSong, AMutedSongSleepsTheOutputAndComesBackWhereItWouldHaveBeen) {
  const HWAVEOUT hwo = QZGetAudioDevice()->getWaveOut();
  // A buffer of silence while the output wakes, then the song.
  ASSERT_EQ(wince::captureWaveOut(hwo, kBuffer), kBuffer);
  ASSERT_EQ(wince::captureWaveOut(hwo, 8000), 8000u);
  EXPECT_EQ(capturedFrames(path, kBuffer, 8000, channels), unbrokenFrames(0, 8000));
  size_t captured = kBuffer + 8000;
  size_t songFrames = 8000;  // where the song is at the end of what was captured

  QZSetMusicMute(true);
  const size_t playedOut = captureUntilAsleep(hwo);  // what was mixed before: then nothing
  EXPECT_LE(playedOut, 2 * kBuffer);
  EXPECT_EQ(wince::captureWaveOut(hwo, kBuffer), 0u);
  captured += playedOut;
  songFrames += playedOut;

  // Two seconds later an effect: the song goes on through its buffer of
  // silence and under the effect, still unheard.
  wince::advanceClock(2000);
  songFrames += 2000 * rate / 1000;
  int channel = -1;
  ASSERT_EQ(QZPlaySound(4000, 5, &channel, 0), 0);
  ASSERT_EQ(channel, 0);
  const size_t effect = captureUntilAsleep(hwo);
  EXPECT_GT(effect, kBuffer);
  EXPECT_FALSE(silent(capturedFrames(path, captured + kBuffer, effect - kBuffer, channels)));
  captured += effect;
  songFrames += effect;

  wince::advanceClock(61000);  // past the watchdog's look at a muted song
  songFrames += 61000 * rate / 1000;
  expectTheSongWhenSwitchedOn(hwo, captured, songFrames);
}

// An output stopped while a muted song goes on takes the song on to the
// stop first: started again and the music switched on, the song plays from
// where the stop found it, not from the watchdog's last look.
TEST_F(MutedSong, AnOutputStoppedWhileASongIsMutedTakesTheSongOnToTheStop) {
  AuWin32AudioDevice& device = *QZGetAudioDevice();
  // A buffer of silence while the output wakes, then the song, unheard.
  ASSERT_EQ(wince::captureWaveOut(device.getWaveOut(), kBuffer), kBuffer);
  QZSetMusicMute(true);
  size_t songFrames = captureUntilAsleep(device.getWaveOut());  // where the song is
  // Less than the watchdog's wait: only the stop takes the song on.
  wince::advanceClock(AuWin32AudioDevice::kCatchUpMs / 2);
  songFrames += static_cast<size_t>(AuWin32AudioDevice::kCatchUpMs / 2) * rate / 1000;
  ASSERT_EQ(device.setActive(0), 0);
  wince::advanceClock(5000);  // stopped: the song waits
  ASSERT_EQ(device.setActive(1), 0);
  const HWAVEOUT hwo = device.getWaveOut();
  size_t captured = captureUntilAsleep(hwo);  // what the start mixed, unheard
  songFrames += captured;

  expectTheSongWhenSwitchedOn(hwo, captured, songFrames);
}

TEST_F(Layer, SongsSwapWhileTheAudioThreadPlaysThem) {
  // The audio thread renders (and ticks the player) while this thread swaps
  // and deletes songs: each song goes only after it has been detached.
  const std::vector<uint8_t> bytes = scaleSong(1, 500, 10);
  ASSERT_EQ(QZStartAudio(), 0);
  const HWAVEOUT hwo = QZGetAudioDevice()->getWaveOut();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop) wince::captureWaveOut(hwo, 50000);
  });
  for (int i = 0; i < 3000; ++i) {
    auto song = std::make_unique<AuScreamTrackerSong>();
    ASSERT_EQ(song->loadImage(bytes), 0);
    QZPlaySong(song.get());
    QZSetMusicVolume(i % 256);
    QZPlaySong(nullptr);
  }
  stop = true;
  audio.join();
}

}  // namespace
