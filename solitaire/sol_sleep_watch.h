// Tells a window when the device goes to sleep: a worker waits on a queue of
// the system's power notifications and posts the window a message for each
// move to the suspended state.
#pragma once

#include "ce_thread.h"
#include "wince/types.h"

class SolSleepWatch : public CeThread {
 public:
  // Registers for the notifications at once, so none is missed before the
  // worker runs; Start runs the worker.
  SolSleepWatch(HWND window, UINT message);
  ~SolSleepWatch() override;

 protected:
  DWORD Run() override;

 private:
  HWND m_window;
  UINT m_message;
  HANDLE m_queue = nullptr;
  HANDLE m_notifications = nullptr;
};
