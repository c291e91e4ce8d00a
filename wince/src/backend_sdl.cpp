// The SDL2 back end: one desktop window showing the device screen, scaled to
// fill it (screen_fit.h); desktop keys and the mouse stand in for the
// device's keys and stylus.
#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "backend.h"
#include "desktop_calls.h"
#include "desktop_x11.h"
#include "device_screen.h"
#include "program_ending.h"
#include "screen_fit.h"
#include "script_runner.h"
#include "shell_chrome.h"
#include "window_internal.h"
#include "window_presenter.h"
#include "wince/host/png_io.h"
#include "wince/host/shell.h"
#include "wince/host/text.h"
#include "wince/host/thread.h"
#include "wince/host/window.h"
#include "wince/thread.h"

namespace wince::detail {

namespace {

// The display's refresh rate when the desktop does not tell it.
constexpr int kRefreshHz = 60;

// The desktop's keys for the device's. A row maps the desktop keys first..last
// in order onto the device keys from vk on; --help prints the rows that
// have a text (the rows without one complete the row before).
struct KeyRow {
  SDL_Keycode first;
  SDL_Keycode last;
  UINT vk;
  const char* desktop;
  const char* device;
};

constexpr UINT kVolumeUp = 0x75;
constexpr UINT kVolumeDown = 0x76;
// The power button is the back end's own: it suspends and resumes the device.
constexpr SDL_Keycode kPowerKey = SDLK_F9;
// So is full screen: F11, or Alt+Return, switches it on and off.
constexpr SDL_Keycode kFullScreenKey = SDLK_F11;

constexpr KeyRow kKeyRows[] = {
    {SDLK_LEFT, SDLK_LEFT, VK_LEFT, "arrow keys", "the direction keys"},
    {SDLK_RIGHT, SDLK_RIGHT, VK_RIGHT, nullptr, nullptr},
    {SDLK_UP, SDLK_UP, VK_UP, nullptr, nullptr},
    {SDLK_DOWN, SDLK_DOWN, VK_DOWN, nullptr, nullptr},
    {SDLK_RETURN, SDLK_RETURN, VK_RETURN, "Return, keypad Enter", "action (select)"},
    {SDLK_KP_ENTER, SDLK_KP_ENTER, VK_RETURN, nullptr, nullptr},
    {SDLK_ESCAPE, SDLK_ESCAPE, VK_ESCAPE, "Escape, Backspace", "Back"},
    {SDLK_BACKSPACE, SDLK_BACKSPACE, VK_ESCAPE, nullptr, nullptr},
    {SDLK_F1, SDLK_F2, VK_TSOFT1, "F1, F2", "left and right soft key"},
    {SDLK_TAB, SDLK_TAB, VK_TAB, "Tab, Shift+Tab", "next and previous item (Tab, back-tab)"},
    {SDLK_APPLICATION, SDLK_APPLICATION, VK_APPS, "Menu key, F10", "the menu key"},
    {SDLK_F10, SDLK_F10, VK_APPS, nullptr, nullptr},
    {SDLK_0, SDLK_9, '0', "0-9, keypad 0-9", "phone keys 0-9"},
    {SDLK_KP_1, SDLK_KP_9, '1', nullptr, nullptr},
    {SDLK_KP_0, SDLK_KP_0, '0', nullptr, nullptr},
    {SDLK_a, SDLK_z, 'A', "letters", "letter keys (they also type their character)"},
    {SDLK_F3, SDLK_F3, VK_TTALK, "F3", "Talk"},
    {SDLK_F4, SDLK_F4, VK_TEND, "F4, End", "End, the red key"},
    {SDLK_END, SDLK_END, VK_TEND, nullptr, nullptr},
    {SDLK_F5, SDLK_F8, VK_APP1, "F5-F8", "the four application buttons"},
    {SDLK_PAGEUP, SDLK_PAGEUP, kVolumeUp, "Page Up, Page Down", "volume up, volume down"},
    {SDLK_PAGEDOWN, SDLK_PAGEDOWN, kVolumeDown, nullptr, nullptr},
    {SDLK_SPACE, SDLK_SPACE, VK_SPACE, "Space", "space"},
    {SDLK_LSHIFT, SDLK_LSHIFT, VK_SHIFT, "Shift", "shift"},
    {SDLK_RSHIFT, SDLK_RSHIFT, VK_SHIFT, nullptr, nullptr},
};

// What is not a key of the device, for --help.
constexpr const char* kOtherRows[][2] = {
    {"F9", "power button: suspend, then resume on the next press"},
    {"F11, Alt+Return", "full screen on and off (the window's own, not the device's)"},
    {"other typed text", "the input method's composed text (accented letters, dead keys)"},
    {"left mouse button", "stylus (tap and drag)"},
    {"closing the window", "closes the program"},
};

// Desktop key -> device key; 0 for keys the device does not have.
UINT deviceKey(SDL_Keycode key) {
  for (const KeyRow& row : kKeyRows) {
    if (key >= row.first && key <= row.last) return row.vk + static_cast<UINT>(key - row.first);
  }
  return 0;
}

// Whether the desktop's text for a key press is what the device key types by
// itself: its letter (in either case), digit or space.
bool typesItsOwnText(UINT vk, const std::u16string& text) {
  if (text.size() != 1) return false;
  const char16_t c = text[0];
  if (vk >= 'A' && vk <= 'Z') return c == vk || c == vk - 'A' + 'a';
  return (vk >= '0' && vk <= '9' && c == vk) || (vk == VK_SPACE && c == u' ');
}

}  // namespace

void printDesktopKeyMap(FILE* out) {
  std::fprintf(out, "Keys (in the window the desktop stands in for the device):\n");
  for (const KeyRow& row : kKeyRows) {
    if (row.desktop) std::fprintf(out, "  %-22s %s\n", row.desktop, row.device);
  }
  for (const auto& row : kOtherRows) std::fprintf(out, "  %-22s %s\n", row[0], row[1]);
}

namespace {

// Whether SDL_VIDEODRIVER names the driver SDL chose: SDL falls back to a
// driver without a display only when none answers, and only a test or a
// benchmark asks for one.
bool driverAskedFor(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && driver != nullptr && std::strstr(asked, driver) != nullptr;
}

class SdlBackend : public Backend {
 public:
  SdlBackend(int zoom, std::vector<ScriptCommand> script) : zoom_(zoom) {
    if (!script.empty()) {
      runner_.emplace(std::move(script),
                      ScriptRunner::Hooks{[this](const std::string& path, std::string* error) {
                                            return screenshot(path, error);
                                          },
                                          nullptr});
    }
  }

  ~SdlBackend() override {
    presenter_.reset();
    if (wakeFd_ >= 0) close(wakeFd_);
    // A display that went away would take SDL's own goodbye for another
    // loss of it.
    if (displayLost_) return;
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open(const WindowLook& look, std::string* error) {
    // The screen is drawn in software into the window's own pixels: a GL
    // driver would cost more memory than the whole program for a picture of
    // a few hundred pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The launcher closes the program on SIGTERM and SIGINT itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return failed(error);
    wakeEvent_ = SDL_RegisterEvents(1);
    const char* driver = SDL_GetCurrentVideoDriver();
    displayless_ = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    if (displayless_ && !driverAskedFor(driver)) {
      if (error) *error = "no display: DISPLAY and WAYLAND_DISPLAY name none that answers";
      return false;
    }
    const DeviceScreen& s = deviceScreen();
    window_ = SDL_CreateWindow(look.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, s.width, s.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return failed(error);
    watchWindows();
    place();
    setIcon(look);
    SDL_ShowWindow(window_);
    SDL_DisplayMode mode{};
    const int hz =
        SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : kRefreshHz;
    SDL_StartTextInput();
    if (!SDL_GetWindowSurface(window_)) return failed(error);
    displayFd_ = displayDescriptor(window_);
    if (displayFd_ >= 0) {
      wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
      if (wakeFd_ < 0) return failed(error);
    }
    presenter_.emplace(window_, s.width, s.height, static_cast<uint64_t>((1000 + hz - 1) / hz), &displayLost_,
                       [this] {
                         // A loss it met ends the program's wait too.
                         if (displayLost_ || eventsReadAhead(window_)) wake();
                       });
    return true;
  }

  bool waitForEvents(DWORD timeoutMs) override {
    if (displayLost_) return endWithoutDisplay();
    look();
    // The wait lasts until input comes or the next timer is due.
    const DWORD ms = runner_ ? runner_->step(timeoutMs) : timeoutMs;
    if (ms > 0) {
      wait(ms);
    } else {
      pump();
    }
    takeEvents();
    return true;
  }

  // A program that polls instead of waiting still has its screen shown.
  void pollEvents() override {
    if (displayLost_) {
      endWithoutDisplay();
      return;
    }
    look();
    pump();
    takeEvents();
  }

  void wake() override {
    if (wakeFd_ >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
      return;
    }
    if (displayless_ || displayLost_) {
      std::lock_guard<std::mutex> lock(wakeMutex_);
      woken_ = true;
      wakeCondition_.notify_all();
      return;
    }
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }

  // The window as the user sees it (the screen scaled, with its border),
  // read back from the window's pixels once every picture waiting is shown.
  bool screenshot(const std::string& path, std::string* error) override {
    if (displayLost_) {
      if (error) *error = "the display is gone";
      return false;
    }
    drawChrome();
    presenter_->add(deviceScreen().pixels, win::inputsTaken(), win::handlingInput());
    std::vector<uint8_t> rgb;
    int width = 0;
    int height = 0;
    if (!presenter_->capture(&rgb, &width, &height, error)) return false;
    return writePngRgb(path, rgb.data(), width, height, static_cast<size_t>(width) * 3, error);
  }

  bool headless() const override { return false; }
  bool scriptFailed() const override { return runner_ && runner_->failed(); }
  bool displayLost() const override { return displayLost_; }
  std::unique_lock<std::mutex> holdDisplay() override { return presenter_->holdDisplay(); }

  // The copy is a picture of its own: shown at once when a refresh has
  // passed since the last, else at the refresh after those waiting, by the
  // presenter's thread. The program goes on at once.
  void showCopy() override {
    if (drawingChrome_ || displayLost_) return;
    look();
  }

  // The window comes back when minimised, to the front, and asks for the
  // focus.
  void raise() override {
    if (displayLost_) return;
    const auto display = presenter_->holdDisplay();
    wince_raise_window(window_);
  }

 private:
  // The first window: sized and placed in the display's work area with the
  // frame the window manager gives it.
  void place() {
    const DeviceScreen& s = deviceScreen();
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) {
      const int zoom = std::max(zoom_, 1);
      SDL_SetWindowSize(window_, s.width * zoom, s.height * zoom);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      return;
    }
    const WindowFrame frame = askWindowFrame(window_);
    // SDL learns the frame too, and places the window's inside where asked.
    SDL_PumpEvents();
    const FirstWindow first = firstWindow(s.width, s.height, {usable.x, usable.y, usable.w, usable.h}, frame, zoom_);
    SDL_SetWindowSize(window_, s.width * first.zoom, s.height * first.zoom);
    SDL_SetWindowPosition(window_, first.x, first.y);
  }

  // The program's own picture on the window; a window without one keeps the
  // desktop's.
  void setIcon(const WindowLook& look) {
    RgbImage image;
    if (!look.icon || !readPngMemory(look.icon, look.iconSize, &image)) return;
    std::vector<Uint32> argb(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < argb.size(); ++i) {
      const uint8_t* p = &image.rgb[i * 3];
      const Uint32 alpha = image.alpha.empty() ? 0xFF : image.alpha[i];
      argb[i] = alpha << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  // Blocks until an event comes, wake() is called or ms pass. A driver
  // without a display has no desktop events, and SDL's own wait would poll
  // it every millisecond: the back end then waits on its own. So it does on
  // an X server, where SDL's wait would read the connection while the
  // presenter's thread draws: the wait is for the connection to have
  // something, and only the reading holds the display.
  void wait(DWORD ms) {
    if (displayless_) {
      std::unique_lock<std::mutex> lock(wakeMutex_);
      if (ms == INFINITE) {
        wakeCondition_.wait(lock, [this] { return woken_; });
      } else {
        wakeCondition_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return woken_; });
      }
      woken_ = false;
      return;
    }
    // SDL waits without end for a negative timeout.
    const int timeout = ms == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(ms, INT32_MAX));
    if (displayFd_ < 0) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, timeout) && !displayLost_) handle(event);
      return;
    }
    // Events read already (by the last pump's round trips) are not waited for.
    if (pump() || displayLost_) return;
    pollfd ready[] = {{displayFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    poll(ready, 2, timeout);
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t drained = read(wakeFd_, &wakes, sizeof wakes);
    pump();
  }

  // SDL reads the desktop's events, the display held; whether it has any
  // for the program.
  bool pump() {
    const auto display = presenter_->holdDisplay();
    if (displayLost_) return false;
    wince_pump_events();
    return !displayLost_ && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Handles the desktop's events that SDL has read.
  void takeEvents() {
    SDL_Event event;
    while (!displayLost_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(event);
    }
  }

  // With the display gone the program is closed as a user would close it.
  bool endWithoutDisplay() {
    ending_.step();
    return true;
  }

  static bool failed(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }

  // The window's size in its drawable's pixels (more than its size on a
  // high-density display).
  SDL_Point outputSize() const {
    SDL_Point size{0, 0};
    SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
    return size;
  }

  // Where the screen stands in the window now, in the drawable's pixels.
  ScreenFit fit() const {
    const DeviceScreen& s = deviceScreen();
    const SDL_Point size = outputSize();
    return fitScreen(s.width, s.height, size.x, size.y);
  }

  // The screen as it is now becomes a picture when a window DC reached it
  // since the last look; one made while the program handles input overtakes
  // the pictures of older input still waiting.
  void look() {
    drawChrome();
    const DeviceScreen& s = deviceScreen();
    if (s.touched == lookedAt_) return;
    lookedAt_ = s.touched;
    presenter_->add(s.pixels, win::inputsTaken(), win::handlingInput());
  }

  // The shell's bars, drawn on the screen before a picture is made of it
  // (their drawing is no program's copy).
  void drawChrome() {
    drawingChrome_ = true;
    refreshShellChrome();
    drawingChrome_ = false;
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: key(event.key); break;
      case SDL_TEXTINPUT: text(event.text.text); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          stylus(event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP, event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK) stylus(WM_MOUSEMOVE, event.motion.x, event.motion.y);
        break;
      case SDL_QUIT: injectClose(); break;
      case SDL_WINDOWEVENT: window(event.window); break;
      default: break;
    }
  }

  // Whether the key is the window's own: F11 or Alt+Return switches full
  // screen (the Return's release, too, stays away from the device).
  bool windowKey(const SDL_KeyboardEvent& k) {
    const bool down = k.type == SDL_KEYDOWN;
    const bool altReturn =
        k.keysym.sym == SDLK_RETURN && (down ? (k.keysym.mod & KMOD_ALT) != 0 : fullScreenReturnDown_);
    if (k.keysym.sym != kFullScreenKey && !altReturn) return false;
    if (k.keysym.sym == SDLK_RETURN) fullScreenReturnDown_ = down;
    if (down && !k.repeat) {
      const auto display = presenter_->holdDisplay();
      wince_switch_full_screen(window_);
    }
    return true;
  }

  void key(const SDL_KeyboardEvent& k) {
    if (k.keysym.sym == kPowerKey) {
      if (k.type == SDL_KEYDOWN && !k.repeat) {
        suspended_ = !suspended_;
        if (suspended_) simulateSuspend();
        else simulateResume();
      }
      return;
    }
    if (windowKey(k)) return;
    const UINT vk = deviceKey(k.keysym.sym);
    if (vk == 0) return;
    if (k.type == SDL_KEYUP) {
      if (composedKeys_.erase(k.keysym.sym) == 0) injectKey(vk, false);
      return;
    }
    // The desktop reports the text a press typed right after the press. A
    // key that types its own character stays a key (the program makes the
    // character from it); any other text, such as a dead key's accented
    // letter, is the input method's: the key is its part of the composition.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
      const bool own = typesItsOwnText(vk, utf8ToWide(next.text.text));
      skipText_ = own;
      if (!own) {
        composedKeys_.insert(k.keysym.sym);
        return;
      }
    }
    injectKey(vk, true);
  }

  // Text that no device key typed reaches the program as composed text.
  void text(const char* utf8) {
    if (skipText_) {
      skipText_ = false;
      return;
    }
    injectComposition(utf8ToWide(utf8));
  }

  // The mouse is the stylus where it shows the screen: a press on the border
  // does nothing. A stylus never leaves the screen: a mouse dragged out of
  // it stays on its edge, so the program still sees where the stylus went up.
  void stylus(UINT msg, int x, int y) {
    const DeviceScreen& s = deviceScreen();
    const ScreenFit f = fit();
    // Mouse positions are in the window's units; on a high-density display
    // the drawable has more pixels than those.
    const SDL_Point size = outputSize();
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    if (windowW > 0 && windowH > 0) {
      x = static_cast<int>(static_cast<int64_t>(x) * size.x / windowW);
      y = static_cast<int>(static_cast<int64_t>(y) * size.y / windowH);
    }
    if (msg == WM_LBUTTONDOWN) {
      const std::optional<POINT> at = devicePixelAt(f, s.width, s.height, x, y);
      stylusDown_ = at.has_value();
      if (stylusDown_) injectStylus(msg, at->x, at->y);
      return;
    }
    if (!stylusDown_) return;
    if (msg == WM_LBUTTONUP) stylusDown_ = false;
    const POINT at = nearestDevicePixel(f, s.width, s.height, x, y);
    injectStylus(msg, at.x, at.y);
  }

  void window(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: injectAppActive(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: injectAppActive(false); break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: presenter_->redrawAll(); break;
      default: break;
    }
  }

  int zoom_;
  std::optional<ScriptRunner> runner_;
  SDL_Window* window_ = nullptr;
  Uint32 wakeEvent_ = 0;
  // Shows the screen in the window on a thread of its own.
  std::optional<WindowPresenter> presenter_;
  uint64_t lookedAt_ = 0;  // the screen's count of DC visits at the last look
  bool drawingChrome_ = false;
  bool suspended_ = false;
  bool stylusDown_ = false;
  bool fullScreenReturnDown_ = false;
  // The next text event belongs to the key just pressed, which typed it.
  bool skipText_ = false;
  // Keys whose press went into a composition: their release is not passed.
  std::set<SDL_Keycode> composedKeys_;
  bool displayless_ = false;
  // On an X server: its connection, and what wake() writes to end a wait.
  int displayFd_ = -1;
  int wakeFd_ = -1;
  // Set when the connection to the display is lost.
  const std::atomic<bool>& displayLost_ = displayLoss();
  ProgramEnding ending_{"after its display went away"};
  std::mutex wakeMutex_;
  std::condition_variable wakeCondition_;
  bool woken_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowLook& look, int zoom, std::vector<ScriptCommand> script,
                                        std::string* error) {
  auto backend = std::make_unique<SdlBackend>(zoom, std::move(script));
  if (!backend->open(look, error)) return nullptr;
  return backend;
}

}  // namespace wince::detail
