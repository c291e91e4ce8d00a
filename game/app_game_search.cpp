// The move search (how many useful moves are open, and which cards they
// move) and the rule queries it and the drops share. The search lifts cards
// into a quiet hand, asks the piles, and puts everything back as it was.
#include <algorithm>
#include <vector>

#include "app_card.h"
#include "app_foundation_pile.h"
#include "app_game.h"
#include "app_hints.h"
#include "app_in_hand_pile.h"
#include "app_reserve_pile.h"
#include "app_sounds.h"
#include "app_stock_pile.h"
#include "app_tableau_pile.h"

namespace {

// The foundations' single-card rule for a card that is not in the hand.
bool foundationTakesAlone(const CAppGame& game, const CAppCard& card) {
  // Each foundation is tried in turn, and the first one that takes the card ends the search. A
  // foundation is passed over when its rules do not take single cards or it is full. In Pyramid
  // every foundation is passed over, so the answer is always false there. Callers use this to
  // judge whether uncovering a card would let it go up at once.
  for (int i = 0; i < game.kindCount(kPileFoundation); ++i) {
    const auto* f = static_cast<const CAppFoundationPile*>(game.pileOf(kPileFoundation, i));
    const FoundationSpec& spec = f->rules();
    if (!spec.singleCards || f->isFull() || game.type() == kGamePyramid) continue;
    const CAppCard* top = f->topCard();
    // An empty foundation takes only its base rank. A base suit of 4 lets any suit start it: with
    // base rank 1 and base suit 4, any ace gives true.
    if (!top && card.rank() == f->baseRank() && (spec.baseSuit == 4 || card.suit() == spec.baseSuit)) return true;
    if (top && f->rankRule(card, *top)) return true;
  }
  return false;
}

// Lifts the top cards of a pile into the quiet hand for the search.
class Lift {
 public:
  // The hand is attached to the source with the source's own kind, so rule checks made while the
  // card is lifted see it as coming from that pile.
  Lift(CAppInHandPile& hand, CAppCardPile& source) : hand_(hand), source_(source) {
    hand_.attach(&source, source.kind());
  }
  // Cards come back from the hand's top down, which restores the source's order. Lifting A and
  // then B leaves B on the hand's top, so B goes back first and A ends on top again. Any early
  // return from a search still puts its cards back here.
  ~Lift() {
    while (CAppCard* card = hand_.removeTopCard()) source_.addCard(card);
  }
  Lift(const Lift&) = delete;
  Lift& operator=(const Lift&) = delete;
  // Each call lifts the source's current top card, so repeated calls build a group from the pile's
  // top card downward.
  void take() { hand_.addCard(source_.removeTopCard()); }

 private:
  CAppInHandPile& hand_;
  CAppCardPile& source_;
};

}  // namespace

// This is true when any foundation accepts the card, and false when the game has no foundation.
bool CAppGame::foundationAccepts(CAppCard* card) {
  for (int i = 0; i < kindCount(kPileFoundation); ++i) {
    if (pileOf(kPileFoundation, i)->canAccept(card)) return true;
  }
  return false;
}

// With no source (null), any accepting column counts.
bool CAppGame::tableauAccepts(CAppCard* card, const CAppCardPile* source) {
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    CAppCardPile* p = pileOf(kPileTableau, i);
    if (p == source || !p->canAccept(card)) continue;
    // A lone column card gains nothing from an empty column; a card from a
    // cell or a reserve does (it frees its place).
    if (!source || !p->empty() || !source->empty() || source->kind() != kPileTableau) return true;
  }
  return false;
}

// Each reserve is asked as a drop asks it: every one but the source (a Clock
// card may go under its own pile, which counts when that turns a card). A
// reserve's card going to an empty reserve is left out: it merely changes
// its place.
bool CAppGame::reserveAccepts(CAppCard* card, const CAppCardPile* source) {
  const bool fromReserve = source && source->kind() == kPileReserve;
  for (int i = 0; i < kindCount(kPileReserve); ++i) {
    auto* r = static_cast<CAppReservePile*>(pileOf(kPileReserve, i));
    if ((r == source && type_ != kGameClock) || (fromReserve && r->empty())) continue;
    // The source itself gets here only in Clock, and only while that pile still has a next card to
    // turn.
    if (r == source && !r->nextClockCard()) continue;
    if (r->canAccept(card)) return true;
  }
  return false;
}

// The result is 0 when no cell takes the card. It is 1 when a cell move is legal but gains
// nothing: the card is alone, or the face-up card under it cannot go to a foundation by itself. It
// is 2 when the move uncovers a face-down card or a card a foundation takes alone. searchTableaux
// adds this value straight to its count.
int CAppGame::cellMoveKind(CAppCard* card, CAppCard* cardBelow) {
  bool accepted = false;
  // Asking stops at the first cell that accepts the card.
  for (int i = 0; i < kindCount(kPileCell) && !accepted; ++i) accepted = pileOf(kPileCell, i)->canAccept(card);
  if (!accepted) return 0;
  if (!cardBelow || (cardBelow->isFaceUp() && !foundationTakesAlone(*this, *cardBelow))) return 1;
  return 2;
}

// With a pair sum of 13 and a waste top of rank 6, a card of rank 7 pairs. The waste's own
// acceptance rule also counts.
bool CAppGame::pairsWithWaste(CAppCard* card) {
  CAppCardPile* waste = firstPile(kPileWaste);
  if (!waste) return false;
  const CAppCard* top = waste->topCard();
  const uint8_t pairSum = definition_->pairSum;
  return (pairSum != 0 && top && top->rank() + card->rank() == pairSum) || waste->canAccept(card);
}

bool CAppGame::pairsWithStockTop(const CAppCard* card) const {
  const CAppCardPile* stock = firstPile(kPileStock);
  const CAppCard* top = stock ? stock->topCard() : nullptr;
  const uint8_t pairSum = definition_->pairSum;
  // The stock top cannot pair with itself, and it must be face up.
  return pairSum != 0 && top && top != card && top->isFaceUp() && top->rank() + card->rank() == pairSum;
}

// Only the first column's empty-column rule is read. Under any other rule, dealing is refused
// while some column is empty and the columns hold at least as many cards as there are columns.
// With 4 columns, one of them empty, 5 cards refuse the deal and 3 cards allow it.
bool CAppGame::stockDealAllowed() const {
  if (kindCount(kPileTableau) == 0) return true;
  const int32_t rule = definition_->tableaux.front().emptyAccepts;
  if (rule == 0 || rule == 2) return true;
  bool gap = false;
  int cards = 0;
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    const CAppCardPile* p = pileOf(kPileTableau, i);
    gap = gap || p->empty();
    cards += p->count();
  }
  return !(gap && cards >= kindCount(kPileTableau));
}

void CAppGame::pushMovable(CAppCard* card) {
  // Candidates past kMaxCandidates are dropped without notice.
  if (movable_.size() < kMaxCandidates) movable_.push_back(card);
}

// A useful move is also one the hint marker shows.
void CAppGame::pushUseful(CAppCard* card) {
  if (useful_.size() < kMaxCandidates) useful_.push_back(card);
  // The hint marker gets the card even when useful_ is already full.
  hints_->addCandidate(card);
}

void CAppGame::pushCandidate(CAppCard* card) {
  pushUseful(card);
  pushMovable(card);
}

// The card must already be in the hand, because the source is read from the hand's attachment. A
// card whose rank alone equals the pair sum counts as a play.
bool CAppGame::playsFromHand(CAppCard* card) {
  const CAppCardPile* source = inHand_->source();
  return foundationAccepts(card) || tableauAccepts(card, source) || reserveAccepts(card, source) ||
         pairsWithStockTop(card) || (settings().pyramidPairCovered && pairsWithWaste(card)) ||
         card->rank() == definition_->pairSum;
}

// The result is 0 when the waste top has no play. It is 1 when it has a play, and 2 when that play
// also uncovers a face-up card a foundation takes alone.
int CAppGame::searchWasteTop() {
  auto* waste = static_cast<CAppWastePile*>(firstPile(kPileWaste));
  if (!waste || waste->empty() || !waste->rules().playable) return 0;
  CAppCard* card = waste->topCard();
  Lift lift(*inHand_, *waste);
  lift.take();
  if (!playsFromHand(card)) return 0;
  pushCandidate(card);
  // The card under the lifted top is now the waste's top.
  CAppCard* next = waste->topCard();
  return next && next->isFaceUp() && foundationTakesAlone(*this, *next) ? 2 : 1;
}

int CAppGame::searchReserves() {
  int count = 0;
  const uint8_t pairSum = definition_->pairSum;
  for (int i = 0; i < kindCount(kPileReserve); ++i) {
    auto* r = static_cast<CAppReservePile*>(pileOf(kPileReserve, i));
    CAppCard* card = r->topCard();
    // Only a face-up top that its reserve lets be played is tried. Each reserve adds at most 1 to
    // the count.
    if (!card || !card->isFaceUp() || !r->topPlayable()) continue;
    Lift lift(*inHand_, *r);
    lift.take();
    if (card->rank() == pairSum || reserveAccepts(card, r) || foundationAccepts(card) || tableauAccepts(card, r) ||
        pairsWithWaste(card) || pairsWithStockTop(card)) {
      pushCandidate(card);
      ++count;
    }
  }
  return count;
}

int CAppGame::searchCells() {
  int count = 0;
  for (int i = 0; i < kindCount(kPileCell); ++i) {
    CAppCardPile* cell = pileOf(kPileCell, i);
    CAppCard* card = cell->topCard();
    if (!card) continue;
    Lift lift(*inHand_, *cell);
    lift.take();
    // Each occupied cell adds at most 1 to the count.
    if (foundationAccepts(card) || tableauAccepts(card, cell)) {
      pushCandidate(card);
      ++count;
    }
  }
  return count;
}

// Only the first column that accepts the card decides the result. A useful move there returns 1. A
// legal but useless move there returns 0 and records the card as movable only. Later columns are
// not tried after that.
int CAppGame::checkTableauTargets(CAppCard* card, CAppCard* cardBelow, CAppCardPile* source, int groupSize) {
  auto& from = static_cast<CAppTableauPile&>(*source);
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    auto* p = static_cast<CAppTableauPile*>(pileOf(kPileTableau, i));
    if (p == source || !p->canAccept(card)) continue;
    // A group that is the whole column gains nothing from moving to an empty column.
    if (p->empty() && !cardBelow) continue;
    // In Freecell an empty target column is tried only when at least groupSize cards can move into
    // it.
    if (p->empty() && type_ == kGameFreecell && maxMovableCards(true) < groupSize) continue;
    const CAppCard* top = p->topCard();
    // A target top of the card's own suit counts as a gain when the card under the group is of
    // another suit.
    const bool suitGain = top && cardBelow && top->suit() == card->suit() && cardBelow->suit() != card->suit();
    bool longer = false;
    if (type_ == kGameSpider && top && top->suit() == card->suit()) {
      // The run the group belongs to in its column, against the run it joins.
      int sourceRun = groupSize;
      const CAppCard* upper = card;
      for (int d = 0; cardBelow && from.cardFromTop(d) && from.runRule(*upper, *from.cardFromTop(d)); ++d) {
        upper = from.cardFromTop(d);
        ++sourceRun;
      }
      // Suppose a group of 2 lies on 3 more cards that continue its run, so sourceRun is 5.
      // Joining a run of 4 makes 6, which is longer, so the move counts.
      longer = p->runLength() + groupSize > sourceRun;
    }
    // The move is useful in any of these cases: nothing lies under the group, the card under it is
    // face down (it can then be turned), a foundation takes that card alone, the group does not
    // rest in run order on it, or the move gains suit or run length.
    const bool useful = !cardBelow || !cardBelow->isFaceUp() || foundationTakesAlone(*this, *cardBelow) ||
                        !from.runRule(*card, *cardBelow) || suitGain || longer;
    if (useful) {
      pushCandidate(card);
      return 1;
    }
    // A legal move that only shifts the card between equal places.
    pushMovable(card);
    return 0;
  }
  return 0;
}

// For each column, a face-down top counts as one move, since the card can be turned. Otherwise the
// top card is lifted, and more cards follow it while they are face up and within the movable
// limit. With a pick-up rule of 1, they must also keep the run rule. Groups are then tried from
// the longest down to one card. A final pass asks the foundations about every face-up top.
int CAppGame::searchTableaux() {
  int count = 0;
  CAppCardPile* waste = firstPile(kPileWaste);
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    auto* column = static_cast<CAppTableauPile*>(pileOf(kPileTableau, i));
    const TableauSpec& spec = column->rules();
    if (column->empty() || spec.rankStep == 0) continue;
    if (!column->topCard()->isFaceUp()) {
      pushCandidate(column->topCard());
      ++count;
      continue;
    }
    Lift lift(*inHand_, *column);
    lift.take();
    // The limit is read once per column. The hand already holds one card when the loop starts.
    const int limit = maxMovableCards(false);
    while (spec.pickUp != 0 && !column->empty() && inHand_->count() < limit) {
      CAppCard* next = column->topCard();
      if (!next->isFaceUp()) break;
      if (spec.pickUp == 1 && !column->runRule(*inHand_->topCard(), *next)) break;
      lift.take();
    }
    std::vector<CAppCard*> group;
    for (int d = inHand_->count() - 1; d >= 0; --d) group.push_back(inHand_->cardFromTop(d));
    // group[0] is the card that lay on top; group.back() the deepest.
    if (group.size() >= 2 && foundationAccepts(inHand_->topCard())) {
      pushCandidate(inHand_->topCard());
      ++count;
    }
    // The deepest card goes back after each try, from the longest group down.
    for (int size = static_cast<int>(group.size()); size >= 1; --size) {
      // base is always the hand's top card, the deepest card of the group still lifted. Take a
      // column whose top cards read 5, 6, 7 from the top down: 7 is tried as the base of all
      // three, then 6 with two, then 5 alone.
      CAppCard* base = group[static_cast<size_t>(size - 1)];
      CAppCard* below = column->topCard();
      // When the rules lift whole piles, targets are tried only for a group that leaves the column
      // empty.
      const bool wholePile = !spec.liftWholePile || column->empty();
      if (size == 1 && waste && waste->canAccept(base)) {
        pushCandidate(base);
        ++count;
      }
      if (wholePile) count += checkTableauTargets(base, below, column, size);
      if (size == 1) {
        const int kind = cellMoveKind(base, below);
        if (kind == 1) pushMovable(base);
        if (kind == 2) pushCandidate(base);
        count += kind;
      }
      // Returning the deepest card makes the next shallower card the base. The last single card
      // stays in the hand for Lift's destructor to restore.
      if (size > 1) column->addCard(inHand_->removeTopCard());
    }
  }
  // This pass also reaches columns with a rank step of 0, which the first pass skipped.
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    CAppCardPile* column = pileOf(kPileTableau, i);
    CAppCard* top = column->topCard();
    if (!top || !top->isFaceUp()) continue;
    Lift lift(*inHand_, *column);
    lift.take();
    if (foundationAccepts(top)) {
      pushCandidate(top);
      ++count;
    }
  }
  return count;
}

int CAppGame::searchStockAndWaste() {
  auto* stock = static_cast<CAppStockPile*>(firstPile(kPileStock));
  if (!stock) return 0;
  int count = 0;
  if (!stock->empty() && (type_ != kGameIdiot || stockDealAllowed())) {
    // The stock top goes only to the hint marker. It is counted as one move but is not added to
    // the useful or movable lists.
    hints_->addCandidate(stock->topCard());
    ++count;
  }
  auto* waste = static_cast<CAppWastePile*>(firstPile(kPileWaste));
  const int step = std::max<int>(1, stock->rules().turnCount);
  const auto walk = [&](CAppCardPile& pile, AppPileKind asKind) {
    std::vector<CAppCard*> taken;
    while (CAppCard* c = pile.removeTopCard()) taken.push_back(c);
    for (size_t k = 0; k < taken.size(); ++k) {
      // Only the cards a run of deals would bring to the top are tried: every step-th card and the
      // last one. With a step of 3 and 7 cards, these are taken[2], taken[5] and taken[6].
      const bool shows = (k + 1) % static_cast<size_t>(step) == 0 || k + 1 == taken.size();
      if (!shows) continue;
      CAppCard* card = taken[k];
      // Each tried card sits alone in the hand, attached as a waste card of this pile.
      inHand_->attach(&pile, asKind);
      inHand_->addCard(card);
      if (playsFromHand(card)) {
        pushCandidate(card);
        ++count;
      }
      inHand_->removeTopCard();
    }
    // Adding the cards back in reverse order restores the pile.
    for (size_t k = taken.size(); k-- > 0;) pile.addCard(taken[k]);
  };
  if (stock->rules().dealTarget == 0 && waste) walk(*stock, kPileWaste);
  const bool redealable = stock->canRedeal() && waste && !waste->empty() && (stock->empty() || waste->extraFlag());
  if (redealable) walk(*waste, kPileWaste);
  stock->layoutCards();
  return count;
}

uint8_t CAppGame::findMoves() {
  // Busy: cards going back to their piles are put back, not played (a Clock
  // pile would take them under and turn its next card).
  const uint8_t wasBusy = busy_;
  // The hand is quieted and the sounds muted for the whole search, and both are undone at the end.
  // The old busy value is restored rather than cleared, so a search started while busy leaves the
  // game busy.
  busy_ = 1;
  inHand_->setQuiet(true);
  sounds_->setMuted(true);
  movable_.clear();
  useful_.clear();
  hints_->clear();
  // The sum is kept in an int, because the searches together can pass 255.
  int count = searchWasteTop() + searchReserves() + searchCells() + searchTableaux() + searchStockAndWaste();
  const auto* first = static_cast<const CAppFoundationPile*>(firstPile(kPileFoundation));
  // A foundation top that a column would take back is recorded as movable only and is not counted.
  if (first && first->rules().takeBack) {
    for (int i = 0; i < kindCount(kPileFoundation); ++i) {
      CAppCardPile* f = pileOf(kPileFoundation, i);
      CAppCard* top = f->topCard();
      if (!top) continue;
      Lift lift(*inHand_, *f);
      lift.take();
      if (tableauAccepts(top, f)) pushMovable(top);
    }
  }
  if (type_ == kGameSpider) {
    if (const auto* stock = static_cast<const CAppStockPile*>(firstPile(kPileStock))) count += stock->dealInfo();
  }
  if (type_ == kGameFreecell) {
    bool emptyCell = false;
    for (int i = 0; i < kindCount(kPileCell); ++i) emptyCell = emptyCell || pileOf(kPileCell, i)->empty();
    const bool none = useful_.empty();
    // When a cell is empty, every column top is movable. When no useful move was found, each top
    // also becomes useful, so the hint marker has cards to show. The count is not changed.
    for (int i = 0; emptyCell && i < kindCount(kPileTableau); ++i) {
      CAppCard* top = pileOf(kPileTableau, i)->topCard();
      if (!top) continue;
      pushMovable(top);
      if (none) pushUseful(top);
    }
  }
  sounds_->setMuted(false);
  inHand_->setQuiet(false);
  busy_ = wasBusy;
  // Saturated: a count that wrapped to 0 would end a game that can go on.
  return static_cast<uint8_t>(std::min(count, 255));
}
