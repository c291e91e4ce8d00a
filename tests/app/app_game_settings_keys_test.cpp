// The game options form from the built data, worked as the player works it:
// the arrows on a focused choice, its buttons, OK, Cancel and Defaults, and
// what each leaves in the current game's options.
#include <gtest/gtest.h>

#include <vector>

#include "app_built_player_fixture.h"
#include "app_form_gamesettings.h"
#include "app_game_settings.h"
#include "qz_resource_manager.h"
#include "qzf_events.h"
#include "qzf_gadget_event.h"

namespace {

class GameSettingsKeysTest : public BuiltPlayerTest {
 protected:
  using Form = CAppGameSettingsForm;

  Form* open() { return openTop<Form>(kAppFormGameSettings, kAppTagGameSettings); }
  static void arrow(Form& form, int32_t code) { form.onKeyEvent(QZFKeyEvent::key(code)); }
  // The current game's option bytes.
  std::vector<uint8_t> options() const {
    const uint8_t* block = app_->getSettings()->gameOptions[app_->getSettings()->currentGameType - 1];
    return {block, block + 8};
  }
  uint16_t topFormId() const { return app_->getFormHandler()->getTopFormId(); }
};

TEST_F(GameSettingsKeysTest, ArrowsAndButtonsChangeTheGamesOptionsOnlyWithOk) {
  const std::vector<uint8_t> before = options();
  ASSERT_EQ(before[kOptionAutoMoves], 0);
  ASSERT_EQ(before[kOptionMarkAll] | before[kOptionMarkUseful], 0);

  // Cancel: the choices made are dropped.
  Form* form = open();
  ASSERT_NE(form, nullptr);
  arrow(*form, kQZFKeyRight);
  press(*form, Form::kHighlightForward);
  press(*form, Form::kCancel);
  EXPECT_TRUE(form->isClosed());
  EXPECT_EQ(options(), before);

  // The focused choice (the automatic moves) goes right once and left
  // twice: the last of three; the highlight's button goes back once: all
  // cards. OK takes them and asks whether every game should.
  form = open();
  ASSERT_NE(form, nullptr);
  arrow(*form, kQZFKeyRight);
  arrow(*form, kQZFKeyLeft);
  arrow(*form, kQZFKeyLeft);
  press(*form, Form::kHighlightBack);
  press(*form, Form::kOk);
  std::vector<uint8_t> expected = before;
  expected[kOptionAutoMoves] = 2;
  expected[kOptionMarkAll] = 1;
  EXPECT_EQ(options(), expected);
  EXPECT_EQ(topFormId(), Form::kAllGamesAlert);
  app_->getFormHandler()->findForm(Form::kAllGamesAlert)->close();
  form->close();
  frames(1);

  // The automatic moves' own buttons, then Defaults and OK: the defaults.
  form = open();
  ASSERT_NE(form, nullptr);
  press(*form, Form::kAutoMoveForward);
  press(*form, Form::kDefaults);
  press(*form, Form::kOk);
  const std::vector<uint8_t> defaults = {0, 1, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(options(), defaults);
  app_->getFormHandler()->closeFormsTo(kAppFormTitle, false);
  frames(1);

  // OK without a change closes the form and asks nothing.
  form = open();
  ASSERT_NE(form, nullptr);
  press(*form, Form::kOk);
  EXPECT_TRUE(form->isClosed());
  EXPECT_NE(topFormId(), Form::kAllGamesAlert);
  EXPECT_EQ(options(), defaults);
}

}  // namespace
