// Every text of every form and menu, in each of the five languages, measured
// with its own font against the room its gadget or menu gives it, on the
// installed data. What it finds, all at once:
//   - a form, a title tab or a gadget reaching past the screen or its form;
//   - a word broken in two because it is wider than its label or checkbox;
//   - a text taller than the box it is drawn in (its last lines cut off);
//   - two gadgets that show something lying over each other or touching;
//   - a soft key's word wider than its key, a menu as wide or as tall as the screen;
//   - a line of the title's facts wider than the fader's area;
//   - a form over the title screen covering the logo's or the game's name in part.
// Besides the descriptions' own texts, the texts the application puts into
// gadgets are tried in them: the game names, the rule choices of each game,
// the statistics' page names, the trophies' texts, the notices of damaged
// data and failed saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_form_customisehelp.h"
#include "app_form_gamesettings.h"
#include "app_form_ids.h"
#include "app_form_newgame.h"
#include "app_form_specificsettings.h"
#include "app_dial.h"
#include "app_form_title.h"
#include "app_game_preview.h"
#include "app_game_rule_options.h"
#include "app_installed_fixture.h"
#include "app_object_trophy.h"
#include "app_storage_notices.h"
#include "app_stats_fader.h"
#include "app_value_tables.h"
#include "qz_database_file.h"
#include "qzf_form_description.h"
#include "qzf_form_handler.h"
#include "qzf_font_manager.h"
#include "qzf_gadget.h"
#include "qzf_gadget_handler.h"
#include "qzf_graphics.h"
#include "qzf_menu_description.h"
#include "qzf_menu_handler.h"
#include "qzf_menu_list.h"
#include "qzf_menu_quick.h"
#include "qzf_resource.h"
#include "wince/host/clock.h"
#include "wince/host/text.h"

namespace {

constexpr uint16_t kLanguages[] = {1031, 1033, 1034, 1036, 1040};
// Side by side, gadgets closer than this touch.
constexpr int kLeastGap = 2;

// Titles the application gives a form: the pattern with its "#" replaced by
// each of the names in turn.
struct TitleTexts {
  uint16_t formId;
  uint16_t pattern;
  std::vector<uint16_t> names;
};

// Texts the application puts into a gadget of a form, each tried in turn.
struct GadgetTexts {
  uint16_t formId;
  uint16_t gadgetId;
  std::vector<uint16_t> strings;
};

std::vector<uint16_t> range(uint16_t first, uint16_t last) {
  std::vector<uint16_t> ids;
  for (uint16_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// The game names of the title and the statistics' pages.
const std::vector<uint16_t> kGameNames = {1153, 1159, 1165, 1182, 1177, 1179, 1180, 1181, 1183, 1184, 1178, 1171};

std::vector<GadgetTexts> applicationTexts() {
  std::vector<GadgetTexts> all = {
      {1000, CAppTitleForm::kGameName, kGameNames},
      {1386, 1357, kGameNames},
      {1386, 1357, {1232}},
      // The trophies' texts, their names and how the named ones are earned.
      {1426, AppTrophyCabinet::kLowerText, range(1393, 1418)},
      {1426, AppTrophyCabinet::kUpperText, range(1419, 1431)},
      {1426, AppTrophyCabinet::kNameText, range(1445, 1457)},
      {1426, AppTrophyCabinet::kUpperText, range(1432, 1444)},
      {1426, AppTrophyCabinet::kUpperText, range(1458, 1470)},
  };
  // Every entry of every game's cycled rule options, in its value button.
  for (int32_t type = 1; type <= kAppGameTypes; ++type) {
    const AppGameRuleOptions& game = *AppRuleOptionsOf(type);
    for (const AppCycledOption& option : game.options) {
      all.push_back({game.formId, option.gadget, std::vector<uint16_t>(option.texts.begin(), option.texts.end())});
    }
  }
  return all;
}

// Texts the application composes at run time, in the current language.
struct ComposedTexts {
  uint16_t formId;
  uint16_t gadgetId;
  std::vector<std::u16string> texts;
};

// What the players' alert tells of damaged data and failed saves, each kind
// with and without a copy kept, for a player of the longest name of wide
// letters and a copy numbered in two digits.
std::vector<ComposedTexts> composedTexts() {
  const std::u16string player = u"WWWWWWWWWW";
  const std::u16string copy = u"\\My Documents\\Pellwyn\\" + player + u"-QZSUser.pdb.damaged.10";
  std::vector<std::u16string> notices;
  for (CAppStorageNotices::Kind kind : {CAppStorageNotices::kProfileLost, CAppStorageNotices::kPartDropped,
                                         CAppStorageNotices::kSavedGameDropped, CAppStorageNotices::kSettingsDamaged,
                                         CAppStorageNotices::kSaveFailed}) {
    for (const std::u16string& kept : {copy, std::u16string()}) {
      notices.push_back(CAppStorageNotices::textOf({kind, player, kept}));
    }
  }
  return {{kAppFormUserAlert, 20, notices}};
}

// Gadgets of a description that the application always takes off its form.
struct RemovedGadget {
  uint16_t formId;
  uint16_t gadgetId;
};
constexpr RemovedGadget kAlwaysRemoved[] = {{kAppFormGameSettings, CAppGameSettingsForm::kToolbarOrder}};

std::vector<TitleTexts> applicationTitles() {
  std::vector<TitleTexts> all = {
      {1300, 1145, kGameNames},  // the game options
      {kAppFormCustomiseHelp, CAppCustomiseHelpForm::kTitlePattern, kGameNames},
  };
  // Each game's rules form, with the game's own name.
  for (int32_t type = 1; type <= kAppGameTypes; ++type) {
    all.push_back({AppRuleOptionsOf(type)->formId, CAppSpecificGameSettingsForm::kTitleText, {AppGameNameString(type)}});
  }
  return all;
}

std::string utf8(const std::u16string& text) { return wince::wideToUtf8(text); }

std::string describe(const CQZFGadget& g) {
  const char16_t* text = g.getText();
  return "gadget " + std::to_string(g.getId()) + (text && *text ? " \"" + utf8(text) + "\"" : std::string());
}

bool overlapAlong(int a, int aw, int b, int bw) { return a < b + bw && b < a + aw; }
bool meets(const QZRect& a, const QZRect& b) {
  return overlapAlong(a.x, a.w, b.x, b.w) && overlapAlong(a.y, a.h, b.y, b.h);
}
bool contains(const QZRect& outer, const QZRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
std::string where(const QZRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}
// Whether the form, body and title tab, lies on part of the area but does not
// cover all of it with its body.
bool cuts(const CQZFForm& form, const QZRect& area) {
  const QZRect& body = form.getFormRect();
  const QZRect& tab = form.getTitleRect();
  const bool onIt = meets(body, area) || (form.getTitle() && meets(tab, area));
  return onIt && !contains(body, area);
}

// The title screen's picture: the name in its top rows, the fan of aces under it.
constexpr int kLogo = 1229;

// The resource ids of a type in the built data database.
std::vector<uint16_t> resourceIds(uint32_t type) {
  std::ifstream in(std::filesystem::path(PELLWYN_BINARY_DIR) / "data" / "pellwyn" / "install" / "Pellwyn.pdb",
                   std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  QZDatabaseHeader header;
  std::vector<QZDatabaseEntry> entries;
  std::vector<uint16_t> ids;
  if (QZParseDatabaseHeader(bytes.data(), bytes.size(), header) != QZ_OK ||
      QZParseDatabase(bytes.data(), bytes.size(), bytes.size(), QZDatabaseKind::Resource, header, entries) != QZ_OK) {
    return ids;
  }
  for (const QZDatabaseEntry& e : entries) {
    if (e.type == type) ids.push_back(e.id);
  }
  return ids;
}

class TextFitTest : public InstalledAppTest {
 protected:
  void report(const std::string& where, const std::string& what) { findings_.insert(where + ": " + what); }

  CQZFGraphics& graphics() const { return *app_->getGraphics(); }
  CQZFFontManager& fonts() const { return *app_->getFontManager(); }
  int screenWidth() const { return graphics().getWindowWidth(); }
  int screenHeight() const { return graphics().getWindowHeight(); }

  // A form of the id opened from its description alone, on top, without
  // the gadgets the application always takes off it.
  CQZFForm* openPlain(uint16_t formId) {
    if (app_->getFormHandler()->openForm(formId, std::make_unique<CQZFForm>(), 0) != 0) return nullptr;
    CQZFForm* form = app_->getFormHandler()->findForm(formId);
    for (const RemovedGadget& removed : kAlwaysRemoved) {
      if (removed.formId != formId) continue;
      form->removeGadget(removed.gadgetId);
      form->centre(true);
    }
    return form;
  }
  void closeTop(CQZFForm& form) {
    if (CQZFMenuHandler* menus = form.getMenuHandler()) menus->closeAndDeleteMenus();
    form.close();
    app_->getFormHandler()->tick();
  }
  // The form's description as the form read it.
  QZFFormDescription description(uint16_t formId) const {
    QZFFormDescription d;
    QZResourceLock lock;
    const uint8_t* bytes = lock.lock(QZFourCC("aFRM"), formId);
    const std::span<const int16_t> values = app_->getCurrentValueTable();
    const QZFDescriptionContext context{values.data(), values.size(), CQZFResourceManager::getStringText};
    if (bytes) {
      EXPECT_EQ(QZFReadFormDescription(bytes, lock.size(), context, &d), QZ_OK) << formId;
    }
    return d;
  }

  // The widest word of the text that is wider than the room, or empty.
  std::u16string brokenWord(const char16_t* text, uint16_t font, int room) {
    std::u16string word;
    for (const char16_t* p = text;; ++p) {
      if (*p && *p != u' ' && *p != u'\n') {
        word += *p;
        continue;
      }
      if (!word.empty() && fonts().textWidth(word.c_str(), font) > room) {
        return word;
      }
      word.clear();
      if (!*p) return word;
    }
  }
  // A wrapped text in a column of the width and a box of the height.
  void checkWrapped(const std::string& where, const CQZFGadget& g, uint16_t font, int column, int height) {
    const char16_t* text = g.getText();
    if (!text || !*text) return;
    if (const std::u16string word = brokenWord(text, font, column); !word.empty()) {
      report(where, describe(g) + " breaks \"" + utf8(word) + "\" (room " + std::to_string(column) + ")");
    }
    QZFTextSize size;
    fonts().measureText(text, font, std::max(column, 1), &size, nullptr, nullptr);
    if (size.height > height) {
      report(where, describe(g) + " is " + std::to_string(size.height) + " high in a box of " + std::to_string(height));
    }
  }
  // Whether the gadget puts anything on the screen.
  static bool showsSomething(const CQZFGadget& g, const QZFGadgetDescription& d) {
    if (g.getRect().w <= 0 || g.getRect().h <= 0) return false;
    if (std::holds_alternative<QZFLabelPart>(d.part) || std::holds_alternative<QZFURLPart>(d.part)) {
      return g.getText() && *g.getText();
    }
    return !std::holds_alternative<QZFTimerPart>(d.part);
  }

  void checkGadget(const std::string& where, const CQZFForm& form, const CQZFGadget& g, const QZFGadgetDescription& d) {
    const QZRect& r = g.getRect();
    const QZRect& area = form.getGadgetRect();
    if (r.w > 0 && r.h > 0 &&
        (r.x < 0 || r.x + r.w > area.w || r.y < 0 || area.y + r.y + r.h > screenHeight())) {
      report(where, describe(g) + " reaches out of its form or the screen");
    }
    if (const auto* label = std::get_if<QZFLabelPart>(&d.part)) {
      checkWrapped(where, g, label->font, r.w, r.h);
    } else if (const auto* box = std::get_if<QZFCheckboxPart>(&d.part)) {
      const int boxWidth =
          graphics().getBlob(box->unchecked) ? graphics().getBlobWidth(box->unchecked) : fonts().lineHeight(box->font);
      checkWrapped(where, g, box->font, r.w - 2 * d.padding - boxWidth - box->gap, r.h - 2 * d.padding);
    }
  }

  void checkOverlaps(const std::string& where, const CQZFForm& form, const QZFFormDescription& d) {
    std::vector<const CQZFGadget*> shown;
    std::set<const CQZFGadget*> labels;
    for (const QZFGadgetDescription& gd : d.gadgets) {
      const CQZFGadget* g = form.getGadget(gd.id);
      if (g && showsSomething(*g, gd)) shown.push_back(g);
      if (g && std::holds_alternative<QZFLabelPart>(gd.part)) labels.insert(g);
    }
    // A text keeps at least a space's width from what lies beside it.
    const int textGap = std::max<int>(kLeastGap, app_->getCurrentValueTable()[kAppValueSpaceWidth]);
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const QZRect& a = shown[i]->getRect();
        const QZRect& b = shown[j]->getRect();
        const bool rows = overlapAlong(a.y, a.h, b.y, b.h);
        const bool columns = overlapAlong(a.x, a.w, b.x, b.w);
        const int gap = labels.count(shown[i]) || labels.count(shown[j]) ? textGap : kLeastGap;
        const bool touchSideways = rows && overlapAlong(a.x - gap, a.w + 2 * gap, b.x, b.w);
        if ((rows && columns) || touchSideways) {
          report(where, describe(*shown[i]) + (rows && columns ? " lies over " : " touches ") + describe(*shown[j]));
        }
      }
    }
  }

  void checkTitle(const std::string& where, const CQZFForm& form) {
    const QZRect& frame = form.getFormRect();
    const QZRect& title = form.getTitleRect();
    if (form.getTitle() && (title.x < frame.x || title.x + title.w > frame.x + frame.w)) {
      report(where, "title \"" + utf8(form.getTitle()) + "\" is wider than the form");
    }
  }

  void checkForm(const std::string& language, uint16_t formId) {
    const std::string where = language + " form " + std::to_string(formId);
    CQZFForm* form = openPlain(formId);
    if (!form) {
      report(where, "does not open");
      return;
    }
    const QZFFormDescription d = description(formId);
    checkFrame(where, *form);
    checkTitle(where, *form);
    for (const TitleTexts& titles : applicationTitles()) {
      if (titles.formId != formId) continue;
      for (uint16_t name : titles.names) {
        std::u16string title = CQZFResourceManager::getStringText(titles.pattern);
        if (const size_t at = title.find(u'#'); at != std::u16string::npos) {
          title.replace(at, 1, CQZFResourceManager::getStringText(name));
        }
        form->setTitle(title.c_str());
        checkTitle(where, *form);
      }
    }
    for (const QZFGadgetDescription& gd : d.gadgets) {
      if (const CQZFGadget* g = form->getGadget(gd.id)) checkGadget(where, *form, *g, gd);
    }
    checkOverlaps(where, *form, d);
    for (const GadgetTexts& texts : applicationTexts()) {
      if (texts.formId != formId) continue;
      for (uint16_t string : texts.strings) {
        form->setGadgetValue(texts.gadgetId, string);
        const CQZFGadget* g = form->getGadget(texts.gadgetId);
        for (const QZFGadgetDescription& gd : d.gadgets) {
          if (g && gd.id == texts.gadgetId) checkGadget(where, *form, *g, gd);
        }
        checkOverlaps(where, *form, d);
      }
    }
    for (const ComposedTexts& texts : composedTexts()) {
      if (texts.formId != formId) continue;
      for (const std::u16string& text : texts.texts) {
        form->setGadgetText(texts.gadgetId, text.c_str());
        const CQZFGadget* g = form->getGadget(texts.gadgetId);
        for (const QZFGadgetDescription& gd : d.gadgets) {
          if (g && gd.id == texts.gadgetId) checkGadget(where, *form, *g, gd);
        }
        checkOverlaps(where, *form, d);
        checkFrame(where, *form);
      }
    }
    closeTop(*form);
  }

  void checkFrame(const std::string& where, const CQZFForm& form) {
    const QZRect& frame = form.getFormRect();
    if (frame.x < 0 || frame.y < 0 || frame.x + frame.w > screenWidth() || frame.y + frame.h > screenHeight()) {
      report(where, "reaches past the screen (" + std::to_string(frame.h) + " high)");
    }
  }

  // A menu opened on a form: a quick menu as the form's own, the others as submenus.
  void checkMenu(const std::string& language, uint16_t menuId, CQZFForm& host) {
    const std::string where = language + " menu " + std::to_string(menuId);
    QZFMenuDescription d;
    {
      QZResourceLock lock;
      const uint8_t* bytes = lock.lock(kQZFMenuType, menuId);
      if (!bytes || QZFReadMenuDescription(bytes, lock.size(), &d) != QZ_OK) {
        report(where, "cannot be read");
        return;
      }
    }
    CQZFMenuHandler& menus = *host.getMenuHandler();
    const bool quick = d.kind == kQZFMenuKindQuick;
    const int16_t opened = quick ? menus.openMenu(menuId) : menus.openSubmenu(menuId, screenWidth() / 2, 0, 0);
    if (opened < 0 || menus.getMenuCount() == 0) {
      report(where, "does not open");
      return;
    }
    CQZFMenu* menu = menus.getMenu(menus.getMenuCount() - 1);
    if (const auto* keys = dynamic_cast<const CQZFMenuQuick*>(menu)) {
      for (int side = 0; side < 2; ++side) {
        const CQZFMenuQuick::Button& key = keys->getButton(side);
        const int room = key.rect.w - 2 * fonts().horizontalPadding();
        if (key.present() && fonts().textWidth(key.label.c_str(), d.quick.font) > room) {
          report(where, "soft key \"" + utf8(key.label) + "\" is wider than its key");
        }
      }
    } else if (const auto* list = dynamic_cast<const CQZFMenuList*>(menu)) {
      const QZRect& r = list->getRect();
      if (r.w >= screenWidth() || r.h >= screenHeight()) {
        std::string widest;
        for (int i = 0; i < list->getItemCount(); ++i) widest += " \"" + utf8(list->getItemText(i)) + "\"";
        report(where, "fills the screen (" + std::to_string(r.w) + " x " + std::to_string(r.h) + "):" + widest);
      }
    }
    menus.closeAndDeleteMenus();
  }

  // The title's facts, one line each in the fader's area.
  void checkFacts(const std::string& language) {
    const int width = app_->getCurrentValueTable()[kAppValueFaderWidth];
    std::vector<uint16_t> lines = range(1221, 1224);
    for (uint16_t id : range(1301, 1312)) lines.push_back(id);
    for (uint16_t id : lines) {
      const std::u16string text = CQZFResourceManager::getStringText(id);
      if (fonts().textWidth(text.c_str(), CAppStatsFader::kFont) > width) {
        report(language + " title", "fact \"" + utf8(text) + "\" is wider than the fader's area");
      }
    }
  }

  // Every form and menu in every language, and the title's facts.
  void checkEveryFormAndMenu();
  std::vector<QZRect> logoParts();
  void checkFormsOverTheTitle();
  void checkLogoUnderForms();
  QZRect gameNameInk(CAppTitleForm& title);
  static bool cutsWithBodyAndTab(const CQZFForm& form, const QZRect& area);
  void checkFactsBeside(const std::string& at, const QZRect& area, const std::vector<uint16_t>& ground,
                        const CQZFForm& form);
  void checkDrawnBesideGadgets();

  std::string findings() const {
    std::ostringstream out;
    for (const std::string& f : findings_) out << "\n  " << f;
    return out.str();
  }

  std::set<std::string> findings_;
};

// Every character of every string, form and menu text has a glyph in the
// fonts' one character table ('#' marks where the application puts a value).
TEST_F(TextFitTest, EveryCharacterOfEveryTextHasAGlyphInEveryLanguage) {
  startWithPlayer();
  std::vector<std::pair<std::string, std::u16string>> texts;
  const std::map<uint16_t, std::string> names = {{1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"}, {1040, "it"}};
  for (uint16_t language : kLanguages) {
    setLanguage(language);
    const std::string where = names.at(language);
    for (uint16_t id : resourceIds(QZFourCC("tSTR"))) {
      texts.emplace_back(where + " string " + std::to_string(id), CQZFResourceManager::getStringText(id));
    }
    for (uint16_t id : resourceIds(QZFourCC("aFRM"))) {
      const QZFFormDescription d = description(id);
      const std::string form = where + " form " + std::to_string(id);
      texts.emplace_back(form + " title", d.title);
      for (const QZFGadgetDescription& g : d.gadgets) {
        std::visit(
            [&](const auto& part) {
              if constexpr (requires { part.text; }) {
                texts.emplace_back(form + " gadget " + std::to_string(g.id), part.text);
              }
            },
            g.part);
      }
    }
  }
  for (const auto& [where, text] : texts) {
    std::u16string missing;
    for (char16_t c : text) {
      if (c == u' ' || c == u'\n' || c == u'#') continue;
      if (fonts().glyphFor(c, CAppStatsFader::kFont) == CQZFFontManager::kNoGlyph) missing += c;
    }
    if (!missing.empty()) report(where, "\"" + utf8(text) + "\" has no glyph for \"" + utf8(missing) + "\"");
  }
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " texts show characters the fonts lack:" << findings();
}

// The help of each game's rules names the options as its rules form does:
// each paragraph starts with the name of an option of the form or of its
// defaults button, and every option of the form is named.
TEST_F(TextFitTest, TheRulesHelpNamesTheOptionsAsTheRulesFormDoes) {
  startWithPlayer();
  for (uint16_t language : kLanguages) {
    setLanguage(language);
    for (int32_t type = 1; type <= kAppGameTypes; ++type) {
      const QZFFormDescription form = description(AppRuleOptionsOf(type)->formId);
      std::set<std::u16string> options;
      std::u16string defaults;
      for (const QZFGadgetDescription& g : form.gadgets) {
        if (const auto* label = std::get_if<QZFLabelPart>(&g.part)) options.insert(label->text);
        if (const auto* box = std::get_if<QZFCheckboxPart>(&g.part)) options.insert(box->text);
        const auto* button = std::get_if<QZFButtonPart>(&g.part);
        if (button && g.id == CAppSpecificGameSettingsForm::kDefaults) defaults = button->text;
      }
      ASSERT_EQ(app_->getFormHandler()->openForm(kAppFormCustomiseHelp, std::make_unique<CAppCustomiseHelpForm>(), 0),
                0);
      auto* page = static_cast<CAppCustomiseHelpForm*>(app_->getFormHandler()->findForm(kAppFormCustomiseHelp));
      page->setGame(type);
      const std::u16string help = page->getGadget(CAppCustomiseHelpForm::kText)->getText();
      closeTop(*page);
      const std::string where = std::to_string(language) + " help of game " + std::to_string(type);
      std::set<std::u16string> named;
      for (size_t from = 0; from < help.size();) {
        const size_t end = std::min(help.find(u"\n\n", from), help.size());
        std::u16string name = help.substr(from, help.find(u':', from) - from);
        while (!name.empty() && (name.back() == u' ' || name.back() == u'\u00A0')) name.pop_back();
        if (name != defaults && !options.contains(name)) report(where, "names \"" + utf8(name) + "\", not on its form");
        named.insert(name);
        from = end + 2;
      }
      for (const std::u16string& option : options) {
        if (!named.contains(option)) report(where, "leaves out \"" + utf8(option) + "\"");
      }
      if (!named.contains(defaults)) report(where, "has no \"" + utf8(defaults) + "\"");
    }
  }
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " names differ:" << findings();
}

// The same on the landscape screen (320 x 240): every form, title tab,
// gadget and menu lies within it.
class LandscapeTextFitTest : public TextFitTest {
 protected:
  void SetUp() override {
    useLandscape();
    TextFitTest::SetUp();
  }
};

TEST_F(TextFitTest, EveryTextOfEveryFormAndMenuFitsInEveryLanguage) {
  checkEveryFormAndMenu();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " texts do not fit:" << findings();
}

TEST_F(LandscapeTextFitTest, EveryTextOfEveryFormAndMenuFitsInEveryLanguage) {
  checkEveryFormAndMenu();
  ASSERT_EQ(screenWidth(), 320);
  ASSERT_EQ(screenHeight(), 240);
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " texts do not fit:" << findings();
}

void TextFitTest::checkEveryFormAndMenu() {
  startWithPlayer();
  const std::vector<uint16_t> forms = resourceIds(QZFourCC("aFRM"));
  const std::vector<uint16_t> menus = resourceIds(kQZFMenuType);
  ASSERT_GT(forms.size(), 50u);
  ASSERT_GT(menus.size(), 5u);
  const std::map<uint16_t, std::string> names = {{1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"}, {1040, "it"}};
  for (uint16_t language : kLanguages) {
    setLanguage(language);
    for (uint16_t id : forms) checkForm(names.at(language), id);
    // The menus open on a form with a menu of its own (the title screen's).
    CQZFForm* host = openPlain(1000);
    ASSERT_NE(host, nullptr);
    for (uint16_t id : menus) checkMenu(names.at(language), id, *host);
    closeTop(*host);
    checkFacts(names.at(language));
  }
}

// The parts of the title's logo, each where it lies on the screen: the
// bounding box of each band of rows where the picture shows (the name, then
// the fan of aces), found by drawing it over black and over white: a pixel
// shows where it is at least half opaque (its faint shadow does not count).
std::vector<QZRect> TextFitTest::logoParts() {
  CQZFGraphics& g = graphics();
  const std::span<const int16_t> t = app_->getCurrentValueTable();
  const QZRect area{t[kAppValueHeaderX], t[kAppValueHeaderY], static_cast<int16_t>(g.getBlobWidth(kLogo)),
                    static_cast<int16_t>(g.getBlobHeight(kLogo))};
  const auto over = [&](uint16_t ground) {
    g.invalidateAll();
    g.fillRect(area.x, area.y, area.w, area.h, 0, CQZFGraphics::kOpaque, ground);
    g.drawBlob(kLogo, area.x, area.y, 0, CQZFGraphics::kOpaque);
    g.flush();
    return screenArea(area);
  };
  const std::vector<uint16_t> black = over(0x0000), white = over(0xFFFF);
  std::vector<QZRect> parts;
  bool inBand = false;
  for (int y = 0; y < area.h; ++y) {
    int left = area.w, right = -1;
    for (int x = 0; x < area.w; ++x) {
      const size_t i = static_cast<size_t>(y * area.w + x);
      // The green channel's six bits: over white it stays higher by what
      // the picture lets through.
      const int through = ((white[i] >> 5) & 0x3F) - ((black[i] >> 5) & 0x3F);
      if (2 * through > 0x3F) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (right < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) parts.push_back(QZRect{static_cast<int16_t>(area.x + left), static_cast<int16_t>(area.y + y), 0, 0});
    inBand = true;
    QZRect& part = parts.back();
    const int x0 = std::min<int>(part.x, area.x + left), x1 = std::max(part.x + part.w, area.x + right + 1);
    part.x = static_cast<int16_t>(x0);
    part.w = static_cast<int16_t>(x1 - x0);
    part.h = static_cast<int16_t>(area.y + y + 1 - part.y);
  }
  return parts;
}

// Every form opened over the title screen stands in the middle of the
// screen, as every form does: nothing moves it off centre.
void TextFitTest::checkFormsOverTheTitle() {
  startWithPlayer();
  ASSERT_NE(app_->getFormHandler()->findForm(kAppFormTitle), nullptr);
  const std::map<uint16_t, std::string> names = {{1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"}, {1040, "it"}};
  int checked = 0;
  for (uint16_t language : kLanguages) {
    setLanguage(language);
    for (uint16_t id : resourceIds(QZFourCC("aFRM"))) {
      if (id == kAppFormTitle || app_->getFormHandler()->findForm(id)) continue;
      CQZFForm* form = openPlain(id);
      if (!form) continue;
      frames(1);
      const QZRect& body = form->getFormRect();
      const int centredX = std::max(0, (screenWidth() - body.w) / 2);
      const int centredY = std::max(0, (screenHeight() - body.h) / 2);
      if (body.x != centredX || body.y != centredY) {
        report(names.at(language) + " form " + std::to_string(id),
               "stands at " + std::to_string(body.x) + "," + std::to_string(body.y) + ", not at " +
                   std::to_string(centredX) + "," + std::to_string(centredY));
      }
      ++checked;
      closeTop(*form);
    }
  }
  EXPECT_GT(checked, 250);
}

// Where the title shows the chosen game's name: the pixels of the name's
// label that change when its text is taken away, and their bounding box.
QZRect TextFitTest::gameNameInk(CAppTitleForm& title) {
  QZRect label = title.getGadget(CAppTitleForm::kGameName)->getRect();
  label.x = static_cast<int16_t>(label.x + title.getGadgetRect().x);
  label.y = static_cast<int16_t>(label.y + title.getGadgetRect().y);
  const auto drawn = [&] {
    graphics().invalidateAll();
    app_->drawFrame();
    return screenArea(label);
  };
  const std::vector<uint16_t> named = drawn();
  title.setGadgetText(CAppTitleForm::kGameName, u"");
  const std::vector<uint16_t> unnamed = drawn();
  title.showChosenGame(static_cast<int32_t>(app_->getSettings()->currentGameType));
  int x0 = label.w, y0 = label.h, x1 = -1, y1 = -1;
  for (int y = 0; y < label.h; ++y) {
    for (int x = 0; x < label.w; ++x) {
      if (named[static_cast<size_t>(y * label.w + x)] == unnamed[static_cast<size_t>(y * label.w + x)]) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {static_cast<int16_t>(label.x + x0), static_cast<int16_t>(label.y + y0), static_cast<int16_t>(x1 - x0 + 1),
          static_cast<int16_t>(y1 - y0 + 1)};
}

// Whether the form, body and title tab, lies on part of the area but leaves
// some of it uncovered.
bool TextFitTest::cutsWithBodyAndTab(const CQZFForm& form, const QZRect& area) {
  const QZRect& body = form.getFormRect();
  const QZRect& tab = form.getTitleRect();
  const auto in = [](const QZRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
  bool some = false, all = true;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const bool covered = in(body, x, y) || (form.getTitle() && in(tab, x, y));
      some = some || covered;
      all = all && covered;
    }
  }
  return some && !all;
}

// The title's facts beside a form over it: where the form lies on part of
// their area, what shows of it beside the form is the title's background
// (`ground`, the area before the facts faded in) alone, never a fragment of
// their words.
void TextFitTest::checkFactsBeside(const std::string& at, const QZRect& area, const std::vector<uint16_t>& ground,
                                   const CQZFForm& form) {
  if (!cuts(form, area)) return;
  app_->drawFrame();
  const std::vector<uint16_t> shown = screenArea(area);
  ASSERT_EQ(shown.size(), ground.size());
  const QZRect& body = form.getFormRect();
  const QZRect& tab = form.getTitleRect();
  const auto in = [](const QZRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
  int differing = 0;
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      const int sx = area.x + x, sy = area.y + y;
      const bool covered = in(body, sx, sy) || (form.getTitle() && in(tab, sx, sy));
      if (!covered && shown[static_cast<size_t>(y * area.w + x)] != ground[static_cast<size_t>(y * area.w + x)]) {
        ++differing;
      }
    }
  }
  if (differing > 0) {
    report(at, "leaves " + std::to_string(differing) + " pixels of the title's facts at " + where(area) +
                   " showing beside its body " + where(body));
  }
}

// Each form a player opens over the title screen, from its menu or from
// the players' list, as the application opens it: centred, it covers each
// part of the logo whole (its body over all of it) or leaves it whole
// (neither its body nor its title tab on it), in every language.
void TextFitTest::checkLogoUnderForms() {
  startWithPlayer();
  ASSERT_NE(app_->getFormHandler()->findForm(kAppFormTitle), nullptr);
  const std::vector<QZRect> logo = logoParts();
  ASSERT_EQ(logo.size(), 2u) << "the logo's name and its fan of aces";
  // The chosen game's name under the fan of aces, where the title shows it.
  auto* title = dynamic_cast<CAppTitleForm*>(app_->getFormHandler()->findForm(kAppFormTitle));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->getGadget(CAppTitleForm::kGameName), nullptr);
  // The title's facts: their area as it shows before they fade in, then
  // the facts shown whole, held while the clock stands.
  const std::span<const int16_t> t = app_->getCurrentValueTable();
  const QZRect facts{static_cast<int16_t>(title->getGadgetRect().x + t[kAppValueFaderX]),
                     static_cast<int16_t>(title->getGadgetRect().y + t[kAppValueFaderY]), t[kAppValueFaderWidth],
                     t[kAppValueFaderHeight]};
  ASSERT_EQ(title->fader()->getLevel(), 0);
  graphics().invalidateAll();
  app_->drawFrame();
  const std::vector<uint16_t> noFacts = screenArea(facts);
  for (int i = 0; i < 100 && title->fader()->getLevel() < 255; ++i) {
    wince::advanceClock(100);
    frames(1);
  }
  ASSERT_EQ(title->fader()->getLevel(), 255);
  // The title menu's items that open a form, the game's rules (1011) once
  // for each game.
  constexpr uint16_t kMenuItems[] = {15, 1004, 1006, 1007, 1008, 1009, 1010, 1012, 1013, 1014, 1015, 1016, 1017, 1033, 1034, 1040};
  struct Opening {
    std::string what;
    std::function<void()> open;
  };
  std::vector<Opening> openings;
  for (uint16_t item : kMenuItems) {
    openings.push_back({"menu item " + std::to_string(item), [this, item] { app_->onMenuCommand(item, 1); }});
  }
  for (int32_t type = 1; type <= kAppGameTypes; ++type) {
    openings.push_back({"rules of game " + std::to_string(type), [this, type] {
                          app_->getSettings()->currentGameType = static_cast<uint32_t>(type);
                          app_->onMenuCommand(1011, 1);
                        }});
  }
  openings.push_back({"new player", [this] { EXPECT_EQ(app_->openForm(kAppFormCreateUser, kAppTagCreateUser, 0), 0); }});
  openings.push_back({"rename", [this] { EXPECT_EQ(app_->openForm(kAppFormRenameUser, kAppTagRenameUser, 0), 0); }});
  openings.push_back({"delete", [this] { EXPECT_EQ(app_->openForm(kAppFormDeleteUser, kAppTagDeleteUser, 0), 0); }});
  const std::map<uint16_t, std::string> names = {{1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"}, {1040, "it"}};
  int checked = 0;
  for (uint16_t language : kLanguages) {
    setLanguage(language);
    const QZRect gameName = gameNameInk(*title);
    ASSERT_GT(gameName.w, 0) << "the game's name shows";
    for (const Opening& opening : openings) {
      opening.open();
      frames(1);
      CQZFFormHandler& handler = *app_->getFormHandler();
      const CQZFForm* top = handler.getForm(handler.getFormCount() - 1);
      CQZFForm* form = top ? handler.findForm(top->getFormId()) : nullptr;
      if (!form || form->getFormId() == kAppFormTitle) {
        report(names.at(language) + " " + opening.what, "opens no form");
        continue;
      }
      const std::string at = names.at(language) + " form " + std::to_string(form->getFormId());
      for (size_t part = 0; part < logo.size(); ++part) {
        if (cuts(*form, logo[part])) {
          report(at, std::string(part == 0 ? "cuts the logo's name at " : "cuts the fan of aces at ") +
                         where(logo[part]) + ": body " + where(form->getFormRect()));
        }
      }
      if (cutsWithBodyAndTab(*form, gameName)) {
        report(at, "cuts the chosen game's name at " + where(gameName) + ": body " + where(form->getFormRect()));
      }
      checkFactsBeside(at, facts, noFacts, *form);
      ++checked;
      closeTop(*form);
    }
  }
  EXPECT_EQ(checked, static_cast<int>(std::size(kLanguages) * openings.size()));
}

TEST_F(TextFitTest, AFormOverTheTitleCoversEachPartOfTheLogoWholeOrLeavesItWhole) {
  checkLogoUnderForms();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " forms cut the logo:" << findings();
}

TEST_F(LandscapeTextFitTest, AFormOverTheTitleCoversEachPartOfTheLogoWholeOrLeavesItWhole) {
  checkLogoUnderForms();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " forms cut the logo:" << findings();
}

TEST_F(TextFitTest, AFormOverTheTitleIsCentred) {
  checkFormsOverTheTitle();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " forms are off centre:" << findings();
}

TEST_F(LandscapeTextFitTest, AFormOverTheTitleIsCentred) {
  checkFormsOverTheTitle();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " forms are off centre:" << findings();
}

// What the title and the trophy cabinet draw themselves lies clear of their
// other pictures and gadgets, in every language: each line of the title's
// facts clear of the dial's front item, the game's name and the preview;
// the cabinet's panel, in either half, clear of its Close button.
void TextFitTest::checkDrawnBesideGadgets() {
  startWithPlayer();
  auto* title = dynamic_cast<CAppTitleForm*>(app_->getFormHandler()->findForm(kAppFormTitle));
  ASSERT_NE(title, nullptr);
  for (int i = 0; i < 500 && (title->dial()->isTurning() || title->dial()->isIntroRunning()); ++i) {
    wince::advanceClock(20);
    frames(1);
  }
  const std::span<const int16_t> t = app_->getCurrentValueTable();
  const QZRect& origin = title->getGadgetRect();
  QZRect front{};
  for (int i = 0; i < CAppDialItem::kSlots; ++i) {
    if (title->dial()->item(i).getSlot() == 0) front = title->dial()->item(i).rect();
  }
  ASSERT_GT(front.w, 0);
  const QZRect preview = title->preview()->area();
  const std::map<uint16_t, std::string> names = {{1031, "de"}, {1033, "en"}, {1034, "es"}, {1036, "fr"}, {1040, "it"}};
  for (uint16_t language : kLanguages) {
    setLanguage(language);
    const std::string at = names.at(language) + " title";
    std::vector<std::pair<int, uint16_t>> lines;  // (y, string) of each heading and fact
    for (uint16_t id : range(1221, 1224)) lines.emplace_back(t[kAppValueFaderY], id);
    for (uint16_t id : range(1301, 1312)) lines.emplace_back(t[kAppValueFaderY] + t[kAppValueFaderLineGap], id);
    for (const auto& [y, id] : lines) {
      const std::u16string text = CQZFResourceManager::getStringText(id);
      const int width = fonts().textWidth(text.c_str(), CAppStatsFader::kFont) - fonts().letterSpacing(CAppStatsFader::kFont);
      const QZRect drawn{static_cast<int16_t>(origin.x + t[kAppValueFaderX]), static_cast<int16_t>(origin.y + y),
                         static_cast<int16_t>(width), static_cast<int16_t>(fonts().lineHeight(CAppStatsFader::kFont))};
      const std::string what = "fact \"" + utf8(text) + "\" at " + where(drawn);
      if (meets(drawn, front)) report(at, what + " runs under the dial's front item at " + where(front));
      if (meets(drawn, preview)) report(at, what + " runs into the preview at " + where(preview));
      for (uint16_t gadget : {CAppTitleForm::kGameName, CAppTitleForm::kPlayerName}) {
        const CQZFGadget* shown = title->getGadget(gadget);
        if (!shown) continue;
        QZRect g = shown->getRect();
        g.x = static_cast<int16_t>(g.x + origin.x);
        g.y = static_cast<int16_t>(g.y + origin.y);
        if (meets(drawn, g)) report(at, what + " runs under gadget " + std::to_string(gadget) + " at " + where(g));
      }
    }
  }
  CQZFForm* cabinet = openPlain(1426);
  ASSERT_NE(cabinet, nullptr);
  ASSERT_NE(cabinet->getGadget(AppTrophyCabinet::kClose), nullptr);
  const QZRect close = cabinet->getGadget(AppTrophyCabinet::kClose)->getRect();
  for (int a : {0, AppTrophyCabinet::kLastLowerPanel + 1}) {
    const QZRect panel = AppTrophyCabinet::panelOf(t, a);
    if (meets(panel, close)) report("trophy cabinet", "panel at " + where(panel) + " covers Close at " + where(close));
  }
  closeTop(*cabinet);
}

TEST_F(TextFitTest, WhatTheTitleAndTheCabinetDrawLiesClearOfTheirGadgets) {
  checkDrawnBesideGadgets();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " drawn things overlap:" << findings();
}

TEST_F(LandscapeTextFitTest, WhatTheTitleAndTheCabinetDrawLiesClearOfTheirGadgets) {
  checkDrawnBesideGadgets();
  EXPECT_TRUE(findings_.empty()) << findings_.size() << " drawn things overlap:" << findings();
}

}  // namespace
