/*
 * Lays out and plays reserve piles under three rule sets picked by game type and spec. Pyramid
 * places play only when both places of the next row are empty, and they pair to the definition's
 * pair sum. In Clock hour piles, a card slid under a pile turns the next face-down top. Plain
 * reserves take a card only when empty. Fanned piles shrink their step so the last card fits the
 * area.
 */
#include "app_reserve_pile.h"

#include <algorithm>

#include "app_card.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_in_hand_pile.h"

namespace {

// Row of place n in a triangle whose row r starts at r(r+1)/2. For n = 4 the loop passes row
// starts 1 and 3 and stops before 6, giving row 2.
int pyramidRow(int n) {
  int row = 0;
  int first = 0;
  while (n >= first + row + 1) {
    first += row + 1;
    ++row;
  }
  return row;
}

}  // namespace

CAppReservePile::CAppReservePile(CAppGame* game) : CAppCardPile(game, kPileReserve) {
  fanStep_ = game->services().value(kValueFanStep);
}

void CAppReservePile::deal(CAppCardPile& stock) {
  const int count = spec_.dealCount;
  for (int i = 0; i < count; ++i) {
    // Each dealt card fans below the cards already there, because count() grows as dealing goes.
    const auto y = static_cast<int16_t>(spec_.fanMode == 1 ? y_ + fanStep_ * this->count() : y_);
    if (!dealCard(stock, dealtFaceUp(spec_.dealFaceMode, i, count, 1), false, y)) break;
  }
  layoutCards();
}

void CAppReservePile::addCard(CAppCard* card) {
  card->setHome(x_, static_cast<int16_t>(spec_.fanMode == 1 ? y_ + fanStep_ * count() : y_));
  if (!card->isFlying()) card->moveHome();
  const bool clock = game_->type() == kGameClock;
  const CAppGameState& state = game_->state();
  // In Clock, when the game is not busy, the card goes under the pile. The next face-down card
  // then turns, except while the state is applying moves.
  if (clock && !game_->isBusy()) {
    pushBottom(card);
    if (!state.isApplying()) turnNextClockCard();
  } else {
    pushTop(card);
  }
  layoutCards();
}

CAppCard* CAppReservePile::nextClockCard() const {
  CAppCard* top = topCard();
  if (top && !top->isFaceUp()) return top;
  const int last = game_->firstIndex(kPileReserve) + game_->kindCount(kPileReserve);
  // Scans only the reserve piles after this one, up to the end of the reserve range.
  for (int i = index() + 1; i < last; ++i) {
    CAppCard* later = game_->pile(i)->topCard();
    if (later && !later->isFaceUp()) return later;
  }
  return nullptr;
}

void CAppReservePile::turnNextClockCard() {
  CAppCard* turn = nextClockCard();
  if (!turn) return;
  turn->flipUp();
  game_->state().recordMove(turn, true, this, kPileReserve, this, kPileReserve, true);
}

void CAppReservePile::layoutCards() {
  if (count() >= 2) {
    const CAppGameServices& s = game_->services();
    // With area height 300, y 100, card height 60 and 5 cards, room is 140 / 4 = 35. That is then
    // capped by the fan step value and floored at 0.
    const int room = (s.value(kValueAreaHeight) - y_ - height_) / (count() - 1);
    fanStep_ = static_cast<int16_t>(std::clamp<int>(room, 0, s.value(kValueFanStep)));
  }
  for (int i = 0; i < count(); ++i) {
    CAppCard* card = cardFromBottom(i);
    card->setHome(x_, static_cast<int16_t>(spec_.fanMode == 1 ? y_ + fanStep_ * i : y_));
    if (!card->isFlying()) card->moveHome();
  }
}

bool CAppReservePile::hitTest(int32_t x, int32_t y) const {
  if (game_->definition().pairSum != 0 && empty()) return false;
  const int32_t bottom = y_ + height_ + (spec_.fanMode == 1 ? fanStep_ * count() : 0);
  return hitRect(x, y, x_, y_, x_ + width_, bottom);
}

std::optional<uint16_t> CAppReservePile::frameColour() const {
  if (game_->definition().pairSum != 0) return std::nullopt;
  return kBlueFrame;
}

bool CAppReservePile::isUncovered() const {
  if (!spec_.coverable || game_->type() != kGamePyramid) return true;
  const int n = index() - kPyramidFirstPile;
  // Places past the 21st are outside the pyramid and count as uncovered.
  if (n > 20) return true;
  const int row = pyramidRow(n);
  const CAppInHandPile& hand = game_->inHand();
  const bool pairCovered = game_->settings().pyramidPairCovered != 0;
  // These are the two places of the next row: for n = 4 in row 2 they are 7 and 8. With the
  // pair-covered setting off, a card lifted from one of them into the hand still covers.
  for (int cover : {n + row + 1, n + row + 2}) {
    const CAppCardPile* pile = game_->pileOf(kPileReserve, cover);
    if (!pile) continue;
    if (!pile->empty()) return false;
    if (!pairCovered && hand.count() > 0 && hand.sourceKind() == kPileReserve && hand.source() == pile) return false;
  }
  return true;
}

bool CAppReservePile::isClockComplete() const {
  if (count() != 4) return false;
  for (const CAppCard* card : cards_) {
    // The pile at index i holds rank i + 1, so index 0 completes with four face-up aces.
    if (!card->isFaceUp() || card->rank() != index() + 1) return false;
  }
  return true;
}

bool CAppReservePile::topPlayable() const {
  if (empty() || !isUncovered()) return false;
  return game_->type() != kGameClock || (topCard()->isFaceUp() && !isClockComplete());
}

bool CAppReservePile::canAccept(CAppCard* card) {
  if (game_->type() == kGamePyramid) {
    const uint8_t pairSum = game_->definition().pairSum;
    return isUncovered() && !empty() && pairSum != 0 && topCard()->rank() + card->rank() == pairSum;
  }
  if (game_->type() == kGameClock) {
    // Index 13 is never an hour pile; the test stays as the rules wrote it.
    if (index() == 13 && topCard() && !topCard()->isFaceUp()) return false;
    return card->rank() == index() + 1 && !isClockComplete();
  }
  return empty() && spec_.acceptsWhenEmpty == 1;
}

void CAppReservePile::activate(int32_t x, int32_t y) {
  if (empty() || !isUncovered()) return;
  CAppCard* top = topCard();
  const uint8_t pairSum = game_->definition().pairSum;
  // A card that alone makes the pair sum goes straight to the foundation.
  if (pairSum != 0 && top->rank() == pairSum) {
    CAppCardPile* foundation = game_->firstPile(kPileFoundation);
    if (!foundation) return;
    game_->state().recordMove(top, false, this, kPileReserve, foundation, kPileFoundation);
    game_->movePlayedCard(removeTopCard(), *foundation);
    return;
  }
  // In Clock the press must land on the top card itself. The hand keeps the press offset inside
  // the card.
  if (!topPlayable() || (game_->type() == kGameClock && !top->contains(x, y))) return;
  CAppInHandPile& hand = game_->inHand();
  hand.attach(this, kPileReserve);
  hand.placeAt(top->x(), top->y(), x - top->x(), y - top->y());
  hand.addCard(removeTopCard());
}
