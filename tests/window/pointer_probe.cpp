// Drives a window on an X server as a hand on a mouse does and watches what
// the window shows, for the window tests. Coordinates are the window's.
//
//   pointer_probe settle WINDOW RX RY RW RH
//     waits until the rectangle has shown the same for 300 ms (20 s at most)
//   pointer_probe drag WINDOW PX PY VX VY TX TY MS RX RY RW RH
//     presses at P, moves through V to T with a motion event every
//     millisecond for MS ms, lets go at T; prints how many milliseconds after
//     the release the rectangle last changed (it then stays as it is for
//     500 ms)
//   pointer_probe glide WINDOW X Y RX RY RW RH
//     taps at X, Y; prints how many pictures the rectangle showed between the
//     one before the tap and the one it comes to rest on
//
// Ends with status 1 and a word on stderr when the window is not there or
// never comes to rest (10 s after the input).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int64_t kRestMs = 500;
constexpr int64_t kSettleMs = 300;
constexpr int64_t kGiveUpMs = 10000;

int64_t nowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void sleepUntilUs(int64_t us) {
  timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "pointer_probe: %s\n", what.c_str());
  std::exit(1);
}

struct Rect {
  int x, y, w, h;
};

class Probe {
 public:
  Probe(const char* windowId) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) fail("no X display");
    window_ = static_cast<Window>(std::strtoul(windowId, nullptr, 0));
    XWindowAttributes attributes;
    if (window_ == 0 || !XGetWindowAttributes(display_, window_, &attributes))
      fail("no window " + std::string(windowId));
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &originX_, &originY_, &child);
  }
  ~Probe() { XCloseDisplay(display_); }

  // What the rectangle shows now, as one number.
  uint64_t look(const Rect& r) {
    XImage* image = XGetImage(display_, window_, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                              AllPlanes, ZPixmap);
    if (image == nullptr) fail("the window cannot be read");
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < r.h; ++y) {
      for (int x = 0; x < r.w; ++x) hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ull;
    }
    XDestroyImage(image);
    return hash;
  }

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + x, originY_ + y, CurrentTime);
    XFlush(display_);
  }
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
  }

  // The pictures the rectangle shows from `first` on until it rests: each
  // change with its time (µs).
  struct Seen {
    int64_t at;
    uint64_t picture;
  };
  std::vector<Seen> watch(const Rect& r, int64_t restMs, uint64_t first) {
    std::vector<Seen> seen{{nowUs(), first}};
    const int64_t giveUp = seen.front().at + kGiveUpMs * 1000;
    for (;;) {
      const uint64_t picture = look(r);
      const int64_t at = nowUs();
      if (picture != seen.back().picture) {
        seen.push_back({at, picture});
      } else if (at - seen.back().at >= restMs * 1000) {
        return seen;
      }
      if (at > giveUp) fail("the window never came to rest");
    }
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  int originX_ = 0;
  int originY_ = 0;
};

int arg(char** argv, int i) { return std::atoi(argv[i]); }

int settle(Probe& probe, const Rect& r) {
  probe.watch(r, kSettleMs, probe.look(r));
  return 0;
}

int drag(Probe& probe, char** argv) {
  const int px = arg(argv, 3), py = arg(argv, 4), vx = arg(argv, 5), vy = arg(argv, 6);
  const int tx = arg(argv, 7), ty = arg(argv, 8), ms = arg(argv, 9);
  const Rect r{arg(argv, 10), arg(argv, 11), arg(argv, 12), arg(argv, 13)};
  probe.moveTo(px, py);
  probe.button(true);
  const int64_t start = nowUs();
  // Out to V in the first half, back to T in the second.
  for (int step = 1; step <= ms; ++step) {
    sleepUntilUs(start + step * 1000);
    const int half = ms / 2;
    const bool out = step <= half;
    const int ax = out ? px : vx, ay = out ? py : vy, bx = out ? vx : tx, by = out ? vy : ty;
    const int k = out ? step : step - half, n = out ? half : ms - half;
    probe.moveTo(ax + (bx - ax) * k / n, ay + (by - ay) * k / n);
  }
  probe.button(false);
  const int64_t released = nowUs();
  const std::vector<Probe::Seen> seen = probe.watch(r, kRestMs, probe.look(r));
  std::printf("%lld\n", static_cast<long long>(std::max<int64_t>(0, seen.back().at - released) / 1000));
  return 0;
}

int glide(Probe& probe, char** argv) {
  const int x = arg(argv, 3), y = arg(argv, 4);
  const Rect r{arg(argv, 5), arg(argv, 6), arg(argv, 7), arg(argv, 8)};
  probe.moveTo(x, y);
  const uint64_t before = probe.look(r);
  probe.button(true);
  probe.button(false);
  const std::vector<Probe::Seen> seen = probe.watch(r, kRestMs, before);
  std::printf("%zu\n", seen.size() >= 2 ? seen.size() - 2 : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const int wanted = command == "settle" ? 7 : command == "drag" ? 14 : command == "glide" ? 9 : 0;
  if (wanted == 0 || argc != wanted) fail("usage: see the top of tests/window/pointer_probe.cpp");
  Probe probe(argv[2]);
  if (command == "settle") return settle(probe, {arg(argv, 3), arg(argv, 4), arg(argv, 5), arg(argv, 6)});
  return command == "drag" ? drag(probe, argv) : glide(probe, argv);
}
