#include "desktop_x11.h"

#include "desktop_calls.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace wince::detail {

namespace {

constexpr auto kFrameWait = std::chrono::milliseconds(250);

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

X11Window x11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// Up to `count` 32-bit items of a property, as Xlib hands them (longs).
int readCardinals(Display* display, Window window, const char* name, Atom type, long* out, int count) {
  Atom actual = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None || XGetWindowProperty(display, window, atom, 0, count, False, type, &actual, &format, &items, &after,
                                         &data) != Success) {
    return 0;
  }
  int read = 0;
  if (data != nullptr && format == 32) {
    for (; read < count && static_cast<unsigned long>(read) < items; ++read) {
      out[read] = reinterpret_cast<long*>(data)[read];
    }
  }
  if (data != nullptr) XFree(data);
  return read;
}

bool windowManagerRuns(Display* display) {
  long check = 0;
  return readCardinals(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) == 1;
}

constinit std::atomic<bool> lost{false};
// Whether the program has made its window; the handler Xlib had before ours.
constinit std::atomic<bool> windowMade{false};
constinit XErrorHandler earlierHandler = nullptr;

// Xlib's own would say so and end the process; the program ends instead.
int onIoError(Display*) { return 0; }

// A request that fails because a window is no more, once the program has its
// window, loses the window as a lost connection does: the window was
// destroyed from outside, and the first request to fail may be about it or
// about the frame the window manager put around it. Xlib's own handler would
// end the process with its threads running. Any other error goes to the
// handler before ours (where SDL expects an error, its own handler stands
// before ours for that call).
int onError(Display* display, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (windowMade && gone) {
    lost = true;
    return 0;
  }
  return earlierHandler != nullptr ? earlierHandler(display, error) : 0;
}

}  // namespace

WindowFrame askWindowFrame(SDL_Window* window) {
  const X11Window x = x11Of(window);
  if (x.display == nullptr || !windowManagerRuns(x.display)) return {};
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x.window;
  request.xclient.message_type = XInternAtom(x.display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &request);
  XFlush(x.display);
  const auto giveUp = std::chrono::steady_clock::now() + kFrameWait;
  long extents[4] = {};  // left, right, top, bottom
  while (readCardinals(x.display, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, extents, 4) != 4) {
    if (std::chrono::steady_clock::now() >= giveUp) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return {static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
          static_cast<int>(extents[3])};
}

bool eventsReadAhead(SDL_Window* window) {
  const X11Window x = x11Of(window);
  return x.display != nullptr && !lost && XEventsQueued(x.display, QueuedAlready) > 0;
}

int displayDescriptor(SDL_Window* window) {
  const X11Window x = x11Of(window);
  return x.display != nullptr ? ConnectionNumber(x.display) : -1;
}

const std::atomic<bool>& displayLoss() { return lost; }

void watchWindows() { windowMade = true; }

}  // namespace wince::detail

void wince_note_display_loss() { wince::detail::lost = true; }
int wince_display_was_lost() { return wince::detail::lost ? 1 : 0; }

extern "C" Display* XOpenDisplay(_Xconst char* name) {
  using Open = Display* (*)(_Xconst char*);
  static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
  Display* display = open != nullptr ? open(name) : nullptr;
  if (display != nullptr) {
    XSetIOErrorHandler(wince::detail::onIoError);
    static const bool handled = [] {
      wince::detail::earlierHandler = XSetErrorHandler(wince::detail::onError);
      return true;
    }();
    (void)handled;
    XSetIOErrorExitHandler(display, wince_display_lost_exit, nullptr);
  }
  return display;
}
