/*
 * One constant table, kRules, describes each field of the rules block in the profile's order. Each
 * entry gives the field's game type, how a form shows it (cycled through a list, as the second
 * field of the cycled option before it, as a tick box, or not at all), the value a new profile
 * starts with, and the game setting it is copied into. Fields are reached through At's
 * member-pointer paths, which become the byte or word accessors of AppRuleField. GameTables
 * gathers each game's options and boxes from the table on first use and also keeps them sorted by
 * form id. The public functions read, write, default, compare and describe a form's choices
 * against a rules block through those lists.
 */
#include "app_game_rule_options.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <utility>

#include "app_game_settings.h"

namespace {

using R = CAppGameRules;
using G = AppGameSettings;

// Lists several games share.
constexpr uint16_t kDrawTexts[] = {1186, 1187, 1188};
// Parallel to the text list: index i shows text i and stores value i, so index 2 stores 3.
constexpr uint32_t kDrawValues[] = {1, 2, 3};
constexpr uint16_t kRedealTexts[] = {1198, 1570, 1199, 1200};
constexpr uint32_t kRedealValues[] = {0, 1, 3, 127};
// Empty columns: any card, a King only, nothing.
constexpr uint16_t kEmptyTexts[] = {1192, 1191, 1193};
// The values do not follow the list order: index 0 stores 1 and index 2 stores 0.
constexpr uint32_t kEmptyValues[] = {1, 2, 0};
// The deal: the usual faces, all face up, down and up in turn, whole columns in turn.
constexpr uint16_t kDealTexts[] = {1195, 1196, 1218, 1219};
// Index 0 stores 2 and index 1 stores 0.
constexpr uint32_t kDealValues[] = {2, 0, 3, 4};
// Building: in suit, red on black, any suit.
constexpr uint16_t kSuitTexts[] = {1204, 1205, 1206};
constexpr uint32_t kSuitValues[] = {0, 1, 2};

// Lists of one game.
constexpr uint16_t kDeckTexts[] = {1201, 1202};
constexpr uint32_t kDeckValues[] = {1, 2};
constexpr uint16_t kSuitCountTexts[] = {1208, 1209, 1210};
constexpr uint32_t kSuitCountValues[] = {1, 2, 4};
constexpr uint16_t kRunTexts[] = {1212, 1213, 1214};
constexpr uint32_t kRunValues[] = {0, 1, 2};
// Calculation's heaps: built down by one in suit, in colours, in any suit, or any card at all.
constexpr uint16_t kHeapTexts[] = {1204, 1205, 1206, 1207};
// Indexes 2 and 3 both store 2. Their step flags below tell them apart, which is why this option
// reads back through calcHeapsReadBack.
constexpr uint32_t kHeapValues[] = {0, 1, 2, 2};
constexpr uint32_t kHeapStepFlags[] = {1, 1, 1, 0};
// Golf's king: a queen only, nothing, a queen or an ace.
constexpr uint16_t kKingTexts[] = {1299, 1298, 1297};
// Together with the stop flags: index 0 stores wrap 0 and stop 0, index 1 stores wrap 0 and stop
// 1, and index 2 stores wrap 1 and stop 0.
constexpr uint32_t kKingWrapFlags[] = {0, 0, 1};
constexpr uint32_t kKingStopFlags[] = {0, 1, 0};
constexpr uint16_t kSultanSuitTexts[] = {1204, 1206};
constexpr uint32_t kSultanSuitValues[] = {0, 2};

// A field of the rules block: the path of members that leads to it.
template <auto... Path>
struct At {
  // The fold applies each member pointer in turn, so At<&R::klondike, &K::drawCount>::of(r) is
  // r.klondike.drawCount. The parentheses make it return a reference.
  static constexpr auto& of(R& r) { return (r.*....*Path); }
  using Type = std::remove_reference_t<decltype(of(std::declval<R&>()))>;

  // Byte fields get the byte accessor and all others the word accessor. The lambdas capture
  // nothing, so they convert to plain function pointers.
  static constexpr AppRuleField field() {
    constexpr auto at = [](R& r) { return &of(r); };
    if constexpr (std::is_same_v<Type, uint8_t>) return {at, nullptr};
    else return {nullptr, at};
  }
};

// Copies a field into the game setting of the same type.
template <class Field, auto Setting>
constexpr void (*toGame())(AppGameSettings&, uint32_t) {
  // The setting must have exactly the field's type, so the cast on the next line only restores the
  // type that get() widened.
  static_assert(std::is_same_v<typename Field::Type, std::remove_reference_t<decltype(std::declval<G&>().*Setting)>>);
  return [](AppGameSettings& g, uint32_t value) { g.*Setting = static_cast<typename Field::Type>(value); };
}

// Unused entries have no gadget and no game setting; only their fresh value is written into a new
// rules block.
template <class Field>
constexpr AppRuleOption unused(int32_t type, uint32_t fresh) {
  return {.type = type, .role = AppRuleRole::kUnused, .field = Field::field(), .fresh = fresh, .toGame = nullptr};
}

// readBack replaces the search for the stored value when several indexes store the same value.
template <class Field, auto Setting>
constexpr AppRuleOption cycled(int32_t type, uint32_t fresh, uint16_t gadget, std::span<const uint16_t> texts,
                               std::span<const uint32_t> values, uint8_t defaultIndex,
                               int (*readBack)(const R&) = nullptr) {
  return {.type = type,
          .role = AppRuleRole::kCycled,
          .field = Field::field(),
          .fresh = fresh,
          .toGame = toGame<Field, Setting>(),
          .gadget = gadget,
          .texts = texts,
          .values = values,
          .defaultChoice = defaultIndex,
          .readBack = readBack};
}

// A second field carries only its values. GameTables::add attaches it to the cycled option just
// before it, and it is stored at the same index as that option.
template <class Field, auto Setting>
constexpr AppRuleOption second(int32_t type, uint32_t fresh, std::span<const uint32_t> values) {
  return {.type = type,
          .role = AppRuleRole::kSecond,
          .field = Field::field(),
          .fresh = fresh,
          .toGame = toGame<Field, Setting>(),
          .values = values};
}

// With defaultsKeepIt set, withDefaults leaves the box ticked as it is shown instead of applying
// defaultTicked.
template <class Field, auto Setting>
constexpr AppRuleOption box(int32_t type, uint32_t fresh, uint16_t gadget, uint8_t defaultTicked,
                            bool defaultsKeepIt = false) {
  return {.type = type,
          .role = AppRuleRole::kBox,
          .field = Field::field(),
          .fresh = fresh,
          .toGame = toGame<Field, Setting>(),
          .gadget = gadget,
          .defaultChoice = defaultTicked,
          .defaultsKeepIt = defaultsKeepIt};
}

// buildSuit 2 is shared by two list entries: rankStep 1 gives index 2, and any other step gives 3.
// An unknown buildSuit gives -1, so read keeps the shown choice.
int calcHeapsReadBack(const R& r) {
  switch (r.calculation.buildSuit) {
    case 0: return 0;
    case 1: return 1;
    case 2: return r.calculation.rankStep == 1 ? 2 : 3;
    default: return -1;
  }
}

// wrap takes precedence. A new profile holds wrap 0 and kingStops 1, so it reads back as index 1,
// while the option's default index is 0.
int golfKingReadBack(const R& r) {
  if (r.golf.wrap) return 2;
  return r.golf.kingStops ? 1 : 0;
}

using K = R::Klondike;
using F = R::Freecell;
using P = R::Pyramid;
using S = R::Spider;
using C = R::Calculation;
using Su = R::Sultan;
using I = R::Idiot;
using Cf = R::Canfield;
using Fc = R::FourCorners;
using Y = R::Yukon;

// The rules block in the profile's order: game by game, each game's cycled
// options and boxes in the order its form lists them.
// Constant: a new profile made while statics start reads it.
constexpr AppRuleOption kRules[] = {
    unused<At<&R::klondike, &K::unused>>(1, 0),
    cycled<At<&R::klondike, &K::drawCount>, &G::klondikeTurnCount>(1, 3, 1342, kDrawTexts, kDrawValues, 2),
    cycled<At<&R::klondike, &K::redealLimit>, &G::klondikeRedealLimit>(1, 3, 1345, kRedealTexts, kRedealValues, 2),
    box<At<&R::klondike, &K::takeBack>, &G::klondikeTakeBack>(1, 0, 1341, 0),
    cycled<At<&R::klondike, &K::emptyAccepts>, &G::klondikeEmptyAccepts>(1, 2, 1348, kEmptyTexts, kEmptyValues, 1),
    cycled<At<&R::klondike, &K::dealFace>, &G::klondikeDealFace>(1, 2, 1351, kDealTexts, kDealValues, 0),
    // FreeCell's box is stored before its first option.
    box<At<&R::freecell, &F::takeBack>, &G::freecellTakeBack>(2, 0, 1341, 0),
    cycled<At<&R::freecell, &F::decks>, &G::freecellDecks>(2, 1, 1354, kDeckTexts, kDeckValues, 0),
    cycled<At<&R::freecell, &F::emptyAccepts>, &G::freecellEmptyAccepts>(2, 1, 1348, kEmptyTexts, kEmptyValues, 0),
    cycled<At<&R::freecell, &F::buildSuit>, &G::freecellBuildSuit>(2, 1, 1357, kSuitTexts, kSuitValues, 1),
    box<At<&R::pyramid, &P::pairCovered>, &G::pyramidPairCovered>(12, 0, 1366, 0),
    box<At<&R::pyramid, &P::winByFoundation>, &G::pyramidWinByFoundation>(12, 0, 1367, 0),
    unused<At<&R::pyramid, &P::unused>>(12, 1),
    cycled<At<&R::pyramid, &P::redealLimit>, &G::pyramidRedealLimit>(12, 0, 1345, kRedealTexts, kRedealValues, 0),
    box<At<&R::pyramid, &P::stockFaceUp>, &G::pyramidStockFaceUp>(12, 0, 1368, 0),
    cycled<At<&R::spider, &S::emptyAccepts>, &G::spiderEmptyAccepts>(3, 1, 1348, kEmptyTexts, kEmptyValues, 0),
    cycled<At<&R::spider, &S::dealFace>, &G::spiderDealFace>(3, 2, 1351, kDealTexts, kDealValues, 0),
    cycled<At<&R::spider, &S::suits>, &G::spiderSuits>(3, 1, 1360, kSuitCountTexts, kSuitCountValues, 0),
    cycled<At<&R::spider, &S::runRule>, &G::spiderRunRule>(3, 0, 1363, kRunTexts, kRunValues, 0),
    box<At<&R::spider, &S::noDealOverGap>, &G::spiderNoDealOverGap>(3, 1, 1450, 1, true),
    box<At<&R::calculation, &C::takeBack>, &G::calcTakeBack>(4, 0, 1341, 0),
    cycled<At<&R::calculation, &C::buildSuit>, &G::calcBuildSuit>(4, 2, 1357, kHeapTexts, kHeapValues, 3,
                                                                  calcHeapsReadBack),
    second<At<&R::calculation, &C::rankStep>, &G::calcRankStep>(4, 0, kHeapStepFlags),
    box<At<&R::calculation, &C::showNextRank>, &G::calcShowNextRank>(4, 1, 1453, 1),
    // A new profile plays Golf with the king stopping, unlike the defaults button.
    cycled<At<&R::golf, &R::Golf::wrap>, &G::golfWrap>(5, 0, 1354, kKingTexts, kKingWrapFlags, 0, golfKingReadBack),
    second<At<&R::golf, &R::Golf::kingStops>, &G::golfKingStops>(5, 1, kKingStopFlags),
    cycled<At<&R::sultan, &Su::drawCount>, &G::sultanTurnCount>(11, 1, 1342, kDrawTexts, kDrawValues, 0),
    cycled<At<&R::sultan, &Su::redealLimit>, &G::sultanRedealLimit>(11, 3, 1345, kRedealTexts, kRedealValues, 2),
    box<At<&R::sultan, &Su::reserveRefill>, &G::sultanReserveRefill>(11, 1, 1420, 1),
    cycled<At<&R::sultan, &Su::buildSuit>, &G::sultanBuildSuit>(11, 0, 1357, kSultanSuitTexts, kSultanSuitValues, 0),
    box<At<&R::idiot, &I::countSourceColumn>, &G::idiotCountSourceColumn>(6, 0, 1366, 0),
    box<At<&R::idiot, &I::noDealOverGap>, &G::idiotNoDealOverGap>(6, 1, 1450, 1, true),
    cycled<At<&R::canfield, &Cf::drawCount>, &G::canfieldTurnCount>(7, 3, 1342, kDrawTexts, kDrawValues, 2),
    cycled<At<&R::canfield, &Cf::redealLimit>, &G::canfieldRedealLimit>(7, 127, 1345, kRedealTexts, kRedealValues, 3),
    box<At<&R::canfield, &Cf::liftWholePile>, &G::canfieldLiftWholePile>(7, 0, 1366, 0),
    box<At<&R::canfield, &Cf::autoRefill>, &G::canfieldAutoRefill>(7, 1, 1420, 1),
    box<At<&R::canfield, &Cf::reserveFanned>, &G::canfieldReserveFanned>(7, 1, 1436, 1),
    box<At<&R::clock, &R::Clock::face>, &G::clockFace>(8, 1, 1438, 1),
    // The rules the game's rules text and help describe, which a new profile
    // holds too: the stock face down, gaps filled from the waste, foundations
    // from the Ace.
    cycled<At<&R::fourCorners, &Fc::redealLimit>, &G::fourCornersRedealLimit>(9, 0, 1345, kRedealTexts, kRedealValues,
                                                                              0),
    box<At<&R::fourCorners, &Fc::stockFaceUp>, &G::fourCornersStockFaceUp>(9, 0, 1368, 0),
    box<At<&R::fourCorners, &Fc::autoRefill>, &G::fourCornersAutoRefill>(9, 1, 1420, 1),
    box<At<&R::fourCorners, &Fc::firstCardBase>, &G::fourCornersFirstCardBase>(9, 0, 1440, 0),
    unused<At<&R::spare>>(0, 1),
    box<At<&R::yukon, &Y::takeBack>, &G::yukonTakeBack>(10, 0, 1341, 0),
    cycled<At<&R::yukon, &Y::emptyAccepts>, &G::yukonEmptyAccepts>(10, 2, 1348, kEmptyTexts, kEmptyValues, 1),
    cycled<At<&R::yukon, &Y::dealFace>, &G::yukonDealFace>(10, 2, 1351, kDealTexts, kDealValues, 0),
    cycled<At<&R::yukon, &Y::buildSuit>, &G::yukonBuildSuit>(10, 1, 1357, kSuitTexts, kSuitValues, 1),
};

// Each form has room for its game's options and boxes, and a second field
// follows an option of its game.
constexpr bool fitsTheForms() {
  // Runs at compile time. The counts must fit the fixed per-game arrays of GameTables.
  for (int32_t type = 1; type <= kAppGameTypes; ++type) {
    int options = 0;
    int boxes = 0;
    for (size_t k = 0; k < std::size(kRules); ++k) {
      const AppRuleOption& rule = kRules[k];
      if (rule.type != type) continue;
      options += rule.role == AppRuleRole::kCycled ? 1 : 0;
      boxes += rule.role == AppRuleRole::kBox ? 1 : 0;
      // A second entry must directly follow a cycled one, because add writes it into the last
      // option gathered. A leading second entry would write at index -1.
      if (rule.role == AppRuleRole::kSecond && (k == 0 || kRules[k - 1].role != AppRuleRole::kCycled)) return false;
    }
    if (options > kAppMaxCycledOptions || boxes > kAppMaxRuleBoxes) return false;
  }
  return true;
}
static_assert(fitsTheForms());

// The forms by game type; their options and boxes come from the table.
struct GameForm {
  int32_t type;
  uint16_t formId;
  const char* tag;
  const char* source;
};
// Listed by type, but GameTables places each one by type - 1, so the order of this list is free.
constexpr GameForm kForms[kAppGameTypes] = {
    {1, 1320, "frmklset", "app_form_klondikesettings"},    {2, 1321, "frmfcset", "app_form_freecellsettings"},
    {3, 1322, "frmspset", "app_form_spidersettings"},      {4, 1324, "frmcaset", "app_form_calcsettings"},
    {5, 1416, "frmgoset", "app_form_golfsettings"},        {6, 1431, "frmidset", "app_form_idiotsettings"},
    {7, 1434, "frmcfset", "app_form_canfieldsettings"},    {8, 1437, "frmclset", "app_form_clocksettings"},
    {9, 1439, "frm4cset", "app_form_fourcornerssettings"}, {10, 1441, "frmyuset", "app_form_yukonsettings"},
    {11, 1419, "frmsuset", "app_form_sultansettings"},     {12, 1323, "frmpyset", "app_form_pyramidsettings"},
};

// Every game's options and boxes gathered from the table once.
class GameTables {
 public:
  // Each game gathers its entries in table order, which is the order its form lists them. Its
  // spans point into this object's own arrays.
  GameTables() {
    for (const GameForm& f : kForms) {
      const size_t g = static_cast<size_t>(f.type - 1);
      size_t options = 0;
      size_t boxes = 0;
      for (const AppRuleOption& rule : kRules) {
        if (rule.type == f.type) add(rule, options_[g], options, boxes_[g], boxes);
      }
      games_[g] = {f.type, f.formId, f.tag, f.source, {options_[g], options}, {boxes_[g], boxes}};
      byFormId_[g] = &games_[g];
    }
    // Sorted by form id: 1320 (Klondike) comes first and 1323 (Pyramid) fourth, ahead of Golf's
    // 1416.
    std::sort(byFormId_.begin(), byFormId_.end(),
              [](const AppGameRuleOptions* a, const AppGameRuleOptions* b) { return a->formId < b->formId; });
  }
  // Copies are refused because the spans in games_ point into this object's arrays; a copy's spans
  // would still point at the original.
  GameTables(const GameTables&) = delete;
  GameTables& operator=(const GameTables&) = delete;

  const AppGameRuleOptions& game(int32_t type) const { return games_[static_cast<size_t>(type - 1)]; }
  std::span<const AppGameRuleOptions* const> byFormId() const { return byFormId_; }

 private:
  static void add(const AppRuleOption& rule, AppCycledOption* options, size_t& optionCount, AppRuleBox* boxes,
                  size_t& boxCount) {
    switch (rule.role) {
      case AppRuleRole::kCycled:
        // The option starts with no second field; a following second entry fills those two slots
        // in.
        options[optionCount++] = {rule.gadget, rule.texts, rule.values,        rule.field,
                                  {},          {},         rule.defaultChoice, rule.readBack};
        break;
      case AppRuleRole::kSecond:
        options[optionCount - 1].secondValues = rule.values;
        options[optionCount - 1].second = rule.field;
        break;
      case AppRuleRole::kBox:
        boxes[boxCount++] = {rule.gadget, rule.field, rule.defaultChoice, rule.defaultsKeepIt};
        break;
      case AppRuleRole::kUnused: break;
    }
  }

  AppCycledOption options_[kAppGameTypes][kAppMaxCycledOptions] = {};
  AppRuleBox boxes_[kAppGameTypes][kAppMaxRuleBoxes] = {};
  AppGameRuleOptions games_[kAppGameTypes] = {};
  std::array<const AppGameRuleOptions*, kAppGameTypes> byFormId_ = {};
};

// The tables are built on the first call; C++ runs that initialisation once, even when several
// threads call at the same time.
const GameTables& tables() {
  static const GameTables t;
  return t;
}

}  // namespace

// The const_cast exists only because the accessors take a non-const block; this function only
// reads through them. The byte accessor wins, and a field with neither accessor reads as 0.
uint32_t AppRuleField::get(const CAppGameRules& rules) const {
  auto& r = const_cast<CAppGameRules&>(rules);
  if (byte) return *byte(r);
  return word ? *word(r) : 0;
}

void AppRuleField::set(CAppGameRules& rules, uint32_t value) const {
  // A byte field keeps the low eight bits, so 300 stores 44.
  if (byte) *byte(rules) = static_cast<uint8_t>(value);
  if (word) *word(rules) = value;
}

// Without readBack, the first position holding the stored value wins. For example, in the
// empty-column list a stored 0 gives index 2. A value not in the list gives -1.
int AppCycledOption::storedIndex(const CAppGameRules& rules) const {
  if (readBack) return readBack(rules);
  const uint32_t stored = field.get(rules);
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == stored) return static_cast<int>(i);
  }
  return -1;
}

void AppCycledOption::store(CAppGameRules& rules, int index) const {
  const auto i = static_cast<size_t>(index);
  // Indexes outside the value list change nothing.
  if (index < 0 || i >= values.size()) return;
  field.set(rules, values[i]);
  // The second field is written only when it has a value for this index. Heaps index 3 stores
  // buildSuit 2 and rankStep 0.
  if (i < secondValues.size()) second.set(rules, secondValues[i]);
}

// Starts from the shown choices, so an option whose stored value matches no entry keeps its shown
// index; box ticks are always taken from the rules.
AppRuleChoices AppGameRuleOptions::read(const CAppGameRules& rules, const AppRuleChoices& shown) const {
  AppRuleChoices c = shown;
  for (size_t k = 0; k < options.size(); ++k) {
    if (const int i = options[k].storedIndex(rules); i >= 0) c.index[k] = static_cast<uint8_t>(i);
  }
  for (size_t k = 0; k < boxes.size(); ++k) c.ticked[k] = boxes[k].field.get(rules) != 0 ? 1 : 0;
  return c;
}

void AppGameRuleOptions::write(const AppRuleChoices& choices, CAppGameRules& rules) const {
  for (size_t k = 0; k < options.size(); ++k) options[k].store(rules, choices.index[k]);
  for (size_t k = 0; k < boxes.size(); ++k) boxes[k].field.set(rules, choices.ticked[k] ? 1 : 0);
}

// Every option takes its default index. Boxes take their default tick unless they keep what is
// shown.
AppRuleChoices AppGameRuleOptions::withDefaults(const AppRuleChoices& shown) const {
  AppRuleChoices c = shown;
  for (size_t k = 0; k < options.size(); ++k) c.index[k] = options[k].defaultIndex;
  for (size_t k = 0; k < boxes.size(); ++k) {
    if (!boxes[k].defaultsKeepIt) c.ticked[k] = boxes[k].defaultTicked;
  }
  return c;
}

// Ticks are compared as true or false, so any nonzero tick matches a default of 1.
bool AppGameRuleOptions::isDefault(const AppRuleChoices& choices) const {
  for (size_t k = 0; k < options.size(); ++k) {
    if (choices.index[k] != options[k].defaultIndex) return false;
  }
  for (size_t k = 0; k < boxes.size(); ++k) {
    if ((choices.ticked[k] != 0) != (boxes[k].defaultTicked != 0)) return false;
  }
  return true;
}

// An option whose stored value has no index (-1) counts as differing from whatever is shown.
bool AppGameRuleOptions::differsFrom(const AppRuleChoices& choices, const CAppGameRules& rules) const {
  for (size_t k = 0; k < options.size(); ++k) {
    if (options[k].storedIndex(rules) != choices.index[k]) return true;
  }
  for (size_t k = 0; k < boxes.size(); ++k) {
    if ((boxes[k].field.get(rules) != 0) != (choices.ticked[k] != 0)) return true;
  }
  return false;
}

// Gadget=value pairs separated by spaces, with the second field after a slash. A fresh Calculation
// block gives "1357=2/0 1341=0 1453=1", and a fresh Klondike block gives "1342=3 1345=3 1348=2
// 1351=2 1341=0".
std::string AppGameRuleOptions::describe(const CAppGameRules& rules) const {
  std::string out;
  const auto add = [&out](uint16_t gadget, uint32_t value) {
    out += (out.empty() ? "" : " ") + std::to_string(gadget) + "=" + std::to_string(value);
  };
  for (const AppCycledOption& o : options) {
    add(o.gadget, o.field.get(rules));
    if (o.second.present()) out += "/" + std::to_string(o.second.get(rules));
  }
  for (const AppRuleBox& b : boxes) add(b.gadget, b.field.get(rules));
  return out;
}

// The first option with the gadget wins; null when the game has none.
const AppCycledOption* AppGameRuleOptions::optionOf(uint16_t gadget) const {
  for (const AppCycledOption& o : options) {
    if (o.gadget == gadget) return &o;
  }
  return nullptr;
}

// Types outside 1 to kAppGameTypes yield null.
const AppGameRuleOptions* AppRuleOptionsOf(int32_t type) {
  return type >= 1 && type <= kAppGameTypes ? &tables().game(type) : nullptr;
}

const AppGameRuleOptions* AppRuleOptionsOfForm(uint16_t formId) {
  for (const AppGameRuleOptions* g : tables().byFormId()) {
    if (g->formId == formId) return g;
  }
  return nullptr;
}

std::span<const AppGameRuleOptions* const> AppRuleOptionsByFormId() { return tables().byFormId(); }

std::span<const AppRuleOption> AppRuleOptionTable() { return kRules; }

// Unused entries have no toGame and are skipped; each other field is copied into its setting with
// its own type.
void AppRulesToGame(const CAppGameRules& rules, AppGameSettings& game) {
  for (const AppRuleOption& rule : kRules) {
    if (rule.toGame) rule.toGame(game, rule.field.get(rules));
  }
}

// Every field, unused ones included, starts at its table entry's fresh value.
CAppGameRules::CAppGameRules() {
  for (const AppRuleOption& rule : kRules) rule.field.set(*this, rule.fresh);
}
