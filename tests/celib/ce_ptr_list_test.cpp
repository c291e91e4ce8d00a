/*
 * Tests CePtrList, a list of pointers whose indices start at a chosen first index and which keeps
 * a cursor on the element last read or inserted. Elements reads a list by index from its lower to
 * its upper bound, and Values turns integers into the pointers the tests store. The tests check
 * the index range, where insertions land and how the cursor follows them, reads that start the
 * walk from each starting point, removals and the cursor, disposal policies that delete, release
 * or free the pointers held, marks that move and shrink with removals, and the default comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ce_ptr_list.h"
#include "wince/system.h"
#include "wince/text.h"

namespace {

void* ListItem(intptr_t v) { return reinterpret_cast<void*>(v); }

template <class T>
std::vector<T*> Elements(CePtrList<T>& list) {
  std::vector<T*> elements;
  for (int i = list.GetLBound(); i <= list.GetUBound(); ++i) elements.push_back(list.GetAt(i));
  return elements;
}

std::vector<void*> Values(std::initializer_list<intptr_t> values) {
  std::vector<void*> out;
  for (intptr_t v : values) out.push_back(ListItem(v));
  return out;
}

TEST(CePtrList, IndicesStartAtTheFirstIndex) {
  for (int first : {0, 1}) {
    // kCeDisposeNothing leaves the stored pointers alone when they leave the list.
    CePtrList<void> list(first, kCeDisposeNothing);
    for (int v : {1, 2, 3}) list.AddTail(ListItem(v));
    EXPECT_EQ(list.GetLBound(), first);
    EXPECT_EQ(list.GetUBound(), first + 2);
    EXPECT_EQ(list.GetAt(first), ListItem(1));
    EXPECT_EQ(list.GetAt(first + 2), ListItem(3));
    // Indices outside first to first + 2 give null.
    EXPECT_EQ(list.GetAt(first - 1), nullptr);
    EXPECT_EQ(list.GetAt(first + 3), nullptr);
  }
}

TEST(CePtrList, InsertionPlaces) {
  CePtrList<void> list(1, kCeDisposeNothing);
  list.InsertAt(1, ListItem(20));   // empty list: the only element
  list.InsertAt(0, ListItem(10));   // below the first index: at the front
  list.InsertAt(3, ListItem(40));   // count + first index: appended
  list.InsertAt(3, ListItem(30));   // before the element now at index 3
  // An insertion leaves the cursor on the new element: 30 at index 3.
  EXPECT_EQ(list.GetCursorIndex(), 3);
  list.InsertAfterCursor(ListItem(35));
  // InsertAfterCursor puts 35 at index 4 and moves the cursor to it.
  EXPECT_EQ(list.GetCursorIndex(), 4);
  list.AddHead(ListItem(5));
  // AddHead moves the cursor to the new head, index 1.
  EXPECT_EQ(list.GetCursorIndex(), 1);
  list.AddTail(ListItem(50));
  EXPECT_EQ(Elements(list), Values({5, 10, 20, 30, 35, 40, 50}));
}

TEST(CePtrList, PositionalAccessFromEveryStartingPoint) {
  // A long list read in orders that start the walk from the head, the
  // cursor (both ways) and the tail.
  CePtrList<void> list(0, kCeDisposeNothing);
  for (int v = 0; v < 40; ++v) list.AddTail(ListItem(v));
  // Indices near the last one on either side, far from it and at both ends; each read leaves the
  // cursor at its index.
  for (int i : {20, 21, 19, 3, 17, 5, 36, 25, 30, 0, 39, 38, 12, 11}) {
    EXPECT_EQ(list.GetAt(i), ListItem(i));
    EXPECT_EQ(list.GetCursorIndex(), i);
  }
  // A reverse sweep reads each element once more.
  for (int i = 39; i >= 0; --i) EXPECT_EQ(list.GetAt(i), ListItem(i));
}

TEST(CePtrList, RemovalMovesTheCursorToTheFollower) {
  CePtrList<void> list(1, kCeDisposeNothing);
  for (int v : {1, 2, 3, 4}) list.AddTail(ListItem(v));
  // RemoveAt returns 1 for an index outside 1 to 4 and 0 when it removes.
  EXPECT_EQ(list.RemoveAt(0), 1);
  EXPECT_EQ(list.RemoveAt(5), 1);
  EXPECT_EQ(list.RemoveAt(2), 0);
  // After 2 is removed the cursor sits on its follower, 3, now at index 2.
  EXPECT_EQ(list.GetCursorIndex(), 2);
  EXPECT_EQ(list.GetAt(list.GetCursorIndex()), ListItem(3));
  EXPECT_EQ(list.RemoveAt(3), 0);  // the tail: the cursor is the new tail
  EXPECT_EQ(list.GetCursorIndex(), 2);
  EXPECT_EQ(list.RemoveAtCursor(), 0);
  EXPECT_EQ(Elements(list), Values({1}));
  EXPECT_EQ(list.RemoveAt(1), 0);  // the only element
  EXPECT_EQ(list.GetCount(), 0);
  // An empty list reports cursor index 0, and removing at the cursor then fails with 1.
  EXPECT_EQ(list.GetCursorIndex(), 0);
  EXPECT_EQ(list.RemoveAtCursor(), 1);
  list.AddTail(ListItem(9));
  EXPECT_EQ(Elements(list), Values({9}));
}

// Counts its destructions through the referenced counter, showing which policies delete.
struct Counted {
  explicit Counted(int& deaths) : deaths(deaths) {}
  ~Counted() { ++deaths; }
  int& deaths;
};

// Release only decrements and never deletes, so the stack object outlives the list.
class Released : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_FAIL; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

TEST(CePtrList, DisposalPolicies) {
  int deaths = 0;
  {
    CePtrList<Counted> owned(0, kCeDisposeDelete);
    for (int i = 0; i < 3; ++i) owned.AddTail(new Counted(deaths));
    // Under kCeDisposeDelete a removal deletes the element.
    owned.RemoveAt(1);
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 3);  // the rest go with the list

  Counted kept(deaths);
  {
    CePtrList<Counted> borrowed(0, kCeDisposeNothing);
    borrowed.AddTail(&kept);
    // Under kCeDisposeNothing RemoveAll leaves the element alive.
    borrowed.RemoveAll();
  }
  EXPECT_EQ(deaths, 3);

  Released object;
  {
    CePtrList<IUnknown> interfaces(0, kCeDisposeRelease);
    interfaces.AddTail(&object);
  }
  // Destroying the list releases its element once, taking the count from 1 to 0.
  EXPECT_EQ(object.references, 0u);

  // The heap policies free what they hold (the leak checker sees a miss).
  CePtrList<void> heap(0, kCeDisposeFree);
  heap.AddTail(std::malloc(8));
  CePtrList<void> local(0, kCeDisposeLocalFree);
  local.AddTail(LocalAlloc(LPTR, 8));
  CePtrList<WCHAR> strings(0, kCeDisposeSysFree);
  strings.AddTail(SysAllocString(u"text"));
  strings.AddTail(nullptr);
}

TEST(CePtrList, MarksFollowRemovals) {
  CePtrList<void> list(1, kCeDisposeNothing);
  for (int v = 1; v <= 8; ++v) list.AddTail(ListItem(v));
  // Two marks, indices 2 to 3 and 5 to 7.
  list.AddMark(2, 3);
  list.AddMark(5, 7);
  list.RemoveAt(6);  // inside the second: it shortens
  list.RemoveAt(1);  // before both: they move down
  int from = 0;
  int to = 0;
  ASSERT_EQ(list.GetMarkCount(), 2);
  EXPECT_TRUE(list.GetMark(0, from, to));
  // The first mark moved from 2 to 3 down to 1 to 2; the second shrank to 5 to 6 and then moved to
  // 4 to 5.
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 2);
  EXPECT_TRUE(list.GetMark(1, from, to));
  EXPECT_EQ(from, 4);
  EXPECT_EQ(to, 5);
  // Moving and shortening do not count as a change; dropping a mark does, as below.
  EXPECT_FALSE(list.MarksChanged());
  list.RemoveAt(1);
  list.RemoveAt(1);  // the first mark is used up
  EXPECT_TRUE(list.MarksChanged());
  ASSERT_EQ(list.GetMarkCount(), 1);
  // The second mark has moved to 2 to 3 by now; two removals at 2 use it up.
  list.RemoveAt(2);
  list.RemoveAt(2);
  EXPECT_EQ(list.GetMarkCount(), 0);
  // GetMark fails past the last mark.
  EXPECT_FALSE(list.GetMark(0, from, to));
}

TEST(CePtrList, CompareDefaultsToPointerOrder) {
  CePtrList<void> list(0, kCeDisposeNothing);
  // The default compares the pointer values.
  EXPECT_LT(list.Compare(ListItem(1), ListItem(2)), 0);
  EXPECT_GT(list.Compare(ListItem(2), ListItem(1)), 0);
  EXPECT_EQ(list.Compare(ListItem(2), ListItem(2)), 0);
  // A comparison passed as the third argument replaces the default.
  CePtrList<void> reversed(0, kCeDisposeNothing, [](const void* a, const void* b) { return a < b ? 1 : -1; });
  EXPECT_GT(reversed.Compare(ListItem(1), ListItem(2)), 0);
}

}  // namespace
