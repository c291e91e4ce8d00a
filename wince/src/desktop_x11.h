// What the desktop window needs of an X server that SDL does not ask for:
// the frame the window manager puts round a window before it is shown, and
// a lost connection that ends the program cleanly instead of the process at
// once. On any other video driver these do nothing.
#pragma once

#include <SDL.h>

#include <atomic>

#include "screen_fit.h"

namespace wince::detail {

// The frame the window manager will put round `window` (not shown yet); none
// when no window manager answers within a quarter of a second.
WindowFrame askWindowFrame(SDL_Window* window);

// From now on a lost connection to the X server of `window` (the server
// ended, the window was destroyed from outside) sets `lost` and Xlib's calls
// return at once, where Xlib would end the process with the program's
// threads still running.
void catchDisplayLoss(SDL_Window* window, std::atomic<bool>* lost);

}  // namespace wince::detail
