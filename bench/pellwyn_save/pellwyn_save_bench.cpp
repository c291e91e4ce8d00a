// The save Pellwyn makes after every move: a live application (the built
// data installed in a device root of its own, on the virtual clock) holds a
// Klondike game of 10 or 1,000 moves on its play screen; each pass makes one
// move more or takes it back, and the save writes the player's file (and
// the settings file, unchanged here, only compared). Beside it the floor:
// one atomic write (temporary file, flush, rename) of the player's file as
// it stands, which any save of that file costs. The counter `bytes` is what
// a save writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app_application.h"
#include "app_card_pile.h"
#include "app_form_game.h"
#include "app_form_ids.h"
#include "app_form_user.h"
#include "app_game.h"
#include "app_game_state.h"
#include "app_preferences.h"
#include "app_settings.h"
#include "qz_bitmap.h"
#include "qz_plane.h"
#include "qz_preferences.h"
#include "qz_resource_manager.h"
#include "qz_screen.h"
#include "qz_startup.h"
#include "qzf_form_handler.h"
#include "qzf_helpers.h"
#include "wince/host/audio.h"
#include "wince/host/clock.h"
#include "wince/host/file.h"
#include "wince/registry.h"

namespace {

namespace fs = std::filesystem;

class NullOutput : public QZScreenOutput {
 public:
  void blit(HBITMAP, int, int, int, int, int, int) override {}
  void fillRect(int, int, int, int, uint16_t) override {}
};

// The application as the program starts it, with player A on a Klondike
// deal whose stock turns without end.
class LiveGame {
 public:
  LiveGame() : root_(fs::temp_directory_path() / ("pellwyn-save-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    wince::useVirtualClock(1000000);
    wince::selectWaveOutBackend(wince::WaveOutBackend::Silent);
    if (!wince::setDeviceRoot(root_)) return;
    install();
    QZSetScreenDepth(16);
    QZSetGraphicsConfig(QZGraphicsConfig{10, 1400, 130, 0});
    QZScreenEnvironment environment;
    environment.display = [] { return QZDisplay{240, 320, 16, true, false, 0, 320, 320, false}; };
    environment.modeListed = [](int) { return true; };
    QZSetScreenEnvironment(environment);
    QZSetScreenOutput(&output_);
    QZGetApplicationConfig().creator = CAppApplication::kCreator;
    QZSetPreferencesOwner(u"Pellwyn", CAppApplication::kCreator);
    if (QZStartGraphics(nullptr) != 0 || QZOpenPreferences() != 0 ||
        CQZResourceManager::instance().addSourceDatabases(CAppApplication::kCreator, QZ_TYPE_ARES) != 0 ||
        CQZResourceManager::instance().setModeAndLanguage('D', 1033) != QZ_OK) {
      return;
    }
    QZFSetLanguage(1033);
    app_ = std::make_unique<CAppApplication>();
    if (app_->init() != 0) return;
    CAppPreferences* players = app_->getPreferences();
    int16_t index = -1;
    if (!players->addUser(u"A", &index)) return;
    app_->users().requestCreateUser(u"A", index, kAppFormTitle, -1);
    frames(2);
    CAppSettings* settings = app_->getSettings();
    if (!settings) return;
    settings->currentGameType = 1;
    settings->tutorialPending = 0;
    settings->rules.klondike.redealLimit = 127;
    CAppProfile& profile = app_->getUserForm()->profile();
    std::fill(std::begin(profile.instructionsShown), std::end(profile.instructionsShown), 1);
    std::fill(std::begin(profile.trophies), std::end(profile.trophies), 1);
    app_->startChosenGame();
    frames(1);
    auto* play = dynamic_cast<CAppGameForm*>(app_->getFormHandler()->findForm(kAppFormGame));
    game_ = play ? play->game() : nullptr;
    if (!game_) return;
    game_->finishDealAnimation();
    frames(2);
    ok_ = true;
  }
  ~LiveGame() {
    if (app_) app_->shutdown();
    app_.reset();
    QZClosePreferences();
    QZStopGraphics();
    QZSetScreenOutput(nullptr);
    CQZResourceManager::instance().reset();
    wince::useRealClock();
    fs::remove_all(root_);
  }
  bool ok() const { return ok_; }
  CAppApplication& app() { return *app_; }
  fs::path playerFile() const { return root_ / "A-QZSUser.pdb"; }

  size_t moves() const { return game_->state().undoSize(); }
  // A turn of the stock (a redeal when it is empty).
  void move() {
    const CAppCardPile& stock = *game_->firstPile(kPileStock);
    game_->onPenDown(stock.x() + 4, stock.y() + 4);
    game_->onPenUp(stock.x() + 4, stock.y() + 4);
    game_->finishAnimations();
    frames(1);
  }
  void undo() {
    game_->state().undo();
    game_->requestSettle();
    frames(1);
  }
  // Plays until the history holds `count` moves.
  void playTo(size_t count) {
    for (int i = 0; moves() < count && i < 4000; ++i) move();
  }

 private:
  void install() {
    std::error_code error;
    fs::create_directories(root_ / "install", error);
    for (const auto& entry : fs::directory_iterator(PELLWYN_INSTALL_DATA, error)) {
      const bool database = entry.path().extension() == ".pdb";
      fs::copy_file(entry.path(), (database ? root_ : root_ / "install") / entry.path().filename(),
                    fs::copy_options::overwrite_existing, error);
    }
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Pellwyn", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                   nullptr);
    const char16_t folder[] = u"\\install";
    RegSetValueEx(key, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    RegCloseKey(key);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      wince::advanceClock(100);
      static_cast<void>(app_->postUpdate());
      app_->getFormHandler()->tick();
    }
  }

  fs::path root_;
  NullOutput output_;
  std::unique_ptr<CAppApplication> app_;
  CAppGame* game_ = nullptr;
  bool ok_ = false;
};

// The save after a move, on a game of state.range(0) moves: each pass first
// makes the next move or takes it back (untimed), so that every save has
// new bytes to write.
void BM_SaveAfterMove(benchmark::State& state) {
  LiveGame live;
  if (!live.ok()) return state.SkipWithError("the application did not start");
  const auto target = static_cast<size_t>(state.range(0));
  live.playTo(target);
  if (live.moves() != target) return state.SkipWithError("the game did not reach its moves");
  int64_t written = 0;
  wince::setBeforeRenameHookForTest([&written](const fs::path& temporary) {
    std::error_code error;
    written += static_cast<int64_t>(fs::file_size(temporary, error));
    return true;
  });
  for (auto _ : state) {
    state.PauseTiming();
    if (live.moves() == target) live.undo();
    else live.move();
    state.ResumeTiming();
    if (!live.app().saveAll()) return state.SkipWithError("the save failed");
  }
  wince::setBeforeRenameHookForTest(nullptr);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(written) / static_cast<double>(state.iterations()));
}

void BM_AtomicWriteOfThePlayersFile(benchmark::State& state) {
  LiveGame live;
  if (!live.ok()) return state.SkipWithError("the application did not start");
  live.playTo(static_cast<size_t>(state.range(0)));
  if (!live.app().saveAll()) return state.SkipWithError("the save failed");
  std::ifstream in(live.playerFile(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const fs::path copy = live.playerFile().string() + ".bench";
  for (auto _ : state) {
    if (!wince::writeFileAtomically(copy, bytes.data(), bytes.size())) return state.SkipWithError("no write");
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes.size()));
}

BENCHMARK(BM_SaveAfterMove)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteOfThePlayersFile)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
