#include "physics/support/physics_world.h"

#include <utility>

#include "tq/common/resourceid.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/componentsystem.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace tq::test {

void PhysicsWorldTest::SetUp() {
  start();
  gCore->loadSystems();
}

void PhysicsWorldTest::TearDown() {
  if (mInstalled && gCore != nullptr) {
    // The physics world goes first: its bodies were made over this world.
    if (gCore->physicsSystem != nullptr) gCore->physicsSystem->clearFrameState();
    gCore->world = mSavedWorld;
    gCore->blockManager = mSavedBlockManager;
  }
  CoreSystem::shutdown();
  world.reset();
  if (mOwnsChunks) FreeWorldChunks();
}

void PhysicsWorldTest::installWorld() {
  blocks.resolve();
  mSavedBlockManager = std::exchange(gCore->blockManager, &blocks.manager);
  mOwnsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
  if (mOwnsChunks) AllocateWorldChunks();
  world = std::make_unique<World>(WorldWidth, WorldHeight);
  world->clearChunk(1, 1);
  mSavedWorld = std::exchange(gCore->world, world.get());
  mInstalled = true;
  physics().resetWorld();
}

void PhysicsWorldTest::setCell(int x, int y, std::uint16_t foreground, std::uint16_t wall) {
  world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(foreground));
  world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(wall));
}

EntitySystem& PhysicsWorldTest::entities() { return *gCore->entitySystem; }
PhysicsSystem& PhysicsWorldTest::physics() { return *gCore->physicsSystem; }

Entity& PhysicsWorldTest::makeEntity(const std::string& name, sf::Vector2<double> position) {
  Entity& e = entities().createEntity();
  e.name = name;
  e.position = position;
  return e;
}

void PhysicsWorldTest::frame(double dt) {
  for (int phase = 0; phase < 3; ++phase) {
    for (ComponentSystem* system : entities().mSystems) system->update(phase, dt);
  }
  entities().update();
}

}  // namespace tq::test
