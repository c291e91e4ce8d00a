// Where the copy of a damaged file is kept: "<file>.damaged.N". The choice
// alone, without touching a file: the caller lists the copies that exist
// (one look at the folder), says whether a copy holds what the damaged file
// holds, and makes the copy.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace base {

// "<file>.damaged.N" are numbered from 1 to this.
constexpr int kMostDamagedCopies = 999;

// The suffix of copy N: ".damaged.N".
inline std::string damagedCopySuffix(int number) { return ".damaged." + std::to_string(number); }

// N when `name` is "<file>.damaged.N", N from 1 to kMostDamagedCopies in
// decimal without leading zeros, letters compared regardless of case (the
// device's file names are); 0 for any other name.
template <class Char>
int damagedCopyNumber(std::basic_string_view<Char> file, std::basic_string_view<Char> name) {
  const auto fold = [](Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c; };
  constexpr std::string_view kInfix = ".damaged.";
  const size_t digitsAt = file.size() + kInfix.size();
  if (name.size() <= digitsAt || name.size() > digitsAt + 3) return 0;
  for (size_t i = 0; i < digitsAt; ++i) {
    const Char expected = i < file.size() ? file[i] : static_cast<Char>(kInfix[i - file.size()]);
    if (fold(name[i]) != fold(expected)) return 0;
  }
  if (name[digitsAt] == '0') return 0;
  int number = 0;
  for (size_t i = digitsAt; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + static_cast<int>(name[i] - '0');
  }
  return number;
}

// The copy to use: `number` is 0 when every number is taken.
struct DamagedCopy {
  int number = 0;
  // The newest copy (the highest number taken) holds the same bytes already:
  // it is the copy, and no new one is made.
  bool alreadyKept = false;
};

// `taken` holds the numbers of the copies that exist, sameBytes(n) tells
// whether copy n holds what the damaged file holds. A new copy takes the
// first free number, never an older copy's.
template <class SameBytes>
DamagedCopy chooseDamagedCopy(const std::set<int>& taken, SameBytes sameBytes) {
  const int newest = taken.empty() ? 0 : *taken.rbegin();
  if (newest != 0 && sameBytes(newest)) return {newest, true};
  int firstFree = 1;
  while (firstFree <= kMostDamagedCopies && taken.count(firstFree) != 0) ++firstFree;
  return {firstFree <= kMostDamagedCopies ? firstFree : 0, false};
}

}  // namespace base
