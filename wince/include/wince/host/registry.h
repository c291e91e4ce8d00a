// The registry file, for the launcher and the tests (programs use
// wince/registry.h).
#pragma once

#include <filesystem>
#include <string>

#include "wince/registry.h"

namespace wince {

// The registry file of the current device root, and the journal beside it.
std::filesystem::path registryFilePath();
std::filesystem::path registryJournalPath();
// Drops the loaded registry (open keys become invalid) so the next call
// reads the file again; used when the device root changes and by tests.
void reloadRegistry();
// Reads the registry now when that has not happened yet; false, with
// `error` naming the file and the reason, when the registry file or its
// journal could not be read (twice: a failing read is no damage): then
// every file stays as it is, no change is saved, and the launcher ends the
// start.
bool loadRegistry(std::string* error);
// Writes the registry file whole when changes wait in its journal beside it
// (see registry.cpp), so that the file alone holds everything; the launcher
// does this when the program ends.
void compactRegistry();

}  // namespace wince
