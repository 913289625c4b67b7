#include "tq/system/gameplay/particlepresets.h"

#include <array>
#include <cmath>
#include <numbers>

#include "tq/component/humanoid.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

// The emitter settings below are designated initialisers that leave every
// setting they do not name at its default on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tq {

namespace {

constexpr int kBurstLayer = 300;
constexpr int kFlashLayer = 200;
constexpr int kWhole = -1;         // anchor: the whole target
constexpr int kNoVariant = -1;     // the emitter picks no sprite variant (variant mode 0)

struct Spread {
  float mean = 0.0f;
  float sigma = 0.0f;
};

// The settings most emitters of the presets share; the rest are set by hand.
struct Look {
  int type = 0;  // particleRenderType
  Spread life;
  Spread sizeStart;
  Spread sizeEnd;
  float density = 1.0f;
  int minParticles = -1;
  int maxParticles = -1;
  std::array<float, 4> box{};  // x, top, width, height
  float positionSigma = 0.0f;
  Spread speed;
  Spread angle;
  int variant = kNoVariant;
};

// An emission ring (shape 3): particles start on the ring and move across it.
struct Ring {
  float radius = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float offsetSigma = 0.0f;
  Spread speed;  // negative: outward
};

void Apply(ParticleEmitter& pe, const Look& look) {
  pe.particleRenderType = look.type;
  pe.lifeMean = look.life.mean;
  pe.lifeSigma = look.life.sigma;
  pe.sizeStartMean = look.sizeStart.mean;
  pe.sizeStartSigma = look.sizeStart.sigma;
  pe.sizeEndMean = look.sizeEnd.mean;
  pe.sizeEndSigma = look.sizeEnd.sigma;
  pe.density = look.density;
  pe.minParticles = look.minParticles;
  pe.maxParticles = look.maxParticles;
  pe.boxX = look.box[0];
  pe.boxY = look.box[1];
  pe.boxWidth = look.box[2];
  pe.boxHeight = look.box[3];
  pe.positionSigmaX = look.positionSigma;
  pe.positionSigmaY = look.positionSigma;
  pe.speedMean = look.speed.mean;
  pe.speedSigma = look.speed.sigma;
  pe.angleMean = look.angle.mean;
  pe.angleSigma = look.angle.sigma;
  if (look.variant != kNoVariant) {
    pe.variantMode = 4;
    pe.variant = look.variant;
  }
}

void Apply(ParticleEmitter& pe, const Ring& ring) {
  pe.shape = 3;
  pe.ringRadius = ring.radius;
  pe.ringOffsetX = ring.x;
  pe.ringOffsetY = ring.y;
  pe.ringOffsetSigmaX = ring.offsetSigma;
  pe.ringOffsetSigmaY = ring.offsetSigma;
  pe.ringSpeedMean = ring.speed.mean;
  pe.ringSpeedSigma = ring.speed.sigma;
}

void SetBox(ParticleEmitter& pe, const EmitterBox& box) {
  pe.boxX = box.x;
  pe.boxY = box.y;
  pe.boxWidth = box.width;
  pe.boxHeight = box.height;
}

void SetForce(ParticleEmitter& pe, sf::Vector2f start, sf::Vector2f end) {
  pe.forceStartX = start.x;
  pe.forceStartY = start.y;
  pe.forceEndX = end.x;
  pe.forceEndY = end.y;
}

void SetScale(ParticleEmitter& pe, sf::Vector2f start, sf::Vector2f end) {
  pe.scaleStartX = start.x;
  pe.scaleStartY = start.y;
  pe.scaleEndX = end.x;
  pe.scaleEndY = end.y;
}

// A following emitter with its look and colours, its id appended.
ParticleEmitter& Follow(std::vector<EntityID>& ids, EntityID target, int layerOffset, int anchor, const Look& look) {
  ParticleEmitter& pe = CreateFollowingEmitter(layerOffset, anchor, target);
  ids.push_back(pe.entityId);
  Apply(pe, look);
  return pe;
}

// A positional emitter that stops after stopTime seconds, its id appended.
ParticleEmitter& Burst(std::vector<EntityID>& ids, int layer, sf::Vector2<double> position, float stopTime,
                       const Look& look) {
  ParticleEmitter& pe = CreateEmitterAt(layer, position);
  const EntityID id = pe.entityId;
  ids.push_back(id);
  Apply(pe, look);
  // The world-object system stops the emitter once the time has passed.
  WorldObject& object = GetEntity(id).get<WorldObject>();
  object.hasLifetime = true;
  object.lifetime = stopTime;
  return pe;
}

// The flame colours of the flame and fire-burst presets, bright or faint.
std::vector<sf::Color> FlameColours(sf::Uint8 a0, sf::Uint8 a1, sf::Uint8 a2) {
  return {sf::Color(255, 217, 25, a0), sf::Color(237, 70, 10, a1), sf::Color(237, 70, 0, a2)};
}

std::vector<sf::Color> Twice(sf::Color c) { return {c, c}; }

// A colour and the same colour at an eighth of its alpha.
std::vector<sf::Color> Fading(sf::Color c) { return {c, sf::Color(c.r, c.g, c.b, static_cast<sf::Uint8>(c.a / 8))}; }

// The shared cloud look of the poison and grey clouds: s-sized, above the
// target, at most five particles each.
Look CloudLook(float size, float startSize, float density) {
  return {.type = 3,
          .life = {0.2f, 0.2f},
          .sizeStart = {startSize, 0.0625f},
          .density = density,
          .maxParticles = 5,
          .box = {-size / 2.0f, size / 2.0f + 1.5f, size, size},
          .positionSigma = 0.02f,
          .speed = {1.7f, 0.2f},
          .angle = {0.0f, 180.0f},
          .variant = 18};
}

}  // namespace

ParticleEmitter& CreateFollowingEmitter(int layerOffset, int anchor, EntityID target) {
  const int layer = GetEntity(target).get<Renderable>().depth;
  Entity& e = gCore->entitySystem->createEntity();
  e.add(WorldObject());
  Renderable r;
  r.depth = layer + layerOffset;
  r.hasParent = true;
  r.parent = target;
  r.attachPoint = anchor;
  r.scale = {8.0f, 8.0f};
  e.add(r);
  return e.add(ParticleEmitter());
}

ParticleEmitter& CreateEmitterAt(int layer, sf::Vector2<double> position) {
  Entity& e = gCore->entitySystem->createEntity();
  e.position = position;
  e.add(WorldObject());
  Renderable r;
  r.depth = layer;
  r.scale = {8.0f, 8.0f};
  e.add(r);
  return e.add(ParticleEmitter());
}

EmitterBox GetBodyRectangle(EntityID entity) {
  Entity& e = GetEntity(entity);
  if (e.has<Physics>()) {
    const Physics& p = e.get<Physics>();
    if (p.areaRect.width > 0.0f && p.areaRect.height > 0.0f) {
      return {p.areaRect.left, p.areaRect.top, p.areaRect.width, p.areaRect.height};
    }
    const PhysicsQuad& q = p.hitQuad;
    return {q.left, q.top, q.right - q.left, q.top - q.bottom};
  }
  sf::Vector2f size{1.0f, 1.0f};
  if (e.has<Renderable>()) size = e.get<Renderable>().scale;
  return {-size.x / 2.0f, size.y, size.x, size.y};
}

EmitterBox GetEmitterBox(EntityID entity, float fraction) {
  EmitterBox box = GetBodyRectangle(entity);
  const float k = 1.0f - fraction;
  box.x += box.width * k;
  box.y -= box.height * k;
  box.width -= 2.0f * box.width * k;
  box.height -= 2.0f * box.height * k;
  if (box.width < 0.1f) box.width = 0.1f;
  if (box.height < 0.1f) box.height = 0.1f;
  if (GetEntity(entity).has<Humanoid>()) box.height = box.height - 0.5f > 0.1f ? box.height - 0.5f : 0.1f;
  return box;
}

// ---- following presets ----

std::vector<EntityID> CreateHealEmitters(EntityID target) {
  std::vector<EntityID> ids;
  const std::vector<sf::Color> colours{sf::Color(49, 134, 73, 255), sf::Color(49, 134, 73, 79)};
  Look look{.type = 2,
            .life = {0.4f, 0.1f},
            .sizeStart = {0.5f, 0.0625f},
            .density = 0.1f,
            .box = {-0.9f, 2.4f, 1.8f, 0.8f},
            .positionSigma = 0.02f,
            .speed = {4.7f, 0.1f},
            .variant = 12};
  ParticleEmitter& low = Follow(ids, target, -1, kWhole, look);
  low.localSpace = true;
  low.setColours(colours, 3);

  look.density = 0.04f;
  look.box = {-0.7f, 2.4f, 1.4f, 0.8f};
  ParticleEmitter& high = Follow(ids, target, 40, kWhole, look);
  high.localSpace = true;
  high.drawEmissive = true;
  high.setColours(colours, 3);
  return ids;
}

std::vector<EntityID> CreatePoisonEmitters(EntityID target) {
  std::vector<EntityID> ids;
  Look bubbles{.type = 3,
               .life = {0.2f, 0.2f},
               .sizeStart = {0.25f, 0.0625f},
               .density = 0.05f,
               .box = {-0.5f, 3.0f, 1.0f, 3.0f},
               .positionSigma = 0.02f,
               .speed = {1.7f, 0.2f},
               .angle = {0.0f, 180.0f},
               .variant = 18};
  ParticleEmitter& first = Follow(ids, target, -1, kWhole, bubbles);
  SetForce(first, {0.0f, 0.0f}, {0.0f, -2.0f});
  first.lightStrength = 1.0f;
  first.setColours(Twice(sf::Color(180, 255, 60, 255)), 3);

  bubbles.density = 0.005f;
  ParticleEmitter& second = Follow(ids, target, 60, kWhole, bubbles);
  SetForce(second, {0.0f, 0.0f}, {0.0f, -2.0f});
  second.setColours(Twice(sf::Color(180, 255, 60, 255)), 3);

  ParticleEmitter& third = Follow(ids, target, 1, kWhole,
                                  {.type = 1,
                                   .life = {1.2f, 0.2f},
                                   .sizeStart = {0.375f, 0.0625f},
                                   .density = 0.01f,
                                   .box = {-0.7f, 2.65f, 1.4f, 1.7f},
                                   .positionSigma = 0.02f,
                                   .speed = {1.8f, 0.2f},
                                   .angle = {0.0f, 45.0f},
                                   .variant = 8});
  third.wobbleStartMean = 0.0f;
  third.wobbleEndMean = 1.0f;
  third.drawEmissive = true;
  third.setColours(Twice(sf::Color(144, 238, 2, 143)), 3);
  return ids;
}

std::vector<EntityID> CreatePoisonCloudEmitters(EntityID target, float size) {
  std::vector<EntityID> ids;
  ParticleEmitter& fine = Follow(ids, target, -1, kWhole, CloudLook(size, 0.125f, 0.005f));
  SetForce(fine, {0.0f, 0.0f}, {0.0f, -2.0f});
  fine.lightStrength = 1.0f;
  fine.setColours(Twice(sf::Color(180, 255, 60, 255)), 3);

  ParticleEmitter& haze = Follow(ids, target, -1, kWhole, CloudLook(size, 0.25f, 0.01f));
  SetForce(haze, {0.0f, 0.0f}, {0.0f, -2.0f});
  haze.lightStrength = 1.0f;
  haze.setColours(Twice(sf::Color(180, 255, 60, 64)), 3);

  ParticleEmitter& front = Follow(ids, target, 60, kWhole, CloudLook(size, 0.25f, 0.0002f));
  SetForce(front, {0.0f, 0.0f}, {0.0f, -2.0f});
  front.setColours(Twice(sf::Color(180, 255, 60, 255)), 3);
  return ids;
}

std::vector<EntityID> CreateGreyCloudEmitters(EntityID target, float size) {
  std::vector<EntityID> ids;
  struct Layer {
    int offset;
    float startSize;
    float density;
    sf::Uint8 alpha;
  };
  for (const Layer& layer : {Layer{-1, 0.125f, 0.005f, 255}, Layer{-1, 0.25f, 0.01f, 64},
                             Layer{60, 0.25f, 0.0002f, 255}}) {
    ParticleEmitter& pe = Follow(ids, target, layer.offset, kWhole, CloudLook(size, layer.startSize, layer.density));
    // The grey drifts slowly upwards instead of sinking.
    SetForce(pe, {0.0f, 0.33f}, {0.0f, 0.33f});
    SetScale(pe, {2.0f, 2.0f}, {2.0f, 2.0f});
    pe.setColours(Twice(sf::Color(180, 180, 180, layer.alpha)), 3);
  }
  return ids;
}

std::vector<EntityID> CreateCurseEmitters(EntityID target) {
  std::vector<EntityID> ids;
  ParticleEmitter& inner = Follow(ids, target, -1, kWhole,
                                  {.type = 2,
                                   .life = {0.4f, 0.2f},
                                   .sizeStart = {0.375f, 0.0625f},
                                   .density = 0.01f,
                                   .variant = 21});
  Apply(inner, Ring{.radius = 1.5f, .x = 0.0f, .y = 1.5f, .offsetSigma = 0.02f, .speed = {1.0f, 0.2f}});
  inner.localSpace = true;
  inner.setColours({sf::Color(167, 113, 164, 64), sf::Color(167, 113, 164, 255)}, 3);

  ParticleEmitter& outer = Follow(ids, target, 60, kWhole,
                                  {.type = 2,
                                   .life = {0.9f, 0.2f},
                                   .sizeStart = {0.75f, 0.0625f},
                                   .density = 0.002f,
                                   .variant = 13});
  Apply(outer, Ring{.radius = 2.5f, .x = 0.0f, .y = 1.5f, .offsetSigma = 0.02f, .speed = {3.3f, 0.2f}});
  outer.localSpace = true;
  outer.drawEmissive = true;
  outer.setColours(Twice(sf::Color(167, 113, 164, 255)), 3);
  return ids;
}

std::vector<EntityID> CreateFlameEmitters(EntityID target) {
  std::vector<EntityID> ids;
  ParticleEmitter& flames = Follow(ids, target, -1, kWhole,
                                   {.type = 1,
                                    .life = {0.5f, 0.2f},
                                    .sizeStart = {0.375f, 0.0625f},
                                    .density = 0.3f,
                                    .positionSigma = 0.02f,
                                    .speed = {2.7f, 0.2f},
                                    .angle = {0.0f, 5.0f}});
  SetBox(flames, GetEmitterBox(target, 1.0f));
  flames.sizeCurve = 1;
  flames.setColours(FlameColours(128, 100, 64), 4);

  ParticleEmitter& glow = Follow(ids, target, 50, kWhole,
                                 {.type = 1,
                                  .life = {0.8f, 0.2f},
                                  .sizeStart = {0.375f, 0.0625f},
                                  .density = 0.09f,
                                  .positionSigma = 0.02f,
                                  .speed = {1.7f, 0.2f},
                                  .angle = {0.0f, 5.0f}});
  SetBox(glow, GetEmitterBox(target, 0.8f));
  glow.sizeCurve = 1;
  glow.localSpace = true;
  glow.castsLight = true;
  glow.lightStrength = 0.75f;
  glow.drawEmissive = true;
  glow.setColours(FlameColours(128, 100, 64), 8);
  return ids;
}

namespace {

// Buff and debuff: two identical emitters, behind and in front of the target.
std::vector<EntityID> TwoSidedEmitters(EntityID target, const Look& look, sf::Color colour) {
  std::vector<EntityID> ids;
  for (int offset : {-1, 60}) {
    ParticleEmitter& pe = Follow(ids, target, offset, kWhole, look);
    pe.localSpace = true;
    pe.setColours(Twice(colour), 3);
  }
  return ids;
}

}  // namespace

std::vector<EntityID> CreateBuffEmitters(EntityID target) {
  return TwoSidedEmitters(target,
                          {.type = 3,
                           .life = {0.2f, 0.2f},
                           .sizeStart = {0.375f, 0.0625f},
                           .sizeEnd = {0.125f, 0.0f},
                           .density = 0.025f,
                           .box = {-0.7f, 3.0f, 1.4f, 0.8f},
                           .positionSigma = 0.02f,
                           .speed = {2.8f, 0.05f},
                           .variant = 11},
                          sf::Color(41, 178, 207, 255));
}

std::vector<EntityID> CreateDebuffEmitters(EntityID target) {
  return TwoSidedEmitters(target,
                          {.type = 0,
                           .life = {0.4f, 0.2f},
                           .sizeStart = {0.375f, 0.0625f},
                           .sizeEnd = {0.125f, 0.0f},
                           .density = 0.005f,
                           .box = {-0.7f, 3.0f, 1.4f, 0.8f},
                           .positionSigma = 0.02f,
                           .speed = {1.4f, 0.05f},
                           .variant = 11},
                          sf::Color(78, 33, 33, 255));
}

std::vector<EntityID> CreateFrostEmitters(EntityID target) {
  const int layer = GetEntity(target).get<Renderable>().depth;
  std::vector<EntityID> ids;
  EntityID id;
  CreateWhiteMistEmitter(id, layer - 1, 0.6f, target, 1.0f);
  ids.push_back(id);
  CreateWhiteMistEmitter(id, layer + 50, 0.24f, target, 0.5f);
  ids.push_back(id);
  CreateWhiteSparkEmitter(id, layer - 1, 0.012f, target, 1.0f);
  ids.push_back(id);
  CreateWhiteSparkEmitter(id, layer + 50, 0.006f, target, 1.0f);
  ids.push_back(id);
  return ids;
}

std::vector<EntityID> CreateBleedEmitters(EntityID target, sf::Color blood) {
  std::vector<EntityID> ids;
  const sf::Color colour(blood.r, blood.g, blood.b, 255);
  ParticleEmitter& drops = Follow(ids, target, 60, kWhole,
                                  {.type = 0,
                                   .life = {0.4f, 0.02f},
                                   .sizeStart = {1.0f, 0.0625f},
                                   .density = 0.003f,
                                   .box = {-0.7f, 2.65f, 1.4f, 1.7f},
                                   .positionSigma = 0.02f,
                                   .speed = {10.8f, 0.2f},
                                   .angle = {0.0f, 20.0f},
                                   .variant = 22});
  SetForce(drops, {0.0f, -8.0f}, {0.0f, -3.0f});
  drops.drawEmissive = true;
  drops.setColours(Twice(colour), 2);

  ParticleEmitter& spatter =
      Follow(ids, target, 60, kWhole, {.type = 0, .life = {0.2f, 0.02f}, .sizeStart = {0.125f, 0.0625f}, .density = 0.005f});
  Apply(spatter, Ring{.radius = 1.0f, .x = 0.0f, .y = 1.5f, .offsetSigma = 0.2f, .speed = {-4.0f, 0.2f}});
  SetForce(spatter, {0.0f, -10.0f}, {0.0f, -3.0f});
  spatter.drawEmissive = true;
  spatter.setColours(Twice(colour), 2);
  return ids;
}

std::vector<EntityID> CreateMetalEffectEmitter(EntityID target, sf::Color colour, double strength) {
  (void)colour;
  std::vector<EntityID> ids;
  ParticleEmitter& pe = Follow(ids, target, 60, kWhole,
                               {.type = 0,
                                .life = {0.25f, 0.0f},
                                .sizeStart = {0.0625f, 0.0625f},
                                .sizeEnd = {0.3125f, 0.00625f},
                                .density = static_cast<float>(strength * 0.002),
                                .positionSigma = 0.04f,
                                .variant = 3});
  SetBox(pe, GetEmitterBox(target, 0.8f));
  pe.sizeCurve = 2;
  pe.localSpace = true;
  const std::array<float, 4> shine{236.0f / 255.0f, 235.0f / 255.0f, 239.0f / 255.0f, 143.0f / 255.0f};
  pe.rgbaFunction.push_back({shine, 0.0f});
  pe.rgbaFunction.push_back({shine, 1.0f});
  return ids;
}

std::vector<EntityID> CreateStaffChargeEmitters(EntityID item, sf::Color colour) {
  std::vector<EntityID> ids;
  constexpr int kTip = 0;
  ParticleEmitter& orb = Follow(ids, item, -1, kTip,
                                {.type = 2,
                                 .life = {0.75f, 0.0f},
                                 .sizeStart = {1.0f, 0.0625f},
                                 .density = 2.0f,
                                 .minParticles = 1,
                                 .maxParticles = 1,
                                 .box = {-0.01f, 0.01f, 0.02f, 0.02f},
                                 .variant = 23});
  orb.pixelSnap = false;
  orb.localSpace = true;
  orb.setColours(Twice(colour), 2);

  ParticleEmitter& sparks =
      Follow(ids, item, 2, kTip, {.type = 2, .life = {0.7f, 0.2f}, .sizeStart = {0.75f, 0.0625f}, .density = 0.001f, .variant = 13});
  Apply(sparks, Ring{.radius = 0.2f, .x = 0.0f, .y = 0.0f, .offsetSigma = 0.02f, .speed = {-2.0f, 0.2f}});
  SetForce(sparks, {0.0f, 0.0f}, {0.0f, 2.0f});
  sparks.setColours(Twice(colour), 2);
  return ids;
}

std::vector<EntityID> CreateSprayEmitter(EntityID target) {
  std::vector<EntityID> ids;
  ParticleEmitter& pe = Follow(ids, target, 40, kWhole,
                               {.type = 0,
                                .life = {0.4f, 0.1f},
                                .sizeStart = {0.875f, 0.0625f},
                                .density = 0.005f,
                                .positionSigma = 0.1f,
                                .speed = {2.7f, 0.4f},
                                .variant = 25});
  SetBox(pe, GetEmitterBox(target, 0.8f));
  pe.setColours({sf::Color(129, 161, 169, 255), sf::Color(129, 161, 169, 143)}, 3);
  return ids;
}

// ---- positional presets ----

namespace {

// The two emitters of the poison and dust bursts: a cloud and a spray.
Look BurstCloud() {
  return {.type = 3,
          .life = {0.5f, 0.2f},
          .sizeStart = {0.25f, 0.0625f},
          .density = 0.1f,
          .minParticles = 50,
          .box = {-1.5f, 1.5f, 3.0f, 3.0f},
          .positionSigma = 0.02f,
          .speed = {3.7f, 0.4f},
          .angle = {0.0f, 180.0f},
          .variant = 18};
}

Look BurstSpray(int type, Spread life) {
  return {.type = type,
          .life = life,
          .sizeStart = {type == 1 ? 0.375f : 0.25f, 0.0625f},
          .density = 0.1f,
          .minParticles = 20,
          .box = {-1.0f, 1.0f, 2.0f, 2.0f},
          .positionSigma = 0.02f,
          .speed = {3.8f, 0.2f},
          .angle = {0.0f, 60.0f},
          .variant = 8};
}

// The fire, faint fire and teal bursts: a wide flare and a tighter, faster
// core lit from inside.
struct FlareBurst {
  float stopTimes[2];
  Look flare;
  Look core;
  std::vector<sf::Color> flareColours;
  std::vector<sf::Color> coreColours;
  int coreSteps;
  bool coreCastsLight;
};

std::vector<EntityID> SpawnFlareBurst(sf::Vector2<double> position, const FlareBurst& burst) {
  std::vector<EntityID> ids;
  ParticleEmitter& flare = Burst(ids, kBurstLayer, position, burst.stopTimes[0], burst.flare);
  flare.sizeCurve = 1;
  flare.setColours(burst.flareColours, 4);

  ParticleEmitter& core = Burst(ids, kBurstLayer, position, burst.stopTimes[1], burst.core);
  SetForce(core, {0.0f, 0.0f}, {0.0f, -1.0f});
  core.sizeCurve = 1;
  core.localSpace = true;
  if (burst.coreCastsLight) {
    core.castsLight = true;
    core.lightStrength = 0.75f;
  }
  core.drawEmissive = true;
  core.setColours(burst.coreColours, burst.coreSteps);
  return ids;
}

Look Flare(float size, float density, int minParticles) {
  return {.type = 1,
          .life = {0.25f, 0.05f},
          .sizeStart = {size, 0.0625f},
          .density = density,
          .minParticles = minParticles,
          .box = {-1.5f, 1.5f, 3.0f, 3.0f},
          .positionSigma = 0.02f,
          .speed = {2.7f, 0.4f},
          .angle = {0.0f, 180.0f}};
}

Look Core(float life, float size, float density, int minParticles, float halfWidth, float speed) {
  return {.type = 1,
          .life = {life, 0.05f},
          .sizeStart = {size, 0.0625f},
          .density = density,
          .minParticles = minParticles,
          .box = {-halfWidth, halfWidth, 2.0f * halfWidth, 2.0f * halfWidth},
          .positionSigma = 0.02f,
          .speed = {speed, 0.2f},
          .angle = {0.0f, 180.0f}};
}

// A one-particle flash on the flash layer.
void Flash(sf::Vector2<double> position, float stopTime, const Look& look, float scale,
           const std::vector<sf::Color>& colours) {
  std::vector<EntityID> ids;
  ParticleEmitter& pe = Burst(ids, kFlashLayer, position, stopTime, look);
  SetScale(pe, {scale, scale}, {scale, scale});
  pe.setColours(colours, 3);
}

}  // namespace

std::vector<EntityID> SpawnPoisonBurst(sf::Vector2<double> position) {
  std::vector<EntityID> ids;
  ParticleEmitter& cloud = Burst(ids, kBurstLayer, position, 0.1f, BurstCloud());
  SetForce(cloud, {0.0f, 0.1f}, {0.0f, -0.1f});
  cloud.lightStrength = 1.0f;
  cloud.setColours(Twice(sf::Color(180, 255, 60, 255)), 3);

  ParticleEmitter& spray = Burst(ids, kBurstLayer, position, 0.05f, BurstSpray(1, {1.2f, 0.2f}));
  spray.wobbleStartMean = 0.0f;
  spray.wobbleEndMean = 1.0f;
  spray.drawEmissive = true;
  spray.setColours(Twice(sf::Color(144, 238, 2, 143)), 3);
  return ids;
}

std::vector<EntityID> SpawnFireBurst(sf::Vector2<double> position) {
  return SpawnFlareBurst(position, {.stopTimes = {0.02f, 0.01f},
                                    .flare = Flare(0.75f, 0.3f, 20),
                                    .core = Core(0.5f, 0.625f, 1.0f, 50, 1.0f, 5.8f),
                                    .flareColours = FlameColours(128, 100, 64),
                                    .coreColours = FlameColours(128, 100, 64),
                                    .coreSteps = 8,
                                    .coreCastsLight = true});
}

std::vector<EntityID> SpawnFaintFireBurst(sf::Vector2<double> position) {
  return SpawnFlareBurst(position, {.stopTimes = {0.02f, 0.01f},
                                    .flare = Flare(0.75f, 0.3f, 10),
                                    .core = Core(0.5f, 0.625f, 1.0f, 25, 1.0f / 3.0f, 5.8f),
                                    .flareColours = FlameColours(64, 32, 16),
                                    .coreColours = FlameColours(64, 32, 16),
                                    .coreSteps = 8,
                                    .coreCastsLight = true});
}

std::vector<EntityID> SpawnTealBurst(sf::Vector2<double> position) {
  return SpawnFlareBurst(position,
                         {.stopTimes = {2.0f / 75.0f, 1.0f / 75.0f},
                          .flare = Flare(0.5f, 0.1f, 10),
                          .core = Core(2.0f / 3.0f, 7.0f / 12.0f, 2.0f / 15.0f, 25, 2.0f / 3.0f, 97.0f / 15.0f),
                          .flareColours = {sf::Color(46, 150, 147, 143), sf::Color(46, 150, 147, 95),
                                           sf::Color(46, 150, 147, 0)},
                          .coreColours = {sf::Color(46, 150, 147, 255), sf::Color(46, 150, 147, 143),
                                          sf::Color(46, 150, 147, 0)},
                          .coreSteps = 4,
                          .coreCastsLight = false});
}

std::vector<EntityID> SpawnDustBurst(sf::Vector2<double> position) {
  std::vector<EntityID> ids;
  Look cloudLook = BurstCloud();
  ParticleEmitter& cloud = Burst(ids, kBurstLayer, position, 0.3f, cloudLook);
  SetForce(cloud, {0.0f, 0.1f}, {0.0f, -0.1f});
  cloud.setColours({sf::Color(54, 59, 61, 175), sf::Color(94, 89, 86, 47)}, 3);

  ParticleEmitter& grit = Burst(ids, kBurstLayer, position, 0.1f, BurstSpray(0, {0.6f, 0.1f}));
  grit.wobbleStartMean = 0.2f;
  grit.wobbleEndMean = 0.0f;
  SetForce(grit, {0.0f, -1.0f}, {0.0f, -1.0f});
  grit.drawEmissive = true;
  grit.setColours({sf::Color(54, 59, 61, 255), sf::Color(94, 89, 90, 47)}, 3);
  return ids;
}

std::vector<EntityID> SpawnPuff(sf::Vector2<double> position) {
  std::vector<EntityID> ids;
  ParticleEmitter& pe = Burst(ids, kBurstLayer, position, 0.25f,
                              {.type = 2,
                               .life = {0.125f, 0.0f},
                               .sizeStart = {1.0f, 0.0f},
                               .density = 1.0f,
                               .minParticles = 1,
                               .maxParticles = 1,
                               .box = {-0.01f, 0.01f, 0.02f, 0.02f},
                               .variant = 23});
  SetScale(pe, {1.0f, 1.0f}, {2.0f, 2.0f});
  pe.pixelSnap = false;
  pe.localSpace = true;
  pe.drawEmissive = true;
  pe.setColours({sf::Color(255, 255, 255, 111), sf::Color(255, 255, 255, 15)}, 4);
  return ids;
}

std::vector<EntityID> SpawnBubbleParticles(int variant, sf::Vector2<double> position, sf::Vector2<double> velocity) {
  const double speed = std::hypot(velocity.x, velocity.y);
  // The compass heading of the velocity, as for splashes; still bubbles only rise.
  const double heading = speed > 0.0 ? 450.0 - std::atan2(velocity.y, velocity.x) * 180.0 / std::numbers::pi : 0.0;
  std::vector<EntityID> ids;
  ParticleEmitter& pe = Burst(ids, kBurstLayer, position, 0.1f,
                              {.type = 0,
                               .life = {0.8f, 0.2f},
                               .sizeStart = {0.25f, 0.0625f},
                               .sizeEnd = {0.375f, 0.0625f},
                               .density = 0.2f,
                               .minParticles = 6,
                               .box = {-0.1f, 0.1f, 0.2f, 0.2f},
                               .positionSigma = 0.05f,
                               .speed = {static_cast<float>(speed), static_cast<float>(speed * 0.2)},
                               .angle = {static_cast<float>(heading), 20.0f},
                               .variant = 18});
  SetForce(pe, {0.0f, 1.0f}, {0.0f, 3.0f});
  pe.wobbleStartMean = 0.5f;
  pe.wobbleEndMean = 0.0f;
  const sf::Color tint = BubbleTint(variant);
  pe.setColours({sf::Color(tint.r, tint.g, tint.b, 191), sf::Color(tint.r, tint.g, tint.b, 0)}, 3);
  return ids;
}

std::vector<EntityID> SpawnShockParticles(sf::Vector2<double> position) {
  std::vector<EntityID> ids;
  // A white flash over the body, then blue sparks thrown out of it.
  ParticleEmitter& flash = Burst(ids, kBurstLayer, position, 0.05f,
                                 {.type = 2,
                                  .life = {0.15f, 0.0f},
                                  .sizeStart = {1.5f, 0.0f},
                                  .density = 1.0f,
                                  .minParticles = 1,
                                  .maxParticles = 1,
                                  .box = {-0.01f, 0.01f, 0.02f, 0.02f},
                                  .variant = 23});
  SetScale(flash, {1.0f, 1.0f}, {2.0f, 2.0f});
  flash.pixelSnap = false;
  flash.castsLight = true;
  flash.lightStrength = 1.0f;
  flash.drawEmissive = true;
  flash.setColours({sf::Color(255, 255, 255, 255), sf::Color(170, 220, 255, 0)}, 3);

  ParticleEmitter& sparks = Burst(ids, kBurstLayer, position, 0.05f,
                                  {.type = 1,
                                   .life = {0.25f, 0.05f},
                                   .sizeStart = {0.375f, 0.0625f},
                                   .density = 1.0f,
                                   .minParticles = 16,
                                   .box = {-0.5f, 0.75f, 1.0f, 1.5f},
                                   .positionSigma = 0.05f,
                                   .speed = {6.0f, 1.5f},
                                   .angle = {0.0f, 180.0f},
                                   .variant = 13});
  sparks.jitter = true;
  sparks.drawEmissive = true;
  sparks.setColours({sf::Color(255, 255, 255, 255), sf::Color(120, 200, 255, 255), sf::Color(120, 200, 255, 0)}, 2);
  return ids;
}

void SpawnSplash(int layer, sf::Vector2<double> position, sf::Vector2<double> direction) {
  // The compass heading of the direction (0 up, 90 along +x), plus a turn.
  const double heading = 450.0 - std::atan2(direction.y, direction.x) * 180.0 / std::numbers::pi;
  std::vector<EntityID> ids;
  ParticleEmitter& pe = Burst(ids, layer, position, 0.2f,
                              {.type = 0,
                               .life = {0.4f, 0.1f},
                               .sizeStart = {0.875f, 0.0625f},
                               .density = 0.25f,
                               .box = {-0.2f, 0.2f, 0.4f, 0.4f},
                               .positionSigma = 0.05f,
                               .speed = {4.0f, 0.3f},
                               .angle = {static_cast<float>(heading), 0.0f},
                               .variant = 25});
  pe.setColours({sf::Color(129, 161, 169, 255), sf::Color(129, 161, 169, 143)}, 3);
}

void SpawnBulletFlash(BulletType bulletType, sf::Vector2<double> position) {
  Flash(position, 0.2f,
        {.type = 0,
         .life = {0.2f, 0.05f},
         .sizeStart = {0.375f, 0.0625f},
         .density = 10.0f,
         .minParticles = 1,
         .maxParticles = 1,
         .box = {-0.1f, 0.1f, 0.2f, 0.2f},
         .positionSigma = 0.02f,
         .variant = 15},
        0.75f, Fading(BulletFlashColour(bulletType)));
}

void SpawnShotSparks(BulletType bulletType, sf::Vector2<double> position) {
  Flash(position, 0.15f,
        {.type = 0,
         .life = {0.15f, 0.0f},
         .sizeStart = {0.375f, 0.0f},
         .density = 10.0f,
         .minParticles = 1,
         .maxParticles = 1,
         .box = {-0.05f, 0.05f, 0.1f, 0.1f},
         .speed = {5.0f, 0.05f},
         .angle = {0.0f, 360.0f},
         .variant = 18},
        1.0f, Fading(ShotSparkColour(bulletType)));
}

void SpawnHitFlash(sf::Vector2<double> position) {
  Flash(position, 0.2f,
        {.type = 0,
         .life = {0.2f, 0.05f},
         .sizeStart = {0.625f, 0.25f},
         .density = 10.0f,
         .minParticles = 1,
         .maxParticles = 1,
         .box = {-0.1f, 0.1f, 0.2f, 0.2f},
         .positionSigma = 0.02f,
         .variant = 18},
        0.5f, {sf::Color(255, 255, 255, 255), sf::Color(255, 233, 129, 255)});
}

namespace {

// The colours the flash and the sparks share; they differ only for POISON.
sf::Color BulletColour(BulletType bulletType) {
  switch (bulletType) {
    case BulletType::Fire: return sf::Color(255, 181, 75);
    case BulletType::Chaos: return sf::Color(0, 0, 0);
    case BulletType::Earth:
    case BulletType::Eater: return sf::Color(150, 150, 225);
    case BulletType::Snow: return sf::Color(246, 246, 246);
    case BulletType::Bullet: return sf::Color(128, 128, 128);
    default: return sf::Color(255, 255, 225);
  }
}

}  // namespace

sf::Color BulletFlashColour(BulletType bulletType) {
  if (bulletType == BulletType::Poison) return sf::Color(150, 150, 225);
  return BulletColour(bulletType);
}

sf::Color ShotSparkColour(BulletType bulletType) { return BulletColour(bulletType); }

sf::Color BubbleTint(int variant) {
  switch (variant) {
    case 1: return sf::Color(255, 200, 230);
    case 2: return sf::Color(200, 255, 210);
    case 3: return sf::Color(255, 245, 190);
    default: return sf::Color(190, 225, 255);
  }
}

}  // namespace tq
