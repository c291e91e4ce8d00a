// A connection to the X server that is lost in the middle of SDL's calls
// ends them there: SDL's handling of a focus change asks the server for its
// modifier map right after another round trip, and reads through the answer
// that a server gone in between no longer gives. A call elsewhere (the
// presenter's drawing) returns, Xlib's lock as it was.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "desktop_x11.h"
#include "desktop_x11_test_calls.h"

namespace {

// A virtual X server of the test's own, then the program connected to it.
struct OwnServer {
  pid_t pid = -1;
  Display* display = nullptr;
};

OwnServer startServer() {
  OwnServer server;
  int number[2];
  if (pipe(number) != 0) return server;
  server.pid = fork();
  if (server.pid == 0) {
    dup2(number[1], 3);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "64x64x24", nullptr);
    _exit(127);
  }
  close(number[1]);
  std::string name = ":";
  char c = 0;
  while (read(number[0], &c, 1) == 1 && c != '\n') name += c;
  close(number[0]);
  if (name.size() > 1) server.display = XOpenDisplay(name.c_str());
  return server;
}

// In a process of its own (the loss stays for the life of the process):
// exits 0 when the call that met the loss went no further.
[[noreturn]] void loseTheServerUnderACall() {
  const OwnServer server = startServer();
  if (server.display == nullptr) _exit(2);
  XSync(server.display, False);
  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
  const bool past = test_ask_modifier_map(server.display) != 0;
  _exit(!wince::detail::displayLoss().load() ? 3 : past ? 4 : 0);
}

// In a process of its own: exits 0 when a call that met the loss outside
// wince_until_display_lost (as the presenter's drawing does) returned holding
// Xlib's inner lock, which it then gave back once, not twice, and another
// thread's call then returned too (the lock for threads was handed back).
[[noreturn]] void loseTheServerUnderAPlainCall() {
  const OwnServer server = startServer();
  if (server.display == nullptr) _exit(2);
  XSync(server.display, False);
  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
  XSync(server.display, False);
  if (!wince::detail::displayLoss().load()) _exit(3);
  if (test_display_lock_users(server.display) != 0) _exit(4);
  std::thread other([&] { XSync(server.display, False); });
  other.join();
  _exit(test_display_lock_users(server.display) != 0 ? 5 : 0);
}

// In a process of its own: a request about a window that is no more (a
// window destroyed from outside, or its frame) is the display's loss once
// the program has made its window, and the process goes on; before that it
// is an error as any other, which Xlib's own handler ends the process for.
pid_t serverToEnd = -1;
[[noreturn]] void askAboutAWindowThatIsNoMore(bool windowMade) {
  const OwnServer server = startServer();
  if (server.display == nullptr) _exit(2);
  serverToEnd = server.pid;
  std::atexit([] { kill(serverToEnd, SIGKILL); });  // Xlib's handler ends the process through exit()
  if (windowMade) wince::detail::watchWindows();
  const Window root = DefaultRootWindow(server.display);
  const Window gone = XCreateSimpleWindow(server.display, root, 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(server.display, gone);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(server.display, gone, root, 0, 0, &x, &y, &child);
  XSync(server.display, False);
  const bool lost = wince::detail::displayLoss().load();
  kill(server.pid, SIGKILL);
  _exit(lost ? 0 : 3);
}

TEST(DisplayLoss, ARequestAboutAWindowThatIsNoMoreLosesTheDisplayOnceTheWindowIsMade) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(askAboutAWindowThatIsNoMore(true), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(askAboutAWindowThatIsNoMore(false), testing::ExitedWithCode(1), "BadWindow");
}

TEST(DisplayLoss, ACallThatMeetsTheLossGoesNoFurther) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(loseTheServerUnderACall(), testing::ExitedWithCode(0), "");
}

TEST(DisplayLoss, ACallElsewhereReturnsWithXlibsLockAsItWas) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(loseTheServerUnderAPlainCall(), testing::ExitedWithCode(0), "");
}

}  // namespace
