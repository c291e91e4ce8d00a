/*
 * Keeps one card's state and runs its own animations on the game's clock. setup resets the flags
 * and reads the card's size and home tolerance from the game's values. flipUp and startSlide put
 * the card among the game's moving cards, whose frames call update until it returns false; launch
 * and stepFlight instead run the end-of-game flight in sixteenths of a pixel. setX and setY clamp
 * each move and clear atHome_ once the card leaves its tolerance, and only arrive sets atHome_
 * again. serialise saves or loads the card's four bytes.
 */
#include "app_card.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app_game.h"
#include "app_game_services.h"
#include "app_field_walk.h"
#include "app_sounds.h"

CAppCard::CAppCard(CAppGame* game) : CQZFObject(game), game_(game) {
  setKind(kKind, this);
  flipStart_ = game_->services().now();
}

void CAppCard::setup(int32_t suit, uint8_t rank, bool large) {
  // Clears every animation and marking flag; id, home, position and atHome_ are left as they were.
  faceUp_ = flipping_ = flying_ = selected_ = highlight_ = marked_ = carried_ = 0;
  flipFrame_ = 0;
  slideStartX_ = slideStartY_ = slideDx_ = slideDy_ = 0;
  slideStart_ = 0;
  slideDuration_ = turnOnArrival_ = 0;
  fixedX_ = fixedY_ = velocityX_ = velocityY_ = accelerationX_ = accelerationY_ = bounceMode_ = 0;
  suit_ = suit;
  rank_ = rank;
  large_ = large ? 1 : 0;
  const CAppGameServices& s = game_->services();
  height_ = static_cast<uint8_t>(s.value(large ? kValueCardHeight : kValueSmallCardHeight));
  width_ = static_cast<uint8_t>(s.value(large ? kValueCardWidth : kValueSmallCardWidth));
  toleranceX_ = static_cast<uint8_t>(s.value(kValueHomeToleranceX));
  toleranceY_ = static_cast<uint8_t>(s.value(kValueHomeToleranceY));
}

void CAppCard::turnFaceUp() {
  faceUp_ = 1;
  flipping_ = 0;
  flipFrame_ = 0;
}

void CAppCard::turnFaceDown() {
  faceUp_ = 0;
  flipping_ = 0;
  flipFrame_ = 0;
}

void CAppCard::flipUp() {
  if (!game_->option(kOptionAnimate)) {
    turnFaceUp();
    return;
  }
  flipping_ = 1;
  flipStart_ = game_->services().now();
  game_->addAnimatingCard(this);
}

int CAppCard::backBlob(int backImage) const {
  // Frames 0 and 1 step through the back pictures, so back 500 at frame 1 gives 501. Frame 2 and
  // any later one show the edge-on blob for the card's size.
  if (flipFrame_ >= 2) return large_ ? kEdgeOnLarge : kEdgeOnSmall;
  return backImage + flipFrame_;
}

void CAppCard::moveHome() {
  setX(homeX_);
  setY(homeY_);
}

namespace {

bool withinTolerance(int32_t v, int32_t home, int32_t tolerance) {
  // The low bound is floored at 0 and the high one is not: home 5 with tolerance 8 accepts 0 to
  // 13.
  const int32_t low = home - tolerance < 0 ? 0 : home - tolerance;
  return v >= low && v <= home + tolerance;
}

}  // namespace

void CAppCard::setX(int32_t x) {
  // The right bound is applied first, so on a screen narrower than the card x still ends at 0.
  const int32_t right = game_->services().value(kValueScreenWidth) - width_;
  if (x > right) x = right;
  if (x < 0) x = 0;
  x_ = static_cast<int16_t>(x);
  if (!withinTolerance(x_, homeX_, toleranceX_)) atHome_ = 0;
}

void CAppCard::setY(int32_t y) {
  if (y < 0) y = 0;
  y_ = static_cast<int16_t>(y);
  if (!withinTolerance(y_, homeY_, toleranceY_)) atHome_ = 0;
}

void CAppCard::setCarried(bool carried) {
  const uint8_t flag = carried ? 1 : 0;
  if (flag == carried_) return;
  carried_ = flag;
  if (carried_) game_->sounds().playPickUp();
}

bool CAppCard::contains(int32_t px, int32_t py) const {
  return px >= x_ && px <= x_ + width_ && py >= y_ && py <= y_ + height_;
}

void CAppCard::startSlide(uint32_t startTime, uint8_t duration, bool turnOnArrival) {
  slideStartX_ = x_;
  slideStartY_ = y_;
  // The offsets from the present position are fixed here. arrive still puts the card on whatever
  // home it has when the slide ends.
  slideDx_ = static_cast<int16_t>(homeX_ - x_);
  slideDy_ = static_cast<int16_t>(homeY_ - y_);
  slideStart_ = startTime;
  slideDuration_ = duration;
  turnOnArrival_ = turnOnArrival ? 1 : 0;
  flying_ = 1;
  game_->addAnimatingCard(this);
}

bool CAppCard::arrive() {
  const bool turn = turnOnArrival_ != 0;
  x_ = homeX_;
  y_ = homeY_;
  flying_ = 0;
  turnOnArrival_ = 0;
  atHome_ = 1;
  return turn;
}

bool CAppCard::update() {
  const uint32_t now = game_->services().now();
  if (flying_) {
    // A start that lies ahead (a delayed slide) leaves the card where it is.
    const int32_t elapsed = static_cast<int32_t>(now - slideStart_);
    if (elapsed < 0) return true;
    if (elapsed < slideDuration_) {
      // The move is linear: start x 10, dx 40, duration 100 and elapsed 25 give 10 + 40*25/100 =
      // 20. A duration of 0 never reaches this division, because elapsed is never below it.
      x_ = static_cast<int16_t>(slideStartX_ + slideDx_ * elapsed / slideDuration_);
      y_ = static_cast<int16_t>(slideStartY_ + slideDy_ * elapsed / slideDuration_);
      return true;
    }
    const bool turn = arrive();
    // A card that is still turning lands silently and keeps reporting true. The exception is a
    // turn on arrival, which ends the turn at once.
    if (!flipping_) game_->sounds().playLand();
    if (turn) turnFaceUp();
    return flipping_ != 0;
  }
  // A turn moves on one frame each time kFlipFrameTime has passed, and it stands still while the
  // card flies. The flip sound plays on leaving frame 0. The step after frame 2 turns the card
  // face up, which ends the turn and resets the frame.
  if (flipping_ && now - flipStart_ > kFlipFrameTime) {
    if (flipFrame_ == 0) game_->sounds().playFlip();
    const uint8_t before = flipFrame_++;
    flipStart_ = now;
    if (before >= 2) turnFaceUp();
  }
  return flipping_ != 0;
}

void CAppCard::finishSlide() {
  const bool turning = flipping_ != 0;
  if (arrive() || turning) turnFaceUp();
}

namespace {

// Flight positions are kept in sixteenths of a pixel.
constexpr int32_t kFlightScale = 16;
// Past this sideways speed a swaying card turns back.
constexpr int32_t kSwaySpeed = 20;

int16_t toCoordinate(int32_t fixed) {
  return static_cast<int16_t>(std::clamp<int32_t>(fixed / kFlightScale, INT16_MIN, INT16_MAX));
}

}  // namespace

void CAppCard::launch(int32_t vx, int32_t vy, int32_t ax, int32_t ay, int32_t bounceMode) {
  flying_ = 1;
  flipping_ = 0;
  bounceMode_ = bounceMode;
  fixedX_ = x_ * kFlightScale;
  fixedY_ = y_ * kFlightScale;
  velocityX_ = vx;
  velocityY_ = vy;
  accelerationX_ = ax;
  accelerationY_ = ay;
  slideStart_ = game_->services().now();
}

bool CAppCard::stepFlight() {
  const uint32_t now = game_->services().now();
  // The step is capped at 1000 hundredths, so a stalled frame cannot throw the card far. Velocity
  // changes before position: vx 3, ax -1 and dt 2 give vx 1 and move x by 2 sixteenths.
  const auto dt = static_cast<int32_t>(std::min<uint32_t>(now - slideStart_, 1000));
  slideStart_ = now;
  velocityX_ += accelerationX_ * dt;
  velocityY_ += accelerationY_ * dt;
  fixedX_ += dt * velocityX_;
  fixedY_ += dt * velocityY_;
  if (bounceMode_ == 1) {
    if (accelerationY_ > 0) --accelerationY_;
    // Turned towards the middle, so a card that stays past the limit for a
    // second step does not turn away again.
    if (velocityX_ > kSwaySpeed) accelerationX_ = -std::abs(accelerationX_);
    if (velocityX_ < -kSwaySpeed) accelerationX_ = std::abs(accelerationX_);
  }
  x_ = toCoordinate(fixedX_);
  y_ = toCoordinate(fixedY_);
  atHome_ = 0;
  const CAppGameServices& s = game_->services();
  // The card counts as on screen while any part of it overlaps or touches the screen.
  const bool onScreen =
      x_ <= s.value(kValueScreenWidth) && y_ <= s.value(kValueScreenHeight) && x_ + width_ >= 0 && y_ + height_ >= 0;
  if (!onScreen) flying_ = 0;
  return onScreen;
}

int16_t CAppCard::serialise(SerialiseStream& stream) {
  // The walk reads or writes the same four bytes. The suit passes through a byte and is stored
  // back, narrowed, only once the walk succeeds.
  uint8_t suit = static_cast<uint8_t>(suit_);
  CAppFieldWalk walk(stream);
  walk.u8(id_).u8(suit).u8(rank_).u8(faceUp_);
  if (!walk.ok()) return game_->report("app_object_card", 528, walk);
  suit_ = suit;
  return 0;
}
