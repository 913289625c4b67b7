// The town's frame: its stored plan against a layout built here with the
// older record versions, other formats and damage; the positions it answers
// and the draws they take; the coven's spawns; its mob set.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "generator/town/town_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/system/mobs/spawnsets.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;
using Town = test::TownTest;

// ---- The stored plan ----

void BuildTownLayout(TownGenerator& g) {
  g.mPlanCells.resize(2, 2, TownGenerator::PlanCell());
  g.mPlanCells.at(1, 0).house = true;
  g.mPlanCells.at(0, 1).house = true;
  g.mPlan = TownGenerator::Plan{32, 2, {40, 12}};
}

TEST_F(Town, PlanFileIsWrittenByteForByte) {
  TownGenerator& g = make(TownRegion());
  BuildTownLayout(g);
  Bytes expected;
  expected.marker().i32(1);
  // Cells x outer, y inner: (0, 0), (0, 1), (1, 0), (1, 1).
  expected.u32(1).u32(2).u32(2);
  expected.u32(1).u8(0).u32(1).u8(1).u32(1).u8(1).u32(1).u8(0);
  expected.u32(3).u32(16).i32(32).i32(2).i32(40).i32(12);
  EXPECT_EQ(SavedPlan(g), expected.str());

  // The next make replaces the front's generator: what is compared is copied first.
  const auto plan = g.mPlan;
  const auto planCells = g.mPlanCells;
  LogCapture log;
  TownGenerator& other = make(TownRegion());
  LoadPlan(other, expected.str());
  EXPECT_EQ(other.mPlan, plan);
  EXPECT_EQ(other.mPlanCells, planCells);
  EXPECT_EQ(other.getPosition(RegionPosition::TunnelCenter, 0, 0, 0), sf::Vector2i(40, 12));
  EXPECT_EQ(SavedPlan(other), expected.str());
  EXPECT_EQ(log.count("!WARN"), 0);
}

// A plan file written by hand with the format and the plan record's version.
std::string TownPlanOfVersion(std::int32_t format, std::uint32_t planVersion) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(format);
  Array2D<TownGenerator::PlanCell> cells(3, 1, TownGenerator::PlanCell());
  cells.at(2, 0).house = true;
  archive.serialiseVersion(1);
  archive.serialise(cells);
  TownGenerator::Plan plan{32, 2, {50, 9}};
  archive.serialiseVersion(planVersion);
  archive.serialiseStruct(plan);
  return out.str();
}

TEST_F(Town, OlderRecordsOtherFormatsAndDamage) {
  const TownGenerator::Plan untouched{7, 2, {1, 2}};
  struct Case {
    const char* what;
    std::string bytes;
    TownGenerator::Plan expected;
    int cellsWidth;
  };
  std::string farAway = TownPlanOfVersion(1, 3);
  const std::int32_t huge = 1 << 30;
  farAway.replace(farAway.size() - 8, 4, reinterpret_cast<const char*>(&huge), 4);
  const Case cases[] = {
      {"version 3", TownPlanOfVersion(1, 3), {32, 2, {50, 9}}, 3},
      {"version 2 has no tunnel entrance", TownPlanOfVersion(1, 2), {32, 2, {0, 0}}, 3},
      {"version 1 has the ground row only", TownPlanOfVersion(1, 1), {32, 1, {0, 0}}, 3},
      {"another format is not read", TownPlanOfVersion(2, 3), untouched, 32},
      {"an entrance far outside the world", farAway, TownGenerator::Plan{}, 0},
      {"cut short", TownPlanOfVersion(1, 3).substr(0, 30), TownGenerator::Plan{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    TownGenerator& g = make(TownRegion());
    g.mPlan = untouched;
    LoadPlan(g, c.bytes);
    EXPECT_EQ(g.mPlan, c.expected);
    EXPECT_EQ(g.mPlanCells.width(), c.cellsWidth);
    if (c.cellsWidth == 3) {
      EXPECT_TRUE(g.mPlanCells.at(2, 0).house);
    }
  }
}

TEST_F(Town, ThePlanPictureMarksTheHouseCells) {
  TownGenerator& g = make(TownRegion());
  BuildTownLayout(g);
  LogCapture log;
  g.printWorld();
  // Top row first: a house cell, then a free one; then the bottom row.
  std::vector<std::string> rows;
  for (const std::string& line : log.raw()) {
    if (line.find("\x1dt") != std::string::npos) rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("\x1dt\x0f."), std::string::npos);
  EXPECT_NE(rows[1].find("\x0f.\x1dt"), std::string::npos);
}

// ---- Positions ----

TEST_F(Town, PositionsAnswerFromThePlanAndTheColumnsWithTheirDraws) {
  TownGenerator& g = make(TownRegion());
  LayGround(g);
  g.mPlan.tunnelEntrance = {60, 14};
  // A column of a ladder over an empty one: neither stops the scan.
  for (int y = 0; y < 256; ++y) g.mBlocks.at(248, y) = BlockData();
  g.mBlocks.at(248, 100).foreground = FgBlock("LADDER");
  // A house wall high over the left sign's column.
  g.mBlocks.at(8, 70).foreground = FgBlock("STONE_BRICK");

  struct Case {
    RegionPosition position;
    sf::Vector2i expected;
    int warnings;
  };
  const Case cases[] = {
      {RegionPosition::SignLeft, {8, 71}, 0},      {RegionPosition::TownSignLeft, {8, 71}, 0},
      {RegionPosition::SignRight, {248, 32}, 0},   {RegionPosition::TownSignRight, {248, 32}, 0},
      {RegionPosition::SignCenter, {108, 32}, 1},  {RegionPosition::TownCenter, {118, 32}, 0},
      {RegionPosition::TunnelCenter, {60, 14}, 0}, {RegionPosition::TownDoorUnderground, {60, 14}, 0},
      {RegionPosition::House, {0, 0}, 0},          {RegionPosition::Center, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RegionPositionToString(c.position));
    LogCapture log;
    const std::uint32_t state = random().state;
    EXPECT_EQ(g.getPosition(c.position, 3, 4, 1), c.expected);
    EXPECT_EQ(random().state, state);
    EXPECT_EQ(log.count("SIGN_CENTER unsupported in town!"), c.warnings);
  }

  // One draw, x from 0 to the width inclusive.
  for (int i = 0; i < 100; ++i) {
    Random reference = random();
    const int x = reference.uniformInt(0, 256);
    ASSERT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), sf::Vector2i(x, 32));
    ASSERT_EQ(random().state, reference.state);
  }
}

// ---- Spawns ----

TEST_F(Town, TheCovenAsksForTwoBugsAndFourButterfliesOfOneColour) {
  TownGenerator& g = make(TownRegion());
  SerialisedFeature coven;
  coven.kind = 1;
  coven.templateId = GetResourceID("template/town/house_coven");
  const char* const bugs[] = {"mob/bug_1", "mob/bug_2", "mob/bug_3", "mob/bug_4"};
  const char* const butterflies[] = {"mob/butterfly_pink", "mob/butterfly_green", "mob/butterfly_purple",
                                     "mob/butterfly_yellow"};
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Random reference = random();
    const int bug0 = reference.uniformInt(0, 3);
    const int bug1 = reference.uniformInt(0, 3);
    std::srand(seed);
    const int colour = std::rand() % 4;
    std::srand(seed);
    const MobSpawnRequestList requests = g.getFeatureSpawnRequests(coven, sf::IntRect(0, 16, 16, 16));
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(random().state, reference.state);
    EXPECT_EQ(requests[0].mob, GetResourceID(bugs[bug0]));
    EXPECT_EQ(requests[1].mob, GetResourceID(bugs[bug1]));
    for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(requests[i].mob, GetResourceID(butterflies[colour]));
    for (const MobSpawnRequest& r : requests) {
      EXPECT_EQ(r.type, MobSpawnRequest().type);
      EXPECT_TRUE(r.freeUnlessFirst);
      EXPECT_FALSE(r.untracked);
      EXPECT_FALSE(r.spriteFlag);
    }
  }

  // Any other house, and a failed coven, ask for nothing and draw nothing.
  SerialisedFeature plain = coven;
  plain.templateId = GetResourceID("template/town/house_plain_01");
  SerialisedFeature failed = coven;
  failed.kind = 0;
  const std::uint32_t state = random().state;
  EXPECT_TRUE(g.getFeatureSpawnRequests(plain, sf::IntRect()).empty());
  EXPECT_TRUE(g.getFeatureSpawnRequests(failed, sf::IntRect()).empty());
  EXPECT_EQ(random().state, state);
}

TEST_F(Town, MobsComeFromTheCommonSet) {
  Region r = TownRegion();
  r.attributes.commonMobSet = MS_CAVE_SPIDERS;
  r.attributes.primaryMobSet = 2;
  TownGenerator& g = make(std::move(r));
  std::vector<int> asked;
  SetSpawnMobSetForTests([&asked](Random&, int, MobSpawnSet set) {
    asked.push_back(static_cast<int>(set));
    return MobSpawnRequestList{MobSpawnRequest()};
  });
  EXPECT_EQ(g.getMobSpawnRequests(1, 1, 2, 3).size(), 1u);
  EXPECT_EQ(asked, std::vector<int>({MS_CAVE_SPIDERS}));
}

}  // namespace
}  // namespace tq
