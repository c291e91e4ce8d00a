#include "qz_audio_waveout.h"

#include <algorithm>

#include "wince/clock.h"

AuWin32AudioDevice::~AuWin32AudioDevice() {
  setActive(0);
  m_mixer.release();
}

int AuWin32AudioDevice::close() { return setActive(0); }

void CALLBACK AuWin32AudioDevice::outputCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR,
                                                 DWORD_PTR) {
  if (message != WOM_DONE) return;
  auto* device = reinterpret_cast<AuWin32AudioDevice*>(instance);
  device->fillBuffer(device->m_headers[0]);
  device->fillBuffer(device->m_headers[1]);
}

int AuWin32AudioDevice::fillBuffer(WAVEHDR& header) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  ++m_callbacks;
  if (!reclaim(header) || !m_active) return 0;
  // With nothing to be heard the buffer stays back: the output and its
  // threads sleep until a sound starts. Once the other buffer is back too,
  // nothing plays: from then the time slept counts.
  if (isQuiet()) {
    m_asleep = true;
    if (!m_starved && !(m_headers[0].dwFlags & WHDR_PREPARED) && !(m_headers[1].dwFlags & WHDR_PREPARED)) {
      m_starved = true;
      m_starvedAtMs = wince::clockNowMs();
      m_framesSlept = 0;
    }
    return 0;
  }
  m_asleep = false;
  m_starved = false;
  const int frameBytes = m_mixer.isStereo() ? 4 : 2;
  m_mixer.render(reinterpret_cast<int16_t*>(header.lpData), static_cast<int32_t>(header.dwBufferLength / frameBytes));
  return queue(header);
}

bool AuWin32AudioDevice::reclaim(WAVEHDR& header) {
  if (header.dwFlags & WHDR_DONE) {
    waveOutUnprepareHeader(m_waveOut, &header, sizeof header);
    header.dwFlags = 0;
  }
  return !(header.dwFlags & WHDR_PREPARED);
}

int AuWin32AudioDevice::queue(WAVEHDR& header) {
  if (waveOutPrepareHeader(m_waveOut, &header, sizeof header) != MMSYSERR_NOERROR) return 0;
  return waveOutWrite(m_waveOut, &header, sizeof header) == MMSYSERR_NOERROR ? 1 : 0;
}

void AuWin32AudioDevice::catchUp() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_active || !m_starved) return;
  const int64_t due = static_cast<int64_t>((wince::clockNowMs() - m_starvedAtMs) * m_mixer.getRate() / 1000);
  m_mixer.skip(due - m_framesSlept);
  m_framesSlept = due;
}

// One buffer of silence goes out and the mix follows on its return, as it
// would behind the buffer that plays when the output runs: the sound is mixed
// no sooner, so what the caller sets on its channel next is heard. A song
// that went on while the output slept goes on through that buffer too.
void AuWin32AudioDevice::wake(bool songGoesOn) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_active || !m_asleep) return;
  if (songGoesOn) {
    catchUp();
    m_mixer.skip(kBufferFrames);
  }
  for (WAVEHDR& header : m_headers) {
    if (!reclaim(header)) continue;
    std::fill_n(header.lpData, header.dwBufferLength, 0);
    queue(header);
    break;
  }
  m_asleep = false;
  m_starved = false;
  if (m_watchWake) SetEvent(m_watchWake);
}

// The watchdog of an output asleep looks again: it moves a muted song on
// from time to time.
void AuWin32AudioDevice::songChanged(AuSongState before) {
  AuMultichannelAudioDevice::songChanged(before);
  if (m_asleep && m_watchWake) SetEvent(m_watchWake);
}

int AuWin32AudioDevice::setActive(int on) {
  if (on) {
    if (m_active) return 0;
    const WORD channels = m_mixer.isStereo() ? 2 : 1;
    const WORD align = static_cast<WORD>(channels * 2);
    const DWORD rate = m_mixer.getRate();
    const WAVEFORMATEX format = {WAVE_FORMAT_PCM, channels, rate, rate * align, align, 16, 0};
    const UINT devices = waveOutGetNumDevs();
    for (UINT i = 0; i < devices && !m_waveOut; ++i) {
      HWAVEOUT hwo = nullptr;
      if (waveOutOpen(&hwo, i, &format, reinterpret_cast<DWORD_PTR>(&outputCallback),
                      reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) == MMSYSERR_NOERROR) {
        m_waveOut = hwo;
      }
    }
    // Without a wave device nothing is queued.
    if (!m_waveOut) return -1;
    for (int i = 0; i < 2; ++i) {
      m_buffers[i].assign(static_cast<size_t>(kBufferFrames) * align, 0);
      m_headers[i] = WAVEHDR{};
      m_headers[i].lpData = m_buffers[i].data();
      m_headers[i].dwBufferLength = static_cast<DWORD>(m_buffers[i].size());
    }
    m_active = true;
    m_starved = false;
    fillBuffer(m_headers[0]);
    fillBuffer(m_headers[1]);
    startWatchdog();
    return 0;
  }
  catchUp();  // a muted song went on until now
  m_active = false;
  stopWatchdog();
  if (m_waveOut) {
    // Every buffer comes back through the callback before the reset returns,
    // so nothing calls back once the output is closed.
    waveOutReset(m_waveOut);
    for (WAVEHDR& h : m_headers) waveOutUnprepareHeader(m_waveOut, &h, sizeof h);
    waveOutClose(m_waveOut);
    m_waveOut = nullptr;
    for (int i = 0; i < 2; ++i) {
      m_headers[i] = WAVEHDR{};
      m_buffers[i] = {};
    }
  }
  return 0;
}

// Looks every 500 ms while sound plays; while the output sleeps, it sleeps
// too, until a sound starts or the output stops, waking only every
// kCatchUpMs to move a muted song on.
DWORD WINAPI AuWin32AudioDevice::watchdog(LPVOID parameter) {
  auto* device = static_cast<AuWin32AudioDevice*>(parameter);
  for (;;) {
    const uint32_t seen = device->m_callbacks;
    const bool asleep = device->m_asleep;
    const DWORD wait = !asleep ? 500 : device->isSongMuted() ? kCatchUpMs : INFINITE;
    if (WaitForSingleObject(device->m_watchWake, wait) != WAIT_TIMEOUT) {
      if (!device->m_active) return 0;
      continue;
    }
    if (asleep) {
      device->catchUp();
    } else if (seen == device->m_callbacks && device->m_active) {
      waveOutPause(device->m_waveOut);
      waveOutRestart(device->m_waveOut);
    }
  }
}

void AuWin32AudioDevice::startWatchdog() {
  m_watchWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_watchdog = m_watchWake ? CreateThread(nullptr, 0, &watchdog, this, 0, nullptr) : nullptr;
}

void AuWin32AudioDevice::stopWatchdog() {
  if (m_watchdog) {
    SetEvent(m_watchWake);
    WaitForSingleObject(m_watchdog, INFINITE);
    CloseHandle(m_watchdog);
    m_watchdog = nullptr;
  }
  if (m_watchWake) CloseHandle(m_watchWake);
  m_watchWake = nullptr;
}
