#include "renderer/support/small_world.h"

#include <utility>

#include "tq/system/core.h"
#include "tq/world/world.h"

namespace tq::test {

SmallWorldTest::SmallWorldTest() { start(); }

SmallWorldTest::~SmallWorldTest() {
  if (mInstalled && gCore != nullptr) {
    gCore->world = mSavedWorld;
    gCore->blockManager = mSavedBlockManager;
  }
  world.reset();
  if (mOwnsChunks) FreeWorldChunks();
}

void SmallWorldTest::installWorld() {
  blocks.resolve();
  mSavedBlockManager = std::exchange(gCore->blockManager, &blocks.manager);
  mOwnsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
  if (mOwnsChunks) AllocateWorldChunks();
  world = std::make_unique<World>(WorldWidth, WorldHeight);
  world->clearChunk(1, 1);
  mSavedWorld = std::exchange(gCore->world, world.get());
  mInstalled = true;
}

void SmallWorldTest::setCell(int x, int y, std::uint16_t foreground, std::uint16_t wall) {
  WorldChunk* chunk = world->getChunk(1, 1);
  chunk->foreground[y * 256 + x] = Block(foreground);
  chunk->background[y * 256 + x] = Block(wall);
}

}  // namespace tq::test
