// The block sprite manager over a small block table of the test's own: which
// record and picture each block and wall gets, and the pictures handed to
// items and the GUI. The sheet's texture is a texture object without GPU data
// (enough for a sprite to point at it).

#include "tq/renderer/blockspritemanager.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/resourceid.h"
#include "tq/renderer/imageresourceloader.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core.h"
#include "world/support/block_fixture.h"

namespace tq::test {
namespace {

void ExpectRect(const sf::IntRect& rect, int left, int top, int width, int height) {
  EXPECT_EQ(rect, sf::IntRect(left, top, width, height));
}

std::string Simple(const std::string& name, const std::string& members) {
  return R"({"name": ")" + name + R"(", "type": "BLOCK_TYPE_SIMPLE", )" + members + "}";
}

class BlockSpriteManagerTest : public CoreTest {
 protected:
  BlockSpriteManagerTest() {
    start();
    // Foreground: stone 1, dirt 2. Walls: plank 1, log 2, brick 3.
    blocks.define("stone", Simple("stone", R"("tile": {"x": 16, "y": 8}, "free_tile": {"x": 40, "y": 16})"));
    blocks.define("dirt", Simple("dirt", R"("tile": {"x": 8, "y": 0})"));
    blocks.simple("plank");
    blocks.simple("log");
    blocks.simple("brick", R"("free_tile": {"x": 24, "y": 32})");
    blocks.fg("stone").fg("dirt").wall("plank").wall("log").wall("brick");

    sheetImage.texture = std::make_unique<sf::Texture>();
    savedFindImage = std::exchange(gRenderHost.findImage, [this](ResourceID id) -> ImageResource* {
      return hasTexture && id == GetResourceID("texture/test_blocks") ? &sheetImage : nullptr;
    });
  }

  ~BlockSpriteManagerTest() override {
    gRenderHost.findImage = std::move(savedFindImage);
    if (gCore != nullptr && savedBlockManager != nullptr) gCore->blockManager = savedBlockManager;
  }

  // Resolves the table and makes it the core's, as the loading thread has it
  // when the manager is filled.
  void resolve() {
    blocks.resolve();
    savedBlockManager = std::exchange(gCore->blockManager, &blocks.manager);
  }
  void assign() { sprites.assign(blocks.manager.blockSprites(), blocks.manager.wallSprites()); }

  MiniBlocks blocks;
  BlockSpriteManager sprites;
  ImageResource sheetImage;
  bool hasTexture = true;
  BlockManager* savedBlockManager = nullptr;
  std::function<ImageResource*(ResourceID)> savedFindImage;
};

TEST_F(BlockSpriteManagerTest, BlockPictureIsItsFreeTile) {
  resolve();
  assign();
  const std::uint16_t stone = blocks.id("stone");

  const SpriteResource& resource = sprites.blockResource(stone);
  ASSERT_TRUE(resource.valid());
  EXPECT_EQ(resource.texture, GetResourceID("texture/test_blocks"));
  EXPECT_EQ(resource.frameCount, 1);
  EXPECT_EQ(resource.pivotCount, 0);
  ASSERT_EQ(resource.frames.size(), 1u);
  const SpriteFrame& frame = resource.frames[0];
  ExpectRect({frame.left, frame.top, frame.width, frame.height}, 40, 16, 8, 8);
  EXPECT_EQ(frame.originX, 4);
  EXPECT_EQ(frame.originY, 5);

  // The tile renderers' record is the block manager's.
  EXPECT_EQ(sprites.blockSprite(stone).tileX, 16);
  EXPECT_EQ(sprites.blockSprite(stone).freeTileX, 40);

  // Items see it inset by a pixel, the GUI whole.
  const sf::Sprite item = sprites.getBlockSprite(stone);
  EXPECT_EQ(item.getTexture(), sheetImage.texture.get());
  ExpectRect(item.getTextureRect(), 41, 17, 6, 6);
  const sf::Sprite gui = sprites.makeBlockSprite(stone);
  EXPECT_EQ(gui.getTexture(), sheetImage.texture.get());
  ExpectRect(gui.getTextureRect(), 40, 16, 8, 8);

  // Without a "free_tile" the picture is the kind's tile.
  const SpriteFrame& dirt = sprites.blockResource(blocks.id("dirt")).frames[0];
  EXPECT_EQ(dirt.left, 8);
  EXPECT_EQ(dirt.top, 0);
}

TEST_F(BlockSpriteManagerTest, WallsHaveTheirOwnHalf) {
  resolve();
  assign();
  const std::uint16_t brick = blocks.wallId("brick");
  ASSERT_EQ(brick, 3);

  EXPECT_EQ(sprites.wallSprite(brick).freeTileX, 24);
  EXPECT_EQ(sprites.wallSprite(brick).freeTileY, 32);
  EXPECT_EQ(sprites.wallResource(brick).frames[0].left, 24);
  EXPECT_EQ(sprites.wallResource(brick).frames[0].top, 32);
  ExpectRect(sprites.getWallSprite(brick).getTextureRect(), 25, 33, 6, 6);
  ExpectRect(sprites.makeWallSprite(brick).getTextureRect(), 24, 32, 8, 8);

  // Foreground id 3 is no block type: its own slot stays empty.
  EXPECT_EQ(sprites.blockSprite(3).freeTileX, -1);
  EXPECT_FALSE(sprites.blockResource(3).valid());
  EXPECT_EQ(sprites.blockSprite(brick).freeTileX, -1);
}

TEST_F(BlockSpriteManagerTest, IdZeroIsAnEmptyPicture) {
  resolve();
  assign();
  LogCapture log;
  for (const sf::Sprite& sprite : {sprites.getBlockSprite(0), sprites.getWallSprite(0), sprites.makeBlockSprite(0),
                                   sprites.makeWallSprite(0)}) {
    EXPECT_EQ(sprite.getTexture(), nullptr);
    ExpectRect(sprite.getTextureRect(), 0, 0, 0, 0);
  }
  EXPECT_FALSE(gFatalRaised);
  EXPECT_FALSE(log.contains("Check failed"));
}

TEST_F(BlockSpriteManagerTest, BlocksWithoutARecordHaveNoPicture) {
  resolve();
  // Before assign (a headless core never calls it) every record is the constructed one.
  EXPECT_EQ(sprites.blockSprite(blocks.id("stone")).freeTileX, -1);
  TQ_EXPECT_FATAL(sprites.getBlockSprite(blocks.id("stone")), "sprite.valid()");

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
  // Foreground ids 1..513: id 512 would land on wall 0's slot.
  for (int i = 1; i <= 513; ++i) {
    const std::string key = "b" + std::to_string(i);
    blocks.simple(key, R"("free_tile": {"x": 56, "y": 48})");
    blocks.fg(key);
  }
  resolve();
  assign();
  ASSERT_EQ(blocks.id("b512"), 512);
  EXPECT_EQ(sprites.blockResource(511).frames[0].left, 56);
  EXPECT_FALSE(sprites.blockResource(512).valid());
  EXPECT_FALSE(sprites.blockResource(513).valid());
  EXPECT_EQ(sprites.blockSprite(512).freeTileX, -1);
  // Wall 0's slot holds the plain frame, walls 1.. their own.
  EXPECT_EQ(sprites.wallSprite(0).freeTileX, -1);
  EXPECT_EQ(sprites.wallResource(0).frames[0].left, 0);
  EXPECT_FALSE(sprites.wallResource(0).valid());
  EXPECT_EQ(sprites.wallResource(blocks.wallId("brick")).frames[0].left, 24);
}

// The warning is once per process and operation, so it is counted in a child.
void CountMissingTextureWarnings(BlockSpriteManager& sprites, std::uint16_t block, std::uint16_t wall) {
  const std::string text = "No texture for spritesheet: RES(" +
                           std::to_string(GetResourceID("texture/test_blocks").value) + ") (texture/test_blocks)";
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    if (sprites.makeBlockSprite(block).getTexture() != nullptr) std::exit(100);
  }
  const int blockWarnings = log.count(text);
  for (int i = 0; i < 2; ++i) {
    if (sprites.makeWallSprite(wall).getTexture() != nullptr) std::exit(100);
  }
  const int wallWarnings = log.count(text) - blockWarnings;
  std::exit(10 * blockWarnings + wallWarnings);
}

TEST_F(BlockSpriteManagerTest, MissingTextureWarnsOncePerOperation) {
  resolve();
  assign();
  hasTexture = false;
  EXPECT_EXIT(CountMissingTextureWarnings(sprites, blocks.id("stone"), blocks.wallId("brick")),
              testing::ExitedWithCode(11), "");
}

}  // namespace
}  // namespace tq::test
