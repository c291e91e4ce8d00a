// Start-up, the frame loop, the stop sequence, errors and alerts, driven
// in-process on the virtual clock with a recording application.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "../wince/string_block.h"
#include "qz_app_bridge.h"
#include "qz_display.h"
#include "qz_lifecycle.h"
#include "qz_preferences.h"
#include "qz_screen.h"
#include "qz_sound.h"
#include "qz_startup.h"
#include "qz_system.h"
#include "test_scratch.h"
#include "wait_until.h"
#include "wince/audio.h"
#include "wince/host/audio.h"
#include "wince/host/clock.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/host/resource.h"
#include "wince/host/shell.h"
#include "wince/host/system.h"
#include "wince/host/thread.h"
#include "wince/host/window.h"
#include "wince/wince.h"

namespace {

namespace fs = std::filesystem;

// One log shared by the recording application and the free hook functions, which get no test
// object; SetUp clears it.
std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

// An application that records what the layer asks of it.
class RecordingApplication : public QZApplicationInterface {
 public:
  // Static knobs read by every instance, because the layer creates the application itself through
  // createApplication; SetUp resets them.
  static inline int16_t initResult = 0;
  static inline int16_t tickResult = 1;
  // Run inside init and inside each tick (a dialog's nested message loop).
  static inline std::function<void()> duringInit;
  static inline std::function<void()> duringTick;
  ~RecordingApplication() override { calls().push_back("deleted"); }
  // Logs on both sides of duringInit, so a case can see whether any frame ran inside init.
  int16_t init() override {
    calls().push_back("init");
    if (duringInit) duringInit();
    calls().push_back("init done");
    return initResult;
  }
  int16_t shutdown() override {
    calls().push_back("shutdown");
    return 0;
  }
  int16_t tick() override {
    calls().push_back("tick");
    if (duringTick) duringTick();
    return tickResult;
  }
  void drawFrame() override { calls().push_back("draw"); }
  void repaintAll() override { calls().push_back("repaint"); }
  int onSystemEvent(const MSG&) override { return 2; }
  int onPen(int type, int x, int y) override {
    calls().push_back("pen " + std::to_string(type) + " " + std::to_string(x) + "," + std::to_string(y));
    return 1;
  }
  int onKey(int code, int value) override {
    calls().push_back("key " + std::to_string(code) + " " + std::to_string(value));
    return 1;
  }
  int onSuspendResume(int active) override {
    calls().push_back("active " + std::to_string(active));
    return 2;
  }
};

// Per-test launch choices read by the hook functions; SetUp puts these defaults back. titleId 7420
// names "Pellwyn", while 7419 names a title too long for a settings database.
struct Launch {
  uint16_t titleId = 7420;
  bool factoryFails = false;
  int firstRunResult = 2;
};
Launch g_launch;

// Fills in the launch configuration. The string ids point into the block SetUp registers: 7421 is
// the class "PellwynTest", and 7422 and 7423 are registry paths.
int launchSettings(QZApplicationConfig* c) {
  c->installKeyStringId = 7423;
  c->productKeyStringId = 7422;
  c->classStringId = 7421;
  c->titleStringId = g_launch.titleId;
  c->creator = 0x517A536F;
  c->planeSlots = 10;
  c->blobMapSize = 1400;
  c->blobSetSlots = 130;
  return 0;
}

// Logs the call and returns null when a case wants the factory to fail, which start reports as -9.
QZApplicationInterface* createApplication() {
  calls().push_back("create");
  return g_launch.factoryFails ? nullptr : new RecordingApplication();
}

// Logs the call and returns the configured result; -2 makes the start fail with -2.
int firstRun() {
  calls().push_back("first run");
  return g_launch.firstRunResult;
}

class StartupTest : public ::testing::Test {
 public:
  // Puts every shared piece back before each test: windowing, the shell, a per-process instance
  // namespace, a virtual clock starting at 1000, silent audio, the smartphone profile, and an
  // emptied device root with its registry reloaded.
  void SetUp() override {
    wince::resetWindowing();
    wince::resetShell();
    wince::setInstanceNamespace(("startup-" + std::to_string(getpid())).c_str());
    wince::useVirtualClock(1000);
    wince::selectWaveOutBackend(wince::WaveOutBackend::Silent);
    ASSERT_TRUE(wince::selectDeviceProfile("smartphone"));
    root_ = scratchFolder();
    fs::remove_all(root_);
    ASSERT_TRUE(wince::setDeviceRoot(root_));
    wince::reloadRegistry();
    // String ids run on from the first one given: 7419 to 7423 here, 4000 to 4012 for errors, and
    // 9460 and 9461 for alerts. In the error block, 4005 to 4012 take the form
    // kind|title|text|buttons, and 4012 has only three fields.
    strings_[0] = stringBlock(7419, {u"A title far too long to name a settings database", u"Pellwyn", u"PellwynTest",
                                     u"SOFTWARE\\Apps\\Pellwyn", u"SOFTWARE\\Apps\\Pellwyn"});
    strings_[1] = stringBlock(4000, {u"", u"", u"", u"", u"", u"ERROR|More memory required|memory|Exit",
                                     u"ERROR|Application Error|internal|Exit", u"ERROR|More memory required|heap|Exit",
                                     u"ERROR|More memory required|storage|Exit", u"ERROR|Graphics database failed|db|Exit",
                                     u"ERROR|Screen not supported|screen|Exit", u"ERROR|Game data missing|data|Exit",
                                     u"ERROR|three fields only|Exit"});
    strings_[2] = stringBlock(9460, {u"WARNING|Sure?|Really quit?|OKCancel", u"CONFIRMATION|Ask|Yes or no?|YesNo"});
    for (int i = 0; i < 3; ++i) {
      // Block n holds ids 16(n-1) to 16n-1. So 7420 / 16 + 1 = 464 holds 7419 to 7423, 4000 / 16 +
      // 1 = 251 holds 4000 to 4012, and 9460 / 16 + 1 = 592 holds 9460 and 9461.
      const UINT block = i == 0 ? 7420 / 16 + 1 : i == 1 ? 4000 / 16 + 1 : 9460 / 16 + 1;
      // The size in bytes is twice the number of 16-bit words.
      entries_[i] = {nullptr, 6, nullptr, static_cast<WORD>(block), reinterpret_cast<const BYTE*>(strings_[i].data()),
                     static_cast<DWORD>(strings_[i].size() * 2)};
    }
    dialog_ = alertDialogTemplate();
    // The template is registered under id 9470 with a numeric type of its own, so QZAlert(9470)
    // finds a dialog form.
    entries_[3] = {nullptr, 5, nullptr, kDialogAlert, dialog_.data(), static_cast<DWORD>(dialog_.size())};
    table_ = {entries_, 4};
    // table_ and the vectors it points into are members, so they stay alive until TearDown
    // unregisters them.
    wince::registerResourceTable(&table_);
    calls().clear();
    g_launch = Launch{};
    RecordingApplication::initResult = 0;
    RecordingApplication::tickResult = 1;
    RecordingApplication::duringInit = nullptr;
    RecordingApplication::duringTick = nullptr;
    QZApplicationHooks hooks{};
    hooks.getLaunchSettings = launchSettings;
    hooks.createApplication = createApplication;
    hooks.onFirstRun = firstRun;
    QZSetApplicationHooks(hooks);
    // Stands in for the user. A message box's loop ends with answer_ as its result. A dialog has
    // its rect recorded and gets a WM_COMMAND whose low word is answer_, as a button press sends.
    wince::setModalHook([this](HWND window, wince::ModalKind kind) {
      if (kind != wince::ModalKind::Dialog) {
        wince::endModalLoop(window, answer_);
        return;
      }
      // The user presses the dialog's button.
      GetWindowRect(window, &dialogRect_);
      SendMessage(window, WM_COMMAND, MAKEWPARAM(answer_, 0), 0);
    });
  }

  // Stops the application and joins the threads it started before resetting process state, then
  // undoes each global SetUp installed, ending with the real clock.
  void TearDown() override {
    QZStopApplication();
    wince::resetWindowing();
    wince::joinAllThreads();
    QZResetProcessState();
    wince::setModalHook({});
    QZSetStartServices(QZDefaultStartServices());
    wince::unregisterResourceTable(&table_);
    QZSetApplicationHooks({});
    wince::useRealClock();
  }

  // What the installer does: the data database and the install key.
  void install(bool withData = true) {
    // Writes the install key with InstallDir and SaveDir; the settings file later appears under
    // SaveDir. Without data an empty folder is installed, and start fails with -12.
    static const wince::InstallValue values[] = {{u"InstallDir", u"\\Program Files\\Pellwyn"},
                                                 {u"SaveDir", u"\\My Documents\\Pellwyn"}};
    const fs::path data = withData ? fs::path(PELLWYN_BINARY_DIR) / "data/pellwyn/install" : root_ / "empty";
    fs::create_directories(data);
    ASSERT_TRUE(wince::installProgram(data, u"\\Program Files\\Pellwyn", u"SOFTWARE\\Apps\\Pellwyn", values, 2));
  }

  // Installs the program with one start service failing.
  void failService(void (*change)(QZStartServices&)) {
    install();
    // Takes the default services with one replaced, so only the changed level fails.
    QZStartServices services = QZDefaultStartServices();
    change(services);
    QZSetStartServices(services);
  }

  QZStatus start() {
    QZBeginLaunch(reinterpret_cast<HINSTANCE>(1));
    return QZInitInstance(reinterpret_cast<HINSTANCE>(1), SW_SHOW);
  }

  // A plain window beside the program's (or inside it, with a parent).
  static HWND plainWindow(HWND parent) {
    // Creates a child of parent when one is given, otherwise a visible top-level window. With the
    // main window as parent, the window counts as one of the program's own.
    return CreateWindowEx(0, u"STATIC", u"", parent ? WS_CHILD : WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr,
                          nullptr);
  }

  // The message loop's end: close, stop, destroy.
  void quit() {
    // Closing only requests the quit. The application's shutdown runs in QZStopApplication, and
    // dispatchPending handles whatever the destroy left pending.
    QZCloseMainWindow();
    ASSERT_TRUE(QZIsQuitRequested());
    QZStopApplication();
    DestroyWindow(QZGetMainWindow());
    wince::dispatchPending();
  }

  int count(const std::string& call) const { return static_cast<int>(std::count(calls().begin(), calls().end(), call)); }

  static constexpr WORD kDialogAlert = 9470;

  // A dialog template without controls: the alert's dialog form.
  static std::vector<BYTE> alertDialogTemplate() {
    // Builds a DLGTEMPLATE in little-endian words: the style split low then high, extended style 0
    // in two words, zero controls, position 0,0 and size 60 x 30, then an empty menu, the standard
    // class, and the title "A" with its terminator.
    std::vector<BYTE> bytes;
    auto word = [&](WORD v) {
      bytes.push_back(static_cast<BYTE>(v));
      bytes.push_back(static_cast<BYTE>(v >> 8));
    };
    const DWORD style = WS_POPUP | WS_BORDER;
    for (WORD w : {static_cast<WORD>(style), static_cast<WORD>(style >> 16), WORD{0}, WORD{0}, WORD{0}}) word(w);
    for (int v : {0, 0, 60, 30}) word(static_cast<WORD>(v));
    for (int w : {0, 0, int{'A'}, 0}) word(static_cast<WORD>(w));  // no menu, standard class, title "A"
    return bytes;
  }

  fs::path root_;
  std::vector<WORD> strings_[3];
  std::vector<BYTE> dialog_;
  RECT dialogRect_{};
  wince::ResourceEntry entries_[4];
  wince::ResourceTable table_{};
  // The button the modal hook presses; AlertAnswersAndUnknownErrors sets it for each case.
  int answer_ = IDOK;
};

TEST_F(StartupTest, StartsRunsFramesAndStopsOnceWithSettingsWritten) {
  install();
  ASSERT_EQ(start(), 0);
  // A fresh install has no settings, so first run comes before the application is made.
  EXPECT_EQ(calls(), (std::vector<std::string>{"first run", "create", "init", "init done"}));
  EXPECT_EQ(QZIsFullScreen(), 1);
  // The interval counts 10 ms steps: 5 gives a frame every 50 ms, so 4 frames in 200 ms.
  QZStartTimer(5);
  calls().clear();
  wince::runFor(200);
  EXPECT_EQ(count("tick"), 4);
  EXPECT_EQ(count("draw"), 4);
  quit();
  // Deleting the application is the last step of the stop.
  EXPECT_EQ(calls().back(), "deleted");
  EXPECT_EQ(count("shutdown"), 1);
  // A second stop does nothing more.
  QZStopApplication();
  EXPECT_EQ(count("shutdown"), 1);
  EXPECT_EQ(QZGetApplication(), nullptr);
  // The settings database is named after the title and written under SaveDir.
  EXPECT_TRUE(fs::exists(root_ / "My Documents/Pellwyn/Pellwyn-Settings.pdb"));

  // The second start finds the settings: no first run this time.
  wince::resetWindowing();
  calls().clear();
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"create", "init", "init done"}));
  // The second start restores interval 5 without any QZStartTimer call.
  EXPECT_EQ(QZGetFrameInterval(), 5);
  quit();
}

// Each failing level: its status, the alert WinMain's error report shows,
// and a stop sequence that copes with what never started.
TEST_F(StartupTest, EachFailingLevelIsReportedAndStopped) {
  struct Case {
    const char* name;
    void (*arrange)(StartupTest*);
    QZStatus status;
    const char16_t* alertTitle;  // null: nothing shown
  };
  // In the settings case, title 7419 is too long to name the settings database, so the first level
  // fails with -1.
  const Case cases[] = {
      {"settings", [](StartupTest* t) { t->install(); g_launch.titleId = 7419; }, -1, u"Application Error"},
      {"no data", [](StartupTest* t) { t->install(false); }, -12, u"Game data missing"},
      {"graphics",
       [](StartupTest* t) {
         t->failService([](QZStartServices& s) { s.startGraphics = [](HWND) -> int16_t { return -7; }; });
       },
       -7, u"Graphics database failed"},
      {"audio", [](StartupTest* t) { t->failService([](QZStartServices& s) { s.startAudio = [] { return -1; }; }); },
       -1, u"Application Error"},
      {"fonts",
       [](StartupTest* t) {
         t->failService([](QZStartServices& s) { s.startFont = []() -> int16_t { return -10; }; });
       },
       -10, u"More memory required"},
      {"first run", [](StartupTest* t) { t->install(); g_launch.firstRunResult = -2; }, -2, u"More memory required"},
      {"no object", [](StartupTest* t) { t->install(); g_launch.factoryFails = true; }, -9, u"More memory required"},
      {"init", [](StartupTest* t) { t->install(); RecordingApplication::initResult = -7; }, -7,
       u"Graphics database failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case tears down and sets up again, so every case starts as cleanly as the first.
    TearDown();
    SetUp();
    c.arrange(this);
    const QZStatus status = start();
    EXPECT_EQ(status, c.status);
    const size_t before = wince::messageBoxLog().size();
    // QZOnError shows the alert for the status, and the stop that follows must cope with levels
    // that never started.
    QZOnError(status);
    QZStopApplication();
    EXPECT_EQ(QZGetApplication(), nullptr);
    // After the stop, the screen plane's image and the audio device are gone, whichever level
    // failed.
    EXPECT_EQ(QZGetScreenPlane()->image, nullptr);
    EXPECT_EQ(QZGetAudioDevice(), nullptr);
    const auto& log = wince::messageBoxLog();
    if (c.alertTitle) {
      ASSERT_EQ(log.size(), before + 1);
      EXPECT_EQ(log.back().caption, c.alertTitle);
    } else {
      EXPECT_EQ(log.size(), before);
    }
  }
}

// What WinMain does after a failed start: the report, the stop and the
// window gone (with its power thread), then 1.
TEST_F(StartupTest, WinMainAfterAFailedStart) {
  // Fonts fail with -7. QZWinMain reports this with the "Graphics database failed" alert and
  // returns 1, and no window of class PellwynTest titled Pellwyn remains.
  failService([](QZStartServices& s) { s.startFont = []() -> int16_t { return -7; }; });
  WCHAR commandLine[1] = {};
  const size_t before = wince::messageBoxLog().size();
  EXPECT_EQ(QZWinMain(reinterpret_cast<HINSTANCE>(1), nullptr, commandLine, SW_SHOW), 1);
  ASSERT_EQ(wince::messageBoxLog().size(), before + 1);
  EXPECT_EQ(wince::messageBoxLog().back().caption, u"Graphics database failed");
  EXPECT_EQ(QZGetMainWindow(), nullptr);
  EXPECT_EQ(FindWindow(u"PellwynTest", u"Pellwyn"), nullptr);
  // The fonts fail before the factory is ever reached.
  EXPECT_EQ(count("create"), 0);
}

TEST_F(StartupTest, FrameGateFollowsTheInterval) {
  install();
  ASSERT_EQ(start(), 0);
  struct Case {
    int16_t interval;
    int ms;
    int ticks;
  };
  // An interval of 0 or below runs no frames. 2 means 20 ms, giving 5 frames in 100 ms; 10 means
  // 100 ms, giving 3 in 300 ms.
  for (const Case c : {Case{0, 200, 0}, Case{-1, 200, 0}, Case{2, 100, 5}, Case{10, 300, 3}}) {
    SCOPED_TRACE(c.interval);
    QZStartTimer(c.interval);
    wince::runFor(100);  // the gate starts from the last frame
    calls().clear();
    wince::runFor(c.ms);
    EXPECT_EQ(count("tick"), c.ticks);
  }
  // A negative tick draws nothing and is tried again on the next timer event.
  QZStartTimer(10);
  RecordingApplication::tickResult = -11;
  wince::runFor(100);
  calls().clear();
  wince::runFor(30);
  EXPECT_EQ(count("draw"), 0);
  // With 100 ms frames, 30 ms still gives three ticks, because a failed tick is tried again at
  // each timer event.
  EXPECT_EQ(count("tick"), 3);
  RecordingApplication::tickResult = 1;
  quit();
}

// Between frames the frame timer sleeps until the next one is due: an idle
// program wakes once a frame, not every 10 ms.
TEST_F(StartupTest, FrameTimerWakesOncePerFrame) {
  install();
  // Static so that the captureless hook can count into it.
  static int timerMessages;
  QZApplicationHooks hooks = QZGetApplicationHooks();
  hooks.afterMessage = [](UINT message) {
    if (message == WM_TIMER) ++timerMessages;
    return 2;
  };
  QZSetApplicationHooks(hooks);
  ASSERT_EQ(start(), 0);
  QZStartTimer(10);
  wince::runFor(100);
  calls().clear();
  timerMessages = 0;
  wince::runFor(1000);
  // Interval 10 is 100 ms, so 1000 ms give 10 ticks from exactly 10 timer messages.
  EXPECT_EQ(count("tick"), 10);
  EXPECT_EQ(timerMessages, 10);
  quit();
}

// The tick counter wraps (a 32-bit millisecond clock does after 49.7 days):
// frames go on across the wrap.
TEST_F(StartupTest, FramesGoOnAcrossTheClockWrap) {
  // The virtual clock starts 250 ms before the 32-bit wrap.
  wince::useVirtualClock(0xFFFFFFFFull - 250);
  install();
  ASSERT_EQ(start(), 0);
  QZStartTimer(5);
  wince::runFor(100);
  calls().clear();
  wince::runFor(1000);
  // 1000 ms at 50 ms a frame give 20 frames, and at least 19 must run.
  EXPECT_GE(count("tick"), 19);
  quit();
}

// A frame never runs inside a frame, nor inside the application's init: a
// message box there runs a nested message loop with the timer still going.
TEST_F(StartupTest, NoFrameInsideInitOrInsideAFrame) {
  install();
  // Runs 200 ms of timer events inside init; the log must still show no tick.
  RecordingApplication::duringInit = [] {
    QZStartTimer(5);
    wince::runFor(200);
  };
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"first run", "create", "init", "init done"}));
  // Only the first tick nests a 200 ms run. It clears itself, so later ticks return at once.
  RecordingApplication::duringTick = [] {
    RecordingApplication::duringTick = nullptr;
    wince::runFor(200);
  };
  calls().clear();
  wince::runFor(60);
  // The first tick's nested loop saw no frame; frames resume after it.
  ASSERT_GE(calls().size(), 2u);
  EXPECT_EQ(calls()[0], "tick");
  EXPECT_EQ(calls()[1], "draw");
  wince::runFor(100);
  EXPECT_EQ(count("tick"), count("draw"));
  EXPECT_GE(count("tick"), 2);
  quit();
}

// Pen messages become pen events (moves only with a button down, right
// button alone type 16), and the keys a desktop adds (Tab, Shift+Tab, the
// menu key) reach the application as its key codes.
TEST_F(StartupTest, InputMessagesReachTheApplication) {
  install();
  ASSERT_EQ(start(), 0);
  const QZScreenLayout& l = QZGetScreenLayout();
  ASSERT_FALSE(l.scaling);
  // The expected pen text is the client coordinates plus the layout offsets.
  auto pen = [&](int type, int x, int y) {
    return "pen " + std::to_string(type) + " " + std::to_string(x + l.offsetX) + "," + std::to_string(y + l.offsetY);
  };
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool shift;
  };
  const Case cases[] = {
      {WM_MOUSEMOVE, 0, MAKELPARAM(5, 6), false},           {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), false},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(11, 21), false}, {WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(12, 22), false},
      {WM_LBUTTONUP, 0, MAKELPARAM(13, 23), false},          {WM_KEYDOWN, VK_TAB, 1, false},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, -4), false},  // dragged left of and above the window
      {WM_KEYDOWN, VK_TAB, 1, true},                         {WM_KEYDOWN, VK_APPS, 1, false},
      {WM_KEYUP, VK_APPS, 1, false},                         {WM_KEYDOWN, 'A', 1, false},
  };
  calls().clear();
  for (const Case& c : cases) {
    wince::setKeyState(VK_SHIFT, c.shift);
    SendMessage(QZGetMainWindow(), c.message, c.wParam, c.lParam);
  }
  wince::setKeyState(VK_SHIFT, false);
  // The plain move, the VK_APPS release and 'A' produce nothing. Tab gives 9, Shift+Tab gives
  // 40963 and the menu key gives 261. The drag to (-3, -4) keeps its signs.
  EXPECT_EQ(calls(), (std::vector<std::string>{pen(1, 10, 20), pen(2, 11, 21), pen(16, 12, 22), pen(0, 13, 23),
                                               "key 9 0", pen(2, -3, -4), "key 40963 0", "key 261 0"}));
  quit();
}

TEST_F(StartupTest, SuspendAndResumeThroughPowerNotifications) {
  install();
  ASSERT_EQ(start(), 0);
  QZStartTimer(5);
  SetForegroundWindow(QZGetMainWindow());
  wince::dispatchPending();
  // The power thread registers its queue on its own: the suspend reaches it
  // once it has. Its message then arrives whenever that thread runs.
  ASSERT_TRUE(test_wait::waitUntil([] { return wince::simulateSuspend() > 0; }));
  calls().clear();
  const auto pump = [] { wince::dispatchPending(); };
  // dispatchPending runs between polls so the power thread's message reaches the window.
  ASSERT_TRUE(test_wait::waitUntil([this] { return count("active 0") > 0; }, pump));
  ASSERT_EQ(count("active 0"), 1);
  calls().clear();
  wince::runFor(200);
  // No frames run while suspended.
  EXPECT_EQ(count("tick"), 0);
  ASSERT_EQ(wince::simulateResume(), 1);
  ASSERT_TRUE(test_wait::waitUntil([this] { return count("active 1") > 0; }, pump));
  ASSERT_EQ(count("active 1"), 1);
  wince::runFor(200);
  EXPECT_GT(count("tick"), 0);
  quit();
}

// Losing the activation to a window of its own changes nothing; to any other
// it pauses the frames, and the activation resumes them.
TEST_F(StartupTest, ActivationPausesAndResumesFrames) {
  install();
  ASSERT_EQ(start(), 0);
  const HWND main = QZGetMainWindow(), own = plainWindow(main);
  QZStartTimer(5);
  struct Case {
    WPARAM state;
    HWND other;
    const char* call;  // null: none
    bool frames;
  };
  // Losing activation to own, a child of main, calls nothing and frames go on. Losing it to no
  // window sends active 0 and stops the frames. Activating sends active 1 and restarts them.
  for (const Case c : {Case{WA_INACTIVE, own, nullptr, true}, Case{WA_INACTIVE, nullptr, "active 0", false},
                       Case{WA_ACTIVE, nullptr, "active 1", true}}) {
    calls().clear();
    SendMessage(main, WM_ACTIVATE, c.state, reinterpret_cast<LPARAM>(c.other));
    EXPECT_EQ(count("active 0") + count("active 1"), c.call ? 1 : 0) << c.state;
    if (c.call) {
      EXPECT_EQ(count(c.call), 1);
    }
    wince::runFor(200);
    EXPECT_EQ(count("tick") > 0, c.frames) << c.state;
  }
  quit();
}

// A second copy finds the first, brings it forward and refuses to start.
TEST_F(StartupTest, SecondCopyBringsTheFirstForward) {
  install();
  ASSERT_EQ(start(), 0);
  const HWND main = QZGetMainWindow(), other = plainWindow(nullptr);
  SetForegroundWindow(other);
  ASSERT_NE(GetForegroundWindow(), main);
  calls().clear();
  // The second QZInitInstance finds the running window, brings it forward and returns
  // QZ_ERR_ALREADY_RUNNING, with nothing logged.
  EXPECT_EQ(QZInitInstance(reinterpret_cast<HINSTANCE>(1), SW_SHOW), QZ_ERR_ALREADY_RUNNING);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_TRUE(calls().empty());
  DestroyWindow(other);
  quit();
}

// The input panel's coming or going redraws; other setting changes do not.
TEST_F(StartupTest, InputPanelChangeRedraws) {
  install();
  ASSERT_EQ(start(), 0);
  calls().clear();
  // Only the SPI_SETSIPINFO change repaints.
  SendMessage(QZGetMainWindow(), WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  SendMessage(QZGetMainWindow(), WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(calls(), std::vector<std::string>{"repaint"});
  quit();
}

// Focus gain puts the input mode back and reads the display's orientation.
TEST_F(StartupTest, FocusGainRestoresInputModeAndReadsOrientation) {
  install();
  ASSERT_EQ(start(), 0);
  // Setting the mode returns 1 and reaches the shell.
  EXPECT_EQ(QZSetInputMode(3), 1);
  EXPECT_EQ(wince::shellState().inputMode, 3u);
  // Changes the mode without the layer's knowledge, so the focus gain has something to restore.
  ImmEscape(GetKeyboardLayout(0), ImmGetContext(QZGetMainWindow()), IME_ESC_SET_MODE, reinterpret_cast<LPVOID>(1));
  QZSetOrientation(1);
  // The display now reports DMDO_270, which QZGetOrientation gives as 4 after the focus gain.
  wince::setDisplayOrientationForTest(DMDO_270);
  SendMessage(QZGetMainWindow(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(wince::shellState().inputMode, 3u);
  EXPECT_EQ(QZGetOrientation(), 4);
  // Set back so later tests see the default orientation.
  wince::setDisplayOrientationForTest(DMDO_0);
  quit();
}

TEST_F(StartupTest, CloseDuringFramesStopsAfterTheMessage) {
  install();
  ASSERT_EQ(start(), 0);
  // A posted close handled during frames only sets the quit request; the shutdown waits for quit's
  // stop.
  PostMessage(QZGetMainWindow(), WM_CLOSE, 0, 0);
  wince::dispatchPending();
  EXPECT_TRUE(QZIsQuitRequested());
  EXPECT_EQ(count("shutdown"), 0);
  quit();
  EXPECT_EQ(count("shutdown"), 1);
  // The handle went with the window.
  EXPECT_EQ(QZGetMainWindow(), nullptr);
}

TEST_F(StartupTest, BridgeWithoutApplicationGivesDefaults) {
  // With no application, each bridge call returns its default (tick 1, pen 2, suspend 2, destroy
  // 0, repaint 1) and nothing is logged.
  EXPECT_EQ(QZRunApplicationTick(), 1);
  EXPECT_EQ(QZSendPen(1, 0, 0), 2);
  EXPECT_EQ(QZSendSuspendResume(1), 2);
  EXPECT_EQ(QZDestroyApplication(), 0);
  EXPECT_EQ(QZRepaintApplication(), 1);
  EXPECT_TRUE(calls().empty());
}

TEST(Alerts, ParseKindButtonsAndFieldCount) {
  struct Case {
    const char16_t* text;
    bool shown;
    uint32_t flags;
  };
  // A text needs four |-separated fields to be shown. The kind and button words choose the flags,
  // and an unknown kind gets only 0x10000, the bits every shown case shares.
  const Case cases[] = {
      {u"WARNING|T|X|OKCancel", true, 0x10031},
      {u"CONFIRMATION|T|X|YesNo", true, 0x10024},
      {u"ERROR|T|X|Exit", true, 0x10010},
      {u"INFORMATION|T|X|OK", true, 0x10040},
      {u"OTHER|T|X|OK", true, 0x10000},
      {u"ERROR|three fields|Exit", false, 0},
      {u"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    QZAlertText alert{};
    EXPECT_EQ(QZParseAlert(c.text, &alert), c.shown);
    if (c.shown) {
      EXPECT_EQ(alert.flags, c.flags);
    }
  }
}

TEST_F(StartupTest, AlertAnswersAndUnknownErrors) {
  struct Case {
    uint16_t id;
    int answer;
    uint16_t result;
  };
  // OK and Yes answer 0, while Cancel and No answer 1. 4012 has three fields and 999 has no
  // string, so both give 0xFFFF.
  for (const Case c : {Case{9460, IDOK, 0}, Case{9460, IDCANCEL, 1}, Case{9461, IDYES, 0}, Case{9461, IDNO, 1},
                       Case{4007, IDOK, 0}, Case{4012, IDOK, 0xFFFF}, Case{999, IDOK, 0xFFFF}}) {
    answer_ = c.answer;
    EXPECT_EQ(QZAlert(c.id), c.result) << c.id;
  }
  struct ErrorCase {
    int16_t code;
    int result;
    uint16_t alert;
  };
  // Most codes map to an alert (-2 to 4005, -7 to 4009, -17 to 4010) and return 1. -11 and -16
  // show nothing. -3 shows 4006 and returns 2.
  for (const ErrorCase c : {ErrorCase{-2, 1, 4005}, ErrorCase{-7, 1, 4009}, ErrorCase{-9, 1, 4007},
                            ErrorCase{-10, 1, 4008}, ErrorCase{-11, 1, 0}, ErrorCase{-16, 1, 0},
                            ErrorCase{-12, 1, 4011}, ErrorCase{-17, 1, 4010}, ErrorCase{-3, 2, 4006}}) {
    EXPECT_EQ(QZOnError(c.code), c.result) << c.code;
    EXPECT_EQ(QZErrorAlertId(c.code), c.alert) << c.code;
  }
}

// An alert with a dialog resource shows the dialog, centred over the main
// window, and answers as the message box would.
TEST_F(StartupTest, AlertDialogForm) {
  install();
  ASSERT_EQ(start(), 0);
  const size_t boxes = wince::messageBoxLog().size();
  // The dialog form answers as the message box does (OK 0, Cancel 1), and no message box is
  // logged.
  for (const auto& [button, result] : {std::pair{IDOK, 0}, std::pair{IDCANCEL, 1}}) {
    answer_ = button;
    EXPECT_EQ(QZAlert(kDialogAlert), result) << button;
  }
  EXPECT_EQ(wince::messageBoxLog().size(), boxes);
  RECT client{};
  GetClientRect(QZGetMainWindow(), &client);
  POINT origin{0, 0};
  ClientToScreen(QZGetMainWindow(), &origin);
  const int width = dialogRect_.right - dialogRect_.left;
  ASSERT_GT(width, 0);
  // Centred: on each axis, the dialog's offset from the client origin is half of the client size
  // left over.
  EXPECT_EQ(dialogRect_.left - origin.x, (client.right - width) / 2);
  EXPECT_EQ(dialogRect_.top - origin.y, (client.bottom - (dialogRect_.bottom - dialogRect_.top)) / 2);
  quit();
}

TEST(FullScreen, ModeActsOnlyAfterUseAndOffClearsUse) {
  // Resets the global full-screen state so earlier tests do not carry into this one.
  QZResetFullScreenState();
  // Setting the mode alone applies nothing until full screen is in use.
  QZSetFullScreenMode(1);
  EXPECT_EQ(QZIsFullScreenApplied(), 0);
  QZSetFullScreen(1);
  EXPECT_EQ(QZIsFullScreenApplied(), 1);
  // Turning full screen off returns 1 and clears its use, so setting the mode again applies
  // nothing.
  EXPECT_EQ(QZSetFullScreen(0), 1);
  EXPECT_EQ(QZIsFullScreenUsed(), 0);
  QZSetFullScreenMode(1);
  EXPECT_EQ(QZIsFullScreenApplied(), 0);
  // Dialogs nest: full screen leaves with the first and returns with the last.
  QZSetFullScreen(1);
  // Two starts and then two ends take the nesting depth through 1, 2, 1 and 0.
  QZDialogHook(7, 0);
  QZDialogHook(7, 0);
  EXPECT_EQ(QZIsFullScreen(), 0);
  QZDialogHook(7, 2);
  EXPECT_EQ(QZIsFullScreen(), 0);
  QZDialogHook(7, 2);
  EXPECT_EQ(QZIsFullScreen(), 1);
  // An end without a start changes nothing (the count does not wrap).
  EXPECT_EQ(QZDialogHook(7, 2), 7);
  EXPECT_EQ(QZIsFullScreen(), 1);
  QZDialogHook(7, 0);
  EXPECT_EQ(QZIsFullScreen(), 0);
  QZDialogHook(7, 2);
  EXPECT_EQ(QZIsFullScreen(), 1);
  QZResetFullScreenState();
}

TEST(SystemUtilities, LanguageAndRandom) {
  struct Case {
    int primary;
    uint16_t id;
  };
  // Each listed primary gives its own id, and both 20 and 9 give 1033.
  for (const Case c : {Case{7, 1031}, Case{10, 1034}, Case{12, 1036}, Case{16, 1040}, Case{22, 1046}, Case{20, 1033},
                       Case{9, 1033}}) {
    EXPECT_EQ(QZLanguageFromPrimary(c.primary), c.id) << c.primary;
  }
  // QZRandom(n) stays below n, and 0 gives 0.
  EXPECT_EQ(QZRandom(0), 0);
  for (int i = 0; i < 50; ++i) EXPECT_LT(QZRandom(3), 3);
}

TEST(SystemUtilities, OrientationShapeAndTexts) {
  const int before = QZGetDisplayOrientation();
  // Values 5 and 0 both return 2 and leave the orientation as it was.
  EXPECT_EQ(QZSetDisplayOrientation(5), 2);
  EXPECT_EQ(QZSetDisplayOrientation(0), 2);
  EXPECT_EQ(QZGetDisplayOrientation(), before);
  // A square shape gives 5, taller gives 1 and wider gives 2.
  EXPECT_EQ(QZCompareShape(240, 240), 5);
  EXPECT_EQ(QZCompareShape(240, 320), 1);
  EXPECT_EQ(QZCompareShape(320, 240), 2);
  // Space becomes +, while * - . _ are kept and ~ is escaped as %7E. Each other unit is written as
  // its hex code: U+00E9 as %E9, U+20AC as %20AC.
  EXPECT_EQ(QZURLEncode(u"A b*-._~\u00e9\u20ac"), u"A+b*-._%7E%E9%20AC");
  // The value whose bytes read 'QzSo' is shown quoted, while 0x0FFFFFFF and 0 are shown in
  // decimal.
  EXPECT_EQ(QZDeviceIDToText(0x517A536F), u"'QzSo'");
  EXPECT_EQ(QZDeviceIDToText(0x0FFFFFFF), u"268435455");
  EXPECT_EQ(QZDeviceIDToText(0), u"0");
}

TEST(DeviceIdentification, TypeAndSystemCodes) {
  struct Case {
    const char16_t* platform;
    DWORD major, minor, build;
    uint16_t type, osCode;
  };
  // The type comes from the platform name and OS version, and is 0 for a desktop or for version 2.
  // The OS code is 768 for version 2 and for version 3 builds below 11171, 770 at build 11171, and
  // 771 from version 4 on.
  const Case cases[] = {
      {u"Palm PC2", 3, 0, 9000, 768, 768},       {u"PocketPC", 3, 0, 11171, 770, 770},
      {u"SmartPhone", 3, 0, 11170, 1026, 768},   {u"PocketPC", 4, 20, 0, 771, 771},
      {u"SmartPhone", 4, 21, 0, 1027, 771},      {u"PocketPC", 5, 1, 0, 773, 771},
      {u"SmartPhone", 5, 1, 0, 1029, 771},       {u"PocketPC", 5, 2, 0, 774, 771},
      {u"SmartPhone", 5, 2, 0, 1030, 771},       {u"Desktop", 5, 2, 0, 0, 771},
      {u"SmartPhone", 2, 0, 0, 0, 768},
  };
  // The profile is saved here and set back after the cases.
  const wince::DeviceProfile original = wince::deviceProfile();
  for (const Case& c : cases) {
    wince::DeviceProfile profile = original;
    profile.platformType = c.platform;
    profile.osMajor = c.major;
    profile.osMinor = c.minor;
    profile.osBuild = c.build;
    wince::setDeviceProfile(profile);
    EXPECT_EQ(QZGetDeviceType(), c.type) << c.major << "." << c.minor;
    EXPECT_EQ(QZGetOSVersionCode(), c.osCode) << c.major << "." << c.minor;
  }
  wince::setDeviceProfile(original);
}

TEST(SystemUtilities, BatteryLevels) {
  struct Case {
    BYTE flag, percent;
    uint16_t level, shownPercent;
  };
  // Each case sets a battery flag and percent and checks the level and the percent shown; the pair
  // 255, 255 gives level 0 and percent 1.
  for (const Case c : {Case{1, 90, 1, 90}, Case{2, 20, 2, 20}, Case{4, 5, 3, 5}, Case{9, 50, 4, 50}, Case{128, 0, 5, 0},
                       Case{255, 255, 0, 1}}) {
    wince::setBatteryForTest(c.flag, c.percent);
    QZBatteryStatus status{};
    QZGetBatteryStatus(&status);
    EXPECT_EQ(status.level, c.level) << int(c.flag);
    EXPECT_EQ(status.percent, c.shownPercent) << int(c.flag);
  }
  // Back to a full battery for later tests.
  wince::setBatteryForTest(1, 100);
}

}  // namespace
