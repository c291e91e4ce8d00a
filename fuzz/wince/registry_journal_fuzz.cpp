// The registry journal's replay on any bytes after a true first line: every
// whole record applies, and the tree it leaves writes a registry file that
// reads back whole, to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry_journal.h"
#include "registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string journal =
      wince::detail::journalHeader("file") + std::string(reinterpret_cast<const char*>(data), size);
  wince::detail::RegistryTree tree;
  wince::detail::replayJournal(journal, "file", "", tree);
  const std::string written = wince::detail::writeRegistryText(tree);
  wince::detail::RegistryTree again;
  if (!wince::detail::readRegistryText(written, again).empty()) std::abort();
  if (wince::detail::writeRegistryText(again) != written) std::abort();
  return 0;
}
