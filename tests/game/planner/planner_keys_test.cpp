#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_testplan.h"
#include "game/random_steps.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

const std::set<ResourceID>& KeyKinds() {
  static const std::set<ResourceID> kinds = {GetResourceID("item/key_bone"), GetResourceID("item/key_eye"),
                                             GetResourceID("item/key_glass"), GetResourceID("item/key_witch")};
  return kinds;
}

bool IsKeyChest(const Region& region, const RegionWO& wo, ResourceID key) {
  const bool chest = wo.wo == GetResourceID("wo/chest_wooden") || wo.wo == GetResourceID("wo/chest_iron");
  if (!chest || !wo.hasInventory || wo.inventory[0] < 0) return false;
  for (int slot = 1; slot < RegionWO::MaxInventorySize; ++slot) {
    if (wo.inventory[slot] != -1) return false;
  }
  const RegionWOItem& item = region.items.at(static_cast<std::size_t>(wo.inventory[0]));
  return item.kind == 2 && item.count == 1 && item.item == key;
}

// The chest or bearer of the key in the region; null for each it lacks.
struct KeyHolder {
  const RegionWO* chest = nullptr;
  const RegionNPC* bearer = nullptr;
};

KeyHolder HolderOf(const Region& region, ResourceID key) {
  KeyHolder holder;
  for (const RegionWO& wo : region.wos) {
    if (IsKeyChest(region, wo, key)) holder.chest = &wo;
  }
  for (const RegionNPC& npc : region.npcs) {
    if (npc.equipment[0] == key) holder.bearer = &npc;
  }
  return holder;
}

TEST(LockedDoors, TheTestPlanGetsTwoToFourLocksAwayFromTheStartEachWithItsOwnKey) {
  std::set<int> lockCounts;
  int chests = 0;
  int bearers = 0;
  for (std::uint32_t number = 1; number <= 150; ++number) {
    SCOPED_TRACE(number);
    GamePlanner planner(PlannerSeed(number));
    StartOnTestPlan(planner);
    planner.addLockedDoorsAndKeys();
    LogCapture log;
    planner.verifyDoors();
    EXPECT_EQ(log.count("Check failed"), 0);

    std::set<ResourceID> keys;
    int locks = 0;
    for (const Region& region : planner.mRegions) {
      int held = 0;
      for (const auto& [doorNumber, door] : planner.doorsAtIndex(region.i)) {
        if (!door->door.locked) continue;
        const PlanFeature* partner = planner.getTargetDoor(*door);
        ASSERT_NE(partner, nullptr);
        EXPECT_TRUE(partner->door.locked);
        if (door->door.key == ResourceID{}) {
          EXPECT_NE(partner->door.key, ResourceID{}) << "one side of each pair holds the key";
          continue;
        }
        ++locks;
        EXPECT_TRUE(KeyKinds().count(door->door.key));
        EXPECT_TRUE(keys.insert(door->door.key).second) << "a key kind twice";
        EXPECT_GT(planner.regionStartRemoteness(door->door.toRegion), planner.regionStartRemoteness(region.i));

        const KeyHolder holder = HolderOf(region, door->door.key);
        ASSERT_NE(holder.chest != nullptr, holder.bearer != nullptr) << region.i << "/" << doorNumber;
        ++held;
        if (holder.chest != nullptr) {
          ++chests;
        } else {
          ++bearers;
          EXPECT_EQ(holder.bearer->position, RegionPosition::NearDoor);
          EXPECT_EQ(holder.bearer->positionIndex, doorNumber);
          EXPECT_GE(planner.distanceBetweenRegions(region.i, planner.mStartRegionIndex, {}), 3)
              << "keys near the start lie in chests";
        }
      }
      EXPECT_EQ(static_cast<int>(region.wos.size() + region.npcs.size()), held) << region.i;
    }
    EXPECT_GE(locks, 2);
    EXPECT_LE(locks, 4);
    lockCounts.insert(locks);
  }
  EXPECT_EQ(lockCounts, (std::set<int>{2, 3, 4}));
  EXPECT_GT(chests, 0);
  EXPECT_GT(bearers, 0);
}

TEST(LockedDoors, OnlyDoorsOfLockableRegionsLeadingAwayFromTheStartAreCandidates) {
  struct Case {
    const char* what;
    std::vector<RegionType> row;
    bool lockedAlready;  // the pair between regions 1 and 2
    int steps;           // draws of the whole pass
  };
  using RT = RegionType;
  const Case cases[] = {
      // The lock count and the shuffle of the keys are drawn all the same.
      {"no lockable region", {RT::GenericStart, RT::Town, RT::Town}, false, 4},
      {"a door back to the start", {RT::GenericStart, RT::SubRuins}, false, 4},
      {"a locked pair", {RT::GenericStart, RT::SubRuins, RT::SubRuins}, true, 4},
      // One candidate: the count, the shuffle, the choice and the chest.
      {"one candidate", {RT::GenericStart, RT::SubRuins, RT::SubRuins}, false, 6},
      {"one in a corridor", {RT::GenericStart, RT::ConnectorCorridor, RT::Town}, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanFixture f(c.row, PlannerSeed(11));
    JoinInARow(f.planner.mPlan, static_cast<int>(c.row.size()));
    if (c.lockedAlready) {
      f.planner.doorAtIndex(1, 1).second->door.locked = true;
      f.planner.doorAtIndex(2, 0).second->door.locked = true;
    }
    const GamePlan before = f.planner.mPlan;
    const Random draws = f.planner.mRandom;
    f.planner.addLockedDoorsAndKeys();
    EXPECT_EQ(StepsBetween(draws, f.planner.mRandom), c.steps);
    if (c.steps == 4) {
      EXPECT_EQ(f.planner.mPlan, before);
      for (const Region& region : f.planner.mRegions) EXPECT_TRUE(region.wos.empty() && region.npcs.empty());
      continue;
    }
    const PlanFeature& door = *f.planner.doorAtIndex(1, 1).second;
    EXPECT_TRUE(door.door.locked);
    EXPECT_TRUE(KeyKinds().count(door.door.key));
    EXPECT_TRUE(f.planner.doorAtIndex(2, 0).second->door.locked);
    EXPECT_EQ(f.planner.doorAtIndex(2, 0).second->door.key, ResourceID{});
    EXPECT_FALSE(f.planner.doorAtIndex(1, 0).second->door.locked);
    const KeyHolder holder = HolderOf(f.region(1), door.door.key);
    ASSERT_NE(holder.chest, nullptr);
    EXPECT_EQ(holder.chest->position, RegionPosition::Standard);
    EXPECT_EQ(holder.chest->attachment, 2);
  }
}

TEST(LockedDoors, FarFromSafetyAKeyMayGoToABearerByTheDoor) {
  // The only candidate is the door of region 3 on to region 4, three doors
  // from the start.
  struct Case {
    RegionType type;  // of region 3
    RegionPosition chestPosition;
    bool bearers;
  };
  const Case cases[] = {{RegionType::SubRuins, RegionPosition::Standard, true},
                        {RegionType::ConnectorTunnel, RegionPosition::Standard, true},
                        {RegionType::SubCaveCustom, RegionPosition::NearFeatureWo, true},
                        // A house of safety always keeps its keys in a chest.
                        {RegionType::SolomonsHouse, RegionPosition::NearFeatureWo, false}};
  const std::set<HumanType> bearerTypes = {HumanType::IronKnightMedium, HumanType::PrimalSavageMedium,
                                           HumanType::Hunter,           HumanType::Princess,
                                           HumanType::Zombie,           HumanType::Werewolf};
  const std::set<std::string> bearerNames = {"key bearer", "guard", "captain"};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    int chests = 0;
    int bearers = 0;
    std::set<bool> nameLists;
    for (std::uint32_t number = 1; number <= 60; ++number) {
      const std::vector<RegionType> row = {RegionType::GenericStart, RegionType::Town, RegionType::Town, c.type,
                                           RegionType::Town};
      PlanFixture f(row, PlannerSeed(number));
      JoinInARow(f.planner.mPlan, 5);
      f.planner.addLockedDoorsAndKeys();
      const ResourceID key = f.planner.doorAtIndex(3, 1).second->door.key;
      ASSERT_TRUE(KeyKinds().count(key));
      const KeyHolder holder = HolderOf(f.region(3), key);
      if (holder.chest != nullptr) {
        ++chests;
        EXPECT_EQ(holder.chest->position, c.chestPosition);
        continue;
      }
      ASSERT_NE(holder.bearer, nullptr);
      ++bearers;
      const RegionNPC& npc = *holder.bearer;
      EXPECT_EQ(npc.kind, 32);
      EXPECT_TRUE(npc.fromPlan);
      EXPECT_EQ(npc.position, RegionPosition::NearDoor);
      EXPECT_EQ(npc.positionIndex, 1);
      EXPECT_EQ(npc.guard, 1);
      EXPECT_TRUE(bearerTypes.count(npc.humanType));
      EXPECT_TRUE(npc.hasName);
      EXPECT_TRUE(bearerNames.count(npc.getName())) << npc.getName();
      nameLists.insert(npc.nameList);
    }
    EXPECT_GT(chests, 0);
    EXPECT_EQ(bearers > 0, c.bearers);
    if (c.bearers) {
      EXPECT_EQ(nameLists.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace tq::test
