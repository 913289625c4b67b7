// Where creatures fit: the sub-chunk searches of the mob spawner and the box
// searches around a point, over small hand-built worlds.

#include "tq/system/mobs/spawnposition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "physics/support/physics_world.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// Sub-chunk (20, 20): cells 320..335 on both axes.
constexpr int kSub = 20;
constexpr int kLeft = 320;

class SpawnPositionTest : public test::PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.fg("plank");
    blocks.simple("crate", R"("collision": "COLLISION_TYPE_STACKABLE")");
    blocks.fg("crate");
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
    blocks.fg("ladder");
    blocks.simple("ramp", R"("geometry": "GEOMETRY_TYPE_SLOPED", "is_flippable_horizontally": true)");
    blocks.fg("ramp");
    blocks.simple("web", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.fg("web");
    installWorld();
    stone = blocks.id("stone");
    plank = blocks.id("plank");
    crate = blocks.id("crate");
    ladder = blocks.id("ladder");
    ramp = blocks.id("ramp");
    web = blocks.id("web");
  }

  void fill(int x0, int x1, int y0, int y1, std::uint16_t id) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) setCell(x, y, id);
    }
  }
  void putFluid(int x, int y, Fluid kind) {
    gCore->fluidManager->getChunk(0, 0).findCell(x - 256, y - 256)->set(static_cast<std::uint8_t>(kind), 4, false);
  }

  static MobInfo Info(MobSize size, Mobility mobility = Mobility::Walk) {
    MobInfo info;
    info.size = size;
    info.mobility = mobility;
    return info;
  }
  SpawnSpot spawn(MobType type, const MobInfo* info, std::uint32_t seed = 7) {
    Random random(seed);
    return FindSpawnPosition(*world, random, kSub, kSub, type, info);
  }

  std::uint16_t stone = 0, plank = 0, crate = 0, ladder = 0, ramp = 0, web = 0;
};

void ExpectNothing(const SpawnSpot& spot) {
  EXPECT_FALSE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(0.0, 0.0));
}

TEST_F(SpawnPositionTest, OnlyFullBlocksAndPlatformsCarryASubChunkSpawn) {
  struct Case {
    const char* name;
    std::uint16_t ground;
    bool found;
  };
  const Case cases[] = {{"stone", stone, true},   {"platform", plank, true},
                        {"stackable", crate, false}, {"ladder", ladder, false},
                        {"slope", ramp, false},     {"no-collision", web, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(kLeft, kLeft + 15, 324, 324, c.ground);
    const SpawnSpot spot = spawn(MobType::Human, nullptr);
    EXPECT_EQ(spot.found, c.found);
    if (c.found) {
      // Feet on top of the ground cell, in the middle of a column of the sub-chunk.
      EXPECT_EQ(spot.position.y, 325.0);
      EXPECT_GE(spot.position.x, kLeft + 0.5);
      EXPECT_LE(spot.position.x, kLeft + 15.5);
      EXPECT_EQ(spot.position.x - static_cast<int>(spot.position.x), 0.5);
    } else {
      ExpectNothing(spot);
    }
  }
  // Nothing at all in the sub-chunk.
  fill(kLeft, kLeft + 15, 324, 324, 0);
  ExpectNothing(spawn(MobType::Mob, nullptr));
}

TEST_F(SpawnPositionTest, ClearanceFollowsTheMobTypeAndSize) {
  // Three columns of ground (327..329) with two free rows above, under a
  // roof too thick to stand on within the sub-chunk.
  fill(327, 329, 324, 324, stone);
  fill(kLeft - 2, kLeft + 17, 327, 340, stone);
  const MobInfo tiny = Info(MobSize::Tiny), small = Info(MobSize::Small), medium = Info(MobSize::Medium),
                large = Info(MobSize::Large);
  struct Case {
    const char* name;
    MobType type;
    const MobInfo* info;
    bool found;
  };
  const Case cases[] = {{"tiny", MobType::Mob, &tiny, true},          {"small", MobType::Mob, &small, true},
                        {"no info", MobType::Mob, nullptr, true},     {"other type", static_cast<MobType>(4), nullptr, true},
                        {"medium", MobType::Mob, &medium, false},     {"large", MobType::Mob, &large, false},
                        {"villager", MobType::Human, nullptr, false}, {"humanoid", MobType::Humanoid, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(spawn(c.type, c.info).found, c.found);
  }
  // Raising the roof by one row lets the three-cell creatures in, on the middle column only.
  fill(kLeft - 2, kLeft + 17, 327, 327, 0);
  const SpawnSpot spot = spawn(MobType::Humanoid, nullptr);
  EXPECT_TRUE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(328.5, 325.0));
}

TEST_F(SpawnPositionTest, AMassiveMobNeedsFiveColumnsOfGroundAndFiveRowsAbove) {
  const MobInfo massive = Info(MobSize::Massive);
  fill(326, 329, 324, 324, stone);
  ExpectNothing(spawn(MobType::Mob, &massive));
  // Unsloped ground under all five columns.
  setCell(330, 324, ramp);
  ExpectNothing(spawn(MobType::Mob, &massive));
  setCell(330, 324, plank);
  SpawnSpot spot = spawn(MobType::Mob, &massive);
  EXPECT_TRUE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(328.5, 325.0));
  // A block in the fifth row above the outer column.
  setCell(330, 329, stone);
  ExpectNothing(spawn(MobType::Mob, &massive));
  // Passable blocks in the headroom are fine.
  setCell(330, 329, ladder);
  setCell(326, 325, crate);
  setCell(327, 327, web);
  EXPECT_TRUE(spawn(MobType::Mob, &massive).found);
}

TEST_F(SpawnPositionTest, ANarrowWalkerNeedsGroundUnderItsColumnOnlyButHeadroomBesideIt) {
  const MobInfo tiny = Info(MobSize::Tiny);
  // A lone pillar top: the sub-chunk search has no neighbour rule.
  setCell(328, 324, stone);
  SpawnSpot spot = spawn(MobType::Mob, &tiny);
  EXPECT_TRUE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(328.5, 325.0));
  // A slope beside its head: it carries nothing and blocks the pillar's headroom.
  setCell(329, 325, ramp);
  ExpectNothing(spawn(MobType::Mob, &tiny));
}

TEST_F(SpawnPositionTest, TheSubChunkScanStartsAtTwoRandomOffsetsAndDrawsNothingElse) {
  const MobInfo tiny = Info(MobSize::Tiny);
  // Three lone ledges; which one comes first depends on the offsets.
  const int ledges[3][2] = {{322, 323}, {322, 330}, {331, 327}};
  for (const auto& l : ledges) setCell(l[0], l[1], stone);
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    Random reference(seed);
    const int a = reference.uniformInt(0, 15);
    const int b = reference.uniformInt(0, 15);
    // The first column reached from offset a, then the first row from b.
    auto order = [](int v, int offset) { return (v - kLeft - offset + 16) % 16; };
    int best = -1;
    for (int i = 0; i < 3; ++i) {
      if (best < 0 || order(ledges[i][0], a) < order(ledges[best][0], a) ||
          (ledges[i][0] == ledges[best][0] && order(ledges[i][1], b) < order(ledges[best][1], b))) {
        best = i;
      }
    }
    Random random(seed);
    const SpawnSpot spot = FindSpawnPosition(*world, random, kSub, kSub, MobType::Mob, &tiny);
    EXPECT_TRUE(spot.found);
    EXPECT_EQ(spot.position, sf::Vector2<double>(ledges[best][0] + 0.5, ledges[best][1] + 1.0));
    EXPECT_EQ(random.uniform(), reference.uniform());
  }
}

TEST_F(SpawnPositionTest, TheGroundSearchKeepsToItsRectangle) {
  fill(kLeft, kLeft + 15, 324, 324, stone);
  Random random(3);
  // Columns 320..325 only.
  SpawnSpot spot = FindGroundSpawnCell(*world, random, kSub, kSub, 1, 1, sf::IntRect(kLeft, 400, 6, 200));
  EXPECT_TRUE(spot.found);
  EXPECT_LE(spot.position.x, kLeft + 5.5);
  // Rows above the ground only.
  ExpectNothing(FindGroundSpawnCell(*world, random, kSub, kSub, 1, 1, sf::IntRect(kLeft, 400, 16, 76)));
  // A sub-chunk outside the world's bounds.
  Random outside(3);
  ExpectNothing(FindSpawnPosition(*world, outside, 5, kSub, MobType::Humanoid, nullptr));
}

TEST_F(SpawnPositionTest, AFlyersCellMustBeEmptyWhileTheCellsAboveMayHoldBlocksWithoutCollision) {
  const MobInfo bat = Info(MobSize::Medium, Mobility::Fly);
  fill(kLeft, kLeft + 15, kLeft, kLeft + 15, stone);
  setCell(328, 326, 0);
  setCell(328, 327, web);
  setCell(328, 328, web);
  SpawnSpot spot = spawn(MobType::Mob, &bat);
  EXPECT_TRUE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(328.5, 326.5));
  // The cell itself holding a block without collision.
  setCell(328, 326, web);
  ExpectNothing(spawn(MobType::Mob, &bat));
  // A platform above.
  setCell(328, 326, 0);
  setCell(328, 328, plank);
  ExpectNothing(spawn(MobType::Mob, &bat));
  // A small flyer asks for its own cell alone; so does a height of 0.
  const MobInfo fly = Info(MobSize::Tiny, Mobility::Hover);
  EXPECT_TRUE(spawn(MobType::Mob, &fly).found);
  Random random(7);
  EXPECT_TRUE(FindOpenSpawnCell(*world, random, kSub, kSub, 0).found);
}

TEST_F(SpawnPositionTest, SwimmersAndDartersTakeOpenCellsWalkersGround) {
  // Open air with no ground anywhere: only the open search finds a place.
  struct Case {
    Mobility mobility;
    bool found;
  };
  const Case cases[] = {{Mobility::Fly, true},   {Mobility::Dart, true},  {Mobility::Hover, true},
                        {Mobility::Swim, true},  {Mobility::Walk, false}, {Mobility::Jump, false},
                        {Mobility::Slug, false}, {Mobility::Immobile, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mobility));
    const MobInfo info = Info(MobSize::Small, c.mobility);
    const SpawnSpot spot = spawn(MobType::Mob, &info);
    EXPECT_EQ(spot.found, c.found);
    if (c.found) {
      EXPECT_EQ(spot.position.y - static_cast<int>(spot.position.y), 0.5);
    }
  }
  // The mobility of a humanoid's record does not matter.
  const MobInfo flyer = Info(MobSize::Small, Mobility::Fly);
  ExpectNothing(spawn(MobType::Humanoid, &flyer));
}

TEST_F(SpawnPositionTest, AnOpenSearchOutsideTheWorldFindsNothingAfterItsTwoDraws) {
  Random random(11);
  Random reference(11);
  reference.uniformInt(0, 15);
  reference.uniformInt(0, 15);
  ExpectNothing(FindOpenSpawnCell(*world, random, 5, kSub, 1));
  EXPECT_EQ(random.uniform(), reference.uniform());
}

// ---- Searches around a point ----

TEST_F(SpawnPositionTest, CanStandAtTakesFullBlocksPlatformsAndSlopes) {
  const sf::IntRect rect = world->bounds;
  struct Case {
    const char* name;
    std::uint16_t ground;
    bool stands;
  };
  const Case cases[] = {{"stone", stone, true},     {"platform", plank, true},
                        {"slope", ramp, true},      {"stackable", crate, false},
                        {"ladder", ladder, false}, {"no-collision", web, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCell(330, 330, c.ground);
    EXPECT_EQ(CanStandAt(rect, 3, 330, 330), c.stands);
  }
  setCell(330, 330, 0);
  EXPECT_FALSE(CanStandAt(rect, 3, 330, 330));
}

TEST_F(SpawnPositionTest, CanStandAtRejectsSolidCellsSwampAndLavaAboveAndTheRectanglesEdge) {
  const sf::IntRect rect = world->bounds;
  setCell(330, 330, stone);
  setCell(330, 332, plank);
  EXPECT_TRUE(CanStandAt(rect, 3, 330, 330));
  setCell(330, 333, stone);
  EXPECT_FALSE(CanStandAt(rect, 3, 330, 330));
  EXPECT_TRUE(CanStandAt(rect, 2, 330, 330));
  // Water in the headroom is fine, swamp water and lava are not.
  putFluid(330, 331, Fluid::Water);
  EXPECT_TRUE(CanStandAt(rect, 2, 330, 330));
  putFluid(330, 331, Fluid::Swamp);
  EXPECT_FALSE(CanStandAt(rect, 2, 330, 330));
  putFluid(330, 331, Fluid::Lava);
  EXPECT_FALSE(CanStandAt(rect, 2, 330, 330));
  putFluid(330, 331, Fluid::Mud);
  EXPECT_TRUE(CanStandAt(rect, 2, 330, 330));
  // The headroom must lie inside the rectangle too.
  EXPECT_TRUE(CanStandAt(sf::IntRect(330, 332, 1, 3), 2, 330, 330));
  EXPECT_FALSE(CanStandAt(sf::IntRect(330, 331, 1, 2), 2, 330, 330));
  EXPECT_FALSE(CanStandAt(sf::IntRect(331, 332, 1, 3), 2, 330, 330));
}

TEST_F(SpawnPositionTest, WideHeadroomSpansFiveColumns) {
  const sf::IntRect rect = world->bounds;
  setCell(332, 333, plank);
  setCell(328, 331, ladder);
  setCell(333, 331, stone);
  EXPECT_TRUE(HasWideHeadroom(rect, 3, 330, 330));
  setCell(332, 333, stone);
  EXPECT_FALSE(HasWideHeadroom(rect, 3, 330, 330));
  EXPECT_TRUE(HasWideHeadroom(rect, 2, 330, 330));
  EXPECT_FALSE(HasWideHeadroom(sf::IntRect(329, 340, 4, 20), 2, 330, 330));
}

TEST_F(SpawnPositionTest, ABoxSpotNeedsAStandingNeighbourAndIsTheCellsLeftEdge) {
  const sf::IntRect rect = world->bounds;
  setCell(330, 320, stone);
  Random random(5);
  ExpectNothing(FindStandingSpotInBox(random, 2, 9, 9, false, {330.0, 320.0}, rect));
  setCell(331, 320, stone);
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    Random r(seed);
    const SpawnSpot spot = FindStandingSpotInBox(r, 2, 9, 9, false, {330.7, 320.2}, rect);
    EXPECT_TRUE(spot.found);
    EXPECT_TRUE(spot.position == sf::Vector2<double>(330.0, 321.0) || spot.position == sf::Vector2<double>(331.0, 321.0))
        << spot.position.x << "," << spot.position.y;
  }
  // The box ends W/2 cells either side of the centre's cell.
  ExpectNothing(FindStandingSpotInBox(random, 2, 3, 3, false, {333.0, 320.0}, rect));
  EXPECT_TRUE(FindStandingSpotInBox(random, 2, 4, 4, false, {333.0, 320.0}, rect).found);
}

TEST_F(SpawnPositionTest, TheNearSearchPrefersWideHeadroomTheQuickOneDoesNot) {
  const sf::IntRect rect = world->bounds;
  fill(300, 360, 320, 320, stone);
  // A wall standing on the floor just right of the centre.
  fill(331, 331, 321, 324, stone);
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Random near(seed);
    const SpawnSpot wide = FindStandingSpotNear(near, {330, 320}, rect, 3, 2);
    EXPECT_TRUE(wide.found);
    EXPECT_EQ(wide.position, sf::Vector2<double>(328.0, 321.0));
    Random quick(seed);
    const SpawnSpot narrow = FindStandingSpotQuick(quick, {330, 320}, rect, 3, 2);
    EXPECT_TRUE(narrow.found);
    EXPECT_TRUE(narrow.position.x == 329.0 || narrow.position.x == 330.0) << narrow.position.x;
    EXPECT_EQ(narrow.position.y, 321.0);
  }
}

TEST_F(SpawnPositionTest, TheStandingSearchesGrowTheirBoxesOnlySoFar) {
  const sf::IntRect rect = world->bounds;
  // Floor 12 cells right of the centre: the quick search's last box reaches 5.
  fill(342, 343, 320, 320, stone);
  Random random(2);
  ExpectNothing(FindStandingSpotQuick(random, {330, 320}, rect, 2, 2));
  EXPECT_TRUE(FindStandingSpotNear(random, {330, 320}, rect, 2, 2).found);
  // The near search's last box reaches 50.
  fill(342, 343, 320, 320, 0);
  fill(381, 382, 320, 320, stone);
  ExpectNothing(FindStandingSpotNear(random, {330, 320}, rect, 2, 2));
  EXPECT_TRUE(FindStandingSpotNear(random, {330, 320}, rect, 2, 4).found);
}

TEST_F(SpawnPositionTest, TheOpenSearchFindsPassableColumnsInsideTheRectangle) {
  // A closed cave: solid rock with one shaft of three open cells.
  const sf::IntRect rect(300, 360, 61, 61);
  fill(300, 360, 300, 360, stone);
  fill(330, 330, 330, 332, 0);
  Random random(9);
  // A height of n needs n + 1 passable cells up from the spot's cell.
  ExpectNothing(FindOpenSpotNear(random, {330, 331}, rect, 3, 2));
  SpawnSpot spot = FindOpenSpotNear(random, {330, 331}, rect, 2, 2);
  EXPECT_TRUE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(330.0, 331.0));
  // Platforms, ladders and blocks without collision are passable too.
  setCell(330, 333, plank);
  setCell(330, 334, ladder);
  setCell(330, 335, web);
  spot = FindOpenSpotNear(random, {330, 331}, rect, 5, 3);
  EXPECT_TRUE(spot.found);
  EXPECT_EQ(spot.position, sf::Vector2<double>(330.0, 331.0));
  // The spot's row and the one above it must lie in the rectangle.
  ExpectNothing(FindOpenSpotNear(random, {330, 331}, sf::IntRect(300, 330, 61, 31), 0, 2));
  EXPECT_TRUE(FindOpenSpotNear(random, {330, 331}, sf::IntRect(300, 331, 61, 32), 0, 2).found);
}

TEST_F(SpawnPositionTest, AnOddOpenBoxLiesHalfACellBelowTheCentre) {
  const sf::IntRect rect(300, 360, 61, 61);
  fill(300, 360, 300, 360, stone);
  // Two pockets of two cells: the one at 330 lies in the first box of size 3
  // (rows 330..332), the one at 334 only in later boxes.
  fill(330, 330, 330, 331, 0);
  fill(330, 330, 334, 335, 0);
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    Random random(seed);
    EXPECT_EQ(FindOpenSpotNear(random, {330, 332}, rect, 1, 3).position, sf::Vector2<double>(330.0, 331.0)) << seed;
  }
}

}  // namespace
}  // namespace tq
