// The registry file, for the launcher and the tests (programs use
// wince/registry.h).
#pragma once

#include <filesystem>

#include "wince/registry.h"

namespace wince {

// The registry file of the current device root, and the journal beside it.
std::filesystem::path registryFilePath();
std::filesystem::path registryJournalPath();
// Drops the loaded registry (open keys become invalid) so the next call
// reads the file again; used when the device root changes and by tests.
void reloadRegistry();
// Writes the registry file whole when changes wait in its journal beside it
// (see registry.cpp), so that the file alone holds everything; the launcher
// does this when the program ends.
void compactRegistry();

}  // namespace wince
