// The display-loss tests' C part (desktop_x11_test_calls.c).
#pragma once

#include <X11/Xlib.h>

#ifdef __cplusplus
extern "C" {
#endif

// Asks for the modifier map under wince_until_display_lost: whether the call
// went on past the answer.
int test_ask_modifier_map(Display* display);
// How many hold the display's inner lock: 0 when no one does; below 0 once
// it was given back more often than taken.
int test_display_lock_users(Display* display);

#ifdef __cplusplus
}
#endif
