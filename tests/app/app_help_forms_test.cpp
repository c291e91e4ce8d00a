// The tour, the rules and the settings help, and the sound, language and
// colour forms, opened from the built data database over a player's profile:
// what each shows, how its buttons move through it, and what it changes.
#include <gtest/gtest.h>

#include <string>

#include "app_built_player_fixture.h"
#include "app_form_coloursettings.h"
#include "app_form_customisehelp.h"
#include "app_form_instructions.h"
#include "app_form_languagesettings.h"
#include "app_form_soundsettings.h"
#include "app_form_tutorial.h"
#include "qzf_audio.h"
#include "qzf_gadget_event.h"
#include "qzf_gadget_handler.h"
#include "qzf_helpers.h"

namespace {

class HelpFormsTest : public BuiltPlayerTest {
 protected:
  // Looks up the form whose id the form handler reports as the top one, so a test can reach a form
  // opened through a menu command without knowing its id in advance.
  CQZFForm* topForm() const {
    CQZFFormHandler* h = app_->getFormHandler();
    return h->findForm(h->getTopFormId());
  }
  // Sets the gadget's value before sending the checkbox event with the same state, so a form that
  // reads either the gadget or the event's field sees one answer, as after a real tap.
  static void tick(CQZFForm& form, uint16_t id, bool checked) {
    form.setGadgetValue(id, checked ? 1 : 0);
    CQZFGadgetEvent e;
    e.gadgetId = id;
    e.type = kQZFEventCheckbox;
    e.checked = checked ? 1 : 0;
    form.onGadgetEvent(e);
  }
  // As with tick, the value is set first; the event carries the position cut to uint8_t, so a
  // position above 255 would wrap in the event while the gadget keeps it whole.
  static void slide(CQZFForm& form, uint16_t id, int position) {
    form.setGadgetValue(id, position);
    CQZFGadgetEvent e;
    e.gadgetId = id;
    e.type = kQZFEventSliderbar;
    e.value = static_cast<uint8_t>(position);
    form.onGadgetEvent(e);
  }
  // A gadget without text reads as "(none)", so a comparison fails with a readable value rather
  // than building a string from a null pointer.
  static std::u16string text(const CQZFForm& form, uint16_t id) {
    const char16_t* t = form.getGadgetText(id);
    return t ? t : u"(none)";
  }
  // rfind from position 0 only tries a match at the very start, so it returns 0 exactly when text
  // begins with start; an empty start always matches.
  static bool startsWith(const std::u16string& text, const std::u16string& start) { return text.rfind(start, 0) == 0; }
};

// --- The tour ---------------------------------------------------------------------

TEST_F(HelpFormsTest, TheTourRunsFifteenStepsWithoutBackOnTheFirstOrNextOnTheLast) {
  // The menu command must report 1, handled, before the top form is taken to be the tour.
  ASSERT_EQ(app_->onMenuCommand(1010, 1), 1);
  auto* tour = dynamic_cast<CAppTutorialForm*>(topForm());
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(tour->stepCount(), 15);
  EXPECT_EQ(text(*tour, CAppTutorialForm::kCounter), u"1/15");
  EXPECT_EQ(tour->getGadget(CAppTutorialForm::kPrevious), nullptr);
  EXPECT_NE(tour->getGadget(CAppTutorialForm::kNext), nullptr);
  EXPECT_EQ(tour->getGadgetValue(CAppTutorialForm::kPicture), 704);
  EXPECT_TRUE(startsWith(text(*tour, CAppTutorialForm::kText), u"Welcome!"));
  EXPECT_EQ(std::u16string(tour->getTitle()), u"How to play");
  // Fourteen presses from step 1 reach step 15, the last.
  for (int i = 0; i < 14; ++i) press(*tour, CAppTutorialForm::kNext);
  EXPECT_EQ(text(*tour, CAppTutorialForm::kCounter), u"15/15");
  // On the last step the Next gadget is gone altogether, not just disabled, and Previous has
  // appeared.
  EXPECT_EQ(tour->getGadget(CAppTutorialForm::kNext), nullptr);
  EXPECT_NE(tour->getGadget(CAppTutorialForm::kPrevious), nullptr);
  EXPECT_TRUE(startsWith(text(*tour, CAppTutorialForm::kText), u"That is all!"));
  // Next on the last step and back on the first stay where they are.
  tour->next();
  EXPECT_EQ(tour->currentNumber(), 15);
  // Twenty steps back is more than the fourteen there are, so this checks that the tour stops at
  // the first step; currentNumber counts from 1, currentIndex from 0.
  for (int i = 0; i < 20; ++i) tour->previous();
  EXPECT_EQ(tour->currentNumber(), 1);
  EXPECT_EQ(tour->currentIndex(), 0);
  EXPECT_EQ(text(*tour, CAppTutorialForm::kCounter), u"1/15");
}

TEST_F(HelpFormsTest, ClosingTheTourShowsTheGamesRulesOnce) {
  app_->getSettings()->currentGameType = 2;
  auto* tour = openTop<CAppTutorialForm>(1180, kAppTagTutorial, 1);
  ASSERT_NE(tour, nullptr);
  // Done reports the press handled; the frame that follows lets the tour close and the rules form
  // open.
  EXPECT_EQ(press(*tour, CAppTutorialForm::kDone), Handled::kDone);
  frames(1);
  auto* rules = dynamic_cast<CAppInstructionsForm*>(topForm());
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->pageText(0), 1358);
  // The shown flag is kept per game type at index type minus one, so type 2 sets entry 1.
  EXPECT_EQ(app_->getUserForm()->profile().instructionsShown[1], 1);
  press(*rules, CAppInstructionsForm::kClose);
  frames(1);
  // With the flag already set, closing the tour a second time opens no rules: the form stack holds
  // only the two forms under it.
  tour = openTop<CAppTutorialForm>(1180, kAppTagTutorial, 1);
  ASSERT_NE(tour, nullptr);
  press(*tour, CAppTutorialForm::kDone);
  frames(1);
  EXPECT_EQ(forms(), "1190 1000");
}

// --- The rules -------------------------------------------------------------------

TEST_F(HelpFormsTest, RulesPagesTurnRoundWithTheFocusOnCloseOnTheLastPage) {
  // The open parameter is the game type; its four pages take consecutive text ids.
  auto* rules = openTop<CAppInstructionsForm>(1421, kAppTagInstructions, 9);
  ASSERT_NE(rules, nullptr);
  for (int page = 0; page < 4; ++page) EXPECT_EQ(rules->pageText(page), 1489 + page);
  EXPECT_EQ(text(*rules, CAppInstructionsForm::kPageTitle), u"The aim");
  EXPECT_TRUE(startsWith(text(*rules, CAppInstructionsForm::kPageText), u"Build the four foundations in the corners"));
  // Previous on the first page wraps round to the last, page 3, and the focus moves to Close; Next
  // there wraps back to page 0 with the focus on Next.
  press(*rules, CAppInstructionsForm::kPrevious);
  EXPECT_EQ(rules->page(), 3);
  EXPECT_EQ(text(*rules, CAppInstructionsForm::kPageTitle), u"Your choices");
  EXPECT_EQ(rules->getGadgetHandler()->getFocusedId(), CAppInstructionsForm::kClose);
  press(*rules, CAppInstructionsForm::kNext);
  EXPECT_EQ(rules->page(), 0);
  EXPECT_EQ(rules->getGadgetHandler()->getFocusedId(), CAppInstructionsForm::kNext);
}

TEST_F(HelpFormsTest, EveryGameHasFourPagesOfRulesAndASettingsHelp) {
  // Game types 1 to 12; more than 40 characters on each page rules out an empty or near-empty
  // text.
  for (int type = 1; type <= 12; ++type) {
    auto* rules = openTop<CAppInstructionsForm>(1421, kAppTagInstructions, static_cast<uint32_t>(type));
    ASSERT_NE(rules, nullptr);
    for (int page = 0; page < 4; ++page) {
      // Page 0 is shown on opening, so Next is pressed only to reach pages 1 to 3.
      if (page) press(*rules, CAppInstructionsForm::kNext);
      EXPECT_GT(text(*rules, CAppInstructionsForm::kPageText).size(), 40u) << "type " << type << " page " << page;
    }
    // The settings help opens over this game's rules form; setGame switches its text to the game.
    auto* help = openTop<CAppCustomiseHelpForm>(1442, kAppTagCustomiseHelp);
    ASSERT_NE(help, nullptr);
    help->setGame(type);
    EXPECT_GT(text(*help, CAppCustomiseHelpForm::kText).size(), 40u) << "type " << type;
  }
}

TEST_F(HelpFormsTest, RulesOfAnUnknownGameShowNoText) {
  // Type 13 lies past the twelve games above, and its first page gets text id 0.
  auto* rules = openTop<CAppInstructionsForm>(1421, kAppTagInstructions, 13);
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->pageText(0), 0);
}

TEST_F(HelpFormsTest, SettingsHelpNamesTheGameInItsTitle) {
  auto* help = openTop<CAppCustomiseHelpForm>(1442, kAppTagCustomiseHelp);
  ASSERT_NE(help, nullptr);
  help->setGame(9);
  EXPECT_TRUE(startsWith(text(*help, CAppCustomiseHelpForm::kText), u"Redeals:"));
  EXPECT_TRUE(startsWith(help->getTitle(), u"Help: "));
  EXPECT_EQ(press(*help, CAppCustomiseHelpForm::kOk), Handled::kDone);
  EXPECT_TRUE(help->isClosed());
}

// --- Sound ----------------------------------------------------------------------------

TEST_F(HelpFormsTest, VolumesConvertBetweenSliderAndAudioManager) {
  // The pairs show the round trip losing ground at the low end: position 1 becomes volume 5, which
  // turns back into position 0.
  EXPECT_EQ(CAppSoundSettingsForm::volumeToPosition(512), 100);
  EXPECT_EQ(CAppSoundSettingsForm::positionToVolume(50), 256);
  EXPECT_EQ(CAppSoundSettingsForm::positionToVolume(1), 5);
  EXPECT_EQ(CAppSoundSettingsForm::volumeToPosition(5), 0);
}

TEST_F(HelpFormsTest, SoundFormSetsTheAudioManagerAtOnceAndDropsMusicWithoutASong) {
  CQZFAudioManager* audio = app_->getAudioManager();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(app_->onMenuCommand(1004, 1), 1);
  auto* sound = dynamic_cast<CAppSoundSettingsForm*>(topForm());
  ASSERT_NE(sound, nullptr);
  // Without a song the three music gadgets must be absent; with one the test makes no claim about
  // them.
  if (audio->getSong() == nullptr) {
    for (uint16_t id : {1044, 1045, 1046}) EXPECT_EQ(sound->getGadget(id), nullptr) << id;
  }
  EXPECT_NE(sound->getGadget(CAppSoundSettingsForm::kSoundMuted), nullptr);
  // The mute checkbox is there either way; the volume checks need real output, so they are skipped
  // without it.
  if (!audio->isOutputAvailable()) GTEST_SKIP() << "no sound output here";
  ASSERT_NE(sound->getGadget(CAppSoundSettingsForm::kSoundVolume), nullptr);
  // The slider sets the audio manager at once, before the form closes, with the same volume
  // positionToVolume(50) gives.
  slide(*sound, CAppSoundSettingsForm::kSoundVolume, 50);
  EXPECT_EQ(audio->getSoundVolume(), 256);
  tick(*sound, CAppSoundSettingsForm::kSoundMuted, true);
  EXPECT_TRUE(audio->isSoundMuted());
  tick(*sound, CAppSoundSettingsForm::kSoundMuted, false);
  EXPECT_FALSE(audio->isSoundMuted());
  press(*sound, CAppSoundSettingsForm::kClose);
  EXPECT_TRUE(sound->isClosed());
  // Closing keeps the volume set; nothing is undone.
  EXPECT_EQ(audio->getSoundVolume(), 256);
}

// --- Language -------------------------------------------------------------------------

TEST_F(HelpFormsTest, APickedLanguageIsSetAtOnceAndUndoneWhenTheFormIsLeft) {
  ASSERT_EQ(app_->onMenuCommand(1006, 1), 1);
  auto* language = dynamic_cast<CAppLanguageSettingsForm*>(topForm());
  ASSERT_NE(language, nullptr);
  // Boxes 1081 to 1085 follow the order of kLanguageIds, so with English current box 1082 is
  // ticked.
  EXPECT_EQ(language->getGadgetValue(1082), 1);
  tick(*language, 1084, true);
  EXPECT_EQ(QZFGetLanguage(), 1036);
  // Ticking one box clears the other four, and the language changes before any OK.
  for (uint16_t box = 1081; box <= 1085; ++box) EXPECT_EQ(language->getGadgetValue(box), box == 1084 ? 1 : 0) << box;
  // Back leaves the form: English again.
  language->invalidate();
  language->close();
  frames(1);
  EXPECT_EQ(QZFGetLanguage(), 1033);
}

TEST_F(HelpFormsTest, ALanguageNotOfferedCountsAsEnglishAndOkWithItJustCloses) {
  // A language the form does not offer ticks the English box; OK then sees no change, so it
  // neither restarts nor alters the language.
  QZFSetLanguage(1046);
  auto* language = openTop<CAppLanguageSettingsForm>(1080, kAppTagLanguageSettings);
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->getGadgetValue(1082), 1);
  press(*language, CAppLanguageSettingsForm::kOk);
  EXPECT_TRUE(language->isClosed());
  EXPECT_FALSE(app_->isReinitialiseRequested());
  frames(1);
  EXPECT_EQ(QZFGetLanguage(), 1046);
}

TEST_F(HelpFormsTest, OkWithAnotherLanguageRestartsTheApplicationOverTheProfile) {
  auto* language = openTop<CAppLanguageSettingsForm>(1080, kAppTagLanguageSettings);
  ASSERT_NE(language, nullptr);
  tick(*language, 1081, true);
  press(*language, CAppLanguageSettingsForm::kOk);
  // OK with a different pick asks for a restart; after the next frame only form 1190 is left and
  // the picked language is in force.
  EXPECT_TRUE(app_->isReinitialiseRequested());
  frames(1);
  EXPECT_EQ(forms(), "1190");
  EXPECT_EQ(QZFGetLanguage(), 1031);
}

// During a game OK asks first (alert 1090, with the old language); when the
// answer brings the old language back, the form shows it ticked again.
TEST_F(HelpFormsTest, OkDuringAGameAsksFirstAndTheFormFollowsTheAnswer) {
  // A game is started first, so the play form exists and OK has to ask before restarting.
  app_->startChosenGame();
  frames(1);
  ASSERT_NE(app_->getFormHandler()->findForm(kAppFormGame), nullptr);
  auto* language = openTop<CAppLanguageSettingsForm>(1080, kAppTagLanguageSettings);
  ASSERT_NE(language, nullptr);
  tick(*language, 1084, true);
  press(*language, CAppLanguageSettingsForm::kOk);
  EXPECT_FALSE(app_->isReinitialiseRequested());
  CQZFForm* alert = topForm();
  ASSERT_EQ(alert->getFormId(), kAppFormLanguageAlert);
  // The alert's open parameter holds the language in force before the pick.
  EXPECT_EQ(alert->getOpenParam(), 1033u);
  EXPECT_FALSE(language->isClosed());
  // The alert's "no": the language of its parameter, and the alert closes.
  QZFSetLanguage(static_cast<uint16_t>(alert->getOpenParam()));
  alert->invalidate();
  alert->close();
  frames(2);
  EXPECT_EQ(topForm(), language);
  // The form, back on top, ticks the box of the restored language and clears the picked one.
  EXPECT_EQ(language->getGadgetValue(1082), 1);
  EXPECT_EQ(language->getGadgetValue(1084), 0);
}

// A language change restarts the program, which reads the player's saved
// forms again: the player's data must come back in the new language.
TEST_F(HelpFormsTest, ThePlayerComesBackAfterARestartInAnotherLanguage) {
  // Settings and profile changed before the stop must come back after the start, read again under
  // the new language.
  app_->getSettings()->currentGameType = 5;
  app_->getUserForm()->profile().trophies[3] = 1;
  stop();
  QZFSetLanguage(1040);
  start();
  ASSERT_NE(app_->getSettings(), nullptr);
  EXPECT_EQ(app_->getSettings()->currentGameType, 5u);
  EXPECT_EQ(app_->getUserForm()->profile().trophies[3], 1);
}

// --- Colours ------------------------------------------------------------------------

TEST_F(HelpFormsTest, ColourFormShowsTheSchemeAndAppliesOnlyOnApplyOrOk) {
  // The scheme is edited before the form opens, so the form shows these values.
  CAppColourSchemes::Scheme& scheme = app_->colourSchemes().scheme(0);
  scheme.top[0] = 255;
  scheme.tint[0] = 0;
  scheme.top[1] = 10;
  auto* colours = openTop<CAppColourSettingsForm>(1400, kAppTagColourSettings);
  ASSERT_NE(colours, nullptr);
  // Top 255 shows as slider position 100 and text "255"; a tint of 0 reads "-127".
  EXPECT_EQ(colours->getGadgetValue(1401), 100);
  EXPECT_EQ(text(*colours, 20), u"255");
  EXPECT_EQ(text(*colours, 26), u"-127");
  // Position 50 shows "127" at once, but the scheme keeps 10 until Apply.
  slide(*colours, 1402, 50);
  EXPECT_EQ(text(*colours, 21), u"127");
  EXPECT_EQ(scheme.top[1], 10);
  press(*colours, CAppColourSettingsForm::kApply);
  EXPECT_EQ(scheme.top[1], 127);
  EXPECT_EQ(scheme.top[0], 255);
  // After Apply, moving the slider back and cancelling leaves the applied 127; Cancel drops only
  // what was not yet applied.
  slide(*colours, 1402, 0);
  press(*colours, CAppColourSettingsForm::kCancel);
  EXPECT_TRUE(colours->isClosed());
  EXPECT_EQ(scheme.top[1], 127);
}

}  // namespace
