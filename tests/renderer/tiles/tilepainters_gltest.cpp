// The image tile renderer's fog, light and fluid painters on the GPU: their
// pixels read back from the atlas cells they paint.

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "renderer/support/fakefluids.h"
#include "renderer/support/gltest.h"
#include "renderer/support/small_world.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer_fbo.h"
#include "tq/system/core/core.h"
#include "tq/system/core/systemerror.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// A white block sheet; the atlas groups of the painted layers set up by hand.
class FboPaintersGl : public test::SmallWorldTest {
 protected:
  FboPaintersGl() {
    blocks.simple("rock");
    blocks.simple("stone");
    blocks.fg("rock").fg("stone");
    installWorld();
    test::UseContentHost({64, 64});
    sf::Image white;
    white.create(1024, 1024, sf::Color::White);
    sheet.loadFromImage(white);
    frame.create(64, 64);
    for (int group : {3, 4, 5, 6}) textures.allocateGroup(group, 4);
    renderer = std::make_unique<TileRendererFBO>(textures, renderTextures, &sheet);
    renderer->setFluidView(&fluids);
    savedSettings = gCore->graphicsSettings;
    gCore->graphicsSettings.graphicsLevel = 0;
    gCore->graphicsSettings.reflections = false;
    gCore->graphicsSettings.legacyRenderer = false;
    for (auto& column : fog.columns) {
      for (FowCell& cell : column) cell.state = 2;
    }
  }
  ~FboPaintersGl() override {
    renderer.reset();
    textures.releaseAll();
    gCore->graphicsSettings = savedSettings;
    gRenderHost = RenderHost();
  }

  // Runs one update of the renderer with a render context.
  template <typename F>
  void update(F&& paint) {
    RenderContext context(&frame, "test");
    renderer->startUpdate(&context);
    paint();
    renderer->endUpdate();
  }

  // The only atlas cell of the group, or null.
  const SubRenderTexture* cellOf(TileRenderLayer layer) const {
    for (const auto& [id, cell] : textures.subRenderTextures()) {
      if (cell->group == static_cast<int>(layer)) return cell;
    }
    return nullptr;
  }

  // The pixel at the middle of sub-chunk cell (cx, cy), or of the cell's top
  // row with top set.
  sf::Color pixel(TileRenderLayer layer, int cx, int cy, bool top = false) const {
    const SubRenderTexture* cell = cellOf(layer);
    if (cell == nullptr || cell->texture == nullptr) return sf::Color(1, 2, 3, 4);
    sf::RenderTexture& rt = cell->texture->getRenderTexture();
    rt.display();
    const sf::Image image = rt.getTexture().copyToImage();
    const int x = cell->rect.left + cell->padding + 8 * cx + 4;
    const int y = cell->rect.top + cell->padding + 120 - 8 * cy + (top ? 0 : 4);
    return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
  }

  sf::Texture sheet;
  sf::RenderTexture frame;
  TextureManager textures{1024};
  RenderTextureManager renderTextures{textures};
  std::unique_ptr<TileRendererFBO> renderer;
  test::FakeFluids fluids;
  GraphicsSettings savedSettings;
  FowChunk fog;
};

bool NearlyEqual(sf::Color a, sf::Color b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
         std::abs(a.a - b.a) <= 1;
}

TEST_F(FboPaintersGl, FogPixels) {
  const std::uint16_t stone = blocks.id("stone");
  setCell(1, 0, stone);
  setCell(2, 0, stone);
  setCell(3, 0, stone);
  fog.cell(1, 0).state = 2;
  fog.cell(2, 0).state = 1;
  fog.cell(3, 0).state = 0;
  fog.cell(4, 0).state = 1;  // air
  update([&] { renderer->renderFog(fog, 1, 1, 0, 0); });
  EXPECT_EQ(pixel(TileRenderLayer::Fow, 1, 0).a, 0) << "seen";
  EXPECT_NEAR(pixel(TileRenderLayer::Fow, 2, 0).a, 143, 1) << "dim stone";
  EXPECT_EQ(pixel(TileRenderLayer::Fow, 3, 0), sf::Color::White) << "hidden stone";
  EXPECT_EQ(pixel(TileRenderLayer::Fow, 4, 0), sf::Color::White) << "dim air";
}

TEST_F(FboPaintersGl, LightPixelsCarryBlockLightInRedAndObjectLightInBlue) {
  LightChunk blockLight;
  LightChunk objectLight;
  for (LightCell& c : blockLight.internal) c.light = 200;
  for (LightCell& c : objectLight.internal) c.light = 50;
  update([&] { renderer->renderLight(blockLight, &objectLight, 1, 1, 2, 2); });
  EXPECT_TRUE(NearlyEqual(pixel(TileRenderLayer::Lighting, 5, 5), sf::Color(200, 0, 50, 255)))
      << "got " << static_cast<int>(pixel(TileRenderLayer::Lighting, 5, 5).r);
}

TEST_F(FboPaintersGl, FluidPixelsCodeTheKindAndEmptySubChunksClearTheirPicture) {
  FluidCellView lava;
  lava.kind = 2;
  lava.amount = 8;
  lava.full = true;
  lava.open = true;
  FluidCellView mud = lava;
  mud.kind = 4;
  FluidCellView water = lava;
  water.kind = 0;
  fluids.at(21, 20) = lava;
  fluids.at(21, 21) = FluidCellView{};  // closed: covered
  fluids.at(22, 20) = mud;
  fluids.at(22, 21) = FluidCellView{};
  fluids.at(23, 20) = water;  // open above: a surface strip
  update([&] {
    renderer->beginFluid();
    renderer->queueFluid(nullptr, 1, 1, 1, 1);
    EXPECT_EQ(renderer->queuedFluids(), 1u);
    renderer->endFluid();
  });
  EXPECT_EQ(renderer->queuedFluids(), 0u);
  EXPECT_EQ(pixel(TileRenderLayer::Fluid, 5, 4), sf::Color(255, 255, 255, 255)) << "lava";
  EXPECT_EQ(pixel(TileRenderLayer::Fluid, 6, 4), sf::Color(255, 191, 255, 255)) << "mud";
  EXPECT_EQ(pixel(TileRenderLayer::Fluid, 7, 5).a, 0) << "dry";
  const sf::Color strip = pixel(TileRenderLayer::FluidDecorations, 7, 4, true);
  EXPECT_GT(strip.a, 128) << "the water's surface strip";
  EXPECT_GT(strip.b, strip.r) << "in the water's colour";

  // The next frame has no fluid cells: both pictures are cleared.
  fluids.counters = {0, 0};
  update([&] {
    renderer->beginFluid();
    renderer->queueFluid(nullptr, 1, 1, 1, 1);
    renderer->endFluid();
  });
  EXPECT_EQ(pixel(TileRenderLayer::Fluid, 5, 4).a, 0);
  EXPECT_EQ(pixel(TileRenderLayer::FluidDecorations, 7, 4, true).a, 0);
}

TEST_F(FboPaintersGl, StripsGoToTheDecorationPicturesOwnCell) {
  // The decoration picture takes the second cell of its big texture while
  // the fluid picture takes the first of its own.
  const SubRenderTextureID taken = textures.createSubRenderTexture(static_cast<int>(TileRenderLayer::FluidDecorations));
  FluidCellView water;
  water.amount = 8;
  water.full = true;
  water.open = true;
  fluids.at(23, 20) = water;
  update([&] {
    renderer->beginFluid();
    renderer->queueFluid(nullptr, 1, 1, 1, 1);
    renderer->endFluid();
  });
  textures.destroySubRenderTexture(taken);
  EXPECT_GT(pixel(TileRenderLayer::FluidDecorations, 7, 4, true).a, 128);
}

TEST_F(FboPaintersGl, PaintingNeedsARenderContext) {
  LightChunk light;
  EXPECT_THROW(renderer->renderFog(fog, 1, 1, 0, 0), SystemError);
  EXPECT_THROW(renderer->renderLight(light, nullptr, 1, 1, 0, 0), SystemError);
  renderer->beginFluid();
  renderer->endFluid();  // nothing queued: nothing to do
  renderer->queueFluid(nullptr, 1, 1, 1, 1);
  try {
    renderer->endFluid();
    ADD_FAILURE() << "no SystemError";
  } catch (const SystemError& e) {
    EXPECT_STREQ(e.what(), kTileRendererNoContextMessage);
  }
  renderer->beginFluid();
}

}  // namespace
}  // namespace tq
