// The SDL2 back end's mapping of desktop input to device input, through
// SDL's "dummy" video driver, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../common/wait_until.h"
#include "backend.h"
#include "device_screen.h"
#include "runtime_test_util.h"
#include "screen_fit.h"
#include "wince/host/clock.h"
#include "wince/host/png_io.h"
#include "wince/host/system.h"
#include "wince/host/text.h"
#include "wince/host/window.h"
#include "wince/shell.h"

namespace {

using namespace runtime_test;

std::string name(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN: return "KEYDOWN";
    case WM_KEYUP: return "KEYUP";
    case WM_LBUTTONDOWN: return "DOWN";
    case WM_MOUSEMOVE: return "MOVE";
    case WM_LBUTTONUP: return "UP";
    case WM_CLOSE: return "CLOSE";
    case WM_ACTIVATE: return "ACTIVATE";
    default: return "";
  }
}

LRESULT CALLBACK recordSdlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::string n = name(msg);
  if (msg == WM_IME_COMPOSITION) {
    HIMC context = ImmGetContext(hwnd);
    char16_t text[16] = {};
    ImmGetCompositionString(context, GCS_RESULTSTR, text, sizeof text - sizeof text[0]);
    ImmReleaseContext(hwnd, context);
    seen().push_back("COMPOSED " + wince::wideToUtf8(text));
  } else if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
    seen().push_back(n + " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)));
  } else if (!n.empty()) {
    seen().push_back(n + " " + std::to_string(LOWORD(wParam)));
  }
  return msg == WM_CLOSE ? 0 : DefWindowProc(hwnd, msg, wParam, lParam);
}

class SdlBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    wince::resetWindowing();
    ASSERT_TRUE(wince::selectDeviceProfile("smartphone"));
    wince::detail::resizeDeviceScreen(240, 320);
    std::string error;
    auto backend = wince::detail::makeSdlBackend({"test"}, 2, {}, &error);
    ASSERT_NE(backend, nullptr) << error;
    backend_ = backend.get();
    wince::detail::installBackend(std::move(backend));
    hwnd_ = makeMainWindow(wince::programInstance(), recordSdlProc);
    wince::dispatchPending();
    seen().clear();
  }

  void TearDown() override {
    wince::resetWindowing();
    wince::detail::installBackend(nullptr);
    unsetenv("SDL_VIDEODRIVER");
  }

  // Queues desktop events, lets the back end take them and the program handle them.
  void feed(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    backend_->pollEvents();
    wince::dispatchPending();
  }

  static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }

  // The back end's one window.
  static SDL_Window* window() {
    for (Uint32 id = 1; id < 1000; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
  }

  // The window takes a new size as the desktop gives it one, the display
  // held: the window's own thread draws into it.
  void resize(int width, int height) {
    const auto display = backend_->holdDisplay();
    SDL_SetWindowSize(window(), width, height);
  }

  static SDL_Event typed(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
  }

  static SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  static SDL_Event motion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
  }

  wince::detail::Backend* backend_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(SdlBackend, DesktopKeysBecomeDeviceKeys) {
  struct Case {
    SDL_Keycode sym;
    int vk;  // 0: the device has no such key
  } cases[] = {
      {SDLK_LEFT, VK_LEFT},     {SDLK_DOWN, VK_DOWN},       {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_ESCAPE}, {SDLK_F1, VK_F1},        {SDLK_F2, VK_F2},
      {SDLK_0, '0'},            {SDLK_KP_0, '0'},           {SDLK_KP_7, '7'},         {SDLK_q, 'Q'},
      {SDLK_F4, VK_F4},         {SDLK_F5, VK_APP1},         {SDLK_PAGEUP, 117},       {SDLK_PAGEDOWN, 118},
      {SDLK_TAB, VK_TAB},       {SDLK_APPLICATION, VK_APPS}, {SDLK_F10, VK_APPS},     {SDLK_END, VK_F4},
      {SDLK_z, 'Z'},            {SDLK_9, '9'},              {SDLK_F8, VK_APP4},       {SDLK_F11, 0},
      {SDLK_HOME, 0},
  };
  for (const Case& c : cases) {
    seen().clear();
    feed({key(SDL_KEYDOWN, c.sym), key(SDL_KEYUP, c.sym)});
    std::vector<std::string> want;
    if (c.vk) want = {"KEYDOWN " + std::to_string(c.vk), "KEYUP " + std::to_string(c.vk)};
    EXPECT_EQ(seen(), want) << SDL_GetKeyName(c.sym);
  }
}

// The desktop reports a press, then the text it typed. A key that types its
// own character stays a key; other text is composed text, and the key that
// made it (a dead key's letter, a shifted digit) is not passed.
TEST_F(SdlBackend, TypedTextNoDeviceKeyTypesIsComposedText) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> want;
  } cases[] = {
      {"a letter", {key(SDL_KEYDOWN, SDLK_a), typed("a"), key(SDL_KEYUP, SDLK_a)}, {"KEYDOWN 65", "KEYUP 65"}},
      {"a capital", {key(SDL_KEYDOWN, SDLK_a), typed("A"), key(SDL_KEYUP, SDLK_a)}, {"KEYDOWN 65", "KEYUP 65"}},
      {"a keypad digit", {key(SDL_KEYDOWN, SDLK_KP_5), typed("5"), key(SDL_KEYUP, SDLK_KP_5)},
       {"KEYDOWN 53", "KEYUP 53"}},
      {"space", {key(SDL_KEYDOWN, SDLK_SPACE), typed(" "), key(SDL_KEYUP, SDLK_SPACE)}, {"KEYDOWN 32", "KEYUP 32"}},
      {"an arrow", {key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYUP, SDLK_LEFT)}, {"KEYDOWN 37", "KEYUP 37"}},
      {"a dead key's letter", {key(SDL_KEYDOWN, SDLK_e), typed("é"), key(SDL_KEYUP, SDLK_e)}, {"COMPOSED é"}},
      {"a shifted digit", {key(SDL_KEYDOWN, SDLK_1), typed("!"), key(SDL_KEYUP, SDLK_1)}, {"COMPOSED !"}},
      {"a key the device lacks", {typed("ñ")}, {"COMPOSED ñ"}},
      {"a letter after a composition",
       {key(SDL_KEYDOWN, SDLK_e), typed("ê"), key(SDL_KEYUP, SDLK_e), key(SDL_KEYDOWN, SDLK_e), typed("e"),
        key(SDL_KEYUP, SDLK_e)},
       {"COMPOSED ê", "KEYDOWN 69", "KEYUP 69"}},
  };
  for (const Case& c : cases) {
    seen().clear();
    for (SDL_Event e : c.events) SDL_PushEvent(&e);
    backend_->pollEvents();
    wince::dispatchPending();
    EXPECT_EQ(seen(), c.want) << c.what;
  }
}

TEST_F(SdlBackend, MouseIsTheStylusAtDevicePixels) {
  // Hovering makes nothing (a stylus cannot hover); a drag out of the window
  // stays on the screen's edge.
  feed({motion(50, 50, 0), button(SDL_MOUSEBUTTONDOWN, 21, 41), motion(31, 61, SDL_BUTTON_LMASK)});
  feed({motion(-3, 61, SDL_BUTTON_LMASK)});
  feed({motion(500, 900, SDL_BUTTON_LMASK)});
  feed({button(SDL_MOUSEBUTTONUP, -3, 61)});
  std::vector<std::string> want = {"DOWN 10,20", "MOVE 15,30", "MOVE 0,30", "MOVE 239,319", "UP 0,30"};
  EXPECT_EQ(seen(), want);
}

// Moves the program has not read yet merge into the newest, as a desktop
// merges pointer motion; a press or a release between them keeps them apart.
TEST_F(SdlBackend, MovesNotYetReadMergeIntoTheNewest) {
  feed({button(SDL_MOUSEBUTTONDOWN, 21, 41), motion(31, 61, SDL_BUTTON_LMASK), motion(41, 81, SDL_BUTTON_LMASK),
        motion(51, 101, SDL_BUTTON_LMASK), button(SDL_MOUSEBUTTONUP, 51, 101), button(SDL_MOUSEBUTTONDOWN, 21, 41),
        motion(31, 61, SDL_BUTTON_LMASK), button(SDL_MOUSEBUTTONUP, 31, 61)});
  std::vector<std::string> want = {"DOWN 10,20", "MOVE 25,50", "UP 25,50", "DOWN 10,20", "MOVE 15,30", "UP 15,30"};
  EXPECT_EQ(seen(), want);
}

TEST_F(SdlBackend, ClosingAndFocus) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  feed({lost, gained, quit});
  std::vector<std::string> want = {"ACTIVATE 0", "ACTIVATE 1", "CLOSE 0"};
  EXPECT_EQ(seen(), want);
}

TEST_F(SdlBackend, F9IsThePowerButton) {
  MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 0, sizeof(POWER_BROADCAST), TRUE};
  HANDLE queue = CreateMsgQueue(nullptr, &options);
  HANDLE notifications = RequestPowerNotifications(queue, PBT_TRANSITION);
  auto next = [&] {
    POWER_BROADCAST pb{};
    DWORD read = 0;
    DWORD flags = 0;
    return ReadMsgQueue(queue, &pb, sizeof pb, &read, 0, &flags) ? pb.Flags : 0u;
  };
  feed({key(SDL_KEYDOWN, SDLK_F9), key(SDL_KEYUP, SDLK_F9)});
  EXPECT_EQ(next(), static_cast<DWORD>(POWER_STATE_SUSPEND));
  feed({key(SDL_KEYDOWN, SDLK_F9), key(SDL_KEYUP, SDLK_F9)});
  EXPECT_EQ(next(), static_cast<DWORD>(POWER_STATE_ON));
  EXPECT_EQ(next(), 0u);
  EXPECT_TRUE(seen().empty());  // the program sees no key
  StopPowerNotifications(notifications);
  CloseMsgQueue(queue);
}

TEST_F(SdlBackend, ScreenshotShowsTheZoomedScreen) {
  SHFullScreen(hwnd_, SHFS_HIDETASKBAR);  // no title bar over the first rows
  wince::detail::DeviceScreen& s = wince::detail::deviceScreen();
  std::fill(s.pixels.begin(), s.pixels.end(), 0x001F);  // blue
  s.row(0)[0] = 0xF800;                                 // one red pixel
  std::filesystem::path file = testFolder() / "window.png";
  std::string error;
  ASSERT_TRUE(backend_->screenshot(file.string(), &error)) << error;
  wince::RgbImage image;
  ASSERT_TRUE(wince::readPng(file.string(), &image, &error)) << error;
  ASSERT_EQ(image.width, 480);
  ASSERT_EQ(image.height, 640);
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}}) EXPECT_GT(image.pixel(x, y)[0], 240) << x << "," << y;
  EXPECT_LT(image.pixel(2, 0)[0], 16);
  EXPECT_GT(image.pixel(479, 639)[2], 240);
}

// Every device pixel tells where it is: x + 1 in the low byte (never 0, the
// border's black), y modulo 255 in the high one.
uint16_t positionColour(int x, int y) { return static_cast<uint16_t>((x + 1) | (y % 255) << 8); }

TEST_F(SdlBackend, TheScreenFillsTheWindowAtAnySizeAndTapsFollowTheScaling) {
  SHFullScreen(hwnd_, SHFS_HIDETASKBAR);  // no title bar over the first rows
  wince::detail::DeviceScreen& s = wince::detail::deviceScreen();
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) s.row(y)[x] = positionColour(x, y);
  }
  struct Size {
    int width, height;
  } sizes[] = {
      {480, 640},    // zoom 2, no border
      {1000, 1000},  // zoom 3 with a border all round
      {400, 500},    // scaled by 1.5625
      {1001, 700},   // scaled by 2.1875, an odd border
      {200, 250},    // smaller than the screen
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    resize(size.width, size.height);
    feed({});
    const std::filesystem::path file = testFolder() / "resized.png";
    std::string error;
    ASSERT_TRUE(backend_->screenshot(file.string(), &error)) << error;
    wince::RgbImage image;
    ASSERT_TRUE(wince::readPng(file.string(), &image, &error)) << error;
    ASSERT_EQ(image.width, size.width);
    ASSERT_EQ(image.height, size.height);
    const wince::detail::ScreenFit fit = wince::detail::fitScreen(240, 320, size.width, size.height);
    // What the window shows at a pixel: the device pixel's colour, or none on the border.
    auto shown = [&](int x, int y) {
      const uint8_t* p = image.pixel(x, y);
      return static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
    };
    int mismatches = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const auto at = wince::detail::devicePixelAt(fit, 240, 320, x, y);
        const uint16_t want = at ? positionColour(at->x, at->y) : 0;
        if (shown(x, y) != want && mismatches++ < 5) ADD_FAILURE() << "window pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(mismatches, 0);
    // A tap lands on the device pixel the window shows where it is made; on
    // the border it does nothing.
    for (int y = 1; y < size.height; y += 37) {
      for (int x = 2; x < size.width; x += 41) {
        seen().clear();
        feed({button(SDL_MOUSEBUTTONDOWN, x, y), button(SDL_MOUSEBUTTONUP, x, y)});
        const uint16_t colour = shown(x, y);
        if (colour == 0) {
          EXPECT_TRUE(seen().empty()) << "a tap on the border at " << x << "," << y;
          continue;
        }
        ASSERT_EQ(seen().size(), 2u) << x << "," << y;
        const int deviceX = std::atoi(seen()[0].c_str() + 5);
        const int deviceY = std::atoi(seen()[0].c_str() + seen()[0].find(',') + 1);
        EXPECT_EQ(positionColour(deviceX, deviceY), colour) << "a tap at " << x << "," << y << " reached " << seen()[0];
        EXPECT_EQ(seen()[1], "UP " + seen()[0].substr(5));
      }
    }
  }
}

TEST_F(SdlBackend, ADragThatStartsOnTheBorderIsNoStylus) {
  resize(1000, 1000);  // zoom 3 from 140,20 to 860,980
  feed({});
  feed(
      {button(SDL_MOUSEBUTTONDOWN, 100, 500), motion(500, 500, SDL_BUTTON_LMASK), button(SDL_MOUSEBUTTONUP, 500, 500)});
  EXPECT_TRUE(seen().empty());
  // Begun on the screen, it stays on the screen's edge when it leaves.
  feed({button(SDL_MOUSEBUTTONDOWN, 500, 500), motion(990, 5, SDL_BUTTON_LMASK), button(SDL_MOUSEBUTTONUP, 990, 5)});
  std::vector<std::string> want = {"DOWN 120,160", "MOVE 239,0", "UP 239,0"};
  EXPECT_EQ(seen(), want);
}

TEST_F(SdlBackend, F11AndAltReturnSwitchFullScreen) {
  auto fullScreen = [] { return (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN) != 0; };
  ASSERT_FALSE(fullScreen());
  feed({key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYUP, SDLK_F11)});
  EXPECT_TRUE(fullScreen());
  feed({key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYUP, SDLK_F11)});
  EXPECT_FALSE(fullScreen());
  // Alt let go before Return: the Return's release is the window's too.
  feed({key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), key(SDL_KEYUP, SDLK_RETURN)});
  EXPECT_TRUE(fullScreen());
  feed({key(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT), key(SDL_KEYUP, SDLK_RETURN, KMOD_RALT)});
  EXPECT_FALSE(fullScreen());
  EXPECT_TRUE(seen().empty());  // the program sees none of it
  feed({key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)});
  std::vector<std::string> want = {"KEYDOWN 13", "KEYUP 13"};
  EXPECT_EQ(seen(), want);
}

// A block copied to a window outside painting is a picture of its own, shown
// by the window's own thread: the first at once, each of those that follow a
// refresh after the one before, while the program goes on without waiting
// (here the clock stands still until the test moves it). A copy made while
// painting is shown once the message loop waits.
TEST_F(SdlBackend, CopiesToAWindowAreShownARefreshApartWhileTheProgramGoesOn) {
  SHFullScreen(hwnd_, SHFS_HIDETASKBAR);
  wince::useVirtualClock(1000);
  POINT corner{0, 0};
  ClientToScreen(hwnd_, &corner);
  // The window's pixel at the client's corner (zoom 2, no border).
  auto shown = [&] {
    const auto display = backend_->holdDisplay();
    SDL_Surface* surface = SDL_GetWindowSurface(window());
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + corner.y * 2 * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + corner.x * 2 * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return RGB(r, g, b);
  };
  auto showing = [&](COLORREF colour) { return test_wait::waitUntil([&] { return shown() == colour; }); };
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 16, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  auto copy = [&](HDC window, COLORREF colour) {
    const RECT all{0, 0, 8, 8};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    BitBlt(window, 0, 0, 8, 8, memory, 0, 0, SRCCOPY);
  };
  constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
  constexpr uint64_t kLongerThanARefresh = 100;
  wince::advanceClock(kLongerThanARefresh);
  HDC window = GetDC(hwnd_);
  for (COLORREF colour : {kRed, kGreen, kBlue}) copy(window, colour);
  EXPECT_EQ(wince::clockNowMs(), 1000 + kLongerThanARefresh);
  EXPECT_TRUE(showing(kRed));
  EXPECT_EQ(shown(), kRed);  // green waits for the clock to move on
  wince::advanceClock(kLongerThanARefresh);
  EXPECT_TRUE(showing(kGreen));
  wince::advanceClock(kLongerThanARefresh);
  EXPECT_TRUE(showing(kBlue));
  ReleaseDC(hwnd_, window);
  InvalidateRect(hwnd_, nullptr, FALSE);
  PAINTSTRUCT ps;
  copy(BeginPaint(hwnd_, &ps), RGB(255, 255, 255));
  EndPaint(hwnd_, &ps);
  wince::advanceClock(kLongerThanARefresh);
  backend_->waitForEvents(0);
  EXPECT_TRUE(showing(RGB(255, 255, 255)));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  wince::useRealClock();
}

}  // namespace
