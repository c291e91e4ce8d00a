// Where the copy of a damaged file is kept: "<file>.damaged.N". The choice
// alone, without touching a file: the caller says which numbers are taken and
// whether a copy holds what the damaged file holds, and makes the copy.
#pragma once

#include <string>

namespace base {

// "<file>.damaged.N" are numbered from 1 to this.
constexpr int kMostDamagedCopies = 999;

// The suffix of copy N: ".damaged.N".
inline std::string damagedCopySuffix(int number) { return ".damaged." + std::to_string(number); }

// The copy to use: `number` is 0 when every number is taken.
struct DamagedCopy {
  int number = 0;
  // The newest copy (the highest number taken) holds the same bytes already:
  // it is the copy, and no new one is made.
  bool alreadyKept = false;
};

// taken(n) tells whether copy n exists, sameBytes(n) whether it holds what
// the damaged file holds. A new copy takes the first free number, never an
// older copy's.
template <class Taken, class SameBytes>
DamagedCopy chooseDamagedCopy(Taken taken, SameBytes sameBytes) {
  int firstFree = 0;
  int newest = 0;
  for (int n = 1; n <= kMostDamagedCopies; ++n) {
    if (taken(n)) {
      newest = n;
    } else if (firstFree == 0) {
      firstFree = n;
    }
  }
  if (newest != 0 && sameBytes(newest)) return {newest, true};
  return {firstFree, false};
}

}  // namespace base
