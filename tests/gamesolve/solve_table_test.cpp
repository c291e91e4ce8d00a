// The solver's table takes its own positions back exactly, and a position it
// cannot take back stops the search instead of going on from the wrong cards.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app_game_settings.h"
#include "solve_table.h"

namespace {

TEST(SolveTable, APositionTakenComesBackWhole) {
  SolveTable table(kGameKlondike, 1, false, false);
  const std::vector<uint8_t> start = table.save();
  const std::string before = table.position();
  table.play(SolveStep::press(SolveStep::kActionKey));
  table.play(SolveStep::press(SolveStep::kActionKey));
  ASSERT_NE(table.position(), before);
  table.load(start);
  EXPECT_EQ(table.position(), before);
}

TEST(SolveTable, APositionThatDoesNotReadStopsTheSearch) {
  SolveTable table(kGameKlondike, 1, false, false);
  const std::vector<std::vector<uint8_t>> broken = {{}, {1, 2, 3}, std::vector<uint8_t>(table.save().size() / 2, 0xFF)};
  for (const std::vector<uint8_t>& bytes : broken) {
    SCOPED_TRACE(bytes.size());
    EXPECT_THROW(table.load(bytes), std::runtime_error);
  }
}

}  // namespace
