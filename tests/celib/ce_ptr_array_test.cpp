/*
 * Tests CePtrArray through small subclasses that treat each stored pointer as an integer value.
 * ValueArray overrides Compare to order by value and hooks Grow and RemoveAt to record each new
 * capacity and each removed value, so a test can see the calls the base class makes on its own,
 * such as the removals behind SetCount. The tests check growth steps, index clamping, sorted
 * insertion and binary search, finding in sorted and unsorted mode, the single sort on switching
 * SetSorted on, count and capacity limits with the structured exceptions they raise, and nesting
 * locks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce_ptr_array.h"
#include "ce_raised.h"
#include "ce_string.h"

namespace {

void* ArrayItem(intptr_t v) { return reinterpret_cast<void*>(v); }
intptr_t V(void* p) { return reinterpret_cast<intptr_t>(p); }

// Orders the elements by their value and records what the array does.
class ValueArray : public CePtrArray {
 public:
  // Returns -1, 1 or 0 without subtracting, so the result fits an int for any two values.
  int Compare(void* a, void* b) override { return V(a) < V(b) ? -1 : V(a) > V(b) ? 1 : 0; }
  // Records the capacity after each growth, so a test can read the whole sequence of steps.
  void Grow() override {
    CePtrArray::Grow();
    capacities.push_back(GetCapacity());
  }
  void RemoveAt(int index) override {
    // The value is read before the base call removes it.
    removed.push_back(V(GetAt(index)));
    CePtrArray::RemoveAt(index);
  }
  std::vector<intptr_t> Values() const {
    std::vector<intptr_t> values;
    for (int i = 0; i < GetCount(); ++i) values.push_back(V(GetAt(i)));
    return values;
  }

  std::vector<int> capacities;
  std::vector<intptr_t> removed;
};

TEST(CePtrArray, GrowsInWideningSteps) {
  ValueArray array;
  for (int i = 0; i < 100; ++i) array.Add(ArrayItem(i));
  // The steps widen: 4 each up to 12, 16 each up to 76, then 19 and 23, ending at 118 for 100
  // elements.
  EXPECT_EQ(array.capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  EXPECT_EQ(array.GetCount(), 100);
  EXPECT_EQ(V(array.GetAt(99)), 99);
}

TEST(CePtrArray, ClampedAccess) {
  ValueArray array;
  EXPECT_EQ(array.GetAt(0), nullptr);
  EXPECT_EQ(RaisedBy([&] { array.SetAt(0, ArrayItem(1)); }), kCeErrCount);
  EXPECT_EQ(RaisedBy([&] { array.RemoveAt(0); }), kCeErrCount);
  for (int v : {10, 20, 30}) array.Add(ArrayItem(v));
  // Reads outside the elements clamp: -5 reads the first, 7 the last.
  EXPECT_EQ(V(array.GetAt(-5)), 10);
  EXPECT_EQ(V(array.GetAt(7)), 30);
  // SetAt(9) clamps to the last index and replaces 30; InsertAt(-1) goes to the front and
  // InsertAt(99) to the end.
  array.SetAt(9, ArrayItem(31));
  array.InsertAt(-1, ArrayItem(5));
  array.InsertAt(99, ArrayItem(40));
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{5, 10, 20, 31, 40}));
  // RemoveAt(-3) takes the first element, 5; RemoveAt(50) takes the last, 40.
  array.RemoveAt(-3);
  array.RemoveAt(50);
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{10, 20, 31}));
  array.Swap(0, 2);
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{31, 20, 10}));
}

TEST(CePtrArray, SortedAddPlacesByBinarySearch) {
  ValueArray array;
  array.SetSorted(true);
  struct Case {
    intptr_t value;
    int index;
  };
  // Each Add returns the position binary search chose: 50 alone at 0, 10 before it at 0, 30
  // between them at 1, 60 after three elements at 3, 20 at 1.
  for (Case c : {Case{50, 0}, Case{10, 0}, Case{30, 1}, Case{60, 3}, Case{20, 1}}) {
    EXPECT_EQ(array.Add(ArrayItem(c.value)), c.index) << c.value;
  }
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{10, 20, 30, 50, 60}));
  // With duplicates disallowed, an equal value raises kCeErrNotSorted and is not added.
  EXPECT_EQ(RaisedBy([&] { array.Add(ArrayItem(30)); }), kCeErrNotSorted);
  EXPECT_EQ(array.GetCount(), 5);
  array.SetAllowDuplicates(true);
  EXPECT_EQ(array.Add(ArrayItem(30)), 2);  // before the equal element
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{10, 20, 30, 30, 50, 60}));
}

TEST(CePtrArray, BinarySearchReportsTheInsertionPoint) {
  ValueArray array;
  // BinarySearch on an unsorted array raises instead of searching.
  EXPECT_EQ(RaisedBy([&] {
              int index;
              array.BinarySearch(ArrayItem(1), index);
            }),
            kCeErrNotSorted);
  array.SetSorted(true);
  for (int v : {10, 20, 30}) array.Add(ArrayItem(v));
  struct Case {
    intptr_t wanted;
    bool found;
    int index;
  };
  // A missing value reports where it would go: 5 at 0, 25 at 2 between 20 and 30, 99 past the end
  // at 3.
  for (Case c : {Case{5, false, 0}, Case{10, true, 0}, Case{25, false, 2}, Case{30, true, 2}, Case{99, false, 3}}) {
    int index = -1;
    EXPECT_EQ(array.BinarySearch(ArrayItem(c.wanted), index), c.found) << c.wanted;
    EXPECT_EQ(index, c.index) << c.wanted;
  }
}

TEST(CePtrArray, FindInEachMode) {
  // Orders by the value's tens only, so equal elements need not be the
  // same pointer.
  class TensArray : public CePtrArray {
   public:
    // Values with the same tens compare equal, so 29 matches 25 and 35 matches 31.
    int Compare(void* a, void* b) override { return static_cast<int>(V(a) / 10 - V(b) / 10); }
  };
  TensArray array;
  for (int v : {31, 12, 25}) array.Add(ArrayItem(v));
  EXPECT_EQ(array.Find(ArrayItem(29)), 2);  // unsorted: first that compares equal
  EXPECT_EQ(array.Find(ArrayItem(40)), -1);
  array.SetSorted(true);
  // Switching sorting on orders the elements by tens: 12, 25, 31.
  EXPECT_EQ(V(array.GetAt(0)), 12);
  // The sorted search finds 31, at index 2, for 35.
  EXPECT_EQ(array.Find(ArrayItem(35)), 2);
  // An element that the sort order misplaces is still found by identity.
  array.SetAt(0, ArrayItem(99));
  EXPECT_EQ(array.Find(ArrayItem(99)), 0);
  EXPECT_EQ(array.Find(ArrayItem(77)), -1);

  CePtrArray identity;  // the base comparison: identity only
  int a = 0;
  int b = 0;
  identity.Add(&a);
  identity.Add(&b);
  EXPECT_EQ(identity.Find(&b), 1);
  // null is neither stored pointer, so it is not found.
  EXPECT_EQ(identity.Find(nullptr), -1);
}

TEST(CePtrArray, SetSortedSortsOnce) {
  ValueArray array;
  const std::vector<intptr_t> input{9, 3, 7, 1, 8, 2, 2, 6, 5, 4, 0, 11, 10};
  for (intptr_t v : input) array.Add(ArrayItem(v));
  array.SetSorted(true);
  // Switching sorting on sorts the elements already there, duplicates included.
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  array.SetSorted(false);
  // With sorting off, Swap can break the order; switching sorting on again re-sorts and brings 0
  // back to the front.
  array.Swap(0, 12);
  array.SetSorted(true);
  EXPECT_EQ(V(array.GetAt(0)), 0);
  array.Swap(0, 12);
  array.SetSorted(true);  // unchanged flag: no sort
  EXPECT_EQ(V(array.GetAt(0)), 11);
}

TEST(CePtrArray, SortSurvivesAnInconsistentComparison) {
  class Contrary : public CePtrArray {
   public:
    // Always answers "less", a comparison no consistent order can satisfy.
    int Compare(void*, void*) override { return -1; }
  };
  Contrary array;
  for (int v = 0; v < 20; ++v) array.Add(ArrayItem(v));
  array.SetSorted(true);  // must stay inside the array
  EXPECT_EQ(array.GetCount(), 20);
}

TEST(CePtrArray, CountAndCapacity) {
  ValueArray array;
  for (int v : {1, 2, 3, 4, 5}) array.Add(ArrayItem(v));
  // Shrinking the count removes through the overridable RemoveAt, one element at a time.
  array.SetCount(2);
  EXPECT_EQ(array.removed, (std::vector<intptr_t>{5, 4, 3}));  // last first
  array.SetCount(4);
  // New slots from a larger count hold null, read here as 0.
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{1, 2, 0, 0}));
  array.SetCount(30);
  // A count past the capacity raises the capacity to exactly that count, 30.
  EXPECT_EQ(array.GetCapacity(), 30);
  EXPECT_EQ(array.GetAt(29), nullptr);

  // Too large or negative values raise and leave the count at 30.
  EXPECT_EQ(RaisedBy([&] { array.SetCapacity(0x0FFFFFFF); }), kCeErrCapacity);
  EXPECT_EQ(RaisedBy([&] { array.SetCapacity(-1); }), kCeErrCapacity);
  EXPECT_EQ(RaisedBy([&] { array.SetCount(-1); }), kCeErrCount);
  EXPECT_EQ(RaisedBy([&] { array.SetCount(0x0FFFFFFF); }), kCeErrCount);
  EXPECT_EQ(array.GetCount(), 30);

  // A capacity below the count drops the elements beyond it.
  array.removed.clear();
  array.SetCapacity(3);
  EXPECT_EQ(array.GetCount(), 3);
  // Unlike SetCount, cutting the capacity drops the elements without calling RemoveAt.
  EXPECT_TRUE(array.removed.empty());
  array.Add(ArrayItem(7));
  EXPECT_EQ(array.Values(), (std::vector<intptr_t>{1, 2, 0, 7}));

  // RemoveAll empties the array and drops its capacity to 0 as well.
  array.RemoveAll();
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(CePtrArray, LockIsMadeOnFirstUseAndNests) {
  CePtrArray array;
  array.Unlock();  // no lock yet: nothing
  // Locks nest: two Locks need two Unlocks, and Add still works while the lock is held.
  array.Lock();
  array.Lock();
  array.Add(ArrayItem(1));
  array.Unlock();
  array.Unlock();
  EXPECT_EQ(array.GetCount(), 1);
}

}  // namespace
