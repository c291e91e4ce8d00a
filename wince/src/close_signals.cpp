#include "close_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <thread>

#include "wince/host/window.h"
#include "wince/window.h"
#include "window_internal.h"

namespace wince::win {

constinit std::atomic<bool> closeRequested{false};

void runCloseRequest() {
  if (closeRequested.exchange(false)) injectClose();
}

}  // namespace wince::win

namespace wince::detail {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The handler only writes a byte to a pipe (all it may do); the watcher
// thread reads it and asks the GUI thread to close the program.
struct Watcher {
  int signalPipe[2] = {-1, -1};
  int stopPipe[2] = {-1, -1};
  struct sigaction before[std::size(kSignals)] = {};
  std::thread thread;
};

std::unique_ptr<Watcher>& watcher() {
  static std::unique_ptr<Watcher> w;
  return w;
}

constinit std::atomic<int> signalWriteEnd{-1};

void onSignal(int) {
  const int fd = signalWriteEnd.load();
  const char byte = 1;
  if (fd >= 0) (void)!write(fd, &byte, 1);
}

void watch(Watcher* w) {
  for (;;) {
    pollfd fds[2] = {{w->signalPipe[0], POLLIN, 0}, {w->stopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    char bytes[16];
    if (read(w->signalPipe[0], bytes, sizeof bytes) > 0) {
      win::closeRequested = true;
      PostMessage(nullptr, WM_NULL, 0, 0);  // wakes the GUI thread
    }
  }
}

void closePipe(int (&fds)[2]) {
  for (int& fd : fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace

void startClosingOnSignals() {
  if (watcher()) return;
  auto w = std::make_unique<Watcher>();
  if (pipe2(w->signalPipe, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(w->stopPipe, O_CLOEXEC) != 0) {
    closePipe(w->signalPipe);
    closePipe(w->stopPipe);
    return;
  }
  signalWriteEnd = w->signalPipe[1];
  win::closeRequested = false;
  w->thread = std::thread(watch, w.get());
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after the first signal: a second one ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &w->before[i]);
  watcher() = std::move(w);
}

void stopClosingOnSignals() {
  std::unique_ptr<Watcher> w = std::move(watcher());
  if (!w) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &w->before[i], nullptr);
  signalWriteEnd = -1;
  const char byte = 1;
  (void)!write(w->stopPipe[1], &byte, 1);
  w->thread.join();
  closePipe(w->signalPipe);
  closePipe(w->stopPipe);
  win::closeRequested = false;
}

}  // namespace wince::detail
