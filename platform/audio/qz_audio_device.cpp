/*
 * Runs up to four sound effects on the mixer's first voices and tracks the song player's state,
 * behind one recursive lock that every voice change takes. playSample picks a channel, marks it
 * pending, starts it through startSound and lowers its stored priority; update restarts any
 * channel still marked pending. Sound starts and song state changes call the virtual wake and
 * songChanged hooks, which do nothing here and are overridden by the wave-out device.
 */
#include "qz_audio_device.h"

#include <algorithm>

#include "qz_sample.h"

AuMultichannelAudioDevice::AuMultichannelAudioDevice() { m_mixer.init(); }

AuMultichannelAudioDevice::~AuMultichannelAudioDevice() = default;

// setVoiceCount resets every mixer voice, so any sound already started is dropped; with no tick
// callback, render mixes each call in one stretch.
int AuMultichannelAudioDevice::open() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  setChannelCount(kEffectChannels);
  m_mixer.setRate(22050);
  m_mixer.setVoiceCount(kEffectChannels);
  m_mixer.setStereo(false);
  m_mixer.setTickCallback(nullptr, nullptr);
  return 0;
}

int AuMultichannelAudioDevice::close() { return setActive(0); }

int AuMultichannelAudioDevice::setActive(int) { return 0; }

void AuMultichannelAudioDevice::setChannelCount(int n) {
  // 6 gives 4 and -1 gives 0; with 0 channels playSample finds no channel.
  m_channelCount = std::clamp(n, 0, kEffectChannels);
}

int AuMultichannelAudioDevice::playSample(QZSample* sample, int period, int priority, int* channelOut, int tag) {
  // Returns -5 for a null sample, -18 when the sample cannot be prepared as PCM, and 0 otherwise,
  // also when no channel is taken (channelOut then gets -1).
  if (!sample) {
    if (channelOut) *channelOut = -1;
    return -5;
  }
  if (sample->prepare(kQZSamplePCM) != 0) return -18;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  int chosen = -1;
  // First pass: a channel with no pending start whose voice is silent; a channel past the mixer's
  // voice count counts as silent.
  for (int i = 0; i < m_channelCount && chosen < 0; ++i) {
    const bool silent = i >= m_mixer.getVoiceCount() || m_mixer.voice(i).isSilent();
    if (!m_channels[i].pending && silent) chosen = i;
  }
  // Otherwise the first channel whose stored priority is below the new one is taken over even
  // while it plays; the uint16_t cast turns a priority of -1 into 65535.
  for (int i = 0; i < m_channelCount && chosen < 0; ++i) {
    if (m_channels[i].priority < static_cast<uint16_t>(priority)) chosen = i;
  }
  if (channelOut) *channelOut = chosen;
  if (chosen < 0) return 0;
  EffectChannel& c = m_channels[chosen];
  c.tag = static_cast<uint8_t>(tag);
  c.pending = 1;
  c.sample = sample;
  c.period = static_cast<uint16_t>(period);
  c.priority = static_cast<uint16_t>(priority);
  startSound(sample, period, chosen);
  c.pending = 0;
  // Stored 5 becomes 4, so a later sound of priority 5 wins the second pass against this one.
  if (c.priority > 0) --c.priority;
  return 0;
}

void AuMultichannelAudioDevice::startSound(QZSample* sample, int period, int channel) {
  const QZPlayableRecord* r = sample->getRecord();
  const int32_t scale = auPeriodScale(r->rate);
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // No sound starts when the channel has no mixer voice, the record has no data, or its rate is 0
  // (auPeriodScale gives 0).
  if (channel >= m_mixer.getVoiceCount() || !r->samples || scale == 0) return;
  // Before the voice starts: a muted song moves on while the output wakes,
  // the new sound does not.
  wake(true);
  AuMixerVoice& v = m_mixer.voice(channel);
  // The whole record plays once as unsigned 8-bit with no loop, at the device volume and pan 8
  // (panHalves 16).
  v.init(r->samples, r->samples + r->sampleLength, nullptr, scale, kAuFormatUnsigned8);
  v.setVolume(m_volume);
  v.setPan(8);
  v.trigger(period);
}

void AuMultichannelAudioDevice::setSongState(AuSongState state, int firstVoice) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const AuSongState before = m_songState;
  m_songState = state;
  m_songFirstVoice = firstVoice;
  // Only a real change reaches songChanged, so setting the same state again never wakes the
  // output.
  if (state != before) songChanged(before);
}

void AuMultichannelAudioDevice::songChanged(AuSongState before) {
  // Only a change to Audible wakes; songGoesOn is true when the song was Muted, and so already
  // advancing, and false from None.
  if (m_songState == AuSongState::Audible) wake(before == AuSongState::Muted);
}

bool AuMultichannelAudioDevice::isSongMuted() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_songState == AuSongState::Muted;
}

bool AuMultichannelAudioDevice::isQuiet() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const int voices = m_mixer.getVoiceCount();
  // With Muted, firstVoice 4 and 8 voices, only voices 0 to 3 are checked.
  const int heard = m_songState == AuSongState::Muted ? std::min(m_songFirstVoice, voices) : voices;
  for (int i = 0; i < heard; ++i) {
    if (!m_mixer.voice(i).isSilent()) return false;
  }
  // Even with every voice silent, an Audible song keeps the device from being quiet.
  return m_songState != AuSongState::Audible;
}

int AuMultichannelAudioDevice::update() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (int i = 0; i < m_channelCount; ++i) {
    EffectChannel& c = m_channels[i];
    // Each still-pending channel is started and, as in playSample, loses its mark and one step of
    // priority.
    if (!c.pending || !c.sample) continue;
    startSound(c.sample, c.period, i);
    c.pending = 0;
    if (c.priority > 0) --c.priority;
  }
  return 0;
}

int AuMultichannelAudioDevice::stopAll() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_mixer.stopAllVoices();
  return 0;
}

void AuMultichannelAudioDevice::stopEffects() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // All four effect channels are stopped and cleared whatever the channel count, dropping their
  // sample pointers.
  for (int i = 0; i < kEffectChannels; ++i) {
    m_mixer.voice(i).stop();
    m_channels[i] = EffectChannel{};
  }
}

int AuMultichannelAudioDevice::setVolume(int level) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_volume = static_cast<int16_t>(level);
  const int voices = m_mixer.getVoiceCount();
  // Level 256 with 4 voices and 4 channels gives 256*4/4 = 256; with 8 voices and fewer channels,
  // 256*(8/2)/4 = 256. m_volume keeps the raw level, which startSound gives new sounds.
  const int each = m_channelCount < voices ? level * (voices / 2) / 4 : level * voices / 4;
  for (int i = 0; i < m_channelCount && i < voices; ++i) m_mixer.voice(i).setVolume(each);
  return 0;
}
