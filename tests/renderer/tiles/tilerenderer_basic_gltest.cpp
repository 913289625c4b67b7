// The vertex-buffer tile renderer on the GPU: a sub-chunk's tiles drawn from
// their buffer, cut out of the target with the erase flag, hidden by the
// no-geometry flag, and gone once the sub-chunk empties.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "renderer/blocksprites_fixture.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/tiles/tilerenderer_basic.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// The camera shows the centre chunk's sub-chunk (0, 0) over the whole 128 x
// 128 target, 8 pixels per block; the block sheet is plain red, so every
// tile paints red.
class BasicTilesGl : public test::BlockSpritesTest {
 protected:
  BasicTilesGl() {
    resolve();
    assign();
    test::UseContentHost({128, 128});
    camera.setCentre(264.0, 264.0);
    gRenderHost.camera = &camera;
    AllocateWorldChunks();
    world.region = &region;
    gCore->world = &world;
    savedSprites = std::exchange(gCore->blockSprites, &sprites);
    sf::Image red;
    red.create(256, 256, sf::Color::Red);
    sheetTexture.loadFromImage(red);
    target.create(128, 128);
    renderer = std::make_unique<TileRendererBasic>(&sheetTexture);
    renderer->initialise();
    renderer->setViewRect({256, 272, 16, 16});
  }
  ~BasicTilesGl() override {
    renderer.reset();
    gCore->blockSprites = savedSprites;
    gCore->world = nullptr;
    gRenderHost = RenderHost();
    FreeWorldChunks();
  }

  sf::Image drawForeground(unsigned flags, sf::Color backdrop) {
    {
      RenderContext context(&target, "test");
      context.clear(backdrop);
      context.pushView(ViewMode::Camera);
      renderer->draw(context, TileRenderLayer::Foreground, flags);
      context.popView();
      context.display();
    }
    return target.getTexture().copyToImage();
  }

  Camera camera;
  Region region;
  World world{3, 3};
  BlockSpriteManager* savedSprites = nullptr;
  sf::Texture sheetTexture;
  sf::RenderTexture target;
  std::unique_ptr<TileRendererBasic> renderer;
};

// Cell (2, 3) of sub-chunk (0, 0) covers target pixels 16..23 x 96..103.
constexpr unsigned kStoneX = 20;
constexpr unsigned kStoneY = 100;

TEST_F(BasicTilesGl, ADrawnSubChunkShowsItsTilesAndEraseCutsThemOut) {
  world.setBlock(256 + 2, 256 + 3, Block(blocks.id("stone")));
  renderer->updateTiles(world.getChunk(1, 1), 1, 1, 0, 0, true, false);
  const QuadBatch& batch = renderer->batch(TileRenderLayer::Foreground, 0, 0);
  ASSERT_GT(batch.quadCount, 0);
  EXPECT_EQ(batch.maxQuads, 1024);

  const sf::Image drawn = drawForeground(0, sf::Color::Transparent);
  EXPECT_EQ(drawn.getPixel(kStoneX, kStoneY), sf::Color::Red);
  EXPECT_EQ(drawn.getPixel(100, 20), sf::Color::Transparent) << "air draws nothing";

  const sf::Image erased = drawForeground(TileRenderer::kDrawErase, sf::Color::White);
  EXPECT_EQ(erased.getPixel(kStoneX, kStoneY).a, 0);
  EXPECT_EQ(erased.getPixel(100, 20), sf::Color::White);

  const sf::Image nothing = drawForeground(TileRenderer::kDrawNoGeometry, sf::Color::White);
  EXPECT_EQ(nothing.getPixel(kStoneX, kStoneY), sf::Color::White);
}

TEST_F(BasicTilesGl, AnEmptiedSubChunkKeepsItsBatchButDrawsNothing) {
  world.setBlock(256 + 2, 256 + 3, Block(blocks.id("stone")));
  renderer->updateTiles(world.getChunk(1, 1), 1, 1, 0, 0, true, false);
  world.setBlock(256 + 2, 256 + 3, Block());
  renderer->updateTiles(world.getChunk(1, 1), 1, 1, 0, 0, true, true);
  const QuadBatch& batch = renderer->batch(TileRenderLayer::Foreground, 0, 0);
  EXPECT_EQ(batch.maxQuads, 1024);
  EXPECT_EQ(batch.quadCount, 0);
  EXPECT_EQ(batch.vertexCount(), 0u);
  EXPECT_EQ(drawForeground(0, sf::Color::Transparent).getPixel(kStoneX, kStoneY), sf::Color::Transparent);
}

}  // namespace
}  // namespace tq
