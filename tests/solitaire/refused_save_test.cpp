// Every save of the program gives its word: one the registry refuses says so
// and leaves the registry as it was; the same save once the device takes
// writes again says it held.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "sol_best_times.h"
#include "sol_options.h"
#include "sol_platform.h"
#include "sol_statistics.h"
#include "sol_test_support.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"

namespace {

// Reads the registry file byte for byte so a case can compare the stored state before and after a
// save; if the file cannot be opened, the result is an empty string.
std::string RegistryFile() {
  std::ifstream in(wince::registryFilePath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dealt Klondike game with a step played, saved once under `name`.
void SaveAGame(SolRuleSet& rules, const WCHAR* name) {
  LoadShipped(rules, "klondike");
  uint32_t number = 6;
  rules.StartGame(number);
  // An ASSERT here returns from this void helper only; the step played after the save makes the
  // game in memory differ from the stored one, so the next save under the same name has something
  // to write.
  ASSERT_TRUE(rules.SaveGame(name, number));
  PlayStep(rules, {0, kSolAnyPile});
}

class RefusedSave : public testing::Test {
 protected:
  // Lifts the injected write fault after each test, so one failed expectation partway through the
  // loop cannot leave later tests with every write refused.
  void TearDown() override { wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0); }
};

TEST_F(RefusedSave, EachSaveSaysWhetherItHeldAndARefusedOneLeavesTheRegistry) {
  SolRuleSet rules;
  // `before` sets up the state while writes still succeed. `save` then runs twice, first under the
  // fault and then without it, and must report whether its write held.
  const struct Case {
    const char* what;
    std::function<void()> before;  // run while writes still hold
    std::function<bool()> save;
  } cases[] = {
      {"a game under a key not yet made",
       [&] {
         LoadShipped(rules, "klondike");
         uint32_t number = 2;
         rules.StartGame(number);
       },
       [&] { return rules.SaveGame(u"RefusedNew", 2); }},
      {"a game over the one saved before", [&] { SaveAGame(rules, u"RefusedOver"); },
       [&] { return rules.SaveGame(u"RefusedOver", 6); }},
      {"the mark of a restored game shown",
       [&] {
         SaveAGame(rules, u"RefusedShown");
         uint32_t number = 0;
         // The game is loaded first so that ConfirmRestored has a restored game to mark.
         ASSERT_TRUE(rules.LoadGame(u"RefusedShown", number));
       },
       [&] { return rules.ConfirmRestored(u"RefusedShown"); }},
      {"the options", [] { SolOptions{}.Save(u"RefusedOptions"); },
       [] {
         SolOptions o;
         o.bgColor = 0x123456;
         return o.Save(u"RefusedOptions");
       }},
      {"the options' defaults on a first start", [] {}, [] { return SolOptions{}.Load(u"RefusedFirst"); }},
      {"a game booked in the statistics", [] { SolStatistics::AddGame(u"RefusedStats", "Klondike", true, 80); },
       [] { return SolStatistics::AddGame(u"RefusedStats", "Klondike", false, 20); }},
      {"the statistics cleared", [] { SolStatistics::AddGame(u"RefusedClear", "Klondike", true, 80); },
       [] { return SolStatistics::Clear(u"RefusedClear", "Klondike"); }},
      {"the statistics' key made to read them", [] {},
       [] {
         // `held` starts true, so the case passes only if Load itself sets it to false when its
         // write fails.
         bool held = true;
         SolStatistics::Load(u"RefusedRead", "Klondike", &held);
         return held;
       }},
      {"a best time", [] { SolBestTimes{}.Save(u"RefusedBest", "Klondike"); },
       [] {
         SolBestTimes best;
         best.Insert(u"Ann", 75);
         return best.Save(u"RefusedBest", "Klondike");
       }},
      {"the empty best times of a first read", [] {}, [] { return SolBestTimes{}.Load(u"RefusedBestFirst", "Klondike"); }},
      {"the empty best times over a damaged table",
       [] { SolWriteRecord(u"RefusedBestBad", SolRegKind::BestScores, "Klondike", "abc", 3); },
       [] { return SolBestTimes{}.Load(u"RefusedBestBad", "Klondike"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    const std::string file = RegistryFile();
    // ENOSPC is injected at the Write step: from here until it is cleared, every atomic write
    // fails at that point.
    wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
    EXPECT_FALSE(c.save());
    wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
    EXPECT_EQ(RegistryFile(), file);
    // The second call must write something, so each case's save has to change what is stored; the
    // options case, for example, sets bgColor away from the defaults that `before` saved.
    EXPECT_TRUE(c.save());
    EXPECT_NE(RegistryFile(), file);
  }
}

// A save that changes nothing writes nothing, and holds.
TEST_F(RefusedSave, ASaveOfWhatIsStoredAlreadyHoldsWithoutAWrite) {
  SolRuleSet rules;
  SaveAGame(rules, u"RefusedSame");
  ASSERT_TRUE(rules.SaveGame(u"RefusedSame", 6));
  SolOptions o;
  ASSERT_TRUE(o.Save(u"RefusedSame"));
  // With every write now failing, both saves can report success only if neither of them attempts a
  // write.
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
  EXPECT_TRUE(rules.SaveGame(u"RefusedSame", 6));
  EXPECT_TRUE(o.Save(u"RefusedSame"));
}

}  // namespace
