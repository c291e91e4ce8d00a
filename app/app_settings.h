// A player's settings block: the look, the deal numbers, the option bytes of
// every game type and the rules of each game. The profile form holds it; the
// game engine, the choosers and the settings forms read and change it in
// place through the pointer the application keeps.
#pragma once

#include <cstdint>

constexpr int kAppGameTypes = 12;
constexpr int kAppOptionBytes = 8;
// A colour scheme or background wash of "none".
constexpr uint8_t kAppNoScheme = 99;
constexpr uint32_t kAppLastDealNumber = 9999999;

// The rules of the twelve games. A cycled option stores the value of its
// list entry; a box stores 1 ticked, 0 not. A new profile's values, the
// order they are stored in and the options that show them are those of the
// table of rule options (app_game_rule_options). The names are those of the
// game settings they give (AppGameSettings): emptyAccepts 0 nothing, 1 any
// card, 2 a King only; dealFace 2 the usual faces, 0 all face up, 3 down and
// up in turn, 4 whole columns in turn; buildSuit 0 in suit, 1 other colour,
// 2 any suit.
struct CAppGameRules {
  CAppGameRules();

  struct Klondike {
    uint8_t unused;
    uint8_t drawCount;
    uint8_t redealLimit;  // 127: unlimited
    uint8_t takeBack;
    uint32_t emptyAccepts;
    uint32_t dealFace;
  } klondike;
  struct Freecell {
    uint8_t decks;
    uint8_t takeBack;
    uint32_t emptyAccepts;
    uint32_t buildSuit;
  } freecell;
  struct Pyramid {
    uint8_t pairCovered;
    uint8_t winByFoundation;
    uint8_t unused;
    uint8_t redealLimit;
    uint8_t stockFaceUp;
  } pyramid;
  struct Spider {
    uint32_t emptyAccepts;
    uint32_t dealFace;
    uint8_t suits;
    uint32_t runRule;
    uint8_t noDealOverGap;
  } spider;
  struct Calculation {
    uint8_t takeBack;
    uint32_t buildSuit;
    uint8_t rankStep;  // 0: a heap takes any card
    uint8_t showNextRank;
  } calculation;
  struct Golf {
    uint8_t wrap;       // a queen or an ace goes on a king
    uint8_t kingStops;  // nothing goes on a king
  } golf;
  struct Sultan {
    uint8_t drawCount;
    uint8_t redealLimit;
    uint8_t reserveRefill;
    uint32_t buildSuit;
  } sultan;
  struct Idiot {
    uint8_t countSourceColumn;
    uint8_t noDealOverGap;
  } idiot;
  struct Canfield {
    uint8_t drawCount;
    uint8_t redealLimit;
    uint8_t liftWholePile;
    uint8_t autoRefill;
    uint8_t reserveFanned;
  } canfield;
  struct Clock {
    uint8_t face;
  } clock;
  struct FourCorners {
    uint8_t redealLimit;
    uint8_t stockFaceUp;
    uint8_t autoRefill;
    uint8_t firstCardBase;
  } fourCorners;
  uint8_t spare;  // kept and stored, written by no form
  struct Yukon {
    uint8_t takeBack;
    uint32_t emptyAccepts;
    uint32_t dealFace;
    uint32_t buildSuit;
  } yukon;
};

struct CAppSettings {
  // Set by a chooser or settings form; the background and the game's look
  // and layout are rebuilt and the flag cleared.
  uint8_t settingsChanged = 0;
  // Not saved: the game shows its cards face up while set.
  uint8_t showCards = 0;
  uint8_t tutorialPending = 1;
  uint8_t cardBackPage = 0;
  uint8_t cardBackEntry = 0;
  uint16_t cardBackLarge = 816;
  uint16_t cardBackSmall = 762;
  uint8_t backgroundPage = 0;
  uint8_t backgroundCell = 0;
  uint16_t backgroundImage = 2;  // plane 2-7
  uint8_t backgroundScheme = 3;  // colour wash 0-8, kAppNoScheme none
  uint8_t backgroundGradient = 1;
  uint16_t colourScheme = 3;
  uint16_t cardFrontLargeSet = 85;
  uint16_t cardFrontLargeImage = 977;
  uint16_t cardFrontSmallSet = 80;
  uint16_t cardFrontSmallImage = 873;
  uint32_t dealNumber[kAppGameTypes] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint32_t currentGameType = 1;
  // Per type: 0 automatic moves, 3 deal animation, 5 and 6 highlight help, 7 toolbar order.
  uint8_t gameOptions[kAppGameTypes][kAppOptionBytes] = {
      {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0},
      {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0},
      {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0, 0, 0}};
  CAppGameRules rules;
  uint8_t titleIntroShown = 0;
};
