/*
 * Turns script text into a list of ScriptCommand values, one per line that holds a command.
 * parseScript cuts the text into lines, drops everything from '#' on, splits the rest into words
 * on spaces and tabs, and hands the words to parseLine, which dispatches on the lowercased first
 * word. Commands that take free text (char, compose, pick, screenshot, dump) read the raw rest of
 * the line instead of the words, so spaces inside it survive. Key and answer names are matched
 * without regard to case against small tables, with numbers as a fallback. The first bad line
 * stops the parse and leaves the output empty.
 */
#include <charconv>

#include "base/printable_text.h"
#include "base/utf8.h"
#include "base/whole_file.h"

#include "script.h"
#include "wince/window.h"

namespace wince::detail {

namespace {

// A name and its code for lookup; table names are lowercase, because lookup lowercases the key
// before comparing.
struct Named {
  std::string_view name;
  int code;
};

// Several names share one code (return, enter and action all give VK_RETURN). Single letters and
// digits are not listed here; scriptKeyCode handles them after this table misses.
constexpr Named kKeys[] = {
    {"left", VK_LEFT},        {"right", VK_RIGHT},      {"up", VK_UP},          {"down", VK_DOWN},
    {"return", VK_RETURN},    {"enter", VK_RETURN},     {"action", VK_RETURN},  {"back", VK_ESCAPE},
    {"escape", VK_ESCAPE},    {"softkey1", VK_TSOFT1},  {"softkey2", VK_TSOFT2}, {"f1", VK_F1},
    {"f2", VK_F2},            {"end", VK_TEND},         {"volumeup", VK_TVOLUMEUP},
    {"volumedown", VK_TVOLUMEDOWN},                      {"space", VK_SPACE},    {"backspace", VK_BACK},
    {"shift", VK_SHIFT},      {"tab", VK_TAB},          {"menu", VK_APPS},
};

constexpr Named kAnswers[] = {
    {"ok", 1}, {"cancel", 2}, {"abort", 3}, {"retry", 4}, {"ignore", 5}, {"yes", 6}, {"no", 7},
};

// ASCII-only lowercasing: bytes outside A-Z, including every byte of a multi-byte UTF-8 sequence,
// pass through unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The whole view must be one decimal int: "12x", " 12" and "+12" fail, "-3" passes, and a value
// too large for int fails with result_out_of_range.
bool parseInt(std::string_view s, int* out) {
  if (s.empty()) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  *out = value;
  return true;
}

// The words are views into `line`, so they are valid only while the line's text is. A line of only
// blanks gives an empty vector.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Linear, case-insensitive scan; the first match wins. Every code in both tables is positive, so
// -1 cannot be mistaken for a match.
int lookup(const Named* table, size_t count, std::string_view name) {
  std::string key = lower(name);
  for (size_t i = 0; i < count; ++i) {
    if (table[i].name == key) return table[i].code;
  }
  return -1;
}

// Appends the UTF-16 units of UTF-8 text; false on a malformed sequence
// (overlong, cut short, or an encoded surrogate).
bool appendUtf8(std::string_view s, std::u16string* out) {
  // Each readUtf8 call consumes one sequence starting at i. On failure the units appended so far
  // stay in *out; parseScript discards the whole command anyway.
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    if (!base::readUtf8(s, i, cp)) return false;
    base::appendUtf16(*out, cp);
  }
  return true;
}

// The text of a char command: U+XXXX stands for one unit, anything else is UTF-8.
bool parseCharText(std::string_view s, std::u16string* out) {
  // "U+" needs at least one hex digit after it, and the whole rest must be hex. "U+0023" gives one
  // unit 0x23; "U+10000" and "U+41 B" are refused. A bare "U+" is too short and is read as UTF-8,
  // giving 'U' and '+'.
  if (s.size() > 2 && (s[0] == 'U' || s[0] == 'u') && s[1] == '+') {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), value, 16);
    if (ec != std::errc() || end != s.data() + s.size() || value > 0xFFFF) return false;
    out->push_back(static_cast<char16_t>(value));
    return true;
  }
  return appendUtf8(s, out);
}

// `word` must point into `line`, because its end offset comes from pointer arithmetic. Blanks are
// trimmed on both sides: for "char  a b " after "char" the result is "a b".
std::string_view restAfter(std::string_view line, std::string_view word) {
  size_t pos = static_cast<size_t>(word.data() + word.size() - line.data());
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  std::string_view rest = line.substr(pos);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  return rest;
}

// Parses one non-empty line; returns an error text or "".
std::string parseLine(std::string_view line, const std::vector<std::string_view>& w, ScriptCommand* cmd) {
  std::string verb = lower(w[0]);
  // n counts arguments only; the verb is the extra word.
  auto wantArgs = [&](size_t n) { return w.size() == n + 1; };
  // Parses straight into cmd->args[0..n), so a failure can leave earlier slots filled.
  auto ints = [&](size_t first, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!parseInt(w[first + i], &cmd->args[i])) return false;
    }
    return true;
  };
  if (verb == "key") {
    if (w.size() != 3) return "key wants 'down', 'up' or 'press' and a key";
    std::string how = lower(w[1]);
    if (how == "down") cmd->op = ScriptOp::KeyDown;
    else if (how == "up") cmd->op = ScriptOp::KeyUp;
    else if (how == "press") cmd->op = ScriptOp::KeyPress;
    else return "key wants 'down', 'up' or 'press', not '" + base::printableText(w[1]) + "'";
    cmd->args[0] = scriptKeyCode(w[2]);
    if (cmd->args[0] < 0) return "unknown key '" + base::printableText(w[2]) + "'";
    return "";
  }
  if (verb == "char" || verb == "compose") {
    cmd->op = verb == "char" ? ScriptOp::Char : ScriptOp::Compose;
    // The raw rest keeps inner spaces: "char hello world" gives one eleven-unit text.
    std::string_view text = w.size() > 1 ? restAfter(line, w[0]) : std::string_view();
    if (text.empty() || !parseCharText(text, &cmd->text)) return verb + " wants text or U+XXXX";
    return "";
  }
  if (verb == "tap") {
    cmd->op = ScriptOp::Tap;
    if (!wantArgs(2) || !ints(1, 2)) return "tap wants X Y";
    return "";
  }
  if (verb == "tapcontrol") {
    cmd->op = ScriptOp::TapControl;
    if (!wantArgs(1) || !ints(1, 1)) return "tapcontrol wants a control id";
    return "";
  }
  if (verb == "pick") {
    cmd->op = ScriptOp::Pick;
    std::string_view text = w.size() > 1 ? restAfter(line, w[0]) : std::string_view();
    if (text.empty() || !parseCharText(text, &cmd->text)) return "pick wants the text of a menu item";
    return "";
  }
  if (verb == "drag") {
    cmd->op = ScriptOp::Drag;
    if (!wantArgs(4) || !ints(1, 4)) return "drag wants X1 Y1 X2 Y2";
    return "";
  }
  if (verb == "wait") {
    cmd->op = ScriptOp::Wait;
    if (!wantArgs(1) || !ints(1, 1) || cmd->args[0] < 0 || cmd->args[0] > kLongestWaitMs) {
      return "wait wants milliseconds from 0 to " + std::to_string(kLongestWaitMs) + " (two hours)";
    }
    return "";
  }
  if (verb == "answer") {
    cmd->op = ScriptOp::Answer;
    if (!wantArgs(1)) return "answer wants ok, cancel, yes, no, abort, retry, ignore or a number";
    cmd->args[0] = scriptAnswerCode(w[1]);
    if (cmd->args[0] < 0) return "unknown answer '" + base::printableText(w[1]) + "'";
    return "";
  }
  if (verb == "screenshot" || verb == "dump") {
    cmd->op = verb == "dump" ? ScriptOp::Dump : ScriptOp::Screenshot;
    // The path is the rest of the line with no quoting, so it may contain spaces but not '#'.
    std::string_view path = w.size() > 1 ? restAfter(line, w[0]) : std::string_view();
    if (path.empty()) return verb + " wants a file name";
    cmd->path = std::string(path);
    return "";
  }
  if (verb == "suspend" || verb == "resume" || verb == "kill") {
    cmd->op = verb == "suspend" ? ScriptOp::Suspend : verb == "resume" ? ScriptOp::Resume : ScriptOp::Kill;
    if (!wantArgs(0)) return verb + " takes no arguments";
    return "";
  }
  return "unknown command '" + base::printableText(w[0]) + "'";
}

}  // namespace

// Names in the table come first. Then a single digit maps to its own character and a letter maps
// to its uppercase character ("q" gives 'Q', 81). Then a number of two or more characters from 1
// to 255 is taken as is: "5" is the digit key, not code 5, while "13" is code 13.
int scriptKeyCode(std::string_view name) {
  int code = lookup(kKeys, std::size(kKeys), name);
  if (code >= 0) return code;
  if (name.size() == 1) {
    char c = name[0];
    if (c >= '0' && c <= '9') return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return c;
  }
  if (name.size() > 1 && parseInt(name, &code) && code > 0 && code < 256) return code;
  return -1;
}

// A name first, then any positive number; "0" and negatives give -1.
int scriptAnswerCode(std::string_view name) {
  int code = lookup(kAnswers, std::size(kAnswers), name);
  if (code >= 0) return code;
  if (parseInt(name, &code) && code > 0) return code;
  return -1;
}

// `pos <= size` lets a last line with no newline be read. A final '\n' yields one more empty line,
// which is skipped. Empty text gives no commands and true.
bool parseScript(std::string_view text, std::vector<ScriptCommand>* out, std::string* error) {
  out->clear();
  // Editors may start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Every physical line is counted, blank and comment lines included, so the numbers in messages
    // match the file.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The cut happens before words are split, so '#' can never appear in char, pick or path text;
    // U+0023 is the way to send it.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    // A fresh command per line, so unused args stay zero.
    ScriptCommand cmd{};
    cmd.line = lineNo;
    std::string problem = parseLine(line, w, &cmd);
    if (!problem.empty()) {
      *error = "line " + std::to_string(lineNo) + ": " + problem;
      out->clear();
      return false;
    }
    out->push_back(std::move(cmd));
  }
  return true;
}

// Reads at most kLargestScript bytes. A parse error comes back as "PATH: line N: ...", and a read
// error as "cannot read the script: ..." without the path.
bool loadScript(const std::string& path, std::vector<ScriptCommand>* out, std::string* error) {
  std::string text;
  std::string why;
  if (!base::readWholeFile(path, kLargestScript, text, why)) {
    *error = "cannot read the script: " + why;
    return false;
  }
  if (!parseScript(text, out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace wince::detail
