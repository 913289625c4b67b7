#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_testplan.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

using RT = RegionType;
using RP = RegionPosition;
using FT = PlanFeatureType;

PlanFeature Member(PlanFeature feature, int index) {
  feature.index = index;
  return feature;
}

PlanFeature HomeOf(int index) { return Member(PlanFeature(FT::Home), index); }

PlanFeature Person(int index = -1) { return Member(NpcSelling(RL_UNKNOWN), index); }

PlanFeature ObjectOf(const char* wo, int index = -1, RecipeListType list = RL_UNKNOWN) {
  PlanFeature feature(FT::Wo);
  feature.wo = GetResourceID(wo);
  feature.recipeList = list;
  feature.index = index;
  return feature;
}

PlanFeature ContainerOf(int index) { return Member(PlanFeature(FT::Container), index); }

std::vector<PlanFeature> FeaturesOf(const Situation& situation) {
  return {situation.features.begin(), situation.features.end()};
}

// Per feature of the situation: removed, or its index.
std::vector<int> Indices(const Situation& situation) {
  std::vector<int> out;
  for (const PlanFeature& feature : situation.features) out.push_back(feature.removed ? -99 : feature.index);
  return out;
}

class ConsolidateHomes : public ResourceCoreTest {};

TEST_F(ConsolidateHomes, LaterCopiesOfASellerOrACraftingStationGo) {
  TestPackage p;
  p.add("wo", "wo/test_forge", R"({"type": "crafter", "recipe_list": "RL_IRON_FORGE"})");
  p.add("wo", "wo/test_chest", R"({"type": "chest"})");
  pass(p);

  for (const RegionType type : {RT::Town, RT::Mountain, RT::SubRuins, RT::ForestNew}) {
    SCOPED_TRACE(static_cast<int>(type));
    PlanFixture f({type});
    PlanFeature removedSeller = NpcSelling(RL_TRADER);
    removedSeller.removed = true;
    Situation& first =
        f.add(0, {removedSeller, NpcSelling(RL_CARPENTER), NpcSelling(RL_TRADER), NpcSelling(RL_CARPENTER),
                  NpcSelling(RL_CARPENTER, 8),  // a creature sells nothing
                  NpcSelling(RL_CARPENTER, 8), NpcSelling(RL_UNKNOWN), NpcSelling(RL_UNKNOWN),
                  ObjectOf("wo/test_forge", -1, RL_IRON_FORGE), ObjectOf("wo/test_forge", -1, RL_IRON_FORGE),
                  ObjectOf("wo/test_forge", -1, RL_BLOOMERY), ObjectOf("wo/test_chest"), ObjectOf("wo/test_chest")});
    Situation& second = f.add(0, {NpcSelling(RL_CARPENTER)});
    f.planner.consolidateHomes();
    const bool tidied = type != RT::ForestNew;
    std::vector<bool> removed;
    for (const PlanFeature& feature : first.features) removed.push_back(feature.removed);
    EXPECT_EQ(removed, (std::vector<bool>{true, false, false, tidied, false, false, false, false, false, tidied, false,
                                          false, false}));
    EXPECT_FALSE(second.features.front().removed) << "only the first situation is tidied";
  }
}

TEST(ConsolidateHomesFolding, SurplusTownHomesHandTheirOccupantsOnOneAtATime) {
  PlanFixture f({RT::Town});
  // Homes 1 to 5 with three, two and one occupants each; eight in all, so
  // three homes stay.
  Situation& s = f.add(0, {HomeOf(1), Person(1), Person(1), Person(1), HomeOf(2), Person(2), Person(2), HomeOf(3),
                           Person(3), HomeOf(4), ContainerOf(4), HomeOf(5), ObjectOf("wo/chest_wooden", 5)});
  f.planner.consolidateHomes();
  // Home 4's container goes to home 3 (the emptiest of the three fullest),
  // then home 5's chest to home 2 (the earliest of two equals).
  EXPECT_EQ(Indices(s), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 3, 3, -99, 3, -99, 2}));
  const std::vector<PlanFeature> features = FeaturesOf(s);
  EXPECT_EQ(features[0].homeStyle, 0);  // three people
  EXPECT_EQ(features[4].homeStyle, 1);  // two people and a chest
  EXPECT_EQ(features[7].homeStyle, 1);
}

TEST(ConsolidateHomesFolding, TheHomelessMoveInWithTheOthers) {
  PlanFixture f({RT::Town});
  Situation& s = f.add(0, {HomeOf(1), Person(1), HomeOf(2), Person(2), HomeOf(3), Person(3), HomeOf(4), Person(4),
                           Person(), Person(9)});  // 9 names no home
  f.planner.consolidateHomes();
  EXPECT_EQ(Indices(s), (std::vector<int>{1, 1, 2, 2, 3, 3, -99, 1, 2, 3}));
}

TEST(ConsolidateHomesFolding, MountainHouseholdsMoveTogether) {
  for (const RegionType type : {RT::Mountain, RT::Town}) {
    SCOPED_TRACE(static_cast<int>(type));
    PlanFixture f({type});
    Situation& s = f.add(0, {HomeOf(1), Person(1), Person(1), Person(1), HomeOf(2), Person(2), Person(2), HomeOf(3),
                             Person(3), Person(3), HomeOf(4), Person(4), Person(4)});
    f.planner.consolidateHomes();
    if (type == RT::Mountain) {
      EXPECT_EQ(Indices(s), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, -99, 2, 2}));
    } else {
      EXPECT_EQ(Indices(s), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, -99, 2, 3}));
    }
    EXPECT_EQ(FeaturesOf(s)[0].homeStyle, 0) << "never a plain house in a mountain, nor with three people";
  }
}

TEST(ConsolidateHomesFolding, FewHomesStayButEmptyOnesGoAndHomesStandBeforeTheirOccupants) {
  struct Case {
    const char* what;
    RegionType type;
    std::vector<PlanFeature> features;
    std::vector<FT> types;  // afterwards, in order
    std::vector<int> indices;
    std::vector<int> styles;
  };
  const Case cases[] = {
      {"a mountain with three homes",
       RT::Mountain,
       {HomeOf(1), Person(1), HomeOf(2), HomeOf(-1), Person(), ContainerOf(1)},
       {FT::Home, FT::Npc, FT::Home, FT::Home, FT::Npc, FT::Container},
       {1, 1, -99, -99, -1, 1},
       {0, 0, 0, 0, 0, 0}},
      {"a town home of one person and a chest",
       RT::Town,
       {Person(4), ObjectOf("wo/chest_wooden", 4), HomeOf(4)},
       {FT::Home, FT::Wo, FT::Npc},
       {4, 4, 4},
       {1, 0, 0}},
      {"a town home of three objects",
       RT::Town,
       {HomeOf(4), ContainerOf(4), ContainerOf(4), ContainerOf(4)},
       {FT::Home, FT::Container, FT::Container, FT::Container},
       {4, 4, 4, 4},
       {0, 0, 0, 0}},
      {"a mountain home after its occupants",
       RT::Mountain,
       {ContainerOf(6), Person(6), HomeOf(6)},
       {FT::Home, FT::Npc, FT::Container},
       {6, 6, 6},
       {0, 0, 0}},
      {"ruins keep their homes",
       RT::SubRuins,
       {Person(6), HomeOf(6), HomeOf(7)},
       {FT::Npc, FT::Home, FT::Home},
       {6, 6, 7},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanFixture f({c.type});
    Situation& s = f.add(0, c.features);
    f.planner.consolidateHomes();
    std::vector<FT> types;
    std::vector<int> styles;
    for (const PlanFeature& feature : s.features) {
      types.push_back(feature.type);
      styles.push_back(feature.homeStyle);
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(Indices(s), c.indices);
    EXPECT_EQ(styles, c.styles);
  }
}

TEST(ConsolidateHomesFolding, ARegionWithoutALiveSituationIsPassedOver) {
  PlanFixture f({RT::Town, RT::Mountain});
  f.add(0, {HomeOf(-1)}).removed = true;
  f.add(1, {HomeOf(-1)});
  f.planner.consolidateHomes();
  EXPECT_FALSE(f.planner.mPlan.situations.front().features.front().removed);
  EXPECT_TRUE(f.planner.mPlan.situations.back().features.front().removed);
}

// ---- homes and door features ----

struct HomeCase {
  const char* what;
  RegionType region;
  SituationType situation;
  std::vector<PlanFeature> features;
  std::vector<int> homes;  // the indices of the homes made, in order
  bool respite = false;
};

TEST(HomesAndDoorFeatures, EveryoneWhoNeedsARoofGetsAHome) {
  const HomeCase cases[] = {
      {"a town seller", RT::Town, ST_STANDARD, {Person()}, {999}},
      {"a tomb seller", RT::SubTomb, ST_STANDARD, {Person()}, {999}},
      {"a ruins chest and station", RT::SubRuins, ST_STANDARD, {ContainerOf(-1), ObjectOf("wo/anvil")}, {999, 1000}},
      {"a town group", RT::Town, ST_STANDARD, {Person(5), ContainerOf(5), Person(6)}, {5, 6}},
      {"a home already planned", RT::Town, ST_STANDARD, {Person(5), HomeOf(5)}, {}},
      {"a removed home counts",
       RT::Town,
       ST_STANDARD,
       {Person(5),
        [] {
          PlanFeature home = HomeOf(5);
          home.removed = true;
          return home;
        }()},
       {}},
      {"a removed seller",
       RT::Town,
       ST_STANDARD,
       {[] {
         PlanFeature npc = Person();
         npc.removed = true;
         return npc;
       }()},
       {}},
      {"a lower mountain", RT::Mountain, ST_MOUNTAIN_LOWER, {Person()}, {999}},
      {"an upper mountain", RT::Mountain, ST_MOUNTAIN_UPPER, {Person()}, {999}},
      {"the mountain castle", RT::Mountain, ST_MOUNTAIN_CASTLE, {Person()}, {999}},
      {"a mountain side", RT::Mountain, ST_MOUNTAIN_OUTER_LEFT, {Person()}, {}},
      {"a forest", RT::ForestNew, ST_FOREST_SURFACE, {Person()}, {}},
      {"a connector surface's centre: one home",
       RT::ConnectorSurface,
       ST_CONNECTOR_CENTER,
       {Person(), Person()},
       {999}},
      {"a centre that has a home", RT::ConnectorSurface, ST_CONNECTOR_CENTER, {Person(), HomeOf(3)}, {}},
      {"a respite's centre", RT::ConnectorSurface, ST_CONNECTOR_CENTER, {Person()}, {}, true},
      {"a connector surface's side", RT::ConnectorSurface, ST_CONNECTOR_LEFT, {Person()}, {}},
  };
  for (const HomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlanFixture f({c.region});
    if (c.respite) f.planner.mRespiteRegions = {0};
    Situation& s = f.add(0, c.features, c.situation);
    f.planner.addHomesAndDoorFeatures();
    const std::vector<PlanFeature> after = FeaturesOf(s);
    ASSERT_EQ(after.size(), c.features.size() + c.homes.size());
    for (std::size_t k = 0; k < c.homes.size(); ++k) {
      const PlanFeature& home = after[c.features.size() + k];
      EXPECT_EQ(home.type, FT::Home);
      EXPECT_EQ(home.homeStyle, 0);
      EXPECT_EQ(home.index, c.homes[k]);
    }
    // Occupants without an index share the fresh one of their home.
    for (std::size_t k = 0; k < c.features.size(); ++k) {
      if (c.features[k].index == -1 && !c.homes.empty() && k < c.homes.size() && c.homes[k] >= 999) {
        EXPECT_EQ(after[k].index, c.homes[k]) << k;
      }
    }
    EXPECT_EQ(f.planner.mNextFeatureIndex,
              999 + static_cast<int>(std::count_if(c.homes.begin(), c.homes.end(), [](int i) { return i >= 999; })));
  }
}

PlanFeature SideDoor(RP position, const char* wo = "wo/door_internal_cave", int toRegion = 1) {
  PlanFeature door = DoorTo(toRegion, 0);
  door.door.position = position;
  door.door.wo = GetResourceID(wo);
  return door;
}

TEST(HomesAndDoorFeatures, TunnelDoorsBringTheirEntrances) {
  struct Case {
    const char* what;
    RegionType region;
    PlanFeature door;
    std::set<std::string> templates;  // empty: no entrance
    int steps;
  };
  const std::set<std::string> three = {"template/connectors/cave_tunnel_entrance",
                                       "template/connectors/ruins_tunnel_entrance",
                                       "template/connectors/forest_tunnel_entrance"};
  const std::set<std::string> natural = {"template/connectors/cave_tunnel_entrance",
                                         "template/connectors/forest_tunnel_entrance"};
  const Case cases[] = {
      {"a town's tunnel", RT::Town, SideDoor(RP::TunnelCenter), three, 1},
      {"a town's signpost", RT::Town, SideDoor(RP::SignLeft, "wo/signpost"), {}, 0},
      {"a tunnel surface's tunnel", RT::ConnectorTunnelSurface, SideDoor(RP::TunnelCenter), three, 1},
      {"a tunnel's centre", RT::ConnectorTunnel, SideDoor(RP::TunnelCenter), {}, 0},
      {"a tunnel's built side",
       RT::ConnectorTunnel,
       SideDoor(RP::TunnelLeft, "wo/door_internal"),
       {"template/connectors/ruins_tunnel_entrance"},
       0},
      {"a tunnel's cave side", RT::ConnectorTunnel, SideDoor(RP::TunnelRight), natural, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> seen;
    for (std::uint32_t number = 1; number <= 30; ++number) {
      PlanFixture f({c.region, RT::Town}, PlannerSeed(number));
      Situation& s = f.add(0, {c.door});
      const Random before = f.planner.mRandom;
      f.planner.addHomesAndDoorFeatures();
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.steps);
      const std::vector<PlanFeature> after = FeaturesOf(s);
      ASSERT_EQ(after.size(), c.templates.empty() ? 1u : 2u);
      if (c.templates.empty()) continue;
      const RegionFeature& entrance = after[1].feature;
      EXPECT_EQ(after[1].type, FT::RegionFeature);
      EXPECT_EQ(entrance.type, 256);
      EXPECT_EQ(entrance.position, c.door.door.position);
      seen.insert(GetResourceName(entrance.templateId));
    }
    EXPECT_EQ(seen, c.templates);
  }
  PlanFixture f({RT::ConnectorTunnel, RT::Town});
  f.add(0, {SideDoor(RP::Entrance)});
  TQ_EXPECT_FATAL(f.planner.addHomesAndDoorFeatures(),
                  "Check failed: (feature.door.position == RegionPosition::TunnelLeft || feature.door.position == "
                  "RegionPosition::TunnelRight): ");
}

TEST(HomesAndDoorFeatures, DungeonEntrancesOpenIntoARoomOfTheirOwn) {
  for (const RegionType type : {RT::SubRuins, RT::SubCathedral, RT::SubTomb, RT::SubPyreCathedral}) {
    SCOPED_TRACE(static_cast<int>(type));
    PlanFixture f({type, RT::Town, RT::Town});
    Situation& s = f.add(0, {SideDoor(RP::Entrance), Person(), SideDoor(RP::Entrance, "wo/door_internal", 2)});
    f.planner.addHomesAndDoorFeatures();
    const std::vector<PlanFeature> after = FeaturesOf(s);
    // Room, home (ruins and tombs only), room: in the order they were made.
    const bool homes = type == RT::SubRuins || type == RT::SubTomb;
    ASSERT_EQ(after.size(), homes ? 6u : 5u);
    const PlanFeature& firstRoom = after[3];
    const PlanFeature& secondRoom = after[homes ? 5 : 4];
    for (const auto& [door, room] : {std::pair{&after[0], &firstRoom}, std::pair{&after[2], &secondRoom}}) {
      EXPECT_EQ(room->type, FT::RegionFeature);
      EXPECT_EQ(room->feature.type, 320);
      EXPECT_EQ(room->feature.position, RP::Standard);
      EXPECT_EQ(door->index, room->index);
      EXPECT_EQ(door->door.position, RP::NearFeatureDoor);
      EXPECT_EQ(door->door.positionIndex, 2) << "one below the features before the step";
    }
    EXPECT_EQ(firstRoom.index, 999);
    EXPECT_EQ(secondRoom.index, homes ? 1001 : 1000);
  }
  PlanFixture f({RT::SubTomb, RT::Town});
  f.add(0, {SideDoor(RP::NearFeatureDoor)});
  TQ_EXPECT_FATAL(f.planner.addHomesAndDoorFeatures(),
                  "Check failed: (feature.door.position == RegionPosition::Entrance): ");
}

TEST(HomesAndDoorFeatures, SurfaceSignpostsShowWhereTheyAre) {
  using CT = CustomRegionType;
  struct Case {
    const char* what;
    RegionType region, target;
    CustomRegionType custom;
    std::set<std::string> sprites;
  };
  const std::set<std::string> either = {"sprite/wo/signpost", "sprite/wo/signpost_pale"};
  const Case cases[] = {
      {"pantheon", RT::SubSurfaceCustom, RT::Town, CT::SurfacePantheon, {"sprite/wo/signpost_mesa"}},
      {"hideout", RT::SubSurfaceCustom, RT::Town, CT::SurfaceRoyalHideout, {"sprite/wo/signpost_mesa"}},
      {"ice cave", RT::SubSurfaceCustom, RT::Town, CT::SurfaceIceCave, {"sprite/wo/signpost_mesa"}},
      {"climb", RT::SubSurfaceCustom, RT::Town, CT::SurfaceClimb, {"sprite/wo/signpost_pyre"}},
      {"beach", RT::SubSurfaceCustom, RT::Town, CT::SurfaceBeach, {"sprite/wo/signpost_veil"}},
      {"pyramid", RT::SubSurfaceCustom, RT::Town, CT::SurfacePyramid, {"sprite/wo/signpost_veil"}},
      {"sandpit", RT::SubSurfaceCustom, RT::Town, CT::SurfaceSandpit, {"sprite/wo/signpost_veil"}},
      {"grove", RT::SubSurfaceCustom, RT::Town, CT::SurfaceGrove, either},
      {"to a town", RT::ConnectorSurface, RT::Town, CT::Unknown, {"sprite/wo/signpost"}},
      {"to a forest", RT::ConnectorSurface, RT::ForestNew, CT::Unknown, {"sprite/wo/signpost_pale"}},
      {"to a mountain", RT::ConnectorSurface, RT::Mountain, CT::Unknown, {"sprite/wo/signpost_mesa"}},
      {"to an ember", RT::ConnectorSurface, RT::Ember, CT::Unknown, {"sprite/wo/signpost_pyre"}},
      {"to a tunnel", RT::ConnectorSurface, RT::ConnectorTunnel, CT::Unknown, either},
  };
  const ResourceID planned = GetResourceID("sprite/wo/signpost_mesa");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> seen;
    for (std::uint32_t number = 1; number <= 30; ++number) {
      PlanFixture f({c.region, c.target}, PlannerSeed(number));
      f.region(0).attributes.customRegionType = c.custom;
      PlanFeature sign = SideDoor(RP::SignLeft, "wo/signpost");
      PlanFeature back = DoorTo(0, 0);
      back.door.position = RP::TunnelLeft;  // a side that every kind of region accepts
      back.door.wo = sign.door.wo;
      back.door.woSprite = planned;
      Situation& s = f.add(0, {sign});
      f.add(1, {back});
      f.planner.addHomesAndDoorFeatures();
      seen.insert(GetResourceName(s.features.front().door.woSprite));
      EXPECT_EQ(f.planner.doorAtIndex(1, 0).second->door.woSprite, planned) << "the far end keeps its look";
    }
    EXPECT_EQ(seen, c.sprites);
  }
}

TEST(HomesAndDoorFeatures, ASituationOutsideTheRegionsIsSkippedWithAWarning) {
  PlanFixture f({RT::Town});
  Situation& s = f.add(3, {Person()});
  LogCapture log;
  f.planner.addHomesAndDoorFeatures();
  EXPECT_TRUE(log.contains("Situation: Unknown/ST_STANDARD [PFT_NPC, ] in invalid region.")) << log.lines().size();
  EXPECT_EQ(s.features.size(), 1u);
}

TEST(HomesAndDoorFeatures, TheTestPlanKeepsItsDoorPairsThroughEveryDoorPass) {
  for (const int character : {0, 16, 32, 256, 260, 268, 300}) {
    for (std::uint32_t number = 1; number <= 40; ++number) {
      SCOPED_TRACE(testing::Message() << character << "/" << number);
      LogCapture log;
      GamePlanner planner(PlannerSeed(number, GameMode::Test, character));
      StartOnTestPlan(planner);
      planner.addLockedDoorsAndKeys();
      planner.verifyDoors();
      planner.chooseDoorObjects();
      planner.addMoonstones();
      planner.addGoalObjects();
      planner.assignMoonTypes();
      planner.assignRegionAttributes();
      planner.consolidateHomes();
      planner.addHomesAndDoorFeatures();
      planner.verifyDoors();
      EXPECT_EQ(log.count("Check failed"), 0);
      EXPECT_EQ(log.count("FATAL"), 0);

      // Every ruins entrance now stands by its own room.
      for (const Region& region : planner.mRegions) {
        if (region.type != RT::SubRuins) continue;
        for (const auto& [doorNumber, door] : planner.doorsAtIndex(region.i)) {
          EXPECT_EQ(door->door.position, RP::NearFeatureDoor) << region.i;
          int rooms = 0;
          for (const Situation* situation : planner.situationsAtIndex(region.i)) {
            for (const PlanFeature& feature : situation->features) {
              rooms += feature.type == FT::RegionFeature && feature.feature.type == 320 && feature.index == door->index;
            }
          }
          EXPECT_EQ(rooms, 1) << region.i << "/" << doorNumber;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq::test
