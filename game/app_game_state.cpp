/*
 * Keeps the undo and redo history as two deques of CardMove, newest first. recordMove puts an
 * entry at the front of the undo list and empties the redo list. An undo step pops one entry and
 * reverses it by one of four paths: a plain move, a stock entry, a column deal, or a Spider run to
 * a foundation. It then pushes the entry onto the redo list and may chain further steps for
 * refills, pairs, automatic moves and auto-turns. Redo mirrors this path. An entry that no longer
 * matches the table clears both lists.
 */
#include "app_game_state.h"

#include <vector>

#include "app_card.h"
#include "app_foundation_pile.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_in_hand_pile.h"
#include "app_field_walk.h"
#include "app_stock_pile.h"

namespace {

constexpr int kUndoSound = 4002;
constexpr int kRedoPitch = 5;

// Turning is its own inverse, so the same call serves both undo and redo.
void turnOver(CAppCard* card) {
  if (card->isFaceUp()) {
    card->turnFaceDown();
  } else {
    card->turnFaceUp();
  }
}

}  // namespace

CAppGameState::CAppGameState(CAppGame* game) : CQZFObject(game), game_(game) { setKind(kKind, this); }

void CAppGameState::recordMove(CAppCard* card, bool turned, CAppCardPile* from, int32_t fromKind, CAppCardPile* to,
                               int32_t toKind, bool automatic) {
  // A null card or pile records nothing.
  if (!card || !from || !to) return;
  CardMove m;
  m.card = card;
  m.cardId = card->id();
  m.fromPile = from;
  m.fromIndex = from->index();
  m.fromKind = fromKind;
  m.toPile = to;
  m.toIndex = to->index();
  m.toKind = toKind;
  m.turnOver = turned ? 1 : 0;
  m.automatic = (automatic || game_->isAutoMoving()) ? 1 : 0;
  undoList_.push_front(m);
  // A new move drops any moves that were undone before it.
  redoList_.clear();
}

void CAppGameState::clear() {
  undoList_.clear();
  redoList_.clear();
}

void CAppGameState::abandon() { clear(); }

// The step counters are reset for each command because the chained steps below compare them.
void CAppGameState::undo() {
  if (!undoList_.empty()) {
    flipSteps_ = 0;
    undoSteps_ = 0;
    undoStep();
  }
  // The count rises even when nothing was undone.
  ++undoCount_;
}

void CAppGameState::redo() {
  if (redoList_.empty()) return;
  redoSteps_ = 0;
  flipSteps_ = 0;
  redoStep();
}

bool CAppGameState::isPair(const CardMove& m) const {
  const uint8_t pairSum = game_->definition().pairSum;
  // With a pair sum of 13, ranks 1 to 12 count as pair moves, but a card of rank 13 does not.
  return pairSum != 0 && m.card->rank() < pairSum;
}

bool CAppGameState::isTableauDeal(const CardMove& m) const {
  const bool stockDeals = game_->definition().stock.dealTarget == 1;
  return stockDeals && m.involvesStock() && (m.fromKind == kPileTableau || m.toKind == kPileTableau);
}

// This is checked after the entry is reversed. An empty pile that refills itself here means a
// refill emptied it again.
bool CAppGameState::refilled(const CardMove& m) const { return m.toPile->refillsWhenEmpty() && m.toPile->empty(); }

void CAppGameState::flipBack(CardMove& m) const {
  if (m.turnOver) turnOver(m.card);
}

bool CAppGameState::moveBack(CardMove& m) {
  if (m.inPlace()) {
    flipBack(m);
    return true;
  }
  CAppCardPile& target = *m.toPile;
  const bool fromBottom = game_->type() == kGameClock;
  // A card that is not on the target pile makes this return false, and the caller then clears the
  // history.
  if (target.depthOf(m.card) < 0) return false;
  CAppInHandPile& hand = game_->inHand();
  hand.setQuiet(true);
  hand.attach(&target, static_cast<AppPileKind>(m.toKind));
  CAppCard* card = nullptr;
  do {
    // In Clock a card went under its pile, so it is taken from the bottom. If the card lies third
    // from the top, three cards are lifted and placed together on the source.
    card = fromBottom ? target.removeBottomCard() : target.removeTopCard();
    if (m.turnOver) turnOver(card);
    hand.addCard(card);
  } while (card != m.card);
  hand.placeOn(*m.fromPile, false);
  hand.setQuiet(false);
  return true;
}

bool CAppGameState::moveForward(CardMove& m) {
  if (m.inPlace()) {
    flipBack(m);
    return true;
  }
  CAppCardPile& source = *m.fromPile;
  if (source.depthOf(m.card) < 0) return false;
  CAppInHandPile& hand = game_->inHand();
  hand.setQuiet(true);
  hand.attach(&source, static_cast<AppPileKind>(m.fromKind));
  CAppCard* card = nullptr;
  do {
    // Cards are always taken from the top here, down to and including the entry's card.
    card = source.removeTopCard();
    if (m.turnOver) turnOver(card);
    hand.addCard(card);
  } while (card != m.card);
  hand.placeOn(*m.toPile, false);
  hand.setQuiet(false);
  return true;
}

void CAppGameState::undoStockEntry(CardMove& m) {
  CAppCardPile& target = *m.toPile;
  if (target.depthOf(m.card) < 0) {
    abandon();
    return;
  }
  // One card at a time, so the source gets them back in its own order.
  CAppCard* formerTop = target.topCard();
  CAppCard* card = nullptr;
  do {
    card = target.removeTopCard();
    if (m.turnOver) turnOver(card);
    m.fromPile->addCard(card);
  } while (card != m.card);
  // A redeal turned the waste back into the stock: it no longer counts.
  if (m.fromKind == kPileWaste && m.toKind == kPileStock) {
    auto* stock = static_cast<CAppStockPile*>(m.toPile);
    // The redeal count never drops below 0.
    if (stock->redeals() > 0) stock->setRedeals(static_cast<uint8_t>(stock->redeals() - 1));
  }
  // The entry now names the card that was on the target's top. After the single-card returns
  // reverse the order, that card is the deepest of them on the source. Suppose the target held X,
  // Y, Z with Z on top. Undo leaves Z, Y, X on the source with X on top, and redo lifts from X
  // down to Z.
  m.card = formerTop;
  m.cardId = formerTop->id();
  redoList_.push_front(m);
}

void CAppGameState::redoStockEntry(CardMove& m) {
  CAppCardPile& source = *m.fromPile;
  if (source.depthOf(m.card) < 0) {
    abandon();
    return;
  }
  CAppCard* formerTop = source.topCard();
  CAppCard* card = nullptr;
  do {
    card = source.removeTopCard();
    if (m.turnOver) turnOver(card);
    m.toPile->addCard(card);
  } while (card != m.card);
  if (m.fromKind == kPileWaste && m.toKind == kPileStock) {
    auto* stock = static_cast<CAppStockPile*>(m.toPile);
    stock->setRedeals(static_cast<uint8_t>(stock->redeals() + 1));
  }
  m.card = formerTop;
  m.cardId = formerTop->id();
  undoList_.push_front(m);
}

// Each card must still be the top of its column. The chain takes at most turnCount entries and
// follows older deal entries only while their column index falls. With 10 columns the newest entry
// names column 9, and undo walks 9, 8, down to 0.
void CAppGameState::undoTableauDeal(CardMove first) {
  const int turnCount = game_->definition().stock.turnCount;
  CardMove m = first;
  for (int taken = 1;; ++taken) {
    if (m.toPile->topCard() != m.card) {
      abandon();
      return;
    }
    CAppCard* card = m.toPile->removeTopCard();
    if (m.turnOver) turnOver(card);
    m.fromPile->addCard(card);
    redoList_.push_front(m);
    // The cards of one deal went to the columns in order, so the next older
    // entry of the same deal names a column further left.
    if (taken >= turnCount || undoList_.empty()) return;
    const CardMove& next = undoList_.front();
    if (!isTableauDeal(next) || next.toIndex >= m.toIndex) return;
    m = next;
    undoList_.pop_front();
  }
}

void CAppGameState::redoTableauDeal(CardMove first) {
  const int turnCount = game_->definition().stock.turnCount;
  CardMove m = first;
  for (int taken = 1;; ++taken) {
    if (m.fromPile->topCard() != m.card) {
      abandon();
      return;
    }
    CAppCard* card = m.fromPile->removeTopCard();
    if (m.turnOver) turnOver(card);
    m.toPile->addCard(card);
    undoList_.push_front(m);
    // Redo walks the deal the other way, so the column index must rise.
    if (taken >= turnCount || redoList_.empty()) return;
    const CardMove& next = redoList_.front();
    if (!isTableauDeal(next) || next.toIndex <= m.toIndex) return;
    m = next;
    redoList_.pop_front();
  }
}

void CAppGameState::afterMove(const CardMove& m) {
  if (m.toKind == kPileWaste || m.fromKind == kPileWaste) {
    if (CAppCardPile* waste = game_->firstPile(kPileWaste)) waste->layoutCards();
  }
  // The completion mark is cleared on undo and on redo alike.
  if (m.toKind == kPileFoundation) static_cast<CAppFoundationPile*>(m.toPile)->clearCompletion();
}

void CAppGameState::undoStep() {
  ++undoSteps_;
  game_->returnCarriedCards();
  game_->finishAnimations();
  game_->settings().noUndo = 0;
  game_->services().playSound(kUndoSound, 8, 0, 64, 30);
  CardMove m = undoList_.front();
  undoList_.pop_front();
  const bool wasBusy = game_->isBusy();
  // Busy stays set while entries are reversed, and the old value is restored afterwards.
  game_->setBusy(true);
  applying_ = 1;
  bool chain = false;
  bool stockRefill = false;
  if (m.involvesStock()) {
    if (isTableauDeal(m)) {
      undoTableauDeal(m);
    } else {
      undoStockEntry(m);
      // A column or reserve refilled from the stock goes back with the move
      // that emptied it.
      stockRefill = m.fromKind == kPileStock && refilled(m);
      // A pair move that involves the stock but not the waste also takes back the entry just
      // before it, its partner.
      const bool pair = isPair(m) && m.fromKind != kPileWaste && m.toKind != kPileWaste;
      if (pair && !undoList_.empty()) {
        CardMove other = undoList_.front();
        undoList_.pop_front();
        if (moveBack(other)) {
          redoList_.push_front(other);
        } else {
          abandon();
        }
      }
    }
  } else {
    if (m.fromPile->empty()) --undoSteps_;
    const bool spiderRun = game_->type() == kGameSpider && m.toKind == kPileFoundation;
    bool ok = true;
    if (spiderRun) {
      // A Spider run to a foundation goes back as a whole, capacity cards at once. The foundation
      // must hold at least that many cards, with the entry's card among them.
      const int n = static_cast<CAppFoundationPile*>(m.toPile)->rules().capacity;
      ok = m.toPile->count() >= n && m.toPile->depthOf(m.card) >= 0;
      for (int i = 0; ok && i < n; ++i) m.fromPile->addCard(m.toPile->removeTopCard());
    } else {
      ok = moveBack(m);
    }
    if (ok) {
      redoList_.push_front(m);
      chain = true;
    } else {
      abandon();
    }
  }
  afterMove(m);
  game_->setBusy(wasBusy);
  applying_ = 0;
  // The refill goes back together with the move that emptied the pile, without counting a step.
  if (stockRefill && !undoList_.empty()) {
    --undoSteps_;
    undoStep();
    return;
  }
  if (!chain || undoList_.empty()) return;
  if (isPair(m)) {
    CardMove other = undoList_.front();
    undoList_.pop_front();
    game_->setBusy(true);
    applying_ = 1;
    if (moveBack(other)) {
      redoList_.push_front(other);
    } else {
      abandon();
    }
    afterMove(other);
    game_->setBusy(wasBusy);
    applying_ = 0;
    --undoSteps_;
    return;
  }
  // The automatic moves after a player's move go back with it. (The
  // option-based guess the rules describe would also take back a player's
  // own foundation move and the command before it.)
  if (m.automatic || refilled(m)) {
    --undoSteps_;
    undoStep();
  } else if (game_->option(kOptionAutoTurn) && m.inPlace() && !undoList_.empty()) {
    ++flipSteps_;
    undoStep();
    while (undoSteps_ - flipSteps_ < flipSteps_ && !undoList_.empty()) undoStep();
  }
}

void CAppGameState::redoStep(bool pairPartner) {
  ++redoSteps_;
  game_->returnCarriedCards();
  game_->finishAnimations();
  game_->services().playSound(kUndoSound, 8, kRedoPitch, 64, 30);
  CardMove m = redoList_.front();
  redoList_.pop_front();
  applying_ = 1;
  if (m.involvesStock()) {
    if (isTableauDeal(m)) {
      redoTableauDeal(m);
    } else {
      redoStockEntry(m);
    }
  } else {
    const bool spiderRun = game_->type() == kGameSpider && m.toKind == kPileFoundation;
    bool ok = true;
    if (spiderRun) {
      const int n = static_cast<CAppFoundationPile*>(m.toPile)->rules().capacity;
      ok = m.fromPile->count() >= n && m.fromPile->depthOf(m.card) >= 0;
      for (int i = 0; ok && i < n; ++i) m.toPile->addCard(m.fromPile->removeTopCard());
    } else {
      ok = moveForward(m);
    }
    if (ok) {
      undoList_.push_front(m);
    } else {
      abandon();
    }
  }
  afterMove(m);
  applying_ = 0;
  if (redoList_.empty()) return;
  const CardMove& next = redoList_.front();
  // A Pyramid pair's first card brings its partner, and only that one.
  const bool pair = !pairPartner && isPair(m) && m.toKind == kPileFoundation;
  if (pair) redoStep(true);
  else if (next.automatic || refilled(next)) redoStep();
}

int16_t CAppGameState::serialise(SerialiseStream& stream) {
  const bool reading = isReading(stream);
  CAppFieldWalk counts(stream);
  if (!counts.u16(undoCount_).ok()) return game_->report("app_game_state", 600, counts.status());
  // At most 65535 entries are written. The count is capped rather than wrapped.
  uint16_t n = static_cast<uint16_t>(undoList_.size() > 0xFFFF ? 0xFFFF : undoList_.size());
  if (!counts.u16(n).ok()) return game_->report("app_game_state", 604, counts.status());
  // Reading clears both lists. The redo list is not stored, so a loaded game has nothing to redo.
  if (reading) clear();
  for (uint16_t i = 0; i < n; ++i) {
    // The list is written front first and read back with push_back, which keeps the newest entry
    // at the front.
    CardMove m = reading ? CardMove{} : undoList_[i];
    uint32_t kinds[2] = {static_cast<uint32_t>(m.fromKind), static_cast<uint32_t>(m.toKind)};
    // The turn-over byte: bit 0 turned, bit 1 automatic.
    uint8_t flags = static_cast<uint8_t>(m.turnOver | (m.automatic << 1));
    CAppFieldWalk walk(stream);
    walk.u8(m.cardId).u32(kinds[0]).u8(m.fromIndex).u32(kinds[1]).u8(m.toIndex).u8(flags);
    if (!walk.ok()) return game_->report("app_object_cardmove", 6, walk);
    if (!reading) continue;
    m.card = game_->card(m.cardId);
    m.fromPile = game_->pile(m.fromIndex);
    m.toPile = game_->pile(m.toIndex);
    // A stored kind must match the pile the index now names. Otherwise the read fails, and the
    // entries read so far stay in the list.
    const bool kindsMatch = m.fromPile && m.toPile && kinds[0] == static_cast<uint32_t>(m.fromPile->kind()) &&
                            kinds[1] == static_cast<uint32_t>(m.toPile->kind());
    if (!m.card || !kindsMatch) return game_->report("app_object_cardmove", 6, QZ_ERR_SIZE_MISMATCH);
    m.fromKind = static_cast<int32_t>(kinds[0]);
    m.toKind = static_cast<int32_t>(kinds[1]);
    m.turnOver = flags & 1;
    m.automatic = (flags >> 1) & 1;
    undoList_.push_back(m);
  }
  return 0;
}
