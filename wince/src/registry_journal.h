// The registry's journal: the changes of each commit appended to a file
// beside the registry file, so that a small change to a large registry (a
// move of a long game) writes a few hundred bytes, not the whole file.
//
// The journal starts with a line naming the registry file it follows (its
// size and hash); a journal that follows another file (the registry file was
// written whole since) is stale and means nothing. Then come records, one a
// commit: lines of changes, then "commit <bytes> <hash> <number>" (the
// hash over those lines and the number, the records numbered from 1), so
// that a record cut short by a kill, damaged or missing is known and left
// out with everything after it. Names are written as the hex digits of their UTF-16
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
// The record of the changes from `before` to `after`, the journal's
// `number`th (from 1): empty when there are none, nothing when it would
// take more than about `limit` bytes.
std::optional<std::string> journalRecord(const RegistryTree& before, const RegistryTree& after, size_t limit,
                                         uint64_t number);
// The `number`th record of a journal with the change lines `lines`: they
// and the commit line that closes them.
std::string sealRecord(std::string lines, uint64_t number);

// What a replay took in.
struct JournalReplay {
  bool follows = false;  // the journal follows the file
  size_t applied = 0;    // records taken in
  size_t lost = 0;       // whole records not taken in (a record cut short at the end is no record)
};
// Applies to `tree` (read from the registry file of `fileText`) every whole
// record of `journal`, in order, up to the first that does not read or
// whose number shows a record missing before it; the records from there on
// are lost. A journal follows the file when its first line names `fileText`
// or `sameTreeText` (the text the writer gives the tree read from the file:
// a file whose line ends became CR LF, or whose last one was cut off, holds
// the same tree); one that follows another file applies nothing and loses
// every record. Line ends in CR LF and a cut last line end of the journal
// itself lose nothing.
JournalReplay replayJournal(std::string_view journal, std::string_view fileText, std::string_view sameTreeText,
                            RegistryTree& tree);

}  // namespace wince::detail
