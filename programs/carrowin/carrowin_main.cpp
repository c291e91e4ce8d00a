// The three Carrowin builds, from one source: CARROWIN_NAME,
// CARROWIN_DESKTOP_TITLE and CARROWIN_PROFILE tell them apart, the solitaire
// library each links carries its build's switches.
#include "sol_app.h"
#include "wince/runtime.h"
#include "window_icon.h"

const wince::Program wince::kProgram = {
    CARROWIN_NAME,    CARROWIN_DESKTOP_TITLE,
    CARROWIN_PROFILE, SolWinMain,
    SolDumpState,     nullptr,
    nullptr,          nullptr,
    nullptr,          0,
    kWindowIcon,      kWindowIconSize,
    nullptr,
};
