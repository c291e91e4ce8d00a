// One full-screen update in the desktop window: every pixel of the 240x320
// device screen changes, and the back end shows it in a window at the zoom
// the argument names. SDL's display-less driver unless SDL_VIDEODRIVER names
// another (x11, with DISPLAY, to show it on an X server). The time is the
// process's CPU time: the window's own thread draws the picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backend.h"
#include "device_screen.h"
#include "wince/host/clock.h"
#include "wince/host/system.h"
#include "wince/host/window.h"

namespace {

// Longer than any picture takes to be shown: a guard against a hang.
constexpr DWORD kShown = 1000;

void BM_WindowFullUpdate(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  wince::resetWindowing();
  if (!wince::selectDeviceProfile("pocketpc-qvga")) std::abort();
  wince::detail::resizeDeviceScreen(240, 320);
  // A second passes between two pictures, so each is due at once.
  wince::useVirtualClock();
  std::string error;
  auto backend = wince::detail::makeSdlBackend({"bench"}, static_cast<int>(state.range(0)), {}, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  wince::detail::DeviceScreen& screen = wince::detail::deviceScreen();
  uint16_t colour = 0x0A64;
  for (auto _ : state) {
    colour ^= 0xFFFF;
    std::fill(screen.pixels.begin(), screen.pixels.end(), colour);
    ++screen.touched;
    wince::advanceClock(1000);
    backend->waitForEvents(0);
    // The back end wakes the program once the picture is shown.
    backend->waitForEvents(kShown);
  }
  backend.reset();
  wince::resetWindowing();
  wince::useRealClock();
}
BENCHMARK(BM_WindowFullUpdate)->Arg(2)->Arg(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
