// Scripts driving a program headless: the order of the input they make, the
// virtual time they let pass, and how they end.
#include <fstream>
#include <iterator>

#include "control_gallery.h"
#include "runtime_test_util.h"
#include "wince/host/file.h"

namespace {

using namespace runtime_test;

// Gives each logged message a short name. Any other message maps to the empty string, which
// recordProc takes to mean the message is not logged. The power name matches the message the power
// thread below posts.
std::string msgName(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN: return "KEYDOWN";
    case WM_KEYUP: return "KEYUP";
    case WM_CHAR: return "CHAR";
    case WM_IME_COMPOSITION: return "COMPOSE";
    case WM_LBUTTONDOWN: return "DOWN";
    case WM_MOUSEMOVE: return "MOVE";
    case WM_LBUTTONUP: return "UP";
    case WM_TIMER: return "TIMER";
    case WM_CLOSE: return "CLOSE";
    case 0x8001: return "POWER";
    default: return "";
  }
}

// When set, recordProc swallows WM_CLOSE, so the window survives the close the runner sends after
// the last command. It outlives each test, so SetUp resets it.
bool g_ignoreClose = false;
// The program ends on the first press of this key (0: none), as Pellwyn's
// window does on the phone's End key.
WPARAM g_endKey = 0;

// Window procedure for every scripted program here: it appends one line per named message to
// seen(), then behaves like a plain main window. Stylus lines read "NAME x,y wParam", so a held
// button shows 1 and a release 0. Timer lines carry the tick count at delivery instead of wParam.
LRESULT CALLBACK recordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::string name = msgName(msg);
  if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
    seen().push_back(name + " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)) +
                     " " + std::to_string(wParam));
    return 0;
  }
  if (msg == WM_IME_COMPOSITION) {
    // A null buffer with zero size asks only for the result string's length in bytes, which is all
    // the log keeps.
    const LONG bytes = ImmGetCompositionString(ImmGetContext(hwnd), GCS_RESULTSTR, nullptr, 0);
    seen().push_back(name + " " + std::to_string(wParam) + " " + std::to_string(bytes));
    return 0;
  }
  if (msg == WM_TIMER) {
    seen().push_back(name + " " + std::to_string(GetTickCount()));
    return 0;
  }
  // Logging comes before the close and end-key checks, so a swallowed close or the ending key
  // still shows in the log.
  if (!name.empty()) seen().push_back(name + " " + std::to_string(wParam));
  if (msg == WM_CLOSE && g_ignoreClose) return 0;
  // With g_endKey at 0 no real key matches, so nothing ends the program early. DestroyWindow leads
  // to WM_DESTROY, which posts the quit below.
  if (msg == WM_KEYDOWN && wParam == g_endKey) {
    DestroyWindow(hwnd);
    return 0;
  }
  // Posting the quit message is what lets messageLoop return and the run finish.
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class Scripts : public ::testing::Test {
 protected:
  // seen() and both globals live across tests, so each test starts from an empty log and default
  // behaviour.
  void SetUp() override {
    dir_ = testFolder();
    seen().clear();
    g_ignoreClose = false;
    g_endKey = 0;
  }

  // setup runs after the main window exists and before the loop starts, so any timer it sets or
  // message it posts is in place before the first script command. The result is runScript's
  // status, which these tests expect to be 0 on success and 3 on failure.
  int run(const std::string& script, std::function<void(HWND)> setup = nullptr) {
    return runScript(dir_, script, [setup](HINSTANCE instance) {
      HWND hwnd = makeMainWindow(instance, recordProc);
      if (setup) setup(hwnd);
      return messageLoop();
    });
  }

  std::filesystem::path dir_;
};

TEST_F(Scripts, KeysCharactersAndTheirOrder) {
  // "key press" on a digit gives KEYDOWN, CHAR and KEYUP, while separate down and up on an arrow
  // give no CHAR. The three bytes after "char" give two CHARs, one per character rather than one
  // per byte. Every log ends with CLOSE 0, the runner's close after the last command.
  EXPECT_EQ(run("key press 5\nkey down left\nkey up left\nchar \xc3\xa9U\n"), 0);
  std::vector<std::string> want = {"KEYDOWN 53", "CHAR 53",  "KEYUP 53", "KEYDOWN 37",
                                   "KEYUP 37",   "CHAR 233", "CHAR 85",  "CLOSE 0"};
  EXPECT_EQ(seen(), want);
}

TEST_F(Scripts, ComposedTextArrivesInTurn) {
  // The composed text arrives as one composition message, in script order between the two
  // characters. Its entry ends with the result string's byte length, 4 here.
  EXPECT_EQ(run("char a\ncompose \xc3\xbc\xc3\x9f\nchar b\n"), 0);
  std::vector<std::string> want = {"CHAR 97", "COMPOSE 223 4", "CHAR 98", "CLOSE 0"};
  EXPECT_EQ(seen(), want);
}

TEST_F(Scripts, TapAndDragGoThroughTheStylus) {
  // A tap is a down and an up at one point. The drag from x=10 to x=50 moves in six steps of 10 +
  // 40·k/6 with the fraction dropped, k = 1..6, giving 16, 23, 30, 36, 43 and 50. It then releases
  // at the end point.
  EXPECT_EQ(run("tap 3 4\ndrag 10 10 50 10\n"), 0);
  std::vector<std::string> want = {"DOWN 3,4 1",    "UP 3,4 0",      "DOWN 10,10 1",  "MOVE 16,10 1",
                                   "MOVE 23,10 1",  "MOVE 30,10 1",  "MOVE 36,10 1",  "MOVE 43,10 1",
                                   "MOVE 50,10 1",  "UP 50,10 0",    "CLOSE 0"};
  EXPECT_EQ(seen(), want);
}

TEST_F(Scripts, WaitLetsVirtualTimePassTimerByTimer) {
  // The 10 ms timer set before the loop fires at virtual 10, 20 and 30 during "wait 35". "wait 0"
  // lets no further tick through, so the key press follows the third tick.
  EXPECT_EQ(run("wait 35\nwait 0\nkey press 1\n", [](HWND hwnd) { SetTimer(hwnd, 1, 10, nullptr); }), 0);
  ASSERT_GE(seen().size(), 3u);
  EXPECT_EQ(seen()[0], "TIMER 10");
  EXPECT_EQ(seen()[1], "TIMER 20");
  EXPECT_EQ(seen()[2], "TIMER 30");
  EXPECT_EQ(seen()[3], "KEYDOWN 49");
}

TEST_F(Scripts, ProgramThatIgnoresCloseStillEnds) {
  g_ignoreClose = true;
  // An empty script still ends with the runner's close. The program ignores it, yet the run still
  // returns 0.
  EXPECT_EQ(run(""), 0);
  EXPECT_EQ(seen(), std::vector<std::string>{"CLOSE 0"});
}

TEST_F(Scripts, FailedCommandFailsTheRun) {
  std::string bad = (dir_ / "no-such-folder" / "x.png").string();
  // The screenshot's folder does not exist, so that command fails, the run returns 3, and nothing
  // is left at that path.
  EXPECT_EQ(run("screenshot " + bad + "\ndump " + (dir_ / "none" / "s.txt").string() + "\n"), 3);
  EXPECT_FALSE(std::filesystem::exists(bad));
}

// A screenshot or a dump replaces a regular file or follows a link to one;
// anything else at its name is refused and left as it was, and a write
// that fails leaves nothing behind.
TEST_F(Scripts, ScreenshotsAndDumpsReplaceRegularFilesOnly) {
  namespace fs = std::filesystem;
  // One kind of target per case, each run with both commands. make builds what sits at the output
  // name before the run. fault is handed to setAtomicWriteFaultForTest for the write step.
  struct Case {
    const char* name;
    std::function<void(const fs::path& at)> make;
    const char* landsIn;  // the file that gets the bytes; null when refused
    const char* error;
    int fault = 0;  // every whole-file write fails with this errno
  } cases[] = {
      {"a link to a file",
       [](const fs::path& at) {
         writeFile(at.parent_path() / "real", "old");
         // The link is relative, so it resolves inside the folder. The bytes must land in "real"
         // while "out" stays a link.
         fs::create_symlink("real", at);
       },
       "real", nullptr},
      {"a folder", [](const fs::path& at) { fs::create_directories(at); }, nullptr, "out is a folder, not a file"},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, nullptr,
       "out is a device, not a file"},
      {"a full disk", [](const fs::path&) {}, nullptr, "cannot write", ENOSPC},
  };
  // Counts across both loops, so every case-and-command pair gets its own folder and no run sees
  // another's files.
  int index = 0;
  for (const Case& c : cases) {
    for (const char* command : {"screenshot", "dump"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + command);
      const fs::path folder = dir_ / ("target" + std::to_string(index++));
      fs::create_directories(folder);
      const fs::path at = folder / "out";
      c.make(at);
      // symlink_status looks at the name itself, not at a link's target, so a link that was
      // written through still reads as a link afterwards.
      const fs::file_type before = fs::symlink_status(at).type();
      wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, c.fault);
      // Stderr is captured so the refusal text can be matched, and printed when a check fails.
      testing::internal::CaptureStderr();
      const int status = run(std::string(command) + " " + at.string() + "\n");
      const std::string said = testing::internal::GetCapturedStderr();
      // The fault is cleared right after the run so it cannot reach later cases or tests.
      wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
      EXPECT_EQ(status, c.landsIn ? 0 : 3) << said;
      EXPECT_EQ(fs::symlink_status(at).type(), before);
      if (c.landsIn) {
        // The old contents were the three bytes "old", so a size above three means the output
        // replaced them.
        EXPECT_GT(fs::file_size(folder / c.landsIn), 3u);
      }
      if (c.error) {
        EXPECT_NE(said.find(c.error), std::string::npos) << said;
      }
      // Only the output name, plus the link's target in that case, may remain in the folder; a
      // leftover temporary file from a failed write would show here.
      for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_TRUE(entry.path() == at || (c.landsIn && entry.path() == folder / c.landsIn)) << entry.path();
      }
    }
  }
}

TEST_F(Scripts, ProgramThatEndsBeforeItsScriptFailsTheRun) {
  // The close posted before the loop ends the program before any script command is delivered. None
  // of the input is logged, and the run fails with 3.
  EXPECT_EQ(run("key press 1\nwait 10\nscreenshot never.png\n", [](HWND hwnd) { PostMessage(hwnd, WM_CLOSE, 0, 0); }),
            3);
  EXPECT_EQ(seen(), std::vector<std::string>{"CLOSE 0"});
}

// A script whose last command ended the program ran every command: a key
// press whose press ended it needs no release. A command after it never ran.
TEST_F(Scripts, ProgramEndedByItsLastCommandSucceeds) {
  // "key press q" reaches the window as the key 'Q', so it matches this value.
  g_endKey = 'Q';
  struct Case {
    const char* script;
    int status;
  } cases[] = {
      {"key press 1\nkey press q\n", 0},
      {"key down q\n", 0},
      {"key press q\nwait 10\n", 3},
      {"key press q\nkey press 1\n", 3},
  };
  // Each case checks whether the ending command was the script's last. Anything after it, even a
  // wait, cannot run and fails the run.
  for (const Case& c : cases) EXPECT_EQ(run(c.script), c.status) << c.script;
}

// A power thread as the programs have one: it reads the power queue and
// posts each transition to the window.
struct ScriptPowerThread {
  HWND hwnd;
  HANDLE queue;
  // Set only after the message loop has returned; the thread checks it each time it wakes.
  std::atomic<bool> stop{false};
};

// Blocks until the queue is signalled, then reads one POWER_BROADCAST without waiting. It posts
// the power message with wParam 1 when the flags include POWER_STATE_ON and 0 otherwise. A wake
// with nothing to read just returns to the stop check.
DWORD WINAPI scriptPowerThread(LPVOID arg) {
  auto* p = static_cast<ScriptPowerThread*>(arg);
  while (!p->stop) {
    // A failed wait ends the thread rather than looping on it.
    if (WaitForSingleObject(p->queue, INFINITE) != WAIT_OBJECT_0) break;
    POWER_BROADCAST pb{};
    DWORD read = 0;
    DWORD flags = 0;
    if (ReadMsgQueue(p->queue, &pb, sizeof pb, &read, 0, &flags)) {
      PostMessage(p->hwnd, 0x8001, (pb.Flags & POWER_STATE_ON) ? 1 : 0, 0);
    }
  }
  return 0;
}

TEST_F(Scripts, SuspendAndResumeReachThePowerThread) {
  ScriptPowerThread power;
  HANDLE notifications = nullptr;
  HANDLE thread = nullptr;
  int code = runScript(dir_, "suspend\nresume\n", [&](HINSTANCE instance) {
    power.hwnd = makeMainWindow(instance, recordProc);
    // Each queue message holds one POWER_BROADCAST, and the last field opens the queue for
    // reading.
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 0, sizeof(POWER_BROADCAST), TRUE};
    power.queue = CreateMsgQueue(nullptr, &options);
    notifications = RequestPowerNotifications(power.queue, PBT_TRANSITION);
    thread = CreateThread(nullptr, 0, scriptPowerThread, &power, 0, nullptr);
    int result = messageLoop();
    // Order matters here. stop is set before the queue is signalled, so the woken thread sees it
    // and returns. The thread is joined before notifications stop and the queue closes, because it
    // waits on and reads that handle until then.
    power.stop = true;
    SetEvent(power.queue);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    StopPowerNotifications(notifications);
    CloseMsgQueue(power.queue);
    return result;
  });
  EXPECT_EQ(code, 0);
  // Suspend arrives without POWER_STATE_ON (0) and resume with it (1), both before the runner's
  // close.
  std::vector<std::string> want = {"POWER 0", "POWER 1", "CLOSE 0"};
  EXPECT_EQ(seen(), want);
}

}  // namespace

namespace {

// Reads a whole file as text. A file that cannot be opened gives an empty string, which makes the
// find checks below fail and print it.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills the gallery's controls on creation, draws owner-drawn swatches and logs each button click
// as "COMMAND id". Returning nonzero only for the two messages it handles leaves the rest to the
// dialog manager; for WM_INITDIALOG this also lets it set the default focus.
INT_PTR CALLBACK galleryDialog(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) gallery::fill(dlg);
  if (msg == WM_DRAWITEM) gallery::drawSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) seen().push_back("COMMAND " + std::to_string(LOWORD(wp)));
  return msg == WM_INITDIALOG || msg == WM_DRAWITEM;
}

TEST_F(Scripts, ControlsAreTappedByIdAndDumpedWithTheirState) {
  const TemplateBuilder t = gallery::dialogTemplate();
  const auto dump = dir_ / "dialog.txt";
  const std::string script = "tapcontrol 102\ntapcontrol 105\ndump " + dump.string() + "\ntapcontrol 999\n";
  // The program runs under the Pocket PC QVGA profile named in the last argument.
  const int code = runScript(dir_, script, [&](HINSTANCE instance) {
    HWND main = makeMainWindow(instance, recordProc);
    // The dialog is modeless and owned by the main window, so the loop below must route messages
    // through IsDialogMessage.
    HWND dlg = CreateDialogIndirectParam(instance, t.get(), main, galleryDialog, 0);
    MSG msg;
    // Messages the dialog consumes skip translation and dispatch. The loop ends on WM_QUIT, whose
    // wParam is the exit code.
    while (GetMessage(&msg, nullptr, 0, 0)) {
      if (IsDialogMessage(dlg, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
  }, "pocketpc-qvga");
  EXPECT_NE(code, 0);  // the last tap finds no control 999
  const std::string text = readAll(dump);
  EXPECT_NE(text.find("dialog: \"Options\"\n"), std::string::npos) << text;
  // Each dump line gives the control's id, class, text and state flags, plus a value for controls
  // that have one. The second tap leaves control 105 focused.
  EXPECT_NE(text.find("  control: 102 \"BUTTON\" \"Sound effects\" state=enabled value=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  control: 105 \"BUTTON\" \"Three cards\" state=enabled,focused value=1\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("  control: 106 \"COMBOBOX\" \"Spider\" state=enabled value=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  control: 101 \"EDIT\" \"Player\" state=enabled\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  control: 107 \"SysListView32\" \"\" state=enabled value=-1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  control: 108 \"SysTabControl32\" \"\" state=enabled value=0\n"), std::string::npos) << text;
  // Tapping a control by id sends exactly one click, so 102 is logged once.
  EXPECT_EQ(std::count(seen().begin(), seen().end(), "COMMAND 102"), 1);
}

TEST_F(Scripts, MenuItemsArePickedByTheirText) {
  const auto dump = dir_ / "menu.txt";
  const auto after = dir_ / "after.txt";
  // The second soft key opens the menu, which the first dump shows. Picking "New" sends its
  // command and closes the menu, so the second dump shows no menu and the second pick fails the
  // run.
  const std::string script =
      "key press softkey2\ndump " + dump.string() + "\npick New\ndump " + after.string() + "\npick New\n";
  // Static so the lambda below can use it without capturing anything, which keeps it convertible
  // to a plain function pointer. It outlives each run, so it is cleared first.
  static std::vector<WPARAM> commands;
  commands.clear();
  // Records every WM_COMMAND's wParam, then hands the message to recordProc so the window
  // otherwise behaves as in the other tests.
  const auto proc = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    if (msg == WM_COMMAND) commands.push_back(wp);
    return recordProc(hwnd, msg, wp, lp);
  };
  EXPECT_NE(runScript(dir_, script, [&](HINSTANCE instance) {
              HWND main = makeMainWindow(instance, proc);
              SHMENUBARINFO mbi{};
              mbi.cbSize = sizeof mbi;
              mbi.hwndParent = main;
              mbi.nToolBarId = 9800;
              SHCreateMenuBar(&mbi);
              return messageLoop();
            }, "pocketpc-qvga"), 0);  // the second pick finds no open menu
  // The menu dump gives its level, the selected index (-1 for none) and each item's text, with
  // grayed items marked.
  EXPECT_NE(readAll(dump).find("menu: level=0 selected=-1 \"New\" - \"Exit\"(grayed)\n"), std::string::npos)
      << readAll(dump);
  EXPECT_EQ(readAll(after).find("menu:"), std::string::npos);
  // Only the first pick reached the window.
  EXPECT_EQ(commands, (std::vector<WPARAM>{40001}));
}

}  // namespace
