// Timer ticks and posted messages through the runtime's queue, with the
// allocations each one costs, beside a mutex-and-deque queue doing the same
// post-and-take work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <new>

#include "wince/clock.h"
#include "wince/host/clock.h"
#include "wince/host/window.h"
#include "wince/window.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of the process, so a benchmark can report how many
// its loop made. The replacements pair malloc with free themselves, which the
// compiler's new/delete matching cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

LRESULT CALLBACK countingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  static long ticks = 0;
  if (msg == WM_TIMER || msg == WM_USER) {
    benchmark::DoNotOptimize(++ticks);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

HWND benchWindow() {
  wince::resetWindowing();
  wince::useVirtualClock(0);
  WNDCLASSW wc{};
  wc.lpfnWndProc = countingProc;
  wc.lpszClassName = u"Bench";
  RegisterClass(&wc);
  return CreateWindowEx(0, u"Bench", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// The 10 ms game tick: the clock moves to the due time and the tick is
// taken and dispatched.
void BM_TimerTick(benchmark::State& state) {
  HWND w = benchWindow();
  SetTimer(w, 1, 10, nullptr);
  wince::runFor(100);  // warm
  const long before = allocations.load();
  for (auto _ : state) wince::runFor(10);
  reportAllocations(state, before);
  wince::resetWindowing();
}
BENCHMARK(BM_TimerTick);

void BM_PostAndDispatch(benchmark::State& state) {
  HWND w = benchWindow();
  MSG m;
  PostMessage(w, WM_USER, 0, 0);
  PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);  // warm
  const long before = allocations.load();
  for (auto _ : state) {
    PostMessage(w, WM_USER, 0, 0);
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    DispatchMessage(&m);
  }
  reportAllocations(state, before);
  wince::resetWindowing();
}
BENCHMARK(BM_PostAndDispatch);

// The peer: the simplest thread-safe queue, posting, taking and dispatching
// the same message to the same procedure.
void BM_DequeQueuePeer(benchmark::State& state) {
  // Every program here runs several threads. Until a process has started
  // one, the C library takes a lock with no atomic instruction: the peer
  // would time a lock that no program of ours gets.
  std::thread([] {}).join();
  std::mutex mutex;
  std::deque<MSG> queue;
  WNDPROC proc = countingProc;
  benchmark::DoNotOptimize(proc);
  const long before = allocations.load();
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      queue.push_back(MSG{nullptr, WM_USER, 0, 0, 0, POINT{}});
    }
    MSG m;
    {
      std::lock_guard<std::mutex> lock(mutex);
      m = queue.front();
      queue.pop_front();
    }
    proc(m.hwnd, m.message, m.wParam, m.lParam);
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_DequeQueuePeer);

}  // namespace
