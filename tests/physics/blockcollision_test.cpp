// Block collision on small hand-built worlds: merged and per-cell Chunk4
// groups, ledges, ladders, stackables, sloped platforms, the boundary walls,
// rebuilds after block edits, and a body coming to rest on the terrain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "physics/support/physics_world.h"
#include "renderer/support/fatal.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// A fixture's extent in world coordinates, from its polygon's corners.
struct Box {
  FixtureKind kind;
  bool sensor;
  float left, bottom, right, top;
};

Box BoxOf(b2Fixture* fixture) {
  const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
  Box box{FixtureKindOf(fixture), fixture->IsSensor(), 1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < polygon->m_count; ++i) {
    const b2Vec2 p = fixture->GetBody()->GetWorldPoint(polygon->m_vertices[i]);
    box.left = std::min(box.left, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.right = std::max(box.right, p.x);
    box.top = std::max(box.top, p.y);
  }
  return box;
}

std::vector<Box> BoxesOf(b2Body* body) {
  std::vector<Box> boxes;
  if (body == nullptr) return boxes;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) boxes.push_back(BoxOf(f));
  return boxes;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// How many boxes of the kind have exactly this extent.
int Count(const std::vector<Box>& boxes, FixtureKind kind, float left, float bottom, float right, float top) {
  return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const Box& b) {
    return b.kind == kind && Near(b.left, left) && Near(b.bottom, bottom) && Near(b.right, right) && Near(b.top, top);
  }));
}

int CountKind(const std::vector<Box>& boxes, FixtureKind kind) {
  return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.kind == kind; }));
}

class BlockCollisionTest : public test::PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    // Ids follow the list order from 1; the fillers put the cobweb at 38 and
    // a block kept out of merged groups at 105.
    for (int id = 1; id <= 105; ++id) {
      const std::string key = "b" + std::to_string(id);
      std::string extra;
      switch (id) {
        case 2: extra = R"("collision": "COLLISION_TYPE_PLATFORM")"; break;
        case 3: extra = R"("collision": "COLLISION_TYPE_STACKABLE")"; break;
        case 4: extra = R"("collision": "COLLISION_TYPE_LADDER")"; break;
        case 5:
          extra = R"("collision": "COLLISION_TYPE_PLATFORM", "geometry": "GEOMETRY_TYPE_SLOPED",
                     "is_flippable_horizontally": true, "is_flippable_vertically": true)";
          break;
        case 6: extra = R"("collision": "COLLISION_TYPE_NONE", "is_cover": true)"; break;
        case 7: extra = R"("collision": "COLLISION_TYPE_NONE")"; break;
        case 8:
          extra = R"("geometry": "GEOMETRY_TYPE_SLOPED", "is_flippable_horizontally": true,
                     "is_flippable_vertically": true)";
          break;
        case 38: extra = R"("collision": "COLLISION_TYPE_NONE")"; break;
        default: break;
      }
      blocks.simple(key, extra);
      blocks.fg(key);
    }
    installWorld();
    ASSERT_EQ(blocks.id("b38"), kCobweb);
    ASSERT_EQ(blocks.id("b105"), kKeptOut);
    // Until the region reset makes them, the test gives the system its worlds.
    if (physics().mBodyWorld == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    physics().mWorld = world.get();
    world->bounds = sf::IntRect(256, 511, 256, 256);
  }

  void set(int x, int y, std::uint16_t id, bool flipH = false, bool flipV = false) {
    Block block(id);
    block.flipH = flipH;
    block.flipV = flipV;
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
  }
  void fill(int x0, int y0, int x1, int y1, std::uint16_t id) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) set(x, y, id);
    }
  }

  // The Chunk4 body holding world cell (x, y), null for none.
  b2Body* group(int x, int y) {
    const auto& table = physics().mPhysicsChunks[x / 256][y / 256];
    if (table == nullptr) return nullptr;
    return table->slots[((y % 256) / 4) * PhysicsSystem::kGroupsPerChunk + (x % 256) / 4];
  }
  std::vector<Box> boxes(int x, int y) { return BoxesOf(group(x, y)); }

  // What the block edit handlers do after SetBlock and ClearBlock.
  void edited(int x, int y) {
    physics().rebuildChunk4Groups(x, y);
    if (y % 4 == 0) physics().rebuildChunk4Groups(x, y - 1);
  }

  static constexpr std::uint16_t kStone = 1, kPlatform = 2, kStackable = 3, kLadder = 4, kSlopedPlatform = 5,
                                 kCover = 6, kGrass = 7, kSlope = 8, kCobweb = 38, kKeptOut = 105;
};

TEST_F(BlockCollisionTest, SolidGroupsMergeAndOthersGetOneFixturePerCell) {
  // Two rows of groups so that the lower row has stone above it (no ledges).
  fill(256, 256, 271, 263, kStone);
  set(265, 257, kKeptOut);
  physics().buildStaticWorld();

  b2Body* merged = group(256, 256);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetType(), b2_staticBody);
  EXPECT_EQ(BodyEntity(merged), InvalidID);
  EXPECT_FLOAT_EQ(merged->GetPosition().x, 258.0f);
  EXPECT_FLOAT_EQ(merged->GetPosition().y, 258.0f);
  const std::vector<Box> mergedBoxes = BoxesOf(merged);
  ASSERT_EQ(mergedBoxes.size(), 1u);
  EXPECT_EQ(Count(mergedBoxes, FixtureKind::BlockFull, 256, 256, 260, 260), 1);
  EXPECT_FALSE(mergedBoxes[0].sensor);
  EXPECT_EQ(merged->GetFixtureList()->GetFilterData().categoryBits, 0x4004);
  EXPECT_EQ(merged->GetFixtureList()->GetFriction(), 1.0f);

  // A kept-out id spoils the merge: sixteen cell boxes, the body at the
  // group's lower-left world corner.
  b2Body* cells = group(264, 256);
  ASSERT_NE(cells, nullptr);
  EXPECT_FLOAT_EQ(cells->GetPosition().x, 264.0f);
  EXPECT_FLOAT_EQ(cells->GetPosition().y, 256.0f);
  const std::vector<Box> cellBoxes = BoxesOf(cells);
  EXPECT_EQ(cellBoxes.size(), 16u);
  EXPECT_EQ(CountKind(cellBoxes, FixtureKind::BlockFull), 16);
  EXPECT_EQ(Count(cellBoxes, FixtureKind::BlockFull, 265, 257, 266, 258), 1);
  EXPECT_EQ(Count(cellBoxes, FixtureKind::BlockFull, 267, 259, 268, 260), 1);

  EXPECT_EQ(group(280, 256), nullptr) << "an all-air group has no body";
  // Border chunks get no table at all.
  EXPECT_EQ(physics().mPhysicsChunks[0][1], nullptr);
  EXPECT_NE(physics().mPhysicsChunks[1][1], nullptr);
}

TEST_F(BlockCollisionTest, ExposedSolidCellsGetLedgesWithTwoEmptyCellsBeside) {
  // Per-cell: a lone stone gets both ledges, 0.6 x 0.4, poking 0.45 out of
  // its top corners; one empty cell beside is not enough.
  set(300, 300, kStone);
  set(310, 300, kStone);
  set(308, 300, kStone);  // one air cell (309) left of 310
  // Cover above still counts as open for a per-cell group.
  set(320, 300, kStone);
  set(320, 301, kCover);
  // Merged: only its top corner cells are exposed on their outer side; a cover
  // block above a merged group closes it.
  fill(332, 300, 335, 303, kStone);
  fill(340, 300, 343, 303, kStone);
  fill(340, 304, 343, 304, kCover);
  physics().buildStaticWorld();

  const std::vector<Box> lone = boxes(300, 300);
  EXPECT_EQ(Count(lone, FixtureKind::BlockPlatform, 299.55f, 300.6f, 300.15f, 301.0f), 1);
  EXPECT_EQ(Count(lone, FixtureKind::BlockPlatform, 300.85f, 300.6f, 301.45f, 301.0f), 1);
  EXPECT_EQ(CountKind(lone, FixtureKind::BlockPlatform), 2);
  for (b2Fixture* f = group(300, 300)->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (FixtureKindOf(f) != FixtureKind::BlockPlatform) continue;
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x4000);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FALSE(f->IsSensor());
  }

  const std::vector<Box> narrow = boxes(310, 300);
  EXPECT_EQ(Count(narrow, FixtureKind::BlockPlatform, 309.55f, 300.6f, 310.15f, 301.0f), 0);
  EXPECT_EQ(Count(narrow, FixtureKind::BlockPlatform, 310.85f, 300.6f, 311.45f, 301.0f), 1);

  EXPECT_EQ(CountKind(boxes(320, 300), FixtureKind::BlockPlatform), 2);

  const std::vector<Box> merged = boxes(332, 300);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(Count(merged, FixtureKind::BlockPlatform, 331.55f, 303.6f, 332.15f, 304.0f), 1);
  EXPECT_EQ(Count(merged, FixtureKind::BlockPlatform, 335.85f, 303.6f, 336.45f, 304.0f), 1);
  EXPECT_EQ(boxes(340, 300).size(), 1u);
}

TEST_F(BlockCollisionTest, LaddersAndStacksCarryOnePlatformOnTheirTopCell) {
  // Columns crossing a group boundary (row 304), so two bodies share each.
  fill(300, 302, 300, 306, kLadder);
  fill(310, 302, 310, 306, kStackable);
  set(320, 511, kStackable);  // the chunk's top row
  physics().buildStaticWorld();

  for (int x : {300, 310}) {
    std::vector<Box> all = boxes(x, 302);
    const std::vector<Box> upper = boxes(x, 306);
    all.insert(all.end(), upper.begin(), upper.end());
    int wide = 0;
    for (const Box& b : all) {
      if (b.kind == FixtureKind::BlockPlatform && Near(b.right - b.left, 1.2f)) ++wide;
    }
    EXPECT_EQ(wide, 1) << "column at " << x;
    EXPECT_EQ(Count(all, FixtureKind::BlockPlatform, x - 0.1f, 306.6f, x + 1.1f, 307.0f), 1) << "column at " << x;
    EXPECT_EQ(CountKind(all, FixtureKind::Ladder), x == 300 ? 5 : 0);
  }
  for (const Box& b : boxes(300, 302)) {
    EXPECT_TRUE(b.kind != FixtureKind::Ladder || b.sensor);
  }
  EXPECT_EQ(Count(boxes(320, 511), FixtureKind::BlockPlatform, 319.9f, 511.6f, 321.1f, 512.0f), 1);
}

TEST_F(BlockCollisionTest, SlopedPlatformsAreStairsInTheAirAndNothingOnRock) {
  struct Case {
    const char* name;
    bool flipH;
    bool flipV;
    bool onStone;
    std::vector<std::pair<float, float>> centres;  // offsets from the cell's corner
  };
  const Case cases[] = {
      {"rising right", false, false, false, {{0.4f, 0.01f}, {0.7f, 0.57f}}},
      {"rising left", true, false, false, {{0.4f, 0.57f}, {0.7f, 0.01f}}},
      {"resting on stone", false, false, true, {}},
      {"upside down: flat", false, true, true, {}},
  };
  int x = 300;
  for (const Case& c : cases) {
    set(x, 301, kSlopedPlatform, c.flipH, c.flipV);
    if (c.onStone) set(x, 300, kStone);
    x += 8;
  }
  physics().buildStaticWorld();

  x = 300;
  for (const Case& c : cases) {
    const std::vector<Box> all = boxes(x, 301);
    std::vector<Box> platforms;
    for (const Box& b : all) {
      if (b.kind == FixtureKind::BlockPlatform) platforms.push_back(b);
    }
    if (c.flipV) {
      EXPECT_EQ(Count(platforms, FixtureKind::BlockPlatform, x - 0.1f, 301.6f, x + 1.1f, 302.0f), 1) << c.name;
    } else {
      EXPECT_EQ(platforms.size(), c.centres.size()) << c.name;
      for (const auto& [cx, cy] : c.centres) {
        EXPECT_EQ(Count(platforms, FixtureKind::BlockPlatform, x + cx - 0.36f, 301 + cy - 0.28f, x + cx + 0.36f,
                        301 + cy + 0.28f),
                  1)
            << c.name;
      }
    }
    x += 8;
  }
}

TEST_F(BlockCollisionTest, SlopesSensorsAndAirCellsByRule) {
  enum Corner { LowLeft, LowRight, HighLeft, HighRight, NoCorner };
  struct Case {
    const char* name;
    std::uint16_t id;
    bool flipH;
    bool flipV;
    FixtureKind kind;
    bool sensor;
    float half;     // half-size of a centred box, 0 for a triangle
    Corner missing;  // the cell corner a triangle leaves out
  };
  const Case cases[] = {
      {"slope", kSlope, false, false, FixtureKind::BlockRightSlope, false, 0.0f, HighLeft},
      {"mirrored slope", kSlope, true, false, FixtureKind::BlockLeftSlope, false, 0.0f, HighRight},
      {"ceiling slope", kSlope, false, true, FixtureKind::BlockFull, false, 0.0f, LowLeft},
      {"mirrored ceiling slope", kSlope, true, true, FixtureKind::BlockFull, false, 0.0f, LowRight},
      {"cobweb", kCobweb, false, false, FixtureKind::Cobweb, true, 0.25f, NoCorner},
      {"grass", kGrass, false, false, FixtureKind::UncollidableButMineable, true, 0.4f, NoCorner},
  };
  int x = 300;
  for (const Case& c : cases) {
    set(x, 300, c.id, c.flipH, c.flipV);
    x += 8;
  }
  physics().buildStaticWorld();

  x = 300;
  for (const Case& c : cases) {
    b2Body* body = group(x, 300);
    ASSERT_NE(body, nullptr) << c.name;
    b2Fixture* shape = nullptr;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (FixtureKindOf(f) == c.kind) shape = f;
    }
    ASSERT_NE(shape, nullptr) << c.name;
    EXPECT_EQ(shape->IsSensor(), c.sensor) << c.name;
    const Box box = BoxOf(shape);
    if (c.half > 0.0f) {
      EXPECT_EQ(Count({box}, c.kind, x + 0.5f - c.half, 300.5f - c.half, x + 0.5f + c.half, 300.5f + c.half), 1)
          << c.name;
    } else {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape->GetShape());
      ASSERT_EQ(polygon->m_count, 3) << c.name;
      const b2Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      for (int corner = 0; corner < 4; ++corner) {
        bool present = false;
        for (int v = 0; v < 3; ++v) {
          const b2Vec2 p = body->GetWorldPoint(polygon->m_vertices[v]);
          present = present || (Near(p.x, x + corners[corner].x) && Near(p.y, 300 + corners[corner].y));
        }
        EXPECT_EQ(present, corner != c.missing) << c.name << ", corner " << corner;
      }
    }
    x += 8;
  }
  EXPECT_EQ(group(300 + 8 * 6, 300), nullptr);
}

TEST_F(BlockCollisionTest, BoundaryWallsFollowTheInnerBounds) {
  world->bounds = sf::IntRect(260, 500, 200, 180);  // rows 321..500
  physics().buildStaticWorld();

  std::vector<Box> walls;
  for (b2Body* b = physics().mBodyWorld->GetBodyList(); b != nullptr; b = b->GetNext()) {
    if (b->GetUserData().pointer == 0 && b->GetPosition() == b2Vec2(0.0f, 0.0f)) walls = BoxesOf(b);
  }
  ASSERT_EQ(walls.size(), 4u);
  EXPECT_EQ(Count(walls, FixtureKind::BlockFull, 250, 310, 260, 510), 1);  // left
  EXPECT_EQ(Count(walls, FixtureKind::BlockFull, 460, 310, 470, 510), 1);  // right
  EXPECT_EQ(Count(walls, FixtureKind::BlockFull, 250, 500, 470, 510), 1);  // top
  EXPECT_EQ(Count(walls, FixtureKind::BlockFull, 250, 310, 470, 320), 1);  // bottom
}

TEST_F(BlockCollisionTest, BlockEditsRebuildTheGroupsAround) {
  fill(300, 300, 303, 303, kStone);  // merged
  set(410, 420, kStone);             // lone, ledges both sides
  set(400, 399, kStone);             // covered by the cell above
  set(400, 400, kStone);
  Entity& climber = makeEntity("climber");
  Physics climbing;
  climbing.climbing = true;
  climber.add(climbing);
  Entity& walker = makeEntity("walker");
  walker.add(Physics{});
  physics().buildStaticWorld();
  ASSERT_EQ(CountKind(boxes(300, 300), FixtureKind::BlockFull), 1);
  EXPECT_EQ(CountKind(boxes(400, 399), FixtureKind::BlockPlatform), 0);

  // SetBlock of a kept-out id splits the merged group.
  set(301, 301, kKeptOut);
  edited(301, 301);
  EXPECT_EQ(CountKind(boxes(300, 300), FixtureKind::BlockFull), 16);
  EXPECT_TRUE(climber.get<Physics>().groundRecheck);
  EXPECT_FLOAT_EQ(climber.get<Physics>().groundRecheckTime, 0.1f);
  EXPECT_FALSE(walker.get<Physics>().groundRecheck);

  // A neighbour four cells away: the lone stone's group loses its right ledge.
  set(412, 420, kStone);
  edited(412, 420);
  EXPECT_EQ(CountKind(boxes(410, 420), FixtureKind::BlockPlatform), 1);

  // ClearBlock on a row that is a multiple of 4: the row below is rebuilt
  // too and its cell gains the ledges the cleared cell had covered.
  set(400, 400, 0);
  edited(400, 400);
  EXPECT_EQ(group(400, 400), nullptr);
  EXPECT_EQ(CountKind(boxes(400, 399), FixtureKind::BlockPlatform), 2);

  // Clearing the whole group leaves its slot empty.
  fill(300, 300, 303, 303, 0);
  edited(300, 300);
  EXPECT_EQ(group(300, 300), nullptr);
}

TEST_F(BlockCollisionTest, MissingTablesAndLockedWorldsAreFatal) {
  set(300, 300, kStone);
  // Chunk counts known but no tables built.
  physics().mWorldChunksWide = 3;
  physics().mWorldChunksHigh = 3;
  TQ_EXPECT_FATAL(physics().rebuildChunk4Groups(300, 300),
                  "Check failed: (pChunk != nullptr): Physics chunk@1,1 doesn't exist");
  const WorldChunk& chunk = *world->getChunk(1, 1);
  TQ_EXPECT_FATAL(physics().createSolidChunk4(chunk, 1, 1, 11, 11),
                  "Check failed: (mPhysicsChunks[cx][cy] != nullptr): Error creating Chunk4 in PhysicsChunk@1,1");
  TQ_EXPECT_FATAL(physics().createCellChunk4(chunk, 1, 1, 11, 11),
                  "Check failed: (mPhysicsChunks[cx][cy] != nullptr): Error creating Chunk4 in PhysicsChunk 1,1");

  // Inside a step the world refuses new bodies: the check fires instead of
  // Box2D's abort.
  physics().buildStaticWorld();
  struct Inside : b2ContactListener {
    PhysicsSystem* system = nullptr;
    const WorldChunk* chunk = nullptr;
    bool ran = false;
    void BeginContact(b2Contact*) override {
      if (ran) return;
      ran = true;
      TQ_EXPECT_FATAL(system->createCellChunk4(*chunk, 1, 1, 20, 20), "Check failed: (body != nullptr): ");
      TQ_EXPECT_FATAL(system->createSolidChunk4(*chunk, 1, 1, 20, 20), "Check failed: (body != nullptr): ");
    }
  } inside;
  inside.system = &physics();
  inside.chunk = &chunk;
  b2World& bodies = *physics().mBodyWorld;
  bodies.SetContactListener(&inside);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(300.5f, 301.3f);
  b2PolygonShape box;
  box.SetAsBox(0.4f, 0.4f);
  bodies.CreateBody(&def)->CreateFixture(&box, 1.0f);
  bodies.Step(1.0f / 30.0f, 8, 3);
  bodies.SetContactListener(nullptr);
  EXPECT_TRUE(inside.ran);
  EXPECT_EQ(physics().mPhysicsChunks[1][1]->slots[20 * 64 + 20], nullptr);
}

// A hand-built terrain of stone terraces; a dropped box settles on the
// surface below where it fell.
TEST_F(BlockCollisionTest, DroppedBoxComesToRestOnTheSurface) {
  int surface[64];
  for (int i = 0; i < 64; ++i) surface[i] = 330 + (i / 8) % 3;  // terraces of 8 cells
  for (int i = 0; i < 64; ++i) fill(300 + i, 300, 300 + i, surface[i], kStone);
  physics().buildStaticWorld();

  b2World& bodies = *physics().mBodyWorld;
  for (int column : {4, 13, 21, 29}) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 10.0f;
    def.position.Set(300.0f + column + 0.5f, 360.0f);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.4f);
    b2Body* body = bodies.CreateBody(&def);
    body->CreateFixture(&box, 1.0f);
    for (int step = 0; step < 180; ++step) bodies.Step(1.0f / 30.0f, 8, 3);
    EXPECT_LT(body->GetLinearVelocity().Length(), 0.01f) << "column " << column;
    EXPECT_NEAR(body->GetPosition().y, surface[column] + 1 + 0.4f, 0.05f) << "column " << column;
    EXPECT_NEAR(body->GetPosition().x, 300.0f + column + 0.5f, 0.05f) << "column " << column;
    bodies.DestroyBody(body);
  }
}

}  // namespace
}  // namespace tq
