#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

using RP = RegionPosition;
using RT = RegionType;

const std::set<RecipeListType> kMiscSellerLists = {
    RL_TOOL_MERCHANT, RL_MERCHANT_BASIC, RL_MERCHANT_RANGER, RL_LOOTER_1, RL_LOOTER_2,
    RL_FOREST_WEAVER, RL_SHIELDSMITH, RL_SINISTER_MERCHANT, RL_WIZARD, RL_WIZARD_FISH,
    RL_FRUIT_SELLER, RL_BONE_SELLER, RL_CRYSTAL_SELLER, RL_COAL_SELLER, RL_SALT_SELLER,
    RL_SUGAR_SELLER, RL_WOOD_SELLER,
};

int TotalNpcs(const GamePlanner& planner) {
  int count = 0;
  for (const Region& region : planner.mRegions) count += static_cast<int>(region.npcs.size());
  return count;
}

TEST(PlannerMisc, MiscSellersComeEightAtATimeInOneGameInTenElseTwoToSix) {
  std::set<int> counts;
  int eights = 0;
  constexpr int kGames = 300;
  for (std::uint32_t seed = 1; seed <= kGames; ++seed) {
    PlanFixture f({RT::ConnectorTunnel, RT::SubRuins, RT::ConnectorSurface}, PlannerSeed(seed));
    Random replay = f.planner.mRandom;
    const bool half = replay.uniform() < 0.1;
    const int c = replay.uniformInt(2, 6);
    f.planner.mPersonNameCounter = 5;
    f.planner.addMiscNPCs();

    const int placed = TotalNpcs(f.planner);
    EXPECT_EQ(placed, half ? 8 : c) << seed;
    counts.insert(placed);
    if (placed == 8) ++eights;
    EXPECT_EQ(f.planner.mPersonNameCounter, 5 + placed) << seed;

    std::set<RecipeListType> lists;
    for (const Region& region : f.planner.mRegions) {
      for (const RegionNPC& npc : region.npcs) {
        EXPECT_EQ(npc.kind, 16);
        EXPECT_EQ(npc.mobType, 32);
        EXPECT_EQ(npc.category, 2);
        EXPECT_TRUE(npc.fromPlan);
        EXPECT_EQ(npc.position, RP::Standard);
        EXPECT_EQ(npc.positionIndex, 0);
        EXPECT_TRUE(kMiscSellerLists.count(npc.recipeList)) << RecipeListTypeToString(npc.recipeList);
        EXPECT_EQ(static_cast<int>(npc.humanType), HumanTypeForRecipeList(npc.recipeList));
        EXPECT_NE(static_cast<int>(npc.humanType), 0);
        EXPECT_TRUE(npc.hasName);
        EXPECT_FALSE(npc.getName().empty());
        lists.insert(npc.recipeList);
      }
    }
    EXPECT_EQ(static_cast<int>(lists.size()), placed) << "each seller at most once, seed " << seed;
  }
  EXPECT_EQ(counts, (std::set<int>{2, 3, 4, 5, 6, 8}));
  EXPECT_GT(eights, kGames / 20);
  EXPECT_LT(eights, kGames / 5);
}

// Each seller costs its region order and its name list; a respite region is
// passed over before any position is drawn for it.
TEST(PlannerMisc, RespiteRegionsCostSellersNoPositionDraw) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    PlanFixture f({RT::ForestNew, RT::SubRuins}, PlannerSeed(seed));
    f.planner.mRespiteRegions.insert(0);
    const Random before = f.planner.mRandom;
    f.planner.addMiscNPCs();
    const int placed = static_cast<int>(f.region(1).npcs.size());
    EXPECT_TRUE(f.region(0).npcs.empty());
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 2 + 16 + 2 * placed) << seed;
  }
}

// Where misc sellers and stations may go, one candidate region at a time.
TEST(PlannerMisc, SellersAndStationsGoOnlyWhereTheirRegionRulesAllow) {
  enum Set { None, Castle, Volcano, Respite };
  struct Case {
    RT type;
    Set set;
    std::set<RP> npcPositions;  // all that come up over the seeds; empty: none placed
    std::set<RP> woPositions;
  };
  const std::set<RP> forestNpc = {RP::ForestSurface, RP::ForestUnderforest, RP::ForestCave};
  const std::set<RP> mountainNpc = {RP::MountainSurfaceLeft, RP::MountainSurfaceRight, RP::MountainLower,
                                    RP::MountainUpper};
  const Case cases[] = {
      {RT::SolomonsHouse, None, {RP::NearFeatureSpawn}, {RP::NearFeatureWo}},
      {RT::SubCaveCustom, None, {RP::NearFeatureSpawn}, {RP::NearFeatureWo}},
      {RT::SubCaveCustom, Castle, {}, {RP::NearFeatureWo}},
      {RT::SubSurfaceCustom, Volcano, {}, {RP::NearFeatureWo}},
      {RT::SubSurfaceCustom, Respite, {}, {}},
      {RT::ForestNew, None, forestNpc, {RP::ForestSurface, RP::ForestUnderforest}},
      {RT::ForestNew, Castle, forestNpc, {RP::ForestSurface, RP::ForestUnderforest}},
      {RT::ForestNew, Respite, {}, {}},
      {RT::Mountain, Volcano, mountainNpc, {RP::MountainLower, RP::MountainUpper}},
      {RT::SubRuins, None, {RP::Standard}, {RP::Standard}},
      {RT::SubRuins, Castle, {}, {RP::Standard}},
      {RT::SubCathedral, None, {RP::Standard}, {}},
      {RT::SubTomb, None, {RP::Standard}, {}},
      {RT::SubPyreCathedral, Volcano, {}, {}},
      {RT::ConnectorTunnel, None, {RP::Standard}, {}},
      {RT::ConnectorSurface, Respite, {}, {}},
      {RT::ConnectorCorridor, Castle, {}, {}},
      {RT::ConnectorTunnelSurface, None, {RP::Standard}, {}},
      {RT::ConnectorHive, None, {}, {}},
      {RT::Town, None, {}, {}},
      {RT::GenericCave, None, {}, {}},
      {RT::SubCastle, None, {}, {}},
  };
  for (const Case& c : cases) {
    const std::string what = RegionTypeToString(c.type) + " in set " + std::to_string(c.set);
    std::set<RP> npcPositions;
    std::set<RP> woPositions;
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
      PlanFixture f({c.type}, PlannerSeed(seed));
      if (c.set == Castle) f.planner.mCastleRegions.insert(0);
      if (c.set == Volcano) f.planner.mVolcanoRegions.insert(0);
      if (c.set == Respite) f.planner.mRespiteRegions.insert(0);
      LogCapture log;
      Random replay = f.planner.mRandom;
      const bool half = replay.uniform() < 0.1;
      const int drawn = replay.uniformInt(2, 6);
      const int npcKeep = half ? 8 : drawn;
      f.planner.addMiscNPCs();
      replay = f.planner.mRandom;
      for (int group = 0; group < 4; ++group) replay.uniform();
      const int woKeep = replay.uniformInt(1, 4);
      f.planner.addMiscStations();

      const Region& region = f.region(0);
      for (const RegionNPC& npc : region.npcs) npcPositions.insert(npc.position);
      for (const RegionWO& wo : region.wos) {
        EXPECT_EQ(wo.attachment, 2);
        EXPECT_EQ(wo.positionIndex, 0);
        woPositions.insert(wo.position);
      }
      // Every entry kept lands, or is dropped with a warning of its own.
      const int npcWarnings = log.count("Couldn't find region for misc npc.");
      const int woWarnings = log.count("Couldn't find region for misc wo.");
      EXPECT_EQ(npcWarnings, c.npcPositions.empty() ? npcKeep : 0) << what << " seed " << seed;
      EXPECT_EQ(static_cast<int>(region.npcs.size()), c.npcPositions.empty() ? 0 : npcKeep) << what;
      EXPECT_EQ(woWarnings, c.woPositions.empty() ? woKeep : 0) << what << " seed " << seed;
      EXPECT_EQ(static_cast<int>(region.wos.size()), c.woPositions.empty() ? 0 : woKeep) << what;
    }
    EXPECT_EQ(npcPositions, c.npcPositions) << what;
    EXPECT_EQ(woPositions, c.woPositions) << what;
  }
}

// The stations of a material: its group in the station list (0 bone, 1 iron,
// 2 silver, 3 gold; -1 for those every game may get) and its object.
struct StationName {
  RecipeListType list;
  const char* wo;
  int group;
};
const StationName kStationNames[] = {
    {RL_LOOM, "wo/loom", -1},
    {RL_WORKBENCH, "wo/workbench", -1},
    {RL_CAULDRON, "wo/cauldron", -1},
    {RL_FROZEN_FORGE, "wo/forge_cold", -1},
    {RL_PRIMAL_TOOLBENCH, "wo/toolbench_primal", -1},
    {RL_MECHANICAL_TOOLBENCH, "wo/toolbench_mechanical", -1},
    {RL_MAGICAL_TOOLBENCH, "wo/toolbench_magical", -1},
    {RL_MINT, "wo/mint", -1},
    {RL_TOOLBOX_BONES, "wo/toolbox_bones", 0},
    {RL_TOOLBENCH_BONES, "wo/toolbench_bones", 0},
    {RL_IRON_FORGE, "wo/forge_iron_small", 1},
    {RL_ADVANCED_IRON_FORGE, "wo/forge_iron", 1},
    {RL_RUSTED_FORGE, "wo/forge_rusted", 1},
    {RL_SILVER_FORGE, "wo/forge_silver_small", 2},
    {RL_ADVANCED_SILVER_FORGE, "wo/forge_silver", 2},
    {RL_GOLD_FORGE, "wo/forge_gold_small", 3},
    {RL_ADVANCED_GOLD_FORGE, "wo/forge_gold", 3},
};

TEST(PlannerMisc, MaterialStationsComeWithThePlansMaterialsOrByChance) {
  struct Case {
    std::vector<int> tags;
    bool held[4];  // bone, iron, silver, gold
  };
  const Case cases[] = {
      {{0, 7, 6}, {false, false, true, true}},
      {{0, 2, 8, 5}, {true, true, false, false}},
      {{}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    bool withoutLuck[4] = {};  // placed although its draw was 0.33 or more
    bool withLuck[4] = {};
    std::set<RecipeListType> seen;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      PlanFixture f({RT::SubRuins}, PlannerSeed(seed));
      f.planner.mPlan.tags = c.tags;
      Random replay = f.planner.mRandom;
      double u[4];
      for (double& draw : u) draw = replay.uniform();
      f.planner.addMiscStations();
      for (const RegionWO& wo : f.region(0).wos) {
        const auto* name = std::find_if(std::begin(kStationNames), std::end(kStationNames),
                                        [&wo](const StationName& n) { return n.list == wo.recipeList; });
        ASSERT_NE(name, std::end(kStationNames)) << RecipeListTypeToString(wo.recipeList);
        EXPECT_EQ(wo.wo, GetResourceID(name->wo)) << name->wo;
        seen.insert(wo.recipeList);
        if (name->group < 0) continue;
        (u[name->group] < 0.33 ? withLuck : withoutLuck)[name->group] = true;
      }
    }
    for (int group = 0; group < 4; ++group) {
      EXPECT_EQ(withoutLuck[group], c.held[group]) << "group " << group << " of tags " << c.tags.size();
      EXPECT_TRUE(withLuck[group]) << "group " << group;
    }
    EXPECT_EQ(seen.size(), std::size(kStationNames)) << "every station comes up";
  }
}

// Region 0 is the one under test, joined to region 1 (where the game starts
// unless the case says otherwise).
class PlannerCheckpoints : public ResourceCoreTest {
 protected:
  void SetUp() override {
    ResourceCoreTest::SetUp();
    TestPackage p;
    p.add("wo", "wo/loom", R"({"type": "crafter", "recipe_list": "RL_LOOM"})");
    p.add("wo", "wo/chest_wooden", R"({"type": "chest"})");
    pass(p);
  }
};

TEST_F(PlannerCheckpoints, OptionalRegionsThatMatterGetTheirOwnCheckpoint) {
  enum Extra { Nothing, LockedDoor, LaterLockedDoor, RemovedLockedDoor, Seller, Mob, Creature, Crafter,
               HangingCrafter, Chest };
  struct Case {
    RT type;
    Extra extra;
    bool goal, nearGoal, respite, start;
    int mode;
  };
  const Case cases[] = {
      {RT::GenericCave, Nothing, false, false, false, false, 1},
      {RT::GenericCave, LockedDoor, false, false, false, false, 2},
      {RT::GenericCave, LaterLockedDoor, false, false, false, false, 1},
      {RT::GenericCave, RemovedLockedDoor, false, false, false, false, 1},
      {RT::GenericCave, Seller, false, false, false, false, 2},
      {RT::GenericCave, Mob, false, false, false, false, 1},
      {RT::GenericCave, Creature, false, false, false, false, 1},
      {RT::GenericCave, Crafter, false, false, false, false, 2},
      {RT::GenericCave, HangingCrafter, false, false, false, false, 1},
      {RT::GenericCave, Chest, false, false, false, false, 1},
      {RT::GenericCave, Nothing, false, true, false, false, 2},
      // A goal keeps the plain setting, unless it is a respite or the start.
      {RT::SubTomb, Seller, true, false, false, false, 1},
      {RT::SubTomb, LockedDoor, true, true, false, false, 1},
      {RT::SubTomb, Nothing, true, false, true, false, 2},
      {RT::SubTomb, Nothing, true, false, false, true, 2},
      {RT::ConnectorSurface, Nothing, false, false, true, false, 2},
      {RT::ConnectorTunnel, Nothing, false, false, false, true, 2},
      // The types that may have one, and their neighbours that never do.
      {RT::SubStonecove, Seller, false, false, false, false, 2},
      {RT::SubCastle, Seller, false, false, false, false, 2},
      {RT::SubPyreCathedral, Seller, false, false, false, false, 2},
      {RT::SubSurfaceCustom, Seller, false, false, false, false, 2},
      {RT::ConnectorHive, Seller, false, false, false, false, 2},
      {RT::SubRoom, Seller, false, true, true, true, 1},
      {RT::SubHive, Seller, false, true, true, true, 1},
      {RT::SubVeilDungeon, Seller, false, true, true, true, 1},
      {RT::Beach, Seller, false, true, true, true, 1},
      {RT::SubPyreArchive, Seller, false, true, true, true, 1},
      {RT::FreebuildEmpty, Seller, false, true, true, true, 1},
      {RT::Town, Seller, false, true, true, true, 1},
      {RT::GenericStart, Nothing, false, false, false, true, 1},
      {RT::SolomonsHouse, Seller, false, true, true, false, 1},
  };
  for (const Case& c : cases) {
    const std::string what = RegionTypeToString(c.type) + " with extra " + std::to_string(c.extra);
    PlanFixture f({c.type, RT::GenericCave});
    Situation& first = f.add(0, {DoorTo(1, 0, c.extra == LockedDoor)});
    if (c.extra == RemovedLockedDoor) {
      PlanFeature removed = DoorTo(1, 1, true);
      removed.removed = true;
      first.features.push_back(removed);
    }
    f.add(0, {DoorTo(1, 1, c.extra == LaterLockedDoor)});
    f.add(1, {DoorTo(0, 0), DoorTo(0, 1)});

    RegionNPC npc;
    npc.kind = c.extra == Creature ? 8 : 16;
    npc.mobType = c.extra == Mob ? 8 : 32;
    if (c.extra == Seller || c.extra == Mob || c.extra == Creature) f.region(0).npcs.push_back(npc);
    RegionWO wo;
    wo.wo = GetResourceID(c.extra == Chest ? "wo/chest_wooden" : "wo/loom");
    wo.attachment = c.extra == HangingCrafter ? 1 : 2;
    if (c.extra == Crafter || c.extra == HangingCrafter || c.extra == Chest) f.region(0).wos.push_back(wo);

    if (c.goal) f.planner.mGoalRegions.insert(0);
    if (c.nearGoal) f.planner.mGoalRegions.insert(1);
    if (c.respite) f.planner.mRespiteRegions.insert(0);
    f.planner.mStartRegionIndex = c.start ? 0 : 1;

    f.planner.assignCheckpoints();
    EXPECT_EQ(f.region(0).attributes.checkpointMode, c.mode) << what;
  }
}

}  // namespace
}  // namespace tq::test
