/*
 * Tests two gadgets that show text. The scroll text wraps text in a framed box and shows its
 * scroll bar only when the lines overflow a page, and it scrolls by keys, arrows and track. The
 * URL gadget shows its caption, plain text or address, depending on which are set, and starts a
 * browser through a program-starter hook the fixture installs. The tests trace line counts, page
 * limits, pen hits and drawn pixels with the numbers of a 50 × 36 box with padding 2, and they
 * check the URL gadget's saved state.
 */
#include "qzf_gadget_scrolltext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadget_fixture.h"
#include "qz_colour.h"
#include "qzf_gadget_url.h"
#include "qzf_graphics.h"

namespace gadget_test {
namespace {

constexpr uint16_t kScrollArrows = 500;  // up, up pressed, down, down pressed: 8 x 8
// A distinct colour lets the pixel checks find the frame.
constexpr uint16_t kScrollFrameColour = 0xF81F;

// Twelve words of four letters: a line each in a box of 40.
const std::u16string kLong = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";

class ScrollTextTest : public GadgetTest {
 protected:
  void SetUp() override {
    GadgetTest::SetUp();
    // Four solid 8 × 8 images from `kScrollArrows` on serve as the arrows.
    addSolidBlobs(7, kScrollArrows, std::vector<std::pair<int, int>>(4, {8, 8}), 0x07FF);
  }
  // 50 x 36 with padding 2: four lines of 8 a page.
  CQZFGadgetScrollText* scrollText(std::u16string text) {
    QZFScrollTextPart p;
    p.text = std::move(text);
    p.width = 50;
    p.height = 36;
    p.font = kFont;
    p.frame = {255, kScrollFrameColour};
    p.background = {255, kPaper};
    p.scrollBar = {kScrollArrows, kScrollArrows + 1, kScrollArrows + 2, kScrollArrows + 3, 255, {255, 0}, {255, 0xFFFF}};
    QZFGadgetDescription d = describe(40, 10, 10, p);
    // The inner height is 36 − 2 × 2 = 32, so a page holds four lines of 8.
    d.padding = 2;
    return add<CQZFGadgetScrollText>(d);
  }
};

TEST_F(ScrollTextTest, AFittingTextHasNoBarAndTheFullInnerWidth) {
  CQZFGadgetScrollText* s = scrollText(u"aaaa bbbb cccc");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->isBarShown());
  // With no bar, the text takes the whole width less the padding: 50 − 2 × 2 = 46.
  EXPECT_EQ(s->getTextWidth(), 46);
  EXPECT_EQ(s->getLineCount(), 3);
  // There is nothing to scroll, so Down is passed on; a null text leaves no height and no bar.
  EXPECT_EQ(key(kQZFKeyDown), Handled::kPassOn);
  s->setText(nullptr);
  EXPECT_EQ(s->getRect().h, 0);
  EXPECT_FALSE(s->isBarShown());
}

TEST_F(ScrollTextTest, KeysPageByLinesUntilTheLastPage) {
  CQZFGadgetScrollText* s = scrollText(kLong);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isBarShown());
  // The bar takes 8 more pixels: 50 − 4 − 8 = 38.
  EXPECT_EQ(s->getTextWidth(), 50 - 4 - 8);
  EXPECT_EQ(s->getLineCount(), 12);
  EXPECT_EQ(s->getLinesPerPage(), 4);
  EXPECT_EQ(s->onKey(QZFKeyEvent::key(kQZFKeyUp)), Handled::kPassOn);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->onKey(QZFKeyEvent::key(kQZFKeyDown)), Handled::kDone);
  EXPECT_EQ(s->onKey(QZFKeyEvent::key(kQZFKeyDown)), Handled::kPassOn);
  EXPECT_EQ(s->getFirstLine(), 8);
  EXPECT_EQ(s->onKey(QZFKeyEvent::key(kQZFKeyUp)), Handled::kDone);
  EXPECT_EQ(s->getFirstLine(), 7);
  s->setText(kLong.c_str());
  EXPECT_EQ(s->getFirstLine(), 0);
}

TEST_F(ScrollTextTest, ThePenScrollsByArrowsAndTrack) {
  CQZFGadgetScrollText* s = scrollText(kLong);
  ASSERT_NE(s, nullptr);
  // Down arrow at the bottom of the bar (x 42..49, y 28..35).
  EXPECT_EQ(pen(1, 10 + 45, 10 + 30), Handled::kDone);
  // Pressing the arrow does not scroll; lifting the pen on it scrolls by one line.
  EXPECT_EQ(s->getFirstLine(), 0);
  EXPECT_EQ(pen(0, 10 + 45, 10 + 30), Handled::kDone);
  EXPECT_EQ(s->getFirstLine(), 1);
  // The track: 8..28, thumb 20 * 4 / 12 = 6; y 18 → 12 * (18 - 3 - 8) / 20 = 4.
  EXPECT_EQ(pen(1, 10 + 45, 10 + 18), Handled::kDone);
  EXPECT_EQ(s->getFirstLine(), 4);
  // Left of the bar, or pen type 32: taken, nothing moves.
  EXPECT_EQ(pen(1, 10 + 5, 10 + 30), Handled::kDone);
  EXPECT_EQ(pen(32, 10 + 45, 10 + 30), Handled::kDone);
  EXPECT_EQ(s->getFirstLine(), 4);
  // x 80 lies outside the gadget, which spans 10..59, so the pen is passed on.
  EXPECT_EQ(pen(1, 10 + 80, 10 + 30), Handled::kPassOn);
}

TEST_F(ScrollTextTest, DrawsThePageInAFramedBoxWithoutPassingItsBottom) {
  CQZFGadgetScrollText* s = scrollText(kLong);
  ASSERT_NE(s, nullptr);
  // After one line of scroll, "bbbb" is the first line shown.
  ASSERT_TRUE(s->onKey(QZFKeyEvent::key(kQZFKeyDown)) == Handled::kDone);
  drawAll();
  EXPECT_EQ(areaPixel(10, 10), kScrollFrameColour);
  // Lines from y 12: "bbbb" first, four lines to y 43, then the padding.
  EXPECT_EQ(areaPixel(12, 12), kGlyph);
  EXPECT_EQ(areaPixel(12, 36), kGlyph);
  // y 44 is the padding, and y 45 = 10 + 36 − 1 is the frame's bottom row.
  EXPECT_EQ(areaPixel(12, 44), kPaper);
  EXPECT_EQ(areaPixel(12, 45), kScrollFrameColour);
  // x 54 falls inside the bar, which spans 52..59 on screen.
  EXPECT_EQ(areaPixel(54, 12), 0x07FF);
  EXPECT_TRUE(save(*s).empty());
}

// Logs each program start the URL gadget asks for, as program and command line.
std::vector<std::pair<std::u16string, std::u16string>> g_started;
void recordStart(const char16_t* program, const char16_t* commandLine) { g_started.emplace_back(program, commandLine); }

class URLTest : public GadgetTest {
 protected:
  void SetUp() override {
    GadgetTest::SetUp();
    g_started.clear();
    // The hook is installed for each test and removed in `TearDown`, so no other test sees it.
    QZFSetProgramStarter(recordStart);
  }
  void TearDown() override {
    QZFSetProgramStarter(nullptr);
    GadgetTest::TearDown();
  }
  CQZFGadgetURL* link(std::u16string caption, std::u16string address, std::u16string text) {
    QZFURLPart p;
    // No font id is given; the test expects the size from the system font's height and text width.
    // All three colours are the same white index.
    p.font = QZ_NO_ID;
    p.colours[0] = static_cast<uint8_t>(QZRGBToIndex(255, 255, 255));
    p.colours[1] = p.colours[0];
    p.colours[2] = p.colours[0];
    p.caption = std::move(caption);
    p.address = std::move(address);
    p.text = std::move(text);
    return add<CQZFGadgetURL>(describe(50, 10, 100, p));
  }
};

TEST_F(URLTest, ALinkShowsItsCaptionTakesTheFocusAndStartsTheBrowser) {
  CQZFGadgetURL* l = link(u"Home", u"example.org/x", u"");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(std::u16string(l->getShownText()), u"Home");
  EXPECT_TRUE(l->canFocus());
  EXPECT_EQ(form_->getGadgetHandler()->getFocusedId(), 50);
  EXPECT_EQ(l->getRect().h, g_->getFontHeight());
  EXPECT_EQ(l->getRect().w, g_->getSystemTextWidth(u"Home"));
  EXPECT_EQ(key(kQZFKeyReturn), Handled::kDone);
  ASSERT_EQ(g_started.size(), 1u);
  EXPECT_EQ(g_started[0].first, u"iexplore.exe");
  EXPECT_EQ(g_started[0].second, u"http://example.org/x");
  // Pressed, released elsewhere: nothing; pressed and released on it: started.
  const QZRect r = l->getRect();
  EXPECT_EQ(pen(1, r.x + 1, r.y + 1), Handled::kDone);
  EXPECT_TRUE(l->isPressed());
  EXPECT_EQ(pen(0, r.x + r.w + 5, r.y + 1), Handled::kPassOn);
  EXPECT_FALSE(l->isPressed());
  EXPECT_EQ(g_started.size(), 1u);
  EXPECT_EQ(pen(1, r.x + 1, r.y + 1), Handled::kDone);
  EXPECT_EQ(pen(0, r.x + 1, r.y + 1), Handled::kDone);
  EXPECT_EQ(g_started.size(), 2u);
  drawAll();
  bool drawn = false;
  // At least one pixel in the link's rectangle must differ from the paper.
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) drawn |= areaPixel(x, y) != kPaper;
  }
  EXPECT_TRUE(drawn);
}

TEST_F(URLTest, WithoutAnAddressItIsPlainTextThatIgnoresTheActionKey) {
  // Without an address, the gadget is plain text: it cannot take the focus and passes the action
  // key on.
  CQZFGadgetURL* l = link(u"Home", u"", u"Just text");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(std::u16string(l->getShownText()), u"Just text");
  EXPECT_FALSE(l->canFocus());
  EXPECT_EQ(l->onKey(QZFKeyEvent::key(kQZFKeyReturn)), Handled::kPassOn);
  // With no plain text, the caption is shown; once the caption is also gone, the address is shown.
  l->setPlainText(nullptr);
  EXPECT_EQ(std::u16string(l->getShownText()), u"Home");
  // A link without a caption shows its plain text, then its address.
  l->setAddress(u"a.b");
  EXPECT_EQ(std::u16string(l->getShownText()), u"Home");
  l->setCaption(nullptr);
  EXPECT_EQ(std::u16string(l->getShownText()), u"a.b");
  EXPECT_TRUE(g_started.empty());
}

TEST_F(URLTest, TheStateIsTheThreeTexts) {
  CQZFGadgetURL* l = link(u"A", u"", u"");
  ASSERT_NE(l, nullptr);
  // The test pins the exact bytes for caption "A" with an empty address and text.
  EXPECT_EQ(save(*l), (std::vector<uint8_t>{0, 2, 0, 'A', 0, 0, 0, 0, 0, 0}));
  l->setAddress(u"x.y");
  const std::vector<uint8_t> saved = save(*l);
  CQZFGadgetURL* other = link(u"", u"", u"Plain");
  // Loading replaces all three texts, so the plain-text gadget becomes a link shown as "A".
  ASSERT_EQ(load(*other, saved), 0);
  EXPECT_TRUE(other->isLink());
  EXPECT_EQ(std::u16string(other->getShownText()), u"A");
  // A cut state is refused with an error.
  EXPECT_LT(load(*other, {0, 2, 0, 'A'}), 0);
}

}  // namespace
}  // namespace gadget_test
