// The core owns the world's chunk storage: made with the systems, freed at
// shutdown.

#include <gtest/gtest.h>

#include <cstdint>

#include "system/support/core_fixture.h"
#include "tq/system/core/core.h"
#include "tq/world/block.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using test::CoreTest;

TEST_F(CoreTest, TheCoreAllocatesAndFreesTheChunkStorage) {
  CoreSystem& core = start();
  core.loadSystems();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(gWorldChunks[i] != nullptr, i == 4) << i;
  EXPECT_EQ(gWorldChunks[4]->chunkX, 1);
  EXPECT_EQ(gWorldChunks[4]->chunkY, 1);
  CoreSystem::shutdown();
  for (WorldChunk* chunk : gWorldChunks) EXPECT_EQ(chunk, nullptr);
}

TEST_F(CoreTest, AfterStartUpTheCentreChunkIsEmptyAndClean) {
  start().loadSystems();
  ASSERT_NE(gWorldChunks[4], nullptr);
  const WorldChunk& centre = *gWorldChunks[4];
  for (int i = 0; i < kChunkCells * kChunkCells; ++i) {
    ASSERT_EQ(centre.foreground[i], Block()) << i;
    ASSERT_EQ(centre.background[i], Block()) << i;
  }
  for (std::uint8_t flag : centre.dirty) ASSERT_EQ(flag, 0);
}

}  // namespace
}  // namespace tq
