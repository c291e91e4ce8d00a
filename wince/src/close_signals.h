// SIGTERM and SIGINT close the program as closing its window does: the GUI
// thread gets WM_CLOSE for the program's window when it next looks at its
// queue, and the program saves and ends as it always does. A second signal
// ends the process at once, as it would without the program's help.
#pragma once

namespace wince::detail {

// From here on the two signals close the program; a thread waits for them.
void startClosingOnSignals();
// The signals act as before; the thread is ended.
void stopClosingOnSignals();

}  // namespace wince::detail
