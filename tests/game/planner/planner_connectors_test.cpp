#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/objects/customregions.h"
#include "tq/game/plans/plantable.h"

namespace tq::test {
namespace {

using RP = RegionPosition;
using RT = RegionType;

PlanFeature DoorAt(int toRegion, int toRegionDoor, RP position, bool locked = false) {
  PlanFeature door = DoorTo(toRegion, toRegionDoor, locked);
  door.door.position = position;
  return door;
}

// n + 1 towns in a row, each one's right sign leading to the next one's left
// sign; locked marks the pairs (by the left town) whose doors are locked.
void AddSignedRow(PlanFixture& f, int pairs, const std::set<int>& locked = {}) {
  for (int k = 0; k <= pairs; ++k) {
    std::vector<PlanFeature> doors;
    if (k > 0) doors.push_back(DoorAt(k - 1, k == 1 ? 0 : 1, RP::SignLeft, locked.count(k - 1) > 0));
    if (k < pairs) doors.push_back(DoorAt(k + 1, 0, RP::SignRight, locked.count(k) > 0));
    f.add(k, doors);
  }
  f.planner.verifyDoors();
}

// What the shuffle of n pairs and the share draw keep: the first pairs of
// the shuffled order.
std::vector<int> KeptPairs(Random random, int n) {
  std::vector<int> order;
  for (int k = 0; k < n; ++k) order.push_back(k);
  random.shuffle(order);
  const double share = random.uniformReal(0.2, 0.3);
  order.resize(static_cast<std::size_t>(CeilToInt(share * n)));
  return order;
}

TEST(AdditionalConnectors, AFifthToAThirdOfTheSurfacePairsGetASignpostedConnector) {
  for (const int pairs : {1, 3, 7, 12}) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      PlanFixture f(std::vector<RT>(static_cast<std::size_t>(pairs + 1), RT::Town), PlannerSeed(seed));
      AddSignedRow(f, pairs);
      const std::vector<int> kept = KeptPairs(f.planner.mRandom, pairs);
      f.planner.addAdditionalConnectors();
      f.planner.verifyDoors();
      ASSERT_EQ(f.planner.mRegions.size(), static_cast<std::size_t>(pairs + 1) + kept.size()) << pairs;

      // Connectors in the order their pairs were kept, each between its
      // pair with its signs on the sides the old ones stood on.
      int connector = pairs + 1;
      for (const int left : kept) {
        const Region& c = f.region(connector);
        EXPECT_EQ(c.type, RT::ConnectorSurface);
        EXPECT_EQ(c.stringList, std::vector<std::string>{"Additional Connector"});
        const std::vector<Situation*> sits = f.planner.situationsAtIndex(connector);
        ASSERT_EQ(sits.size(), 3u);
        ASSERT_EQ(sits[0]->features.size(), 1u);
        ASSERT_EQ(sits[2]->features.size(), 1u);
        EXPECT_TRUE(sits[1]->features.empty());
        const RegionDoor& back = sits[0]->features.front().door;
        const RegionDoor& on = sits[2]->features.front().door;
        EXPECT_EQ(back.toRegion, left);
        EXPECT_EQ(back.position, RP::SignLeft);
        EXPECT_EQ(on.toRegion, left + 1);
        EXPECT_EQ(on.position, RP::SignRight);
        EXPECT_EQ(back.wo, GetResourceID("wo/signpost"));
        EXPECT_EQ(on.wo, GetResourceID("wo/signpost"));
        ++connector;
      }
    }
  }
}

TEST(AdditionalConnectors, ALockedPairStaysDirectAndItsPlaceIsNotRefilled) {
  std::set<bool> keptLocked;
  for (std::uint32_t seed = 1; seed <= 20 && keptLocked.size() < 2; ++seed) {
    // Two pairs, one kept: (0, 1) locked, (1, 2) open.
    PlanFixture f({RT::Town, RT::Town, RT::Town}, PlannerSeed(seed));
    AddSignedRow(f, 2, {0});
    const std::vector<int> kept = KeptPairs(f.planner.mRandom, 2);
    ASSERT_EQ(kept.size(), 1u);
    keptLocked.insert(kept[0] == 0);
    f.planner.addAdditionalConnectors();
    f.planner.verifyDoors();
    EXPECT_EQ(f.planner.mRegions.size(), kept[0] == 0 ? 3u : 4u) << seed;
    EXPECT_EQ(f.planner.doorTowards(0, 1)->door.toRegion, 1);
  }
  EXPECT_EQ(keptLocked.size(), 2u);
}

TEST(AdditionalConnectors, ANewConnectorJoinsTheSetsOfEitherEnd) {
  struct Case {
    std::set<int> volcano, castle;
    bool inVolcano, inCastle;
  };
  for (const Case& c : {Case{{1}, {0}, true, true}, Case{{0}, {}, true, false}, Case{{}, {1}, false, true},
                        Case{{}, {}, false, false}}) {
    PlanFixture f({RT::Town, RT::Ember});
    AddSignedRow(f, 1);
    f.planner.mVolcanoRegions = c.volcano;
    f.planner.mCastleRegions = c.castle;
    f.planner.addAdditionalConnectors();
    ASSERT_EQ(f.planner.mRegions.size(), 3u);
    EXPECT_EQ(f.planner.mVolcanoRegions.count(2), c.inVolcano ? 1u : 0u);
    EXPECT_EQ(f.planner.mCastleRegions.count(2), c.inCastle ? 1u : 0u);
  }
}

TEST(AdditionalConnectors, UndergroundPairsGetATunnelOrACorridorByTheirClass) {
  struct Case {
    const char* what;
    RT a;
    CustomRegionType customA;
    RT b;
    CustomRegionType customB;
    std::optional<RT> connector;
  };
  using C = CustomRegionType;
  const Case cases[] = {
      {"town and cave", RT::Town, C::Unknown, RT::GenericCave, C::Unknown, RT::ConnectorTunnel},
      {"cave and town", RT::GenericCave, C::Unknown, RT::Town, C::Unknown, RT::ConnectorTunnel},
      {"forest and ruins", RT::ForestNew, C::Unknown, RT::SubRuins, C::Unknown, RT::ConnectorCorridor},
      {"cave and cove", RT::GenericCave, C::Unknown, RT::SubStonecove, C::Unknown, RT::ConnectorTunnel},
      {"tomb and castle", RT::SubTomb, C::Unknown, RT::SubCastle, C::Unknown, RT::ConnectorCorridor},
      {"cave and ruins", RT::GenericCave, C::Unknown, RT::SubRuins, C::Unknown, std::nullopt},
      {"lake cave and tunnel", RT::SubCaveCustom, C::CaveLake, RT::ConnectorTunnel, C::Unknown, RT::ConnectorTunnel},
      {"gallery and cathedral", RT::SubCaveCustom, C::RoomGallery, RT::SubCathedral, C::Unknown,
       RT::ConnectorCorridor},
      {"gallery and cave", RT::SubCaveCustom, C::RoomGallery, RT::GenericCave, C::Unknown, std::nullopt},
      {"town and hive", RT::Town, C::Unknown, RT::SubHive, C::Unknown, std::nullopt},
      {"beach and cave", RT::Beach, C::Unknown, RT::GenericCave, C::Unknown, RT::ConnectorTunnel},
  };
  for (const Case& c : cases) {
    PlanFixture f({c.a, c.b});
    f.region(0).attributes.customRegionType = c.customA;
    f.region(1).attributes.customRegionType = c.customB;
    f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(0, 0)});
    f.planner.addAdditionalConnectors();
    f.planner.verifyDoors();
    ASSERT_EQ(f.planner.mRegions.size(), c.connector ? 3u : 2u) << c.what;
    if (!c.connector) continue;
    EXPECT_EQ(f.region(2).type, *c.connector) << c.what;
    EXPECT_EQ(f.region(2).stringList, std::vector<std::string>{"Additional Connector"});
    for (const DoorRef& door : f.planner.doorsAtIndex(2)) {
      EXPECT_EQ(door.second->door.wo, GetResourceID("wo/door_internal")) << c.what;
    }
  }
}

TEST(AdditionalConnectors, AThreePartEndKeepsItsSides) {
  struct Case {
    const char* what;
    bool firstThree;
    RP threeSide;  // the three-part end's door
    RP towardsFirst;  // the connector's door back to the first region
  };
  for (const Case& c : {Case{"first, right door", true, RP::TunnelRight, RP::TunnelLeft},
                        Case{"first, left door", true, RP::TunnelLeft, RP::TunnelRight},
                        Case{"second, left door", false, RP::TunnelLeft, RP::TunnelLeft},
                        Case{"second, right door", false, RP::TunnelRight, RP::TunnelRight}}) {
    // A tunnel connector of three parts and a cave of one.
    PlanFixture f(c.firstThree ? std::vector<RT>{RT::ConnectorTunnel, RT::GenericCave}
                               : std::vector<RT>{RT::GenericCave, RT::ConnectorTunnel});
    const int three = c.firstThree ? 0 : 1;
    const int one = 1 - three;
    f.add(one, {DoorAt(three, 0, RP::Entrance)});
    const bool left = c.threeSide == RP::TunnelLeft;
    f.add(three, left ? std::vector<PlanFeature>{DoorAt(one, 0, c.threeSide)} : std::vector<PlanFeature>{},
          ST_CONNECTOR_LEFT);
    f.add(three, {}, ST_CONNECTOR_CENTER);
    f.add(three, left ? std::vector<PlanFeature>{} : std::vector<PlanFeature>{DoorAt(one, 0, c.threeSide)},
          ST_CONNECTOR_RIGHT);
    f.planner.verifyDoors();
    const Random before = f.planner.mRandom;
    f.planner.addAdditionalConnectors();
    f.planner.verifyDoors();
    ASSERT_EQ(f.planner.mRegions.size(), 3u);
    // The share draw and the seed: no side draw.
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 2) << c.what;
    const RegionDoor& back = f.planner.doorTowards(2, 0)->door;
    const RegionDoor& on = f.planner.doorTowards(2, 1)->door;
    EXPECT_EQ(back.position, c.towardsFirst) << c.what;
    EXPECT_NE(on.position, back.position) << c.what;
    const std::vector<Situation*> sits = f.planner.situationsAtIndex(2);
    EXPECT_EQ(&sits[back.position == RP::TunnelLeft ? 0 : 2]->features.front().door, &back) << c.what;
  }

  // Between two regions of one part the side is drawn, left twice as often.
  std::map<RP, int> sides;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    PlanFixture f({RT::GenericCave, RT::GenericCave}, PlannerSeed(seed));
    f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(0, 0)});
    f.planner.addAdditionalConnectors();
    ++sides[f.planner.doorTowards(2, 0)->door.position];
  }
  EXPECT_GT(sides[RP::TunnelLeft], sides[RP::TunnelRight]);
  EXPECT_GT(sides[RP::TunnelRight], 0);
}

TEST(AdditionalConnectors, AMissingOrStrayPartnerIsFatal) {
  {
    PlanFixture f({RT::Town, RT::Town});
    f.add(0, {DoorTo(1, 3)});
    f.add(1, {DoorTo(0, 0)});
    TQ_EXPECT_FATAL(f.planner.addAdditionalConnectors(), "Check failed: (doorOfSecondRegion != nullptr): ");
  }
  {
    // Town 0's door leads to town 1's door into the hive.
    PlanFixture f({RT::Town, RT::Town, RT::SubHive});
    f.add(0, {DoorTo(1, 0)});
    f.add(1, {DoorTo(2, 0), DoorTo(0, 0)});
    f.add(2, {DoorTo(1, 0)});
    TQ_EXPECT_FATAL(f.planner.addAdditionalConnectors(),
                    "Check failed: (doorOfSecondRegion->door.toRegion == indexOfFirstRegion): ");
  }
}

TEST(SituationTags, EachRegionGetsItsSituationsTagsOnceOrderedByKind) {
  PlanFixture f({RT::Town, RT::Mountain});
  const Tag key = Tag::itemTag(GetResourceID("item/key_iron"), "key_iron");
  const Tag otherKey = Tag::itemTag(GetResourceID("item/key_gold"), "key_gold");
  const Tag dig = Tag::mining(static_cast<int>(MiningType::Dig), 2);
  const Tag digHarder = Tag::mining(static_cast<int>(MiningType::Dig), 3);
  const Tag gear = Tag::general(97);
  f.region(0).tags = {key};  // kept, and not compared with
  f.add(0).tags = {key, dig, gear};
  f.add(1).tags = {otherKey};
  f.add(0).tags = {key, digHarder, dig, gear, Tag::general(12)};
  Situation& removed = f.add(0);
  removed.tags = {otherKey};
  removed.removed = true;
  f.planner.copySituationTagsToRegions();

  const std::vector<Tag> expected = {key, gear, Tag::general(12), dig, digHarder, key};
  const std::vector<Tag>& tags = f.region(0).tags;
  ASSERT_EQ(tags.size(), expected.size());
  for (std::size_t k = 0; k < tags.size(); ++k) EXPECT_EQ(tags[k], expected[k]) << k;
  EXPECT_EQ(tags.back().getText(), "key_iron");
  ASSERT_EQ(f.region(1).tags.size(), 1u);
  EXPECT_EQ(f.region(1).tags[0], otherKey);
}

// A connector-like region 1 of three situations beside the town 0: the
// left one holds its door (and a second, to town 2, when doors is 2), the
// centre the given features.
struct SimplifyCase {
  const char* what;
  RT type;
  std::vector<PlanFeature> centre;
  int doors = 1;
  double p = -1.0;  // the chance of a conversion
  bool draws = true;  // eligible: draws once
};

void AddSimplifyRegion(PlanFixture& f, const SimplifyCase& c) {
  std::vector<PlanFeature> left = {DoorAt(0, 0, RP::TunnelLeft)};
  f.add(0, {DoorTo(1, 0)});
  f.add(1, left, ST_CONNECTOR_LEFT);
  f.add(1, c.centre, ST_CONNECTOR_CENTER);
  f.add(1, c.doors > 1 ? std::vector<PlanFeature>{DoorAt(2, 0, RP::TunnelRight)} : std::vector<PlanFeature>{},
        ST_CONNECTOR_RIGHT);
  f.add(2, c.doors > 1 ? std::vector<PlanFeature>{DoorTo(1, 1)} : std::vector<PlanFeature>{});
  if (c.doors > 2) {
    f.add(1, {DoorTo(2, 1)}, ST_CHILD);
    f.add(2, {DoorTo(1, 2)});
  }
  f.planner.verifyDoors();
}

std::vector<PlanFeature> Occupants(int n) {
  std::vector<PlanFeature> features;
  const PlanFeatureType kinds[] = {PlanFeatureType::Npc, PlanFeatureType::Container, PlanFeatureType::Wo};
  for (int k = 0; k < n; ++k) features.emplace_back(kinds[k % 3]);
  return features;
}

TEST(SimplifyRegions, OnlyEligibleRegionsDrawAndTheyConvertByTheirChance) {
  const std::vector<PlanFeature> tree = {PlanFeature(PlanFeatureType::Trees)};
  const SimplifyCase cases[] = {
      {"tunnel, two occupants", RT::ConnectorTunnel, Occupants(2), 1, 0.5},
      {"tunnel, four occupants", RT::ConnectorTunnel, Occupants(4), 2, 0.25},
      {"tunnel, five occupants", RT::ConnectorTunnel, Occupants(5), 1, -1.0},
      {"tunnel with a tree", RT::ConnectorTunnel, tree, 1, -1.0, false},
      {"tunnel of three doors", RT::ConnectorTunnel, {}, 3, -1.0, false},
      {"surface, nothing", RT::ConnectorSurface, {}, 2, 0.5},
      {"surface, three occupants", RT::ConnectorSurface, Occupants(3), 1, 0.25},
      {"surface, eight occupants", RT::ConnectorSurface, Occupants(8), 1, 0.125},
      {"surface, nine occupants", RT::ConnectorSurface, Occupants(9), 1, -1.0},
      {"corridor, two occupants", RT::ConnectorCorridor, Occupants(2), 2, 0.5},
      {"corridor, five occupants", RT::ConnectorCorridor, Occupants(5), 1, -1.0},
      {"ruins, two occupants", RT::SubRuins, Occupants(2), 1, 0.25},
      {"ruins, four occupants", RT::SubRuins, Occupants(4), 1, 0.18},
      {"ruins, eight occupants", RT::SubRuins, Occupants(8), 1, 0.1},
      {"ruins, nine occupants", RT::SubRuins, Occupants(9), 1, 0.0},
      {"ruins with a tree", RT::SubRuins, tree, 1, -1.0, false},
      {"tunnel to surface", RT::ConnectorTunnelSurface, Occupants(2), 1, 0.8},
      {"tunnel to surface, three occupants", RT::ConnectorTunnelSurface, Occupants(3), 1, -1.0, false},
      {"town", RT::Town, {}, 1, -1.0, false},
      {"cave", RT::GenericCave, {}, 1, -1.0, false},
  };
  for (const SimplifyCase& c : cases) {
    std::set<bool> outcomes;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      PlanFixture f({RT::Town, c.type, RT::Town}, PlannerSeed(seed));
      AddSimplifyRegion(f, c);
      Random draw = f.planner.mRandom;
      const Random before = f.planner.mRandom;
      const double u = draw.uniform();
      f.planner.simplifyRegions();
      f.planner.verifyDoors();
      const bool converted = f.region(1).type != c.type;
      outcomes.insert(converted);
      // The tunnel to surface converts below its chance, the others up to it.
      const bool expected = c.draws && (c.type == RT::ConnectorTunnelSurface ? u < c.p : u <= c.p);
      EXPECT_EQ(converted, expected) << c.what << " " << seed;
      if (!converted) {
        EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.draws ? 1 : 0) << c.what;
      }
    }
    if (c.p > 0.2) {
      EXPECT_EQ(outcomes.size(), 2u) << c.what;
    }
  }
}

TEST(SimplifyRegions, TheCastleTheRespiteAndStyledRuinsStayAsTheyAre) {
  struct Case {
    const char* what;
    RT type;
    std::function<void(GamePlanner&)> setUp;
  };
  const Case cases[] = {
      {"antechamber", RT::SubRuins, [](GamePlanner& p) { p.mCastleRegions = {1}; }},
      {"castle corridor", RT::ConnectorCorridor, [](GamePlanner& p) { p.mCastleRegions = {1}; }},
      {"styled ruins", RT::SubRuins, [](GamePlanner& p) { p.regionAtIndex(1).attributes.styleA = 2; }},
      {"respite", RT::ConnectorSurface, [](GamePlanner& p) { p.mRespiteRegions = {1}; }},
  };
  for (const Case& c : cases) {
    PlanFixture f({RT::Town, c.type, RT::Town});
    AddSimplifyRegion(f, {c.what, c.type, {}});
    c.setUp(f.planner);
    const Random before = f.planner.mRandom;
    f.planner.simplifyRegions();
    EXPECT_EQ(f.region(1).type, c.type) << c.what;
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0) << c.what;
    EXPECT_EQ(f.planner.situationsAtIndex(1).size(), 3u) << c.what;
  }
}

// The first seed for which the region converts.
template <class SetUp>
std::uint32_t FirstConvertingSeed(RT type, SetUp setUp) {
  for (std::uint32_t seed = 1; seed < 200; ++seed) {
    PlanFixture f({RT::Town, type, RT::Town}, PlannerSeed(seed));
    setUp(f);
    f.planner.simplifyRegions();
    if (f.region(1).type != type) return seed;
  }
  return 0;
}

TEST(SimplifyRegions, ConversionsGiveTheNewKindItsShape) {
  const SimplifyCase base{"", RT::Invalid, Occupants(1), 2};
  struct Case {
    RT from;
    RT to;
    bool merged;
    bool doorsAtEntrance;
    std::set<CustomRegionType> customTypes;  // empty: no template
  };
  using C = CustomRegionType;
  const std::set<C> rooms = {C::RoomFoodCache, C::RoomGallery,  C::RoomGaol,           C::RoomReadingRoom, C::RoomCorridor,
                             C::RoomStudy,     C::RoomBarracks, C::RoomSmallConnector, C::RoomMachine};
  const Case cases[] = {
      {RT::ConnectorTunnel, RT::GenericCave, true, true, {}},
      {RT::ConnectorSurface, RT::SubSurfaceCustom, true, false, {}},
      {RT::ConnectorCorridor, RT::SubCaveCustom, true, true, rooms},
      {RT::SubRuins, RT::SubCaveCustom, false, false, rooms},
      {RT::ConnectorTunnelSurface, RT::SubSurfaceCustom, false, false,
       {C::TunnelToSurfaceCave, C::TunnelToSurfaceMine, C::TunnelToSurfaceForest, C::TunnelToSurfaceWell}},
  };
  for (const Case& c : cases) {
    SimplifyCase setUp = base;
    setUp.type = c.from;
    const auto build = [&setUp](PlanFixture& f) {
      AddSimplifyRegion(f, setUp);
      Situation& centre = *std::next(f.planner.mPlan.situations.begin(), 2);
      centre.tags = {Tag::general(5)};
    };
    const std::uint32_t seed = FirstConvertingSeed(c.from, build);
    ASSERT_NE(seed, 0u) << static_cast<int>(c.from);
    PlanFixture f({RT::Town, c.from, RT::Town}, PlannerSeed(seed));
    build(f);
    Situation& first = *std::next(f.planner.mPlan.situations.begin(), 1);
    const PlanFeature* occupant = &*std::next(f.planner.mPlan.situations.begin(), 2)->features.begin();
    f.planner.simplifyRegions();
    f.planner.verifyDoors();

    const Region& region = f.region(1);
    EXPECT_EQ(region.type, c.to);
    const std::vector<Situation*> sits = f.planner.situationsAtIndex(1);
    if (c.merged) {
      // Everything in the first situation, in order, the tags with it.
      ASSERT_EQ(sits.size(), 1u);
      EXPECT_EQ(sits[0], &first);
      EXPECT_EQ(first.type, ST_STANDARD);
      ASSERT_EQ(first.features.size(), 3u);
      EXPECT_EQ(&*std::next(first.features.begin()), occupant);
      EXPECT_EQ(first.tags.size(), 1u);
      EXPECT_EQ(f.planner.doorsAtIndex(1)[1].second->door.toRegion, 2);
    } else {
      EXPECT_EQ(sits.size(), 3u);
      EXPECT_EQ(first.type, ST_CONNECTOR_LEFT);
    }
    for (const DoorRef& door : f.planner.doorsAtIndex(1)) {
      EXPECT_EQ(door.second->door.position == RP::Entrance, c.doorsAtEntrance);
    }
    if (c.customTypes.empty()) {
      EXPECT_TRUE(region.features.empty());
      EXPECT_EQ(region.attributes.customRegionType, C::Unknown);
    } else {
      EXPECT_EQ(c.customTypes.count(region.attributes.customRegionType), 1u);
      ASSERT_EQ(region.features.size(), 1u);
      EXPECT_EQ(region.features[0].type, 2);
      Random none;
      EXPECT_EQ(region.features[0].templateId, CustomRegionTemplate(region.attributes.customRegionType, none));
    }
  }
}

TEST(SimplifyRegions, AConvertedSurfaceConnectorMovesItsCentreSignsAside) {
  struct Case {
    const char* what;
    RP leftDoor;  // the live door of the left situation
    bool removedCentre;  // a removed centre door before the live one
    RP moved;  // where the live centre door goes; Invalid: drawn
  };
  for (const Case& c : {Case{"left taken", RP::SignLeft, false, RP::SignRight},
                        Case{"left free", RP::SignRight, false, RP::SignLeft},
                        Case{"both taken", RP::SignLeft, true, RP::Invalid}}) {
    std::set<RP> seen;
    int converted = 0;
    for (std::uint32_t seed = 1; seed <= 200 && converted < 12; ++seed) {
      PlanFixture f({RT::Town, RT::ConnectorSurface, RT::Town}, PlannerSeed(seed));
      PlanFeature gone = DoorAt(2, 5, RP::SignCenter);
      gone.removed = true;
      f.add(0, {DoorTo(1, 0)});
      f.add(1, {DoorAt(0, 0, c.leftDoor)}, ST_CONNECTOR_LEFT);
      f.add(1,
            c.removedCentre ? std::vector<PlanFeature>{gone, DoorAt(2, 0, RP::SignCenter)}
                            : std::vector<PlanFeature>{DoorAt(2, 0, RP::SignCenter)},
            ST_CONNECTOR_CENTER);
      f.add(1, {}, ST_CONNECTOR_RIGHT);
      f.add(2, {DoorTo(1, 1)});
      f.planner.simplifyRegions();
      if (f.region(1).type != RT::SubSurfaceCustom) continue;
      ++converted;
      f.planner.verifyDoors();
      const std::vector<DoorRef> doors = f.planner.doorsAtIndex(1);
      ASSERT_EQ(doors.size(), 2u);
      EXPECT_EQ(doors[0].second->door.position, c.leftDoor) << c.what;
      const RP moved = doors[1].second->door.position;
      seen.insert(moved);
      if (c.moved != RP::Invalid) {
        EXPECT_EQ(moved, c.moved) << c.what;
      } else {
        // The removed door took the free right side first.
        EXPECT_TRUE(moved == RP::SignLeft || moved == RP::SignRight) << c.what;
        EXPECT_EQ(std::next(f.planner.situationsAtIndex(1)[0]->features.begin())->door.position, RP::SignRight);
      }
    }
    EXPECT_EQ(converted, 12) << c.what;
    if (c.moved == RP::Invalid) {
      EXPECT_EQ(seen.size(), 2u) << c.what;
    }
  }
}

TEST(SimplifyRegions, AGalleryIsNeverMirroredAndDrawsOnceLess) {
  using C = CustomRegionType;
  static constexpr std::uint8_t kRooms[] = {32, 33, 34, 35, 39, 42, 36, 41, 40};
  std::set<bool> gallery;
  for (std::uint32_t seed = 1; seed < 400 && gallery.size() < 2; ++seed) {
    PlanFixture f({RT::Town, RT::ConnectorCorridor, RT::Town}, PlannerSeed(seed));
    AddSimplifyRegion(f, {"", RT::ConnectorCorridor, {}});
    // The conversion draw, then the room's choice.
    Random draw = f.planner.mRandom;
    if (draw.uniform() > 0.5) continue;
    const C room = static_cast<C>(ChooseCustomRegionType(f.planner.mRegions, draw, kRooms));
    f.planner.simplifyRegions();
    ASSERT_EQ(f.region(1).attributes.customRegionType, room);
    const bool isGallery = room == C::RoomGallery;
    gallery.insert(isGallery);
    EXPECT_EQ(StepsBetween(draw, f.planner.mRandom), isGallery ? 0 : 1) << seed;
    if (isGallery) {
      EXPECT_FALSE(f.region(1).features[0].flipped);
    }
  }
  EXPECT_EQ(gallery.size(), 2u);
}

TEST(ShapingPasses, EveryDoorStaysPairedThroughThemOnTheTestPlan) {
  for (const int character : {0, 16, 32, 128, 264, 272, 273}) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      GamePlanner planner(PlannerSeed(seed, GameMode::Test, character));
      planner.mPlan = BuildTestPlan();
      planner.mKingType = planner.chooseKingType();
      planner.createRegions();
      for (void (GamePlanner::*pass)() :
           {&GamePlanner::removeOptionalRegions, &GamePlanner::addCastleComplex, &GamePlanner::addForestRuins,
            &GamePlanner::addPlayerRespite, &GamePlanner::addVolcano, &GamePlanner::addCharacterStartCave,
            &GamePlanner::chooseStartRegion, &GamePlanner::addAdditionalConnectors,
            &GamePlanner::copySituationTagsToRegions, &GamePlanner::simplifyRegions}) {
        (planner.*pass)();
        planner.verifyDoors();
      }
      int k = 0;
      for (const Region& region : planner.mRegions) ASSERT_EQ(region.i, k++);
      // Every region is reached from the start.
      for (const Region& region : planner.mRegions) {
        EXPECT_LT(planner.distanceBetweenRegions(planner.mStartRegionIndex, region.i, {}), 99)
            << character << " " << seed << " " << region.i;
      }
      // Converted connectors of one area have one situation left.
      for (const Region& region : planner.mRegions) {
        if (region.type == RegionType::GenericCave && !region.stringList.empty()) {
          EXPECT_EQ(planner.situationsAtIndex(region.i).size(), 1u);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq::test
