// Creature bodies from a composite sprite of the test's own: one part entity
// per part with its layer, limb flag and parent, drivers without a sprite
// left off, and the part lookup by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/gameplay/compositebody.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

struct PartSpec {
  const char* name;
  bool hasPart;
  int z;
  int pivot;
  std::vector<short> children;
};

class CompositeBodyTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    sprites.use({Map("sprite/body/part", {Mode("idle", {Frame(0, 0, 8, 8, 4, 8)})})});
  }
  void TearDown() override {
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  ResourceID addComposite(const std::vector<PartSpec>& specs, int root = 0) {
    sprite.rootIndex = root;
    for (const PartSpec& spec : specs) {
      CompositeSprite::ChildSprite part;
      part.name = vek::fixed_string<32>(spec.name);
      part.hasPart = spec.hasPart;
      if (spec.hasPart) part.spriteMapId = GetResourceID("sprite/body/part");
      part.z = spec.z;
      part.parentPivot = static_cast<std::uint8_t>(spec.pivot);
      for (short c : spec.children) part.children.push_back(c);
      sprite.parts.push_back(part);
    }
    const ResourceID id = GetResourceID("comp/test_body");
    EXPECT_TRUE(RegisterTestResource(id, "comp/test_body", sprite));
    return id;
  }

  InstalledSprites sprites;
  CompositeSprite sprite;
};

TEST_F(CompositeBodyTest, EveryPartGetsAnEntityAttachedToItsParent) {
  // body holds head and the arms; legs hang from the creature itself.
  const ResourceID id = addComposite({{"body", true, 0, 1, {1, 2, 3}},
                                      {"head", true, 2, 0, {}},
                                      {"larm", true, -1, 2, {}},
                                      {"rarm", false, 1, 3, {}},
                                      {"legs", true, -2, 255, {}}},
                                     4);
  const EntityID owner = makeEntity("creature").id;
  CompositeDriver driver;
  BuildCompositeCreature(driver, 100, id, owner, true, 0.5f);

  EXPECT_EQ(driver.rootIndex, 4);
  ASSERT_EQ(driver.parts.size(), 5u);
  struct Expected {
    int layer;
    bool limb;
    int parentPart;  // -1: the creature
    int attachPoint;
    bool spriteOn;
  };
  const Expected expected[5] = {
      {100, false, -1, 1, true}, {102, false, 0, 0, true}, {99, true, 0, 2, true},
      {101, true, 0, 3, false},  {98, true, -1, -1, true},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const CompositeDriver::SubDriver& sub = driver.parts[static_cast<std::size_t>(i)];
    EXPECT_EQ(sub.index, i);
    Entity& part = GetEntity(sub.entity);
    ASSERT_TRUE(part.has<Renderable>());
    ASSERT_TRUE(part.has<SpriteDriver>());
    const Renderable& r = part.get<Renderable>();
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.depth, expected[i].layer);
    EXPECT_TRUE(r.attachToParent) << "placed on its parent, not at its own entity position";
    EXPECT_EQ(r.inheritRotation, expected[i].limb);
    EXPECT_TRUE(r.hasParent);
    const EntityID parent = expected[i].parentPart < 0 ? owner : driver.parts[0].entity;
    EXPECT_EQ(r.parent, parent);
    EXPECT_EQ(r.attachPoint, expected[i].attachPoint);
    EXPECT_TRUE(r.killWithParent);
    EXPECT_FALSE(r.inheritScale);
    EXPECT_TRUE(r.glowA);
    EXPECT_FLOAT_EQ(r.glowValue, 0.5f);
    EXPECT_EQ(sub.spriteReplaced, expected[i].spriteOn);
    EXPECT_EQ(part.get<SpriteDriver>().enabled, expected[i].spriteOn);
  }
  EXPECT_EQ(driver.partNames.find(vek::fixed_string<32>("head")), 1);
  EXPECT_EQ(driver.partNames.find(vek::fixed_string<32>("legs")), 4);
  EXPECT_EQ(driver.partNames.find(vek::fixed_string<32>("tail")), -1);
}

TEST_F(CompositeBodyTest, AnUnknownCompositeSpriteIsAGameErrorAndMakesNothing) {
  const EntityID owner = makeEntity("creature").id;
  CompositeDriver driver;
  LogCapture log;
  EXPECT_THROW(BuildCompositeCreature(driver, 100, GetResourceID("comp/missing"), owner, false, 0.0f), GameError);
  EXPECT_TRUE(log.contains("Check failed: (cs != nullptr): Couldn't find composite sprite driver"));
  EXPECT_TRUE(driver.parts.empty());
}

}  // namespace
}  // namespace tq::test
