#include "tq/game/items/itementities.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/effect/rendereffectbounce.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::int32_t kItemLayer = 100;
constexpr std::int32_t kItemSerialType = 7;
constexpr int kMaxUid = 999999;
constexpr float kPickupDelay = 0.1f;
constexpr std::uint32_t kEmptyBucketColour = 0x43433DFFu;  // 67, 67, 61, 255

const FourCC& IconMode() {
  static const FourCC icon(std::string("icon"));
  return icon;
}

FireEmitterFunction& FireEmitterForTests() {
  static FireEmitterFunction function;
  return function;
}

EntitySystem& Entities() { return *gCore->entitySystem; }

const SpriteMap* FindSpriteMap(ResourceID id) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  return loader != nullptr ? loader->findSpriteMap(id) : nullptr;
}

// The loose-item set-up that every body of this file shares.
Physics ItemBody(float w, float h) {
  Physics physics;
  physics.velocity = {0.0f, 0.0f};
  physics.size = {w, h};
  physics.onGround = false;
  physics.pickupScan = true;
  return physics;
}

WorldObject ItemWorldObject() {
  WorldObject object;
  object.serialType = kItemSerialType;
  return object;
}

template <class C>
void AddDisabled(Entity& e, const C& component) {
  e.add(component);
  e.disable<C>();
}

template <class C>
void EnableIfPresent(Entity& e) {
  if (e.has<C>() && !e.get<C>().enabled) e.enable<C>();
}

template <class C>
void DisableIfPresent(Entity& e) {
  if (e.has<C>() && e.get<C>().enabled) e.disable<C>();
}

// The sprite an item shows: its map's "icon", else the map's default.
const SpriteResource& ItemSprite(const SpriteMap& map) {
  return map.modes.contains(IconMode()) ? map.getSprite(IconMode()) : map.getSprite(map.defaultAnimation);
}

Item ItemOfType(const ItemInfo& info) {
  static const ResourceID bucket = GetResourceID("item/bucket");
  Item item;
  item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
  item.count = 1;
  item.itemInfoId = info.id;
  item.seed = RandomUpTo(kMaxUid);
  item.hasDurability = info.hasDurability;
  item.durability = info.durability;
  item.maxDurability = info.maxDurability;
  item.energy = info.energy;
  item.maxEnergy = info.energy;
  item.pickupable = true;
  item.pickupDelay = kPickupDelay;
  item.despawns = true;
  item.isBucket = info.id == bucket;
  item.flaming = info.flaming;
  item.deathMarks[0] = info.lostAtDeath;
  for (ItemAspect aspect : info.aspects) {
    if (item.aspects.size() >= static_cast<std::size_t>(Item::kMaxAspects)) break;
    item.aspects.push_back(aspect);
    if (aspect == ItemAspect::Energised) item.energy *= 2.0;
  }
  return item;
}

Renderable ItemRenderable(const ItemInfo& info) {
  Renderable r;
  r.depth = kItemLayer;
  r.scale = {info.widthScale, info.heightScale};
  for (int i = 0; i < Renderable::kPaletteSize; ++i) {
    r.paletteOverride[i] = info.hasColour[i];
    if (info.hasColour[i]) r.palette[i] = sf::Color(info.colour[i]);
  }
  r.cullMargin = {2.0f, 2.0f};
  r.shaderOption = info.metalEffect;
  // A hat takes its own colours, never its wearer's.
  if (info.type == ItemType::WearableHat && (info.wearable.isHat || info.wearable.isGlasses)) r.inheritPalette = false;
  r.updatePaletteVectors();
  return r;
}

void LightItem(Entity& e, const ItemInfo& info, const SpriteResource& sprite) {
  if (!info.illuminates) {
    ApplySpriteGlow(e, true, 0.5);
    return;
  }
  PostInnateLight(e.id, 3.0, sf::Color(info.illuminationColour), info.hasFlare, sf::Color(info.flareColour),
                  info.flareRadius);
  if (info.hasFlare) AppendFlarePoints(e.get<Renderable>(), sprite);
}

// The item entity of the type, or nothing (after the warning) when the type
// or its sprite cannot be used.
std::optional<EntityID> TryBuildItem(ResourceID id) {
  const ItemInfo* info = GetItemInfo(id);
  if (info == nullptr) {
    if (gLogItemWarnings) TQ_LOG(WARN) << "CreateItem: No item info for: " << GetResourceName(id);
    return std::nullopt;
  }
  const SpriteMap* map = FindSpriteMap(info->sprite);
  if (map == nullptr) {
    if (gLogItemWarnings) {
      TQ_LOG(WARN) << "CreateItem: Item " << info->name << " (" << GetResourceName(id) << ") has invalid spritemap!";
    }
    return std::nullopt;
  }
  const SpriteResource& sprite = ItemSprite(*map);
  if (!sprite.valid() || sprite.frameCount <= 0) {
    TQ_LOG(WARN) << "CreateItem: Item " << GetResourceName(id) << " has invalid sprite in spritemap!";
    return std::nullopt;
  }

  Entity& e = Entities().createEntity();
  e.name = info->name;
  e.position = {0.0, 0.0};
  e.add(ItemOfType(*info));
  AddDisabled(e, CreateSpriteDriver(info->sprite));
  AddDisabled(e, ItemRenderable(*info));
  AddDisabled(e, ItemBody(1.0f, 1.0f));
  e.add(ItemWorldObject());
  Effectable effectable;
  effectable.flammable = false;  // fire and water leave items alone
  e.add(effectable);
  LightItem(e, *info, sprite);
  if (info->glowEffect) {
    Renderable& r = e.get<Renderable>();
    r.glowC = true;
    r.glowValue = 0.35f;
  }
  e.disable<WorldObject>();
  if (e.get<Item>().isBucket) UpdateBucketSprite(e);
  return e.id;
}

void AddFlames(EntityID itemId) {
  Entity& e = Entities().getEntity(itemId);
  int points = 1;
  if (e.has<SpriteDriver>()) {
    const SpriteMap& map = e.get<SpriteDriver>().spriteMap;
    if (map.modes.contains(IconMode())) points = map.getSprite(IconMode()).pivotCount;
  }
  const int layer = (e.has<Renderable>() ? e.get<Renderable>().depth : kItemLayer) + 1;
  auto make = [&](int point) {
    EntityID flame = InvalidID;
    if (FireEmitterForTests()) {
      FireEmitterForTests()(flame, point, itemId, layer, 0.5f, 3.5f, 0.2f, 0.2f);
    } else {
      CreateFireEmitterAtPoint(flame, point, itemId, layer, 0.5f, 3.5f, 0.2f, 0.2f);
    }
  };
  if (points == 0) {
    make(-1);
    return;
  }
  for (int point = 0; point < points; ++point) make(point);
}

}  // namespace

void SetFireEmitterForTests(FireEmitterFunction function) { FireEmitterForTests() = std::move(function); }

EntityID AddItemBubble(EntityID itemId, sf::Vector2<double> offset) {
  static const ResourceID bubbleSprite = GetResourceID("sprite/effect/item_bubble");
  static const FourCC world(std::string("wrld"));
  const std::int32_t itemLayer = Entities().getEntity(itemId).get<Renderable>().depth;
  const EntityID bubbleId = CreateBasicSpriteEntity(bubbleSprite, false, 1.0f, 1.0f);
  if (bubbleId == InvalidID) return InvalidID;
  Entity& bubble = Entities().getEntity(bubbleId);
  bubble.name = "effect (item bubble)";
  if (bubble.has<SpriteDriver>()) {
    SpriteDriver& driver = bubble.get<SpriteDriver>();
    SpriteSystem::setAnimation(driver, world, true);
    driver.colour = sf::Color(16, 16, 16, 255);
  }
  if (bubble.has<Renderable>()) {
    Renderable& r = bubble.get<Renderable>();
    r.hasParent = true;
    r.parent = itemId;
    r.attachPoint = -1;
    r.killWithParent = true;
    r.offset = offset;
    r.inheritScale = true;
    r.depth = itemLayer - 1;
    r.additive = true;
    r.pointLight = true;
    r.pointLightRadius = 2.0f;
    r.pointLightColour = sf::Color(255, 255, 255, 47).toInteger();
  }
  EnableInWorld(bubbleId);
  return bubbleId;
}

std::uint32_t BucketFluidColour(std::uint8_t fluid) {
  switch (fluid) {
    case 0:
      return 0x6844FCFFu;  // water
    case 1:
      return 0x30764CFFu;  // swamp water
    case 2:
      return 0xF7B52DFFu;  // lava
    case 4:
      return 0x71654AFFu;  // mud
    default:
      return 0xFF00FFFFu;
  }
}

void UpdateBucketSprite(Entity& item) {
  if (!item.has<Item>() || !item.get<Item>().isBucket) {
    TQ_LOG(WARN) << "Non-bucket passed to UpdateBucketSprite";
    return;
  }
  // Writing through a missing renderable would change the store's null record.
  if (!item.has<Renderable>()) return;
  const Item& bucket = item.get<Item>();
  Renderable& r = item.get<Renderable>();
  r.paletteOverride[1] = true;
  r.palette[1] = sf::Color(bucket.bucketFull ? BucketFluidColour(bucket.bucketFluid) : kEmptyBucketColour);
  r.updatePaletteVectors();
}

void MakeEmptyBucket(Entity& item) {
  if (!item.has<Item>()) return;
  Item& bucket = item.get<Item>();
  bucket.isBucket = true;
  bucket.bucketFull = false;
  bucket.bucketFluid = 0;
  UpdateBucketSprite(item);
}

SpriteDriver CreateSpriteDriver(ResourceID spriteMap) {
  const SpriteMap* sm = FindSpriteMap(spriteMap);
  TQ_GCHECK(sm != nullptr) << "Invalid sprite_map_id " << spriteMap;
  if (sm == nullptr) return SpriteDriver();
  SpriteDriver driver(*sm);
  driver.spriteId = spriteMap;
  return driver;
}

EntityID GameItemFactoryImpl::createItem(ResourceID itemInfo) {
  static const ResourceID invalidItem = GetResourceID("item/invalid");
  if (std::optional<EntityID> made = TryBuildItem(itemInfo)) return *made;
  // The stand-in is tried once: a package without a usable one gets no item
  // rather than an endless fallback.
  if (itemInfo != invalidItem) {
    if (std::optional<EntityID> made = TryBuildItem(invalidItem)) return *made;
  }
  TQ_LOG(ERROR) << "CreateItem: the stand-in item/invalid cannot be created; no item for "
                << GetResourceName(itemInfo) << " " << itemInfo;
  return InvalidID;
}

EntityID GameItemFactoryImpl::createBlockItem(std::uint16_t block, bool wall) {
  Entity& e = Entities().createEntity();
  e.name = GetBlockInfo(block, !wall).name;
  e.position = {0.0, 0.0};

  Item item;
  item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Block);
  item.count = 1;
  item.blockType = block;
  item.isWall = wall;
  item.pickupable = true;
  item.pickupDelay = kPickupDelay;
  item.despawns = true;
  e.add(item);

  AddDisabled(e, ItemBody(1.0f, 1.0f));

  SimpleSprite simple;
  if (const BlockSpriteManager* sprites = gCore->blockSprites) {
    sf::Sprite picture = wall ? sprites->getWallSprite(block) : sprites->getBlockSprite(block);
    picture.setOrigin(2.5f, 5.5f);
    static_cast<sf::Sprite&>(simple.sprite) = picture;
  }
  AddDisabled(e, simple);

  Renderable r;
  r.depth = kItemLayer;
  r.scale = {1.0f, 1.0f};
  r.cullMargin = {2.0f, 2.0f};
  AddDisabled(e, r);

  AddDisabled(e, ItemWorldObject());
  return e.id;
}

EntityID GameItemFactoryImpl::createBasicSpriteEntity(ResourceID sprite, bool physics, float width, float height) {
  if (FindSpriteMap(sprite) == nullptr) {
    if (gLogItemWarnings) TQ_LOG(WARN) << "CreateBasicSpriteEntity: SpriteResource " << sprite << " doesn't exist!";
    return InvalidID;
  }
  Entity& e = Entities().createEntity();
  e.position = {0.0, 0.0};
  AddDisabled(e, CreateSpriteDriver(sprite));
  Renderable r;
  r.depth = kItemLayer;
  r.scale = {width, height};
  r.cullMargin = {width, height};
  AddDisabled(e, r);
  if (physics) AddDisabled(e, ItemBody(width, height));
  AddDisabled(e, WorldObject());
  return e.id;
}

EntityID& CreateSpriteEntity(EntityID& out, const SpriteMap& map, float w, float h) {
  Entity& e = Entities().createEntity();
  e.position = {0.0, 0.0};
  AddDisabled(e, SpriteDriver(map));
  Renderable r;
  r.depth = kItemLayer;
  r.scale = {w, h};
  AddDisabled(e, r);
  AddDisabled(e, ItemBody(w, h));
  AddDisabled(e, WorldObject());
  out = e.id;
  return out;
}

EntityID CreateDebrisEntity(const SpriteMap& sprite, float sizeX, float sizeY) {
  EntityID id = InvalidID;
  return CreateSpriteEntity(id, sprite, sizeX, sizeY);
}

EntityID& CreateShapeEntity(EntityID& out) {
  Entity& e = Entities().createEntity();
  e.position = {0.0, 0.0};
  Shape shape;  // white vertices, none in use yet
  shape.vertexCount = 0;
  shape.primitiveType = 3;  // sf::Triangles
  e.add(shape);
  Renderable r;
  r.depth = kItemLayer;
  r.scale = {8.0f, 8.0f};
  AddDisabled(e, r);
  out = e.id;
  return out;
}

EntityID& SpawnItemInWorld(EntityID& out, sf::Vector2<double> pos, float vx, float vy, ResourceID itemInfo) {
  CreateItem(out, itemInfo);
  if (out == InvalidID) return out;
  Entity& e = Entities().getEntity(out);
  e.position = pos;
  e.get<Physics>().velocity = {vx, vy};
  if (e.has<SpriteDriver>()) SpriteSystem::setAnimation(e.get<SpriteDriver>(), IconMode(), true);
  EnableInWorld(out);
  return out;
}

EntityID& SpawnBlockItemInWorld(EntityID& out, std::uint16_t blockType, sf::Vector2<double> pos, float vx, float vy,
                                bool isWall, int count) {
  out = CreateBlockItem(blockType, isWall);
  if (out == InvalidID) return out;
  Entity& e = Entities().getEntity(out);
  e.position = pos;
  e.get<Physics>().velocity = {vx, vy};
  e.get<Item>().count = count;
  EnableInWorld(out);
  return out;
}

void EnableInWorld(EntityID id) {
  Entity& e = Entities().getEntity(id);
  if (!e.valid()) return;
  EnableIfPresent<SpriteDriver>(e);
  EnableIfPresent<SimpleSprite>(e);
  EnableIfPresent<WorldObject>(e);
  if (e.has<Renderable>()) {
    EnableIfPresent<Renderable>(e);
    if (e.has<WorldObject>() && e.has<Item>() && !e.get<WorldObject>().isDebris) {
      const bool isItem = e.get<Item>().itemBaseType == static_cast<std::int32_t>(ItemBaseType::Item);
      e.get<Renderable>().offset.y = isItem ? 0.375 : 0.1875;
      if (gCore->renderSystem != nullptr) gCore->renderSystem->addEffect(id, new RenderEffectBounce(id, 1.0, 1.5f));
      AddItemBubble(id, {-0.125, -0.25});  // makes an entity: e may have moved
    }
  }
  Entity& entity = Entities().getEntity(id);
  EnableIfPresent<Physics>(entity);
  if (entity.has<Item>() && entity.get<Item>().flaming) AddFlames(id);
}

void DisableInWorld(EntityID id) {
  Entity& e = Entities().getEntity(id);
  if (!e.valid()) return;
  DisableIfPresent<SpriteDriver>(e);
  DisableIfPresent<SimpleSprite>(e);
  if (e.has<WorldObject>()) {
    DisableIfPresent<WorldObject>(e);
    WorldObject& object = e.get<WorldObject>();
    object.inWorld = false;
    object.attached = false;
    object.attachedToWall = false;
  }
  if (e.has<Renderable>()) {
    Renderable& r = e.get<Renderable>();
    // Unmirrored: the sign of the scale is the mirroring, its size the type's.
    r.scale = {std::abs(r.scale.x), std::abs(r.scale.y)};
    r.offset.y = 0.0;
    DisableIfPresent<Renderable>(e);
  }
  DisableIfPresent<Physics>(e);
}

}  // namespace tq
