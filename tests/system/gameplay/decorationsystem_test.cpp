// The decoration system: decorations placed at their carriers' attach points
// (rigid, hanging and driven), the leash of body-backed ones, spinning, and
// the bodies it makes in the physics system's world and replaces after a
// disable and enable.

#include "tq/system/gameplay/decorationsystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#include <box2d/b2_body.h>

#include "physics/support/physics_world.h"
#include "renderer/sprite_fixtures.h"
#include "renderer/support/fatal.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/decoration.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

constexpr double kStep = 1.0 / 30.0;

void ExpectNear(sf::Vector2<double> actual, sf::Vector2<double> expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

double Distance(sf::Vector2<double> a, sf::Vector2<double> b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The carrier's draw transform, written where the render system leaves it.
struct Pose {
  sf::Vector2<double> position{384.0, 400.0};
  double rotation = 0.0;
  sf::Vector2f scale{1.0f, 1.0f};
};

class DecorationSystemTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    // One frame, origin (8, 8); attach point 0 at (16, 0) is (1, 1) blocks
    // from the origin, point 1 at (8, 16) is (0, -1).
    SpriteDbFile::Frame frame = Frame(0, 0, 16, 16, 8, 8);
    frame.header.pivots[0] = 16;
    frame.header.pivots[1] = 0;
    frame.header.pivots[2] = 8;
    frame.header.pivots[3] = 16;
    SpriteDbFile file;
    file.maps.push_back(Map("sprite/test/carrier", {Mode("idle", {frame}, 10, 2)}));
    spriteFiles.setDatabase(SpriteDbBytes(file));
    if (GetActiveSpriteLoader() == gCore->spriteLoader) SetActiveSpriteLoader(nullptr);
    delete gCore->spriteLoader;
    loader = std::make_unique<SpriteLoader>();
    loader->setFileSource(&spriteFiles);
    ASSERT_TRUE(loader->load());
    SetActiveSpriteLoader(loader.get());
    gCore->spriteLoader = loader.get();
    installWorld();
  }

  void TearDown() override {
    if (GetActiveSpriteLoader() == loader.get()) SetActiveSpriteLoader(nullptr);
    if (gCore != nullptr && gCore->spriteLoader == loader.get()) gCore->spriteLoader = nullptr;
    PhysicsWorldTest::TearDown();
    loader.reset();
  }

  DecorationSystem& decorations() { return *gCore->decorationSystem; }

  // A carrier showing the test sprite at the pose.
  EntityID carrier(const Pose& pose = Pose(), bool withSprite = true) {
    Entity& e = makeEntity("horse", pose.position);
    Renderable& r = e.add(Renderable());
    r.renderPosition = pose.position;
    r.renderRotation = pose.rotation;
    r.renderScale = pose.scale;
    if (withSprite) {
      const SpriteMap* map = loader->findSpriteMap(GetResourceID("sprite/test/carrier"));
      EXPECT_NE(map, nullptr);
      e.add(SpriteDriver(*map));
      gCore->spriteSystem->update(2, 0.0);  // the driver shows its sprite from here on
    }
    return e.id;
  }

  EntityID decoration(const Decoration& d) {
    Entity& e = makeEntity("decoration (plume)", {0.0, 0.0});
    e.add(Renderable());
    e.add(d);
    return e.id;
  }

  static Decoration Record(int kind, EntityID parent, int anchor, sf::Vector2<double> offset = {0.0, 0.0},
                           double angle = 0.0) {
    Decoration d;
    d.mKind = kind;
    d.mParent = parent;
    d.mAnchor = anchor;
    d.mOffset = offset;
    d.mAngle = angle;
    return d;
  }

  Entity& entity(EntityID id) { return entities().getEntity(id); }
  Decoration& record(EntityID id) { return entity(id).get<Decoration>(); }
  Renderable& renderable(EntityID id) { return entity(id).get<Renderable>(); }
  Physics& body(EntityID id) { return entity(record(id).mBody).get<Physics>(); }

  // The physics system and this one, as the region scene steps them.
  void step(double dt = kStep) {
    for (int phase = 0; phase < 3; ++phase) {
      physics().update(phase, dt);
      decorations().update(phase, dt);
    }
    entities().update();
  }

  FakeSpriteFiles spriteFiles;
  std::unique_ptr<SpriteLoader> loader;
};

TEST_F(DecorationSystemTest, RigidDecorationsFollowTheAttachPointUnderMirroredRotatedAndScaledCarriers) {
  struct Case {
    const char* name;
    Pose pose;
    int anchor;
    sf::Vector2<double> position;  // of the decoration entity
    double rotation;
    sf::Vector2f scale;
  };
  // Offset (0.5, 0) and angle 10 everywhere; the carrier at (384, 400).
  const Case cases[] = {
      {"upright", {}, 0, {385.5, 401.0}, 10.0, {1.0f, 1.0f}},
      {"second point", {}, 1, {384.5, 399.0}, 10.0, {1.0f, 1.0f}},
      {"mirrored", {{384.0, 400.0}, 0.0, {-1.0f, 1.0f}}, 0, {382.5, 401.0}, 10.0, {-1.0f, 1.0f}},
      {"turned a quarter", {{384.0, 400.0}, 90.0, {1.0f, 1.0f}}, 0, {383.0, 401.5}, 100.0, {1.0f, 1.0f}},
      // Turned first, then mirrored, as the render system places children.
      {"mirrored and turned", {{384.0, 400.0}, 90.0, {-1.0f, 1.0f}}, 0, {385.0, 401.5}, 100.0, {-1.0f, 1.0f}},
      {"doubled", {{384.0, 400.0}, 0.0, {2.0f, 2.0f}}, 0, {387.0, 402.0}, 10.0, {2.0f, 2.0f}},
      {"the carrier itself", {{384.0, 400.0}, 90.0, {1.0f, 1.0f}}, -1, {384.0, 400.5}, 100.0, {1.0f, 1.0f}},
      {"point beyond the count", {}, 2, {0.0, 0.0}, 10.0, {0.0f, 0.0f}},
      {"other negative point", {}, -2, {0.0, 0.0}, 10.0, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = decoration(Record(0, carrier(c.pose), c.anchor, {0.5, 0.0}, 10.0));
    record(id).mPlacement = 0;
    decorations().update(2, kStep);
    EXPECT_EQ(record(id).mBody, InvalidID);  // rigid ones make no body
    decorations().update(2, kStep);
    ExpectNear(entity(id).position, c.position, 1e-6);
    const Renderable& r = renderable(id);
    EXPECT_NEAR(r.rotation, c.rotation, 1e-9);
    EXPECT_EQ(r.scale, c.scale);
    ExpectNear(r.renderPosition, c.position, 1e-6);
    EXPECT_EQ(r.renderScale, c.scale);
    EXPECT_NEAR(r.renderRotation, c.rotation, 1e-9);
  }
}

TEST_F(DecorationSystemTest, AMissingRemovedOrSpritelessCarrierCollapsesTheDecoration) {
  const EntityID noSprite = carrier(Pose(), false);
  const EntityID removed = carrier();
  const EntityID bare = makeEntity("stick", {384.0, 400.0}).id;
  struct Case {
    const char* name;
    EntityID parent;
    int anchor;
  };
  const Case cases[] = {
      {"no carrier", InvalidID, -1},
      {"carrier without a Renderable", bare, -1},
      {"carrier being removed", removed, -1},
      {"attach point without a sprite driver", noSprite, 0},
  };
  entities().removeEntity(removed, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = decoration(Record(0, c.parent, c.anchor, {0.5, 0.25}, 30.0));
    decorations().update(2, kStep);
    decorations().update(2, kStep);
    ExpectNear(entity(id).position, {0.0, 0.0});
    EXPECT_EQ(renderable(id).scale, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(renderable(id).rotation, 30.0);
  }
}

TEST_F(DecorationSystemTest, AnInvalidSpriteOnTheCarrierIsFatal) {
  const EntityID horse = carrier();
  decoration(Record(0, horse, 0));
  decorations().update(2, kStep);
  entity(horse).get<SpriteDriver>().animation = Code("gone");  // a mode the map lacks
  entity(horse).get<SpriteDriver>().resourceCache = SpriteDriver::ResourceCache{};
  TQ_EXPECT_FATAL(decorations().update(2, kStep), "Check failed: (sprite.valid()): Sprite invalid for horse");
}

// Before the physics system has made the body, hanging and driven
// decorations sit at the offset attach point.
TEST_F(DecorationSystemTest, WithoutABodyHangingAndDrivenDecorationsSitAtTheOffsetAttachPoint) {
  struct Case {
    const char* name;
    int kind;
    bool keep;
    Pose pose;
    sf::Vector2<double> position;
    double rotation;
    sf::Vector2f scale;
  };
  // Offset (0.5, 0.25), angle 10, attach point 0.
  const Case cases[] = {
      {"hanging", 1, false, {}, {385.5, 401.25}, 10.0, {1.0f, 1.0f}},
      // The offset's x is mirrored, not turned; the scale becomes a facing.
      {"hanging, mirrored, turned, doubled", 1, false, {{384.0, 400.0}, 90.0, {-2.0f, 1.5f}},
       {386.0 - 0.5, 401.5 + 0.25}, 100.0, {-1.0f, 1.5f}},
      {"hanging keeping the carrier's scale", 1, true, {{384.0, 400.0}, 90.0, {-2.0f, 1.5f}},
       {386.0 - 0.5, 401.5 + 0.25}, 100.0, {-2.0f, 1.5f}},
      {"driven, mirrored, turned, doubled", 2, false, {{384.0, 400.0}, 90.0, {-2.0f, 1.5f}},
       {386.0 - 0.5, 401.5 + 0.25}, 100.0, {-1.0f, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoration d = Record(c.kind, carrier(c.pose), 0, {0.5, 0.25}, 10.0);
    d.mKeepCarrierTransform = c.keep;
    const EntityID id = decoration(d);
    renderable(id).offset = {7.0, 7.0};
    decorations().update(2, kStep);
    ASSERT_NE(record(id).mBody, InvalidID);
    decorations().update(2, kStep);
    ExpectNear(entity(id).position, c.position, 1e-6);
    const Renderable& r = renderable(id);
    EXPECT_NEAR(r.rotation, c.rotation, 1e-9);
    EXPECT_EQ(r.scale, c.scale);
    // Driven decorations drop their own offset; hanging ones keep it.
    ExpectNear(r.renderPosition, c.position + (c.kind == 2 ? sf::Vector2<double>() : sf::Vector2<double>(7.0, 7.0)),
               1e-6);
  }
}

TEST_F(DecorationSystemTest, TheFirstUpdateMakesTheBodyAndPlacesNothing) {
  struct Case {
    int kind;
    bool flag;
    std::uint32_t mode;
  };
  for (const Case c : {Case{1, true, 0u}, Case{2, false, 1u}}) {
    SCOPED_TRACE(c.kind);
    Decoration d = Record(c.kind, carrier(), 0, {0.5, 0.25});
    d.mBodyFlag = c.flag;
    const EntityID id = decoration(d);
    renderable(id).renderPosition = {1.0, 2.0};
    decorations().update(0, kStep);
    decorations().update(1, kStep);
    EXPECT_FALSE(record(id).mCreated);  // phase 2 only
    decorations().update(2, kStep);
    EXPECT_TRUE(record(id).mCreated);
    const sf::Vector2<double> at(385.5, 401.25);
    ExpectNear(entity(id).position, at);
    ExpectNear(renderable(id).renderPosition, {1.0, 2.0});
    Entity& b = entity(record(id).mBody);
    ASSERT_TRUE(b.valid() && b.has<Physics>());
    const Physics& p = b.get<Physics>();
    EXPECT_EQ(p.kind, PHYSICS_KIND_PAIR);
    EXPECT_EQ(p.pairInterpolation, c.mode);
    EXPECT_EQ(p.pair.stiff, c.flag);
    ExpectNear(p.pair.pivot, at);
    // The physics system builds it at the attach point in its next step.
    step();
    ASSERT_NE(body(id).body, nullptr);
    ASSERT_NE(body(id).pair.body, nullptr);
    EXPECT_NEAR(body(id).body->GetPosition().x, 385.5, 1e-3);
    EXPECT_NEAR(body(id).body->GetPosition().y, 401.25, 1e-3);
  }
}

TEST_F(DecorationSystemTest, DisablingRemovesTheBodyAndEnablingMakesANewOne) {
  const EntityID id = decoration(Record(1, carrier(), 0));
  step();
  step();
  const EntityID first = record(id).mBody;
  ASSERT_NE(first, InvalidID);
  ASSERT_NE(body(id).body, nullptr);

  entity(id).disable<Decoration>();
  EXPECT_EQ(record(id).mBody, InvalidID);
  EXPECT_FALSE(record(id).mCreated);
  EXPECT_TRUE(entities().isMarkedForRemoval(first));
  step();
  EXPECT_FALSE(entities().has(first));

  entity(id).enable<Decoration>();
  step();
  const EntityID second = record(id).mBody;
  ASSERT_NE(second, InvalidID);
  EXPECT_NE(second, first);
  step();
  EXPECT_NE(body(id).body, nullptr);

  // A rigid decoration has no body to remove, but starts over all the same.
  const EntityID rigid = decoration(Record(0, carrier(), 0));
  step();
  entity(rigid).disable<Decoration>();
  EXPECT_FALSE(record(rigid).mCreated);
}

TEST_F(DecorationSystemTest, HangingBodiesShowTheBodyMirroredWithTheCarrier) {
  for (const float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    const EntityID id = decoration(Record(1, carrier({{384.0, 400.0}, 0.0, {facing, 1.0f}}), 0, {0.5, 0.0}));
    for (int i = 0; i < 10; ++i) step();
    const Physics& p = body(id);
    const sf::Vector2<double> target(384.0 + facing * 1.5, 401.0);
    ExpectNear(p.pair.pivot, target);
    EXPECT_LE(Distance(entity(id).position, target), 0.125 + 1e-9);
    const Renderable& r = renderable(id);
    EXPECT_EQ(r.scale, sf::Vector2f(facing, 1.0f));
    EXPECT_NEAR(r.rotation, facing * p.pair.angle * 180.0 / std::numbers::pi, 1e-9);
  }
  // Given a swing, the shown angle is the body's, negated when mirrored.
  const EntityID id = decoration(Record(1, carrier({{384.0, 400.0}, 0.0, {-1.0f, 1.0f}}), 0));
  step();
  step();
  body(id).pair.angle = 0.05;
  decorations().update(2, 0.0);
  EXPECT_NEAR(renderable(id).rotation, -0.05 * 180.0 / std::numbers::pi, 1e-9);
}

TEST_F(DecorationSystemTest, DrivenBodiesTakeTheCarriersAngleAsTheirTarget) {
  const EntityID horse = carrier({{384.0, 400.0}, 30.0, {-1.0f, 1.0f}});
  const EntityID id = decoration(Record(2, horse, -1, {0.5, 0.0}, 15.0));
  renderable(id).offset = {3.0, 3.0};
  for (int i = 0; i < 10; ++i) step();
  const Physics& p = body(id);
  ExpectNear(p.pair.pivot, {383.5, 400.0});
  EXPECT_NEAR(p.pair.pivotAngle, 45.0 * std::numbers::pi / 180.0, 1e-12);
  EXPECT_LE(Distance(entity(id).position, {383.5, 400.0}), 0.125 + 1e-9);
  const Renderable& r = renderable(id);
  EXPECT_NEAR(r.rotation, p.pair.angle * 180.0 / std::numbers::pi, 1e-9);
  EXPECT_EQ(r.scale, sf::Vector2f(-1.0f, 1.0f));
  EXPECT_EQ(r.offset, sf::Vector2<double>(0.0, 0.0));
}

TEST_F(DecorationSystemTest, KeepingTheCarrierTransformStillDrivesTheBody) {
  Decoration d = Record(1, carrier({{384.0, 400.0}, 20.0, {-2.0f, 1.0f}}), -1, {0.5, 0.0}, 5.0);
  d.mKeepCarrierTransform = true;
  const EntityID id = decoration(d);
  step();
  step();
  ASSERT_NE(body(id).body, nullptr);
  body(id).pair.position = {0.0, 0.0};  // far from the target: the leash would show
  decorations().update(2, 0.0);
  ExpectNear(body(id).pair.pivot, {383.5, 400.0});
  ExpectNear(entity(id).position, {383.5, 400.0});
  EXPECT_NEAR(renderable(id).rotation, 25.0, 1e-9);
  EXPECT_EQ(renderable(id).scale, sf::Vector2f(-2.0f, 1.0f));
}

TEST_F(DecorationSystemTest, TheLeashPinsPlacementZeroAndLetsTheOthersTrailAPixel) {
  struct Case {
    int placement;
    sf::Vector2<double> body;
    sf::Vector2<double> shown;
  };
  // Target (10, 20).
  const Case cases[] = {
      {0, {13.0, 24.0}, {10.0, 20.0}},
      {0, {10.05, 20.0}, {10.0, 20.0}},
      {1, {13.0, 24.0}, {10.075, 20.1}},  // 0.125 along the way back
      {2, {10.0, 19.0}, {10.0, 19.875}},
      {1, {10.1, 20.0}, {10.1, 20.0}},  // within the leash: where it is
      {1, {10.0, 20.0}, {10.0, 20.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    Decoration d;
    d.mPlacement = c.placement;
    Physics p;
    p.pair.position = c.body;
    p.pair.pivot = {10.0, 20.0};
    ExpectNear(DecorationSystem::leash(d, p), c.shown, 1e-12);
  }

  // In the system: a carrier that jumps ahead of its body's last step.
  for (const int placement : {0, 1}) {
    SCOPED_TRACE(placement);
    const EntityID horse = carrier();
    Decoration d = Record(1, horse, -1);
    d.mPlacement = placement;
    const EntityID id = decoration(d);
    for (int i = 0; i < 5; ++i) step();
    renderable(horse).renderPosition = {390.0, 400.0};
    decorations().update(2, 0.0);
    const double lag = Distance(entity(id).position, {390.0, 400.0});
    EXPECT_NEAR(lag, placement == 0 ? 0.0 : 0.125, 1e-9);
  }
}

TEST_F(DecorationSystemTest, PlacementTwoMovesTheSpriteHalfwayEachFrame) {
  const EntityID horse = carrier();
  Decoration d = Record(0, horse, -1);
  d.mPlacement = 2;
  const EntityID id = decoration(d);
  renderable(id).renderPosition = {380.0, 396.0};
  decorations().update(2, kStep);
  decorations().update(2, kStep);
  ExpectNear(renderable(id).renderPosition, {382.0, 398.0});
  decorations().update(2, kStep);
  ExpectNear(renderable(id).renderPosition, {383.0, 399.0});
  ExpectNear(entity(id).position, {384.0, 400.0});
}

TEST_F(DecorationSystemTest, SpinningWrapsIntoAFullTurnAndStandsWhilePaused) {
  struct Case {
    const char* name;
    double start;
    float speed;
    double dt;
    bool paused;
    double angle;
  };
  const Case cases[] = {
      {"a quarter turn a second", 0.0, 90.0f, 1.0, false, 90.0},
      {"past a full turn", 300.0, 90.0f, 1.0, false, 30.0},
      {"exactly a full turn", 270.0, 90.0f, 1.0, false, 0.0},
      {"backwards below zero", 30.0, -90.0f, 1.0, false, 300.0},
      {"several turns at once", 0.0, 90.0f, 9.0, false, 90.0},
      {"a hair below zero never shows 360", 0.0, -1e-18f, 1e-3, false, 0.0},
      {"paused", 45.0, 90.0f, 1.0, true, 45.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoration d = Record(0, carrier(), -1, {0.0, 0.0}, c.start);
    d.mSpin = 1;
    d.mSpinSpeed = c.speed;
    const EntityID id = decoration(d);
    decorations().update(2, c.dt);  // makes the body: no turn yet
    EXPECT_EQ(record(id).mAngle, c.start);
    decorations().setPaused(c.paused);
    decorations().update(2, c.dt);
    decorations().setPaused(false);
    EXPECT_NEAR(record(id).mAngle, c.angle, 1e-9);
    EXPECT_GE(record(id).mAngle, 0.0);
    EXPECT_LT(record(id).mAngle, 360.0);
    EXPECT_NEAR(renderable(id).rotation, c.angle, 1e-9);
  }
}

TEST_F(DecorationSystemTest, EnablingChecksForTheDecorationAndItsRenderable) {
  Entity& plain = makeEntity("no renderable");
  TQ_EXPECT_FATAL(plain.add(Decoration()), "Check failed: (e.has<Renderable>()): ");
  Entity& bare = makeEntity("no decoration");
  bare.add(Renderable());
  TQ_EXPECT_FATAL(decorations().onComponentEnabled(bare, InvalidComponentID), "Check failed: (e.has<Decoration>()): ");
}

}  // namespace
}  // namespace tq::test
