#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vek/object_pool.h"

namespace {

struct Thing {
  std::uint32_t id = 0;
  int value = 0;
  std::string label;
};

struct RecordingPolicy {
  static inline std::vector<std::string> reports;
  static const char* name() { return "Thing"; }
  static void report(const char* verb, std::size_t bytes, std::int32_t objects) {
    reports.push_back(std::string(verb) + " " + std::to_string(bytes) + " " + std::to_string(objects));
  }
  static void report_error(const std::string&) {}
};

using Pool = vek::object_pool<Thing, std::uint32_t, vek::quiet_pool_policy>;

std::string LengthError(auto&& f) {
  try {
    f();
  } catch (const std::length_error& e) {
    return e.what();
  }
  return "";
}

TEST(ObjectPool, GrowsOnePageBeforeItIsFull) {
  Pool pool(512);
  EXPECT_EQ(pool.capacity(), 512);
  for (int i = 0; i < 511; ++i) pool.emplace(Thing{});
  EXPECT_EQ(pool.capacity(), 512);
  EXPECT_EQ(pool.storage().pages().size(), 1u);
  pool.emplace(Thing{});  // the allocation that finds count at 511
  EXPECT_EQ(pool.capacity(), 1024);
  EXPECT_EQ(pool.storage().pages().size(), 2u);
  EXPECT_EQ(pool.size(), 512);
}

TEST(ObjectPool, RefusesThe65535thLiveObject) {
  Pool pool(4096);
  for (int i = 0; i < 0xFFFE; ++i) pool.emplace(Thing{});
  EXPECT_EQ(pool.capacity(), 65535);
  EXPECT_EQ(LengthError([&] { pool.emplace(Thing{}); }), "object_pool: maximum capacity exceeded");
  EXPECT_EQ(pool.size(), 0xFFFE);
}

TEST(ObjectPool, ConstructionAndStorageLimits) {
  EXPECT_EQ(LengthError([] { Pool pool(65535); }), "object_pool: constructor size too large");
  vek::storage_pool_fixed<int> storage(16, 2);
  EXPECT_FALSE(storage.append(17, [](std::size_t) { return std::string(); }, [](const std::string&) {}));
  EXPECT_TRUE(storage.append(16, [](std::size_t) { return std::string(); }, [](const std::string&) {}));
  EXPECT_EQ(storage.total(), 32);
  EXPECT_EQ(LengthError([&] { storage.add_page(); }), "storage_pool_fixed exceeded page count");
}

TEST(ObjectPool, EraseRelocatesTheLastObjectAndAdvancesTheGeneration) {
  Pool pool(16);
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 10; ++i) {
    Thing t;
    t.value = i;
    t.label = "thing " + std::to_string(i);
    ids.push_back(pool.emplace(t).first);
  }
  EXPECT_EQ(ids[3], 3u);
  pool.erase(ids[3]);
  EXPECT_EQ(pool.size(), 9);
  EXPECT_EQ(pool.count(ids[3]), 0u);
  EXPECT_EQ(pool.lookup(ids[3]), nullptr);
  // record 9 now sits at dense position 3, under its own id
  EXPECT_EQ(pool.at(3).value, 9);
  EXPECT_EQ(pool.at(3).label, "thing 9");
  ASSERT_NE(pool.lookup(ids[9]), nullptr);
  EXPECT_EQ(pool.lookup(ids[9])->value, 9);
  EXPECT_EQ(pool.dense_of(ids[9]), 3);
  EXPECT_EQ(pool.slot_at(3).id, 3u + 0x10000u);

  pool.erase(ids[3]);  // a stale id removes nothing
  EXPECT_EQ(pool.size(), 9);
}

TEST(ObjectPool, FreedSlotsAreReusedAfterEveryOtherFreeSlot) {
  Pool pool(4);  // capacity 4: slots 0..2 usable before growing
  const std::uint32_t a = pool.emplace(Thing{}).first;
  pool.emplace(Thing{});
  pool.erase(a);
  std::vector<std::uint32_t> slots;
  for (int i = 0; i < 6; ++i) slots.push_back(pool.emplace(Thing{}).first & 0xFFFF);
  EXPECT_EQ(slots, (std::vector<std::uint32_t>{2, 3, 0, 4, 5, 6}));
  EXPECT_EQ(pool.lookup(0x10000u) != nullptr, true);  // slot 0's second generation
}

TEST(ObjectPool, ResetRestartsIdsAndReportsPages) {
  RecordingPolicy::reports.clear();
  {
    vek::object_pool<Thing, std::uint32_t, RecordingPolicy> pool(2);
    const std::uint32_t first = pool.emplace(Thing{}).first;
    pool.erase(first);
    pool.emplace(Thing{});
    pool.emplace(Thing{});  // grows
    pool.reset();
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.emplace(Thing{}).first, 0u);
  }
  const std::string size = std::to_string(sizeof(Thing) * 2);
  EXPECT_EQ(RecordingPolicy::reports,
            (std::vector<std::string>{"allocated " + size + " 2", "allocated " + size + " 2",
                                      "deallocated " + std::to_string(sizeof(Thing) * 4) + " 4"}));
}

}  // namespace
