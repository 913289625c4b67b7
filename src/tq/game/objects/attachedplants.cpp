#include "tq/game/objects/attachedplants.h"

#include <cmath>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/health.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/vectorhash.h"

namespace tq {

namespace {

constexpr int kPixelsPerBlock = 8;
constexpr float kLargePlantScale = 1.25f;

// Drawn behind the player (95 to 98) or in front (199 to 202).
constexpr int kBehindLayer = 96;
constexpr int kFrontLayer = 200;

// The size variations a cell's hash picks from.
const sf::Vector2f kSizeVariations[4] = {{1.0f, 1.0f}, {1.1f, 0.9f}, {0.95f, 1.05f}, {0.9f, 0.9f}};

FourCC Code(const char* text) { return FourCC(std::string(text)); }

// The horizontal shift across the cell, in whole pixels; halves round to the
// even pixel so that the generator's offsets land the same on every build.
double CellShift(float frac) {
  return std::nearbyint((static_cast<double>(frac) - 0.5) * kPixelsPerBlock) / kPixelsPerBlock;
}

// Lit plants shine with their own colour and flare.
void Illuminate(Entity& e, const PlantInfo& plant, const SpriteMap& map, int x, int y) {
  PostInnateLight(e.id, 3.0, plant.illuminationColour, true, plant.illuminationColour, plant.illuminationRadius);
  WorldObject& object = e.get<WorldObject>();
  object.hasLightCell = true;
  object.lightX = x;
  object.lightY = y;
  if (e.has<SpriteDriver>()) AppendFlarePoints(e.get<Renderable>(), map.getSprite(Code("wrld")));
}

// Spray plants spray only under fluid: above it their emitters are kept but
// hidden and stopped.
void AddSprays(Entity& plant, int x, int y) {
  const std::vector<EntityID> sprays = CreateSprayEmitter(plant.id);
  const FluidManager* fluids = gCore->fluidManager;
  if (fluids != nullptr && fluids->hasFluidAt(x, y)) return;
  for (EntityID id : sprays) {
    Entity& spray = gCore->entitySystem->getEntity(id);
    if (spray.has<Renderable>()) spray.get<Renderable>().show = false;
    if (spray.has<ParticleEmitter>()) spray.disable<ParticleEmitter>();
  }
}

}  // namespace

EntityID& TryCreateAttachedPlant(EntityID& out, int x, int y, unsigned plantId, float frac, int sizeKind) {
  out = InvalidID;
  const PlantInfo* plant = GetPlantInfo(static_cast<int>(plantId));
  if (plant == nullptr) {
    TQ_LOG(WARN) << "TryCreateAttachedPlant: No plant of type ID(" << plantId << ")";
    return out;
  }

  const std::uint32_t v = VectorHash(x, y) & 3u;
  const int layer = ((VectorHash(y, x) & 1u) != 0 ? kFrontLayer : kBehindLayer) + static_cast<int>(v) - 1;

  EntityID placed = InvalidID;
  if (plant->type == PlantType::HangingPlant) {
    CreateDirectionalObject(placed, GetResourceName(plant->sprite).c_str(), x, y, 1, plant->sprite, layer,
                            kSerialPlant);
  } else {
    CreateStandingObject(placed, x, y, plant->sprite, layer, kSerialPlant, false);
  }
  if (placed == InvalidID) return out;  // the placement has said why

  Entity& e = gCore->entitySystem->getEntity(placed);
  e.position.x += CellShift(frac);
  e.name = plant->type == PlantType::Grass ? std::string("grass") : plant->desc;
  e.add(Health(plant->health, plant->blood.toInteger(), true));

  WorldObject& object = e.get<WorldObject>();
  object.passivelyAttacked = true;
  object.isPlant = true;
  object.plantId = plantId;
  object.occupiesCell = false;

  Renderable& r = e.get<Renderable>();
  r.swayInWind = plant->windAnim;
  r.pulse = plant->pulseAnim;
  r.breathe = plant->tuburAnim;

  // Plants that carry platforms keep their drawn size so that the platforms
  // stay where they are drawn.
  if (e.get<Physics>().platformRects.empty()) {
    r.scale = kSizeVariations[v];
    if (sizeKind == 1) {
      r.scale *= kLargePlantScale;
      object.plantSize = 1;
    }
  }

  const SpriteMap& map = *GetActiveSpriteLoader()->findSpriteMap(plant->sprite);
  const FourCC wrld = Code("wrld");
  const FourCC animation = map.modes.contains(wrld) ? wrld : map.defaultAnimation;
  const int frames = map.getSprite(animation).frameCount;
  SpriteDriver& driver = e.get<SpriteDriver>();
  SpriteSystem::setAnimation(driver, animation, frames > 1);
  if (frames > 1) SpriteSystem::setFrame(driver, RandomUpTo(frames - 1));

  if (plant->illuminates) Illuminate(e, *plant, map, x, y);
  if (plant->inheritGlow) {
    ApplySpriteGlow(e, !plant->illuminates, plant->illuminationRadius);
    if (plant->hasGlow) r.glowValue = static_cast<float>(plant->glow);
  }
  if (plant->luminanceGlow) {
    r.glowC = true;
    r.glowValue = static_cast<float>(plant->glow);
  }

  // At the lowest graphics level every other plant is left out.
  e.mMinGraphicsLevel = (x + y) % 2 == 0 ? 2 : 1;

  if (gCore->getGraphicsLevel() >= 2 && plant->species == "palus_tubu") AddSprays(e, x, y);

  out = placed;
  return out;
}

EntityID GameItemFactoryImpl::tryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool large) {
  EntityID out = InvalidID;
  return TryCreateAttachedPlant(out, x, y, plant.value, offset, large ? 1 : 0);
}

}  // namespace tq
