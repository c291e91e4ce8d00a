// The resource-script reader: what it refuses, with the line it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "rc_script.h"
#include "test_scratch.h"

namespace {

// Passes the scratch folder as the script's folder and "t.rc" as its name, which is why the
// expected messages below begin with "t.rc:" and a line number.
rc::Script parseTestScript(const std::string& text) { return rc::parseScript(text, testTmp(), "t.rc"); }

// The script is refused with a message that holds `message`.
void expectRefused(const std::string& script, const std::string& message) {
  try {
    parseTestScript(script);
    // ADD_FAILURE rather than FAIL lets the remaining cases still run, and only the first 200
    // characters are shown so very long scripts such as the 100000-sign one stay readable.
    ADD_FAILURE() << "accepted: " << script.substr(0, 200);
  } catch (const rc::ScriptError& e) {
    // Only a substring is checked, so a case can name just the key words of the message and not
    // its whole text.
    EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
  }
}

TEST(ResourceScriptTest, RefusesBadScriptsNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"STRINGTABLE BEGIN 1 \"a\"\n 1 \"b\" END", "t.rc:2: string 1 defined twice"},
      {"1 SOLDB { 1 }\n1 soldb { 2 }", "t.rc:2: resource defined twice"},
      {"STRINGTABLE BEGIN 1 \"a\"", "missing END"},
      {"1 SOLDB \"missing.bin\"", "cannot read"},
      {"1 MENU BEGIN END", "empty menu"},
      {"1 RCDATA { 70000 }", "does not fit 16 bits"},
      {"1 RCDATA { \"\\q\" }", "unknown escape"},
      {"1 RCDATA { \"open\n }", "unterminated string"},
      {"#define A B\n#define B A\n1 RCDATA { A }", "refers to itself"},
      {"1 RCDATA { UNKNOWN }", "unknown name 'UNKNOWN'"},
      {"1 DIALOG 0, 0, 10 BEGIN END", "expected ','"},
      {"1 DIALOG 0, 0, 10, 10 BEGIN BUTTONX \"a\", 1, 0, 0, 1, 1 END", "unknown control BUTTONX"},
      {"1 ACCELERATORS BEGIN \"ab\", 1 END", "one character"},
      {"1 RCDATA { 1 } @", "unexpected character '@'"},
      {"#pragma once", "unknown directive"},
      {"1 RCDATA { 0x }", "bad number"},
      {"1 BITMAP \"" PELLWYN_SOURCE_DIR "/tests/wince/resources/huge.png\"",
       "16384x16384 pixels is larger than the runtime takes"},
  };
  for (const Case& c : cases) expectRefused(c.script, c.message);
}

TEST(ResourceScriptTest, NamesAndExpressions) {
  // BASE + 2 is 0x102 and | 1 gives 0x103, the expected name. The RCDATA values come out as 16-bit
  // little-endian pairs: ~0 - 1 is -2, giving 0xFE, 0xFF. The L suffix on 1L gives a four-byte
  // value.
  rc::Script s = parseTestScript(
      "#define BASE 0x100\n"
      "#define NEXT (BASE + 2) | 1\n"
      "NEXT RCDATA { ~0 - 1, -2, NOT 1 }\n"
      "Named aFRM /* comment */ { 1L } // trailing\n"
      "\"0\" aGML { }\n");
  ASSERT_EQ(s.resources.size(), 3u);
  EXPECT_EQ(s.resources[0].name.number, 0x103);
  EXPECT_EQ(s.resources[0].data, (std::vector<uint8_t>{0xFE, 0xFF, 0xFE, 0xFF, 0, 0}));
  // The bare name Named reads back upper-cased while the type aFRM keeps its case, and a quoted
  // "0" stays a text name rather than a number.
  EXPECT_EQ(s.resources[1].name.text, u"NAMED");
  EXPECT_EQ(s.resources[1].type.text, u"aFRM");
  EXPECT_EQ(s.resources[1].data, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(s.resources[2].name.text, u"0");
  EXPECT_TRUE(s.resources[2].data.empty());
}

// Signs are applied right to left however many there are, and nesting is
// bounded: a script of any length reads without exhausting the stack.
TEST(ResourceScriptTest, SignsAndNestingOfAnyLengthAreRead) {
  const std::string signs = std::string(100000, '~') + "-~5";  // ~~ cancels: -(~5) = 6
  rc::Script s = parseTestScript("1 RCDATA { " + signs + " }");
  ASSERT_EQ(s.resources.size(), 1u);
  EXPECT_EQ(s.resources[0].data, (std::vector<uint8_t>{6, 0}));
  // Exactly 256 parentheses still read; wrapping this in one more pair, as done below, is refused.
  const std::string deep = std::string(256, '(') + "7" + std::string(256, ')');
  EXPECT_EQ(parseTestScript("1 RCDATA { " + deep + " }").resources[0].data, (std::vector<uint8_t>{7, 0}));
  std::string menus = "1 MENU BEGIN\n";
  for (int i = 0; i < 257; ++i) menus += "POPUP \"p\" BEGIN\n";
  // The bound is on depth: groups side by side read however many there are.
  std::string sideBySide = "0";
  for (int i = 0; i < 300; ++i) sideBySide += " + (1)";
  // Three hundred groups of (1) add up to 300 = 0x12C, stored as the low byte 44 and the high byte
  // 1.
  EXPECT_EQ(parseTestScript("1 RCDATA { " + sideBySide + " }").resources[0].data, (std::vector<uint8_t>{44, 1}));
  expectRefused("1 RCDATA { (" + deep + ") }", "parentheses nest deeper than 256");
  // The 257 POPUPs are never closed, yet the depth is reported rather than a missing END.
  expectRefused(menus, "menus nest deeper than 256");
}

// `wince-rc a.rc out.cpp`, run in the script's folder: its headers are read
// beside it, not at the root of the file system.
TEST(ResourceScriptTest, ScriptNamedWithoutAFolderReadsItsHeadersBesideIt) {
  const std::filesystem::path dir = testTmp() / "bare-name";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "b.rc") << "#define B 7\n";
  std::ofstream(dir / "a.rc") << "#include \"b.rc\"\n1 RCDATA { B }\n";
  // The working folder is changed so that "a.rc" has no folder part, and the old one is kept so it
  // can be restored.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::string error;
  rc::Script s;
  // The error is caught into a string so that the working folder is put back before any ASSERT can
  // end the test early.
  try {
    s = rc::readScript("a.rc");
  } catch (const rc::ScriptError& e) {
    error = e.what();
  }
  std::filesystem::current_path(before);
  ASSERT_EQ(error, "");
  ASSERT_EQ(s.resources.size(), 1u);
  EXPECT_EQ(s.resources[0].data, (std::vector<uint8_t>{7, 0}));
  // The include is recorded as a dependency exactly as written, relative, not turned into an
  // absolute path.
  EXPECT_EQ(s.dependencies, (std::vector<std::filesystem::path>{"b.rc"}));
}

}  // namespace
