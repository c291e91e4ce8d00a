/*
 * Draws and runs the play screen's six-button toolbar: it holds the button order, the selected
 * button and its focus and pressed state, and turns those into invalidated rectangles that draw
 * later repaints. Every position and size is an entry looked up through the play services' value,
 * not a pixel count. Input calls (moveSelection, selectAt, pressButton, activateSelected) only
 * change the selection and invalidate the buttons concerned, and runCommand acts on the game or
 * opens a form. update runs each frame and invalidates the strip when undo or redo availability
 * flips, and the clock when a second passes.
 */
#include "app_game_toolbar.h"

#include <string>

#include "app_game.h"
#include "app_game_state.h"
#include "app_play_services.h"
#include "qz_datetime.h"
#include "qzf_font_manager.h"
#include "qzf_graphics.h"
#include "qzf_helpers.h"

namespace {

// Layout values of the toolbar.
enum : int {
  // Entry numbers passed to value(), not coordinates.
  kTimeWidth = 47,
  kTimeY = 52,
  kTimeX = 53,
  kFirstButtonX = 60,
  kBatteryWidth = 61,
  kBatteryHeight = 62,
  kBatteryY = 63,
  kBatteryX = 64,
  kToolbarY = 65,
  kToolbarX = 66,
  kToolbarHeight = 67,
  kToolbarWidth = 68,
  kButtonHeight = 69,
  kButtonWidth = 70,
  kButtonGap = 58,
  kStripX = 71,
  kStripHeight = 72,
  kStripWidth = 73,
  kTimeHeight = 209,
};
constexpr int kToolbarImage = 704;
constexpr int kClockFont = 535;
constexpr uint16_t kBatteryGreen = 0x07E0;
// The buttons' looks follow their normal picture.
constexpr int kSelectedLook = 1, kPressedLook = 2;

// A time too wide for the plaque loses its day-half marker ("9:00 AM" reads
// "9:00"), then characters from its end.
void fitTime(CQZFFontManager& fonts, char16_t* text, int width) {
  size_t length = std::char_traits<char16_t>::length(text);
  // Repeats until the text fits or is empty; each pass cuts at the last space left, or drops one
  // character when none remains.
  while (length > 0 && fonts.textWidth(text, kClockFont) > width) {
    const char16_t* space = nullptr;
    for (const char16_t* p = text; *p; ++p) {
      if (*p == u' ') space = p;
    }
    // For "9:00 AM" the space sits at index 4, so the text becomes "9:00"; a text with no space
    // loses its last character instead.
    length = space ? static_cast<size_t>(space - text) : length - 1;
    text[length] = 0;
  }
}

}  // namespace

CAppGameToolbar::CAppGameToolbar(CAppGame& game, CAppPlayServices& services, CQZFGraphics& graphics)
    : game_(game), services_(services), graphics_(graphics) {
  // Starts from the state's current availability, so the first update only invalidates on a real
  // change.
  undoAvailable_ = game_.state().undoSize() > 0;
  redoAvailable_ = game_.state().redoSize() > 0;
  arrangeButtons();
}

int CAppGameToolbar::value(int entry) const { return services_.value(entry); }

void CAppGameToolbar::arrangeButtons() {
  // A set option puts undo first; otherwise the same six run in reverse.
  if (game_.option(kOptionToolbarOrder)) buttons_ = {kUndo, kRedo, kRestart, kNewDeal, kHint, kInstructions};
  else buttons_ = {kInstructions, kHint, kNewDeal, kRestart, kRedo, kUndo};
  invalidateAll();
}

void CAppGameToolbar::invalidateButton(int index) {
  // Button i starts at the first button's x plus i steps of width and gap, and sits at the top of
  // the strip.
  graphics_.grid().invalidateRect(value(kFirstButtonX) + index * (value(kButtonWidth) + value(kButtonGap)), 0,
                                  value(kButtonWidth), value(kButtonHeight));
}

void CAppGameToolbar::invalidateAll() {
  graphics_.grid().invalidateRect(value(kStripX), 0, value(kStripWidth), value(kStripHeight));
}

void CAppGameToolbar::setFocused(bool focused) {
  focused_ = focused;
  invalidateButton(selected_);
}

void CAppGameToolbar::moveSelection(bool forward) {
  invalidateButton(selected_);
  // Wraps both ways: backward from 0 gives (0 + 5) % 6 = 5, forward from 5 gives 0.
  selected_ = forward ? (selected_ + 1) % kButtons : (selected_ + kButtons - 1) % kButtons;
  invalidateButton(selected_);
}

bool CAppGameToolbar::selectAt(int x, int y) {
  const int first = value(kFirstButtonX), step = value(kButtonWidth) + value(kButtonGap);
  // With first 10 and step 30, x 45 gives (45 - 10) / 30 = 1, the second button; a gap counts as
  // the button to its left, and x equal to first is a miss.
  if (x <= first || x >= first + kButtons * step || y < 0 || y >= value(kButtonHeight)) return false;
  invalidateButton(selected_);
  selected_ = (x - first) / step;
  invalidateButton(selected_);
  return true;
}

void CAppGameToolbar::pressButton(int n) {
  // n is 1-based; anything outside 1-6 is ignored and nothing is invalidated.
  if (n < 1 || n > kButtons) return;
  invalidateButton(selected_);
  pressed_ = true;
  selected_ = n - 1;
  invalidateButton(selected_);
  runCommand(selected_);
}

void CAppGameToolbar::setPressed(bool pressed) {
  pressed_ = pressed;
  invalidateButton(selected_);
}

void CAppGameToolbar::activateSelected() {
  invalidateButton(selected_);
  runCommand(selected_);
}

// Undo, redo and the hint do nothing on a finished game (unless the player
// keeps playing); the others open their forms.
void CAppGameToolbar::runCommand(int index) {
  const uint16_t image = buttons_[static_cast<size_t>(index)];
  const bool over = game_.isFinished() && !game_.keepsPlaying();
  switch (image) {
    case kUndo:
    case kRedo:
      if (over) return;
      // Ends the deal animation and clears the drop and playable marks before the state changes,
      // then settles the game on the restored state.
      game_.finishDealAnimation();
      game_.markDropTargets(false);
      game_.clearPlayableMarks();
      if (image == kUndo) game_.state().undo();
      else game_.state().redo();
      game_.requestSettle();
      game_.settle();
      return;
    case kHint:
      if (!over) game_.showHint();
      return;
    case kRestart: services_.openForm(kRestartAlert, 0); return;
    case kNewDeal: services_.openForm(kNewDealAlert, 0); return;
    case kInstructions: services_.openForm(kFormInstructions, game_.type()); return;
    default: return;
  }
}

void CAppGameToolbar::update(uint32_t secondsInterval) {
  const bool undo = game_.state().undoSize() > 0, redo = game_.state().redoSize() > 0;
  if (undo != undoAvailable_ || redo != redoAvailable_) {
    undoAvailable_ = undo;
    redoAvailable_ = redo;
    invalidateAll();
  }
  if (secondsInterval != 0) {
    graphics_.grid().invalidateRect(value(kTimeX), value(kTimeY), value(kTimeWidth), value(kTimeHeight));
  }
}

void CAppGameToolbar::draw(CQZFFontManager* fonts) {
  const int x = value(kToolbarX), y = value(kToolbarY);
  if (graphics_.isRectDirty(x, y, value(kToolbarWidth), value(kToolbarHeight))) {
    graphics_.drawBlob(kToolbarImage, x, y, 0, CQZFGraphics::kOpaque);
    const int step = value(kButtonWidth) + value(kButtonGap);
    for (int i = 0; i < kButtons; ++i) {
      // Pressed outranks focused: the selected button shows picture + 2 when pressed, + 1 when
      // only focused, and every other button shows its normal picture.
      const int look = i == selected_ && pressed_ ? kPressedLook : i == selected_ && focused_ ? kSelectedLook : 0;
      graphics_.drawBlob(buttons_[static_cast<size_t>(i)] + look, value(kFirstButtonX) + i * step, y + 1, 0, CQZFGraphics::kOpaque);
    }
    uint16_t level = 0, percent = 0;
    QZFGetBatteryStatus(&level, &percent);
    // The gauge scales the battery percent to the gauge width: 50 percent of a width of 40 fills
    // 20.
    const auto width = static_cast<uint8_t>(percent * value(kBatteryWidth) / 100);
    graphics_.fillRect(x + value(kBatteryX), y + value(kBatteryY), width, value(kBatteryHeight), 0, CQZFGraphics::kOpaque,
                       kBatteryGreen);
  }
  // A null font manager skips the clock, so the toolbar can be drawn without text.
  if (fonts && graphics_.isRectDirty(value(kTimeX), value(kTimeY), value(kTimeWidth), value(kTimeHeight))) {
    QZDateTime now{};
    QZGetDateTime(&now);
    char16_t text[10] = {};
    // A negative result from the formatter leaves the old clock in place; the buffer holds at most
    // 10 characters.
    if (QZFormatTime(&now, text, 10, false) >= 0) {
      fitTime(*fonts, text, value(kTimeWidth));
      fonts->drawText(text, value(kTimeX), value(kTimeY), value(kTimeWidth), 1, kClockFont, CQZFGraphics::kOpaque);
    }
  }
}
