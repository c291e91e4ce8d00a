/*
 * Foundation piles accept cards by the FoundationSpec given to setRules. One card at a time is
 * checked through rankRule. Otherwise the pile takes a whole run, which must fill it exactly. A
 * foundation can hand its top card back, take a seed card from the stock, and give labels for an
 * empty pile and for Calc's next rank. A cell pile takes a card only while it is empty.
 */
#include "app_foundation_pile.h"

#include <vector>

#include "app_card.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_in_hand_pile.h"
#include "app_field_walk.h"

namespace {

constexpr uint32_t kFoundationDealStep = 25;
constexpr uint8_t kFoundationDealDuration = 100;

// Keeps ranks in 1 to 13: 14 gives 1 and 26 gives 13.
uint8_t wrapRank(int r) {
  const int m = r % 13;
  return static_cast<uint8_t>(m == 0 ? 13 : m);
}

}  // namespace

CAppFoundationPile::CAppFoundationPile(CAppGame* game) : CAppCardPile(game, kPileFoundation) {}

void CAppFoundationPile::setRules(const FoundationSpec& spec) {
  spec_ = spec;
  baseRank_ = spec.baseRank;
}

void CAppFoundationPile::announceCompletion() {
  // The sound plays once, only for a pile with a capacity above 1 that is full, and not while its
  // top card is still flying in.
  if (completionAnnounced_ || spec_.capacity <= 1 || count() != spec_.capacity) return;
  const CAppCard* top = topCard();
  if (top && top->isFlying()) return;
  game_->services().playSound(4006, 8, 0, 128, 128);
  completionAnnounced_ = 1;
}

bool CAppFoundationPile::rankRule(const CAppCard& card, const CAppCard& top) const {
  // buildSuit 0 asks for the same suit and 1 for the other colour; any other value lets any suit
  // follow.
  if (spec_.buildSuit == 0 && card.suit() != top.suit()) return false;
  if (spec_.buildSuit == 1 && card.colour() == top.colour()) return false;
  if (game_->type() == kGameGolf && game_->settings().golfKingStops && top.rank() == 13) return false;
  if (spec_.rankStep == 0) return true;
  const int r = top.rank();
  const int s = spec_.rankStep;
  switch (spec_.buildDirection) {
    case 0: return card.rank() == wrapRank(r + s);
    case 1: {
      // A signed remainder: below the ace nothing follows unless it is 0.
      const int m = (r - s) % 13;
      if (m < 0) return false;
      return card.rank() == (m == 0 ? 13 : m);
    }
    default: {
      // Either direction works: a top ace with step 1 and wrap takes a 2 or a king. Without wrap
      // the down rank is 0.
      const int up = spec_.wrap ? wrapRank(r + s) : r + s;
      const int down = spec_.wrap ? wrapRank(r - s + 13) : r - s;
      return card.rank() == up || card.rank() == down;
    }
  }
}

bool CAppFoundationPile::canAccept(CAppCard* card) {
  if (game_->type() == kGamePyramid || count() >= spec_.capacity) return false;
  const CAppInHandPile& hand = game_->inHand();
  if (spec_.singleCards && hand.count() <= 1) {
    const CAppCard* top = topCard();
    // An empty pile takes only the base rank, and only in the base suit unless that suit is 4.
    if (!top) return card->rank() == baseRank_ && (spec_.baseSuit == 4 || card->suit() == spec_.baseSuit);
    return rankRule(*card, *top);
  }
  return acceptsRun();
}

bool CAppFoundationPile::acceptsRun() {
  CAppInHandPile& hand = game_->inHand();
  if (hand.count() != spec_.capacity) return false;
  // The hand's bottom card lay on top of the run: it must be the base card,
  // and each card above it must follow the one below.
  bool ok = true;
  for (int i = hand.count() - 1; i >= 0 && ok; --i) {
    const CAppCard* card = hand.cardFromTop(i);
    if (i == hand.count() - 1) {
      ok = card->rank() == baseRank_ && (spec_.baseSuit == 4 || card->suit() == spec_.baseSuit);
    } else {
      ok = rankRule(*card, *hand.cardFromTop(i + 1));
    }
  }
  return ok;
}

void CAppFoundationPile::activate(int32_t x, int32_t y) {
  if (empty() || !spec_.takeBack) return;
  CAppInHandPile& hand = game_->inHand();
  hand.attach(this, kPileFoundation);
  hand.placeAt(x_, y_, x - x_, y - y_);
  hand.addCard(removeTopCard());
}

void CAppFoundationPile::takeSeedCard(CAppCardPile& stock) {
  if (spec_.seedRank == 0) return;
  std::vector<CAppCard*> skipped;
  CAppCard* seed = nullptr;
  while (CAppCard* card = stock.removeTopCard()) {
    if (card->rank() == spec_.seedRank && (spec_.seedSuit == 4 || card->suit() == spec_.seedSuit)) {
      seed = card;
      break;
    }
    skipped.push_back(card);
  }
  if (seed) {
    seed->turnFaceUp();
    seed->setHome(x_, y_);
    if (game_->option(kOptionAnimate)) {
      seed->startSlide(game_->advanceAnimationClock(kFoundationDealStep), kFoundationDealDuration, false);
    }
    addCard(seed);
  }
  // The passed-over cards go back on top one by one, so their order is reversed. If no seed is
  // found, the whole stock is reversed.
  for (CAppCard* card : skipped) stock.addCard(card);
}

uint8_t CAppFoundationPile::emptyLabelRank() {
  if (baseRank_ == 0) return 0;
  const bool dealtBase = game_->type() == kGameCanfield || game_->type() == kGameFourCorners;
  // In Canfield and Four Corners, while a deal is pending and the label is still flagged, nothing
  // is shown. Otherwise the flag is cleared and the base rank is returned.
  if (dealtBase && labelShown_ && game_->isDealPending()) return 0;
  labelShown_ = 0;
  return baseRank_;
}

int CAppFoundationPile::wantedRank() const {
  if (game_->type() != kGameCalc || !game_->settings().calcShowNextRank) return -1;
  if (game_->isFinished() && !game_->keepsPlaying()) return -1;
  const CAppCard* top = topCard();
  if (!top) return spec_.baseRank;
  if (top->rank() == 13) return -1;
  // A top jack with step 2 gives 0, which rankText prints as K. A king on top wants nothing.
  return (top->rank() + spec_.rankStep) % 13;
}

QZRect CAppFoundationPile::wantedRankStrip() const {
  const CAppGameServices& s = game_->services();
  const int16_t h = s.value(kValueExtraTop);
  return QZRect{x_, static_cast<int16_t>(y_ - h - s.value(kValueLabelHeight)), width_, h};
}

void CAppFoundationPile::rankText(int rank, char16_t (&text)[3]) {
  // Indexed by rank mod 13: 0 is K, 1 is A, 11 is J and 12 is Q. Other ranks print as digits, and
  // 10 needs all three chars.
  static constexpr char16_t kCourt[] = {u'K', u'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, u'J', u'Q'};
  const int r = rank % 13;
  if (kCourt[r] != 0) {
    text[0] = kCourt[r];
    text[1] = 0;
  } else if (r < 10) {
    text[0] = static_cast<char16_t>(u'0' + r);
    text[1] = 0;
  } else {
    text[0] = u'1';
    text[1] = u'0';
    text[2] = 0;
  }
}

int16_t CAppFoundationPile::serialise(SerialiseStream& stream) {
  CAppFieldWalk walk(stream);
  // The foundation's two bytes come before the common pile fields, both when reading and when
  // writing.
  walk.u8(completionAnnounced_).u8(baseRank_);
  if (!walk.ok()) return game_->report("app_object_cardpile_foundation", 379, walk);
  return CAppCardPile::serialise(stream);
}

// Any card fits an empty cell, but only while the hand holds exactly one card.
bool CAppCellPile::canAccept(CAppCard* card) { return empty() && game_->inHand().count() == 1; }

void CAppCellPile::activate(int32_t x, int32_t y) {
  if (empty()) return;
  CAppInHandPile& hand = game_->inHand();
  hand.attach(this, kPileCell);
  hand.placeAt(x_, y_, x - x_, y - y_);
  hand.addCard(removeTopCard());
}
