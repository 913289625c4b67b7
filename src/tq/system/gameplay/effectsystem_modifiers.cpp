// The statuses that change what an entity is rather than hurt or heal it:
// knockback, light, breath, resistances, movement, blindness, protection,
// armour, wounds, screen colour and distortion, frenzy; their application
// and how each is undone.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/status.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/particlepresets.h"

namespace tq {

namespace {

using T = StatusEffectType;

constexpr unsigned kDarkerLevels = 23;
constexpr unsigned kYellowerLevels = 24;
constexpr unsigned kFrenzyLevels = 25;
constexpr int kRenderDarker = 1;
constexpr int kRenderYellower = 2;
constexpr int kRenderDistort = 32;

sf::Color ChannelMax(sf::Color a, sf::Color b) {
  return sf::Color(std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b), std::max(a.a, b.a));
}

// The float force of the accumulated float level: nothing near 0, else the
// force of the level rounded into 0..3.
void ApplyFloatLevel(Entity& entity) {
  Physics& physics = entity.get<Physics>();
  // A level that is not a number (from a broken value) counts as none.
  if (!(std::fabs(physics.floatAmount) >= 0.1f)) {
    physics.floatAmount = 0.0f;
    SetEntityFloatRate(entity.id, 0.0f);
    return;
  }
  static constexpr float kForces[4] = {0.0f, 8.0f, 5.0f, 3.0f};
  const int level = static_cast<int>(std::clamp(std::roundf(physics.floatAmount), 0.0f, 3.0f));
  SetEntityFloatRate(entity.id, kForces[level]);
}

// The renderer's current colour levels saved on the stack, the preset shown.
void PushColourLevels(std::deque<ColourLevels>& stack, unsigned preset) {
  Renderer* renderer = gCore->renderer;
  if (renderer == nullptr) return;
  ColourLevels current;
  renderer->getColourLevelsOverride(current);
  stack.push_back(current);
  renderer->setColourLevelsOverride(GetColourLevels(preset));
}

// The last saved colour levels back in the renderer; none saved: the
// renderer's own levels.
void PopColourLevels(std::deque<ColourLevels>& stack) {
  Renderer* renderer = gCore->renderer;
  if (renderer == nullptr) return;
  if (stack.empty()) {
    renderer->clearColourLevelsOverride();
    return;
  }
  renderer->setColourLevelsOverride(stack.back());
  stack.pop_back();
}

// The distortion switch lives in the graphics settings.
void SetDistortion(bool on) {
  GraphicsSettings settings = gCore->graphicsSettings;
  settings.distortion = on;
  gCore->applyGraphicsSettings(settings, false);
}

void RebuildResistances(Effectable& effectable, int excludedStatusId) {
  std::fill(std::begin(effectable.resistances), std::end(effectable.resistances), 0.0);
  for (const Status& status : effectable.statuses) {
    if (status.effect.type != T::ResistDamage || status.statusId == excludedStatusId) continue;
    // A saved effect's damage type is read unchecked: one outside the table
    // resists nothing.
    const int t = static_cast<int>(status.effect.damageType);
    if (t < 0 || t >= Effectable::kDamageTypeCount) continue;
    effectable.resistances[t] += status.effect.value;
  }
}

void PostWield(EventStreamer& streamer, Entity& entity) {
  EvWieldItem wield;
  wield.entity = entity.id;
  wield.itemIndex = entity.get<Humanoid>().heldSlot;
  streamer.stream(wield, 0);
}

}  // namespace

void EffectSystem::applyKnockback(EntityID entity, sf::Vector2f direction, double strength) {
  const double x = (direction.x >= 0.0f ? 3.0 : -3.0) * strength;
  const double y = static_cast<double>(direction.y) * 3.0 * strength;
  ApplyImpulseToEntity(entity, x, y);
}

// The lights of the illuminate statuses add up into the Renderable's point
// light (value as its radius, the light radii as its strength); their flares
// light its light points.
void EffectSystem::updateLight(Entity& entity, Effectable& effectable, int excludedStatusId) {
  if (!entity.has<Renderable>()) return;
  bool lit = false;
  double value = 0.0;
  sf::Color colour(0, 0, 0, 0);
  bool flare = false;
  sf::Color flareColour(0, 0, 0, 255);
  double radius = 0.0;
  bool hardFlare = false;
  for (const Status& status : effectable.statuses) {
    if (status.effect.type != T::Illuminate || status.statusId == excludedStatusId) continue;
    const StatusEffect& effect = status.effect;
    lit = true;
    value += effect.value;
    colour = ChannelMax(colour, effect.colour);
    flare = flare || effect.flare;
    flareColour = ChannelMax(flareColour, effect.glowColour);
    radius += effect.illuminateFactor;
    // A light carried (not the entity's own) once a flare is lit.
    if (flare && !status.innate) hardFlare = true;
  }
  Renderable& r = entity.get<Renderable>();
  r.pointLight = lit;
  r.pointLightRadius = static_cast<float>(value);
  r.pointLightColour = colour.toInteger();
  r.lineLight = flare;
  r.lineLightColour = flareColour.toInteger();
  r.pointLightIntensity = static_cast<float>(radius);
  r.hardFlare = hardFlare;
}

void EffectSystem::updateWounds(Entity& entity, Effectable& effectable, Health& health, int excludedStatusId) {
  float reduction = 0.0f;
  for (const Status& status : effectable.statuses) {
    if (status.statusId == excludedStatusId) continue;
    if (status.effect.type == T::Wounded) reduction += 1.5f;
    if (status.effect.type == T::CriticallyWounded) reduction += 2.0f;
  }
  health.maxHealthLoss = reduction;
  const float before = health.health;
  const float limit = health.maxHealth - reduction;
  if (health.health > limit) health.health = limit;
  if (entity.has<Mob>() && entity.get<Mob>().type == 1) {
    EvPlayerHealthUpdated updated;
    updated.oldHealth = before;
    updated.newHealth = health.health;
    stream(updated, 0);
  }
}

void EffectSystem::applyModifier(const Application& a) {
  Entity& entity = a.entity;
  Effectable& effectable = a.effectable;
  Status& status = a.status;
  const StatusEffect& effect = status.effect;
  const bool innate = status.innate;
  if (!a.first) return;  // every one of these acts once

  switch (effect.type) {
    case T::Knockback: {
      if (innate) break;
      if (entity.has<WorldObject>()) {
        const WorldObject& wo = entity.get<WorldObject>();
        if (wo.attached || wo.isStatic || wo.mNoMelee) break;  // fixed in place
      }
      notice(a, "knockback");
      applyKnockback(entity.id, sf::Vector2f(effect.knockbackDirection), effect.value);
      break;
    }
    case T::Illuminate:
      if (!innate) notice(a, "illuminate");
      if (effect.durationType != EffectDuration::OneShot) updateLight(entity, effectable, 0);
      break;
    case T::BreatheWater:
      notice(a, "water breathing");
      effectable.waterBreathing = true;
      if (entity.has<Breather>()) {
        Breather& breather = entity.get<Breather>();
        breather.breath = breather.maxBreath;
        breather.drownTimer = 0.0f;
      }
      break;
    case T::ResistDamage: {
      notice(a, "resist " + DamageTypeToString(effect.damageType));
      RebuildResistances(effectable, 0);
      StatusEffectType cured;
      switch (effect.damageType) {
        case DamageType::Fire: cured = T::Ignite; break;
        case DamageType::Cold: cured = T::Freeze; break;
        case DamageType::Poison: cured = T::Poison; break;
        default: return;
      }
      const int t = static_cast<int>(effect.damageType);
      double resistance = effectable.resistances[t];
      if (entity.has<Mob>()) resistance += entity.get<Mob>().effectResistance[t];
      for (const Status& other : effectable.statuses) {
        if (other.effect.type != cured || !(resistance >= RandUnit())) continue;
        EvRemoveStatusEffect removal;
        removal.target = entity.id;
        removal.statusId = static_cast<std::uint32_t>(other.statusId);
        stream(removal, 0);
      }
      break;
    }
    case T::MoveSpeed:
    case T::JumpHeight: {
      const bool speed = effect.type == T::MoveSpeed;
      const bool up = effect.value > 0.0;
      if (!innate) notice(a, speed ? (up ? "speed up" : "slow down") : (up ? "jump higher" : "jump lower"));
      if (entity.has<Mob>()) (speed ? entity.get<Mob>().moveSpeedBonus : entity.get<Mob>().jumpBonus) += effect.value;
      if (!innate) {
        status.linkedEntities.clear();
        for (const EntityID id : up ? CreateBuffEmitters(entity.id) : CreateDebuffEmitters(entity.id)) {
          status.linkedEntities.push_back(id);
        }
      }
      break;
    }
    case T::FallSpeed:
      notice(a, effect.value > 0.0 ? "float" : "sink");
      if (entity.has<Physics>()) {
        entity.get<Physics>().floatAmount += static_cast<float>(effect.value);
        ApplyFloatLevel(entity);
      }
      break;
    case T::Blind:
      notice(a, "blind");
      effectable.blind = true;
      break;
    case T::Protection:
      if (entity.has<Mob>()) entity.get<Mob>().mProtected = true;
      notice(a, "protection", false);
      break;
    case T::Armoured: notice(a, "armour"); break;
    case T::Wounded:
    case T::CriticallyWounded:
      notice(a, effect.type == T::Wounded ? "wounded" : "critically wounded");
      if (entity.has<Health>()) updateWounds(entity, effectable, entity.get<Health>(), 0);
      break;
    case T::RenderEffect:
      if (!a.isPlayer || gCore->renderer == nullptr) break;
      if (effect.renderFlags == kRenderDarker) PushColourLevels(mColourLevelsStack, kDarkerLevels);
      if (effect.renderFlags == kRenderYellower) PushColourLevels(mColourLevelsStack, kYellowerLevels);
      if (effect.renderFlags == kRenderDistort) {
        mDistortionStack.push_back(gCore->graphicsSettings.distortion);
        SetDistortion(true);
      }
      break;
    case T::Frenzy:
      notice(a, "frenzied");
      effectable.frenzied = true;
      PushColourLevels(mColourLevelsStack, kFrenzyLevels);
      if (entity.has<Mob>()) {
        entity.get<Mob>().moveSpeedBonus += 0.2;
        entity.get<Mob>().jumpBonus += 0.1;
      }
      if (entity.has<Humanoid>()) PostWield(*this, entity);
      break;
    default: break;
  }
}

void EffectSystem::removeModifier(Entity& entity, Effectable& effectable, Status& status, bool another) {
  const StatusEffect& effect = status.effect;
  switch (effect.type) {
    case T::Illuminate: updateLight(entity, effectable, status.statusId); break;
    case T::BreatheWater: effectable.waterBreathing = another; break;
    case T::Blind: effectable.blind = another; break;
    case T::Haggle: effectable.haggling = another; break;
    case T::ResistDamage: RebuildResistances(effectable, status.statusId); break;
    case T::MoveSpeed:
      if (entity.has<Mob>()) entity.get<Mob>().moveSpeedBonus -= effect.value;
      break;
    case T::JumpHeight:
      if (entity.has<Mob>()) entity.get<Mob>().jumpBonus -= effect.value;
      break;
    case T::FallSpeed:
      if (entity.has<Physics>()) {
        entity.get<Physics>().floatAmount -= static_cast<float>(effect.value);
        ApplyFloatLevel(entity);
      }
      break;
    case T::Protection:
      if (entity.has<Mob>()) entity.get<Mob>().mProtected = false;
      break;
    case T::Wounded:
    case T::CriticallyWounded:
      if (entity.has<Health>()) updateWounds(entity, effectable, entity.get<Health>(), status.statusId);
      break;
    case T::RenderEffect:
      if (!entity.has<PlayerControl>() || gCore->renderer == nullptr) break;
      if (effect.renderFlags == kRenderDarker || effect.renderFlags == kRenderYellower) {
        PopColourLevels(mColourLevelsStack);
      }
      if (effect.renderFlags == kRenderDistort) {
        const bool saved = mDistortionStack.empty() ? false : mDistortionStack.back();
        if (!mDistortionStack.empty()) mDistortionStack.pop_back();
        SetDistortion(saved);
      }
      break;
    case T::Frenzy:
      effectable.frenzied = another;
      // Pushed for any frenzied entity, so popped for any.
      PopColourLevels(mColourLevelsStack);
      if (entity.has<Mob>()) {
        entity.get<Mob>().moveSpeedBonus -= 0.2;
        entity.get<Mob>().jumpBonus -= 0.1;
      }
      if (entity.has<Humanoid>()) PostWield(*this, entity);
      break;
    default: break;
  }
}

}  // namespace tq
