/*
 * Holds a pile's cards bottom first in cards_, so the vector's back is the top card, which is
 * depth 0. Placing the pile turns layout coordinates into pixels. Adding a card makes that pixel
 * corner the card's home and, unless the card is flying, moves it there at once. Selection and
 * marking pass to the top card. dealCard takes cards from a stock pile. serialise saves or
 * restores the layout words, the flags and the card ids, and on load it rebuilds the pile through
 * the game's card table.
 */
#include "app_card_pile.h"

#include <algorithm>

#include "app_card.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_in_hand_pile.h"
#include "app_field_walk.h"

CAppCardPile::CAppCardPile(CAppGame* game, AppPileKind kind) : CQZFObject(game), game_(game), kind_(kind) {
  setKind(kKind, this);
  height_ = static_cast<uint8_t>(game->services().value(kValueCardHeight));
  width_ = static_cast<uint8_t>(game->services().value(kValueCardWidth));
  halfHeight_ = (height_ >> 1) & 0x7F;
  halfWidth_ = (width_ >> 1) & 0x7F;
}

void CAppCardPile::place(int32_t x, int32_t y, bool large) {
  const CAppGameServices& s = game_->services();
  // The layout coordinates are kept as given for saving; x_ and y_ hold the matching pixel
  // position.
  wordA_ = x;
  wordB_ = y;
  x_ = static_cast<int16_t>(s.toPixelX(x));
  y_ = static_cast<int16_t>(s.toPixelY(y));
  selected_ = 0;
  // Only the small style replaces the sizes; the large one keeps the sizes read in the
  // constructor.
  if (!large) {
    height_ = static_cast<uint8_t>(s.value(kValueSmallCardHeight));
    width_ = static_cast<uint8_t>(s.value(kValueSmallCardWidth));
    halfHeight_ = (height_ >> 1) & 0x7F;
    halfWidth_ = (width_ >> 1) & 0x7F;
  }
}

CAppCard* CAppCardPile::cardFromTop(int i) const {
  if (i < 0 || i >= count()) return nullptr;
  // With three cards, depth 0 is index 2 and depth 2 is index 0. A depth out of range gives
  // nullptr.
  return cards_[cards_.size() - 1 - static_cast<size_t>(i)];
}

int CAppCardPile::depthOf(const CAppCard* card) const {
  for (int i = 0; i < count(); ++i) {
    if (cardFromTop(i) == card) return i;
  }
  return -1;
}

bool CAppCardPile::findCard(uint8_t id) const {
  return std::any_of(cards_.begin(), cards_.end(), [id](const CAppCard* c) { return c->id() == id; });
}

void CAppCardPile::clear() {
  cards_.clear();
  selectedCard_ = nullptr;
}

void CAppCardPile::pushTop(CAppCard* card) { cards_.push_back(card); }

void CAppCardPile::pushBottom(CAppCard* card) { cards_.insert(cards_.begin(), card); }

void CAppCardPile::addCard(CAppCard* card) {
  card->setHome(x_, y_);
  // A flying card keeps its place, so its slide can still carry it home.
  if (!card->isFlying()) card->moveHome();
  pushTop(card);
}

CAppCard* CAppCardPile::takeFrom(bool top) {
  if (cards_.empty()) return nullptr;
  CAppCard* card = top ? cards_.back() : cards_.front();
  if (top) {
    cards_.pop_back();
  } else {
    cards_.erase(cards_.begin());
  }
  if (selected_) card->setSelected(false);
  // The taken card loses its selected flag only when the pile is selected. While the game moves
  // cards by itself, the pile's selected card is kept unless it is the one taken.
  if (!game_->isAutoMoving() || selectedCard_ == card) selectedCard_ = nullptr;
  return card;
}

// Mode 0 deals every card up. Mode 2 deals only the last lastUp cards up (count 7 and lastUp 1
// give just i 6). Mode 3 deals every odd position up, and any other mode deals face down.
bool CAppCardPile::dealtFaceUp(int32_t mode, int i, int count, int lastUp) {
  switch (mode) {
    case 0: return true;
    case 2: return i >= count - lastUp;
    case 3: return i % 2 == 1;
    default: return false;
  }
}

bool CAppCardPile::dealCard(CAppCardPile& stock, bool faceUp, bool animatedTurn, int16_t homeY) {
  static constexpr uint32_t kDealStep = 25;
  static constexpr uint8_t kDealDuration = 100;
  CAppCard* card = stock.removeTopCard();
  if (!card) return false;
  card->setHome(x_, homeY);
  if (!faceUp) {
    card->turnFaceDown();
  } else if (animatedTurn) {
    card->flipUp();
  } else {
    card->turnFaceUp();
  }
  // Without animation the card is not flying, so addCard puts it home at once. With animation the
  // slide's start may lie ahead, and update leaves the card where it is until then.
  if (game_->option(kOptionAnimate)) {
    card->startSlide(game_->advanceAnimationClock(kDealStep), kDealDuration, false);
  }
  addCard(card);
  return true;
}

CAppCard* CAppCardPile::removeTopCard() { return takeFrom(true); }

CAppCard* CAppCardPile::removeBottomCard() { return takeFrom(false); }

std::optional<uint16_t> CAppCardPile::frameColour() const {
  if (kind_ == kPileInHand) return std::nullopt;
  return kPinkFrame;
}

void CAppCardPile::layoutCards() {
  for (CAppCard* card : cards_) {
    card->setHome(x_, y_);
    if (!card->isFlying()) card->moveHome();
  }
}

void CAppCardPile::setSelected(bool flag) {
  const uint8_t value = flag ? 1 : 0;
  if (value == selected_) return;
  selected_ = value;
  if (selected_) {
    // Selecting the pile selects its top card. Deselecting clears that card's flag but keeps the
    // pointer.
    if (!cards_.empty()) setSelectedCard(topCard());
  } else if (selectedCard_) {
    selectedCard_->setSelected(false);
  }
}

void CAppCardPile::setSelectedCard(CAppCard* card) {
  if (selectedCard_) selectedCard_->setSelected(false);
  selectedCard_ = card;
  if (card) card->setSelected(true);
}

CAppCard* CAppCardPile::cardBelowSelected() const {
  if (!selectedCard_ || cards_.empty()) return nullptr;
  const int depth = depthOf(selectedCard_);
  return depth < 0 ? nullptr : cardFromTop(depth + 1);
}

void CAppCardPile::setMarked(bool flag) {
  const uint8_t value = flag ? 1 : 0;
  if (value == marked_) return;
  marked_ = value;
  // Only the card on top at this moment is marked; a card added later is not.
  if (CAppCard* top = topCard()) top->setMarked(flag);
}

bool CAppCardPile::hitRect(int32_t px, int32_t py, int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  const CAppInHandPile& hand = game_->inHand();
  // While the hand holds cards that were not picked up by a tap, the point is ignored. The pile
  // then counts as hit when either side edge of the hand lies within its width and either the top
  // or bottom edge lies within its height.
  if (hand.count() > 0 && !game_->isCarriedByTap()) {
    const auto within = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    const bool across = within(hand.left(), left, right) || within(hand.right(), left, right);
    const bool down = within(hand.top(), top, bottom) || within(hand.bottom(), top, bottom);
    return across && down;
  }
  return px >= left && px <= right && py >= top && py <= bottom;
}

bool CAppCardPile::hitTest(int32_t x, int32_t y) const { return hitRect(x, y, x_, y_, x_ + width_, y_ + height_); }

int16_t CAppCardPile::serialise(SerialiseStream& stream) {
  static constexpr const char* kSource = "app_object_cardpile";
  uint32_t words[2] = {static_cast<uint32_t>(wordA_), static_cast<uint32_t>(wordB_)};
  uint8_t bytes[4] = {static_cast<uint8_t>(cards_.size()), index_, selected_, extraFlag_};
  CAppFieldWalk walk(stream);
  walk.u32(words[0]).u32(words[1]).u8(bytes[0]).u8(bytes[1]).u8(bytes[2]).u8(bytes[3]);
  if (!walk.ok()) return game_->report(kSource, 384, walk);
  // Writing walks the ids bottom first, the same order that reading rebuilds.
  if (!walk.reading()) {
    // A save leaves the pile as it is: play goes on with the cards where they lie.
    for (CAppCard* card : cards_) {
      uint8_t id = card->id();
      if (!walk.u8(id).ok()) return game_->report(kSource, 411, walk.status());
    }
    return 0;
  }
  wordA_ = static_cast<int32_t>(words[0]);
  wordB_ = static_cast<int32_t>(words[1]);
  index_ = bytes[1];
  selected_ = bytes[2] ? 1 : 0;
  extraFlag_ = bytes[3];
  cards_.clear();
  selectedCard_ = nullptr;
  // Ids come bottom first and each addCard pushes on top, so the order is kept. The qualified call
  // uses this class's addCard.
  for (int i = 0; i < bytes[0]; ++i) {
    uint8_t id = 0;
    if (!walk.u8(id).ok()) return game_->report(kSource, 411, walk.status());
    CAppCard* card = game_->card(id);
    // An unknown id stops the load, and the cards read before it stay on the pile.
    if (!card) return game_->report(kSource, 411, QZ_ERR_SIZE_MISMATCH);
    CAppCardPile::addCard(card);
  }
  return 0;
}
