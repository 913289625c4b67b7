#include "physics/support/physics_world.h"

#include <filesystem>

#include <json/json.h>

#include "tq/common/data/resourceid.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace tq::test {

void PhysicsWorldTest::SetUp() {
  start();
  gCore->loadSystems();
}

void PhysicsWorldTest::TearDown() {
  // The physics world goes first: its bodies were made over this world.
  if (installed.installed() && gCore != nullptr && gCore->physicsSystem != nullptr) {
    gCore->physicsSystem->clearFrameState();
  }
  installed.uninstall();
  CoreSystem::shutdown();
}

bool PhysicsWorldTest::startOverPackage(const std::string& package) {
  if (!std::filesystem::exists(package)) {
    start();
    return false;
  }
  Json::Value overrides(Json::objectValue);
  overrides["data_path"] = package;
  start(Json::writeString(Json::StreamWriterBuilder(), overrides));
  gCore->findResourcePackage();
  gCore->loadSystems();
  gCore->loadResources();
  EXPECT_TRUE(gCore->resourcesLoaded.load());
  return true;
}

void PhysicsWorldTest::installWorld() {
  installed.install();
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
