#include "tq/game/objects/worldobjectentities.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/world/worldqueries.h"
#include "vek/inlined_vector.h"

namespace tq {

namespace {

constexpr int kCentreChunkOrigin = 256;  // messages print cells relative to it
constexpr int kChunkCells = 256;
constexpr int kDoorLayer = 210;
constexpr int kMaxExtraCells = 8;

using CellList = vek::inlined_vector<sf::Vector2<int>, kMaxExtraCells>;

FourCC Code(const char* text) { return FourCC(std::string(text)); }

// Takes the cell when it lies in the world's inner chunks and its foreground
// block is not air; anything else is skipped silently. The list holds what
// the WorldObject can keep.
void OfferCell(CellList& cells, int x, int y) {
  const World* world = gCore->world;
  if (world == nullptr || cells.size() >= kMaxExtraCells) return;
  const int endX = kChunkCells * (world->chunksWide() - 1);
  const int endY = kChunkCells * (world->chunksHigh() - 1);
  if (x < kChunkCells || y < kChunkCells || x >= endX || y >= endY) return;
  if (world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type == 0) return;
  cells.push_back({x, y});
}

// The further foreground cells that hold the object: the type's own offsets,
// then the ones its sprite implies for the two kinds whose pictures reach
// into a neighbouring block.
CellList FindExtraCells(const WOInfo& info, const WorldObjectInfo& woi, ResourceID sprite) {
  static const ResourceID supportSmall = GetResourceID("wo/wooden_support_small");
  static const ResourceID wallDecoration = GetResourceID("wo/wall_decoration");
  static const ResourceID supportTop = GetResourceID("sprite/wo/wooden_support_top");
  static const ResourceID supportBottom = GetResourceID("sprite/wo/wooden_support_bottom");
  static const ResourceID supportSmallSprite = GetResourceID("sprite/wo/wooden_support_small");
  static const ResourceID supportSmall2 = GetResourceID("sprite/wo/wooden_support_small_2");
  static const ResourceID curlLeft = GetResourceID("sprite/wo/wall_stone_curl_left");
  static const ResourceID curlRight = GetResourceID("sprite/wo/wall_stone_curl_right");
  static const ResourceID mineSupport = GetResourceID("sprite/wo/mine_support_1x4");

  const int x = woi.x;
  const int y = woi.y;
  const int ax = woi.attachX;
  const int ay = woi.attachY;
  CellList cells;
  for (const sf::Vector2<int>& d : info.extraAttachedFg) OfferCell(cells, x + d.x, y + d.y);

  if (info.id == supportSmall) {
    // The small supports lean diagonally away from the block they stand on.
    const int side = ax > x ? ax - 1 : ax + 1;
    if (sprite == supportTop) {
      OfferCell(cells, ax, ay - 1);
    } else if (sprite == supportBottom) {
      OfferCell(cells, ax, ay + 1);
    } else if (sprite == supportSmallSprite) {
      OfferCell(cells, side, ay + 2);
    } else if (sprite == supportSmall2) {
      OfferCell(cells, side, ay - 2);
    }
  } else if (info.id == wallDecoration) {
    if (sprite == curlLeft) {
      for (const sf::Vector2<int> d : {sf::Vector2<int>{1, 0}, {1, 1}, {0, -1}, {-1, -1}}) OfferCell(cells, x + d.x, y + d.y);
    } else if (sprite == curlRight) {
      for (const sf::Vector2<int> d : {sf::Vector2<int>{-1, 0}, {-1, 1}, {0, -1}, {1, -1}}) OfferCell(cells, x + d.x, y + d.y);
    } else if (sprite == mineSupport) {
      OfferCell(cells, x, y - 1);
    }
  }
  return cells;
}

// The type's own sprite, else the record's, else one of the type's list
// (drawn from the generator's random while a region is generated).
ResourceID ChooseSprite(const WOInfo& info, const WorldObjectInfo& woi) {
  if (info.sprite.value != 0) return info.sprite;
  if (woi.sprite.value != 0) return woi.sprite;
  if (!info.sprites.empty()) return info.sprites[static_cast<std::size_t>(RandomUpTo(static_cast<int>(info.sprites.size()) - 1))];
  return ResourceID{};
}

// The block record of a cell's foreground block; the first record stands in
// for types without one.
const BlockInfo& ForegroundRecord(std::uint16_t type) {
  const BlockManager* manager = gCore->blockManager;
  if (manager == nullptr) return GetBlockInfo(type, true);
  const BlockInfo* binfo = manager->blocks().at(type);
  if (binfo == nullptr) binfo = manager->blocks().at(0);
  TQ_GCHECK(binfo != nullptr);
  // Only reached once a fatal message has been written before (then checks
  // only log): the cell counts as blocked.
  static const BlockInfo blocked = [] {
    BlockInfo info;
    info.collision = COLLISION_TYPE_FULL;
    return info;
  }();
  return binfo != nullptr ? *binfo : blocked;
}

bool OpeningCellFree(int x, int y) {
  const World* world = gCore->world;
  if (world == nullptr) return false;
  const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (ForegroundRecord(block.type).collision != COLLISION_TYPE_NONE) return false;
  const WorldObjectSystem* objects = gCore->worldObjectSystem;
  return objects == nullptr ||
         objects->getAtMap(objects->mObjectCells, static_cast<unsigned>(x), static_cast<unsigned>(y)).empty();
}

// A door needs floor and ceiling (a hatch both side blocks) and a free
// opening between them; the base cell is the object's own.
bool DoorFits(const WOInfo& info, int x, int y, bool hatch) {
  static const ResourceID smallIronGate = GetResourceID("wo/gate_small_iron");
  static const ResourceID smallWoodenGate = GetResourceID("wo/gate_small_wooden");
  const int ds = info.doorSize;
  const auto ux = [](int v) { return static_cast<unsigned>(v); };
  bool ends = false;
  if (hatch) {
    ends = CanAttachWorldObject(ux(x), ux(y), ux(x - 1), ux(y)) &&
           CanAttachWorldObject(ux(x + ds - 1), ux(y), ux(x + ds), ux(y));
  } else {
    // The small gates hang free at the top.
    const bool ceiling = info.id == smallIronGate || info.id == smallWoodenGate ||
                         CanAttachWorldObject(ux(x), ux(y + ds - 1), ux(x), ux(y + ds));
    ends = CanAttachWorldObject(ux(x), ux(y), ux(x), ux(y - 1)) && ceiling;
  }
  if (!ends) return false;
  for (int i = 1; i < ds; ++i) {
    if (!(hatch ? OpeningCellFree(x + i, y) : OpeningCellFree(x, y + i))) return false;
  }
  return true;
}

bool AnchorAdjacent(const WOInfo& info, const WorldObjectInfo& woi) {
  if (std::abs(woi.x - woi.attachX) > 1 || std::abs(woi.y - woi.attachY) > 1) {
    TQ_LOG(WARN) << "WorldObject " << info.resourceName << " is directional but anchor is more than 1 away from pivot";
    return false;
  }
  return true;
}

// Places the entity by the type's attachment: the placement's answer (the
// invalid id when it made nothing), or nothing when the object was refused
// here with a message of its own.
std::optional<EntityID> Place(const WOInfo& info, const WorldObjectInfo& woi, ResourceID sprite, int direction) {
  EntityID out = InvalidID;
  const int x = woi.x;
  const int y = woi.y;
  switch (info.attachment) {
    case AttachmentType::Normal:
      return CreateStandingObject(out, x, y, sprite, info.z, 0, false);
    case AttachmentType::Floating:
      return CreateStandingObject(out, x, y, sprite, info.z, 0, true);
    case AttachmentType::Internal:
      return CreateInternalObject(out, x, y, sprite, info.z);
    case AttachmentType::Wall:
      if (!woi.serialise) TQ_LOG(WARN) << "Hmm: unserialised wall object??";
      return CreateWallObject(out, x, y, sprite, info, info.z);
    case AttachmentType::Hanging:
      return CreateDirectionalObject(out, info.name.c_str(), x, y, AttachDirection(x, y, x, y + 1), sprite, info.z, 0);
    case AttachmentType::Directional:
      if (!AnchorAdjacent(info, woi)) return std::nullopt;
      return CreateDirectionalObject(out, info.name.c_str(), x, y, direction, sprite, info.z, 0);
    case AttachmentType::Side:
      if (!AnchorAdjacent(info, woi)) return std::nullopt;
      if (direction == 0 || direction == 1) {
        if (gLogItemWarnings) {
          TQ_LOG(WARN) << "Trying to attach " << info.name << " to a N or S surface (but only supports W and E).";
        }
        return std::nullopt;
      }
      return CreateDirectionalObject(out, info.name.c_str(), x, y, direction, sprite, info.z, 0);
    case AttachmentType::Door:
    case AttachmentType::HDoor: {
      const bool hatch = info.attachment == AttachmentType::HDoor;
      if (!DoorFits(info, x, y, hatch)) {
        if (gLogItemWarnings) TQ_LOG(WARN) << "Couldn't create door at " << x << "," << y;
        return std::nullopt;
      }
      if (hatch) return CreateDirectionalObject(out, info.name.c_str(), x, y, 2, sprite, kDoorLayer, 0);
      return CreateStandingObject(out, x, y, sprite, kDoorLayer, 0, false);
    }
    case AttachmentType::Invalid:
      TQ_LOG(WARN) << "World object has AttachmentType::Invalid!";
      return std::nullopt;
  }
  return InvalidID;  // an attachment without a placement fails like one
}

int FrameCount(const SpriteMap& map, FourCC animation) { return map.getSprite(animation).frameCount; }

// The animation shown from the start: doors closed, otherwise the one chosen
// for the attachment, played when it moves; objects marked for it start on
// a random frame so that neighbours do not move in step.
void StartAnimation(Entity& e, const WOInfo& info, FourCC animation) {
  if (!e.has<SpriteDriver>()) return;
  SpriteDriver& driver = e.get<SpriteDriver>();
  const SpriteMap& map = driver.spriteMap;
  const int kind = InteractiveKindOf(e);
  if (kind == static_cast<int>(WOType::Door) || kind == static_cast<int>(WOType::HDoor)) {
    SpriteSystem::setAnimation(driver, Code("clos"), true);
  } else if (kind == static_cast<int>(WOType::IDoor)) {
    const FourCC closed = Code("clos");
    SpriteSystem::setAnimation(driver, map.modes.contains(closed) ? closed : Code("wrld"), false);
  } else {
    SpriteSystem::setAnimation(driver, animation, FrameCount(map, animation) > 1);
  }
  const int frames = FrameCount(map, animation);
  if (info.startOnRandomFrame && frames > 1) SpriteSystem::setFrame(driver, RandomUpTo(frames - 1));
}

}  // namespace

int InteractiveKindOf(Entity& entity) {
  return entity.has<Interactive>() ? entity.get<Interactive>().kind : 0;
}

EntityID TryCreateAttachedTurret() {
  TQ_LOG(WARN) << "TryCreateAttachedTurret: deprecated";
  return InvalidID;
}

bool ChooseWorldObjectAnimation(Entity& entity, const WOInfo& info, int direction, FourCC& animation) {
  animation = Code("wrld");
  if (!entity.has<SpriteDriver>()) return true;
  const SpriteDriver& driver = entity.get<SpriteDriver>();
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(driver.spriteId) : nullptr;
  if (map == nullptr) {
    TQ_LOG(WARN) << "Invalid spritemap " << GetResourceName(driver.spriteId) << " for WO " << info.resourceName;
    gCore->entitySystem->removeEntity(entity.id, 0);
    return false;
  }
  switch (info.attachment) {
    case AttachmentType::Normal:
      for (const char* name : {"wrld", "anim", "n___", "dflt"}) {
        if (map->modes.contains(Code(name))) {
          animation = Code(name);
          break;
        }
      }
      break;
    case AttachmentType::Hanging:
      animation = Code("s___");
      break;
    case AttachmentType::Directional:
      animation = Code(direction == 1 ? "s___" : direction == 2 ? "e___" : direction == 3 ? "w___" : "n___");
      break;
    case AttachmentType::Side:
      if (direction == 2) animation = Code("e___");
      if (direction == 3) animation = Code("w___");
      break;
    default:
      break;
  }
  return true;
}

EntityID GameItemFactoryImpl::createWorldObject(const WorldObjectInfo& woi) {
  const WOInfo* info = FindWOInfo(woi.type);
  if (woi.kind != WorldObjectType::WorldObject || info == nullptr) {
    TQ_LOG(WARN) << "World Object Info invalid!";
    return InvalidID;
  }
  const ResourceID sprite = ChooseSprite(*info, woi);

  const CellList extraCells = FindExtraCells(*info, woi, sprite);
  if (!info->extraAttachedFg.empty() && extraCells.empty()) {
    TQ_LOG(WARN) << "Can't create " << GetResourceName(sprite) << " at block " << (woi.x - kCentreChunkOrigin) << ","
                 << (woi.y - kCentreChunkOrigin) << " (reason: no valid extra attachment blocks)";
    return InvalidID;
  }

  const int direction = AttachDirection(woi.x, woi.y, woi.attachX, woi.attachY);
  const std::optional<EntityID> placed = Place(*info, woi, sprite, direction);
  if (!placed) return InvalidID;
  const EntityID id = *placed;
  if (id == InvalidID) {
    if (gLogItemWarnings) TQ_LOG(WARN) << "Couldn't create WO!";
    return InvalidID;
  }

  Entity& e = gCore->entitySystem->getEntity(id);
  FourCC animation;
  if (!ChooseWorldObjectAnimation(e, *info, direction, animation)) return InvalidID;
  e.name = woi.name.empty() ? info->name.c_str() : woi.name.c_str();

  WorldObjectBuild build{e, *info, woi, sprite, direction, animation, extraCells, {woi.x, woi.y}};
  if (info->interactive != 0) SetUpInteractiveParts(build);
  ApplyHealthOrIndestructible(build);
  AddForgeSmoke(build);
  AddEnvironmentReactionAndFlames(build);
  AddMoonstoneGlow(build);
  AddDroppedItem(build);
  SetUpWorldObjectRecord(build);
  SetSignText(build);
  StartAnimation(e, *info, animation);
  ApplyFlipOrWallShift(build);
  SetSensorTarget(build);
  AddSensors(build);
  SetRecipeList(build);
  SetCollisionBox(build);
  AddDoorBodies(build);
  AppendExtraCells(build);
  AddWallBackingCells(build);
  SetFogAndFluidBlocking(build);
  AddObjectLight(build);
  AddGlowAndDrawFlags(build);
  AddAdditiveOverlay(build);
  AddInternalDoorEmitterAndIcons(build);
  AddLightBeams(build);
  SetDetailLevel(build);
  return id;
}

}  // namespace tq
