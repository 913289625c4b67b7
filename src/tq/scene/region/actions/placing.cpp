#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/objects/bridges.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/effect/rendereffectplaceanimation.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/world/worldqueries.h"

namespace tq {

// A block there can hold a block that needs support (air outside the live
// chunk).
bool IsSupportingBlock(int x, int y) {
  if (gCore == nullptr || gCore->world == nullptr) return false;
  return gCore->world->getBlockInLayer(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), true).type != 0;
}

// Whether the foreground neighbour at (x + dx, y + dy) is joined to a block
// at (x, y): full blocks join when they collide; a slope only on the sides
// its mirror flags turn towards the cell.
bool ConnectsToNeighbour(int x, int y, int dx, int dy) {
  if (gCore == nullptr || gCore->world == nullptr) return false;
  const Block n =
      gCore->world->getBlockInLayer(static_cast<std::uint32_t>(x + dx), static_cast<std::uint32_t>(y + dy), true);
  if (n.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(n.type, true);
  if (info.geometry == GEOMETRY_TYPE_FULL) return !IsPassableCollision(info.collision);
  if (info.geometry != GEOMETRY_TYPE_SLOPED) return false;
  if (dx == 1) return n.flipH;
  if (dx == -1) return !n.flipH;
  if (dy == 1) return !n.flipV;
  if (dy == -1) return n.flipV;
  return false;
}

// The squash of a just placed object, once per object.
void AddPlaceAnimation(EntityID entity) {
  if (gCore == nullptr || gCore->getGraphicsLevel() < 2 || gCore->renderSystem == nullptr) return;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.valid() || !e.has<Renderable>()) return;
  if (gCore->renderSystem->hasEffect(entity, RenderEffectBase::kPlaceAnimation)) return;
  auto* effect = new RenderEffectPlaceAnimation(entity);
  effect->mKind = RenderEffectBase::kPlaceAnimation;
  gCore->renderSystem->addEffect(entity, effect);
}

namespace {

constexpr int kSoundCycleNothing = 2;
constexpr int kSoundAttachNoMaterial = 112;
constexpr auto kBridgeMaterial = static_cast<TargetSoundMaterial>(6);
constexpr int kBridgeLength = 30;
constexpr double kCrushHalfSize = 0.0625;

void SetPlaced(Block& block) {
  block.auxFlag = true;
  block.packedValid = false;
}

bool IsAnimated(const BlockInfo& info) {
  return info.sprite.type == BLOCK_TYPE_SIMPLE_VARYING && info.sprite.variationCount > 0;
}

int VariantCount(const BlockInfo& info) {
  return info.hasDecorators ? static_cast<int>(info.decorators.size()) : 0;
}

// Animated blocks placed at different times run in step: each layer keeps
// one clock from its first animated placement.
double AnimationClock(bool wall) {
  using Clock = std::chrono::steady_clock;
  static std::optional<Clock::time_point> started[2];
  std::optional<Clock::time_point>& start = started[wall ? 1 : 0];
  const Clock::time_point now = Clock::now();
  if (!start) start = now;
  return std::chrono::duration<double>(now - *start).count();
}

// (left, top, width, height) with y up.
bool BoxContains(const sf::Rect<double>& box, double x, double y) {
  return x >= box.left && x <= box.left + box.width && y <= box.top && y >= box.top - box.height;
}

std::uint32_t Cell(int v) { return static_cast<std::uint32_t>(v); }

// Small creatures whose bodies reach into the cell a block was just put in
// stand on its top instead (when the cell above is open): the block shoves
// them aside, as a closing door does, rather than burying them.
void ShoveSmallCreaturesOutOf(int x, int y) {
  if (IsSolidBlockAt(Cell(x), Cell(y + 1))) return;
  EntitySystem& entities = *gCore->entitySystem;
  for (Mob& mob : entities.getComponentArray<Mob>()) {
    Entity* e = FindLiveEntity(mob.entityId);
    if (e == nullptr || !e->has<Physics>() || !IsSmallCreature(*e)) continue;
    // Its body stands on its position, as wide and tall as the room it needs
    // (a critter has no hitbox to measure).
    const sf::Vector2f size = e->get<Physics>().freeSpaceSize;
    const sf::Vector2<double> at = e->position;
    const bool inCell = at.x + size.x / 2.0 > x && at.x - size.x / 2.0 < x + 1.0 && at.y + size.y > y && at.y < y + 1.0;
    if (!inCell) continue;
    e->position.y = y + 1.0;
    SetEntityPosition(e->id, at.x, y + 1.0, true);
  }
}

}  // namespace

template <>
void EventPump::handle<EvTryPlaceBlock>(EvTryPlaceBlock& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(record.entity)) {
    TQ_LOG(WARN) << "Unknown entity";
    return;
  }
  [&] {
    EntitySystem& entities = *gCore->entitySystem;
    Entity& placer = entities.getEntity(record.entity);
    const sf::Vector2<double> placerPos = placer.position;
    const WorldPosition placerCell(placerPos);
    const int x = static_cast<int>(record.x);
    const int y = static_cast<int>(record.y);
    const double px = x + 0.5;
    const double py = y + 0.5;
    const int index = record.index;
    const bool isPlayer = IsScenePlayer(mHost, record.entity);

    bool hotbarSlot = false;
    bool heldSlot = false;
    if (placer.has<Inventory>()) {
      const Inventory& inventory = placer.get<Inventory>();
      hotbarSlot = index >= 0 && index < inventory.hotbarSize;
      heldSlot = index == inventory.quickbarSlot;
    }
    const EntityID itemId = GetInventorySlot(record.entity, index).item;
    Entity& itemEntity = entities.getEntity(itemId);
    const bool hasItem = itemId != InvalidID && itemEntity.valid() && itemEntity.has<Item>();
    const Item* item = hasItem ? &itemEntity.get<Item>() : nullptr;

    bool mayPlace = true;
    const bool blockItem = item == nullptr || item->itemBaseType == static_cast<int>(ItemBaseType::Block);
    if (!blockItem) {
      TQ_LOG(WARN) << "Trying to place non-block item";
      mayPlace = false;
    }
    if (!IsWithinReach(placerCell.x, placerCell.y, x, y)) {
      TQ_LOG(WARN) << "Invalid place distance.";
      mayPlace = false;
    }
    if (!blockItem) return;

    // An empty slot holds no block either.
    const std::uint16_t type = item != nullptr ? item->blockType : 0;
    const bool wall = item != nullptr && item->isWall;
    const BlockInfo& info = GetBlockInfo(type, !wall);
    if (type == 0 || info.id == 0) {
      TQ_LOG(WARN) << "Can't place null blocks";
      return;
    }
    if (!mayPlace || gCore->world == nullptr) return;

    World& world = *gCore->world;
    const Block front = world.getBlock(Cell(x), Cell(y));
    const Block back = world.getBackgroundBlock(Cell(x), Cell(y));
    const BlockInfo& frontInfo = GetBlockInfo(front.type, true);
    const bool same = BlocksMatch(type, wall ? back.type : front.type, !wall);
    const bool free = front.type == 0 || (frontInfo.isCover && !same);
    const bool backEmpty = back.type == 0;

    const auto place = [&] {
      if (isPlayer) AddGameStatistic(GameStatistic::BlocksPlaced);
      Block block = info.block;
      block.type = type;
      SetPlaced(block);
      if (IsAnimated(info)) {
        const double t = AnimationClock(wall) * (wall ? 5.0 : 1.0);
        block.variant = static_cast<std::uint8_t>(static_cast<long long>(std::floor(t)) % info.sprite.variationCount);
        block.packedValid = false;
      }
      const int variants = VariantCount(info);
      if (variants > 0 && info.decorationMode == DECORATE_RANDOMLY && info.decorationProbability >= RandUnit()) {
        block.aux1 = static_cast<std::uint8_t>(RandInt(1, variants));
        block.packedValid = false;
      }

      if (!wall) {
        if (frontInfo.isCover && !frontInfo.particleColours.empty() && gCore->graphicsSettings.enableParticles) {
          const sf::Color colour = frontInfo.particleColours.back();
          EvSpawnBlockParticles puff;
          puff.x = record.x;
          puff.y = record.y;
          puff.count = static_cast<std::uint8_t>(RandInt(3, 6));
          puff.r = colour.r;
          puff.g = colour.g;
          puff.b = colour.b;
          puff.a = colour.a;
          post(puff);
        }

        // Join the neighbours: mirror towards the joined side, and towards
        // the placer where both or neither side joins.
        const bool up = ConnectsToNeighbour(x, y, 0, 1);
        const bool down = ConnectsToNeighbour(x, y, 0, -1);
        const bool right = ConnectsToNeighbour(x, y, 1, 0);
        const bool left = ConnectsToNeighbour(x, y, -1, 0);
        const bool placerRight = x < placerCell.x || (x == placerCell.x && placerCell.fx > 0.5f);
        const bool above = py > placerPos.y + 1.5;
        const bool mirrorH = left ? (!right || placerRight) : (!right && placerRight);
        const bool mirrorV = up ? (!down || above) : (!down && above);
        if (mirrorH && info.isFlippableHorizontally) block.toggleFlipH();
        if (mirrorV && info.isFlippableVertically) block.toggleFlipV();
        if (mirrorH && (type == 90 || type == 91)) {
          block.variant = 1;
          block.packedValid = false;
        }
      }

      EvSetBlock set;
      set.type = type;
      set.data = block.getPackedState();
      set.x = record.x;
      set.y = record.y;
      set.wall = wall;
      post(set);

      const int remaining = gCore->inventorySystem != nullptr
                                ? gCore->inventorySystem->destroyNumItemsAtIndex(record.entity, index, 1)
                                : 0;
      if (gCore->soundManager != nullptr) gCore->soundManager->playPlaceSound(info.sfxMaterial, px, py);
      gui::InGameGUI* gui = mHost != nullptr ? mHost->inGameGui() : nullptr;
      if (remaining > 0 && isPlayer && gui != nullptr) {
        if (hotbarSlot) {
          gui->flashHotbarSlot(index);
        } else if (heldSlot) {
          gui->flashQuickSlot();
        }
      }
      if (remaining == 0) {
        EvWieldItem wield;
        wield.entity = record.entity;
        wield.itemIndex = index;
        post(wield);
      }

      if (wall) return;
      if (gCore->physicsSystem != nullptr) {
        for (const EntityID found : gCore->physicsSystem->queryInteractables(false, px, py, kCrushHalfSize)) {
          Entity& plant = entities.getEntity(found);
          if (!plant.valid() || !plant.has<WorldObject>() || !plant.get<WorldObject>().isPlant) continue;
          EvKillEntity kill;
          kill.entity = found;
          kill.killer = record.entity;
          post(kill);
        }
      }
      if (gCore->graphicsSettings.enableParticles && mHost != nullptr) {
        mHost->spawnDebris(static_cast<int>(info.particleType), info.particleColours.data(),
                           static_cast<int>(info.particleColours.size()), 1, false, x + 0.5, y, 0.0f, 0.0f);
      }
    };

    if (wall) {
      if (!HasBackgroundNeighbour(Cell(x), Cell(y)) && !HasSolidNeighbour(Cell(x), Cell(y))) {
        TQ_LOG(WARN) << "Invalid tile target!";
        mayPlace = false;
      }
      if (backEmpty && mayPlace) {
        place();
        return;
      }
    } else {
      if (!IsNearSolidBlock(Cell(x), Cell(y)) && backEmpty) {
        TQ_LOG(WARN) << "Invalid tile target";
        mayPlace = false;
      }
      const WorldObjectSystem* objects = gCore->worldObjectSystem;
      if (objects != nullptr && !objects->getAtMap(objects->mObjectCells, Cell(x), Cell(y)).empty()) {
        TQ_LOG(WARN) << "Tile blocked!";
        mayPlace = false;
      }
      if (free && mayPlace) {
        const bool passable = info.collision == COLLISION_TYPE_PLATFORM || info.collision == COLLISION_TYPE_STACKABLE ||
                              info.collision == COLLISION_TYPE_LADDER;
        if (!passable && gCore->physicsSystem != nullptr) {
          const EntityID player =
              mHost != nullptr && mHost->eventState().mAlive ? mHost->eventState().mPlayerEntity : InvalidID;
          bool overlaps = false;
          // Our own exception: a small creature in the cell is shoved out
          // of it, so that a ladybird under the feet never spoils a step.
          for (const EntityID found : gCore->physicsSystem->queryEntitiesInBlock(Cell(x), Cell(y))) {
            if (found != player && !IsSmallCreature(entities.getEntity(found))) overlaps = true;
          }
          // The player keeps a margin around its body free, listed or not,
          // and never gets a block against its heart: the physics pushes a
          // body out of a block it partly covers, but one touching the heart
          // holds it buried.
          Entity& placer = entities.getEntity(record.entity);
          if (placer.valid() && placer.has<Physics>() && HeartWouldTouchCell(placer.get<Physics>(), x, y)) {
            overlaps = true;
          }
          Entity& playerEntity = entities.getEntity(player);
          if (player != InvalidID && playerEntity.valid() && playerEntity.has<Physics>()) {
            const sf::Rect<double> box = ExpandRect(GetPhysicsBounds(playerEntity.get<Physics>()), 0.35, 0.1, 0.35);
            if (box.width > 0.0 && BoxContains(box, px, py)) overlaps = true;
          }
          if (overlaps) {
            TQ_LOG(WARN) << "Block overlaps entities!";
            return;
          }
        }
        if (info.attaches) {
          const bool supported = (info.attachNorth && IsSupportingBlock(x, y + 1)) ||
                                 (info.attachEast && IsSupportingBlock(x + 1, y)) ||
                                 (info.attachSouth && IsSupportingBlock(x, y - 1)) ||
                                 (info.attachWest && IsSupportingBlock(x - 1, y));
          if (!supported) return;
        }
        place();
        if (!passable) ShoveSmallCreaturesOutOf(x, y);
        return;
      }
    }

    if (!same || !mayPlace) return;
    // Placing a block onto its own kind steps through its looks instead.
    Block block = wall ? back : front;
    const BlockInfo& cycled = GetBlockInfo(block.type, !wall);
    const int variants = VariantCount(cycled);
    if (!IsAnimated(cycled) && variants == 0) {
      if (gCore->soundManager != nullptr) gCore->soundManager->playSound(kSoundCycleNothing, px, py, 1.0f);
      return;
    }
    if (IsAnimated(cycled)) block.variant = static_cast<std::uint8_t>((block.variant + 1) % cycled.sprite.variationCount);
    if (variants > 0) block.aux1 = static_cast<std::uint8_t>((block.aux1 + 1) % (variants + 1));
    SetPlaced(block);
    EvSetBlock set;
    set.type = block.type;
    set.data = block.getPackedState();
    set.x = record.x;
    set.y = record.y;
    set.wall = wall;
    post(set);
    if (gCore->soundManager != nullptr) gCore->soundManager->playPlaceSound(cycled.sfxMaterial, px, py);
  }();
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvTryAttachItem>(EvTryAttachItem& record) {
  [&] {
    if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(record.entity)) {
      TQ_LOG(WARN) << "EvTryAttachItem.entity is invalid";
      return;
    }
    EntitySystem& entities = *gCore->entitySystem;
    const int index = record.index;
    const EntityID itemId = GetInventorySlot(record.entity, index).item;
    Entity& itemEntity = entities.getEntity(itemId);
    if (itemId == InvalidID || !itemEntity.valid() || !itemEntity.has<Item>()) {
      TQ_LOG(WARN) << "Trying to attach empty item";
      return;
    }
    const Item& item = itemEntity.get<Item>();
    if (item.itemBaseType != static_cast<int>(ItemBaseType::Item)) return;
    const ItemInfo* info = GetItemInfo(item.itemInfoId);
    if (info == nullptr || info->type != ItemType::Attachable) {
      TQ_LOG(WARN) << "Entity " << record.entity << " trying to attach non-attachable item at index " << index;
      TQ_LOG(INFO) << "Item: " << (info != nullptr ? info->name : std::string("NO ITEM INFO"));
      return;
    }

    const int x = static_cast<int>(record.x);
    const int y = static_cast<int>(record.y);
    const bool isPlayer = IsScenePlayer(mHost, record.entity);
    TargetSoundMaterial material = TargetSoundMaterial::None;
    EntityID created = InvalidID;

    if (info->wo == ResourceID()) {
      static const ResourceID kBridge = GetResourceID("item/bridge");
      if (info->id != kBridge && item.itemInfoId != kBridge) return;
      material = kBridgeMaterial;
      EntityID lookout = record.entity;
      if (mHost != nullptr && mHost->eventState().mAlive) lookout = mHost->eventState().mPlayerEntity;
      const bool facingRight = x + 0.5 > entities.getEntity(lookout).position.x;
      if (TryCreateBridge(created, kBridgeLength, facingRight, 0, x, y) == InvalidID) {
        TryCreateBridge(created, kBridgeLength, !facingRight, 0, x, y);
      }
    } else {
      const WOInfo* woinfo = GetWOInfo(info->wo);
      if (woinfo == nullptr) {
        TQ_LOG(G_FATAL) << "Check failed: (woinfo != nullptr): ";
        return;
      }
      material = woinfo->sfxMaterial;
      WorldObjectInfo woi;
      woi.kind = WorldObjectType::WorldObject;
      woi.type = info->wo;
      woi.x = x;
      woi.y = y;
      switch (woinfo->attachment) {
        case AttachmentType::Normal:
        case AttachmentType::Door:
          woi.attachX = x;
          woi.attachY = y - 1;
          break;
        case AttachmentType::Hanging:
          woi.attachX = x;
          woi.attachY = y + 1;
          break;
        case AttachmentType::Directional:
          woi.attachX = x + record.dx;
          woi.attachY = y + record.dy;
          break;
        case AttachmentType::Side:
          woi.attachX = x + record.dx;
          woi.attachY = y;
          break;
        case AttachmentType::HDoor:
          woi.attachX = x - 1;
          woi.attachY = y;
          break;
        case AttachmentType::Internal:
          woi.attachX = x;
          woi.attachY = y;
          break;
        default:
          break;
      }
      created = CreateWorldObject(woi);
      if (created != InvalidID) AddPlaceAnimation(created);

      // Plants under the new object are crushed.
      const auto crush = [&](int cx, int cy) {
        if (gCore->physicsSystem == nullptr) return;
        for (const EntityID found :
             gCore->physicsSystem->queryInteractables(false, cx + 0.5, cy + 0.5, kCrushHalfSize)) {
          Entity& plant = entities.getEntity(found);
          if (!plant.valid() || !plant.has<WorldObject>() || !plant.get<WorldObject>().isPlant) continue;
          EvKillEntity kill;
          kill.entity = found;
          kill.killer = record.entity;
          post(kill);
        }
      };
      const int n = woinfo->doorSize;
      switch (woinfo->attachment) {
        case AttachmentType::Normal: {
          Entity& object = entities.getEntity(created);
          if (created == InvalidID || !object.valid() || !object.has<Physics>()) break;
          const PhysicsQuad& box = object.get<Physics>().hitQuad;
          const CellSpan cells = CellsUnderBox(object.position, box.left, box.right, box.bottom, box.top);
          for (int cx = cells.left; cx < cells.right; ++cx) {
            for (int cy = cells.bottom; cy < cells.top; ++cy) crush(cx, cy);
          }
          break;
        }
        case AttachmentType::Hanging:
        case AttachmentType::Directional:
        case AttachmentType::Side:
          crush(x, y);
          break;
        case AttachmentType::Door:
          for (int i = 0; i < n; ++i) crush(x, y + i);
          break;
        case AttachmentType::HDoor:
          for (int i = 0; i < n; ++i) crush(x + i, y);
          break;
        default:
          break;
      }
    }

    if (created == InvalidID) return;
    if (item.count < 2 && entities.getEntity(record.entity).has<Effectable>()) {
      // The last one goes: what wielding it gave ends with it.
      for (const Status& status : entities.getEntity(record.entity).get<Effectable>().statuses) {
        if (status.owner != itemId || status.effect.durationType != EffectDuration::Used) continue;
        EvWieldItem wield;
        wield.entity = record.entity;
        wield.itemIndex = index;
        post(wield);
      }
    }
    const int remaining = gCore->inventorySystem != nullptr
                              ? gCore->inventorySystem->destroyNumItemsAtIndex(record.entity, index, 1)
                              : 0;
    if (isPlayer && gCore->soundManager != nullptr) {
      if (material != TargetSoundMaterial::None) {
        gCore->soundManager->playPlaceSound(material, x, y);
      } else {
        gCore->soundManager->playSound(kSoundAttachNoMaterial, x, y, 1.0f);
      }
    }
    if (remaining == 0) {
      EvWieldItem wield;
      wield.entity = record.entity;
      wield.itemIndex = index;
      post(wield);
    }
  }();

  if (mHost != nullptr && gCore != nullptr && gCore->isControllerMode()) {
    // The attached object takes a moment to show up for the target query.
    const AimLock& lock = mHost->eventState().mAimLock;
    if (lock.state == 6 && lock.attachLocked) {
      RegionEventHost* host = mHost;
      host->addDelayedAction([host] { host->retargetAttach(); }, 0.25);
    }
  }
  broadcastEvent(record);
}

}  // namespace tq
