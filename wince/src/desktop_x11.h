// What the desktop window needs of an X server that SDL does not ask for:
// the frame the window manager puts round a window before it is shown, and
// a lost connection that ends the program cleanly instead of the process at
// once. On any other video driver these do nothing.
//
// Xlib ends the process on a lost connection unless that connection has an
// exit handler of its own, and SDL opens more than one connection: so this
// file defines XOpenDisplay, which the dynamic linker then finds before
// Xlib's own (for SDL's calls too), and gives each connection the handler
// as it opens.
#pragma once

#include <SDL.h>

#include <atomic>

#include "screen_fit.h"

namespace wince::detail {

// The frame the window manager will put round `window` (not shown yet); none
// when no window manager answers within a quarter of a second.
WindowFrame askWindowFrame(SDL_Window* window);

// Whether Xlib holds desktop events for `window` that it has read already (a
// round trip of another thread, the presenter's, reads them on the way): the
// program's thread, which may be waiting for the connection to have more,
// must then be woken to take them.
bool eventsReadAhead(SDL_Window* window);

// The descriptor of `window`'s connection to its X server, which is readable
// when the server sends something (or goes away); -1 on any other video
// driver.
int displayDescriptor(SDL_Window* window);

// Set when a connection of the process to an X server is lost (the server
// ended, the window was destroyed from outside). Xlib would end the process
// there, its threads still running; instead its calls return at once, and
// the program can be closed as its window's closing closes it. The calls
// that meet the loss on the program's thread end there (desktop_calls.h).
const std::atomic<bool>& displayLoss();

// From now on a request that fails because a window is no more (the
// program's window destroyed from outside, or its frame) is a loss of the
// display as above, where Xlib would end the process.
void watchWindows();

}  // namespace wince::detail
