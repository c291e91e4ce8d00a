// What the display-loss tests do in C: the call they give
// wince_until_display_lost (for C alone, desktop_calls.h), and a look at
// Xlib's inner display lock (Xlibint.h).
#include <X11/Xlibint.h>
#include <pthread.h>
#include <stddef.h>

#include "desktop_calls.h"
#include "desktop_x11_test_calls.h"

struct Ask {
  Display* display;
  int past;
};

static void ask_modifier_map(void* context) {
  struct Ask* ask = context;
  XModifierKeymap* map = XGetModifierMapping(ask->display);
  ask->past = 1;
  if (map != NULL) XFreeModifiermap(map);
}

int test_ask_modifier_map(Display* display) {
  struct Ask ask = {display, 0};
  wince_until_display_lost(ask_modifier_map, &ask);
  return ask.past;
}

// Xlib keeps a display's inner lock as a C library mutex, the first thing of
// what it keeps for the display's threads; the C library counts the mutex's
// users, one more each lock, one less each unlock.
int test_display_lock_users(Display* display) {
  if (display->lock == NULL) return -1000;
  pthread_mutex_t* const mutex = *(pthread_mutex_t**)display->lock;
  return (int)mutex->__data.__nusers;
}
