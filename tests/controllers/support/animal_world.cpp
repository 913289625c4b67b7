#include "controllers/support/animal_world.h"

#include <vector>

#include "renderer/sprite_fixtures.h"
#include "tq/common/random/crandom.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq::test {

namespace {

constexpr const char* kSprite = "sprite/animal/test";

// Every animation an animal routine plays, four frames each, with one
// attach point (the mouth) and a first rectangle (the muzzle).
SpriteDbFile::Map AnimalMap() {
  std::vector<SpriteDbFile::Mode> modes;
  for (const char* name :
       {"side", "walk", "chrg", "jump", "fall", "hide", "show", "slep", "wake", "fly_", "swim", "emot", "bump"}) {
    std::vector<SpriteDbFile::Frame> frames;
    for (int i = 0; i < 4; ++i) {
      SpriteDbFile::Frame frame = Frame(static_cast<std::int16_t>(8 * i), 0, 8, 8, 4, 8);
      frame.header.pivots[0] = 6;  // attach point 0 at (6, 2)
      frame.header.pivots[1] = 2;
      frames.push_back(frame);
    }
    modes.push_back(Mode(name, frames, 10, 1));
  }
  return Map(kSprite, modes);
}

}  // namespace

void AnimalWorldTest::SetUp() {
  PhysicsWorldTest::SetUp();
  blocks.simple("stone");
  blocks.fg("stone");
  installWorld();
  world->bounds = sf::IntRect(256, 511, 256, 256);
  stone = blocks.id("stone");
  for (int x = 256; x < 512; ++x) setCell(x, 299, stone);
  sprites.use({AnimalMap()});
  SetCraftIconTextureSource([](ResourceID) -> const sf::Texture* { return nullptr; });
  SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
    auto it = infos.find(id);
    return it == infos.end() ? nullptr : &it->second;
  });
  gCore->camera->setCentre(384.0, 300.0);
  gCore->graphicsSettings.graphicsLevel = 0;
  ResetAnimalTimersForTests();
  CSrand(7);
}

void AnimalWorldTest::TearDown() {
  ResetAnimalTimersForTests();
  SetMobInfoLookupForTests(nullptr);
  SetCraftIconTextureSource(nullptr);
  sprites.uninstall();
  PhysicsWorldTest::TearDown();
}

AnimalController& AnimalWorldTest::controller() { return *gCore->animalController; }

MobInfo& AnimalWorldTest::defineMob(const std::string& name, Mobility mobility, MobSize size) {
  MobInfo& mi = infos[GetResourceID(name)];
  mi.id = GetResourceID(name);
  mi.resourceName = name;
  mi.name = mi.description = name.substr(4);
  mi.sprite = GetResourceID(kSprite);
  mi.size = size;
  mi.mobility = mobility;
  mi.health = 10.0;
  mi.walkSpeed = 0.8;
  mi.jumpForce = 1.2;
  return mi;
}

Entity& AnimalWorldTest::makeAnimal(const std::string& name, sf::Vector2<double> position) {
  MobSpawnRequest request;
  request.mob = GetResourceID(name);
  request.seed = 77;
  request.x = position.x;
  request.y = position.y;
  const EntityID id = spawner.createMob(request);
  EXPECT_NE(id, InvalidID) << "the spawner made no " << name;
  return GetEntity(id);
}

Animal& AnimalWorldTest::animalOf(Entity& e) { return e.get<Animal>(); }

Entity& AnimalWorldTest::makePlayer(sf::Vector2<double> position) {
  Entity& e = makeEntity("player", position);
  player = e.id;
  GetEntity(player).add(Effectable());
  GetEntity(player).add(Health(100.0f, 0u, true));
  GetEntity(player).add(PlayerControl());
  return GetEntity(player);
}

void AnimalWorldTest::step(double dt) {
  AnimalController& c = controller();
  const Entity& p = GetEntity(player);
  c.mHasPlayer = player != InvalidID && p.valid();
  c.mPlayerId = c.mHasPlayer ? player : InvalidID;
  if (c.mHasPlayer) c.mPlayerPosition = p.position;
  frame(dt);
}

void AnimalWorldTest::settle(Entity& animal) {
  const EntityID id = animal.id;
  for (int i = 0; i < 60 && !GetEntity(id).get<Animal>().mSetUp; ++i) step();
}

}  // namespace tq::test
