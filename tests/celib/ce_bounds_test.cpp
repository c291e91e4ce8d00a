// The edges of every indexed access of the library's containers and
// strings, one table per container: the first and last index, an index equal
// to the count, one past it, and a negative one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ce_ptr_array.h"
#include "ce_ptr_list.h"
#include "ce_raised.h"
#include "ce_string.h"
#include "ce_strutil.h"

namespace {

void* Item(intptr_t v) { return reinterpret_cast<void*>(v); }
intptr_t V(void* p) { return reinterpret_cast<intptr_t>(p); }

std::vector<intptr_t> Values(const CePtrArray& a) {
  std::vector<intptr_t> out;
  for (int i = 0; i < a.GetCount(); ++i) out.push_back(V(a.GetAt(i)));
  return out;
}

// An array of 10, 20, 30: an index is clamped to the elements (to the end
// of them for an insertion).
TEST(CeBounds, PointerArrayClampsEveryIndex) {
  const struct Case {
    int index;
    intptr_t got;                    // GetAt
    std::vector<intptr_t> set;       // after SetAt(index, 99)
    std::vector<intptr_t> removed;   // after RemoveAt(index)
    std::vector<intptr_t> inserted;  // after InsertAt(index, 99)
  } cases[] = {
      {-1, 10, {99, 20, 30}, {20, 30}, {99, 10, 20, 30}},
      {0, 10, {99, 20, 30}, {20, 30}, {99, 10, 20, 30}},
      {2, 30, {10, 20, 99}, {10, 20}, {10, 20, 99, 30}},
      {3, 30, {10, 20, 99}, {10, 20}, {10, 20, 30, 99}},  // the count
      {4, 30, {10, 20, 99}, {10, 20}, {10, 20, 30, 99}},  // one past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const auto filled = [](CePtrArray& a) {
      for (intptr_t v : {10, 20, 30}) a.Add(Item(v));
    };
    CePtrArray get, set, removed, inserted;
    filled(get), filled(set), filled(removed), filled(inserted);
    EXPECT_EQ(V(get.GetAt(c.index)), c.got);
    set.SetAt(c.index, Item(99));
    EXPECT_EQ(Values(set), c.set);
    removed.RemoveAt(c.index);
    EXPECT_EQ(Values(removed), c.removed);
    inserted.InsertAt(c.index, Item(99));
    EXPECT_EQ(Values(inserted), c.inserted);
  }
  // An empty array has no index to clamp to: reading gives null, a write or
  // a removal is refused without touching the count.
  for (int index : {-1, 0, 1}) {
    SCOPED_TRACE(index);
    CePtrArray empty;
    EXPECT_EQ(empty.GetAt(index), nullptr);
    EXPECT_EQ(RaisedBy([&] { empty.SetAt(index, Item(1)); }), kCeErrCount);
    EXPECT_EQ(RaisedBy([&] { empty.RemoveAt(index); }), kCeErrCount);
    EXPECT_EQ(empty.GetCount(), 0);
    empty.InsertAt(index, Item(7));
    EXPECT_EQ(Values(empty), (std::vector<intptr_t>{7}));
  }
}

// A list of 1, 2, 3 from either first index: reads and removals outside
// the list give nothing and change nothing; an insertion below the list
// goes to the front, one at or past its end is appended.
TEST(CeBounds, PointerListTakesOnlyItsOwnIndices) {
  for (int first : {0, 1}) {
    SCOPED_TRACE(first);
    const struct Case {
      int offset;  // from the first index
      intptr_t got;  // 0: null
      bool removes;
      std::vector<intptr_t> inserted;  // after InsertAt(index, 9)
    } cases[] = {
        {-2, 0, false, {9, 1, 2, 3}},  // a negative index in either list
        {-1, 0, false, {9, 1, 2, 3}},
        {0, 1, true, {9, 1, 2, 3}},
        {2, 3, true, {1, 2, 9, 3}},
        {3, 0, false, {1, 2, 3, 9}},  // the count past the first index
        {4, 0, false, {1, 2, 3, 9}},  // one past it
    };
    for (const Case& c : cases) {
      const int index = first + c.offset;
      SCOPED_TRACE(index);
      const auto filled = [first](CePtrList<void>& l) {
        for (intptr_t v : {1, 2, 3}) l.AddTail(Item(v));
        EXPECT_EQ(l.GetLBound(), first);
      };
      CePtrList<void> read(first, kCeDisposeNothing), removed(first, kCeDisposeNothing),
          inserted(first, kCeDisposeNothing);
      filled(read), filled(removed), filled(inserted);
      EXPECT_EQ(V(read.GetAt(index)), c.got);
      EXPECT_EQ(removed.RemoveAt(index), c.removes ? 0 : 1);
      EXPECT_EQ(removed.GetCount(), c.removes ? 2 : 3);
      inserted.InsertAt(index, Item(9));
      std::vector<intptr_t> values;
      for (int i = inserted.GetLBound(); i <= inserted.GetUBound(); ++i) values.push_back(V(inserted.GetAt(i)));
      EXPECT_EQ(values, c.inserted);
    }
  }
}

// "abc": a character is written only inside the text, the string's own
// buffer is never written past its end.
TEST(CeBounds, StringWritesOnlyInsideItsText) {
  const struct Case {
    int index;
    bool written;
    const char16_t* text;
  } cases[] = {
      {-1, false, u"abc"}, {0, true, u"xbc"}, {2, true, u"abx"}, {3, false, u"abc"}, {4, false, u"abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CeString s(u"abc");
    const CeString shared = s;
    EXPECT_EQ(s.SetAt(c.index, u'x'), c.written);
    EXPECT_EQ(std::u16string(s.GetString()), c.text);
    EXPECT_EQ(std::u16string(shared.GetString()), u"abc") << "a copy shares no write";
  }
  CeString empty;
  EXPECT_FALSE(empty.SetAt(0, u'x'));
  EXPECT_EQ(empty.GetLength(), 0);
}

std::u16string Take(WCHAR* s) {
  std::u16string result = s ? s : u"<null>";
  std::free(s);
  return result;
}

// "abcd" cut and searched at each edge of its four units.
TEST(CeBounds, SubStringsAndSearchesAtTheEdgesOfTheText) {
  const struct Case {
    int at;
    const char16_t* mid;    // StrMid(at, -1), to the end
    const char16_t* left;   // StrLeft(at)
    const char16_t* right;  // StrRight(at)
    int find;               // StrFind("d", at), StrFindChar('d', at)
  } cases[] = {
      {-1, u"", u"abcd", u"abcd", -1}, {0, u"abcd", u"", u"", 3}, {3, u"d", u"abc", u"bcd", 3},
      {4, u"", u"abcd", u"abcd", -1},  // the length
      {5, u"", u"abcd", u"abcd", -1},  // one past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    EXPECT_EQ(Take(StrMid(u"abcd", c.at, -1)), c.mid);
    WCHAR copy[8] = u"zzzzzzz";
    StrMidCopy(u"abcd", copy, c.at, -1);
    EXPECT_EQ(std::u16string(copy), c.mid);
    EXPECT_EQ(Take(StrLeft(u"abcd", c.at)), c.left);
    EXPECT_EQ(Take(StrRight(u"abcd", c.at)), c.right);
    EXPECT_EQ(StrFind(u"abcd", u"d", c.at, true), c.find);
    EXPECT_EQ(StrFindChar(u"abcd", u'd', c.at), c.find);
    EXPECT_EQ(Take(StrReplaceAll(u"abcd", u"d", u"D", c.at, true)), c.find >= 0 ? u"abcD" : u"abcd");
  }
  // A count that runs past the end stops at it.
  for (int count : {3, 4, 5}) EXPECT_EQ(Take(StrMid(u"abcd", 1, count)), u"bcd") << count;
}

// "a,b,c": three fields, two separators, counted from 1.
TEST(CeBounds, FieldsAndSeparatorsCountFromOne) {
  const struct Case {
    int n;
    const char16_t* field;
    int separatorAt;  // -1: none
  } cases[] = {
      {-1, u"<null>", -1}, {0, u"<null>", -1}, {1, u"a", 1}, {2, u"b", 3}, {3, u"c", -1}, {4, u"<null>", -1},
  };
  const WCHAR* text = u"a,b,c";
  ASSERT_EQ(StrCountFields(text, u','), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(Take(StrField(text, c.n, u',')), c.field);
    const WCHAR* sep = StrFindNth(text, c.n, u',');
    EXPECT_EQ(sep ? static_cast<int>(sep - text) : -1, c.separatorAt);
    char* narrow = StrFieldA("a,b,c", c.n, ',');
    EXPECT_EQ(std::u16string(narrow ? std::u16string(1, static_cast<char16_t>(*narrow)) : u"<null>"), c.field);
    std::free(narrow);
  }
}

}  // namespace
