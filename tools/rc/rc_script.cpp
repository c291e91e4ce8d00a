/*
 * Parses the lexer's tokens into binary resources and collects them in a Script. parseScript lexes
 * the whole text first, filling the shared Defines map and the list of included headers. Parser
 * then reads one statement at a time, turning each into bytes through a builder such as menu,
 * dialog or accelerators. addResource registers each result and refuses a repeated type and name
 * pair. STRINGTABLE entries are gathered across the whole script and packed into 16-string blocks
 * by finishStrings once every statement has been read.
 */
#include "rc_script.h"

#include <map>
#include <set>

#include "rc_bytes.h"
#include "rc_image.h"
#include "rc_lexer.h"
#include "tool_file.h"

namespace rc {

namespace {

constexpr uint16_t kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6, kRtAccelerator = 9,
                   kRtRcdata = 10;
constexpr uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabstop = 0x00010000, kWsGroup = 0x00020000,
                   kWsBorder = 0x00800000, kWsCaption = 0x00C00000, kDsSetFont = 0x40;

// Predefined control classes and their atoms in dialog templates.
const std::map<std::u16string, uint16_t>& classAtoms() {
  // Keys are upper-case, and dialog upper-cases each control's class before looking it up, so
  // "Button" and "button" both get atom 0x80.
  static const std::map<std::u16string, uint16_t> atoms = {{u"BUTTON", 0x80},    {u"EDIT", 0x81},
                                                           {u"STATIC", 0x82},    {u"LISTBOX", 0x83},
                                                           {u"SCROLLBAR", 0x84}, {u"COMBOBOX", 0x85}};
  return atoms;
}

// Upper-cases ASCII letters only; every other character passes through unchanged.
std::u16string upper(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return s;
}

// Widens byte by byte without UTF-8 decoding; its inputs here are lexer words and decimal digits.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct Control {
  std::u16string text;
  uint16_t textId = 0;
  // textIsId picks which of text and textId is written as the control's title.
  bool textIsId = false;
  uint16_t id = 0;
  std::u16string className;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct MenuItem {
  std::u16string text;
  uint16_t flags = 0;
  uint16_t id = 0;
  // Filled only for popups, which carry flag 0x10 and are written without an id.
  std::vector<MenuItem> children;
};

class Parser {
 public:
  // tokens_ is a pointer so that wordValue can point it at a define's tokens for a while. defines
  // and out are references and must outlive the parser.
  Parser(const std::vector<Token>& tokens, const Defines& defines, std::filesystem::path folder, std::string name,
         Script& out)
      : tokens_(&tokens), defines_(defines), folder_(std::move(folder)), name_(std::move(name)), out_(out) {}

  void run() {
    while (peek().kind != Token::End) statement();
    // Strings are packed only after all statements, since one block can collect ids from several
    // STRINGTABLE statements.
    finishStrings();
  }

 private:
  // --- Token access ---
  const Token& peek(size_t ahead = 0) {
    static const Token end;
    // Reading past the end yields one shared default Token instead of indexing out of range.
    return pos_ + ahead < tokens_->size() ? (*tokens_)[pos_ + ahead] : end;
  }
  const Token& next() {
    const Token& t = peek();
    if (t.kind == Token::End) fail("unexpected end of script");
    ++pos_;
    return t;
  }
  // While a define is being evaluated, tokens carry the #define's line, so errors inside a define
  // report that line. At the end of input the last token's line is used, or 1 for an empty script.
  int line() { return peek().kind == Token::End ? (tokens_->empty() ? 1 : tokens_->back().line) : peek().line; }
  [[noreturn]] void fail(const std::string& message) {
    throw ScriptError(name_ + ":" + std::to_string(line()) + ": " + message);
  }
  bool isWord(const char* w, size_t ahead = 0) { return peek(ahead).kind == Token::Word && peek(ahead).word == w; }
  bool isPunct(const char* p) { return peek().kind == Token::Punct && peek().word == p; }
  bool accept(const char* p) {
    if (!isPunct(p)) return false;
    ++pos_;
    return true;
  }
  void expectComma() {
    if (!accept(",")) fail("expected ','");
  }
  void acceptComma() { accept(","); }
  void begin() {
    if (isWord("BEGIN") || isPunct("{")) {
      ++pos_;
      return;
    }
    fail("expected BEGIN");
  }
  // Consumes END or } when present, and fails if the tokens run out first. Every block loop
  // therefore ends at its closer or with an error.
  bool atEnd() {
    if (isWord("END") || isPunct("}")) {
      ++pos_;
      return true;
    }
    if (peek().kind == Token::End) fail("missing END");
    return false;
  }
  std::u16string string() {
    const Token& t = next();
    if (t.kind != Token::String) fail("expected a quoted string");
    return t.text;
  }

  // --- Expressions ---
  bool isDefined(const std::string& word) { return defines_.count(word) || builtinConstants().count(word); }
  bool startsExpression() {
    const Token& t = peek();
    return t.kind == Token::Number || (t.kind == Token::Word && (isDefined(t.word) || t.word == "NOT")) ||
           (t.kind == Token::Punct && (t.word == "(" || t.word == "-" || t.word == "~"));
  }

  // A term with its signs: the signs are counted, not recursed into, and
  // parentheses (like menus) nest at most kDeepestNesting deep, so no script
  // exhausts the stack.
  uint32_t primary() {
    std::string signs;  // "-" and "~", first to last
    while (peek().kind == Token::Punct && (peek().word == "-" || peek().word == "~")) signs += next().word;
    uint32_t v = 0;
    const Token& t = next();
    if (t.kind == Token::Number) {
      v = t.number;
    } else if (t.kind == Token::Punct && t.word == "(") {
      if (++nesting_ > kDeepestNesting) fail("parentheses nest deeper than " + std::to_string(kDeepestNesting));
      v = expression();
      if (!accept(")")) fail("expected ')'");
      --nesting_;
    } else if (t.kind == Token::Word) {
      v = wordValue(t.word);
    } else {
      fail("expected a number");
    }
    // Signs apply from the nearest outward. For -~5, ~ gives 0xFFFFFFFA first, and then - gives 6.
    for (auto sign = signs.rbegin(); sign != signs.rend(); ++sign) v = *sign == '-' ? 0u - v : ~v;
    return v;
  }

  uint32_t wordValue(const std::string& word) {
    // A built-in constant is used only when no #define shares its name.
    if (auto b = builtinConstants().find(word); b != builtinConstants().end() && !defines_.count(word)) {
      return b->second;
    }
    auto d = defines_.find(word);
    if (d == defines_.end()) fail("unknown name '" + word + "'");
    // depth_ caps a chain of defines at 32, so a define naming itself, directly or through others,
    // fails instead of recursing without end.
    if (++depth_ > 32) fail("#define '" + word + "' refers to itself");
    const std::vector<Token>* saved = tokens_;
    size_t savedPos = pos_;
    tokens_ = &d->second;
    pos_ = 0;
    uint32_t v = expression();
    // The define must be used up by one expression, so #define X 1 2 fails here. On success
    // tokens_ and pos_ go back to the statement being parsed.
    if (peek().kind != Token::End) fail("#define '" + word + "' is not a number");
    tokens_ = saved;
    pos_ = savedPos;
    --depth_;
    return v;
  }

  // a | b, a + b, a - b; NOT b clears b's bits from what came before.
  uint32_t expression() {
    // Operators apply left to right with no precedence: 1 + 2 | 4 gives 7, and 8 - 1 | 1 also
    // gives 7.
    uint32_t v = 0;
    bool first = true;
    for (;;) {
      if (isWord("NOT")) {
        ++pos_;
        v &= ~primary();
      } else if (first) {
        v = primary();
      }
      first = false;
      if (accept("|")) {
        // After |, a NOT is left for the top of the loop, which clears its bits from the running
        // value. For example, 0x13 | NOT 0x1 gives 0x12.
        if (!isWord("NOT")) v |= primary();
      } else if (accept("+")) {
        v += primary();
      } else if (accept("-")) {
        v -= primary();
      } else {
        return v;
      }
    }
  }

  // A style after a comma: terms joined by | are added to `base`, NOT terms
  // clear their bits from everything before them.
  uint32_t styleExpression(uint32_t base) {
    // Only | joins terms here, so + and - end the style. Starting from WS_CHILD | WS_VISIBLE, NOT
    // WS_VISIBLE leaves 0x40000000.
    uint32_t v = base;
    do {
      if (isWord("NOT")) {
        ++pos_;
        v &= ~primary();
      } else {
        v |= primary();
      }
    } while (accept("|"));
    return v;
  }

  uint16_t word16(uint32_t v) {
    // Accepts 0 to 0xFFFF and also 0xFFFF8000 upward, that is -32768 to -1 in 32 bits, keeping the
    // low 16 bits: -1 becomes 0xFFFF.
    if (v > 0xFFFF && v < 0xFFFF8000u) fail("value " + std::to_string(v) + " does not fit 16 bits");
    return static_cast<uint16_t>(v);
  }
  int16_t coordinate() { return static_cast<int16_t>(word16(expression())); }

  Id nameOrId() {
    // A quoted string is kept as written, a bare word with no define becomes an upper-case name,
    // and anything else must evaluate to a 16-bit number.
    const Token& t = peek();
    if (t.kind == Token::String) {
      ++pos_;
      return Id{0, t.text};
    }
    if (t.kind == Token::Word && !isDefined(t.word)) {
      ++pos_;
      return Id{0, upper(widen(t.word))};
    }
    return Id{word16(expression()), {}};
  }

  // --- Statements ---
  void statement() {
    if (isWord("STRINGTABLE")) {
      ++pos_;
      stringTable();
      return;
    }
    Id name = nameOrId();
    // Keywords pick a builder. Any other word or string becomes a resource of that custom type,
    // whose data is a file or a BEGIN block.
    const Token& type = next();
    std::string kind = type.kind == Token::Word ? type.word : "";
    if (type.kind == Token::String) kind = "";
    if (kind == "ICON")
      add(kRtIcon, name, fileBytes(string()));
    else if (kind == "BITMAP")
      add(kRtBitmap, name, bitmap(string()));
    else if (kind == "RCDATA")
      add(kRtRcdata, name, dataBlock());
    else if (kind == "ACCELERATORS")
      add(kRtAccelerator, name, accelerators());
    else if (kind == "MENU")
      add(kRtMenu, name, menu());
    else if (kind == "DIALOG")
      add(kRtDialog, name, dialog());
    else if (kind == "SOFTKEYBAR")
      add(kRtRcdata, name, softKeyBar());
    else if (type.kind == Token::String || type.kind == Token::Word)
      addTyped(type, name, dataBlock());
    else
      fail("expected a resource type");
  }

  void add(uint16_t type, const Id& name, std::vector<uint8_t> data) {
    addResource(Resource{Id{type, {}}, name, std::move(data)});
  }
  void addTyped(const Token& type, const Id& name, std::vector<uint8_t> data) {
    std::u16string typeName = type.kind == Token::String ? type.text : widen(type.word);
    if (typeName.empty()) fail("empty type name");
    addResource(Resource{Id{0, typeName}, name, std::move(data)});
  }
  void addResource(Resource r) {
    // Numbers become #n and names are upper-cased, so icon 3 named "app" keys as #3/APP. A string
    // name "#5" and number 5 share a key.
    std::u16string key = (r.type.text.empty() ? u"#" + widen(std::to_string(r.type.number)) : upper(r.type.text)) +
                         u"/" +
                         (r.name.text.empty() ? u"#" + widen(std::to_string(r.name.number)) : upper(r.name.text));
    if (!seen_.insert(key).second) fail("resource defined twice");
    out_.resources.push_back(std::move(r));
  }

  // File names in a script are plain text: a name that is not valid UTF-16
  // (a lone surrogate) cannot name a file.
  std::filesystem::path file(const std::u16string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
      const char16_t c = name[i];
      const bool high = c >= 0xD800 && c <= 0xDBFF;
      const bool low = c >= 0xDC00 && c <= 0xDFFF;
      // A low surrogate alone, or a high surrogate not followed by a low one, is refused. A valid
      // pair is stepped over as one character.
      if (low || (high && (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF))) {
        fail("file name is not valid text");
      }
      if (high) ++i;
    }
    // Names are relative to the script's folder, and an absolute name replaces folder_ under
    // path's / operator. Each file is listed as a dependency.
    std::filesystem::path path = folder_ / std::filesystem::path(name);
    out_.dependencies.push_back(path);
    return path;
  }

  std::vector<uint8_t> fileBytes(const std::u16string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!tools::readWholeFile(file(name), bytes, error)) fail(error);
    return bytes;
  }

  std::vector<uint8_t> bitmap(const std::u16string& name) {
    std::string error;
    std::filesystem::path path = file(name);
    std::vector<uint8_t> dib = loadBitmapAsDib(path, &error);
    if (dib.empty()) fail("cannot read bitmap: " + error);
    return dib;
  }

  // "file" or BEGIN values END.
  std::vector<uint8_t> dataBlock() {
    // Only a narrow string names a file; a wide string here falls to begin and fails there.
    if (peek().kind == Token::String && !peek().wide) return fileBytes(string());
    Bytes out;
    begin();
    while (!atEnd()) {
      const Token& t = peek();
      if (t.kind == Token::String) {
        ++pos_;
        if (t.wide)
          out.text(t.text, false);
        else
          for (char16_t c : t.text) {
            if (c > 0xFF) fail("narrow string holds a character above 255; use L\"...\"");
            out.byte(static_cast<uint8_t>(c));
          }
      } else {
        // Only the first token decides the width: 5L + 1 is written as a dword, but 1 + 5L is
        // written as a 16-bit word.
        bool isLong = t.kind == Token::Number && t.longNumber;
        uint32_t v = expression();
        if (isLong)
          out.dword(v);
        else
          out.word(word16(v));
      }
      acceptComma();
    }
    return std::move(out.data());
  }

  void stringTable() {
    begin();
    while (!atEnd()) {
      uint16_t id = word16(expression());
      acceptComma();
      std::u16string text = string();
      if (text.size() > 0xFFFF) fail("string too long");
      // Duplicate ids are refused even when they come from separate STRINGTABLE statements.
      if (!strings_.emplace(id, text).second) fail("string " + std::to_string(id) + " defined twice");
    }
  }

  void finishStrings() {
    std::map<uint16_t, std::vector<std::u16string>> blocks;
    for (const auto& [id, text] : strings_) {
      // String id 35 goes to block 35/16+1 = 3, slot 35%16 = 3. Unused slots stay empty and are
      // written as length 0.
      auto& block = blocks[static_cast<uint16_t>(id / 16 + 1)];
      block.resize(16);
      block[id % 16] = text;
    }
    for (const auto& [blockId, texts] : blocks) {
      Bytes out;
      for (const std::u16string& t : texts) {
        // Each of the 16 slots is a 16-bit length followed by its text.
        out.word(static_cast<uint32_t>(t.size()));
        out.text(t, false);
      }
      addResource(Resource{Id{kRtString, {}}, Id{blockId, {}}, std::move(out.data())});
    }
  }

  std::vector<uint8_t> accelerators() {
    struct Entry {
      uint16_t flags, key, id;
    };
    std::vector<Entry> entries;
    begin();
    while (!atEnd()) {
      Entry e{0, 0, 0};
      bool control = false;
      bool character = peek().kind == Token::String;
      if (character) {
        std::u16string key = string();
        if (key.size() == 2 && key[0] == u'^') {
          control = true;
          key = key.substr(1);
        }
        if (key.size() != 1) fail("accelerator key must be one character");
        // "^c" becomes a control character: upper gives 'C' (0x43), and masking with 0x1F yields
        // 3.
        e.key = control ? static_cast<uint16_t>(upper(key)[0] & 0x1F) : key[0];
      } else {
        e.key = word16(expression());
      }
      expectComma();
      e.id = word16(expression());
      while (accept(",")) {
        const Token& f = next();
        if (f.kind != Token::Word) fail("expected an accelerator flag");
        if (f.word == "VIRTKEY")
          e.flags |= 0x01;
        else if (f.word == "NOINVERT")
          e.flags |= 0x02;
        else if (f.word == "SHIFT")
          e.flags |= 0x04;
        else if (f.word == "CONTROL")
          e.flags |= 0x08;
        else if (f.word == "ALT")
          e.flags |= 0x10;
        else if (f.word != "ASCII")
          fail("unknown accelerator flag " + f.word);
      }
      // A virtual key named by its letter is the capital's code.
      if (character && (e.flags & 0x01) && e.key >= u'a' && e.key <= u'z') e.key = static_cast<uint16_t>(e.key - 32);
      entries.push_back(e);
    }
    Bytes out;
    for (size_t i = 0; i < entries.size(); ++i) {
      // Each entry is four 16-bit words ending in zero. Only the last entry has 0x80 added to its
      // flags.
      out.word(entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0));
      out.word(entries[i].key);
      out.word(entries[i].id);
      out.word(0);
    }
    return std::move(out.data());
  }

  std::vector<MenuItem> menuItems() {
    std::vector<MenuItem> items;
    begin();
    while (!atEnd()) {
      MenuItem item;
      if (isWord("POPUP")) {
        ++pos_;
        item.text = string();
        item.flags = 0x10;
        menuOptions(item);
        // nesting_ is shared with parentheses, so popups and brackets together count toward one
        // limit.
        if (++nesting_ > kDeepestNesting) fail("menus nest deeper than " + std::to_string(kDeepestNesting));
        item.children = menuItems();
        --nesting_;
      } else if (isWord("MENUITEM")) {
        ++pos_;
        if (isWord("SEPARATOR")) {
          ++pos_;
          item.flags = 0x800;
        } else {
          item.text = string();
          expectComma();
          item.id = word16(expression());
          menuOptions(item);
        }
      } else {
        fail("expected POPUP or MENUITEM");
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  void menuOptions(MenuItem& item) {
    while (accept(",")) {
      const Token& f = next();
      if (f.kind == Token::Word && f.word == "GRAYED")
        item.flags |= 0x1;
      else if (f.kind == Token::Word && f.word == "INACTIVE")
        item.flags |= 0x2;
      else if (f.kind == Token::Word && f.word == "CHECKED")
        item.flags |= 0x8;
      else
        fail("unknown menu option");
    }
  }

  // A popup writes no id and is followed directly by its children. Each level's last item gets
  // 0x80 in its flags.
  static void writeMenu(Bytes& out, const std::vector<MenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      const MenuItem& item = items[i];
      out.word(item.flags | (i + 1 == items.size() ? 0x80 : 0));
      if (!(item.flags & 0x10)) out.word(item.id);
      out.text(item.text);
      if (item.flags & 0x10) writeMenu(out, item.children);
    }
  }

  std::vector<uint8_t> menu() {
    std::vector<MenuItem> items = menuItems();
    // Only the top level must have items; a nested POPUP with an empty block is written with no
    // children.
    if (items.empty()) fail("empty menu");
    Bytes out;
    out.word(0);
    out.word(0);
    writeMenu(out, items);
    return std::move(out.data());
  }

  // A soft-key bar or icon bar: BUTTON command, string [, IMAGE n],
  // MENUBUTTON command, string, popup [, IMAGE n], or SEPARATOR.
  std::vector<uint8_t> softKeyBar() {
    uint16_t menuId = word16(expression());
    struct Button {
      uint16_t command, stringId, submenu, image, style;
    };
    std::vector<Button> buttons;
    begin();
    while (!atEnd()) {
      if (isWord("SEPARATOR")) {
        ++pos_;
        buttons.push_back({0, 0, 0xFFFF, 0, 0x01});  // TBSTYLE_SEP
        continue;
      }
      bool menuButton = isWord("MENUBUTTON");
      if (!menuButton && !isWord("BUTTON")) fail("expected BUTTON, MENUBUTTON or SEPARATOR");
      ++pos_;
      // Defaults: no submenu (0xFFFF), no image (0xFFFE) and autosize style. A MENUBUTTON adds the
      // drop-down bit and its popup id.
      Button b{word16(expression()), 0, 0xFFFF, 0xFFFE, 0x10};  // I_IMAGENONE, TBSTYLE_AUTOSIZE
      expectComma();
      b.stringId = word16(expression());
      if (menuButton) {
        expectComma();
        b.submenu = word16(expression());
        b.style |= 0x08;  // TBSTYLE_DROPDOWN
      }
      if (isPunct(",")) {
        expectComma();
        if (!isWord("IMAGE")) fail("expected IMAGE");
        ++pos_;
        b.image = word16(expression());
      }
      buttons.push_back(b);
    }
    Bytes out;
    // The menu id and button count come first, followed by seven words per button.
    out.word(menuId);
    out.word(static_cast<uint32_t>(buttons.size()));
    for (const Button& b : buttons) {
      out.word(b.image);
      out.word(b.command);
      out.word(0x04);  // TBSTATE_ENABLED
      out.word(b.style);
      out.word(b.stringId);
      out.word(0);
      out.word(b.submenu);
    }
    return std::move(out.data());
  }

  // --- Dialogs ---
  std::vector<uint8_t> dialog() {
    int16_t box[4];
    for (int i = 0; i < 4; ++i) {
      if (i) expectComma();
      box[i] = coordinate();
    }
    // A STYLE line replaces this default entirely, but CAPTION and FONT still add their bits
    // afterwards, in any order.
    uint32_t style = 0x80000000 | kWsBorder | 0x00080000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
    uint32_t exStyle = 0;
    bool hasCaption = false;
    std::u16string caption, face;
    uint16_t pointSize = 0;
    bool hasFont = false;
    for (;;) {
      if (isWord("STYLE")) {
        ++pos_;
        style = expression();
      } else if (isWord("EXSTYLE")) {
        ++pos_;
        exStyle = expression();
      } else if (isWord("CAPTION")) {
        ++pos_;
        caption = string();
        hasCaption = true;
      } else if (isWord("FONT")) {
        ++pos_;
        pointSize = word16(expression());
        expectComma();
        face = string();
        hasFont = true;
      } else {
        break;
      }
    }
    if (hasCaption) style |= kWsCaption;
    if (hasFont) style |= kDsSetFont;
    std::vector<Control> controls;
    begin();
    while (!atEnd()) controls.push_back(control());
    if (controls.size() > 0xFFFF) fail("too many controls");

    Bytes out;
    out.dword(style);
    out.dword(exStyle);
    out.word(static_cast<uint32_t>(controls.size()));
    for (int16_t v : box) out.word(static_cast<uint16_t>(v));
    out.word(0);  // no menu
    out.word(0);  // default class
    out.text(caption);
    // Font data follows only when DS_SETFONT is set. A STYLE carrying that bit without FONT writes
    // point size 0 and an empty face.
    if (style & kDsSetFont) {
      out.word(pointSize);
      out.text(face);
    }
    for (const Control& c : controls) {
      // Each control record starts on a 4-byte boundary.
      out.alignTo(4);
      out.dword(c.style);
      out.dword(c.exStyle);
      for (int16_t v : {c.x, c.y, c.cx, c.cy}) out.word(static_cast<uint16_t>(v));
      out.word(c.id);
      // A predefined class is written as 0xFFFF followed by its atom; any other class is written
      // as its name.
      if (auto atom = classAtoms().find(upper(c.className)); atom != classAtoms().end()) {
        out.word(0xFFFF);
        out.word(atom->second);
      } else {
        out.text(c.className);
      }
      if (c.textIsId) {
        out.word(0xFFFF);
        out.word(c.textId);
      } else {
        out.text(c.text);
      }
      out.word(0);  // no creation data
    }
    return std::move(out.data());
  }

  struct ControlKind {
    const char* keyword;
    const char16_t* className;
    uint32_t style;
    bool hasText;
  };

  Control control() {
    static const ControlKind kinds[] = {
        {"LTEXT", u"Static", 0x0 | kWsGroup, true},
        {"RTEXT", u"Static", 0x2 | kWsGroup, true},
        {"CTEXT", u"Static", 0x1 | kWsGroup, true},
        {"PUSHBUTTON", u"Button", 0x0 | kWsTabstop, true},
        {"DEFPUSHBUTTON", u"Button", 0x1 | kWsTabstop, true},
        {"CHECKBOX", u"Button", 0x2 | kWsTabstop, true},
        {"AUTOCHECKBOX", u"Button", 0x3 | kWsTabstop, true},
        {"RADIOBUTTON", u"Button", 0x4, true},
        {"AUTORADIOBUTTON", u"Button", 0x9, true},
        {"GROUPBOX", u"Button", 0x7, true},
        {"EDITTEXT", u"Edit", kWsBorder | kWsTabstop, false},
        {"COMBOBOX", u"ComboBox", kWsTabstop, false},
        {"LISTBOX", u"ListBox", 0x1 | kWsBorder, false},
        {"ICON", u"Static", 0x3, true},
    };
    const Token& keyword = next();
    if (keyword.kind != Token::Word) fail("expected a control");
    Control c;
    if (keyword.word == "CONTROL") {
      controlText(c);
      expectComma();
      c.id = word16(expression());
      expectComma();
      // The class may be a quoted string or a bare word.
      c.className = peek().kind == Token::String ? string() : widen(next().word);
      expectComma();
      c.style = styleExpression(kWsChild | kWsVisible);
      for (int16_t* v : {&c.x, &c.y, &c.cx, &c.cy}) {
        expectComma();
        *v = coordinate();
      }
      if (accept(",")) c.exStyle = expression();
      return c;
    }
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kinds) {
      if (keyword.word == k.keyword) kind = &k;
    }
    if (!kind) fail("unknown control " + keyword.word);
    c.className = kind->className;
    // EDITTEXT, COMBOBOX and LISTBOX take no text and start directly with the id.
    if (kind->hasText) {
      controlText(c);
      expectComma();
    }
    c.id = word16(expression());
    for (int16_t* v : {&c.x, &c.y, &c.cx, &c.cy}) {
      expectComma();
      *v = coordinate();
    }
    c.style = kWsChild | kWsVisible | kind->style;
    // Extra styles are ORed onto the kind's defaults. NOT can remove a default, as in NOT
    // WS_TABSTOP.
    if (accept(",")) c.style = styleExpression(c.style);
    if (accept(",")) c.exStyle = expression();
    return c;
  }

  // Control text: a string, or a resource id (icons).
  void controlText(Control& c) {
    if (peek().kind == Token::String) {
      c.text = string();
    } else {
      c.textIsId = true;
      c.textId = word16(expression());
    }
  }

  const std::vector<Token>* tokens_;
  const Defines& defines_;
  std::filesystem::path folder_;
  std::string name_;
  Script& out_;
  size_t pos_ = 0;
  // Current depth of nested define evaluation in wordValue.
  int depth_ = 0;
  static constexpr int kDeepestNesting = 256;
  int nesting_ = 0;  // open parentheses and popup menus
  // Ordered by id, so blocks come out in ascending order.
  std::map<uint16_t, std::u16string> strings_;
  // Keys built by addResource, used to refuse duplicates.
  std::set<std::u16string> seen_;
};

}  // namespace

Script parseScript(const std::string& text, const std::filesystem::path& folder, const std::string& displayName) {
  Script script;
  Defines defines;
  Lexer lexer(displayName, defines);
  std::vector<std::string> included;
  // Lexing finishes before parsing starts, so a #define placed after the statement that uses it
  // still resolves.
  lexer.run(text, false, folder.string(), included);
  for (const std::string& f : included) script.dependencies.emplace_back(f);
  Parser(lexer.tokens(), defines, folder, displayName, script).run();
  return script;
}

Script readScript(const std::filesystem::path& path) {
  std::string text;
  std::string error;
  if (!tools::readWholeFile(path, text, error)) throw ScriptError(error);
  // The script's folder anchors every relative file name and include. The full path is used in
  // error messages.
  return parseScript(text, path.parent_path(), path.string());
}

}  // namespace rc
