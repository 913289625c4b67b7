// The entity render effects on the real entity store: the health bar's
// layout and when it draws, the damage indicator's restarts and flash, the
// squashes, the shake, the bounce, the door's closed picture and what every
// effect puts back when it is deleted.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "renderer/support/entity_systems.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/renderer/effect/rendereffectbounce.h"
#include "tq/renderer/effect/rendereffectdamageindicator.h"
#include "tq/renderer/effect/rendereffectdooranimation.h"
#include "tq/renderer/effect/rendereffectplaceanimation.h"
#include "tq/renderer/effect/rendereffectshake.h"
#include "tq/renderer/effect/rendereffectwodestroyindicator.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using test::Code;

constexpr int kOverlay = static_cast<int>(RenderLayer::Overlay);

class RenderEffectsTest : public test::EntitySystemsTest {
 protected:
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  Renderable& rend(EntityID id) { return entity(id).get<Renderable>(); }

  EntityID creature(float health, float maxHealth = 20.0f) {
    Entity& e = makeEntity("creature");
    e.add(Renderable());
    Health h(maxHealth, 0, true);
    h.health = health;
    e.add(h);
    return e.id;
  }
  EntityID worldObject(const std::string& type) {
    Entity& e = makeEntity(type);
    e.add(Renderable());
    WorldObject wo;
    wo.type = GetResourceID(type);
    e.add(wo);
    return e.id;
  }
};

// ---- health bar ----

TEST(HealthBarLayoutTest, WidthFollowsMaximumHealth) {
  struct Case {
    float maxHealth;
    float width;
  };
  for (const Case c : {Case{25, 3}, Case{35, 4}, Case{15, 2}, Case{8, 1}, Case{30, 3}, Case{10, 1}, Case{-5, 1}}) {
    EXPECT_EQ(LayOutHealthBar(5.0f, c.maxHealth, 0.0, 0.0, BodyBox{}, 0.0f, 0.0f).width, c.width) << c.maxHealth;
  }
}

TEST(HealthBarLayoutTest, SegmentsPlacementAndFade) {
  // 40 maximum: 4 blocks; 10 left (1 block) after 20 damage (2 more blocks).
  const BodyBox box{-0.5f, 1.5f, 1.0f, 2.0f};
  const HealthBarLayout bar = LayOutHealthBar(10.0f, 40.0f, 20.0, 0.0, box, 100.0f, 50.0f);
  EXPECT_FLOAT_EQ(bar.left, -0.5f + 0.5f - 2.0f + 100.0f);
  EXPECT_FLOAT_EQ(bar.top, 50.0f - (1.5f - 2.0f + 2.0f));
  EXPECT_FLOAT_EQ(bar.healthWidth, 1.0f);
  EXPECT_FLOAT_EQ(bar.damageWidth, 3.0f);
  EXPECT_EQ(bar.damageAlpha, 255);

  // Damage past what is missing stops at the full width; tall bodies put the
  // bar 4 blocks above their top edge less their height.
  const BodyBox tall{0.0f, 6.5f, 1.0f, 6.0f};
  const HealthBarLayout over = LayOutHealthBar(30.0f, 40.0f, 100.0, 1.0 / 3.0, tall, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(over.damageWidth, 4.0f);
  EXPECT_FLOAT_EQ(over.top, -(6.5f - 6.0f + 4.0f));
  EXPECT_EQ(over.damageAlpha, 127);
  EXPECT_EQ(LayOutHealthBar(30.0f, 40.0f, 1.0, 0.7, tall, 0.0f, 0.0f).damageAlpha, 0);

  // Dead or without a maximum: nothing wider than the bar, nothing NaN.
  const HealthBarLayout dead = LayOutHealthBar(-3.0f, 0.0f, 5.0, 0.0, box, 0.0f, 0.0f);
  EXPECT_EQ(dead.healthWidth, 0.0f);
  EXPECT_EQ(dead.damageWidth, 0.0f);
}

TEST_F(RenderEffectsTest, BarDrawsOnlyOnTheOverlayWhileTheEntityLives) {
  const EntityID alive = creature(5.0f);
  RenderEffectDamageIndicator shown(3.0, alive, false, true);
  EXPECT_TRUE(shown.barDue(entity(alive), kOverlay, false));
  EXPECT_TRUE(shown.barDue(entity(alive), kOverlay, true));
  EXPECT_FALSE(shown.barDue(entity(alive), kOverlay - 1, false));
  EXPECT_FALSE(shown.mDone);

  RenderEffectDamageIndicator hidden(3.0, alive, false, false);
  EXPECT_FALSE(hidden.barDue(entity(alive), kOverlay, true));
  EXPECT_FALSE(hidden.mDone);

  const EntityID dead = creature(0.0f);
  RenderEffectDamageIndicator gone(3.0, dead, false, true);
  EXPECT_FALSE(gone.barDue(entity(dead), kOverlay, false));
  EXPECT_FALSE(gone.mDone);
  EXPECT_FALSE(gone.barDue(entity(dead), kOverlay, true));
  EXPECT_TRUE(gone.mDone);

  // Without a health component the entity is neither drawn nor ended.
  Entity& plain = makeEntity("plain");
  plain.add(Renderable());
  RenderEffectDamageIndicator none(3.0, plain.id, false, true);
  EXPECT_FALSE(none.barDue(plain, kOverlay, true));
  EXPECT_FALSE(none.mDone);
}

// ---- damage indicator ----

TEST_F(RenderEffectsTest, RestartKeepsTheIndicatorTwoSecondsFromTheRestart) {
  const EntityID id = creature(10.0f);
  RenderEffectDamageIndicator effect(2.0, id, false, true);
  for (int i = 0; i < 3; ++i) effect.update(rend(id), 0.5);
  effect.restart(3.0);
  EXPECT_EQ(effect.damage(), 5.0);
  for (int i = 0; i < 4; ++i) {
    effect.update(rend(id), 0.5);
    EXPECT_FALSE(effect.mDone) << i;
  }
  effect.update(rend(id), 0.5);
  EXPECT_TRUE(effect.mDone);
  // Once done, updates change nothing until it is restarted.
  const double elapsed = effect.elapsed();
  effect.update(rend(id), 0.5);
  EXPECT_EQ(effect.elapsed(), elapsed);

  effect.reset(1.0);
  EXPECT_EQ(effect.damage(), 1.0);
  EXPECT_FALSE(effect.mDone);
  EXPECT_EQ(effect.elapsed(), 0.0);
}

TEST_F(RenderEffectsTest, FlashLastsAMomentAndComesBackOnRestart) {
  const EntityID id = creature(10.0f);
  Renderable& r = rend(id);
  auto effect = std::make_unique<RenderEffectDamageIndicator>(2.0, id, true, false);
  EXPECT_TRUE(r.flash);
  effect->update(r, 0.04);
  EXPECT_TRUE(r.flash);
  effect->update(r, 0.04);
  EXPECT_FALSE(r.flash);
  effect->restart(1.0);
  EXPECT_TRUE(r.flash);
  effect->update(r, 0.06);
  EXPECT_FALSE(r.flash);

  // Deleted while flashing: the flag and the scale go back.
  effect->restart(1.0);
  r.scaleMultiplier = {1.3f, 0.7f};
  effect.reset();
  EXPECT_FALSE(r.flash);
  EXPECT_EQ(r.scaleMultiplier, sf::Vector2f(1.0f, 1.0f));
}

TEST_F(RenderEffectsTest, HitSquashIsSofterOnWorldObjects) {
  struct Case {
    EntityID id;
    float dx;
    float dy;
  };
  for (const Case c : {Case{creature(10.0f), 0.2f, -0.3f}, Case{worldObject("wo/crate"), 0.08f, -0.12f}}) {
    RenderEffectDamageIndicator effect(1.0, c.id, false, false);
    Renderable& r = rend(c.id);
    effect.update(r, 0.016);
    EXPECT_FLOAT_EQ(r.scaleMultiplier.x, 1.0f + c.dx);
    EXPECT_FLOAT_EQ(r.scaleMultiplier.y, 1.0f + c.dy);
    // The deltas are added every update, not set.
    effect.update(r, 0.001);
    EXPECT_FLOAT_EQ(r.scaleMultiplier.x, 1.0f + 2.0f * c.dx);
  }
}

// ---- place animation ----

TEST_F(RenderEffectsTest, TorchPlaceSquashIsSlowerAndStronger) {
  // Frames of 0.016 s until the second row of the squash is taken.
  auto framesToSecondRow = [&](EntityID id) {
    RenderEffectPlaceAnimation effect(id);
    for (int n = 1; n <= 200; ++n) {
      effect.update(rend(id), 0.016);
      if (effect.step() == 2) return n;
    }
    return -1;
  };
  const EntityID torch = worldObject("wo/torch");
  const EntityID chest = worldObject("wo/chest");
  const int torchFrames = framesToSecondRow(torch);
  const int chestFrames = framesToSecondRow(chest);
  EXPECT_GT(chestFrames, 1);
  EXPECT_GT(torchFrames, chestFrames);

  RenderEffectPlaceAnimation torchEffect(torch);
  EXPECT_EQ(torchEffect.strength(), 2.0f);
  EXPECT_EQ(torchEffect.speed(), 0.4);
  Entity& plain = makeEntity("plain");
  plain.add(Renderable());
  RenderEffectPlaceAnimation plainEffect(plain.id);
  EXPECT_EQ(plainEffect.strength(), 1.0f);
  EXPECT_EQ(plainEffect.speed(), 1.0);
}

// ---- world-object destruction ----

TEST_F(RenderEffectsTest, BreakingObjectFlashesForHalfItsTimeAndShrinks) {
  const EntityID id = worldObject("wo/crate");
  Renderable& r = rend(id);
  RenderEffectWODestroyIndicator effect(1.0f, id);
  EXPECT_TRUE(r.flash);
  effect.update(r, 0.25);  // one row per update: row 0 now, row 1 next
  EXPECT_TRUE(r.flash);
  r.scaleMultiplier = {1.0f, 1.0f};
  effect.update(r, 0.5);
  EXPECT_FALSE(r.flash);
  EXPECT_FLOAT_EQ(r.scaleMultiplier.x, 1.0f - 0.05f);
  for (int i = 0; i < 20; ++i) effect.update(r, 0.5);
  EXPECT_FALSE(effect.mDone);
}

// ---- shake ----

TEST_F(RenderEffectsTest, ShakeSwingsAlongItsDirectionAndLeavesTheOffsetAsItWas) {
  const EntityID id = creature(10.0f);
  Renderable& r = rend(id);
  r.offset = {1.0, 2.0};
  auto effect = std::make_unique<RenderEffectShake>(id, 1.0, 0.0, 0.5, 0.125);
  effect->update(r, 0.03125);
  EXPECT_NE(r.offset.x, 1.0);
  EXPECT_EQ(r.offset.y, 2.0);
  effect->update(r, 0.03125);
  effect->update(r, 0.03125);
  EXPECT_FALSE(effect->mDone);
  // The update that reaches the duration writes nothing.
  r.offset = {7.0, 7.0};
  effect->update(r, 0.03125);
  EXPECT_TRUE(effect->mDone);
  EXPECT_EQ(r.offset, sf::Vector2<double>(7.0, 7.0));
  r.scaleMultiplier = {1.5f, 1.5f};
  effect.reset();
  EXPECT_EQ(r.offset, sf::Vector2<double>(1.0, 2.0));
  EXPECT_EQ(r.scaleMultiplier, sf::Vector2f(1.5f, 1.5f));  // the shake never scales
}

// ---- bounce ----

TEST_F(RenderEffectsTest, BounceStepsAndStrengthZeroStaysStill) {
  const EntityID id = creature(10.0f);
  Renderable& r = rend(id);
  RenderEffectBounce still(id, 2.0, 0.0f);
  for (int i = 0; i < 80; ++i) {
    still.update(r, 0.016);
    ASSERT_EQ(r.scaleMultiplier, sf::Vector2f(1.0f, 1.0f)) << i;
  }
  EXPECT_TRUE(still.mDone);

  // The first step comes at once and is set, not added; its clock runs at
  // the speed.
  RenderEffectBounce bounce(id, 2.0, 1.0f);
  r.scaleMultiplier = {3.0f, 3.0f};
  bounce.update(r, 0.0);
  EXPECT_FLOAT_EQ(r.scaleMultiplier.x, 1.2f);
  EXPECT_FLOAT_EQ(r.scaleMultiplier.y, 0.9f);
  bounce.update(r, 0.04);  // 0.08 on its clock
  EXPECT_FLOAT_EQ(r.scaleMultiplier.x, 0.95f);
  EXPECT_FLOAT_EQ(r.scaleMultiplier.y, 1.1f);
}

// ---- door ----

class DoorAnimationTest : public RenderEffectsTest {
 protected:
  void SetUp() override {
    RenderEffectsTest::SetUp();
    SpriteDbFile db;
    db.maps.push_back(test::Map("door", {test::Mode("idle", {test::Frame(0, 0, 8, 8)}),
                                         test::Mode("clos", {test::Frame(8, 0, 8, 8)})}));
    useSprites(db);
  }
  EntityID door() {
    Entity& e = makeEntity("door");
    e.add(Renderable());
    e.add(SpriteDriver(spriteMap("door")));
    e.get<SpriteDriver>().animation = Code("idle");
    return e.id;
  }
  FourCC animation(EntityID id) { return entity(id).get<SpriteDriver>().animation; }
};

TEST_F(DoorAnimationTest, OnlyAClosingDoorShowsClosedAtTheEndAndOnDeletion) {
  for (const bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "opening" : "closing");
    const EntityID id = door();
    Renderable& r = rend(id);
    r.renderScale = {2.0f, 2.0f};
    auto effect = std::make_unique<RenderEffectDoorAnimation>(id, opening);
    // The squash shows in this frame's drawing already.
    EXPECT_FLOAT_EQ(r.renderScale.x, opening ? 1.0f : 2.0f);

    effect->update(r, 0.016);  // skipped
    EXPECT_FLOAT_EQ(r.scaleMultiplier.x, opening ? 0.5f : 1.0f);
    int updates = 0;
    while (!effect->mDone && updates < 100) {
      effect->update(r, 0.016);
      ++updates;
    }
    EXPECT_EQ(updates, 6);  // 0.7 / 8 s of 0.016 s frames
    EXPECT_EQ(animation(id) == Code("clos"), !opening);

    entity(id).get<SpriteDriver>().animation = Code("idle");
    r.scaleMultiplier = {0.4f, 1.0f};
    effect.reset();
    EXPECT_EQ(r.scaleMultiplier, sf::Vector2f(1.0f, 1.0f));
    EXPECT_EQ(animation(id) == Code("clos"), !opening);
  }
}

// ---- deletion ----

TEST_F(RenderEffectsTest, DeletedSquashEffectsResetTheEffectScale) {
  const std::vector<std::function<RenderEffectBase*(EntityID)>> makers = {
      [](EntityID id) { return new RenderEffectDamageIndicator(1.0, id, false, true); },
      [](EntityID id) { return new RenderEffectPlaceAnimation(id); },
      [](EntityID id) { return new RenderEffectWODestroyIndicator(0.5f, id); },
      [](EntityID id) { return new RenderEffectBounce(id, 1.0, 1.5f); },
  };
  for (std::size_t i = 0; i < makers.size(); ++i) {
    const EntityID id = creature(10.0f);
    Renderable& r = rend(id);
    std::unique_ptr<RenderEffectBase> effect(makers[i](id));
    effect->update(r, 0.016);
    ASSERT_NE(r.scaleMultiplier, sf::Vector2f(1.0f, 1.0f)) << i;
    effect.reset();
    EXPECT_EQ(r.scaleMultiplier, sf::Vector2f(1.0f, 1.0f)) << i;
    EXPECT_FALSE(r.flash) << i;
  }
}

TEST_F(RenderEffectsTest, EffectsOfARemovedEntityGoWithoutTouchingIt) {
  const EntityID id = creature(10.0f);
  renderSystem().addEffect(id, new RenderEffectShake(id, 1.0, 0.0, 1.0, 1.0));
  renderSystem().addEffect(id, new RenderEffectDamageIndicator(1.0, id, true, true));
  entities().removeEntity(id, 0);
  frame(0.016);
  EXPECT_FALSE(entities().has(id));
  // The store's null record, which lookups of gone entities answer, is untouched.
  const Renderable& none = entities().getComponent<Renderable>(InvalidComponentID);
  EXPECT_FALSE(none.flash);
  EXPECT_EQ(none.offset, sf::Vector2<double>(0.0, 0.0));
  EXPECT_EQ(none.scaleMultiplier, sf::Vector2f(1.0f, 1.0f));
}

}  // namespace
}  // namespace tq
