// Reward chests: the region picker and its cap, chest places, the filling
// of the sixteen slots (counts, aspects by item type, companions), marks and
// guards, and dropping chests that got nothing.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"

namespace tq::test {
namespace {

using RT = RegionType;
using RP = RegionPosition;
using Entries = GamePlanner::RewardEntries;

GamePlanner::RewardEntry ChestEntry(const char* item, double meanCount = 0.0) {
  GamePlanner::RewardEntry entry;
  entry.item = RegionWOItem(GetResourceID(item));
  entry.meanCount = meanCount;
  return entry;
}

// The items in a chest's slots, in slot order, up to the first free slot.
std::vector<RegionWOItem> ChestSlots(const Region& region, const RegionWO& chest) {
  std::vector<RegionWOItem> slots;
  if (!chest.hasInventory) return slots;
  for (const int index : chest.inventory) {
    if (index < 0) break;
    slots.push_back(region.items[static_cast<std::size_t>(index)]);
  }
  return slots;
}

// Regions in a row, each joined to the next; region 0 is the start.
void InARow(PlanFixture& f, int count) {
  for (int i = 0; i < count; ++i) {
    std::vector<PlanFeature> doors;
    if (i > 0) doors.push_back(DoorTo(i - 1, i - 1 > 0 ? 1 : 0));
    if (i + 1 < count) doors.push_back(DoorTo(i + 1, 0));
    f.add(i, doors);
  }
}

// Item records of the given types for the items a test names.
class ItemTypes {
 public:
  explicit ItemTypes(const std::map<std::string, ItemType>& types) {
    for (const auto& [name, type] : types) mInfos[GetResourceID(name)].type = type;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = mInfos.find(id);
      return it != mInfos.end() ? &it->second : nullptr;
    });
  }
  ~ItemTypes() { SetItemInfoLookupForTests(nullptr); }
  ItemTypes(const ItemTypes&) = delete;
  ItemTypes& operator=(const ItemTypes&) = delete;

 private:
  std::unordered_map<ResourceID, ItemInfo> mInfos;
};

TEST(RewardRegionPicker, TakesTheQueueFirstThenDrawsAndSkipsFullRegionsNearAHouseOfSafety) {
  // 0 house -- 1 tunnel -- 2 tunnel -- 3 forest.
  PlanFixture f({RT::SolomonsHouse, RT::ConnectorTunnel, RT::ConnectorTunnel, RT::ForestNew});
  InARow(f, 4);
  std::map<int, int> chests = {{0, 1}, {1, 1}, {2, 3}};
  std::vector<int> queue = {2, 0, 1, 3};
  GamePlanner::RewardRegionPicker picker(f.planner, 1, {{0, 1.0f}, {1, 1.0f}, {3, 1.0f}}, queue, chests);
  const Random before = f.planner.mRandom;
  // Two doors from the house the tunnel takes more; the house and the
  // tunnel next to it are full.
  EXPECT_EQ(picker.pick().i, 2);
  EXPECT_EQ(picker.pick().i, 3);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
  // Then draws, again and again until a region with room comes up.
  for (int n = 0; n < 20; ++n) EXPECT_EQ(picker.pick().i, 3);
  EXPECT_GT(StepsBetween(before, f.planner.mRandom), 20);
}

TEST(RewardRegionPicker, TakesAFullRegionWithAWarningWhenEveryRegionItCanDrawIsFull) {
  // The fallback list of a game whose start is a house that holds a chest.
  PlanFixture f({RT::SolomonsHouse, RT::Town});
  InARow(f, 2);
  std::map<int, int> chests = {{0, 1}};
  std::vector<int> queue = {0};
  GamePlanner::RewardRegionPicker picker(f.planner, 2, {{0, 1.0f}}, queue, chests);
  LogCapture log;
  const Random before = f.planner.mRandom;
  EXPECT_EQ(picker.pick().i, 0);
  EXPECT_EQ(log.count("region 0 gets another"), 1);
  // The queue's house is skipped, then one draw.
  EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 1);

  // A region of a capped kind far from any house is never full.
  PlanFixture far({RT::SolomonsHouse, RT::Town, RT::SubCaveCustom});
  InARow(far, 3);
  std::map<int, int> many = {{2, 5}};
  std::vector<int> none;
  GamePlanner::RewardRegionPicker farPicker(far.planner, 1, {{2, 1.0f}}, none, many);
  LogCapture quiet;
  EXPECT_EQ(farPicker.pick().i, 2);
  EXPECT_EQ(quiet.count("gets another"), 0);
}

TEST(RewardChests, PlacesByRegionKindAndGroup) {
  struct Case {
    RT type;
    int group;
    std::set<RP> places;
  };
  const Case cases[] = {
      {RT::SolomonsHouse, 1, {RP::NearFeatureWo}},
      {RT::SubCaveCustom, 0, {RP::NearFeatureWo}},
      {RT::SubSurfaceCustom, 2, {RP::NearFeatureWo}},
      {RT::ForestNew, 1, {RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave}},
      {RT::ForestNew, 2, {RP::ForestUnderforest, RP::ForestCave}},
      {RT::ForestNew, 0, {RP::ForestSurface, RP::ForestUnderforest}},
      {RT::Mountain, 1, {RP::MountainLower, RP::MountainUpper}},
      {RT::Mountain, 2, {RP::MountainUpper, RP::MountainCastle}},
      {RT::Mountain, 0, {RP::MountainSurfaceLeft, RP::MountainSurfaceRight, RP::MountainLower}},
      {RT::SubHive, 2, {RP::Standard}},
      {RT::Town, 0, {RP::Standard}},
  };
  for (const Case& c : cases) {
    PlanFixture f({c.type});
    std::map<RP, int> seen;
    for (int n = 0; n < 400; ++n) {
      const auto [position, index] = f.planner.rewardChestPosition(c.group, f.region(0));
      EXPECT_EQ(index, 0);
      ++seen[position];
    }
    std::set<RP> places;
    for (const auto& [position, count] : seen) places.insert(position);
    EXPECT_EQ(places, c.places) << static_cast<int>(c.type) << " group " << c.group;
    // Repeated entries weigh: three in four forest caves for great loot.
    if (c.type == RT::ForestNew && c.group == 2) {
      EXPECT_NEAR(seen[RP::ForestCave] / 400.0, 0.75, 0.07);
    }
  }
}

TEST(RewardChests, TwentyPiecesFillOneChestAndFourSlotsOfASecondOfTheSameKindAndPlace) {
  for (const int group : {0, 1, 2}) {
    PlanFixture f({RT::Town, RT::ForestNew});
    InARow(f, 2);
    Entries entries;
    for (int n = 0; n < 20; ++n) entries.push_back(ChestEntry(n % 2 ? "item/coin" : "item/lumber"));
    f.planner.addRewardChests(f.region(1), entries, group);
    const Region& forest = f.region(1);
    ASSERT_EQ(forest.wos.size(), 2u);
    EXPECT_EQ(ChestSlots(forest, forest.wos[0]).size(), 16u);
    ASSERT_EQ(ChestSlots(forest, forest.wos[1]).size(), 4u);
    EXPECT_EQ(ChestSlots(forest, forest.wos[1])[3].item, GetResourceID("item/coin"));
    EXPECT_EQ(forest.wos[0].wo, forest.wos[1].wo);
    EXPECT_EQ(forest.wos[0].position, forest.wos[1].position);
    EXPECT_EQ(forest.wos[0].attachment, 2);
    const std::string kind = GetResourceName(forest.wos[0].wo);
    if (group == 0) {
      EXPECT_EQ(kind, "wo/chest_stone");
    }
    if (group == 1) {
      EXPECT_EQ(kind, "wo/chest_wooden");
    }
    if (group == 2) {
      EXPECT_TRUE(kind == "wo/chest_iron" || kind == "wo/chest_golden") << kind;
    }
  }

  // Eight chests at most; the rest is lost.
  PlanFixture f({RT::Town});
  Entries many(200, ChestEntry("item/coin"));
  f.planner.addRewardChests(f.region(0), many, 1);
  EXPECT_EQ(f.region(0).wos.size(), 8u);
  EXPECT_EQ(f.region(0).items.size(), 128u);
}

TEST(RewardChests, CountsAreDrawnAroundTheMeanAndEmptySlotsHoldNothing) {
  PlanFixture f({RT::Town});
  Region& town = f.region(0);
  std::vector<int> counts;
  for (int n = 0; n < 50; ++n) {
    Entries entries = {ChestEntry("item/lumber", 8.0), ChestEntry("item/coin"), ChestEntry("item/sugar", 0.5)};
    GamePlanner::RewardEntry block;
    block.item = RegionWOItem(static_cast<std::uint16_t>(128));
    block.meanCount = 8.0;
    GamePlanner::RewardEntry empty;
    empty.item.kind = 0;
    entries.push_back(block);
    entries.push_back(empty);
    RegionWO chest;
    EXPECT_TRUE(f.planner.addRewardItems(town, chest, entries).empty());
    const std::vector<RegionWOItem> slots = ChestSlots(town, chest);
    ASSERT_EQ(slots.size(), 5u);
    counts.push_back(slots[0].count);
    counts.push_back(slots[3].count);
    EXPECT_EQ(slots[1].count, 1);
    EXPECT_EQ(slots[2].count, 1);  // never below one
    EXPECT_EQ(slots[4].kind, 0);
    EXPECT_EQ(slots[4].count, 0);
  }
  double sum = 0;
  for (const int c : counts) {
    EXPECT_GE(c, 4);
    EXPECT_LE(c, 12);
    sum += c;
  }
  // floor of a normal deviate around 8 with a spread of 1.
  EXPECT_NEAR(sum / static_cast<double>(counts.size()), 7.5, 0.4);
  EXPECT_GT(std::set<int>(counts.begin(), counts.end()).size(), 2u);
}

TEST(RewardChests, CompanionsTakeTheFollowingSlotsAndAreDroppedWithoutRoom) {
  PlanFixture f({RT::Town});
  Region& town = f.region(0);
  Entries entries(14, ChestEntry("item/coin"));
  entries.insert(entries.begin() + 1, ChestEntry("item/pistol"));
  entries.push_back(ChestEntry("item/crossbow"));  // slot 15: no room for arrows
  entries.push_back(ChestEntry("item/lumber"));
  RegionWO chest;
  const Entries rest = f.planner.addRewardItems(town, chest, entries);
  const std::vector<RegionWOItem> slots = ChestSlots(town, chest);
  ASSERT_EQ(slots.size(), 16u);
  EXPECT_EQ(slots[1].item, GetResourceID("item/pistol"));
  EXPECT_EQ(slots[2].item, GetResourceID("item/bullet"));
  EXPECT_EQ(slots[2].count, 16);
  EXPECT_EQ(slots[15].item, GetResourceID("item/coin"));
  // The bullets pushed the crossbow out; it and the lumber are what is left.
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].item.item, GetResourceID("item/crossbow"));
  EXPECT_EQ(rest[1].item.item, GetResourceID("item/lumber"));

  Entries lastSlot(15, ChestEntry("item/coin"));
  lastSlot.push_back(ChestEntry("item/crossbow"));
  RegionWO full;
  EXPECT_TRUE(f.planner.addRewardItems(town, full, lastSlot).empty());
  const std::vector<RegionWOItem> fullSlots = ChestSlots(town, full);
  ASSERT_EQ(fullSlots.size(), 16u);
  EXPECT_EQ(fullSlots[15].item, GetResourceID("item/crossbow"));
}

TEST(RewardChests, AspectsAreRolledByItemTypeAndMoon) {
  const ItemTypes types({{"item/sword", ItemType::Melee},
                         {"item/crossbow", ItemType::Ranged},
                         {"item/woven_staff", ItemType::Staff},
                         {"item/frog_wand", ItemType::Wand},
                         {"item/iron_helmet", ItemType::WearableHat},
                         {"item/armour_iron", ItemType::WearableArmour},
                         {"item/shield_wooden", ItemType::WearableShield},
                         {"item/coin", ItemType::Misc}});
  struct Case {
    const char* item;
    int moonType;
    int rolls;  // draws when no roll succeeds
    std::set<int> aspects;
  };
  const std::set<int> melee = {16, 23, 24, 21, 22, 25, 128, 30, 28, 29, 26};
  const std::set<int> worn = {22, 23, 24, 30, 28, 29, 26};
  std::set<int> hat = worn;
  hat.insert({20, 25});
  std::set<int> meleeGiant = melee;
  meleeGiant.insert(20);
  std::set<int> meleeSkull = melee;
  meleeSkull.insert(18);
  std::set<int> hatSkull = hat;
  hatSkull.insert(19);
  const Case cases[] = {
      {"item/sword", 0, 11, melee},
      {"item/sword", 9, 12, meleeGiant},
      {"item/sword", 13, 12, melee},
      {"item/sword", 10, 12, meleeSkull},
      {"item/crossbow", 0, 3, {22, 23, 24}},
      {"item/woven_staff", 0, 5, {22, 23, 31, 27, 26}},
      {"item/frog_wand", 0, 4, {22, 23, 31, 27}},
      {"item/iron_helmet", 0, 9, hat},
      {"item/iron_helmet", 10, 10, hatSkull},
      {"item/armour_iron", 0, 7, worn},
      {"item/shield_wooden", 0, 7, worn},
      {"item/coin", 10, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << " moon " << c.moonType);
    PlanFixture f({RT::Town}, PlannerSeed(3));
    Region& town = f.region(0);
    town.moonType = c.moonType;
    std::set<int> seen;
    int plain = 0;
    int most = 0;
    for (int n = 0; n < 6000; ++n) {
      RegionWO chest;
      const Random before = f.planner.mRandom;
      f.planner.addRewardItems(town, chest, {ChestEntry(c.item)});
      const RegionWOItem& item = town.items[static_cast<std::size_t>(chest.inventory[0])];
      int added = 0;
      for (const int aspect : item.aspects) {
        if (aspect == 0) continue;
        ++added;
        seen.insert(aspect);
      }
      most = std::max(most, added);
      if (added == 0) {
        ++plain;
        ASSERT_EQ(StepsBetween(before, f.planner.mRandom), c.rolls);
      }
    }
    EXPECT_GT(plain, 3000);
    EXPECT_LE(most, 3);
    EXPECT_EQ(seen, c.aspects);
  }
}

TEST(RewardChests, MarksAndGuardsByRegion) {
  // 0 start (forest) -- 1 forest -- 2 mountain -- 3 cove -- 4 town -- 5 house -- 6 connector -- 7 respite forest
  struct Case {
    int region;
    int moonType;
    int character;
    std::set<int> marks;
    std::set<int> guards;  // human types seen
    double guardRate;      // of the chests not marked 1
  };
  const std::set<int> savages = {512, 2050, 181};
  const Case cases[] = {
      {0, 0, 0, {0, 1, 2}, {}, 0.0},
      {1, 0, 0, {0, 1, 2}, savages, 0.75},
      {1, 0, 32, {0, 1, 2}, savages, 0.5},
      {2, 0, 0, {0, 1, 2}, {561, 513, 2048, 2052}, 0.8},
      {2, 0, 40, {0, 1, 2}, {561, 513, 2048, 2052}, 0.6},
      {3, 0, 0, {0, 1, 2}, savages, 0.5},
      {3, 10, 0, {0, 1}, {581, 2050, 281}, 0.5},
      {3, 10, 33, {0, 1}, {581, 2050, 281}, 0.25},
      {3, 8, 0, {0}, savages, 0.5},
      {4, 0, 0, {0}, {}, 0.0},
      {5, 0, 0, {0}, {}, 0.0},
      {6, 0, 0, {0, 1, 2}, savages, 0.5},
      {7, 0, 0, {0, 1, 2}, {}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "region " << c.region << " moon " << c.moonType << " character " << c.character);
    PlanFixture f({RT::ForestNew, RT::ForestNew, RT::Mountain, RT::SubStonecove, RT::Town, RT::SolomonsHouse,
                   RT::ConnectorSurface, RT::ForestNew},
                  PlannerSeed(9, GameMode::Test, c.character));
    InARow(f, 8);
    f.planner.mRespiteRegions = {7};
    Region& region = f.region(c.region);
    region.moonType = c.moonType;
    std::set<int> marks;
    std::set<int> guards;
    int unmarked = 0;
    int guarded = 0;
    for (int n = 0; n < 1500; ++n) {
      const std::size_t npcs = region.npcs.size();
      f.planner.addRewardChests(region, {ChestEntry("item/coin")}, 1);
      const RegionWO& chest = region.wos.back();
      marks.insert(chest.extraByte);
      if (chest.extraByte != 1) ++unmarked;
      if (region.npcs.size() == npcs) continue;
      ASSERT_EQ(region.npcs.size(), npcs + 1);
      EXPECT_NE(chest.extraByte, 1);
      const RegionNPC& guard = region.npcs.back();
      EXPECT_EQ(guard.kind, 32);
      EXPECT_EQ(guard.position, RP::NearWo);
      EXPECT_EQ(guard.positionIndex, static_cast<int>(region.wos.size()) - 1);
      EXPECT_EQ(guard.guard, 1);
      guards.insert(static_cast<int>(guard.humanType));
      ++guarded;
    }
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(guards, c.guards);
    EXPECT_NEAR(static_cast<double>(guarded) / unmarked, c.guardRate, 0.05);
  }
}

class DropEmptyChests : public ResourceCoreTest {};

TEST_F(DropEmptyChests, ChestsWithoutItemsAreNotPlaced) {
  TestPackage p;
  p.add("wo", "wo/test_chest", R"({"type": "chest"})");
  p.add("wo", "wo/test_barrel", R"({"type": "normal"})");
  pass(p);
  PlanFixture f({RT::Town, RT::SubHive});
  const auto object = [](const char* wo, int attachment) {
    RegionWO record;
    record.wo = GetResourceID(wo);
    record.attachment = attachment;
    return record;
  };
  Region& town = f.region(0);
  town.wos = {object("wo/test_chest", 2), object("wo/test_chest", 2), object("wo/test_barrel", 2),
              object("wo/not_in_the_package", 1)};
  town.addWOItem(town.wos[1], RegionWOItem(GetResourceID("item/coin")), 0);
  f.region(1).wos = {object("wo/test_chest", 2)};
  f.planner.dropEmptyChests();
  EXPECT_EQ(town.wos[0].attachment, 1);
  EXPECT_EQ(town.wos[1].attachment, 2);
  EXPECT_EQ(town.wos[2].attachment, 2);
  EXPECT_EQ(town.wos[3].attachment, 1);
  EXPECT_EQ(f.region(1).wos[0].attachment, 1);

  town.wos.push_back(object("wo/not_in_the_package", 2));
  TQ_EXPECT_FATAL(f.planner.dropEmptyChests(), "Check failed: (woi != nullptr): ");
}

}  // namespace
}  // namespace tq::test
