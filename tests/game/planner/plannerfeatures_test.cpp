#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq::test {
namespace {

using RP = RegionPosition;
using FT = PlanFeatureType;

constexpr const char* kUndetermined = "Feature Position could not be determined!";

TEST(PlanFeaturePosition, ByRegionSituationAndFeature) {
  struct Case {
    RegionType region;
    SituationType situation;
    FT feature;
    RP position;
    std::string illegal;  // the illegal-position warning, when one is logged
  };
  const Case cases[] = {
      {RegionType::ForestNew, ST_FOREST_SURFACE, FT::Trees, RP::ForestSurface, ""},
      {RegionType::ForestNew, ST_FOREST_UNDERFOREST, FT::Ore, RP::ForestUnderforest, ""},
      {RegionType::ForestNew, ST_FOREST_UNDERFOREST, FT::Trees, RP::ForestUnderforest,
       "RT_FOREST_NEW/ST_FOREST_UNDERFOREST/PFT_TREES"},
      {RegionType::ForestNew, ST_FOREST_CAVE, FT::Trees, RP::ForestCave, "RT_FOREST_NEW/ST_UNKNOWN/PFT_TREES"},
      {RegionType::ForestNew, ST_FOREST_CAVE, FT::Bones, RP::ForestCave, "RT_FOREST_NEW/ST_UNKNOWN/PFT_BONES"},
      {RegionType::ForestNew, ST_FOREST_SEAM, FT::Ore, RP::Invalid, "RT_FOREST_NEW/ST_FOREST_SEAM/PFT_ORE"},
      {RegionType::Mountain, ST_MOUNTAIN_OUTER_LEFT_ENTRANCE, FT::Npc, RP::MountainSurfaceLeft, ""},
      {RegionType::Mountain, ST_MOUNTAIN_OUTER_RIGHT, FT::Wo, RP::MountainSurfaceRight, ""},
      {RegionType::Mountain, ST_MOUNTAIN_UPPER, FT::Ore, RP::MountainUpper, ""},
      {RegionType::Mountain, ST_MOUNTAIN_CASTLE, FT::Npc, RP::MountainCastle, ""},
      {RegionType::Mountain, ST_MOUNTAIN_INNER_SEAM, FT::Ore, RP::Invalid,
       "RT_MOUNTAIN/ST_MOUNTAIN_INNER_SEAM/PFT_ORE"},
      {RegionType::SubCaveCustom, ST_STANDARD, FT::MobGroup, RP::NearFeatureWo, ""},
      {RegionType::SubSurfaceCustom, ST_STANDARD, FT::Npc, RP::NearFeatureSpawn, ""},
      {RegionType::SubCaveCustom, ST_STANDARD, FT::Ore, RP::Invalid, "RT_SUB_CAVE_CUSTOM/ST_STANDARD/PFT_ORE"},
      {RegionType::ConnectorTunnel, ST_CONNECTOR_CENTER, FT::Npc, RP::Center, ""},
      {RegionType::ConnectorSurface, ST_CONNECTOR_LEFT, FT::Wo, RP::SignLeft, ""},
      {RegionType::ConnectorCorridor, ST_CONNECTOR_LEFT, FT::Wo, RP::TunnelLeft, ""},
      {RegionType::ConnectorTunnelSurface, ST_CONNECTOR_RIGHT, FT::Container, RP::SignRight, ""},
      {RegionType::ConnectorHive, ST_CONNECTOR_RIGHT, FT::Npc, RP::TunnelRight, ""},
      {RegionType::ConnectorHive, ST_STANDARD, FT::Ore, RP::Standard, ""},
      {RegionType::ConnectorTunnel, ST_CONNECTOR_CENTER, FT::Obstruction, RP::Center, ""},
      {RegionType::ConnectorTunnel, ST_CONNECTOR_LEFT, FT::Obstruction, RP::TunnelLeft,
       "RT_CONNECTOR_TUNNEL/ST_CONNECTOR_LEFT/PFT_OBSTRUCTION"},
      {RegionType::ConnectorSurface, ST_STANDARD, FT::Npc, RP::Invalid, "RT_CONNECTOR_SURFACE/ST_STANDARD/PFT_NPC"},
      {RegionType::ConnectorTunnel, ST_STANDARD, FT::Obstruction, RP::Invalid,
       "RT_CONNECTOR_TUNNEL/ST_STANDARD/PFT_OBSTRUCTION"},
      {RegionType::Town, ST_STANDARD, FT::Npc, RP::Standard, ""},
      {RegionType::SubPyreCathedral, ST_CHILD, FT::Wo, RP::Standard, ""},
      {RegionType::FreebuildEmpty, ST_STANDARD, FT::Ore, RP::Standard, ""},
      {RegionType::SubHive, ST_STANDARD, FT::Npc, RP::Invalid, "RT_SUB_HIVE/ST_STANDARD/PFT_NPC"},
      {RegionType::GenericStart, ST_STANDARD, FT::Wo, RP::Invalid, "RT_GENERIC_START/ST_STANDARD/PFT_WO"},
      {RegionType::Test2, ST_STANDARD, FT::Wo, RP::Invalid, "RT_TEST_2/ST_STANDARD/PFT_WO"},
  };
  for (const Case& c : cases) {
    Region region;
    region.type = c.region;
    const Situation situation(c.situation);
    const PlanFeature feature(c.feature);
    LogCapture log;
    const auto [position, index] = PlanFeaturePosition(region, situation, feature);
    const std::string what = c.illegal.empty() ? RegionPositionToString(c.position) : c.illegal;
    EXPECT_EQ(position, c.position) << what;
    EXPECT_EQ(index, 0) << what;
    const bool invalid = c.position == RP::Invalid;
    // A failure after an illegal combination warns twice.
    const int illegal = c.illegal.empty() ? 0 : (invalid && c.feature == FT::Obstruction ? 2 : 1);
    EXPECT_EQ(log.count("Illegal feature position: " + c.illegal), c.illegal.empty() ? 0 : illegal) << what;
    EXPECT_EQ(log.count("Illegal feature position: "), illegal) << what;
    EXPECT_EQ(log.count(kUndetermined), invalid ? 1 : 0) << what;
  }
}

TEST(PlanFeaturePosition, HousesAndRoomsKeepTheirOwnPlace) {
  for (const int type : {1, 256, 286, 320, 321, 322}) {
    Region region;
    region.type = RegionType::GenericCave;  // a region with no default place at all
    PlanFeature feature(FT::RegionFeature);
    feature.feature.type = type;
    feature.feature.position = RP::House;
    feature.feature.positionIndex = 3;
    LogCapture log;
    const auto placed = PlanFeaturePosition(region, Situation(ST_FOREST_CAVE), feature);
    EXPECT_EQ(placed, std::make_pair(RP::House, 3)) << type;
    EXPECT_TRUE(log.lines().empty()) << type;
  }
  // Other region features take the default place.
  Region town;
  town.type = RegionType::Town;
  PlanFeature cave(FT::RegionFeature);
  cave.feature.type = 68;
  cave.feature.position = RP::House;
  EXPECT_EQ(PlanFeaturePosition(town, Situation(ST_STANDARD), cave), std::make_pair(RP::Standard, 0));
}

class SpawnSetNPCs : public ::testing::Test {
 protected:
  void TearDown() override { SetSpawnMobSetForTests({}); }
};

TEST_F(SpawnSetNPCs, EveryMobAndHumanoidOfTheDrawInOrder) {
  int calls = 0;
  SetSpawnMobSetForTests([&calls](Random& random, int seed, MobSpawnSet set) {
    ++calls;
    EXPECT_EQ(seed, 4321);
    EXPECT_EQ(set, MS_BANDITS);
    random.uniform();
    MobSpawnRequestList requests;
    MobSpawnRequest slug;
    slug.mob = GetResourceID("mob/stone_slug");
    slug.variant = 11;
    slug.role = 32;  // how it talks: not copied
    requests.push_back(slug);
    MobSpawnRequest villager;
    villager.type = MobType::Human;
    requests.push_back(villager);
    MobSpawnRequest bandit;
    bandit.type = MobType::Humanoid;
    bandit.humanType = HumanType::Bandit;
    bandit.name = std::string(200, 'b');
    requests.push_back(bandit);
    MobSpawnRequest frog;
    frog.mob = GetResourceID("mob/frog");
    frog.name = "Hopper";
    requests.push_back(frog);
    return requests;
  });
  Region region;
  region.seed = 4321;
  region.npcs.resize(1);  // already there
  Random random(9);
  LogCapture log;
  AddSpawnSetNPCs(random, region, MS_BANDITS, RP::NearFeatureSpawn, 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(random.state, [] {
    Random once(9);
    once.uniform();
    return once.state;
  }());
  EXPECT_EQ(log.count("This function only handles MobType::Mob and MobType::Humanoid for now."), 1);

  ASSERT_EQ(region.npcs.size(), 4u);
  const RegionNPC& slug = region.npcs[1];
  EXPECT_EQ(slug.kind, 8);
  EXPECT_EQ(slug.mob, GetResourceID("mob/stone_slug"));
  EXPECT_EQ(slug.role, 11);
  EXPECT_FALSE(slug.hasName);
  EXPECT_FALSE(slug.nameList);
  const RegionNPC& bandit = region.npcs[2];
  EXPECT_EQ(bandit.kind, 32);
  EXPECT_EQ(bandit.humanType, HumanType::Bandit);
  EXPECT_TRUE(bandit.nameList);
  EXPECT_TRUE(bandit.hasName);
  EXPECT_EQ(bandit.getName(), std::string(127, 'b'));
  EXPECT_EQ(bandit.role, 0);
  EXPECT_EQ(region.npcs[3].getName(), "Hopper");
  for (std::size_t k = 1; k < region.npcs.size(); ++k) {
    EXPECT_EQ(region.npcs[k].position, RP::NearFeatureSpawn);
    EXPECT_EQ(region.npcs[k].positionIndex, 2);
    EXPECT_FALSE(region.npcs[k].fromPlan);
  }
}

}  // namespace
}  // namespace tq::test
