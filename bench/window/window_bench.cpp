// One full-screen update in the desktop window: every pixel of the 240x320
// device screen changes, and the back end shows it in a window at the zoom
// the argument names. SDL's display-less driver unless SDL_VIDEODRIVER names
// another (x11, with DISPLAY, to show it on an X server).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backend.h"
#include "device_screen.h"
#include "wince/host/system.h"
#include "wince/host/window.h"

namespace {

void BM_WindowFullUpdate(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  wince::resetWindowing();
  if (!wince::selectDeviceProfile("pocketpc-qvga")) std::abort();
  wince::detail::resizeDeviceScreen(240, 320);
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
    backend->waitForEvents(0);
  }
  backend.reset();
  wince::resetWindowing();
}
BENCHMARK(BM_WindowFullUpdate)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
