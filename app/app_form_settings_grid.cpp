/*
 * Provides the shared behaviour of the chooser forms: a row-major grid of picture cells, the
 * chosen cell marked with a blue frame, and a keyboard cursor marked with a black one. Each
 * concrete form supplies the look, cell sizes, pictures, locks, and what loading and applying
 * mean. open binds the form to the application's user form, the opened event calls loadChoice, and
 * the removed event calls releasePictures. Input comes as pen taps, Return on the grid, gadget
 * events, and arrow keys handed to the form's onArrow; OK applies and closes, while Cancel only
 * closes. Only cells whose rectangles were invalidated are redrawn.
 */
#include "app_form_settings_grid.h"

#include <algorithm>

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_user.h"
#include "qzf_gadget.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_graphics.h"

namespace {

constexpr uint16_t kLockedTitle = 1626;
constexpr uint16_t kLockedText = 1627;
constexpr uint16_t kLockedButton = 1010;
constexpr int kCellGap = 10;
constexpr int kFrameThickness = 2;
// The pen must land strictly inside the cell and its frame.
constexpr int kHitGrow = 4;

}  // namespace

namespace AppChooserGrid {

// The step wraps within the index's row and skips cells the predicate rejects; e.g. index 7 with 3
// columns going forward tries 8, then 6, and returns 7 if both are skipped. With one column, no
// step is tried.
int stepInRow(int index, int columns, bool forward, const std::function<bool(int)>& skip) {
  const int rowStart = index - index % columns;
  int at = index % columns;
  for (int tries = 1; tries < columns; ++tries) {
    at = (at + (forward ? 1 : columns - 1)) % columns;
    if (!skip(rowStart + at)) return rowStart + at;
  }
  return index;
}

// Positions are relative to the grid: columns step by the width plus kCellGap and rows by the
// height plus the gap; cellRect adds the grid gadget's top.
QZRect cell(int x0, int w, int h, int columns, int i) {
  return {static_cast<int16_t>(x0 + (i % columns) * (w + kCellGap)),
          static_cast<int16_t>((i / columns) * (h + kCellGap)), static_cast<int16_t>(w), static_cast<int16_t>(h)};
}

}  // namespace AppChooserGrid

int16_t CAppChooserForm::fail(int line, int16_t code) {
  return CQZFApplication::report(this, "app_form_settings_grid", line, code);
}

int16_t CAppChooserForm::open(uint16_t formId, uint32_t param) {
  app_ = findOwner<CAppApplication>();
  CAppUserForm* user = app_ ? app_->getUserForm() : nullptr;
  if (!app_ || !app_->getFormHandler() || !user) return fail(__LINE__, QZ_ERR_BAD_STATE);
  profile_ = &user->profile();
  settings_ = &user->settings();
  if (const int16_t r = CQZFForm::open(formId, param); r < 0) return fail(__LINE__, r);
  AppFormLook::applyThemeColour(*this, *app_);
  return 0;
}

Handled CAppChooserForm::onEvent(const QZFFormEvent& event) {
  if (event.type == kQZFFormOpened) {
    if (!profile_) return Handled::kPassOn;
    if (const int16_t r = loadChoice(); r < 0) return handledStatus(fail(__LINE__, r));
    invalidateGrid();
    return Handled::kDone;
  }
  if (event.type == kQZFFormRemoved) releasePictures();
  return Handled::kPassOn;
}

int16_t CAppChooserForm::value(int index) const {
  const auto values = app_ ? app_->getCurrentValueTable() : std::span<const int16_t>();
  // A missing application, or an index outside the current value table, reads as 0.
  return index >= 0 && static_cast<size_t>(index) < values.size() ? values[index] : 0;
}

QZRect CAppChooserForm::cellRect(int i) const {
  QZRect r = AppChooserGrid::cell(firstX(), cellWidth(), cellHeight(), look().columns, i);
  const CQZFGadget* grid = getGadget(kGrid);
  r.y = static_cast<int16_t>(r.y + (grid ? grid->getRect().y : 0));
  return r;
}

// inset moves the top-left corner in and grow adds to the width and height; e.g. grown(i, 2, 0) is
// the picture spot, 2 units in, at full cell size.
QZRect CAppChooserForm::grown(int i, int inset, int grow) const {
  const QZRect r = cellRect(i);
  return {static_cast<int16_t>(r.x + inset), static_cast<int16_t>(r.y + inset), static_cast<int16_t>(r.w + grow),
          static_cast<int16_t>(r.h + grow)};
}

void CAppChooserForm::invalidateCell(int i) {
  if (i >= 0 && i < cellCount()) invalidateRect(grown(i, 0, look().dirtyGrow));
}

void CAppChooserForm::invalidateGrid() {
  for (int i = 0; i < cellCount(); ++i) invalidateCell(i);
}

void CAppChooserForm::choose(int i) {
  // Both the old and the new chosen cell are invalidated so the frame moves, and the chosen page
  // becomes the page being shown.
  invalidateCell(chosen_);
  invalidateCell(i);
  chosenPage_ = pageShown_;
  chosen_ = i;
  showChoice();
}

void CAppChooserForm::moveCursor(int i) {
  invalidateCell(cursor_);
  invalidateCell(i);
  cursor_ = i;
}

void CAppChooserForm::setCursorShown(bool shown) {
  cursorShown_ = shown;
  invalidateCell(cursor_);
}

void CAppChooserForm::setPage(int page) {
  pageShown_ = page;
  invalidateGrid();
}

void CAppChooserForm::focus(uint16_t id) {
  if (CQZFGadgetHandler* gadgets = getGadgetHandler()) gadgets->setFocus(id);
}

uint16_t CAppChooserForm::focusedId() const {
  const CQZFGadgetHandler* gadgets = getGadgetHandler();
  return gadgets ? gadgets->getFocusedId() : QZ_NO_ID;
}

void CAppChooserForm::showLockedMessage() {
  if (app_) app_->users().showUserAlert(kLockedTitle, kLockedText, kLockedButton);
}

void CAppChooserForm::tryChoose(int i) {
  // Empty cells ignore the choice silently; locked ones show the alert and keep the old choice.
  if (isEmpty(i)) return;
  if (isLocked(i)) {
    showLockedMessage();
    return;
  }
  choose(i);
  app_->playSelectSound();
}

Handled CAppChooserForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  if (!app_) return Handled::kPassOn;
  app_->playSelectSound();
  // The select sound has already played for every gadget event. OK applies before closing, and
  // Cancel closes with the settings untouched.
  if (event.type == kQZFEventButton && (event.gadgetId == kOk || event.gadgetId == kCancel)) {
    if (event.gadgetId == kOk) apply();
    invalidate();
    close();
    return Handled::kDone;
  }
  return onButton(event);
}

Handled CAppChooserForm::onKeyEvent(const QZFKeyEvent& key) {
  if (!key.keyDown || !app_) return Handled::kPassOn;
  const uint16_t focused = focusedId();
  // Return chooses the cursor cell only while the grid has focus; every other key goes to the
  // form's onArrow.
  if (key.code == kQZFKeyReturn && focused == kGrid) {
    tryChoose(cursor_);
    return Handled::kDone;
  }
  return onArrow(key.code, focused);
}

Handled CAppChooserForm::onPenEvent(const QZFPenEvent& pen) {
  // A tap counts only when a pen-down was seen before the pen-up; the down itself is passed on.
  if (pen.type == QZFPenType::kDown) {
    penPressed_ = true;
    return Handled::kPassOn;
  }
  if (pen.type != QZFPenType::kUp || !penPressed_) return Handled::kPassOn;
  penPressed_ = false;
  for (int i = 0; i < cellCount(); ++i) {
    const QZRect r = grown(i, 0, kHitGrow);
    // The test is strict on all four sides of the cell grown by kHitGrow, so a pen exactly on an
    // edge misses; empty cells are skipped.
    if (pen.x <= r.x || pen.x >= r.x + r.w || pen.y <= r.y || pen.y >= r.y + r.h || isEmpty(i)) continue;
    if (isLocked(i)) {
      showLockedMessage();
      return Handled::kPassOn;
    }
    choose(i);
    app_->playSelectSound();
    return Handled::kDone;
  }
  return Handled::kPassOn;
}

Handled CAppChooserForm::drawForeground() {
  const Look& l = look();
  const uint16_t chosenColour = CQZFGraphics::makeColour(25, 5, 220);
  const uint16_t cursorColour = CQZFGraphics::makeColour(0, 0, 0);
  CQZFGraphics* g = getGraphics();
  for (int i = 0; g && i < cellCount(); ++i) {
    // Only cells whose dirty rectangle was invalidated are repainted, in layers: the picture, then
    // the lock overlay, then the chosen frame, then the cursor frame on top.
    if (!isRectDirty(grown(i, 0, l.dirtyGrow))) continue;
    const QZRect picture = grown(i, 2, 0);
    drawPicture(i, picture);
    if (!isEmpty(i) && isLocked(i) && l.lockImage != 0) {
      const QZRect& origin = getGadgetRect();
      g->drawBlob(l.lockImage, origin.x + picture.x, origin.y + picture.y, 0, l.lockLevel);
    }
    // The chosen frame shows only on the page where the choice was made.
    if (i == chosen_ && chosenPage_ == pageShown_) {
      drawFrame(grown(i, l.chosenInset, l.chosenGrow), kFrameThickness, CQZFGraphics::kOpaque, chosenColour);
    }
    if (i == cursor_ && cursorShown_)
      drawFrame(grown(i, l.cursorInset, l.cursorGrow), kFrameThickness, CQZFGraphics::kOpaque, cursorColour);
  }
  return Handled::kPassOn;
}
