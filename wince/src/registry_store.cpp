// The registry's text file: writing, and a reader that checks everything.
#include "registry_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

#include "base/utf8.h"
#include "wince/host/text.h"
#include "wince/registry.h"
#include "wince/text.h"

namespace wince::detail {

namespace {

constexpr const char* kHeader = "wince-registry 1";
constexpr const char* kRoots[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;
constexpr size_t kMaxDepth = 512;

void appendQuoted(std::string& out, std::u16string_view text) {
  out.push_back('"');
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (c == u'\\')
      out += "\\\\";
    else if (c == u'"')
      out += "\\\"";
    else if (c == u'\n')
      out += "\\n";
    else if (c == u'\r')
      out += "\\r";
    else if (c == u'\t')
      out += "\\t";
    else if (pair) {
      out += wideToUtf8(text.substr(i, 2));
      ++i;
    } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += wideToUtf8(text.substr(i, 1));
    }
  }
  out.push_back('"');
}

// A REG_SZ that is exactly one terminated string can be written as text.
bool isPlainString(const RegistryValue& v) {
  if (v.type != REG_SZ || v.data.size() < 2 || v.data.size() % 2) return false;
  for (size_t i = 0; i + 2 < v.data.size(); i += 2) {
    if (v.data[i] == 0 && v.data[i + 1] == 0) return false;
  }
  return v.data[v.data.size() - 2] == 0 && v.data.back() == 0;
}

void writeKey(std::string& out, const RegistryKey& key, const std::u16string& path) {
  out += "key ";
  appendQuoted(out, path);
  if (!key.keyClass.empty()) {
    out += " class ";
    appendQuoted(out, key.keyClass);
  }
  out += "\n";
  for (const auto& [folded, v] : key.values) {
    out += "value ";
    appendQuoted(out, v.name);
    if (isPlainString(v)) {
      std::u16string text;
      for (size_t i = 0; i + 2 < v.data.size(); i += 2)
        text.push_back(static_cast<char16_t>(v.data[i] | v.data[i + 1] << 8));
      out += " sz ";
      appendQuoted(out, text);
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
      char number[32];
      std::snprintf(
          number, sizeof number, " dword 0x%08x",
          static_cast<unsigned>(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<unsigned>(v.data[3]) << 24));
      out += number;
    } else {
      out += " " + std::to_string(v.type) + " hex " + std::to_string(v.data.size()) + ":";
      static const char digits[] = "0123456789abcdef";
      const size_t at = out.size();
      out.resize(at + 2 * v.data.size());
      char* p = out.data() + at;
      for (BYTE b : v.data) {
        *p++ = digits[b >> 4];
        *p++ = digits[b & 15];
      }
    }
    out += "\n";
  }
  for (const auto& [folded, child] : key.children) writeKey(out, child, path + u"\\" + child.name);
}

// Reads the records of one line; every method fails rather than guesses.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool word(std::string_view expected) {
    if (line_.substr(pos_, expected.size()) != expected) return false;
    pos_ += expected.size();
    return true;
  }
  bool atEnd() const { return pos_ == line_.size(); }
  std::string_view rest() {
    std::string_view r = line_.substr(pos_);
    pos_ = line_.size();
    return r;
  }
  // The text up to (not including) `stop`, or to the end.
  std::string_view upTo(char stop) {
    size_t end = line_.find(stop, pos_);
    if (end == std::string_view::npos) end = line_.size();
    std::string_view t = line_.substr(pos_, end - pos_);
    pos_ = end;
    return t;
  }
  std::string_view token() { return upTo(' '); }
  bool quoted(std::u16string& out) {
    out.clear();
    if (!word("\"")) return false;
    while (pos_ < line_.size()) {
      char c = line_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c != '\\') {
        if (!plainRun(out) && !utf8Unit(out)) return false;
        continue;
      }
      if (++pos_ >= line_.size()) return false;
      char e = line_[pos_++];
      switch (e) {
        case '\\':
          out.push_back(u'\\');
          break;
        case '"':
          out.push_back(u'"');
          break;
        case 'n':
          out.push_back(u'\n');
          break;
        case 'r':
          out.push_back(u'\r');
          break;
        case 't':
          out.push_back(u'\t');
          break;
        case 'u': {
          unsigned value = 0;
          if (!hex(line_.substr(pos_, 4), &value) || line_.size() - pos_ < 4) return false;
          out.push_back(static_cast<char16_t>(value));
          pos_ += 4;
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  // The value of one hex digit, or -1; looked up, since the digits of a
  // value's bytes come in no order a branch could guess.
  static int hexDigit(char c) {
    static constexpr auto kDigits = [] {
      std::array<signed char, 256> digits{};
      for (int i = 0; i < 256; ++i) {
        digits[i] = static_cast<signed char>(i >= '0' && i <= '9'   ? i - '0'
                                             : i >= 'a' && i <= 'f' ? i - 'a' + 10
                                             : i >= 'A' && i <= 'F' ? i - 'A' + 10
                                                                    : -1);
      }
      return digits;
    }();
    return kDigits[static_cast<unsigned char>(c)];
  }

  static bool hex(std::string_view digits, unsigned* value) {
    if (digits.empty() || digits.size() > 8) return false;
    unsigned v = 0;
    for (char c : digits) {
      const int d = hexDigit(c);
      if (d < 0) return false;
      v = v << 4 | static_cast<unsigned>(d);
    }
    *value = v;
    return true;
  }

 private:
  // A run of printable ASCII up to a quote or backslash, appended as it is;
  // false when there is none here.
  bool plainRun(std::u16string& out) {
    const size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] >= 0x20 && line_[pos_] < 0x7F && line_[pos_] != '"' &&
           line_[pos_] != '\\') {
      ++pos_;
    }
    out.append(line_.begin() + static_cast<std::ptrdiff_t>(start), line_.begin() + static_cast<std::ptrdiff_t>(pos_));
    return pos_ != start;
  }

  // One UTF-8 sequence (checked) appended as UTF-16.
  bool utf8Unit(std::u16string& out) {
    if (static_cast<unsigned char>(line_[pos_]) < 0x20) return false;  // control characters are escaped
    char32_t c = 0;
    if (!base::readUtf8(line_, pos_, c)) return false;
    base::appendUtf16(out, c);
    return true;
  }

  std::string_view line_;
  size_t pos_ = 0;
};

// 1 to 10 decimal digits.
bool readDecimal(std::string_view digits, uint64_t* value) {
  if (digits.empty() || digits.size() > 10) return false;
  uint64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = v;
  return true;
}

bool splitPath(const std::u16string& path, size_t* root, std::vector<std::u16string>* parts) {
  parts->clear();
  size_t start = 0;
  for (;;) {
    size_t end = path.find(u'\\', start);
    std::u16string part = path.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (part.empty() || part.size() > kMaxKeyName) return false;
    parts->push_back(part);
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  if (parts->size() > kMaxDepth) return false;
  std::string first = wideToUtf8(parts->front());
  for (size_t r = 0; r < 4; ++r) {
    if (first == kRoots[r]) {
      *root = r;
      parts->erase(parts->begin());
      return true;
    }
  }
  return false;
}

// Reads a value line after "value "; why it does not read, or "".
std::string readValue(LineReader& in, RegistryValue& v) {
  if (!in.quoted(v.name) || v.name.size() > kMaxValueName || !in.word(" ")) return "bad value name";
  std::string_view kind = in.token();
  if (kind == "sz") {
    std::u16string text;
    if (!in.word(" ") || !in.quoted(text) || !in.atEnd()) return "bad text value";
    if (text.size() >= kMaxValueBytes / 2) return "value larger than a program can use";
    v.type = REG_SZ;
    v.data.assign(2 * text.size() + 2, 0);
    for (size_t i = 0; i < text.size(); ++i) {
      v.data[2 * i] = static_cast<BYTE>(text[i]);
      v.data[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
    }
    return "";
  }
  if (kind == "dword") {
    unsigned value = 0;
    if (!in.word(" 0x")) return "bad dword value";
    std::string_view digits = in.rest();
    if (digits.size() != 8 || !LineReader::hex(digits, &value)) return "bad dword value";
    v.type = REG_DWORD;
    v.data = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
              static_cast<BYTE>(value >> 24)};
    return "";
  }
  uint64_t type = 0;
  if (!readDecimal(kind, &type) || type > 0xFFFFFFFFu || !in.word(" hex")) return "bad value type";
  v.type = static_cast<DWORD>(type);
  // "hex N:" gives the byte count (files of earlier versions have "hex:"):
  // a line cut short, even between two bytes, shows.
  uint64_t count = 0;
  const bool counted = in.word(" ");
  if ((counted && !readDecimal(in.upTo(':'), &count)) || !in.word(":")) return "bad value";
  std::string_view digits = in.rest();
  if (digits.size() % 2 || (counted && digits.size() / 2 != count)) return "value not as long as its line says";
  if (digits.size() / 2 > kMaxValueBytes) return "value larger than a program can use";
  v.data.resize(digits.size() / 2);
  for (size_t i = 0; i < v.data.size(); ++i) {
    const int high = LineReader::hexDigit(digits[2 * i]);
    const int low = LineReader::hexDigit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return "bad hex digit";
    v.data[i] = static_cast<BYTE>(high << 4 | low);
  }
  return "";
}

}  // namespace

std::u16string foldName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = towlower(c);
  return folded;
}

const char* rootName(size_t root) { return root < 4 ? kRoots[root] : ""; }

std::string writeRegistryText(const RegistryTree& tree) {
  std::string out = std::string(kHeader) + "\n";
  for (size_t r = 0; r < 4; ++r) writeKey(out, tree.roots[r], utf8ToWide(kRoots[r]));
  return out;
}

namespace {

// One line of the file as read, before it is placed in the tree.
struct Record {
  enum Kind { Key, BadKey, Value } kind = Key;
  size_t line = 0;
  // Key: the root and the path below it, as written and folded.
  size_t root = 0;
  std::vector<std::u16string> parts, folded;
  std::u16string keyClass;
  // Value.
  RegistryValue value;
  std::u16string valueName;  // folded
  // Whether the key comes where the writer puts it (in the order of the
  // whole tree: a parent before its children, names in folded order).
  bool inPlace = true;
  bool damaged = false;  // the line was left out already (a key kept)
  bool afterLost = false;  // a line left out whole comes just before this one
};

bool keyBefore(const Record& a, const Record& b) {
  return a.root != b.root ? a.root < b.root : a.folded < b.folded;
}
bool sameKey(const Record& a, const Record& b) { return a.root == b.root && a.folded == b.folded; }
bool sameValue(const RegistryValue& a, const RegistryValue& b) {
  return a.name == b.name && a.type == b.type && a.data == b.data;
}

class TreeBuilder {
 public:
  TreeBuilder(RegistryTree& tree, std::vector<RegistryDrop>& dropped) : tree_(tree), dropped_(dropped) {}

  // Reads one line into a record; a line that does not read is left out.
  // A key whose path reads is kept even when the rest of its line is
  // damaged: its values still belong to it.
  void line(size_t number, std::string_view text) {
    LineReader in(text);
    Record r;
    r.line = number;
    if (in.word("key ")) {
      std::u16string path;
      if (!in.quoted(path) || !splitPath(path, &r.root, &r.parts)) {
        r.kind = Record::BadKey;
        drop(number, "bad key path");
      } else if (in.word(" class ") && !in.quoted(r.keyClass)) {
        r.keyClass.clear();
        r.damaged = true;
        drop(number, "bad key class");
      } else if (!in.atEnd()) {
        r.keyClass.clear();
        r.damaged = true;
        drop(number, "text after the key");
      }
      for (const std::u16string& part : r.parts) r.folded.push_back(foldName(part));
      // The same key line twice in a row loses nothing.
      if (r.kind == Record::Key && !records_.empty() && records_.back().kind == Record::Key &&
          sameKey(records_.back(), r)) {
        if (records_.back().keyClass.empty()) records_.back().keyClass = r.keyClass;
        return;
      }
    } else if (in.word("value ")) {
      r.kind = Record::Value;
      const std::string why = readValue(in, r.value);
      if (!why.empty()) return lose(number, why);
      r.valueName = foldName(r.value.name);
      // So does the same value line twice in a row.
      if (!records_.empty() && records_.back().kind == Record::Value && sameValue(records_.back().value, r.value)) {
        return;
      }
    } else {
      if (!text.empty()) lose(number, "unknown record");
      return;
    }
    r.afterLost = lineLost_;
    lineLost_ = false;
    records_.push_back(std::move(r));
  }

  // Places the records: every key whose path reads is made; a value goes to
  // its key when that is sure. Values under a key come in name order, and
  // keys in the order of the tree, so a key line that moved (to another
  // place, or swapped with a value) shows: it is left out where it stands,
  // and the values whose key it leaves in doubt are left out too.
  // With `reordered` the file's lines were put in another order (sorted,
  // say: its first line is not the first): every key is kept, and no value
  // line tells its key, so every value is in doubt.
  void finish(bool reordered) {
    markMovedKeys();
    for (Record& r : records_) {
      if (r.kind == Record::Key) makeKey(r);
      if (r.kind == Record::Key && !r.inPlace && !r.damaged) drop(r.line, "key line out of place");
      if (r.kind == Record::Value && reordered) drop(r.line, "value in a file whose lines were reordered");
    }
    if (reordered) return sortDrops();
    std::vector<Record*> values;
    const Record* owner = nullptr;
    Around around;
    for (size_t i = 0; i <= records_.size(); ++i) {
      if (i < records_.size() && records_[i].kind == Record::Value) {
        values.push_back(&records_[i]);
        continue;
      }
      const Record* next = i < records_.size() ? &records_[i] : nullptr;
      const bool nextPlaced = next && next->kind == Record::Key && next->inPlace;
      around.nextFirst =
          nextPlaced && i + 1 < records_.size() && records_[i + 1].kind == Record::Value ? &records_[i + 1] : nullptr;
      placeValues(owner, values, around);
      const bool ownerPlaced = owner && owner->kind == Record::Key && owner->inPlace;
      around.prevLast = ownerPlaced && !values.empty() ? values.back() : nullptr;
      values.clear();
      owner = next;
    }
    sortDrops();
  }

 private:
  void drop(size_t line, std::string why) { dropped_.push_back({line, std::move(why)}); }
  void sortDrops() {
    std::sort(dropped_.begin(), dropped_.end(),
              [](const RegistryDrop& a, const RegistryDrop& b) { return a.line < b.line; });
  }
  // A line left out whole: whatever it was (a key line, perhaps) is gone.
  void lose(size_t line, std::string why) {
    drop(line, std::move(why));
    lineLost_ = true;
  }

  // The keys in the longest run in tree order stay in place; the others moved.
  void markMovedKeys() {
    std::vector<size_t> keys;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (records_[i].kind == Record::Key) keys.push_back(i);
    }
    // tails[k]: the index (into keys) ending the best run of length k + 1.
    std::vector<size_t> tails, before(keys.size(), SIZE_MAX);
    for (size_t i = 0; i < keys.size(); ++i) {
      const Record& r = records_[keys[i]];
      const auto at = std::lower_bound(tails.begin(), tails.end(), i, [&](size_t t, size_t) {
        return keyBefore(records_[keys[t]], r);
      });
      if (at != tails.begin()) before[i] = *(at - 1);
      if (at == tails.end()) {
        tails.push_back(i);
      } else {
        *at = i;
      }
    }
    for (size_t i : keys) records_[i].inPlace = false;
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i]) {
      records_[keys[i]].inPlace = true;
      placed_.push_back(&records_[keys[i]]);
    }
    std::reverse(placed_.begin(), placed_.end());
    for (Record& r : records_) {
      if (r.kind == Record::Key && !r.inPlace) moved_.push_back(&r);
    }
    std::stable_sort(moved_.begin(), moved_.end(), [](const Record* a, const Record* b) { return keyBefore(*a, *b); });
  }

  void makeKey(Record& r) {
    RegistryKey* k = &tree_.roots[r.root];
    for (size_t i = 0; i < r.parts.size(); ++i) {
      auto [it, isNew] = k->children.try_emplace(r.folded[i]);
      if (isNew) it->second.name = r.parts[i];
      k = &it->second;
    }
    if (!r.keyClass.empty()) k->keyClass = r.keyClass;
    key_[&r] = k;
  }

  // How many keys moved away from just after `owner`: those whose place is
  // between it and the next key in place (copies of a key in place are not
  // between them), and the first of them.
  size_t movedFrom(const Record* owner, const Record** first) const {
    const auto next = std::upper_bound(placed_.begin(), placed_.end(), owner,
                                       [](const Record* o, const Record* p) { return keyBefore(*o, *p); });
    const auto from = std::upper_bound(moved_.begin(), moved_.end(), owner,
                                       [](const Record* o, const Record* m) { return keyBefore(*o, *m); });
    const auto to = next == placed_.end() ? moved_.end()
                                          : std::lower_bound(from, moved_.end(), *next, [](const Record* m, const Record* p) {
                                              return keyBefore(*m, *p);
                                            });
    if (from != to) *first = *from;
    return static_cast<size_t>(to - from);
  }

  // The values next to a run of values: the last of the key in place before
  // it and the first of the key in place after it, when there are such.
  struct Around {
    const Record* prevLast = nullptr;
    const Record* nextFirst = nullptr;
  };

  // How the names of a key's values fall once, at `fall`.
  enum class Fall {
    KeyLost,  // a key line is missing there: the values after it are in doubt
    Swapped,  // the two values at the fall swapped places: both are the key's
    Early,    // the value before the fall is out of its place: it alone is in doubt
    Late,     // the value at the fall is out of its place: it alone is in doubt
  };
  // Leaving out either value at the fall would make the names rise: they
  // swapped, unless one is at an end and would rise among the values of the
  // key next to it (its key line may have moved past it): that one is in
  // doubt. Leaving out one alone would: that one is out of its place.
  // Otherwise, or when a line left out just before the fall may have been a
  // key line whose values follow it, a key line is missing.
  static Fall fallAt(const std::vector<Record*>& values, size_t fall, const Around& around) {
    const auto name = [&](size_t i) -> const std::u16string& { return values[i]->valueName; };
    if (values[fall]->afterLost) return Fall::KeyLost;
    const bool last = fall + 1 == values.size(), first = fall == 1;
    if (last && around.nextFirst && name(fall) < around.nextFirst->valueName) return Fall::Late;
    if (first && around.prevLast && name(0) > around.prevLast->valueName) return Fall::Early;
    const bool late = last || name(fall + 1) > name(fall - 1);
    const bool early = first || name(fall) > name(fall - 2);
    if (late && early) return Fall::Swapped;
    return late ? Fall::Late : early ? Fall::Early : Fall::KeyLost;
  }

  // The values after a key line (or the start) up to the next one. After a
  // damaged key line or one out of place, whose they are is in doubt. After a
  // key in place they are its own as long as their names rise. Where a name
  // falls once, two values swapped, or one value alone is out of its place
  // (fallAt); else a key line is missing there. When exactly one key moved
  // away from here and the
  // names fall exactly once, the values after the fall are that key's; a
  // key that moved away leaving no fall left no values here. Whatever is in
  // doubt is left out.
  void placeValues(const Record* owner, const std::vector<Record*>& values, const Around& around) {
    if (values.empty()) return;
    std::vector<size_t> falls;
    for (size_t i = 1; i < values.size(); ++i) {
      if (values[i]->valueName <= values[i - 1]->valueName) falls.push_back(i);
    }
    const bool ownerKnown = owner && owner->kind == Record::Key && owner->inPlace;
    size_t ownEnd = 0;               // the values before it are the owner's
    const Record* rest = nullptr;    // whose the values from there on are
    size_t outOfOrder = SIZE_MAX;    // a value left out alone
    if (ownerKnown) {
      const Record* movedKey = nullptr;
      const size_t moved = movedFrom(owner, &movedKey);
      if (falls.empty()) {
        ownEnd = values.size();
      } else if (moved == 1 && falls.size() == 1) {
        ownEnd = falls.front();
        rest = movedKey;
      } else if (const Fall fall = falls.size() == 1 ? fallAt(values, falls.front(), around) : Fall::KeyLost;
                 fall != Fall::KeyLost) {
        ownEnd = values.size();
        if (fall != Fall::Swapped) outOfOrder = falls.front() - (fall == Fall::Early ? 1 : 0);
      } else {
        ownEnd = falls.front();
      }
    }
    for (size_t i = 0; i < values.size(); ++i) {
      const Record* to = i < ownEnd ? owner : rest;
      if (i == outOfOrder) {
        drop(values[i]->line, "value out of its place among its key's");
      } else if (!to) {
        drop(values[i]->line, !owner || owner->kind == Record::BadKey ? "value without a readable key line before it"
                              : ownerKnown                            ? "value whose key line is missing or moved"
                                                                      : "value after a key line out of place");
      } else if (!key_.at(to)->values.try_emplace(values[i]->valueName, std::move(values[i]->value)).second) {
        drop(values[i]->line, "value listed twice");
      }
    }
  }

  RegistryTree& tree_;
  std::vector<RegistryDrop>& dropped_;
  std::vector<Record> records_;
  std::vector<const Record*> placed_;  // the keys in place, in order
  std::vector<const Record*> moved_;   // the others, in the order of their places
  std::map<const Record*, RegistryKey*> key_;
  bool lineLost_ = false;  // since the last record
};

}  // namespace

std::vector<RegistryDrop> readRegistryText(std::string_view text, RegistryTree& tree) {
  tree = RegistryTree{};
  std::vector<RegistryDrop> dropped;
  TreeBuilder builder(tree, dropped);
  // Each line with its line end (LF, or CR LF: no text the writer puts in a
  // line holds a CR) taken off.
  const auto forEachLine = [&text](auto&& take) {
    size_t number = 0;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      take(++number, line);
    }
    return number;
  };
  // The first line found further down: the lines were reordered, and the
  // first one is a record like any other.
  bool reordered = false;
  std::string_view first;
  forEachLine([&](size_t number, std::string_view line) {
    if (number == 1) first = line;
    reordered = reordered || (number > 1 && line == kHeader && first != kHeader);
  });
  const size_t lineNumber = forEachLine([&](size_t number, std::string_view line) {
    if (line == kHeader && (number == 1 || reordered)) return;
    if (number == 1 && !reordered) return dropped.push_back({number, "not a registry file"});
    builder.line(number, line);
  });
  builder.finish(reordered);
  if (lineNumber == 0) dropped.push_back({1, "empty file"});
  return dropped;
}

}  // namespace wince::detail
