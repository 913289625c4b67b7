#pragma once
// A headless core with its systems loaded, a block table of the test's own
// and an empty 3 x 3 world (the centre chunk allocated and cleared), the
// physics system's Box2D world reset over it. The test declares its blocks
// in `blocks`, calls installWorld, places cells, and steps frames as the
// region scene does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "support/posted_events.h"
#include "system/support/core_fixture.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventtype.h"
#include "world/support/installed_world.h"

namespace tq {
class Entity;
class EntitySystem;
class World;
}  // namespace tq

namespace tq::test {

// Keeps a component system out of the entity system's list while it lives:
// it hears of no component and runs in no frame. For tests of other systems
// whose entities carry that system's component bare (a Humanoid without the
// body the humanoid controller builds). The system goes back to its place at
// the end, unless the core has been shut down by then. Make it after the
// core's systems are loaded (a fixture keeps it in a std::optional).
class WithoutSystem {
 public:
  explicit WithoutSystem(ComponentSystem* system) : mSystem(system), mOwner(gCore->entitySystem) {
    std::vector<ComponentSystem*>& list = mOwner->mSystems;
    const auto at = std::find(list.begin(), list.end(), system);
    if (at == list.end()) return;
    mIndex = static_cast<std::size_t>(at - list.begin());
    list.erase(at);
    mTaken = true;
  }
  ~WithoutSystem() {
    if (!mTaken || gCore == nullptr || gCore->entitySystem != mOwner) return;
    std::vector<ComponentSystem*>& list = mOwner->mSystems;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(mIndex, list.size())), mSystem);
  }
  WithoutSystem(const WithoutSystem&) = delete;
  WithoutSystem& operator=(const WithoutSystem&) = delete;

 private:
  ComponentSystem* mSystem;
  EntitySystem* mOwner;
  std::size_t mIndex = 0;
  bool mTaken = false;
};

class PhysicsWorldTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resolves the declared blocks, installs them with a fresh world and
  // resets the physics world over it.
  void installWorld();
  // For fixtures over the built default package instead of a block table of
  // their own: starts the core over the package and loads its systems and
  // resources. False (with the core started bare) when there is no package
  // at that path; the caller then skips.
  bool startOverPackage(const std::string& package);
  // A world cell (global coordinates, inside the centre chunk 256..511).
  void setCell(int x, int y, std::uint16_t foreground, std::uint16_t wall = 0);

  EntitySystem& entities();
  PhysicsSystem& physics();
  Entity& makeEntity(const std::string& name = "entity", sf::Vector2<double> position = {384.0, 384.0});
  // Every registered system's update for phases 0, 1 and 2, then the entity
  // system's own update (removals).
  void frame(double dt);

  InstalledWorld installed;
  MiniBlocks& blocks = installed.blocks;
  std::unique_ptr<World>& world = installed.world;
};

}  // namespace tq::test
