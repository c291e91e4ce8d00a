/*
 * Mixes up to 32 voices, each reading 8-bit or 16-bit sample data at a 16.16 fixed-point step per
 * output frame, into 16-bit mono or interleaved stereo PCM. render and skip both pass through
 * runTicks, which cuts the frames into stretches between tick callbacks; render then splits each
 * stretch into chunks that fit the 256-entry accumulator, adds every playing voice into it and
 * scales the sum to output, while skip only advances voice positions. A voice goes silent by
 * getting a null position at its end or on an unknown format.
 */
#include "qz_audio_mixer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "base/multi_version.h"

const uint16_t kAuPeriodTable[12] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907};

namespace {

constexpr int64_t kScaleNumerator = 34254848;  // 8363 x 4096

// Unsigned 8-bit is recentred by subtracting 128; 16-bit reads the two little-endian bytes at
// index*2, so index counts samples in every format.
template <int Format>
int32_t fetch(const uint8_t* base, uint64_t index) {
  if constexpr (Format == kAuFormatUnsigned8) {
    return static_cast<int32_t>(base[index]) - 128;
  } else if constexpr (Format == kAuFormatSigned8) {
    return static_cast<int8_t>(base[index]);
  } else {
    const uint8_t* p = base + index * 2;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }
}

// The arithmetic loops are built twice: for processors with AVX2 and for any
// x86-64 (base/multi_version.h). Both give the same integers.

// Adds n fetched samples at `volume` (16-bit samples at volume/256) to a mono
// accumulator, or panned to a stereo one.
BASE_MULTI_VERSION void addMono(int32_t* acc, const int32_t* s, int32_t n, int32_t volume, bool sixteen) {
  // 16-bit samples are divided by 256 to match 8-bit ones: at volume 256, an 8-bit sample of 127
  // adds 32512 and a 16-bit sample of 32767 adds 32767.
  if (sixteen) {
    for (int32_t k = 0; k < n; ++k) acc[k] += volume * s[k] / 256;
  } else {
    for (int32_t k = 0; k < n; ++k) acc[k] += volume * s[k];
  }
}

BASE_MULTI_VERSION void addStereo(int32_t* acc, const int32_t* s, int32_t n, int32_t volume, int32_t left,
                                  int32_t right, bool sixteen) {
  if (sixteen) {
    for (int32_t k = 0; k < n; ++k) {
      const int32_t w = volume * s[k] / 256;
      // The two weights sum to 30/32, so a centred voice (15) adds 15/32 of its level to each
      // side.
      acc[2 * k] += left * w / 32;
      acc[2 * k + 1] += right * w / 32;
    }
  } else {
    for (int32_t k = 0; k < n; ++k) {
      const int32_t w = volume * s[k];
      acc[2 * k] += left * w / 32;
      acc[2 * k + 1] += right * w / 32;
    }
  }
}

// out = clamp((acc x gain) >> shift, -32767, 32767). The accumulator is
// first held to +-bound, past which the result clamps anyway, so that the
// product fits 32 bits (bound x gain is about 32768 << shift).
BASE_MULTI_VERSION void scaleToOutput(int16_t* out, const int32_t* acc, size_t entries, int32_t gain, int shift) {
  // Four voices in mono give gain 192 and shift 6: bound = 2097343/192 + 1 = 10924, and 10924*192
  // >> 6 = 32772, already past the clamp; an accumulator of 10000 gives 30000.
  const int32_t bound = ((32768 << shift) + gain - 1) / gain + 1;
  for (size_t i = 0; i < entries; ++i) {
    const int32_t v = (std::clamp(acc[i], -bound, bound) * gain) >> shift;
    out[i] = static_cast<int16_t>(std::clamp(v, -32767, 32767));
  }
}

// Fetches n samples from position `fixed` on, `step` apart.
template <int Format>
void gather(const uint8_t* base, uint64_t fixed, uint64_t step, int32_t* s, int64_t n) {
  int64_t k = 0;
  for (; k + 4 <= n; k += 4, fixed += 4 * step) {  // four independent positions
    s[k] = fetch<Format>(base, fixed >> 16);
    s[k + 1] = fetch<Format>(base, (fixed + step) >> 16);
    s[k + 2] = fetch<Format>(base, (fixed + 2 * step) >> 16);
    s[k + 3] = fetch<Format>(base, (fixed + 3 * step) >> 16);
  }
  for (; k < n; ++k, fixed += step) s[k] = fetch<Format>(base, fixed >> 16);
}

// Adds one voice to the accumulator, or with Mix false only moves it on as
// far. Positions run in 48.16 fixed point in sample units; each span runs up
// to the sample end without an end test: its samples are fetched first, then
// scaled and added in one pass.
template <int Format, bool Stereo, bool Mix = true>
void mixVoice(AuMixerVoice& v, int32_t* acc, int32_t frames) {
  constexpr uint64_t unit = Format == kAuFormatSigned16 ? 2 : 1;
  constexpr bool sixteen = Format == kAuFormatSigned16;
  // Sample counts, not bytes; a loopStart at or past the end turns the loop off below.
  const uint64_t endS = static_cast<uint64_t>(v.end - v.start) / unit;
  const uint64_t loopS = v.loopStart ? static_cast<uint64_t>(v.loopStart - v.start) / unit : 0;
  // Only the low 16 bits of fraction are kept as the fractional part.
  uint64_t fixed = (static_cast<uint64_t>(v.position - v.start) / unit << 16) | (v.fraction & 0xFFFF);
  const uint64_t step = v.step;
  const int32_t volume = v.volume;
  const int32_t left = v.panHalves;
  const int32_t right = 30 - v.panHalves;
  const uint64_t limit = endS << 16;
  // Filled only when mixing; mix passes at most 256 mono or 128 stereo frames, so n never exceeds
  // this buffer then.
  std::array<int32_t, AuMixer::kChunkEntries> samples;
  int32_t i = 0;
  while (i < frames) {
    if (fixed >= limit) {
      v.position = nullptr;
      return;
    }
    int64_t n = frames - i;
    // n is the number of frames before the position reaches the end, rounded up: at 99.0 of 100
    // samples with step 0x8000, (65536+32767)/32768 = 2 frames read samples 99 and 99, both
    // inside. With step 0 the voice holds its place for all frames.
    if (step != 0) n = std::min<int64_t>(n, static_cast<int64_t>((limit - fixed + step - 1) / step));
    if constexpr (Mix) gather<Format>(v.start, fixed, step, samples.data(), n);
    fixed += static_cast<uint64_t>(n) * step;
    if constexpr (!Mix) {
    } else if constexpr (Stereo) {
      addStereo(acc + 2 * i, samples.data(), static_cast<int32_t>(n), volume, left, right, sixteen);
    } else {
      addMono(acc + i, samples.data(), static_cast<int32_t>(n), volume, sixteen);
    }
    i += static_cast<int32_t>(n);
    // Past the end, a looping voice restarts at loopStart keeping only the fractional part of its
    // position.
    if (fixed >= limit) {
      if (!v.loopStart || loopS >= endS) {
        v.position = nullptr;
        return;
      }
      fixed = (loopS << 16) | (fixed & 0xFFFF);
    }
  }
  // The position is stored back as a byte pointer, start plus sample index times the sample width.
  v.position = v.start + (fixed >> 16) * unit;
  v.fraction = static_cast<uint32_t>(fixed & 0xFFFF);
}

template <bool Stereo, bool Mix = true>
void mixVoiceAnyFormat(AuMixerVoice& v, int32_t* acc, int32_t frames) {
  switch (v.format) {
    case kAuFormatUnsigned8: mixVoice<kAuFormatUnsigned8, Stereo, Mix>(v, acc, frames); break;
    case kAuFormatSigned8: mixVoice<kAuFormatSigned8, Stereo, Mix>(v, acc, frames); break;
    case kAuFormatSigned16: mixVoice<kAuFormatSigned16, Stereo, Mix>(v, acc, frames); break;
    // A voice with an unknown format is silenced instead of mixed.
    default: v.position = nullptr; break;
  }
}

}  // namespace

int32_t auPeriodScale(uint32_t rate) {
  if (rate == 0) return 0;
  // Integer division truncates: 22050 Hz gives 1553.
  return static_cast<int32_t>(kScaleNumerator / rate);
}

void AuMixerVoice::init(const uint8_t* s, const uint8_t* e, const uint8_t* loop, int32_t scale, uint8_t fmt) {
  start = s;
  end = e;
  loopStart = loop;
  periodScale = scale;
  format = fmt;
}

void AuMixerVoice::setPosition(uint32_t offset) {
  // The offset is in bytes; a voice with no data, or an offset at or past the end, goes silent.
  if (!start || offset >= static_cast<uint64_t>(end - start)) {
    position = nullptr;
    return;
  }
  position = start + offset;
}

void AuMixerVoice::setPeriod(int32_t period) {
  const int32_t h = period >> 1;
  // Period 1712, scale 4281 and rate 22050: h = 856, c = 3664536 >> 12 = 894, perRate = 689, step
  // = (15820 << 10) / 689 = 23511, about 0.36 source samples per frame.
  const int64_t c = (static_cast<int64_t>(periodScale) * h) >> 12;
  const int64_t perRate = rate >> 5;
  // With c not positive or a rate below 32 the previous step and halfPeriod stay as they were.
  if (c <= 0 || perRate == 0) return;
  halfPeriod = h;
  step = static_cast<uint32_t>(((14143864 / c) << 10) / perRate);
}

void AuMixerVoice::setPan(int p) { setPanHalves(2 * std::clamp(p, 0, 15)); }

void AuMixerVoice::setPanHalves(int halves) {
  panHalves = static_cast<uint8_t>(std::clamp(halves, 0, 30));
  pan = static_cast<uint8_t>(panHalves / 2);
}

void AuMixerVoice::trigger(int32_t period) {
  // No data or an empty range leaves the voice silent; otherwise it restarts at start with a new
  // step.
  if (!start || start >= end) {
    position = nullptr;
    return;
  }
  setPeriod(period);
  position = start;
  fraction = 0;
  spare = 0;
}

void AuMixerVoice::setNote(int octave, int note) {
  const uint16_t* table = noteTable ? noteTable : kAuPeriodTable;
  // Octave 4, note 0 from the default table: 1712*16 = 27392, >> 4 = 1712, * 2 = 3424, which
  // setPeriod halves back to 1712.
  const int32_t period = ((static_cast<int32_t>(table[note % 12]) * 16) >> std::clamp(octave, 0, 31)) * 2;
  trigger(period);
}

void AuMixer::init() {
  // Clears the voice count, so mixChunk writes silence until setVoiceCount runs.
  m_voiceCount = 0;
  m_perVoice = 0;
  m_acc.fill(0);
  setRate(m_rate);
}

void AuMixer::release() {
  stopAllVoices();
  m_tick = nullptr;
  m_tickUser = nullptr;
}

void AuMixer::setRate(uint16_t rate) {
  m_rate = rate;
  for (AuMixerVoice& v : m_voices) {
    v.rate = rate;
    // Each voice's rate and note table are reset, the two fields setVoiceCount needs restored
    // after clearing its voices.
    v.noteTable = kAuPeriodTable;
  }
}

void AuMixer::setVoiceCount(int n) {
  n = std::clamp(n, 0, kVoiceCount);
  m_voiceCount = static_cast<int16_t>(n);
  m_perVoice = static_cast<int16_t>(n ? 256 / n : 0);
  // All 32 voices are cleared, not only the first n, then setRate refills their rate and table.
  for (AuMixerVoice& v : m_voices) v = AuMixerVoice{};
  setRate(m_rate);
}

void AuMixer::stopAllVoices() {
  for (AuMixerVoice& v : m_voices) v.position = nullptr;
}

void AuMixer::setTickCallback(AuTickCallback callback, void* user) {
  m_tick = callback;
  m_tickUser = user;
  // With m_framesToTick at 0 the next render or skip calls the new callback before any frame.
  m_framesToTick = 0;
  m_framesSinceTick = 0;
}

template <typename Span>
void AuMixer::runTicks(int64_t frames, Span span) {
  while (frames > 0) {
    // Ticks returning 441 over 1000 frames give stretches of 441, 441 and 118, with a callback
    // before each; the remaining 323 carry into the next call. Without a callback, one stretch
    // covers each INT32_MAX frames.
    int32_t n = static_cast<int32_t>(std::min<int64_t>(frames, INT32_MAX));
    if (m_tick) {
      if (m_framesToTick <= 0) {
        m_framesToTick = std::max<int32_t>(1, m_tick(this, m_tickUser, m_framesSinceTick));
        m_framesSinceTick = 0;
      }
      n = std::min(m_framesToTick, n);
      m_framesToTick -= n;
      m_framesSinceTick += n;
    }
    span(n);
    frames -= n;
  }
}

void AuMixer::render(int16_t* out, int32_t frames) {
  const int channels = m_stereo ? 2 : 1;
  runTicks(frames, [&](int32_t n) {
    mix(out, n);
    out += static_cast<std::ptrdiff_t>(n) * channels;
  });
}

void AuMixer::skip(int64_t frames) {
  runTicks(frames, [&](int32_t n) {
    // Only the first m_voiceCount voices move on, and only those playing, matching what mixChunk
    // would mix.
    for (int i = 0; i < m_voiceCount; ++i) {
      AuMixerVoice& v = m_voices[static_cast<size_t>(i)];
      if (v.position) mixVoiceAnyFormat<false, false>(v, nullptr, n);
    }
  });
}

void AuMixer::mix(int16_t* out, int32_t frames) {
  // Stereo frames take two entries each, so half as many fit the 256-entry accumulator.
  const int32_t chunk = m_stereo ? kChunkEntries / 2 : kChunkEntries;
  const int channels = m_stereo ? 2 : 1;
  while (frames > 0) {
    const int32_t n = std::min(chunk, frames);
    mixChunk(out, n);
    out += static_cast<std::ptrdiff_t>(n) * channels;
    frames -= n;
  }
}

void AuMixer::mixChunk(int16_t* out, int32_t frames) {
  const int channels = m_stereo ? 2 : 1;
  const size_t entries = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  if (m_voiceCount <= 0) {
    std::memset(out, 0, entries * sizeof(int16_t));
    return;
  }
  // Only the entries this chunk uses are cleared.
  std::memset(m_acc.data(), 0, entries * sizeof(int32_t));
  for (int i = 0; i < m_voiceCount; ++i) {
    AuMixerVoice& v = m_voices[static_cast<size_t>(i)];
    if (!v.position) continue;
    if (m_stereo) {
      mixVoiceAnyFormat<true>(v, m_acc.data(), frames);
    } else {
      mixVoiceAnyFormat<false>(v, m_acc.data(), frames);
    }
  }
  // Stereo shifts one bit less, doubling the gain, so a centred voice's 15/32 per side comes out
  // at 15/16 of its mono level.
  scaleToOutput(out, m_acc.data(), entries, 768 / m_voiceCount, m_stereo ? 5 : 6);
}
