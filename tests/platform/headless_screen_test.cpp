// The graphics layer inside a real program: the launcher runs it headless,
// it draws its first screen into a window, and the script's screenshot of the
// device screen matches the golden picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden_scene.h"
#include "imgpack_png.h"
#include "qz_font.h"
#include "qz_plane.h"
#include "qz_screen.h"
#include "wince/host/png_io.h"
#include "wince/host/runtime.h"
#include "wince/runtime.h"
#include "wince/shell.h"
#include "wince/window.h"
#include "test_scratch.h"

namespace {

// Window procedure for the program's one window. WM_PAINT only validates the window with
// BeginPaint and EndPaint and then calls QZUpdateScreen, so the screen reaches the window through
// the graphics layer rather than through the paint DC. WM_DESTROY posts the quit message that ends
// the loop in screenWinMain.
LRESULT CALLBACK screenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      QZUpdateScreen(nullptr);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Entry point that wince::runProgram calls. It creates a 240 x 320 popup, sets up and starts the
// graphics layer, draws the first screen, and then pumps messages until the quit message arrives.
int WINAPI screenWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = screenProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"QZGraphicsScreen";
  RegisterClass(&wc);
  HWND window = CreateWindow(u"QZGraphicsScreen", u"Graphics", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             instance, nullptr);
  // A full-screen program: no title bar over its first rows.
  SHFullScreen(window, SHFS_HIDETASKBAR);
  const golden::Resources resources = golden::programResources();
  // Serves the golden scene's resources by type and id. A missing pair returns -5 and leaves out
  // untouched. The lambda holds resources by reference, so the reader is set back to nullptr after
  // the loop, before resources leaves scope.
  QZSetGraphicsResourceReader([&resources](uint32_t type, int id, std::vector<uint8_t>* out) -> int16_t {
    const auto it = resources.find({type, id});
    if (it == resources.end()) return -5;
    *out = it->second;
    return 0;
  });
  QZSetGraphicsConfig(QZGraphicsConfig{32, 1400, 130, 0});
  // Short-circuit order matters here. Graphics start only for a real window, and the screen is
  // drawn only after the mode is set. Any failed step returns 1 without entering the message loop.
  if (!window || QZStartGraphics(window) != 0 || QZSetScreenMode(16, 240, 320) != 0 || !golden::drawProgramScreen()) return 1;
  // Queues a paint of the whole window without erasing it, so the first WM_PAINT calls
  // QZUpdateScreen and the drawn screen appears before the script's screenshot.
  InvalidateRect(window, nullptr, FALSE);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Teardown runs once GetMessage returns 0. Font and graphics are stopped, and the reader that
  // captures the local resources is removed.
  QZStopFont();
  QZStopGraphics();
  QZSetGraphicsResourceReader(nullptr);
  return 0;
}

// The scratch directory is wiped first, so a screen.png from an earlier run cannot pass. The
// script waits and then saves the screenshot there. The Program sets only its names, platform and
// entry point.
TEST(HeadlessProgram, ScreenshotOfTheFirstScreenMatchesItsGoldenPicture) {
  const std::filesystem::path dir = testTmp() / "headless_screen";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "root");
  const std::string shot = (dir / "screen.png").string();
  std::ofstream(dir / "script.txt") << "wait 100\nscreenshot " << shot << "\n";
  const wince::Program program{"qz-graphics-test", "Graphics", "smartphone", screenWinMain, nullptr,
                               nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr};
  std::vector<std::string> args = {"qz-graphics-test", "--headless", "--script", (dir / "script.txt").string(),
                                   "--root", (dir / "root").string()};
  std::vector<char*> argv;
  // argv points into the strings owned by args, so args must outlive runProgram. The trailing
  // nullptr ends the array, and argc counts only the real arguments.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(wince::runProgram(program, static_cast<int>(args.size()), argv.data()), 0);
  imgpack::Image actual, expected;
  std::string error;
  ASSERT_TRUE(imgpack::readPng(shot, &actual, &error)) << error;
  ASSERT_TRUE(imgpack::readPng(std::string(PELLWYN_SOURCE_DIR) + "/tests/platform/golden/program_screen.png", &expected,
                               &error))
      << error;
  // Size is checked on its own so a wrong size is reported as such. The pixel comparison prints
  // the screenshot's path for inspection.
  EXPECT_EQ(actual.width, 240);
  EXPECT_EQ(actual.height, 320);
  EXPECT_TRUE(actual.pixels == expected.pixels) << "screenshot in " << shot;
}

}  // namespace
