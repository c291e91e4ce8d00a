// Pellwyn saves while it is played: a change of the game once its cards have
// landed, the player's input to any form but the play screen, and the
// device's sleep reach the player's file at once; a frame that changed
// nothing writes nothing. A kill is played by putting the file back as the
// save left it after the stop has written its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "app_card_pile.h"
#include "app_game.h"
#include "app_game_state.h"
#include "app_game_text.h"
#include "app_installed_fixture.h"
#include "file_bytes.h"
#include "qzf_events.h"
#include "qzf_menu.h"
#include "wince/host/clock.h"
#include "wince/host/file.h"

namespace {

namespace fs = std::filesystem;

class SavePointsTest : public InstalledAppTest {
 protected:
  void SetUp() override {
    InstalledAppTest::SetUp();
    wince::setBeforeRenameHookForTest([this](const fs::path& temporary) {
      if (temporary.filename().string().starts_with("Ann-QZSUser")) ++writes_;
      ++allWrites_;
      return true;
    });
  }
  void TearDown() override {
    wince::setBeforeRenameHookForTest(nullptr);
    InstalledAppTest::TearDown();
  }

  fs::path database() const { return scratchFolder() / "Ann-QZSUser.pdb"; }
  // Writes of the player's file since the last call.
  int takeWrites() { return std::exchange(writes_, 0); }
  // Writes of any file since the last call.
  int takeAllWrites() { return std::exchange(allWrites_, 0); }

  // A frame of the program: the clock moves on, the forms tick and the
  // frame's save point follows.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      wince::advanceClock(100);
      ASSERT_GE(app_->tick(), 0);
    }
  }
  // Klondike deal 1 for a seasoned player, its deal landed and saved.
  void deal() {
    startWithPlayer();
    form_ = startGame(kGameKlondike, true);
    ASSERT_NE(form_, nullptr);
    landAll();
    ASSERT_TRUE(game().isAtRest());
  }
  void landAll() {
    for (int i = 0; i < 200 && !game().isAtRest(); ++i) tick();
  }
  CAppGame& game() const { return *form_->game(); }
  // The game's clock as the state dump shows it.
  std::string describeSeconds() const {
    std::string dump;
    form_->describe(dump);
    const size_t at = dump.find("game.seconds=");
    return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at);
  }
  void key(WPARAM code) {
    app_->onSystemEvent(MSG{nullptr, WM_KEYDOWN, code, 0, 0, {}});
    app_->onSystemEvent(MSG{nullptr, WM_KEYUP, code, 0, 0, {}});
  }
  void tapStock() {
    const CAppCardPile& stock = *game().firstPile(kPileStock);
    const int x = stock.x() + 4, y = stock.y() + 4;
    app_->onPen(1, x, y);
    form_->onPen(QZFPenEvent::make(1, x, y));
    form_->onPen(QZFPenEvent::make(0, x, y));
  }
  // As if the program had been killed once the player's file held `saved`:
  // the stop's own save is undone and the program starts again.
  void killedWith(const std::vector<uint8_t>& saved) {
    stop();
    std::ofstream(database(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    app_ = std::make_unique<InstalledApplication>();
    ASSERT_EQ(app_->init(), 0) << app_->getLastErrorReport();
    frames(2);
    auto* play = dynamic_cast<CAppGameForm*>(app_->getFormHandler()->findForm(kAppFormGame));
    form_ = play && play->game() ? play : nullptr;
  }

  CAppGameForm* form_ = nullptr;
  int writes_ = 0;
  int allWrites_ = 0;
};

// A deal flies its cards: the file is written once they have landed, once;
// frames that change nothing (the clock runs) and keys that only move the
// cursor write nothing. A move is saved at the end of its frame, and a kill
// after the save keeps it.
TEST_F(SavePointsTest, ADealIsSavedOnceItHasLandedAndAMoveAtTheEndOfItsFrame) {
  startWithPlayer();
  tick();
  form_ = startGame(kGameKlondike, true);
  ASSERT_NE(form_, nullptr);
  takeWrites();
  ASSERT_FALSE(game().isAtRest()) << "the deal should be in flight";
  app_->savePoints().atFrameEnd();
  EXPECT_EQ(takeWrites(), 0) << "saved while the cards were in flight";
  landAll();
  EXPECT_EQ(takeWrites(), 1);
  tick(5);
  EXPECT_EQ(takeWrites(), 0) << "a frame without a change wrote the file";
  key(VK_RIGHT);
  key(VK_DOWN);
  tick(3);
  EXPECT_EQ(takeWrites(), 0) << "moving the cursor wrote the file";

  tapStock();
  ASSERT_EQ(game().state().undoSize(), 1u);
  tick();
  EXPECT_EQ(takeWrites(), 1);
  const std::vector<uint8_t> saved = readFileBytes(database());
  const std::string table = describePiles(game());
  tick(5);
  EXPECT_EQ(takeWrites(), 0);

  killedWith(saved);
  ASSERT_NE(form_, nullptr) << forms();
  EXPECT_EQ(game().state().undoSize(), 1u);
  EXPECT_EQ(describePiles(game()), table);
}

// Undo is a change of the game like a move; the device's sleep saves at once,
// even with cards in flight (they land first).
TEST_F(SavePointsTest, AnUndoAndTheDevicesSleepAreSaved) {
  deal();
  tapStock();
  tick();
  takeWrites();
  form_->onMenuEvent({0, kQZFMenuItemChosen, CAppGameForm::kMenuUndo});
  tick();
  EXPECT_EQ(takeWrites(), 1);
  EXPECT_EQ(game().state().undoSize(), 0u);

  form_->dealAnew();
  ASSERT_FALSE(game().isAtRest());
  app_->onSuspendResume(0);
  EXPECT_EQ(takeWrites(), 1) << "the sleep did not save";
  const std::vector<uint8_t> saved = readFileBytes(database());
  const std::string table = describePiles(game());
  app_->onSuspendResume(1);
  killedWith(saved);
  ASSERT_NE(form_, nullptr) << forms();
  EXPECT_EQ(describePiles(game()), table);
}

// Input to another form than the play screen saves what it changed: the game
// chosen on the title screen's dial is there after a kill.
TEST_F(SavePointsTest, TheGameChosenOnTheTitleScreenIsSaved) {
  startWithPlayer();
  // The dial's first spin.
  tick(80);
  takeWrites();
  ASSERT_EQ(app_->getSettings()->currentGameType, static_cast<uint32_t>(kGameKlondike));
  key(VK_LEFT);
  tick(20);
  ASSERT_NE(app_->getSettings()->currentGameType, static_cast<uint32_t>(kGameKlondike));
  const uint32_t chosen = app_->getSettings()->currentGameType;
  EXPECT_GE(takeWrites(), 1);
  killedWith(readFileBytes(database()));
  EXPECT_EQ(app_->getSettings()->currentGameType, chosen);
}

// A key on a form over the play screen (the rules, opened from its menu) is
// saved once; the frames at rest after it write nothing, on the form and on
// the play screen when the form has closed, though the game's clock runs.
TEST_F(SavePointsTest, AKeyOnAFormOverThePlayScreenIsSavedOnceAndIdleFramesWriteNothing) {
  deal();
  tapStock();
  tick();
  form_->onMenuEvent({0, kQZFMenuItemChosen, CAppGameForm::kMenuHowToPlay});
  tick(3);
  ASSERT_EQ(app_->getFormHandler()->getTopFormId(), kAppFormInstructions) << forms();
  takeAllWrites();
  key(VK_DOWN);
  tick();
  EXPECT_LE(takeAllWrites(), 1);
  tick(30);
  EXPECT_EQ(takeAllWrites(), 0) << "frames at rest on the form wrote again";
  app_->getFormHandler()->findForm(kAppFormInstructions)->close();
  tick(3);
  ASSERT_EQ(app_->getFormHandler()->getTopFormId(), kAppFormGame) << forms();
  takeAllWrites();
  const std::string seconds = describeSeconds();
  tick(30);
  ASSERT_NE(describeSeconds(), seconds) << "the game's clock stood still";
  EXPECT_EQ(takeAllWrites(), 0) << "frames at rest on the play screen wrote again";
}

// A start saves nothing that it only read: with a game kept from the last
// run, in files whose headers carry a backup date (as a copy made by a backup
// leaves them; the program's own saves write none), the frames after the
// start write no file until the player acts.
TEST_F(SavePointsTest, AStartWritesNoFileUntilThePlayerActs) {
  deal();
  tapStock();
  tick(3);
  stop();
  for (const char* name : {"Ann-QZSUser.pdb", "Pellwyn-Settings.pdb"}) {
    std::vector<uint8_t> bytes = readFileBytes(scratchFolder() / name);
    ASSERT_GT(bytes.size(), 48u);
    bytes[44] = bytes[45] = bytes[46] = bytes[47] = 0x5A;  // the backup date
    std::ofstream(scratchFolder() / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  app_ = std::make_unique<InstalledApplication>();
  ASSERT_EQ(app_->init(), 0) << app_->getLastErrorReport();
  takeAllWrites();
  tick(20);
  EXPECT_EQ(takeAllWrites(), 0) << "the start wrote back what it read";
  auto* play = dynamic_cast<CAppGameForm*>(app_->getFormHandler()->findForm(kAppFormGame));
  ASSERT_TRUE(play && play->game()) << forms();
  EXPECT_EQ(play->game()->state().undoSize(), 1u) << "the game kept was not read";
}

}  // namespace
