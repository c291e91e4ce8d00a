// The back end: what stands between the runtime and the desktop. One back end
// is active per process (an SDL2 window or headless); the message queue asks
// it for input through wince::EventSource when it has nothing to deliver.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "script.h"
#include "wince/host/window.h"
#include "wince/window.h"

namespace wince::detail {

class Backend : public EventSource {
 public:
  // Writes what the user sees as a PNG file; false with *error on failure.
  virtual bool screenshot(const std::string& path, std::string* error) = 0;
  virtual bool headless() const = 0;
  // Whether a script command failed (the process then ends with an error).
  virtual bool scriptFailed() const { return false; }
  // A program copied a picture to a window outside painting: the display
  // shows it at a refresh of its own after the pictures before it, and the
  // program goes on at once (a display in memory always shows it).
  virtual void showCopy() {}
  // Another start of the program asked for its window: it comes back when
  // minimised, to the front, with the focus.
  virtual void raise() {}
  // Whether the desktop's display went away under the program (it is then
  // closed as a user would close it).
  virtual bool displayLost() const { return false; }
  // Held while code outside the back end reads or changes the desktop window
  // (a test reading its pixels, resizing it): the window's own thread draws
  // into it. A display in memory has nothing to hold.
  virtual std::unique_lock<std::mutex> holdDisplay() { return {}; }
};

// How the desktop window presents itself: its title and its icon (the bytes
// of a PNG picture; null for none).
struct WindowLook {
  const char* title = "";
  const unsigned char* icon = nullptr;
  size_t iconSize = 0;
};

// The back ends the launcher can choose. `script` may be empty (no script).
// The SDL2 one opens its first window at `zoom` (0: the largest whole zoom
// whose window, with its frame, fits the desktop's work area) and returns null
// with *error when no window can be opened (no display answers).
std::unique_ptr<Backend> makeHeadlessBackend(std::vector<ScriptCommand> script);
std::unique_ptr<Backend> makeSdlBackend(const WindowLook& look, int zoom, std::vector<ScriptCommand> script,
                                        std::string* error);

// The desktop's keys and what they stand for on the device, one a line.
void printDesktopKeyMap(FILE* out);

// Makes `backend` the active one and the queue's event source (null: none).
void installBackend(std::unique_ptr<Backend> backend);
Backend* activeBackend();

}  // namespace wince::detail
