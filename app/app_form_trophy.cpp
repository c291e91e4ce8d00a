/*
 * Shows the trophy cabinet. open takes the profile settings and paints the cabinet's plane in the
 * player's theme colours; the opened event loads the picture sets and builds one CAppTrophy per
 * slot at positions taken from the value table, and the removed event frees the plane and the sets
 * that loaded. Keys and pen work out the next Cursor through move and pen, and select hands the
 * highlight from the old trophy to the new one. The label texts last shown are kept in texts_, so
 * showTexts rewrites gadgets only when something changed.
 */
#include "app_form_trophy.h"

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_ids.h"
#include "app_form_user.h"
#include "app_settings.h"
#include "app_value_tables.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_graphics.h"

namespace {

// The trophies' pictures by group (large, then small) and the form's own (the empty slot).
constexpr int kSets[] = {81, 82, 83, 84, 86, 87, 88, 89, 103};
// The same wash level is used for the gradient and the flat fill.
constexpr int kTrophyWashLevel = 100;

}  // namespace

using namespace AppTrophyCabinet;

CAppTrophyForm::CAppTrophyForm() { setName(kAppTagTrophyCabinet); }

CAppTrophyForm::~CAppTrophyForm() = default;

int16_t CAppTrophyForm::fail(int line, int16_t code) {
  return CQZFApplication::report(this, "app_form_trophy", line, code);
}

int16_t CAppTrophyForm::open(uint16_t formId, uint32_t param) {
  app_ = findOwner<CAppApplication>();
  // Every dependency is checked before settings_ is taken, so later code can use settings_ and
  // app_ without null checks.
  if (!app_ || !app_->getFormHandler() || !app_->getUserForm()) return fail(__LINE__, QZ_ERR_BAD_STATE);
  settings_ = &app_->getUserForm()->settings();
  if (const int16_t r = CQZFForm::open(formId, param); r < 0) return fail(__LINE__, r);
  // The theme colour and the painted plane both need the form built by the base open.
  AppFormLook::applyThemeColour(*this, *app_);
  paintBackground();
  return 0;
}

// Falls back to the default scheme when there are no settings or the stored index is out of range;
// for example a stored value equal to kSchemes gives kDefaultScheme.
int CAppTrophyForm::themeIndex() const {
  const int theme = settings_ ? settings_->colourScheme : CAppColourSchemes::kDefaultScheme;
  return theme >= 0 && theme < CAppColourSchemes::kSchemes ? theme : CAppColourSchemes::kDefaultScheme;
}

// The cabinet's plane, washed in the colours of the player's theme unless
// the player chose no wash.
void CAppTrophyForm::paintBackground() {
  CQZFGraphics* g = getGraphics();
  if (!g) return;
  // A loaded plane is released first so each paint starts from a fresh copy rather than washing
  // over the last wash.
  if (g->isPlaneLoaded(kPlane)) g->releasePlane(kPlane);
  // When the load fails or the player chose no wash, the plane stays as loaded and nothing is
  // drawn on it.
  if (g->loadPlane(kPlane, 0) < 0 || settings_->backgroundScheme == kAppNoScheme) return;
  // Drawing goes to the plane from here until drawToScreen below.
  if (g->drawToPlane(kPlane) < 0) return;
  const CAppColourSchemes::Scheme& theme = app_->colourSchemes().scheme(themeIndex());
  const uint16_t top = CQZFGraphics::makeColour(theme.top[0], theme.top[1], theme.top[2]);
  const auto values = app_->getCurrentValueTable();
  // Width and height come from the current value table, so the wash covers the whole plane.
  const int w = values[kAppValueScreenWidth], h = values[kAppValueScreenHeight];
  if (settings_->backgroundGradient) {
    g->fillGradient(0, 0, w, h, 0, kTrophyWashLevel, top,
                    CQZFGraphics::makeColour(theme.bottom[0], theme.bottom[1], theme.bottom[2]));
  } else {
    g->fillRect(0, 0, w, h, 0, kTrophyWashLevel, top);
  }
  g->flush();
  g->drawToScreen();
}

Handled CAppTrophyForm::onEvent(const QZFFormEvent& event) {
  if (event.type == kQZFFormOpened) build();
  // The labels come back with the texts they had when the form was saved.
  if (event.type == kQZFFormRestored) clearTexts();
  if (event.type == kQZFFormRemoved) release();
  return Handled::kDone;
}

void CAppTrophyForm::build() {
  CQZFGraphics* g = getGraphics();
  if (!app_ || !g) return;
  // Bit i of loadedSets_ marks kSets[i] as loaded; if the set at index 2 fails, bit 2 (value 4)
  // stays clear and release skips it.
  for (size_t i = 0; i < std::size(kSets); ++i) {
    if (g->loadBlobSet(kSets[i], 0) >= 0) loadedSets_ |= 1u << i;
  }
  // Clearing here also resets texts_, so the cache matches the empty gadgets.
  clearTexts();
  const auto values = app_->getCurrentValueTable();
  for (int a = 0; a < kTrophies; ++a) {
    // make_unique replaces any trophy left from an earlier opening.
    trophies_[a] = std::make_unique<CAppTrophy>(this);
    const Slot slot = slotOf(values, a);
    // A trophy that finds no application reports it itself.
    static_cast<void>(trophies_[a]->init(static_cast<uint8_t>(a), slot.x, slot.y));
  }
}

void CAppTrophyForm::release() {
  CQZFGraphics* g = getGraphics();
  if (!g) return;
  // The plane is released whatever its state, the sets only by their bits; the mask is cleared so
  // a second release frees nothing.
  g->releasePlane(kPlane);
  for (size_t i = 0; i < std::size(kSets); ++i) {
    if (loadedSets_ & (1u << i)) g->releaseBlobSet(kSets[i]);
  }
  loadedSets_ = 0;
}

void CAppTrophyForm::clearTexts() {
  for (uint16_t id : {kUpperText, kLowerText, kNameText}) setGadgetText(id, u"");
  texts_ = {};
}

void CAppTrophyForm::showTexts(const Texts& texts) {
  // When label, label string and name string all match what is shown, no gadget is touched.
  if (texts.label == texts_.label && texts.labelString == texts_.labelString && texts.nameString == texts_.nameString) {
    return;
  }
  clearTexts();
  // kNoText leaves the label empty and a name string of 0 leaves the name empty, since clearTexts
  // already emptied them.
  if (texts.label != kNoText) setGadgetValue(texts.label, texts.labelString);
  if (texts.nameString != 0) setGadgetValue(kNameText, texts.nameString);
  texts_ = texts;
}

Handled CAppTrophyForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  // The select sound plays on every gadget event, including those passed on.
  if (app_) app_->playSelectSound();
  if (event.type != kQZFEventButton || event.gadgetId != kClose) return Handled::kPassOn;
  // Invalidating before close makes the area under the cabinet redraw.
  invalidate();
  close();
  return Handled::kDone;
}

void CAppTrophyForm::select(const Cursor& next) {
  // The old trophy is deselected and the new one invalidated, so drawForeground paints the
  // highlight in its new place.
  if (trophies_[cursor_.index]) trophies_[cursor_.index]->deselect();
  cursor_ = next;
  if (trophies_[cursor_.index]) trophies_[cursor_.index]->invalidate();
}

Handled CAppTrophyForm::onKeyEvent(const QZFKeyEvent& key) {
  CQZFGadgetHandler* gadgets = getGadgetHandler();
  if (!key.keyDown || !gadgets) return Handled::kPassOn;
  Cursor next = cursor_;
  next.focus = gadgets->getFocusedId();
  // Key moves apply only while focus is on the shelf or the close button.
  if (next.focus != kShelf && next.focus != kClose) return Handled::kPassOn;
  if (!move(next, key.code)) return Handled::kPassOn;
  // Focus is moved only when move changed the focused gadget.
  if (next.focus != gadgets->getFocusedId()) gadgets->setFocus(next.focus);
  select(next);
  return Handled::kPassOn;
}

// Returns the first trophy whose hit test passes, or -1 when the point misses all of them.
int CAppTrophyForm::trophyAt(int x, int y) const {
  for (int a = 0; a < kTrophies; ++a) {
    if (trophies_[a] && trophies_[a]->hitTest(x, y)) return a;
  }
  return -1;
}

Handled CAppTrophyForm::onPenEvent(const QZFPenEvent& event) {
  if (!isActive()) return Handled::kPassOn;
  Cursor next = cursor_;
  // pen updates next and penPressed_ from the event and the trophy under it; select runs only when
  // it reports a change.
  if (pen(next, penPressed_, event.type, trophyAt(event.x, event.y))) select(next);
  return Handled::kPassOn;
}

Handled CAppTrophyForm::drawBackground() {
  // A background that cannot be copied leaves the area as it was for this frame.
  if (CQZFGraphics* g = getGraphics()) static_cast<void>(g->restoreBackgroundFromPlane(kPlane));
  return Handled::kDone;
}

Handled CAppTrophyForm::drawForeground() {
  for (const auto& trophy : trophies_) {
    if (trophy) trophy->draw();
  }
  // The highlight is drawn after all trophies so it lies on top, and only while the cursor is
  // shown.
  if (cursor_.shown && trophies_[cursor_.index]) trophies_[cursor_.index]->drawSelected();
  return Handled::kDone;
}
