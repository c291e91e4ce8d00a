/*
 * Shared base of the menu kinds. Loading finds the application and caches its graphics, resources,
 * fonts and metrics. A fade level runs from 0 (fully drawn) to kInvisible, and every change of
 * look marks the menu's rectangle in the dirty grid. Chosen items reach the owning form as events,
 * and the owning handler is looked up on demand.
 */
#include "qzf_menu.h"

#include <algorithm>

#include "qzf_application.h"
#include "qzf_form.h"
#include "qzf_graphics.h"
#include "qzf_menu_handler.h"
#include "qzf_metrics.h"

namespace {

// Frame deltas above this (in hundredths) count as this: a long pause ends
// a fade, it does not jump past it.
constexpr uint32_t kLongestFrame = 10;

}  // namespace

CQZFMenu::CQZFMenu(CQZFObject* owner) : CQZFObject(owner) { setKind(kKind, this); }

// Marks the area the menu covered, so whatever lay beneath it is redrawn.
CQZFMenu::~CQZFMenu() { invalidate(); }

// Without an application owner nothing is cached, and every graphics-based helper below then
// answers 0 or does nothing.
int16_t CQZFMenu::loadAt(uint16_t id, const QZFMenuDescription&, int, int, uint8_t) {
  auto* app = findOwner<CQZFApplication>();
  if (!app) return QZ_ERR_BAD_STATE;
  id_ = id;
  graphics_ = app->getGraphics();
  resources_ = app->getResourceManager();
  fonts_ = app->getFontManager();
  metrics_ = app->getMetrics();
  return 0;
}

void CQZFMenu::show(bool shown) {
  shown_ = shown;
  // Without fading, the level jumps straight to its target; with fading, update moves it there
  // step by step.
  if (!fading_) level_ = shown ? 0 : kInvisible;
  invalidate();
}

void CQZFMenu::update() {
  const int16_t target = shown_ ? 0 : kInvisible;
  int16_t next = target;
  if (fading_) {
    // The step scales with the frame interval that metrics reports, e.g. an interval of 3 moves
    // the level 3 * kFadeSpeed toward its target, clamped at 0 or kInvisible; without metrics the
    // interval counts as 1.
    const int step = kFadeSpeed * static_cast<int>(metrics_ ? metrics_->getFrameInterval(1, kLongestFrame) : 1);
    next = static_cast<int16_t>(shown_ ? std::max(0, level_ - step) : std::min<int>(kInvisible, level_ + step));
  }
  if (next != level_) {
    level_ = next;
    invalidate();
  }
  // Runs every frame, whether or not the level moved.
  onFadeStep();
}

void CQZFMenu::invalidate() const {
  if (graphics_) graphics_->invalidateRectangle(rect_);
}

bool CQZFMenu::isDirty() const { return graphics_ && graphics_->isRectangleDirty(rect_); }

CQZFMenuHandler* CQZFMenu::handler() const { return findOwner<CQZFMenuHandler>(); }

void CQZFMenu::sendChosen(uint16_t itemId) {
  if (auto* form = findOwner<CQZFForm>()) form->onMenuEvent({id_, kQZFMenuItemChosen, itemId});
}

int CQZFMenu::screenWidth() const { return graphics_ ? graphics_->getScreenWidth() : 0; }
int CQZFMenu::screenHeight() const { return graphics_ ? graphics_->getScreenHeight() : 0; }
// QZ_NO_ID means no image, which gives a size of 0.
int CQZFMenu::blobWidth(uint16_t id) const { return graphics_ && id != QZ_NO_ID ? graphics_->getBlobWidth(id) : 0; }
int CQZFMenu::blobHeight(uint16_t id) const { return graphics_ && id != QZ_NO_ID ? graphics_->getBlobHeight(id) : 0; }
