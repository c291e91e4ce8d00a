// The title screen's arrow buttons under the pen, with all of the built
// data: a tap on the forward arrow turns the dial one game on as the right
// key does, the back arrow one game back, and an arrow held turns it on game
// after game until the pen leaves it.
#include <gtest/gtest.h>

#include "app_dial.h"
#include "app_form_title.h"
#include "app_installed_fixture.h"
#include "app_settings.h"
#include "app_value_tables.h"
#include "qzf_events.h"
#include "wince/host/clock.h"

namespace {

class TitleArrowsTest : public InstalledAppTest {
 protected:
  CAppTitleForm& title() const {
    return *dynamic_cast<CAppTitleForm*>(app_->getFormHandler()->findForm(kAppFormTitle));
  }
  uint32_t chosen() const { return app_->getSettings()->currentGameType; }
  // Frames of 20 ms until the dial stands still.
  void settle() {
    for (int i = 0; i < 500 && (i < 2 || title().dial()->isTurning()); ++i) {
      wince::advanceClock(20);
      frames(1);
    }
  }
  void arrowCentre(bool forward, int& x, int& y) const {
    const auto v = [&](AppValue index) { return AppCurrentValue(app_.get(), index); };
    x = forward ? v(kAppValueForwardButtonX) + v(kAppValueForwardButtonWidth) / 2
                : v(kAppValueBackButtonX) + v(kAppValueBackButtonWidth) / 2;
    y = forward ? v(kAppValueForwardButtonY) + v(kAppValueForwardButtonHeight) / 2
                : v(kAppValueBackButtonY) + v(kAppValueBackButtonHeight) / 2;
  }
  void pen(int type, bool forward) {
    int x = 0, y = 0;
    arrowCentre(forward, x, y);
    title().onPenEvent(QZFPenEvent::make(type, x, y));
  }
  void tapArrow(bool forward) {
    pen(1, forward);
    pen(0, forward);
    settle();
  }
  void key(int32_t code) {
    title().onKeyEvent(QZFKeyEvent::key(code));
    settle();
  }
};

TEST_F(TitleArrowsTest, ATapOnAnArrowTurnsOneGameAndAHeldArrowTurnsOn) {
  startWithPlayer();
  // The first spin of the dial runs out.
  for (int i = 0; i < 400; ++i) {
    wince::advanceClock(20);
    frames(1);
  }
  settle();
  const uint32_t start = chosen();
  ASSERT_EQ(static_cast<uint32_t>(title().dial()->getChosenType()), start);

  tapArrow(true);
  const uint32_t next = chosen();
  EXPECT_NE(next, start) << "the forward arrow turned nothing";
  key(kQZFKeyLeft);
  EXPECT_EQ(chosen(), start) << "the forward arrow did not turn as the right key does";

  tapArrow(false);
  EXPECT_NE(chosen(), start) << "the back arrow turned nothing";
  key(kQZFKeyRight);
  EXPECT_EQ(chosen(), start) << "the back arrow did not turn as the left key does";

  // Held for a second: more than one game on; the pen up stops it there.
  pen(1, true);
  for (int i = 0; i < 50; ++i) {
    wince::advanceClock(20);
    frames(1);
  }
  pen(0, true);
  settle();
  const uint32_t held = chosen();
  EXPECT_NE(held, start);
  EXPECT_NE(held, next) << "a held arrow turned only once";
  settle();
  EXPECT_EQ(chosen(), held) << "the dial turned on after the pen left";
}

}  // namespace
