// A player's profile: its record in every stream mode, profiles stored by an
// earlier build with rule options of every game (read into the same choices,
// passed to the game engine unchanged, written back byte for byte), the
// booking of games with statistics, history and trophies, and the random
// card back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app_application.h"
#include "app_form_user.h"
#include "app_game_rule_options.h"
#include "app_game_settings.h"
#include "app_play_services.h"
#include "app_profile.h"
#include "app_serialise_stream.h"
#include "file_bytes.h"

namespace {

std::vector<uint8_t> written(CAppProfile& profile) {
  SerialiseStream counter;
  EXPECT_EQ(profile.serialise(counter), 0);
  std::vector<uint8_t> block(counter.position);
  SerialiseStream writer{SERIALISE_WRITE_MEMORY, block.data(), static_cast<uint16_t>(block.size()), 0, nullptr};
  EXPECT_EQ(profile.serialise(writer), 0);
  EXPECT_EQ(writer.position, block.size());
  return block;
}

QZStatus readInto(CAppProfile& profile, std::vector<uint8_t>& block) {
  SerialiseStream reader{SERIALISE_READ_MEMORY, block.data(), static_cast<uint16_t>(block.size()), 0, nullptr};
  return profile.serialise(reader);
}

std::vector<uint8_t> storedProfile(const std::string& name) {
  return readFileBytes(std::string(PELLWYN_SOURCE_DIR) + "/tests/app/data/rule_profiles/" + name + ".profile");
}

// Reads the stored profile and checks that writing it gives the same bytes.
void readBack(const std::string& name, CAppProfile& profile) {
  std::vector<uint8_t> block = storedProfile(name);
  ASSERT_FALSE(block.empty()) << name;
  ASSERT_EQ(readInto(profile, block), 0);
  EXPECT_EQ(written(profile), block);
}

struct StoredGame {
  const char* name;
  int32_t type;
  AppRuleChoices choices;
  // The game's fields in the form's order.
  const char* stored;
};

// The game's rule settings, in the order of the rules block.
std::vector<std::pair<const char*, uint32_t>> ruleSettings(const AppGameSettings& g) {
  return {
      {"klondikeTurnCount", g.klondikeTurnCount},
      {"klondikeRedealLimit", g.klondikeRedealLimit},
      {"klondikeTakeBack", g.klondikeTakeBack},
      {"klondikeEmptyAccepts", g.klondikeEmptyAccepts},
      {"klondikeDealFace", g.klondikeDealFace},
      {"freecellDecks", g.freecellDecks},
      {"freecellTakeBack", g.freecellTakeBack},
      {"freecellEmptyAccepts", g.freecellEmptyAccepts},
      {"freecellBuildSuit", g.freecellBuildSuit},
      {"pyramidPairCovered", g.pyramidPairCovered},
      {"pyramidWinByFoundation", g.pyramidWinByFoundation},
      {"pyramidRedealLimit", g.pyramidRedealLimit},
      {"pyramidStockFaceUp", g.pyramidStockFaceUp},
      {"spiderEmptyAccepts", g.spiderEmptyAccepts},
      {"spiderDealFace", g.spiderDealFace},
      {"spiderSuits", g.spiderSuits},
      {"spiderRunRule", g.spiderRunRule},
      {"spiderNoDealOverGap", g.spiderNoDealOverGap},
      {"calcTakeBack", g.calcTakeBack},
      {"calcBuildSuit", g.calcBuildSuit},
      {"calcRankStep", g.calcRankStep},
      {"calcShowNextRank", g.calcShowNextRank},
      {"golfWrap", g.golfWrap},
      {"golfKingStops", g.golfKingStops},
      {"sultanTurnCount", g.sultanTurnCount},
      {"sultanRedealLimit", g.sultanRedealLimit},
      {"sultanReserveRefill", g.sultanReserveRefill},
      {"sultanBuildSuit", g.sultanBuildSuit},
      {"idiotCountSourceColumn", g.idiotCountSourceColumn},
      {"idiotNoDealOverGap", g.idiotNoDealOverGap},
      {"canfieldTurnCount", g.canfieldTurnCount},
      {"canfieldRedealLimit", g.canfieldRedealLimit},
      {"canfieldLiftWholePile", g.canfieldLiftWholePile},
      {"canfieldAutoRefill", g.canfieldAutoRefill},
      {"canfieldReserveFanned", g.canfieldReserveFanned},
      {"clockFace", g.clockFace},
      {"fourCornersRedealLimit", g.fourCornersRedealLimit},
      {"fourCornersStockFaceUp", g.fourCornersStockFaceUp},
      {"fourCornersAutoRefill", g.fourCornersAutoRefill},
      {"fourCornersFirstCardBase", g.fourCornersFirstCardBase},
      {"yukonTakeBack", g.yukonTakeBack},
      {"yukonEmptyAccepts", g.yukonEmptyAccepts},
      {"yukonDealFace", g.yukonDealFace},
      {"yukonBuildSuit", g.yukonBuildSuit},
  };
}

// The rules of a stored profile (a fresh one when none is named) as the game takes them.
AppGameSettings pulled(const std::string& stored) {
  CAppApplication app;
  CAppUserForm user;
  if (!stored.empty()) readBack(stored, user.profile());
  CAppPlayServices services(app, user);
  return services.settings();
}

const CAppProfile::GameState kWonGame{true, true, 1};
const CAppProfile::GameState kLostGame{false, true, 1};

}  // namespace

TEST(AppProfile, TheRecordReadsBackWhatWasWritten) {
  CAppProfile profile;
  profile.settings.currentGameType = 7;
  profile.settings.gameOptions[0][0] = 5;
  profile.settings.gameOptions[0][1] = 9;
  profile.settings.rules.freecell.decks = 2;
  profile.settings.rules.yukon.buildSuit = 0x01020304;
  profile.settings.colourScheme = 6;
  profile.settings.cardFrontLargeSet = 91;
  profile.trophies[5] = 1;
  profile.recordGameResult(3, true, 4500, 2, 7, kWonGame);
  std::vector<uint8_t> block = written(profile);
  // Option bytes travel byte 1 first: type 1's block starts at offset 6.
  EXPECT_EQ(block[6], 9);
  EXPECT_EQ(block[7], 5);
  CAppProfile read;
  ASSERT_EQ(readInto(read, block), 0);
  EXPECT_EQ(read.settings.currentGameType, 7u);
  EXPECT_EQ(read.settings.gameOptions[0][0], 5);
  EXPECT_EQ(read.settings.rules.freecell.decks, 2);
  EXPECT_EQ(read.settings.rules.yukon.buildSuit, 0x01020304u);
  EXPECT_EQ(read.settings.colourScheme, 6);
  // The card-front images follow their set.
  EXPECT_EQ(read.settings.cardFrontLargeImage, 1121);
  EXPECT_EQ(read.settings.cardFrontSmallImage, 1173);
  EXPECT_EQ(read.statistics[3].wins, 1);
  EXPECT_EQ(read.history[0].gameType, 3u);
  EXPECT_EQ(read.history[0].undos, 7);
  EXPECT_EQ(read.history[0].when.weekday, profile.history[0].when.weekday);
  EXPECT_EQ(read.trophies[5], 1);
  EXPECT_EQ(read.historyCount, 1);
}

TEST(AppProfile, EachGamesChoicesReadBackAndWriteTheSameBytes) {
  const StoredGame games[] = {
      {"klondike", 1, {{0, 3, 2, 3}, {1}}, "1342=1 1345=127 1348=0 1351=4 1341=1"},
      {"freecell", 2, {{1, 2, 2}, {1}}, "1354=2 1348=0 1357=2 1341=1"},
      {"spider", 3, {{2, 3, 2, 1}, {0}}, "1348=0 1351=4 1360=4 1363=1 1450=0"},
      {"calculation", 4, {{1}, {1, 0}}, "1357=1/1 1341=1 1453=0"},
      {"golf", 5, {{2}, {}}, "1354=1/0"},
      {"idiot", 6, {{}, {1, 0}}, "1366=1 1450=0"},
      {"canfield", 7, {{0, 1}, {1, 0, 0}}, "1342=1 1345=1 1366=1 1420=0 1436=0"},
      {"clock", 8, {{}, {0}}, "1438=0"},
      {"four_corners", 9, {{3}, {1, 0, 1}}, "1345=127 1368=1 1420=0 1440=1"},
      {"yukon", 10, {{0, 3, 2}, {1}}, "1348=1 1351=4 1357=2 1341=1"},
      {"sultan", 11, {{2, 1, 1}, {0}}, "1342=3 1345=1 1357=2 1420=0"},
      {"pyramid", 12, {{2}, {1, 1, 1}}, "1345=3 1366=1 1367=1 1368=1"},
  };
  const CAppProfile fresh;
  for (const StoredGame& g : games) {
    SCOPED_TRACE(g.name);
    CAppProfile profile;
    readBack(g.name, profile);
    const CAppGameRules& rules = profile.settings.rules;
    const AppGameRuleOptions& game = *AppRuleOptionsOf(g.type);
    EXPECT_EQ(game.describe(rules), g.stored);
    EXPECT_EQ(game.read(rules, {}), g.choices);
    EXPECT_FALSE(game.isDefault(g.choices));
    EXPECT_EQ(profile.customRules[g.type - 1], 1);
    // A new profile given these choices through the form stores the same bytes.
    CAppProfile made;
    made.settings.currentGameType = static_cast<uint32_t>(g.type);
    made.customRules[g.type - 1] = 1;
    game.write(g.choices, made.settings.rules);
    EXPECT_EQ(written(made), storedProfile(g.name));
    for (int32_t t = 1; t <= kAppGameTypes; ++t) {
      const AppGameRuleOptions& other = *AppRuleOptionsOf(t);
      if (t != g.type) {
        EXPECT_EQ(other.describe(rules), other.describe(fresh.settings.rules)) << t;
      }
    }
  }
}

// In the profile "every_field" field n of the rules block (counted from 1 in
// the block's order) holds n, or n * 65536 + 90 when it is a 32-bit word.
TEST(AppProfile, EveryFieldOfTheBlockKeepsItsPlace) {
  CAppProfile profile;
  readBack("every_field", profile);
  const char* const stored[kAppGameTypes] = {
      "1342=2 1345=3 1348=327770 1351=393306 1341=4",
      "1354=7 1348=589914 1357=655450 1341=8",
      "1348=1048666 1351=1114202 1360=18 1363=1245274 1450=20",
      "1357=1441882/23 1341=21 1453=24",
      "1354=25/26",
      "1366=31 1450=32",
      "1342=33 1345=34 1366=35 1420=36 1436=37",
      "1438=38",
      "1345=39 1368=40 1420=41 1440=42",
      "1348=2949210 1351=3014746 1357=3080282 1341=44",
      "1342=27 1345=28 1357=1966170 1420=29",
      "1345=14 1366=11 1367=12 1368=15",
  };
  for (int32_t type = 1; type <= kAppGameTypes; ++type) {
    EXPECT_EQ(AppRuleOptionsOf(type)->describe(profile.settings.rules), stored[type - 1]) << type;
  }
}

// In the profile "every_field" field n of the rules block (counted from 1) holds n, or n * 65536 + 90.
TEST(AppProfile, EveryStoredRuleReachesTheGame) {
  const auto word = [](uint32_t n) { return n * 65536 + 90; };
  const uint32_t expected[] = {2, 3, 4, word(5), word(6), 7, 8, word(9), word(10), 11, 12, 14, 15, word(16), word(17), 18, word(19), 20, 21, word(22), 23, 24, 25, 26, 27, 28, 29, word(30), 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44, word(45), word(46), word(47)};
  const auto settings = ruleSettings(pulled("every_field"));
  ASSERT_EQ(settings.size(), std::size(expected));
  for (size_t k = 0; k < settings.size(); ++k) EXPECT_EQ(settings[k].second, expected[k]) << settings[k].first;
}

TEST(AppProfile, AFreshProfileGivesTheGameItsOwnDefaults) {
  EXPECT_EQ(ruleSettings(pulled("")), ruleSettings(AppGameSettings{}));
}

TEST(AppProfile, AShortOrImpossibleRecordLeavesAFreshProfile) {
  CAppProfile profile;
  profile.settings.currentGameType = 4;
  std::vector<uint8_t> block = written(profile);
  std::vector<uint8_t> shorter(block.begin(), block.end() - 1);
  CAppProfile read;
  read.settings.currentGameType = 9;
  EXPECT_EQ(readInto(read, shorter), QZ_ERR_OVERRUN);
  EXPECT_EQ(read.settings.currentGameType, 1u);
  // Game type 13 and a history slot past the ring: values every reader indexes by.
  // historyNext lies before the 321 bytes of the trophy section.
  for (const size_t at : {size_t{5}, block.size() - 323}) {
    std::vector<uint8_t> bad = block;
    bad[at] = at == 5 ? 13 : 100;
    CAppProfile damaged;
    EXPECT_EQ(readInto(damaged, bad), QZ_ERR_GENERAL) << at;
    EXPECT_EQ(damaged.settings.currentGameType, 1u);
  }
}

TEST(AppProfile, StatisticsFollowWinsAndLosses) {
  CAppProfile profile;
  for (int i = 0; i < 3; ++i) profile.recordGameResult(1, false, 100, 0, 0, kLostGame);
  profile.recordGameResult(1, true, 400, 0, 0, kWonGame);
  const CAppProfile::Statistics& s = profile.statistics[1];
  EXPECT_EQ(s.currentStreak, 1);
  EXPECT_EQ(s.longestLossStreak, 3);
  EXPECT_EQ(s.longestWinStreak, 1);
  EXPECT_EQ(s.games, 4);
  EXPECT_EQ(s.averageTime, 175u);
  EXPECT_EQ(profile.statistics[0].games, 4);
  EXPECT_EQ(profile.lossTime, 0u);
}

// The longest streaks outlast the streak that breaks them: five wins, a
// loss, a win leave the longest win streak at 5 (and the loss streak at 1).
TEST(AppProfile, ALossKeepsTheLongestWinStreak) {
  CAppProfile profile;
  for (const bool won : {true, true, true, true, true, false, true}) {
    profile.recordGameResult(5, won, 100, 0, 0, won ? kWonGame : kLostGame);
  }
  for (const CAppProfile::Statistics& s : {profile.statistics[0], profile.statistics[5]}) {
    EXPECT_EQ(s.longestWinStreak, 5);
    EXPECT_EQ(s.longestLossStreak, 1);
    EXPECT_EQ(s.currentStreak, 1);
    EXPECT_EQ(s.wins, 6);
    EXPECT_EQ(s.losses, 1);
  }
}

TEST(AppProfile, TheHundredAndFirstGameOverwritesTheOldest) {
  CAppProfile profile;
  for (uint32_t i = 0; i < 101; ++i) profile.recordGameResult(1 + i % 12, false, i, 0, 0, kLostGame);
  EXPECT_EQ(profile.historyCount, 100);
  EXPECT_EQ(profile.historyNext, 1);
  EXPECT_EQ(profile.historyOldest, 1);
  EXPECT_EQ(profile.history[0].time, 100u);
}

TEST(AppProfile, DealNumbersWrapAfterTheLast) {
  CAppProfile profile;
  profile.settings.dealNumber[2] = kAppLastDealNumber;
  profile.advanceDealNumber(2);
  EXPECT_EQ(profile.settings.dealNumber[2], 1u);
}

// A game state under which the rule over all trophies finds nothing.
const CAppProfile::GameState kQuiet{false, false, 1};

int play(CAppProfile& profile, uint32_t type, bool won, uint32_t deal) {
  profile.settings.dealNumber[type - 1] = deal;
  return profile.recordGameResult(type, won, 100, 1, 1, kQuiet);
}

TEST(AppProfile, TypeTrophiesCountDifferentWonDeals) {
  CAppProfile profile;
  EXPECT_EQ(play(profile, 1, true, 10), 0);
  EXPECT_EQ(play(profile, 1, true, 10), CAppProfile::kNoTrophy);  // the same deal again
  EXPECT_EQ(play(profile, 1, true, 11), CAppProfile::kNoTrophy);
  EXPECT_EQ(play(profile, 1, false, 12), CAppProfile::kNoTrophy);  // a Klondike loss forgets nothing
  EXPECT_EQ(play(profile, 1, true, 12), 13);
  EXPECT_EQ(play(profile, 1, true, 13), CAppProfile::kNoTrophy);
  EXPECT_EQ(play(profile, 1, true, 14), 26);
  EXPECT_EQ(play(profile, 1, true, 15), CAppProfile::kNoTrophy);
  // Types 4-8 need two and three deals.
  EXPECT_EQ(play(profile, 5, true, 1), 4);
  EXPECT_EQ(play(profile, 5, true, 2), 17);
  EXPECT_EQ(play(profile, 5, true, 3), 30);
}

TEST(AppProfile, ASpiderLossForgetsItsWonDeals) {
  CAppProfile profile;
  EXPECT_EQ(play(profile, 3, true, 1), 2);
  EXPECT_EQ(play(profile, 3, true, 2), CAppProfile::kNoTrophy);
  EXPECT_EQ(play(profile, 3, false, 3), CAppProfile::kNoTrophy);
  EXPECT_EQ(profile.wonDeals[2][0], 0u);
  EXPECT_EQ(profile.winRun, 0);
  // Trophy 2 is held, so the first deal after the loss is remembered in slot 0 anew.
  EXPECT_EQ(play(profile, 3, true, 4), CAppProfile::kNoTrophy);
  EXPECT_EQ(profile.wonDeals[2][0], 4u);
}

// A profile whose list of won deals is full has nowhere to put another.
TEST(AppProfile, AFullListOfWonDealsTakesNoMore) {
  CAppProfile profile;
  profile.trophies[0] = 1;
  for (uint32_t i = 0; i < CAppProfile::kWonDeals; ++i) profile.wonDeals[0][i] = 100 + i;
  EXPECT_EQ(play(profile, 1, true, 7), CAppProfile::kNoTrophy);
}

// Each trophy of the rule over all trophies is granted once: a held one is
// never granted again, so the alerts that follow one another end.
TEST(AppProfile, TheGeneralRuleNeverGrantsAHeldTrophy) {
  CAppProfile profile;
  profile.trophies[0] = 1;  // no type trophy in the way
  profile.wonDeals[0][0] = 1;
  std::vector<int> granted;
  for (int i = 0; i < 60; ++i) {
    const int t = profile.checkTrophies(kWonGame);
    if (t == CAppProfile::kNoTrophy) break;
    granted.push_back(t);
  }
  ASSERT_FALSE(granted.empty());
  EXPECT_LT(granted.size(), 60u);
  for (size_t i = 0; i < granted.size(); ++i) {
    for (size_t j = i + 1; j < granted.size(); ++j) EXPECT_NE(granted[i], granted[j]);
  }
  EXPECT_EQ(granted.front(), 46);  // no undo in this game
}

// Every trophy a game's end grants: the one the result gives, then those the
// alerts that follow ask for until none is left.
std::vector<int> trophiesOf(CAppProfile& profile, bool won) {
  std::vector<int> granted;
  const CAppProfile::GameState game{won, true, 1};
  for (int t = profile.recordGameResult(1, won, 100, 1, 1, game); t != CAppProfile::kNoTrophy;
       t = profile.checkTrophies(game)) {
    granted.push_back(t);
  }
  return granted;
}

// The trophy for ten wins in a row comes with the tenth win of a run, not
// before nor after, and a loss starts the run again.
TEST(AppProfile, TenWinsInARowGrantTheirTrophyOnTheTenth) {
  constexpr int kTenInARow = 45;
  CAppProfile profile;
  const auto tenthWinsAt = [&](int wins) {
    for (int i = 1; i <= wins; ++i) {
      const std::vector<int> granted = trophiesOf(profile, true);
      const bool ten = std::find(granted.begin(), granted.end(), kTenInARow) != granted.end();
      EXPECT_EQ(ten, i == 10) << "win " << i << " of the run";
    }
  };
  tenthWinsAt(9);
  trophiesOf(profile, false);
  tenthWinsAt(11);
  EXPECT_TRUE(profile.trophies[kTenInARow]);
}

TEST(AppProfile, LongLossesAndTheFirstFinishedGameGrantTheirTrophies) {
  CAppProfile profile;
  EXPECT_EQ(profile.checkTrophies(kLostGame), 43);
  profile.lossTime = CAppProfile::kLongLossTime;
  EXPECT_EQ(profile.checkTrophies(kLostGame), 47);
  EXPECT_EQ(profile.checkTrophies(kLostGame), CAppProfile::kNoTrophy);
  EXPECT_FALSE(profile.isOnlyTrophy());
}

TEST(AppProfile, ARandomCardBackDrawsAnAvailableEntry) {
  CAppProfile profile;
  profile.settings.cardBackPage = 1;
  profile.settings.cardBackEntry = 8;  // the random entry
  // Of list 1 only entry 0 is available after construction.
  EXPECT_EQ(profile.resolveRandomChoice(), 0);
  EXPECT_EQ(profile.settings.cardBackLarge, 818);
  EXPECT_EQ(profile.settings.cardBackSmall, 764);
  // A page with nothing available keeps its choice instead of drawing for ever.
  profile.settings.cardBackPage = 1;
  profile.choiceLists[1][0].locked = 1;
  EXPECT_EQ(profile.resolveRandomChoice(), 8);
}

TEST(AppProfile, WonTrophiesUnlockTheirChooserEntries) {
  CAppProfile profile;
  profile.trophies[18] = 1;
  profile.trophies[45] = 1;
  std::vector<uint8_t> block = written(profile);
  CAppProfile read;
  ASSERT_EQ(readInto(read, block), 0);
  EXPECT_EQ(read.choiceLists[1][1].locked, 0);
  EXPECT_EQ(read.choiceLists[2][10].locked, 0);
  // Only a read from the player's database unlocks entry 0 of list 1 for trophy 45.
  EXPECT_EQ(read.choiceLists[1][0].locked, 0);  // available from the start
  read.reset();
  EXPECT_EQ(read.choiceLists[1][1].locked, 1);
}
