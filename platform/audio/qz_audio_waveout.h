// The audio device on the platform's wave output: two buffers of 2000 frames
// refilled from the output callback, and a watchdog that kicks a stalled
// stream. While nothing is heard (nothing sounds, or only a song at volume 0)
// no buffer is queued, so the output's threads sleep; a sound that starts
// queues both again. A muted song goes on meanwhile by the runtime's clock:
// it is moved on by the time the output slept when it wakes or the song
// changes, so that it is where it would have been had it played on.
#pragma once

#include <atomic>
#include <vector>

#include "qz_audio_device.h"
#include "wince/audio.h"
#include "wince/thread.h"

class AuWin32AudioDevice : public AuMultichannelAudioDevice {
 public:
  static constexpr int kBufferFrames = 2000;
  // How often a muted song is moved on while the output sleeps, so that
  // catching up when it wakes stays short (a minute of song is a few ms).
  static constexpr DWORD kCatchUpMs = 60000;

  AuWin32AudioDevice() = default;
  ~AuWin32AudioDevice() override;

  int close() override;
  // 1: opens the first wave device that accepts the mixer's format and queues
  // both buffers; -1 when there is none. 0: stops the output and closes it.
  int setActive(int on) override;
  bool isActive() const { return m_active.load(); }
  HWAVEOUT getWaveOut() const { return m_waveOut; }
  void catchUp() override;

 private:
  void wake(bool songGoesOn) override;
  void songChanged(AuSongState before) override;
  static void CALLBACK outputCallback(HWAVEOUT hwo, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                      DWORD_PTR param2);
  int fillBuffer(WAVEHDR& header);
  // Takes back a buffer that came back; false while it is still queued.
  bool reclaim(WAVEHDR& header);
  int queue(WAVEHDR& header);
  static DWORD WINAPI watchdog(LPVOID device);
  void startWatchdog();
  void stopWatchdog();

  HWAVEOUT m_waveOut = nullptr;
  WAVEHDR m_headers[2] = {};
  std::vector<char> m_buffers[2];
  // Read by the output callback and the watchdog.
  std::atomic<bool> m_active{false};
  std::atomic<uint32_t> m_callbacks{0};
  // No buffer was queued at the last refill: nothing was heard.
  std::atomic<bool> m_asleep{false};
  // Asleep with no buffer queued since this time of the runtime's clock;
  // the frames of that time the mixer has been moved on by already.
  bool m_starved = false;
  uint64_t m_starvedAtMs = 0;
  int64_t m_framesSlept = 0;
  // The watchdog runs on a runtime thread and sleeps on the runtime's clock
  // (its wake event's timed wait), so it keeps virtual time in headless runs.
  // The event, auto-reset, wakes it when a sound starts and when it stops.
  HANDLE m_watchdog = nullptr;
  HANDLE m_watchWake = nullptr;
};
