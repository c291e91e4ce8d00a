// How a program meets the runtime: each executable defines its descriptor
// (wince::kProgram) and links the library's main(), which reads the command
// line, prepares the emulated device and calls the program's WinMain.
//
// Command line (see --help):
//   --headless        no window: the device screen in memory, a virtual clock
//   --script FILE     drive the program from a script (see README.md)
//   --zoom N          the first window's pixels per device pixel (default:
//                     the largest whose window fits the desktop's work area)
//   --root DIR        device root folder (also $WINCE_ROOT)
//   --profile NAME    device profile (default: the program's own)
//   --help
#pragma once

#include <cstddef>
#include <string>

#include "wince/file.h"
#include "wince/types.h"

namespace wince {

// The program's state as plain text, one fact a line, appended to out.
using StateDumpHook = void (*)(std::string& out);

struct Program {
  const char* name;            // executable name: device root folder, messages
  const char* title;           // desktop window title: the program's name
  const char* profile;         // device profile name
  int (*winMain)(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
  StateDumpHook dumpState;     // may be null; WinMain may set another later

  // First-start install (what an installer would have done); installDir
  // null means nothing to install.
  // Host folder with the data the build made, relative to the executable's
  // folder (or absolute). An installed program's data, in share/<name>
  // beside its bin folder, comes first when it is there.
  const char* dataFolder;
  const WCHAR* installDir;     // device folder it goes to
  const WCHAR* registryKey;    // HKEY_LOCAL_MACHINE key for the values
  const InstallValue* installValues;
  size_t installValueCount;
  // The desktop window's icon: the bytes of a PNG picture (null: none).
  const unsigned char* windowIcon;
  size_t windowIconSize;

  // Installed files that fail it are put back from the build's data like
  // missing ones; one that cannot be stops the start. May be null.
  InstalledFileCheck installedFileReads;
};

// Defined by each executable.
extern const Program kProgram;

// The instance handle WinMain receives.
HINSTANCE programInstance();

void setStateDumpHook(StateDumpHook hook);

}  // namespace wince
