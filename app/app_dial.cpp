/*
 * Runs the title screen's dial of twelve game items and its two arrow buttons. The control gives
 * each item a slot, and the item turns that slot into a target on the title curve. animate() then
 * slides the item's position from its old target to the new one as time passes. update() runs each
 * frame: it animates the moving items, and once all of them rest it chains the next step of a
 * multi-step turn or of the intro. Items invalidate their old and new areas around every change,
 * so draw() repaints only dirty rectangles.
 */
#include "app_dial.h"

#include <new>
#include <span>

#include "app_application.h"
#include "app_title_curve.h"
#include "app_value_tables.h"
#include "qzf_audio.h"
#include "qzf_graphics.h"
#include "qzf_metrics.h"

namespace {

// Front and side images of game types 1-12; the pressed look is the next id.
struct ItemImages {
  uint16_t front, side;
};
constexpr ItemImages kImages[CAppDialItem::kSlots] = {{716, 718}, {712, 714}, {744, 746}, {748, 750},
                                                      {732, 734}, {728, 730}, {740, 742}, {752, 754},
                                                      {736, 738}, {756, 758}, {720, 722}, {724, 726}};
constexpr uint16_t kShadow = 1230;
constexpr int kShadowLevel = 170;
// Curve positions run from kPathStart to kPathEnd: slots 3 and 4 sit at the start and slots 8 and
// 9 at the end.
constexpr uint8_t kPathStart = 0;
constexpr uint8_t kPathEnd = 100;
// These shorter durations replace kDuration during a multi-step turn or the intro, and update()
// restores kDuration afterwards.
constexpr uint8_t kMultiStepDuration = 25;
constexpr uint8_t kIntroDuration = 20;
constexpr uint8_t kIntroSteps = 12;
constexpr uint16_t kForwardImage = 710;
constexpr uint16_t kBackImage = 708;

CQZFGraphics* graphicsOf(const CAppApplication* app) { return app ? app->getGraphics() : nullptr; }

// Points on an edge do not count: with x 10 and w 20, only x from 11 to 29 hits.
bool strictlyInside(const QZRect& r, int x, int y) { return x > r.x && y > r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

// --- CAppDialItem -----------------------------------------------------------------

CAppDialItem::CAppDialItem(CAppDialControl* dial) : CQZFObject(dial), dial_(dial) {}

// Types past 12 wrap by modulo, so type 13 would use the images of type 1.
void CAppDialItem::init(int32_t gameType) {
  gameType_ = gameType;
  const ItemImages& images = kImages[(gameType - 1) % kSlots];
  frontImage_ = images.front;
  sideImage_ = images.side;
}

// The side picture follows the moving position, but the front picture sits at the target's point,
// because it is drawn only once the item rests in slot 0. Without an application only position_ is
// stored.
void CAppDialItem::moveTo(uint8_t position) {
  position_ = position;
  const CAppApplication* app = dial_->application();
  if (!app) return;
  const CAppTitleCurve& curve = app->getTitleCurve();
  sideX_ = curve.point(position).xB;
  sideY_ = curve.point(position).yB;
  frontX_ = curve.point(targetPosition_).xA;
  frontY_ = curve.point(targetPosition_).yA;
}

// Slots 5-7 hide the item and keep its old target, so its next move starts from where it was
// hidden. For any other slot the old target becomes the start of a new move. Animated moves draw
// their first frame at once; the others jump straight to the target.
void CAppDialItem::place(int slot, bool animate) {
  arrivalSound_ = false;
  slot_ = static_cast<uint8_t>(slot);
  if (slot >= 5 && slot <= 7) {
    visible_ = moving_ = false;
    return;
  }
  const CAppApplication* app = dial_->application();
  visible_ = moving_ = true;
  startPosition_ = targetPosition_;
  switch (slot) {
    case 0:
      targetPosition_ = kFront;
      arrivalSound_ = true;
      break;
    case 1: targetPosition_ = static_cast<uint8_t>(AppCurrentValue(app, kAppValueDialSlot1)); break;
    case 2: targetPosition_ = static_cast<uint8_t>(AppCurrentValue(app, kAppValueDialSlot2)); break;
    case 3:
    case 4: targetPosition_ = kPathStart; break;
    case 8:
    case 9: targetPosition_ = kPathEnd; break;
    case 10: targetPosition_ = static_cast<uint8_t>(AppCurrentValue(app, kAppValueDialSlot10)); break;
    default: targetPosition_ = static_cast<uint8_t>(AppCurrentValue(app, kAppValueDialSlot11)); break;
  }
  // Values read for slots 1, 2, 10 and 11 are capped at the path end, so 130 becomes 100.
  if (targetPosition_ > kPathEnd) targetPosition_ = kPathEnd;
  startTime_ = CQZFMetrics::getTime();
  if (animate) {
    // A zero-length move may already have cleared moving_ inside animate(). Setting it again keeps
    // isTurning() true until the next frame ends the move.
    this->animate();
    moving_ = true;
    return;
  }
  moving_ = false;
  moveTo(targetPosition_);
}

void CAppDialItem::step(int count, bool forward) {
  for (int i = 0; i < count; ++i) {
    int slot = slot_ + (forward ? 1 : -1);
    if (slot == kSlots) slot = 0;
    if (slot < 0) slot = kSlots - 1;
    // Entering slot 9 forwards or slot 3 backwards first sets the target to the end that slot
    // uses. The move into it therefore starts and ends at the same point instead of sliding.
    if (forward && slot == 9) targetPosition_ = kPathEnd;
    if (!forward && slot == 3) targetPosition_ = kPathStart;
    const uint8_t from = targetPosition_;
    place(slot, true);
    // The jump between the path's two ends is not shown.
    if ((from == kPathEnd && targetPosition_ == kPathStart) || (from == kPathStart && targetPosition_ == kPathEnd)) {
      visible_ = false;
    }
  }
}

// Progress is the elapsed time as a percentage of duration_, capped at 100; a zero duration counts
// as finished. Example: start 50, target 100, duration 50 and 25 elapsed give progress 50 and
// travel -50, so the position is 50 + 25 = 75.
void CAppDialItem::animate() {
  const uint32_t elapsed = CQZFMetrics::getTime() - startTime_;
  uint32_t progress = duration_ ? elapsed * 100 / duration_ : 100;
  if (progress >= 100) {
    progress = 100;
    moving_ = false;
  }
  const int travel = static_cast<int>(startPosition_) - targetPosition_;
  moveTo(static_cast<uint8_t>(startPosition_ - travel * static_cast<int>(progress) / 100));
  if (arrivalSound_ && position_ == kFront) {
    arrivalSound_ = false;
    const CAppApplication* app = dial_->application();
    if (CQZFAudioManager* audio = app ? app->getAudioManager() : nullptr) {
      // A sound that cannot play is left out: play goes on in silence.
      static_cast<void>(audio->playSound(CAppDialControl::kArrivalSound, 8, 0, 256, 30));
    }
  }
  // A move that ended away from the ends of the path shows the item again.
  if (!moving_ && slot_ != 5 && slot_ != 6 && slot_ != 7) visible_ = true;
}

// A moving item is always drawn from the side, even in slot 0.
bool CAppDialItem::showsFront() const { return slot_ == 0 && !moving_; }

QZRect CAppDialItem::rect() const {
  const CAppApplication* app = dial_->application();
  if (showsFront()) {
    return QZRect{frontX_, frontY_, static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveWidthA)),
                  static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveHeightA))};
  }
  return QZRect{sideX_, sideY_, static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveWidthB)),
                static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveHeightB))};
}

void CAppDialItem::invalidate() const {
  CQZFGraphics* g = graphicsOf(dial_->application());
  if (!g) return;
  const QZRect r = rect();
  if (showsFront()) g->invalidateRectangle(r);
  else g->invalidateRect(r.x - 2, r.y - 2, r.w + 4, r.h + 4);
}

bool CAppDialItem::isDirty() const {
  const CQZFGraphics* g = graphicsOf(dial_->application());
  return g && g->isRectangleDirty(rect());
}

// Only visible items with a dirty area are drawn. While the intro runs even the slot 0 item is
// drawn from the side, with the shadow under it, and a pressed item uses the next image id.
void CAppDialItem::draw() const {
  const CAppApplication* app = dial_->application();
  CQZFGraphics* g = graphicsOf(app);
  if (!g || !visible_ || !isDirty()) return;
  const int pressed = pressed_ ? 1 : 0;
  if (showsFront() && !dial_->isIntroRunning()) {
    g->drawBlob(frontImage_ + pressed, frontX_, frontY_, 0, CQZFGraphics::kOpaque);
    return;
  }
  g->drawBlob(kShadow, sideX_ - AppCurrentValue(app, kAppValueDialShadowX),
              sideY_ - AppCurrentValue(app, kAppValueDialShadowY), 0, kShadowLevel);
  g->drawBlob(sideImage_ + pressed, sideX_, sideY_, 0, CQZFGraphics::kOpaque);
}

bool CAppDialItem::hitTest(int x, int y) const {
  if (!visible_) return false;
  // The slot alone decides which picture is tested.
  const CAppApplication* app = dial_->application();
  // Unlike rect(), an item in slot 0 that is still moving is tested at the front picture's place
  // and size.
  const QZRect r = slot_ == 0
                       ? QZRect{frontX_, frontY_, static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveWidthA)),
                                static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveHeightA))}
                       : QZRect{sideX_, sideY_, static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveWidthB)),
                                static_cast<int16_t>(AppCurrentValue(app, kAppValueCurveHeightB))};
  return strictlyInside(r, x, y);
}

void CAppDialItem::setPressed(bool pressed) {
  pressed_ = pressed;
  invalidate();
}

// --- CAppDialControl --------------------------------------------------------------

CAppDialControl::CAppDialControl(CQZFObject* owner) : CQZFObject(owner) { setKind(kKind, this); }
CAppDialControl::~CAppDialControl() = default;

// Returns 0 or the reported error code. If allocation fails partway, the items already made
// remain.
int16_t CAppDialControl::init(int32_t gameType) {
  app_ = findOwner<CAppApplication>();
  if (!app_) return CQZFApplication::report(this, "app_dial", __LINE__, QZ_ERR_BAD_STATE);
  const int32_t chosen = gameType >= 1 && gameType <= CAppDialItem::kSlots ? gameType : 1;
  for (int i = 0; i < CAppDialItem::kSlots; ++i) {
    items_[static_cast<size_t>(i)].reset(new (std::nothrow) CAppDialItem(this));
    CAppDialItem* item = items_[static_cast<size_t>(i)].get();
    if (!item) return CQZFApplication::report(this, "app_dial", __LINE__, QZ_ERR_NO_MEMORY);
    item->init(i + 1);
    // Puts the chosen type in slot 0 and the rest around it; the second modulo brings negative
    // differences into range. With chosen 3, type 1 gives (1-3)%12 = -2, then (-2+12)%12 = 10;
    // type 4 gets slot 1.
    item->place(((i + 1 - chosen) % CAppDialItem::kSlots + CAppDialItem::kSlots) % CAppDialItem::kSlots, false);
  }
  return 0;
}

bool CAppDialControl::isTurning() const {
  for (const auto& item : items_) {
    if (item && item->isMoving()) return true;
  }
  return false;
}

void CAppDialControl::stepAll(bool forward) {
  for (const auto& item : items_) {
    item->invalidate();
    item->step(1, forward);
  }
}

void CAppDialControl::setDurations(uint8_t hundredths) {
  for (const auto& item : items_) item->setDuration(hundredths);
}

// Only the first step is taken here. For a longer turn the durations shrink and update() takes the
// remaining steps.
bool CAppDialControl::turn(int steps, bool forward) {
  if (intro_ || isTurning() || !app_) return false;
  if (CQZFAudioManager* audio = app_->getAudioManager()) {
    // A sound that cannot play is left out: play goes on in silence.
    static_cast<void>(audio->playSound(kTurnSound, 8, forward ? -2 : 2, 256, 30));
  }
  stepAll(forward);
  if (steps > 1) {
    setDurations(kMultiStepDuration);
    multiTotal_ = static_cast<uint8_t>(steps);
    multiForward_ = forward;
  }
  return true;
}

int32_t CAppDialControl::getChosenType() const {
  for (const auto& item : items_) {
    if (item && item->getSlot() == 0) return item->getGameType();
  }
  return 1;
}

// Invalidating before and after each frame repaints both the old and the new area of every item.
void CAppDialControl::animateAll() {
  for (const auto& item : items_) {
    item->invalidate();
    item->animate();
    item->invalidate();
  }
}

// A multi-step turn takes its next step once every item has come to rest;
// the intro likewise, twelve steps back.
void CAppDialControl::update() {
  if (!app_) return;
  if (isTurning()) {
    animateAll();
    // turn(2, ...) takes step one itself. When all items rest multiCount_ becomes 1 and the second
    // step starts; when they rest again it becomes 2, which ends the turn and restores kDuration.
    if (!isTurning() && multiTotal_ > 0) {
      ++multiCount_;
      if (multiCount_ < multiTotal_) {
        stepAll(multiForward_);
      } else {
        multiCount_ = multiTotal_ = 0;
        setDurations(CAppDialItem::kDuration);
      }
    }
    app_->resetStartFrames();
  } else if (intro_) {
    animateAll();
    ++introSteps_;
    if (introSteps_ <= kIntroSteps) {
      stepAll(false);
    } else {
      intro_ = false;
      setDurations(CAppDialItem::kDuration);
    }
    app_->resetStartFrames();
  }
}

void CAppDialControl::startIntro() {
  intro_ = true;
  // startIntro() takes step 1 and update() takes steps 2 to 12. The intro ends when the count
  // reaches 13, after twelve steps in all.
  introSteps_ = 1;
  setDurations(kIntroDuration);
  stepAll(false);
}

bool CAppDialControl::hitItem(int x, int y) const {
  if (intro_) return false;
  for (const auto& item : items_) {
    if (item->hitTest(x, y)) return true;
  }
  return false;
}

void CAppDialControl::pressAt(int x, int y) {
  pressed_ = true;
  for (const auto& item : items_) {
    if (item->hitTest(x, y)) item->setPressed(true);
  }
}

bool CAppDialControl::isPressedItemAt(int x, int y) const {
  for (const auto& item : items_) {
    if (item->isPressed() && item->hitTest(x, y)) return true;
  }
  return false;
}

void CAppDialControl::releaseAll() {
  pressed_ = false;
  for (const auto& item : items_) item->setPressed(false);
}

void CAppDialControl::tap(int x, int y) {
  if (intro_ || !app_) return;
  if (x == 0 && y == 0) {
    app_->startChosenGame();
    return;
  }
  for (const auto& item : items_) {
    if (!item->hitTest(x, y)) continue;
    item->setPressed(false);
    // A backward step lowers an item's slot by one, so slot 1 reaches 0 in one backward step and
    // slot 2 in two. Slot 11 reaches 0 in one forward step and slot 10 in two. Other slots only
    // use up the tap.
    switch (item->getSlot()) {
      case 0: app_->startChosenGame(); break;
      // A dial still turning takes no new turn: the tap is simply spent.
      case 1: static_cast<void>(turn(1, false)); break;
      case 2: static_cast<void>(turn(2, false)); break;
      case 11: static_cast<void>(turn(1, true)); break;
      case 10: static_cast<void>(turn(2, true)); break;
      default: break;
    }
    return;
  }
}

void CAppDialControl::invalidate() const {
  for (const auto& item : items_) {
    if (item) item->invalidate();
  }
}

void CAppDialControl::draw() const {
  for (const auto& item : items_) {
    if (item) item->draw();
  }
}

// --- CAppDialButton ---------------------------------------------------------------

void CAppDialButton::init(bool forward) {
  forward_ = forward;
  const CAppApplication* app = findOwner<CAppApplication>();
  const auto v = [&](AppValue index) { return static_cast<int16_t>(AppCurrentValue(app, index)); };
  rect_ = forward ? QZRect{v(kAppValueForwardButtonX), v(kAppValueForwardButtonY), v(kAppValueForwardButtonWidth),
                           v(kAppValueForwardButtonHeight)}
                  : QZRect{v(kAppValueBackButtonX), v(kAppValueBackButtonY), v(kAppValueBackButtonWidth),
                           v(kAppValueBackButtonHeight)};
  image_ = forward ? kForwardImage : kBackImage;
}

// The guard stops repeated presses from moving image_ past the pressed picture. The area is
// invalidated first so the new look gets drawn.
void CAppDialButton::press() {
  if (pressed_) return;
  invalidate();
  pressed_ = true;
  ++image_;
}

void CAppDialButton::release() {
  if (!pressed_) return;
  invalidate();
  pressed_ = false;
  --image_;
}

bool CAppDialButton::hitTest(int x, int y) const { return strictlyInside(rect_, x, y); }

void CAppDialButton::invalidate() const {
  if (CQZFGraphics* g = graphicsOf(findOwner<CAppApplication>())) g->invalidateRectangle(rect_);
}

void CAppDialButton::draw() const {
  CQZFGraphics* g = graphicsOf(findOwner<CAppApplication>());
  if (g && g->isRectangleDirty(rect_)) g->drawBlob(image_, rect_.x, rect_.y, 0, CQZFGraphics::kOpaque);
}
