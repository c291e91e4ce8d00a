// What the soak reads and knows of a Carrowin table: the program's dump
// parsed into piles of cards, the deal of a game number worked out anew from
// the deal's formula, and the rules a still table keeps. None of it asks the
// program's rule engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules_checker.h"

// One card as the dump shows it: rank 1-13, suit 1-4.
struct SoakCard {
  int rank = 0;
  int suit = 0;
  bool up = false;
  bool operator==(const SoakCard&) const = default;
};
using SoakPiles = std::vector<std::vector<SoakCard>>;  // bottom card first

// The program's state as its dump gives it.
struct SoakDump {
  std::string ruleset;
  uint32_t game = 0;
  int playMode = -1;
  uint32_t clock = 0;
  bool clockPaused = false;
  size_t undo = 0;
  bool won = false;
  std::string dialog;  // "-" when none is open
  int cursorPile = -1;
  int cursorCard = -1;
  int selectedPile = -1;
  int selectedCard = -1;
  SoakPiles piles;
};

// Reads the part of a state dump after "[program]"; false with `error` when
// a line is missing or does not read.
bool ParseSoakDump(const std::string& text, SoakDump& dump, std::string& error);

// The shipped variants as the soak knows them.
struct SoakVariant {
  const char* name;  // the rule set's name
  const char* line;  // its winning line's file name under tests/carrowin_wins
  uint32_t choice;   // game type (Klondike build) or suit count (Spider builds)
  bool spider;
  int draw;      // Klondike: cards a stock tap turns
  int recycles;  // Klondike: turns of the waste, -1 no limit
  RulesChecker Checker() const { return spider ? RulesChecker::Spider() : RulesChecker::Klondike(draw, recycles); }
};
const std::vector<SoakVariant>& SoakVariants(bool spider);

// The deal of `game` for a variant, placed by the deal's formula from the
// card definitions (suit and rank of card i), with its face-up cards; card
// ids are the definitions' indices.
CheckerPosition SoakModelDeal(const SoakVariant& variant, const std::vector<std::pair<int, int>>& cards, uint32_t game);

SoakPiles SoakPilesOf(const CheckerPosition& pos);

// Every card of the deck on the table once (a two-deck game: each twice);
// "" or what is wrong.
std::string SoakDeckFault(const SoakPiles& piles, const std::vector<std::pair<int, int>>& cards);
// Face-down cards only where the game keeps them on a still table: the whole
// stock, and under the face-up cards of a tableau pile whose top is face up;
// "" or what is wrong.
std::string SoakFaceFault(const SoakPiles& piles, bool spider);

std::string SoakPilesText(const SoakPiles& piles);
std::string SoakCardText(const SoakCard& card);
