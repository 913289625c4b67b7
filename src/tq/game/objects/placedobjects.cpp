#include "tq/game/objects/placedobjects.h"

#include <cmath>
#include <numbers>
#include <string>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemglobals.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/renderer/tiles/tileselection.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldqueries.h"

namespace tq {

namespace {

constexpr float kPixelsPerBlock = 8.0f;
constexpr int kCentreChunkOrigin = 256;  // messages print cells relative to it

EntitySystem& Entities() { return *gCore->entitySystem; }

FourCC Code(const char* text) { return FourCC(std::string(text)); }

const SpriteMap* FindSpriteMap(ResourceID id) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  return loader != nullptr ? loader->findSpriteMap(id) : nullptr;
}

// The map, or null after the warning that a missing map always gives.
const SpriteMap* RequireSpriteMap(ResourceID id) {
  const SpriteMap* map = FindSpriteMap(id);
  if (map == nullptr) TQ_LOG(WARN) << "Sprite " << GetResourceName(id) << " doesn't exist";
  return map;
}

// What each direction code means for a directional object.
struct DirectionRow {
  int anchorDx;
  int anchorDy;
  double offsetX;  // of the entity from the cell's corner, before the nudge
  double offsetY;
  bool nudged;  // held from the side: follows the anchor block's drawn offset
  const char* animation;
  PhysicsQuad box;  // the body when the sprite gives none
};

constexpr DirectionRow kDirections[4] = {
    {0, -1, 0.4375, 0.0, false, "n___", {-0.525f, 0.525f, 1.025f, -0.025f}},
    {0, 1, 0.4375, 0.875, false, "s___", {-0.525f, 0.525f, 0.025f, -1.025f}},
    {-1, 0, 0.0625, 0.375, true, "e___", {-0.275f, 0.775f, 0.525f, -0.525f}},
    {1, 0, 0.9375, 0.375, true, "w___", {-0.775f, 0.275f, 0.525f, -0.525f}},
};
// Any other code: held by its own cell (which never passes the support
// test), placed and drawn like code 1 but boxed like code 0.
constexpr DirectionRow kOtherDirection = {0, 0, 0.4375, 0.875, false, "n___", {-0.525f, 0.525f, 1.025f, -0.025f}};

const DirectionRow& DirectionOf(int code) { return code >= 0 && code < 4 ? kDirections[code] : kOtherDirection; }

// The horizontal pixel nudge of a block's drawing by its offset code; the
// vertical codes (8 and up) and anything out of range give none.
int NudgePixels(const Block& block) { return block.aux4 < 16 ? OffsetOfIndex(block.aux4).dx : 0; }

sf::Vector2f FirstFrameOrigin(const SpriteResource& sprite) {
  if (sprite.frames.empty()) return {0.0f, 0.0f};
  return {static_cast<float>(sprite.frames[0].originX), static_cast<float>(sprite.frames[0].originY)};
}

Renderable PlacedRenderable(int layer) {
  Renderable r;
  r.depth = layer;
  r.scale = {1.0f, 1.0f};
  return r;
}

Physics PlacedBody() {
  Physics physics;
  physics.size = {1.0f, 1.0f};
  return physics;
}

void SetBodyBox(Physics& physics, const PhysicsQuad& box) {
  physics.hitQuad = box;
  physics.areaRect = sf::FloatRect(box.left, box.top, box.right - box.left, box.top - box.bottom);
}

EntityID& CreateTrap(EntityID& out, int x, int y, const char* spriteName, const char* name, int serialType,
                     float cullMargin) {
  static const FourCC tileAnimations[4] = {Code("til1"), Code("til2"), Code("til3"), Code("til4")};
  out = InvalidID;
  const ResourceID sprite = GetResourceID(spriteName);
  const SpriteMap* map = FindSpriteMap(sprite);
  if (map == nullptr) return out;

  Entity& e = Entities().createEntity();
  e.name = name;
  e.position = {x + 0.0625, static_cast<double>(y)};
  e.add(Health(8.0f, 0u, true));
  SpriteDriver driver = CreateSpriteDriver(sprite);
  SpriteSystem::setAnimation(driver, tileAnimations[x & 3], true);
  e.add(driver);

  WorldObject object;
  object.inWorld = true;
  object.occupiesCell = true;
  object.x = static_cast<std::uint32_t>(x);
  object.y = static_cast<std::uint32_t>(y);
  object.blocksFog = object.refreshesFog = true;
  object.blocksFluid = object.wakesFluid = true;
  object.dissolvesWhenSteppedOn = true;
  object.serialType = serialType;
  e.add(object);

  Renderable r = PlacedRenderable(20);
  r.cullMargin = {cullMargin, cullMargin};
  SetBoundsFromSpriteMap(r, *map);
  e.add(r);

  // The trap holds fluid up now: the cells around it and the two rows above
  // must flow again.
  if (FluidManager* fluids = gCore->fluidManager) {
    const WorldPosition cell(e.position);
    for (int row = cell.y; row <= cell.y + 2; ++row) fluids->wakeAround(cell.x, row);
  }

  Physics physics = PlacedBody();
  physics.frozen = true;  // built from the sprite's shapes
  SetBodyRectsFromSpriteMap(physics, *map);
  physics.solidQuad = true;
  physics.secondQuad = PhysicsQuad{0.0f, 1.0f, 1.0f, 0.0f};  // solid over the whole cell
  e.add(physics);
  out = e.id;
  return out;
}

}  // namespace

int AttachDirection(int x, int y, int ax, int ay) {
  if (ax - x == 1) return 3;
  if (ax - x == -1) return 2;
  if (ay - y == 1) return 1;
  if (ay - y == -1) return 0;
  return 1;
}

void AddPlatformRects(Physics& physics, std::span<const sf::FloatRect> rects, sf::Vector2f shift) {
  for (const sf::FloatRect& r : rects) {
    physics.platformRects.push_back(sf::FloatRect(r.left / kPixelsPerBlock + shift.x,
                                                  (1.0f - r.top) / kPixelsPerBlock + shift.y,
                                                  r.width / kPixelsPerBlock, r.height / kPixelsPerBlock));
  }
}

EntityID& CreateStandingObject(EntityID& out, int x, int y, ResourceID sprite, int layer, int serialType,
                               bool floating) {
  out = InvalidID;
  if (!floating && !CanAttachWorldObject(x, y, x, y - 1)) {
    if (gLogItemWarnings) {
      TQ_LOG(WARN) << "Can't create " << GetResourceName(sprite) << " at block " << (x - kCentreChunkOrigin) << ","
                   << (y - kCentreChunkOrigin);
    }
    return out;
  }
  const SpriteMap* map = RequireSpriteMap(sprite);
  if (map == nullptr) return out;

  Entity& e = Entities().createEntity();
  e.position = {x + 0.4375, static_cast<double>(y)};
  e.add(CreateSpriteDriver(sprite));

  WorldObject object;
  object.inWorld = true;
  object.attached = !floating;
  object.attachedToWall = false;
  if (!floating) {
    object.attachX = static_cast<std::uint32_t>(x);
    object.attachY = static_cast<std::uint32_t>(y - 1);
  }
  object.x = static_cast<std::uint32_t>(x);
  object.y = static_cast<std::uint32_t>(y);
  object.spriteMap = sprite;
  object.serialType = serialType;
  object.occupiesCell = true;
  e.add(object);

  Renderable r = PlacedRenderable(layer);
  SetBoundsFromSpriteMap(r, *map);
  e.add(r);

  Physics physics = PlacedBody();
  SetBodyRectsFromSpriteMap(physics, *map);
  physics.frozen = floating;  // a free-floating object is shaped by its sprite
  AddPlatformRects(physics, map->platformRects);
  e.add(physics);

  e.add(Effectable());
  out = e.id;
  return out;
}

EntityID& CreateDirectionalObject(EntityID& out, const char* name, int x, int y, int direction, ResourceID sprite,
                                  int layer, int serialType) {
  out = InvalidID;
  const DirectionRow& row = DirectionOf(direction);
  const int ax = x + row.anchorDx;
  const int ay = y + row.anchorDy;
  if (!CanAttachWorldObject(x, y, ax, ay)) {
    if (gLogItemWarnings) TQ_LOG(WARN) << "Can't create " << name << " at block " << x << "," << y;
    return out;
  }
  const SpriteMap* map = RequireSpriteMap(sprite);
  if (map == nullptr) return out;

  double nudge = 0.0;
  if (row.nudged && gCore->world != nullptr) {
    nudge = NudgePixels(gCore->world->getBlock(static_cast<std::uint32_t>(ax), static_cast<std::uint32_t>(ay))) /
            static_cast<double>(kPixelsPerBlock);
  }
  Entity& e = Entities().createEntity();
  e.position = {x + row.offsetX + nudge, y + row.offsetY};
  SpriteDriver driver = CreateSpriteDriver(sprite);

  // The direction's picture may sit differently on its origin than the
  // first one; the platforms, measured on the first, follow it.
  FourCC animation = Code(row.animation);
  sf::Vector2f originShift(0.0f, 0.0f);
  if (map->modes.contains(animation)) {
    if (map->modes.contains(map->firstMode)) {
      originShift = FirstFrameOrigin(map->getSprite(animation)) - FirstFrameOrigin(map->getSprite(map->firstMode));
    }
  } else {
    animation = map->defaultAnimation;
  }
  SpriteSystem::setAnimation(driver, animation, false);
  e.add(driver);
  e.add(Effectable());

  WorldObject object;
  object.attachX = static_cast<std::uint32_t>(ax);
  object.attachY = static_cast<std::uint32_t>(ay);
  object.x = static_cast<std::uint32_t>(x);
  object.y = static_cast<std::uint32_t>(y);
  object.spriteMap = sprite;
  object.serialType = serialType;
  object.inWorld = true;
  object.attached = true;
  object.attachedToWall = false;
  object.occupiesCell = true;
  e.add(object);

  e.add(PlacedRenderable(layer));
  ApplySpriteGlow(e, true, 0.5);

  Physics physics = PlacedBody();
  const SpriteResource& shown = map->getSprite(animation);
  if (shown.hasBounds) {
    const sf::IntRect& b = shown.bounds;
    const float left = static_cast<float>(b.left) / kPixelsPerBlock;
    const float top = (1.0f - static_cast<float>(b.top)) / kPixelsPerBlock;
    SetBodyBox(physics, {left, left + static_cast<float>(b.width) / kPixelsPerBlock, top,
                         top - static_cast<float>(b.height) / kPixelsPerBlock});
  } else {
    SetBodyBox(physics, row.box);
    e.get<Renderable>().cullMargin = {5.0f, 5.0f};
  }
  AddPlatformRects(physics, map->platformRects,
                   {-originShift.x / kPixelsPerBlock, originShift.y / kPixelsPerBlock});
  e.add(physics);
  out = e.id;
  return out;
}

EntityID& CreateInternalObject(EntityID& out, int x, int y, ResourceID sprite, int layer) {
  out = InvalidID;
  if (RequireSpriteMap(sprite) == nullptr) return out;

  Entity& e = Entities().createEntity();
  e.position = {x + 0.4375, static_cast<double>(y)};
  e.add(CreateSpriteDriver(sprite));

  WorldObject object;
  object.spriteMap = sprite;
  object.inWorld = true;
  object.attached = true;
  object.attachedToWall = false;
  object.attachX = object.x = static_cast<std::uint32_t>(x);
  object.attachY = object.y = static_cast<std::uint32_t>(y);
  object.occupiesCell = false;
  object.serialType = 0;
  e.add(object);

  Renderable r = PlacedRenderable(layer);
  r.cullMargin = {3.0f, 3.0f};
  e.add(r);
  e.add(Effectable());
  out = e.id;
  return out;
}

EntityID& CreateWallObject(EntityID& out, int x, int y, ResourceID sprite, const WOInfo& info, int layer) {
  out = InvalidID;
  const SpriteMap* map = RequireSpriteMap(sprite);
  if (map == nullptr) return out;

  Entity& e = Entities().createEntity();
  e.position = {x + 0.4375, y + 0.375};
  SpriteDriver driver = CreateSpriteDriver(sprite);
  SpriteSystem::setAnimation(driver, Code("wrld"), true);
  e.add(driver);

  WorldObject object;
  object.inWorld = true;
  object.attached = true;
  object.attachedToWall = true;
  object.isWallButCanBeAttacked = info.isWallButCanBeAttacked;
  // A wall decoration no swing strikes (moss, mushrooms, crystals on the
  // rock) gives the pointer up to the block in front of it: else a block it
  // is drawn over could never be mined.
  object.hoverPrefersBlock = !info.isWallButCanBeAttacked;
  object.attachX = object.x = static_cast<std::uint32_t>(x);
  object.attachY = object.y = static_cast<std::uint32_t>(y);
  object.spriteMap = sprite;
  object.passivelyAttacked = false;
  object.worldObjectFilter = true;
  e.add(object);

  Renderable r = PlacedRenderable(layer);
  SetBoundsFromSpriteMap(r, *map);

  Physics physics = PlacedBody();
  SetBodyRectsFromSpriteMap(physics, *map);
  // Drawn as far out as its body reaches.
  r.cullMargin = {physics.hitQuad.right - physics.hitQuad.left, physics.hitQuad.top - physics.hitQuad.bottom};
  e.add(r);
  AddPlatformRects(physics, map->platformRects);
  e.add(physics);

  e.add(Effectable());
  out = e.id;
  return out;
}

EntityID& CreateGrassTrap(EntityID& out, int x, int y) {
  return CreateTrap(out, x, y, "sprite/wo/trap_grass", "soil", kSerialGrassTrap, 2.0f);
}

EntityID& CreateSandstoneTrap(EntityID& out, int x, int y) {
  return CreateTrap(out, x, y, "sprite/wo/trap_sandstone", "sandstone", kSerialSandstoneTrap, 3.0f);
}

EntityID& CreateStuckArrowAtHit(EntityID& out, int x, int y, float fx, float fy, sf::Vector2f dir, bool flip,
                                double angle) {
  constexpr double kPi = std::numbers::pi;
  const bool level = std::abs(angle) < 0.2;
  const bool lowerEdge = fy < 0.05f;
  const bool upperEdge = fy >= 0.95f;
  // A level arrow grazing the block's bottom or top edge would barely show:
  // it is tilted into the block instead.
  if (level && (lowerEdge || upperEdge)) {
    flip = dir.x <= 0.0f;
    angle = RandomRealBetween(-kPi / 8.0, kPi / 8.0) + (lowerEdge ? kPi / 4.0 : -kPi / 4.0);
  }
  double dx = 0.3 * std::cos(angle);
  double dy = 0.3 * std::sin(angle);
  if (flip) dx = -dx;
  if (upperEdge) dy += 0.13;
  return CreateStuckArrow(out, x, y, flip, {x + fx - dx, y + fy - dy}, angle);
}

EntityID& CreateStuckArrow(EntityID& out, int x, int y, bool flip, sf::Vector2<double> pos, double angle) {
  static const ResourceID arrowSprite = GetResourceID("sprite/item/arrow");
  static const ResourceID arrowItem = GetResourceID("item/arrow");
  out = InvalidID;
  const World* world = gCore->world;
  if (world == nullptr) return out;
  const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (GetBlockInfo(block.type, true).id == 0) return out;  // air holds no arrow
  if (RequireSpriteMap(arrowSprite) == nullptr) return out;

  Entity& e = Entities().createEntity();
  e.name = "an arrow";
  e.position = pos;
  e.add(Health(4.0f, 0u, true));

  Item item;
  item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
  item.count = 1;
  item.itemInfoId = arrowItem;
  item.pickupable = true;
  e.add(item);
  e.add(Effectable());

  SpriteDriver driver = CreateSpriteDriver(arrowSprite);
  SpriteSystem::setAnimation(driver, Code("e___"), true);
  e.add(driver);

  WorldObject object;
  object.attachX = static_cast<std::uint32_t>(x);
  object.attachY = static_cast<std::uint32_t>(y);
  object.inWorld = true;
  object.attached = true;
  object.attachedToWall = false;
  object.serialType = kSerialStuckArrow;
  e.add(object);

  Renderable r = PlacedRenderable(200);
  r.cullMargin = {3.0f, 3.0f};
  r.spawnWobble = true;
  r.pivot = {0.3f, 0.0f};             // drawn from its tip, which is in the block
  r.scale.x = flip ? -1.0f : 1.0f;  // the sign of the scale mirrors
  r.rotation = angle * 180.0 / std::numbers::pi;
  e.add(r);

  Physics physics = PlacedBody();
  physics.hitQuad = PhysicsQuad{-0.8f, 0.8f, 0.8f, -0.8f};
  e.add(physics);

  const EntityID arrowId = e.id;
  const double rotation = r.rotation;
  // An arrow pointing upwards has its feathers below the tip: the bubble
  // moves down with them.
  const sf::Vector2<double> bubbleOffset = rotation > 0.0 && rotation < 180.0 ? sf::Vector2<double>(0.0, -0.25)
                                                                              : sf::Vector2<double>(0.0, 0.0);
  AddItemBubble(arrowId, bubbleOffset);
  out = arrowId;
  return out;
}

EntityID GameItemFactoryImpl::createStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction,
                                              bool mirror, float angle) {
  EntityID out = InvalidID;
  return CreateStuckArrowAtHit(out, x, y, fraction.x, fraction.y, direction, mirror, angle);
}

}  // namespace tq
