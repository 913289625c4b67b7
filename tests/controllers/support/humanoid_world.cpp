#include "controllers/support/humanoid_world.h"

#include "support/test_resources.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/gameplay/compositebody.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"

namespace tq::test {

namespace {

// The parts in the template's order; the legs are the root.
const char* const kParts[] = {"legs", "tors", "head", "larm", "rarm", "rhan", "itmr",
                              "itml", "hat",  "cape", "capm", "swoo", "lshl", "rshl"};

}  // namespace

std::vector<SpriteDbFile::Mode> HumanoidPartModes() {
  std::vector<SpriteDbFile::Frame> frames;
  for (int i = 0; i < 8; ++i) frames.push_back(Frame(static_cast<std::int16_t>(8 * i), 0, 8, 8, 4, 8));
  std::vector<SpriteDbFile::Mode> modes;
  for (const char* name : {"side", "run_", "runa", "jump", "jmpi", "fall", "ladd", "lads", "bloc", "wack", "jab_",
                           "fire", "e___", "held", "undr", "helm", "hat_", "glas", "spac", "atch", "frnt", "back",
                           "left", "righ"}) {
    SpriteDbFile::Mode mode = Mode(name, frames, 10, 1);
    for (SpriteDbFile::Frame& frame : mode.frames) {
      frame.header.pivots[0] = 6;  // attach point 0 at (6, 2)
      frame.header.pivots[1] = 2;
    }
    modes.push_back(mode);
  }
  return modes;
}

void HumanoidWorldTest::SetUp() {
  PhysicsWorldTest::SetUp();
  blocks.simple("stone");
  blocks.fg("stone");
  installWorld();
  world->bounds = sf::IntRect(256, 511, 256, 256);
  stone = blocks.id("stone");
  for (int x = 256; x < 512; ++x) setCell(x, 299, stone);

  std::vector<SpriteDbFile::Map> maps = extraMaps;
  for (const char* part : kParts) maps.push_back(Map(std::string("sprite/test/") + part, HumanoidPartModes()));
  sprites.use(std::move(maps));

  body.rootIndex = 0;
  for (const char* part : kParts) {
    CompositeSprite::ChildSprite child;
    child.name = vek::fixed_string<32>(part);
    child.hasPart = true;
    child.spriteMapId = GetResourceID(std::string("sprite/test/") + part);
    child.parentPivot = 0;
    body.parts.push_back(child);
  }
  for (short i = 1; i < static_cast<short>(body.parts.size()); ++i) body.parts[0].children.push_back(i);
  ASSERT_TRUE(RegisterTestResource(GetResourceID("comp/test_humanoid"), "comp/test_humanoid", body));
}

void HumanoidWorldTest::TearDown() {
  sprites.uninstall();
  PhysicsWorldTest::TearDown();
}

HumanoidController& HumanoidWorldTest::controller() { return *gCore->humanoidController; }

Entity& HumanoidWorldTest::makeHumanoid(sf::Vector2<double> feet, bool player) {
  Entity& e = makeEntity(player ? "player" : "humanoid", feet);
  const EntityID id = e.id;
  Renderable renderable;
  renderable.depth = 100;
  renderable.bodySize = {1.5f, 4.0f};
  GetEntity(id).add(renderable);
  {
    CompositeDriver driver;
    BuildCompositeCreature(driver, 100, GetResourceID("comp/test_humanoid"), id, false, 0.0f);
    GetEntity(id).add(driver);
  }
  GetEntity(id).add(WorldObject());
  GetEntity(id).add(Inventory(16, false));
  GetEntity(id).add(Mob(32));
  GetEntity(id).add(Effectable());
  Physics physics;
  physics.kind = PHYSICS_KIND_HUMANOID;
  physics.size = {0.7f, 2.4f};
  physics.walkSpeed = 9.0f;
  GetEntity(id).add(physics);
  if (player) GetEntity(id).add(PlayerControl());
  GetEntity(id).add(Humanoid());
  return GetEntity(id);
}

Humanoid& HumanoidWorldTest::humanoidOf(Entity& e) { return e.get<Humanoid>(); }

void HumanoidWorldTest::buildBodies() {
  frame(kFrame);
  frame(kFrame);
}

}  // namespace tq::test
