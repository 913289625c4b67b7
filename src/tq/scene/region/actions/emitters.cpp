// The particle-emitting world objects of glowing, smoking and icy blocks.

#include "tq/scene/region/scene/regionscene.h"

#include <cstdint>

#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemfactory.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// An object of the table at the cell, sitting inside it.
EntityID CreateCellObject(ResourceID type, int x, int y) {
  WorldObjectInfo info;
  info.kind = WorldObjectType::WorldObject;
  info.type = type;
  info.x = x;
  info.y = y;
  info.attachX = x;
  info.attachY = y;
  return CreateWorldObject(info);
}

// A block of the named type (a name the table lacks matches nothing).
bool IsBlock(const Block& block, const char* name) {
  const std::uint16_t id = gCore->blockManager->findBlockId(name);
  return id != 0 && block.type == id;
}

}  // namespace

void CreateBlockEmitters(int x, int y) {
  const World* world = gCore->world;
  if (world == nullptr || x < 0 || y < 0) return;
  // Cells outside the chunk table read as the empty block.
  const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (block.type == 0) return;
  const int level = gCore->getGraphicsLevel();
  if (level < 1) return;

  static const ResourceID glowEgg = GetResourceID("wo/ore_glow_egg");
  static const ResourceID internalEmitter = GetResourceID("wo/internal_emitter");
  const bool even = (x + y) % 2 == 0;

  const BlockInfo& info = gCore->blockManager->getBlockInfo(block.type);
  if (info.internalWo != ResourceID()) {
    // The egg glow is sparser than the ores' so that egg walls do not blaze.
    const bool place = info.internalWo == glowEgg ? (x + y) % 8 == 0 : even;
    if (place) CreateCellObject(info.internalWo, x, y);
  }
  if (level < 2) return;

  EntityID emitter = InvalidID;
  if (block.variant == 9 && IsBlock(block, "block/rust_pipe")) {
    const EntityID parent = CreateCellObject(internalEmitter, x, y);
    if (parent != InvalidID) {
      const float smokeBox[4] = {0.25f, 1.0f, 0.5f, 0.5f};
      CreateSmokeEmitter(emitter, -1, parent, 201, 4.0f, 1.0f, smokeBox);
    }
  }
  if (!even) return;
  if (IsBlock(block, "block/magma")) {
    const EntityID parent = CreateCellObject(internalEmitter, x, y);
    const float magmaBox[4] = {-0.2f, 1.2f, 1.4f, 0.2f};
    if (parent != InvalidID) CreateMagmaEmitter(emitter, parent, 0, 0.05f, 1.0f, magmaBox);
  } else if (IsBlock(block, "block/ice") || IsBlock(block, "block/ice_solid") || IsBlock(block, "block/ice_weak")) {
    const EntityID parent = CreateCellObject(internalEmitter, x, y);
    const float iceBox[4] = {-0.2f, 1.2f, 1.4f, 0.2f};
    if (parent != InvalidID) CreateIceEmitter(emitter, -1, parent, 201, 0.0125f, 1.0f, 1.0f, iceBox);
  }
}

}  // namespace tq
