/*
 * Tests CQZFForm on a started graphics fixture. serve hands hand-built form descriptions to the
 * resource manager, and open has the handler load one into a NotingForm. The tests check the
 * laid-out rectangles, title, frame drawing, pen dragging, keys and gadget building. The traced
 * numbers imply a 240 x 320 screen: forms are centred on it and dragging is clamped to it. Frame
 * tiles, glyphs and title caps are solid-colour blobs added in SetUp.
 */
#include "qzf_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qzf_font_manager.h"
#include "qzf_form_description.h"
#include "qzf_form_handler.h"
#include "qzf_gadget.h"
#include "qzf_gadget_handler.h"
#include "solid_blobs.h"
#include "started_graphics_fixture.h"
#include "string_source.h"

namespace {

using started_graphics::Report;

// Blob ids of the test's images: eight frame tiles, a font of two glyphs
// ("A", "B") and the three title caps.
constexpr uint16_t kFrame = 10;
constexpr uint16_t kFormFont = 20;
constexpr uint16_t kCaps = 30;
constexpr char16_t kFormTable[] = u"AB";
constexpr uint16_t kTitleId = 40;
// kTile is the pixel value of every frame tile, and kFormPaper is the value expected where the
// blue paper is drawn.
constexpr uint16_t kTile = 0xF800;
constexpr uint16_t kFormPaper = 0x001F;

// Layout values: 0 = 0, 1 = 100 (width), 2 = 50 (height).
const int16_t kFormValues[3] = {0, 100, 50};

// Big-endian, the same layout as the description words the reader expects.
void putFormWord(std::vector<uint8_t>& b, size_t at, uint16_t value) {
  b[at] = static_cast<uint8_t>(value >> 8);
  b[at + 1] = static_cast<uint8_t>(value);
}

struct FormLook {
  bool frame = false;
  bool title = false;
  bool caps = false;
};

// A description without gadgets: 100 x 50, blue paper.
std::vector<uint8_t> description(const FormLook& look) {
  // Header bytes that are not set below stay 0xFF.
  std::vector<uint8_t> b(kQZFFormHeaderSize, 0xFF);
  // Frame words sit at 0–14, and cap words at 17, 19 and 21.
  for (int i = 0; i < 8; ++i) putFormWord(b, 2 * i, look.frame ? kFrame + i : QZ_NO_ID);
  for (int i = 0; i < 3; ++i) putFormWord(b, 17 + 2 * i, look.caps ? kCaps + i : QZ_NO_ID);
  // Font word at 24 and title word at 27; bytes 29–32 take 255 and the colour 00 00 FF.
  putFormWord(b, 24, kFormFont);
  putFormWord(b, 27, look.title ? kTitleId : QZ_NO_ID);
  b[29] = 255;
  b[30] = 0x00, b[31] = 0x00, b[32] = 0xFF;
  // Width and height indices 1 and 2 give 100 x 50, and the gadget count at 47 is 0.
  putFormWord(b, 37, 1);
  putFormWord(b, 39, 2);
  putFormWord(b, 47, 0);
  return b;
}

// A gadget of 20 x 10 at its position, made for the label tag.
class BoxGadget : public CQZFGadget {
 public:
  void layout() override {
    CQZFGadget::layout();
    // Positions come straight from the anchors, so the rect is in gadget-area coordinates.
    rect_ = {getXAnchor().position, getYAnchor().position, 20, 10};
  }
};

// A label record (kind 3) at the layout values of the x and y indices.
std::vector<uint8_t> label(uint16_t id, uint16_t xIndex, uint16_t yIndex) {
  // A 30-byte record: id at 0, kind at 2, x index word at 6, y index word at 11, and words 14–28
  // set to QZ_NO_ID.
  std::vector<uint8_t> r(30, 0);
  putFormWord(r, 0, id);
  r[2] = kQZFGadgetLabel;
  putFormWord(r, 6, xIndex);
  putFormWord(r, 11, yIndex);
  for (size_t at = 14; at < 30; at += 2) putFormWord(r, at, QZ_NO_ID);
  return r;
}

// A form that notes its rectangles when it is told it was opened, and the
// hooks it was offered.
class NotingForm : public CQZFForm {
 public:
  Handled onEvent(const QZFFormEvent& event) override {
    // Records exactly three rects, in the order form, client, gadget area.
    if (event.type == kQZFFormOpened) atOpened = {getFormRect(), getClientRect(), getGadgetRect()};
    return Handled::kPassOn;
  }
  Handled onKeyEvent(const QZFKeyEvent& key) override {
    hooks.push_back("key " + std::to_string(key.code));
    return Handled::kPassOn;
  }
  Handled onPenEvent(const QZFPenEvent& pen) override {
    hooks.push_back("pen " + std::to_string(pen.x) + "," + std::to_string(pen.y));
    return Handled::kPassOn;
  }
  std::vector<QZRect> atOpened;
  std::vector<std::string> hooks;
};

class FormTest : public started_graphics::StartedGraphicsTest {
 protected:
  // Points the application's layout values at kFormValues.
  void prepare() override { app_.values = kFormValues; }
  void SetUp() override {
    StartedGraphicsTest::SetUp();
    std::vector<std::pair<int, int>> tiles(8, {8, 8});
    // Set 1 holds eight 8 x 8 frame tiles, set 2 two 6 x 10 glyphs, and set 3 caps 4, 5 and 4
    // pixels wide and 12 high.
    addSolidBlobs(1, kFrame, tiles, kTile);
    addSolidBlobs(2, kFormFont, {{6, 10}, {6, 10}}, 0xFFFF);
    addSolidBlobs(3, kCaps, {{4, 12}, {5, 12}, {4, 12}}, 0x07E0);
    app_.setFontManager(&fonts_);
    // Must succeed so that the title text can be measured with the two glyphs.
    ASSERT_EQ(fonts_.setCharacterTable(kFormTable), 0);
  }
  void TearDown() override {
    // The handler goes first, so its forms are removed before the font manager is detached and the
    // resources are reset.
    handler_.reset();
    app_.setFontManager(nullptr);
    CQZResourceManager::instance().reset();
    StartedGraphicsTest::TearDown();
  }
  void serve(std::map<uint16_t, std::vector<uint8_t>> forms) {
    StringSource::Resources resources;
    // Each description is keyed by form type and id; string 40 is "AB".
    for (auto& [id, bytes] : forms) resources[{kQZFFormType, id}] = std::move(bytes);
    CQZResourceManager::instance().addSource(
        std::make_unique<StringSource>(std::map<uint16_t, std::u16string>{{kTitleId, u"AB"}}, std::move(resources)));
  }
  NotingForm* open(uint16_t id) {
    auto form = std::make_unique<NotingForm>();
    NotingForm* raw = form.get();
    const int16_t r = handler_->openForm(id, std::move(form), 0);
    EXPECT_EQ(r, 0);
    // The handler owns the form; raw stays valid only while the form is on the stack.
    return r == 0 ? raw : nullptr;
  }

  CQZFFontManager fonts_{&app_};
  std::unique_ptr<CQZFFormHandler> handler_ = std::make_unique<CQZFFormHandler>(&app_);
};

TEST_F(FormTest, AFramedFormIsRoundedToItsTilesAndCentred) {
  serve({{1, description({.frame = true})}});
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  // Laid out (the client starts half the corners in), told, then centred.
  ASSERT_EQ(form->atOpened.size(), 3u);
  // Traced: 100 x 50 rounds up to whole 8-pixel tiles, 104 x 56, and the frame adds 8 on each
  // side, giving 120 x 72. The gadget area is centred in the client: (104 - 100) / 2 = 2 and (56 -
  // 50) / 2 = 3, giving 10, 11.
  EXPECT_EQ(form->atOpened[0], (QZRect{0, 0, 120, 72}));
  EXPECT_EQ(form->atOpened[1], (QZRect{8, 8, 104, 56}));
  EXPECT_EQ(form->atOpened[2], (QZRect{10, 11, 100, 50}));
  // Centred on the screen: (240 - 120) / 2 = 60 and (320 - 72) / 2 = 124; the client and gadget
  // rects move by the same amount.
  EXPECT_EQ(form->getFormRect(), (QZRect{60, 124, 120, 72}));
  EXPECT_EQ(form->getClientRect(), (QZRect{68, 132, 104, 56}));
  EXPECT_EQ(form->getGadgetRect(), (QZRect{70, 135, 100, 50}));
}

TEST_F(FormTest, AnUnframedFormGrowsUpByItsTitleAndOtherwiseIsItsGadgetArea) {
  serve({{1, description({.title = true})}, {2, description({})}});
  NotingForm* titled = open(1);
  ASSERT_NE(titled, nullptr);
  // The gadget area is centred at 70, 135, and the 10-pixel title height is added above it, giving
  // 130.
  EXPECT_EQ(titled->getFormRect(), (QZRect{70, 130, 100, 60}));
  EXPECT_EQ(titled->getGadgetRect(), (QZRect{70, 135, 100, 50}));
  // The title is the text's width (two 6-pixel glyphs, each with its spacing), centred.
  EXPECT_EQ(titled->getTitleRect(), (QZRect{113, 130, 14, 10}));
  NotingForm* plain = open(2);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getFormRect(), (QZRect{70, 135, 100, 50}));
  EXPECT_EQ(plain->getFormRect(), plain->getGadgetRect());
}

TEST_F(FormTest, TitleCapsSetTheTitleSizeInLeftCapWidths) {
  serve({{1, description({.frame = true, .title = true, .caps = true})}});
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  // 4 + 4 + 4 * ceil(14 / 4); the cap's 12 rows over the 8-pixel corner
  // add one 8-pixel side tile to the client.
  EXPECT_EQ(form->getTitleRect().w, 24);
  EXPECT_EQ(form->getTitleRect().h, 12);
  // 56 + 8 = 64.
  EXPECT_EQ(form->getClientRect().h, 64);
}

TEST_F(FormTest, AMissingOrBrokenDescriptionOpensNoForm) {
  std::vector<uint8_t> shortHeader = description({});
  shortHeader.resize(30);
  std::vector<uint8_t> badIndex = description({});
  putFormWord(badIndex, 37, 9);
  serve({{2, shortHeader}, {3, badIndex}});
  // Form 1 is not served, form 2's header is cut to 30 bytes, and form 3's width index 9 lies past
  // the three-entry table.
  for (uint16_t id : {1, 2, 3}) {
    app_.reports.clear();
    EXPECT_EQ(handler_->openForm(id, std::make_unique<NotingForm>(), 0), QZ_ERR_NO_RESOURCE) << id;
    // Each failure is reported exactly once, with the same location and code.
    EXPECT_EQ(app_.reports, (std::vector<Report>{{"qzf_form", 142, QZ_ERR_NO_RESOURCE}})) << id;
  }
  EXPECT_EQ(handler_->getFormCount(), 0);
}

TEST_F(FormTest, MissingFrameTilesNeitherRoundNorTile) {
  serve({{1, description({.frame = true})}});
  QZUnloadBlobSet(1);
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  // Without tiles the client keeps the gadget size, 100 x 50, instead of 104 x 56.
  EXPECT_EQ(form->getClientRect().w, 100);
  EXPECT_EQ(form->getClientRect().h, 50);
  g_->invalidateAll();
  // Drawing with the tiles unloaded must still run through.
  handler_->drawForms();
  g_->flush();
}

TEST_F(FormTest, ThePenDragsTheFormByItsTitleWithinTheScreen) {
  serve({{1, description({.title = true})}});
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  const QZRect title = form->getTitleRect();
  // The right edge of the title belongs to it.
  EXPECT_EQ(form->onPen(QZFPenEvent::make(1, title.x + title.w, title.y)), Handled::kDone);
  EXPECT_TRUE(form->isDragging());
  // A move of -10, +20 takes the form from 70, 130 to 60, 150.
  EXPECT_EQ(form->onPen(QZFPenEvent::make(2, title.x + title.w - 10, title.y + 20)), Handled::kDone);
  EXPECT_EQ(form->getFormRect(), (QZRect{60, 150, 100, 60}));
  EXPECT_EQ(form->getGadgetRect(), (QZRect{60, 155, 100, 50}));
  // Far past the corner: the form stops at the screen's edges.
  EXPECT_EQ(form->onPen(QZFPenEvent::make(2, -500, -500)), Handled::kDone);
  EXPECT_EQ(form->getFormRect(), (QZRect{0, 0, 100, 60}));
  EXPECT_EQ(form->onPen(QZFPenEvent::make(0, 1000, 1000)), Handled::kDone);
  // Clamped to 240 - 100 = 140 and 320 - 60 = 260; lifting the pen ends the drag.
  EXPECT_EQ(form->getFormRect(), (QZRect{140, 260, 100, 60}));
  EXPECT_FALSE(form->isDragging());
  // Elsewhere the pen goes to the form's hook in gadget coordinates.
  EXPECT_EQ(form->onPen(QZFPenEvent::make(1, 150, 270)), Handled::kPassOn);
  EXPECT_EQ(form->hooks, (std::vector<std::string>{"pen 10,5"}));
}

TEST_F(FormTest, AFormWithoutATitleIsNotDraggedByItsCorner) {
  serve({{1, description({})}});
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  // 70, 135 is the gadget area's corner, so it reaches the hook as 0, 0.
  EXPECT_EQ(form->onPen(QZFPenEvent::make(1, 70, 135)), Handled::kPassOn);
  EXPECT_FALSE(form->isDragging());
  EXPECT_EQ(form->hooks, (std::vector<std::string>{"pen 0,0"}));
}

TEST_F(FormTest, BackThatNobodyTakesClosesTheFormAndTheMenuKeyIsTaken) {
  serve({{1, description({})}});
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  // The form takes Menu itself; the hook list below never shows it.
  EXPECT_EQ(form->onKey(QZFKeyEvent::key(kQZFKeyMenu)), Handled::kDone);
  EXPECT_EQ(form->onKey(QZFKeyEvent::key(kQZFKeyLeft)), Handled::kPassOn);
  EXPECT_FALSE(form->isClosed());
  // The hook passes Back on, so the form closes itself.
  EXPECT_EQ(form->onKey(QZFKeyEvent::key(kQZFKeyBack)), Handled::kPassOn);
  EXPECT_TRUE(form->isClosed());
  EXPECT_EQ(form->hooks, (std::vector<std::string>{"key 37", "key 27"}));
  // A closed form takes nothing.
  EXPECT_EQ(form->onKey(QZFKeyEvent::key(kQZFKeyMenu)), Handled::kPassOn);
  // A closed form leaves the stack at the next tick.
  handler_->tick();
  EXPECT_EQ(handler_->getFormCount(), 0);
}

TEST_F(FormTest, DrawingFillsTheClientAndLaysTheFrameAround) {
  serve({{1, description({.frame = true})}});
  ASSERT_NE(open(1), nullptr);
  g_->invalidateAll();
  handler_->drawForms();
  g_->flush();
  // 100, 150 lies inside the client at 68, 132, 104 x 56.
  EXPECT_EQ(pixelAt(100, 150), kFormPaper);
  EXPECT_EQ(pixelAt(60, 124), kTile);
  // 179, 195 is the form's last pixel: 60 + 120 - 1 and 124 + 72 - 1.
  EXPECT_EQ(pixelAt(179, 195), kTile);
  // One pixel left of the frame keeps the background.
  EXPECT_EQ(pixelAt(59, 124), started_graphics::kBackground);
}

TEST_F(FormTest, GadgetsAreMadeByTheirKindsTagAndAFitFormTakesTheirHeight) {
  // Label records are built as BoxGadget.
  app_.registerClass<BoxGadget>(QZFGadgetTag(kQZFGadgetLabel));
  std::vector<uint8_t> bytes = description({});
  putFormWord(bytes, 39, QZ_NO_ID);  // fit to gadgets
  putFormWord(bytes, 45, 8);         // first focus
  // Three records follow: two labels and a button.
  putFormWord(bytes, 47, 3);
  // Gadget 7 sits at entries 0, 0, which is 0, 0; gadget 8 sits at x entry 2 = 50 and y entry 1 =
  // 100.
  for (const auto& r : {label(7, 0, 0), label(8, 2, 1)}) bytes.insert(bytes.end(), r.begin(), r.end());
  // A button: no class makes it, so it is not built.
  app_.registerClass(QZFGadgetTag(kQZFGadgetButton), [] { return std::unique_ptr<CQZFObject>(); });
  // A 49-byte button record with its kind at byte 2.
  std::vector<uint8_t> button(49, 0);
  button[2] = kQZFGadgetButton;
  bytes.insert(bytes.end(), button.begin(), button.end());
  serve({{1, bytes}});
  NotingForm* form = open(1);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->getGadgetHandler()->getCount(), 2);
  // The first-focus word at 45 makes gadget 8 focused.
  EXPECT_EQ(form->getGadgetHandler()->getFocusedId(), 8);
  EXPECT_FALSE(form->isUnfocused());
  // The lower gadget ends at 100 + 10.
  EXPECT_EQ(form->getGadgetRect(), (QZRect{70, 105, 100, 110}));
  ASSERT_NE(form->getGadget(8), nullptr);
  EXPECT_EQ(form->getGadget(8)->getRect(), (QZRect{50, 100, 20, 10}));
  // Removing the lower gadget refits the form to the one left.
  form->removeGadget(8);
  // Only gadget 7 remains, at 0 and 10 high, so the area is centred at (320 - 10) / 2 = 155.
  EXPECT_EQ(form->getGadgetRect(), (QZRect{70, 155, 100, 10}));
}

}  // namespace
