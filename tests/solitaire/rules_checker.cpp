/*
 * Models Klondike and Spider apart from the engine over a CheckerPosition whose piles list cards
 * bottom first. Read copies the engine's cards into that form. Moves lists legal moves in the
 * engine's order: the tap from CanTap, then every move that CanMoveFrom allows, which joins
 * CanPick (the run can be lifted) with CanDrop (its lead card may land there). Apply plays one
 * move, then Settle turns up uncovered cards, clears finished Spider runs and sets the win flag.
 * Klondike's recycle count is the only state play changes, so one checker follows one game.
 */
#include "rules_checker.h"

#include <algorithm>

namespace {

// Fixed pile numbers: Klondike has the stock at 0, the waste at 1, the tableau at 2-8 and the
// foundations at 9-12; Spider has the stock at 0, the tableau at 1-10 and the foundations from 11
// on.
constexpr int kCheckerStock = 0;
constexpr int kCheckerWaste = 1;
constexpr int kSpiderFirstFoundation = 11;

// Only colour matters to Klondike's alternation, and suits 2 and 4 count as red.
bool Red(int suit) { return suit == 2 || suit == 4; }

}  // namespace

RulesChecker RulesChecker::Klondike(int draw, int recycles) { return RulesChecker(Game::Klondike, draw, recycles); }
// A Spider tap never reads the draw or recycle fields: Apply deals straight to piles 1-10.
RulesChecker RulesChecker::Spider() { return RulesChecker(Game::Spider, 10, 0); }

CheckerPosition RulesChecker::Read(const SolRuleSet& engine) {
  CheckerPosition pos;
  pos.piles.resize(engine.PileCount());
  // Each pile is sized from the engine's count first, so every card can then be dropped into its
  // slot by position.
  for (size_t p = 0; p < engine.PileCount(); ++p) pos.piles[p].resize(static_cast<size_t>(engine.Piles()[p].count));
  for (size_t c = 0; c < engine.CardCount(); ++c) {
    const SolCardState& s = engine.Cards()[c];
    const SolCardDef& d = engine.Rules().cards[c];
    // The id is the engine's card index, which lets Moves index its table by id.
    pos.piles[s.pile][static_cast<size_t>(s.position)] = {static_cast<int>(c), d.suit, d.rank, s.faceUp != 0};
  }
  pos.won = engine.Finished();
  return pos;
}

bool RulesChecker::IsTableau(int pile) const {
  return m_game == Game::Klondike ? pile >= 2 && pile <= 8 : pile >= 1 && pile <= 10;
}

bool RulesChecker::IsFoundation(int pile) const {
  return m_game == Game::Klondike ? pile >= 9 && pile <= 12 : pile >= kSpiderFirstFoundation;
}

// A run from `at` to the top that may be lifted from pile `pileNumber`.
bool RulesChecker::CanPick(const std::vector<CheckerCard>& pile, size_t at, int pileNumber) const {
  const bool top = at + 1 == pile.size();
  // Only the top card of the Klondike waste or of a foundation can be lifted; the stock falls
  // through to the tableau test and is refused, since it is only played by a tap.
  if (m_game == Game::Klondike && (pileNumber == kCheckerWaste || IsFoundation(pileNumber))) return top;
  if (!IsTableau(pileNumber)) return false;
  // Every card from `at` upward must be face up and one rank below the card under it: in Klondike
  // a 7 of suit 2 on an 8 of suit 1 passes (7+1 is 8, the colours differ), while in Spider the two
  // cards must share a suit.
  for (size_t i = at; i < pile.size(); ++i) {
    if (!pile[i].up) return false;
    if (i == at) continue;
    const CheckerCard& below = pile[i - 1];
    const CheckerCard& above = pile[i];
    if (above.rank + 1 != below.rank) return false;
    const bool together = m_game == Game::Klondike ? Red(above.suit) != Red(below.suit) : above.suit == below.suit;
    if (!together) return false;
  }
  return true;
}

// A run of `runLength` cards led by `lead` put on pile `target`.
bool RulesChecker::CanDrop(const CheckerPosition& pos, const CheckerCard& lead, size_t runLength, int target) const {
  const std::vector<CheckerCard>& pile = pos.piles[static_cast<size_t>(target)];
  if (IsTableau(target)) {
    // An empty tableau pile takes any run in Spider, but only a run led by a King (13) in
    // Klondike.
    if (pile.empty()) return m_game == Game::Spider || lead.rank == 13;
    const CheckerCard& top = pile.back();
    if (!top.up || top.rank != lead.rank + 1) return false;
    return m_game == Game::Spider || Red(top.suit) != Red(lead.suit);
  }
  // Drops onto a Spider foundation are always refused, because those piles are filled only by
  // Settle.
  if (m_game == Game::Klondike && IsFoundation(target) && runLength == 1) {
    if (pile.empty()) return lead.rank == 1;
    return pile.back().suit == lead.suit && pile.back().rank + 1 == lead.rank;
  }
  return false;
}

bool RulesChecker::CanTap(const CheckerPosition& pos) const {
  const std::vector<CheckerCard>& stock = pos.piles[kCheckerStock];
  if (m_game == Game::Spider) {
    if (stock.empty()) return false;
    for (int t = 1; t <= 10; ++t) {
      if (pos.piles[static_cast<size_t>(t)].empty()) return false;
    }
    return true;
  }
  // In Klondike, once the stock is empty a tap turns the waste back while recycles remain; -1,
  // meaning no limit, is non-zero, so it never runs out.
  return !stock.empty() || (!pos.piles[kCheckerWaste].empty() && m_recyclesLeft != 0);
}

bool RulesChecker::CanMove(const CheckerPosition& pos, int card, int pile) const {
  for (size_t p = 0; p < pos.piles.size(); ++p) {
    const std::vector<CheckerCard>& from = pos.piles[p];
    for (size_t i = 0; i < from.size(); ++i) {
      // Ids are unique, so the first pile that holds the card decides.
      if (from[i].id == card) return CanMoveFrom(pos, p, i, pile);
    }
  }
  return false;
}

// The card at `at` of pile `pile`, with the cards on it, moved to `target`.
bool RulesChecker::CanMoveFrom(const CheckerPosition& pos, size_t pile, size_t at, int target) const {
  const std::vector<CheckerCard>& from = pos.piles[pile];
  if (static_cast<int>(pile) == target || !CanPick(from, at, static_cast<int>(pile))) return false;
  return CanDrop(pos, from[at], from.size() - at, target);
}

std::vector<SolMove> RulesChecker::Moves(const CheckerPosition& pos) const {
  std::vector<SolMove> moves;
  // The tap comes first, as it does in the engine's listing.
  if (CanTap(pos)) moves.push_back({kCheckerStock, kSolAnyPile});
  std::vector<std::pair<int, int>> where;  // card -> (pile, index)
  size_t cards = 0;
  for (const auto& pile : pos.piles) cards += pile.size();
  where.resize(cards);
  for (size_t p = 0; p < pos.piles.size(); ++p) {
    for (size_t i = 0; i < pos.piles[p].size(); ++i) where[static_cast<size_t>(pos.piles[p][i].id)] = {static_cast<int>(p), static_cast<int>(i)};
  }
  // Pass 0 takes top cards and pass 1 takes covered ones; within each pass cards go by id and
  // targets by pile number, which matches the engine's order.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t c = 0; c < cards; ++c) {
      const auto [p, i] = where[c];
      const bool top = static_cast<size_t>(i) + 1 == pos.piles[static_cast<size_t>(p)].size();
      if (top != (pass == 0)) continue;
      for (int k = 0; k < static_cast<int>(pos.piles.size()); ++k) {
        if (CanMoveFrom(pos, static_cast<size_t>(p), static_cast<size_t>(i), k)) {
          moves.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(k)});
        }
      }
    }
  }
  return moves;
}

void RulesChecker::Apply(CheckerPosition& pos, const SolMove& move) {
  std::vector<CheckerCard>& stock = pos.piles[kCheckerStock];
  if (move.to == kSolAnyPile) {
    if (m_game == Game::Spider) {
      // Spider takes cards from the front (the bottom of the stock), one face up onto each of
      // piles 1-10.
      for (int t = 1; t <= 10; ++t) {
        CheckerCard c = stock.front();
        stock.erase(stock.begin());
        c.up = true;
        pos.piles[static_cast<size_t>(t)].push_back(c);
      }
    } else if (!stock.empty()) {
      // The next cards to draw lie at the bottom of the face-down stock.
      const size_t n = std::min<size_t>(static_cast<size_t>(m_draw), stock.size());
      // With draw 3 and two cards left, n is 2. stock[0] is pushed first, so it ends up lower in
      // the waste than the cards drawn after it.
      for (size_t i = 0; i < n; ++i) {
        CheckerCard c = stock[i];
        c.up = true;
        pos.piles[kCheckerWaste].push_back(c);
      }
      stock.erase(stock.begin(), stock.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
      // The waste goes back face down in the same order, so the card drawn first is again at the
      // bottom and comes out first. The count drops only while it is positive, which keeps -1
      // unlimited.
      for (CheckerCard c : pos.piles[kCheckerWaste]) {
        c.up = false;
        stock.push_back(c);
      }
      pos.piles[kCheckerWaste].clear();
      if (m_recyclesLeft > 0) --m_recyclesLeft;
    }
  } else {
    // The named card moves together with every card above it, and their order is kept.
    for (auto& pile : pos.piles) {
      auto it = std::find_if(pile.begin(), pile.end(), [&](const CheckerCard& c) { return c.id == move.from; });
      if (it == pile.end()) continue;
      std::vector<CheckerCard>& target = pos.piles[move.to];
      target.insert(target.end(), it, pile.end());
      pile.erase(it, pile.end());
      break;
    }
  }
  Settle(pos);
}

// Turns up uncovered cards, sends finished Spider runs to the lowest empty
// foundation, and tells a win.
void RulesChecker::Settle(CheckerPosition& pos) const {
  // Passes repeat until nothing changes, because lifting a finished run can uncover a card that
  // then needs turning.
  for (bool again = true; again;) {
    again = false;
    for (int t = 0; t < static_cast<int>(pos.piles.size()); ++t) {
      std::vector<CheckerCard>& pile = pos.piles[static_cast<size_t>(t)];
      if (!IsTableau(t) || pile.empty()) continue;
      if (!pile.back().up) {
        pile.back().up = true;
        again = true;
      }
      if (m_game != Game::Spider || pile.size() < 13) continue;
      // For a full run the top 13 cards must go King to Ace upward in the top card's suit, all
      // face up: pile[start] must be rank 13 and pile[start+12] rank 1.
      const size_t start = pile.size() - 13;
      bool complete = true;
      for (size_t i = 0; i < 13; ++i) {
        const CheckerCard& c = pile[start + i];
        complete = complete && c.up && c.rank == 13 - static_cast<int>(i) && c.suit == pile.back().suit;
      }
      if (!complete) continue;
      // The run goes to the first empty foundation from 11 on; if none is empty, it stays where it
      // is.
      for (size_t f = kSpiderFirstFoundation; f < pos.piles.size(); ++f) {
        if (!pos.piles[f].empty()) continue;
        pos.piles[f].assign(pile.begin() + static_cast<std::ptrdiff_t>(start), pile.end());
        pile.resize(start);
        again = true;
        break;
      }
    }
  }
  if (m_game == Game::Klondike) {
    // Klondike is won once piles 0-8 (stock, waste and tableau) are all empty; Spider is won once
    // every foundation holds a run.
    pos.won = std::all_of(pos.piles.begin(), pos.piles.begin() + 9, [](const auto& p) { return p.empty(); });
  } else {
    pos.won = std::all_of(pos.piles.begin() + kSpiderFirstFoundation, pos.piles.end(), [](const auto& p) { return !p.empty(); });
  }
}
