// How a world object lives, burns and shines: health, smoke, flames,
// moonstone glow, light, glow and draw flags, overlays, beams and the detail
// level.

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr int kAmbientFire = 1;
constexpr int kAmbientMoonstone = 3;
constexpr double kInteractiveLightValue = 16.0;

FourCC Code(const char* text) { return FourCC(std::string(text)); }

int LayerOf(Entity& e) { return e.has<Renderable>() ? e.get<Renderable>().depth : 100; }

bool Is(int kind, WOType type) { return kind == static_cast<int>(type); }

// Doors into structures, chests, crafting stations and machines light their
// surroundings whatever their type says.
bool IsInteractiveLight(int kind) {
  return Is(kind, WOType::IDoor) || Is(kind, WOType::Chest) || Is(kind, WOType::Crafter) ||
         Is(kind, WOType::MoonMachine) || Is(kind, WOType::HalcyonHeart);
}

// Of the interactive lights, only these spread their light from a cell.
bool KeepsLightCell(int kind) { return Is(kind, WOType::IDoor) || Is(kind, WOType::MoonMachine); }

// The object remembers its emitter, so that its removal silences it.
void AddAmbientSource(Entity& e, int kind, int x, int y) {
  if (gCore->soundManager == nullptr) return;
  if (e.has<WorldObject>()) e.get<WorldObject>().hasAmbientSound = true;
  gCore->soundManager->addAmbientEmitter(static_cast<int>(e.id.value), kind, x, y);
}

sf::Color Brighter(sf::Color c, int add, std::uint8_t alpha) {
  const auto wrap = [add](std::uint8_t v) { return static_cast<std::uint8_t>(v + add); };
  return sf::Color(wrap(c.r), wrap(c.g), wrap(c.b), alpha);
}

// Appends the flare points of the object's shown sprite and gives the first,
// which its light spreads from; (0, 0) when the sprite has none.
sf::Vector2f AddShownFlarePoints(Entity& e, const WOInfo& info, FourCC animation) {
  static const ResourceID wallTorch = GetResourceID("wo/torch_wall");
  if (!e.has<Renderable>()) return {0.0f, 0.0f};
  Renderable& r = e.get<Renderable>();
  const std::size_t first = r.lightPoints.size();
  AppendFlarePoints(r, e.get<SpriteDriver>().spriteMap.getSprite(animation));
  if (info.id == wallTorch) {
    // The flame sits a little right of and below the torch's marked point.
    for (std::size_t i = first; i < r.lightPoints.size(); ++i) r.lightPoints[i] += sf::Vector2f(0.0625f, -0.125f);
  }
  return r.lightPoints.size() > first ? r.lightPoints[first] : sf::Vector2f(0.0f, 0.0f);
}

sf::Vector2f BodyCentre(Entity& e) {
  if (!e.has<Physics>()) return {0.0f, 0.0f};
  const PhysicsQuad& bounds = e.get<Physics>().hitQuad;
  return {(bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f};
}

struct Beam {
  const char* sprite;
  sf::Vector2<double> offset;
  float intensity;
  bool daylightScaled;
  bool window;
};

// The beam of the object's kind, or null for kinds that cast none.
const Beam* BeamOf(ResourceID type) {
  static const Beam small{"sprite/light/window_beam_1", {0.0, 0.0}, 0.5f, true, true};
  static const Beam medium{"sprite/light/window_beam_2", {0.0, 0.0}, 0.5f, true, true};
  static const Beam mediumStone{"sprite/light/window_beam_3", {0.0, 0.0}, 0.5f, true, true};
  static const Beam portcullis{"sprite/light/window_beam_2", {0.0, -0.5}, 1.0f, false, false};
  static const Beam lantern{"sprite/light/small_beam", {0.0, -1.0}, 1.0f, false, false};
  struct Row {
    ResourceID type;
    const Beam* beam;
  };
  static const std::vector<Row> rows = {
      {GetResourceID("wo/window_small_stone"), &small},
      {GetResourceID("wo/window_small_wooden"), &small},
      {GetResourceID("wo/window_medium_wooden"), &medium},
      {GetResourceID("wo/window_medium_stone"), &mediumStone},
      {GetResourceID("wo/portcullis_round_fire"), &portcullis},
      {GetResourceID("wo/portcullis_round_torch"), &portcullis},
      {GetResourceID("wo/hanging_lantern"), &lantern},
      {GetResourceID("wo/hanging_lantern_brass"), &lantern},
      {GetResourceID("wo/hanging_lamp"), &lantern},
  };
  for (const Row& row : rows) {
    if (row.type == type) return row.beam;
  }
  return nullptr;
}

}  // namespace

void ApplyHealthOrIndestructible(WorldObjectBuild& build) {
  Entity& e = build.entity;
  if (!build.info.indestructible && !Is(InteractiveKindOf(e), WOType::IDoor)) {
    e.add(Health(static_cast<float>(build.info.health), sf::Color(0, 0, 0, 0).toInteger(), true));
  } else if (e.has<WorldObject>()) {
    e.get<WorldObject>().indestructible = true;
  }
}

void AddForgeSmoke(WorldObjectBuild& build) {
  if (gCore->getGraphicsLevel() < 2) return;
  static const std::unordered_set<ResourceID> bigForges = {GetResourceID("wo/forge_iron")};
  static const std::unordered_set<ResourceID> forges = {
      GetResourceID("wo/forge_cold"),        GetResourceID("wo/forge_gold"),       GetResourceID("wo/forge_silver"),
      GetResourceID("wo/forge_rusted"),      GetResourceID("wo/forge_gold_small"), GetResourceID("wo/forge_iron_small"),
      GetResourceID("wo/forge_silver_small")};
  Entity& e = build.entity;
  EntityID smoke = InvalidID;
  if (bigForges.contains(build.info.id)) {
    const float box[4] = {-0.5f, 2.0f, 1.0f, 2.0f};
    CreateSmokeEmitter(smoke, -1, e.id, LayerOf(e) + 1, 1.0f, 1.0f, box);
  } else if (forges.contains(build.info.id)) {
    const float box[4] = {-0.5f, 1.0f, 1.0f, 1.0f};
    CreateSmokeEmitter(smoke, -1, e.id, LayerOf(e) + 1, 0.7f, 1.0f, box);
  }
}

void AddEnvironmentReactionAndFlames(WorldObjectBuild& build) {
  Entity& e = build.entity;
  const WOInfo& info = build.info;
  const bool reacts = !Is(InteractiveKindOf(e), WOType::IDoor) && (info.flammable || info.flaming);
  if (e.has<Effectable>()) e.get<Effectable>().flammable = reacts;
  if (!reacts || !info.flaming) return;
  EntityID flame = InvalidID;
  if (info.flameSize == 0) {
    CreateFireEmitterAtPoint(flame, 0, e.id, LayerOf(e) + 1, 3.0f, 0.5f, 0.1f, 0.1f);
  } else {
    CreateFireEmitterAtPoint(flame, 0, e.id, LayerOf(e) + 1, 3.0f, 1.0f, 0.15f, 0.15f);
    AddAmbientSource(e, kAmbientFire, build.record.x, build.record.y);
  }
}

void AddMoonstoneGlow(WorldObjectBuild& build) {
  if (!build.info.isMoonstone) return;
  Entity& e = build.entity;
  const sf::Color c = build.info.illuminationColour;
  const std::vector<sf::Color> colours = {Brighter(c, 0, 128), Brighter(c, 10, 100), Brighter(c, 20, 64)};
  EntityID glow = InvalidID;
  CreateColouredEmitter(glow, e.id, LayerOf(e) + 1, 0.1f, 0.8f, colours, 1.0f, 1.0f);
  AddAmbientSource(e, kAmbientMoonstone, build.record.x, build.record.y);
}

void AddObjectLight(WorldObjectBuild& build) {
  Entity& e = build.entity;
  const WOInfo& info = build.info;
  const int kind = InteractiveKindOf(e);
  const bool interactiveLight = IsInteractiveLight(kind);
  if (!info.illuminates && !interactiveLight) {
    // Nothing will ever set a status on it: it needs no Effectable.
    if (e.has<Effectable>() && !e.get<Effectable>().flammable && !info.inheritGlow) e.remove<Effectable>();
    return;
  }

  StatusEffect effect =
      PermanentLight(interactiveLight ? kInteractiveLightValue : info.illuminationRadius * 4.0,
                     interactiveLight ? sf::Color(255, 255, 255, 128) : info.illuminationColour);
  effect.flare = !interactiveLight && info.flare;
  if (info.flare) {
    effect.glowColour = info.flareColour;
    effect.illuminateFactor = info.flareRadius;
  }
  PostInnateStatus(e.id, effect);

  const sf::Vector2f offset =
      info.flare && e.has<SpriteDriver>() ? AddShownFlarePoints(e, info, build.animation) : BodyCentre(e);
  if (interactiveLight && !KeepsLightCell(kind)) return;
  if (!e.has<WorldObject>()) return;
  WorldObject& object = e.get<WorldObject>();
  object.hasLightCell = true;
  object.lightX = static_cast<std::int32_t>(std::lround(static_cast<double>(object.x) + offset.x));
  object.lightY = static_cast<std::int32_t>(std::lround(static_cast<double>(object.y) + offset.y));
}

void AddGlowAndDrawFlags(WorldObjectBuild& build) {
  static const ResourceID moonMachine = GetResourceID("wo/moon_machine");
  Entity& e = build.entity;
  const WOInfo& info = build.info;
  if (info.inheritGlow) {
    ApplySpriteGlow(e, !info.illuminates, info.illuminationRadius);
    if (info.hasGlow && e.has<Renderable>()) e.get<Renderable>().glowValue = static_cast<float>(info.glow);
    AddCheckpointParticles(build);
  }
  if (!e.has<Renderable>()) return;
  Renderable& r = e.get<Renderable>();
  if (info.luminanceGlow) {
    r.glowC = true;
    r.glowValue = static_cast<float>(info.glow);
  }
  if (info.animatePulsing) r.pulse = true;
  if (info.animatePlant) r.swayInWind = true;
  if (info.metalEffect) {
    r.shaderOption = true;
    // The moon machine's shine is drawn into its sprite.
    if (info.id != moonMachine) CreateMetalEffectEmitter(e.id, sf::Color::White, 0.25);
  }
  if (info.animateSwinging) r.sway = true;
}

void AddAdditiveOverlay(WorldObjectBuild& build) {
  Entity& e = build.entity;
  if (!e.has<SpriteDriver>() || !e.get<SpriteDriver>().spriteMap.modes.contains(Code("add_"))) return;
  const EntityID childId = CreateBasicSpriteEntity(build.sprite, false, 1.0f, 1.0f);
  if (childId == InvalidID) return;
  Entity& child = gCore->entitySystem->getEntity(childId);
  child.name = "effect (additive)";
  if (child.has<SpriteDriver>()) child.get<SpriteDriver>().colour = sf::Color(8, 16, 8, 255);
  if (child.has<Renderable>()) {
    Renderable& r = child.get<Renderable>();
    r.additive = true;
    r.depth = LayerOf(e) - 1;
    r.hasParent = true;
    r.parent = e.id;
    r.attachPoint = -1;
    r.killWithParent = true;
    r.inheritScale = true;
    SetBoundsFromSpriteMap(r, e.get<SpriteDriver>().spriteMap);
  }
  EnableInWorld(childId);
}

void AddLightBeams(WorldObjectBuild& build) {
  const Beam* beam = BeamOf(build.record.type);
  if (beam == nullptr) return;
  Entity& e = build.entity;
  if (e.has<WorldObject>()) e.get<WorldObject>().isWindow = beam->window;
  const ResourceID map = GetResourceID(beam->sprite);
  const SpriteLoader* loader = GetActiveSpriteLoader();
  if (loader == nullptr || loader->findSpriteMap(map) == nullptr) {
    if (gLogItemWarnings) TQ_LOG(WARN) << "CreateBasicSpriteEntity: SpriteResource light beam doesn't exist!";
    return;
  }
  const int layer = LayerOf(e);
  const EntityID parent = e.id;
  Entity& light = gCore->entitySystem->createEntity();
  light.add(CreateSpriteDriver(map));
  Renderable r;
  r.depth = layer;
  r.lightSprite = true;
  r.ambientBoost = beam->daylightScaled;
  r.lightIntensity = beam->intensity;
  r.cullMargin = {16.0f, 16.0f};
  r.hasParent = true;
  r.parent = parent;
  r.killWithParent = true;
  r.offset = beam->offset;
  light.add(r);
}

void SetDetailLevel(WorldObjectBuild& build) {
  static const ResourceID bones = GetResourceID("wo/bones");
  Entity& e = build.entity;
  const WOInfo& info = build.info;
  if (e.has<Interactive>() || e.has<Item>() || info.id == bones) return;
  if (info.illuminates || info.inheritGlow || info.luminanceGlow || info.hasCollisionBox || info.flaming) return;
  if (e.has<Renderable>()) {
    const Renderable& r = e.get<Renderable>();
    if (r.glowA || r.pointLight || r.hasDelegate) return;
  }
  if (build.spriteSensorsMade) return;
  if (e.has<Physics>()) {
    const Physics& physics = e.get<Physics>();
    if (!physics.solidRects.empty() || !physics.platformRects.empty() || !physics.extraRects.empty()) return;
  }
  // Plain decorations thin out at low graphics levels, every other cell first.
  e.mMinGraphicsLevel = (build.record.x + build.record.y) % 2 != 0 ? 1 : 2;
}

}  // namespace tq
