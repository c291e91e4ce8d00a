// The card backs chooser from the built data, its pages turned with its
// buttons: forward and back go round the three pages, and a back chosen on
// a page turned to is the one OK keeps.
#include <gtest/gtest.h>

#include <string>

#include "app_form_settings_cardbacks.h"
#include "app_installed_fixture.h"
#include "app_settings.h"
#include "qzf_gadget_event.h"

namespace {

class CardBacksPagesTest : public InstalledAppTest {
 protected:
  using Form = CAppCardBacksForm;

  Form* open() { return openTop<Form>(kAppFormCardBacks, kAppTagCardBacks, 0, 1); }
  static std::u16string pageName(const Form& form) {
    const char16_t* text = form.getGadgetText(Form::kPageSelector);
    return text ? text : u"";
  }
};

TEST_F(CardBacksPagesTest, ThePageButtonsGoRoundThePagesAndABackChosenThereIsKept) {
  startWithPlayer();
  makeSeasoned();
  Form* form = open();
  ASSERT_NE(form, nullptr);
  const int first = form->getPageShown();
  const std::u16string firstName = pageName(*form);
  ASSERT_FALSE(firstName.empty());

  press(*form, Form::kPageForward);
  EXPECT_EQ(form->getPageShown(), (first + 1) % Form::kPages);
  EXPECT_NE(pageName(*form), firstName) << "the page's name did not follow";
  press(*form, Form::kPageBack);
  EXPECT_EQ(form->getPageShown(), first);
  EXPECT_EQ(pageName(*form), firstName);
  press(*form, Form::kPageBack);
  const int last = (first + Form::kPages - 1) % Form::kPages;
  EXPECT_EQ(form->getPageShown(), last) << "back from the first page does not go round to the last";
  press(*form, Form::kPageSelector);
  EXPECT_EQ(form->getPageShown(), first) << "the page's name does not turn the page on";
  press(*form, Form::kPageBack);
  ASSERT_EQ(form->getPageShown(), last);

  // The first back on that page that can be chosen, then OK.
  int chosen = -1;
  for (int i = 0; i < Form::kCells && chosen < 0; ++i) {
    form->choose(i);
    if (form->getChosenPage() == last && form->getChosen() == i) chosen = i;
  }
  ASSERT_GE(chosen, 0) << "no back on the page can be chosen";
  press(*form, Form::kOk);
  frames(1);
  EXPECT_EQ(app_->getSettings()->cardBackPage, last);
  EXPECT_EQ(app_->getSettings()->cardBackEntry, chosen);
}

}  // namespace
