// The particle presets: which emitter entities each preset makes, in which
// order, where they hang or stand and when they stop; the emission box over
// an entity's body; splash headings and bullet colours.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/core_fixture.h"
#include "tq/component/humanoid.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlepresets.h"

namespace tq::test {
namespace {

constexpr int kTargetLayer = 150;

class ParticlePresetsTest : public CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    target = thing("target", {20.0, 30.0});
    Renderable r;
    r.depth = kTargetLayer;
    entity(target).add(r);
  }

  EntitySystem& entities() { return *gCore->entitySystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  EntityID thing(const std::string& name, sf::Vector2<double> position = {0.0, 0.0}) {
    Entity& e = entities().createEntity();
    e.name = name;
    e.position = position;
    return e.id;
  }
  ParticleEmitter& emitter(EntityID id) { return entity(id).get<ParticleEmitter>(); }
  const Renderable& renderable(EntityID id) { return entity(id).get<Renderable>(); }
  // Every live emitter entity, in store order (new ones come last).
  std::vector<EntityID> emitters() {
    std::vector<EntityID> ids;
    for (ParticleEmitter& pe : entities().getComponentArray<ParticleEmitter>()) ids.push_back(pe.entityId);
    return ids;
  }
  // The one emitter a preset that returns nothing made.
  EntityID madeBy(const std::function<void()>& preset) {
    const std::size_t before = emitters().size();
    preset();
    const std::vector<EntityID> after = emitters();
    EXPECT_EQ(after.size(), before + 1);
    return after.empty() ? InvalidID : after.back();
  }

  EntityID target;
};

void ExpectBox(const EmitterBox& box, float x, float y, float w, float h, const std::string& label) {
  EXPECT_NEAR(box.x, x, 1e-6) << label;
  EXPECT_NEAR(box.y, y, 1e-6) << label;
  EXPECT_NEAR(box.width, w, 1e-6) << label;
  EXPECT_NEAR(box.height, h, 1e-6) << label;
}

void ExpectEmitterBox(ParticleEmitter& pe, float x, float y, float w, float h, const std::string& label) {
  ExpectBox({pe.boxX, pe.boxY, pe.boxWidth, pe.boxHeight}, x, y, w, h, label);
}

TEST_F(ParticlePresetsTest, FollowingPresetsHangTheirEmittersOnTheTargetInOrder) {
  struct Case {
    const char* name;
    std::function<std::vector<EntityID>(EntityID)> preset;
    std::vector<int> layerOffsets;
    int anchor;
    bool killWithParent;
  };
  const std::vector<Case> cases = {
      {"heal", CreateHealEmitters, {-1, 40}, -1, true},
      {"poison", CreatePoisonEmitters, {-1, 60, 1}, -1, true},
      {"poison cloud", [](EntityID t) { return CreatePoisonCloudEmitters(t, 2.0f); }, {-1, -1, 60}, -1, true},
      {"grey cloud", [](EntityID t) { return CreateGreyCloudEmitters(t, 2.0f); }, {-1, -1, 60}, -1, true},
      {"curse", CreateCurseEmitters, {-1, 60}, -1, true},
      {"flame", CreateFlameEmitters, {-1, 50}, -1, true},
      {"buff", CreateBuffEmitters, {-1, 60}, -1, true},
      {"debuff", CreateDebuffEmitters, {-1, 60}, -1, true},
      // Mist and sparks are white attached emitters, which only detach.
      {"frost", CreateFrostEmitters, {-1, 50, -1, 50}, -1, false},
      {"bleed", [](EntityID t) { return CreateBleedEmitters(t, sf::Color(200, 10, 10, 40)); }, {60, 60}, -1, true},
      {"metal", [](EntityID t) { return CreateMetalEffectEmitter(t, sf::Color::White, 0.4); }, {60}, -1, true},
      {"staff charge", [](EntityID t) { return CreateStaffChargeEmitters(t, sf::Color(255, 255, 255, 64)); },
       {-1, 2}, 0, true},
      {"spray", CreateSprayEmitter, {40}, -1, true},
  };
  for (const Case& c : cases) {
    const std::size_t before = emitters().size();
    const std::vector<EntityID> ids = c.preset(target);
    ASSERT_EQ(ids.size(), c.layerOffsets.size()) << c.name;
    const std::vector<EntityID> all = emitters();
    // The returned ids are exactly the new emitters, in the order made.
    EXPECT_EQ(std::vector<EntityID>(all.begin() + static_cast<long>(before), all.end()), ids) << c.name;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::string label = std::string(c.name) + " " + std::to_string(i + 1);
      Entity& e = entity(ids[i]);
      EXPECT_TRUE(e.has<WorldObject>()) << label;
      const Renderable& r = renderable(ids[i]);
      EXPECT_EQ(r.depth, kTargetLayer + c.layerOffsets[i]) << label;
      EXPECT_TRUE(r.hasParent) << label;
      EXPECT_EQ(r.parent, target) << label;
      EXPECT_EQ(r.attachPoint, c.anchor) << label;
      EXPECT_EQ(r.killWithParent, c.killWithParent) << label;
      EXPECT_EQ(r.scale, sf::Vector2f(8.0f, 8.0f)) << label;
      // Running for good: the world-object system never stops them.
      EXPECT_FALSE(e.get<WorldObject>().hasLifetime) << label;
      EXPECT_FALSE(emitter(ids[i]).rgbaFunction.empty()) << label;
    }
  }
}

TEST_F(ParticlePresetsTest, PositionalPresetsStandAtThePointAndStopAfterTheirTimes) {
  const sf::Vector2<double> at(12.5, 40.25);
  struct Case {
    const char* name;
    std::function<std::vector<EntityID>()> preset;
    int layer;
    std::vector<float> stopTimes;
  };
  auto one = [this](std::function<void()> preset) {
    return [this, preset] { return std::vector<EntityID>{madeBy(preset)}; };
  };
  const std::vector<Case> cases = {
      {"poison burst", [&] { return SpawnPoisonBurst(at); }, 300, {0.1f, 0.05f}},
      {"fire burst", [&] { return SpawnFireBurst(at); }, 300, {0.02f, 0.01f}},
      {"faint fire burst", [&] { return SpawnFaintFireBurst(at); }, 300, {0.02f, 0.01f}},
      {"teal burst", [&] { return SpawnTealBurst(at); }, 300, {0.026666667f, 0.013333334f}},
      {"dust burst", [&] { return SpawnDustBurst(at); }, 300, {0.3f, 0.1f}},
      {"puff", [&] { return SpawnPuff(at); }, 300, {0.25f}},
      {"bubbles", [&] { return SpawnBubbleParticles(0, at, {1.0, 0.0}); }, 300, {0.1f}},
      {"shock", [&] { return SpawnShockParticles(at); }, 300, {0.05f, 0.05f}},
      {"splash", one([&] { SpawnSplash(210, at, {0.0, 1.0}); }), 210, {0.2f}},
      {"bullet flash", one([&] { SpawnBulletFlash(BulletType::Fire, at); }), 200, {0.2f}},
      {"shot sparks", one([&] { SpawnShotSparks(BulletType::Fire, at); }), 200, {0.15f}},
      {"hit flash", one([&] { SpawnHitFlash(at); }), 200, {0.2f}},
  };
  for (const Case& c : cases) {
    const std::vector<EntityID> ids = c.preset();
    ASSERT_EQ(ids.size(), c.stopTimes.size()) << c.name;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::string label = std::string(c.name) + " " + std::to_string(i + 1);
      Entity& e = entity(ids[i]);
      EXPECT_EQ(e.position, at) << label;
      const Renderable& r = renderable(ids[i]);
      EXPECT_EQ(r.depth, c.layer) << label;
      EXPECT_FALSE(r.hasParent) << label;
      EXPECT_EQ(r.scale, sf::Vector2f(8.0f, 8.0f)) << label;
      const WorldObject& object = e.get<WorldObject>();
      EXPECT_TRUE(object.hasLifetime) << label;
      EXPECT_FLOAT_EQ(object.lifetime, c.stopTimes[i]) << label;
      // The emitter itself runs unbounded: the stop comes from the lifetime.
      EXPECT_EQ(emitter(ids[i]).duration, -1.0f) << label;
      EXPECT_FALSE(emitter(ids[i]).rgbaFunction.empty()) << label;
    }
  }
}

TEST_F(ParticlePresetsTest, BurstsAskForTheirFullPopulationAndFlashesForOneParticle) {
  const std::vector<EntityID> poison = SpawnPoisonBurst({0.0, 0.0});
  EXPECT_EQ(emitter(poison[0]).minParticles, 50);
  EXPECT_EQ(emitter(poison[1]).minParticles, 20);
  const std::vector<EntityID> fire = SpawnFireBurst({0.0, 0.0});
  EXPECT_EQ(emitter(fire[0]).minParticles, 20);
  EXPECT_EQ(emitter(fire[1]).minParticles, 50);
  for (EntityID flash : {madeBy([] { SpawnHitFlash({0.0, 0.0}); }), SpawnPuff({0.0, 0.0})[0]}) {
    EXPECT_EQ(emitter(flash).minParticles, 1);
    EXPECT_EQ(emitter(flash).maxParticles, 1);
  }
}

TEST_F(ParticlePresetsTest, EmitterBoxCoversTheBodyShrunkAboutItsCentre) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  struct Case {
    const char* name;
    std::function<void(Entity&)> build;
    float fraction;
    EmitterBox expected;
  };
  const std::vector<Case> cases = {
      {"bare, 0.8", [](Entity&) {}, 0.8f, {-0.3f, 0.8f, 0.6f, 0.6f}},
      {"bare, whole", [](Entity&) {}, 1.0f, {-0.5f, 1.0f, 1.0f, 1.0f}},
      {"humanoid", [](Entity& e) { e.add(Humanoid()); }, 1.0f, {-0.5f, 1.0f, 1.0f, 0.5f}},
      // A short humanoid keeps a tenth of a block.
      {"short humanoid", [](Entity& e) { e.add(Humanoid()); }, 0.7f, {-0.2f, 0.7f, 0.4f, 0.1f}},
      {"drawn 2 x 3",
       [](Entity& e) {
         Renderable r;
         r.scale = {2.0f, 3.0f};
         e.add(r);
       },
       1.0f,
       {-1.0f, 3.0f, 2.0f, 3.0f}},
      {"body bounds",
       [](Entity& e) {
         Physics p;
         p.hitQuad = {-0.25f, 0.75f, 2.0f, 0.0f};
         e.add(p);
       },
       1.0f,
       {-0.25f, 2.0f, 1.0f, 2.0f}},
      // The hit rectangle wins over the bounds, even with a Renderable.
      {"hit rectangle",
       [](Entity& e) {
         Physics p;
         p.areaRect = {-1.0f, 4.0f, 2.0f, 4.0f};
         e.add(p);
         Renderable r;
         r.scale = {9.0f, 9.0f};
         e.add(r);
       },
       0.75f,
       {-0.5f, 3.0f, 1.0f, 2.0f}},
      {"half-set hit rectangle uses the bounds",
       [](Entity& e) {
         Physics p;
         p.areaRect = {-1.0f, 4.0f, 2.0f, 0.0f};
         e.add(p);
       },
       1.0f,
       {-0.5f, 0.5f, 1.0f, 1.0f}},
      {"thin sliver", [](Entity&) {}, 0.52f, {-0.02f, 0.52f, 0.1f, 0.1f}},
  };
  for (const Case& c : cases) {
    const EntityID id = thing(c.name);
    c.build(entity(id));
    const EmitterBox& e = c.expected;
    ExpectBox(GetEmitterBox(id, c.fraction), e.x, e.y, e.width, e.height, c.name);
  }
}

TEST_F(ParticlePresetsTest, BodyBoxedPresetsFollowTheTargetsBody) {
  Physics p;
  p.areaRect = {-1.0f, 3.0f, 2.0f, 3.0f};
  entity(target).add(p);
  const std::vector<EntityID> flames = CreateFlameEmitters(target);
  ExpectEmitterBox(emitter(flames[0]), -1.0f, 3.0f, 2.0f, 3.0f, "flame 1");
  ExpectEmitterBox(emitter(flames[1]), -0.6f, 2.4f, 1.2f, 1.8f, "flame 2");
  ExpectEmitterBox(emitter(CreateSprayEmitter(target)[0]), -0.6f, 2.4f, 1.2f, 1.8f, "spray");
  ExpectEmitterBox(emitter(CreateMetalEffectEmitter(target, sf::Color::White, 0.25)[0]), -0.6f, 2.4f, 1.2f, 1.8f,
                   "metal");
}

TEST_F(ParticlePresetsTest, CloudsSpanTheirSizeAboveTheTargetWithFiveParticlesAtMost) {
  for (const auto& cloud : {CreatePoisonCloudEmitters(target, 3.0f), CreateGreyCloudEmitters(target, 3.0f)}) {
    for (EntityID id : cloud) {
      ExpectEmitterBox(emitter(id), -1.5f, 3.0f, 3.0f, 3.0f, "cloud");
      EXPECT_EQ(emitter(id).maxParticles, 5);
    }
  }
}

TEST_F(ParticlePresetsTest, RingPresetsEmitFromRings) {
  struct Case {
    const char* name;
    std::vector<EntityID> ids;
    std::size_t index;
    float radius, offsetY, speed;
  };
  const std::vector<Case> cases = {
      {"curse 1", CreateCurseEmitters(target), 0, 1.5f, 1.5f, 1.0f},
      {"curse 2", CreateCurseEmitters(target), 1, 2.5f, 1.5f, 3.3f},
      {"bleed 2", CreateBleedEmitters(target, sf::Color::Red), 1, 1.0f, 1.5f, -4.0f},
      {"staff charge 2", CreateStaffChargeEmitters(target, sf::Color::White), 1, 0.2f, 0.0f, -2.0f},
  };
  for (const Case& c : cases) {
    ParticleEmitter& pe = emitter(c.ids[c.index]);
    EXPECT_EQ(pe.shape, 3) << c.name;
    EXPECT_FLOAT_EQ(pe.ringRadius, c.radius) << c.name;
    EXPECT_FLOAT_EQ(pe.ringOffsetY, c.offsetY) << c.name;
    EXPECT_FLOAT_EQ(pe.ringSpeedMean, c.speed) << c.name;
  }
  // The first bleed emitter sprays from a box.
  EXPECT_EQ(emitter(CreateBleedEmitters(target, sf::Color::Red)[0]).shape, 0);
}

TEST_F(ParticlePresetsTest, BleedTakesTheBloodColourOpaque) {
  const std::vector<EntityID> ids = CreateBleedEmitters(target, sf::Color(200, 10, 20, 40));
  for (EntityID id : ids) {
    const auto& keys = emitter(id).rgbaFunction;
    ASSERT_EQ(keys.size(), 2u);  // two steps between the colour and itself
    EXPECT_FLOAT_EQ(keys[0].first[0], 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(keys[0].first[2], 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(keys[1].first[3], 1.0f);
  }
}

TEST_F(ParticlePresetsTest, MetalShimmerDensityFollowsStrengthAndIgnoresTheColour) {
  const std::vector<EntityID> ids = CreateMetalEffectEmitter(target, sf::Color::Red, 0.33);
  ParticleEmitter& pe = emitter(ids[0]);
  EXPECT_FLOAT_EQ(pe.density, 0.00066f);
  ASSERT_EQ(pe.rgbaFunction.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].first[0], 236.0f / 255.0f);
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].first[3], 143.0f / 255.0f);
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].second, static_cast<float>(i));
  }
}

TEST_F(ParticlePresetsTest, FrostIsMistAndSparksFrontAndBack) {
  const std::vector<EntityID> ids = CreateFrostEmitters(target);
  ASSERT_EQ(ids.size(), 4u);
  const float densities[] = {0.6f, 0.24f, 0.012f, 0.006f};
  // Mist drifts down without emissive drawing; sparks glow.
  const bool emissive[] = {false, false, true, true};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(emitter(ids[i]).density, densities[i]) << i;
    EXPECT_EQ(emitter(ids[i]).drawEmissive, emissive[i]) << i;
  }
  // The mist in front is half as strong: alpha 40 becomes 20.
  EXPECT_FLOAT_EQ(emitter(ids[0]).rgbaFunction[0].first[3], 40.0f / 255.0f);
  EXPECT_FLOAT_EQ(emitter(ids[1]).rgbaFunction[0].first[3], 20.0f / 255.0f);
}

TEST_F(ParticlePresetsTest, SplashesHeadAlongTheirDirection) {
  struct Case {
    sf::Vector2<double> direction;
    float heading;
  };
  for (const Case& c : {Case{{0.0, 1.0}, 360.0f}, Case{{1.0, 0.0}, 450.0f}, Case{{-1.0, 0.0}, 270.0f},
                        Case{{0.0, -1.0}, 540.0f}, Case{{1.0, 1.0}, 405.0f}}) {
    const EntityID id = madeBy([&] { SpawnSplash(200, {0.0, 0.0}, c.direction); });
    EXPECT_FLOAT_EQ(emitter(id).angleMean, c.heading) << c.direction.x << ", " << c.direction.y;
    EXPECT_EQ(emitter(id).angleSigma, 0.0f);
  }
}

TEST_F(ParticlePresetsTest, BubblesLeaveAlongTheirVelocityInTheirVariantsTint) {
  struct Case {
    sf::Vector2<double> velocity;
    float heading, speed;
  };
  for (const Case& c :
       {Case{{0.0, 2.0}, 360.0f, 2.0f}, Case{{-3.0, 0.0}, 270.0f, 3.0f}, Case{{0.0, 0.0}, 0.0f, 0.0f}}) {
    ParticleEmitter& pe = emitter(SpawnBubbleParticles(0, {0.0, 0.0}, c.velocity)[0]);
    EXPECT_FLOAT_EQ(pe.angleMean, c.heading) << c.velocity.x << ", " << c.velocity.y;
    EXPECT_FLOAT_EQ(pe.speedMean, c.speed) << c.velocity.x << ", " << c.velocity.y;
    EXPECT_GT(pe.forceEndY, 0.0f);  // they rise
  }
  // The first colour key carries the tint; unknown variants share the plain one.
  auto firstKey = [this](int variant) {
    return emitter(SpawnBubbleParticles(variant, {0.0, 0.0}, {0.0, 0.0})[0]).rgbaFunction[0].first;
  };
  const sf::Color pink = BubbleTint(1);
  EXPECT_FLOAT_EQ(firstKey(1)[0], pink.r / 255.0f);
  EXPECT_FLOAT_EQ(firstKey(1)[1], pink.g / 255.0f);
  EXPECT_NE(BubbleTint(1), BubbleTint(0));
  EXPECT_EQ(firstKey(200), firstKey(0));
  EXPECT_EQ(firstKey(-1), firstKey(0));
}

TEST_F(ParticlePresetsTest, BulletColoursByType) {
  struct Case {
    int type;
    sf::Color flash;
    sf::Color sparks;
  };
  const sf::Color pale(255, 255, 225), lilac(150, 150, 225);
  const std::vector<Case> cases = {
      {0, pale, pale},
      {1, pale, pale},
      {2, sf::Color(255, 181, 75), sf::Color(255, 181, 75)},
      {3, sf::Color::Black, sf::Color::Black},
      {4, lilac, lilac},
      {5, lilac, lilac},
      {6, sf::Color(246, 246, 246), sf::Color(246, 246, 246)},
      {7, pale, pale},
      {8, sf::Color(128, 128, 128), sf::Color(128, 128, 128)},
      {9, lilac, pale},  // poison flashes lilac but throws pale sparks
      {42, pale, pale},
      {-1, pale, pale},
  };
  for (const Case& c : cases) {
    const auto type = static_cast<BulletType>(c.type);
    EXPECT_EQ(BulletFlashColour(type), c.flash) << c.type;
    EXPECT_EQ(ShotSparkColour(type), c.sparks) << c.type;
  }
}

TEST_F(ParticlePresetsTest, FlashesFadeToAnEighthOfTheirAlpha) {
  // Keys at 1/2, 1 and 3/2 of the life from black towards black at alpha 31.
  const auto& keys = emitter(madeBy([] { SpawnBulletFlash(BulletType::Chaos, {0.0, 0.0}); })).rgbaFunction;
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].first, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(keys[2].first[3], 105.0f / 255.0f);  // 255 two thirds of the way to 31
  const auto& sparks = emitter(madeBy([] { SpawnShotSparks(BulletType::Poison, {0.0, 0.0}); })).rgbaFunction;
  EXPECT_FLOAT_EQ(sparks[0].first[2], 225.0f / 255.0f);
}

TEST(ParticleColoursTest, StepsTruncateOnTheirWayToTheNextColour) {
  ParticleEmitter pe;
  pe.setColours({sf::Color(255, 0, 0), sf::Color(0, 0, 255)}, 3);
  ASSERT_EQ(pe.rgbaFunction.size(), 3u);
  const float times[] = {0.5f, 1.0f, 1.5f};
  const float red[] = {255.0f, 169.0f, 84.0f};
  const float blue[] = {0.0f, 85.0f, 170.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].second, times[i]) << i;
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].first[0], red[i] / 255.0f) << i;
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].first[2], blue[i] / 255.0f) << i;
  }
  // Rebuilt, not appended to.
  pe.setColours({sf::Color::White, sf::Color::Black, sf::Color::White}, 2);
  EXPECT_EQ(pe.rgbaFunction.size(), 4u);
  EXPECT_FLOAT_EQ(pe.rgbaFunction[3].second, 4.0f / 3.0f);
}

}  // namespace
}  // namespace tq::test
