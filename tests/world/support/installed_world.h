#pragma once
// A block table of the test's own and an empty 3 x 3 world (the centre chunk
// allocated and cleared), both installed in the running core until this
// object goes. The test declares its blocks in `blocks`, then calls install.

#include <memory>
#include <utility>

#include "tq/system/core/core.h"
#include "tq/world/world.h"
#include "world/support/block_fixture.h"

namespace tq::test {

class InstalledWorld {
 public:
  InstalledWorld() = default;
  InstalledWorld(const InstalledWorld&) = delete;
  InstalledWorld& operator=(const InstalledWorld&) = delete;
  ~InstalledWorld() { uninstall(); }

  // Resolves the declared blocks and installs them with a fresh world.
  void install() {
    blocks.resolve();
    mSavedBlockManager = std::exchange(gCore->blockManager, &blocks.manager);
    mOwnsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
    if (mOwnsChunks) AllocateWorldChunks();
    world = std::make_unique<World>(WorldWidth, WorldHeight);
    world->clearChunk(1, 1);
    mSavedWorld = std::exchange(gCore->world, world.get());
    mInstalled = true;
  }
  // Puts the core's own world and blocks back (while the core still runs).
  void uninstall() {
    if (mInstalled && gCore != nullptr) {
      gCore->world = mSavedWorld;
      gCore->blockManager = mSavedBlockManager;
    }
    mInstalled = false;
    world.reset();
    if (mOwnsChunks) FreeWorldChunks();
    mOwnsChunks = false;
  }
  bool installed() const { return mInstalled; }

  MiniBlocks blocks;
  std::unique_ptr<World> world;

 private:
  BlockManager* mSavedBlockManager = nullptr;
  World* mSavedWorld = nullptr;
  bool mOwnsChunks = false;
  bool mInstalled = false;
};

}  // namespace tq::test
