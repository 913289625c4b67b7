#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <box2d/b2_fixture.h>

#include "tq/physics/box2dcompat.h"

namespace tq {
namespace {

TEST(Box2DCompat, PolygonsBox2DWouldRefuseAreCaught) {
  struct Case {
    const char* name;
    std::vector<b2Vec2> points;
    bool usable;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
      {"two points", {{0, 0}, {1, 0}}, false},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
      {"welded corners", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, false},
      {"zero-width quad (a sprite scaled to nothing)", {{0, 0}, {0, 0}, {0, 1}, {0, 1}}, false},
      {"not finite", {{0, 0}, {1, 0}, {nan, 1}}, false},
      {"too many points", std::vector<b2Vec2>(b2_maxPolygonVertices + 1, b2Vec2(0, 0)), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUsablePolygon(c.points.data(), static_cast<int>(c.points.size())), c.usable) << c.name;
  }
}

TEST(Box2DCompat, UserDataCarriesEntityAndKind) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  SetBodyEntity(def, EntityID(42u));
  b2Body* body = world.CreateBody(&def);
  EXPECT_EQ(BodyEntity(body), EntityID(42u));
  EXPECT_EQ(BodyEntity(nullptr), InvalidID);

  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fixtureDef;
  fixtureDef.shape = &box;
  SetFixtureKind(fixtureDef, FixtureKind::BlockPlatform);
  b2Fixture* fixture = body->CreateFixture(&fixtureDef);
  EXPECT_EQ(FixtureKindOf(fixture), FixtureKind::BlockPlatform);
  EXPECT_TRUE(IsBlockKind(FixtureKindValue(fixture)));
  EXPECT_FALSE(IsSensorKind(FixtureKindValue(fixture)));
  EXPECT_EQ(FixtureKindValue(nullptr), 0);
  b2Filter kept;
  EXPECT_FALSE(KeptFixtureFilter(fixture, kept));  // none was kept

  // A kept filter, the kind set before or after it: both read back.
  fixtureDef.filter.categoryBits = 0xA001;
  fixtureDef.filter.maskBits = 0xFFFF;
  KeepFixtureFilter(fixtureDef);
  SetFixtureKind(fixtureDef, FixtureKind::UncollidableButMineable);
  b2Fixture* keeping = body->CreateFixture(&fixtureDef);
  EXPECT_EQ(FixtureKindOf(keeping), FixtureKind::UncollidableButMineable);
  ASSERT_TRUE(KeptFixtureFilter(keeping, kept));
  EXPECT_EQ(kept.categoryBits, 0xA001);
  EXPECT_EQ(kept.maskBits, 0xFFFF);
  EXPECT_EQ(kept.groupIndex, 0);
}

TEST(Box2DCompat, ZeroLengthRaysAreNotCast) {
  EXPECT_FALSE(IsCastableRay(b2Vec2(1, 2), b2Vec2(1, 2)));
  EXPECT_TRUE(IsCastableRay(b2Vec2(1, 2), b2Vec2(1, 2.5f)));
}

}  // namespace
}  // namespace tq
