/*
 * Applies a spec's column rules to tableau piles. It decides which card may be built on another
 * (suit rule, rank step, direction, wrap) and which face-up cards form a run that lifts together.
 * activate lifts a run into the game's hand, within the game's movable limit. selectionUp and
 * selectionDown move the selected card by the same rules. Columns shrink their fan step so the
 * last card stays inside the area.
 */
#include "app_tableau_pile.h"

#include <algorithm>
#include <vector>

#include "app_card.h"
#include "app_foundation_pile.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_in_hand_pile.h"

namespace {

bool suitRule(int32_t rule, const CAppCard& a, const CAppCard& b) {
  // Rule 0 needs the same suit and rule 1 opposite colours; any other value admits every pair.
  if (rule == 0) return a.suit() == b.suit();
  if (rule == 1) return a.colour() != b.colour();
  return true;
}

// Ranks compared as bytes, the way the rules were written.
bool stepDown(uint8_t upper, uint8_t lower, uint8_t step, bool wrap) {
  // Ranks are byte sums: with step 1, an upper 6 fits a lower 7. With wrap on, only a king fits a
  // lower ace.
  if (wrap && lower == 1) return upper == 13;
  return static_cast<uint8_t>(lower - step) == upper;
}

bool stepUp(uint8_t upper, uint8_t lower, uint8_t step, bool wrap) {
  // With wrap on, only an ace goes on a king.
  if (wrap && lower == 13) return upper == 1;
  return static_cast<uint8_t>(lower + step) == upper;
}

}  // namespace

CAppTableauPile::CAppTableauPile(CAppGame* game) : CAppCardPile(game, kPileTableau) {
  fanStep_ = game->services().value(kValueFanStep);
}

bool CAppTableauPile::buildRule(const CAppCard& card, const CAppCard& lower) const {
  // card is the one being placed and lower the one it lands on. Rank step 0 drops the rank test,
  // and directions other than 0 and 1 accept either way.
  if (!spec_.buildAllowed) return false;
  if (!suitRule(spec_.buildSuit, card, lower)) return false;
  if (spec_.rankStep == 0) return true;
  const bool wrap = spec_.wrap != 0;
  switch (spec_.buildDirection) {
    case 0: return stepUp(card.rank(), lower.rank(), spec_.rankStep, wrap);
    case 1: return stepDown(card.rank(), lower.rank(), spec_.rankStep, wrap);
    default:
      return static_cast<uint8_t>(lower.rank() + spec_.rankStep) == card.rank() ||
             static_cast<uint8_t>(lower.rank() - spec_.rankStep) == card.rank();
  }
}

bool CAppTableauPile::runRule(const CAppCard& upper, const CAppCard& lower) const {
  // Unlike buildRule, a run also needs the lower card face up, and it uses the run suit rule.
  if (!spec_.buildAllowed || !lower.isFaceUp()) return false;
  if (!suitRule(spec_.runSuit, upper, lower)) return false;
  if (spec_.rankStep == 0) return true;
  const bool wrap = spec_.wrap != 0;
  switch (spec_.buildDirection) {
    case 1: return stepDown(upper.rank(), lower.rank(), spec_.rankStep, wrap);
    case 0: return stepUp(upper.rank(), lower.rank(), spec_.rankStep, wrap);
    default:
      return static_cast<uint8_t>(lower.rank() + spec_.rankStep) == upper.rank() ||
             static_cast<uint8_t>(lower.rank() - spec_.rankStep) == upper.rank();
  }
}

void CAppTableauPile::addCard(CAppCard* card) {
  card->setHome(x_, static_cast<int16_t>(spec_.fanMode == 1 ? y_ + fanStep_ * count() : y_));
  if (!card->isFlying()) card->moveHome();
  pushTop(card);
  layoutCards();
}

void CAppTableauPile::layoutCards() {
  // Short columns keep their step; longer ones shrink it to fit the area,
  // never below 0 (the cards then stack).
  if (count() >= 3) {
    const CAppGameServices& s = game_->services();
    // For example, area 320, y 40, card height 60 and 10 cards give 220 / 9 = 24, which is then
    // capped by the fan step value.
    const int room = (s.value(kValueAreaHeight) - y_ - s.value(kValueCardHeight)) / (count() - 1);
    fanStep_ = static_cast<int16_t>(std::clamp<int>(room, 0, s.value(kValueFanStep)));
  }
  for (int i = 0; i < count(); ++i) {
    CAppCard* card = cardFromBottom(i);
    card->setHome(x_, static_cast<int16_t>(spec_.fanMode == 1 ? y_ + fanStep_ * i : y_));
    if (!card->isFlying()) card->moveHome();
  }
}

bool CAppTableauPile::hitTest(int32_t x, int32_t y) const {
  // The hit area ends at the bottom of the last fanned card.
  const int32_t bottom = y_ + height_ + (spec_.fanMode == 1 && count() > 0 ? fanStep_ * (count() - 1) : 0);
  return hitRect(x, y, x_, y_, x_ + width_, bottom);
}

bool CAppTableauPile::canAccept(CAppCard* card) {
  if (game_->type() == kGameCalc) {
    // In Calc a card from the stock goes on any column. Columns with rank step 0 take nothing
    // else.
    if (game_->inHand().sourceKind() == kPileStock) return true;
    if (spec_.rankStep == 0) return false;
  }
  const CAppCard* top = topCard();
  // An empty column takes any card with setting 1, only kings with setting 2, and nothing
  // otherwise.
  if (!top) return spec_.emptyAccepts == 1 || (spec_.emptyAccepts == 2 && card->rank() == 13);
  return top->isFaceUp() && buildRule(*card, *top);
}

void CAppTableauPile::deal(int count, CAppCardPile& stock) {
  const CAppGameServices& s = game_->services();
  if (spec_.dealCount > 1) {
    // The step is sized so the whole deal fits below the column's top.
    const int room = (s.value(kValueAreaHeight) - y_ - height_) / (spec_.dealCount - 1);
    fanStep_ = static_cast<int16_t>(std::clamp<int>(room, 0, s.value(kValueFanStep)));
  }
  const int lastUp = game_->type() == kGameYukon ? 5 : 1;
  int32_t y = y_;
  for (int i = 0; i < count; ++i) {
    if (!dealCard(stock, dealtFaceUp(spec_.dealFaceMode, i, count, lastUp), true, static_cast<int16_t>(y))) break;
    if (spec_.fanMode == 1) y += fanStep_;
  }
  layoutCards();
}

void CAppTableauPile::activate(int32_t x, int32_t y) {
  CAppCard* top = topCard();
  if (!top || top->isMoving()) return;
  // With pick-up 0, a press above the top card is ignored.
  if (spec_.pickUp == 0 && y < top->y()) return;
  if (!top->isFaceUp()) {
    game_->turnTableauTop(*this);
    return;
  }
  std::vector<CAppCard*> run{removeTopCard()};
  const int limit = game_->maxMovableCards(false);
  while (spec_.pickUp != 0 && !empty()) {
    CAppCard* next = topCard();
    // The run grows downward while the press is not below the next card's visible strip, the limit
    // is not reached and the card is face up. Pick-up 1 also needs the run rule.
    if (y > next->y() + fanStep_ || static_cast<int>(run.size()) >= limit || !next->isFaceUp()) break;
    if (spec_.pickUp == 1 && !runRule(*run.back(), *next)) break;
    run.push_back(removeTopCard());
  }
  if (spec_.liftWholePile && !empty()) {
    // A lone card the foundation takes stays a single lift; otherwise the whole pile goes.
    const bool alone = run.size() == 1 && game_->foundationAccepts(run.front());
    if (!alone) {
      while (!empty()) run.push_back(removeTopCard());
    }
  }
  CAppInHandPile& hand = game_->inHand();
  hand.attach(this, kPileTableau);
  const CAppCard* deepest = run.back();
  // The grab offset is kept against the deepest lifted card when the press lands on it. Otherwise
  // the lift centres on the press.
  if (deepest->contains(x, y)) {
    hand.placeAt(deepest->x(), deepest->y(), x - deepest->x(), y - deepest->y());
  } else {
    hand.placeAt(x - halfWidth_, y - halfHeight_, halfWidth_, halfHeight_);
  }
  for (CAppCard* card : run) hand.addCard(card);
}

void CAppTableauPile::setSelected(bool flag) {
  const bool wasSelected = isSelected();
  CAppCardPile::setSelected(flag);
  // Only a fresh selection of a non-empty whole-pile column jumps to its bottom card.
  if (!flag || wasSelected || empty()) return;
  if (spec_.liftWholePile) setSelectedCard(bottomCard());
}

int CAppTableauPile::selectionUp() {
  if (spec_.pickUp == 0 || !selectedCard_ || empty()) return 0;
  const int depth = depthOf(selectedCard_);
  // A selected card that is no longer in the pile clears the selection.
  if (depth < 0) {
    setSelectedCard(nullptr);
    return 0;
  }
  CAppCard* below = cardFromTop(depth + 1);
  if (!below || !below->isFaceUp()) return 0;
  // Pick-up 2 extends over any face-up card, and other modes need the run rule. The return value
  // is 1 only when the selection moved.
  if (spec_.pickUp != 2 && !runRule(*selectedCard_, *below)) return 0;
  setSelectedCard(below);
  return 1;
}

int CAppTableauPile::selectionDown() {
  if (!selectedCard_ || empty()) return 0;
  const int depth = depthOf(selectedCard_);
  if (depth <= 0) return 0;
  CAppCard* above = cardFromTop(depth - 1);
  if (!above->isFaceUp()) return 0;
  // Moving toward the top checks the card above as if built on the selected one.
  if (spec_.pickUp != 2 && !buildRule(*above, *selectedCard_)) return 0;
  setSelectedCard(above);
  return 1;
}

int CAppTableauPile::runLength() const {
  if (empty()) return 0;
  int n = 1;
  // Counts from the top. A 5, 6 and 7 of alternating colours above a face-down card give 3 under a
  // descending alternating rule, and runBaseRank_ becomes 7.
  while (n < count()) {
    const CAppCard* upper = cardFromTop(n - 1);
    const CAppCard* lower = cardFromTop(n);
    if (!upper->isFaceUp() || !runRule(*upper, *lower)) break;
    ++n;
  }
  runBaseRank_ = cardFromTop(n - 1)->rank();
  return n;
}

bool CAppTableauPile::isComplete() const {
  // A column counts as complete when it is empty and the spec allows that, or when its one card
  // has the clear rank.
  if (count() > 1) return false;
  if (empty()) return spec_.clearWhenEmpty != 0;
  return topCard()->rank() == spec_.clearRank;
}
