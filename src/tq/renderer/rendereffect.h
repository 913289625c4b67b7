#pragma once
// tq::RenderEffectBase: a small timed animation attached to one entity's
// renderable (a squash when hit, a bounce, a health bar). Gameplay code makes
// an effect and hands it to the render system, which owns it from then on:
// it updates the effect once a frame, calls its draw steps while drawing the
// entity, and deletes it after an update that leaves it done.

#include <cstdint>

#include "tq/common/strongalias.h"

namespace tq {

class RenderContext;
class Entity;
struct Renderable;

class RenderEffectBase {
 public:
  // Kinds in use.
  static constexpr int kDamageIndicator = 3;
  static constexpr int kWODestroyIndicator = 4;
  static constexpr int kPlaceAnimation = 5;
  static constexpr int kDoorAnimation = 7;
  static constexpr int kShake = 8;
  static constexpr int kBounce = 9;
  // mFlags bit 0: the render system calls the draw steps.
  static constexpr int kDraws = 1;

  RenderEffectBase() = default;
  explicit RenderEffectBase(EntityID entity) : mEntity(entity) {}
  RenderEffectBase(const RenderEffectBase&) = delete;
  RenderEffectBase& operator=(const RenderEffectBase&) = delete;
  // Restores what the effect changed on the renderable.
  virtual ~RenderEffectBase() = default;

  virtual void update(Renderable& renderable, double dt) = 0;
  // After the entity's simple or driven sprite is drawn.
  virtual void draw(RenderContext& context, Entity& entity, int layer, float x, float y) {
    (void)context, (void)entity, (void)layer, (void)x, (void)y;
  }
  // After a composite sprite.
  virtual void drawComposite(RenderContext& context, Entity& entity, int layer, float x, float y) {
    (void)context, (void)entity, (void)layer, (void)x, (void)y;
  }

  bool draws() const { return (mFlags & kDraws) != 0; }

  EntityID mEntity = InvalidID;
  std::int32_t mKind = 0;
  bool mDone = false;
  std::int32_t mFlags = kDraws;
};

}  // namespace tq
