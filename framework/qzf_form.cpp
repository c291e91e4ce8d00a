/*
 * Runs one form: a window read from a form resource, with an optional frame, title bar and menu,
 * and gadgets kept by a gadget handler. open goes through prepareOpen, which fetches the
 * application, graphics and fonts, then build, which reads the description and creates the
 * gadgets, then computeLayout, calculateTitleSize and centre. The form, client, title and gadget
 * rectangles are kept in screen coordinates, and moveBy shifts all four together. Keys and pens
 * reach the menus first, then the form's own handlers, then the gadgets; saveState and
 * restoreState share one field walk, so both keep the same order.
 */
#include "qzf_form.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <span>
#include <vector>

#include "app_field_walk.h"
#include "qzf_application.h"
#include "qzf_font_manager.h"
#include "qzf_form_description.h"
#include "qzf_gadget_handler.h"
#include "qzf_graphics.h"
#include "qzf_menu_handler.h"
#include "qzf_resource.h"

namespace {

// v rounded up to a multiple of the unit; a unit below 1 (a missing image)
// leaves it as it is.
int roundUpTo(int v, int unit) { return unit > 0 ? (v + unit - 1) / unit * unit : v; }

// Shifts the rectangle and keeps its size; the new corner is cut to int16_t.
QZRect moved(const QZRect& r, int dx, int dy) {
  return {static_cast<int16_t>(r.x + dx), static_cast<int16_t>(r.y + dy), r.w, r.h};
}

// Right and bottom edges count as inside: a rectangle at x 10 of width 20 takes x 30.
bool insideInclusive(const QZRect& r, int x, int y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

}  // namespace

CQZFForm::CQZFForm() { setKind(kKind, this); }

// Marks the area the form covered for redrawing.
CQZFForm::~CQZFForm() { invalidate(); }

int16_t CQZFForm::fail(int line, int16_t code) { return CQZFApplication::report(this, "qzf_form", line, code); }

int16_t CQZFForm::prepareOpen(uint16_t formId, uint32_t param) {
  // A reopened form keeps its gadget handler but empties it, so build adds the gadgets afresh.
  if (gadgets_) {
    gadgets_->clear();
  } else {
    gadgets_.reset(new (std::nothrow) CQZFGadgetHandler(this));
    if (!gadgets_) return fail(135, QZ_ERR_NO_MEMORY);
  }
  // The application, graphics and fonts are fetched on every open; graphics and fonts may still be
  // null here, which open checks.
  app_ = findOwner<CQZFApplication>();
  if (!app_) return fail(144, QZ_ERR_BAD_STATE);
  graphics_ = app_->getGraphics();
  fonts_ = app_->getFontManager();
  formId_ = formId;
  openParam_ = param;
  return 0;
}

int16_t CQZFForm::open(uint16_t formId, uint32_t param) {
  if (const int16_t r = prepareOpen(formId, param); r != 0) return r;
  // A form is laid out on the screen and measured in fonts: no form opens
  // before the application has started them.
  if (!graphics_ || !fonts_) return fail(144, QZ_ERR_BAD_STATE);
  if (const int16_t r = build(*app_); r != 0) return r;
  // computeLayout places the framed client rectangle relative to the form's corner, so the corner
  // goes to 0 first and centre moves everything afterwards.
  formRect_.x = formRect_.y = 0;
  computeLayout();
  calculateTitleSize();
  // kQZFFormOpened goes out once the sizes are known but before the form is centred.
  send(kQZFFormOpened);
  centre();
  invalidate();
  // The menu handler is made here only when none exists, and it starts closed; later changes of
  // menuId_ are picked up by update.
  if (menuId_ != QZ_NO_ID && !menus_) makeMenus(false);
  return 0;
}

void CQZFForm::makeMenus(bool open) {
  if (menus_) {
    menus_->closeAndDeleteMenus();
    menus_.reset();
  }
  // The id is noted even when no handler results, so update does not retry the same id each frame.
  menusMadeFor_ = menuId_;
  if (menuId_ == QZ_NO_ID) return;
  menus_.reset(new (std::nothrow) CQZFMenuHandler(this));
  if (!menus_) return;
  // A failure is reported by the handler; the form goes on without its menu.
  static_cast<void>(menus_->openMenu(menuId_));
  if (open) menus_->toggleMenu();
}

// The resource stays locked only while the description is read; a description that does not read
// is reported like a missing resource.
int16_t CQZFForm::build(CQZFApplication& app) {
  QZResourceLock lock;
  const uint8_t* bytes = lock.lock(kQZFFormType, formId_);
  if (!bytes) return fail(142, QZ_ERR_NO_RESOURCE);
  const std::span<const int16_t> values = app.getCurrentValueTable();
  const QZFDescriptionContext context{values.data(), values.size(), CQZFResourceManager::getStringText};
  QZFFormDescription description;
  if (QZFReadFormDescription(bytes, lock.size(), context, &description) != 0) return fail(142, QZ_ERR_NO_RESOURCE);
  lock.unlock();
  takeHeader(description);
  for (const QZFGadgetDescription& d : description.gadgets) {
    std::unique_ptr<CQZFGadget> gadget = app.createObject<CQZFGadget>(QZFGadgetTag(d.kind));
    // A gadget whose init fails is left out of the form.
    if (gadget) static_cast<void>(gadgets_->addGadget(d, std::move(gadget)));
  }
  if (description.firstFocusId != QZ_NO_ID) gadgets_->setFocus(description.firstFocusId);
  gadgets_->layout();
  // With fitToGadgets_ the height becomes the bottom edge of the laid-out gadgets; the width stays
  // as described.
  if (fitToGadgets_) gadgetRect_.h = gadgetsBottom();
  return 0;
}

void CQZFForm::takeHeader(const QZFFormDescription& d) {
  std::copy(std::begin(d.frame), std::end(d.frame), frame_);
  frameLevel_ = d.frameLevel;
  std::copy(std::begin(d.titleBar), std::end(d.titleBar), titleBar_);
  titleBarLevel_ = d.titleBarLevel;
  titleFont_ = d.titleFont;
  titleTextLevel_ = d.titleTextLevel;
  title_.reset();
  // An empty title in the description means no title at all.
  if (!d.title.empty()) title_ = d.title;
  backgroundColour_ = d.background.colour;
  backgroundLevel_ = d.background.level;
  gadgetRect_ = {0, 0, d.gadgetWidth, d.gadgetHeight};
  fitToGadgets_ = d.fitToGadgets;
  // A description without a menu leaves an earlier menuId_ in place.
  if (d.menuId != QZ_NO_ID) menuId_ = d.menuId;
}

int16_t CQZFForm::reopen() {
  const int16_t r = open(formId_, openParam_);
  // kQZFFormRemoved is sent after the open whether or not it succeeded.
  send(kQZFFormRemoved);
  return r;
}

// --- Layout -------------------------------------------------------------------

int CQZFForm::blobWidth(uint16_t id) const { return graphics_ && id != QZ_NO_ID ? graphics_->getBlobWidth(id) : 0; }
// Missing graphics or ids measure 0, so layout still runs with zero-sized pieces.
int CQZFForm::blobHeight(uint16_t id) const { return graphics_ && id != QZ_NO_ID ? graphics_->getBlobHeight(id) : 0; }
int CQZFForm::screenWidth() const { return graphics_ ? graphics_->getScreenWidth() : 0; }
int CQZFForm::screenHeight() const { return graphics_ ? graphics_->getScreenHeight() : 0; }

void CQZFForm::computeLayout() {
  const int w = gadgetRect_.w, h = gadgetRect_.h;
  // The gadget area is first centred on the screen, and a frameless form takes its place from
  // there.
  gadgetRect_.x = static_cast<int16_t>((screenWidth() - w) / 2);
  gadgetRect_.y = static_cast<int16_t>((screenHeight() - h) / 2);
  if (!hasFrame()) {
    formRect_ = clientRect_ = gadgetRect_;
    if (title_) {
      const int t = blobHeight(titleFont_);
      // Without a frame, a title adds the title font's height above the gadgets.
      clientRect_.y = formRect_.y = static_cast<int16_t>(gadgetRect_.y - t);
      clientRect_.h = formRect_.h = static_cast<int16_t>(gadgetRect_.h + t);
    }
  } else {
    const int left = blobWidth(frame_[kQZFFrameTopLeft]), right = blobWidth(frame_[kQZFFrameTopRight]);
    const int top = blobHeight(frame_[kQZFFrameTopLeft]), bottom = blobHeight(frame_[kQZFFrameBottomRight]);
    // Client sizes round up to whole side and edge tiles: a height of 50 with right tiles 16 high
    // becomes 64.
    int clientH = roundUpTo(h, blobHeight(frame_[kQZFFrameRight]));
    const int cap = blobHeight(titleBar_[0]);
    // A title cap taller than the top corner adds the difference rounded to left tiles: a cap of
    // 20 over corners of 12, with left tiles of 16, adds 16.
    if (titleBar_[0] != QZ_NO_ID && cap > top) clientH += roundUpTo(cap - top, blobHeight(frame_[kQZFFrameLeft]));
    clientRect_.w = static_cast<int16_t>(roundUpTo(w, blobWidth(frame_[kQZFFrameTop])));
    clientRect_.h = static_cast<int16_t>(clientH);
    formRect_.w = static_cast<int16_t>(left + right + clientRect_.w);
    formRect_.h = static_cast<int16_t>(clientH + top + bottom);
    // The client x sits half the sum of both side widths in: sides of 8 and 12 put it 10 in.
    clientRect_.x = static_cast<int16_t>(formRect_.x + (left + right) / 2);
    clientRect_.y = static_cast<int16_t>(formRect_.y + top);
  }
  // The title gets the form's corner and no size; calculateTitleSize fills in the rest.
  titleRect_ = {formRect_.x, formRect_.y, 0, 0};
  gadgetRect_.x = static_cast<int16_t>(formRect_.x + (formRect_.w - w) / 2);
  gadgetRect_.y = static_cast<int16_t>(clientRect_.y + (clientRect_.h - h) / 2);
  // A zero move clamps the laid-out form onto the screen and invalidates it.
  moveBy(0, 0, true);
}

void CQZFForm::calculateTitleSize() {
  if (!title_ || !fonts_) return;
  const int textWidth = fonts_->textWidth(title_->c_str(), titleFont_);
  int w = textWidth;
  int h = fonts_->lineHeight(titleFont_);
  if (hasFrame()) h = std::max(h, blobHeight(frame_[kQZFFrameTopLeft]));
  if (titleBar_[0] != QZ_NO_ID) {
    // The left cap's width is the tiling unit of the width.
    const int unit = std::max(1, blobWidth(titleBar_[0]));
    // The text width rounds up to whole left-cap widths between both caps: a text of 50 with caps
    // of 8 gives 8 + 8 + 56 = 72.
    w = blobWidth(titleBar_[0]) + blobWidth(titleBar_[2]) + unit * ((textWidth + unit - 1) / unit);
    h = std::max(h, blobHeight(titleBar_[0]));
  }
  titleRect_.w = static_cast<int16_t>(w);
  titleRect_.h = static_cast<int16_t>(h);
  // The title is centred over the gadget area; its y stays at the form's top.
  titleRect_.x = static_cast<int16_t>(gadgetRect_.x + (gadgetRect_.w - w) / 2);
}

void CQZFForm::moveBy(int dx, int dy, bool clamp) {
  // Invalidating before and after the move has both the old and the new place redrawn.
  invalidate();
  int x = formRect_.x + dx, y = formRect_.y + dy;
  if (clamp) {
    x = std::max(0, x);
    // A form past the right edge is pushed back but never left of 0: on a screen of 240, a form
    // 100 wide at x 180 goes to 140, and one wider than the screen sits at 0.
    if (x + formRect_.w > screenWidth()) x = std::max(0, screenWidth() - formRect_.w);
    y = std::max(0, y);
    if (y + formRect_.h > screenHeight()) y = std::max(0, screenHeight() - formRect_.h);
  }
  // The move actually made, after clamping, is what shifts every rectangle.
  dx = x - formRect_.x;
  dy = y - formRect_.y;
  formRect_ = moved(formRect_, dx, dy);
  titleRect_ = moved(titleRect_, dx, dy);
  clientRect_ = moved(clientRect_, dx, dy);
  gadgetRect_ = moved(gadgetRect_, dx, dy);
  invalidate();
}

void CQZFForm::centre(bool clamp) {
  moveBy((screenWidth() - formRect_.w) / 2 - formRect_.x, (screenHeight() - formRect_.h) / 2 - formRect_.y, clamp);
}

int16_t CQZFForm::gadgetsBottom() const {
  QZRect box{};
  if (gadgets_) gadgets_->getExtent(box);
  // Gadget extents are relative to the gadget area, so y + h is the height needed; 0 without a
  // handler.
  return static_cast<int16_t>(box.y + box.h);
}

// The whole layout is redone because a new height moves the frame, client and title as well.
void CQZFForm::fitHeightToGadgets() {
  invalidate();
  gadgetRect_.h = gadgetsBottom();
  computeLayout();
  calculateTitleSize();
  invalidate();
}

// Runs after each gadget change, so text or values that resize gadgets also resize a fitting form.
void CQZFForm::relayout() {
  if (gadgets_) gadgets_->layout();
  if (fitToGadgets_) fitHeightToGadgets();
}

// --- Activity -----------------------------------------------------------------

void CQZFForm::setActive(bool active) { send(active ? kQZFFormActivated : kQZFFormDeactivated); }

void CQZFForm::reveal() {
  // Obscuring nests: only the first obscure and the last reveal send an event and invalidate; a
  // reveal at 0 is ignored and the count stops at 255.
  if (obscureCount_ == 0) return;
  if (--obscureCount_ == 0) {
    send(kQZFFormActivated);
    invalidate();
  }
}

void CQZFForm::obscure() {
  if (obscureCount_ == 255) return;
  if (obscureCount_++ == 0) {
    send(kQZFFormDeactivated);
    invalidate();
  }
}

bool CQZFForm::isUnfocused() const { return !isMenuOpen() && (!gadgets_ || gadgets_->getFocusedId() == QZ_NO_ID); }

void CQZFForm::update() {
  // A menu id changed since the menus were made, as restoreState can do, remakes them, open if
  // they were open.
  if (menuId_ != menusMadeFor_) makeMenus(isMenuOpen());
  if (gadgets_) gadgets_->update();
  if (menus_) menus_->update();
  followMenuVisibility();
  onUpdate();
}

// While the form is obscured, its menus show only when one of them is open.
bool CQZFForm::menusVisible() const { return menus_ && (obscureCount_ == 0 || isMenuOpen()); }

void CQZFForm::followMenuVisibility() {
  const bool shown = menusVisible();
  if (shown == menusShown_) return;
  menusShown_ = shown;
  // A form covered while one of its menus was open keeps its soft keys on
  // the screen until their cells are drawn again without them.
  if (menus_) menus_->invalidate();
}

bool CQZFForm::isMenuOpen() const { return menus_ && menus_->coversForm(); }

bool CQZFForm::isActive() const { return obscureCount_ == 0 && !isMenuOpen(); }

void CQZFForm::setMenuItemFlags(uint16_t itemId, uint16_t flags) {
  if (menus_) menus_->setItemFlags(itemId, flags);
}

void CQZFForm::toggleMenu() {
  if (menus_) menus_->toggleMenu();
}

void CQZFForm::setMenuFading(bool on) {
  if (menus_) menus_->setFading(on);
}

// --- Input --------------------------------------------------------------------

Handled CQZFForm::onKey(const QZFKeyEvent& key) {
  // The audio is activated by every key, even one that a closed form passes on.
  if (app_) app_->setAudioActive(1);
  if (closed_) return Handled::kPassOn;
  Handled result = Handled::kPassOn;
  if (menus_) {
    result = menus_->onKey(key);
    // While a menu is open it takes every key, whatever it returned.
    if (isMenuOpen()) return result;
  } else if (key.code == kQZFKeyMenu) {
    // Without a menu the menu key has nothing to open.
    return Handled::kDone;
  }
  if (isPassedOn(result)) result = onKeyEvent(key);
  if (isPassedOn(result) && gadgets_) result = gadgets_->onKey(key);
  // The back key reaches onBack only when neither the form nor its gadgets took it.
  if (isPassedOn(result) && key.code == kQZFKeyBack) result = onBack();
  return result;
}

Handled CQZFForm::onPen(const QZFPenEvent& pen) {
  if (closed_) return Handled::kPassOn;
  if (menus_) {
    // A pen the menus took (a soft key pressed, a menu closed) reaches nothing below them.
    const Handled taken = menus_->onPen(pen);
    if (isMenuOpen() || !isPassedOn(taken)) return taken;
  }
  // Only a form with a title has a title bar to drag by.
  if (dragging_ || (pen.type == QZFPenType::kDown && title_ && insideInclusive(titleRect_, pen.x, pen.y))) {
    // A move or release while dragging shifts the form by the pen's travel, clamped to the screen:
    // from (10, 5) to (14, 9) it moves by 4 and 4. A press, first or repeated, only starts the
    // drag.
    if (dragging_ && pen.type != QZFPenType::kDown) {
      moveBy(pen.x - lastPenX_, pen.y - lastPenY_, true);
      if (pen.type == QZFPenType::kUp) dragging_ = false;
    } else {
      dragging_ = true;
      invalidate();
    }
    lastPenX_ = pen.x;
    lastPenY_ = pen.y;
    return Handled::kDone;
  }
  // Gadget coordinates are relative to the gadget area; onPenEvent sees only pens inside it, edges
  // included, but the gadgets see every pen left over.
  const QZFPenEvent inArea = pen.relativeTo(gadgetRect_.x, gadgetRect_.y);
  Handled result = Handled::kPassOn;
  if (inArea.x >= 0 && inArea.x <= gadgetRect_.w && inArea.y >= 0 && inArea.y <= gadgetRect_.h) {
    result = onPenEvent(inArea);
  }
  if (isPassedOn(result) && gadgets_) result = gadgets_->onPen(inArea);
  return result;
}

Handled CQZFForm::onTextInput(const char16_t* text) {
  // Text goes only to the gadgets and counts as handled even without them.
  if (gadgets_) gadgets_->onTextInput(text);
  return Handled::kDone;
}

Handled CQZFForm::onBack() {
  // Without an application the back key closes the form; in every case the key is passed on.
  if (!app_ || app_->backClosesForms()) {
    invalidate();
    close();
  } else {
    app_->requestMinimise();
  }
  return Handled::kPassOn;
}

// --- Drawing ------------------------------------------------------------------

void CQZFForm::invalidate() {
  if (graphics_) graphics_->invalidateRectangle(formRect_);
  if (menus_) menus_->invalidate();
}

bool CQZFForm::isDirty() const {
  return (graphics_ && graphics_->isRectangleDirty(formRect_)) || (menus_ && menus_->isDirty());
}

// Fading subtracts what fadeLevel_ lacks of 255: with fadeLevel_ 155, level 200 draws at 100 and
// level 80 at 0; at 255 levels are unchanged.
int CQZFForm::faded(uint8_t level) const { return std::max(0, level - (255 - fadeLevel_)); }

void CQZFForm::restoreBackground() {
  if (!graphics_) return;
  QZRect cover{};
  // No cover while an outline is dragged or the form is closed; otherwise the whole screen, or at
  // background level 255 just the client area. markCovered runs even with the empty rectangle.
  if (!(dragOutline_ && dragging_) && !closed_) {
    send(kQZFFormRestoringBackground);
    if (wholeScreenBackground_) {
      cover = {0, 0, static_cast<int16_t>(screenWidth()), static_cast<int16_t>(screenHeight())};
    } else if (backgroundLevel_ == 255) {
      cover = clientRect_;
    }
  }
  graphics_->markCovered(cover);
}

void CQZFForm::draw() {
  if (!graphics_) return;
  graphics_->releaseCoverLevel();
  // Nothing is drawn for a closed form or when computeUncovered reports nothing to draw.
  if (closed_ || !graphics_->computeUncovered()) return;
  graphics_->buildBackgroundList();
  if (graphics_->isRectangleDirty(formRect_)) drawBody();
  // Menus are drawn after the body so they lie over it.
  if (menusVisible()) menus_->draw();
}

void CQZFForm::drawBody() {
  // An outline drag draws just a frame of thickness 3 in the background colour.
  if (dragOutline_ && dragging_) {
    graphics_->drawFrameRectangle(formRect_, 3, faded(backgroundLevel_), backgroundColour_);
    return;
  }
  if (graphics_->isRectangleDirty(clientRect_)) {
    // The background fill and drawBackground come before the frame and title, which lie over them.
    graphics_->fillRectangle(clientRect_, 0, faded(backgroundLevel_), backgroundColour_);
    drawBackground();
  }
  if (hasFrame()) drawFramePieces(faded(frameLevel_));
  if (title_ && graphics_->isRectangleDirty(titleRect_)) drawTitle();
  if (gadgets_ && graphics_->isRectangleDirty(gadgetRect_)) {
    // Gadgets get the form's fade level as it is, and drawForeground runs after them.
    gadgets_->draw(fadeLevel_);
    drawForeground();
  }
}

void CQZFForm::drawFramePieces(int level) {
  const QZRect& f = formRect_;
  const int right = f.x + f.w, bottom = f.y + f.h;
  const int topW = blobWidth(frame_[kQZFFrameTop]);
  const int bottomY = bottom - blobHeight(frame_[kQZFFrameBottomRight]);
  graphics_->drawBlob(frame_[kQZFFrameTopLeft], f.x, f.y, 0, level);
  graphics_->drawBlob(frame_[kQZFFrameBottomLeft], f.x, bottomY, 0, level);
  // The tile width guard ends the loop at once when the edge tile is missing and measures 0.
  for (int x = f.x + blobWidth(frame_[kQZFFrameTopLeft]); topW > 0 && x < right - topW; x += topW) {
    graphics_->drawBlob(frame_[kQZFFrameTop], x, f.y, 0, level);
    graphics_->drawBlob(frame_[kQZFFrameBottom], x, bottomY, 0, level);
  }
  // Both right corners stand one top edge tile from the right edge.
  graphics_->drawBlob(frame_[kQZFFrameTopRight], right - topW, f.y, 0, level);
  graphics_->drawBlob(frame_[kQZFFrameBottomRight], right - topW, bottomY, 0, level);
  const int sideH = blobHeight(frame_[kQZFFrameRight]);
  const int sideEnd = bottom - blobHeight(frame_[kQZFFrameBottom]);
  const int rightX = right - blobWidth(frame_[kQZFFrameRight]);
  // Side tiles run from below the top-left corner to above the bottom edge tile; a zero height
  // ends the loop at once.
  for (int y = f.y + blobHeight(frame_[kQZFFrameTopLeft]); sideH > 0 && y < sideEnd; y += sideH) {
    graphics_->drawBlob(frame_[kQZFFrameLeft], f.x, y, 0, level);
    graphics_->drawBlob(frame_[kQZFFrameRight], rightX, y, 0, level);
  }
}

void CQZFForm::drawTitle() {
  const QZRect& t = titleRect_;
  if (titleBar_[0] != QZ_NO_ID) {
    const int level = faded(titleBarLevel_);
    const int middle = blobWidth(titleBar_[1]);
    const int capX = t.x + t.w - blobWidth(titleBar_[2]);
    graphics_->drawBlob(titleBar_[0], t.x, t.y, 0, level);
    // Middle tiles fill from after the left cap up to the right cap, which is drawn at its fixed
    // place even when the last middle tile reaches under it.
    for (int x = t.x + blobWidth(titleBar_[0]); middle > 0 && x < capX; x += middle) {
      graphics_->drawBlob(titleBar_[1], x, t.y, 0, level);
    }
    graphics_->drawBlob(titleBar_[2], capX, t.y, 0, level);
  }
  if (!fonts_) return;
  // The text is centred both ways: in a title 16 high with lines of 10, it starts 3 down.
  const int y = t.y + (t.h - fonts_->lineHeight(titleFont_)) / 2;
  fonts_->drawText(title_->c_str(), t.x, y, t.w, 1, titleFont_, faded(titleTextLevel_));
}

// --- Title and colours --------------------------------------------------------

void CQZFForm::setTitleById(uint16_t stringId) {
  const std::u16string text = CQZFResourceManager::getStringText(stringId);
  // An empty string removes the title.
  setTitle(text.empty() ? nullptr : text.c_str());
}

void CQZFForm::setTitle(const char16_t* text) {
  if (text) {
    // The text is copied, so the caller's buffer need not outlive the call.
    title_ = std::u16string(text);
  } else {
    title_.reset();
  }
  calculateTitleSize();
}

void CQZFForm::setBackgroundColour(uint16_t colour) {
  backgroundColour_ = colour;
  invalidate();
}

// --- Gadgets by id ------------------------------------------------------------

int16_t CQZFForm::addGadget(const QZFGadgetDescription& description, std::unique_ptr<CQZFGadget> gadget) {
  // Nothing is added without a gadget or a handler, and 0 is returned.
  if (!gadget || !gadgets_) return 0;
  const int16_t r = gadgets_->addGadget(description, std::move(gadget));
  // Each gadget change is followed by relayout, so a fitting form follows the new extent.
  relayout();
  return r;
}

void CQZFForm::removeGadget(uint16_t id) {
  if (!gadgets_) return;
  gadgets_->removeGadget(id);
  relayout();
}

void CQZFForm::setGadgetValue(uint16_t id, int32_t value) {
  if (!gadgets_) return;
  gadgets_->setValue(id, value);
  relayout();
}

void CQZFForm::setGadgetText(uint16_t id, const char16_t* text) {
  if (!gadgets_) return;
  gadgets_->setText(id, text);
  relayout();
}

void CQZFForm::replaceInGadgetText(uint16_t id, const char16_t* token, const char16_t* value) {
  if (!gadgets_) return;
  gadgets_->replaceInText(id, token, value);
  relayout();
}

int32_t CQZFForm::getGadgetValue(uint16_t id) const { return gadgets_ ? gadgets_->getValue(id) : 0; }
const char16_t* CQZFForm::getGadgetText(uint16_t id) const { return gadgets_ ? gadgets_->getText(id) : nullptr; }
CQZFGadget* CQZFForm::getGadget(uint16_t id) const { return gadgets_ ? gadgets_->find(id) : nullptr; }

// --- Drawing in gadget coordinates --------------------------------------------

QZRect CQZFForm::toScreen(const QZRect& rect) const { return moved(rect, gadgetRect_.x, gadgetRect_.y); }

// Each drawing helper here takes gadget coordinates and shifts them by the gadget area's corner.
void CQZFForm::fillRect(const QZRect& rect, int flags, int level, uint16_t colour) {
  if (graphics_) graphics_->fillRectangle(toScreen(rect), flags, level, colour);
}
void CQZFForm::fillGradient(const QZRect& rect, int flags, int level, uint16_t top, uint16_t bottom) {
  if (graphics_) graphics_->fillGradientRectangle(toScreen(rect), flags, level, top, bottom);
}
void CQZFForm::drawFrame(const QZRect& rect, int thickness, int level, uint16_t colour) {
  if (graphics_) graphics_->drawFrameRectangle(toScreen(rect), thickness, level, colour);
}
void CQZFForm::invalidateRect(const QZRect& rect) {
  if (graphics_) graphics_->invalidateRectangle(toScreen(rect));
}
bool CQZFForm::isRectDirty(const QZRect& rect) const {
  return graphics_ && graphics_->isRectangleDirty(toScreen(rect));
}

// --- Saved state --------------------------------------------------------------

int32_t CQZFForm::getSaveSize() {
  const int32_t custom = getCustomStateSize();
  SerialiseStream counter;
  // A counting walk stores nothing: the write that follows checks every status.
  if (gadgets_) static_cast<void>(gadgets_->serialise(counter));
  // A form with custom state sizes it itself, so its own serialise walk is only counted when that
  // size is 0.
  if (custom == 0) static_cast<void>(serialise(counter));
  // The counted bytes, the custom size and 8 more make the total.
  return counter.position + custom + 8;
}

int16_t CQZFForm::transferOwnState(SerialiseStream& stream, CQZFRsrcDatabase* database, bool saving) {
  // Forms without custom state go through serialise both ways; the others hand the stream's limit,
  // position and data to their own save or restore.
  if (getCustomStateSize() == 0) return serialise(stream);
  return saving ? saveCustomState(stream.limit, stream.position, database, stream.data)
                : restoreCustomState(stream.limit, stream.position, database, stream.data);
}

void CQZFForm::walkState(CAppFieldWalk& walk, SerialiseStream& stream, CQZFRsrcDatabase* database, uint16_t& menuId,
                         bool saving) {
  // One walk serves both directions, so the parts keep one order, gadgets, menu id, open parameter
  // and own state, and the stream layout follows from it.
  walk.part([this, &stream] { return gadgets_ ? gadgets_->serialise(stream) : 0; })
      .u16(menuId)
      .u32(openParam_)
      .part([this, &stream, database, saving] { return transferOwnState(stream, database, saving); });
}

int16_t CQZFForm::saveState(SerialiseStream& stream, CQZFRsrcDatabase* database) {
  // The saved menu id is the handler's, or QZ_NO_ID without menus.
  uint16_t menuId = menus_ ? menus_->getMenuId() : QZ_NO_ID;
  CAppFieldWalk walk(stream);
  walkState(walk, stream, database, menuId, true);
  if (walk.ok()) return 0;
  // failedEntry takes one source line per walk part in walk order; the last depends on which
  // own-state path ran.
  return fail(walk.failedEntry({1101, 1104, 1105, getCustomStateSize() ? 1110 : 1114}), walk.status());
}

int16_t CQZFForm::restoreState(SerialiseStream& stream, CQZFRsrcDatabase* database) {
  CAppFieldWalk walk(stream);
  // The menu id is read straight into menuId_, and update then remakes the menus to match.
  walkState(walk, stream, database, menuId_, false);
  if (!walk.ok()) {
    return fail(walk.failedEntry({1126, 1129, 1132, getCustomStateSize() ? 1137 : 1141}), walk.status());
  }
  // Restored gadget contents may change their extent, so a fitting form refits its height.
  if (fitToGadgets_) fitHeightToGadgets();
  return 0;
}
