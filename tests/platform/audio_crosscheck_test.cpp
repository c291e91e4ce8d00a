// Cross-checks of the song loaders, the players and the sample decoders with
// independent implementations: libxmp, libopenmpt, openmpt123 and ffmpeg, on
// the modules that Debian packages ship. Each check skips with a message when
// its package is missing; the test command installs them all.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "qz_audio_device.h"
#include "qz_sample.h"
#include "qz_song.h"
#include "qz_song_player.h"
#include "song_builder.h"

#if __has_include(<xmp.h>) && __has_include(<libopenmpt/libopenmpt.h>)
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>
// Defined only when both headers are present; it gates the libxmp and libopenmpt tests below,
// while the openmpt123 and ffmpeg tests build either way.
#define HAVE_MODULE_HEADERS 1
#endif

namespace {

// Counts a file as present only if it opens for reading, so an unreadable module is skipped like a
// missing one.
bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Discards the command's output and is true only when the shell exits with status 0; used both to
// probe for a tool with `command -v` and to run it.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

struct Module {
  std::string path;
  // The package that ships the file.
  const char* package;
  // True sends the file to the IT loader, false to the S3M one.
  bool it;
};

// Files of every kind the players meet in the wild: stereo and mono, tempo
// 125 and others, tempo slides, compressed 8- and 16-bit samples, all 64
// channel slots enabled, with and without instruments.
std::vector<Module> modules() {
  std::vector<Module> list;
  for (const char* name : {"credits", "menu", "stage1", "stage3", "stage4"}) {
    list.push_back({"/usr/share/pachi/music/" + std::string(name) + ".s3m", "pachi-data", false});
  }
  list.push_back({"/usr/share/sounds/gweled/autonom.s3m", "gweled", false});
  list.push_back({"/usr/share/games/gltron/music/song_revenge_of_cats.it", "gltron", true});
  list.push_back({"/usr/share/games/njam/data/ritam.s3m", "njam-data", false});  // mono
  for (const char* name : {"gd-cancn.it", "gd-giirm.s3m", "gd-ite.it", "gd-matth.it", "gd-myla.it", "goin_march.it",
                           "pingus-1.it", "pingus-2.it", "pingus-3.it", "pingus-4.it", "pingus-5.it", "pingus-6.it",
                           "pingus-7.it", "pingus-8.it", "pingus-9.it", "rough_journey.it", "sorcerer.it",
                           "success_1.it", "success_2.it", "the_big_march_in_space.it"}) {
    const std::string path = "/usr/share/games/pingus/data/music/" + std::string(name);
    // The loader is chosen by the extension, so gd-giirm.s3m in this folder goes to the S3M
    // loader.
    list.push_back({path, "pingus-data", path.ends_with(".it")});
  }
  return list;
}

std::unique_ptr<AuSong> makeSong(bool it) {
  if (it) return std::make_unique<AuImpulseTrackerSong>();
  return std::make_unique<AuScreamTrackerSong>();
}

// EXPECT rather than ASSERT: a failed load is reported, but the song is still returned and
// checked, so one bad file does not hide the rest.
std::unique_ptr<AuSong> load(const Module& m) {
  std::unique_ptr<AuSong> song = makeSong(m.it);
  EXPECT_EQ(song->loadImage(readFileBytes(m.path)), 0) << m.path;
  return song;
}

// The song playing on a device of its own (mono unless `stereo`).
struct Playing {
  // Members are built in declaration order, so the device exists before the player; the player is
  // destroyed first, while its device still exists.
  Playing(AuSong& song, bool stereo) : player(song.makePlayer()) {
    device.open();
    device.setStereo(stereo);
    player->attachSong(&song);
    player->attachDevice(&device);
  }
  AuMultichannelAudioDevice device;
  std::unique_ptr<AuSongPlayer> player;
};

// Runs `check` on every installed module; false when none is installed.
template <typename Check>
bool forEachModule(Check check) {
  // Each installed module is loaded afresh for each check, so no check sees state left by another.
  bool any = false;
  for (const Module& m : modules()) {
    if (!exists(m.path)) continue;
    any = true;
    std::unique_ptr<AuSong> song = load(m);
    check(m, *song);
  }
  return any;
}

constexpr const char* kNoModules = "no module files: install pachi-data, gweled, gltron, njam-data and pingus-data";

#ifdef HAVE_MODULE_HEADERS

// The two libraries are opened at run time so that the build needs neither.
struct Libraries {
  // dlopen yields null when the library is not installed; RESOLVE then leaves every symbol of that
  // library null.
  void* xmp = dlopen("libxmp.so.4", RTLD_NOW);
  void* mpt = dlopen("libopenmpt.so.0", RTLD_NOW);
// Declares a member named after the library function with that function's exact pointer type,
// taken from the header through decltype and filled by dlsym.
#define RESOLVE(lib, name) decltype(&::name) name = lib ? reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)) : nullptr
  RESOLVE(xmp, xmp_create_context);
  RESOLVE(xmp, xmp_load_module);
  RESOLVE(xmp, xmp_get_module_info);
  RESOLVE(xmp, xmp_release_module);
  RESOLVE(xmp, xmp_free_context);
  RESOLVE(mpt, openmpt_module_create_from_memory2);
  RESOLVE(mpt, openmpt_module_destroy);
  RESOLVE(mpt, openmpt_module_get_num_channels);
  RESOLVE(mpt, openmpt_module_get_pattern_num_rows);
  RESOLVE(mpt, openmpt_module_get_pattern_row_channel_command);
  RESOLVE(mpt, openmpt_module_format_pattern_row_channel_command);
  RESOLVE(mpt, openmpt_free_string);
  RESOLVE(mpt, openmpt_module_get_duration_seconds);
  RESOLVE(mpt, openmpt_module_select_subsong);
  RESOLVE(mpt, openmpt_module_read_stereo);
  RESOLVE(mpt, openmpt_module_read_interleaved_stereo);
  RESOLVE(mpt, openmpt_module_get_current_order);
  RESOLVE(mpt, openmpt_module_get_current_row);
#undef RESOLVE
  // Ready once one symbol from each library has resolved.
  bool ok() const { return xmp_get_module_info && openmpt_module_get_current_row; }
};

Libraries& libs() {
  // A function-local static opens the libraries once, on first use, and all tests share them.
  static Libraries l;
  return l;
}

#define REQUIRE_LIBRARIES()                                                                      \
  if (!libs().ok()) GTEST_SKIP() << "libxmp or libopenmpt is missing (packages libxmp-dev, " \
                                    "libopenmpt-dev)"

class Xmp {
 public:
  // Module info is read only after a successful load, and m_loaded decides whether the destructor
  // releases a module; the context is freed either way.
  explicit Xmp(const char* path) : m_context(libs().xmp_create_context()) {
    if (libs().xmp_load_module(m_context, const_cast<char*>(path)) == 0) {
      libs().xmp_get_module_info(m_context, &m_info);
      m_loaded = true;
    }
  }
  ~Xmp() {
    if (m_loaded) libs().xmp_release_module(m_context);
    libs().xmp_free_context(m_context);
  }
  // Valid only when loaded(); each test asserts that before the first use.
  const xmp_module* operator->() const { return m_info.mod; }
  bool loaded() const { return m_loaded; }

 private:
  xmp_context m_context;
  xmp_module_info m_info{};
  bool m_loaded = false;
};

class Mpt {
 public:
  // All logging and error callbacks are null; m_module stays null when the bytes do not parse,
  // which callers check through get().
  explicit Mpt(const std::vector<uint8_t>& bytes)
      : m_module(libs().openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                           nullptr, nullptr, nullptr, nullptr)) {}
  ~Mpt() {
    if (m_module) libs().openmpt_module_destroy(m_module);
  }
  openmpt_module* get() const { return m_module; }

 private:
  openmpt_module* m_module;
};

TEST(ModuleCrossCheck, HeadersOrdersAndSamplesEqualLibxmp) {
  REQUIRE_LIBRARIES();
  const bool checked = forEachModule([](const Module& m, AuSong& ourSong) {
    AuSong* song = &ourSong;
    Xmp x(m.path.c_str());
    ASSERT_TRUE(x.loaded()) << m.path;
    EXPECT_EQ(song->initialSpeed, x->spd) << m.path;
    EXPECT_EQ(song->initialTempo, x->bpm) << m.path;
    EXPECT_EQ(song->globalVolume, x->gvl) << m.path;
    ASSERT_EQ(song->orderCount, x->len) << m.path;
    for (int i = 0; i < x->len; ++i) EXPECT_EQ(song->orders[i], x->xxo[i]) << m.path << " order " << i;
    EXPECT_EQ(song->sampleCount, x->smp) << m.path;
    // A mono song plays every channel centred and a surround channel (IT pan
    // 100) centred too; libxmp keeps other values for both, and for disabled
    // channels.
    const std::vector<uint8_t> file = readFileBytes(m.path);
    // Pan is compared only for stereo songs.
    for (int c = 0; c < x->chn && song->stereo; ++c) {
      // In an IT file the byte at 0x40 + c is channel c's initial pan, where 100 marks surround.
      if (!song->channels[c].enabled || (m.it && file[0x40 + static_cast<size_t>(c)] == 100)) continue;
      // libxmp's pan runs to 255 and ours to about 16, so theirs is divided by 16: 128 becomes
      // 8.0, and ours may differ by 1.
      EXPECT_NEAR(song->channels[c].pan, x->xxc[c].pan / 16.0, 1.0) << m.path << " channel " << c;
    }
    for (int i = 0; i < std::min<int>(song->sampleCount, x->smp); ++i) {
      const AuSampleRecord& ours = song->samples[static_cast<size_t>(i)];
      const xmp_sample& theirs = x->xxs[i];
      const bool is16 = theirs.flg & XMP_SAMPLE_16BIT;
      // libxmp counts lengths and loop points in samples, ours in bytes: a 16-bit sample of 1000
      // values is 2000 bytes here.
      const size_t unit = is16 ? 2 : 1;
      // A sample with no data must be empty in libxmp too for an IT file; for an S3M file any
      // length is accepted.
      if (!ours.start) {
        EXPECT_TRUE(theirs.len == 0 || !m.it) << m.path << " sample " << i;
        continue;
      }
      ASSERT_EQ(ours.length, static_cast<uint32_t>(theirs.len) * unit) << m.path << " sample " << i;
      EXPECT_EQ(ours.format == kAuFormatSigned16, is16) << m.path << " sample " << i;
      if (theirs.flg & XMP_SAMPLE_LOOP) {
        ASSERT_NE(ours.loopStart, nullptr) << m.path << " sample " << i;
        // Loop start and end are held as pointers, so they are compared as byte distances from the
        // sample start.
        EXPECT_EQ(static_cast<size_t>(ours.loopStart - ours.start), theirs.lps * unit) << m.path << " sample " << i;
        EXPECT_EQ(static_cast<size_t>(ours.end - ours.start), theirs.lpe * unit) << m.path << " sample " << i;
      }
      for (int k = 0; k < x->ins; ++k) {
        // Volume is compared through each instrument whose first sub-instrument uses this sample.
        if (x->xxi[k].nsm > 0 && x->xxi[k].sub[0].sid == i) {
          EXPECT_EQ(ours.volume, x->xxi[k].sub[0].vol) << m.path << " sample " << i;
        }
      }
      // Every sample that plays must match, up to the last few before the
      // loop end or the sample end, which libxmp rewrites for its
      // interpolation (and past the end of a ping-pong loop, libxmp unrolls
      // the loop backwards).
      const int end = ((theirs.flg & XMP_SAMPLE_LOOP) ? theirs.lpe : theirs.len) - 8;
      size_t mismatches = 0;
      for (int s = 0; s < end; ++s) {
        int ourValue;
        int theirValue;
        if (is16) {
          // Ours is stored as little-endian byte pairs; libxmp keeps native 16-bit values.
          ourValue = static_cast<int16_t>(ours.start[2 * s] | (ours.start[2 * s + 1] << 8));
          theirValue = reinterpret_cast<const int16_t*>(theirs.data)[s];
        } else {
          // Unsigned 8-bit data is recentred by 128, so 200 compares as 72.
          ourValue = ours.format == kAuFormatUnsigned8 ? ours.start[s] - 128 : static_cast<int8_t>(ours.start[s]);
          theirValue = static_cast<int8_t>(theirs.data[s]);
        }
        mismatches += ourValue != theirValue;
      }
      EXPECT_EQ(mismatches, 0u) << m.path << " sample " << i;
    }
  });
  if (!checked) GTEST_SKIP() << kNoModules;
}

// Turns our note code into libopenmpt's numbering: an empty cell is 0, codes 254 and above pass
// unchanged, an IT note is one higher (below 120), and an S3M note is octave nibble times 12 plus
// semitone plus 13, so 0x40 becomes 61.
int openmptNote(const AuSong& song, uint16_t note) {
  if (note == kAuNoNote) return 0;
  if (note >= 254) return note;
  if (song.isImpulseTracker()) return note < 120 ? note + 1 : 253;
  return 12 * (note >> 4) + (note & 15) + 13;
}

TEST(ModuleCrossCheck, PatternCellsEqualLibopenmpt) {
  REQUIRE_LIBRARIES();
  const bool checked = forEachModule([](const Module& m, AuSong& ourSong) {
    AuSong* song = &ourSong;
    Mpt mpt(readFileBytes(m.path));
    ASSERT_NE(mpt.get(), nullptr) << m.path;
    // libopenmpt counts the channels the patterns use, also disabled ones.
    const int channels = libs().openmpt_module_get_num_channels(mpt.get());
    int playing = channels;
    while (playing > 0 && !song->channels[playing - 1].enabled) --playing;
    ASSERT_EQ(song->getChannelCount(), playing) << m.path;
    size_t cells = 0;
    for (int p = 0; p < song->patternCount; ++p) {
      const uint8_t* data = nullptr;
      size_t size = 0;
      int rows = 0;
      song->getPattern(p, data, size, rows);
      EXPECT_EQ(rows, libs().openmpt_module_get_pattern_num_rows(mpt.get(), p)) << m.path << " pattern " << p;
      AuPatternReader reader;
      // The reader is restarted for each pattern and reads its rows in order, one readRow per row.
      reader.start(data, size, song->isImpulseTracker());
      for (int r = 0; r < rows; ++r) {
        AuCell row[64];
        // 64 cells hold every channel slot a row can have.
        reader.readRow(row, 64);
        for (int c = 0; c < channels; ++c) {
          auto get = [&](int what) {
            return libs().openmpt_module_get_pattern_row_channel_command(mpt.get(), p, r, c, what);
          };
          const AuCell& cell = row[c];
          // Made only for a failure's message: a check of every cell is frequent.
          const auto where = [&] {
            return m.path + " pattern " + std::to_string(p) + " row " + std::to_string(r) + " channel " +
                   std::to_string(c);
          };
          // Notes outside the octave are dropped by both readers in their own ways.
          if (cell.note < 254 && !song->isImpulseTracker() && (cell.note & 15) > 11) continue;
          EXPECT_EQ(openmptNote(*song, cell.note), get(OPENMPT_MODULE_COMMAND_NOTE)) << where();
          EXPECT_EQ(cell.instrument, get(OPENMPT_MODULE_COMMAND_INSTRUMENT)) << where();
          // Volumes 1 to 65 hold the volume plus one, so 1 means volume 0; other values are not
          // compared.
          if (cell.volume >= 1 && cell.volume <= 65) {
            EXPECT_EQ(cell.volume - 1, get(OPENMPT_MODULE_COMMAND_VOLUME)) << where();
          }
          // Commands 1 to 26 name the effect letters A to Z: 20 is T and 4 is D.
          if (cell.command >= 1 && cell.command <= 26) {
            const char* text =
                libs().openmpt_module_format_pattern_row_channel_command(mpt.get(), p, r, c, OPENMPT_MODULE_COMMAND_EFFECT);
            EXPECT_EQ(std::string(1, static_cast<char>('A' + cell.command - 1)), text) << where();
            libs().openmpt_free_string(text);
            // libopenmpt keeps only the low nibble of a volume slide that names
            // both directions.
            const bool bothWays = cell.command == 4 && (cell.info >> 4) && (cell.info & 15) &&
                                  (cell.info >> 4) != 15 && (cell.info & 15) != 15;
            EXPECT_EQ(bothWays ? cell.info & 15 : cell.info, get(OPENMPT_MODULE_COMMAND_PARAMETER)) << where();
          }
          ++cells;
        }
      }
    }
    // At least one cell must have been compared, so a module that yields no cells fails.
    EXPECT_GT(cells, 0u) << m.path;
  });
  if (!checked) GTEST_SKIP() << kNoModules;
}

// The song's first pass, until the player returns to a row it has already
// played: the (order, row) of every row start, and its length in seconds.
struct FirstPass {
  // Each row is recorded once, when the player first reaches it.
  std::vector<std::pair<int, int>> rowStarts;
  double seconds = 0;
};

FirstPass firstPass(AuSong& song) {
  // Mono, on a device of its own.
  Playing playing(song, false);
  AuMultichannelAudioDevice& device = playing.device;
  AuSongPlayer* player = playing.player.get();
  FirstPass pass;
  std::set<std::pair<int, int>> seen;
  int64_t frames = 0;
  // tick(0) starts playback; each call returns the frames until the next tick, which are added to
  // `frames` before that tick runs.
  int32_t next = player->tick(0);
  pass.rowStarts.push_back({player->getOrder(), player->getRow()});
  seen.insert(pass.rowStarts.back());
  // The guard ends a song that neither stops nor repeats after 2,000,000 ticks.
  for (int guard = 0; guard < 2000000 && !player->isStopped(); ++guard) {
    frames += next;
    next = player->tick(next);
    const std::pair<int, int> at{player->getOrder(), player->getRow()};
    // Later ticks of the same row are not new row starts.
    if (at == pass.rowStarts.back()) continue;
    // The first row reached a second time ends the pass and is not recorded.
    if (!seen.insert(at).second) break;
    pass.rowStarts.push_back(at);
  }
  // Frames played divided by the mixer's rate gives the pass length in seconds.
  pass.seconds = static_cast<double>(frames) / device.mixer().getRate();
  return pass;
}

TEST(ModuleCrossCheck, SongLengthWithinOnePercentOfLibopenmpt) {
  REQUIRE_LIBRARIES();
  const bool checked = forEachModule([](const Module& m, AuSong& song) {
    Mpt mpt(readFileBytes(m.path));
    libs().openmpt_module_select_subsong(mpt.get(), 0);
    const double theirs = libs().openmpt_module_get_duration_seconds(mpt.get());
    // Compared as a ratio: for a 120 s song by libopenmpt, ours must lie between 118.8 and 121.2
    // s.
    EXPECT_NEAR(firstPass(song).seconds / theirs, 1.0, 0.01) << m.path << ": libopenmpt " << theirs << " s";
  });
  if (!checked) GTEST_SKIP() << kNoModules;
}

// The level of each side of a stereo render in dB below full scale.
struct Balance {
  double left = 0;
  double right = 0;
};

// Of interleaved stereo frames, left first.
Balance levels(const std::vector<int16_t>& stereo) {
  double sums[2] = {0, 0};
  const int16_t* v = stereo.data();
  // Even indexes are left and odd are right; each side sums squared values.
  for (size_t i = 0; i < stereo.size(); ++i) sums[i & 1] += static_cast<double>(v[i]) * v[i];
  // Frames are stereo pairs: half the values.
  const double frames = static_cast<double>(stereo.size() / 2);
  // Mean power against full scale: a full-scale square wave is 0 dB, and the 1e-3 floor keeps
  // silence at about -120 dB instead of the log of zero.
  auto dB = [&](double sum) { return 10 * std::log10(std::max(sum / frames, 1e-3) / (32767.0 * 32767.0)); };
  return {dB(sums[0]), dB(sums[1])};
}

// The first 20 seconds in stereo: neither side is silent, and the balance
// between the sides is the one libopenmpt renders (a mono song is centred).
TEST(ModuleCrossCheck, RendersBothSidesInTheBalanceOfLibopenmpt) {
  REQUIRE_LIBRARIES();
  constexpr int kRate = 22050;
  // 20 s at 22050 Hz is 441,000 frames.
  constexpr int kFrames = 20 * kRate;
  const bool checked = forEachModule([](const Module& m, AuSong& song) {
    Playing playing(song, true);
    std::vector<int16_t> mixed(2 * kFrames);
    playing.device.mixer().render(mixed.data(), kFrames);
    const Balance ours = levels(mixed);

    Mpt mpt(readFileBytes(m.path));
    ASSERT_NE(mpt.get(), nullptr) << m.path;
    libs().openmpt_module_select_subsong(mpt.get(), 0);
    std::vector<int16_t> theirMix(2 * kFrames);
    // libopenmpt may return fewer frames than asked, so it is read until 20 s are done; a song
    // that ends early leaves zeros at the end.
    for (size_t done = 0; done < kFrames;) {
      const size_t n =
          libs().openmpt_module_read_interleaved_stereo(mpt.get(), kRate, kFrames - done, theirMix.data() + 2 * done);
      if (n == 0) break;
      done += n;
    }
    const Balance theirs = levels(theirMix);
    // A side below -45 dB counts as silent.
    EXPECT_GT(ours.left, -45) << m.path << ": left side silent";
    EXPECT_GT(ours.right, -45) << m.path << ": right side silent";
    // The left-minus-right difference, not the absolute level, must agree within 3 dB, so a
    // difference in overall gain between the two renderers does not matter.
    EXPECT_NEAR(ours.left - ours.right, theirs.left - theirs.right, 3.0)
        << m.path << ": ours " << ours.left << "/" << ours.right << " dB, libopenmpt " << theirs.left << "/"
        << theirs.right << " dB";
  });
  if (!checked) GTEST_SKIP() << kNoModules;
}

TEST(ModuleCrossCheck, RowSequenceWithSpeedTempoJumpsAndMarkersEqualsLibopenmpt) {
  REQUIRE_LIBRARIES();
  songtest::S3M m;
  // In S3M order lists, 254 is a marker that playback skips and 255 ends the list.
  m.orders = {0, 254, 1, 2, 255, 3};
  m.patterns = {songtest::Pattern{}, songtest::Pattern{}, songtest::Pattern{}, songtest::Pattern{}};
  auto command = [](int cmd, int info) {
    songtest::Cell c;
    c.command = cmd;
    c.info = info;
    return c;
  };
  m.patterns[0][{0, 0}] = command(1, 3);  // A03
  m.patterns[0][{8, 0}] = command(3, 0);  // C00
  m.patterns[1][{0, 0}] = command(20, 0x50);  // T50
  m.patterns[1][{4, 1}] = command(2, 5);  // B05: past the end marker
  m.patterns[3][{0, 0}] = command(1, 2);
  m.patterns[3][{10, 0}] = command(20, 0x96);
  m.patterns[3][{20, 0}] = command(3, 0);  // on past the end of the list
  const std::vector<uint8_t> bytes = m.bytes();
  AuScreamTrackerSong song;
  ASSERT_EQ(song.loadImage(bytes), 0);
  const std::vector<std::pair<int, int>> ours = firstPass(song).rowStarts;

  Mpt mpt(bytes);
  ASSERT_NE(mpt.get(), nullptr);
  libs().openmpt_module_select_subsong(mpt.get(), 0);
  // Polled every 64 frames, far less than a row; the pass ends at the first
  // row start seen before, as ours does.
  std::vector<std::pair<int, int>> theirs;
  std::set<std::pair<int, int>> seen;
  // A read of 64 frames is about 3 ms at 22050 Hz, while one row at speed 3 and tempo 125 lasts 60
  // ms, so no row is missed between polls.
  std::vector<int16_t> left(64), right(64);
  for (int guard = 0; guard < 200000; ++guard) {
    const std::pair<int, int> at{libs().openmpt_module_get_current_order(mpt.get()),
                                 libs().openmpt_module_get_current_row(mpt.get())};
    // Only a change of order or row is recorded.
    if (theirs.empty() || theirs.back() != at) {
      if (!seen.insert(at).second) break;
      theirs.push_back(at);
    }
    // read_stereo returns 0 at the end of the song.
    if (libs().openmpt_module_read_stereo(mpt.get(), 22050, 64, left.data(), right.data()) == 0) break;
  }
  EXPECT_EQ(ours, theirs);
  // Pattern 0 plays rows 0 to 8 before C00; order 1 is skipped; pattern 1 plays rows 0 to 4 before
  // B05 jumps to order 5; pattern 3 plays rows 0 to 20, then play returns to order 0 row 0,
  // already seen: 9 + 5 + 21 rows.
  EXPECT_EQ(ours.size(), 9u + 5u + 21u);
}

#endif  // HAVE_MODULE_HEADERS

// Sign changes between the first and last crossing span crossings - 1 half periods: 201 crossings
// across 1000 frames at 22050 Hz give 100 periods in 1000/22050 s, 2205 Hz; fewer than 2 crossings
// give 0.
double zeroCrossingHz(const std::vector<int16_t>& pcm, int rate) {
  int crossings = 0, first = -1, last = -1;
  for (size_t i = 1; i < pcm.size(); ++i) {
    if ((pcm[i - 1] < 0) != (pcm[i] < 0)) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : (crossings - 1) / 2.0 * rate / (last - first);
}

TEST(ModuleCrossCheck, OneNoteModulesSoundAtTheSamePitchAsOpenmpt123) {
  if (!run("command -v openmpt123")) GTEST_SKIP() << "openmpt123 is missing (package openmpt123)";
  for (bool it : {false, true}) {
    songtest::Sample s;
    s.data = songtest::sine(1900, 100, false, !it);
    s.loop = true;
    s.loopEnd = 1900;
    songtest::Cell c;
    // IT note 60 and S3M note 0x40 both map to libopenmpt note 61, so both modules ask for the
    // same pitch.
    c.note = it ? 60 : 0x40;
    c.instrument = 1;
    std::vector<uint8_t> bytes;
    if (it) {
      songtest::IT m;
      m.samples = {s};
      m.patterns[0][{0, 0}] = c;
      bytes = m.bytes();
    } else {
      songtest::S3M m;
      m.samples = {s};
      m.patterns[0][{0, 0}] = c;
      bytes = m.bytes();
    }
    const std::string module = scratchPath(it ? "tone.it" : "tone.s3m");
    const std::string raw = module + ".raw";
    FILE* f = std::fopen(module.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Tries the --render form and, if the shell command fails, the --batch form with the same
    // settings: 22050 Hz mono 16-bit, two seconds.
    ASSERT_TRUE(run("openmpt123 --quiet --render --samplerate 22050 --channels 1 --filter 1 --ramping 0 "
                    "--no-float --end-time 2 --force -o " + raw + " " + module +
                    " || openmpt123 --batch --samplerate 22050 --channels 1 --filter 1 --ramping 0 --no-float "
                    "--end-time 2 --force -o " + raw + " " + module));
    const std::vector<uint8_t> theirBytes = readFileBytes(raw);
    std::vector<int16_t> theirs(theirBytes.size() / 2);
    // The raw file is read as 16-bit values in host byte order.
    std::memcpy(theirs.data(), theirBytes.data(), theirs.size() * 2);

    std::unique_ptr<AuSong> song = makeSong(it);
    ASSERT_EQ(song->loadImage(bytes), 0);
    Playing playing(*song, false);
    std::vector<int16_t> ours(22050);
    // One second of ours is measured against the two seconds openmpt123 rendered; the pitch ratio
    // must lie within 1.5%.
    playing.device.mixer().render(ours.data(), 22050);
    const double theirHz = zeroCrossingHz(theirs, 22050);
    ASSERT_GT(theirHz, 0) << "openmpt123 rendered nothing";
    EXPECT_NEAR(zeroCrossingHz(ours, 22050) / theirHz, 1.0, 0.015) << (it ? "IT" : "S3M");
  }
}

TEST(SampleCrossCheck, ADPCMEqualsFfmpegOnFfmpegEncodedSound) {
  if (!run("command -v ffmpeg")) GTEST_SKIP() << "ffmpeg is missing (package ffmpeg)";
  const std::string encoded = scratchPath("yamaha.wav");
  const std::string decoded = scratchPath("yamaha.s16");
  // Yamaha ADPCM at 8000 Hz, so each code byte holds two 4-bit codes.
  ASSERT_TRUE(run("ffmpeg -y -f lavfi -i 'sine=frequency=440:sample_rate=8000:duration=1' -af "
                  "'volume=0.9,aeval=val(0)+0.3*sin(2*PI*1250*t)' -ar 8000 -ac 1 -c:a adpcm_yamaha " +
                  encoded));
  ASSERT_TRUE(run("ffmpeg -y -i " + encoded + " -f s16le " + decoded));
  const std::vector<uint8_t> wav = readFileBytes(encoded);
  QZPlayableRecord r;
  // The RIFF walk finds the data chunk of ffmpeg's file; its bytes are the codes.
  ASSERT_EQ(QZParseWave(wav.data(), static_cast<uint32_t>(wav.size()), r), 0);
  const std::vector<uint8_t> theirBytes = readFileBytes(decoded);
  // Two decoded bytes per code byte: one unsigned 8-bit sample per 4-bit code.
  std::vector<uint8_t> ours(2 * r.sampleLength);
  QZDecodeADPCM(r.samples, r.sampleLength, ours.data());
  ASSERT_GE(ours.size(), theirBytes.size() / 2);
  // More than 8000 bytes is more than 4000 decoded samples, so an empty or truncated decode cannot
  // pass.
  ASSERT_GT(theirBytes.size(), 8000u);
  size_t mismatches = 0;
  for (size_t i = 0; i < theirBytes.size() / 2; ++i) {
    const int16_t s = static_cast<int16_t>(theirBytes[2 * i] | (theirBytes[2 * i + 1] << 8));
    // ffmpeg's 16-bit values are brought to our unsigned 8-bit form: 1000 becomes 3 + 128 = 131
    // and -1000 becomes -4 + 128 = 124; -32768 is clamped to -32767 first, and both give 0.
    const int expected = (std::max<int>(s, -32767) >> 8) + 128;
    mismatches += ours[i] != expected;
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST(SampleCrossCheck, WaveDataEqualsFfmpegsPCM) {
  if (!run("command -v ffmpeg")) GTEST_SKIP() << "ffmpeg is missing (package ffmpeg)";
  const std::string wavPath = scratchPath("u8.wav");
  const std::string raw = scratchPath("u8.raw");
  // The title makes ffmpeg write an extra chunk before the data, so initRecord must walk past it.
  ASSERT_TRUE(run("ffmpeg -y -f lavfi -i 'sine=frequency=300:sample_rate=22050:duration=0.5' -ac 1 -c:a pcm_u8 "
                  "-metadata title=Pellwyn " + wavPath));
  ASSERT_TRUE(run("ffmpeg -y -i " + wavPath + " -f u8 " + raw));
  // ffmpeg writes a LIST chunk between fmt and data for the title.
  const std::vector<uint8_t> wav = readFileBytes(wavPath);
  const std::vector<uint8_t> pcm = readFileBytes(raw);
  QZPlayableRecord r;
  ASSERT_EQ(r.initRecord(wav.data(), static_cast<uint32_t>(wav.size()), kQZSamplePCM), 0);
  EXPECT_EQ(r.rate, 22050);
  ASSERT_EQ(r.sampleLength, pcm.size());
  // The record's samples must be ffmpeg's unsigned bytes exactly, with the same length.
  EXPECT_EQ(std::memcmp(r.samples, pcm.data(), pcm.size()), 0);
}

}  // namespace
