/*
 * Watches for the device going to sleep from a worker thread. The constructor opens a read-only
 * message queue and asks the system for power transition notices on it. Run waits on that queue
 * and the thread's stop event, and posts the window its message for each notice with the suspend
 * flag set. The destructor stops the worker before it unregisters and closes the queue.
 */
#include "sol_sleep_watch.h"

#include "wince/window.h"

namespace {

constexpr DWORD kStopTimeoutMs = 1000;

}  // namespace

SolSleepWatch::SolSleepWatch(HWND window, UINT message)
    : CeThread(false, nullptr, kStopTimeoutMs), m_window(window), m_message(message) {
  MSGQUEUEOPTIONS options{};
  options.dwSize = sizeof options;
  options.cbMaxMessage = sizeof(POWER_BROADCAST);
  options.bReadAccess = TRUE;
  m_queue = CreateMsgQueue(nullptr, &options);
  if (m_queue) m_notifications = RequestPowerNotifications(m_queue, PBT_TRANSITION);
}

SolSleepWatch::~SolSleepWatch() {
  Stop(false);
  if (m_notifications) StopPowerNotifications(m_notifications);
  if (m_queue) CloseMsgQueue(m_queue);
}

DWORD SolSleepWatch::Run() {
  if (!m_notifications) return 0;
  const HANDLE waits[2] = {m_queue, GetStopEvent()};
  while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
    POWER_BROADCAST broadcast{};
    DWORD read = 0;
    DWORD flags = 0;
    // At least 8 bytes read guarantees that POWER_BROADCAST's first two DWORDs, Message and Flags,
    // arrived.
    if (ReadMsgQueue(m_queue, &broadcast, sizeof broadcast, &read, 0, &flags) && read >= 8 &&
        (broadcast.Flags & POWER_STATE_SUSPEND) != 0) {
      ::PostMessage(m_window, m_message, 0, 0);
    }
  }
  return 0;
}
