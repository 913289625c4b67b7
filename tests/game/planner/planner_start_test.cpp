#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/plans/plantable.h"

namespace tq::test {
namespace {

using RP = RegionPosition;
using RT = RegionType;

PlanFeature SignTo(int toRegion, int toRegionDoor) {
  PlanFeature door = DoorTo(toRegion, toRegionDoor);
  door.door.wo = GetResourceID("wo/signpost");
  return door;
}

PlanFeature OfType(PlanFeatureType type) { return PlanFeature(type); }

// A chain: the start, n tunnels of two doors each, a town.
std::vector<RT> TunnelChainTypes(int tunnels) {
  std::vector<RT> types{RT::GenericStart};
  for (int k = 0; k < tunnels; ++k) types.push_back(RT::ConnectorTunnel);
  types.push_back(RT::Town);
  return types;
}

void AddTunnelChainDoors(PlanFixture& f, int tunnels) {
  const int town = tunnels + 1;
  f.add(0, {DoorTo(1, 0)});
  for (int k = 1; k <= tunnels; ++k) f.add(k, {DoorTo(k - 1, k == 1 ? 0 : 1), DoorTo(k + 1, 0)});
  f.add(town, {DoorTo(town - 1, 1)});
  f.planner.verifyDoors();
}

TEST(RegionPruning, AQuarterOfTheCandidatesAreTriedAndTheWayStaysWhole) {
  struct Case {
    int tunnels;
    int removed;
  };
  for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{7, 1}, Case{8, 2}, Case{12, 3}}) {
    PlanFixture f(TunnelChainTypes(c.tunnels));
    AddTunnelChainDoors(f, c.tunnels);
    const Random before = f.planner.mRandom;
    f.planner.removeOptionalRegions();
    EXPECT_EQ(static_cast<int>(f.planner.mRegions.size()), c.tunnels + 2 - c.removed) << c.tunnels;
    if (c.removed == 0) {
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0) << c.tunnels;
    }
    f.planner.verifyDoors();
    const int town = static_cast<int>(f.planner.mRegions.size()) - 1;
    EXPECT_EQ(f.planner.distanceBetweenRegions(0, town, {}), town) << c.tunnels;
    for (const Region& region : f.planner.mRegions) EXPECT_FALSE(f.planner.situationsAtIndex(region.i).empty());
  }
}

TEST(RegionPruning, OnlyRegionsHoldingNothingButPlainDoorsGo) {
  struct Case {
    const char* what;
    RT type;
    std::vector<PlanFeature> extra;  // besides the doors to the two towns
    bool signs;  // the two doors are signposts
    bool locked;
    bool third;  // one more door to the second town
    bool removed;
  };
  PlanFeature templateFeature(PlanFeatureType::RegionFeature);
  templateFeature.feature.type = 2;
  PlanFeature houseFeature(PlanFeatureType::RegionFeature);
  houseFeature.feature.type = 1;
  const Case cases[] = {
      {"plain tunnel", RT::ConnectorTunnel, {}, false, false, false, true},
      {"with a template", RT::GenericCave, {templateFeature}, false, false, false, true},
      {"ruins", RT::SubRuins, {}, false, false, false, true},
      {"with a house", RT::SubRuins, {houseFeature}, false, false, false, false},
      {"with an NPC", RT::ConnectorTunnel, {OfType(PlanFeatureType::Npc)}, false, false, false, false},
      {"with a chest", RT::ConnectorCorridor, {OfType(PlanFeatureType::Container)}, false, false, false, false},
      {"with an object", RT::SubTomb, {OfType(PlanFeatureType::Wo)}, false, false, false, false},
      {"with ore", RT::ConnectorHive, {OfType(PlanFeatureType::Ore)}, false, false, false, false},
      {"locked", RT::ConnectorTunnel, {}, false, true, false, false},
      {"three doors", RT::ConnectorCorridor, {}, false, false, true, false},
      {"surface with two signs", RT::ConnectorSurface, {}, true, false, false, true},
      {"custom surface with two signs", RT::SubSurfaceCustom, {}, true, false, false, true},
      {"surface with three signs", RT::ConnectorSurface, {}, true, false, true, false},
      {"surface with doors", RT::ConnectorSurface, {}, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Towns 0 and 2 on either side of region 1; three tunnels holding an
    // NPC make up the four candidates.
    PlanFixture f({RT::Town, c.type, RT::Town, RT::ConnectorTunnel, RT::ConnectorTunnel, RT::ConnectorTunnel});
    const auto door = [&c](int toRegion, int toRegionDoor) {
      PlanFeature d = c.signs ? SignTo(toRegion, toRegionDoor) : DoorTo(toRegion, toRegionDoor);
      d.door.locked = c.locked;
      return d;
    };
    f.add(0, {door(1, 0)});
    std::vector<PlanFeature> inside = {door(0, 0), door(2, 0)};
    if (c.third) inside.push_back(door(2, 1));
    inside.insert(inside.end(), c.extra.begin(), c.extra.end());
    f.add(1, inside);
    f.add(2, c.third ? std::vector<PlanFeature>{door(1, 1), door(1, 2)} : std::vector<PlanFeature>{door(1, 1)});
    for (int k = 3; k <= 5; ++k) f.add(k, {OfType(PlanFeatureType::Npc)});
    f.planner.verifyDoors();

    f.planner.removeOptionalRegions();
    f.planner.verifyDoors();
    ASSERT_EQ(f.planner.mRegions.size(), c.removed ? 5u : 6u) << c.what;
    if (c.removed) {
      EXPECT_EQ(f.planner.neighbourRegions(0), std::vector<int>{1}) << c.what;
      EXPECT_EQ(f.region(1).type, RT::Town) << c.what;
    }
  }
}

TEST(RegionPruning, ADeadEndsNeighbourLosesItsDoorAndAnAttemptWithoutCandidateEndsThePass) {
  // Town 0: a door to the cave 1, then one to town 2; seven ruins holding a
  // chest make two attempts, the second of which finds nothing.
  std::vector<RT> types{RT::Town, RT::GenericCave, RT::Town};
  types.insert(types.end(), 7, RT::SubRuins);
  PlanFixture f(types);
  f.add(0, {DoorTo(1, 0), DoorTo(2, 0)});
  f.add(1, {DoorTo(0, 0)});
  f.add(2, {DoorTo(0, 1)});
  for (int k = 3; k < 10; ++k) f.add(k, {OfType(PlanFeatureType::Container)});
  const Random before = f.planner.mRandom;
  f.planner.removeOptionalRegions();
  ASSERT_EQ(f.planner.mRegions.size(), 9u);
  // A shuffle of the ten regions, then one of the nine left.
  EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 9 + 8);
  const std::vector<DoorRef> doors = f.planner.doorsAtIndex(0);
  ASSERT_EQ(doors.size(), 1u);
  EXPECT_EQ(doors[0].second->door.toRegion, 1);
  EXPECT_EQ(f.planner.doorsAtIndex(1)[0].second->door.toRegionDoor, 0);
  f.planner.verifyDoors();
}

TEST(RegionPruning, ADoorWithoutPartnerKeepsItsRegionAndEndsTheSearch) {
  PlanFixture f({RT::Town, RT::ConnectorTunnel, RT::SubRuins, RT::SubRuins, RT::SubRuins});
  f.add(0, {DoorTo(1, 0)});
  f.add(1, {DoorTo(0, 0), DoorTo(0, 4)});
  for (int k = 2; k <= 4; ++k) f.add(k, {OfType(PlanFeatureType::Npc)});
  LogCapture log;
  const Random before = f.planner.mRandom;
  f.planner.removeOptionalRegions();
  EXPECT_EQ(f.planner.mRegions.size(), 5u);
  EXPECT_EQ(log.count("Couldn't find target door!"), 1);
  // One attempt: one shuffle of the five regions, four steps.
  EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 4);
}

TEST(RegionPruning, TheTestPlanLosesFourRegionsThatHeldOnlyDoors) {
  // Regions of the test plan that hold nothing but one or two plain doors.
  // (13 once 14 is gone.)
  const std::set<int> removable = {2, 7, 8, 11, 13, 14, 18, 19, 20, 21, 22, 24};
  std::set<std::set<int>> removedSets;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    GamePlanner planner(PlannerSeed(seed));
    planner.mPlan = BuildTestPlan();
    planner.createRegions();
    std::vector<std::uint32_t> seeds;
    for (const Region& region : planner.mRegions) seeds.push_back(region.seed);
    planner.removeOptionalRegions();
    planner.verifyDoors();
    // Its 18 candidates give four attempts, and it has removable regions
    // enough for all of them.
    ASSERT_EQ(planner.mRegions.size(), 21u);
    std::set<int> removed;
    // The kept regions in order, known by their seeds.
    std::size_t next = 0;
    for (const Region& region : planner.mRegions) {
      while (seeds[next] != region.seed) {
        EXPECT_EQ(removable.count(static_cast<int>(next)), 1u) << seed << " removed " << next;
        removed.insert(static_cast<int>(next));
        ++next;
      }
      ++next;
    }
    EXPECT_EQ(planner.regionAtIndex(0).type, RT::GenericStart);
    removedSets.insert(removed);
  }
  EXPECT_GT(removedSets.size(), 10u);
}

TEST(StartRegion, ThreeCharactersStartInTheirOwnCave) {
  struct Case {
    int character;
    CustomRegionType caveType;
    const char* templateName;
  };
  for (const Case& c : {Case{16, CustomRegionType::StartFibb, "template/starting_areas/fibb_start"},
                        Case{272, CustomRegionType::StartWizardHouse, "template/starting_areas/radizid_house"},
                        Case{273, CustomRegionType::StartWizardHouse, "template/starting_areas/radizid_house"}}) {
    std::set<int> beside;
    for (std::uint32_t seed = 1; seed <= 20 && beside.size() < 2; ++seed) {
      GamePlanner planner(PlannerSeed(seed, GameMode::Test, c.character));
      planner.mPlan = BuildTestPlan();
      planner.createRegions();
      planner.addCharacterStartCave();
      planner.chooseStartRegion();
      planner.verifyDoors();

      ASSERT_EQ(planner.mRegions.size(), 27u);
      const Region& connector = planner.regionAtIndex(25);
      const Region& cave = planner.regionAtIndex(26);
      EXPECT_EQ(planner.mAdjacentStartRegionIndex, 26);
      EXPECT_EQ(planner.mStartRegionIndex, 26);
      EXPECT_EQ(cave.type, RT::SubCaveCustom);
      EXPECT_EQ(cave.attributes.customRegionType, c.caveType);
      ASSERT_EQ(cave.features.size(), 1u);
      EXPECT_EQ(cave.features[0].templateId, GetResourceID(c.templateName));
      EXPECT_EQ(connector.stringList, std::vector<std::string>{"Additional Connector"});

      // The start (region 0) met either the tunnel 8 (its door on the
      // tunnel's left) or the corridor 10 (its door in the corridor's
      // centre): the connector's door to it takes the other side.
      const std::vector<Situation*> sits = planner.situationsAtIndex(25);
      ASSERT_EQ(sits.size(), 3u);
      const int next = sits[0]->features.front().door.toRegion == 0 ? sits[2]->features.front().door.toRegion
                                                                      : sits[0]->features.front().door.toRegion;
      beside.insert(next);
      ASSERT_TRUE(next == 8 || next == 10) << next;
      EXPECT_EQ(connector.type, next == 8 ? RT::ConnectorTunnel : RT::ConnectorCorridor);
      const Situation& towardsStart = *(next == 8 ? sits[0] : sits[2]);
      const Situation& towardsNext = *(next == 8 ? sits[2] : sits[0]);
      const RegionDoor& toStart = towardsStart.features.front().door;
      const RegionDoor& toNext = towardsNext.features.front().door;
      EXPECT_EQ(toStart.toRegion, 0);
      EXPECT_EQ(toStart.position, next == 8 ? RP::TunnelLeft : RP::TunnelRight);
      EXPECT_EQ(toNext.position, next == 8 ? RP::TunnelRight : RP::TunnelLeft);
      EXPECT_EQ(toStart.wo, GetResourceID("wo/door_internal"));
      EXPECT_EQ(toNext.wo, GetResourceID("wo/door_internal"));
      const RegionDoor& down = sits[1]->features.front().door;
      EXPECT_EQ(down.toRegion, 26);
      EXPECT_EQ(down.position, RP::TunnelCenter);

      const std::vector<Situation*> inside = planner.situationsAtIndex(26);
      ASSERT_EQ(inside.size(), 1u);
      ASSERT_EQ(inside[0]->features.size(), 1u);
      EXPECT_EQ(inside[0]->features.front().door.toRegion, 25);
      EXPECT_EQ(inside[0]->features.front().door.position, RP::Entrance);
    }
    EXPECT_EQ(beside, (std::set<int>{8, 10})) << c.character;
  }
}

TEST(StartRegion, BesideARegionOfOneAreaTheConnectorsSideIsDrawn) {
  std::map<RP, int> sides;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    PlanFixture f({RT::GenericStart, RT::Town}, PlannerSeed(seed, GameMode::Test, 16));
    f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(0, 0)});
    f.planner.addCharacterStartCave();
    f.planner.verifyDoors();
    EXPECT_EQ(f.region(2).type, RT::ConnectorTunnel);
    const RegionDoor& toStart = f.planner.doorTowards(2, 0)->door;
    const RegionDoor& toTown = f.planner.doorTowards(2, 1)->door;
    EXPECT_NE(toStart.position, toTown.position);
    ++sides[toStart.position];
  }
  // Two in three on the left.
  EXPECT_GT(sides[RP::TunnelLeft], sides[RP::TunnelRight]);
  EXPECT_GT(sides[RP::TunnelRight], 0);
}

TEST(StartRegion, TheStartCaveChecksItsWay) {
  {
    PlanFixture f({RT::GenericStart, RT::Town}, PlannerSeed(1, GameMode::Test, 272));
    f.add(0);
    TQ_EXPECT_FATAL(f.planner.addCharacterStartCave(), "Check failed: (!adjacentRegions.empty()): ");
  }
  {
    PlanFixture f({RT::GenericStart, RT::Town}, PlannerSeed(1, GameMode::Test, 272));
    f.add(0, {DoorTo(1, 0, true)});
    f.add(1, {DoorTo(0, 0, true)});
    TQ_EXPECT_FATAL(f.planner.addCharacterStartCave(), "Check failed: (!doorOfFirstRegion->door.locked): ");
  }
  // Everyone else: nothing, and no draw.
  for (const int character : {0, 15, 17, 271, 274}) {
    PlanFixture f({RT::GenericStart, RT::Town}, PlannerSeed(1, GameMode::Test, character));
    f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(0, 0)});
    const Random before = f.planner.mRandom;
    f.planner.addCharacterStartCave();
    EXPECT_EQ(f.planner.mRegions.size(), 2u) << character;
    EXPECT_EQ(f.planner.mAdjacentStartRegionIndex, -1);
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
  }
}

TEST(StartRegion, TheCharacterChoosesWhereToStart) {
  struct Case {
    int character;
    std::set<int> respite;
    bool volcano;
    int adjacent;
    int start;
  };
  // Region 3 is the volcano when there is one; the start was 1.
  const Case cases[] = {
      {128, {4, 2}, false, -1, 2}, {131, {4}, false, -1, 4},  {132, {4}, true, -1, 4},  {276, {}, false, -1, 1},
      {290, {2}, false, -1, 2},    {264, {2}, true, -1, 3},   {264, {}, false, -1, 1},  {0, {2}, true, -1, 1},
      {128, {2}, false, 0, 0},     {264, {}, true, 4, 4},     {16, {}, false, 2, 2},
  };
  for (const Case& c : cases) {
    PlanFixture f({RT::Town, RT::GenericStart, RT::ConnectorSurface, c.volcano ? RT::Ember : RT::Town,
                   RT::ConnectorSurface},
                  PlannerSeed(1, GameMode::Test, c.character));
    f.planner.mStartRegionIndex = 1;
    f.planner.mRespiteRegions = c.respite;
    f.planner.mAdjacentStartRegionIndex = c.adjacent;
    f.planner.chooseStartRegion();
    EXPECT_EQ(f.planner.mStartRegionIndex, c.start) << c.character;
  }
}

}  // namespace
}  // namespace tq::test
