#include "tq/game/objects/bridges.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/bridge.h"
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
#include "tq/game/objects/placedobjects.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldqueries.h"

namespace tq {

namespace {

constexpr double kPixelsPerBlock = 8.0;
constexpr int kBridgeLayer = 210;

// What each bridge type is built from; null: no such sprite.
struct BridgeStyle {
  const char* plank;
  const char* post;
  bool wooden;  // burns, and its start post carries lumber
  bool sagsDown;
};

constexpr std::array<BridgeStyle, 4> kStyles = {{
    {"sprite/wo/bridge_platform", "sprite/wo/bridge_post", true, true},
    {"sprite/wo/bridge_2_platform", "sprite/wo/bridge_2_post", true, false},
    {"sprite/wo/bridge_4_platform", nullptr, false, false},
    {"sprite/wo/bridge_3_platform", "sprite/wo/bridge_3_post", false, false},
}};
// A type outside the table has no sprites at all.
constexpr BridgeStyle kNoStyle = {nullptr, nullptr, false, false};

const BridgeStyle& StyleOf(int type) {
  return type >= 0 && type < static_cast<int>(kStyles.size()) ? kStyles[static_cast<std::size_t>(type)] : kNoStyle;
}

constexpr std::array<int, 1> kShortSag = {0};
constexpr std::array<int, 3> kMediumSag = {0, 1, 1};
constexpr std::array<int, 5> kLongSag = {0, 1, 2, 2, 3};
constexpr std::array<int, 8> kLongestSag = {0, 1, 1, 2, 2, 2, 2, 3};

EntitySystem& Entities() { return *gCore->entitySystem; }

const SpriteMap* FindSpriteMap(ResourceID id) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  return loader != nullptr ? loader->findSpriteMap(id) : nullptr;
}

bool CanHoldPost(int x, int y) {
  return CanAttachWorldObject(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(x),
                              static_cast<unsigned>(y - 1));
}

// Full ground: a set foreground block of full geometry. Slopes are not.
bool IsGround(int x, int y) {
  if (gCore->world == nullptr) return false;
  const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return block.type != 0 && GetBlockInfo(block.type, true).geometry == GEOMETRY_TYPE_FULL;
}

// Every post and plank is named "a bridge".
Entity& CreatePart(sf::Vector2<double> position, float health) {
  Entity& e = Entities().createEntity();
  e.name = "a bridge";
  e.position = position;
  e.add(Health(health, 0u, true));
  return e;
}

// Every part stands in its cell and takes the bridge down with it when it
// breaks.
WorldObject PartObject(EntityID bridge, int x, int y) {
  WorldObject object;
  object.x = static_cast<std::uint32_t>(x);
  object.y = static_cast<std::uint32_t>(y);
  object.inWorld = true;
  object.occupiesCell = true;
  object.passivelyAttacked = false;
  object.killWith = bridge;
  return object;
}

Effectable Burnable() {
  Effectable effectable;
  effectable.flammable = true;
  return effectable;
}

Renderable PartRenderable(const SpriteMap& map) {
  Renderable r;
  r.cullMargin = {3.0f, 3.0f};
  r.depth = kBridgeLayer;
  r.scale = {1.0f, 1.0f};
  SetBoundsFromSpriteMap(r, map);
  return r;
}

// Shaped by its sprite, one cell in size.
Physics PartBody(const SpriteMap& map) {
  Physics physics;
  physics.frozen = true;
  physics.size = {1.0f, 1.0f};
  SetBodyRectsFromSpriteMap(physics, map);
  return physics;
}

}  // namespace

std::span<const int> BridgeSagProfile(int span) {
  if (span <= 3) return kShortSag;
  if (span <= 6) return kMediumSag;
  if (span <= 16) return kLongSag;
  return kLongestSag;
}

EntityID& TryCreateBridge(EntityID& out, int maxLength, bool toRight, int type, int x, int y) {
  out = InvalidID;
  if (!CanHoldPost(x, y)) {
    TQ_LOG(WARN) << "Not a valid attachment point for a bridge at (" << x << "," << y << ")";
    return out;
  }
  const int dir = toRight ? 1 : -1;
  if (IsGround(x + dir, y - 1) || IsGround(x + dir, y)) {
    TQ_LOG(WARN) << "Not a cliff, can't build bridge at (" << x << "," << y << ")";
    return out;
  }

  // The bridge lists at most kMaxPlanks planks; a longer one would leave the
  // planks past the list standing when the bridge goes, so the search stops
  // where the list is full.
  const int tries = std::min(maxLength, Bridge::kMaxPlanks);
  int v = x + 2 * dir;
  bool found = false;
  for (int i = 0; i < tries; ++i) {
    if (CanHoldPost(v, y)) {
      found = true;
      break;
    }
    v += dir;
  }
  if (!found) {
    TQ_LOG(DEBUG) << "Couldn't find a valid second attachment point for a bridge";
    return out;
  }

  const int span = std::abs(v - x) - 1;
  const std::span<const int> profile = BridgeSagProfile(span);
  const BridgeStyle& style = StyleOf(type);

  const EntityID bridgeId = Entities().createEntity().id;
  Bridge bridge;

  EntityID start = InvalidID;
  CreateBridgePost(start, toRight, bridgeId, type, x, y);
  (toRight ? bridge.westPost : bridge.eastPost) = start;
  if (style.wooden && start != InvalidID) {
    Item lumber;
    lumber.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
    lumber.count = 8;
    lumber.itemInfoId = GetResourceID("item/lumber");
    Entities().getEntity(start).add(lumber);
  }

  const int last = static_cast<int>(profile.size()) - 1;
  for (int j = 0; j < span; ++j) {
    const int k = std::clamp(std::min(j, span - 1 - j), 0, last);
    const int depth = profile[static_cast<std::size_t>(k)];
    const int sag = style.sagsDown ? depth : -depth;
    EntityID plank = InvalidID;
    CreateBridgePlank(plank, sag, bridgeId, type, x + dir * (j + 1), y - 1);
    bridge.planks.push_back(plank);
  }

  EntityID end = InvalidID;
  CreateBridgePost(end, !toRight, bridgeId, type, v, y);
  (toRight ? bridge.eastPost : bridge.westPost) = end;

  bridge.type = type;
  Entities().getEntity(bridgeId).add(bridge);
  out = bridgeId;
  return out;
}

EntityID& CreateBridgePost(EntityID& out, bool westEnd, EntityID bridge, int type, int x, int y) {
  out = InvalidID;
  if (!CanHoldPost(x, y)) {
    if (gLogItemWarnings) TQ_LOG(WARN) << "Can't attach bridge post (bad attachment point)";
    return out;
  }
  const BridgeStyle& style = StyleOf(type);
  const SpriteMap* map = nullptr;
  ResourceID sprite{};
  if (style.post != nullptr) {
    sprite = GetResourceID(style.post);
    map = FindSpriteMap(sprite);
    if (map == nullptr) return out;
  }

  Entity& e = CreatePart({static_cast<double>(x), static_cast<double>(y)}, 4.0f);
  SpriteDriver driver;
  if (map != nullptr) driver = CreateSpriteDriver(sprite);

  WorldObject object = PartObject(bridge, x, y);
  object.attached = true;
  object.attachX = static_cast<std::uint32_t>(x);
  object.attachY = static_cast<std::uint32_t>(y - 1);
  e.add(object);
  if (map == nullptr) {  // an invisible post: it only holds the bridge up
    out = e.id;
    return out;
  }

  if (style.wooden) e.add(Burnable());
  e.add(PartRenderable(*map));
  SpriteSystem::setAnimation(driver, FourCC(std::string(westEnd ? "west" : "east")), false);
  e.add(driver);
  e.add(PartBody(*map));
  out = e.id;
  return out;
}

EntityID& CreateBridgePlank(EntityID& out, int sag, EntityID bridge, int type, int x, int y) {
  out = InvalidID;
  const BridgeStyle& style = StyleOf(type);
  if (style.plank == nullptr) return out;
  const ResourceID sprite = GetResourceID(style.plank);
  const SpriteMap* map = FindSpriteMap(sprite);
  if (map == nullptr) return out;

  Entity& e = CreatePart({static_cast<double>(x), y - sag / kPixelsPerBlock}, 3.0f);
  SpriteDriver driver = CreateSpriteDriver(sprite);

  WorldObject object = PartObject(bridge, x, y);
  object.mNoMelee = true;  // a bridge part: swings pass it, knockback never moves it
  e.add(object);
  if (style.wooden) e.add(Burnable());
  e.add(PartRenderable(*map));
  SpriteSystem::setAnimation(driver, FourCC(std::string("wrld")), true);
  e.add(driver);

  Physics physics = PartBody(*map);
  AddPlatformRects(physics, map->platformRects);
  e.add(physics);
  out = e.id;
  return out;
}

void GameItemFactoryImpl::tryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) {
  EntityID out = InvalidID;
  TryCreateBridge(out, maxLength, direction == 1, bridgeValue, x, y);
}

}  // namespace tq
