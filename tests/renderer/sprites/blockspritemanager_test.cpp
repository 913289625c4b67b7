// The block sprite manager over a small block table: which record and picture
// each block and wall gets. Without a display there is no texture, so the
// pictures here are the item pictures' rectangles; the textured pictures are
// in the gl tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "renderer/blocksprites_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"

namespace tq::test {
namespace {

sf::IntRect FrameRect(const SpriteFrame& frame) { return {frame.left, frame.top, frame.width, frame.height}; }

using BlockSpriteManagerTest = BlockSpritesTest;

TEST_F(BlockSpriteManagerTest, BlockPictureIsItsFreeTile) {
  resolve();
  assign();
  const std::uint16_t stone = blocks.id("stone");

  const SpriteResource& resource = sprites.blockResource(stone);
  ASSERT_TRUE(resource.valid());
  EXPECT_EQ(resource.texture, sheet());
  EXPECT_EQ(resource.frameCount, 1);
  EXPECT_EQ(resource.pivotCount, 0);
  ASSERT_EQ(resource.frames.size(), 1u);
  EXPECT_EQ(FrameRect(resource.frames[0]), sf::IntRect(40, 16, 8, 8));
  EXPECT_EQ(resource.frames[0].originX, 4);
  EXPECT_EQ(resource.frames[0].originY, 5);

  // The tile renderers' record is the block manager's.
  EXPECT_EQ(sprites.blockSprite(stone).tileX, 16);
  EXPECT_EQ(sprites.blockSprite(stone).freeTileX, 40);

  // Items see the tile inset by a pixel.
  EXPECT_EQ(sprites.getBlockSprite(stone).getTextureRect(), sf::IntRect(41, 17, 6, 6));

  // Without a "free_tile" the picture is the kind's tile.
  EXPECT_EQ(FrameRect(sprites.blockResource(blocks.id("dirt")).frames[0]), sf::IntRect(8, 0, 8, 8));
}

TEST_F(BlockSpriteManagerTest, WallsHaveTheirOwnHalf) {
  resolve();
  assign();
  const std::uint16_t brick = blocks.wallId("brick");
  ASSERT_EQ(brick, 3);

  EXPECT_EQ(sprites.wallSprite(brick).freeTileX, 24);
  EXPECT_EQ(sprites.wallSprite(brick).freeTileY, 32);
  EXPECT_EQ(FrameRect(sprites.wallResource(brick).frames[0]), sf::IntRect(24, 32, 8, 8));
  EXPECT_EQ(sprites.wallResource(brick).texture, sheet());
  EXPECT_EQ(sprites.getWallSprite(brick).getTextureRect(), sf::IntRect(25, 33, 6, 6));

  // Foreground id 3 is no block type: its slot stays empty.
  EXPECT_EQ(sprites.blockSprite(3).freeTileX, -1);
  EXPECT_FALSE(sprites.blockResource(3).valid());
}

TEST_F(BlockSpriteManagerTest, IdZeroIsAnEmptyPicture) {
  resolve();
  assign();
  LogCapture log;
  for (const sf::Sprite& sprite : {sprites.getBlockSprite(0), sprites.getWallSprite(0), sprites.makeBlockSprite(0),
                                   sprites.makeWallSprite(0)}) {
    EXPECT_EQ(sprite.getTexture(), nullptr);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 0, 0));
  }
  EXPECT_FALSE(gFatalRaised);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BlockSpriteManagerTest, BlocksWithoutARecordHaveNoPicture) {
  resolve();
  // Before assign (a headless core never calls it) every record is the
  // constructed one, and item pictures are empty: no sheet was cut.
  EXPECT_EQ(sprites.blockSprite(blocks.id("stone")).freeTileX, -1);
  {
    LogCapture quiet;
    EXPECT_EQ(sprites.getBlockSprite(blocks.id("stone")).getTexture(), nullptr);
    EXPECT_EQ(sprites.getWallSprite(blocks.wallId("brick")).getTexture(), nullptr);
    EXPECT_FALSE(gFatalRaised);
  }

  // Walls missing from their map keep the constructed record and no texture.
  sprites.assign(blocks.manager.blockSprites(), BlockTable<BlockSprite>());
  const std::uint16_t brick = blocks.wallId("brick");
  EXPECT_EQ(sprites.wallSprite(brick).freeTileX, -1);
  EXPECT_FALSE(sprites.wallResource(brick).valid());
  LogCapture log;
  EXPECT_EQ(sprites.makeWallSprite(brick).getTexture(), nullptr);
  EXPECT_FALSE(log.contains("No texture"));
  TQ_EXPECT_FATAL(sprites.getWallSprite(brick), "sprite.valid()");

  // Ids past the table have the shared empty resource.
  EXPECT_FALSE(sprites.blockResource(200).valid());
  EXPECT_EQ(sprites.blockResource(200).frameCount, 0);
  EXPECT_EQ(sprites.makeBlockSprite(200).getTexture(), nullptr);
  TQ_EXPECT_FATAL(sprites.getBlockSprite(200), "sprite.valid()");
}

TEST_F(BlockSpriteManagerTest, IdsPastTheLayerAreIgnored) {
  // Foreground ids 3..515: id 512 would land on wall 0's slot.
  for (int i = 3; i <= 515; ++i) {
    const std::string key = "b" + std::to_string(i);
    blocks.simple(key, R"("free_tile": {"x": 56, "y": 48})");
    blocks.fg(key);
  }
  resolve();
  assign();
  ASSERT_EQ(blocks.id("b512"), 512);
  EXPECT_EQ(sprites.blockResource(511).frames[0].left, 56);
  EXPECT_EQ(sprites.blockSprite(511).freeTileX, 56);
  EXPECT_FALSE(sprites.blockResource(512).valid());
  EXPECT_FALSE(sprites.blockResource(515).valid());
  EXPECT_EQ(sprites.blockSprite(512).freeTileX, -1);
  // Wall 0's slot holds the plain frame, the walls their own.
  EXPECT_EQ(sprites.wallSprite(0).freeTileX, -1);
  EXPECT_EQ(FrameRect(sprites.wallResource(0).frames[0]), sf::IntRect(0, 0, 8, 8));
  EXPECT_FALSE(sprites.wallResource(0).valid());
  EXPECT_EQ(sprites.wallResource(blocks.wallId("brick")).frames[0].left, 24);
  EXPECT_EQ(sprites.wallSprite(blocks.wallId("plank")).freeTileX, 0);
}

// Exits with ten times the warnings of makeBlockSprite plus those of
// makeWallSprite, each called twice.
void CountMissingTextureWarnings(const BlockSpriteManager& sprites, std::uint16_t block, std::uint16_t wall) {
  const std::string text = "No texture for spritesheet: RES(" + std::to_string(GetResourceID("texture/test_blocks").value) +
                           ") (texture/test_blocks)";
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    if (sprites.makeBlockSprite(block).getTexture() != nullptr) std::exit(100);
  }
  const int blockWarnings = log.count(text);
  for (int i = 0; i < 2; ++i) {
    if (sprites.makeWallSprite(wall).getTexture() != nullptr) std::exit(100);
  }
  std::exit(10 * blockWarnings + log.count(text) - blockWarnings);
}

TEST_F(BlockSpriteManagerTest, MissingTextureWarnsOncePerOperation) {
  resolve();
  assign();
  // The warnings are once per process: count them in a fresh one.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CountMissingTextureWarnings(sprites, blocks.id("stone"), blocks.wallId("brick")),
              testing::ExitedWithCode(11), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace tq::test
