// SDL's calls on the program's thread that talk to an X server, each ended
// at once when the connection is lost on the way: SDL and Xlib would go on
// with what a server that went away between two round trips no longer
// answers (SDL's handling of the keyboard focus reads through the missing
// answer), and crash. Xlib's exit handler for the lost connection leaves the
// call through longjmp, past every frame between it and the call: these are
// C, whose frames hold nothing that a longjmp would skip. C++ code has no
// way to hand a call of its own to wince_until_display_lost: that is
// declared for C alone, so such a call fails to compile (a C++ frame left
// through longjmp would skip its destructors).
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#ifdef __cplusplus
extern "C" {
#endif

// SDL reads the desktop's events.
void wince_pump_events(void);
// The window comes back when minimised, to the front, and asks for the focus.
void wince_raise_window(SDL_Window* window);
// Full screen when the window is not, else back to its size.
void wince_switch_full_screen(SDL_Window* window);

// Xlib's exit handler for a lost connection (desktop_x11 gives it to every
// connection as it opens). Xlib calls it holding the display's lock for
// threads, which it keeps for the exit it expects, and without the inner
// lock of the call that met the loss, which that call still means to give
// back itself. The lock for threads is handed back, so that another thread
// of the program that talks to the display goes on (its calls now return at
// once) instead of waiting for ever; a call above is then ended, and any
// other call returns holding its inner lock again, as Xlib's code after it
// expects.
void wince_display_lost_exit(Display* display, void* unused);

// Kept by desktop_x11 (C++): the loss is noted, whether it was.
void wince_note_display_loss(void);
int wince_display_was_lost(void);

#ifndef __cplusplus
// Runs `call`, which talks to the display; a connection lost on the way ends
// it at once. Nothing is called once the connection is lost.
void wince_until_display_lost(void (*call)(void*), void* context);
#endif

#ifdef __cplusplus
}
#endif
