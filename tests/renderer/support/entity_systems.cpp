#include "renderer/support/entity_systems.h"

#include "tq/common/data/resourceid.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {

void EntitySystemsTest::SetUp() {
  start();
  gCore->loadSystems();
}

void EntitySystemsTest::TearDown() {
  if (loader != nullptr && GetActiveSpriteLoader() == loader.get()) SetActiveSpriteLoader(nullptr);
  if (gCore != nullptr && gCore->spriteLoader == loader.get()) gCore->spriteLoader = nullptr;
  CoreSystem::shutdown();
  loader.reset();
}

EntitySystem& EntitySystemsTest::entities() { return *gCore->entitySystem; }
RenderSystem& EntitySystemsTest::renderSystem() { return *gCore->renderSystem; }
SpriteSystem& EntitySystemsTest::spriteSystem() { return *gCore->spriteSystem; }

Entity& EntitySystemsTest::makeEntity(const std::string& name, sf::Vector2<double> position) {
  Entity& e = entities().createEntity();
  e.name = name;
  e.position = position;
  return e;
}

void EntitySystemsTest::frame(double dt) {
  // Without a region's world the physics system has nothing to step (and
  // refuses to); these tests draw entities placed by hand.
  const bool physics = gCore->world != nullptr;
  for (int phase = 0; phase < 3; ++phase) {
    for (ComponentSystem* system : entities().mSystems) {
      if (system == gCore->physicsSystem && !physics) continue;
      system->update(phase, dt);
    }
  }
  entities().update();
}

const SpriteLoader& EntitySystemsTest::useSprites(const SpriteDbFile& file) {
  spriteFiles.setDatabase(SpriteDbBytes(file));
  if (gCore->spriteLoader != nullptr && gCore->spriteLoader != loader.get()) {
    // The core's own loader goes; ours takes its place until the test ends.
    if (GetActiveSpriteLoader() == gCore->spriteLoader) SetActiveSpriteLoader(nullptr);
    delete gCore->spriteLoader;
    gCore->spriteLoader = nullptr;
  }
  loader = std::make_unique<SpriteLoader>();
  loader->setFileSource(&spriteFiles);
  EXPECT_TRUE(loader->load());
  SetActiveSpriteLoader(loader.get());
  gCore->spriteLoader = loader.get();
  return *loader;
}

const SpriteMap& EntitySystemsTest::spriteMap(const std::string& name) {
  const SpriteMap* map = loader == nullptr ? nullptr : loader->findSpriteMap(GetResourceID(name));
  EXPECT_NE(map, nullptr) << name;
  static const SpriteMap kNone;
  return map != nullptr ? *map : kNone;
}

}  // namespace tq::test
