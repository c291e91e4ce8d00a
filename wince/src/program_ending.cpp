/*
 * Each call runs one phase, and phase 0 repeats while message boxes stay open.
 */
#include "program_ending.h"

#include <cstdio>
#include <cstdlib>

#include "messagebox.h"
#include "wince/host/window.h"
#include "wince/window.h"

namespace wince::detail {

void ProgramEnding::step() {
  switch (phase_++) {
    case 0:
      if (messageBoxOpen()) {
        dismissMessageBox();
        // This stays in phase 0, so a second open box is dismissed on the next step.
        --phase_;
      }
      return;
    case 1: injectClose(); return;
    case 2: PostQuitMessage(0); return;
    default: std::fprintf(stderr, "the program did not end %s\n", why_); std::exit(3);
  }
}

}  // namespace wince::detail
