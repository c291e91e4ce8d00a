/*
 * Plays a loaded module song through the mixer's voices. The mixer calls tick through
 * tickCallback, and tick advances the tick, row and order counters: on the first tick of a row
 * playRow reads the row's cells, and on the other ticks otherTicks runs the effects again on the
 * same cells. Each channel's state lives in a Channel record; playNotes and tickChannel change it,
 * and updateVoice pushes it to the channel's voice. Calls from outside take a Guard, which locks
 * the device, lets it catch the song up, then locks the player, while tick takes only the player's
 * lock. tellDevice reports after each change whether the song goes and whether it is heard.
 */
#include "qz_song_player.h"

#include <algorithm>

#include "qz_audio_device.h"

namespace {

// Bounds that slidePeriod clamps a channel's period to.
constexpr int kMinPeriod = 56;
constexpr int kMaxPeriod = 0x6B00;
// Frames tick asks the mixer to wait before calling again when there is no usable song.
constexpr int kNoSongFrames = 8000;

// Indexed by the low five bits of a channel's vibrato position; each entry, times the depth, sets
// the vibrato offset in vibrato().
constexpr uint8_t kVibratoTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                       224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                       212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// Effect numbers as the pattern cells carry them; tickChannel ignores any other.
enum Command : uint8_t {
  kSetSpeed = 1,
  kJump = 2,
  kBreak = 3,
  kVolumeSlide = 4,
  kPortaDown = 5,
  kPortaUp = 6,
  kTonePorta = 7,
  kVibrato = 8,
  kVibratoVolume = 11,
  kOffset = 15,
  kSpecial = 19,
  kTempo = 20,
  kGlobalVolume = 22,
};

}  // namespace

// A song that went on while the output slept is brought up to the present
// before it changes.
AuSongPlayer::Guard::Guard(AuSongPlayer& player) : m_player(player) {
  // Catching up can tick this player, so it runs under the device lock but before the player lock
  // is taken, keeping the device-then-player order that every caller uses.
  if (m_player.m_device) {
    m_player.m_device->lock();
    m_player.m_device->catchUp();
  }
  // m_lock is recursive, so a Guard taken while another is held (attachSong calling restart)
  // relocks the player without deadlock.
  m_player.m_lock.lock();
}

AuSongPlayer::Guard::~Guard() {
  m_player.m_lock.unlock();
  if (m_player.m_device) m_player.m_device->unlock();
}

AuSongPlayer::AuSongPlayer() = default;

AuSongPlayer::~AuSongPlayer() {
  // Never leave the mixer calling into a deleted player.
  if (m_device) attachDevice(nullptr);
}

// Plain function the mixer can store; user is the player registered in attachDevice.
int32_t AuSongPlayer::tickCallback(AuMixer*, void* user, int32_t framesElapsed) {
  return static_cast<AuSongPlayer*>(user)->tick(framesElapsed);
}

void AuSongPlayer::setFirstVoice(int voice) {
  Guard guard(*this);
  // m_channelCount is recomputed only by attachSong, so a change here reaches the channel cap at
  // the next attachSong.
  m_firstVoice = std::clamp(voice, 0, AuMixer::kVoiceCount);
}

void AuSongPlayer::attachDevice(AuMultichannelAudioDevice* device) {
  // Leaving the old device: the callback is unhooked only if it still points at this player, so a
  // player that has since taken the mixer keeps it.
  if (m_device && m_device != device) {
    Guard guard(*this);
    if (m_mixer->getTickCallback() == &AuSongPlayer::tickCallback && m_mixer->getTickUser() == this) {
      m_mixer->setTickCallback(nullptr, nullptr);
    }
    m_mixer->stopAllVoices();
    m_device->setSongState(AuSongState::None, m_firstVoice);
  }
  // Detaching only clears the pointers; no restart is run without a device.
  if (!device) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_device = nullptr;
    m_mixer = nullptr;
    return;
  }
  // The callback is installed under the new device's lock and then the player's, the same order as
  // Guard, so the render loop never sees a half-set player.
  device->lock();
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_device = device;
    m_mixer = &device->mixer();
    // The voices cover those below m_firstVoice plus one per song channel.
    m_mixer->setVoiceCount(m_channelCount + m_firstVoice);
    m_mixer->setTickCallback(&AuSongPlayer::tickCallback, this);
  }
  device->unlock();
  restart();
}

void AuSongPlayer::attachSong(AuSong* song) {
  Guard guard(*this);
  // Voices stop before the song pointer changes, so none keeps playing the old song's samples.
  if (m_mixer) m_mixer->stopAllVoices();
  m_song = song;
  const int count = song && song->isLoaded() ? song->getChannelCount() : 0;
  // A null or unloaded song gets no channels; otherwise the count is capped by kMaxMusicChannels
  // and by the voices above m_firstVoice, which are equal when m_firstVoice is 4.
  m_channelCount = std::min(count, std::min(kMaxMusicChannels, AuMixer::kVoiceCount - m_firstVoice));
  if (m_mixer) m_mixer->setVoiceCount(m_channelCount + m_firstVoice);
  restart();
}

void AuSongPlayer::restart() {
  Guard guard(*this);
  rewind();
  tellDevice();
}

void AuSongPlayer::tellDevice() {
  if (!m_device) return;
  const bool going = usable() && !m_stopped;
  // Muted, rather than None, when the master volume is 0, so the device can let its output sleep
  // while the song keeps going.
  const AuSongState state = !going ? AuSongState::None : m_master != 0 ? AuSongState::Audible : AuSongState::Muted;
  m_device->setSongState(state, m_firstVoice);
}

// Back to the first row. The pattern reader is started anew before its next
// row, also without a song: it may still point into a song that is gone, and
// the next song can be ticked before its own rewind (a guard catching up).
void AuSongPlayer::rewind() {
  if (m_mixer) m_mixer->stopAllVoices();
  m_stopped = false;
  m_markersSeen = 0;
  m_pending = false;
  for (int c = 0; c < kMaxChannels; ++c) {
    m_channels[c] = Channel{};
    m_cells[c] = AuCell{};
  }
  m_order = 0;
  m_row = 0;
  m_tick = 0;
  m_framesIntoTick = 0;
  m_newOrder = true;
  // Tempo, speed, carry, pans and global volume are reset only when a loaded song is there;
  // without one the earlier values stay.
  if (!m_song || !m_song->isLoaded()) return;
  m_tickCarry = 0;
  setTempo(m_song->initialTempo);
  // A file speed of 0 falls back to 6 ticks per row.
  m_speed = m_song->initialSpeed ? m_song->initialSpeed : 6;
  for (int c = 0; c < kMaxChannels; ++c) m_channels[c].pan = m_song->channels[c].pan;
  m_globalVolume = m_song->globalVolume;
}

void AuSongPlayer::setVolume(int volume) {
  Guard guard(*this);
  m_master = volume;
  // The new volume reaches every voice now rather than at the next tick; tellDevice then switches
  // between Audible and Muted when the volume goes to or from 0.
  for (int c = 0; c < m_channelCount; ++c) {
    if (AuMixerVoice* v = voiceFor(c)) v->setVolume(voiceVolume(m_channels[c]));
  }
  tellDevice();
}

// A tick lasts 2.5 / tempo seconds: rate x 5 / (2 x tempo) frames, rounded
// to 1/65536 of a frame (441 frames at 22050 Hz and tempo 125).
void AuSongPlayer::setTempo(int tempo) {
  m_tempo = std::max(tempo, 32);
  const int64_t rate = m_mixer ? m_mixer->getRate() : 22050;
  // Adding m_tempo before dividing by 2 x tempo rounds to the nearest 1/65536: at 22050 Hz and
  // tempo 125, (7225344000 + 125) / 250 = 28901376, exactly 441 << 16.
  m_tickLength = (rate * 5 * 65536 + m_tempo) / (2 * m_tempo);
  // The current tick's frames include the carry left from earlier ticks, which a tempo change
  // keeps.
  m_framesPerTick = static_cast<int>(std::max<int64_t>(1, (m_tickLength + m_tickCarry) >> 16));
}

void AuSongPlayer::nextTickLength() {
  // Keeps only the fraction of the running sum: with a length of 440.5 frames the carry goes 0,
  // 0.5, 0, so ticks last 440, 441, 440 frames.
  m_tickCarry = (m_tickLength + m_tickCarry) & 0xFFFF;
  m_framesPerTick = static_cast<int>(std::max<int64_t>(1, (m_tickLength + m_tickCarry) >> 16));
}

int32_t AuSongPlayer::tick(int32_t framesElapsed) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // A stopped song keeps asking at the current tick length; no song at all waits kNoSongFrames.
  if (!usable() || m_stopped) return usable() ? m_framesPerTick : kNoSongFrames;
  // Elapsed frames are not counted while a new order is due, so a pattern starts at frame 0 of its
  // first tick.
  if (!m_newOrder) m_framesIntoTick += framesElapsed;
  m_markersSeen = 0;
  // Runs again while playRow skipped an order marker, so the next real pattern's first row plays
  // in the same call; it ends once a row is played or the song stops.
  do {
    if (m_framesIntoTick >= m_framesPerTick) {
      m_framesIntoTick = 0;
      ++m_tick;
      nextTickLength();
    }
    if (m_tick >= m_speed) {
      m_tick = 0;
      // A jump or break set during the row takes effect only here, when the row ends.
      if (m_pending) {
        m_order = m_targetOrder;
        m_row = 0;
        m_newOrder = true;
        m_pending = false;
      } else {
        ++m_row;
      }
    }
    // lastRow is 63 for every pattern here; the Impulse Tracker player uses the pattern's own row
    // count.
    if (m_row > lastRow()) {
      m_row = 0;
      ++m_order;
      m_newOrder = true;
    }
    if (m_order >= m_song->orderCount) m_order = 0;
    // Inside a tick nothing is played; the rest of the tick is returned.
    if (m_framesIntoTick != 0) break;
    if (m_tick == 0) {
      playRow();
    } else {
      otherTicks();
    }
  } while (m_newOrder && !m_stopped);
  // Frames to the next tick, e.g. 341 after 100 frames of a 441-frame tick.
  return m_framesPerTick - m_framesIntoTick;
}

void AuSongPlayer::stopSong() {
  m_stopped = true;
  // Cleared so neither tick's loop nor a later tick tries to start a pattern again.
  m_newOrder = false;
  m_mixer->stopAllVoices();
  tellDevice();
}

void AuSongPlayer::playRow() {
  if (m_newOrder) {
    // One full pass over the order list without a pattern: nothing to play.
    if (m_song->orderCount == 0 || ++m_markersSeen > m_song->orderCount + 1) {
      stopSong();
      return;
    }
    // Entry 255 wraps to the first order and 254 is skipped; both return with m_newOrder still
    // set, so tick's loop tries again, counted by m_markersSeen.
    const uint8_t entry = m_song->orders[m_order];
    if (entry == 255) {
      m_order = 0;
      return;
    }
    if (entry == 254) {
      ++m_order;
      return;
    }
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Also sets m_rows to the pattern's row count.
    m_song->getPattern(entry, data, size, m_rows);
    m_reader.start(data, size, m_song->isImpulseTracker());
    m_row = 0;
    m_tick = 0;
    m_framesIntoTick = 0;
    m_newOrder = false;
  }
  // Cells are read for all kMaxChannels, but only the first m_channelCount channels are played.
  m_reader.readRow(m_cells, kMaxChannels);
  for (int c = 0; c < m_channelCount; ++c) {
    playNotes(c, m_cells[c]);
    // The note comes first, so its period and volume are in place before the row's first-tick
    // effects change them.
    tickChannel(c, m_cells[c], true);
    updateVoice(c);
  }
}

void AuSongPlayer::otherTicks() {
  for (int c = 0; c < m_channelCount; ++c) {
    tickChannel(c, m_cells[c], false);
    updateVoice(c);
  }
}

int AuSongPlayer::voiceOf(int ch) const { return m_firstVoice + ch; }

// Null when there is no mixer or the voice index lies outside the mixer's voices, e.g. an Impulse
// Tracker channel holding voice -1.
AuMixerVoice* AuSongPlayer::voiceFor(int ch) {
  const int v = voiceOf(ch);
  if (!m_mixer || v < 0 || v >= m_mixer->getVoiceCount()) return nullptr;
  return &m_mixer->voice(v);
}

int AuSongPlayer::voiceVolume(const Channel& c) const {
  // Master (256 is full) times the channel volume scaled by global volume / 64, over 256: volume
  // 64, global 64, master 256 gives 64.
  return m_master * (c.volume * m_globalVolume / 64) / 256;
}

void AuSongPlayer::updateVoice(int ch) {
  AuMixerVoice* v = voiceFor(ch);
  if (!v) return;
  const Channel& c = m_channels[ch];
  v->setVolume(voiceVolume(c));
  // An outPeriod of 0 means no note has played, so the voice's period is left alone.
  if (c.outPeriod > 0) v->setPeriod(c.outPeriod * 2);
}

void AuSongPlayer::startSample(int ch, const AuSampleRecord& s, int period) {
  Channel& c = m_channels[ch];
  // Period and outPeriod are set even without a voice, so later slides start from the note.
  c.period = period;
  c.outPeriod = period;
  AuMixerVoice* v = voiceFor(ch);
  if (!v) return;
  v->init(s.start, s.end, s.loopStart, s.periodScale, s.format);
  v->setPanHalves(voicePan(c));
  // Voices take the channel period doubled.
  v->trigger(period * 2);
}

// The files count pans from the left (S3M 0..15); a mono song is centred.
int AuSongPlayer::voicePan(const Channel& c) const {
  return m_song->stereo ? 30 - 2 * std::min<int>(c.pan, 15) : 15;
}

void AuSongPlayer::tempoCommand(Channel&, uint8_t info, bool firstTick) {
  if (firstTick) setTempo(info);
}

void AuSongPlayer::volumeSlide(Channel& c, uint8_t info, bool firstTick) {
  // Info 0 repeats the channel's last slide. The high nibble slides up and the low down; x with F,
  // or F with x, is a fine slide applied once on the first tick. A normal slide acts on the later
  // ticks, and on the first too for songs with fast slides; both nibbles nonzero without F moves
  // nothing. E.g. 0x40 adds 4 per later tick, 0x4F adds 4 once.
  if (info == 0) info = c.lastSlide;
  c.lastSlide = info;
  const int up = info >> 4;
  const int down = info & 15;
  const bool fineUp = down == 15 && up > 0;
  const bool fineDown = up == 15 && down > 0;
  if (firstTick) {
    if (fineUp) {
      c.volume += up;
    } else if (fineDown) {
      c.volume -= down;
    } else if (m_song->fastVolumeSlides) {
      c.volume += down == 0 ? up : (up == 0 ? -down : 0);
    }
  } else if (!fineUp && !fineDown) {
    c.volume += down == 0 ? up : (up == 0 ? -down : 0);
  }
  c.volume = std::clamp(c.volume, 0, 64);
}

void AuSongPlayer::slidePeriod(Channel& c, int speed, bool up) {
  // Does nothing before a note has given the channel a period.
  if (c.period <= 0) return;
  c.period = up ? std::min(c.period + speed, kMaxPeriod) : std::max(c.period - speed, kMinPeriod);
  c.outPeriod = c.period;
}

void AuSongPlayer::tonePortamento(Channel& c) {
  // Moves the period toward the target by toneSpeed without passing it; no target or no note means
  // no change.
  if (c.portaTarget <= 0 || c.period <= 0) return;
  if (c.period < c.portaTarget) {
    c.period = std::min(c.period + c.toneSpeed, c.portaTarget);
  } else {
    c.period = std::max(c.period - c.toneSpeed, c.portaTarget);
  }
  c.outPeriod = c.period;
}

void AuSongPlayer::setVibrato(Channel& c, uint8_t info) {
  // Info 0 keeps the earlier speed and depth.
  if (info == 0) return;
  c.vibratoSpeed = info >> 4;
  c.vibratoDepth = 4 * (info & 15);
}

void AuSongPlayer::vibrato(Channel& c) {
  // The position runs from -32 to 31: its low five bits index the table and its sign picks the
  // side of the period. Table 255 at depth 60 gives 255 x 60 >> 7 = 119.
  const int delta = (kVibratoTable[c.vibratoPosition & 31] * c.vibratoDepth) >> 7;
  c.outPeriod = c.vibratoPosition < 0 ? c.period - delta : c.period + delta;
  c.vibratoPosition += c.vibratoSpeed;
  // Reaching 32 wraps to the negative half.
  if (c.vibratoPosition >= 32) c.vibratoPosition -= 64;
}

void AuSongPlayer::tickChannel(int ch, const AuCell& cell, bool firstTick) {
  Channel& c = m_channels[ch];
  const uint8_t info = cell.info;
  // firstTick is true only from playRow, on tick 0 of the row.
  switch (cell.command) {
    case kSetSpeed:
      if (firstTick && info > 0) m_speed = info;
      break;
    case kJump:
      if (firstTick) {
        m_pending = true;
        m_targetOrder = info;
      }
      break;
    case kBreak:
      if (firstTick) {
        m_pending = true;
        m_targetOrder = m_order + 1;
      }
      break;
    case kVolumeSlide:
      volumeSlide(c, info, firstTick);
      break;
    case kPortaDown:
    case kPortaUp:
      // Infos of 0xE0 and above are skipped entirely.
      if (info >= 0xE0) break;
      if (firstTick) {
        // Scream Tracker speeds are four times the info; Impulse Tracker keeps it.
        if (info > 0) c.portaSpeed = m_song->isImpulseTracker() ? info : 4 * info;
      } else {
        // Porta down passes up = true, so it raises the period.
        slidePeriod(c, c.portaSpeed, cell.command == kPortaDown);
      }
      break;
    case kTonePorta:
      if (firstTick) {
        if (info > 0) c.toneSpeed = m_song->isImpulseTracker() ? info : 4 * info;
      } else {
        tonePortamento(c);
      }
      break;
    case kVibrato:
      if (firstTick) {
        setVibrato(c, info);
      } else {
        vibrato(c);
      }
      break;
    case kVibratoVolume:
      volumeSlide(c, info, firstTick);
      if (!firstTick) vibrato(c);
      break;
    case kOffset:
      if (firstTick) {
        AuMixerVoice* v = voiceFor(ch);
        // The offset is info x 256, doubled for the signed 16-bit format, and applied only while
        // the voice sounds.
        if (v && !v->isSilent()) v->setPosition(info * 256u * (v->format == kAuFormatSigned16 ? 2 : 1));
      }
      break;
    case kSpecial:
      // High nibble 8 sets the pan to the low nibble at once; high nibble C zeroes the volume on
      // the later tick numbered by the low nibble.
      if (firstTick && (info >> 4) == 8) {
        c.pan = info & 15;
        if (AuMixerVoice* v = voiceFor(ch)) v->setPanHalves(voicePan(c));
      }
      if (!firstTick && (info >> 4) == 0xC && m_tick == (info & 15)) c.volume = 0;
      break;
    case kTempo:
      tempoCommand(c, info, firstTick);
      break;
    case kGlobalVolume:
      // Capped at 64, and ignored for Impulse Tracker songs.
      if (firstTick && !m_song->isImpulseTracker()) m_globalVolume = std::min<int>(info, 64);
      break;
    default:
      break;
  }
}

void AuScreamTrackerPlayer::playNotes(int ch, const AuCell& cell) {
  Channel& c = m_channels[ch];
  // An instrument out of range or with no sample data is ignored; a valid one sets the volume to
  // its sample's default even without a note.
  if (cell.instrument > 0 && cell.instrument <= m_song->sampleCount) {
    const AuSampleRecord& s = m_song->samples[cell.instrument - 1u];
    if (s.start) {
      c.instrument = cell.instrument;
      c.volume = s.volume;
    }
  }
  // A note holds the octave in its high nibble and the semitone in its low one; semitones above 11
  // play nothing, 254 stops the voice, and 255 leaves it.
  if (cell.note < 254) {
    const int octave = cell.note >> 4;
    const int semitone = cell.note & 15;
    if (semitone <= 11) {
      // Table value x 16 shifted right by octave + 1, the shift capped at 31: octave 4 gives the
      // table value halved.
      const int period = (kAuPeriodTable[semitone] * 16) >> std::min(octave + 1, 31);
      // With tone portamento the note becomes the target instead of restarting the sample.
      if (cell.command == kTonePorta) {
        c.portaTarget = period;
      } else if (c.instrument > 0) {
        c.note = semitone;
        c.octave = octave;
        startSample(ch, m_song->samples[c.instrument - 1u], period);
      }
    }
  } else if (cell.note == 254) {
    if (AuMixerVoice* v = voiceFor(ch)) v->stop();
  }
  // The cell stores volume plus one so 0 means none: 33 gives 32, and anything above 65 is capped
  // at 64.
  if (cell.volume) c.volume = std::min((cell.volume - 1) & 0x7F, 64);
}
