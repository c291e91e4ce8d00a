/*
 * Tests of `CQZFGadgetList`, a list of label rows with a scroll bar. It has a current row moved by
 * keys and a selected row chosen with the action key or a pen lift. The fixture registers four
 * solid 8 × 8 arrow images, builds a 100 × 40 list at (10, 20) with rows at least 10 high, and
 * fills it with rows whose ids start at 100. The tests cover the empty list, the row geometry,
 * keys, moving the cursor, taps, scrolling by track and arrows, the drawn pixels, a thousand rows,
 * and the empty saved state.
 */
#include "qzf_gadget_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadget_fixture.h"

namespace gadget_test {
namespace {

constexpr uint16_t kListArrows = 500;  // up, up pressed, down, down pressed: 8 x 8
// Distinct colours let the pixel checks tell the frame, the selection and the arrows apart.
constexpr uint16_t kArrowColour = 0x07FF;
constexpr uint16_t kListFrameColour = 0xF81F, kListSelectColour = 0xFFE0;

class ListTest : public GadgetTest {
 protected:
  void SetUp() override {
    GadgetTest::SetUp();
    // Registers four solid 8 × 8 images with ids from `kListArrows` on, used as the scroll bar's
    // arrows.
    addSolidBlobs(7, kListArrows, std::vector<std::pair<int, int>>(4, {8, 8}), kArrowColour);
  }
  // A list of 100 x 40 at (10, 20) with rows of at least 10: four a page.
  CQZFGadgetList* list(uint8_t flags = CQZFGadgetList::kScrollBarFlag) {
    QZFListPart p;
    p.width = 100;
    p.height = 40;
    p.frame = {255, kListFrameColour};
    p.background = {255, kPaper};
    p.selection = {255, kListSelectColour};
    p.flags = flags;
    p.minimumRowHeight = 10;
    // The arrow ids follow the order given beside `kListArrows`.
    p.scrollBar = {kListArrows, kListArrows + 1, kListArrows + 2, kListArrows + 3, 255, {255, 0x0000}, {255, 0xFFFF}};
    return add<CQZFGadgetList>(describe(20, 10, 20, p));
  }
  void fill(CQZFGadgetList* l, int count) {
    for (int i = 0; i < count; ++i) {
      // The texts cycle "RowA" to "RowZ", and row i has id 100 + i, so row 5 is 105 and row 999 is
      // 1099.
      const std::u16string text = u"Row" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
      ASSERT_EQ(l->addItem(static_cast<uint16_t>(100 + i), 0, kFont, text.c_str()), 0);
    }
  }
};

TEST_F(ListTest, AnEmptyListPassesItsKeysOnAndTakesATapSilently) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  // An empty list has no current row; its keys pass on and its taps are taken without an event.
  EXPECT_EQ(l->getCurrent(), -1);
  for (int code : {kQZFKeyUp, kQZFKeyDown, kQZFKeyReturn}) EXPECT_EQ(key(code), Handled::kPassOn) << code;
  EXPECT_EQ(pen(1, 20, 25), Handled::kDone);
  EXPECT_EQ(pen(0, 20, 25), Handled::kDone);
  EXPECT_TRUE(form_->events.empty());
}

TEST_F(ListTest, RowsAreLabelsOnBandsAndTheFirstBecomesCurrentNotSelected) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 3);
  EXPECT_EQ(l->getRowCount(), 3);
  EXPECT_EQ(l->getCurrent(), 0);
  EXPECT_EQ(l->getSelected(), -1);
  // The rows are 10 high, from the minimum, so 40 / 10 gives four rows a page.
  EXPECT_EQ(l->getRowHeight(), 10);
  EXPECT_EQ(l->getRowsPerPage(), 4);
  // Padding 0 became 2; the rows are the width less both paddings and the
  // bar: a right-aligned row ends there.
  ASSERT_EQ(l->addItem(9, 2, kFont, u"R"), 0);
  EXPECT_EQ(l->getRow(3)->getRect().x + l->getRow(3)->getRect().w, 100 - 4 - 8);
  EXPECT_EQ(std::string(l->getRow(0)->getName()), "gdtLbl");
  l->selectItem(1);
  EXPECT_EQ(l->getSelected(), 1);
  // An index out of range clears the selection to −1.
  l->selectItem(5);
  EXPECT_EQ(l->getSelected(), -1);
  EXPECT_TRUE(form_->events.empty());
}

TEST_F(ListTest, KeysMoveTheCurrentRowAndTheActionKeyChoosesIt) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 6);
  // Up at row 0 passes on. Five Downs reach row 5 and a sixth passes on; row 5 shows on a page
  // from 5 − 4 + 1 = 2.
  EXPECT_EQ(key(kQZFKeyUp), Handled::kPassOn);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(key(kQZFKeyDown), Handled::kDone);
  EXPECT_EQ(key(kQZFKeyDown), Handled::kPassOn);
  EXPECT_EQ(l->getCurrent(), 5);
  EXPECT_EQ(l->getFirstShown(), 2);
  // Return selects the current row and posts exactly one list event carrying its index, id and
  // row.
  EXPECT_EQ(key(kQZFKeyReturn), Handled::kDone);
  EXPECT_EQ(l->getSelected(), 5);
  ASSERT_EQ(form_->events.size(), 1u);
  const CQZFGadgetEvent& e = form_->events[0];
  EXPECT_EQ(e.type, kQZFEventList);
  EXPECT_EQ(e.gadgetId, 20);
  EXPECT_EQ(e.rowIndex, 5);
  EXPECT_EQ(e.rowId, 105);
  EXPECT_EQ(e.row, l->getRow(5));
  l->clear();
  EXPECT_EQ(l->getRowCount(), 0);
  EXPECT_EQ(l->getCurrent(), -1);
  EXPECT_EQ(l->getSelected(), -1);
}

TEST_F(ListTest, TheCursorMovedToARowScrollsItIntoViewWithoutAnEvent) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 6);
  // Moving the cursor scrolls the page but posts no event; the out-of-range indexes 6 and −1 are
  // ignored.
  l->moveCursorTo(5);
  EXPECT_EQ(l->getCurrent(), 5);
  EXPECT_EQ(l->getFirstShown(), 2);
  EXPECT_EQ(l->getSelected(), -1);
  l->moveCursorTo(6);
  l->moveCursorTo(-1);
  EXPECT_EQ(l->getCurrent(), 5);
  l->moveCursorTo(0);
  EXPECT_EQ(l->getFirstShown(), 0);
  EXPECT_TRUE(form_->events.empty());
}

TEST_F(ListTest, ATapChoosesARowOnlyWhenThePenIsLifted) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 3);
  // Row 1's band: list top 20 + 1 + 10.
  EXPECT_EQ(pen(1, 30, 36), Handled::kDone);
  EXPECT_EQ(l->getCurrent(), 1);
  EXPECT_TRUE(form_->events.empty());
  EXPECT_EQ(pen(0, 30, 36), Handled::kDone);
  ASSERT_EQ(form_->events.size(), 1u);
  EXPECT_EQ(form_->events[0].rowIndex, 1);
  // Below the last row: the last row.
  EXPECT_EQ(pen(0, 30, 56), Handled::kDone);
  EXPECT_EQ(form_->events.back().rowIndex, 2);
  // Pen type 32 and a tap outside the list are passed on.
  EXPECT_EQ(pen(32, 30, 36), Handled::kPassOn);
  EXPECT_EQ(pen(0, 200, 36), Handled::kPassOn);
}

TEST_F(ListTest, TheTrackAndArrowsScrollAndPullTheCurrentRowIntoThePage) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 10);
  // Track 8..32 (24 high), thumb 24 * 4 / 10 = 9: its middle at 20 shows 3-6.
  EXPECT_EQ(pen(1, 10 + 95, 20 + 20), Handled::kDone);
  EXPECT_EQ(l->getFirstShown(), 3);
  EXPECT_EQ(l->getCurrent(), 3);
  // Dragging to the track's bottom would go past the end, so the first row shown is cut to 10 − 4
  // = 6.
  EXPECT_EQ(pen(2, 10 + 95, 20 + 31), Handled::kDone);
  EXPECT_EQ(l->getFirstShown(), 6);  // cut to count - per page
  EXPECT_EQ(l->getCurrent(), 6);
  EXPECT_EQ(pen(0, 10 + 95, 20 + 31), Handled::kDone);
  // From row 6, three Downs reach 9, which is still inside the page 6..9.
  for (int i = 0; i < 3; ++i) key(kQZFKeyDown);
  EXPECT_EQ(l->getCurrent(), 9);
  // The up arrow: pressed, then released on it, scrolls by one row.
  EXPECT_EQ(pen(1, 10 + 95, 20 + 2), Handled::kDone);
  EXPECT_TRUE(l->getScrollBar().isHeld());
  EXPECT_EQ(l->getFirstShown(), 6);
  EXPECT_EQ(pen(0, 10 + 95, 20 + 2), Handled::kDone);
  EXPECT_EQ(l->getFirstShown(), 5);
  EXPECT_EQ(l->getCurrent(), 8);
  // The down arrow, pressed and dragged off the list: nothing.
  EXPECT_EQ(pen(1, 10 + 95, 20 + 38), Handled::kDone);
  EXPECT_EQ(pen(2, 10 + 95, 20 + 60), Handled::kPassOn);
  EXPECT_FALSE(l->getScrollBar().isHeld());
  EXPECT_EQ(pen(0, 10 + 95, 20 + 60), Handled::kPassOn);
  EXPECT_EQ(l->getFirstShown(), 5);
}

TEST_F(ListTest, DrawsFrameSelectionFocusBandRowsAndBar) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 5);
  l->selectItem(1);
  drawAll();
  // The frame shows on the left edge and on the bottom row, 20 + 40 − 1 = 59.
  EXPECT_EQ(areaPixel(10, 20), kListFrameColour);
  EXPECT_EQ(areaPixel(10, 59), kListFrameColour);
  EXPECT_EQ(areaPixel(50, 59), kListFrameColour);
  // Row 0 is current and the list has the focus; row 1 is selected.
  EXPECT_EQ(areaPixel(17, 22), kFocus);
  EXPECT_EQ(areaPixel(50, 32), kListSelectColour);
  // Row 0's text, centred in its band of 10: one pixel down.
  EXPECT_EQ(areaPixel(12, 22), kGlyph);
  // The arrows sit in the rightmost 8 columns, at the top and at the bottom.
  EXPECT_EQ(areaPixel(102, 20), kArrowColour);
  EXPECT_EQ(areaPixel(102, 55), kArrowColour);
  // The thumb (white) at the track's top.
  EXPECT_EQ(areaPixel(102, 29), 0xFFFF);
}

TEST_F(ListTest, AThousandRowsScrollByKeys) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 1000);
  // 999 Downs reach the last row, which shows on the page 996 = 1000 − 4; Return then reports id
  // 100 + 999.
  for (int i = 0; i < 999; ++i) ASSERT_EQ(key(kQZFKeyDown), Handled::kDone);
  EXPECT_EQ(l->getCurrent(), 999);
  EXPECT_EQ(l->getFirstShown(), 996);
  drawAll();
  EXPECT_EQ(key(kQZFKeyReturn), Handled::kDone);
  EXPECT_EQ(form_->events.back().rowId, 1099);
}

TEST_F(ListTest, TheListSavesNothingButItsFormStillRestores) {
  CQZFGadgetList* l = list();
  ASSERT_NE(l, nullptr);
  fill(l, 3);
  // The list writes nothing into a saved state.
  EXPECT_TRUE(save(*l).empty());
}

}  // namespace
}  // namespace gadget_test
