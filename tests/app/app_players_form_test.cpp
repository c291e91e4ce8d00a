// The players' list with all of the built data: the current player's row is
// marked, and the keypad cursor rests on it, scrolled into view, whichever
// of eight players is current, when the form opens and when it comes back on
// top.
#include <gtest/gtest.h>

#include <string>

#include "app_form_ids.h"
#include "app_form_user_setup.h"
#include "app_installed_fixture.h"
#include "app_preferences.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_list.h"

namespace {

class AppPlayersFormTest : public InstalledAppTest {
 protected:
  const CQZFGadgetList* list() const {
    const CQZFForm* form = app_->getFormHandler()->findForm(kAppFormSelectUser);
    return form ? dynamic_cast<const CQZFGadgetList*>(form->getGadget(CAppSelectUserForm::kList)) : nullptr;
  }
  // The row of the current player is marked and under the cursor, on the page shown.
  void expectCursorOnCurrent(const std::string& when) const {
    const CQZFGadgetList* l = list();
    ASSERT_NE(l, nullptr) << when;
    const int current = app_->getPreferences()->getCurrent();
    EXPECT_EQ(l->getSelected(), current) << when;
    EXPECT_EQ(l->getCurrent(), current) << when << ": the cursor rests on another row";
    EXPECT_LE(l->getFirstShown(), current) << when;
    EXPECT_LT(current, l->getFirstShown() + l->getRowsPerPage()) << when << ": the current player is not shown";
  }
};

TEST_F(AppPlayersFormTest, TheCursorRestsOnTheCurrentPlayerShownAmongEight) {
  startWithPlayer();
  for (const char16_t* name : {u"Bob", u"Cy", u"Dee", u"Eve", u"Flo", u"Gus", u"Hal"}) createPlayer(name);
  ASSERT_EQ(app_->getPreferences()->getCount(), 8);
  for (const int16_t current : {7, 0, 4}) {
    app_->users().requestLoadUser(current, kAppFormTitle);
    frames(2);
    ASSERT_EQ(app_->getPreferences()->getCurrent(), current);
    ASSERT_GE(app_->openForm(kAppFormSelectUser, kAppTagSelectUser, 0), 0);
    frames(1);
    ASSERT_LT(list()->getRowsPerPage(), 8) << "the list shows every player at once: nothing to scroll";
    expectCursorOnCurrent("player " + std::to_string(current) + " opened");
    // Over the list and back: the list is filled anew.
    ASSERT_GE(app_->openForm(kAppFormRenameUser, kAppTagRenameUser, static_cast<uint32_t>(current)), 0);
    frames(1);
    app_->getFormHandler()->findForm(kAppFormRenameUser)->close();
    frames(2);
    ASSERT_EQ(app_->getFormHandler()->getTopFormId(), kAppFormSelectUser);
    expectCursorOnCurrent("player " + std::to_string(current) + " back on top");
    app_->getFormHandler()->closeFormsTo(kAppFormTitle, false);
    frames(1);
  }
}

}  // namespace
