/*
 * Unit tests of `CQZFGadgetHandler`, run with a stub `TestGadget` whose results the test sets and
 * whose keys, pen taps and state it logs. The fixture gives the app a font manager and owns a form
 * and a handler bound to that form, and `add` hands each new gadget to the handler. The tests
 * cover which gadget gets the focus, refused additions, walking the neighbours with navigation
 * keys, the order keys and pen events are offered in, how removal patches focus, neighbours and
 * anchors, the extent, and serialising.
 */
#include "qzf_gadget_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_serialise_stream.h"
#include "qzf_font_manager.h"
#include "qzf_form.h"
#include "qzf_form_description.h"
#include "started_graphics_fixture.h"

namespace {

using started_graphics::Report;

// Short alias for the id that names no gadget.
constexpr uint16_t kNone = QZ_NO_ID;

// A gadget of a test kind: a fixed rectangle, an optional wish for the focus,
// and a key and pen log.
class TestGadget : public CQZFGadget {
 public:
  // `takes` is the wish to get the focus when added; `focusable` decides whether navigation may
  // land on the gadget. The two are set apart.
  TestGadget(bool takes, bool focusable = true, QZRect rect = {}) : focusable_(focusable) {
    setTakesFocus(takes);
    setName("gdtTest");
    rect_ = rect;
  }
  // The base `init` runs first and its error wins; otherwise `initResult` lets a test make the
  // init fail.
  int16_t init(const QZFGadgetDescription& d) override {
    const int16_t r = CQZFGadget::init(d);
    return r < 0 ? r : initResult;
  }
  bool canFocus() const override { return focusable_; }
  Handled onKey(const QZFKeyEvent& key) override {
    keys.push_back(key.code);
    return keyResult;
  }
  Handled onPen(const QZFPenEvent&) override {
    ++pens;
    return penResult;
  }
  // Copies the resolved anchor positions into the rectangle, so tests can read the layout result
  // from `getRect`.
  void layout() override {
    CQZFGadget::layout();
    rect_.x = getXAnchor().position;
    rect_.y = getYAnchor().position;
  }
  // Writes `state` as a single u16, which gives 2 bytes per gadget in the serialise test.
  int16_t serialise(SerialiseStream& stream) override { return serialiseU16(stream, &state, 1); }

  int16_t initResult = 0;
  Handled keyResult = Handled::kPassOn;
  Handled penResult = Handled::kPassOn;
  std::vector<int> keys;
  int pens = 0;
  uint16_t state = 0;

 private:
  bool focusable_;
};

// Neighbours up, right, down, left.
QZFGadgetDescription describe(uint16_t id, std::vector<uint16_t> n = {kNone, kNone, kNone, kNone}) {
  QZFGadgetDescription d;
  d.id = id;
  // `n` must hold four entries, in the order up, right, down, left.
  for (int i = 0; i < 4; ++i) d.neighbours[i] = n[static_cast<size_t>(i)];
  return d;
}

class GadgetHandlerTest : public started_graphics::StartedGraphicsTest {
 protected:
  void SetUp() override {
    StartedGraphicsTest::SetUp();
    // `addGadget` needs the font manager; the second test clears it to get `QZ_ERR_BAD_STATE`.
    app_.setFontManager(&fonts_);
    form_.setOwner(&app_);
  }
  void TearDown() override {
    app_.setFontManager(nullptr);
    StartedGraphicsTest::TearDown();
  }
  // The handler owns the gadget after the move; the raw pointer lets the test steer it.
  TestGadget* add(const QZFGadgetDescription& d, bool takes = true, bool focusable = true, QZRect rect = {}) {
    auto gadget = std::make_unique<TestGadget>(takes, focusable, rect);
    TestGadget* raw = gadget.get();
    EXPECT_EQ(handler_.addGadget(d, std::move(gadget)), 0);
    return raw;
  }
  Handled key(int code, bool down = true) { return handler_.onKey({code, 0, down}); }

  // Members are built in the order declared, so `form_` exists before `handler_` takes its
  // address.
  CQZFFontManager fonts_{&app_};
  CQZFForm form_;
  CQZFGadgetHandler handler_{&form_};
};

TEST_F(GadgetHandlerTest, TheFirstGadgetThatTakesTheFocusGetsIt) {
  // Gadget 1 does not take the focus, so 2 gets it; 3 also wishes for it, but the first to wish
  // keeps it.
  add(describe(1), false);
  add(describe(2));
  add(describe(3));
  EXPECT_EQ(handler_.getFocusedId(), 2);
  handler_.setFocus(3);
  EXPECT_EQ(handler_.getFocusedId(), 3);
  EXPECT_TRUE(handler_.find(3)->hasFocus());
  EXPECT_FALSE(handler_.find(2)->hasFocus());
  // An unknown id leaves the focus where it was, and `indexOf` answers `kNone` for it.
  handler_.setFocus(9);
  EXPECT_EQ(handler_.getFocusedId(), 3);
  EXPECT_EQ(handler_.indexOf(3), 2);
  EXPECT_EQ(handler_.indexOf(9), kNone);
}

TEST_F(GadgetHandlerTest, AGadgetWithoutItsManagersOrWithAFailedInitIsNotAdded) {
  // A null gadget gives `QZ_ERR_GENERAL`, and a failing init returns its own code.
  EXPECT_EQ(handler_.addGadget(describe(1), nullptr), QZ_ERR_GENERAL);
  auto failing = std::make_unique<TestGadget>(true);
  failing->initResult = QZ_ERR_NO_MEMORY;
  EXPECT_EQ(handler_.addGadget(describe(2), std::move(failing)), QZ_ERR_NO_MEMORY);
  // Without the font manager, the add is refused and one report is logged; none of the three
  // attempts adds a gadget.
  app_.setFontManager(nullptr);
  app_.reports.clear();
  EXPECT_EQ(handler_.addGadget(describe(3), std::make_unique<TestGadget>(true)), QZ_ERR_BAD_STATE);
  EXPECT_EQ(app_.reports, (std::vector<Report>{{"qzf_gadget", 96, QZ_ERR_BAD_STATE}}));
  EXPECT_EQ(handler_.getCount(), 0);
}

TEST_F(GadgetHandlerTest, NavigationKeysWalkTheNeighboursToAGadgetThatCanFocus) {
  // 1 -> 2 (cannot focus) -> 3 to the right; 3 has 4 below; 1 has 5 below.
  add(describe(1, {kNone, 2, 5, kNone}));
  add(describe(2, {kNone, 3, kNone, 1}), false, false);
  add(describe(3, {kNone, kNone, 4, 2}));
  add(describe(4, {3, kNone, kNone, kNone}));
  add(describe(5, {1, 77, kNone, kNone}));
  struct Step {
    int code;
    uint16_t focus;
    Handled result;
  };
  // The focus carries over from step to step, so each step starts where the one before it ended.
  const Step steps[] = {
      {kQZFKeyRight, 3, Handled::kDone},     // over the gadget that cannot focus
      {kQZFKeyRight, 3, Handled::kPassOn},   // no neighbour
      {kQZFKeyTab, 4, Handled::kDone},       // right ends at once: down from 3
      {kQZFKeyReturn, 4, Handled::kPassOn},  // never moves
      {kQZFKeyBackTab, 3, Handled::kDone},   // left ends: up from 4
      {kQZFKeyLeft, 1, Handled::kDone},     {kQZFKeyDown, 5, Handled::kDone},
      {kQZFKeyRight, 5, Handled::kPassOn},  // 77 names no gadget
      {kQZFKeyTab, 5, Handled::kPassOn},    // nor does Tab go down from there
  };
  for (const Step& s : steps) {
    EXPECT_EQ(key(s.code), s.result) << s.code;
    EXPECT_EQ(handler_.getFocusedId(), s.focus) << s.code;
  }
}

TEST_F(GadgetHandlerTest, AFocusedGadgetThatTakesTheKeyKeepsTheFocus) {
  // The focused gadget sees the key first; because it answers `kDone`, the handler does not move
  // the focus to 2.
  TestGadget* first = add(describe(1, {kNone, 2, kNone, kNone}));
  add(describe(2));
  first->keyResult = Handled::kDone;
  EXPECT_EQ(key(kQZFKeyRight), Handled::kDone);
  EXPECT_EQ(handler_.getFocusedId(), 1);
  EXPECT_EQ(first->keys, (std::vector<int>{kQZFKeyRight}));
}

// 2 and 3 point right at each other and neither can focus; the walk must stop and pass the key on.
TEST_F(GadgetHandlerTest, ALoopOfGadgetsThatCannotFocusEndsTheWalk) {
  add(describe(1, {kNone, 2, kNone, kNone}));
  add(describe(2, {kNone, 3, kNone, kNone}), false, false);
  add(describe(3, {kNone, 2, kNone, kNone}), false, false);
  EXPECT_EQ(key(kQZFKeyRight), Handled::kPassOn);
  EXPECT_EQ(handler_.getFocusedId(), 1);
}

TEST_F(GadgetHandlerTest, OtherKeysAndPenGoFromTheLastAddedBack) {
  TestGadget* first = add(describe(1));
  TestGadget* second = add(describe(2));
  first->keyResult = Handled::kDone;
  // A key release is offered to the last added gadget first, then to earlier ones. The pen stops
  // at the second gadget, which takes it, so the first never sees it.
  EXPECT_EQ(key('a', false), Handled::kDone);
  EXPECT_EQ(second->keys, (std::vector<int>{'a'}));
  EXPECT_EQ(first->keys, (std::vector<int>{'a'}));
  second->penResult = Handled::kDone;
  EXPECT_EQ(handler_.onPen(QZFPenEvent::make(1, 3, 3)), Handled::kDone);
  EXPECT_EQ(first->pens, 0);
}

TEST_F(GadgetHandlerTest, RemovingAGadgetPatchesFocusNeighboursAndAnchors) {
  QZFGadgetDescription anchor = describe(1);
  anchor.x.position = 10;
  // Gadget 1 starts at x 10 and is 30 wide.
  TestGadget* a = add(anchor, false, true, {10, 20, 30, 8});
  QZFGadgetDescription middle = describe(2, {kNone, 3, kNone, kNone});
  // Gadget 2 lands at 10 + 30 + 5 = 45.
  middle.x = {true, 1, 2, 5, 0};  // right of 1, then 5
  add(middle);
  QZFGadgetDescription last = describe(3, {kNone, kNone, kNone, 2});
  // Gadget 3 hangs off 2 with offset 4: 45 + 4 = 49.
  last.x = {true, 2, 0, 4, 0};
  last.y = {true, 2, 4, 3, 0};
  TestGadget* c = add(last);
  handler_.layout();
  EXPECT_EQ(handler_.find(2)->getRect().x, 45);
  EXPECT_EQ(c->getRect().x, 49);
  ASSERT_EQ(handler_.getFocusedId(), 2);

  // Removal moves the focus on and clears 3's left neighbour, which named 2. Gadget 3's x anchor
  // now points to 1 and keeps its own offset, giving 10 + 4 = 14.
  handler_.removeGadget(2);
  EXPECT_EQ(handler_.getFocusedId(), 3);  // the first that takes the focus
  EXPECT_EQ(c->getNeighbour(kQZFLeft), kNone);
  EXPECT_EQ(c->getXAnchor().anchorId, 1);  // inherited, own offset kept
  EXPECT_EQ(c->getXAnchor().offset, 4);
  EXPECT_FALSE(c->getYAnchor().anchored);  // 2 had no y anchor
  EXPECT_EQ(c->getRect().x, 14);
  EXPECT_EQ(a->getRect().x, 10);
}

TEST_F(GadgetHandlerTest, TheExtentBoxesEveryGadget) {
  QZRect extent{1, 2, 3, 4};
  // With no gadgets, the extent is left as it was.
  handler_.getExtent(extent);
  EXPECT_EQ(extent.x, 1);
  QZFGadgetDescription one = describe(1), two = describe(2);
  // The union spans x −5..40 and y 20..50, so it is 45 wide and 30 high.
  add(one, false, true, {10, 20, 30, 8});
  add(two, false, true, {-5, 40, 10, 10});
  handler_.getExtent(extent);
  EXPECT_EQ(extent.x, -5);
  EXPECT_EQ(extent.y, 20);
  EXPECT_EQ(extent.w, 45);
  EXPECT_EQ(extent.h, 30);
}

TEST_F(GadgetHandlerTest, SavedStateComesBackOnlyIntoTheSameGadgets) {
  TestGadget* a = add(describe(1));
  TestGadget* b = add(describe(2));
  a->state = 11;
  b->state = 22;
  handler_.setFocus(2);
  uint8_t buffer[64] = {};
  // The write gives 28 bytes, and the first tag starts at byte 4.
  SerialiseStream out{SERIALISE_WRITE_MEMORY, buffer, sizeof buffer, 0, nullptr};
  ASSERT_EQ(handler_.serialise(out), 0);
  EXPECT_EQ(out.position, 2 + 2 + 2 * (10 + 2));

  // The state and the focus are both changed, so the read has to restore both.
  a->state = b->state = 0;
  handler_.setFocus(1);
  SerialiseStream in{SERIALISE_READ_MEMORY, buffer, sizeof buffer, 0, nullptr};
  ASSERT_EQ(handler_.serialise(in), 0);
  EXPECT_EQ(a->state, 11);
  EXPECT_EQ(b->state, 22);
  EXPECT_EQ(handler_.getFocusedId(), 2);

  // A third gadget makes the count differ, and a changed tag makes a gadget mismatch; both are
  // refused with `QZ_ERR_BAD_STATE`.
  add(describe(3));
  SerialiseStream more{SERIALISE_READ_MEMORY, buffer, sizeof buffer, 0, nullptr};
  EXPECT_EQ(handler_.serialise(more), QZ_ERR_BAD_STATE);
  handler_.removeGadget(3);
  buffer[4] = 'x';  // the first tag
  SerialiseStream tag{SERIALISE_READ_MEMORY, buffer, sizeof buffer, 0, nullptr};
  EXPECT_EQ(handler_.serialise(tag), QZ_ERR_BAD_STATE);
}

}  // namespace
