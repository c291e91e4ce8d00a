// A live Carrowin program in the benchmark's process (headless, on the
// virtual clock, in a device root of its own): the field's full repaint, a
// card move with its animation (two repaints and four frames), the move
// search after each move of a game played by the first move found, and the
// save after a move next to one atomic write of the registry file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sol_app.h"
#include "sol_main_wnd.h"
#include "wince/host/clock.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/host/system.h"
#include "wince/host/window.h"

namespace {

class LiveProgram {
 public:
  LiveProgram() : m_root(std::filesystem::temp_directory_path() / ("carrowin-bench-" + std::to_string(::getpid()))) {
    wince::setDeviceRoot(m_root);
    wince::reloadRegistry();
    wince::resetWindowing();
    wince::setInstanceNamespace(("carrowin-bench-" + std::to_string(::getpid())).c_str());
    wince::selectDeviceProfile(CARROWIN_PROFILE);
    wince::useVirtualClock(1000);
    // Every message or dialog (none is expected) is closed at once.
    wince::setModalHook([](HWND window, wince::ModalKind) { wince::endModalLoop(window, IDOK); });
    m_ok = InitInstance(GetModuleHandle(nullptr), SW_SHOW);
    wince::dispatchPending();
  }
  ~LiveProgram() {
    if (g_pMainWnd && g_pMainWnd->m_hWnd) {
      wince::injectClose();
      wince::dispatchPending();
    }
    ExitInstance();
    wince::resetWindowing();
    wince::useRealClock();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  LiveProgram(const LiveProgram&) = delete;
  LiveProgram& operator=(const LiveProgram&) = delete;

  bool Ok() const { return m_ok && g_pMainWnd; }
  SolMainWnd& Main() const { return *g_pMainWnd; }
  SolGameField& Field() const { return *g_pMainWnd->Field(); }
  SolRuleSet& Rules() const { return *g_pMainWnd->RuleSet(); }

 private:
  std::filesystem::path m_root;
  bool m_ok = false;
};

constexpr uint32_t kGame = 7;

// One step of a game: the first move found (a tap included) and the
// automatic moves after it; false when there was none to make.
bool PlayOneStep(SolRuleSet& rules) {
  uint16_t from = 0;
  uint16_t to = 0;
  if (!rules.FindMove(0, from, to)) return false;
  const bool done = to == kSolAnyPile ? rules.TapPile(from) : rules.TryMove(from, to);
  if (done) rules.RunAutomaticMoves();
  return done;
}


void BM_FieldRepaint(benchmark::State& state) {
  LiveProgram program;
  if (!program.Ok()) return state.SkipWithError("the program did not start");
  program.Main().NewGame(kGame, true);
  for (auto _ : state) program.Field().Redraw();
}

// The top card of the first pile that has one goes to the next pile and back.
void BM_CardMoveAnimated(benchmark::State& state) {
  LiveProgram program;
  if (!program.Ok()) return state.SkipWithError("the program did not start");
  program.Main().Options().animation = 1;
  program.Field().TakeOptions();
  program.Main().NewGame(kGame, true);
  SolGameField& field = program.Field();
  const auto& piles = field.Metrics().piles;
  size_t from = 0;
  while (from + 1 < piles.size() && piles[from].cards.empty()) ++from;
  if (from + 1 >= piles.size()) return state.SkipWithError("no card to move");
  const int to = static_cast<int>(from + 1);
  for (auto _ : state) {
    const int top = static_cast<int>(piles[from].cards.size()) - 1;
    field.MoveCards(static_cast<int>(from), top, 1, to, static_cast<int>(piles[to].cards.size()));
    field.MoveCards(to, static_cast<int>(piles[to].cards.size()) - 1, 1, static_cast<int>(from), top);
  }
  state.SetItemsProcessed(2 * state.iterations());
}

// Forty steps of a game (the first move found each time, taps included),
// each followed by the search the end-of-move check makes.
void BM_MoveSearchAfterEachMove(benchmark::State& state) {
  LiveProgram program;
  if (!program.Ok()) return state.SkipWithError("the program did not start");
  SolRuleSet& rules = program.Rules();
  int64_t searches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    uint32_t number = kGame;
    rules.StartGame(number);
    state.ResumeTiming();
    for (int step = 0; step < 40 && PlayOneStep(rules); ++step) ++searches;
  }
  state.SetItemsProcessed(searches);
}

// Steps of a game, in the save benchmarks: the saved game grows with them.
constexpr int kStepsAGame = 40;

// The save the program makes after every move (the saved game and the
// options, each value written only when it changed), and beside it its
// floor: one atomic write (temporary file, flush, rename) of the registry
// file as it stands halfway through such a game, which any save of that
// file costs.
void BM_SaveAfterMove(benchmark::State& state) {
  LiveProgram program;
  if (!program.Ok()) return state.SkipWithError("the program did not start");
  int steps = kStepsAGame;
  for (auto _ : state) {
    state.PauseTiming();
    if (steps++ == kStepsAGame || !PlayOneStep(program.Rules())) {
      program.Main().NewGame(kGame, true);
      steps = 0;
    }
    state.ResumeTiming();
    program.Main().SaveState();
  }
}

void BM_AtomicWriteOfTheRegistryFile(benchmark::State& state) {
  LiveProgram program;
  if (!program.Ok()) return state.SkipWithError("the program did not start");
  program.Main().NewGame(kGame, true);
  for (int step = 0; step < kStepsAGame / 2; ++step) PlayOneStep(program.Rules());
  program.Main().SaveState();
  std::ifstream in(wince::registryFilePath(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path copy = wince::registryFilePath().string() + ".bench";
  for (auto _ : state) {
    if (!wince::writeFileAtomically(copy, text.data(), text.size())) return state.SkipWithError("no write");
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

BENCHMARK(BM_FieldRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardMoveAnimated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSearchAfterEachMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAfterMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteOfTheRegistryFile)->Unit(benchmark::kMicrosecond);

}  // namespace
