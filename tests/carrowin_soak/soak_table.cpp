/*
 * Reads the program's text dump into piles of cards, rebuilds a game's deal without the rule
 * engine, and checks a still table against the deck and the face-up rules. ParseSoakDump fills a
 * SoakDump line by line, and ReadPile and ReadCard turn each pile line into SoakCards.
 * SoakModelDeal places every card definition by the Placement formula into a CheckerPosition,
 * which SoakPilesOf turns into SoakPiles for comparison. SoakDeckFault and SoakFaceFault return ""
 * or a message. SoakCardText writes cards with the same letters ReadCard reads.
 */
#include "soak_table.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// A letter's index plus one is the card's value, so 'T' is rank 10 and 'H' is suit 2.
constexpr char kRanks[] = "A23456789TJQK";
constexpr char kSuits[] = "SHCD";

bool ReadCard(const std::string& word, SoakCard& card) {
  // A word is a rank letter, a suit letter and an optional '#' for face down: "TH" reads as rank
  // 10, suit 2, face up, and "TH#" is the same card face down.
  if (word.size() < 2 || word.size() > 3 || (word.size() == 3 && word[2] != '#')) return false;
  const char* rank = std::find(kRanks, kRanks + 13, word[0]);
  const char* suit = std::find(kSuits, kSuits + 4, word[1]);
  if (rank == kRanks + 13 || suit == kSuits + 4) return false;
  card = {static_cast<int>(rank - kRanks) + 1, static_cast<int>(suit - kSuits) + 1, word.size() == 2};
  return true;
}

// "pile N at X Y[ hidden]: CARD CARD ..."
bool ReadPile(const std::string& line, SoakDump& dump) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  // Offset 5 skips "pile ", since only lines keyed "pile" get here; anything after the number,
  // such as the position, is ignored.
  std::istringstream head(line.substr(5, colon - 5));
  size_t n = 0;
  // Piles must arrive numbered 0, 1, 2 in order, so a gap or a repeated number fails the line.
  if (!(head >> n) || n != dump.piles.size()) return false;
  std::vector<SoakCard> pile;
  std::istringstream words(line.substr(colon + 1));
  for (std::string word; words >> word;) {
    SoakCard card;
    if (!ReadCard(word, card)) return false;
    pile.push_back(card);
  }
  dump.piles.push_back(pile);
  return true;
}

// The deal's placement value for the k-th card of game `seed`.
uint32_t Placement(uint32_t seed, uint32_t k) {
  // All arithmetic is unsigned 32-bit and wraps for seeds near the top of the range; at k = 0 the
  // spread term is 0 because every k % m is 0.
  const uint32_t d = seed + 1000 + k;
  const uint32_t e = seed + 1000 + 3 * k;
  const uint32_t spread = (k % 2 + k % 3 + k % 5 + k % 7 + k % 11) * (d % 5 + 1);
  return spread + e % 23 + d % 181 + d % 149 + d % 107 + d % 73 + d % 43 + d % 17 + d % 13 + d % 11 + d % 7 + d % 3 +
         (d & 1) + d % 5;
}

}  // namespace

bool ParseSoakDump(const std::string& text, SoakDump& dump, std::string& error) {
  dump = SoakDump{};
  const size_t start = text.find("[program]\n");
  if (start == std::string::npos) {
    error = "no [program] part";
    return false;
  }
  // The offset 10 is the length of "[program]\n", so reading starts on the line after the marker.
  std::istringstream lines(text.substr(start + 10));
  // Counts each recognised line, including every pile and any repeated key; unknown keys are
  // skipped by the continue and not counted.
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream w(line);
    std::string key;
    w >> key;
    bool ok = true;
    if (key == "ruleset") {
      std::getline(w >> std::ws, dump.ruleset);
    } else if (key == "game") {
      ok = static_cast<bool>(w >> dump.game);
    } else if (key == "playmode") {
      ok = static_cast<bool>(w >> dump.playMode);
    } else if (key == "clock") {
      std::string paused;
      ok = static_cast<bool>(w >> dump.clock);
      // A missing or different word after the clock leaves clockPaused false without failing the
      // line.
      dump.clockPaused = (w >> paused) && paused == "paused";
    } else if (key == "undo") {
      ok = static_cast<bool>(w >> dump.undo);
    } else if (key == "won") {
      int won = 0;
      ok = static_cast<bool>(w >> won);
      dump.won = won != 0;
    } else if (key == "dialog") {
      std::getline(w >> std::ws, dump.dialog);
    } else if (key == "cursor") {
      ok = static_cast<bool>(w >> dump.cursorPile >> dump.cursorCard);
    } else if (key == "selection") {
      ok = static_cast<bool>(w >> dump.selectedPile >> dump.selectedCard);
    } else if (key == "pile") {
      ok = ReadPile(line, dump);
    } else {
      continue;
    }
    if (!ok) {
      error = "the line '" + line + "' does not read";
      return false;
    }
    ++seen;
  }
  // The nine scalar keys alone can reach nine, so the pile check is what requires a table.
  if (seen < 9 || dump.piles.empty()) {
    error = "the dump has no table";
    return false;
  }
  return true;
}

const std::vector<SoakVariant>& SoakVariants(bool spider) {
  // Fields run name, line, choice, spider, draw, recycles.
  static const std::vector<SoakVariant> klondike = {
      {"Klondike One Card", "klondike_one_card", 0, false, 1, -1},
      {"Klondike II", "klondike_ii", 1, false, 1, 2},
      {"Klondike", "klondike", 2, false, 3, -1},
      {"Klondike Limited", "klondike_limited", 3, false, 3, 2},
  };
  static const std::vector<SoakVariant> spiders = {
      {"Spider One Suit", "spider_one_suit", 1, true, 10, 0},
      {"Spider Two Suits", "spider_two_suits", 2, true, 10, 0},
      {"Spider", "spider", 4, true, 10, 0},
  };
  return spider ? spiders : klondike;
}

CheckerPosition SoakModelDeal(const SoakVariant& variant, const std::vector<std::pair<int, int>>& cards,
                              uint32_t game) {
  // Cards dealt to each pile; the piles after them get none.
  std::vector<size_t> counts;
  if (variant.spider) {
    // Pile 0, the stock, takes 50, and the ten tableau piles take 4×6 + 6×5 = 54, which totals
    // 104.
    counts = {50, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0};
  } else {
    // Stock plus waste is 21 + 3 or 23 + 1, and the tableau takes 1 + … + 7 = 28, so both total
    // 52.
    counts = {variant.draw == 3 ? 21u : 23u, variant.draw == 3 ? 3u : 1u, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0};
  }
  const uint32_t n = static_cast<uint32_t>(cards.size());
  uint32_t step = 7;
  // The step must not divide n, and each candidate is prime, so backward probing visits every
  // slot: for 52 or 104 it stays 7.
  if (n % 7 == 0) step = n % 11 == 0 ? (n % 13 == 0 ? (n % 17 == 0 ? 1 : 17) : 13) : 11;
  CheckerPosition pos;
  pos.piles.resize(counts.size());
  std::vector<bool> used(n, false);
  uint32_t k = 0;
  for (size_t pile = 0; pile < counts.size(); ++pile) {
    // If the deck runs out first, the later piles stay short or empty.
    for (size_t i = 0; i < counts[pile] && k < n; ++i, ++k) {
      int64_t c = Placement(game, k) % n;
      // On a taken slot, steps back by `step` and wraps around until a free card is found.
      while (used[static_cast<size_t>(c)]) {
        c -= step;
        if (c < 0) c += n;
      }
      used[static_cast<size_t>(c)] = true;
      // Definitions are (suit, rank) pairs, and the card id is the index c.
      const auto [suit, rank] = cards[static_cast<size_t>(c)];
      // The waste is dealt face up; the tableau face down, but for its top.
      pos.piles[pile].push_back({static_cast<int>(c), suit, rank, !variant.spider && pile == 1});
    }
    const bool tableau = variant.spider ? pile >= 1 && pile <= 10 : pile >= 2 && pile <= 8;
    if (tableau && !pos.piles[pile].empty()) pos.piles[pile].back().up = true;
  }
  return pos;
}

SoakPiles SoakPilesOf(const CheckerPosition& pos) {
  SoakPiles piles(pos.piles.size());
  for (size_t p = 0; p < pos.piles.size(); ++p) {
    for (const CheckerCard& c : pos.piles[p]) piles[p].push_back({c.rank, c.suit, c.up});
  }
  return piles;
}

std::string SoakDeckFault(const SoakPiles& piles, const std::vector<std::pair<int, int>>& cards) {
  std::map<std::pair<int, int>, int> count;
  // A card defined twice, as in two-deck games, must appear twice.
  for (const auto& [suit, rank] : cards) ++count[{suit, rank}];
  for (size_t p = 0; p < piles.size(); ++p) {
    for (const SoakCard& c : piles[p]) {
      // An undefined card gets a new entry at -1 and is reported as extra.
      if (--count[{c.suit, c.rank}] < 0) return "an extra " + SoakCardText(c) + " on pile " + std::to_string(p);
    }
  }
  for (const auto& [card, left] : count) {
    // The key is (suit, rank), so it is swapped back into a face-up card for printing.
    if (left > 0) return SoakCardText({card.second, card.first, true}) + " is missing from the table";
  }
  return "";
}

std::string SoakFaceFault(const SoakPiles& piles, bool spider) {
  for (size_t p = 0; p < piles.size(); ++p) {
    const auto& pile = piles[p];
    const bool stock = p == 0;
    const bool tableau = spider ? p >= 1 && p <= 10 : p >= 2 && p <= 8;
    for (size_t i = 0; i < pile.size(); ++i) {
      const bool top = i + 1 == pile.size();
      const std::string where = "pile " + std::to_string(p) + " ";
      if (stock && pile[i].up) return where + "shows " + SoakCardText(pile[i]) + " face up in the stock";
      if (stock || pile[i].up) continue;
      // Outside the stock and tableau, every card must be face up.
      if (!tableau) return where + "keeps " + SoakCardText(pile[i]) + " face down";
      if (top) return where + "keeps its top card " + SoakCardText(pile[i]) + " face down";
      // A face-down card directly above a face-up one breaks the down-then-up order.
      if (i > 0 && pile[i - 1].up) return where + "has the face-down " + SoakCardText(pile[i]) + " on a face-up card";
    }
  }
  return "";
}

std::string SoakCardText(const SoakCard& card) {
  std::string text;
  // Out-of-range values print '?', which ReadCard would not accept back.
  text += card.rank >= 1 && card.rank <= 13 ? kRanks[card.rank - 1] : '?';
  text += card.suit >= 1 && card.suit <= 4 ? kSuits[card.suit - 1] : '?';
  if (!card.up) text += '#';
  return text;
}

std::string SoakPilesText(const SoakPiles& piles) {
  std::string text;
  for (size_t p = 0; p < piles.size(); ++p) {
    text += "  pile " + std::to_string(p) + ":";
    for (const SoakCard& c : piles[p]) text += " " + SoakCardText(c);
    text += "\n";
  }
  return text;
}
