/*
 * Shows a framed list whose rows are label gadgets. addItem builds them through the application
 * and adds them to the gadget handler of a private row form that the list owns. layout works out
 * the row height, the rows per page and the width of the row area, which shrinks when a scroll bar
 * is shown, and it keeps the cursor row on the page. Drawing, update, keys and pens each call
 * placeOnBand first, which moves the row form's gadget area onto one row's band, so the row acts
 * inside that band. rows_ holds the first row shown, the keyboard row and the selected row. choose
 * turns the keyboard row into the selection and sends the list event.
 */
#include "qzf_gadget_list.h"

#include <algorithm>
#include <new>

#include "qzf_application.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kListSource = "qzf_gadget_list";
// A pen type no list takes.
constexpr int kListRefusedPenType = 32;
}  // namespace

// The rows' form: made ready without a description; its gadget area is
// wherever the list puts it.
class CQZFGadgetList::RowForm : public CQZFForm {
 public:
  [[nodiscard]] int16_t start() { return prepareOpen(QZ_NO_ID, 0); }
  void place(const QZRect& area) { setGadgetRect(area); }
};

CQZFGadgetList::CQZFGadgetList() {
  setName("gdtLst");
  setTakesFocus(true);
}

CQZFGadgetList::~CQZFGadgetList() = default;

int16_t CQZFGadgetList::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFListPart>(d, kListSource, &status);
  if (!part) return status;
  // The row form is made once and reused when init runs again. Because the new is nothrow, a
  // failed allocation is reported as no memory instead of throwing.
  if (!rowForm_) {
    rowForm_.reset(new (std::nothrow) RowForm());
    if (!rowForm_) return report(kListSource, 85, QZ_ERR_NO_MEMORY);
    rowForm_->setOwner(this);
  }
  // The rows are cleared only after start succeeds; a negative start status is returned as it is.
  if (const int16_t r = rowForm_->start(); r < 0) return r;
  rows_.clear();
  flags_ = part->flags;
  minimumRowHeight_ = part->minimumRowHeight;
  frame_ = part->frame;
  background_ = part->background;
  selection_ = part->selection;
  bar_.setLook(part->scrollBar);
  // A padding of 0 becomes 2 pixels.
  if (padding_ == 0) padding_ = 2;
  rect_.w = part->width;
  rect_.h = part->height;
  rowHeight_ = std::max<int>(1, rect_.h);
  rowsY_ = 1;
  layout();
  return 0;
}

int CQZFGadgetList::getRowCount() const {
  return rowForm_ && rowForm_->getGadgetHandler() ? rowForm_->getGadgetHandler()->getCount() : 0;
}

CQZFGadget* CQZFGadgetList::getRow(int index) const {
  return rowForm_ && rowForm_->getGadgetHandler() ? rowForm_->getGadgetHandler()->at(index) : nullptr;
}

void CQZFGadgetList::layout() {
  CQZFGadget::layout();
  placeBox(rect_.w, rect_.h);
  QZRect extent{0, 0, 0, rect_.h};
  // With no handler, extent keeps the list's height, so one row fills the page. With a handler,
  // getExtent can replace that height with the rows' own.
  if (rowForm_ && rowForm_->getGadgetHandler()) rowForm_->getGadgetHandler()->getExtent(extent);
  // A row height or a page of no rows would leave nothing to scroll by.
  rowHeight_ = std::max<int>({1, extent.h, minimumRowHeight_});
  // Example: a height of 60 with rows of 14 gives 4 rows per page; a height of 10 gives 0, which
  // is raised to 1.
  rowsPerPage_ = std::max(1, rect_.h / rowHeight_);
  rowsX_ = padding_;
  // Example: a width of 100 with padding 2 gives 96, and a bar 8 wide leaves 88.
  rowsWidth_ = rect_.w - 2 * padding_;
  if (hasBar() && getGraphics()) {
    bar_.measure(*getGraphics(), rect_.w, rect_.h);
    rowsWidth_ -= bar_.barWidth();
  }
  if (rowForm_) rowForm_->place({0, 0, static_cast<int16_t>(rowsWidth_), rect_.h});
  // The cursor is kept on the page after rowsPerPage_ may have shrunk.
  rows_.keepCurrentVisible(rowsPerPage_);
  invalidate();
}

void CQZFGadgetList::placeOnBand(const CQZFGadget& row, int index, int left, int top) {
  // Example: a band of 14 and a row of 10 give centring 2, so y = top + 1 + index * 14 + 2 and the
  // area is 10 high. A row taller than its band gives a negative centring.
  const int centring = (rowHeight_ - row.getRect().h) / 2;
  const int y = top + rowsY_ + index * rowHeight_ + centring;
  rowForm_->place({static_cast<int16_t>(left + rowsX_), static_cast<int16_t>(y), static_cast<int16_t>(rowsWidth_),
                   static_cast<int16_t>(rowHeight_ - 2 * centring)});
}

void CQZFGadgetList::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  if (!g || !g->isRectangleDirty(rect)) return;
  QZFDrawFramedBox(*g, rect, background_, frame_);
  // Bands are placed relative to the first row shown, so row rows_.first sits at rowsY_.
  const auto band = [&](int row) {
    return QZRect{static_cast<int16_t>(rect.x + rowsX_),
                  static_cast<int16_t>(rect.y + rowsY_ + (row - rows_.first) * rowHeight_),
                  static_cast<int16_t>(rowsWidth_), static_cast<int16_t>(rowHeight_)};
  };
  // The selection is filled before the focus band, so when both fall on one row the focus colour
  // ends on top.
  if (rows_.selected >= 0 && rows_.isVisible(rows_.selected, rowsPerPage_)) {
    g->fillRectangle(band(rows_.selected), 0, selection_.level, selection_.colour);
  }
  if (hasFocus() && rows_.current >= 0) {
    // A focused cursor row off the page makes layout scroll to it and invalidate, and this pass
    // draws nothing more.
    if (!rows_.isVisible(rows_.current, rowsPerPage_)) {
      layout();
      return;
    }
    g->fillRectangle(band(rows_.current), 0, focusLevel_, focusColour_);
  }
  const int count = getRowCount();
  if (hasBar()) bar_.draw(*g, rect, rows_.first, count, rowsPerPage_);
  for (int i = 0; i < rowsPerPage_ && rows_.first + i < count; ++i) {
    CQZFGadget* row = getRow(rows_.first + i);
    // The row form's area must sit on this row's band before the row draws.
    placeOnBand(*row, i, rect.x, rect.y);
    row->drawAt(level);
  }
}

void CQZFGadgetList::update() {
  const QZRect r = screenRect();
  const int count = getRowCount();
  for (int i = 0; i < rowsPerPage_ && rows_.first + i < count; ++i) {
    CQZFGadget* row = getRow(rows_.first + i);
    placeOnBand(*row, i, r.x, r.y);
    row->update();
  }
}

int16_t CQZFGadgetList::addItem(uint16_t rowId, uint8_t alignment, uint16_t font, const char16_t* text) {
  CQZFApplication* app = findOwner<CQZFApplication>();
  if (!app || !rowForm_) return report(kListSource, 200, QZ_ERR_BAD_STATE);
  std::unique_ptr<CQZFGadget> row = app->createObject<CQZFGadget>(QZFGadgetTag(kQZFGadgetLabel));
  if (!row) return report(kListSource, 203, QZ_ERR_NO_MEMORY);
  QZFGadgetDescription d;
  d.id = rowId;
  d.kind = kQZFGadgetLabel;
  // Example: rowsWidth_ 88 puts alignment 1 at x 44 and alignment 2 at x 88; any other value puts
  // it at x 0. An alignment over 2 also falls back to 0 for the box.
  d.x.position = static_cast<int16_t>(alignment == 1 ? rowsWidth_ / 2 : alignment == 2 ? rowsWidth_ : 0);
  d.boxAlignment = alignment <= 2 ? alignment : 0;
  d.padding = padding_;
  d.focusColour = focusColour_;
  d.focusLevel = focusLevel_;
  // Each row is as wide as the row area, with an automatic (-1) height; a null text becomes empty.
  d.part = QZFLabelPart{text ? text : u"", static_cast<int16_t>(rowsWidth_), -1, font};
  // The raw pointer is taken before the unique_ptr is moved into the handler.
  CQZFGadget* added = row.get();
  if (const int16_t r = rowForm_->getGadgetHandler()->addGadget(d, std::move(row)); r < 0) return r;
  added->setHasFocus(false);
  added->invalidate();
  // The first row added gets the keyboard cursor.
  if (rows_.current < 0) rows_.current = 0;
  layout();
  return 0;
}

void CQZFGadgetList::clear() {
  if (rowForm_ && rowForm_->getGadgetHandler()) rowForm_->getGadgetHandler()->clear();
  rows_.clear();
  layout();
}

void CQZFGadgetList::selectItem(int index) {
  // An index outside 0 to count-1 clears the selection to -1.
  rows_.selected = index >= 0 && index < getRowCount() ? index : -1;
  layout();
}

void CQZFGadgetList::moveCursorTo(int index) {
  if (index < 0 || index >= getRowCount()) return;
  rows_.current = index;
  layout();
}

void CQZFGadgetList::choose() {
  rows_.selected = rows_.current;
  layout();
  // The event goes last: the form may rebuild its gadgets in answer.
  CQZFGadget* row = getRow(rows_.current);
  // The event is built from rows_.current. A missing row sends QZ_NO_ID and a null gadget.
  sendEvent({.type = kQZFEventList,
             .rowIndex = static_cast<uint16_t>(rows_.current),
             .rowId = row ? static_cast<uint16_t>(row->getId()) : QZ_NO_ID,
             .row = row ? row->getGadget() : nullptr});
}

Handled CQZFGadgetList::onKey(const QZFKeyEvent& key) {
  const int count = getRowCount();
  if (key.keyDown && (key.code == kQZFKeyUp || key.code == kQZFKeyDown)) {
    const int next = rows_.current + (key.code == kQZFKeyUp ? -1 : 1);
    // At either end, or with no cursor, Up and Down are passed on so that focus can leave the
    // list.
    if (rows_.current < 0 || next < 0 || next >= count) return Handled::kPassOn;
    rows_.current = next;
    layout();
    return Handled::kDone;
  }
  if (rows_.current < 0) return Handled::kPassOn;
  CQZFGadget* row = getRow(rows_.current);
  if (!row) return Handled::kDone;
  const QZRect r = screenRect();
  // The row gets the key on its own band first. A Return key-down then chooses the row, whatever
  // the row answered.
  placeOnBand(*row, rows_.current - rows_.first, r.x, r.y);
  const Handled answer = row->onKey(key);
  if (!key.keyDown || key.code != kQZFKeyReturn) return answer;
  choose();
  return Handled::kDone;
}

void CQZFGadgetList::scroll(QZFScrollRequest request, int first) {
  const int count = getRowCount();
  // A line step stays inside 0 to count-rowsPerPage_. kSetFirst takes the bar's value as it is.
  // After any request, the cursor is pulled into the new page.
  if (request == QZFScrollRequest::kLineUp && rows_.first > 0) --rows_.first;
  if (request == QZFScrollRequest::kLineDown && rows_.first + rowsPerPage_ < count) ++rows_.first;
  if (request == QZFScrollRequest::kSetFirst) rows_.first = first;
  if (request != QZFScrollRequest::kNone) rows_.pullCurrentIntoPage(rowsPerPage_, count);
}

Handled CQZFGadgetList::onPen(const QZFPenEvent& pen) {
  if (static_cast<int>(pen.type) == kListRefusedPenType) return Handled::kPassOn;
  if (!insideInclusive(pen.x, pen.y)) {
    // A pen outside the list lets go of any held arrow, and a release that ends a hold redraws.
    if (bar_.release()) invalidate();
    return Handled::kPassOn;
  }
  const int count = getRowCount();
  const int x = pen.x - rect_.x, y = pen.y - rect_.y;
  // The bar keeps the pen while an arrow is held, even after the pen moves left of it.
  if (hasBar() && (x >= bar_.barX() || bar_.isHeld())) {
    int first = rows_.first;
    const QZFScrollRequest request = bar_.onPen(pen.type, x, y, count, rowsPerPage_, &first);
    scroll(request, first);
    layout();
    return Handled::kDone;
  }
  // Example: rowsY_ 1, rowHeight_ 14 and y 30 give (30-1)/14 = 2, so the row is first+2, capped at
  // count-1. With no rows this is -1.
  rows_.current = std::min(rows_.first + (y - rowsY_) / rowHeight_, count - 1);
  bool taken = false;
  const QZRect r = screenRect();
  // The pen in the row form's coordinates: from the form's gadget area to the band.
  const int dx = r.x - rect_.x, dy = r.y - rect_.y;
  for (int i = 0; i < rowsPerPage_ && rows_.first + i < count; ++i) {
    CQZFGadget* row = getRow(rows_.first + i);
    placeOnBand(*row, i, r.x, r.y);
    const QZRect area = rowForm_->getGadgetRect();
    // Every row shown gets the pen; taken is true if any row answers kDone.
    taken |= row->onPen(pen.relativeTo(area.x - dx, area.y - dy)) == Handled::kDone;
  }
  invalidate();
  // A pen up that no row took chooses the row under the pen.
  if (pen.type == QZFPenType::kUp && rows_.current >= 0 && !taken) choose();
  return Handled::kDone;
}
