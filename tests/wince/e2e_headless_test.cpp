// End to end, headless: a small program paints, takes a key and a tap, asks
// a question in a message box that the script answers, and the script keeps
// its screen as PNG files and its state as text.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime_test_util.h"
#include "wince/host/png_io.h"

namespace {

using namespace runtime_test;

constexpr COLORREF kDemoGrey = RGB(128, 128, 128);
constexpr COLORREF kDemoGreen = RGB(0, 248, 0);
constexpr COLORREF kDemoBlue = RGB(0, 0, 248);
constexpr COLORREF kDemoYellow = RGB(248, 248, 0);
constexpr COLORREF kDemoBlack = RGB(0, 0, 0);

struct Demo {
  WCHAR typed = 0;
  POINT tap{-1, -1};
  int answer = 0;
} g_demo;

void fillDemoRect(HDC hdc, RECT r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK demoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // The square from (20,20) to (60,60) turns green only once the typed character is '5', and
      // the test samples its middle at (40,40).
      fillDemoRect(hdc, {20, 20, 60, 60}, g_demo.typed == u'5' ? kDemoGreen : kDemoGrey);
      // A tap.x of -1 means no tap has come yet; each tap draws a 10-by-10 blue square centred on
      // it, so a tap at (120,200) covers the pixel the test checks there.
      if (g_demo.tap.x >= 0) fillDemoRect(hdc, {g_demo.tap.x - 5, g_demo.tap.y - 5, g_demo.tap.x + 5, g_demo.tap.y + 5}, kDemoBlue);
      // The square stays grey until the box returns. It then turns yellow for IDYES and black for
      // any other nonzero answer, so box.png, taken while the box is still open, shows grey at
      // (200,40).
      fillDemoRect(hdc, {180, 20, 220, 60}, g_demo.answer == IDYES ? kDemoYellow : g_demo.answer ? kDemoBlack : kDemoGrey);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CHAR:
      g_demo.typed = static_cast<WCHAR>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP:
      // The tap is stored and the window invalidated before the box opens, so the repaint behind
      // the box already shows the blue square.
      g_demo.tap = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      InvalidateRect(hwnd, nullptr, TRUE);
      // MessageBox runs its own modal loop until the script's "answer yes" ends it, returning
      // IDYES (6), which the next repaint turns into yellow.
      g_demo.answer = MessageBox(hwnd, u"Keep the tap?", u"Question", MB_YESNO | MB_ICONQUESTION);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_DESTROY:
      // The quit message ends messageLoop, whose result becomes the code that runScript returns
      // and the test expects to be 0.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void dumpDemo(std::string& out) {
  // Only the low byte of the typed character is written, which is enough for '5'.
  out += "typed: " + std::string(1, static_cast<char>(g_demo.typed)) + "\n";
  out += "tap: " + std::to_string(g_demo.tap.x) + "," + std::to_string(g_demo.tap.y) + "\n";
  out += "answer: " + std::to_string(g_demo.answer) + "\n";
}

void expectPixel(const wince::RgbImage& image, int x, int y, COLORREF color) {
  // The pixel's three bytes come in red, green, blue order and are packed with RGB so they compare
  // with a COLORREF.
  const uint8_t* p = image.pixel(x, y);
  EXPECT_EQ(RGB(p[0], p[1], p[2]), color) << "at " << x << "," << y;
}

TEST(E2eHeadless, KeyTapMessageBoxAndScreenshots) {
  std::filesystem::path dir = testFolder();
  // g_demo is global and outlives a single test, so it is reset before the run.
  g_demo = Demo{};
  std::string script =
      "key press 5\n"
      "tap 120 200\n"
      "screenshot " + (dir / "box.png").string() + "\n"
      "answer yes\n"
      "screenshot " + (dir / "final.png").string() + "\n"
      "dump " + (dir / "state.txt").string() + "\n";
  int code = runScript(dir, script, [](HINSTANCE instance) {
    wince::setStateDumpHook(dumpDemo);
    HWND hwnd = makeMainWindow(instance, demoProc);
    UpdateWindow(hwnd);
    return messageLoop();
  });
  EXPECT_EQ(code, 0);

  wince::RgbImage final;
  std::string error;
  ASSERT_TRUE(wince::readPng((dir / "final.png").string(), &final, &error)) << error;
  ASSERT_EQ(final.width, 240);
  ASSERT_EQ(final.height, 320);
  expectPixel(final, 40, 40, kDemoGreen);
  expectPixel(final, 120, 200, kDemoBlue);
  expectPixel(final, 200, 40, kDemoYellow);
  expectPixel(final, 5, 300, RGB(248, 252, 248));  // white in RGB565

  // While the box was up it covered the middle of the screen.
  wince::RgbImage box;
  ASSERT_TRUE(wince::readPng((dir / "box.png").string(), &box, &error)) << error;
  expectPixel(box, 200, 40, kDemoGrey);
  // Compares one full row, 240 pixels of 3 bytes each, through the middle of the screen in both
  // shots.
  EXPECT_NE(std::memcmp(box.pixel(0, 160), final.pixel(0, 160), 240 * 3), 0);

  std::string state = readFile(dir / "state.txt");
  EXPECT_NE(state.find("profile: smartphone\n"), std::string::npos) << state;
  // type=0x24 is MB_YESNO (0x4) combined with MB_ICONQUESTION (0x20), and answer=6 is IDYES.
  EXPECT_NE(state.find("message-box: \"Question\" \"Keep the tap?\" type=0x24 answer=6\n"), std::string::npos)
      << state;
  EXPECT_NE(state.find("[program]\ntyped: 5\ntap: 120,200\nanswer: 6\n"), std::string::npos) << state;
}

}  // namespace
