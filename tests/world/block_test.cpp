#include <gtest/gtest.h>

#include <cstdint>

#include "tq/world/block.h"
#include "tq/world/world.h"

namespace {

TEST(Block, PacksEveryStateFieldIntoItsBits) {
  struct Case {
    const char* field;
    void (*set)(tq::Block&);
    std::uint32_t packed;
  };
  const Case cases[] = {
      {"flipH", [](tq::Block& b) { b.flipH = true; }, 0x80000000u},
      {"flipV", [](tq::Block& b) { b.flipV = true; }, 0x40000000u},
      {"locked", [](tq::Block& b) { b.locked = true; }, 0x20000000u},
      {"auxFlag", [](tq::Block& b) { b.auxFlag = true; }, 0x10000000u},
      {"variant", [](tq::Block& b) { b.variant = 15; }, 0x0F000000u},
      {"aux1", [](tq::Block& b) { b.aux1 = 9; }, 0x00900000u},
      {"aux2", [](tq::Block& b) { b.aux2 = 3; }, 0x00030000u},
      {"aux3", [](tq::Block& b) { b.aux3 = 12; }, 0x0000C000u},
      {"aux4", [](tq::Block& b) { b.aux4 = 1; }, 0x00000100u},
  };
  for (const Case& c : cases) {
    tq::Block block(214);
    c.set(block);
    EXPECT_EQ(block.getPackedState(), c.packed) << c.field;
    EXPECT_TRUE(block.packedValid) << c.field;

    tq::Block unpacked(214);
    unpacked.setPackedState(c.packed);
    EXPECT_EQ(unpacked, block) << c.field;
  }
}

TEST(Block, RoundTripsAnyStateAndDropsTheLowByte) {
  tq::Block block(7);
  block.flipH = true;
  block.locked = true;
  block.variant = 5;
  block.aux1 = 15;
  block.aux2 = 1;
  block.aux3 = 7;
  block.aux4 = 10;
  const std::uint32_t packed = block.getPackedState();
  EXPECT_EQ(packed & 0xFFu, 0u);

  // The low byte belongs to no field, so it leaves no trace in the cell.
  const struct {
    std::uint32_t given, kept;
    tq::Block state;
  } cases[] = {{packed | 0xABu, packed, block}, {0xFFu, 0u, tq::Block(7)}};
  for (const auto& c : cases) {
    tq::Block back(7);
    back.setPackedState(c.given);
    EXPECT_TRUE(back.dataEquals(c.state)) << std::hex << c.given;
    EXPECT_EQ(back.packedCache, c.kept) << std::hex << c.given;
    EXPECT_EQ(back.getPackedState(), c.kept) << std::hex << c.given;
  }
}

TEST(Block, ZeroStateAndDefaults) {
  tq::Block block;
  EXPECT_EQ(block.getPackedState(), 0u);

  tq::Block filled(3);
  filled.variant = 4;
  filled.aux2 = 9;
  filled.setPackedState(0);
  EXPECT_TRUE(filled.dataEquals(tq::Block()));
  EXPECT_TRUE(filled.packedValid);
  EXPECT_EQ(filled.packedCache, 0u);
  EXPECT_EQ(filled.type, 3);
}

TEST(Block, StaleCacheIsReturnedUntilCleared) {
  tq::Block block(1);
  EXPECT_EQ(block.getPackedState(), 0u);
  block.variant = 2;  // changed without clearing the cache
  EXPECT_EQ(block.getPackedState(), 0u);
  block.packedValid = false;
  EXPECT_EQ(block.getPackedState(), 0x02000000u);

  block.toggleFlipV();
  EXPECT_FALSE(block.packedValid);
  EXPECT_EQ(block.getPackedState(), 0x42000000u);
  block.toggleFlipH();
  block.toggleFlipV();
  EXPECT_EQ(block.getPackedState(), 0x82000000u);
}

TEST(Block, EqualityComparesTypeAndStateButNotTheCache) {
  tq::Block a(5);
  tq::Block b(5);
  b.getPackedState();
  EXPECT_EQ(a, b);
  b.type = 6;
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.dataEquals(b));
  b.type = 5;
  b.aux4 = 1;
  EXPECT_NE(a, b);
}

TEST(Block, ANewTypeWithTheStateOfAnother) {
  tq::Block state(9);
  state.setPackedState(0xDABCDE00u);  // every field set, cache filled
  state.packedCache = 0x12345678u;    // a stale cache must not travel
  const tq::Block block(40, state);
  EXPECT_EQ(block.type, 40);
  EXPECT_TRUE(block.dataEquals(state));
  EXPECT_FALSE(block.packedValid);
  EXPECT_EQ(block.packedCache, 0u);
  EXPECT_EQ(block.packedState(), 0xDABCDE00u);
}

TEST(WorldPosition, SplitsIntoFloorAndFraction) {
  const tq::WorldPosition a(sf::Vector2<double>(300.25, -0.5));
  EXPECT_EQ(a.x, 300);
  EXPECT_FLOAT_EQ(a.fx, 0.25f);
  EXPECT_EQ(a.y, -1);
  EXPECT_FLOAT_EQ(a.fy, 0.5f);

  const tq::WorldPosition b(sf::Vector2<double>(12.0, 7.0));
  EXPECT_EQ(b.x, 12);
  EXPECT_EQ(b.y, 7);
  EXPECT_EQ(b.fx, 0.0f);
  EXPECT_EQ(b.fy, 0.0f);

  const tq::WorldPosition c(sf::Vector2<double>(-3.75, -1e-12));
  EXPECT_EQ(c.x, -4);
  EXPECT_FLOAT_EQ(c.fx, 0.25f);
  EXPECT_EQ(c.y, -1);
  EXPECT_FLOAT_EQ(c.fy, 1.0f);  // just below zero rounds to exactly 1
}

}  // namespace
