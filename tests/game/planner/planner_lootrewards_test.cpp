// Spreading the loot: the player's chest, the special chests, loot notes,
// region queues, batches, dead-end gold and a treasure moon's rainbow.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_testplan.h"
#include "game/random_steps.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"

namespace tq::test {
namespace {

using RT = RegionType;
using Entries = GamePlanner::RewardEntries;

GamePlanner::RewardEntry Loot(const char* item, double meanCount = 0.0) {
  GamePlanner::RewardEntry entry;
  entry.item = RegionWOItem(GetResourceID(item));
  entry.meanCount = meanCount;
  return entry;
}

// What the chest holds, slot by slot up to the first free one.
std::vector<std::string> SlotNames(const Region& region, const RegionWO& chest) {
  std::vector<std::string> names;
  if (!chest.hasInventory) return names;
  for (const int index : chest.inventory) {
    if (index < 0) break;
    const RegionWOItem& item = region.items[static_cast<std::size_t>(index)];
    names.push_back(item.kind == 0 ? "-" : GetResourceName(item.item));
  }
  return names;
}

void JoinRow(PlanFixture& f, int count) {
  for (int i = 0; i < count; ++i) {
    std::vector<PlanFeature> doors;
    if (i > 0) doors.push_back(DoorTo(i - 1, i - 1 > 0 ? 1 : 0));
    if (i + 1 < count) doors.push_back(DoorTo(i + 1, 0));
    f.add(i, doors);
  }
}

std::vector<std::string> LootNotes(const Region& region) {
  std::vector<std::string> notes;
  for (const std::string& note : region.stringList) {
    if (note.rfind("loot: ", 0) == 0) notes.push_back(note);
  }
  return notes;
}

TEST(GiveToPlayerChest, HoldsThePlansItemsNearTheStartsDoor) {
  struct Case {
    RT start;
    RegionPosition position;
  };
  for (const Case& c : {Case{RT::SolomonsHouse, RegionPosition::NearFeatureDoor},
                        Case{RT::SubCaveCustom, RegionPosition::NearDoor}, Case{RT::Town, RegionPosition::Standard}}) {
    PlanFixture f({RT::ForestNew, c.start});
    f.planner.mStartRegionIndex = 1;
    f.planner.addGiveToPlayerChest();
    EXPECT_TRUE(f.region(1).wos.empty());
    const std::vector<std::string> items = {"item/coin", "item/lumber", "item/sword", "item/bone", "item/torch"};
    for (const std::string& item : items) f.planner.mStage1GiveToPlayerItems.emplace_back(GetResourceID(item));
    const Random before = f.planner.mRandom;
    f.planner.addGiveToPlayerChest();
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
    const Region& start = f.region(1);
    ASSERT_EQ(start.wos.size(), 1u);
    EXPECT_EQ(start.wos[0].wo, GetResourceID("wo/chest_wooden"));
    EXPECT_EQ(start.wos[0].attachment, 2);
    EXPECT_EQ(start.wos[0].position, c.position);
    EXPECT_EQ(SlotNames(start, start.wos[0]), items);
    EXPECT_TRUE(f.region(0).wos.empty());
  }
}

TEST(LootNotes, NameTheLikelyAmountOfEachGroup) {
  // A row from the start: remoteness 0, 0.2, 0.4, 0.6, 0.8 and 1.
  PlanFixture f({RT::Town, RT::SubHive, RT::SubStonecove, RT::ConnectorTunnel, RT::SubCastle, RT::Mountain});
  JoinRow(f, 6);
  f.planner.addLootNotes();
  const std::vector<std::string> expected = {
      "loot: rare cheap items, ",
      "loot: rare items, ",
      "loot: rare cheap items, more items, rare great items, ",
      "loot: rare cheap items, few items, few great items, ",
      "loot: rare items, more great items, ",
      "loot: rare cheap items, many items, more great items, ",
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(LootNotes(f.region(i)), std::vector<std::string>{expected[static_cast<std::size_t>(i)]}) << i;
  }
  EXPECT_EQ(GamePlanner::lootGroupWord(1), "items");
  EXPECT_EQ(GamePlanner::lootGroupWord(3), "unknown items");
  EXPECT_EQ(GamePlanner::lootGroupWord(-1), "unknown items");
}

TEST(RewardQueues, NameEachKindOnceForestsAndMountainsTwiceAndNoSpecialChest) {
  bool forestTwice = false;
  for (std::uint32_t number = 1; number <= 8; ++number) {
    GamePlanner planner(PlannerSeed(number));
    StartOnTestPlan(planner);
    planner.mSpecialChests = {{3, 0}, {7, 0}};
    for (int group = 0; group < 3; ++group) {
      const std::vector<int> queue = planner.rewardQueue(group);
      EXPECT_FALSE(queue.empty());
      std::map<RT, int> kinds;
      for (const int region : queue) {
        EXPECT_NE(region, 3);
        EXPECT_NE(region, 7);
        EXPECT_GT(planner.regionLootWeight(group, planner.regionAtIndex(region), true), 0.0f);
        ++kinds[planner.regionAtIndex(region).type];
      }
      for (const auto& [kind, count] : kinds) {
        EXPECT_LE(count, kind == RT::ForestNew || kind == RT::Mountain ? 2 : 1) << static_cast<int>(kind);
        if (kind == RT::ForestNew && count == 2) forestTwice = true;
      }
    }
  }
  EXPECT_TRUE(forestTwice);
}

TEST(RewardBatches, TakeFromTheBackOneOfEachWornItemAndAFewEmptySlots) {
  std::unordered_map<ResourceID, ItemInfo> infos;
  infos[GetResourceID("item/kabuto")].type = ItemType::WearableHat;
  infos[GetResourceID("item/sword")].type = ItemType::Melee;
  SetItemInfoLookupForTests([&infos](ResourceID id) -> const ItemInfo* {
    const auto it = infos.find(id);
    return it != infos.end() ? &it->second : nullptr;
  });
  std::set<std::size_t> sizes;
  int pairsOfHats = 0;
  for (std::uint32_t number = 1; number <= 400; ++number) {
    PlanFixture f({RT::Town}, PlannerSeed(number));
    Entries pool;
    for (int k = 0; k < 30; ++k) pool.push_back(Loot(k % 2 ? "item/coin" : "item/lumber"));
    pool.push_back(Loot("item/sword"));
    pool.push_back(Loot("item/sword"));
    pool.push_back(Loot("item/kabuto", 5.0));
    pool.push_back(Loot("item/kabuto", 5.0));
    const Entries batch = f.planner.takeRewardBatch(pool);
    const std::size_t n = 34 - pool.size();
    sizes.insert(n);
    // The last n entries, with empty slots added.
    ASSERT_GE(batch.size(), n);
    EXPECT_LE(batch.size() - n, (16 - n) / 4);
    std::map<std::string, int> held;
    int empty = 0;
    for (const auto& entry : batch) {
      if (entry.item.kind == 0) {
        ++empty;
        continue;
      }
      ++held[GetResourceName(entry.item.item)];
    }
    if (n >= 2) {
      EXPECT_EQ(held["item/kabuto"], 1);
      ++pairsOfHats;
      // The second hat's slot keeps its mean.
      int keptMean = 0;
      for (const auto& entry : batch) keptMean += entry.item.kind == 0 && entry.meanCount == 5.0 ? 1 : 0;
      EXPECT_EQ(keptMean, 1);
    }
    if (n >= 4) {
      EXPECT_EQ(held["item/sword"], 2);
    }
    EXPECT_EQ(static_cast<int>(batch.size()) - empty, static_cast<int>(n) - (n >= 2 ? 1 : 0));
  }
  SetItemInfoLookupForTests(nullptr);
  EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
  EXPECT_GT(pairsOfHats, 0);

  // A short pool goes in one batch.
  PlanFixture f({RT::Town}, PlannerSeed(5));
  Entries few(1, Loot("item/coin"));
  const Entries batch = f.planner.takeRewardBatch(few);
  EXPECT_TRUE(few.empty());
  EXPECT_GE(batch.size(), 1u);
  EXPECT_LE(batch.size(), 4u);
}

// Special chests in regions 1, 2 and 3 of a row.
class SpecialChests : public ::testing::Test {
 protected:
  SpecialChests() : f({RT::Town, RT::SubStonecove, RT::SubRuins, RT::SubHive}) {
    JoinRow(f, 4);
    for (int r = 1; r <= 3; ++r) {
      RegionWO chest;
      chest.wo = GetResourceID("wo/chest_golden");
      f.region(r).wos = {RegionWO(), chest};
      f.planner.mSpecialChests.emplace_back(r, 1);
    }
  }
  std::vector<std::string> chest(int r) { return SlotNames(f.region(r), f.region(r).wos[1]); }
  PlanFixture f;
};

TEST_F(SpecialChests, TakeAnOutfitElseGreatItemsThenAWeaponAndSomeCheapThings) {
  std::vector<Entries> sets = {{Loot("item/armour_iron"), Loot("item/iron_helmet"), Loot("item/sword")},
                               {Loot("item/armour_silver"), Loot("item/trident")}};
  Entries weapons = {Loot("item/pike"), Loot("item/heavy_sword")};
  Entries cheap = {Loot("item/bone"), Loot("item/hair"), Loot("item/salt"), Loot("item/skull"), Loot("item/fur"),
                   Loot("item/coal"), Loot("item/hide"), Loot("item/weed"), Loot("item/oil")};
  Entries normal = {Loot("item/lumber")};
  Entries great = {Loot("item/kabuto"), Loot("item/pistol")};
  f.planner.fillSpecialChests(sets, weapons, cheap, normal, great);
  EXPECT_TRUE(sets.empty());
  EXPECT_TRUE(weapons.empty());

  // The cheap things come from the back of the pool, in that order.
  std::vector<std::string> cheapTaken;
  const auto expectStart = [](const std::vector<std::string>& slots,
                               const std::vector<std::string>& start) -> std::vector<std::string> {
    if (slots.size() < start.size()) {
      ADD_FAILURE() << "the chest holds " << slots.size() << " items";
      return {};
    }
    EXPECT_EQ(std::vector<std::string>(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(start.size())),
              start);
    return std::vector<std::string>(slots.begin() + static_cast<std::ptrdiff_t>(start.size()), slots.end());
  };
  std::vector<std::string> rest = expectStart(chest(1), {"item/armour_iron", "item/iron_helmet", "item/sword",
                                                         "item/heavy_sword"});
  cheapTaken.insert(cheapTaken.end(), rest.begin(), rest.end());
  rest = expectStart(chest(2), {"item/armour_silver", "item/trident", "item/pike"});
  cheapTaken.insert(cheapTaken.end(), rest.begin(), rest.end());
  // No outfit left: great items, then the normal pool, from the back; no
  // weapon left. A pistol brings its bullets.
  // One to four moved: the pistol (with its bullets), the kabuto, then the
  // lumber; nothing after that.
  const std::vector<std::string> third = chest(3);
  std::vector<std::string> moved = {"item/pistol", "item/bullet"};
  if (great.empty()) moved.push_back("item/kabuto");
  if (normal.empty()) moved.push_back("item/lumber");
  EXPECT_EQ(great.empty() ? 0u : 1u, great.size());
  rest = expectStart(third, moved);
  cheapTaken.insert(cheapTaken.end(), rest.begin(), rest.end());
  const std::vector<std::string> order = {"item/oil", "item/weed", "item/hide", "item/coal", "item/fur",
                                          "item/skull", "item/salt", "item/hair", "item/bone"};
  ASSERT_LE(cheapTaken.size(), 9u);
  EXPECT_EQ(cheapTaken, std::vector<std::string>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(
                                                                                   cheapTaken.size())));
  EXPECT_EQ(cheap.size(), 9 - cheapTaken.size());
}

TEST_F(SpecialChests, WhatDoesNotFitGoesToTheNormalPool) {
  // Fifteen pieces and a crossbow's arrows fill the chest: the weapon and
  // any cheap things are left for the normal pool.
  Entries outfit(14, Loot("item/coin"));
  outfit.insert(outfit.begin(), Loot("item/crossbow"));
  std::vector<Entries> sets = {outfit};
  Entries weapons = {Loot("item/heavy_sword")};
  Entries cheap(3, Loot("item/bone"));
  Entries normal;
  Entries great(4, Loot("item/kabuto"));
  f.planner.mSpecialChests.resize(1);
  f.planner.fillSpecialChests(sets, weapons, cheap, normal, great);
  EXPECT_EQ(chest(1).size(), 16u);
  EXPECT_EQ(chest(1)[1], "item/arrow");
  ASSERT_FALSE(normal.empty());
  EXPECT_EQ(GetResourceName(normal[0].item.item), "item/heavy_sword");
  EXPECT_EQ(normal.size(), 1 + (3 - cheap.size()));
}

TEST(DeadEndGold, OnlyForCavesAndRuinsBehindOneDoorThatGotNothing) {
  // 1 joins 0, 2, 3 and 4; 2 to 4 are dead ends.
  for (std::uint32_t number = 1; number <= 30; ++number) {
    PlanFixture f({RT::Town, RT::SubCaveCustom, RT::SubRuins, RT::SubStonecove, RT::SubHive}, PlannerSeed(number));
    f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(0, 0), DoorTo(2, 0), DoorTo(3, 0), DoorTo(4, 0)});
    for (int r = 2; r <= 4; ++r) f.add(r, {DoorTo(1, r - 1)});
    f.region(3).items.emplace_back(GetResourceID("item/bone"));  // a planned item
    f.planner.addDeadEndGold();
    const std::set<std::string> gold = {"item/coin", "item/gold_raw", "item/gold_ingot"};
    for (int r = 0; r < 5; ++r) {
      const Region& region = f.region(r);
      const bool rewarded = r == 2;
      EXPECT_EQ(std::count(region.stringList.begin(), region.stringList.end(), "Added Exploration Reward"),
                rewarded ? 1 : 0)
          << r;
      if (!rewarded) {
        EXPECT_TRUE(region.wos.empty()) << r;
        continue;
      }
      ASSERT_GE(region.wos.size(), 1u);
      ASSERT_LE(region.wos.size(), 2u);
      for (const RegionWO& wo : region.wos) {
        const std::string kind = GetResourceName(wo.wo);
        EXPECT_TRUE(kind == "wo/chest_iron" || kind == "wo/chest_golden") << kind;
        const std::vector<std::string> slots = SlotNames(region, wo);
        EXPECT_GE(slots.size(), 2u);
        EXPECT_LE(slots.size(), 5u);
        for (const std::string& slot : slots) EXPECT_TRUE(gold.count(slot)) << slot;
      }
    }
  }
}

TEST(TreasureMoonGold, HalfOfTheTimeGoldAndARainbowOverAForestUnderTheMoon) {
  struct Case {
    int moonRegion;  // -1: no treasure moon
    int expectedRegion;
  };
  // 0 town, 1 cave, 2 forest, 3 beach.
  for (const Case& c : {Case{-1, -1}, Case{1, -1}, Case{2, 2}, Case{3, 3}}) {
    int rainbows = 0;
    for (std::uint32_t number = 1; number <= 200; ++number) {
      PlanFixture f({RT::Town, RT::SubStonecove, RT::ForestNew, RT::Beach}, PlannerSeed(number));
      if (c.moonRegion >= 0) f.region(c.moonRegion).moonType = 15;
      if (c.moonRegion == 3) f.region(1).moonType = 15;  // a cave under the moon as well
      const Random before = f.planner.mRandom;
      f.planner.addTreasureMoonGold();
      if (c.expectedRegion < 0) {
        EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 1);
      }
      for (int r = 0; r < 4; ++r) {
        const Region& region = f.region(r);
        if (r != c.expectedRegion || region.attributes.skyBow == 0) {
          EXPECT_TRUE(region.wos.empty()) << r;
          EXPECT_EQ(region.attributes.skyBow, 0) << r;
          continue;
        }
        ++rainbows;
        EXPECT_GE(region.wos.size(), 1u);
        EXPECT_LE(region.wos.size(), r == 2 ? 3u : 2u);
        for (const RegionWO& wo : region.wos) {
          const std::vector<std::string> slots = SlotNames(region, wo);
          EXPECT_GE(slots.size(), 6u);
          EXPECT_LE(slots.size(), 10u);
        }
      }
    }
    if (c.expectedRegion >= 0) {
      EXPECT_NEAR(rainbows / 200.0, 0.5, 0.1);
    } else {
      EXPECT_EQ(rainbows, 0);
    }
  }
}

TEST(ExplorationRewards, TheTestPlanGetsItsLootSpreadAndEverySpecialChestFilled) {
  for (std::uint32_t number = 1; number <= 5; ++number) {
    GamePlanner planner(PlannerSeed(number));
    StartOnTestPlan(planner);
    for (const int r : {2, 6, 9}) {
      RegionWO chest;
      chest.wo = GetResourceID("wo/chest_golden");
      planner.regionAtIndex(r).wos.push_back(chest);
      planner.mSpecialChests.emplace_back(r, static_cast<int>(planner.regionAtIndex(r).wos.size()) - 1);
    }
    planner.addExplorationRewards();
    int chests = 0;
    int notes = 0;
    for (const Region& region : planner.mRegions) {
      notes += static_cast<int>(LootNotes(region).size());
      for (const RegionWO& wo : region.wos) {
        if (wo.hasInventory) ++chests;
      }
    }
    for (const auto& [r, o] : planner.mSpecialChests) {
      const Region& region = planner.regionAtIndex(r);
      EXPECT_FALSE(SlotNames(region, region.wos[static_cast<std::size_t>(o)]).empty()) << r;
    }
    EXPECT_GT(chests, 10);
    EXPECT_EQ(notes, static_cast<int>(planner.mRegions.size()));
  }
}

}  // namespace
}  // namespace tq::test
