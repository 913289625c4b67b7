#include "scene/support/package_world.h"

#include <utility>
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq::test {

void PackageWorld::install() {
  blockSprites = std::exchange(gCore->blockSprites, nullptr);
  ownsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
  if (ownsChunks) AllocateWorldChunks();
  world = std::make_unique<World>(WorldWidth, WorldHeight);
  savedWorld = std::exchange(gCore->world, world.get());
  installed = true;
  gCore->physicsSystem->resetWorld();
}

void PackageWorld::restore() {
  if (gCore == nullptr || !installed) return;
  if (gCore->physicsSystem != nullptr) gCore->physicsSystem->clearFrameState();
  gCore->world = savedWorld;
  gCore->blockSprites = blockSprites;
  installed = false;
}

void PackageWorld::freeChunks() {
  if (ownsChunks) FreeWorldChunks();
  ownsChunks = false;
}

}  // namespace tq::test
