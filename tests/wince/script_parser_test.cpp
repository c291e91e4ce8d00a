/*
 * Tests for the script reader. `parseScript` turns script text into commands, each holding its op,
 * numeric args, text or path, and the line it came from. `scriptKeyCode` turns a key name into a
 * virtual-key code, or -1 when it knows none. A bad script fails with "line N:" and the first bad
 * line, and leaves no commands. `loadScript` reads from a path and refuses anything that is not a
 * regular file.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "script.h"
#include "wince/window.h"
#include "test_scratch.h"

using wince::detail::parseScript;
using wince::detail::ScriptCommand;
using wince::detail::ScriptOp;

namespace {

// A failed parse only marks the test failed and prints the error; whatever commands were filled in
// are still returned.
std::vector<ScriptCommand> parseOk(const char* text) {
  std::vector<ScriptCommand> cmds;
  std::string error;
  EXPECT_TRUE(parseScript(text, &cmds, &error)) << error;
  return cmds;
}

TEST(ScriptParser, ParsesTheWholeLanguage) {
  auto cmds = parseOk(
      "# start\n"
      "\n"
      "key press action\r\n"
      "  KEY Down softkey1   # trailing comment\n"
      "key up 7\n"
      "char hé\n"
      "char U+000D\n"
      "tap 10 -3\n"
      "drag 1 2 30 40\n"
      "wait 250\n"
      "answer yes\n"
      "answer 3\n"
      "screenshot out dir/shot one.png\n"
      "dump state.txt\n"
      "suspend\n"
      "resume\n");
  // Sixteen lines go in, but the comment line and the blank line give no command, so fourteen come
  // out.
  ASSERT_EQ(cmds.size(), 14u);
  EXPECT_EQ(cmds[0].op, ScriptOp::KeyPress);
  EXPECT_EQ(cmds[0].args[0], VK_RETURN);
  // Lines count from 1, and the comment and blank lines count too; the CRLF ending is read like a
  // plain newline.
  EXPECT_EQ(cmds[0].line, 3);
  // Command and key words match in any case, and a '#' comment after the arguments is dropped.
  EXPECT_EQ(cmds[1].op, ScriptOp::KeyDown);
  EXPECT_EQ(cmds[1].args[0], VK_TSOFT1);
  EXPECT_EQ(cmds[2].op, ScriptOp::KeyUp);
  EXPECT_EQ(cmds[2].args[0], '7');
  EXPECT_EQ(cmds[3].text, u"h\u00e9");
  EXPECT_EQ(cmds[4].text, u"\r");
  EXPECT_EQ(cmds[5].op, ScriptOp::Tap);
  EXPECT_EQ(cmds[5].args[1], -3);
  EXPECT_EQ(cmds[6].op, ScriptOp::Drag);
  EXPECT_EQ(cmds[6].args[3], 40);
  EXPECT_EQ(cmds[7].args[0], 250);
  // "yes" becomes 6, the value Win32 gives IDYES; a number after "answer" is taken as it stands.
  EXPECT_EQ(cmds[8].args[0], 6);
  EXPECT_EQ(cmds[9].args[0], 3);
  // Everything after the command word, spaces included, is the file name.
  EXPECT_EQ(cmds[10].path, "out dir/shot one.png");
  EXPECT_EQ(cmds[11].op, ScriptOp::Dump);
  EXPECT_EQ(cmds[12].op, ScriptOp::Suspend);
  EXPECT_EQ(cmds[13].op, ScriptOp::Resume);
}

TEST(ScriptParser, KeyNames) {
  struct Case {
    const char* name;
    int vk;
  } cases[] = {
      {"left", VK_LEFT}, {"Right", VK_RIGHT}, {"up", VK_UP},        {"down", VK_DOWN},
      {"back", VK_ESCAPE}, {"escape", VK_ESCAPE}, {"softkey2", VK_F2}, {"5", '5'},
      {"q", 'Q'},        {"Q", 'Q'},        {"115", 115},           {"nonsense", -1},
      {"0", '0'},        {"300", -1},       {"-4", -1},           {"tab", VK_TAB},
      {"menu", VK_APPS}, {"shift", VK_SHIFT}, {"end", VK_F4},
  };
  // A key name may also be a number, used as the code itself; "300" and "-4" fall outside the
  // accepted range and give -1.
  for (const Case& c : cases) EXPECT_EQ(wince::detail::scriptKeyCode(c.name), c.vk) << c.name;
}

TEST(ScriptParser, ReportsTheFirstBadLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 10\nfly away\n", "line 2: unknown command 'fly'"},
      {"key press\n", "line 1: key wants"},
      {"key hold up\n", "line 1: key wants 'down', 'up' or 'press', not 'hold'"},
      {"key press nokey\n", "line 1: unknown key 'nokey'"},
      {"tap 1\n", "line 1: tap wants X Y"},
      {"tap 1 y\n", "line 1: tap wants X Y"},
      {"drag 1 2 3\n", "line 1: drag wants"},
      {"wait -5\n", "line 1: wait wants"},
      {"wait 5ms\n", "line 1: wait wants"},
      {"wait 7200001\n", "line 1: wait wants milliseconds from 0 to 7200000 (two hours)"},
      {"wait 2147483647\n", "line 1: wait wants milliseconds from 0 to 7200000"},
      {"wait 99999999999\n", "line 1: wait wants"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFwait 1\n", "line 1: unknown command"},  // one mark is skipped, not two
      {"answer maybe\n", "line 1: unknown answer 'maybe'"},
      {"screenshot\n", "line 1: screenshot wants a file name"},
      {"char\n", "line 1: char wants"},
      {"char U+12345\n", "line 1: char wants"},
      {"char \xff\n", "line 1: char wants"},
      {"char \xc3\n", "line 1: char wants"},
      {"char \xed\xa0\x80\n", "line 1: char wants"},  // an encoded surrogate
      {"char \xc0\xaf\n", "line 1: char wants"},       // an overlong '/'
      {"compose \xed\xb0\x80\n", "line 1: compose wants"},
      {"compose\n", "line 1: compose wants"},
      {"suspend now\n", "line 1: suspend takes no arguments"},
      // Bytes that are no text are shown escaped, never echoed raw.
      {"fl\x01y\xff\x1b[2J away\n", "line 1: unknown command 'fl\\x01y\\xff\\x1b[2J'"},
      {"key press \x7f\xc3\n", "line 1: unknown key '\\x7f\\xc3'"},
      {"answer h\xc3\xa9\n", "line 1: unknown answer 'h\xc3\xa9'"},  // text beyond ASCII stays as it is
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(parseScript(c.text, &cmds, &error)) << c.text;
    // rfind from position 0 tests that the error begins with the expected words, so each case can
    // name only a prefix.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    // Nothing is kept from a failed parse, not even the good "wait 10" line that came before the
    // bad one.
    EXPECT_TRUE(cmds.empty());
  }
}

// One byte order mark at the start is skipped without moving the line count off 1, and 7200000
// itself is still accepted.
TEST(ScriptParser, AByteOrderMarkAndTheLongestWaitAreTaken) {
  const auto cmds = parseOk("\xEF\xBB\xBFwait 7200000\nkey press 1\n");
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].op, ScriptOp::Wait);
  EXPECT_EQ(cmds[0].args[0], 7200000);
  EXPECT_EQ(cmds[0].line, 1);
}

// Refused at once: a pipe with no writer holds no read.
TEST(ScriptParser, AFileThatIsNoScriptIsAnError) {
  const std::string pipe = testTmp().string() + "/script-pipe";
  // A pipe left over from an earlier run would make mkfifo fail, so it is removed first.
  std::remove(pipe.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {testTmp().string() + "/no-such-script.txt", "cannot read"},
      {testTmp().string(), "is a folder, not a file"},
      {"/dev/zero", "/dev/zero is a device, not a file"},
      {pipe, "script-pipe is a pipe, not a file"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(wince::detail::loadScript(c.path, &cmds, &error)) << c.path;
    // The error only has to contain these words somewhere, since it may begin with the path.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(cmds.empty());
  }
}

}  // namespace
