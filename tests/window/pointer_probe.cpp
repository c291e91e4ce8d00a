// Drives a window on an X server as a hand on a mouse does and watches what
// the window shows, for the window tests and the window's input benchmark
// (bench/run_peers.py window_input), which prints the times. Coordinates are
// the window's.
//
//   pointer_probe settle WINDOW ROWS
//     waits until the window's top ROWS rows have shown the same for 300 ms
//   pointer_probe drag WINDOW ROWS PX PY VX VY TX TY MS RX RY RW RH
//     presses at P, moves through V to T with a motion event every
//     millisecond for MS ms, lets go at T, and waits until the top ROWS rows
//     have shown the same for 500 ms; prints how many milliseconds after the
//     release the rectangle R last changed
//   pointer_probe glide WINDOW ROWS X Y RX RY RW RH
//     taps at X, Y and waits as above; prints how many pictures the rectangle
//     R showed between the one before the tap and the one it came to rest on
//   pointer_probe press WINDOW KEY MS
//     gives the window the keyboard, presses and lets go the X key named KEY
//     (Return, Down...) and prints when (ms after the press) each picture
//     the whole window showed in the next MS ms was seen, one a line
//
// The top rows are where the program draws what the input changes (below
// them a clock may tick). Ends with status 1 and a word on stderr when the
// window is not there or never comes to rest (10 s after the input).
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
#include <string_view>
#include <vector>

namespace {

constexpr int64_t kRestMs = 500;
constexpr int64_t kSettleMs = 300;
constexpr int64_t kGiveUpMs = 10000;
constexpr int64_t kRestLookMs = 20;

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
    // Row by row through the standard library's hash: the loop stays short
    // in the instrumented build, so that looking does not slow the machine.
    const size_t rowBytes = static_cast<size_t>(r.w) * static_cast<size_t>(image->bits_per_pixel) / 8;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < r.h; ++y) {
      const std::string_view row(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line, rowBytes);
      hash = (hash ^ std::hash<std::string_view>{}(row)) * 1099511628211ull;
    }
    XDestroyImage(image);
    return hash;
  }

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + x, originY_ + y, CurrentTime);
    XFlush(display_);
  }
  void key(const char* name) {
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
    if (code == 0) fail(std::string("no key ") + name);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
  }
  void button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
  }

  // The pictures the rectangle `watched` shows from `first` on, each change
  // with the time (µs) the look that saw it ended, until `rest` has shown the
  // same for restMs. The rectangle is looked at every millisecond, the rest
  // (the larger) every kRestLookMs: a picture shown for one refresh is seen,
  // a change is timed as it shows rather than after a look at the whole
  // table, and the probe leaves the processors to the program in between.
  struct Seen {
    int64_t at;
    uint64_t picture;
  };
  std::vector<Seen> watch(const Rect& watched, uint64_t first, const Rect& rest, int64_t restMs) {
    std::vector<Seen> seen{{nowUs(), first}};
    uint64_t resting = look(rest);
    int64_t restingSince = seen.front().at;
    int64_t restLookedAt = restingSince;
    const int64_t giveUp = restingSince + kGiveUpMs * 1000;
    for (;;) {
      sleepUntilUs(nowUs() + 1000);
      const uint64_t picture = look(watched);
      const int64_t at = nowUs();
      if (picture != seen.back().picture) seen.push_back({at, picture});
      if (at - restLookedAt >= kRestLookMs * 1000) {
        restLookedAt = at;
        const uint64_t all = look(rest);
        if (all != resting) {
          resting = all;
          restingSince = at;
        } else if (at - restingSince >= restMs * 1000) {
          return seen;
        }
      }
      if (at > giveUp) fail("the window never came to rest");
    }
  }

  // The pictures the rectangle shows from `first` on for ms milliseconds,
  // each with the time the look that saw it ended, looked at every
  // millisecond.
  std::vector<Seen> watchFor(const Rect& watched, uint64_t first, int64_t ms) {
    std::vector<Seen> seen{{nowUs(), first}};
    const int64_t end = seen.front().at + ms * 1000;
    for (int64_t at = seen.front().at; at < end; at = nowUs()) {
      sleepUntilUs(at + 1000);
      const uint64_t picture = look(watched);
      if (picture != seen.back().picture) seen.push_back({nowUs(), picture});
    }
    return seen;
  }

  int width() { return size().width; }
  XWindowAttributes size() {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window_, &attributes);
    return attributes;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  int originX_ = 0;
  int originY_ = 0;
};

int arg(char** argv, int i) { return std::atoi(argv[i]); }

// The window's top `rows` rows.
Rect top(Probe& probe, int rows) { return {0, 0, probe.width(), rows}; }

int settle(Probe& probe, int rows) {
  const Rect rest = top(probe, rows);
  probe.watch(rest, probe.look(rest), rest, kSettleMs);
  return 0;
}

int drag(Probe& probe, char** argv) {
  const Rect rest = top(probe, arg(argv, 3));
  const int px = arg(argv, 4), py = arg(argv, 5), vx = arg(argv, 6), vy = arg(argv, 7);
  const int tx = arg(argv, 8), ty = arg(argv, 9), ms = arg(argv, 10);
  const Rect r{arg(argv, 11), arg(argv, 12), arg(argv, 13), arg(argv, 14)};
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
  const std::vector<Probe::Seen> seen = probe.watch(r, probe.look(r), rest, kRestMs);
  std::printf("%lld\n", static_cast<long long>(std::max<int64_t>(0, seen.back().at - released) / 1000));
  return 0;
}

int glide(Probe& probe, char** argv) {
  const Rect rest = top(probe, arg(argv, 3));
  const int x = arg(argv, 4), y = arg(argv, 5);
  const Rect r{arg(argv, 6), arg(argv, 7), arg(argv, 8), arg(argv, 9)};
  probe.moveTo(x, y);
  const uint64_t before = probe.look(r);
  probe.button(true);
  probe.button(false);
  const std::vector<Probe::Seen> seen = probe.watch(r, before, rest, kRestMs);
  std::printf("%zu\n", seen.size() >= 2 ? seen.size() - 2 : 0);
  return 0;
}

int press(Probe& probe, char** argv) {
  const XWindowAttributes size = probe.size();
  const Rect whole{0, 0, size.width, size.height};
  const uint64_t before = probe.look(whole);
  const int64_t pressed = nowUs();
  probe.key(argv[3]);
  const std::vector<Probe::Seen> seen = probe.watchFor(whole, before, arg(argv, 4));
  for (size_t i = 1; i < seen.size(); ++i)
    std::printf("%.1f\n", static_cast<double>(seen[i].at - pressed) / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const int wanted = command == "settle" ? 4
                     : command == "drag"  ? 15
                     : command == "glide" ? 10
                     : command == "press" ? 5
                                          : 0;
  if (wanted == 0 || argc != wanted) fail("usage: see the top of tests/window/pointer_probe.cpp");
  Probe probe(argv[2]);
  if (command == "settle") return settle(probe, arg(argv, 3));
  if (command == "press") return press(probe, argv);
  return command == "drag" ? drag(probe, argv) : glide(probe, argv);
}
