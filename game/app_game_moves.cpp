// The game's moves: the pen, picking cards up, dropping them, and the
// automatic moves that settling runs.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app_card.h"
#include "app_foundation_pile.h"
#include "app_game.h"
#include "app_in_hand_pile.h"
#include "app_reserve_pile.h"
#include "app_sounds.h"
#include "app_stock_pile.h"
#include "app_tableau_pile.h"

namespace {

// Step passed to advanceAnimationClock and duration passed to startSlide for cards that
// single-card automatic moves send to a foundation.
constexpr uint32_t kAutoMoveDelay = 25;
constexpr uint8_t kAutoMoveDuration = 50;
// Step and duration for the partner of a pair and for cards moved by movePlayedCard;
// refillAfterAutoMove uses this step with kAutoMoveDuration.
constexpr uint32_t kPairDelay = 12;
constexpr uint8_t kPairDuration = 50;
// The placing sound rises with the distance a one-touch drop covers, in the
// application's fixed-point units (128 to the pixel).
constexpr int kFixedPoint = 128;
// Thresholds on the fixed-point horizontal distance; the sound step is how many of them the
// distance exceeds, 0 to 4. A drop 50 pixels away gives 6400, past 4300 but not 8700, so step 1.
constexpr int kPitchSteps[] = {4300, 8700, 13000, 17500};

// Inclusive rank range that wraps past the king when hi is below lo: with lo 11 and hi 2, ranks
// 11, 12, 13, 1 and 2 qualify. With lo 1 and hi 0, every rank qualifies.
bool eligible(int r, int lo, int hi) { return hi < lo ? (r >= lo || r <= hi) : (r >= lo && r <= hi); }

}  // namespace

// Largest group the tableau may take at once. Without cells there is no limit beyond the deck.
// Otherwise it is (empty cells + 1), doubled for each empty column that accepts cards. The target
// column itself is not counted when the move goes onto an empty column. For example, 2 free cells
// and 2 empty columns with an empty target give 3 × 2 = 6.
int CAppGame::maxMovableCards(bool toEmptyColumn) const {
  if (kindCount(kPileCell) == 0) return cardCount();
  int c = 1;
  for (int i = 0; i < kindCount(kPileCell); ++i) c += pileOf(kPileCell, i)->empty() ? 1 : 0;
  int e = 0;
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    const auto* t = static_cast<const CAppTableauPile*>(pileOf(kPileTableau, i));
    if (t->empty() && t->rules().emptyAccepts == 1) ++e;
  }
  if (toEmptyColumn && e > 0) --e;
  // Wide, then saturated: a wrapped byte would forbid every group move.
  long result = c;
  // Doubling stops once 255 is reached, so the long never grows past 508 before the cap.
  for (int i = 0; i < e && result < 255; ++i) result *= 2;
  return static_cast<int>(std::min<long>(result, 255));
}

// True only with the one-touch option on and a carried top card whose isAtHome holds; an empty
// hand gives false.
bool CAppGame::isOneTouch() const {
  const CAppCard* top = inHand_->topCard();
  return option(kOptionOneTouch) && top && top->isAtHome();
}

// Under one-touch the pen position is ignored and any accepting pile qualifies; otherwise the pile
// must also be under the point. A null pile never qualifies.
bool CAppGame::qualifies(CAppCardPile* pile, bool oneTouch, int32_t x, int32_t y) const {
  return pile && (oneTouch || pile->hitTest(x, y)) && pile->canAccept(inHand_->topCard());
}

// Expects a top card in the column. The flip is recorded as a move from the column to itself with
// the turn flag set, so it can be replayed or undone like other moves.
void CAppGame::turnTableauTop(CAppCardPile& column) {
  CAppCard* top = column.topCard();
  top->flipUp();
  state_->recordMove(top, true, &column, kPileTableau, &column, kPileTableau);
  services_->resetIdleCounter();
}

// A tap during a pending deal only finishes the deal and settles; it picks nothing up.
void CAppGame::onPenDown(int32_t x, int32_t y) {
  if (dealPending_) {
    finishDealAnimation();
    settleRequested_ = 1;
    settle();
    return;
  }
  if (endAnimation_ || !landCards()) return;
  leaveKeyboardMode();
  markDropTargets(false);
  clearPlayableMarks();
  // Cards carried by a drag go back to their source. Cards carried by a tap stay in the hand, so
  // pickUpAt below refuses to lift more and the targets for those cards are collected again.
  if (inHand_->count() > 0 && !carriedByTap_) {
    returnCarriedCards();
    for (auto& p : piles_) p->setSelected(false);
  }
  pickUpAt(x, y);
  // The source's new top card, the one left behind, is passed so the target search can take it
  // into account.
  if (inHand_->count() > 0) {
    CAppCardPile* source = inHand_->source();
    collectDropTargets(inHand_->topCard(), source ? source->topCard() : nullptr, source, inHand_->sourceKind());
  } else {
    // A pair gone, the stock turned, or nothing done: the search starts
    // afresh, as the marks it leaves behind were cleared above.
    if (definition_->pairSum != 0) sounds_->playPlace(0);
    settleRequested_ = 1;
    settle();
  }
  // Runs after both branches, so marks come back whether the tap picked cards up or settled the
  // game.
  showPlayableMarks(true);
}

void CAppGame::onPenMove(int32_t x, int32_t y) {
  if (inHand_->count() == 0) return;
  inHand_->dragTo(x, y);
  // When a marking option is on, targets are already marked; only without one are targets
  // highlighted under the dragged cards.
  if (!option(kOptionMarkAll) && !option(kOptionMarkUseful)) highlightDropTargetsAt();
}

// Does nothing during the end animation or with an empty hand, so a release after a tap that
// carried nothing is ignored.
void CAppGame::onPenUp(int32_t x, int32_t y) {
  if (endAnimation_ || inHand_->count() == 0) return;
  clearPlayableMarks();
  markDropTargets(false);
  for (auto& p : piles_) p->setMarked(false);
  const CAppCard* top = inHand_->topCard();
  // Outside one-touch, releasing cards whose top still reports isAtHome turns the drag into a
  // tap-carry. The cards stay in the hand, laid out, with targets collected, and the next tap
  // drops them.
  if (!carriedByTap_ && !option(kOptionOneTouch) && top->isAtHome()) {
    carriedByTap_ = 1;
    inHand_->layoutCards();
    CAppCardPile* source = inHand_->source();
    if (source) source->setSelected(false);
    collectDropTargets(inHand_->topCard(), source ? source->topCard() : nullptr, source, inHand_->sourceKind());
    return;
  }
  // dropCarriedCards returns the cards to their source itself when no target takes them.
  if (dropCarriedCards(x, y)) {
    carriedByTap_ = 0;
    settleRequested_ = 1;
    settle();
    return;
  }
  // The cards went back; the marks cleared above come from a new search.
  settleRequested_ = 1;
  settle();
  // The flag is cleared only after settle has run, so settle still sees how the cards were
  // carried.
  carriedByTap_ = 0;
  for (auto& p : piles_) p->setSelected(false);
  showPlayableMarks(true);
}

// Refuses while anything is in the hand. Returns true whenever a pile is activated, even if
// activation lifts no card.
bool CAppGame::pickUpAt(int32_t x, int32_t y) {
  if (inHand_->count() > 0) return false;
  CAppCardPile* stock = firstPile(kPileStock);
  if (stock && stock->hitTest(x, y)) {
    // In these two games, face-down tableau tops are turned and recorded before the stock acts, so
    // those turns come before the stock move in the history.
    if (type_ == kGameKlondike || type_ == kGameSpider) {
      for (int i = 0; i < kindCount(kPileTableau); ++i) {
        CAppCardPile* column = pileOf(kPileTableau, i);
        const CAppCard* top = column->topCard();
        if (top && !top->isFaceUp() && !top->isFlipping()) turnTableauTop(*column);
      }
    }
    stock->activate(x, y);
    return true;
  }
  // The first hit in this order wins where piles overlap: waste, foundations, tableau columns,
  // reserves from the highest index down, then cells.
  std::vector<CAppCardPile*> order;
  if (CAppCardPile* waste = firstPile(kPileWaste)) order.push_back(waste);
  for (int i = 0; i < kindCount(kPileFoundation); ++i) order.push_back(pileOf(kPileFoundation, i));
  for (int i = 0; i < kindCount(kPileTableau); ++i) order.push_back(pileOf(kPileTableau, i));
  for (int i = kindCount(kPileReserve) - 1; i >= 0; --i) order.push_back(pileOf(kPileReserve, i));
  for (int i = 0; i < kindCount(kPileCell); ++i) order.push_back(pileOf(kPileCell, i));
  for (CAppCardPile* p : order) {
    if (p->hitTest(x, y)) {
      p->activate(x, y);
      return true;
    }
  }
  return false;
}

void CAppGame::dropOnto(CAppCardPile& target, AppPileKind kind, CAppCard* recorded) {
  // The move is recorded before the transfer, while the hand still names its source and source
  // kind.
  state_->recordMove(recorded, false, inHand_->source(), inHand_->sourceKind(), &target, kind);
  // A run goes onto a foundation from its top card (Spider's ace first);
  // everywhere else the deepest card goes down first.
  const bool animate = option(kOptionAnimate) != 0;
  if (kind == kPileFoundation) {
    inHand_->transferTo(target, animate);
  } else {
    inHand_->placeOn(target, animate);
  }
}

// Tries targets in a fixed order. The foundation comes first. Idiot then tries the waste and then
// the tableau; other games try the tableau, reserves and waste. Stock pairs and cells come last.
// With no target, the cards go back and nullptr is returned.
CAppCardPile* CAppGame::dropCarriedCards(int32_t x, int32_t y) {
  resetAutoMoveTime(false);
  CAppCard* top = inHand_->topCard();
  if (!top) return nullptr;
  // lastDropped_ is updated even when the drop fails, so retrying the same card counts as sameCard
  // and makes dropOnTableau take the first fitting column.
  const bool sameCard = top == lastDropped_;
  lastDropped_ = top;
  const bool oneTouch = isOneTouch();
  CAppCardPile* source = inHand_->source();
  CAppCardPile* target = dropOnFoundation(oneTouch, x, y);
  if (!target && type_ == kGameIdiot) {
    target = dropOnWaste(x, y);
    if (!target) target = dropOnTableau(x, y, sameCard);
  } else if (!target) {
    target = dropOnTableau(x, y, sameCard);
    if (!target) target = dropOnReserve(x, y);
    if (!target) target = dropOnWaste(x, y);
  }
  if (!target) target = dropOnStockPair(x, y);
  if (!target) target = dropOnCell(x, y);
  if (!target) {
    returnCarriedCards();
    return nullptr;
  }
  // The sound pitch reflects how far a one-touch drop carried the cards.
  if (oneTouch && source) {
    const int d = std::abs(target->x() - source->x()) * kFixedPoint;
    int step = 0;
    while (step < 4 && d > kPitchSteps[step]) ++step;
    sounds_->playPlace(step);
  }
  return target;
}

// The scan starts at the source foundation and wraps, skipping the source, so a card taken from a
// foundation tries the ones after it first. Spider records the hand's bottom card; other games
// record the top card.
CAppCardPile* CAppGame::dropOnFoundation(bool oneTouch, int32_t x, int32_t y) {
  const int n = kindCount(kPileFoundation);
  const CAppCardPile* source = inHand_->source();
  int start = 0;
  if (inHand_->sourceKind() == kPileFoundation && source)
    start = std::max(0, source->index() - firstIndex(kPileFoundation));
  for (int k = 0; k < n; ++k) {
    CAppCardPile* f = pileOf(kPileFoundation, (start + k) % n);
    if (f == source || !qualifies(f, oneTouch, x, y)) continue;
    dropOnto(*f, kPileFoundation, type_ == kGameSpider ? inHand_->bottomCard() : inHand_->topCard());
    return f;
  }
  return nullptr;
}

CAppCardPile* CAppGame::dropOnTableau(int32_t x, int32_t y, bool sameCard) {
  const int n = kindCount(kPileTableau);
  if (n == 0) return nullptr;
  CAppCard* card = inHand_->topCard();
  const bool oneTouch = isOneTouch();
  // One-touch Calc tries exactly one column per drop, cycling 0 to 3. On refusal the counter is
  // stepped back so the next drop tries the same column again. A counter of 3 gives column 0, and
  // a refusal there sets 4, which leads back to column 0.
  if (type_ == kGameCalc && oneTouch) {
    const uint8_t v = calcCycle_ >= 3 ? 0 : static_cast<uint8_t>(calcCycle_ + 1);
    calcCycle_ = v;
    CAppCardPile* p = pileOf(kPileTableau, v);
    if (!p || !p->canAccept(card)) {
      calcCycle_ = v == 0 ? 4 : static_cast<uint8_t>(v - 1);
      return nullptr;
    }
    dropOnto(*p, kPileTableau, card);
    return p;
  }
  const CAppCardPile* source = inHand_->source();
  // Scanning from the source column means the first column tried is the one after it, wrapping
  // round.
  const int start = inHand_->sourceKind() == kPileTableau && source ? source->index() - firstIndex(kPileTableau) : 0;
  const bool freecell = type_ == kGameFreecell;
  // Only FreeCell uses this: an empty column takes the group only if it fits the move limit
  // computed with the target column excluded.
  const bool fits = inHand_->count() <= maxMovableCards(true);
  CAppTableauPile* choice = nullptr;
  int choiceRun = 0;
  for (int k = 0; k < n; ++k) {
    auto* p = static_cast<CAppTableauPile*>(pileOf(kPileTableau, (start + k) % n));
    if (p == source || !qualifies(p, oneTouch, x, y)) continue;
    const bool emptyPile = p->empty();
    // With sameCard, the first qualifying column is taken, except in FreeCell an empty column too
    // small for the group.
    if (sameCard) {
      if (emptyPile && freecell && !fits) continue;
      choice = p;
      break;
    }
    // A non-empty column wins when nothing is chosen yet, when its top matches the suit and the
    // current choice's does not, or when both match and its run is longer. An empty column wins
    // only if nothing is chosen or its run is at least as long.
    if (type_ == kGameSpider) {
      const int run = p->runLength();
      const bool suitNow = !emptyPile && p->topCard()->suit() == card->suit();
      const bool suitBefore = choice && !choice->empty() && choice->topCard()->suit() == card->suit();
      if (emptyPile ? (!choice || run >= choiceRun)
                    : (!choice || (suitNow && !suitBefore) || (suitNow && suitBefore && run > choiceRun))) {
        choice = p;
        choiceRun = run;
      }
    } else if (type_ == kGameFourCorners) {
      const bool suitNow = !emptyPile && p->topCard()->suit() == card->suit();
      if (emptyPile ? !choice : (suitNow || !choice || choice->empty())) choice = p;
    } else if (!emptyPile) {
      choice = p;
      break;
    } else if (!freecell || fits) {
      choice = p;
    }
  }
  if (!choice) return nullptr;
  dropOnto(*choice, kPileTableau, card);
  return choice;
}

// Sends the partner's top card to the first foundation after recording it. Nothing happens if
// there is no foundation or the partner is empty.
void CAppGame::sendPairToFoundation(CAppCardPile& partner, AppPileKind partnerKind, bool animate) {
  CAppCardPile* foundation = firstPile(kPileFoundation);
  CAppCard* other = partner.topCard();
  if (!foundation || !other) return;
  state_->recordMove(other, false, &partner, partnerKind, foundation, kPileFoundation);
  moveCard(partner.removeTopCard(), *foundation, animate, kPairDelay, kPairDuration);
}

CAppCardPile* CAppGame::dropOnReserve(int32_t x, int32_t y) {
  const bool oneTouch = isOneTouch();
  const CAppCardPile* source = inHand_->source();
  // Reserves are scanned from the highest index down. Only Clock allows dropping back onto the
  // source reserve.
  for (int i = kindCount(kPileReserve) - 1; i >= 0; --i) {
    CAppCardPile* r = pileOf(kPileReserve, i);
    if ((r == source && type_ != kGameClock) || !qualifies(r, oneTouch, x, y)) continue;
    // In pair games the carried card and the reserve's top both go to the first foundation. The
    // reserve is still returned as the target, and the partner moves without animation.
    if (definition_->pairSum == 0) {
      dropOnto(*r, kPileReserve, inHand_->topCard());
      return r;
    }
    CAppCardPile* foundation = firstPile(kPileFoundation);
    if (!foundation) return nullptr;
    dropOnto(*foundation, kPileFoundation, inHand_->topCard());
    sendPairToFoundation(*r, kPileReserve, false);
    return r;
  }
  return nullptr;
}

CAppCardPile* CAppGame::dropOnWaste(int32_t x, int32_t y) {
  CAppCardPile* waste = firstPile(kPileWaste);
  const bool oneTouch = isOneTouch();
  if (!waste || !qualifies(waste, oneTouch, x, y)) return nullptr;
  const uint8_t pairSum = definition_->pairSum;
  const AppPileKind from = inHand_->sourceKind();
  const CAppCard* wasteTop = waste->topCard();
  // Cards are simply placed on the waste when the game has no pair sum, when they came from the
  // waste itself and pyramidPairCovered is off, or when a one-touch move comes from the stock.
  const bool plain =
      pairSum == 0 || (from == kPileWaste && !settings().pyramidPairCovered) || (oneTouch && from == kPileStock);
  // An empty waste, or ranks that do not add up to the pair sum, also just place the card. With a
  // pair sum of 13, a 5 on the waste and a carried 8 make a pair instead.
  if (plain || !wasteTop || wasteTop->rank() + inHand_->topCard()->rank() != pairSum) {
    dropOnto(*waste, kPileWaste, inHand_->topCard());
    waste->layoutCards();
    return waste;
  }
  CAppCardPile* foundation = firstPile(kPileFoundation);
  if (!foundation) return nullptr;
  dropOnto(*foundation, kPileFoundation, inHand_->topCard());
  sendPairToFoundation(*waste, kPileWaste, option(kOptionAnimate) != 0);
  waste->layoutCards();
  return waste;
}

CAppCardPile* CAppGame::dropOnStockPair(int32_t x, int32_t y) {
  CAppCardPile* stock = firstPile(kPileStock);
  CAppCardPile* foundation = firstPile(kPileFoundation);
  const uint8_t pairSum = definition_->pairSum;
  // Needs a stock, a foundation, a pair sum, and a stock pile that qualifies for the carried card.
  // The foundation is returned as the target.
  if (!stock || !foundation || pairSum == 0 || !qualifies(stock, isOneTouch(), x, y)) return nullptr;
  if (stock->topCard()->rank() + inHand_->topCard()->rank() != pairSum) return nullptr;
  dropOnto(*foundation, kPileFoundation, inHand_->topCard());
  sendPairToFoundation(*stock, kPileStock, option(kOptionAnimate) != 0);
  return foundation;
}

CAppCardPile* CAppGame::dropOnCell(int32_t x, int32_t y) {
  const bool oneTouch = isOneTouch();
  for (int i = 0; i < kindCount(kPileCell); ++i) {
    CAppCardPile* c = pileOf(kPileCell, i);
    // Back onto its own cell is no move: the cards simply return.
    if (c == inHand_->source() || !qualifies(c, oneTouch, x, y)) continue;
    dropOnto(*c, kPileCell, inHand_->topCard());
    return c;
  }
  return nullptr;
}

// The card's position is saved before addCard lays it out in the target. With animation, that
// position is restored so the slide starts where the card was. advanceAnimationClock(step)
// staggers the start of successive moves.
void CAppGame::moveCard(CAppCard* card, CAppCardPile& target, bool animate, uint32_t step, uint8_t duration) {
  const int16_t fromX = card->x();
  const int16_t fromY = card->y();
  target.addCard(card);
  if (!animate) return;
  card->setX(fromX);
  card->setY(fromY);
  card->startSlide(advanceAnimationClock(step), duration, false);
}

void CAppGame::movePlayedCard(CAppCard* card, CAppCardPile& foundation) {
  if (!card) return;
  const bool animate = option(kOptionAnimate) != 0;
  // The auto-move timer is reset only when the card actually slides.
  if (animate) resetAutoMoveTime(true);
  moveCard(card, foundation, animate, kPairDelay, kPairDuration);
}

bool CAppGame::autoTurnTableauTops() {
  // Nothing is turned while any card is animating. Returns whether at least one column was turned.
  if (!option(kOptionAutoTurn) || !animating_.empty()) return false;
  bool turned = false;
  for (int i = 0; i < kindCount(kPileTableau); ++i) {
    CAppCardPile* column = pileOf(kPileTableau, i);
    const CAppCard* top = column->topCard();
    // The column the hand was lifted from keeps its face-down top until the carried cards land or
    // go back.
    const bool carriedFrom = inHand_->count() > 0 && column == inHand_->source();
    if (!top || carriedFrom || top->isFaceUp() || top->isFlipping()) continue;
    turnTableauTop(*column);
    turned = true;
  }
  return turned;
}

uint8_t CAppGame::getFoundationBase() const {
  // Only with the auto-move setting at 2, in Canfield and Four Corners, does the base rank come
  // from the foundation at index 1; everywhere else it is 1.
  if (option(kOptionAutoMoves) == 2 && (type_ == kGameCanfield || type_ == kGameFourCorners)) {
    const auto* f = static_cast<const CAppFoundationPile*>(pileOf(kPileFoundation, 1));
    if (f) return f->baseRank();
  }
  return 1;
}

// Gives the highest rank that auto-moves may send. With any setting other than 2, or in a game not
// listed, it is 13, and every rank from the base up qualifies.
uint8_t CAppGame::safeAutoMoveRank() const {
  if (option(kOptionAutoMoves) != 2) return 13;
  const bool ranked = type_ == kGameKlondike || type_ == kGameFreecell || type_ == kGameCanfield ||
                      type_ == kGameFourCorners || type_ == kGameYukon;
  if (!ranked) return 13;
  const int base = getFoundationBase();
  int c = 13;
  int wrapped = 0;
  // Finds the lowest foundation along the wrapping order from the base. An empty foundation sets
  // it to the base. With base 1 and tops 3, 5, 2, 4 the lowest is 2, so ranks up to 3 may move.
  for (int i = 0; i < kindCount(kPileFoundation); ++i) {
    const CAppCard* top = pileOf(kPileFoundation, i)->topCard();
    if (!top) {
      c = base;
      continue;
    }
    const int t = top->rank();
    const int w = base < t ? 1 : 0;
    // For a base of 2 or more, a foundation still below the king outranks one that has already
    // wrapped past it. With base 5 and tops 2 then 9, c becomes 9 and the limit is 10.
    if (base >= 2 && c < base && t >= base) {
      c = t;
      wrapped = w;
    } else if (t >= c) {
      wrapped = w;
    } else if (!(wrapped && t < base)) {
      c = t;
      wrapped = w;
    }
  }
  const int next = (c > 12 && c < 255) ? 1 : c + 1;
  if (next != base) return static_cast<uint8_t>(next);
  // If the next rank would be the base again, as with base 1 and every foundation at 13, the
  // result is 0. With lo 1, eligible then accepts every rank.
  return static_cast<uint8_t>((c > 12 && c < 255) ? 0 : c);
}

// Moves only a face-up, non-moving top card whose rank lies in the range, to the first foundation
// that accepts it.
bool CAppGame::autoMoveOneCard(CAppCardPile& source, uint8_t lo, uint8_t hi) {
  CAppCard* card = source.topCard();
  if (!card || card->isMoving() || !card->isFaceUp() || !eligible(card->rank(), lo, hi)) return false;
  for (int i = 0; i < kindCount(kPileFoundation); ++i) {
    CAppCardPile* f = pileOf(kPileFoundation, i);
    if (!f->canAccept(card)) continue;
    autoMoving_ = 0;
    moveCard(source.removeTopCard(), *f, option(kOptionAnimate) != 0, kAutoMoveDelay, kAutoMoveDuration);
    autoMoving_ = 1;
    state_->recordMove(card, false, &source, source.kind(), f, kPileFoundation);
    return true;
  }
  return false;
}

void CAppGame::refillAfterAutoMove(CAppCardPile& pile) {
  // Applies only to a pile that refills when empty and is now empty. The card comes from the
  // reserve (for tableau columns only), then the waste, then the stock, whichever is first
  // non-empty. A face-down card is turned, and the turn is recorded with the move.
  if (!pile.refillsWhenEmpty() || !pile.empty()) return;
  CAppCardPile* giver = nullptr;
  if (pile.kind() == kPileTableau) giver = firstPile(kPileReserve);
  if (!giver || giver->empty()) giver = firstPile(kPileWaste);
  if (!giver || giver->empty()) giver = firstPile(kPileStock);
  if (!giver || giver->empty()) return;
  CAppCard* card = giver->removeTopCard();
  const bool turned = !card->isFaceUp();
  if (turned) card->flipUp();
  moveCard(card, pile, option(kOptionAnimate) != 0, kPairDelay, kAutoMoveDuration);
  state_->recordMove(card, turned, giver, giver->kind(), &pile, pile.kind());
}

// Used for foundations that take whole runs. Cards are lifted quietly into the hand while runRule
// holds between the hand's top and the column's top, up to the move limit. The run goes to the
// first accepting foundation only if exactly the foundation capacity was gathered; otherwise the
// cards are returned.
bool CAppGame::autoMoveRun(CAppCardPile& column) {
  const CAppCard* top = column.topCard();
  const auto* first = static_cast<const CAppFoundationPile*>(firstPile(kPileFoundation));
  if (!top || top->isMoving() || !first) return false;
  auto& tableau = static_cast<CAppTableauPile&>(column);
  const int capacity = first->rules().capacity;
  inHand_->setQuiet(true);
  // The hand is attached to the column before the first card goes in, so returnCards knows where
  // to put the run back.
  inHand_->attach(&column, kPileTableau);
  inHand_->addCard(column.removeTopCard());
  const int limit = maxMovableCards(false);
  while (inHand_->count() < limit && !column.empty() && tableau.runRule(*inHand_->topCard(), *column.topCard())) {
    inHand_->addCard(column.removeTopCard());
  }
  bool moved = false;
  if (inHand_->count() == capacity) {
    for (int i = 0; i < kindCount(kPileFoundation) && !moved; ++i) {
      CAppCardPile* f = pileOf(kPileFoundation, i);
      if (!f->canAccept(inHand_->topCard())) continue;
      state_->recordMove(inHand_->topCard(), false, &column, kPileTableau, f, kPileFoundation);
      inHand_->transferTo(*f, option(kOptionAnimate) != 0);
      column.setSelected(false);
      moved = true;
    }
  }
  if (!moved) inHand_->returnCards();
  inHand_->setQuiet(false);
  return moved;
}

bool CAppGame::autoMoveStep() {
  // Off when the auto-move option is 0, in pair games, or without foundations.
  if (option(kOptionAutoMoves) == 0 || definition_->pairSum != 0 || kindCount(kPileFoundation) == 0) return false;
  bool moved = false;
  const auto* first = static_cast<const CAppFoundationPile*>(firstPile(kPileFoundation));
  // One step moves at most one card from each pile: first the waste, then tableau columns and
  // cells, then reserves. Emptied columns and reserves are refilled.
  if (first->rules().singleCards) {
    const uint8_t hi = safeAutoMoveRank();
    const uint8_t lo = getFoundationBase();
    if (CAppCardPile* waste = firstPile(kPileWaste)) moved = autoMoveOneCard(*waste, lo, hi);
    for (int i = 0; i < kindCount(kPileTableau); ++i) {
      CAppCardPile* column = pileOf(kPileTableau, i);
      if (autoMoveOneCard(*column, lo, hi)) {
        moved = true;
        refillAfterAutoMove(*column);
      }
    }
    // The call stays on the left of || so that every cell is tried, even after an earlier move
    // succeeded.
    for (int i = 0; i < kindCount(kPileCell); ++i) moved = autoMoveOneCard(*pileOf(kPileCell, i), lo, hi) || moved;
    for (int i = 0; i < kindCount(kPileReserve); ++i) {
      CAppCardPile* r = pileOf(kPileReserve, i);
      if (autoMoveOneCard(*r, lo, hi)) {
        moved = true;
        refillAfterAutoMove(*r);
      }
    }
  } else {
    // Each column is tried for a full run; the same order of operands keeps later columns from
    // being skipped.
    for (int i = 0; i < kindCount(kPileTableau); ++i) moved = autoMoveRun(*pileOf(kPileTableau, i)) || moved;
  }
  // A single sound and idle reset covers every card moved in the step.
  if (moved) {
    sounds_->playPlace(0);
    services_->resetIdleCounter();
  }
  return moved;
}
