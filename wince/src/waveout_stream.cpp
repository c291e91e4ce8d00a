/*
 * Holds a stream's written headers in a queue. The sink's thread copies audio from the queue head
 * through take or pull, and a header whose bytes are all copied moves to a finished list. A thread
 * started in the constructor drains that list: it marks each header done and calls the client's
 * callback outside the lock. The finished and delivered counters let reset and waitForCallbacks
 * block until callbacks have run for everything finished so far. The device volume is a
 * process-wide atomic, applied at copy time.
 */
#include "waveout_stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace wince::waveout {

namespace {

// At this level take skips scaling.
constexpr DWORD kFullVolume = 0xFFFFFFFF;

std::atomic<DWORD>& volume() {
  static std::atomic<DWORD> v{kFullVolume};
  return v;
}

// Scales whole samples of `bytes` bytes of audio in place; the channel of a
// sample follows from its position (interleaved, left first).
void scale(uint8_t* data, size_t bytes, const WAVEFORMATEX& f, DWORD level) {
  // The low word is the left gain and the high word the right. A mono stream uses the low word for
  // its only channel.
  const int32_t levels[2] = {static_cast<int32_t>(LOWORD(level)),
                             static_cast<int32_t>(f.nChannels == 2 ? HIWORD(level) : LOWORD(level))};
  const size_t width = f.wBitsPerSample / 8;
  // A trailing partial sample is left unscaled.
  for (size_t i = 0, n = 0; i + width <= bytes; i += width, ++n) {
    const int32_t gain = levels[n % f.nChannels];
    if (width == 1) {
      // 8-bit samples are unsigned around 128. For example, 228 at gain 0x7FFF gives 100 * 32767 /
      // 65535 = 49, written as 177.
      data[i] = static_cast<uint8_t>((data[i] - 128) * gain / 0xFFFF + 128);
    } else {
      const auto s = static_cast<int16_t>(data[i] | (data[i + 1] << 8));
      // A 16-bit sample -20000 at gain 0x8000 gives -20000 * 32768 / 65535 = -10000, truncated
      // toward zero.
      const auto v = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int64_t>(s) * gain / 0xFFFF));
      data[i] = static_cast<uint8_t>(v);
      data[i + 1] = static_cast<uint8_t>(v >> 8);
    }
  }
}

}  // namespace

DWORD deviceVolume() { return volume().load(); }
void setDeviceVolume(DWORD level) { volume().store(level); }

Stream::Stream(HWAVEOUT handle, const WAVEFORMATEX& format, LPWAVECALLBACK callback, DWORD_PTR instance)
    : m_handle(handle), m_format(format), m_callback(callback), m_instance(instance) {
  // m_thread is the last member, so every member the loop uses is already constructed.
  m_thread = std::thread([this] { deliverLoop(); });
}

Stream::~Stream() {
  // The sink goes first, so a sink thread calling pull cannot outlive the members it reads.
  m_sink.reset();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  // close may already have joined the thread.
  if (m_thread.joinable()) m_thread.join();
}

void Stream::notify(UINT message, DWORD_PTR param) {
  if (m_callback) m_callback(m_handle, message, m_instance, param, 0);
}

void Stream::deliverLoop() {
  std::unique_lock<std::mutex> lock(m_lock);
  for (;;) {
    // Finished headers are delivered before a stop is honoured.
    m_wake.wait(lock, [this] { return !m_finished.empty() || m_stopping; });
    if (!m_finished.empty()) {
      deliverFinished(lock);
    } else {
      return;
    }
  }
}

void Stream::deliverFinished(std::unique_lock<std::mutex>& lock) {
  while (!m_finished.empty()) {
    LPWAVEHDR header = m_finished.front();
    m_finished.pop_front();
    // The flags change under the lock before the callback, so the callback may write the header
    // again.
    header->dwFlags = (header->dwFlags | WHDR_DONE) & ~WHDR_INQUEUE;
    // The lock is released around the callback, so the callback can call write, reset or pause
    // without deadlocking on m_lock.
    lock.unlock();
    notify(WOM_DONE, reinterpret_cast<DWORD_PTR>(header));
    lock.lock();
    // The count rises only after the callback returns.
    ++m_deliveredCount;
    m_delivered.notify_all();
  }
}

void Stream::finishHead() {
  m_finished.push_back(m_queue.front());
  m_queue.pop_front();
  m_headOffset = 0;
  ++m_finishedCount;
}

size_t Stream::pull(uint8_t* out, size_t bytes) {
  const size_t copied = take(out, bytes);
  // Silence is 0x80 for unsigned 8-bit audio and 0 for 16-bit.
  std::memset(out + copied, m_format.wBitsPerSample == 8 ? 0x80 : 0, bytes - copied);
  return copied;
}

size_t Stream::take(uint8_t* out, size_t bytes) {
  size_t copied = 0;
  bool finished = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    while (!m_paused && !m_queue.empty()) {
      const LPWAVEHDR head = m_queue.front();
      // A call can span headers. Asking for 4096 bytes with 1000 left in the head copies those
      // 1000, finishes the head and continues with the next header.
      const size_t n = std::min<size_t>(head->dwBufferLength - m_headOffset, bytes - copied);
      std::memcpy(out + copied, head->lpData + m_headOffset, n);
      copied += n;
      m_headOffset += n;
      // The head is only partly copied, so its offset is kept for the next call.
      if (m_headOffset < head->dwBufferLength) break;
      finishHead();
      finished = true;
    }
  }
  const DWORD level = deviceVolume();
  if (level != kFullVolume) scale(out, copied, m_format, level);
  if (finished) m_wake.notify_all();
  return copied;
}

void Stream::waitForCallbacks() {
  std::unique_lock<std::mutex> lock(m_lock);
  // Waiting on the callback thread would block the thread that delivers.
  if (onCallbackThread()) return;
  // Only headers finished before this call are awaited.
  const uint64_t target = m_finishedCount;
  m_delivered.wait(lock, [&] { return m_deliveredCount >= target; });
}

MMRESULT Stream::prepare(LPWAVEHDR header) {
  if (!header || !header->lpData) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(m_lock);
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT Stream::unprepare(LPWAVEHDR header) {
  if (!header) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(m_lock);
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

bool Stream::hasAudio() {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_paused && !m_queue.empty();
}

MMRESULT Stream::write(LPWAVEHDR header) {
  if (!header || !header->lpData) return MMSYSERR_INVALPARAM;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    m_queue.push_back(header);
  }
  if (m_sink) m_sink->audioQueued();
  return MMSYSERR_NOERROR;
}

void Stream::setPaused(bool paused) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_paused = paused;
  }
  if (!paused && m_sink) m_sink->audioQueued();
}

MMRESULT Stream::reset() {
  std::unique_lock<std::mutex> lock(m_lock);
  while (!m_queue.empty()) finishHead();
  // Inside a callback, delivery happens inline, because this thread is the one that delivers.
  if (onCallbackThread()) {
    deliverFinished(lock);
    return MMSYSERR_NOERROR;
  }
  m_wake.notify_all();
  const uint64_t target = m_finishedCount;
  m_delivered.wait(lock, [&] { return m_deliveredCount >= target; });
  return MMSYSERR_NOERROR;
}

MMRESULT Stream::close() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_queue.empty()) return WAVERR_STILLPLAYING;
    // On the callback thread, join would wait on itself.
    if (onCallbackThread()) return MMSYSERR_ERROR;
  }
  m_sink.reset();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
  // WOM_CLOSE comes last, on the caller's thread, after the callback thread has exited.
  notify(WOM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}

}  // namespace wince::waveout
