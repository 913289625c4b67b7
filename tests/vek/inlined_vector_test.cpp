#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "vek/inlined_vector.h"

namespace {

template <typename V>
std::vector<int> Items(const V& v) {
  return std::vector<int>(v.begin(), v.end());
}

const char* const kPushFull = "inlined_vector::push_back exceeded capacity";
const char* const kInsertFull = "inlined_vector::insert exceeded Capacity";
const char* const kEraseEmpty = "inlined_vector::erase it == end or container is empty";

TEST(InlinedVector, FixedListKeepsTheFirstNAndLogsEachRefusal) {
  tq::test::LogCapture log;
  const int ten[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  vek::inlined_vector<int, 8> list;
  list.append(ten, ten + 10);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(log.count(kPushFull), 2);
  EXPECT_FALSE(list.can_grow());
  EXPECT_FALSE(list.on_heap());

  list.emplace_back(42);
  EXPECT_EQ(log.count("inlined_vector::emplace_back exceeded capacity"), 1);

  vek::inlined_vector<int, 8> fromRange(ten, 10);
  EXPECT_EQ(log.count("inlined_vector() too many elements"), 1);
  EXPECT_EQ(Items(fromRange), Items(list));
}

TEST(InlinedVector, InsertAndEraseShiftElements) {
  tq::test::LogCapture log;
  vek::inlined_vector<int, 5> list{1, 2, 4};
  int* at = list.insert(list.begin() + 2, 3);
  EXPECT_EQ(*at, 3);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4}));
  at = list.insert(list.end(), 5);
  EXPECT_EQ(*at, 5);
  at = list.insert(list.begin(), 0);  // full: refused, list unchanged
  EXPECT_EQ(at, list.end());
  EXPECT_EQ(log.count(kInsertFull), 1);
  at = list.insert(list.end(), 6);  // full at the end too
  EXPECT_EQ(log.count(kInsertFull), 2);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));

  at = list.erase(list.begin() + 1);
  EXPECT_EQ(*at, 3);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(list.erase(list.end()), list.end());
  EXPECT_EQ(log.count(kEraseEmpty), 1);

  int elsewhere = 0;
  EXPECT_EQ(list.erase(&elsewhere), list.end());
  EXPECT_EQ(log.count("inlined_vector::insert invalid iterator"), 1);  // the fixed form's text
  EXPECT_EQ(list.insert(&elsewhere, 9), list.end());
  EXPECT_EQ(log.count("inlined_vector::insert invalid iterator"), 2);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 4, 5}));
}

TEST(InlinedVector, ErasingFromAnEmptyListLogsInBothForms) {
  tq::test::LogCapture log;
  vek::inlined_vector<int, 4> fixed;
  vek::inlined_vector<int, 4, true> growable;
  EXPECT_EQ(fixed.erase(fixed.begin()), fixed.end());
  EXPECT_EQ(growable.erase(growable.begin()), growable.end());
  EXPECT_EQ(log.count(kEraseEmpty), 2);
  fixed.pop_back();
  EXPECT_TRUE(fixed.empty());
}

TEST(InlinedVector, GrowableListSpillsToTheHeapAndComesBackWhenCleared) {
  tq::test::LogCapture log;
  vek::inlined_vector<int, 64, true> list;
  for (int i = 0; i < 65; ++i) list.push_back(i);
  ASSERT_EQ(list.size(), 65u);
  EXPECT_TRUE(list.on_heap());
  EXPECT_TRUE(list.can_grow());
  for (int i = 0; i < 65; ++i) EXPECT_EQ(list[i], i);

  list.insert(list.begin() + 1, 100);
  EXPECT_EQ(list[1], 100);
  EXPECT_EQ(list[2], 1);
  int* at = list.erase(list.begin() + 1);
  EXPECT_EQ(*at, 1);
  int elsewhere = 0;
  EXPECT_EQ(list.erase(&elsewhere), list.end());
  EXPECT_EQ(log.count("inlined_vector::erase invalid iterator"), 1);

  list.clear();
  EXPECT_FALSE(list.on_heap());
  EXPECT_TRUE(list.empty());
  list.push_back(7);
  EXPECT_FALSE(list.on_heap());
  EXPECT_EQ(Items(list), (std::vector<int>{7}));
  EXPECT_EQ(log.count(kPushFull), 0);
}

TEST(InlinedVector, GrowableInsertIntoAFullInlineListMovesOut) {
  vek::inlined_vector<int, 3, true> list{1, 2, 3};
  int* at = list.insert(list.begin() + 1, 9);
  EXPECT_TRUE(list.on_heap());
  EXPECT_EQ(*at, 9);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 9, 2, 3}));
  at = list.insert(list.end(), 4);
  EXPECT_EQ(*at, 4);
  const int many[] = {1, 2, 3, 4, 5};
  vek::inlined_vector<int, 3, true> fromRange(many, 5);  // a growable list keeps them all
  EXPECT_EQ(Items(fromRange), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(InlinedVector, CopiesShareNoStorageAndElementsAreDestroyed) {
  vek::inlined_vector<std::string, 2, true> a;
  a.push_back("alpha");
  a.push_back("beta");
  a.push_back("gamma");  // on the heap now
  vek::inlined_vector<std::string, 2, true> b = a;
  b[0] = "changed";
  EXPECT_EQ(a[0], "alpha");
  EXPECT_EQ(b.size(), 3u);
  b = vek::inlined_vector<std::string, 2, true>{};
  EXPECT_TRUE(b.empty());
  EXPECT_FALSE(b.on_heap());

  vek::inlined_vector<std::string, 4> fixed;
  fixed.push_back(std::string(100, 'x'));  // heap-backed strings must be freed (checked under sanitizers)
  fixed.push_back("y");
  fixed.erase(fixed.begin());
  EXPECT_EQ(fixed[0], "y");
  vek::inlined_vector<std::string, 4> copy;
  copy = fixed;
  EXPECT_TRUE(copy == fixed);
}

}  // namespace
