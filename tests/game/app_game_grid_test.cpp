// The keypad's cursor grid of each of the twelve games, walked by the arrows
// alone (one-touch play off) from a fresh deal: every pile a card can be
// played from or to is reached, and a step along a row or a column goes to
// the next pile of the grid, wrapping from the last used column (or row) to
// the first and back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game_fixture.h"

namespace {

using game_test::Table;

constexpr int kArrows[] = {CAppGame::kKeyLeft, CAppGame::kKeyRight, CAppGame::kKeyUp, CAppGame::kKeyDown};

// Where the focus rests: its pile, the grid cell and the card selected in it.
struct Spot {
  int pile, row, column, depth;
  auto operator<=>(const Spot&) const = default;
};

Spot spotOf(const CAppGame& g) {
  const CAppCardPile* p = g.pile(g.focusPile());
  const int depth = p && p->selectedCard() ? p->depthOf(p->selectedCard()) : -1;
  return {g.focusPile(), g.cursorRow(), g.cursorColumn(), depth};
}

std::string where(const Spot& s) {
  return "pile " + std::to_string(s.pile) + " at row " + std::to_string(s.row) + " column " + std::to_string(s.column) +
         " depth " + std::to_string(s.depth);
}

// The game dealt afresh, one-touch play off, the keys' focus shown; then
// the keys of `path`.
std::unique_ptr<Table> replay(int type, const std::vector<int>& path) {
  auto t = std::make_unique<Table>(type);
  t->services.settings().options[type - 1][kOptionOneTouch] = 0;
  t->game->onKey(CAppGame::kKeyRight);  // the first arrow only shows the focus
  for (int key : path) t->game->onKey(key);
  return t;
}

// The cell a step from `from` lands on, as the grid says: the next cell of
// the row (or column), wrapping, that holds a pile other than the focus
// which may take it; none: the focus stays.
Spot gridStep(CAppGame& g, const Spot& from, int dRow, int dColumn) {
  const CAppGameDefinition& d = g.definition();
  int row = from.row, column = from.column;
  for (int tries = 0; tries < (dRow != 0 ? d.gridRows : d.gridColumns); ++tries) {
    row = (row + dRow + d.gridRows) % d.gridRows;
    column = (column + dColumn + d.gridColumns) % d.gridColumns;
    const int cell = d.cursorGrid[row][column];
    if (cell == CAppGameDefinition::kNoPile || cell == from.pile || !g.canFocusPile(cell)) continue;
    return {cell, row, column, -2};
  }
  return {from.pile, from.row, from.column, -2};
}

// The piles a player plays from or to with the keys: every pile but the
// hand, and in Pyramid the discard pile (pairs go there by themselves).
std::set<int> playedPiles(const CAppGame& g, int type) {
  std::set<int> piles;
  for (int i = 0; i < g.pileCount(); ++i) {
    const AppPileKind kind = g.pile(i)->kind();
    if (kind == kPileInHand || (type == kGamePyramid && kind == kPileFoundation)) continue;
    piles.insert(i);
  }
  return piles;
}

class KeypadGrid : public testing::TestWithParam<int> {};

TEST_P(KeypadGrid, TheArrowsReachEveryPileAndWrapAtTheGridsEnds) {
  const int type = GetParam();
  // Every spot the arrows reach, with the path to it.
  std::map<Spot, std::vector<int>> paths;
  std::vector<std::vector<int>> open{{}};
  paths[spotOf(*replay(type, {})->game)] = {};
  int steps = 0;
  while (!open.empty()) {
    const std::vector<int> path = open.back();
    open.pop_back();
    for (int key : kArrows) {
      std::unique_ptr<Table> t = replay(type, path);
      const Spot from = spotOf(*t->game);
      t->game->onKey(key);
      const Spot to = spotOf(*t->game);
      ++steps;
      const bool sideways = key == CAppGame::kKeyLeft || key == CAppGame::kKeyRight;
      const int dir = key == CAppGame::kKeyLeft || key == CAppGame::kKeyUp ? -1 : 1;
      // Up and down move the selection inside a pile first; else every
      // arrow steps over the grid (or stays where no other pile may take
      // the focus).
      if (sideways || to.pile != from.pile || to.depth == from.depth) {
        const Spot expected = gridStep(*t->game, from, sideways ? 0 : dir, sideways ? dir : 0);
        EXPECT_EQ(std::tie(to.pile, to.row, to.column), std::tie(expected.pile, expected.row, expected.column))
            << "key " << key << " from " << where(from) << " went to " << where(to);
      }
      if (paths.count(to)) continue;
      std::vector<int> longer = path;
      longer.push_back(key);
      paths[to] = longer;
      open.push_back(longer);
    }
  }
  std::set<int> reached;
  for (const auto& [spot, path] : paths) reached.insert(spot.pile);
  for (int pile : playedPiles(*replay(type, {})->game, type)) {
    EXPECT_TRUE(reached.count(pile)) << "pile " << pile << " is never reached";
  }
  EXPECT_GT(steps, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, KeypadGrid, testing::Range(1, 13));

}  // namespace
