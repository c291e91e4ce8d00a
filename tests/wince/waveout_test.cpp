/*
 * Drives the waveOut API over three back ends: a capture device that writes what plays to a WAV
 * file, a silent device that consumes buffers on its own thread, and SDL audio. For each test the
 * fixture opens a 22050 Hz 16-bit stereo stream on the capture back end, with record logging every
 * callback into a WaveLog. queue prepares and writes a header, captureWaveOut pulls frames through
 * the device and returns how many played, and captured reads the file back. Capture checks read
 * the log as soon as captureWaveOut returns. The real-time tests instead wait on the log's
 * condition variable or poll until the device thread acts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../common/wait_until.h"
#include "wince/audio.h"
#include "wince/host/audio.h"
#include "wince/host/clock.h"
#include "test_scratch.h"

namespace {

// Written by the device's callback thread. Entries are appended under lock, and changed is
// signalled after each one.
struct WaveLog {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<UINT> messages;
  std::vector<LPWAVEHDR> done;
  std::vector<DWORD> flagsAtDone;
  std::thread::id thread;
  HWAVEOUT refillOn = nullptr;  // when set, WOM_DONE rewrites the header
  // How many more WOM_DONEs will put their buffer back into the queue.
  int refills = 0;
};

// While refills remain, a WOM_DONE unprepares, prepares and writes the same header again before
// logging, returning the buffer to the queue. Each message is then appended and waiters are woken.
// flagsAtDone keeps the header's flags as they are at that point.
void CALLBACK record(HWAVEOUT hwo, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR) {
  WaveLog& log = *reinterpret_cast<WaveLog*>(instance);
  auto* header = reinterpret_cast<LPWAVEHDR>(p1);
  if (msg == WOM_DONE && log.refillOn && log.refills > 0) {
    --log.refills;
    EXPECT_EQ(waveOutUnprepareHeader(hwo, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutPrepareHeader(hwo, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(hwo, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  std::lock_guard<std::mutex> guard(log.lock);
  log.messages.push_back(msg);
  if (msg == WOM_DONE) {
    log.done.push_back(header);
    log.flagsAtDone.push_back(header->dwFlags);
    log.thread = std::this_thread::get_id();
  }
  log.changed.notify_all();
}

// 16-bit stereo is 4 bytes per frame, so the byte rate is four times the sample rate.
WAVEFORMATEX stereo16(DWORD rate = 22050) {
  return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
}

class WaveOut : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test writes its own capture file, named after the test.
    path = testTmp().string() + "/capture-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    wince::selectWaveOutBackend(wince::WaveOutBackend::Capture, path);
    const WAVEFORMATEX f = stereo16();
    ASSERT_EQ(waveOutOpen(&hwo, 0, &f, reinterpret_cast<DWORD_PTR>(&record), reinterpret_cast<DWORD_PTR>(&log),
                          CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // Two 400-byte buffers of 100 frames each, filled with 1 and 2, so the file shows which buffer
    // each byte came from.
    for (int i = 0; i < 2; ++i) {
      data[i].assign(400, static_cast<char>(i + 1));
      headers[i] = WAVEHDR{};
      headers[i].lpData = data[i].data();
      headers[i].dwBufferLength = 400;
    }
  }
  void TearDown() override {
    // A test that closes the stream itself sets hwo to null. Otherwise reset returns any queued
    // buffer before the close.
    if (hwo) {
      waveOutReset(hwo);
      EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
    }
    wince::selectWaveOutBackend(wince::WaveOutBackend::Automatic);
    // Volume belongs to the device and outlives the stream, so it is reset to full for the next
    // test.
    waveOutSetVolume(nullptr, 0xFFFFFFFF);
  }
  void queue(int i) {
    ASSERT_EQ(waveOutPrepareHeader(hwo, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(hwo, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  std::vector<uint8_t> captured() {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string path;
  WaveLog log;
  HWAVEOUT hwo = nullptr;
  std::vector<char> data[2];
  WAVEHDR headers[2];
};

TEST_F(WaveOut, BuffersPlayInOrderAndComeBackDone) {
  queue(0);
  queue(1);
  EXPECT_EQ(headers[0].dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_INQUEUE);
  // While queued, a header cannot be unprepared and the stream cannot be closed.
  EXPECT_EQ(waveOutUnprepareHeader(hwo, &headers[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutClose(hwo), WAVERR_STILLPLAYING);
  EXPECT_STREQ(wince::waveOutBackendName(hwo), "capture");
  EXPECT_EQ(wince::waveOutBackendName(nullptr), nullptr);
  EXPECT_EQ(wince::captureWaveOut(hwo, 150), 150u);  // the first buffer and half the second
  // Only the first header has come back, flagged done and prepared with INQUEUE cleared. It came
  // from the device's thread, not this one.
  ASSERT_EQ(log.done.size(), 1u);
  EXPECT_EQ(log.done[0], &headers[0]);
  EXPECT_EQ(log.flagsAtDone[0], WHDR_DONE | WHDR_PREPARED);
  EXPECT_NE(log.thread, std::this_thread::get_id());
  EXPECT_EQ(wince::captureWaveOut(hwo, 100), 50u);  // the queue runs dry
  ASSERT_EQ(log.done.size(), 2u);
  EXPECT_EQ(log.done[1], &headers[1]);
  // Once both buffers are done, unprepare and close succeed. hwo is cleared so TearDown does not
  // close it again.
  EXPECT_EQ(waveOutUnprepareHeader(hwo, &headers[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  hwo = nullptr;
  EXPECT_EQ(log.messages.front(), static_cast<UINT>(WOM_OPEN));
  EXPECT_EQ(log.messages.back(), static_cast<UINT>(WOM_CLOSE));
  const std::vector<uint8_t> wav = captured();
  // A 44-byte header plus the 800 bytes played. Bytes 40 and 41 are the low half of the
  // little-endian data size, and each buffer's first data byte shows buffer 0 then buffer 1.
  ASSERT_EQ(wav.size(), 44u + 800);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(wav[40] | (wav[41] << 8), 800);
  EXPECT_EQ(wav[44], 1);
  EXPECT_EQ(wav[44 + 400], 2);
}

TEST_F(WaveOut, CallbackMayRequeueItsBuffer) {
  log.refillOn = hwo;
  log.refills = 3;
  queue(0);
  // The callback requeues the buffer three times, so its 100 frames play four times: 400 frames,
  // four WOM_DONEs and 1600 bytes.
  EXPECT_EQ(wince::captureWaveOut(hwo, 1000), 400u);
  EXPECT_EQ(log.done.size(), 4u);
  EXPECT_EQ(captured().size(), 44u + 1600);
}

// A long capture goes through the device in steps; every byte of every
// buffer lands in the file once, in order, however the buffers straddle them.
TEST_F(WaveOut, LongCaptureHoldsEveryBufferExactly) {
  constexpr size_t kBytes = 50000;  // not a divisor of the device's step
  for (int i = 0; i < 2; ++i) {
    data[i].resize(kBytes);
    // The pattern differs between the two buffers and does not repeat every 256 bytes, so a byte
    // written twice, skipped or taken from the wrong buffer shows in the comparison.
    for (size_t j = 0; j < kBytes; ++j) data[i][j] = static_cast<char>(j * (i + 3) + j / 256);
    headers[i].lpData = data[i].data();
    headers[i].dwBufferLength = kBytes;
  }
  log.refillOn = hwo;
  // Two queued buffers plus six refills make eight plays. Each WOM_DONE requeues the buffer just
  // finished, so plays alternate 0, 1, 0, 1 and buffer b is compared with data[b % 2]. 8 × 50000
  // bytes is 100000 frames.
  log.refills = 6;
  queue(0);
  queue(1);
  EXPECT_EQ(wince::captureWaveOut(hwo, 1000000), 8 * kBytes / 4);
  ASSERT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  hwo = nullptr;
  const std::vector<uint8_t> wav = captured();
  ASSERT_EQ(wav.size(), 44 + 8 * kBytes);
  for (size_t b = 0; b < 8; ++b) {
    EXPECT_EQ(std::memcmp(wav.data() + 44 + b * kBytes, data[b % 2].data(), kBytes), 0) << "buffer " << b;
  }
}

TEST_F(WaveOut, ResetReturnsEveryQueuedBufferBeforeReturning) {
  queue(0);
  queue(1);
  // Both buffers come back through the callback before the call returns. Nothing is queued
  // afterwards, so a capture plays 0 frames.
  EXPECT_EQ(waveOutReset(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(log.done.size(), 2u);
  EXPECT_TRUE(headers[1].dwFlags & WHDR_DONE);
  EXPECT_FALSE(headers[1].dwFlags & WHDR_INQUEUE);
  EXPECT_EQ(wince::captureWaveOut(hwo, 100), 0u);
}

TEST_F(WaveOut, PauseHoldsTheQueue) {
  queue(0);
  EXPECT_EQ(waveOutPause(hwo), MMSYSERR_NOERROR);
  // While paused, a capture plays nothing and the buffer stays queued; after restart it plays.
  EXPECT_EQ(wince::captureWaveOut(hwo, 100), 0u);
  EXPECT_EQ(waveOutRestart(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(wince::captureWaveOut(hwo, 100), 100u);
}

TEST_F(WaveOut, RefusesBadCalls) {
  WAVEHDR loose{};
  loose.lpData = data[0].data();
  loose.dwBufferLength = 4;
  EXPECT_EQ(waveOutWrite(hwo, &loose, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
  // The size argument must be sizeof(WAVEHDR), so 4 is refused.
  EXPECT_EQ(waveOutPrepareHeader(hwo, &loose, 4), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutWrite(nullptr, &loose, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
  HWAVEOUT other = nullptr;
  WAVEFORMATEX bad = stereo16();
  // A 3-byte block does not match two channels of 16 bits, so the format is refused.
  bad.nBlockAlign = 3;
  EXPECT_EQ(waveOutOpen(&other, 0, &bad, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
  const WAVEFORMATEX good = stereo16();
  EXPECT_EQ(waveOutOpen(&other, 5, &good, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  // With no devices, device 0 cannot be opened and the mapper reports no driver. The count goes
  // back to 1 for other tests.
  wince::setWaveOutDeviceCount(0);
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  EXPECT_NE(waveOutOpen(&other, 0, &good, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutOpen(&other, WAVE_MAPPER, &good, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
  wince::setWaveOutDeviceCount(1);
}

TEST_F(WaveOut, VolumeIsOneForTheDevice) {
  DWORD v = 0;
  // Volume is one value per device, with the low word for left and the high word for right. A
  // stream handle reads and writes its device's value. The value survives the device count going
  // to 0 and back.
  ASSERT_EQ(waveOutGetVolume(nullptr, &v), MMSYSERR_NOERROR);
  EXPECT_EQ(v, 0xFFFFFFFFu);  // full at start
  ASSERT_EQ(waveOutSetVolume(nullptr, 0x12345678), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetVolume(hwo, &v), MMSYSERR_NOERROR);  // a stream reads its device's
  EXPECT_EQ(v, 0x12345678u);
  ASSERT_EQ(waveOutSetVolume(hwo, 0x00FF0000), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetVolume(nullptr, &v), MMSYSERR_NOERROR);
  EXPECT_EQ(v, 0x00FF0000u);

  // A handle value that names no open stream is refused for both reading and writing.
  const auto stale = reinterpret_cast<HWAVEOUT>(0x57A0001);
  EXPECT_EQ(waveOutGetVolume(stale, &v), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutSetVolume(stale, 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutGetVolume(nullptr, nullptr), MMSYSERR_INVALPARAM);
  wince::setWaveOutDeviceCount(0);
  EXPECT_EQ(waveOutGetVolume(nullptr, &v), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveOutSetVolume(nullptr, 0), MMSYSERR_BADDEVICEID);
  wince::setWaveOutDeviceCount(1);
  ASSERT_EQ(waveOutGetVolume(nullptr, &v), MMSYSERR_NOERROR);
  EXPECT_EQ(v, 0x00FF0000u);
}

// Reads the 16-bit little-endian sample at index, counting interleaved left and right samples
// after the 44-byte header.
int16_t sampleAt(const std::vector<uint8_t>& wav, size_t index) {
  return static_cast<int16_t>(wav[44 + 2 * index] | (wav[45 + 2 * index] << 8));
}

// What plays is scaled, channel by channel, by the volume at the time it
// plays; the program's own buffer keeps its samples.
TEST_F(WaveOut, CaptureIsScaledByTheVolumeAsItPlays) {
  std::vector<int16_t> pcm;
  // 100 frames of left 20000 and right -20000.
  for (int i = 0; i < 100; ++i) pcm.insert(pcm.end(), {20000, -20000});
  std::memcpy(data[0].data(), pcm.data(), 400);
  queue(0);
  // The first 40 frames play at left 0x8000 and right 0x4000, the other 60 at left 0 and right
  // full.
  ASSERT_EQ(waveOutSetVolume(nullptr, MAKELONG(0x8000, 0x4000)), MMSYSERR_NOERROR);
  EXPECT_EQ(wince::captureWaveOut(hwo, 40), 40u);
  ASSERT_EQ(waveOutSetVolume(nullptr, MAKELONG(0, 0xFFFF)), MMSYSERR_NOERROR);
  EXPECT_EQ(wince::captureWaveOut(hwo, 60), 60u);
  const std::vector<uint8_t> wav = captured();
  ASSERT_EQ(wav.size(), 44u + 400);
  EXPECT_EQ(sampleAt(wav, 0), 10000);  // 20000 * 0x8000 / 0xFFFF
  EXPECT_EQ(sampleAt(wav, 1), -5000);  // -20000 * 0x4000 / 0xFFFF
  // Index 79 is the right sample of frame 39, the last at the first volume. Index 80 is frame 40's
  // left, now silent, and 81 is its right at full level.
  EXPECT_EQ(sampleAt(wav, 79), -5000);
  EXPECT_EQ(sampleAt(wav, 80), 0);
  EXPECT_EQ(sampleAt(wav, 81), -20000);
  // The program's buffer is unchanged; only what is written out is scaled.
  EXPECT_EQ(std::memcmp(data[0].data(), pcm.data(), 400), 0);
}

// An 8-bit mono stream is scaled around its midpoint, by the left level.
TEST_F(WaveOut, MonoEightBitFollowsTheLeftLevel) {
  // The fixture's stereo stream is closed and hwo reused, so TearDown closes the mono stream. No
  // callback is given, so the log stays unused. The capture back end chosen in SetUp still
  // applies.
  ASSERT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  const WAVEFORMATEX mono8{WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
  ASSERT_EQ(waveOutOpen(&hwo, 0, &mono8, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  const char pcm[] = {static_cast<char>(228), 28, static_cast<char>(128), static_cast<char>(255), 0};
  data[0].assign(pcm, pcm + 5);
  headers[0].dwBufferLength = 5;
  queue(0);
  // Left at 0x8000 is about half, and the right level does not affect mono. Each byte moves
  // halfway toward 128, dropping the fraction: 228 → 178, 28 → 78, 128 stays, 255 → 191, 0 → 64.
  ASSERT_EQ(waveOutSetVolume(nullptr, MAKELONG(0x8000, 0)), MMSYSERR_NOERROR);
  EXPECT_EQ(wince::captureWaveOut(hwo, 5), 5u);
  const std::vector<uint8_t> wav = captured();
  ASSERT_EQ(wav.size(), 44u + 5);
  EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()), (std::vector<uint8_t>{178, 78, 128, 191, 64}));
}

// Opens a 22050 Hz stereo stream whose callbacks go to `log`; null when it fails.
HWAVEOUT openLogged(WaveLog& log) {
  // Uses EXPECT because gtest's ASSERT can only return from void functions. A failed open leaves
  // hwo null for the caller to check.
  HWAVEOUT hwo = nullptr;
  const WAVEFORMATEX f = stereo16(22050);
  EXPECT_EQ(waveOutOpen(&hwo, 0, &f, reinterpret_cast<DWORD_PTR>(&record), reinterpret_cast<DWORD_PTR>(&log),
                        CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  return hwo;
}

// Plays one buffer of silence on a real-time back end and waits for its
// WOM_DONE, which must come from another thread.
void playOneBuffer(const char* expectedBackend, DWORD frames) {
  WaveLog log;
  const HWAVEOUT hwo = openLogged(log);
  ASSERT_NE(hwo, nullptr);
  EXPECT_STREQ(wince::waveOutBackendName(hwo), expectedBackend);
  // A value-initialised vector is all zero bytes, which is silence in 16-bit PCM, at 4 bytes per
  // frame.
  std::vector<char> pcm(frames * 4);
  WAVEHDR h{};
  h.lpData = pcm.data();
  h.dwBufferLength = static_cast<DWORD>(pcm.size());
  ASSERT_EQ(waveOutPrepareHeader(hwo, &h, sizeof h), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(hwo, &h, sizeof h), MMSYSERR_NOERROR);
  {
    std::unique_lock<std::mutex> lock(log.lock);
    // The hang guard bounds the wait, so a WOM_DONE that never comes fails the test instead of
    // hanging. The predicate is checked under the log lock.
    ASSERT_TRUE(log.changed.wait_for(lock, test_wait::kHangGuard, [&] { return !log.done.empty(); }));
    EXPECT_NE(log.thread, std::this_thread::get_id());
  }
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
}

TEST(WaveOutRealTime, SilentDeviceConsumesBuffersWithoutASoundCard) {
  wince::selectWaveOutBackend(wince::WaveOutBackend::Silent);
  playOneBuffer("silent", 22);  // one millisecond
  wince::selectWaveOutBackend(wince::WaveOutBackend::Automatic);
}

// The silent device paces itself by the runtime's clock, and with nothing
// queued its thread sleeps without a time-out until a buffer is written.
TEST(WaveOutVirtualTime, SilentDeviceSleepsWhileNothingIsQueued) {
  // Virtual time starts at 1000 ms and moves only when the test advances it.
  wince::useVirtualClock(1000);
  wince::selectWaveOutBackend(wince::WaveOutBackend::Silent);
  WaveLog log;
  const HWAVEOUT hwo = openLogged(log);
  ASSERT_NE(hwo, nullptr);
  EXPECT_TRUE(test_wait::waitUntil([&] { return wince::waveOutAsleep(hwo); }));
  std::vector<char> pcm(2205 * 4);  // 100 ms
  WAVEHDR h{};
  h.lpData = pcm.data();
  h.dwBufferLength = static_cast<DWORD>(pcm.size());
  ASSERT_EQ(waveOutPrepareHeader(hwo, &h, sizeof h), MMSYSERR_NOERROR);
  const uint64_t written = wince::clockNowMs();
  ASSERT_EQ(waveOutWrite(hwo, &h, sizeof h), MMSYSERR_NOERROR);
  // Writing a buffer wakes the device thread at once, before any virtual time passes.
  EXPECT_FALSE(wince::waveOutAsleep(hwo));
  const auto done = [&] {
    std::lock_guard<std::mutex> lock(log.lock);
    return !log.done.empty();
  };
  // Each poll advances virtual time 5 ms. 2205 frames at 22050 Hz are 100 ms, so WOM_DONE comes no
  // earlier than 100 ms after the write.
  EXPECT_TRUE(test_wait::waitUntil(done, [] { wince::advanceClock(5); }));
  EXPECT_GE(wince::clockNowMs() - written, 100u);
  EXPECT_TRUE(test_wait::waitUntil([&] { return wince::waveOutAsleep(hwo); }));
  EXPECT_EQ(waveOutPause(hwo), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(hwo, &h, sizeof h), MMSYSERR_NOERROR);
  // A paused device sleeps even with a buffer queued. The reset then returns that buffer so the
  // close can succeed.
  EXPECT_TRUE(test_wait::waitUntil([&] { return wince::waveOutAsleep(hwo); }));  // paused
  EXPECT_EQ(waveOutReset(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  // Back end and clock are process-wide, so both are restored for later tests.
  wince::selectWaveOutBackend(wince::WaveOutBackend::Automatic);
  wince::useRealClock();
}

TEST(WaveOutRealTime, PlaysThroughSdlAudio) {
  // SDL's dummy driver consumes audio like a sound card would.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable is set before the automatic choice, so the stream opens through SDL, as
  // its back-end name confirms. 2205 frames play 100 ms.
  wince::selectWaveOutBackend(wince::WaveOutBackend::Automatic);
  playOneBuffer("sdl", 2205);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
