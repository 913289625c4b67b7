#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_testplan.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

using RT = RegionType;
using CT = CustomRegionType;

PlanFeature LookDoor(int toRegion, const char* wo, bool locked = false) {
  PlanFeature door = DoorTo(toRegion, 0, locked);
  door.door.wo = GetResourceID(wo);
  return door;
}

PlanFeature MoonstoneOf(MoonstoneType type, bool removed = false) {
  PlanFeature moonstone(PlanFeatureType::Moonstone);
  moonstone.moonstoneType = type;
  moonstone.removed = removed;
  return moonstone;
}

// The moonstone objects of a region, by object name.
std::vector<std::string> MoonstonesIn(const Region& region) {
  std::vector<std::string> names;
  for (const RegionWO& wo : region.wos) {
    EXPECT_EQ(wo.attachment, 2);
    EXPECT_EQ(wo.position, RegionPosition::Moonstone);
    names.push_back(GetResourceName(wo.wo));
  }
  return names;
}

TEST(DoorLooks, BothEndsOfEveryDoorOfTheTestPlanLookAlikeAndLockedInternalDoorsArePortcullises) {
  const ResourceID internal = GetResourceID("wo/door_internal");
  const ResourceID portcullis = GetResourceID("sprite/wo/door_internal_portcullis");
  int locked = 0;
  std::set<ResourceID> sprites;
  for (std::uint32_t number = 1; number <= 40; ++number) {
    SCOPED_TRACE(number);
    GamePlanner planner(PlannerSeed(number));
    StartOnTestPlan(planner);
    planner.addLockedDoorsAndKeys();
    planner.chooseDoorObjects();
    LogCapture log;
    planner.verifyDoors();
    EXPECT_EQ(log.count("Check failed"), 0);
    for (const Region& region : planner.mRegions) {
      for (const auto& [doorNumber, door] : planner.doorsAtIndex(region.i)) {
        const PlanFeature* partner = planner.getTargetDoor(*door);
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(door->door.wo, partner->door.wo) << region.i << "/" << doorNumber;
        EXPECT_EQ(door->door.woSprite, partner->door.woSprite) << region.i << "/" << doorNumber;
        sprites.insert(door->door.woSprite);
        if (door->door.locked && door->door.wo == internal) {
          ++locked;
          EXPECT_EQ(door->door.woSprite, portcullis) << region.i << "/" << doorNumber;
        }
      }
    }
  }
  EXPECT_GT(locked, 0);
  // Signposts by where they lead, cave doors of both kinds, the castle's and
  // the tomb's own doors.
  for (const char* sprite :
       {"sprite/wo/signpost", "sprite/wo/signpost_mesa", "sprite/wo/door_internal_cave",
        "sprite/wo/door_internal_cave_2", "sprite/wo/door_internal_royal", "sprite/wo/door_internal_golden_tomb",
        "sprite/wo/door_internal_wooden_bluestone", "sprite/wo/door_internal_portcullis"}) {
    EXPECT_TRUE(sprites.count(GetResourceID(sprite))) << sprite;
  }
}

TEST(DoorLooks, TheLookFollowsTheKindOfRegionOnEitherSide) {
  struct Case {
    const char* what;
    RegionType low, high;  // regions 0 and 1; the pair is handled from region 0
    CustomRegionType lowCustom, highCustom;
    const char* wo;  // of the door as planned
    bool locked;
    const char* lookWo;
    const char* often;      // the sprite, or the first of two
    const char* sometimes;  // the second of two; null without a draw
  };
  const char* kInternal = "wo/door_internal";
  const char* kCave = "wo/door_internal_cave";
  const char* kCaveSprite = "sprite/wo/door_internal_cave";
  const char* kCave2 = "sprite/wo/door_internal_cave_2";
  const char* kWooden = "sprite/wo/door_internal_wooden_bluestone";
  const char* kPortcullis = "sprite/wo/door_internal_portcullis";
  const CT none = CT::Unknown;
  const Case cases[] = {
      {"signpost into a forest", RT::Town, RT::ForestNew, none, none, "wo/signpost", false, "wo/signpost",
       "sprite/wo/signpost_pale", nullptr},
      {"signpost into a mountain", RT::Town, RT::Mountain, none, none, "wo/signpost", false, "wo/signpost",
       "sprite/wo/signpost_mesa", nullptr},
      {"signpost out of a forest", RT::ForestNew, RT::Town, none, none, "wo/signpost", false, "wo/signpost",
       "sprite/wo/signpost", nullptr},
      {"between plain regions", RT::Town, RT::ConnectorTunnel, none, none, kInternal, false, kCave, kCaveSprite,
       kCave2},
      {"castle", RT::Town, RT::SubCastle, none, none, kCave, false, kInternal, "sprite/wo/door_internal_royal",
       nullptr},
      {"locked castle", RT::SubCastle, RT::Town, none, none, kInternal, true, kInternal, kPortcullis, nullptr},
      {"locked cave door stays a cave door", RT::Town, RT::Town, none, none, kCave, true, kCave, kCaveSprite, kCave2},
      {"ruins", RT::SubRuins, RT::Town, none, none, kCave, false, kInternal, kWooden, kPortcullis},
      {"corridor", RT::Town, RT::ConnectorCorridor, none, none, kCave, false, kInternal, kWooden, kPortcullis},
      {"tomb", RT::SubTomb, RT::Town, none, none, kCave, false, kInternal, "sprite/wo/door_internal_golden_tomb",
       nullptr},
      {"cathedral", RT::Town, RT::SubCathedral, none, none, kCave, false, kInternal,
       "sprite/wo/door_internal_cathedral", nullptr},
      {"pyre cathedral", RT::SubPyreCathedral, RT::Town, none, none, kCave, false, kInternal,
       "sprite/wo/door_internal_cathedral", nullptr},
      {"the region's own kind first", RT::SubTomb, RT::SubCastle, none, none, kCave, false, kInternal,
       "sprite/wo/door_internal_golden_tomb", nullptr},
      {"temple start house", RT::SolomonsHouse, RT::Town, CT::StartTemple, none, kCave, false, kInternal, kWooden,
       nullptr},
      {"contract start house", RT::SolomonsHouse, RT::Town, CT::StartContractHouse, none, kCave, false, kInternal,
       kWooden, nullptr},
      {"other start house", RT::SolomonsHouse, RT::Town, CT::StartGrove, none, kInternal, false, kCave, kCaveSprite,
       kCave2},
      {"ice cave", RT::SubCaveCustom, RT::Town, CT::CaveIce, none, kInternal, false, kCave, kCaveSprite, kCave2},
      {"gaol", RT::SubCaveCustom, RT::Town, CT::RoomGaol, none, kCave, false, kInternal, kPortcullis, nullptr},
      {"barracks", RT::SubCaveCustom, RT::Town, CT::RoomBarracks, none, kCave, false, kInternal,
       "sprite/wo/door_internal_royal", nullptr},
      {"bell tower", RT::SubCaveCustom, RT::Town, CT::RoomBellTower, none, kCave, false, kInternal,
       "sprite/wo/door_internal_cathedral", nullptr},
      {"sewer", RT::SubCaveCustom, RT::Town, CT::RoomCathedralSewer, none, kCave, false, kInternal,
       "sprite/wo/door_internal_cathedral", nullptr},
      {"machine room", RT::SubCaveCustom, RT::Town, CT::RoomMachine, none, kCave, false, kInternal,
       "sprite/wo/door_internal_veil", nullptr},
      {"study", RT::SubCaveCustom, RT::Town, CT::RoomStudy, none, kCave, false, kInternal, kWooden, kPortcullis},
      // The kind may come from the far side, the custom kind never does.
      {"forest into an ice cave", RT::ForestNew, RT::SubCaveCustom, none, CT::CaveIce, kCave, false, kInternal, kWooden,
       kPortcullis},
      {"forest into a machine room", RT::ForestNew, RT::SubCaveCustom, none, CT::RoomMachine, kCave, false, kInternal,
       kWooden, kPortcullis},
      {"ice cave into a forest", RT::SubCaveCustom, RT::ForestNew, CT::CaveIce, none, kInternal, false, kCave,
       kCaveSprite, kCave2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::uint32_t number = 1; number <= 4; ++number) {
      PlanFixture f({c.low, c.high}, PlannerSeed(number));
      f.region(0).attributes.customRegionType = c.lowCustom;
      f.region(1).attributes.customRegionType = c.highCustom;
      f.add(0, {LookDoor(1, c.wo, c.locked)});
      f.add(1, {LookDoor(0, c.wo, c.locked)});
      Random expected = f.planner.mRandom;
      const char* sprite = c.sometimes == nullptr ? c.often : expected.uniform() < 0.6 ? c.often : c.sometimes;
      f.planner.chooseDoorObjects();
      EXPECT_EQ(f.planner.mRandom.state, expected.state);
      for (int region = 0; region < 2; ++region) {
        const RegionDoor& door = f.planner.doorAtIndex(region, 0).second->door;
        EXPECT_EQ(GetResourceName(door.wo), c.lookWo) << region;
        EXPECT_EQ(GetResourceName(door.woSprite), sprite) << region;
      }
    }
  }
}

TEST(DoorLooks, DoorsOfOtherObjectsAreLeftAsTheyAre) {
  PlanFixture f({RT::SubCastle, RT::Town});
  PlanFeature door = LookDoor(1, "wo/door_wooden");
  door.door.woSprite = GetResourceID("sprite/wo/door_wooden");
  f.add(0, {door});
  PlanFeature back = LookDoor(0, "wo/door_wooden");
  f.add(1, {back});
  const GamePlan before = f.planner.mPlan;
  const Random draws = f.planner.mRandom;
  f.planner.chooseDoorObjects();
  EXPECT_EQ(f.planner.mPlan, before);
  EXPECT_EQ(f.planner.mRandom.state, draws.state);
}

TEST(Moonstones, TheTestPlanLaysThePaleStoneInTheHiveAndTheMesaStoneInTheCastle) {
  for (const int character : {0, 268}) {
    for (std::uint32_t number = 1; number <= 5; ++number) {
      GamePlanner planner(PlannerSeed(number, GameMode::Test, character));
      StartOnTestPlan(planner);
      planner.addMoonstones();
      EXPECT_EQ(planner.mGoalRegions, (std::set<int>{6, 23}));
      for (const Region& region : planner.mRegions) {
        const bool goal = region.i == 6 || region.i == 23;
        EXPECT_EQ(region.isGoal, goal) << region.i;
        EXPECT_EQ(region.respawnOutside, goal) << region.i;
        if (!goal) {
          EXPECT_TRUE(region.wos.empty()) << region.i;
        }
      }
      EXPECT_EQ(MoonstonesIn(planner.regionAtIndex(6)), std::vector<std::string>{"wo/moonstone_pale"});
      EXPECT_EQ(MoonstonesIn(planner.regionAtIndex(23)), std::vector<std::string>{"wo/moonstone_mesa"});
    }
  }
}

TEST(Moonstones, EachKindGoesToOneRegionThatAsksForIt) {
  struct Case {
    const char* what;
    int character;
    std::vector<std::vector<PlanFeature>> asks;  // per region
    std::vector<std::vector<std::string>> laid;  // per region
    std::set<int> goals;
  };
  const std::string pale = "wo/moonstone_pale";
  const std::string mesa = "wo/moonstone_mesa";
  const std::string pyre = "wo/moonstone_pyre";
  const Case cases[] = {
      {"one region asking for two kinds",
       0,
       {{MoonstoneOf(MoonstoneType::Mesa), MoonstoneOf(MoonstoneType::Pale)}, {}},
       {{mesa}, {}},
       {0}},
      {"the second kind elsewhere",
       0,
       {{MoonstoneOf(MoonstoneType::Mesa), MoonstoneOf(MoonstoneType::Pale)}, {MoonstoneOf(MoonstoneType::Pale)}},
       {{mesa}, {pale}},
       {0, 1}},
      {"one stone of a kind", 0, {{MoonstoneOf(MoonstoneType::Pale)}, {MoonstoneOf(MoonstoneType::Pale)}}, {}, {}},
      {"removed asks count", 0, {{MoonstoneOf(MoonstoneType::Pyre, true)}, {}}, {{pyre}, {}}, {0}},
      {"the pyre stone", 0, {{MoonstoneOf(MoonstoneType::Pyre)}, {}}, {{pyre}, {}}, {0}},
      {"no pyre stone for 268", 268, {{MoonstoneOf(MoonstoneType::Pyre)}, {}}, {{}, {}}, {}},
      {"no pyre stone for 269",
       269,
       {{MoonstoneOf(MoonstoneType::Pyre)}, {MoonstoneOf(MoonstoneType::Pale)}},
       {{}, {pale}},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::uint32_t number = 1; number <= 6; ++number) {
      PlanFixture f({RT::Town, RT::Town}, PlannerSeed(number, GameMode::Test, c.character));
      for (int region = 0; region < 2; ++region) f.add(region, c.asks[static_cast<std::size_t>(region)]);
      f.planner.addMoonstones();
      if (c.laid.empty()) {
        // Either region, but only one.
        const std::size_t total = f.region(0).wos.size() + f.region(1).wos.size();
        EXPECT_EQ(total, 1u);
        EXPECT_EQ(f.planner.mGoalRegions.size(), 1u);
        continue;
      }
      for (int region = 0; region < 2; ++region) {
        EXPECT_EQ(MoonstonesIn(f.region(region)), c.laid[static_cast<std::size_t>(region)]) << region;
        EXPECT_EQ(f.region(region).isGoal, c.goals.count(region) > 0) << region;
      }
      EXPECT_EQ(f.planner.mGoalRegions, c.goals);
    }
  }
}

TEST(Moonstones, ForCharacter268TheRegionAskingForTheMesaStoneIsAGoalFirst) {
  // Removed situations are passed over: region 1's live ask decides.
  PlanFixture f({RT::Town, RT::Town, RT::Town}, PlannerSeed(3, GameMode::Test, 268));
  f.add(0, {MoonstoneOf(MoonstoneType::Mesa)}).removed = true;
  f.add(1, {MoonstoneOf(MoonstoneType::Mesa)});
  Random expected = f.planner.mRandom;
  expected.shuffledRange(0, 2);
  expected.shuffledRange(0, 2);
  f.planner.addMoonstones();
  EXPECT_EQ(f.planner.mRandom.state, expected.state);
  EXPECT_EQ(f.planner.mGoalRegions, std::set<int>{1});
  EXPECT_EQ(MoonstonesIn(f.region(1)), std::vector<std::string>{"wo/moonstone_mesa"});
  EXPECT_TRUE(f.region(0).wos.empty());
}

TEST(Moonstones, AnUnknownKindIsFatal) {
  PlanFixture f({RT::Town});
  f.add(0, {MoonstoneOf(MoonstoneType::None)});
  TQ_EXPECT_FATAL(f.planner.addMoonstones(), "MoonstoneType(0) isn't implemented yet!");
}

TEST(GoalObjects, TheHeartGoesToAHiveAndTheDollIntoAChestInACastle) {
  GamePlanner planner(PlannerSeed(9));
  StartOnTestPlan(planner);
  const int n = static_cast<int>(planner.mRegions.size());
  Random expected = planner.mRandom;
  expected.shuffledRange(0, n - 1);
  expected.shuffledRange(0, n - 1);
  planner.addGoalObjects();
  EXPECT_EQ(planner.mRandom.state, expected.state);
  EXPECT_EQ(planner.mObjectiveRegions, (std::set<int>{6, 23}));

  const Region& hive = planner.regionAtIndex(6);
  ASSERT_EQ(hive.wos.size(), 1u);
  EXPECT_EQ(hive.wos[0].wo, GetResourceID("wo/halcyon_heart"));
  EXPECT_EQ(hive.wos[0].position, RegionPosition::Standard);
  EXPECT_EQ(hive.wos[0].attachment, 2);
  EXPECT_FALSE(hive.wos[0].hasInventory);

  const Region& castle = planner.regionAtIndex(23);
  ASSERT_EQ(castle.wos.size(), 1u);
  ASSERT_EQ(castle.items.size(), 1u);
  const RegionWO& chest = castle.wos[0];
  EXPECT_EQ(chest.wo, GetResourceID("wo/chest_wooden"));
  EXPECT_EQ(chest.position, RegionPosition::Standard);
  ASSERT_TRUE(chest.hasInventory);
  EXPECT_EQ(chest.inventory[0], 0);
  for (int slot = 1; slot < RegionWO::MaxInventorySize; ++slot) EXPECT_EQ(chest.inventory[slot], -1);
  EXPECT_EQ(castle.items[0], RegionWOItem(GetResourceID("item/doll_knight"), 1));
}

TEST(GoalObjects, ReachedObjectivesAndMissingRegionsPlaceNothing) {
  struct Case {
    const char* what;
    bool heartReached, dollReached;
    bool liveCastle;
    std::set<int> objectives;
    int shuffles;
  };
  // Region 0 a hive, region 1 a castle.
  const Case cases[] = {
      {"both", false, false, true, {0, 1}, 2},
      {"the heart reached", true, false, true, {1}, 1},
      {"the doll reached", false, true, true, {0}, 1},
      {"both reached", true, true, true, {}, 0},
      {"a castle without a live situation", false, false, false, {0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSeed seed = PlannerSeed(4);
    seed.unlockFlags[4] = c.heartReached ? 1 : 0;
    seed.unlockFlags[5] = c.dollReached ? 1 : 0;
    PlanFixture f({RT::SubHive, RT::SubCastle, RT::Town}, seed);
    f.add(0);
    f.add(1).removed = !c.liveCastle;
    f.add(2);
    Random expected = f.planner.mRandom;
    for (int k = 0; k < c.shuffles; ++k) expected.shuffledRange(0, 2);
    f.planner.addGoalObjects();
    EXPECT_EQ(f.planner.mRandom.state, expected.state);
    EXPECT_EQ(f.planner.mObjectiveRegions, c.objectives);
    for (int region = 0; region < 3; ++region) {
      EXPECT_EQ(f.region(region).wos.size(), c.objectives.count(region)) << region;
    }
  }
}

}  // namespace
}  // namespace tq::test
