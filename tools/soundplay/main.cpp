// soundplay [--capture OUT.wav] [--mono] FILE [SECONDS]
// FILE is an .s3m or .it song, a .wav effect or an .apcm effect. The sound
// plays through the same device, mixer and players as the game, for SECONDS
// (10 by default, at most 600) on the desktop's audio, or into OUT.wav at
// once (about 10 MB a minute).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/scope_guard.h"
#include "base/whole_file.h"
#include "qz_audio_waveout.h"
#include "qz_sample.h"
#include "qz_song.h"
#include "qz_song_player.h"
#include "tool_file.h"
#include "tool_number.h"

#include "wince/host/audio.h"

namespace {

// The match is case-sensitive, so "SONG.S3M" matches no kind and main falls through to usage.
bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Upper bound of SECONDS, also printed in the usage and error texts.
constexpr uint64_t kLongestSeconds = 600;

// --help prints to stdout with status 0; every error path keeps the defaults, stderr and 2.
int usage(FILE* to = stderr, int status = 2) {
  std::fprintf(to, "usage: soundplay [--capture OUT.wav] [--mono] FILE.s3m|.it|.wav|.apcm [SECONDS (1-%u)]\n",
               static_cast<unsigned>(kLongestSeconds));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string capture;
  bool mono = false;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--capture") == 0) {
      if (i + 1 == argc || argv[i + 1][0] == 0) {
        std::fprintf(stderr, "soundplay: --capture wants the file to write\n");
        return usage();
      }
      capture = argv[++i];
    } else if (std::strcmp(argv[i], "--mono") == 0) {
      mono = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      return usage(stdout, 0);
    } else if (argv[i][0] == '-' && argv[i][1] != 0) {
      std::fprintf(stderr, "soundplay: unknown option %s\n", argv[i]);
      return usage();
    } else {
      rest.push_back(argv[i]);
    }
  }
  // rest must hold FILE and at most one SECONDS.
  if (rest.empty() || rest.size() > 2) return usage();
  const std::string file = rest[0];
  uint64_t seconds = 10;
  // A SECONDS that parseNumber refuses within 1..kLongestSeconds exits 2, like the other usage
  // errors.
  if (rest.size() == 2 && !tools::parseNumber(rest[1], 1, kLongestSeconds, seconds)) {
    std::fprintf(stderr, "soundplay: SECONDS must be a whole number from 1 to %u, not '%s'\n",
                 static_cast<unsigned>(kLongestSeconds), rest[1].c_str());
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // The capture path is checked against the input before anything is read or written.
  if ((!capture.empty() && tools::outputIsInput(capture, file, error)) || !tools::readWholeFile(file, bytes, error)) {
    std::fprintf(stderr, "soundplay: %s\n", error.c_str());
    return 1;
  }
  // The capture goes to a temporary file beside its output, renamed over
  // it only when every write held.
  std::filesystem::path target;
  std::filesystem::path temporary;
  if (!capture.empty()) {
    // Only the temporary's path is needed, so the descriptor is closed at once; the back end must
    // be chosen here because it applies only to streams opened after the call.
    const int fd = base::startReplacement(capture, target, temporary, error);
    if (fd < 0) {
      std::fprintf(stderr, "soundplay: %s\n", error.c_str());
      return 1;
    }
    close(fd);
    wince::selectWaveOutBackend(wince::WaveOutBackend::Capture, temporary.string());
  }
  // Removes the temporary file on every early return below; it is dismissed at the end so that
  // finishReplacement decides what becomes of the file.
  base::ScopeGuard leaveNothing([&temporary] {
    if (!temporary.empty()) unlink(temporary.c_str());
  });

  AuWin32AudioDevice device;
  device.open();
  device.setStereo(!mono);
  device.setVolume(64);
  std::unique_ptr<AuSong> song;
  std::unique_ptr<AuSongPlayer> player;
  QZSample sample;
  // The extension alone picks the loader: ".it" for the Impulse Tracker song, otherwise ".s3m" for
  // the Scream Tracker one.
  if (endsWith(file, ".s3m") || endsWith(file, ".it")) {
    if (endsWith(file, ".it")) {
      song = std::make_unique<AuImpulseTrackerSong>();
    } else {
      song = std::make_unique<AuScreamTrackerSong>();
    }
    if (song->loadImage(bytes) != 0) {
      std::fprintf(stderr, "soundplay: %s is not a playable song\n", file.c_str());
      return 1;
    }
    // The player needs both the song and the device attached before setActive starts the mixing.
    player = song->makePlayer();
    player->attachSong(song.get());
    player->attachDevice(&device);
    player->setVolume(64);
  } else if (endsWith(file, ".wav") || endsWith(file, ".apcm")) {
    // ".wav" loads as PCM and ".apcm" as ADPCM; a load or playSample failure gets the same
    // message.
    const uint32_t kind = endsWith(file, ".wav") ? kQZSamplePCM : kQZSampleADPCM;
    int channel = -1;
    if (sample.loadData(bytes.data(), static_cast<uint32_t>(bytes.size()), kind) != 0 ||
        device.playSample(&sample, 1712, 1, &channel, 0) != 0) {
      std::fprintf(stderr, "soundplay: %s is not a playable sample\n", file.c_str());
      return 1;
    }
  } else {
    // For an unknown extension the guard deletes the temporary capture file.
    return usage();
  }
  // A capture error here means the file could not be made; without one, no wave output opened.
  if (device.setActive(1) != 0) {
    if (const int why = wince::waveOutCaptureError(); why != 0) {
      std::fprintf(stderr, "soundplay: cannot write %s: %s\n", capture.c_str(), std::strerror(why));
    } else {
      std::fprintf(stderr, "soundplay: no wave output\n");
    }
    return 1;
  }
  std::printf("playing %s through %s\n", file.c_str(), wince::waveOutBackendName(device.getWaveOut()));
  // Live playback just waits while the device plays. Capture instead consumes seconds times the
  // mixer rate in frames straight away (10 s at 22050 Hz is 220500 frames) and returns once they
  // are written.
  if (capture.empty()) {
    std::this_thread::sleep_for(std::chrono::seconds(static_cast<int64_t>(seconds)));
  } else {
    wince::captureWaveOut(device.getWaveOut(), static_cast<DWORD>(seconds) * device.mixer().getRate());
  }
  // The player is released while the device is stopped.
  device.setActive(0);
  player.reset();
  if (capture.empty()) return 0;
  // The capture error is read after the stream has closed, so it also covers the final write.
  const int why = wince::waveOutCaptureError();
  errno = why;
  // From here finishReplacement owns the temporary file, which it keeps only when why is 0.
  leaveNothing.dismiss();
  if (base::finishReplacement(why == 0, capture, target, temporary, error)) return 0;
  std::fprintf(stderr, "soundplay: %s\n", error.c_str());
  return 1;
}
