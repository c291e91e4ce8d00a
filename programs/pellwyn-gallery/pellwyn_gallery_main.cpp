// The pellwyn-gallery program: Pellwyn's application with the gadget
// gallery's database, whose form 9000 it opens over the start forms.
#include <string>
#include "app_application.h"
#include "qz_app_bridge.h"
#include "qz_startup.h"
#include "qz_types.h"

#include "qzf_form.h"
#include "qzf_form_handler.h"
#include "qzf_gadget_list.h"
#include "qzf_gadget_table.h"
#include "qzf_graphics.h"
#include "wince/host/file.h"
#include "wince/runtime.h"

namespace {

// The gallery form's resource number: init opens it, and dumpState and fillRows look it up again
// by the same number.
constexpr uint16_t kGalleryForm = 9000;
// Class tag registered for CQZFForm in registerClasses and passed to openForm, so the gallery form
// is built as a plain CQZFForm.
constexpr char kGalleryTag[] = "frmgallery";
// Used both as the folder the gallery's database is installed into and as the InstallDir registry
// value, so the two always agree.
constexpr char16_t kInstallDir[] = u"\\Program Files\\Pellwyn";
// The small card faces, whose first the graphic gadget shows.
constexpr int kSmallFacesSet = 80;
// The gallery's list and table, filled with rows to scroll and choose.
constexpr uint16_t kList = 10;
// Gadget numbers inside form 9000; fillRows and dumpState find the gadgets by these and skip them
// when the cast to the expected gadget type fails.
constexpr uint16_t kTable = 11;
constexpr int kRows = 12;
constexpr uint16_t kTextFont = 0;

// Appends n's decimal digits one by one, widened to char16_t. For example, rowText(u"Row ", 12)
// gives u"Row 12". to_string only yields ASCII digits and a minus sign, so the widening is exact.
std::u16string rowText(const char16_t* word, int n) {
  std::u16string text = word;
  for (const char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

// Needs both gadgets. A null form or a missing gadget gives QZ_ERR_GENERAL. The first negative
// result from addItem or addRow is returned at once, which leaves the rows added so far in place.
int16_t fillRows(CQZFForm* form) {
  auto* list = form ? dynamic_cast<CQZFGadgetList*>(form->getGadget(kList)) : nullptr;
  auto* table = form ? dynamic_cast<CQZFGadgetTable*>(form->getGadget(kTable)) : nullptr;
  if (!list || !table) return QZ_ERR_GENERAL;
  for (int n = 1; n <= kRows; ++n) {
    // List item n is labelled "Row n" and gets n as its identifier.
    if (const int16_t r = list->addItem(static_cast<uint16_t>(n), 0, kTextFont, rowText(u"Row ", n).c_str()); r < 0) {
      return r;
    }
    const int16_t row = table->addRow();
    if (row < 0) return row;
    // Column 0 shows n and column 1 shows n squared, each text paired with the same integer. For n
    // = 12 the cells are "12" and "144".
    table->setCellText(0, row, rowText(u"", n).c_str(), n);
    table->setCellText(1, row, rowText(u"", n * n).c_str(), n * n);
  }
  return 0;
}

class CAppGalleryApplication : public CAppApplication {
 public:
  // The base classes are registered first and their result is returned. The gallery tag's
  // registration adds no result of its own.
  int16_t registerClasses() override {
    const int16_t r = CAppApplication::registerClasses();
    registerClass<CQZFForm>(kGalleryTag);
    return r;
  }
  // Order matters: the base init, then the card faces the graphic gadget draws, then the form, and
  // only then fillRows, because findForm finds nothing before openForm. Any negative step stops
  // the chain.
  int16_t init() override {
    if (const int16_t r = CAppApplication::init(); r < 0) return r;
    if (const int16_t r = getGraphics()->loadBlobSet(kSmallFacesSet, 0); r < 0) return r;
    if (const int16_t r = openForm(kGalleryForm, kGalleryTag, 0); r < 0) return r;
    return fillRows(getFormHandler()->findForm(kGalleryForm));
  }
};

QZApplicationInterface* createGallery() { return new (std::nothrow) CAppGalleryApplication(); }

// The application's facts, and the rows the list and the table have chosen
// (the framework's own lines give their value as 0).
void dumpState(std::string& out) {
  // When no application exists yet, or it is not a CAppApplication, the dump stays empty.
  const auto* app = dynamic_cast<const CAppApplication*>(QZGetApplication());
  if (!app) return;
  app->describe(out);
  const CQZFForm* form = app->getFormHandler()->findForm(kGalleryForm);
  if (const auto* list = form ? dynamic_cast<const CQZFGadgetList*>(form->getGadget(kList)) : nullptr) {
    out += "gallery_list=first " + std::to_string(list->getFirstShown()) + " current " +
           std::to_string(list->getCurrent()) + " selected " + std::to_string(list->getSelected()) + "\n";
  }
  if (const auto* table = form ? dynamic_cast<const CQZFGadgetTable*>(form->getGadget(kTable)) : nullptr) {
    out += "gallery_table=first " + std::to_string(table->getFirstShown()) + " current " +
           std::to_string(table->getCurrent()) + " selected " + std::to_string(table->getSelected()) + "\n";
  }
}

// Installs the database before the framework starts and returns 1 without starting it if that
// fails. The hooks are Pellwyn's own, with only the application factory swapped for the gallery's.
int WINAPI winMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  // The gallery's database goes where the game's data went.
  if (!wince::installProgram(PELLWYN_GALLERY_DATA, kInstallDir, nullptr, nullptr, 0)) return 1;
  QZApplicationHooks hooks = AppApplicationHooks();
  hooks.createApplication = createGallery;
  QZSetApplicationHooks(hooks);
  wince::setStateDumpHook(dumpState);
  return QZWinMain(instance, previous, commandLine, showCommand);
}

const wince::InstallValue kInstallValues[] = {
    {u"InstallDir", kInstallDir},
    {u"SaveDir", u"\\My Documents\\Pellwyn"},
};

}  // namespace

// Same registry key, install folder and saved-files folder as the pellwyn program, but with no
// desktop icon and no installed-file check.
const wince::Program wince::kProgram = {
    "pellwyn-gallery", "Pellwyn gadget gallery",  "smartphone", winMain,
    dumpState,         PELLWYN_INSTALL_DATA,      kInstallDir,  u"SOFTWARE\\Apps\\Pellwyn",
    kInstallValues,    std::size(kInstallValues), nullptr,      0,
    nullptr,
};
