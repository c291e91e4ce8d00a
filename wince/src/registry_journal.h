// The registry's journal: the changes of each commit appended to a file
// beside the registry file, so that a small change to a large registry (a
// move of a long game) writes a few hundred bytes, not the whole file.
//
// The journal starts with a line naming the registry file it follows (its
// size and hash); a journal that follows another file (the registry file was
// written whole since) is stale and means nothing. Then come records, one a
// commit: lines of changes, then "commit <bytes> <hash>" over those lines, so
// that a record cut short by a kill, or damaged, is known and left out with
// everything after it. Names are written as the hex digits of their UTF-16
// units ("-" for none):
//   k <root> <name>/<name>/... <class>   the key (created when missing);
//                                        "-" as the path: the root itself
//   v <name> <type> <size> <offset>:<hex> ...   a value of that key: its new
//                                        size and the bytes that changed
//   x <name>                             a value of that key deleted
//   d <root> <name>/<name>/...           a key deleted with its tree
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "registry_store.h"

namespace wince::detail {

// The first line of a journal that follows a registry file of `fileText`.
std::string journalHeader(std::string_view fileText);
// The record of the changes from `before` to `after`: empty when there are
// none, nothing when it would take more than about `limit` bytes.
std::optional<std::string> journalRecord(const RegistryTree& before, const RegistryTree& after, size_t limit);
// Applies to `tree` (read from the registry file of `fileText`) every whole
// record of `journal` up to the first that is not; the number applied. A
// journal that follows another file applies nothing.
size_t replayJournal(std::string_view journal, std::string_view fileText, RegistryTree& tree);

}  // namespace wince::detail
