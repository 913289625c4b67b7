#include <algorithm>
#include <array>
#include <span>
#include <string>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/colour.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// A spawn outside the world lands on the nearest cell inside it, so that
// nothing is created where no system looks.
sf::Vector2<double> ClampIntoWorld(double x, double y) {
  if (gCore == nullptr || gCore->world == nullptr) return {x, y};
  const sf::IntRect& b = gCore->world->bounds;
  const double left = b.left;
  const double right = b.left + b.width - 1;
  const double top = b.top;
  const double bottom = b.top - b.height + 1;
  const bool inside = x >= left && x < b.left + b.width && y > b.top - b.height && y <= top;
  if (inside) return {x, y};
  return {std::clamp(x, left, std::max(left, right)), std::clamp(y, std::min(bottom, top), top)};
}

// The sprite of the next gib of a type. One counter for every gib, so that
// the gibs of one burst differ; the ids are looked up on first use.
ResourceID NextGibSprite(int type) {
  static int counter = 0;
  static const std::array<ResourceID, 4> kLimb = {GetResourceID("sprite/gib/l1"), GetResourceID("sprite/gib/l2"),
                                                  GetResourceID("sprite/gib/l3"), GetResourceID("sprite/gib/l4")};
  static const std::array<ResourceID, 4> kOrganMeat = {
      GetResourceID("sprite/gib/om1"), GetResourceID("sprite/gib/om2"), GetResourceID("sprite/gib/om3"),
      GetResourceID("sprite/gib/om4")};
  static const std::array<ResourceID, 4> kMeat = {GetResourceID("sprite/gib/m1"), GetResourceID("sprite/gib/m2"),
                                                  GetResourceID("sprite/gib/m3"), GetResourceID("sprite/gib/m4")};
  static const std::array<ResourceID, 8> kPlain = {GetResourceID("sprite/gib/1"), GetResourceID("sprite/gib/2"),
                                                   GetResourceID("sprite/gib/3"), GetResourceID("sprite/gib/4"),
                                                   GetResourceID("sprite/gib/5"), GetResourceID("sprite/gib/6"),
                                                   GetResourceID("sprite/gib/7"), GetResourceID("sprite/gib/8")};
  ++counter;
  std::span<const ResourceID> set = kPlain;
  if (type == 1) set = kLimb;
  if (type == 2) set = kOrganMeat;
  if (type == 3) set = kMeat;
  return set[static_cast<std::size_t>(counter) % set.size()];
}

constexpr int kSoundGibSplat = 124;
constexpr int kSoundGib = 122;

}  // namespace

template <>
void EventPump::handle<EvSpawnItemBlock>(EvSpawnItemBlock& record) {
  if (gCore != nullptr && gCore->entitySystem != nullptr) {
    const sf::Vector2<double> at = ClampIntoWorld(record.x, record.y);
    EntityID item = InvalidID;
    SpawnBlockItemInWorld(item, record.type, at, record.vx, record.vy, record.wall, static_cast<int>(record.count));
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvSpawnItemOther>(EvSpawnItemOther& record) {
  if (record.itemInfoID == ResourceID()) {
    TQ_LOG(WARN) << "SpawnItemOther got invalid item!";
    return;
  }
  const sf::Vector2<double> at = ClampIntoWorld(record.x, record.y);
  const int count = gCore != nullptr && gCore->entitySystem != nullptr ? static_cast<int>(record.count) : 0;
  for (int i = 0; i < count; ++i) {
    EntityID id = InvalidID;
    SpawnItemInWorld(id, at, record.vx, record.vy, record.itemInfoID);
    if (id == InvalidID || record.aspect == ItemAspect::None) continue;
    Entity& entity = gCore->entitySystem->getEntity(id);
    if (!entity.has<Item>()) continue;
    Item& item = entity.get<Item>();
    if (item.aspects.size() < Item::kMaxAspects && !item.hasAspect(record.aspect)) {
      item.aspects.push_back(record.aspect);
      // Recharges to twice its maximum, so it starts with twice the charge.
      if (record.aspect == ItemAspect::Energised) item.energy *= 2.0;
    }
    const ItemInfo* info = FindItemInfo(item.itemInfoId);
    const std::string base = info != nullptr ? info->name : entity.name.str();
    Random random(static_cast<std::uint32_t>(RandSeed()));
    const std::vector<ItemAspect> aspects(item.aspects.begin(), item.aspects.end());
    entity.name = GenerateItemName(aspects, random, base);
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvSpawnBlockParticles>(EvSpawnBlockParticles& record) {
  if (gCore == nullptr || !gCore->graphicsSettings.enableParticles || record.a == 0) return;
  if (gCore->physicsSystem == nullptr) return;
  gCore->physicsSystem->spawnBlockDebris(record.x, record.y, sf::Color(record.r, record.g, record.b, record.a),
                                         record.count);
}

template <>
void EventPump::handle<EvSpawnGib>(EvSpawnGib& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->graphicsSettings.enableParticles) return;

  const EntityID gib = CreateBasicSpriteEntity(NextGibSprite(record.type), true, 1.0f, 1.0f);
  if (mShowSystemMessages) TQ_LOG(INFO) << "Gib ID = " << gib;
  Entity& entity = gCore->entitySystem->getEntity(gib);
  if (gib != InvalidID && entity.valid()) {
    entity.position = {record.x, record.y};
    SetEntityVelocity(gib, record.vx, record.vy);

    if (entity.has<WorldObject>()) {
      WorldObject& object = entity.get<WorldObject>();
      object.decays = true;
      object.isCorpse = true;
      object.decayTime = RandRange(6.0, 8.0);
      object.decayKind = record.type;
    }
    if (entity.has<Renderable>()) {
      Renderable& renderable = entity.get<Renderable>();
      const sf::Color blood(record.bloodColour);
      const sf::Color light = BrightenColor(blood, 0.1f);
      renderable.palette[0] = blood;
      renderable.palette[1] = light;
      renderable.paletteOverride[0] = renderable.paletteOverride[1] = true;
      if (!record.bones) {
        renderable.palette[2] = BrightenColor(light, 0.5f);
        renderable.palette[3] = BrightenColor(light, 0.6f);
        renderable.paletteOverride[2] = renderable.paletteOverride[3] = true;
      }
      renderable.updatePaletteVectors();
    }
    EnableInWorld(gib);

    const bool special = record.type >= 1 && record.type <= 3;
    const int sound = record.type == 1 || record.type == 2 ? kSoundGibSplat : kSoundGib;
    if (gCore->soundManager != nullptr) {
      gCore->soundManager->playSound(sound, entity.position.x, entity.position.y, special ? 1.0f : 0.5f);
    }
  }
  broadcastEvent(record);
}

}  // namespace tq
