#pragma once
// A headless core over a block table of the test's own and an empty 3 x 3
// world (the centre chunk allocated and cleared), both installed in gCore for
// the test and taken out again afterwards. The test declares its blocks, then
// calls installWorld.

#include <cstdint>
#include <memory>

#include "system/support/core_fixture.h"
#include "world/support/installed_world.h"

namespace tq {
class BlockManager;
class World;
}  // namespace tq

namespace tq::test {

class SmallWorldTest : public CoreTest {
 protected:
  SmallWorldTest();
  ~SmallWorldTest() override;

  // Resolves the declared blocks and installs them with a fresh world.
  void installWorld();
  // The centre chunk's cell (chunk-local), foreground and wall.
  void setCell(int x, int y, std::uint16_t foreground, std::uint16_t wall = 0);

  InstalledWorld installed;
  MiniBlocks& blocks = installed.blocks;
  std::unique_ptr<World>& world = installed.world;
};

}  // namespace tq::test
