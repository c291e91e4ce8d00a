/*
 * Turns per-language translation files into string resources, plus one id map that ties each
 * translated id back to its original. The manifest reader feeds language and pending lines into a
 * TranslationPlan through parseLanguageLine and parsePendingLine. addTranslations then walks every
 * language and manifest pair and reads the translation file named after that pair, if it exists,
 * collecting resources and map entries as it goes. Strings that a manifest listed as pending lacks
 * become warnings; any other missing strings fail the call, after every pair has been reported.
 * The map resource is appended last, and only when at least one string was translated.
 */
#include "translations.h"

#include <cstdint>
#include <sstream>

#include "base/byte_order.h"
#include "manifest.h"
#include "qz_types.h"
#include "tool_file.h"

namespace {

constexpr uint16_t kIdMapId = 1;
// An entry holds the graphics mode (2 bytes), type (4), language (2), original id (2) and mapped
// id (2), which are exactly the offsets idMap writes.
constexpr uint16_t kIdMapEntrySize = 12;

struct Translated {
  uint32_t type;
  uint16_t id;
  uint16_t mapped;
  uint16_t language;
};

// replace_extension swaps only the last extension, so "app/menus.txt" with code "de" gives
// "app/menus.de.txt".
std::filesystem::path translationFile(const std::filesystem::path& manifest, const TranslationLanguage& language) {
  std::filesystem::path file = manifest;
  file.replace_extension("." + language.code + ".txt");
  return file;
}

// The lines of one translation file: SYMBOL "text".
bool readTranslationFile(const std::filesystem::path& file, const std::filesystem::path& manifest,
                         const TranslationLanguage& language, const TranslationPlan& plan,
                         std::vector<ManifestResource>& resources, std::vector<Translated>& map,
                         std::set<std::string>& done, std::string& error) {
  std::string text;
  if (!tools::readWholeFile(file, text, error)) return false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string symbol;
    // Blank lines and lines whose first word starts with # are skipped; the extraction succeeded,
    // so symbol[0] exists.
    if (!(words >> symbol) || symbol[0] == '#') continue;
    const std::string where = file.string() + " line " + std::to_string(number) + ": ";
    const auto found = plan.strings.find(symbol);
    // The symbol must belong to this very manifest, not merely to some manifest in the plan.
    if (found == plan.strings.end() || found->second.manifest != manifest) {
      error = where + symbol + " is no string of " + manifest.filename().string();
      return false;
    }
    // done is per file and per language, so this refuses repeats within one file; it also tells
    // missingSymbols what was covered.
    if (!done.insert(symbol).second) {
      error = where + symbol + " is translated twice";
      return false;
    }
    std::string quoted;
    std::getline(words, quoted);
    // Everything after the symbol, with blanks and a trailing CR trimmed, goes whole to
    // encodeQuotedString; a bare symbol gives an empty string.
    const size_t start = quoted.find_first_not_of(" \t");
    const size_t end = quoted.find_last_not_of(" \t\r");
    quoted = start == std::string::npos ? std::string() : quoted.substr(start, end - start + 1);
    const TranslatableString& s = found->second;
    // Summed in 32 bits so an overflow is caught below rather than wrapping: id 100 with base 1000
    // maps to 1100.
    const uint32_t mapped = static_cast<uint32_t>(s.id) + language.base;
    if (mapped >= QZ_NO_ID) {
      error = where + symbol + ": id " + std::to_string(s.id) + " + " + std::to_string(language.base) +
              " is past the last id";
      return false;
    }
    ManifestResource r;
    r.type = s.type;
    r.id = static_cast<uint16_t>(mapped);
    std::string reason;
    // Only tSTR strings are encoded wide.
    if (!encodeQuotedString(quoted, s.type == QZFourCC("tSTR"), r.data, reason)) {
      error = where + reason;
      return false;
    }
    resources.push_back(std::move(r));
    map.push_back({s.type, s.id, static_cast<uint16_t>(mapped), language.id});
  }
  return true;
}

// The symbols of a manifest that `done` lacks, in the order of their ids.
std::vector<std::string> missingSymbols(const TranslationPlan& plan, const std::filesystem::path& manifest,
                                        const std::set<std::string>& done) {
  // Keyed by id so the report lists symbols in ascending id order.
  std::map<uint16_t, std::string> missing;
  for (const auto& [symbol, s] : plan.strings) {
    if (s.manifest == manifest && !done.contains(symbol)) missing.emplace(s.id, symbol);
  }
  std::vector<std::string> out;
  for (const auto& [id, symbol] : missing) out.push_back(symbol);
  return out;
}

std::string missingReport(const TranslationLanguage& language, const std::filesystem::path& manifest,
                          const std::vector<std::string>& missing) {
  std::string report = "language " + std::to_string(language.id) + " (" + language.code +
                       "): " + std::to_string(missing.size()) + " string(s) of " + manifest.filename().string() +
                       " without a translation in " + translationFile(manifest, language).filename().string() + ":";
  for (const std::string& symbol : missing) report += " " + symbol;
  return report;
}

// The 6-byte header keeps its first two bytes at zero from resize, then holds the count and the
// entry size, all big-endian.
ManifestResource idMap(const std::vector<Translated>& map) {
  ManifestResource r;
  r.type = QZFourCC("aRIL");
  r.id = kIdMapId;
  r.data.resize(6 + map.size() * kIdMapEntrySize);
  uint8_t* at = r.data.data();
  base::storeBE16(at + 2, static_cast<uint16_t>(map.size()));
  base::storeBE16(at + 4, kIdMapEntrySize);
  at += 6;
  for (const Translated& t : map) {
    base::storeBE16(at, 0);  // every graphics mode
    base::storeBE32(at + 2, t.type);
    base::storeBE16(at + 6, t.language);
    base::storeBE16(at + 8, t.id);
    base::storeBE16(at + 10, t.mapped);
    at += kIdMapEntrySize;
  }
  return r;
}

}  // namespace

bool parseLanguageLine(const std::string& rest, TranslationPlan& plan, std::string& error) {
  std::istringstream words(rest);
  long id = -1;
  long base = -1;
  std::string code;
  std::string extra;
  // Exactly three words; id and base lie between 1 and QZ_NO_ID - 1, and the code has no dot or
  // slash because it becomes part of a file name.
  if (!(words >> id >> code >> base) || (words >> extra) || id <= 0 || id >= QZ_NO_ID || base <= 0 ||
      base >= QZ_NO_ID || code.empty() || code.find_first_of("./\\") != std::string::npos) {
    error = "expected: language ID CODE BASE";
    return false;
  }
  for (const TranslationLanguage& l : plan.languages) {
    // A language sharing any one of id, code or base with an earlier one is refused.
    if (l.id == id || l.code == code || l.base == base) {
      error = "language " + std::to_string(id) + " (" + code + ") repeats an id, code or base";
      return false;
    }
  }
  plan.languages.push_back({static_cast<uint16_t>(id), code, static_cast<uint16_t>(base)});
  return true;
}

bool parsePendingLine(const std::string& rest, TranslationPlan& plan, std::string& error) {
  std::istringstream words(rest);
  std::string name;
  bool any = false;
  while (words >> name) {
    // Names are later compared with a manifest's file name alone, not its path.
    plan.pending.insert(name);
    any = true;
  }
  if (!any) error = "expected: pending FILE...";
  return any;
}

bool addTranslations(const TranslationPlan& plan, std::vector<ManifestResource>& resources,
                     std::vector<std::string>& warnings, std::string& error) {
  std::vector<Translated> map;
  std::vector<std::string> refused;
  for (const TranslationLanguage& language : plan.languages) {
    for (const std::filesystem::path& manifest : plan.manifests) {
      const std::filesystem::path file = translationFile(manifest, language);
      std::set<std::string> done;
      if (std::filesystem::exists(file) &&
          !readTranslationFile(file, manifest, language, plan, resources, map, done, error)) {
        return false;
      }
      const std::vector<std::string> missing = missingSymbols(plan, manifest, done);
      if (missing.empty()) continue;
      const bool pending = plan.pending.contains(manifest.filename().string());
      (pending ? warnings : refused)
          .push_back(missingReport(language, manifest, missing) + (pending ? " (pending)" : ""));
    }
  }
  if (!refused.empty()) {
    error = refused.front();
    for (size_t i = 1; i < refused.size(); ++i) error += "\n" + refused[i];
    return false;
  }
  // The count is stored in 16 bits and is kept within INT16_MAX.
  if (map.size() > static_cast<size_t>(INT16_MAX)) {
    error = "more translated strings than one id map holds";
    return false;
  }
  if (!map.empty()) resources.push_back(idMap(map));
  return true;
}
