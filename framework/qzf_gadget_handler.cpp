/*
 * Owns the gadgets of a form in a list and routes focus, key, pen and text input among them. List
 * order is the order gadgets are added, laid out and drawn in, and reversed it is the order key
 * and pen events are offered in. focused_ points into the list and changes through giveFocus,
 * which invalidates both the gadget losing focus and the one gaining it; removeGadget and clear
 * reset it so it does not point to a removed gadget. Gadgets are found by id with a linear search,
 * and removal rewires the neighbour and anchor links that named the removed gadget. serialise
 * expects the same gadgets, by count and name, as are already present.
 */
#include "qzf_gadget_handler.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "app_field_walk.h"
#include "qzf_application.h"

namespace {

// These keys first go to the focused gadget, and move focus only if that gadget passes them on.
bool isNavigationKey(int code) {
  switch (code) {
    case kQZFKeyTab:
    case kQZFKeyReturn:
    case kQZFKeyLeft:
    case kQZFKeyUp:
    case kQZFKeyRight:
    case kQZFKeyDown:
    case kQZFKeyBackTab: return true;
    default: return false;
  }
}

}  // namespace

CQZFGadgetHandler::CQZFGadgetHandler(CQZFObject* owner) : CQZFObject(owner) {
  setKind(kKind, this);
  setName("gdtHndlr");
}

int16_t CQZFGadgetHandler::fail(int line, int16_t code) {
  return CQZFApplication::report(this, "qzf_gadget_handler", line, code);
}

int16_t CQZFGadgetHandler::addGadget(const QZFGadgetDescription& description, std::unique_ptr<CQZFGadget> gadget) {
  // A null gadget is refused, and one whose init fails is destroyed here without being added.
  if (!gadget) return QZ_ERR_GENERAL;
  // The owner is set before init runs.
  gadget->setOwner(this);
  const int16_t result = gadget->init(description);
  if (result < 0) return result;
  CQZFGadget* added = gadget.get();
  gadgets_.push_back(std::move(gadget));
  // The first added gadget that takes focus gets it.
  if (!focused_ && added->takesFocus()) giveFocus(added);
  return result;
}

void CQZFGadgetHandler::giveFocus(CQZFGadget* gadget) {
  if (focused_) {
    focused_->invalidate();
    focused_->setHasFocus(false);
  }
  focused_ = gadget;
  if (focused_) {
    focused_->invalidate();
    focused_->setHasFocus(true);
  }
}

void CQZFGadgetHandler::patchReferences(const CQZFGadget& removed) {
  const int16_t id = removed.getId();
  for (auto& g : gadgets_) {
    for (int d = 0; d < 4; ++d) {
      // A link to the removed gadget is replaced by the removed gadget's own link in that
      // direction: if A links right to B and B to C, A then links right to C.
      if (g->getNeighbour(d) == static_cast<uint16_t>(id)) g->setNeighbour(d, removed.getNeighbour(d));
    }
    QZFAnchor x = g->getXAnchor(), y = g->getYAnchor();
    bool changed = false;
    for (auto [axis, own] : {std::pair{&x, removed.getXAnchor()}, std::pair{&y, removed.getYAnchor()}}) {
      if (!axis->anchored || axis->anchorId != id) continue;
      changed = true;
      // An anchor on the removed gadget moves to whatever that gadget was anchored to or, if it
      // was free, becomes unanchored at position 0.
      if (own.anchored) {
        axis->anchorId = own.anchorId;
      } else {
        axis->anchored = false;
        axis->position = 0;
      }
    }
    if (changed) g->setAnchors(x, y);
  }
}

void CQZFGadgetHandler::removeGadget(uint16_t id) {
  const auto it = std::find_if(gadgets_.begin(), gadgets_.end(),
                               [id](const auto& g) { return g->getId() == static_cast<int16_t>(id); });
  if (it == gadgets_.end()) return;
  // The gadget is kept alive until patchReferences has read its links.
  std::unique_ptr<CQZFGadget> removed = std::move(*it);
  gadgets_.erase(it);
  if (focused_ == removed.get()) {
    // focused_ is cleared first so giveFocus does not touch the removed gadget; focus then goes to
    // the first gadget in the list that takes it.
    focused_ = nullptr;
    const auto next = std::find_if(gadgets_.begin(), gadgets_.end(), [](const auto& g) { return g->takesFocus(); });
    if (next != gadgets_.end()) giveFocus(next->get());
  }
  patchReferences(*removed);
}

void CQZFGadgetHandler::clear() {
  focused_ = nullptr;
  gadgets_.clear();
}

void CQZFGadgetHandler::setFocus(uint16_t id) {
  if (CQZFGadget* g = find(id)) giveFocus(g);
}

uint16_t CQZFGadgetHandler::getFocusedId() const {
  return focused_ ? static_cast<uint16_t>(focused_->getId()) : QZ_NO_ID;
}

CQZFGadget* CQZFGadgetHandler::find(uint16_t id) const {
  for (const auto& g : gadgets_) {
    if (g->getId() == static_cast<int16_t>(id)) return g.get();
  }
  return nullptr;
}

uint16_t CQZFGadgetHandler::indexOf(uint16_t id) const {
  for (size_t i = 0; i < gadgets_.size(); ++i) {
    if (gadgets_[i]->getId() == static_cast<int16_t>(id)) return static_cast<uint16_t>(i);
  }
  // Returns QZ_NO_ID when the id is not in the list.
  return QZ_NO_ID;
}

CQZFGadget* CQZFGadgetHandler::at(int index) const {
  return index >= 0 && index < getCount() ? gadgets_[static_cast<size_t>(index)].get() : nullptr;
}

void CQZFGadgetHandler::setValue(uint16_t id, int32_t value) {
  if (CQZFGadget* g = find(id)) g->setValue(value);
}
int32_t CQZFGadgetHandler::getValue(uint16_t id) const {
  const CQZFGadget* g = find(id);
  // An unknown id reads as 0.
  return g ? g->getValue() : 0;
}
void CQZFGadgetHandler::setText(uint16_t id, const char16_t* text) {
  if (CQZFGadget* g = find(id)) g->setText(text);
}
const char16_t* CQZFGadgetHandler::getText(uint16_t id) const {
  const CQZFGadget* g = find(id);
  return g ? g->getText() : nullptr;
}
void CQZFGadgetHandler::replaceInText(uint16_t id, const char16_t* token, const char16_t* value) {
  if (CQZFGadget* g = find(id)) g->replaceInText(token, value);
}
uint16_t CQZFGadgetHandler::getNeighbour(uint16_t id, int direction) const {
  const CQZFGadget* g = find(id);
  return g ? g->getNeighbour(direction) : QZ_NO_ID;
}

void CQZFGadgetHandler::setAnchors(uint16_t id, const QZFAnchor& x, const QZFAnchor& y) {
  CQZFGadget* g = find(id);
  if (!g) return;
  // The whole form is invalidated before and after relayout, because gadgets anchored to this one
  // can move with it.
  invalidateAll();
  g->setAnchors(x, y);
  layout();
  invalidateAll();
}

void CQZFGadgetHandler::selectInGroup(int16_t groupId, uint16_t selectedId) {
  for (auto& g : gadgets_) {
    // Every gadget of the group is set: 1 for the selected id and 0 for the rest.
    if (g->getGroupId() == groupId) g->setValue(g->getId() == static_cast<int16_t>(selectedId) ? 1 : 0);
  }
}

void CQZFGadgetHandler::update() {
  for (size_t i = 0; i < gadgets_.size(); ++i) gadgets_[i]->update();
}
void CQZFGadgetHandler::draw(int level) {
  for (auto& g : gadgets_) g->drawAt(level);
}
void CQZFGadgetHandler::invalidateAll() {
  for (auto& g : gadgets_) g->invalidate();
}
bool CQZFGadgetHandler::isAnyDirty() const {
  return std::any_of(gadgets_.begin(), gadgets_.end(), [](const auto& g) { return g->isDirty(); });
}
void CQZFGadgetHandler::layout() {
  for (size_t i = 0; i < gadgets_.size(); ++i) gadgets_[i]->layout();
}

void CQZFGadgetHandler::getExtent(QZRect& rect) const {
  // An empty list leaves rect unchanged.
  if (gadgets_.empty()) return;
  // Left and top start at the int16_t maximum and right and bottom at 0: gadgets at (10,5,20,10)
  // and (40,0,10,10) give {10, 0, 40, 15}.
  int left = 0x7FFF, top = 0x7FFF, right = 0, bottom = 0;
  for (const auto& g : gadgets_) {
    const QZRect& r = g->getRect();
    left = std::min<int>(left, r.x);
    top = std::min<int>(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  rect = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
          static_cast<int16_t>(bottom - top)};
}

// Follows neighbour links from from in one direction, skipping gadgets that cannot take focus, and
// records the last gadget reached in last.
CQZFGadget* CQZFGadgetHandler::walk(CQZFGadget* from, int direction, CQZFGadget** last) const {
  *last = from;
  // Each step reaches another gadget: a chain longer than the list loops.
  for (size_t steps = 0; steps < gadgets_.size(); ++steps) {
    CQZFGadget* next = find((*last)->getNeighbour(direction));
    // A chain that ends returns null.
    if (!next) return nullptr;
    *last = next;
    if (next->canFocus()) return next;
  }
  return nullptr;
}

Handled CQZFGadgetHandler::navigate(int code) {
  CQZFGadget* last = nullptr;
  CQZFGadget* target = nullptr;
  switch (code) {
    case kQZFKeyTab:
    case kQZFKeyBackTab: {
      const bool forward = code == kQZFKeyTab;
      // Tab walks right and BackTab walks left.
      target = walk(focused_, forward ? kQZFRight : kQZFLeft, &last);
      // Only a chain that ended (no further neighbour) goes on in the second direction.
      if (!target && last->getNeighbour(forward ? kQZFRight : kQZFLeft) == QZ_NO_ID) {
        // The second walk starts where the first stopped, going down for Tab and up for BackTab.
        target = walk(last, forward ? kQZFDown : kQZFUp, &last);
      }
      break;
    }
    case kQZFKeyLeft: target = walk(focused_, kQZFLeft, &last); break;
    case kQZFKeyUp: target = walk(focused_, kQZFUp, &last); break;
    case kQZFKeyRight: target = walk(focused_, kQZFRight, &last); break;
    case kQZFKeyDown: target = walk(focused_, kQZFDown, &last); break;
    default: break;
  }
  // With no target the key passes on.
  if (!target) return Handled::kPassOn;
  giveFocus(target);
  return Handled::kDone;
}

Handled CQZFGadgetHandler::onKey(const QZFKeyEvent& key) {
  if (key.keyDown && isNavigationKey(key.code)) {
    if (!focused_) return Handled::kPassOn;
    // The focused gadget sees a navigation key first, so a gadget that uses the arrows itself
    // keeps them.
    const Handled own = focused_->onKey(key);
    if (own == Handled::kDone) return own;
    // If no move is possible, the gadget's own result is returned.
    return navigate(key.code) == Handled::kDone ? Handled::kDone : own;
  }
  // Other keys go to each gadget from last to first until one does not pass on; the size check
  // skips indexes left past the end if a handler removes gadgets.
  for (size_t i = gadgets_.size(); i-- > 0;) {
    if (i >= gadgets_.size()) continue;
    const Handled r = gadgets_[i]->onKey(key);
    if (r != Handled::kPassOn) return r;
  }
  return Handled::kPassOn;
}

Handled CQZFGadgetHandler::onPen(const QZFPenEvent& pen) {
  for (size_t i = gadgets_.size(); i-- > 0;) {
    if (i >= gadgets_.size()) continue;
    const Handled r = gadgets_[i]->onPen(pen);
    if (r != Handled::kPassOn) return r;
  }
  return Handled::kPassOn;
}

void CQZFGadgetHandler::onTextInput(const char16_t* text) {
  // Text input goes to every gadget, with no stop.
  for (size_t i = 0; i < gadgets_.size(); ++i) gadgets_[i]->onTextInput(text);
}

int16_t CQZFGadgetHandler::serialise(SerialiseStream& stream) {
  uint16_t count = static_cast<uint16_t>(gadgets_.size());
  uint16_t focusedId = getFocusedId();
  CAppFieldWalk walk(stream);
  if (!walk.u16(count).ok()) return fail(664, walk.status());
  // Reading restores state into gadgets that already exist, so the count must match.
  if (walk.reading() && count != gadgets_.size()) return QZ_ERR_BAD_STATE;
  if (!walk.u16(focusedId).ok()) return fail(665, walk.status());
  for (auto& g : gadgets_) {
    uint8_t tag[kNameSize] = {};
    // Each gadget is preceded by kNameSize bytes of its name, which must match when reading.
    std::memcpy(tag, g->getName(), sizeof tag);
    if (!walk.u8s(tag, kNameSize).ok()) return fail(674, walk.status());
    if (walk.reading() && std::memcmp(tag, g->getName(), sizeof tag) != 0) return QZ_ERR_BAD_STATE;
    if (!walk.part([&g, &stream] { return g->serialise(stream); }).ok()) return fail(678, walk.status());
    // Each gadget is laid out again after its state is walked.
    g->layout();
  }
  // Focus is restored by id once every gadget has been walked.
  if (focusedId != QZ_NO_ID) setFocus(focusedId);
  return 0;
}
