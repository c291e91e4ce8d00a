// What a Carrowin move costs to save as the game grows: after a move (a tap
// on Klondike's stock) and after an undo, the game and the options go to the
// registry as the main window saves them (SaveState), with a history of 10
// or 5,000 moves. Moves and undos alternate, so the history stays at its
// size. The time is the real time of a save (the flush to the disk is most
// of it, so the registry's folder, $TMPDIR, should be on the disk measured);
// "bytes" is what the process wrote a save (/proc/self/io), "bytes written"
// in the table. Built from the code before a save was one commit
// (build_earlier.sh), the same benchmark measures the earlier save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sol_options.h"
#include "sol_ruleset.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/registry.h"
#include "wince/system.h"

namespace {

constexpr const char16_t* kGameName = u"Bench";

void Load(SolRuleSet& rules) {
  std::ifstream in(std::string(PELLWYN_BINARY_DIR) + "/data/carrowin/klondike.soldb", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!rules.Load(bytes.data(), bytes.size(), SolScreen{})) std::abort();
}

// Bytes this process has written so far.
uint64_t BytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string word;
  uint64_t value = 0;
  while (io >> word >> value) {
    if (word == "wchar:") return value;
  }
  return 0;
}

// The main window's save: the game and the options, in one commit where
// the code has commits.
bool Save(const SolRuleSet& rules, const SolOptions& options, uint32_t number) {
#if SAVE_IN_ONE_BATCH
  wince::RegistryBatch batch;
#endif
  const bool game = rules.SaveGame(kGameName, number, 12);
  const bool saved = options.Save(kGameName) && game;
#if SAVE_IN_ONE_BATCH
  return batch.commit() == ERROR_SUCCESS && saved;
#else
  return saved;
#endif
}

void BM_SaveAfterMove(benchmark::State& state) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("wince_bench_save-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  wince::setDeviceRoot(root);
  wince::reloadRegistry();
  SolRuleSet rules;
  Load(rules);
  uint32_t number = 7;
  rules.StartGame(number);
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (!rules.TapPile(0)) std::abort();
  }
  const SolOptions options;
  if (!Save(rules, options, number)) state.SkipWithError("the game was not saved");
  const uint64_t before = BytesWritten();
  bool undo = false;
  for (auto _ : state) {
    if (undo ? !rules.UndoStep() : !rules.TapPile(0)) std::abort();
    undo = !undo;
    if (!Save(rules, options, number)) state.SkipWithError("the game was not saved");
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(BytesWritten() - before),
                                               benchmark::Counter::kAvgIterations);
  state.counters["history"] = static_cast<double>(rules.History()->Count());
  wince::reloadRegistry();
  std::filesystem::remove_all(root);
}

BENCHMARK(BM_SaveAfterMove)->Arg(10)->Arg(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
