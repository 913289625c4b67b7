#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "support/capture_logger.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace {

class WorldCells : public ::testing::Test {
 protected:
  void SetUp() override { tq::AllocateWorldChunks(); }
  void TearDown() override { tq::FreeWorldChunks(); }

  static bool AnyDirty() {
    for (std::uint8_t flag : tq::gWorldChunks[4]->dirty) {
      if (flag) return true;
    }
    return false;
  }
};

TEST_F(WorldCells, StorageHoldsOnlyTheCentreChunkAllAir) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(tq::gWorldChunks[i] != nullptr, i == 4) << i;
  const tq::WorldChunk& centre = *tq::gWorldChunks[4];
  EXPECT_EQ(centre.chunkX, 1);
  EXPECT_EQ(centre.chunkY, 1);
  for (const tq::Block& b : centre.foreground) ASSERT_EQ(b, tq::Block());
  for (const tq::Block& b : centre.background) ASSERT_EQ(b, tq::Block());
  EXPECT_FALSE(AnyDirty());

  tq::FreeWorldChunks();
  tq::FreeWorldChunks();  // harmless: nothing left to free
  for (tq::WorldChunk* chunk : tq::gWorldChunks) EXPECT_EQ(chunk, nullptr);
}

TEST_F(WorldCells, ConstructorDefaults) {
  tq::World world(3, 3);
  EXPECT_EQ(world.chunksWide(), 3);
  EXPECT_EQ(world.chunksHigh(), 3);
  EXPECT_EQ(world.horizon, 3 * 128 - 10);
  EXPECT_EQ(world.fogHeight, 0.0);
  EXPECT_EQ(world.spawnX, 384u);
  EXPECT_EQ(world.spawnY, 384u);
  EXPECT_EQ(world.bounds, sf::IntRect(256, 512, 256, 256));
  EXPECT_EQ(world.region, nullptr);
  EXPECT_EQ(world.getRegionType(), 0);

  tq::Region region;
  region.type = tq::RegionType::Mountain;
  world.region = &region;
  EXPECT_EQ(world.getRegionType(), 5);
}

TEST_F(WorldCells, OnlyInnerCellsAreReadAndWritten) {
  tq::World world(3, 3);
  tq::Block stone(214);
  stone.variant = 3;
  tq::Block wall(56);

  world.setBlock(256, 256, stone);
  world.setBlock(511, 511, stone);
  world.setBackgroundBlock(300, 400, wall);
  EXPECT_EQ(world.getBlock(256, 256), stone);
  EXPECT_EQ(world.getBlock(511, 511), stone);
  EXPECT_EQ(world.getBlockInLayer(511, 511, true), stone);
  EXPECT_EQ(world.getBackgroundBlock(300, 400), wall);
  EXPECT_EQ(world.getBlockInLayer(300, 400, false), wall);
  EXPECT_EQ(world.getBlock(300, 400), tq::Block());
  // cell (lx, ly) of the chunk at ly * 256 + lx
  EXPECT_EQ(tq::gWorldChunks[4]->background[(400 - 256) * 256 + (300 - 256)], wall);

  const std::uint32_t minusOne = static_cast<std::uint32_t>(-1);
  const std::pair<std::uint32_t, std::uint32_t> outside[] = {
      {255, 300}, {512, 300}, {300, 512}, {300, 255}, {100, 100}, {600, 300}, {minusOne, 300}, {300, minusOne}};
  for (const auto& [x, y] : outside) {
    EXPECT_EQ(world.getBlock(x, y), tq::Block()) << x << "," << y;
    EXPECT_EQ(world.getBackgroundBlock(x, y), tq::Block()) << x << "," << y;
  }

  // Writes and marks outside the inner cells change nothing.
  tq::FreeWorldChunks();
  tq::AllocateWorldChunks();
  for (const auto& [x, y] : outside) {
    world.setBlock(x, y, stone);
    world.setBackgroundBlock(x, y, wall);
    world.markDirty(x, y);
  }
  EXPECT_FALSE(AnyDirty());
  for (const tq::Block& b : tq::gWorldChunks[4]->foreground) ASSERT_EQ(b, tq::Block());
}

TEST_F(WorldCells, WritesMarkTheirSubChunkDirty) {
  tq::World world(3, 3);
  world.setBlock(256 + 17, 256 + 35, tq::Block(1));  // sub-chunk (1, 2)
  world.setBackgroundBlock(511, 511, tq::Block(2));   // sub-chunk (15, 15)
  world.markDirty(256 + 40, 256);                     // sub-chunk (2, 0)
  const std::uint8_t* dirty = tq::gWorldChunks[4]->dirty;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dirty[i] != 0, i == 2 * 16 + 1 || i == 255 || i == 2) << i;
}

TEST_F(WorldCells, ClearChunkEmptiesOnlyInnerChunksAndKeepsDirtyFlags) {
  tq::World world(3, 3);
  world.setBlock(300, 300, tq::Block(9));
  world.setBackgroundBlock(300, 300, tq::Block(9));
  world.clearChunk(0, 1);
  world.clearChunk(2, 1);
  EXPECT_EQ(world.getBlock(300, 300), tq::Block(9));
  world.clearChunk(1, 1);
  EXPECT_EQ(world.getBlock(300, 300), tq::Block());
  EXPECT_EQ(world.getBackgroundBlock(300, 300), tq::Block());
  EXPECT_TRUE(AnyDirty());

  EXPECT_NE(world.getChunk(1, 1), nullptr);
  EXPECT_EQ(world.getChunk(0, 0), nullptr);
  EXPECT_EQ(world.getChunk(2, 1), nullptr);
  EXPECT_EQ(world.getChunk(1, 2), nullptr);
}

TEST_F(WorldCells, WithoutStorageEveryCellIsAir) {
  tq::FreeWorldChunks();
  tq::World world(3, 3);
  world.setBlock(300, 300, tq::Block(4));
  EXPECT_EQ(world.getBlock(300, 300), tq::Block());
  world.clearChunk(1, 1);
  tq::AllocateWorldChunks();
}

TEST(WorldDeathTest, OnlyThreeByThreeWorldsAreBuilt) {
  EXPECT_DEATH(
      {
        try {
          tq::World world(4, 3);
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Check failed: \\(w == WorldWidth && h == WorldHeight\\): World must be exactly 3 chunks wide and high for "
      "this build\\.");
  // Once FATAL no longer throws, the world stays three by three, so its cells
  // never reach outside the chunk table.
  EXPECT_EXIT(
      {
        try {
          tq::World first(1, 1);
        } catch (const std::runtime_error&) {
        }
        tq::AllocateWorldChunks();
        tq::World world(40, 40);
        world.setBlock(5000, 5000, tq::Block(1));
        const bool ok = world.chunksWide() == 3 && world.chunksHigh() == 3 &&
                        world.getBlock(5000, 5000) == tq::Block() && world.getChunk(10, 10) == nullptr;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
