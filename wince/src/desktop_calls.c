#include "desktop_calls.h"

#include <X11/Xlibint.h>
#include <setjmp.h>
#include <stddef.h>

// Where a loss met in wince_until_display_lost returns to on this thread.
static _Thread_local jmp_buf* loss_exit = NULL;

void wince_until_display_lost(void (*call)(void*), void* context) {
  if (wince_display_was_lost()) return;
  jmp_buf here;
  jmp_buf* const outer = loss_exit;
  if (setjmp(here) == 0) {
    loss_exit = &here;
    call(context);
  }
  loss_exit = outer;
}

void wince_display_lost_exit(Display* display, void* unused) {
  (void)unused;
  wince_note_display_loss();
  XUnlockDisplay(display);
  if (loss_exit != NULL) longjmp(*loss_exit, 1);
  LockDisplay(display);
}

static void pump(void* unused) {
  (void)unused;
  SDL_PumpEvents();
}

void wince_pump_events(void) { wince_until_display_lost(pump, NULL); }

// SDL's word on the window is what it last read from the desktop: a program
// busy when the request came (a loaded machine) may not yet have read that
// its window was minimised, and a raise of what SDL takes for a shown window
// does not bring it back. So the events are read first.
static void raise_window(void* window) {
  SDL_PumpEvents();
  SDL_ShowWindow(window);
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

void wince_raise_window(SDL_Window* window) { wince_until_display_lost(raise_window, window); }

static void switch_full_screen(void* window) {
  const int full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void wince_switch_full_screen(SDL_Window* window) { wince_until_display_lost(switch_full_screen, window); }
