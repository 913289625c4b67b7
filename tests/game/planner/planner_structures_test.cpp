#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A planner holding the test plan's regions, as plan leaves them before the
// structure passes.
struct TestPlanStructures {
  explicit TestPlanStructures(std::uint32_t seed, int king = 563) : planner(PlannerSeed(seed)) {
    planner.mPlan = BuildTestPlan();
    planner.mKingType = king;
    planner.createRegions();
  }
  GamePlanner planner;
};

// What a door looks like from its region: where it is and where it leads.
struct StructureDoor {
  SituationType situation;
  RP position;
  int toRegion;
  std::string wo;

  friend bool operator==(const StructureDoor&, const StructureDoor&) = default;
};

std::ostream& operator<<(std::ostream& out, const StructureDoor& d) {
  return out << "{" << d.situation << " " << static_cast<int>(d.position) << " -> " << d.toRegion << " " << d.wo
             << "}";
}

std::vector<StructureDoor> StructureDoorsOf(GamePlanner& planner, int region) {
  std::vector<StructureDoor> doors;
  for (const Situation* situation : planner.situationsAtIndex(region)) {
    for (const PlanFeature& feature : situation->features) {
      if (feature.removed || feature.type != PlanFeatureType::Door) continue;
      const std::string wo = feature.door.wo == ResourceID{} ? "" : GetResourceName(feature.door.wo);
      doors.push_back({situation->type, feature.door.position, feature.door.toRegion, wo});
    }
  }
  return doors;
}

std::vector<SituationType> SituationTypesOf(GamePlanner& planner, int region) {
  std::vector<SituationType> types;
  for (const Situation* situation : planner.situationsAtIndex(region)) types.push_back(situation->type);
  return types;
}

const std::vector<SituationType> kConnectorSits = {ST_CONNECTOR_LEFT, ST_CONNECTOR_CENTER, ST_CONNECTOR_RIGHT};

TEST(StructurePasses, CastleKnightsServeTheRulingKing) {
  struct Case {
    int king;
    std::set<HumanType> types;
    int steps;
  };
  const Case cases[] = {
      {563, {HumanType::IronKnightWeak, HumanType::IronKnightMedium}, 2},
      {703, {HumanType::JadeKnightWeak, HumanType::JadeKnightMedium}, 2},
      {709, {HumanType::SilverKnightWeak, HumanType::SilverKnightMedium}, 3},
      {0, {HumanType::IronKnightWeak, HumanType::IronKnightMedium}, 2},
  };
  for (const Case& c : cases) {
    std::set<HumanType> seen;
    std::set<bool> named;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      GamePlanner planner(PlannerSeed(seed));
      planner.mKingType = c.king;
      const Random before = planner.mRandom;
      const RegionNPC knight = planner.makeCastleKnight();
      EXPECT_EQ(StepsBetween(before, planner.mRandom), c.steps) << c.king;
      EXPECT_EQ(knight.kind, 32);
      EXPECT_TRUE(knight.fromPlan);
      EXPECT_EQ(c.types.count(knight.humanType), 1u) << c.king << " " << static_cast<int>(knight.humanType);
      seen.insert(knight.humanType);
      named.insert(knight.nameList);
    }
    EXPECT_EQ(seen, c.types) << c.king;
    EXPECT_EQ(named.size(), 2u) << c.king;
  }
}

TEST(StructurePasses, TheCastleGetsALockedAntechamberWithItsKeyBearer) {
  TestPlanStructures t(17);
  GamePlanner& planner = t.planner;
  planner.addCastleComplex();
  planner.verifyDoors();

  // The castle 23 led through its corridor 24 to the mountain; the
  // antechamber 25 now lies between castle and corridor.
  ASSERT_EQ(planner.mRegions.size(), 26u);
  const Region& antechamber = planner.regionAtIndex(25);
  EXPECT_EQ(antechamber.type, RT::SubRuins);
  EXPECT_EQ(planner.mCastleRegions, (std::set<int>{23, 24, 25}));
  for (const int k : {23, 24, 25}) {
    EXPECT_EQ(planner.regionAtIndex(k).stringList, std::vector<std::string>{"castle"}) << k;
    EXPECT_TRUE(planner.regionAtIndex(k).respawnOutside) << k;
  }
  const std::vector<Situation*> hall = planner.situationsAtIndex(25);
  ASSERT_EQ(hall.size(), 1u);
  EXPECT_EQ(hall[0]->type, ST_STANDARD);
  EXPECT_EQ(hall[0]->index, 0);

  const std::vector<DoorRef> castleDoors = planner.doorsAtIndex(23);
  ASSERT_EQ(castleDoors.size(), 1u);
  const RegionDoor& inside = castleDoors[0].second->door;
  EXPECT_EQ(inside.toRegion, 25);
  EXPECT_TRUE(inside.locked);
  EXPECT_EQ(inside.key, ResourceID{});

  const std::vector<DoorRef> doors = planner.doorsAtIndex(25);
  ASSERT_EQ(doors.size(), 2u);
  const PlanFeature* gate = nullptr;
  for (const DoorRef& door : doors) {
    EXPECT_EQ(door.second->door.position, RP::Entrance);
    EXPECT_EQ(door.second->door.wo, GetResourceID("wo/door_internal"));
    if (door.second->door.toRegion == 23) {
      gate = door.second;
      EXPECT_TRUE(door.second->door.locked);
      EXPECT_EQ(door.second->door.key, GetResourceID("item/key_iron"));
    } else {
      EXPECT_EQ(door.second->door.toRegion, 24);
      EXPECT_FALSE(door.second->door.locked);
    }
  }
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(StructureDoorsOf(planner, 24)[0], (StructureDoor{ST_CONNECTOR_LEFT, RP::TunnelLeft, 25,
                                                             "wo/door_internal"}));

  ASSERT_EQ(antechamber.npcs.size(), 1u);
  const RegionNPC& bearer = antechamber.npcs[0];
  EXPECT_EQ(bearer.position, RP::NearDoor);
  EXPECT_EQ(bearer.positionIndex, planner.doorNumber(25, gate));
  EXPECT_EQ(bearer.guard, 1);
  EXPECT_EQ(bearer.equipment[0], GetResourceID("item/key_iron"));
  const std::set<std::string> names = {"key bearer", "key master", "captain", "door controller"};
  EXPECT_EQ(names.count(bearer.getName()), 1u) << bearer.getName();
  EXPECT_EQ(bearer.kind, 32);
  EXPECT_TRUE(bearer.humanType == HumanType::IronKnightWeak || bearer.humanType == HumanType::IronKnightMedium);
}

TEST(StructurePasses, TheCastleComplexNeedsACastleWithADoorOut) {
  struct Case {
    const char* what;
    std::vector<RT> types;
    bool withDoors;
    bool badTarget;
    const char* warning;
    std::set<int> castle;
    std::size_t regions;
  };
  const Case cases[] = {
      {"no castle", {RT::Town, RT::Town}, true, false, nullptr, {}, 2},
      {"castle first", {RT::SubCastle, RT::Town}, true, false, nullptr, {}, 2},
      {"beside a town", {RT::Town, RT::SubCastle}, true, false, nullptr, {1, 2}, 3},
      {"no door", {RT::Town, RT::SubCastle}, false, false, "addCastleComplex: couldn't find insideDoor", {1}, 2},
      {"no partner", {RT::Town, RT::SubCastle}, true, true, "addCastleComplex: couldn't find outsideDoor", {1}, 2},
  };
  for (const Case& c : cases) {
    PlanFixture f(c.types);
    const int castle = c.types[0] == RT::SubCastle ? 0 : 1;
    if (c.withDoors) {
      f.add(1 - castle, {DoorTo(castle, 0)});
      f.add(castle, {DoorTo(1 - castle, c.badTarget ? 3 : 0)});
    } else {
      f.add(castle);
    }
    LogCapture log;
    f.planner.addCastleComplex();
    EXPECT_EQ(f.planner.mCastleRegions, c.castle) << c.what;
    EXPECT_EQ(f.planner.mRegions.size(), c.regions) << c.what;
    if (c.warning != nullptr) {
      EXPECT_EQ(log.count(c.warning), 1) << c.what;
    } else {
      EXPECT_TRUE(log.lines().empty()) << c.what;
    }
  }

  // A castle of two areas is not one the pass knows.
  PlanFixture f({RT::Town, RT::SubCastle});
  f.add(1);
  f.add(1);
  TQ_EXPECT_FATAL(f.planner.addCastleComplex(), "Check failed: (sits.size() == 1): ");
}

TEST(StructurePasses, OneToThreeRuinsHangBelowTheForestCave) {
  std::set<int> counts;
  for (std::uint32_t seed = 1; seed <= 40 && counts.size() < 3; ++seed) {
    TestPlanStructures t(seed);
    GamePlanner& planner = t.planner;
    Random draw = planner.mRandom;
    const int expected = std::vector<int>{1, 2, 2, 2, 3}[static_cast<std::size_t>(draw.uniformInt(0, 4))];
    counts.insert(expected);
    planner.addForestRuins();

    ASSERT_EQ(planner.mRegions.size(), 25u + static_cast<std::size_t>(expected)) << seed;
    EXPECT_EQ(planner.mNextFeatureIndex, 999 + expected);
    // The forest's cave situation (region 1, type 5) holds the ruins'
    // entrances, each a feature and a door of one index.
    Situation* cave = nullptr;
    for (Situation* situation : planner.situationsAtIndex(1)) {
      if (situation->type == ST_FOREST_CAVE) cave = situation;
    }
    ASSERT_NE(cave, nullptr);
    ASSERT_EQ(cave->features.size(), 2u + 2u * static_cast<std::size_t>(expected));
    auto feature = std::next(cave->features.begin(), 2);
    for (int k = 0; k < expected; ++k) {
      const int ruins = 25 + k;
      EXPECT_EQ(planner.regionAtIndex(ruins).type, RT::SubRuins);
      const PlanFeature& entrance = *feature++;
      EXPECT_EQ(entrance.type, PlanFeatureType::RegionFeature);
      EXPECT_EQ(entrance.index, 999 + k);
      EXPECT_EQ(entrance.feature.type, 66);
      const PlanFeature& down = *feature++;
      EXPECT_EQ(down.type, PlanFeatureType::Door);
      EXPECT_EQ(down.index, 999 + k);
      EXPECT_EQ(down.door.toRegion, ruins);
      EXPECT_EQ(down.door.position, RP::NearFeatureDoor);
      EXPECT_EQ(down.door.positionIndex, 0);

      const std::vector<Situation*> inside = planner.situationsAtIndex(ruins);
      ASSERT_EQ(inside.size(), 1u);
      EXPECT_EQ(inside[0]->index, 0);
      EXPECT_EQ(StructureDoorsOf(planner, ruins), (std::vector<StructureDoor>{{ST_STANDARD, RP::Entrance, 1,
                                                                               "wo/door_internal"}}));
      EXPECT_EQ(planner.getTargetDoor(*planner.doorsAtIndex(ruins)[0].second), &down);
    }
    planner.verifyDoors();
  }
  EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
}

TEST(StructurePasses, RuinsAndRespiteWarnWithoutTheirForestPlaces) {
  {
    PlanFixture f({RT::Town});
    LogCapture log;
    const Random before = f.planner.mRandom;
    f.planner.addForestRuins();
    f.planner.addPlayerRespite();
    EXPECT_EQ(log.count("Couldn't find forest!"), 2);
    EXPECT_EQ(f.planner.mRegions.size(), 1u);
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
  }
  // A forest whose cave situation is removed and that has no surface: the
  // ruins count is drawn, and the respite stays without doors.
  PlanFixture f({RT::ForestNew});
  f.add(0, {}, ST_FOREST_CAVE).removed = true;
  f.add(0, {}, ST_FOREST_SURFACE).removed = true;
  LogCapture log;
  f.planner.addForestRuins();
  EXPECT_EQ(log.count("addForestRuins: couldn't find ForestCave situation"), 1);
  EXPECT_EQ(f.planner.mRegions.size(), 1u);
  EXPECT_EQ(f.planner.mNextFeatureIndex, 999);
  f.planner.addPlayerRespite();
  EXPECT_EQ(log.count("addPlayerRespite: couldn't find ForestSurface situation"), 1);
  ASSERT_EQ(f.planner.mRegions.size(), 2u);
  EXPECT_EQ(f.region(1).type, RT::ConnectorSurface);
  EXPECT_EQ(SituationTypesOf(f.planner, 1), kConnectorSits);
  EXPECT_TRUE(f.planner.doorsAtIndex(1).empty());
  EXPECT_TRUE(f.planner.mRespiteRegions.empty());
  EXPECT_TRUE(f.region(1).features.empty());
}

TEST(StructurePasses, TheRespiteIsADeadEndOffASurfaceWithoutSigns) {
  const std::set<std::string> chapelNames = {"Temple", "Chapel", "Abbey"};
  const std::set<std::string> houseNames = {"Quiet Place", "Respite", "Clearing", "Reprieve", "Simple Place", "House"};
  std::set<bool> chapels;
  for (std::uint32_t seed = 1; seed <= 30 && chapels.size() < 2; ++seed) {
    TestPlanStructures t(seed);
    GamePlanner& planner = t.planner;
    planner.addPlayerRespite();
    ASSERT_EQ(planner.mRegions.size(), 26u);
    const Region& respite = planner.regionAtIndex(25);
    EXPECT_EQ(respite.type, RT::ConnectorSurface);
    EXPECT_EQ(respite.stringList, std::vector<std::string>{"respite"});
    EXPECT_EQ(planner.mRespiteRegions, std::set<int>{25});
    EXPECT_EQ(SituationTypesOf(planner, 25), kConnectorSits);

    ASSERT_EQ(respite.features.size(), 1u);
    const RegionFeature& house = respite.features[0];
    EXPECT_EQ(house.type, 1);
    EXPECT_EQ(house.position, RP::House);
    const std::string templateName = GetResourceName(house.templateId);
    const bool chapel = templateName == "template/town_alt/house_church";
    chapels.insert(chapel);
    if (chapel) {
      EXPECT_EQ(chapelNames.count(respite.name), 1u) << respite.name;
    } else {
      EXPECT_EQ(houseNames.count(respite.name), 1u) << respite.name;
      EXPECT_EQ(templateName.substr(0, 27), "template/town/house_plain_0") << templateName;
    }

    // The forest surface (region 1) only had trees: a sign on its left leads
    // to the respite's right.
    EXPECT_EQ(StructureDoorsOf(planner, 25),
              (std::vector<StructureDoor>{{ST_CONNECTOR_RIGHT, RP::SignRight, 1, "wo/signpost"}}));
    const std::vector<StructureDoor> forest = StructureDoorsOf(planner, 1);
    EXPECT_EQ(forest[0], (StructureDoor{ST_FOREST_SURFACE, RP::SignLeft, 25, "wo/signpost"}));
    planner.verifyDoors();
  }
  EXPECT_EQ(chapels.size(), 2u);
}

TEST(StructurePasses, TheRespiteGoesIntoASignpostedRoad) {
  // The forest surface's right sign leads to a town's left sign.
  struct Case {
    RP forestSign;
    RP townSign;
  };
  for (const Case& c : {Case{RP::SignRight, RP::SignLeft}, Case{RP::SignLeft, RP::SignRight}}) {
    PlanFixture f({RT::ForestNew, RT::Town});
    PlanFeature forestSign = DoorTo(1, 1);
    forestSign.door.position = c.forestSign;
    PlanFeature townSign = DoorTo(0, 1);
    townSign.door.position = c.townSign;
    PlanFeature cave = DoorTo(1, 0);
    f.add(0, {cave, forestSign}, ST_FOREST_SURFACE);
    f.add(1, {DoorTo(0, 0), townSign});
    f.planner.verifyDoors();
    f.planner.addPlayerRespite();

    // No new dead end: the forest keeps its two doors, its sign now leads
    // into the respite, and the respite on to the town.
    const std::vector<StructureDoor> forest = StructureDoorsOf(f.planner, 0);
    ASSERT_EQ(forest.size(), 2u);
    EXPECT_EQ(forest[1].toRegion, 2);
    EXPECT_EQ(StructureDoorsOf(f.planner, 1)[1].toRegion, 2);
    const bool forestLeft = c.forestSign == RP::SignLeft;
    const SituationType towardsForest = forestLeft ? ST_CONNECTOR_RIGHT : ST_CONNECTOR_LEFT;
    const SituationType towardsTown = forestLeft ? ST_CONNECTOR_LEFT : ST_CONNECTOR_RIGHT;
    // Both of the respite's doors are signposts (a door without a type is
    // never made, and the road would end there).
    std::vector<StructureDoor> expected = {{towardsForest, forestLeft ? RP::SignRight : RP::SignLeft, 0, "wo/signpost"},
                                           {towardsTown, c.forestSign, 1, "wo/signpost"}};
    if (towardsTown == ST_CONNECTOR_LEFT) std::swap(expected[0], expected[1]);
    EXPECT_EQ(StructureDoorsOf(f.planner, 2), expected);
    f.planner.verifyDoors();
  }
}

// The regions of the volcano chain by their places after the mountain's
// last region.
struct VolcanoChain {
  int connector, volcano, entrance, cathedral, cathedralOther, archive;
};

VolcanoChain ChainAfter(int regions) {
  return {regions, regions + 1, regions + 2, regions + 3, regions + 4, regions + 5};
}

TEST(StructurePasses, TheVolcanoChainLiesBeyondTheFreeMountainSide) {
  std::set<std::size_t> roomCounts;
  for (std::uint32_t seed = 1; seed <= 30 && roomCounts.size() < 2; ++seed) {
    TestPlanStructures t(seed);
    GamePlanner& planner = t.planner;
    planner.addVolcano();
    const VolcanoChain v = ChainAfter(25);
    const std::size_t rooms = planner.mRegions.size() - 31;
    ASSERT_TRUE(rooms == 1 || rooms == 2) << planner.mRegions.size();
    roomCounts.insert(rooms);

    const std::vector<RT> types = {RT::ConnectorSurface, RT::Ember, RT::ConnectorSurface, RT::SubPyreCathedral,
                                   RT::SubPyreCathedral, RT::SubPyreArchive};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(planner.regionAtIndex(25 + k).type, types[static_cast<std::size_t>(k)]);
    EXPECT_EQ(planner.regionAtIndex(v.connector).stringList, std::vector<std::string>{"*** VOLCANO CONNECTOR ***"});
    std::set<int> volcanoSet = {v.volcano, v.entrance, v.cathedral, v.cathedralOther, v.archive};
    for (std::size_t r = 0; r < rooms; ++r) volcanoSet.insert(31 + static_cast<int>(r));
    EXPECT_EQ(planner.mVolcanoRegions, volcanoSet);

    // The outer left side already has its left sign: the chain starts from
    // the outer right one, whose right sign leads on to the connector's left.
    const std::vector<StructureDoor> mountain = StructureDoorsOf(planner, 17);
    EXPECT_EQ(mountain[1], (StructureDoor{ST_MOUNTAIN_OUTER_RIGHT, RP::SignRight, v.connector, "wo/signpost"}));
    EXPECT_EQ(StructureDoorsOf(planner, v.connector),
              (std::vector<StructureDoor>{{ST_CONNECTOR_LEFT, RP::SignLeft, 17, "wo/signpost"},
                                          {ST_CONNECTOR_RIGHT, RP::SignRight, v.volcano, "wo/signpost"}}));
    const std::vector<StructureDoor> volcano = StructureDoorsOf(planner, v.volcano);
    ASSERT_EQ(volcano.size(), 2u);
    EXPECT_EQ(volcano[0], (StructureDoor{ST_CONNECTOR_LEFT, RP::SignLeft, v.connector, "wo/signpost"}));
    EXPECT_EQ(volcano[1], (StructureDoor{ST_CONNECTOR_CENTER, RP::SignCenter, v.entrance, "wo/signpost"}));

    // The entrance: the sign back on a drawn side, the cathedral's front in
    // its centre with the door beside it.
    const std::vector<StructureDoor> entrance = StructureDoorsOf(planner, v.entrance);
    ASSERT_EQ(entrance.size(), 2u);
    const bool leftSign = entrance[0].situation == ST_CONNECTOR_LEFT;
    EXPECT_EQ(entrance[leftSign ? 0 : 1],
              (StructureDoor{leftSign ? ST_CONNECTOR_LEFT : ST_CONNECTOR_RIGHT, leftSign ? RP::SignLeft : RP::SignRight,
                             v.volcano, "wo/signpost"}));
    EXPECT_EQ(entrance[leftSign ? 1 : 0],
              (StructureDoor{ST_CONNECTOR_CENTER, RP::NearFeatureDoor, v.cathedral, "wo/door_internal"}));
    const Situation* centre = planner.situationsAtIndex(v.entrance)[1];
    const PlanFeature& front = centre->features.front();
    EXPECT_EQ(front.type, PlanFeatureType::RegionFeature);
    EXPECT_EQ(front.feature.type, 1);
    EXPECT_EQ(front.feature.templateId, GetResourceID("template/cathedral_entrance/cathedral_1"));
    EXPECT_EQ(front.feature.position, RP::House);
    EXPECT_TRUE(front.feature.isCustom);
    const PlanFeature& nave = centre->features.back();
    EXPECT_EQ(nave.door.positionIndex, 0);

    // Cathedral doors everywhere behind the entrance; the archive and the
    // rooms each behind one of the two cathedrals.
    const ResourceID cathedralSprite = GetResourceID("sprite/wo/door_internal_cathedral");
    std::multiset<int> behind;
    for (int k = v.cathedral; k < static_cast<int>(planner.mRegions.size()); ++k) {
      for (const DoorRef& door : planner.doorsAtIndex(k)) {
        EXPECT_EQ(door.second->door.woSprite, cathedralSprite) << k;
        EXPECT_EQ(door.second->door.wo, GetResourceID("wo/door_internal")) << k;
        EXPECT_EQ(door.second->door.position, RP::Entrance) << k;
        if (k > v.cathedralOther) behind.insert(door.second->door.toRegion);
      }
      if (k > v.cathedralOther) {
        EXPECT_EQ(planner.doorsAtIndex(k).size(), 1u) << k;
      }
    }
    EXPECT_EQ(nave.door.woSprite, cathedralSprite);
    for (const int parent : behind) EXPECT_TRUE(parent == v.cathedral || parent == v.cathedralOther) << parent;
    EXPECT_EQ(StructureDoorsOf(planner, v.cathedral)[0].toRegion, v.entrance);
    EXPECT_EQ(StructureDoorsOf(planner, v.cathedral)[1].toRegion, v.cathedralOther);
    EXPECT_EQ(StructureDoorsOf(planner, v.cathedralOther)[0].toRegion, v.cathedral);

    const std::vector<Situation*> archive = planner.situationsAtIndex(v.archive);
    ASSERT_EQ(archive.size(), 1u);
    int moonstones = 0;
    for (const PlanFeature& feature : archive[0]->features) {
      if (feature.type == PlanFeatureType::Moonstone) {
        ++moonstones;
        EXPECT_EQ(feature.moonstoneType, MoonstoneType::Pyre);
      }
    }
    EXPECT_EQ(moonstones, 1);

    const std::set<CustomRegionType> roomTypes = {CustomRegionType::RoomStudy, CustomRegionType::RoomCathedralSewer,
                                                  CustomRegionType::RoomBellTower, CustomRegionType::RoomGallery};
    for (std::size_t r = 0; r < rooms; ++r) {
      const Region& room = planner.regionAtIndex(31 + static_cast<int>(r));
      EXPECT_EQ(room.type, RT::SubCaveCustom);
      EXPECT_EQ(roomTypes.count(room.attributes.customRegionType), 1u);
      ASSERT_EQ(room.features.size(), 1u);
      EXPECT_EQ(room.features[0].type, 2);
      EXPECT_NE(room.features[0].templateId, ResourceID{});
      EXPECT_EQ(SituationTypesOf(planner, room.i), std::vector<SituationType>{ST_STANDARD});
    }
    planner.verifyDoors();
  }
  EXPECT_EQ(roomCounts.size(), 2u);
}

TEST(StructurePasses, TheVolcanoTakesTheFirstFreeOuterSideElseTheRightOne) {
  struct Case {
    const char* what;
    bool leftSign, rightSign;
    SituationType side;
    RP sign;
  };
  for (const Case& c : {Case{"both free", false, false, ST_MOUNTAIN_OUTER_LEFT, RP::SignLeft},
                        Case{"left taken", true, false, ST_MOUNTAIN_OUTER_RIGHT, RP::SignRight},
                        Case{"both taken", true, true, ST_MOUNTAIN_OUTER_RIGHT, RP::SignRight}}) {
    PlanFixture f({RT::Mountain, RT::Town, RT::Town});
    PlanFeature left = DoorTo(1, 0);
    left.door.position = RP::SignLeft;
    PlanFeature right = DoorTo(2, 0);
    right.door.position = RP::SignRight;
    f.add(0, {}, ST_MOUNTAIN_LOWER);
    f.add(0, c.leftSign ? std::vector<PlanFeature>{left} : std::vector<PlanFeature>{}, ST_MOUNTAIN_OUTER_LEFT);
    f.add(0, c.rightSign ? std::vector<PlanFeature>{right} : std::vector<PlanFeature>{}, ST_MOUNTAIN_OUTER_RIGHT);
    if (c.leftSign) f.add(1, {DoorTo(0, 0)});
    if (c.rightSign) f.add(2, {DoorTo(0, c.leftSign ? 1 : 0)});
    f.planner.verifyDoors();
    f.planner.addVolcano();

    std::vector<StructureDoor> mountain = StructureDoorsOf(f.planner, 0);
    ASSERT_FALSE(mountain.empty());
    const auto added = std::find_if(mountain.begin(), mountain.end(),
                                    [](const StructureDoor& door) { return door.toRegion == 3; });
    ASSERT_NE(added, mountain.end()) << c.what;
    EXPECT_EQ(added->situation, c.side) << c.what;
    EXPECT_EQ(added->position, c.sign) << c.what;
    const bool nearLeft = c.sign == RP::SignLeft;
    EXPECT_EQ(StructureDoorsOf(f.planner, 3)[nearLeft ? 1 : 0],
              (StructureDoor{nearLeft ? ST_CONNECTOR_RIGHT : ST_CONNECTOR_LEFT, nearLeft ? RP::SignRight : RP::SignLeft,
                             0, "wo/signpost"}))
        << c.what;
    f.planner.verifyDoors();
  }
}

TEST(StructurePasses, TheVolcanoNeedsAMountainWithAnOuterRightSide) {
  {
    PlanFixture f({RT::Town});
    LogCapture log;
    f.planner.addVolcano();
    EXPECT_EQ(log.count("Couldn't find Mountain!"), 1);
    EXPECT_EQ(f.planner.mRegions.size(), 1u);
  }
  // Only a taken outer left side: the connector stays without doors.
  PlanFixture f({RT::Mountain, RT::Town});
  PlanFeature left = DoorTo(1, 0);
  left.door.position = RP::SignLeft;
  f.add(0, {left}, ST_MOUNTAIN_OUTER_LEFT);
  f.add(0, {}, ST_MOUNTAIN_OUTER_RIGHT).removed = true;
  f.add(1, {DoorTo(0, 0)});
  LogCapture log;
  f.planner.addVolcano();
  EXPECT_EQ(log.count("addVolcano: couldn't find MountainOuterRight situation"), 1);
  ASSERT_EQ(f.planner.mRegions.size(), 3u);
  EXPECT_EQ(f.region(2).type, RT::ConnectorSurface);
  EXPECT_EQ(SituationTypesOf(f.planner, 2), kConnectorSits);
  EXPECT_TRUE(f.planner.doorsAtIndex(2).empty());
  EXPECT_TRUE(f.region(2).stringList.empty());
  EXPECT_TRUE(f.planner.mVolcanoRegions.empty());
}

TEST(StructurePasses, TheFourPassesKeepTheTestPlanWhole) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    TestPlanStructures t(seed, 709);
    GamePlanner& planner = t.planner;
    planner.addCastleComplex();
    planner.verifyDoors();
    planner.addForestRuins();
    planner.addPlayerRespite();
    planner.addVolcano();
    planner.verifyDoors();
    int k = 0;
    for (const Region& region : planner.mRegions) EXPECT_EQ(region.i, k++);
    // Every new region has a live situation and a door.
    for (int r = 25; r < static_cast<int>(planner.mRegions.size()); ++r) {
      EXPECT_FALSE(planner.situationsAtIndex(r).empty()) << seed << " " << r;
      EXPECT_FALSE(planner.doorsAtIndex(r).empty()) << seed << " " << r;
    }
  }
}

}  // namespace
}  // namespace tq::test
