/*
 * Tests reading a binary form description. builtForm turns text source into bytes through the
 * build's parser and writer. FormDescriptionTest::read decodes those bytes into form_, using a
 * layout-value table and a string lookup. Each test then checks the decoded header, gadget
 * positions or parts, or that the bytes are refused. Some tests patch single big-endian words or
 * bytes to reach cases the source language cannot express.
 */
#include "qzf_form_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "desc_model.h"
#include "desc_text.h"
#include "qz_colour.h"
#include "qzf_graphics.h"

namespace {

// A layout-value table whose entry i is 1000 + i, except the few the tests name.
std::vector<int16_t> layoutValues() {
  // Sized to the reader's table, so an index equal to kQZFValueTableSize is the first one out of
  // range, as the refusal test uses.
  std::vector<int16_t> v(kQZFValueTableSize);
  // Example: entry 12 is 1012 and entry 0 is 1000, which the label tests expect as a position and
  // a width.
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>(1000 + i);
  v[5] = 175;  // gadget-area width
  v[6] = 200;  // gadget-area height
  v[7] = 4;    // padding
  return v;
}

// Writes value big-endian at at and at + 1, so 0xFFF1 becomes 0xFF then 0xF1; the caller must
// leave room for both bytes.
void putDescriptionWord(std::vector<uint8_t>& b, size_t at, uint16_t value) {
  b[at] = static_cast<uint8_t>(value >> 8);
  b[at + 1] = static_cast<uint8_t>(value);
}

// A form made by the build's writer from its source: the header the tests
// share (title 40, frame level 200, red background, blue focus at level 128,
// a gadget area of values 5 and 6, padding value 7), then the gadgets.
std::vector<uint8_t> builtForm(const std::string& gadgets, const std::string& height = "T6") {
  // The height is spliced in so that "fit" can replace the default value index T6.
  const std::string source =
      "form 1\nframe-level 200\ntitle 40\nbackground 255 #ff0000\nfocus 128 #0000ff\n"
      "width T5\nheight " +
      height + "\npadding T7\n" + gadgets;
  Description d;
  std::string error;
  // A parse failure is reported, but the writer still runs, so the test then fails on what read
  // returns.
  EXPECT_TRUE(parseDescription(source, {}, d, error)) << error;
  return writeDescription(d);
}

class FormDescriptionTest : public ::testing::Test {
 protected:
  QZStatus read(const std::vector<uint8_t>& bytes) {
    return QZFReadFormDescription(bytes.data(), bytes.size(), context_, &form_);
  }

  std::vector<int16_t> values_ = layoutValues();
  // The lookup gives "Title" for 40, "Play" for 41 and an empty string for every other id.
  QZFDescriptionContext context_{values_.data(), values_.size(), [](uint16_t id) {
                                   return id == 40 ? std::u16string(u"Title") : id == 41 ? u"Play" : u"";
                                 }};
  QZFFormDescription form_;
};

TEST_F(FormDescriptionTest, HeaderFieldsBecomeTheFormsValues) {
  ASSERT_EQ(read(builtForm("")), QZ_OK);
  // The source names no frame tiles, so the first frame word stays 0xFFFF, as the menu id does
  // below.
  EXPECT_EQ(form_.frame[0], 0xFFFF);
  EXPECT_EQ(form_.frameLevel, 200);
  EXPECT_EQ(form_.title, u"Title");
  EXPECT_EQ(form_.background.colour, CQZFGraphics::makeColour(255, 0, 0));
  EXPECT_EQ(form_.focus.level, 128);
  EXPECT_EQ(form_.focus.colour, CQZFGraphics::makeColour(0, 0, 255));
  // Width and height come from table entries 5 and 6, and padding from entry 7.
  EXPECT_EQ(form_.gadgetWidth, 175);
  EXPECT_EQ(form_.gadgetHeight, 200);
  EXPECT_FALSE(form_.fitToGadgets);
  EXPECT_EQ(form_.padding, 4);
  EXPECT_EQ(form_.menuId, 0xFFFF);
  EXPECT_TRUE(form_.gadgets.empty());

  // With "fit" the height comes from the gadgets, so gadgetHeight reads 0.
  ASSERT_EQ(read(builtForm("", "fit")), QZ_OK);
  EXPECT_TRUE(form_.fitToGadgets);
  EXPECT_EQ(form_.gadgetHeight, 0);
}

TEST_F(FormDescriptionTest, UnanchoredSpecialIndicesTakeShareOfTheGadgetArea) {
  struct Case {
    const char* index;
    int16_t x;
  };
  // Traced against the 175-wide area: "half" gives 175 / 2 = 87 rounded down, "full" gives 175,
  // 0xFFF5 and "start" give 0, and T12 looks up entry 12 = 1012.
  for (const Case c : {Case{"half", 87}, {"full", 175}, {"0xFFF5", 0}, {"start", 0}, {"T12", 1012}}) {
    const std::string label = std::string("gadget label 1\nx ") + c.index + "\ny full\ntext 41\nwidth T0\n";
    ASSERT_EQ(read(builtForm(label)), QZ_OK) << c.index;
    ASSERT_EQ(form_.gadgets.size(), 1u);
    EXPECT_FALSE(form_.gadgets[0].x.anchored);
    EXPECT_EQ(form_.gadgets[0].x.position, c.x) << c.index;
    // "y full" takes the whole 200-pixel area height.
    EXPECT_EQ(form_.gadgets[0].y.position, 200);
    const auto& part = std::get<QZFLabelPart>(form_.gadgets[0].part);
    EXPECT_EQ(part.text, u"Play");
    // width T0 is a table lookup: entry 0 = 1000.
    EXPECT_EQ(part.width, 1000);
  }
}

TEST_F(FormDescriptionTest, AnAnchoredAxisLooksItsIndexUpAsAnOffset) {
  // y anchored to gadget 1's far edge; box alignment 3, which no source
  // names, becomes 0.
  std::vector<uint8_t> b = builtForm("gadget graphic 2\ny anchor 1 4 T7\n", "fit");
  // Byte 13 after the header is the first record's box alignment byte.
  b[kQZFFormHeaderSize + 13] = 3;
  ASSERT_EQ(read(b), QZ_OK);
  const QZFGadgetDescription& g = form_.gadgets[0];
  EXPECT_TRUE(g.y.anchored);
  EXPECT_EQ(g.y.anchorId, 1);
  EXPECT_EQ(g.y.alignment, 4);
  // The offset T7 is looked up like any index: entry 7 = 4.
  EXPECT_EQ(g.y.offset, 4);
  EXPECT_EQ(g.boxAlignment, 0);
  EXPECT_EQ(g.padding, 4);
  EXPECT_EQ(std::get<QZFGraphicPart>(g.part).width, -1);

  // The special indices mean nothing on an anchored axis: 0xFFF1 is no entry.
  putDescriptionWord(b, kQZFFormHeaderSize + 11, 0xFFF1);
  // The word at record offset 11 is the y index; 0xFFF1 is not a table entry, so the whole read
  // fails.
  EXPECT_EQ(read(b), QZ_ERR_GENERAL);
}

TEST_F(FormDescriptionTest, AnUnknownKindEndsTheBuildingButTheFormOpens) {
  std::vector<uint8_t> b = builtForm("gadget slider 1\ngadget slider 2\ngadget slider 3\n");
  // Slider records here are 31 bytes, so the second begins at header + 31 and its kind is its byte
  // 2. Kind 13 has no tag, so building stops there: gadget 3 is dropped too, yet the read
  // succeeds.
  b[kQZFFormHeaderSize + 31 + 2] = 13;  // the second record's kind
  ASSERT_EQ(read(b), QZ_OK);
  ASSERT_EQ(form_.gadgets.size(), 1u);
  EXPECT_EQ(form_.gadgets[0].id, 1);
  EXPECT_STREQ(QZFGadgetTag(kQZFGadgetSliderbar), "gdtSdrbr");
  EXPECT_EQ(QZFGadgetTag(13), nullptr);
}

TEST_F(FormDescriptionTest, KeyboardAndTableRecordsCarryTheirOwnLength) {
  const std::vector<uint8_t> b = builtForm(
      "gadget keyboard 1\ncell-width T1\ncell-height T2\nkey\nkey char 'Q' focused 77 0\n"
      "gadget table 2\nwidth T1\nheight T2\ncolumn width 50 align 1 flags 9\n"
      "gadget scroll-text 3\nwidth T1\nheight T2\n");
  // Gadget 3 is reached only if the keyboard and table records' own lengths were used to step over
  // their variable-length contents.
  ASSERT_EQ(read(b), QZ_OK);
  ASSERT_EQ(form_.gadgets.size(), 3u);
  const auto& keys = std::get<QZFKeyboardPart>(form_.gadgets[0].part).keys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].code, 'Q');
  // The bare "key" line gives keys[0]; the second line sets code 'Q' and image 77 in slot 1.
  EXPECT_EQ(keys[1].images[1], 77);
  const auto& columns = std::get<QZFTablePart>(form_.gadgets[1].part).columns;
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].widthPercent, 50);
  EXPECT_EQ(columns[0].alignment, 1);
  EXPECT_EQ(columns[0].flags, 9);
  EXPECT_EQ(form_.gadgets[2].id, 3);
}

TEST_F(FormDescriptionTest, TimerStartsInHundredthsAndURLColoursArePaletteIndices) {
  ASSERT_EQ(read(builtForm("gadget timer 1\nstart 90\ngadget url 2\ncolour #ffffff\n")), QZ_OK);  // 90 seconds
  // 90 x 100 = 9000.
  EXPECT_EQ(std::get<QZFTimerPart>(form_.gadgets[0].part).start, 9000);
  const auto& link = std::get<QZFURLPart>(form_.gadgets[1].part);
  // The colour is kept as a palette index, not as an RGB value.
  EXPECT_EQ(link.colours[0], QZRGBToIndex(255, 255, 255));
  EXPECT_TRUE(link.caption.empty());
}

// Whatever is cut short or points outside the table is refused whole.
TEST_F(FormDescriptionTest, DescriptionsThatDoNotFitAreRefused) {
  const std::vector<uint8_t> ok = builtForm("gadget button 1\n");
  ASSERT_EQ(read(ok), QZ_OK);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // 48 bytes stop one byte short of the gadget count word at 47–48.
  cases.push_back({"short header", std::vector<uint8_t>(ok.begin(), ok.begin() + 48)});
  // Dropping the last byte cuts the only button record.
  cases.push_back({"short record", std::vector<uint8_t>(ok.begin(), ok.end() - 1)});
  // Only 10 bytes of the record head follow the header.
  cases.push_back({"short head", std::vector<uint8_t>(ok.begin(), ok.begin() + kQZFFormHeaderSize + 10)});
  std::vector<uint8_t> more = ok;
  // A count of 2 with only one record written.
  putDescriptionWord(more, 47, 2);
  cases.push_back({"count beyond the records", more});
  std::vector<uint8_t> width = ok;
  // An index equal to the table size is one past the last entry.
  putDescriptionWord(width, 37, kQZFValueTableSize);
  cases.push_back({"width index past the table", width});
  std::vector<uint8_t> keys = builtForm("gadget keyboard 1\ncell-width T1\ncell-height T2\nkey\n");
  keys[kQZFFormHeaderSize + 30] = 2;  // two keys, one written
  cases.push_back({"keyboard keys past the end", keys});
  // Each case must fail with QZ_ERR_GENERAL.
  for (const Case& c : cases) EXPECT_EQ(read(c.bytes), QZ_ERR_GENERAL) << c.name;
}

}  // namespace
