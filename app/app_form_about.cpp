#include "app_form_about.h"

#include <iterator>

#include "app_application.h"
#include "app_form_alert.h"
#include "app_form_ids.h"
#include "qzf_gadget_event.h"
#include "qzf_helpers.h"
#include "qzf_resource.h"

namespace {

constexpr char16_t kBuildDay[] = u"Jul 17 2007";
constexpr char16_t kBuildTime[] = u"11:26:49";
constexpr char16_t kYearsToken[] = u"#a";

// A decimal year from the start of a text; 0 when it has none.
int yearOf(const char16_t* text) {
  int year = 0;
  // Reading stops at the first non-digit, or once the value reaches 100000, which keeps it within
  // int; "123ab" gives 123.
  for (const char16_t* p = text; *p >= u'0' && *p <= u'9' && year < 100000; ++p) year = year * 10 + (*p - u'0');
  return year;
}

}  // namespace

CAppAboutForm::CAppAboutForm() { setName(kAppTagAbout); }

Handled CAppAboutForm::onEvent(const QZFFormEvent& event) {
  // Only the opening event does any work, yet every event is reported as handled.
  if (event.type != kQZFFormOpened) return Handled::kDone;
  if (auto* app = findOwner<CAppApplication>()) AppFormLook::applyThemeColour(*this, *app);
  // The buffer holds up to 100 name characters, 10 version characters and the terminator, so
  // appending the version always fits.
  char16_t name[100 + 10 + 1] = {};
  CQZFResourceManager::getString(kNameText, name, 100);
  char16_t version[10 + 1] = {};
  CQZFResourceManager::getString(kVersionText, version, 10);
  QZFWStrCat(name, static_cast<int>(std::size(name)), version);
  setGadgetText(kName, name);
  setGadgetText(kBuildDate, kBuildDay);
  char16_t first[10 + 1] = {};
  CQZFResourceManager::getString(kFirstYearText, first, 10);
  char16_t years[24] = {};
  QZFFormatYearRange(years, static_cast<int>(std::size(years)), yearOf(first));
  replaceInGadgetText(kCopyright, kYearsToken, years);
  return Handled::kDone;
}

Handled CAppAboutForm::onGadgetEvent(const CQZFGadgetEvent& event) {
  auto* app = findOwner<CAppApplication>();
  if (!app) return Handled::kPassOn;
  // The select sound plays for every gadget event, before the event type is checked.
  app->playSelectSound();
  if (event.type != kQZFEventButton) return Handled::kPassOn;
  // The message box's answer is not needed: the form closes either way.
  if (event.gadgetId == kDetails) static_cast<void>(QZFShowBuildDetails(kBuildDay, kBuildTime));
  else if (event.gadgetId != kClose) return Handled::kPassOn;
  AppFormLook::closeForm(*this);
  return Handled::kDone;
}
