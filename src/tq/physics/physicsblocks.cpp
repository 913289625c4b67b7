// Block collision: static bodies built from the block cells of the inner
// chunks, one body per 4 x 4 group of cells (Chunk4). A group of plain solid
// cells becomes one box; any other group gets one fixture per cell by its
// collision type and geometry. Block edits rebuild the groups around them.

#include "tq/physics/physicsblocks.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "tq/common/log.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kGroupCells = 4;
constexpr std::uint16_t kSolidCategory = 0x4004;
constexpr std::uint16_t kPlatformCategory = 0x4000;
constexpr std::uint16_t kBlockMask = 0xFFFF;
constexpr float kGroundRecheckTime = 0.1f;

const BlockInfo& InfoOf(const Block& block) { return GetBlockInfo(block.type, true); }

bool IsSolidFull(const BlockInfo& info) {
  return info.id != 0 && info.collision == COLLISION_TYPE_FULL && info.geometry == GEOMETRY_TYPE_FULL;
}

bool IsUnmergedId(std::uint16_t id) {
  for (std::uint16_t kept : kUnmergedBlockIds) {
    if (id == kept) return true;
  }
  return false;
}

// A world cell; anything off the world or in an absent chunk is air.
Block WorldCell(int x, int y) {
  if (gCore->world == nullptr || x < 0 || y < 0) return Block();
  return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

bool IsEmptyCell(int x, int y) { return WorldCell(x, y) == Block(); }

const Block& ChunkCell(const WorldChunk& chunk, int lx, int ly) { return chunk.foreground[ly * kChunkCells + lx]; }

enum class GroupShape { Air, Solid, Cells };

GroupShape ClassifyGroup(const WorldChunk& chunk, int gx, int gy) {
  bool allSolid = true;
  bool allAir = true;
  for (int i = 0; i < kGroupCells; ++i) {
    for (int j = 0; j < kGroupCells; ++j) {
      const BlockInfo& info = InfoOf(ChunkCell(chunk, gx * kGroupCells + i, gy * kGroupCells + j));
      if (!IsSolidFull(info) || IsUnmergedId(info.id)) allSolid = false;
      if (info.id != 0) allAir = false;
    }
  }
  if (allSolid) return GroupShape::Solid;
  return allAir ? GroupShape::Air : GroupShape::Cells;
}

bool IsSensorBlockKind(FixtureKind kind) {
  return kind == FixtureKind::Ladder || kind == FixtureKind::Cobweb || kind == FixtureKind::UncollidableButMineable;
}

b2Fixture* AddBlockFixture(b2Body* body, const b2Shape& shape, FixtureKind kind) {
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = 1.0f;
  def.density = 0.0f;
  def.restitution = 0.0f;
  def.isSensor = IsSensorBlockKind(kind);
  def.filter.categoryBits = kind == FixtureKind::BlockPlatform ? kPlatformCategory : kSolidCategory;
  // Only rays look for a mineable decoration; the contact listener counts
  // nothing for it, so it takes part in no contact.
  def.filter.maskBits = kind == FixtureKind::UncollidableButMineable ? 0 : kBlockMask;
  SetFixtureKind(def, kind);
  return body->CreateFixture(&def);
}

void AddBox(b2Body* body, float halfWidth, float halfHeight, float cx, float cy, FixtureKind kind) {
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight, b2Vec2(cx, cy), 0.0f);
  AddBlockFixture(body, box, kind);
}

void AddTriangle(b2Body* body, const b2Vec2 (&points)[3], FixtureKind kind) {
  b2PolygonShape triangle;
  triangle.Set(points, 3);
  AddBlockFixture(body, triangle, kind);
}

// A static Chunk4 body; null when the world refuses (locked inside a step).
b2Body* CreateChunk4Body(b2World* world, float x, float y) {
  if (world == nullptr || IsWorldLocked(world)) return nullptr;
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(x, y);
  SetBodyEntity(def, InvalidID);
  return world->CreateBody(&def);
}

// The wall box covering [x, x + width] x [top - height, top].
void AddWall(b2Body* ground, float x, float top, float width, float height) {
  const b2Vec2 corners[4] = {{x, top - height}, {x + width, top - height}, {x + width, top}, {x, top}};
  b2PolygonShape wall;
  wall.Set(corners, 4);
  b2Fixture* groundFixture = AddBlockFixture(ground, wall, FixtureKind::BlockFull);
  TQ_CHECK(groundFixture != nullptr);
}

bool IsFlippedH(const BlockInfo& info, const Block& block) { return info.isFlippableHorizontally && block.flipH; }
bool IsFlippedV(const BlockInfo& info, const Block& block) { return info.isFlippableVertically && block.flipV; }

bool SameBase(std::uint16_t a, std::uint16_t b) {
  return gCore->blockManager != nullptr && gCore->blockManager->sameBaseBlock(a, b);
}

}  // namespace

bool IsCellTopOpen(int cx, int x, int cy, int y) {
  const Block above = WorldCell(cx * kChunkCells + x, cy * kChunkCells + y + 1);
  return above == Block() || InfoOf(above).isCover;
}

void AddLedgePlatforms(const Chunk4Cell& cell, b2Body* body) {
  for (int side : {-1, 1}) {
    if (!IsEmptyCell(cell.x + side, cell.y) || !IsEmptyCell(cell.x + 2 * side, cell.y)) continue;
    AddBox(body, 0.3f, 0.2f, cell.left + 0.5f + 0.65f * static_cast<float>(side), cell.bottom + 0.8f,
           FixtureKind::BlockPlatform);
  }
}

void PhysicsSystem::buildChunk4Group(const WorldChunk& chunk, int cx, int cy, int gx, int gy) {
  switch (ClassifyGroup(chunk, gx, gy)) {
    case GroupShape::Solid:
      createSolidChunk4(chunk, cx, cy, gx, gy);
      break;
    case GroupShape::Cells:
      createCellChunk4(chunk, cx, cy, gx, gy);
      break;
    case GroupShape::Air:
      break;
  }
}

void PhysicsSystem::buildStaticWorld() {
  for (auto& column : mPhysicsChunks) {
    for (auto& table : column) table.reset();
  }
  if (mWorld == nullptr) return;
  mWorldChunksWide = mWorld->chunksWide();
  mWorldChunksHigh = mWorld->chunksHigh();

  b2Body* groundBody = nullptr;
  if (mBodyWorld != nullptr && !IsWorldLocked(mBodyWorld.get())) {
    b2BodyDef def;
    groundBody = mBodyWorld->CreateBody(&def);
  }
  TQ_CHECK(groundBody != nullptr);
  if (groundBody == nullptr) return;

  // The boundary walls, 10 blocks thick, around the world's inner bounds.
  const float left = static_cast<float>(mWorld->bounds.left);
  const float top = static_cast<float>(mWorld->bounds.top);
  const float width = static_cast<float>(mWorld->bounds.width);
  const float height = static_cast<float>(mWorld->bounds.height);
  AddWall(groundBody, left - 10.0f, top + 10.0f, 10.0f, height + 20.0f);
  AddWall(groundBody, left + width, top + 10.0f, 10.0f, height + 20.0f);
  AddWall(groundBody, left - 10.0f, top + 10.0f, width + 20.0f, 10.0f);
  AddWall(groundBody, left - 10.0f, top - height, width + 20.0f, 10.0f);

  constexpr int kGroupsPerBlock = 16;
  constexpr int kBlocksPerChunk = kGroupsPerChunk / kGroupsPerBlock;
  for (int cx = 1; cx <= mWorldChunksWide - 2; ++cx) {
    for (int cy = 1; cy <= mWorldChunksHigh - 2; ++cy) {
      const WorldChunk* chunk = mWorld->getChunk(cx, cy);
      if (chunk == nullptr) continue;
      mPhysicsChunks[cx][cy] = std::make_unique<Chunk4Table>();
      for (int bx = 0; bx < kBlocksPerChunk; ++bx) {
        for (int by = 0; by < kBlocksPerChunk; ++by) {
          for (int gx = bx * kGroupsPerBlock; gx < (bx + 1) * kGroupsPerBlock; ++gx) {
            for (int gy = by * kGroupsPerBlock; gy < (by + 1) * kGroupsPerBlock; ++gy) {
              buildChunk4Group(*chunk, cx, cy, gx, gy);
            }
          }
        }
      }
    }
  }
}

void PhysicsSystem::createSolidChunk4(const WorldChunk&, int cx, int cy, int gx, int gy) {
  const int originX = (cx * kGroupsPerChunk + gx) * kGroupCells;
  const int originY = (cy * kGroupsPerChunk + gy) * kGroupCells;
  b2Body* body = CreateChunk4Body(mBodyWorld.get(), static_cast<float>(originX + 2), static_cast<float>(originY + 2));
  TQ_CHECK(body != nullptr);
  if (body == nullptr) return;
  AddBox(body, 2.0f, 2.0f, 0.0f, 0.0f, FixtureKind::BlockFull);

  TQ_GCHECK(mPhysicsChunks[cx][cy] != nullptr) << "Error creating Chunk4 in PhysicsChunk@" << cx << "," << cy;
  if (mPhysicsChunks[cx][cy] == nullptr) return;
  mPhysicsChunks[cx][cy]->slots[gy * kGroupsPerChunk + gx] = body;

  // Every cell of the group is solid; only an empty cell above exposes it
  // (a cover block does not).
  for (int i = 0; i < kGroupCells; ++i) {
    for (int j = 0; j < kGroupCells; ++j) {
      const Chunk4Cell cell{originX + i, originY + j, static_cast<float>(i - 2), static_cast<float>(j - 2)};
      if (IsEmptyCell(cell.x, cell.y + 1)) AddLedgePlatforms(cell, body);
    }
  }
}

void PhysicsSystem::createCellChunk4(const WorldChunk& chunk, int cx, int cy, int gx, int gy) {
  const int originX = (cx * kGroupsPerChunk + gx) * kGroupCells;
  const int originY = (cy * kGroupsPerChunk + gy) * kGroupCells;
  b2Body* body = CreateChunk4Body(mBodyWorld.get(), static_cast<float>(originX), static_cast<float>(originY));
  TQ_CHECK(body != nullptr);
  if (body == nullptr) return;

  TQ_GCHECK(mPhysicsChunks[cx][cy] != nullptr) << "Error creating Chunk4 in PhysicsChunk " << cx << "," << cy;
  if (mPhysicsChunks[cx][cy] == nullptr) return;
  mPhysicsChunks[cx][cy]->slots[gy * kGroupsPerChunk + gx] = body;

  for (int i = 0; i < kGroupCells; ++i) {
    for (int j = 0; j < kGroupCells; ++j) {
      const int lx = gx * kGroupCells + i;
      const int r = gy * kGroupCells + j;
      const Block& block = ChunkCell(chunk, lx, r);
      const BlockInfo& info = InfoOf(block);
      const Chunk4Cell cell{originX + i, originY + j, static_cast<float>(i), static_cast<float>(j)};
      const float x = static_cast<float>(i) + 0.5f;
      const float y = static_cast<float>(j) + 0.5f;
      const bool flippedH = IsFlippedH(info, block);
      const bool flippedV = IsFlippedV(info, block);
      const bool sloped = info.geometry == GEOMETRY_TYPE_SLOPED;
      const bool topRow = r >= kChunkCells - 1;
      bool ledges = false;

      if (IsSolidFull(info)) {
        AddBox(body, 0.5f, 0.5f, x, y, FixtureKind::BlockFull);
        ledges = true;
      } else if (info.id != 0 && info.collision == COLLISION_TYPE_FULL && sloped && flippedV) {
        // Upside-down slope: a ceiling triangle.
        if (flippedH) {
          AddTriangle(body, {{x - 0.5f, y - 0.5f}, {x + 0.5f, y + 0.5f}, {x - 0.5f, y + 0.5f}}, FixtureKind::BlockFull);
        } else {
          AddTriangle(body, {{x - 0.5f, y + 0.5f}, {x + 0.5f, y - 0.5f}, {x + 0.5f, y + 0.5f}}, FixtureKind::BlockFull);
        }
        ledges = true;
      } else if (info.collision == COLLISION_TYPE_STACKABLE && !topRow &&
                 InfoOf(ChunkCell(chunk, lx, r + 1)).collision == COLLISION_TYPE_STACKABLE &&
                 SameBase(block.type, ChunkCell(chunk, lx, r + 1).type)) {
        // Inside a stack: its top cell carries the platform.
      } else if (info.collision == COLLISION_TYPE_PLATFORM || info.collision == COLLISION_TYPE_STACKABLE) {
        if (!sloped || flippedV) {
          AddBox(body, 0.6f, 0.2f, x, static_cast<float>(j) + 0.8f, FixtureKind::BlockPlatform);
          ledges = true;
        } else if (r == 0 || !IsSolidFull(InfoOf(ChunkCell(chunk, lx, r - 1)))) {
          // A sloped platform in the air: two steps rising to its high side.
          for (int k = 0; k < 2; ++k) {
            const int s = flippedH ? k : 1 - k;
            AddBox(body, 0.36f, 0.28f, static_cast<float>(i) + 0.4f + 0.3f * static_cast<float>(k),
                   static_cast<float>(j) + 0.57f - 0.56f * static_cast<float>(s), FixtureKind::BlockPlatform);
          }
        }
      } else if ((info.collision == COLLISION_TYPE_FULL || info.collision == COLLISION_TYPE_LADDER) && sloped) {
        if (flippedH) {
          AddTriangle(body, {{x - 0.5f, y - 0.5f}, {x + 0.5f, y - 0.5f}, {x - 0.5f, y + 0.5f}},
                      FixtureKind::BlockLeftSlope);
        } else {
          AddTriangle(body, {{x - 0.5f, y - 0.5f}, {x + 0.5f, y - 0.5f}, {x + 0.5f, y + 0.5f}},
                      FixtureKind::BlockRightSlope);
        }
      } else if (info.collision == COLLISION_TYPE_LADDER) {
        AddBox(body, 0.25f, 0.25f, x, y, FixtureKind::Ladder);
        const Block* above = topRow ? nullptr : &ChunkCell(chunk, lx, r + 1);
        const bool ladderContinues = above != nullptr && InfoOf(*above).collision == COLLISION_TYPE_LADDER &&
                                     SameBase(block.type, above->type);
        if (!ladderContinues) AddBox(body, 0.6f, 0.2f, x, static_cast<float>(j) + 0.8f, FixtureKind::BlockPlatform);
        ledges = true;
      } else if (info.id == kCobwebBlockId && info.collision == COLLISION_TYPE_NONE) {
        AddBox(body, 0.25f, 0.25f, x, y, FixtureKind::Cobweb);
      } else if (info.id != 0 && info.collision == COLLISION_TYPE_NONE) {
        AddBox(body, 0.4f, 0.4f, x, y, FixtureKind::UncollidableButMineable);
      }

      if (ledges && IsCellTopOpen(cx, lx, cy, r)) AddLedgePlatforms(cell, body);
    }
  }
}

void PhysicsSystem::rebuildChunk4Groups(int x, int y) {
  // Climbers may have lost (or gained) what they hold on to.
  if (gCore->entitySystem != nullptr) {
    for (Physics& physics : gCore->entitySystem->getComponentArray<Physics>()) {
      if (!physics.climbing) continue;
      physics.groundRecheck = true;
      physics.groundRecheckTime = kGroundRecheckTime;
    }
  }
  if (mWorld == nullptr) return;

  const auto inInner = [](int cell, int chunks) {
    return cell >= kChunkCells && cell < (chunks - 1) * kChunkCells;
  };
  if (!inInner(y, mWorldChunksHigh)) return;
  for (int cellX : {x - kGroupCells, x, x + kGroupCells}) {
    if (!inInner(cellX, mWorldChunksWide)) continue;
    const int cx = cellX / kChunkCells;
    const int cy = y / kChunkCells;
    const WorldChunk* chunk = mWorld->getChunk(cx, cy);
    if (chunk == nullptr) continue;
    Chunk4Table* pChunk = mPhysicsChunks[cx][cy].get();
    TQ_GCHECK(pChunk != nullptr) << "Physics chunk@" << cx << "," << cy << " doesn't exist";
    if (pChunk == nullptr) continue;

    const int gx = (cellX % kChunkCells) / kGroupCells;
    const int gy = (y % kChunkCells) / kGroupCells;
    b2Body*& slot = pChunk->slots[gy * kGroupsPerChunk + gx];
    if (slot != nullptr) destroyBody(slot);
    slot = nullptr;
    buildChunk4Group(*chunk, cx, cy, gx, gy);
  }
}

}  // namespace tq
