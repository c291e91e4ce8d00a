/*
 * Shows hint markers one at a time. Cards gathered by addCandidate are cycled round-robin by
 * showNext; when there are none, the stock is marked while it has cards or can redeal. start
 * places the marker at the target shifted by the loaded offsets and begins a fade, which tick
 * drives each frame: fade in, hold for three rounds, fade out. serialise saves only the request
 * count.
 */
#include "app_hints.h"

#include "app_card.h"
#include "app_game.h"
#include "app_game_services.h"
#include "app_field_walk.h"
#include "app_stock_pile.h"

namespace {

constexpr int kValueOffsetY = 80;
constexpr int kValueOffsetX = 81;
constexpr int kValueSmallOffsetY = 78;
constexpr int kValueSmallOffsetX = 79;
constexpr uint8_t kLevelStep = 20;
constexpr int kHoldRounds = 3;

}  // namespace

CAppHints::CAppHints(CAppGame* game) : CQZFObject(game), game_(game) {
  offsetX_ = static_cast<uint8_t>(game->services().value(kValueOffsetX));
  offsetY_ = static_cast<uint8_t>(game->services().value(kValueOffsetY));
}

void CAppHints::attach(bool reloadOffsets) {
  // Without the flag, the offsets read in the constructor stay.
  if (!reloadOffsets) return;
  offsetX_ = static_cast<uint8_t>(game_->services().value(kValueSmallOffsetX));
  offsetY_ = static_cast<uint8_t>(game_->services().value(kValueSmallOffsetY));
}

void CAppHints::addCandidate(CAppCard* card) {
  // Null cards and any beyond the fiftieth are dropped.
  if (card && candidates_.size() < kMaxCandidates) candidates_.push_back(card);
}

void CAppHints::clear() {
  candidates_.clear();
  shownCard_ = nullptr;
  nextCandidate_ = 0;
  frame_ = 0;
  fadingIn_ = holding_ = fadingOut_ = 0;
}

void CAppHints::start(int32_t x, int32_t y) {
  markerX_ = static_cast<int16_t>(x + offsetX_);
  markerY_ = static_cast<int16_t>(y - offsetY_);
  frame_ = 0;
  level_ = 0;
  fadingIn_ = 1;
  holding_ = fadingOut_ = 0;
  game_->services().playSound(4004, 8, 0, 64, 30);
}

void CAppHints::showNext() {
  game_->settings().noHelp = 0;
  shownCard_ = nullptr;
  if (!candidates_.empty()) {
    const CAppCard* card = candidates_[nextCandidate_];
    const size_t next = nextCandidate_ + 1U;
    // Round-robin: with three candidates the shown indexes run 0, 1, 2, 0, 1.
    nextCandidate_ = static_cast<uint8_t>(next >= candidates_.size() ? 0 : next);
    shownCard_ = card;
    start(card->x(), card->y());
  } else if (const auto* stock = static_cast<const CAppStockPile*>(game_->firstPile(kPileStock))) {
    if (!stock->empty() || stock->canRedeal()) start(stock->x(), stock->y());
  }
  ++hintsShown_;
}

void CAppHints::tick() {
  if (!isVisible()) return;
  game_->services().resetIdleCounter();
  const uint32_t now = game_->services().now();
  // The unsigned difference stays right across a wrap of the time counter. A step happens only
  // when more than stepInterval_ units have passed.
  if (now - lastStep_ <= stepInterval_) return;
  lastStep_ = now;
  if (++frame_ >= 3) {
    frame_ = 0;
    // frame_ wraps every third step, and each wrap while holding counts one hold round. The third
    // such round starts the fade out.
    if (holding_ && ++holdRounds_ >= kHoldRounds) {
      holding_ = 0;
      fadingOut_ = 1;
      holdRounds_ = 0;
    }
  }
  if (fadingIn_) {
    // Fade in reaches 240 after twelve steps and is pinned to 255. Fade out then passes 235, 215
    // and so on down to 15, which ends at 0.
    level_ = static_cast<uint8_t>(level_ + kLevelStep);
    if (level_ >= 240) {
      level_ = 255;
      fadingIn_ = 0;
      holding_ = 1;
    }
  }
  if (fadingOut_) {
    level_ = static_cast<uint8_t>(level_ - kLevelStep);
    if (level_ <= kLevelStep) {
      level_ = 0;
      fadingIn_ = holding_ = fadingOut_ = 0;
    }
  }
}

int16_t CAppHints::serialise(SerialiseStream& stream) {
  CAppFieldWalk walk(stream);
  walk.u16(hintsShown_);
  return game_->report("app_object_hints", 254, walk);
}
