// One full-screen update in the desktop window: every pixel of the 240x320
// device screen changes and is shown in a window at the zoom the argument
// names. SDL's display-less driver unless SDL_VIDEODRIVER names another (x11,
// with DISPLAY, to show it on an X server). The time is the process's CPU
// time. The same file builds against earlier code (build_earlier.sh), which
// shows each picture through the back end before waitForEvents returns.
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

#if __has_include("window_presenter.h")
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "window_presenter.h"
#define WINDOW_BENCH_PRESENTER 1
#endif

namespace {

void BM_WindowFullUpdate(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  wince::resetWindowing();
  if (!wince::selectDeviceProfile("pocketpc-qvga")) std::abort();
  wince::detail::resizeDeviceScreen(240, 320);
  wince::detail::DeviceScreen& screen = wince::detail::deviceScreen();
  const int zoom = static_cast<int>(state.range(0));
  uint16_t colour = 0x0A64;
#ifdef WINDOW_BENCH_PRESENTER
  // The window's own thread shows each picture handed to it; a second passes
  // between two, so each is due at once, and each is waited for.
  // As the back end's window: drawn in software, no GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width * zoom,
                                        screen.height * zoom, SDL_WINDOW_SHOWN);
  wince::useVirtualClock();
  {
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t shown = 0;
    const std::atomic<bool> lost{false};
    wince::detail::WindowPresenter presenter(window, screen.width, screen.height, 16, &lost, [&] {
      std::lock_guard<std::mutex> lock(mutex);
      ++shown;
      changed.notify_all();
    });
    auto shownAfter = [&](uint64_t count) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return shown > count; });
      return shown;
    };
    uint64_t count = shownAfter(0);  // the first drawing of the window
    for (auto _ : state) {
      colour ^= 0xFFFF;
      std::fill(screen.pixels.begin(), screen.pixels.end(), colour);
      wince::advanceClock(1000);
      presenter.add(screen.pixels, 0, false);
      count = shownAfter(count);
    }
  }
  wince::useRealClock();
  SDL_DestroyWindow(window);
  SDL_Quit();
#else
  std::string error;
  auto backend = wince::detail::makeSdlBackend({"bench"}, zoom, {}, &error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    colour ^= 0xFFFF;
    std::fill(screen.pixels.begin(), screen.pixels.end(), colour);
    ++screen.touched;
    backend->waitForEvents(0);
  }
  backend.reset();
#endif
  wince::resetWindowing();
}
BENCHMARK(BM_WindowFullUpdate)->Arg(2)->Arg(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
