// The registry's tree and its text file format.
//
// The file starts with the line "wince-registry 1"; then one record a line:
//   key "<root>\<path>" [class "<class>"]
//   value "<name>" sz "<text>"          REG_SZ of one terminated string
//   value "<name>" dword 0x0000002a     REG_DWORD of exactly 4 bytes
//   value "<name>" <type> hex <count>:<bytes>   anything else: the byte
//                                        count, then the bytes as hex digits
//                                        (files of earlier versions: "hex:")
// A value belongs to the key line before it. Keys come in the tree's order
// (a parent before its children, names in folded order), and so do the
// values of a key. The reader keeps what it can of a damaged file (see
// readRegistryText). Quoted text is UTF-8 with the
// escapes \\ \" \n \r \t and \uXXXX (any other unit, e.g. a lone surrogate).
// Roots are HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
// HKEY_USERS.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "wince/types.h"

namespace wince::detail {

struct RegistryValue {
  std::u16string name;  // as created
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Maps are keyed by the lower-cased name, so lookups ignore case and
// enumeration follows the case-insensitive name order.
struct RegistryKey {
  std::u16string name;
  std::u16string keyClass;
  std::map<std::u16string, RegistryKey> children;
  std::map<std::u16string, RegistryValue> values;
};

// The four roots, indexed by the low bits of the predefined HKEY values.
struct RegistryTree {
  RegistryKey roots[4];
};

// The most data a value holds: more than any program here stores, and a
// file of such values stays within what the registry reads (64 MiB).
constexpr size_t kMaxValueBytes = 16u << 20;

std::u16string foldName(std::u16string_view name);
const char* rootName(size_t root);

// A line of the file that the reader left out, and why.
struct RegistryDrop {
  size_t line = 0;  // 1-based
  std::string why;
};

// The file text of a tree.
std::string writeRegistryText(const RegistryTree& tree);
// Reads file text into `tree` (which it empties first) line by line: every
// sound key and value is kept and every damaged line is left out. Lines may
// end in LF or CR LF; a missing line end after the last line is no damage,
// nor is a line repeated right after itself. A value line goes with the key
// line before it: the values after a key line whose path is damaged are left
// out with it (a damaged class after a sound path only loses the class). A
// key line out of the tree's order (moved, listed again elsewhere, or its
// name damaged) is left out where it stands, its key is kept, and so are the
// values of the key before its place while their names rise. Where the names
// of a key's values fall once, two values that swapped places cost nothing,
// and a value line out of its place (moved, or its name damaged, or a first
// or last value that could be the neighbouring key's) costs itself alone when
// leaving it out makes the names rise; otherwise a key line is missing there
// (or was a line left out just before), and the values after
// the fall are left out as in doubt, except that when one key moved away
// from after that key, they are the moved key's. A value whose line gives
// another byte count than its digits hold, or that is larger than
// kMaxValueBytes, is left out. Returns the lines left out, in order; none for
// a sound file. A file without the header line (an empty one too) counts its
// first line as left out.
std::vector<RegistryDrop> readRegistryText(std::string_view text, RegistryTree& tree);

}  // namespace wince::detail
