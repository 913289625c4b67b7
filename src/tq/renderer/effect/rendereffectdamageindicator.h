#pragma once
// tq::RenderEffectDamageIndicator: the hit reaction of a damaged entity: a
// short flash, a squash and, over creatures, a health bar whose recent loss
// fades out. Lives 2 s from its last restart.

#include <SFML/Config.hpp>

#include "tq/renderer/effect/effectsupport.h"
#include "tq/renderer/rendereffect.h"

namespace tq {

// The bar over an entity (view blocks, y down): three segments from the same
// left edge, black under the recently lost health under the health left.
struct HealthBarLayout {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;        // 1 to 4 blocks by the maximum health
  float damageWidth = 0.0f;  // health left plus the recent damage, at most the width
  float healthWidth = 0.0f;
  sf::Uint8 damageAlpha = 0;  // fades out over 2/3 s
};

// health and maxHealth as the component holds them; damage: the indicator's
// amount; elapsed: seconds since its restart; (x, y): the entity's view
// position.
HealthBarLayout LayOutHealthBar(float health, float maxHealth, double damage, double elapsed, const BodyBox& box,
                                float x, float y);

class RenderEffectDamageIndicator : public RenderEffectBase {
 public:
  RenderEffectDamageIndicator(double damage, EntityID entity, bool flash, bool drawBar);
  ~RenderEffectDamageIndicator() override;

  void update(Renderable& renderable, double dt) override;
  void draw(RenderContext& context, Entity& entity, int layer, float x, float y) override;
  void drawComposite(RenderContext& context, Entity& entity, int layer, float x, float y) override;

  // Adds the amount and starts over.
  void restart(double damage);
  // Sets the amount and starts over.
  void reset(double damage);

  // Whether a draw step on this layer draws the bar now; the composite step
  // ends the effect once the entity has no health left.
  bool barDue(Entity& entity, int layer, bool composite);

  double elapsed() const { return mElapsed; }
  double damage() const { return mDamage; }

 private:
  void startOver();
  void drawHealthBar(RenderContext& context, Entity& entity, float x, float y);

  double mElapsed = 0.0;
  double mFlashTimer = 0.0;
  double mDamage = 0.0;
  BodyBox mBox;
  bool mSavedFlash = false;
  bool mFlashing = false;
  bool mFlashEnabled = false;
  int mFlashCount = 0;
  float mSquashStrength = 1.0f;
  Squash mSquash;
  bool mDrawBar = false;
};

}  // namespace tq
