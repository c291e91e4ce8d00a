// The registry journal's replay on any bytes, after a true first line and
// as a whole journal (any version, any first line): every record that reads
// applies, the counts add up, and the tree it leaves writes a registry file
// that reads back whole, to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "registry_journal.h"
#include "registry_store.h"

namespace {

void replayAndCheck(std::string_view journal) {
  wince::detail::RegistryTree tree;
  const wince::detail::JournalReplay replay = wince::detail::replayJournal(journal, "file", "same tree", tree);
  if (!replay.follows && replay.applied != 0) std::abort();
  const std::string written = wince::detail::writeRegistryText(tree);
  wince::detail::RegistryTree again;
  if (!wince::detail::readRegistryText(written, again).empty()) std::abort();
  if (wince::detail::writeRegistryText(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  replayAndCheck(wince::detail::journalHeader("file") + bytes);
  replayAndCheck(bytes);
  return 0;
}
