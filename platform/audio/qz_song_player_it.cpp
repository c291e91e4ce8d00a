/*
 * Impulse Tracker rules over the shared player. When a song uses instruments, channels borrow
 * voices from a pool, notes map through each instrument's sample table, and a volume envelope
 * scales each voice; otherwise channel n plays on voice m_firstVoice + n. Period slides here
 * multiply or divide by table factors rather than add fixed steps, and the tempo can slide. The
 * pool is two flags per voice, released and ended, which playNotes, releaseVoice and runEnvelope
 * set and allocateVoice reads.
 */
#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

#include "qz_song_player.h"

namespace {

constexpr int kItMinPeriod = 56;
constexpr int kItMaxPeriod = 0x6B00;
constexpr uint8_t kItTonePorta = 7;
constexpr uint8_t kItVibrato = 8;
constexpr uint8_t kOldEffects = 0x10;
// A volume-column value of 194..203 selects a tone portamento speed from this table; 0 keeps the
// old speed.
constexpr int kVolumePortaSpeeds[10] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 255};

// Period factors in 1/96-octave steps: entry k = 8192 x (2^((k + 1) / 96) - 1).
const int* slideTable() {
  // Built once, on the first call.
  static const auto table = [] {
    std::array<int, 120> t{};
    // Entry 95 is 8192 x (2 - 1) = 8192, a factor that doubles a period.
    for (int k = 0; k < 120; ++k) t[k] = static_cast<int>(std::lround(8192.0 * (std::exp2((k + 1) / 96.0) - 1.0)));
    return t;
  }();
  return table.data();
}

// Indexes outside 1..120 use the nearest end of the table.
int slideFactor(int index) { return slideTable()[std::clamp(index, 1, 120) - 1]; }

bool isVolumePorta(const AuCell& cell) { return cell.volume >= 194 && cell.volume <= 203; }

}  // namespace

void AuImpulseTrackerPlayer::restart() {
  Guard guard(*this);
  AuSongPlayer::restart();
  // All voices start free and ended, so allocateVoice can pick any of them.
  std::fill(std::begin(m_voiceReleased), std::end(m_voiceReleased), true);
  std::fill(std::begin(m_voiceEnded), std::end(m_voiceEnded), true);
}

int AuImpulseTrackerPlayer::voiceOf(int ch) const {
  // With instruments, the channel's allocated voice, -1 when it has none, which makes voiceFor
  // return null.
  return song()->useInstruments ? m_channels[ch].voice : m_firstVoice + ch;
}

int AuImpulseTrackerPlayer::voiceVolume(const Channel& c) const {
  // Global volume is divided by 128 here rather than 64, then the envelope (64 full) scales:
  // volume 64, global 128, master 256, envelope 32 gives 32.
  return m_master * ((c.volume * m_globalVolume) >> 7) / 256 * c.envelope / 64;
}

const AuSampleRecord* AuImpulseTrackerPlayer::sampleOf(int instrument, int note) const {
  const AuImpulseTrackerSong& s = *song();
  int number = instrument;
  // With instruments the note maps through the instrument's sample table; without, the instrument
  // number is the sample number. A sample with no data gives null.
  if (s.useInstruments) {
    if (instrument < 1 || static_cast<size_t>(instrument) > s.instruments.size() || note < 0 || note > 119) {
      return nullptr;
    }
    number = s.instruments[static_cast<size_t>(instrument) - 1].sampleForNote[note];
  }
  if (number < 1 || number > s.sampleCount) return nullptr;
  const AuSampleRecord& r = s.samples[static_cast<size_t>(number) - 1];
  return r.start ? &r : nullptr;
}

int AuImpulseTrackerPlayer::allocateVoice(int ch) {
  Channel& c = m_channels[ch];
  // A channel keeps its voice. Otherwise the first ended voice from m_firstVoice is taken, else
  // the first released one; any channel holding it loses it. -1 when every voice is sounding.
  if (c.voice >= 0) return c.voice;
  const int count = m_mixer->getVoiceCount();
  int pick = -1;
  for (int v = m_firstVoice; v < count && pick < 0; ++v) {
    if (m_voiceEnded[v]) pick = v;
  }
  for (int v = m_firstVoice; v < count && pick < 0; ++v) {
    if (m_voiceReleased[v]) pick = v;
  }
  if (pick < 0) return -1;
  for (int other = 0; other < kMaxChannels; ++other) {
    if (m_channels[other].voice == pick) m_channels[other].voice = -1;
  }
  c.voice = pick;
  return pick;
}

void AuImpulseTrackerPlayer::releaseVoice(int ch, bool end) {
  Channel& c = m_channels[ch];
  c.released = true;
  if (c.voice < 0) return;
  m_voiceReleased[c.voice] = true;
  // A note cut (end) stops and frees the voice; a note off only marks it released, so its envelope
  // can finish and allocateVoice may take it.
  if (end) {
    m_voiceEnded[c.voice] = true;
    m_mixer->voice(c.voice).stop();
    c.voice = -1;
  }
}

void AuImpulseTrackerPlayer::playNotes(int ch, const AuCell& cell) {
  Channel& c = m_channels[ch];
  const bool instruments = song()->useInstruments;
  if (cell.instrument > 0) {
    c.instrument = cell.instrument;
    // An instrument without a note looks up its sample through the channel's last note.
    const int note = cell.note < 120 ? cell.note : c.note;
    if (const AuSampleRecord* s = sampleOf(cell.instrument, note)) c.volume = s->volume;
  }
  if (cell.note < 120) {
    // Notes 0..119 give the semitone as note % 12 and the octave as note / 12.
    const int period = (kAuPeriodTable[cell.note % 12] * 16) >> (cell.note / 12);
    const AuSampleRecord* s = sampleOf(c.instrument, cell.note);
    // Tone portamento from the effect or from the volume column only sets the target.
    if (cell.command == kItTonePorta || isVolumePorta(cell)) {
      c.portaTarget = period;
    } else if (s) {
      int voice = m_firstVoice + ch;
      if (instruments) {
        if (c.voice >= 0) m_voiceReleased[c.voice] = m_voiceEnded[c.voice] = true;
        voice = allocateVoice(ch);
      }
      // The range check also turns away -1 when no voice was free.
      if (voice >= 0 && voice < AuMixer::kVoiceCount) {
        m_voiceReleased[voice] = m_voiceEnded[voice] = false;
        c.note = cell.note;
        c.released = false;
        c.envelopeTick = 0;
        c.envelope = 64;
        startSample(ch, *s, period);
      }
    }
  } else if (cell.note == 254) {
    if (AuMixerVoice* v = voiceFor(ch)) v->stop();
    releaseVoice(ch, true);
  } else if (cell.note == 255) {
    releaseVoice(ch, false);
  }
  // Volume-column values 1..65 set volume 0..64.
  if (cell.volume >= 1 && cell.volume <= 65) {
    c.volume = cell.volume - 1;
  } else if (isVolumePorta(cell)) {
    const int speed = kVolumePortaSpeeds[cell.volume - 194];
    if (speed > 0) c.toneSpeed = speed;
  }
}

// IT pans run 0..16 with the centre at 8.
int AuImpulseTrackerPlayer::voicePan(const Channel& c) const {
  // Pan 0 gives 30 (left), pan 8 gives 30 - 124 / 8 = 15 (centre), pan 16 gives 0.
  return m_song->stereo ? 30 - (std::min<int>(c.pan, 16) * 15 + 4) / 8 : 15;
}

// T0x and T1x slide the tempo down or up by x on every tick after the first
// (T00 repeats the channel's last slide); T20 and above set it.
void AuImpulseTrackerPlayer::tempoCommand(Channel& c, uint8_t info, bool firstTick) {
  if (info >= 0x20) {
    if (firstTick) setTempo(info);
    return;
  }
  if (info == 0) info = c.lastTempoSlide;
  c.lastTempoSlide = info;
  // The first tick only records the slide; later ticks move the tempo, e.g. T05 at 125 gives 120,
  // then 115.
  if (firstTick || (info & 15) == 0) return;
  const int step = info & 15;
  setTempo(std::clamp(info >= 0x10 ? m_tempo + step : m_tempo - step, 32, 255));
}

void AuImpulseTrackerPlayer::setVibrato(Channel& c, uint8_t info) {
  if (info == 0) return;
  c.vibratoSpeed = info >> 4;
  const int depth = info & 15;
  // Without the old-effects flag the depth is a quarter of the nibble.
  c.vibratoDepth = 4 * ((song()->flags & kOldEffects) ? depth : depth / 4);
}

void AuImpulseTrackerPlayer::slidePeriod(Channel& c, int speed, bool up) {
  if (speed <= 0 || c.period <= 0) return;
  const int factor = slideFactor(speed);
  if (up) {
    // Up multiplies by 1 + factor / 8192 and down divides by it, so speed 96 doubles or halves the
    // period, within the IT bounds.
    c.period = std::min(c.period + c.period * factor / 8192, kItMaxPeriod);
  } else {
    c.period = std::max(c.period * 8192 / (factor + 8192), kItMinPeriod);
  }
  c.outPeriod = c.period;
}

void AuImpulseTrackerPlayer::tonePortamento(Channel& c) {
  if (c.portaTarget <= 0 || c.period <= 0 || c.toneSpeed <= 0) return;
  const int factor = slideFactor(c.toneSpeed);
  if (c.period < c.portaTarget) {
    // The step is at least 1, so small periods still reach the target.
    c.period = std::min(c.period + std::max(1, c.period * factor / 8192), c.portaTarget);
  } else if (c.period > c.portaTarget) {
    c.period = std::max(c.period * 8192 / (factor + 8192), c.portaTarget);
  }
  c.outPeriod = c.period;
}

void AuImpulseTrackerPlayer::tickChannel(int ch, const AuCell& cell, bool firstTick) {
  Channel& c = m_channels[ch];
  AuSongPlayer::tickChannel(ch, cell, firstTick);
  const bool oldEffects = (song()->flags & kOldEffects) != 0;
  // Under new effects vibrato also moves on the first tick.
  if (cell.command == kItVibrato && firstTick && !oldEffects) vibrato(c);
  // A volume-column portamento slides on later ticks, unless the effect is tone portamento too,
  // which already slid once this tick.
  if (!firstTick && isVolumePorta(cell) && cell.command != kItTonePorta) tonePortamento(c);
  if (song()->useInstruments) runEnvelope(c);
}

void AuImpulseTrackerPlayer::runEnvelope(Channel& c) {
  if (c.voice < 0 || c.instrument < 1 || static_cast<size_t>(c.instrument) > song()->instruments.size()) return;
  const AuEnvelope& env = song()->instruments[static_cast<size_t>(c.instrument) - 1].volumeEnvelope;
  const int n = env.nodeCount;
  // Flag bit 1 enables the envelope; without it the voice plays at full envelope and counts as
  // ended once released.
  if (!(env.flags & 1)) {
    c.envelope = 64;
    if (c.released) m_voiceEnded[c.voice] = true;
    return;
  }
  if (n < 2) {
    c.envelope = n == 1 ? env.values[0] : 64;
    m_voiceEnded[c.voice] = true;
    return;
  }
  // With the sustain loop (bit 4), an unreleased note passing the sustain end jumps back to the
  // sustain begin.
  if ((env.flags & 4) && !c.released && env.sustainEnd < n && env.sustainBegin <= env.sustainEnd &&
      c.envelopeTick > env.ticks[env.sustainEnd]) {
    c.envelopeTick = env.ticks[env.sustainBegin];
  }
  int node = 0;
  while (node + 1 < n && c.envelopeTick >= env.ticks[node + 1]) ++node;
  if (node >= n - 1) {
    c.envelope = env.values[n - 1];
    m_voiceEnded[c.voice] = true;
  } else {
    const int span = env.ticks[node + 1] - env.ticks[node];
    const int from = env.values[node];
    const int to = env.values[node + 1];
    // Linear between nodes: ticks 0 and 10 with values 64 and 0 give 32 at tick 5. Past the last
    // node the final value holds and the voice counts as ended, free for allocateVoice.
    c.envelope = span <= 0 ? to : from + (to - from) * (c.envelopeTick - env.ticks[node]) / span;
  }
  ++c.envelopeTick;
}
