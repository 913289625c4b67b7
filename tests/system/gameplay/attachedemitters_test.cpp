// The attached emitters: each kind's entity (name, layer, sprite point,
// whether it dies with its parent, detail level), the parent's rectangle as
// emission box, the colour keys of the fire, smoke, list and pairs rules, the
// refusal of a dead parent, and the stand-alone area emitter.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/gameerror.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

class AttachedEmittersTest : public CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    parent = thing({5.0, 7.0});
  }

  EntitySystem& entities() { return *gCore->entitySystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  EntityID thing(sf::Vector2<double> position = {0.0, 0.0}) {
    Entity& e = entities().createEntity();
    e.position = position;
    return e.id;
  }
  ParticleEmitter& emitter(EntityID id) { return entity(id).get<ParticleEmitter>(); }

  EntityID parent;
};

const float kBox[4] = {-0.5f, 1.0f, 1.0f, 0.75f};

TEST_F(AttachedEmittersTest, EachKindHangsOnItsParentAsItsTableSays) {
  struct Case {
    const char* name;
    std::function<EntityID(EntityID)> make;
    const char* entityName;
    int layer;
    int part;
    bool killWithParent;
    int minGraphicsLevel;
    int renderType;
  };
  const std::vector<Case> cases = {
      {"generic", [](EntityID p) { return CreateAttachedEmitter(120, 0.5f, p).id; }, "a particle emitter", 120, -1,
       false, 0, 0},
      {"fire at point",
       [](EntityID p) {
         EntityID out;
         CreateFireEmitterAtPoint(out, 2, p, 121, 0.5f, 1.0f, 0.25f, 0.25f);
         return out;
       },
       "fire emitter", 121, 2, true, 0, 1},
      {"fire",
       [](EntityID p) {
         EntityID out;
         CreateFireEmitter(out, p, kBox, 122, 0.5f, 1.0f, 2.0f);
         return out;
       },
       "fire emitter", 122, -1, true, 1, 1},
      {"magma",
       [](EntityID p) {
         EntityID out;
         CreateMagmaEmitter(out, p, 7, 0.5f, 1.0f, kBox);
         return out;
       },
       "magma emitter", 201, -1, true, 1, 1},
      {"smoke",
       [](EntityID p) {
         EntityID out;
         CreateSmokeEmitter(out, 1, p, 123, 2.0f, 1.0f, kBox);
         return out;
       },
       "smoke emitter", 123, 1, true, 1, 0},
      {"ice",
       [](EntityID p) {
         EntityID out;
         CreateIceEmitter(out, 3, p, 124, 0.5f, 1.0f, 2.0f, kBox);
         return out;
       },
       "ice emitter", 124, 3, true, 1, 2},
      {"coloured",
       [](EntityID p) {
         EntityID out;
         CreateColouredEmitter(out, p, 125, 0.5f, 1.0f, {sf::Color::Red, sf::Color::Blue}, 1.0f, 2.0f);
         return out;
       },
       "a particle emitter", 125, -1, true, 0, 2},
      {"white mist",
       [](EntityID p) {
         EntityID out;
         CreateWhiteMistEmitter(out, 126, 0.5f, p, 1.0f);
         return out;
       },
       "a particle emitter", 126, -1, false, 0, 2},
      {"white spark",
       [](EntityID p) {
         EntityID out;
         CreateWhiteSparkEmitter(out, 127, 0.5f, p, 1.0f);
         return out;
       },
       "a particle emitter", 127, -1, false, 0, 2},
      {"white glow",
       [](EntityID p) {
         EntityID out;
         CreateWhiteGlowEmitter(out, 128, 0.5f, p, 1.0f);
         return out;
       },
       "a particle emitter", 128, -1, false, 0, 2},
  };
  for (const Case& c : cases) {
    const EntityID id = c.make(parent);
    Entity& e = entity(id);
    ASSERT_TRUE(e.valid()) << c.name;
    EXPECT_EQ(std::string(e.name.c_str()), c.entityName) << c.name;
    EXPECT_EQ(e.mMinGraphicsLevel, c.minGraphicsLevel) << c.name;
    ASSERT_TRUE(e.has<WorldObject>() && e.has<Renderable>() && e.has<ParticleEmitter>()) << c.name;
    const Renderable& r = e.get<Renderable>();
    EXPECT_TRUE(r.hasParent) << c.name;
    EXPECT_EQ(r.parent, parent) << c.name;
    EXPECT_EQ(r.depth, c.layer) << c.name;
    EXPECT_EQ(r.attachPoint, c.part) << c.name;
    EXPECT_EQ(r.killWithParent, c.killWithParent) << c.name;
    EXPECT_EQ(r.scale, sf::Vector2f(8.0f, 8.0f)) << c.name;
    EXPECT_TRUE(r.enabled && e.get<ParticleEmitter>().enabled) << c.name;
    EXPECT_EQ(emitter(id).particleRenderType, c.renderType) << c.name;
  }
}

TEST_F(AttachedEmittersTest, BoxesComeFromTheArgumentsOrTheParent) {
  EntityID out;
  CreateFireEmitter(out, parent, kBox, 100, 1.0f, 1.0f, 1.0f);
  const ParticleEmitter& fire = emitter(out);
  EXPECT_EQ((std::vector<float>{fire.boxX, fire.boxY, fire.boxWidth, fire.boxHeight}),
            (std::vector<float>(kBox, kBox + 4)));
  CreateFireEmitterAtPoint(out, 0, parent, 100, 1.0f, 1.0f, 0.5f, 2.0f);
  const ParticleEmitter& centred = emitter(out);
  EXPECT_EQ((std::vector<float>{centred.boxX, centred.boxY, centred.boxWidth, centred.boxHeight}),
            (std::vector<float>{-0.25f, 1.0f, 0.5f, 2.0f}));

  // Without physics: the parent's drawing scale, scaled about its centre.
  for (float f : {0.5f, 0.8f}) {
    const ParticleEmitter& bare = CreateAttachedEmitter(100, f, parent).get<ParticleEmitter>();
    EXPECT_FLOAT_EQ(bare.boxX, -f / 2.0f) << f;
    EXPECT_FLOAT_EQ(bare.boxY, (1.0f + f) / 2.0f) << f;
    EXPECT_FLOAT_EQ(bare.boxWidth, f) << f;
    EXPECT_FLOAT_EQ(bare.boxHeight, f) << f;
  }
  Renderable drawn;
  drawn.scale = {2.0f, 4.0f};
  entity(parent).add(drawn);
  const ParticleEmitter& scaled = CreateAttachedEmitter(100, 0.5f, parent).get<ParticleEmitter>();
  EXPECT_EQ((std::vector<float>{scaled.boxX, scaled.boxY, scaled.boxWidth, scaled.boxHeight}),
            (std::vector<float>{-0.5f, 3.0f, 1.0f, 2.0f}));
}

TEST_F(AttachedEmittersTest, FireAndSmokeFadeInBands) {
  EntityID fire, smoke;
  CreateFireEmitter(fire, parent, kBox, 100, 1.0f, 1.0f, 1.0f);
  CreateSmokeEmitter(smoke, -1, parent, 100, 1.0f, 1.0f, kBox);
  const auto& flames = emitter(fire).rgbaFunction;
  const auto& grey = emitter(smoke).rgbaFunction;
  ASSERT_EQ(flames.size(), 8u);
  ASSERT_EQ(grey.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(flames[i].second, 0.125f * static_cast<float>(i + 1)) << i;
    EXPECT_FLOAT_EQ(flames[i].first[3], i < 4 ? 3.0f / 7.0f : 2.0f / 7.0f) << i;
    EXPECT_FLOAT_EQ(grey[i].first[3], 4.0f / 3.0f) << i;
  }
  // Yellow at first, deep orange at the end; grey darkening to the end.
  EXPECT_EQ(flames[0].first[0], 1.0f);
  EXPECT_FLOAT_EQ(flames[0].first[1], 217.0f / 255.0f);
  EXPECT_FLOAT_EQ(flames[7].first[1], 70.0f / 255.0f);
  EXPECT_NEAR(flames[7].first[2], 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(grey[0].first[0], 0.4518f);
  EXPECT_NEAR(grey[7].first[0], 0.1757f, 1e-6);
}

TEST_F(AttachedEmittersTest, ColourListsRampThroughTheirColoursWithoutOvershooting) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> colours;
    std::vector<int> alphas;
  };
  const std::vector<Case> cases = {
      {"ice", {0xFFFFFF8Fu, 0xFFFFFF6Fu, 0xFFFFFF6Fu}, {143, 129, 115, 111, 111, 111, 111, 111}},
      {"white glow", {0xFFFFFFAFu, 0xFFFFFF8Fu, 0xFFFFFF6Fu}, {175, 161, 147, 133, 120, 111, 111, 111}},
      {"one colour", {0x10203040u}, {64, 64, 64, 64, 64, 64, 64, 64}},
  };
  for (const Case& c : cases) {
    const std::vector<ParticleColourKey> keys = BuildColourKeys(c.colours);
    ASSERT_EQ(keys.size(), 8u) << c.name;
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_FLOAT_EQ(keys[i].first[3], static_cast<float>(c.alphas[i]) / 255.0f) << c.name << " " << i;
      EXPECT_FLOAT_EQ(keys[i].second, 0.125f * static_cast<float>(i + 1)) << c.name << " " << i;
    }
  }
  EXPECT_FLOAT_EQ(BuildColourKeys({0x10203040u})[3].first[1], 32.0f / 255.0f);
  // The ice and white kinds carry such lists; the glow also lights.
  EntityID glow;
  CreateWhiteGlowEmitter(glow, 100, 1.0f, parent, 1.0f);
  EXPECT_FLOAT_EQ(emitter(glow).rgbaFunction[4].first[3], 120.0f / 255.0f);
  const Renderable& light = entity(glow).get<Renderable>();
  EXPECT_TRUE(light.pointLight);
  EXPECT_FLOAT_EQ(light.pointLightRadius, 3.0f);
  EXPECT_EQ(light.pointLightColour, 0xFFFFFFFFu);
  EXPECT_EQ(light.lightOffset, sf::Vector2f(0.0f, 1.5f));
}

TEST_F(AttachedEmittersTest, ColouredEmittersStepThreeTimesPerPair) {
  struct Case {
    std::vector<sf::Color> colours;
    std::vector<float> times;
  };
  const std::vector<Case> cases = {
      {{sf::Color::Red}, {}},
      {{sf::Color::Red, sf::Color::Blue}, {0.5f, 1.0f, 1.5f}},
      {{sf::Color::Red, sf::Color::Blue, sf::Color::Green},
       {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 4.0f / 3.0f, 5.0f / 3.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    EntityID out;
    CreateColouredEmitter(out, parent, 100, 1.0f, 1.0f, c.colours, 1.0f, 1.0f);
    const auto& keys = emitter(out).rgbaFunction;
    ASSERT_EQ(keys.size(), c.times.size()) << c.colours.size();
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_FLOAT_EQ(keys[i].second, c.times[i]) << i;
  }
}

TEST_F(AttachedEmittersTest, ADeadParentOrNoColoursIsAGameError) {
  const EntityID removed = thing();
  entities().removeEntity(removed, 5);
  const EntityID gone = thing();
  entities().removeEntity(gone, 0);
  entities().update();
  const std::string deadParent = "Check failed: (gCore->entitySystem->has(parent)): ";
  for (EntityID dead : {InvalidID, removed, gone}) {
    const std::int32_t before = entities().entityCount();
    LogCapture log;
    EntityID out = parent;
    EXPECT_THROW(CreateFireEmitterAtPoint(out, 0, dead, 100, 1.0f, 1.0f, 1.0f, 1.0f), GameError);
    EXPECT_THROW(CreateAttachedEmitter(100, 1.0f, dead), GameError);
    EXPECT_THROW(CreateWhiteGlowEmitter(out, 100, 1.0f, dead, 1.0f), GameError);
    EXPECT_EQ(log.count(deadParent), 3) << dead;
    EXPECT_EQ(out, InvalidID);
    EXPECT_EQ(entities().entityCount(), before) << "nothing made for " << dead;
  }
  LogCapture log;
  EntityID out;
  EXPECT_THROW(CreateColouredEmitter(out, parent, 100, 1.0f, 1.0f, {}, 1.0f, 1.0f), GameError);
  EXPECT_TRUE(log.contains("Check failed: (colours.size() > 0): "));
}

TEST_F(AttachedEmittersTest, AreaEmittersStandAloneAndFadeInFourStages) {
  const std::int32_t before = entities().entityCount();
  const EntityID id = CreateAreaEmitterEntity(140, 0.75f, {3.5, 9.25}, 2.0f, 1.0f);
  ASSERT_NE(id, InvalidID);
  EXPECT_EQ(entities().entityCount(), before + 1);
  Entity& e = entity(id);
  EXPECT_EQ(e.position, sf::Vector2<double>(3.5, 9.25));
  EXPECT_TRUE(e.has<WorldObject>());
  const Renderable& r = e.get<Renderable>();
  EXPECT_EQ(r.depth, 140);
  EXPECT_FALSE(r.hasParent);
  EXPECT_EQ(r.scale, sf::Vector2f(6.0f, 6.0f));
  EXPECT_EQ(r.cullMargin, sf::Vector2f(6.0f, 6.0f));
  const ParticleEmitter& pe = e.get<ParticleEmitter>();
  EXPECT_FLOAT_EQ(pe.duration, 0.75f);  // it stops by itself
  EXPECT_FLOAT_EQ(pe.lifeMean, 0.25f);
  EXPECT_EQ((std::vector<float>{pe.boxX, pe.boxY, pe.boxWidth, pe.boxHeight}),
            (std::vector<float>{-1.0f, 0.5f, 2.0f, 1.0f}));
  ASSERT_EQ(pe.rgbaFunction.size(), 4u);
  const float alphas[] = {1.5f, 1.0f, 0.5f, 0.5f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pe.rgbaFunction[i].first[3], alphas[i]) << i;
    EXPECT_FLOAT_EQ(pe.rgbaFunction[i].second, 0.25f * static_cast<float>(i + 1)) << i;
  }
}

}  // namespace
}  // namespace tq::test
