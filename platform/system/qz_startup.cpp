/*
 * Runs the process from entry to exit. QZWinMain resets the state; QZInitInstance loads the
 * strings, refuses a second instance, registers the class and creates the window, whose WM_CREATE
 * records it, builds the menu bar and starts a power-notification thread. Start levels then open
 * preferences, resources, graphics and sound, fonts and the application, and the message loop
 * dispatches until a quit request stops everything and destroys the window. QZWindowProc routes
 * messages through a system-event hook and then handleMessage. The frame timer runs one
 * application tick per interval, and the power thread posts power changes back as window messages.
 */
#include "qz_startup.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qz_database_folders.h"
#include "qz_display.h"
#include "qz_file_access.h"
#include "qz_font.h"
#include "qz_highscore.h"
#include "qz_lifecycle.h"
#include "qz_music.h"
#include "qz_plane.h"
#include "qz_preferences.h"
#include "qz_resource_manager.h"
#include "qz_screen.h"
#include "qz_sound.h"
#include "qz_system.h"
#include "wince/file.h"
#include "wince/registry.h"
#include "wince/resource.h"
#include "wince/shell.h"
#include "wince/system.h"
#include "wince/text.h"
#include "wince/thread.h"

namespace {

constexpr uint32_t kDefaultCreator = 0x517A5A5A;  // "QzZZ"
// Height taken off the main window when a menu bar already exists right after creation.
constexpr int kMenuBarAllowance = 26;
// The maximum message size of the power queue, and the size of the buffer each message is read
// into.
constexpr size_t kPowerMessageBytes = 44;

struct ProcessState {
  HINSTANCE instance = nullptr;
  HWND main = nullptr;
  HWND menuBar = nullptr;
  int menuBarHeight = 0;
  WCHAR className[128] = {};
  WCHAR title[128] = {};
  WCHAR productKey[512] = {};
  WCHAR installKey[512] = {};
  bool applicationCreated = false;
  // stopping lets QZStopApplication run once, and makes timer messages be ignored from then on.
  bool stopping = false;
  bool quit = false;
  bool screenSuspended = false;
  // The running power thread's stop flag and queue. Each thread has its own,
  // so a thread that starts late never misses the stop of its window.
  std::shared_ptr<QZPowerState> power;
  HANDLE powerThread = nullptr;
  // lastTick is the tick of the last successful frame; inFrame blocks nested frames; inputMode is
  // remembered so focus gain can reapply it.
  uint32_t lastTick = 0;
  bool inFrame = false;
  uint16_t inputMode = 0;
};

ProcessState& ps() {
  static ProcessState s;
  return s;
}

QZApplicationConfig& config() {
  static QZApplicationConfig c{};
  return c;
}

QZSystemPreferences& startupPrefs() { return QZGetSystemPreferences(); }

// The screen plane exists from the application's graphics start until the
// graphics stop; before and after it there is nothing to lay out or paint.
bool screenExists() { return QZGetScreenPlane()->image != nullptr; }

QZStartServices& services() {
  static QZStartServices s = QZDefaultStartServices();
  return s;
}

// Songs are found under the folders of the install key that the program's
// strings name.
void startSongs() { QZSetProgramKey(ps().installKey); }

// The bytes are copied out so the lock is released before returning; a resource that cannot be
// locked gives the no-resource error.
int16_t readGraphicsResource(uint32_t type, int id, std::vector<uint8_t>* out) {
  QZResourceHandle* holder = nullptr;
  const uint8_t* data = QZLockResource(holder, type, static_cast<uint16_t>(id));
  if (!data) return QZ_ERR_NO_RESOURCE;
  out->assign(data, data + holder->size);
  QZUnlockResource(holder);
  return QZ_OK;
}

QZStatus startSettings() {
  // The owner is set before opening, so the preferences are opened under the program's title and
  // creator.
  QZSetPreferencesOwner(ps().title, config().creator);
  if (const QZStatus r = QZOpenPreferences(); r < 0) return r;
  if (const QZStatus r = QZLoadSystemPreferences(); r < 0) return r;
  QZSeedRandom(QZGetTicks());
  return 0;
}

QZStatus startResources() {
  CQZResourceManager& manager = CQZResourceManager::instance();
  // The executable's own resources are added before the databases.
  manager.addSource(std::make_unique<CQZResourceSourceEXE>());
  // Without a database of the game's data the start cannot go on, and says so.
  return manager.addSourceDatabases(config().creator, QZ_TYPE_ARES) < 0 ? QZ_ERR_NO_DATABASE : QZ_OK;
}

QZStatus startGraphicsAndSound() {
  const QZApplicationConfig& c = config();
  // The graphics configuration, resource reader and screen environment are all set before
  // startGraphics, which depends on them.
  QZSetGraphicsConfig(QZGraphicsConfig{c.planeSlots, c.blobMapSize, c.blobSetSlots, c.borderColour});
  QZSetGraphicsResourceReader(readGraphicsResource);
  QZScreenEnvironment environment;
  environment.modeListed = [](int modeId) {
    return CQZResourceManager::instance().hasGraphicsMode(static_cast<uint16_t>(modeId));
  };
  environment.modeChanged = [](int modeId) {
    CQZResourceManager::instance().setModeAndLanguage(static_cast<uint16_t>(modeId), QZGetLanguage());
  };
  QZSetScreenEnvironment(std::move(environment));
  if (const int16_t r = services().startGraphics(ps().main); r < 0) return r;
  // The audio device kind is set before startAudio reads it.
  QZSetAudioDeviceKind(QZIsSmartphone(), QZIsOEMDevice(u"MotoQ", 0) != 0);
  if (const int r = services().startAudio(); r < 0) return static_cast<QZStatus>(r);
  startSongs();
  return 0;
}

QZStatus startApplication() {
  QZSystemPreferences& p = startupPrefs();
  if (!p.firstStartDone) {
    // A failing first-run callback returns before the flag is set, so it runs again on the next
    // start.
    if (const int r = QZCallFirstRun(); r < 0) return static_cast<QZStatus>(r);
    p.firstStartDone = 1;
    QZSetLanguageFromSystem();
    QZSetOrientation(2);
  }
  // Stamping the tick here makes the first frame wait a full interval.
  ps().lastTick = QZGetTicks();
  // Set before creation, so QZStopApplication destroys the application even if creation failed.
  ps().applicationCreated = true;
  return QZCreateApplication();
}

// Frees the samples and closes the audio device (with the song player),
// whether or not the application's audio manager already did.
void stopSound() {
  QZStopAllSounds();
  _UnloadSampleResources();
}

// The frame timer fires in steps of 10 ms; between frames it sleeps until the
// next one is due, so an idle program wakes once a frame rather than a
// hundred times a second. The gate above still decides.
void rearmFrameTimer() {
  const int16_t interval = startupPrefs().tickInterval;
  if (interval <= 0 || !ps().main) return;
  const uint32_t elapsed = QZGetTicks() - ps().lastTick;
  // Example: with interval 5 and 2 steps elapsed the timer waits 3 steps; once the elapsed time
  // reaches the interval it waits 1.
  const uint32_t remaining = elapsed < static_cast<uint32_t>(interval) ? interval - elapsed : 1;
  SetTimer(ps().main, QZ_FRAME_TIMER, remaining * QZ_FRAME_TIMER_MS, nullptr);
}

void restartFrames() {
  if (startupPrefs().tickInterval > 0) SetTimer(ps().main, QZ_FRAME_TIMER, QZ_FRAME_TIMER_MS, nullptr);
}

void onActivate(HWND window, WPARAM wParam, LPARAM lParam) {
  if (window != ps().main) return;
  const WORD state = LOWORD(wParam);
  if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
    if (startupPrefs().tickInterval > 0) {
      SetTimer(ps().main, QZ_FRAME_TIMER, QZ_FRAME_TIMER_MS, nullptr);
      QZSendSuspendResume(1);
    }
    QZEnableSoundOutput(1);
    if (GetForegroundWindow() == ps().main) QZRefreshFullScreen();
    QZRelayoutScreen();
    return;
  }
  const HWND other = reinterpret_cast<HWND>(lParam);
  // Losing activation to a window whose parent is the main window, such as one of its dialogs,
  // keeps frames and sound running.
  if (other && GetParent(other) == ps().main) return;
  if (startupPrefs().tickInterval > 0) {
    QZSendSuspendResume(0);
    KillTimer(ps().main, QZ_FRAME_TIMER);
  }
  QZEnableSoundOutput(0);
}

struct PowerThreadStart {
  HWND main;
  std::shared_ptr<QZPowerState> state;
};

DWORD WINAPI powerThread(LPVOID parameter) {
  // The thread owns the start block and frees it when it returns.
  std::unique_ptr<PowerThreadStart> start(static_cast<PowerThreadStart*>(parameter));
  QZPowerThreadBody(start->main, *start->state);
  return 0;
}

void onCreate(HWND window) {
  WCHAR name[128] = {};
  GetClassName(window, name, 128);
  // Only a window whose class name matches the program's loaded class string becomes the main
  // window.
  if (std::u16string(name) != ps().className) return;
  ps().main = window;
  if (config().menuBarId > 0) {
    QZCreateMenuBar(window, config().menuBarId);
    if (config().menuBarHook) config().menuBarHook(ps().menuBar);
  }
  QZRefreshFullScreenRect();
  if (QZIsSmartphone() && ps().menuBar) {
    // On smartphones the two soft keys and the back key are overridden on the bar with the notify
    // and no-default flags, so they reach the window instead of the shell's default actions.
    for (const WPARAM key : {VK_TSOFT1, VK_TSOFT2, VK_TBACK}) {
      SendMessage(ps().menuBar, SHCMBM_OVERRIDEKEY, key, MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY,
                                                                    SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    }
  }
  ps().power = std::make_shared<QZPowerState>();
  auto* start = new PowerThreadStart{window, ps().power};
  ps().powerThread = CreateThread(nullptr, 0, powerThread, start, 0, nullptr);
  // Without a thread nothing takes ownership of the start block, so it is freed here.
  if (!ps().powerThread) delete start;
  ps().inputMode = 0;
}

// The power thread is woken and waited for: it closes its own queue, and
// nothing of it outlives the window.
void stopPowerThread() {
  // Moving the pointer out empties the slot. The stop flag is set before the queue is signalled,
  // so the thread sees it when its wait returns.
  if (const std::shared_ptr<QZPowerState> power = std::move(ps().power)) {
    power->stop = true;
    if (HANDLE queue = power->queue.load()) SetEvent(queue);
  }
  // exchange clears the handle, so a second call has nothing to wait for.
  if (HANDLE thread = std::exchange(ps().powerThread, nullptr)) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
}

void onDestroy(HWND window) {
  if (window != ps().main) return;
  // The power thread, which posts to this window, is stopped and joined before the window's
  // handles are dropped.
  stopPowerThread();
  if (ps().menuBar) {
    DestroyWindow(ps().menuBar);
    ps().menuBar = nullptr;
  }
  QZEndFullScreen();
  // The handle dies with the window: nothing may reach for it afterwards.
  ps().main = nullptr;
  PostQuitMessage(0);
}

int scaledPen(int coordinate, int offset) {
  const QZScreenLayout& layout = QZGetScreenLayout();
  const int c = coordinate + offset;
  // Example: with scaling on and scale 1024, coordinate 100 and offset 0 give 200; with scaling
  // off or a scale of 0 the offset sum passes unchanged.
  return layout.scaling && layout.scale > 0 ? c * 2048 / layout.scale : c;
}

void sendPen(int type, LPARAM lParam) {
  const QZScreenLayout& layout = QZGetScreenLayout();
  // The 16-bit halves are read as signed, so coordinates left of or above the window stay
  // negative.
  QZSendPen(type, scaledPen(static_cast<int16_t>(LOWORD(lParam)), layout.offsetX),
            scaledPen(static_cast<int16_t>(HIWORD(lParam)), layout.offsetY));
}

// The input panel came or went: the layout follows the visible desktop.
void onInputPanelChange() {
  SIPINFO info{};
  info.cbSize = sizeof info;
  if (SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) {
    QZSetDrawDC(nullptr);
    if (screenExists() && info.rcVisibleDesktop.bottom != QZGetWindowHeight()) QZRelayoutScreen();
  }
  QZRepaintApplication();
}

// Keys the handheld has and a desktop keyboard lacks arrive as desktop keys
// (see the runtime's key map): Tab and Shift+Tab move the focus, the menu
// key opens the menu bar. They reach the application as its own key codes.
bool onDesktopKey(WPARAM key) {
  switch (key) {
    case VK_TAB:
      QZSendKey((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? QZ_KEY_BACK_TAB : QZ_KEY_TAB, 0);
      return true;
    case VK_APPS: QZSendKey(QZ_KEY_MENU, 0); return true;
    default: return false;
  }
}

// The table's reactions; false for the messages that go to DefWindowProc.
bool handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_CREATE: onCreate(window); return true;
    case WM_DESTROY: onDestroy(window); return true;
    case WM_SIZE:
      // The layout is redone only when the new client size differs from the one it was built for.
      if (screenExists() && (LOWORD(lParam) != QZGetWindowWidth() || HIWORD(lParam) != QZGetWindowHeight())) {
        QZRelayoutScreen();
      }
      return true;
    case WM_ACTIVATE: onActivate(window, wParam, lParam); return true;
    case WM_SETFOCUS:
      QZReadDisplayOrientation();
      if (GetForegroundWindow() == ps().main) QZRefreshFullScreen();
      QZRelayoutScreen();
      QZRestoreInputMode();
      return true;
    case WM_KILLFOCUS: QZCloseInputMode(); return true;
    case WM_ENABLE:
      if (wParam) {
        restartFrames();
        QZEnableSoundOutput(1);
      }
      return true;
    case WM_PAINT:
      QZSuspendScreen(0);
      QZPaintWindow(window);
      return true;
    // Closing only records a quit request; the message loop then stops the program and destroys
    // the window.
    case WM_CLOSE: QZSetRequestedState(QZ_STATE_QUIT); return true;
    case WM_SETTINGCHANGE:
      if (wParam != SPI_SETSIPINFO) return false;
      onInputPanelChange();
      return true;
    case WM_KEYDOWN: return onDesktopKey(wParam);
    case WM_CHAR:
    case WM_HOTKEY: QZCallKeyEvent(message, wParam, lParam); return true;
    case WM_COMMAND: return QZCallCommand(wParam, lParam) != 0;
    case WM_TIMER:
      if (ps().screenSuspended || ps().stopping) return true;
      // A negative tick result is left in result and false is returned, so QZWindowProc returns
      // that value instead of calling DefWindowProc.
      if (const int16_t r = QZOnTimer(); r < 0) {
        *result = r;
        return false;
      }
      return true;
    // An open menu suspends drawing; the next WM_PAINT resumes it.
    case WM_INITMENUPOPUP: QZSuspendScreen(1); return true;
    case WM_MOUSEMOVE:
      // Moves count only while a button is down: type 16 when the right button alone is down,
      // otherwise 2. A press sends 1 and a release sends 0.
      if (wParam & (MK_LBUTTON | MK_RBUTTON)) sendPen((wParam & 3) == MK_RBUTTON ? 16 : 2, lParam);
      return true;
    case WM_LBUTTONDOWN: sendPen(1, lParam); return true;
    case WM_LBUTTONUP: sendPen(0, lParam); return true;
    case QZ_WM_POWER:
      // wParam carries the single flag bit posted by the power thread.
      if (wParam == 0) QZOnPowerOff();
      if (wParam == 1) QZOnPowerOn();
      return true;
    default: return false;
  }
}

}  // namespace

void QZPowerThreadBody(HWND main, QZPowerState& state) {
  MSGQUEUEOPTIONS options{};
  options.dwSize = sizeof options;
  options.dwFlags = 0;
  options.dwMaxMessages = 0;
  options.cbMaxMessage = kPowerMessageBytes;
  options.bReadAccess = TRUE;
  HANDLE queue = CreateMsgQueue(nullptr, &options);
  // Only power-transition notifications are requested.
  HANDLE notifications = queue ? RequestPowerNotifications(queue, PBT_TRANSITION) : nullptr;
  // Published before the stop flag is read: either the window's destruction
  // sees the queue and wakes it, or this thread sees the flag.
  state.queue = queue;
  // If the queue or the registration fails, the loop is skipped but the cleanup below still runs.
  if (!queue || !notifications) state.stop = true;
  while (!state.stop) {
    WaitForSingleObject(queue, INFINITE);
    uint8_t buffer[kPowerMessageBytes];
    DWORD read = 0, flags = 0;
    // Failed reads, and reads that come after a stop, are skipped, and the loop test then ends the
    // thread.
    if (!ReadMsgQueue(queue, buffer, sizeof buffer, &read, 0, &flags) || state.stop) continue;
    // At least 8 bytes are needed before the broadcast's flags can be read, and a change is
    // forwarded only while the main window is in the foreground.
    if (read >= 8 && GetForegroundWindow() == main) {
      const POWER_BROADCAST* broadcast = reinterpret_cast<const POWER_BROADCAST*>(buffer);
      // Bit 16 of the flags becomes wParam, which the window handles as power on for 1 and power
      // off for 0.
      PostMessage(main, QZ_WM_POWER, (broadcast->Flags >> 16) & 1, 0);
    }
  }
  if (notifications) StopPowerNotifications(notifications);
  state.queue = nullptr;
  if (queue) CloseMsgQueue(queue);
}

void QZResetProcessState() {
  ProcessState& s = ps();
  s.instance = nullptr;
  s.main = nullptr;
  s.menuBar = nullptr;
  s.menuBarHeight = 0;
  s.className[0] = s.title[0] = s.productKey[0] = s.installKey[0] = 0;
  s.applicationCreated = s.stopping = s.quit = s.screenSuspended = false;
  s.power.reset();
  s.powerThread = nullptr;
  s.lastTick = 0;
  s.inFrame = false;
  s.inputMode = 0;
  // Each reset restores the default configuration and creator, and reinstalls the dialog hook that
  // keeps full screen off while dialogs are open.
  config() = QZApplicationConfig{};
  config().creator = kDefaultCreator;
  config().dialogHook = QZDialogHook;
  QZResetFullScreenState();
}

void QZBeginLaunch(HINSTANCE instance) {
  QZResetProcessState();
  ps().instance = instance;
  // The launch settings fill the configuration after the reset and before any start step reads it.
  QZGetLaunchSettings(&config());
  QZSetHighscoreVersion(config().highScoreVersion, config().highScoreEncoding);
}

namespace {

// A start that a file the storage could not read ended (twice: see
// qz_file_access.h): which file, and why. The file may be whole, so it was
// neither set aside nor written.
void tellReadFailure() {
  const QZReadFailure failure = QZLastReadFailure();
  std::u16string why;
  // The error text's bytes are widened one at a time into UTF-16.
  for (const char* c = std::strerror(failure.error); *c != 0; ++c) why += static_cast<char16_t>(static_cast<unsigned char>(*c));
  const std::u16string text = std::u16string(ps().title) + u" could not read " + failure.path + u" (" + why +
                              u"), so it ends here. Every file is left as it is: start it again once the storage "
                              u"reads.";
  QZShowApplicationMessage(text.c_str());
}

}  // namespace

int WINAPI QZWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
  QZBeginLaunch(instance);
  const QZStatus status = QZInitInstance(instance, showCommand);
  INITCOMMONCONTROLSEX controls{8, 0x2000};
  InitCommonControlsEx(&controls);
  if (status < 0) {
    if (status == QZ_ERR_READ_FAILED) {
      tellReadFailure();
    } else {
      QZOnError(status);
    }
    // The stop runs for a failed start too, and only once, since it sets stopping.
    QZStopApplication();
    // The window of a failed start goes too, and with it the power thread;
    // the process ends with status 1, as a start that failed.
    if (ps().main) DestroyWindow(ps().main);
    return 1;
  }
  HACCEL accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(config().acceleratorId));
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // A message the accelerator table translated is not dispatched a second time.
    if (!accelerators || !TranslateAccelerator(ps().main, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // Checked after every message. DestroyWindow leads to WM_DESTROY, which posts the quit
    // message, so GetMessage then returns 0 and the exit status comes from that message.
    if (QZIsQuitRequested()) {
      QZStopApplication();
      if (ps().main) DestroyWindow(ps().main);
    }
  }
  return static_cast<int>(msg.wParam);
}

QZStatus QZInitInstance(HINSTANCE instance, int showCommand) {
  ProcessState& s = ps();
  s.instance = instance;
  LoadString(instance, config().classStringId, s.className, 128);
  LoadString(instance, config().titleStringId, s.title, 128);
  LoadString(instance, config().productKeyStringId, s.productKey, 512);
  LoadString(instance, config().installKeyStringId, s.installKey, 512);
  // An existing window with the same class and title is brought to the front, and this start ends.
  if (QZFindRunningInstance(s.className, s.title)) return QZ_ERR_ALREADY_RUNNING;
  QZRegisterWindowClass(instance, s.className);
  const bool phone = QZIsSmartphone();
  // Smartphones get a window the size of the whole screen; other devices take the system's default
  // size.
  const int width = phone ? GetSystemMetrics(SM_CXSCREEN) : CW_USEDEFAULT;
  const int height = phone ? GetSystemMetrics(SM_CYSCREEN) : CW_USEDEFAULT;
  HWND window = CreateWindowEx(0, s.className, s.title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                               nullptr, nullptr, instance, nullptr);
  if (!window) return QZ_ERR_GENERAL;
  s.main = window;
  // A menu bar exists here only if WM_CREATE created one during CreateWindowEx.
  if (s.menuBar) {
    RECT r;
    GetWindowRect(window, &r);
    MoveWindow(window, r.left, r.top, r.right, r.bottom - kMenuBarAllowance, FALSE);
  }
  for (int level = 0; level < QZ_START_LEVELS; ++level) {
    // The start stops at the first negative level; level numbers without a case in
    // QZStartApplication do nothing.
    if (const QZStatus r = QZStartApplication(level); r < 0) return r;
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  // The soft-key bar is shown once the window is.
  if (s.menuBar) ShowWindow(s.menuBar, SW_SHOWNORMAL);
  return 0;
}

int QZFindRunningInstance(const WCHAR* className, const WCHAR* title) {
  HWND other = FindWindow(className, title);
  if (!other) return 0;
  SetForegroundWindow(other);
  return 1;
}

ATOM QZRegisterWindowClass(HINSTANCE instance, const WCHAR* className) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = QZWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(config().iconId));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = className;
  return RegisterClass(&wc);
}

QZStatus QZStartApplication(int level) {
  switch (level) {
    case 1: return startSettings();
    case 2: return startResources();
    case 3: return startGraphicsAndSound();
    case 4: return services().startFont();
    case 5: return startApplication();
    case 9:
      if (QZIsFullScreenUsed() && QZGetDeviceType() == 1027) ShowWindow(ps().main, 1);
      return 0;
    default: return 0;
  }
}

void QZStopApplication() {
  ProcessState& s = ps();
  if (s.stopping) return;
  s.stopping = true;
  // The teardown runs in the reverse order of the start levels.
  if (s.applicationCreated) QZDestroyApplication();
  QZStopFont();
  stopSound();
  QZStopGraphics();
  QZSetGraphicsResourceReader(nullptr);
  QZSetScreenEnvironment({});
  CQZResourceManager::instance().reset();
  // The system preferences are saved before the store is closed.
  QZSaveSystemPreferences();
  QZClosePreferences();
}

LRESULT CALLBACK QZWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG record{window, message, wParam, lParam, 0, {}};
  // An event the hook consumes returns 0 before any other handling.
  if (QZSendSystemEvent(record) == 1) return 0;
  if (message == WM_IME_REQUEST) return wParam == 0x1000 && QZIsSmartphone() ? 1 : 0;
  LRESULT result = 0;
  if (!handleMessage(window, message, wParam, lParam, &result)) {
    // A negative result from a failed frame is returned as it is; other unhandled messages go to
    // DefWindowProc.
    return result < 0 ? result : DefWindowProc(window, message, wParam, lParam);
  }
  // The sound update and the after-message callback follow only the messages the table handled.
  QZUpdateSound();
  QZCallAfterMessage(message);
  return 0;
}

QZStatus QZCreateMenuBar(HWND parent, int menuBarId) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = parent;
  info.nToolBarId = static_cast<UINT>(menuBarId);
  info.hInstRes = ps().instance;
  if (!SHCreateMenuBar(&info)) return QZ_ERR_GENERAL;
  // Only the main window's bar is kept: an alert dialog's bar is its own.
  if (parent != ps().main) return 0;
  ps().menuBar = info.hwndMB;
  RECT r{};
  GetWindowRect(info.hwndMB, &r);
  // The recorded height is used when leaving full screen puts the bar back at the bottom of the
  // screen.
  ps().menuBarHeight = r.bottom - r.top;
  return 0;
}

int QZPaintWindow(HWND window) {
  if (window != ps().main) return 0;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The paint DC is handed to the drawing code only for this paint, and is withdrawn before
  // EndPaint releases it.
  QZSetDrawDC(dc);
  if (!ps().screenSuspended && screenExists()) {
    QZRelayoutScreen();
    QZRepaintApplication();
  }
  QZSetDrawDC(nullptr);
  EndPaint(window, &paint);
  return 0;
}

void QZStartTimer(int16_t interval) {
  startupPrefs().tickInterval = interval;
  // The timer starts at a single step; QZOnTimer then holds each frame until interval steps have
  // passed.
  if (ps().main) SetTimer(ps().main, QZ_FRAME_TIMER, QZ_FRAME_TIMER_MS, nullptr);
}

void QZStopTimer() {
  // An interval of -1 disables frames: QZOnTimer, activation and re-enabling then leave the timer
  // alone.
  startupPrefs().tickInterval = -1;
  if (ps().main) KillTimer(ps().main, QZ_FRAME_TIMER);
}

void QZSetIdleInterval(int16_t value) { startupPrefs().idleInterval = value; }
int16_t QZGetFrameInterval() { return startupPrefs().tickInterval; }

int16_t QZOnTimer() {
  const int16_t interval = startupPrefs().tickInterval;
  // A frame never runs inside another (a message box shown by a frame runs
  // its own message loop, whose timer messages come back here).
  if (interval <= 0 || ps().inFrame) return 0;
  const uint32_t now = QZGetTicks();
  // Elapsed time, not a sum, so the wrap of the tick counter stops nothing.
  if (now - ps().lastTick < static_cast<uint32_t>(interval)) {
    rearmFrameTimer();
    return 0;
  }
  ps().inFrame = true;
  const int16_t result = QZRunApplicationTick();
  ps().inFrame = false;
  // A failed frame keeps the last frame's time: the next step tries again.
  if (result >= 0) ps().lastTick = now;
  rearmFrameTimer();
  return result < 0 ? result : 0;
}

void QZCloseMainWindow() {
  if (ps().main) SendMessage(ps().main, WM_CLOSE, 0, 0);
}

HWND QZGetMainWindow() { return ps().main; }
HINSTANCE QZGetInstance() { return ps().instance; }
HWND QZGetMenuBarWindow() { return ps().menuBar; }
int QZGetMenuBarHeight() { return ps().menuBarHeight; }
QZApplicationConfig& QZGetApplicationConfig() { return config(); }
uint32_t QZGetCreatorID() { return config().creator; }

void QZOnPowerOff() {
  // Power changes act on smartphones only; on other devices activation messages drive suspend and
  // resume.
  if (!QZIsSmartphone()) return;
  QZSendSuspendResume(0);
  KillTimer(ps().main, QZ_FRAME_TIMER);
  QZEnableSoundOutput(0);
}

void QZOnPowerOn() {
  if (!QZIsSmartphone()) return;
  SetTimer(ps().main, QZ_FRAME_TIMER, QZ_FRAME_TIMER_MS, nullptr);
  QZSendSuspendResume(1);
  QZEnableSoundOutput(1);
  if (GetForegroundWindow() == ps().main) QZRefreshFullScreen();
  QZRelayoutScreen();
}

int QZSetInputMode(uint16_t mode) {
  // The mode is stored even when it is not applied, so a later focus gain can reapply it; 2 means
  // nothing was applied.
  ps().inputMode = mode;
  if (!QZIsSmartphone() || !ps().main) return 2;
  HIMC context = ImmGetContext(ps().main);
  ImmEscape(GetKeyboardLayout(0), context, IME_ESC_SET_MODE, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(mode)));
  ImmReleaseContext(ps().main, context);
  return 1;
}

int QZRestoreInputMode() { return QZSetInputMode(ps().inputMode); }

int QZCloseInputMode() {
  if (!QZIsSmartphone() || !ps().main) return 2;
  ImmReleaseContext(ps().main, ImmGetContext(ps().main));
  return 1;
}

QZStartServices QZDefaultStartServices() { return QZStartServices{QZStartGraphics, QZStartAudio, QZStartFont}; }
void QZSetStartServices(const QZStartServices& replacement) { services() = replacement; }

void QZSuspendScreen(int flag) { ps().screenSuspended = flag != 0; }
int QZIsScreenSuspended() { return ps().screenSuspended ? 1 : 0; }
int QZIsApplicationStopping() { return ps().stopping ? 1 : 0; }

void QZSetRequestedState(int32_t state) {
  // A quit request is kept in the process state; any other requested state goes to the system
  // preferences.
  if (state == QZ_STATE_QUIT) ps().quit = true;
  else startupPrefs().requestedState = state;
}

int QZIsQuitRequested() { return ps().quit || startupPrefs().requestedState == QZ_STATE_QUIT; }
void QZResetFirstStart() { startupPrefs().firstStartDone = 0; }

void QZRelayoutScreen() {
  if (screenExists()) QZLayoutScreen(0);
}
