#include "tq/system/gameplay/attachedemitters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "tq/common/log.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlepresets.h"

namespace tq {

namespace {

using Rgba = std::array<float, 4>;

// Whether a kind is left out below graphics level 1.
enum class Detail { Always, Level1 };

// The common start of every attached kind: the parent must be live. Gives
// the new entity with its WorldObject, or nullptr once a raised game error no
// longer throws.
Entity* StartAttachedEmitter(EntityID parent, const char* name, Detail detail) {
  TQ_GCHECK(gCore->entitySystem->has(parent));
  if (!gCore->entitySystem->has(parent)) return nullptr;
  Entity& e = gCore->entitySystem->createEntity();
  e.name = name;
  if (detail == Detail::Level1) {
    e.mMinGraphicsLevel = 1;
    e.position = {0.0, 0.0};
  }
  e.add(WorldObject());
  return &e;
}

// Adds the Renderable that ties the emitter to the parent (or one of its
// sprite points) and a default emitter, and gives the emitter.
ParticleEmitter& AttachTo(Entity& e, int layer, EntityID parent, int part, bool killWithParent) {
  Renderable r;
  r.depth = layer;
  r.hasParent = true;
  r.parent = parent;
  r.attachPoint = part;
  r.scale = {8.0f, 8.0f};
  r.killWithParent = killWithParent;
  e.add(r);
  return e.add(ParticleEmitter());
}

void SetBox(ParticleEmitter& pe, const float box[4]) {
  pe.boxX = box[0];
  pe.boxY = box[1];
  pe.boxWidth = box[2];
  pe.boxHeight = box[3];
}

// A w x h box centred on the entity.
void SetCentredBox(ParticleEmitter& pe, float w, float h) {
  const float box[4] = {-w / 2.0f, h / 2.0f, w, h};
  SetBox(pe, box);
}

// Eight keys at 1/8 .. 1 of the life: from c0 to c1 over the first half of
// the keys and from c1 to c2 over the second, the alpha held to the steps
// floor(levels * alpha) / (levels - 1) so that the flames flicker in bands.
void AddBandedRamp(ParticleEmitter& pe, const Rgba& c0, const Rgba& c1, const Rgba& c2, float levels) {
  for (int i = 0; i < 8; ++i) {
    const float g = static_cast<float>(i) / 7.0f;
    const bool firstHalf = g <= 0.5f;
    const Rgba& from = firstHalf ? c0 : c1;
    const Rgba& to = firstHalf ? c1 : c2;
    const float t = firstHalf ? g / 0.5f : (g - 0.5f) / 0.5f;
    Rgba c;
    for (int k = 0; k < 4; ++k) c[k] = from[k] + (to[k] - from[k]) * t;
    c[3] = std::floor(levels * c[3]) / (levels - 1.0f);
    pe.rgbaFunction.push_back({c, static_cast<float>(i + 1) * 0.125f});
  }
}

void AddFireKeys(ParticleEmitter& pe) {
  AddBandedRamp(pe, {1.0f, 217.0f / 255.0f, 25.0f / 255.0f, 8.0f / 19.0f},
                {237.0f / 255.0f, 70.0f / 255.0f, 10.0f / 255.0f, 7.0f / 19.0f},
                {237.0f / 255.0f, 70.0f / 255.0f, 0.0f, 5.0f / 19.0f}, 8.0f);
}

void AddSmokeKeys(ParticleEmitter& pe) {
  AddBandedRamp(pe, {0.4518f, 0.4518f, 0.4518f, 1.0f}, {0.3263f, 0.3263f, 0.3263f, 1.0f},
                {0.1757f, 0.1757f, 0.1757f, 1.0f}, 4.0f);
}

void SetKeys(ParticleEmitter& pe, const std::vector<ParticleColourKey>& keys) {
  pe.rgbaFunction.clear();
  for (const ParticleColourKey& key : keys) pe.rgbaFunction.push_back(key);
}

// White with the three alphas, each scaled by the factor, packed 0xRRGGBBAA.
std::vector<std::uint32_t> Whites(std::array<int, 3> alphas, float factor) {
  std::vector<std::uint32_t> colours;
  for (int a : alphas) {
    const float scaled = std::clamp(static_cast<float>(a) * factor, 0.0f, 255.0f);
    colours.push_back(0xFFFFFF00u | static_cast<std::uint32_t>(scaled));
  }
  return colours;
}

// The flame look shared by the fire, fire-at-point and magma kinds.
void SetFlames(ParticleEmitter& pe, float density, float size) {
  pe.particleRenderType = 1;
  pe.lifeMean = 1.0f;
  pe.lifeSigma = 0.2f;
  pe.sizeStartMean = 0.375f * size;
  pe.sizeStartSigma = 0.0625f * size;
  pe.sizeEndMean = 0.0f;
  pe.sizeEndSigma = 0.0f;
  pe.density = density;
  pe.sizeCurve = 1;
  pe.variantMode = 0;
  pe.speedMean = 1.7f;
  pe.speedSigma = 0.2f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 5.0f;
  pe.drawEmissive = true;
  AddFireKeys(pe);
}

}  // namespace

Entity& CreateAttachedEmitter(int layer, float factor, EntityID parent) {
  Entity* e = StartAttachedEmitter(parent, "a particle emitter", Detail::Always);
  if (e == nullptr) return GetEntity(InvalidID);
  ParticleEmitter& pe = AttachTo(*e, layer, parent, -1, false);
  pe.particleRenderType = 0;
  pe.lifeMean = 1.0f;
  pe.lifeSigma = 0.0f;
  pe.sizeStartMean = 0.25f;
  pe.sizeStartSigma = 0.125f;
  pe.sizeEndMean = 0.5f;
  pe.sizeEndSigma = 0.0f;
  pe.density = 1.0f;
  pe.sizeCurve = 0;
  pe.variantMode = 0;
  // The parent's rectangle scaled about its centre.
  const EmitterBox r = GetBodyRectangle(parent);
  const float w = r.width * factor;
  const float h = r.height * factor;
  pe.boxX = r.x + (r.width - w) / 2.0f;
  pe.boxY = r.y - (r.height - h) / 2.0f;
  pe.boxWidth = w;
  pe.boxHeight = h;
  pe.positionSigmaX = 0.0f;
  pe.positionSigmaY = 0.0f;
  pe.speedMean = 1.0f;
  pe.speedSigma = 0.0f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 0.0f;
  return *e;
}

void CreateFireEmitterAtPoint(EntityID& out, int point, EntityID parent, int layer, float density, float size, float w,
                              float h) {
  out = InvalidID;
  Entity* e = StartAttachedEmitter(parent, "fire emitter", Detail::Always);
  if (e == nullptr) return;
  ParticleEmitter& pe = AttachTo(*e, layer, parent, point, true);
  SetFlames(pe, density, size);
  SetCentredBox(pe, w, h);
  pe.positionSigmaX = 0.02f;
  pe.positionSigmaY = 0.02f;
  pe.lightStrength = 0.33f;
  pe.windAffected = true;
  out = e->id;
}

void CreateFireEmitter(EntityID& out, EntityID parent, const float box[4], int layer, float density, float size,
                       float life) {
  out = InvalidID;
  Entity* e = StartAttachedEmitter(parent, "fire emitter", Detail::Level1);
  if (e == nullptr) return;
  ParticleEmitter& pe = AttachTo(*e, layer, parent, -1, true);
  SetFlames(pe, density, size);
  pe.lifeMean = life;
  pe.lifeSigma = 0.2f * life;
  SetBox(pe, box);
  pe.lightStrength = 0.33f;
  out = e->id;
}

void CreateMagmaEmitter(EntityID& out, EntityID parent, int unused, float density, float size, const float box[4]) {
  (void)unused;
  out = InvalidID;
  Entity* e = StartAttachedEmitter(parent, "magma emitter", Detail::Level1);
  if (e == nullptr) return;
  ParticleEmitter& pe = AttachTo(*e, 201, parent, -1, true);
  SetFlames(pe, density, size);
  SetBox(pe, box);
  pe.lightStrength = 2.0f;
  pe.lightByCount = false;
  out = e->id;
}

void CreateSmokeEmitter(EntityID& out, int point, EntityID parent, int layer, float density, float size,
                        const float box[4]) {
  out = InvalidID;
  Entity* e = StartAttachedEmitter(parent, "smoke emitter", Detail::Level1);
  if (e == nullptr) return;
  ParticleEmitter& pe = AttachTo(*e, layer, parent, point, true);
  pe.particleRenderType = 0;
  pe.lifeMean = 1.0f;
  pe.lifeSigma = 0.2f;
  pe.sizeStartMean = 0.0625f * size;
  pe.sizeStartSigma = 0.03125f * size;
  pe.sizeEndMean = 0.1875f * size;
  pe.sizeEndSigma = 0.03125f * size;
  pe.density = 0.0175f * density;
  pe.sizeCurve = 0;
  pe.variantMode = 4;
  pe.variant = 18;
  SetBox(pe, box);
  pe.speedMean = 0.5f;
  pe.speedSigma = 0.2f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 60.0f;
  pe.forceStartX = 0.0f;
  pe.forceStartY = 0.0f;
  pe.forceEndX = 0.0f;
  pe.forceEndY = 0.2f;
  AddSmokeKeys(pe);
  out = e->id;
}

void CreateIceEmitter(EntityID& out, int point, EntityID parent, int layer, float density, float size, float life,
                      const float box[4]) {
  out = InvalidID;
  Entity* e = StartAttachedEmitter(parent, "ice emitter", Detail::Level1);
  if (e == nullptr) return;
  ParticleEmitter& pe = AttachTo(*e, layer, parent, point, true);
  pe.particleRenderType = 2;
  pe.lifeMean = 0.5f * life;
  pe.lifeSigma = 0.3f * life;
  pe.sizeStartMean = 0.375f * size;
  pe.sizeStartSigma = 0.0f;
  pe.sizeEndMean = 0.0f;
  pe.sizeEndSigma = 0.0f;
  pe.density = density;
  pe.sizeCurve = 0;
  pe.variantMode = 2;
  SetBox(pe, box);
  pe.speedMean = 0.9f;
  pe.speedSigma = 0.3f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 40.0f;
  pe.castsLight = false;
  pe.drawEmissive = true;
  SetKeys(pe, BuildColourKeys({0xFFFFFF8Fu, 0xFFFFFF6Fu, 0xFFFFFF6Fu}));
  out = e->id;
}

void CreateColouredEmitter(EntityID& out, EntityID parent, int layer, float density, float size,
                           const std::vector<sf::Color>& colours, float w, float h) {
  out = InvalidID;
  TQ_GCHECK(colours.size() > 0);
  if (colours.empty()) return;
  Entity* e = StartAttachedEmitter(parent, "a particle emitter", Detail::Always);
  if (e == nullptr) return;
  ParticleEmitter& pe = AttachTo(*e, layer, parent, -1, true);
  pe.particleRenderType = 2;
  pe.lifeMean = 1.0f;
  pe.lifeSigma = 0.2f;
  pe.sizeStartMean = 0.375f * size;
  pe.sizeStartSigma = 0.0625f * size;
  pe.sizeEndMean = 0.0f;
  pe.sizeEndSigma = 0.0f;
  pe.density = density;
  pe.sizeCurve = 1;
  pe.variantMode = 0;
  SetCentredBox(pe, w, h);
  pe.positionSigmaX = 0.02f;
  pe.positionSigmaY = 0.02f;
  pe.speedMean = 1.7f;
  pe.speedSigma = 0.2f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 180.0f;
  pe.lightStrength = 5.0f;
  pe.drawEmissive = true;
  pe.lightByCount = false;
  // Three steps from each colour towards the next, timed as fractions of the
  // life like every other stepped colour list.
  pe.setColours(colours, 3);
  out = e->id;
}

void CreateWhiteMistEmitter(EntityID& out, int layer, float density, EntityID parent, float alphaFactor) {
  out = InvalidID;
  Entity& e = CreateAttachedEmitter(layer, 0.8f, parent);
  if (!e.valid()) return;
  ParticleEmitter& pe = e.get<ParticleEmitter>();
  pe.particleRenderType = 2;
  pe.lifeMean = 1.5f;
  pe.lifeSigma = 0.2f;
  pe.sizeStartMean = 0.75f;
  pe.sizeStartSigma = 0.5f;
  pe.sizeEndMean = 0.5f;
  pe.sizeEndSigma = 0.0f;
  pe.density = density;
  pe.positionSigmaX = 0.5f;
  pe.positionSigmaY = 0.5f;
  pe.speedMean = 1.2f;
  pe.speedSigma = 0.2f;
  pe.angleMean = 180.0f;
  pe.angleSigma = 20.0f;
  pe.castsLight = false;
  pe.drawEmissive = false;
  SetKeys(pe, BuildColourKeys(Whites({40, 24, 3}, alphaFactor)));
  out = e.id;
}

void CreateWhiteSparkEmitter(EntityID& out, int layer, float density, EntityID parent, float alphaFactor) {
  out = InvalidID;
  Entity& e = CreateAttachedEmitter(layer, 0.8f, parent);
  if (!e.valid()) return;
  ParticleEmitter& pe = e.get<ParticleEmitter>();
  pe.particleRenderType = 2;
  pe.lifeMean = 0.5f;
  pe.lifeSigma = 0.3f;
  pe.sizeStartMean = 0.25f;
  pe.sizeStartSigma = 0.0f;
  pe.sizeEndMean = 0.0f;
  pe.sizeEndSigma = 0.0f;
  pe.density = density;
  pe.variantMode = 2;
  pe.positionSigmaX = 0.2f;
  pe.positionSigmaY = 0.2f;
  pe.speedMean = 1.7f;
  pe.speedSigma = 0.4f;
  pe.angleMean = 180.0f;
  pe.angleSigma = 20.0f;
  pe.castsLight = false;
  pe.drawEmissive = true;
  SetKeys(pe, BuildColourKeys(Whites({143, 111, 111}, alphaFactor)));
  out = e.id;
}

void CreateWhiteGlowEmitter(EntityID& out, int layer, float density, EntityID parent, float alphaFactor) {
  out = InvalidID;
  Entity& e = CreateAttachedEmitter(layer, 0.8f, parent);
  if (!e.valid()) return;
  ParticleEmitter& pe = e.get<ParticleEmitter>();
  pe.particleRenderType = 2;
  pe.lifeMean = 0.75f;
  pe.lifeSigma = 0.2f;
  pe.sizeStartMean = 0.125f;
  pe.sizeStartSigma = 0.0f;
  pe.sizeEndMean = 0.125f;
  pe.sizeEndSigma = 0.0f;
  pe.density = density;
  pe.positionSigmaX = 0.2f;
  pe.positionSigmaY = 0.2f;
  pe.speedMean = 1.7f;
  pe.speedSigma = 0.3f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 0.0f;
  pe.castsLight = false;
  pe.drawEmissive = true;
  SetKeys(pe, BuildColourKeys(Whites({175, 143, 111}, alphaFactor)));
  Renderable& r = e.get<Renderable>();
  r.pointLight = true;
  r.pointLightRadius = 3.0f;
  r.pointLightColour = 0xFFFFFFFFu;
  r.lightOffset = {0.0f, 1.5f};
  out = e.id;
}

// ---- area emitters ----
namespace {
CreateAreaEmitterFunction& AreaEmitterSeam() {
  static CreateAreaEmitterFunction function;
  return function;
}
}  // namespace

void SetCreateAreaEmitterForTests(CreateAreaEmitterFunction function) { AreaEmitterSeam() = std::move(function); }

EntityID CreateAreaEmitterEntity(int layer, float duration, sf::Vector2<double> pos, float w, float h) {
  if (AreaEmitterSeam()) return AreaEmitterSeam()(layer, duration, pos, w, h);
  Entity& e = gCore->entitySystem->createEntity();
  e.position = pos;
  e.add(WorldObject());
  Renderable r;
  r.depth = layer;
  r.scale = {6.0f, 6.0f};
  r.cullMargin = {6.0f, 6.0f};
  e.add(r);
  ParticleEmitter& pe = e.add(ParticleEmitter());
  pe.particleRenderType = 1;
  pe.duration = duration;
  pe.lifeMean = duration / 3.0f;
  pe.lifeSigma = 0.1f;
  pe.sizeStartMean = 0.125f;
  pe.sizeStartSigma = 0.0625f;
  pe.sizeEndMean = 0.125f;
  pe.sizeEndSigma = 0.0625f;
  pe.density = 0.1f;
  pe.variantMode = 0;
  pe.shape = 0;
  SetCentredBox(pe, w, h);
  pe.positionSigmaX = 0.25f;
  pe.positionSigmaY = 0.1f;
  pe.speedMean = 0.5f;
  pe.speedSigma = 0.2f;
  pe.angleMean = 0.0f;
  pe.angleSigma = 45.0f;
  pe.castsLight = false;
  // Four fading white stages; the alphas come out 1.5, 1, 0.5 and 0.5 (the
  // third product falls just short of 2 in single precision).
  for (int stage = 0; stage < 4; ++stage) {
    const float fade = 1.0f - static_cast<float>(stage) / 6.0f;
    const float alpha = std::floor(3.0f * fade) * 0.5f;
    pe.rgbaFunction.push_back({{1.0f, 1.0f, 1.0f, alpha}, static_cast<float>(stage + 1) * 0.25f});
  }
  return e.id;
}

std::vector<ParticleColourKey> BuildColourKeys(const std::vector<std::uint32_t>& colours) {
  std::vector<ParticleColourKey> keys;
  const int n = static_cast<int>(colours.size());
  if (n == 0) return keys;
  for (int i = 0; i < 8; ++i) {
    const float a = std::min(static_cast<float>(i) / 7.0f, 1.0f);
    const float position = static_cast<float>(n) * a;
    const int d = std::clamp(static_cast<int>(std::floor(position)), 0, n - 1);
    const int next = std::min(d + 1, n - 1);
    // The fraction of the way from colour d to the next, so that the keys
    // ramp through the listed colours and never overshoot them.
    const float t = position - static_cast<float>(d);
    const sf::Color c = LerpColor(sf::Color(colours[static_cast<std::size_t>(d)]), t,
                                  sf::Color(colours[static_cast<std::size_t>(next)]));
    keys.push_back({{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}, static_cast<float>(i + 1) * 0.125f});
  }
  return keys;
}

}  // namespace tq
