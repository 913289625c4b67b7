// Entity and emitter lights collected while drawing: dimming by world
// objects (the entity's own or its parent's), the body position, line
// lights and the 256-light cap.

#include <gtest/gtest.h>

#include "renderer/support/entity_systems.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using Light = RenderSystem::EntityLight;

class EntityLights : public test::EntitySystemsTest {
 protected:
  Entity& dimmingObject(const std::string& name, bool dims) {
    Entity& e = makeEntity(name);
    WorldObject object;
    object.dimLights = dims;
    e.add(object);
    return e;
  }

  Entity& lamp(Renderable renderable) {
    Entity& e = makeEntity("lamp", {50.0, 60.0});
    e.add(renderable);
    return e;
  }

  std::vector<Light>& lights() { return renderSystem().mLights; }
};

Renderable PointLight() {
  Renderable r;
  r.pointLight = true;
  r.pointLightRadius = 2.0f;
  r.pointLightColour = 0x102030C8u;  // alpha 200
  r.pointLightIntensity = 0.5f;
  r.lightOffset = {1.0f, -2.0f};
  return r;
}

TEST_F(EntityLights, PointLightsOfDimmedWorldObjectsShrinkFromGraphicsLevelOne) {
  struct Case {
    const char* what;
    int graphicsLevel;
    bool ownDim;
    bool parentDim;
    float radius;
    int alpha;
  };
  const Case cases[] = {
      {"no world object dims", 2, false, false, 2.0f, 200},
      {"own world object, level 0", 0, true, false, 2.0f, 200},
      {"own world object, level 1", 1, true, false, 1.5f, 150},
      {"parent's world object, level 1", 1, false, true, 1.5f, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCore->graphicsSettings.graphicsLevel = c.graphicsLevel;
    Entity& parent = dimmingObject("parent", c.parentDim);
    Renderable r = PointLight();
    r.hasParent = true;
    r.parent = parent.id;
    Entity& e = lamp(r);
    WorldObject own;
    own.dimLights = c.ownDim;
    e.add(own);
    lights().clear();

    renderSystem().addEntityLights(e, e.get<Renderable>(), {10.0, 20.0});

    ASSERT_EQ(lights().size(), 1u);
    const Light& light = lights()[0];
    EXPECT_TRUE(light.pointLight);
    EXPECT_FLOAT_EQ(light.radius, c.radius);
    EXPECT_EQ(light.colour, sf::Color(0x10, 0x20, 0x30, static_cast<sf::Uint8>(c.alpha)));
    EXPECT_EQ(light.position, sf::Vector2<double>(11.0, 18.0));  // the drawn position plus the offset
    EXPECT_FLOAT_EQ(light.intensity, 0.5f);
  }
}

TEST_F(EntityLights, ABodyPlacesTheLightsAndLineLightsSitAtTheirPoints) {
  Renderable r = PointLight();
  r.lineLight = true;
  r.lineLightColour = 0x00FF00FFu;
  r.lightPoints.push_back({1.0f, 0.0f});
  r.lightPoints.push_back({0.0f, 3.0f});
  Entity& e = lamp(r);
  e.add(Physics());
  const sf::Vector2<double> body = GetBodyPosition(e, e.get<Physics>());

  renderSystem().addEntityLights(e, e.get<Renderable>(), {10.0, 20.0});

  ASSERT_EQ(lights().size(), 3u);
  EXPECT_EQ(lights()[0].position, body + sf::Vector2<double>(1.0, -2.0));
  for (int i = 1; i < 3; ++i) {
    EXPECT_FALSE(lights()[i].pointLight);
    EXPECT_EQ(lights()[i].colour, sf::Color::Green);
  }
  EXPECT_EQ(lights()[1].position, body + sf::Vector2<double>(1.0, 0.0));
  EXPECT_EQ(lights()[2].position, body + sf::Vector2<double>(0.0, 3.0));

  // Without points a line light sits at the light offset.
  Renderable single;
  single.lineLight = true;
  single.lightOffset = {0.0f, 1.0f};
  Entity& bare = lamp(single);
  lights().clear();
  renderSystem().addEntityLights(bare, bare.get<Renderable>(), {10.0, 20.0});
  ASSERT_EQ(lights().size(), 1u);
  EXPECT_EQ(lights()[0].position, sf::Vector2<double>(10.0, 21.0));
}

TEST_F(EntityLights, NoLightGoesPastTheCap) {
  Renderable r = PointLight();
  r.lineLight = true;
  r.lightPoints.push_back({1.0f, 0.0f});
  r.lightPoints.push_back({2.0f, 0.0f});
  Entity& e = lamp(r);
  ParticleEmitter emitter;
  emitter.castsLight = true;
  e.add(emitter);
  lights().assign(RenderSystem::kMaxLights - 2, Light());

  renderSystem().addEntityLights(e, e.get<Renderable>(), {0.0, 0.0});
  EXPECT_EQ(lights().size(), static_cast<std::size_t>(RenderSystem::kMaxLights));
  EXPECT_TRUE(lights()[RenderSystem::kMaxLights - 2].pointLight);
  EXPECT_FALSE(lights()[RenderSystem::kMaxLights - 1].pointLight);

  renderSystem().addEmitterGlowLight(e, e.get<Renderable>(), e.get<ParticleEmitter>(), {0.0, 0.0});
  EXPECT_EQ(lights().size(), static_cast<std::size_t>(RenderSystem::kMaxLights));
}

TEST_F(EntityLights, EmitterGlowFollowsItsParticleCountAndDimming) {
  struct Case {
    const char* what;
    bool castsLight;
    float strength;
    bool byCount;
    int particles;
    bool dims;
    bool expected;
    float radius;
    int alpha;
    float intensity;
  };
  const Case cases[] = {
      {"no glow", false, 0.0f, true, 8, false, false, 0, 0, 0},
      {"strength alone glows", false, 2.0f, false, 0, false, true, 6.0f, 255, 2.0f},
      {"half the particles", true, 2.0f, true, 4, false, true, 6.0f, 127, 1.0f},
      {"count caps at 8", true, 2.0f, true, 40, false, true, 6.0f, 255, 2.0f},
      {"dimmed", true, 1.0f, false, 0, true, true, 4.5f, 191, 1.0f},
  };
  gCore->graphicsSettings.graphicsLevel = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity& e = lamp(Renderable());
    ParticleEmitter emitter;
    emitter.castsLight = c.castsLight;
    emitter.lightStrength = c.strength;
    emitter.lightByCount = c.byCount;
    emitter.particleCount = c.particles;
    emitter.boxX = 1.0f;
    emitter.boxY = 2.0f;
    emitter.boxWidth = 4.0f;
    emitter.boxHeight = 6.0f;
    e.add(emitter);
    WorldObject object;
    object.dimLights = c.dims;
    e.add(object);
    lights().clear();

    renderSystem().addEmitterGlowLight(e, e.get<Renderable>(), e.get<ParticleEmitter>(), {10.0, 20.0});

    ASSERT_EQ(lights().size(), c.expected ? 1u : 0u);
    if (!c.expected) continue;
    const Light& light = lights()[0];
    EXPECT_TRUE(light.pointLight);
    EXPECT_FLOAT_EQ(light.radius, c.radius);
    EXPECT_EQ(light.colour, sf::Color(255, 150, 0, static_cast<sf::Uint8>(c.alpha)));
    EXPECT_FLOAT_EQ(light.intensity, c.intensity);
    // The centre of the emission box: x .. x + width, y - height .. y.
    EXPECT_EQ(light.position, sf::Vector2<double>(13.0, 19.0));
  }
}

}  // namespace
}  // namespace tq
