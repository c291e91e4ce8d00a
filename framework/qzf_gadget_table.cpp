/*
 * Keeps a grid of cells in rows_, one vector of Cell per row sized to columns_, and draws one page
 * of rowsPerPage_ rows starting at cursor_.first. The selected row, and the current row while
 * focused, are banded behind the cells. init must run first, since layout, drawing and every cell
 * call use the columns and sizes it sets. Each change to rows or the cursor ends in layout, which
 * works out whether the bar shows, places the columns and invalidates. Keys and the pen move
 * cursor_.current; choosing copies it into cursor_.selected and sends a table event, and serialise
 * saves or restores the cursor indices and every cell.
 */
#include "qzf_gadget_table.h"

#include <algorithm>

#include "app_field_walk.h"
#include "qzf_font_manager.h"
#include "qzf_gadget_event.h"
#include "qzf_graphics.h"

namespace {
constexpr const char* kTableSource = "qzf_gadget_table";
}

CQZFGadgetTable::CQZFGadgetTable() {
  setName("gdtTable");
  setTakesFocus(true);
}

int16_t CQZFGadgetTable::init(const QZFGadgetDescription& d) {
  int16_t status = 0;
  const auto* part = initAs<QZFTablePart>(d, kTableSource, &status);
  if (!part) return status;
  rows_.clear();
  cursor_.clear();
  // A padding of 0 is taken as unset and becomes 2; any other value is kept.
  if (padding_ == 0) padding_ = 2;
  rect_.w = part->width;
  rect_.h = part->height;
  frame_ = part->frame;
  background_ = part->background;
  selection_ = part->selection;
  bar_.setLook(part->scrollBar);
  flags_ = part->flags;
  // A page of no rows would have no row height.
  rowsPerPage_ = std::max<int>(1, part->rowsPerPage);
  // Integer division: a 100-high box with 4 rows per page gives 25-high rows, and the band drawn
  // behind a row is then 25 - 2 * kInset = 21 high.
  rowHeight_ = rect_.h / rowsPerPage_;
  font_ = part->font;
  columns_.clear();
  for (const QZFColumnDescription& c : part->columns) {
    // Width and x start at 0 and are filled in by layout from the share.
    columns_.push_back({c.flags, c.widthPercent, 0, 0, c.alignment});
  }
  layout();
  return 0;
}

void CQZFGadgetTable::layout() {
  CQZFGadget::layout();
  placeBox(rect_.w, rect_.h);
  // The bar shows only when the flag asks for it, the rows overflow one page and graphics exist to
  // measure it: with 4 rows per page, adding a fifth row turns it on.
  barShown_ = (flags_ & kScrollBarFlag) && rowsPerPage_ < getRowCount() && getGraphics();
  rowsWidth_ = rect_.w - 2 * kInset;
  if (barShown_) {
    bar_.measure(*getGraphics(), rect_.w, rect_.h);
    rowsWidth_ -= bar_.barWidth();
  }
  int x = kInset;
  for (Column& c : columns_) {
    c.x = static_cast<int16_t>(x);
    // Each share is a percentage of the width left for rows: a 200-wide box leaves 196 after the
    // insets, 186 with a 10-wide bar, and a share of 50 then takes 93. Columns are laid side by
    // side from kInset in description order.
    c.width = static_cast<int16_t>(rowsWidth_ * c.share / 100);
    x += c.width;
  }
  cursor_.keepCurrentVisible(rowsPerPage_);
  invalidate();
}

void CQZFGadgetTable::draw(const QZRect& rect, int level) {
  CQZFGraphics* g = getGraphics();
  if (!g || !g->isRectangleDirty(rect)) return;
  QZFDrawFramedBox(*g, rect, background_, frame_);
  // Bands are placed relative to the first shown row, so row cursor_.first lies at the top inset
  // and each later row one rowHeight_ lower.
  const auto band = [&](int row) {
    return QZRect{static_cast<int16_t>(rect.x + kInset),
                  static_cast<int16_t>(rect.y + kInset + (row - cursor_.first) * rowHeight_),
                  static_cast<int16_t>(rowsWidth_), static_cast<int16_t>(rowHeight_ - 2 * kInset)};
  };
  // The selection band is drawn only while that row is on the page; -1 means no selection.
  if (cursor_.selected >= 0 && cursor_.isVisible(cursor_.selected, rowsPerPage_)) {
    g->fillRectangle(band(cursor_.selected), 0, selection_.level, selection_.colour);
  }
  if (hasFocus() && cursor_.current >= 0) {
    // A current row off the page is not drawn here: layout runs keepCurrentVisible and
    // invalidates, so a later draw pass paints the gadget again.
    if (!cursor_.isVisible(cursor_.current, rowsPerPage_)) {
      layout();
      return;
    }
    g->fillRectangle(band(cursor_.current), 0, focusLevel_, focusColour_);
  }
  if (barShown_) bar_.draw(*g, rect, cursor_.first, getRowCount(), rowsPerPage_);
  // Rows are drawn after both bands so their content lies on top; the loop stops at the page's end
  // or the last row, whichever comes first.
  for (int i = 0; i < rowsPerPage_ && cursor_.first + i < getRowCount(); ++i) {
    drawRow(rows_[static_cast<size_t>(cursor_.first + i)], rect.x, rect.y + kInset + i * rowHeight_);
  }
}

void CQZFGadgetTable::drawRow(const std::vector<Cell>& row, int x, int top) {
  CQZFGraphics* g = getGraphics();
  CQZFFontManager* fonts = getFontManager();
  const int bandHeight = rowHeight_ - 2 * kInset;
  // Cells are drawn whole whatever the form's fading.
  constexpr int kCellLevel = 255;
  for (size_t c = 0; c < columns_.size() && c < row.size(); ++c) {
    const Column& column = columns_[c];
    const Cell& cell = row[c];
    if (column.flags & kImageColumn) {
      if (!hasBlob(cell.image)) continue;
      const int room = column.width - blobWidth(cell.image);
      // Alignment 2 puts the image against the right edge, 1 centres it, anything else keeps it
      // left: a 16-wide image in a 40-wide column has 24 to spare, so centring shifts it by 12.
      const int dx = column.alignment == 2 ? room : column.alignment == 1 ? room / 2 : 0;
      g->drawBlob(cell.image, x + column.x + dx, top + (bandHeight - blobHeight(cell.image)) / 2, 0, kCellLevel);
    } else if (cell.text && fonts) {
      // Text is centred vertically in the band by the font's line height, as images are by their
      // own height.
      const int y = top + (bandHeight - fonts->lineHeight(font_)) / 2;
      fonts->drawText(cell.text->c_str(), x + column.x, y, column.width, static_cast<int>(column.alignment), font_,
                      kCellLevel);
    }
  }
}

void CQZFGadgetTable::choose() {
  // The current row becomes the selected one; layout then invalidates so the selection band is
  // redrawn.
  cursor_.selected = cursor_.current;
  layout();
  // The event goes last: the form may rebuild its gadgets in answer.
  sendEvent({.type = kQZFEventTable, .rowIndex = static_cast<uint16_t>(cursor_.selected)});
}

Handled CQZFGadgetTable::onKey(const QZFKeyEvent& key) {
  // Key releases, and any key while there is no current row (-1), are passed on.
  if (!key.keyDown || cursor_.current < 0) return Handled::kPassOn;
  if (key.code == kQZFKeyUp || key.code == kQZFKeyDown) {
    const int next = cursor_.current + (key.code == kQZFKeyUp ? -1 : 1);
    // A step past the first or last row would leave the rows, so the key is passed on and the
    // cursor stays.
    if (next < 0 || next >= getRowCount()) return Handled::kPassOn;
    cursor_.current = next;
    layout();
    return Handled::kDone;
  }
  // Return chooses the current row; any other key is passed on.
  if (key.code != kQZFKeyReturn) return Handled::kPassOn;
  choose();
  return Handled::kDone;
}

Handled CQZFGadgetTable::onPen(const QZFPenEvent& pen) {
  // A pen outside the box releases the bar; the box is repainted only when release returns true.
  if (!insideInclusive(pen.x, pen.y)) {
    if (bar_.release()) invalidate();
    return Handled::kPassOn;
  }
  const int x = pen.x - rect_.x, y = pen.y - rect_.y;
  const int count = getRowCount();
  // While the bar is held, every pen event goes to it even after the pen leaves the bar's column,
  // so a drag stays with the bar.
  if (barShown_ && (x >= bar_.barX() || bar_.isHeld())) {
    int first = cursor_.first;
    // The bar may compute a new first row into first, which only kSetFirst takes; line steps move
    // one row and stop at either end, so with 10 rows and 4 per page first runs from 0 to 6.
    const QZFScrollRequest request = bar_.onPen(pen.type, x, y, count, rowsPerPage_, &first);
    if (request == QZFScrollRequest::kLineUp && cursor_.first > 0) --cursor_.first;
    if (request == QZFScrollRequest::kLineDown && cursor_.first + rowsPerPage_ < count) ++cursor_.first;
    if (request == QZFScrollRequest::kSetFirst) cursor_.first = first;
    // Any scroll pulls the current row back onto the new page.
    if (request != QZFScrollRequest::kNone) cursor_.pullCurrentIntoPage(rowsPerPage_, count);
    layout();
    return Handled::kDone;
  }
  // The row under the pen counts from the first shown row: with rowHeight_ 25, y 60 is (60 - 2) /
  // 25 = 2 rows down; a point below the last row picks the last row.
  if (count > 0) cursor_.current = std::min(cursor_.first + (y - kInset) / std::max(1, rowHeight_), count - 1);
  invalidate();
  // Only lifting the pen chooses; pen down and moves only move the current row.
  if (pen.type == QZFPenType::kUp && count > 0) choose();
  return Handled::kDone;
}

// --- Rows ---------------------------------------------------------------------

int16_t CQZFGadgetTable::addRow() {
  // Indices are returned as int16_t, so the table stops at 0x7FFF rows and reports an error
  // instead.
  if (rows_.size() >= 0x7FFF) return report(kTableSource, 200, QZ_ERR_NO_MEMORY);
  // Each new row has one default cell per column: no image, no text, value 0.
  rows_.emplace_back(columns_.size());
  // The first row added becomes current, so keys act from then on.
  if (cursor_.current < 0) cursor_.current = 0;
  layout();
  return static_cast<int16_t>(rows_.size() - 1);
}

void CQZFGadgetTable::selectRow(int index) {
  // An index outside the rows clears the selection to -1 rather than being kept.
  cursor_.selected = index >= 0 && index < getRowCount() ? index : -1;
  layout();
}

CQZFGadgetTable::Cell* CQZFGadgetTable::cell(int column, int row) {
  // Every public cell call checks through here first, so isImageColumn, which indexes columns_
  // unchecked, only sees a valid column.
  if (column < 0 || row < 0 || column >= static_cast<int>(columns_.size()) || row >= getRowCount()) return nullptr;
  return &rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const CQZFGadgetTable::Cell* CQZFGadgetTable::cell(int column, int row) const {
  // The const overload reuses the checked lookup, which changes nothing.
  return const_cast<CQZFGadgetTable*>(this)->cell(column, row);
}

void CQZFGadgetTable::setCellText(int column, int row, const char16_t* text, int32_t value) {
  Cell* c = cell(column, row);
  if (!c || isImageColumn(column)) return;
  c->text = QZFTextOf(text);
  c->value = value;
  invalidate();
}

void CQZFGadgetTable::setCell(int column, int row, uint16_t id, int32_t value) {
  Cell* c = cell(column, row);
  if (!c) return;
  if (isImageColumn(column)) {
    c->image = id;
    c->value = value;
    invalidate();
  } else {
    // An empty resource string is passed on as no text.
    const std::u16string text = stringText(id);
    setCellText(column, row, text.empty() ? nullptr : text.c_str(), value);
  }
}

void CQZFGadgetTable::replaceInCellText(int column, int row, const char16_t* token, const char16_t* value) {
  Cell* c = cell(column, row);
  if (!c || isImageColumn(column) || !c->text) return;
  // Only the first occurrence of token is replaced, and only in a cell that already has text.
  QZFReplaceFirst(*c->text, token, value);
  invalidate();
}

uint16_t CQZFGadgetTable::getCellImage(int column, int row) const {
  const Cell* c = cell(column, row);
  return c && isImageColumn(column) ? c->image : 0;
}

const char16_t* CQZFGadgetTable::getCellText(int column, int row) const {
  const Cell* c = cell(column, row);
  return c && !isImageColumn(column) && c->text ? c->text->c_str() : nullptr;
}

int32_t CQZFGadgetTable::getCellValue(int column, int row) const {
  const Cell* c = cell(column, row);
  // The value is read from either kind of column.
  return c ? c->value : 0;
}

void CQZFGadgetTable::clearRows() {
  // The cursor is cleared with the rows, so no index is left pointing past them.
  rows_.clear();
  cursor_.clear();
  layout();
}

// --- Saved state --------------------------------------------------------------

namespace {

// Walks one cell's fields.
void walkCell(CAppFieldWalk& walk, CQZFGadgetTable::Cell& c) {
  // The walk reads or writes fixed-width unsigned fields, so the cell's values pass through locals
  // and are stored back; the signed value round-trips through uint32_t unchanged.
  uint16_t image = c.image;
  uint32_t value = static_cast<uint32_t>(c.value);
  walk.u16(image).u32(value).text(c.text);
  c.image = image;
  c.value = static_cast<int32_t>(value);
}

}  // namespace

void CQZFGadgetTable::readRows(CAppFieldWalk& walk, uint16_t count) {
  rows_.clear();
  for (uint16_t r = 0; r < count; ++r) {
    // Each row gets one cell per column the description gave, so the saved cells are read in that
    // count.
    std::vector<Cell> row(columns_.size());
    for (Cell& c : row) walkCell(walk, c);
    // A cell that fails drops its row.
    if (!walk.ok()) return;
    // Rows read before a failing one stay, so a failed read leaves fewer rows than count.
    rows_.push_back(std::move(row));
  }
}

int16_t CQZFGadgetTable::serialise(SerialiseStream& stream) {
  // The indices are stored as 16 bits: -1 becomes 0xFFFF, and the int16_t cast on reading turns it
  // back into -1.
  uint16_t indices[3] = {static_cast<uint16_t>(cursor_.first), static_cast<uint16_t>(cursor_.current),
                         static_cast<uint16_t>(cursor_.selected)};
  uint16_t count = static_cast<uint16_t>(rows_.size());
  CAppFieldWalk walk(stream);
  // Saved order: first, current and selected, the row count, then every cell row by row as image,
  // value and text.
  walk.u16s(indices, 3).u16(count);
  if (!walk.ok()) return report(kTableSource, {300, 301}, walk);
  if (walk.reading()) {
    readRows(walk, count);
    // The indices read are held to the rows there are.
    const int last = getRowCount() - 1;
    // With 3 rows, last is 2: first is held to 0..2, current and selected to -1..2; with no rows
    // the three become 0, -1 and -1.
    cursor_.first = std::clamp<int>(static_cast<int16_t>(indices[0]), 0, std::max(0, last));
    cursor_.current = std::clamp<int>(static_cast<int16_t>(indices[1]), -1, last);
    cursor_.selected = std::clamp<int>(static_cast<int16_t>(indices[2]), -1, last);
    layout();
    return report(kTableSource, {310}, walk);
  }
  // Writing walks the rows' own cells; the count written above tells a reader how many rows
  // follow.
  for (auto& row : rows_) {
    for (Cell& c : row) walkCell(walk, c);
  }
  return report(kTableSource, {320}, walk);
}
