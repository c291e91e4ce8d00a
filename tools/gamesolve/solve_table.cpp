/*
 * Drives one card game through the same pen, key and tick calls the play screen makes, on a plain
 * services object that holds settings, layout values, a virtual clock and the forms the game
 * raises. The constructor fills the settings before the game exists, then deals. play() feeds one
 * step; with animation on, settleFlights() must then run the clock until the cards land. save()
 * and load() move whole positions as bytes, position() turns one into a string key, the counting
 * methods read the piles to score it, and grabPoint() and dropPoint() give the screen points a tap
 * or drag should use.
 */
#include "solve_table.h"

#include <stdexcept>

#include "app_card.h"
#include "app_foundation_pile.h"
#include "app_in_hand_pile.h"
#include "app_play_services.h"
#include "app_stock_pile.h"

namespace {

// Layout slots copied from the app into the services; slots whose value is zero are left unset.
constexpr int kLayoutEntries = 256;
// Frames of the play screen, in hundredths of a second.
constexpr uint32_t kFrame = 2;
// Cap on one settleFlights() call: 60000 hundredths, so at most 30000 ticks of kFrame, even if
// cards still fly.
constexpr uint32_t kLongestFlight = 60000;
// The pen takes a card this far below its top edge: inside the strip a fan leaves visible.
constexpr int32_t kGrabDepth = 4;

// Script word for a key code; any code that is not one of the four arrows, kActionKey included,
// reads as 'action'.
const char* keyName(int key) {
  switch (key) {
    case CAppGame::kKeyLeft: return "left";
    case CAppGame::kKeyRight: return "right";
    case CAppGame::kKeyUp: return "up";
    case CAppGame::kKeyDown: return "down";
    default: return "action";
  }
}

// A game that cannot start or cannot take a position of its own back would
// make every line after it wrong: the search stops there.
void require(int16_t status, const char* what) {
  // Only a negative status throws; zero and positive ones pass.
  if (status < 0) throw std::runtime_error(std::string(what) + " failed with status " + std::to_string(status));
}

}  // namespace

// A tap prints its first point, a drag both points, and a key 'key press' with its name.
std::string SolveStep::scriptLine() const {
  switch (kind) {
    case Kind::kTap: return "tap " + std::to_string(x1) + " " + std::to_string(y1);
    case Kind::kDrag:
      return "drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
             std::to_string(y2);
    default: return std::string("key press ") + keyName(key);
  }
}

// Every setting is written before the game is built and dealt, so init() sees them; type counts
// from 1, as slot type - 1 of each per-type array belongs to it.
SolveTable::SolveTable(int32_t type, uint32_t deal, bool marks, bool animate) {
  for (int entry = 0; entry < kLayoutEntries; ++entry) {
    if (const int16_t v = AppGameLayoutValue(entry); v != 0) services_.setValue(entry, v);
  }
  AppGameSettings& s = services_.settings();
  s.tutorialPending = 0;
  s.dealNumber[type - 1] = deal;
  s.currentGameType = type;
  s.instructionsShown[type - 1] = 1;
  if (!animate) services_.stillPlay();
  s.options[type - 1][kOptionMarkUseful] = marks ? 1 : 0;
  // The game keeps a pointer to services_, which is declared before game_ and so outlives it.
  game_ = std::make_unique<CAppGame>(nullptr, &services_);
  require(game_->init(type), "the deal");
  // With animation on, the deal itself flies; settling here makes the first position one at rest.
  if (animate) settleFlights();
}

void SolveTable::play(const SolveStep& step) {
  // Forms from earlier steps are dropped, so isLost() looks at this step alone. Nothing here
  // advances the clock: with animation on, settleFlights() has to follow.
  services_.forms.clear();
  switch (step.kind) {
    case SolveStep::Kind::kTap:
      game_->onPenDown(step.x1, step.y1);
      game_->onPenUp(step.x1, step.y1);
      break;
    case SolveStep::Kind::kDrag:
      // A drag is one move straight to the end point before the pen lifts.
      game_->onPenDown(step.x1, step.y1);
      game_->onPenMove(step.x2, step.y2);
      game_->onPenUp(step.x2, step.y2);
      break;
    case SolveStep::Kind::kKey:
      if (step.key == SolveStep::kActionKey) game_->onAction();
      else game_->onKey(step.key);
      break;
  }
}

uint32_t SolveTable::settleFlights() {
  uint32_t spent = 0;
  // Each round moves the clock one frame, then ticks; a pending deal keeps it going even with no
  // card in the air. The result is a multiple of kFrame, at most kLongestFlight.
  while ((game_->animatingCount() > 0 || game_->isDealPending()) && spent < kLongestFlight) {
    services_.advanceTime(kFrame);
    spent += kFrame;
    game_->tick();
  }
  return spent;
}

std::vector<uint8_t> SolveTable::save() const {
  std::vector<uint8_t> bytes;
  require(game_->saveToBytes(bytes), "taking the position");
  return bytes;
}

void SolveTable::load(const std::vector<uint8_t>& bytes) {
  require(game_->loadFromBytes(bytes), "going back to a position");
  // Clearing after the load leaves isLost() false until a later step raises a game-over form.
  services_.forms.clear();
}

std::string SolveTable::position() const {
  std::string key;
  for (int i = 0; i < game_->pileCount(); ++i) {
    const CAppCardPile& p = *game_->pile(i);
    // Each pile's count comes first, so a card cannot slip from one pile to the next without
    // changing the key: piles [A][B C] and [A B][C] give different strings. Each card adds its id
    // and 'u' or 'd'; the key is binary and may hold zero bytes.
    key += static_cast<char>(p.count());
    for (int k = 0; k < p.count(); ++k) {
      const CAppCard* c = p.cardFromBottom(k);
      key += static_cast<char>(c->id());
      key += c->isFaceUp() ? 'u' : 'd';
    }
  }
  // Added only when the game has a stock pile, so positions that differ only in redeals stay
  // apart.
  if (const auto* stock = static_cast<const CAppStockPile*>(game_->firstPile(kPileStock))) {
    key += static_cast<char>(stock->redeals());
  }
  return key;
}

bool SolveTable::isLost() const {
  // True if any form recorded since the last play() or load() is the game-over form.
  for (int form : services_.forms) {
    if (form == kFormGameOver) return true;
  }
  return false;
}

int SolveTable::foundationCards() const {
  int n = 0;
  for (int i = 0; i < game_->kindCount(kPileFoundation); ++i) n += game_->pileOf(kPileFoundation, i)->count();
  return n;
}

namespace {

// The face-up column cards lying on a face-up card for which test(below, card) holds.
template <class Test>
int faceUpPairs(const CAppGame& game, Test test) {
  // Walks each column from the bottom, testing every adjacent pair; a column of zero or one card
  // adds nothing.
  int n = 0;
  for (int i = 0; i < game.kindCount(kPileTableau); ++i) {
    const CAppCardPile& p = *game.pileOf(kPileTableau, i);
    for (int k = 1; k < p.count(); ++k) {
      const CAppCard& below = *p.cardFromBottom(k - 1);
      const CAppCard& card = *p.cardFromBottom(k);
      n += below.isFaceUp() && card.isFaceUp() && test(below, card) ? 1 : 0;
    }
  }
  return n;
}

// How many cards the foundations building up by their steps take before
// this rank's card (suits aside); 13 when none takes it.
int cardsBefore(const CAppGame& game, uint8_t rank) {
  int best = 13;
  for (int i = 0; i < game.kindCount(kPileFoundation); ++i) {
    const auto* f = static_cast<const CAppFoundationPile*>(game.pileOf(kPileFoundation, i));
    const FoundationSpec& spec = f->rules();
    // Only upward foundations that take single cards and still have room count.
    if (spec.buildDirection != 0 || !spec.singleCards || f->count() >= spec.capacity) continue;
    const CAppCard* top = f->topCard();
    // The rank after the top wraps within 1..13: top 13 with step 1 gives (12 + 1) % 13 + 1 = 1;
    // top 5 with step 2 gives 7. An empty foundation starts at its base rank.
    int next = top ? (top->rank() - 1 + spec.rankStep) % 13 + 1 : f->baseRank();
    // Walks at most the room left and stops once k reaches the best count so far, so the result is
    // the smallest over all foundations; 0 means some foundation takes that rank next.
    for (int k = 0; k < best && k < spec.capacity - f->count(); ++k) {
      if (next == rank) best = k;
      next = (next - 1 + spec.rankStep) % 13 + 1;
    }
  }
  return best;
}

}  // namespace

int SolveTable::builtCards() const {
  return faceUpPairs(*game_,
                     [](const CAppCard& below, const CAppCard& card) { return below.rank() == card.rank() + 1; });
}

int SolveTable::blockingCards() const {
  const CAppGame& game = *game_;
  return faceUpPairs(game, [&game](const CAppCard& below, const CAppCard& card) {
    // Example: a foundation topped by an ace with step 1 gives 0 for rank 2 and 3 for rank 5, so a
    // 5 lying on a 2 counts; two ranks no foundation reaches both give 13 and never count.
    return cardsBefore(game, below.rank()) < cardsBefore(game, card.rank());
  });
}

int SolveTable::freePlaces() const {
  int n = 0;
  for (int i = 0; i < game_->pileCount(); ++i) {
    const CAppCardPile& p = *game_->pile(i);
    n += (p.kind() == kPileCell || p.kind() == kPileTableau) && p.empty() ? 1 : 0;
  }
  return n;
}

int SolveTable::faceUpCards() const {
  int n = 0;
  for (int i = 0; i < game_->pileCount(); ++i) {
    const CAppCardPile& p = *game_->pile(i);
    if (p.kind() == kPileStock || p.kind() == kPileWaste) continue;
    for (int k = 0; k < p.count(); ++k) n += p.cardFromBottom(k)->isFaceUp() ? 1 : 0;
  }
  return n;
}

void SolveTable::grabPoint(const CAppCard& card, int32_t& x, int32_t& y) {
  // Horizontal centre, kGrabDepth below the top: a card at x 10 of width 31 gives x 25.
  x = card.x() + card.width() / 2;
  y = card.y() + kGrabDepth;
}

// On the top card's strip, as the piles that overlap (the pyramid's rows)
// leave that part of it to the card alone; an empty pile in its middle.
void SolveTable::dropPoint(const CAppCardPile& pile, int32_t& x, int32_t& y) {
  if (const CAppCard* top = pile.topCard()) {
    grabPoint(*top, x, y);
    return;
  }
  x = pile.x() + pile.width() / 2;
  y = pile.y() + pile.height() / 2;
}
