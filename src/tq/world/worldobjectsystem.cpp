// The world object system's layers, registration, events and cell queries.

#include "tq/world/worldobjectsystem.h"

#include <cstring>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr unsigned kFirstCell = 256;
constexpr unsigned kLastCell = 511;
// Item::itemBaseType of an item of the item table (0 is a block item).
constexpr std::int32_t kItemOfItemType = 1;
// Interactive kinds that give a door its height and a hatch its width.
constexpr std::int32_t kInteractiveDoor = 1;
constexpr std::int32_t kInteractiveHatch = 2;
// Frames before an object's linked entities are destroyed.
constexpr int kLinkedRemovalFrames = 3;

bool InCentreChunk(unsigned x, unsigned y) {
  return x >= kFirstCell && x <= kLastCell && y >= kFirstCell && y <= kLastCell;
}

std::size_t CellIndex(unsigned x, unsigned y) {
  return static_cast<std::size_t>(y - kFirstCell) * 256 + (x - kFirstCell);
}

const WorldObjectSystem::EntityList& NoEntities() {
  static const WorldObjectSystem::EntityList kNone{};
  return kNone;
}

EntitySystem& Entities() { return *gCore->entitySystem; }

// A valid entity with a WorldObject; null otherwise.
WorldObject* LiveObject(EntityID id) {
  Entity& entity = Entities().getEntity(id);
  if (!entity.valid() || !entity.has<WorldObject>()) return nullptr;
  return &entity.get<WorldObject>();
}

// The kind's "door_size" for an Interactive door or hatch.
std::int32_t DoorSize(const WorldObject& object) { return object.info != nullptr ? object.info->doorSize : 1; }

// Sets or releases the lock of the foreground block at (x, y).
void SetBlockLocked(unsigned x, unsigned y, bool locked) {
  World* world = gCore->world;
  if (world == nullptr) return;
  Block block = world->getBlock(x, y);
  block.locked = locked;
  block.packedValid = false;
  world->setBlock(x, y, block);
}

void NotifyAI(unsigned x, unsigned y) {
  if (gCore->aiController != nullptr) gCore->aiController->onBlockChanged(static_cast<int>(x), static_cast<int>(y), true);
}

void WakeFluidAround(unsigned x, unsigned y) {
  FluidManager* fluids = gCore->fluidManager;
  if (fluids == nullptr) return;
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  static constexpr int kOffsets[7][2] = {{0, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 1}, {1, 1}};
  for (const auto& offset : kOffsets) fluids->wakeSubChunkAt(cx + offset[0], cy + offset[1]);
}

void InvalidateLighting(unsigned x, unsigned y, bool skipBlockLight) {
  if (gCore->renderer != nullptr) gCore->renderer->invalidateLightingAt(x, y, skipBlockLight);
}

void InvalidateFogAndLighting(unsigned x, unsigned y) {
  Renderer* renderer = gCore->renderer;
  if (renderer == nullptr) return;
  renderer->invalidateFowAt(x, y);
  renderer->invalidateLightingAt(x, y, false);
}

void ResetLayer(WorldObjectSystem::CellLayer& layer) {
  std::memset(layer.cells, 0, sizeof(layer.cells));
  decltype(layer.lists)(8).swap(layer.lists);
}

}  // namespace

WorldObjectSystem::WorldObjectSystem() = default;
WorldObjectSystem::~WorldObjectSystem() = default;

// ---- component system ----
bool WorldObjectSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<WorldObject>(); }

void WorldObjectSystem::onComponentEnabled(Entity& entity, ComponentID id) {
  (void)entity;
  WorldObject& object = Entities().getComponent<WorldObject>(id);
  if (object.id == InvalidComponentID) return;
  // The next update takes the object's cells into the layers.
  object.registered = false;
}

void WorldObjectSystem::onComponentDisabled(Entity& entity, ComponentID id) {
  WorldObject& object = Entities().getComponent<WorldObject>(id);
  if (object.id == InvalidComponentID || !object.registered) return;
  unregisterObject(entity, object);
}

void WorldObjectSystem::clearFrameState() {
  for (CellLayer* layer : {&mObjectCells, &mFgAttachments, &mWallAttachments, &mDoorCells, &mSolidCells,
                           &mFogBlockers, &mFluidBlockers, &mLights, &mWindows}) {
    ResetLayer(*layer);
  }
}

void WorldObjectSystem::onEvent(EventType kind, void* record) {
  if (kind == EV_CLEAR_BLOCK) {
    const auto& clear = *static_cast<const EvClearBlock*>(record);
    // The attachment entries stay until the killed objects' components are
    // disabled; only their light goes now.
    const EntityList& hanging = getAtMap(clear.wall ? mWallAttachments : mFgAttachments, clear.x, clear.y);
    for (const EntityID id : hanging) {
      WorldObject* object = LiveObject(id);
      if (object == nullptr) continue;
      if (object->occupiesCell && object->hasLightCell) {
        const auto lx = static_cast<unsigned>(object->lightX);
        const auto ly = static_cast<unsigned>(object->lightY);
        removeFromMap(object->isWindow ? mWindows : mLights, id, lx, ly);
        InvalidateLighting(lx, ly, !object->isWindow);
      }
      if (!object->indestructible) {
        EvKillEntity kill;
        kill.entity = id;
        stream(kill);
      }
    }
    return;
  }
  if (kind != EV_KILL_ENTITY) return;

  const auto& killed = *static_cast<const EvKillEntity*>(record);
  Entity& entity = Entities().getEntity(killed.entity);
  if (entity.id == InvalidID || !entity.has<WorldObject>()) return;
  const WorldObject& object = entity.get<WorldObject>();
  if (object.info != nullptr && object.info->createPoisonCloudOnDeath) {
    EvSpawnExplosion explosion;
    explosion.entity = entity.id;
    explosion.damageType = DamageType::Poison;
    explosion.x = entity.position.x;
    explosion.y = entity.position.y + 0.5;
    explosion.radius = 1.0;
    stream(explosion);
  }
  static const ResourceID kGlowWyrm = GetResourceID("wo/glow_wyrm");
  if (object.type == kGlowWyrm && gCore->mobSpawner != nullptr) {
    static const ResourceID kWyrmMob = GetResourceID("mob/wyrm_glow");
    const double r1 = RandUnit();
    const double r2 = RandUnit();
    gCore->mobSpawner->spawnMob(kWyrmMob, entity.position, {2.0 * r2 - 1.0, r1});
  }
  if (object.killWith != InvalidID) {
    EvKillEntity kill;
    kill.entity = object.killWith;
    stream(kill);
  }
}

// ---- cell layers ----
void WorldObjectSystem::addToMap(CellLayer& layer, EntityID entity, unsigned x, unsigned y) {
  if (!InCentreChunk(x, y)) return;
  EntityList& list = layer.lists[sf::Vector2<unsigned>(x, y)];
  setAtMap(layer, x, y, 1);
  list.push_back(entity);
}

bool WorldObjectSystem::removeFromMap(CellLayer& layer, EntityID entity, unsigned x, unsigned y) {
  if (!InCentreChunk(x, y) || layer.cells[CellIndex(x, y)] == 0) return true;
  auto found = layer.lists.find(sf::Vector2<unsigned>(x, y));
  if (found == layer.lists.end()) {
    setAtMap(layer, x, y, 0);
    return true;
  }
  EntityList& list = found->second;
  for (EntityID& entry : list) {
    if (entry != entity) continue;
    entry = list.back();
    list.pop_back();
    break;
  }
  if (!list.empty()) return false;
  layer.lists.erase(found);
  setAtMap(layer, x, y, 0);
  return true;
}

const WorldObjectSystem::EntityList& WorldObjectSystem::getAtMap(const CellLayer& layer, unsigned x,
                                                                 unsigned y) const {
  if (!InCentreChunk(x, y) || layer.cells[CellIndex(x, y)] == 0) return NoEntities();
  return findAtMap(layer, x, y);
}

const WorldObjectSystem::EntityList& WorldObjectSystem::findAtMap(const CellLayer& layer, unsigned x,
                                                                  unsigned y) const {
  const auto found = layer.lists.find(sf::Vector2<unsigned>(x, y));
  return found != layer.lists.end() ? found->second : NoEntities();
}

void WorldObjectSystem::setAtMap(CellLayer& layer, unsigned x, unsigned y, std::uint8_t value) {
  if (!InCentreChunk(x, y)) {
    TQ_LOG(WARN) << "WorldObjectSystem::setAtMap has invalid coordinates: (" << x << ", " << y << ")";
    return;
  }
  layer.cells[CellIndex(x, y)] = value;
}

void WorldObjectSystem::registerObject(Entity& entity, WorldObject& object) {
  // Dropped items despawn unless they are kept or a starting-kit item.
  if (entity.has<Item>()) {
    const Item& item = entity.get<Item>();
    object.isDroppedItem = item.despawns;
    object.itemAge = 0.0;
    object.despawns = true;
    if (item.itemBaseType == kItemOfItemType) {
      const ItemInfo* type = FindItemInfo(item.itemInfoId);
      if (type != nullptr && (type->special || item.kept)) object.despawns = false;
    }
  } else {
    object.isDroppedItem = false;
  }

  if (object.attached) {
    addToMap(object.attachedToWall ? mWallAttachments : mFgAttachments, entity.id, object.attachX, object.attachY);
    if (object.locksBlock) SetBlockLocked(object.attachX, object.attachY, true);
    for (const sf::Vector2u& cell : object.extraAttachCells) {
      addToMap(mFgAttachments, entity.id, cell.x, cell.y);
      if (object.locksBlock) SetBlockLocked(cell.x, cell.y, true);
    }
    for (const sf::Vector2u& cell : object.wallAttachCells) addToMap(mWallAttachments, entity.id, cell.x, cell.y);
  }

  if (object.occupiesCell) addToMap(mObjectCells, entity.id, object.x, object.y);

  if (object.isDoor) {
    object.width = 1;
    object.height = 1;
    static const ResourceID kBarricade = GetResourceID("wo/door_wooden_barricade");
    const Interactive* interactive = entity.has<Interactive>() ? &entity.get<Interactive>() : nullptr;
    if (interactive != nullptr && interactive->kind == kInteractiveDoor) {
      object.height = DoorSize(object);
    } else if (interactive != nullptr && interactive->kind == kInteractiveHatch) {
      object.width = DoorSize(object);
    } else if (object.type == kBarricade) {
      object.height = 4;
    }
  }

  const bool lightingLevel = gCore->getGraphicsLevel() >= 1;
  for (std::int32_t dx = 0; dx < object.width; ++dx) {
    for (std::int32_t dy = 0; dy < object.height; ++dy) {
      const unsigned cx = object.x + static_cast<unsigned>(dx);
      const unsigned cy = object.y + static_cast<unsigned>(dy);
      if (dx != 0 || dy != 0) addToMap(mObjectCells, entity.id, cx, cy);
      if (object.isDoor) {
        addToMap(mDoorCells, entity.id, cx, cy);
        NotifyAI(cx, cy);
      }
      if (object.solid) {
        addToMap(mSolidCells, entity.id, cx, cy);
        NotifyAI(cx, cy + 1);
      }
      if (object.blocksFog) {
        addToMap(mFogBlockers, entity.id, cx, cy);
        if (gCore->renderer != nullptr) {
          gCore->renderer->invalidateFowAt(cx, cy);
          if (lightingLevel) gCore->renderer->invalidateLightingAt(cx, cy, false);
        }
      }
      if (object.blocksFluid) {
        addToMap(mFluidBlockers, entity.id, cx, cy);
        WakeFluidAround(cx, cy);
      }
    }
  }

  if (object.occupiesCell && object.hasLightCell) {
    const auto lx = static_cast<unsigned>(object.lightX);
    const auto ly = static_cast<unsigned>(object.lightY);
    addToMap(object.isWindow ? mWindows : mLights, entity.id, lx, ly);
    InvalidateLighting(lx, ly, !object.isWindow);
  }

  if (object.decays) object.flyTimer = 2.0 + 3.0 * RandUnit();

  if (entity.has<Renderable>()) {
    // A humanoid's figure is built of parts, so its drawn size is the body
    // size its builder gives; any other sprite is as large as its sprite
    // map's rectangle.
    const Renderable& renderable = entity.get<Renderable>();
    const bool figure = entity.has<Humanoid>();
    object.spriteWidth = figure ? renderable.bodySize.x : renderable.glowRect[2];
    object.spriteHeight = figure ? renderable.bodySize.y : renderable.glowRect[3];
  }

  createWheels(entity, object);
}

void WorldObjectSystem::unregisterObject(Entity& entity, WorldObject& object) {
  const EntityID self = entity.id;
  removeFromMap(mObjectCells, self, object.x, object.y);

  // Releases one attachment; a locked block stays locked while another
  // locking object still hangs on it.
  auto detach = [this, self, &object](CellLayer& layer, unsigned x, unsigned y) {
    const EntityList others = getAtMap(layer, x, y);
    removeFromMap(layer, self, x, y);
    if (!object.locksBlock) return;
    bool stillLocked = false;
    for (const EntityID other : others) {
      if (other == self) continue;
      Entity& otherEntity = Entities().getEntity(other);
      if (otherEntity.id != InvalidID && otherEntity.has<WorldObject>() && otherEntity.get<WorldObject>().locksBlock) {
        stillLocked = true;
      }
    }
    SetBlockLocked(x, y, stillLocked);
  };
  if (object.attached) {
    detach(object.attachedToWall ? mWallAttachments : mFgAttachments, object.attachX, object.attachY);
    for (const sf::Vector2u& cell : object.extraAttachCells) detach(mFgAttachments, cell.x, cell.y);
    for (const sf::Vector2u& cell : object.wallAttachCells) removeFromMap(mWallAttachments, self, cell.x, cell.y);
  }

  for (std::int32_t dx = 0; dx < object.width; ++dx) {
    for (std::int32_t dy = 0; dy < object.height; ++dy) {
      const unsigned cx = object.x + static_cast<unsigned>(dx);
      const unsigned cy = object.y + static_cast<unsigned>(dy);
      removeFromMap(mObjectCells, self, cx, cy);
      if (object.isDoor) {
        removeFromMap(mDoorCells, self, cx, cy);
        NotifyAI(cx, cy);
      }
      if (object.solid) {
        removeFromMap(mSolidCells, self, cx, cy);
        NotifyAI(cx, cy + 1);
      }
      if (object.blocksFog) {
        removeFromMap(mFogBlockers, self, cx, cy);
        if (object.refreshesFog) InvalidateFogAndLighting(cx, cy);
      }
      if (object.blocksFluid) {
        removeFromMap(mFluidBlockers, self, cx, cy);
        if (object.wakesFluid) WakeFluidAround(cx, cy);
      }
    }
  }

  if (object.occupiesCell && object.hasLightCell) {
    const auto lx = static_cast<unsigned>(object.lightX);
    const auto ly = static_cast<unsigned>(object.lightY);
    removeFromMap(object.isWindow ? mWindows : mLights, self, lx, ly);
    InvalidateLighting(lx, ly, !object.isWindow);
  }

  if (object.hasChild) Entities().removeEntity(object.child, kLinkedRemovalFrames);
  for (const EntityID sensor : object.sensors) Entities().removeEntity(sensor, kLinkedRemovalFrames);

  if (object.partner != InvalidID && object.killPartnerOnDisable) {
    EvKillEntity kill;
    kill.entity = object.partner;
    stream(kill);
  }

  if (object.hasAmbientSound && gCore->soundManager != nullptr) {
    for (AmbientCell& cell : gCore->soundManager->mCells) cell.removeEmitter(static_cast<int>(self.value));
  }
}

// ---- cell queries ----
bool WorldObjectSystem::hasDoorAt(unsigned x, unsigned y) const {
  return InCentreChunk(x, y) && mDoorCells.cells[CellIndex(x, y)] != 0;
}

bool WorldObjectSystem::hasSolidAt(unsigned x, unsigned y) const {
  return InCentreChunk(x, y) && mSolidCells.cells[CellIndex(x, y)] != 0;
}

bool WorldObjectSystem::hasLightAt(unsigned x, unsigned y) const {
  return InCentreChunk(x, y) && mLights.cells[CellIndex(x, y)] != 0;
}

bool WorldObjectSystem::hasWindowAt(unsigned x, unsigned y) const {
  return InCentreChunk(x, y) && mWindows.cells[CellIndex(x, y)] != 0;
}

bool WorldObjectSystem::blocksFogAt(unsigned x, unsigned y) const {
  if (!InCentreChunk(x, y) || mFogBlockers.cells[CellIndex(x, y)] == 0) return false;
  for (const EntityID id : findAtMap(mFogBlockers, x, y)) {
    const WorldObject* object = LiveObject(id);
    if (object != nullptr && object->blocksFog && object->refreshesFog) return true;
  }
  return false;
}

bool WorldObjectSystem::blocksFluidAt(unsigned x, unsigned y) const {
  if (!InCentreChunk(x, y) || mFluidBlockers.cells[CellIndex(x, y)] == 0) return false;
  for (const EntityID id : findAtMap(mFluidBlockers, x, y)) {
    const WorldObject* object = LiveObject(id);
    if (object != nullptr && object->blocksFluid && object->wakesFluid) return true;
  }
  return false;
}

bool WorldObjectSystem::hasClosedDoorAt(unsigned x, unsigned y) const {
  if (!InCentreChunk(x, y) || mObjectCells.cells[CellIndex(x, y)] == 0) return false;
  for (const EntityID id : findAtMap(mObjectCells, x, y)) {
    Entity& entity = Entities().getEntity(id);
    if (!entity.valid() || !entity.has<Interactive>()) continue;
    const Interactive& interactive = entity.get<Interactive>();
    if (interactive.kind == kInteractiveDoor && !interactive.open) return true;
  }
  return false;
}

// ---- core queries ----
bool WorldObjectLightAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasLightAt(x, y);
}
bool WorldObjectWindowAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasWindowAt(x, y);
}
bool WorldObjectBlocksFogAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->blocksFogAt(x, y);
}
bool WorldObjectClosedDoorAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasClosedDoorAt(x, y);
}

}  // namespace tq
