// A world object's record and state: the item it yields, its WorldObject,
// sign texts, mirroring and wall shift, sensors, recipe list, collision box,
// the cells that hold it and what it blocks.

#include "tq/game/objects/worldobjectentities.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr double kBlocksPerPixel = 0.125;
constexpr int kSignPhrases = 3;  // PickTownName's kind for sign texts
constexpr int kBackingReach = 5;  // Manhattan distance of the wall cells that hold it

// The frame the driver shows now, or null when its animation has none.
const SpriteFrame* CurrentFrame(const SpriteDriver& driver) {
  const SpriteResource& sprite = driver.spriteMap.getSprite(driver.animation);
  if (driver.frame < 0 || driver.frame >= static_cast<int>(sprite.frames.size())) return nullptr;
  return &sprite.frames[static_cast<std::size_t>(driver.frame)];
}

void AddSensor(Entity& e, WorldObject& object, double left, double top, double width, double height) {
  EntityID sensor = InvalidID;
  CreateBoxSensor(sensor, e.id, e.position, static_cast<float>(left), static_cast<float>(top),
                  static_cast<float>(width), static_cast<float>(height));
  object.sensors.push_back(sensor);
}

// A nozzle points and senses away from its anchor, ten blocks far and one
// wide; by the anchor's side (AttachDirection).
struct NozzleRow {
  double dx, dy;
  double left, top, width, height;
};
constexpr NozzleRow kNozzleRows[4] = {
    {0.0, 0.5, -0.5, 10.0, 1.0, 10.0},   // anchor below
    {0.0, -0.5, -0.5, 0.0, 1.0, 10.0},   // anchor above
    {0.5, 0.0, 0.0, 0.5, 10.0, 1.0},     // anchor left
    {-0.5, 0.0, -10.0, 0.5, 10.0, 1.0},  // anchor right
};

}  // namespace

void AddDroppedItem(WorldObjectBuild& build) {
  const ResourceID id = build.info.item;
  ItemManager* items = gCore->itemManager;
  if (id == ResourceID() || items == nullptr) return;
  // Asked with its warning: an unknown item is reported by the manager and
  // yields nothing (not the stand-in the manager answers with).
  const ItemInfo* info = items->getItemInfo(id, true);
  if (info == nullptr || !items->hasItemInfo(id)) return;
  Item item;
  item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
  item.count = build.info.itemCount;
  item.itemInfoId = id;
  item.flaming = info->flaming;
  build.entity.add(item);
}

void SetUpWorldObjectRecord(WorldObjectBuild& build) {
  if (!build.entity.has<WorldObject>()) return;
  const WOInfo& info = build.info;
  const WorldObjectInfo& record = build.record;
  WorldObject& object = build.entity.get<WorldObject>();
  object.type = info.id;
  object.info = &info;
  object.seed = static_cast<float>(record.seed);
  object.passivelyAttacked = info.passivelyAttacked;
  object.worldObjectFilter = true;
  // A placed world object stands still: its body is static, with the hit
  // quad the pointer and the interaction queries find.
  object.isStatic = true;
  object.spriteMap = build.entity.has<SpriteDriver>() ? build.entity.get<SpriteDriver>().spriteId : ResourceID();
  object.locksBlock = info.locksBlock;
  object.detachesWhenSubmerged = info.detachesWhenSubmerged;
  // The whole text; the component keeps its own truncation setting.
  const std::string_view text = record.fixedText.view();
  object.text.assign(text.data(), text.data() + text.size());
  object.serialType = record.serialise ? 1 : 0;
  object.sensorCausesDamage = info.sensorCausesDamage;
  object.sensorDamageDestroy = info.sensorDamageDestroy;
  object.sensorCausesDamageOnAnimation = info.sensorCausesDamageOnAnimation;
  object.sensorDamageType = static_cast<std::int32_t>(info.sensorDamageType);
  object.sensorDamageStrength = info.sensorDamageStrength;
  object.sensorNotifiesEntity = info.sensorNotifiesEntity;
  object.statCounted = record.statCounted != 0;
}

void SetSignText(WorldObjectBuild& build) {
  static const ResourceID sign = GetResourceID("wo/sign");
  static const ResourceID woodenSign = GetResourceID("wo/sign_wooden");
  static const ResourceID ironSign = GetResourceID("wo/sign_iron");
  if (!build.record.fixedText.empty() || build.info.type != WOType::Sign) return;
  if (!build.entity.has<WorldObject>()) return;
  WorldObject& object = build.entity.get<WorldObject>();
  const int seed = build.record.seed;
  const GameState game = CurrentGameState();
  if (build.info.id == sign) {
    // The same phrase whenever the region is rebuilt.
    object.text = PickTownName(game.regionSeed, static_cast<unsigned>(seed), kSignPhrases);
  } else if (build.info.id == woodenSign || build.info.id == ironSign) {
    // A shop sign: which kind of shop follows from its seed, its name from
    // the game's seed. Without a seed the kind is only reproducible while a
    // region is generated.
    int s = seed;
    if (s == 0) s = gWorldGenRandom != nullptr ? gWorldGenRandom->uniformInt(0, 2147483647) : CRand();
    Random random(static_cast<std::uint32_t>(s));
    const int kind = random.uniformInt(0, 2);  // tavern, smithy and outfitter, store
    object.text = PickTownName(game.gameSeed, static_cast<unsigned>(seed), kind);
  }
}

void ApplyFlipOrWallShift(WorldObjectBuild& build) {
  Entity& e = build.entity;
  if (build.record.flipped != 0 && build.info.flippableH) {
    if (e.has<WorldObject>()) e.get<WorldObject>().flipped = true;
    if (e.has<Renderable>()) e.get<Renderable>().scale.x = -1.0f;
    e.position.x += kBlocksPerPixel;
    if (e.has<Physics>()) {
      Physics& physics = e.get<Physics>();
      for (auto* list : {&physics.hitboxRects, &physics.solidRects, &physics.platformRects, &physics.extraRects}) {
        for (sf::FloatRect& r : *list) r.left = -(r.left + r.width);
      }
    }
    return;
  }
  if (!e.has<SpriteDriver>() || build.info.attachment != AttachmentType::Wall) return;
  // Wall pictures are centred on their origin column; a driver without a
  // frame to measure leaves the object where it was placed.
  const SpriteFrame* frame = CurrentFrame(e.get<SpriteDriver>());
  if (frame == nullptr) return;
  e.position.x += (2 * (frame->originX - frame->width / 2) + 2) * kBlocksPerPixel;
  build.backingCell = {static_cast<int>(std::floor(e.position.x)), static_cast<int>(std::floor(e.position.y))};
}

void SetSensorTarget(WorldObjectBuild& build) {
  if (!build.info.sensorNotifiesEntity || !build.entity.has<WorldObject>()) return;
  WorldObject& object = build.entity.get<WorldObject>();
  object.sensorEntity = build.record.notifyEntity;
  if (object.sensorEntity != InvalidID) return;
  // Else the nearest door or hatch; of equally near ones the first.
  EntitySystem& entities = *gCore->entitySystem;
  const sf::Vector2<double> at = build.entity.position;
  double best = std::numeric_limits<double>::infinity();
  for (Interactive& interactive : entities.getComponentArray<Interactive>()) {
    if (interactive.id == InvalidComponentID) continue;
    if (interactive.kind != static_cast<int>(WOType::Door) && interactive.kind != static_cast<int>(WOType::HDoor)) {
      continue;
    }
    const Entity& door = entities.getEntity(interactive.entityId);
    const double dx = door.position.x - at.x;
    const double dy = door.position.y - at.y;
    const double d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      object.sensorEntity = door.id;
    }
  }
}

void AddSensors(WorldObjectBuild& build) {
  static const ResourceID nozzle = GetResourceID("wo/brass_nozzle");
  Entity& e = build.entity;
  if (!e.has<WorldObject>()) return;
  WorldObject& object = e.get<WorldObject>();
  if (e.has<SpriteDriver>()) {
    const SpriteMap& map = e.get<SpriteDriver>().spriteMap;
    for (const sf::FloatRect& r : map.sensorRects) {
      AddSensor(e, object, r.left * kBlocksPerPixel, (1.0 - r.top) * kBlocksPerPixel, r.width * kBlocksPerPixel,
                r.height * kBlocksPerPixel);
    }
    if (!map.sensorRects.empty()) build.spriteSensorsMade = true;
  }
  if (build.info.id == nozzle) {
    object.isNozzle = true;
    object.nozzleCountdown = 1;
    // Any other code counts as anchored above, as AttachDirection answers.
    const NozzleRow& row = kNozzleRows[build.direction >= 0 && build.direction < 4 ? build.direction : 1];
    object.nozzleDirection = {row.dx, row.dy};
    AddSensor(e, object, row.left, row.top, row.width, row.height);
  }
  if (build.info.type == WOType::Checkpoint) AddSensor(e, object, -4.0, 4.0, 8.0, 8.0);
}

void SetRecipeList(WorldObjectBuild& build) {
  if (!build.entity.has<WorldObject>()) return;
  const int own = build.record.woValue;
  build.entity.get<WorldObject>().recipeList = own != 0 ? own : static_cast<std::int32_t>(build.info.recipeList);
}

void SetCollisionBox(WorldObjectBuild& build) {
  if (!build.info.hasCollisionBox || !build.entity.has<Physics>()) return;
  Physics& physics = build.entity.get<Physics>();
  const float w = static_cast<float>(build.info.collideWidth);
  const float h = static_cast<float>(build.info.collideHeight);
  // A box standing on the object's origin.
  physics.solidQuad = true;
  physics.size = {w, h};
  physics.secondQuad = PhysicsQuad{-w / 2.0f, w / 2.0f, h, 0.0f};
}

void AppendExtraCells(WorldObjectBuild& build) {
  if (!build.entity.has<WorldObject>()) return;
  WorldObject& object = build.entity.get<WorldObject>();
  for (const sf::Vector2<int>& cell : build.extraCells) {
    object.extraAttachCells.push_back(sf::Vector2u(static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.y)));
  }
}

void AddWallBackingCells(WorldObjectBuild& build) {
  Entity& e = build.entity;
  if (build.info.attachment != AttachmentType::Wall || !e.has<WorldObject>()) return;
  WorldObject& object = e.get<WorldObject>();
  const World* world = gCore->world;
  if (object.indestructible || world == nullptr) return;

  // The drawn frame, relative to its origin, in blocks with y up.
  double l = 0.0;
  double t = kBlocksPerPixel;
  double w = 0.0;
  double h = 0.0;
  if (e.has<SpriteDriver>()) {
    if (const SpriteFrame* frame = CurrentFrame(e.get<SpriteDriver>())) {
      l = -frame->originX * kBlocksPerPixel;
      t = (1.0 + frame->originY) * kBlocksPerPixel;
      w = frame->width * kBlocksPerPixel;
      h = frame->height * kBlocksPerPixel;
    }
  }
  if (e.has<Renderable>() && e.get<Renderable>().scale.x < 0.0f) l = -std::trunc(l + w);
  const int x0 = static_cast<int>(std::lround(l));
  const int x1 = static_cast<int>(std::lround(l + w));
  const int y0 = static_cast<int>(std::lround(t - h));
  const int y1 = static_cast<int>(std::lround(t));

  // Nearest first, by Manhattan distance from the object's cell.
  const sf::Vector2<int> base = build.backingCell;
  for (int n = 0; n <= kBackingReach; ++n) {
    for (int cx = x0; cx <= x1; ++cx) {
      for (int cy = y0; cy <= y1; ++cy) {
        if (std::abs(cx) + std::abs(cy) != n) continue;
        const sf::Vector2u cell(static_cast<unsigned>(base.x + cx), static_cast<unsigned>(base.y + cy));
        if (world->getBackgroundBlock(cell.x, cell.y).type == 0) continue;
        if (object.wallAttachCells.size() >= object.wallAttachCells.capacity()) {
          TQ_LOG(WARN) << "Couldn't add extra bg block attachments for " << build.info.name;
          continue;
        }
        object.wallAttachCells.push_back(cell);
      }
    }
  }
}

void SetFogAndFluidBlocking(WorldObjectBuild& build) {
  if (!build.entity.has<WorldObject>()) return;
  WorldObject& object = build.entity.get<WorldObject>();
  // Doors have set theirs already.
  if (build.info.blocksFow) object.blocksFog = object.refreshesFog = true;
  if (build.info.blocksFluid) object.blocksFluid = object.wakesFluid = true;
}

}  // namespace tq
