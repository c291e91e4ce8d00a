// The new-game grid from the built data, worked with the pen and its
// buttons: a tap on a game chooses it, a second tap or OK starts it (the
// game left is kept), Cancel changes nothing.
#include <gtest/gtest.h>

#include "app_form_game.h"
#include "app_form_newgame.h"
#include "app_game.h"
#include "app_installed_fixture.h"
#include "app_settings.h"
#include "qzf_events.h"
#include "qzf_gadget.h"
#include "qzf_gadget_event.h"

namespace {

class NewGameTapsTest : public InstalledAppTest {
 protected:
  using Form = CAppNewGameForm;

  Form* open() { return openTop<Form>(kAppFormNewGame, kAppTagNewGame, 0, 1); }
  // A tap in the middle of the grid's cell.
  static void tapCell(Form& form, int cell) {
    const QZRect r = form.grid().cellRect(cell, form.getGadget(Form::kGrid)->getRect().y);
    const int x = r.x + r.w / 2, y = r.y + r.h / 2;
    form.onPenEvent(QZFPenEvent::make(1, x, y));
    form.onPenEvent(QZFPenEvent::make(0, x, y));
  }
  bool isOpen() const {
    const CQZFForm* form = app_->getFormHandler()->findForm(kAppFormNewGame);
    return form && !form->isClosed();
  }
  uint32_t currentType() const { return app_->getSettings()->currentGameType; }
  // The game on the play screen; 0 without one.
  int playedType() const {
    auto* play = dynamic_cast<CAppGameForm*>(app_->getFormHandler()->findForm(kAppFormGame));
    return play && !play->isClosed() && play->game() ? play->game()->type() : 0;
  }
};

TEST_F(NewGameTapsTest, ATapChoosesASecondTapOrOkStartsItAndCancelChangesNothing) {
  startWithPlayer();
  makeSeasoned();
  frames(2);
  const uint32_t first = currentType();

  Form* form = open();
  ASSERT_NE(form, nullptr);
  tapCell(*form, 3);
  EXPECT_EQ(form->getChosen(), 3);
  EXPECT_EQ(currentType(), first) << "a single tap started the game";
  press(*form, Form::kCancel);
  frames(1);
  EXPECT_FALSE(isOpen()) << forms();
  EXPECT_EQ(currentType(), first);
  EXPECT_EQ(playedType(), 0);

  form = open();
  ASSERT_NE(form, nullptr);
  tapCell(*form, 4);
  press(*form, Form::kOk);
  frames(2);
  EXPECT_FALSE(isOpen()) << forms();
  EXPECT_EQ(currentType(), 5u);
  EXPECT_EQ(playedType(), 5);

  // From the play screen: two taps on another game start it, and the game
  // left is kept for later.
  form = open();
  ASSERT_NE(form, nullptr);
  tapCell(*form, 6);
  tapCell(*form, 6);
  frames(2);
  EXPECT_EQ(currentType(), 7u);
  EXPECT_EQ(playedType(), 7);
  EXPECT_GT(app_->getUserForm()->profile().getSavedGameLength(4), 0) << "the game left was not kept";
}

}  // namespace
