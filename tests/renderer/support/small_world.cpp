#include "renderer/support/small_world.h"

#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq::test {

SmallWorldTest::SmallWorldTest() { start(); }

SmallWorldTest::~SmallWorldTest() { installed.uninstall(); }

void SmallWorldTest::installWorld() { installed.install(); }

void SmallWorldTest::setCell(int x, int y, std::uint16_t foreground, std::uint16_t wall) {
  WorldChunk* chunk = world->getChunk(1, 1);
  chunk->foreground[y * 256 + x] = Block(foreground);
  chunk->background[y * 256 + x] = Block(wall);
}

}  // namespace tq::test
