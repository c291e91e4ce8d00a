/*
 * Turns a text description of a sound effect into encoded audio. parseEffectSpec reads keyed lines
 * into an EffectSpec, whose own voice fields form the first voice and whose moreVoices hold any
 * further voices. synthesise adds every voice into one floating-point mix sized from length times
 * rate, and finish turns that mix into 16-bit samples. encodeWave or encodeADPCM then packs the
 * samples. For the apcm format the parser sets the rate to 8000, so ADPCM output is always built
 * at that rate.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/printable_text.h"

namespace {

// Step multipliers in 1/256 units, indexed by the low three bits of the chosen ADPCM code, so the
// sign bit never changes the step.
constexpr int kStepFactor[8] = {230, 230, 230, 230, 307, 409, 512, 614};

// Appends the low `bytes` bytes of v, least significant first, as the RIFF header fields need.
void putLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Returns one sample in -1..1 for the named wave at the fractional part of phase. Any unlisted
// name gives the square wave. Noise ignores phase and advances a linear congruential state
// instead; its top 24 bits over 2^23, minus one, fall in [-1, 1).
double waveform(const std::string& wave, double phase, uint32_t& noise) {
  const double t = phase - std::floor(phase);
  if (wave == "sine") return std::sin(2 * M_PI * t);
  if (wave == "triangle") return t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
  if (wave == "saw") return 2 * t - 1;
  if (wave == "noise") {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
  }
  return t < 0.5 ? 1 : -1;
}

}  // namespace

namespace {

// Reads one per-voice key into v. It returns false for an unknown key, an unreadable value or one
// out of range. freq with a single value holds that pitch, so freq 440 sets startHz = endHz = 440.
// Tokens after the values are not checked.
bool parseVoiceKey(const std::string& key, std::istringstream& in, EffectVoice& v) {
  if (key == "wave") {
    return static_cast<bool>(in >> v.wave) &&
           (v.wave == "square" || v.wave == "sine" || v.wave == "triangle" || v.wave == "saw" || v.wave == "noise");
  }
  if (key == "freq") {
    if (!(in >> v.startHz) || v.startHz <= 0) return false;
    if (!(in >> v.endHz)) v.endHz = v.startHz;
    return v.endHz > 0;
  }
  if (key == "volume") return static_cast<bool>(in >> v.volume) && v.volume >= 0 && v.volume <= 1;
  if (key == "attack") return static_cast<bool>(in >> v.attack) && v.attack >= 0;
  if (key == "decay") return static_cast<bool>(in >> v.decay) && v.decay >= 0;
  if (key == "start") return static_cast<bool>(in >> v.delay) && v.delay >= 0;
  if (key == "lowpass") return static_cast<bool>(in >> v.lowpass) && v.lowpass >= 0;
  return false;
}

// Adds one voice into the mix.
void addVoice(const EffectVoice& v, double length, uint32_t rate, std::vector<double>& mix) {
  // Each call starts its own phase, filter state and noise seed, so two noise voices produce the
  // same sequence.
  double phase = 0, filtered = 0;
  uint32_t noise = 12345;
  // One-pole low-pass coefficient. With lowpass 2000 at 8000 Hz it is 1 - exp(-pi/2), about 0.79.
  // With no lowpass it is 1, so the wave passes through unfiltered.
  const double alpha = v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass / rate) : 1;
  // The sweep runs from the voice's start to the end of the effect. The floor keeps a voice that
  // starts at or after the end from dividing by zero, and in that case the loop adds nothing.
  const double span = std::max(length - v.delay, 1e-6);
  for (size_t i = static_cast<size_t>(v.delay * rate); i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate - v.delay;
    const double hz = v.startHz + (v.endHz - v.startHz) * t / span;
    double level = v.volume;
    // A linear attack rises from silence, and the exponential decay is measured from the voice's
    // start, not from the end of the attack.
    if (v.attack > 0 && t < v.attack) level *= t / v.attack;
    if (v.decay > 0) level *= std::exp(-t / v.decay);
    filtered += alpha * (waveform(v.wave, phase, noise) - filtered);
    mix[i] += level * filtered;
    phase += hz / rate;
  }
}

// No DC offset, short fades at both ends, a peak below 90% of full scale. The
// offset is taken out under the fade window, so the ends stay at rest.
std::vector<int16_t> finish(std::vector<double>& mix, uint32_t rate) {
  // The fade lasts 1/250 s (32 samples at 8000 Hz) but never more than half the mix. An empty mix
  // leaves every loop idle and returns no samples.
  const size_t fade = std::min(mix.size() / 2, static_cast<size_t>(rate / 250));
  std::vector<double> window(mix.size(), 1.0);
  double sum = 0, weight = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    // The window ramps from 0 at the nearer end, so the first and last samples become exactly
    // zero.
    const size_t edge = std::min(i, mix.size() - 1 - i);
    if (edge < fade) window[i] = static_cast<double>(edge) / fade;
    mix[i] *= window[i];
    sum += mix[i];
    weight += window[i];
  }
  // This is the window-weighted mean, so subtracting offset times the window leaves zero mean
  // while the faded ends stay at zero.
  const double offset = weight > 0 ? sum / weight : 0;
  double peak = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    mix[i] -= offset * window[i];
    peak = std::max(peak, std::fabs(mix[i]));
  }
  // Only mixes peaking above 0.9 are scaled down; quieter ones keep their level.
  const double scale = peak > 0.9 ? 0.9 / peak : 1.0;
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(std::lround(32767 * scale * mix[i]));
  return out;
}

}  // namespace

// Lines may come in any order, and '#' starts a comment. Voice keys go to the voice currently
// selected, which is the spec itself until the first voice line. voice copies the first voice's
// settings as they stand at that point. The spec is not reset, so keys not given keep earlier
// values.
bool parseEffectSpec(const std::string& text, EffectSpec& spec, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  EffectVoice* voice = &spec;
  while (std::getline(lines, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    bool ok = true;
    if (key == "format") {
      ok = static_cast<bool>(in >> spec.format) && (spec.format == "wave" || spec.format == "apcm");
    } else if (key == "rate") {
      ok = static_cast<bool>(in >> spec.rate) && spec.rate >= 4000 && spec.rate <= 65535;
    } else if (key == "length") {
      ok = static_cast<bool>(in >> spec.length) && spec.length > 0 && spec.length <= 10;
    } else if (key == "voice") {
      spec.moreVoices.push_back(static_cast<const EffectVoice&>(spec));
      voice = &spec.moreVoices.back();
    } else {
      ok = parseVoiceKey(key, in, *voice);
    }
    if (!ok) {
      // The key is escaped for printing, so control bytes from the input appear only as escapes.
      error = "line " + std::to_string(number) + ": bad '" + base::printableText(key) + "'";
      return false;
    }
  }
  // This overrides any rate line, wherever it appears.
  if (spec.format == "apcm") spec.rate = 8000;
  return true;
}

// Mixes the spec's own voice and then each extra voice into one zeroed buffer; length 0.1 at 8000
// Hz gives 800 samples.
std::vector<int16_t> synthesise(const EffectSpec& spec) {
  std::vector<double> mix(static_cast<size_t>(spec.length * spec.rate), 0.0);
  addVoice(spec, spec.length, spec.rate, mix);
  for (const EffectVoice& v : spec.moreVoices) addVoice(v, spec.length, spec.rate, mix);
  return finish(mix, spec.rate);
}

// Builds a mono 8-bit PCM RIFF WAVE image. The fmt fields are size 16, format 1, one channel, the
// rate, a byte rate equal to the rate, block align 1 and 8 bits.
std::vector<uint8_t> encodeWave(const std::vector<int16_t>& pcm, uint32_t rate) {
  std::vector<uint8_t> data;
  for (int16_t s : pcm) {
    // Rounded to the nearest 8-bit step, so the mix keeps no DC offset.
    data.push_back(static_cast<uint8_t>(std::min(255, ((s + 128) >> 8) + 128)));
  }
  // Pads the data to an even length with one silent byte, and the data chunk size counts that pad.
  if (data.size() % 2) data.push_back(128);
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  putLe(b, static_cast<uint32_t>(36 + data.size()), 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLe(b, 16, 4);
  putLe(b, 1, 2);
  putLe(b, 1, 2);
  putLe(b, rate, 4);
  putLe(b, rate, 4);
  putLe(b, 1, 2);
  putLe(b, 8, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  putLe(b, static_cast<uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Tries all 16 codes for each sample and keeps the one whose reconstructed value is nearest,
// taking the lowest code on ties. It then applies the predictor and step update a decoder would,
// so both stay in step. Bit 3 picks the sign and bits 0-2 add multiples of the step: with s = 127,
// code 7 gives d = (63 + 127 + 254 + 508) / 4 = 238.
std::vector<uint8_t> encodeADPCM(const std::vector<int16_t>& pcm) {
  std::vector<uint8_t> out((pcm.size() + 1) / 2, 0);
  int32_t s = 127;
  int32_t p = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    int best = 0;
    int32_t bestP = 0;
    int64_t bestError = -1;
    for (int n = 0; n < 16; ++n) {
      int32_t d = s / 2;
      if (n & 1) d += s;
      if (n & 2) d += 2 * s;
      if (n & 4) d += 4 * s;
      d /= 4;
      const int32_t next = (n & 8) ? std::max(p - d, -32768) : std::min(p + d, 32767);
      const int64_t error = std::llabs(static_cast<int64_t>(pcm[i]) - next);
      if (bestError < 0 || error < bestError) {
        best = n;
        bestP = next;
        bestError = error;
      }
    }
    p = bestP;
    // The step stays within 127..24576. Starting from s = 127, code 0 gives 114, which is raised
    // back to 127.
    s = std::clamp((s * kStepFactor[best & 7]) >> 8, 127, 24576);
    // Two codes go in each byte, the even sample in the low nibble. An odd sample count leaves the
    // last high nibble zero.
    out[i / 2] |= static_cast<uint8_t>((i & 1) ? best << 4 : best);
  }
  return out;
}
