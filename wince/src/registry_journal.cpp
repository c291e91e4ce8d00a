// The registry's journal: the changes of a commit as text, and their replay.
#include "registry_journal.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>
#include <cstring>
#include <vector>

namespace wince::detail {

namespace {

// Journals of version 1 (an earlier build's) number no records.
constexpr std::string_view kHeaderWords = "wince-registry-journal 2 ";
constexpr std::string_view kNumberlessHeaderWords = "wince-registry-journal 1 ";
constexpr std::string_view kCommitWord = "commit ";
constexpr char kHex[] = "0123456789abcdef";
// Unchanged bytes fewer than this between two changes of a value go into
// the same piece.
constexpr size_t kJoinGap = 16;
constexpr size_t kBlock = 64;

// A 64-bit hash, eight bytes a step: it tells a record, or the file a
// journal follows, from a damaged or another one.
uint64_t hashOf(std::string_view bytes) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  const auto mix = [&h](uint64_t word) { h = (std::rotl(h, 23) ^ word) * 0xBF58476D1CE4E5B9ull; };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    mix(word);
  }
  uint64_t tail = 0;
  if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  mix(tail);
  h ^= h >> 31;
  return h * 0x94D049BB133111EBull ^ (h >> 29);
}

void appendNumber(std::string& out, uint64_t n, int base = 10) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n, base).ptr;
  out.append(digits, end);
}

void appendName(std::string& out, std::u16string_view name) {
  if (name.empty()) out.push_back('-');
  for (const char16_t c : name) {
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 15]);
  }
}

void appendPath(std::string& out, size_t root, const std::vector<std::u16string>& path) {
  appendNumber(out, root);
  out.push_back(' ');
  if (path.empty()) out.push_back('-');
  for (size_t i = 0; i < path.size(); ++i) {
    if (i > 0) out.push_back('/');
    appendName(out, path[i]);
  }
}

// The bytes a record may take; once they are spent, nothing more is written
// and the record counts as too large.
struct Budget {
  size_t left;
  bool spent = false;
};

void appendPiece(std::string& out, const std::vector<BYTE>& data, size_t from, size_t to, Budget& budget) {
  const size_t cost = 2 * (to - from) + 12;
  budget.spent = budget.spent || cost > budget.left;
  if (budget.spent) return;
  budget.left -= cost;
  out.push_back(' ');
  appendNumber(out, from);
  out.push_back(':');
  for (size_t i = from; i < to; ++i) {
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 15]);
  }
}

// The line of a value that is new or changed: its size and the pieces that
// differ from `old` (all of it when there is no old value of its name and
// type); nothing when it did not change.
void appendValue(std::string& out, const RegistryValue* old, const RegistryValue& v, Budget& budget) {
  if (old && old->name == v.name && old->type == v.type && old->data == v.data) return;
  out += "v ";
  appendName(out, v.name);
  out.push_back(' ');
  appendNumber(out, v.type);
  out.push_back(' ');
  appendNumber(out, v.data.size());
  const std::vector<BYTE>& now = v.data;
  if (!old || old->name != v.name || old->type != v.type) {
    if (!now.empty()) appendPiece(out, now, 0, now.size(), budget);
    out.push_back('\n');
    return;
  }
  const std::vector<BYTE>& was = old->data;
  const size_t common = std::min(was.size(), now.size());
  for (size_t i = 0; i < common && !budget.spent;) {
    while (i + kBlock <= common && std::memcmp(&was[i], &now[i], kBlock) == 0) i += kBlock;
    if (i >= common || was[i] == now[i]) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    // (A piece past the budget is not looked at further.)
    for (size_t j = end; j < common && j - end < kJoinGap && 2 * (j - i) <= budget.left; ++j) {
      if (was[j] != now[j]) end = j + 1;
    }
    appendPiece(out, now, i, end, budget);
    i = end;
  }
  if (now.size() > common && !budget.spent) appendPiece(out, now, common, now.size(), budget);
  out.push_back('\n');
}

// Appends the changes from `before` (null: a key that is new) to `after`,
// and those of every key below it.
void appendKey(std::string& out, size_t root, const RegistryKey* before, const RegistryKey& after,
               std::vector<std::u16string>& path, Budget& budget) {
  std::string values;
  for (const auto& [folded, v] : after.values) {
    if (budget.spent) return;
    const auto old = before ? before->values.find(folded) : after.values.end();
    appendValue(values, before && old != before->values.end() ? &old->second : nullptr, v, budget);
  }
  if (before) {
    for (const auto& [folded, v] : before->values) {
      if (after.values.contains(folded)) continue;
      values += "x ";
      appendName(values, v.name);
      values.push_back('\n');
    }
  }
  if (!before || !values.empty()) {
    out += "k ";
    appendPath(out, root, path);
    out.push_back(' ');
    appendName(out, after.keyClass);
    out.push_back('\n');
    out += values;
  }
  const auto deleteKey = [&](const RegistryKey& gone) {
    path.push_back(gone.name);
    out += "d ";
    appendPath(out, root, path);
    out.push_back('\n');
    path.pop_back();
  };
  if (before) {
    for (const auto& [folded, child] : before->children) {
      const auto now = after.children.find(folded);
      // A key made again under another spelling or class goes and comes back.
      if (now == after.children.end() || now->second.name != child.name || now->second.keyClass != child.keyClass) {
        deleteKey(child);
      }
    }
  }
  for (const auto& [folded, child] : after.children) {
    const RegistryKey* old = nullptr;
    if (before) {
      const auto it = before->children.find(folded);
      if (it != before->children.end() && it->second.name == child.name && it->second.keyClass == child.keyClass) {
        old = &it->second;
      }
    }
    path.push_back(child.name);
    appendKey(out, root, old, child, path, budget);
    path.pop_back();
  }
}

// One line of a record, read.
struct Change {
  char kind = 0;
  size_t root = 0;
  std::vector<std::u16string> path;
  std::u16string name;  // the class of a key line
  DWORD type = 0;
  size_t size = 0;
  std::vector<std::pair<size_t, std::vector<BYTE>>> pieces;
};

class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  std::string_view word() {
    const size_t space = rest_.find(' ');
    const std::string_view w = rest_.substr(0, space);
    rest_ = space == std::string_view::npos ? std::string_view() : rest_.substr(space + 1);
    return w;
  }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

bool readNumber(std::string_view text, uint64_t& n, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n, base);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool readName(std::string_view text, std::u16string& name) {
  name.clear();
  if (text == "-") return true;
  if (text.empty() || text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint64_t unit = 0;
    if (!readNumber(text.substr(i, 4), unit, 16)) return false;
    name.push_back(static_cast<char16_t>(unit));
  }
  return true;
}

bool readPath(LineReader& in, Change& c) {
  uint64_t root = 0;
  if (!readNumber(in.word(), root) || root > 3) return false;
  c.root = root;
  const std::string_view path = in.word();
  if (path == "-") return true;
  for (size_t at = 0; at <= path.size();) {
    const size_t slash = std::min(path.find('/', at), path.size());
    c.path.emplace_back();
    if (!readName(path.substr(at, slash - at), c.path.back()) || c.path.back().empty()) return false;
    at = slash + 1;
  }
  return true;
}

bool readPiece(std::string_view text, size_t size, Change& c) {
  const size_t colon = text.find(':');
  uint64_t offset = 0;
  if (colon == std::string_view::npos || !readNumber(text.substr(0, colon), offset)) return false;
  const std::string_view hex = text.substr(colon + 1);
  if (hex.empty() || hex.size() % 2 != 0 || offset > size || hex.size() / 2 > size - offset) return false;
  std::vector<BYTE> bytes(hex.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = hexDigit(hex[2 * i]);
    const int low = hexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<BYTE>(high << 4 | low);
  }
  c.pieces.emplace_back(offset, std::move(bytes));
  return true;
}

bool readChange(std::string_view line, bool inKey, Change& c) {
  LineReader in(line);
  const std::string_view kind = in.word();
  if (kind.size() != 1) return false;
  c.kind = kind[0];
  uint64_t number = 0;
  switch (c.kind) {
    case 'k':
      if (!readPath(in, c) || !readName(in.word(), c.name)) return false;
      break;
    case 'd':
      if (!readPath(in, c) || c.path.empty()) return false;
      break;
    case 'x':
      if (!inKey || !readName(in.word(), c.name)) return false;
      break;
    case 'v':
      if (!inKey || !readName(in.word(), c.name) || !readNumber(in.word(), number) || number > 0xFFFFFFFFu) return false;
      c.type = static_cast<DWORD>(number);
      if (!readNumber(in.word(), number) || number > kMaxValueBytes) return false;
      c.size = number;
      while (!in.atEnd()) {
        if (!readPiece(in.word(), c.size, c)) return false;
      }
      break;
    default:
      return false;
  }
  return in.atEnd();
}

// Reads a record's lines; false when one does not read.
bool readRecord(std::string_view record, std::vector<Change>& changes) {
  bool inKey = false;
  while (!record.empty()) {
    const size_t end = record.find('\n');
    Change c;
    if (end == std::string_view::npos || !readChange(record.substr(0, end), inKey, c)) return false;
    inKey = inKey || c.kind == 'k';
    changes.push_back(std::move(c));
    record.remove_prefix(end + 1);
  }
  return true;
}

void applyChanges(const std::vector<Change>& changes, RegistryTree& tree) {
  RegistryKey* key = nullptr;
  for (const Change& c : changes) {
    if (c.kind == 'k') {
      key = &tree.roots[c.root];
      for (const std::u16string& part : c.path) {
        const auto [it, made] = key->children.try_emplace(foldName(part));
        if (made) it->second.name = part;
        key = &it->second;
      }
      key->keyClass = c.name;
    } else if (c.kind == 'v') {
      RegistryValue& v = key->values[foldName(c.name)];
      v.name = c.name;
      v.type = c.type;
      v.data.resize(c.size);
      for (const auto& [offset, bytes] : c.pieces) std::copy(bytes.begin(), bytes.end(), v.data.begin() + static_cast<std::ptrdiff_t>(offset));
    } else if (c.kind == 'x') {
      key->values.erase(foldName(c.name));
    } else {
      RegistryKey* parent = &tree.roots[c.root];
      for (size_t i = 0; parent && i + 1 < c.path.size(); ++i) {
        const auto it = parent->children.find(foldName(c.path[i]));
        parent = it == parent->children.end() ? nullptr : &it->second;
      }
      if (parent) parent->children.erase(foldName(c.path.back()));
    }
  }
}

// What the first line says of the file after its version word.
std::string fileWords(std::string_view fileText) {
  std::string out;
  appendNumber(out, fileText.size());
  out.push_back(' ');
  appendNumber(out, hashOf(fileText), 16);
  out.push_back('\n');
  return out;
}

// The hash on a record's commit line: over its lines and its number (0 in
// a journal that numbers none).
uint64_t recordHash(std::string_view record, uint64_t number) {
  const uint64_t lines = hashOf(record);
  if (number == 0) return lines;
  std::string words;
  appendNumber(words, lines, 16);
  words.push_back(' ');
  appendNumber(words, number);
  return hashOf(words);
}

// The records of a journal: every commit line, and whether the record
// before it reads, with the number it gives.
struct RecordSeen {
  bool sound = false;
  uint64_t number = 0;
  std::vector<Change> changes;
};

RecordSeen readCommit(std::string_view line, std::string_view record, bool numbered) {
  RecordSeen seen;
  LineReader in(line.substr(kCommitWord.size()));
  uint64_t bytes = 0;
  uint64_t hash = 0;
  if (!readNumber(in.word(), bytes) || !readNumber(in.word(), hash, 16) ||
      (numbered && (!readNumber(in.word(), seen.number) || seen.number == 0)) || !in.atEnd() ||
      bytes != record.size() || hash != recordHash(record, seen.number)) {
    return seen;
  }
  seen.sound = readRecord(record, seen.changes);
  return seen;
}

}  // namespace

std::string journalHeader(std::string_view fileText) { return std::string(kHeaderWords) + fileWords(fileText); }

std::optional<std::string> journalRecord(const RegistryTree& before, const RegistryTree& after, size_t limit,
                                         uint64_t number) {
  std::string out;
  std::vector<std::u16string> path;
  Budget budget{limit};
  for (size_t root = 0; root < 4 && !budget.spent; ++root) {
    appendKey(out, root, &before.roots[root], after.roots[root], path, budget);
  }
  if (budget.spent || out.size() > limit) return std::nullopt;
  if (out.empty()) return out;
  return sealRecord(std::move(out), number);
}

std::string sealRecord(std::string lines, uint64_t number) {
  const uint64_t hash = recordHash(lines, number);
  const size_t bytes = lines.size();
  lines += kCommitWord;
  appendNumber(lines, bytes);
  lines.push_back(' ');
  appendNumber(lines, hash, 16);
  lines.push_back(' ');
  appendNumber(lines, number);
  lines.push_back('\n');
  return lines;
}

JournalReplay replayJournal(std::string_view journal, std::string_view fileText, std::string_view sameTreeText,
                            RegistryTree& tree) {
  JournalReplay result;
  // Line ends made CR LF lose nothing: the writer puts no CR in a line.
  std::string lines;
  if (journal.find('\r') != std::string_view::npos) {
    lines.reserve(journal.size());
    for (size_t i = 0; i < journal.size(); ++i) {
      if (journal[i] != '\r' || i + 1 >= journal.size() || journal[i + 1] != '\n') lines.push_back(journal[i]);
    }
    journal = lines;
  }
  const bool numbered = journal.starts_with(kHeaderWords);
  const std::string_view version = numbered ? kHeaderWords : kNumberlessHeaderWords;
  const size_t headerEnd = journal.find('\n');
  const std::string_view header = journal.substr(0, headerEnd == std::string_view::npos ? 0 : headerEnd + 1);
  result.follows = header.starts_with(version) &&
                   (header.substr(version.size()) == fileWords(fileText) ||
                    header.substr(version.size()) == fileWords(sameTreeText));
  bool broken = !result.follows;
  size_t recordStart = header.size();
  for (size_t at = recordStart; at < journal.size();) {
    // A last line whose line end was cut off is whole when it reads.
    const size_t end = std::min(journal.find('\n', at), journal.size());
    const std::string_view line = journal.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(kCommitWord)) continue;
    const std::string_view record = journal.substr(recordStart, end - line.size() - recordStart);
    recordStart = at;
    RecordSeen seen = broken ? RecordSeen{} : readCommit(line, record, numbered);
    const bool inOrder = seen.sound && (!numbered || seen.number == result.applied + 1);
    if (!inOrder && end == journal.size()) break;  // cut short: the save in progress
    // A record left out, damaged or missing, leaves every later change in
    // doubt: what it changed is not known.
    broken = broken || !inOrder;
    if (broken) {
      ++result.lost;
      continue;
    }
    applyChanges(seen.changes, tree);
    ++result.applied;
  }
  return result;
}

}  // namespace wince::detail
