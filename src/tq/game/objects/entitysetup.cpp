#include "tq/game/objects/entitysetup.h"

#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/statuseffect.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

constexpr float kPixelsPerBlock = 8.0f;

// Pixel rows grow downwards, block units upwards.
float TopInBlocks(int y) { return (1.0f - static_cast<float>(y)) / kPixelsPerBlock; }

sf::Glsl::Vec4 ColourVector(const sf::Color& c) {
  return sf::Glsl::Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

}  // namespace

double RandomRealBetween(double lo, double hi) {
  const double u = gWorldGenRandom != nullptr ? gWorldGenRandom->uniform() : RandUnit();
  return lo + u * (hi - lo);
}

int RandomUpTo(int n) {
  if (gWorldGenRandom != nullptr) return gWorldGenRandom->uniformInt(0, n);
  return n > 0 ? CRand() % (n + 1) : 0;
}

void SetBodyRectsFromSpriteMap(Physics& physics, const SpriteMap& map) {
  if (map.hasColRect) {
    const sf::IntRect& r = map.colRect;
    physics.hitQuad.left = static_cast<float>(r.left) / kPixelsPerBlock;
    physics.hitQuad.right = static_cast<float>(r.left + r.width) / kPixelsPerBlock;
    physics.hitQuad.top = TopInBlocks(r.top);
    physics.hitQuad.bottom = TopInBlocks(r.top) - static_cast<float>(r.height) / kPixelsPerBlock;
  } else {
    physics.hitQuad = PhysicsQuad{0.25f, 0.75f, 0.25f, -0.25f};
  }
  if (map.hasHitRect) {
    const sf::IntRect& r = map.hitRect;
    physics.areaRect = sf::FloatRect(static_cast<float>(r.left) / kPixelsPerBlock, TopInBlocks(r.top),
                                     static_cast<float>(r.width) / kPixelsPerBlock,
                                     static_cast<float>(r.height) / kPixelsPerBlock);
  }
}

void SetBoundsFromSpriteMap(Renderable& renderable, const SpriteMap& map) {
  float* bounds = renderable.glowRect;
  if (!map.hasColRect) {
    bounds[0] = 0.25f;
    bounds[1] = 0.25f;
    bounds[2] = 0.5f;
    bounds[3] = 0.5f;
    return;
  }
  const sf::IntRect& r = map.colRect;
  bounds[0] = static_cast<float>(r.left) / kPixelsPerBlock;
  bounds[1] = TopInBlocks(r.top);
  bounds[2] = static_cast<float>(r.width) / kPixelsPerBlock;
  bounds[3] = static_cast<float>(r.height) / kPixelsPerBlock;
}

void ApplySpriteGlow(Entity& e, bool postIlluminate, double intensity) {
  if (!e.has<SpriteDriver>()) return;
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const ResourceID mapId = e.get<SpriteDriver>().spriteId;
  const SpriteMap* map = loader != nullptr && mapId != ResourceID() ? loader->findSpriteMap(mapId) : nullptr;
  if (map == nullptr) return;
  const SpriteResource& sprite = map->getSprite(map->defaultAnimation);
  if (!(sprite.emitStrength > 0.0f) || sprite.emitKeyColours[0].a == 0) return;

  if (postIlluminate && gItemFactoryStreamer != nullptr) {
    EvApplyStatusEffect event;
    event.target = e.id;
    event.effect = PermanentLight(4.0 * intensity, sprite.emitKeyColours[0]);
    gItemFactoryStreamer->stream(event);
  }
  if (!e.has<Renderable>()) return;
  Renderable& r = e.get<Renderable>();
  r.glowA = true;
  r.glowValue = sprite.emitStrength;
  for (int i = 0; i < SpriteResource::KeyColourSlots; ++i) r.emitKeyColourVectors[i] = ColourVector(sprite.emitKeyColours[i]);
}

void PostInnateLight(EntityID entity, double value, sf::Color colour, bool flare, sf::Color flareColour,
                     double flareRadius) {
  StatusEffect effect = PermanentLight(value, colour);
  if (flare) {
    effect.flare = true;
    effect.glowColour = flareColour;
    effect.illuminateFactor = flareRadius;
  }
  PostInnateStatus(entity, effect);
}

void PostInnateStatus(EntityID entity, const StatusEffect& effect) {
  if (gItemFactoryStreamer == nullptr) return;
  gItemFactoryStreamer->stream(OwnStatusEvent(entity, effect));
}

void AppendFlarePoints(Renderable& renderable, const SpriteResource& sprite) {
  if (sprite.frames.empty()) return;
  const SpriteFrame& frame = sprite.frames[0];
  for (int i = 0; i < sprite.pivotCount && i < MaxSpritePivots; ++i) {
    const SpriteFrame::Pivot& p = frame.pivots[i];
    renderable.lightPoints.push_back(sf::Vector2f(static_cast<float>(p.x - frame.originX) / kPixelsPerBlock,
                                                  static_cast<float>(frame.originY - p.y) / kPixelsPerBlock));
  }
}

}  // namespace tq
