// The image tile renderer on the GPU: block layers painted into atlas cells
// and composed into the frame where the vertex renderer puts its tiles, lost
// pictures painted again, empty sub-chunks left without a cell, the light
// cell given back, the debug dump, and painting outside an update pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "renderer/blocksprites_fixture.h"
#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "support/capture_logger.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer_basic.h"
#include "tq/renderer/tiles/tilerenderer_fbo.h"
#include "tq/system/core/systemerror.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// The camera shows the centre chunk's sub-chunk (0, 0) over the whole 128 x
// 128 target, 8 pixels per block. The block sheet is a colour ramp, so a tile
// cut from the wrong place, flipped or shifted shows.
class FboTilesGl : public test::BlockSpritesTest {
 protected:
  FboTilesGl() {
    resolve();
    assign();
    test::UseContentHost({128, 128});
    gRenderHost.tileModeFBO = true;
    camera.setCentre(264.0, 264.0);
    gRenderHost.camera = &camera;
    AllocateWorldChunks();
    world.region = &region;
    gCore->world = &world;
    savedSprites = std::exchange(gCore->blockSprites, &sprites);
    sf::Image ramp;
    ramp.create(512, 512);
    for (unsigned x = 0; x < 512; ++x)
      for (unsigned y = 0; y < 512; ++y)
        ramp.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 3), static_cast<sf::Uint8>(y * 5), 160, 255));
    sheet.loadFromImage(ramp);
    renderTextures.createRenderTextures(128, 128);
    target.create(128, 128);
    renderer = std::make_unique<TileRendererFBO>(textures, renderTextures, &sheet);
    renderer->initialise();
    renderer->setViewRect(kOneSubChunk);
  }
  ~FboTilesGl() override {
    renderer.reset();
    renderTextures.destroyRenderTextures();
    textures.releaseAll();
    gCore->blockSprites = savedSprites;
    gCore->world = nullptr;
    gRenderHost = RenderHost();
    FreeWorldChunks();
  }

  static constexpr Renderer::ViewRect kOneSubChunk{256, 272, 16, 16};

  // One update pass over sub-chunks of the centre chunk.
  void updateTiles(int subX, int subY, bool dirty, bool empty = false) {
    RenderContext context(&target, "update");
    renderer->startUpdate(&context);
    renderer->updateTiles(world.getChunk(1, 1), 1, 1, subX, subY, dirty, empty);
    renderer->endUpdate();
  }

  sf::Image drawLayer(TileRenderer& tiles, TileRenderLayer layer, unsigned flags = 0,
                      sf::Color backdrop = sf::Color::Transparent) {
    {
      RenderContext context(&target, "draw");
      context.clear(backdrop);
      context.pushView(ViewMode::Camera);
      tiles.draw(context, layer, flags);
      context.popView();
      context.display();
    }
    return target.getTexture().copyToImage();
  }

  SubRenderTextureID id(TileRenderLayer layer, int subX = 0, int subY = 0) const {
    return renderer->grid(layer).ids[static_cast<std::size_t>(subY * 16 + subX)];
  }

  void placeBlocks() {
    const std::uint16_t stone = blocks.id("stone");
    const std::uint16_t dirt = blocks.id("dirt");
    for (int x = 2; x <= 5; ++x) world.setBlock(256 + x, 256 + 3, Block(stone));
    world.setBlock(256 + 3, 256 + 4, Block(stone));
    world.setBlock(256 + 9, 256 + 10, Block(dirt));
    world.setBackgroundBlock(256 + 12, 256 + 1, Block(blocks.wallId("brick")));
  }

  Camera camera;
  Region region;
  World world{3, 3};
  BlockSpriteManager* savedSprites = nullptr;
  sf::Texture sheet;
  TextureManager textures{1024};
  RenderTextureManager renderTextures{textures};
  sf::RenderTexture target;
  std::unique_ptr<TileRendererFBO> renderer;
};

// Pixels whose colour differs by more than a rounding step.
int DifferingPixels(const sf::Image& a, const sf::Image& b) {
  int differ = 0;
  for (unsigned x = 0; x < 128; ++x) {
    for (unsigned y = 0; y < 128; ++y) {
      const sf::Color p = a.getPixel(x, y);
      const sf::Color q = b.getPixel(x, y);
      const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      if (d > 8) ++differ;
    }
  }
  return differ;
}

int OpaquePixels(const sf::Image& image) {
  int opaque = 0;
  for (unsigned x = 0; x < 128; ++x)
    for (unsigned y = 0; y < 128; ++y) opaque += image.getPixel(x, y).a > 0 ? 1 : 0;
  return opaque;
}

TEST_F(FboTilesGl, ThePictureMatchesTheVertexRenderers) {
  placeBlocks();
  updateTiles(0, 0, true);
  TileRendererBasic basic(&sheet);
  basic.initialise();
  basic.setViewRect(kOneSubChunk);
  basic.updateTiles(world.getChunk(1, 1), 1, 1, 0, 0, true, false);

  for (TileRenderLayer layer : {TileRenderLayer::Foreground, TileRenderLayer::Background}) {
    SCOPED_TRACE(TileRenderLayerName(layer));
    const sf::Image vertex = drawLayer(basic, layer);
    const sf::Image image = drawLayer(*renderer, layer);
    ASSERT_GT(OpaquePixels(vertex), 0);
    // Rounding at tile borders may differ, nothing else.
    EXPECT_LE(DifferingPixels(vertex, image), 128 * 128 / 100) << "opaque " << OpaquePixels(image);
  }
  // Cell (2, 3) covers target pixels 16..23 x 96..103.
  EXPECT_EQ(drawLayer(*renderer, TileRenderLayer::Foreground, TileRenderer::kDrawErase, sf::Color::White)
                .getPixel(20, 100)
                .a,
            0);
  EXPECT_EQ(drawLayer(*renderer, TileRenderLayer::Foreground, TileRenderer::kDrawNoGeometry).getPixel(20, 100).a,
            75);
}

// A quad shows its own picture and nothing of the atlas around it: the
// border and the neighbouring cells are filled with magenta, and the camera
// shows the quad's left and lower edges, where its overlap with the
// neighbours lies. Reading past the picture showed there as a thin line of
// another sub-chunk's blocks, a seam down the roofs and floors.
TEST_F(FboTilesGl, AQuadShowsNothingOfTheAtlasAroundItsPicture) {
  const std::uint16_t stone = blocks.id("stone");
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) world.setBlock(256 + x, 256 + y, Block(stone));
  updateTiles(0, 0, true);
  const SubRenderTexture* image = textures.findSubRenderTexture(id(TileRenderLayer::Foreground));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->texture, nullptr);
  sf::RenderTexture& big = *image->texture->renderTexture;
  big.setView(big.getDefaultView());
  const sf::IntRect& area = image->rect;
  const sf::Color magenta(255, 0, 255, 255);
  constexpr float kRing = 6.f;
  const float left = static_cast<float>(area.left);
  const float top = static_cast<float>(area.top);
  const float w = static_cast<float>(area.width);
  const float h = static_cast<float>(area.height);
  for (const sf::FloatRect band : {sf::FloatRect(left - kRing, top - kRing, w + 2 * kRing, kRing),
                                   sf::FloatRect(left - kRing, top + h, w + 2 * kRing, kRing),
                                   sf::FloatRect(left - kRing, top, kRing, h), sf::FloatRect(left + w, top, kRing, h)}) {
    sf::RectangleShape fill({band.width, band.height});
    fill.setPosition(band.left, band.top);
    fill.setFillColor(magenta);
    big.draw(fill, sf::RenderStates(sf::BlendNone));
  }
  big.display();

  for (const sf::Vector2<double> centre : {sf::Vector2<double>(258.0, 262.0), sf::Vector2<double>(270.0, 270.0),
                                           sf::Vector2<double>(258.37, 261.71)}) {
    SCOPED_TRACE(testing::Message() << "camera at " << centre.x << ", " << centre.y);
    camera.setCentre(centre.x, centre.y);
    const sf::Image picture = drawLayer(*renderer, TileRenderLayer::Foreground);
    int shown = 0;
    for (unsigned x = 0; x < 128; ++x)
      for (unsigned y = 0; y < 128; ++y) shown += picture.getPixel(x, y) == magenta ? 1 : 0;
    EXPECT_EQ(shown, 0);
    EXPECT_GT(OpaquePixels(picture), 128 * 128 / 4);
  }
}

// A picture's pads, where its blocks' edges and decorations reach past the
// sub-chunk, show a block wide all round it: the pads are painted red, the
// sub-chunk's own area blue.
TEST_F(FboTilesGl, APicturesPadsShowAllRoundItsSubChunk) {
  placeBlocks();
  updateTiles(0, 0, true);
  const SubRenderTexture* image = textures.findSubRenderTexture(id(TileRenderLayer::Foreground));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->texture, nullptr);
  sf::RenderTexture& big = *image->texture->renderTexture;
  big.setView(big.getDefaultView());
  const sf::IntRect& area = image->rect;
  const float pad = static_cast<float>(image->padding);
  ASSERT_EQ(pad, 8.f) << "a block's width of pad";
  sf::RectangleShape whole({static_cast<float>(area.width), static_cast<float>(area.height)});
  whole.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
  whole.setFillColor(sf::Color::Red);
  big.draw(whole, sf::RenderStates(sf::BlendNone));
  sf::RectangleShape own({area.width - 2 * pad, area.height - 2 * pad});
  own.setPosition(area.left + pad, area.top + pad);
  own.setFillColor(sf::Color::Blue);
  big.draw(own, sf::RenderStates(sf::BlendNone));
  big.display();

  camera.setZoom(0.5f);
  camera.setCentre(264.0, 264.125);
  const sf::Image picture = drawLayer(*renderer, TileRenderLayer::Foreground);
  struct Point {
    double x, y;
    sf::Color colour;
  };
  for (const Point p : {Point{264.0, 264.0, sf::Color::Blue}, Point{256.5, 271.5, sf::Color::Blue},
                        Point{255.5, 264.0, sf::Color::Red}, Point{272.5, 264.0, sf::Color::Red},
                        Point{264.0, 255.5, sf::Color::Red}, Point{264.0, 272.5, sf::Color::Red},
                        Point{255.5, 255.5, sf::Color::Red}, Point{272.5, 272.5, sf::Color::Red},
                        Point{254.5, 264.0, sf::Color::Transparent}, Point{264.0, 273.5, sf::Color::Transparent}}) {
    SCOPED_TRACE(testing::Message() << "world " << p.x << ", " << p.y);
    const sf::Vector2i at = camera.worldToScreen({p.x, p.y});
    ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < 128 && at.y < 128);
    const sf::Color c = picture.getPixel(static_cast<unsigned>(at.x), static_cast<unsigned>(at.y));
    EXPECT_EQ(c.toInteger(), p.colour.toInteger());
  }
}

// Where pictures meet, every pixel shows exactly one of them. Each of four
// pictures is filled with one half-transparent colour and its pads are left
// empty, as the fog and light painters leave theirs: a pixel drawn by two
// pictures comes out darker (a dark line down a fogged roof), one drawn by
// neither shows the white backdrop (a row with no light). The camera puts the
// pictures' edges on fractions of a pixel and on pixel centres, at the zooms
// of a close view and of a region seen whole.
TEST_F(FboTilesGl, WherePicturesMeetEveryPixelShowsOneOfThem) {
  const std::uint16_t stone = blocks.id("stone");
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) world.setBlock(256 + x, 256 + y, Block(stone));
  const sf::Color fill(40, 80, 120, 128);
  for (int sx = 0; sx < 2; ++sx) {
    for (int sy = 0; sy < 2; ++sy) {
      updateTiles(sx, sy, true);
      const SubRenderTexture* image = textures.findSubRenderTexture(id(TileRenderLayer::Foreground, sx, sy));
      ASSERT_NE(image, nullptr);
      ASSERT_NE(image->texture, nullptr);
      sf::RenderTexture& big = *image->texture->renderTexture;
      big.setView(big.getDefaultView());
      const sf::IntRect& area = image->rect;
      const float b = static_cast<float>(image->border);
      const float pad = static_cast<float>(image->padding);
      sf::RectangleShape cell({area.width + 2 * b, area.height + 2 * b});
      cell.setPosition(area.left - b, area.top - b);
      cell.setFillColor(sf::Color::Transparent);
      big.draw(cell, sf::RenderStates(sf::BlendNone));
      sf::RectangleShape own({area.width - 2 * pad, area.height - 2 * pad});
      own.setPosition(area.left + pad, area.top + pad);
      own.setFillColor(fill);
      big.draw(own, sf::RenderStates(sf::BlendNone));
      big.display();
    }
  }
  renderer->setViewRect({256, 288, 32, 32});
  const sf::Color expected(static_cast<sf::Uint8>((40 * 128 + 255 * 127) / 255),
                           static_cast<sf::Uint8>((80 * 128 + 255 * 127) / 255),
                           static_cast<sf::Uint8>((120 * 128 + 255 * 127) / 255));

  // The four pictures meet at (272, 272); its screen position is moved by
  // `edge` pixels from the target's centre. Half a pixel puts both edges on
  // pixel centres.
  struct View {
    float zoom;
    sf::Vector2<double> edge;
  };
  for (const View v : {View{1.f, {0.0, 0.0}}, View{1.f, {0.5, 0.5}}, View{1.f, {0.25, -0.4}}, View{0.3f, {0.5, 0.5}},
                       View{0.3f, {0.1, 0.37}}, View{2.5f, {0.5, 0.5}}, View{2.5f, {0.7, 0.15}}}) {
    SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << ", edges moved by " << v.edge.x << ", " << v.edge.y);
    const double block = 8.0 * v.zoom;
    camera.setZoom(v.zoom);
    // The view lies an eighth of a block below the world's rows.
    camera.setCentre(272.0 - v.edge.x / block, 272.125 + v.edge.y / block);
    const sf::Image picture = drawLayer(*renderer, TileRenderLayer::Foreground, 0, sf::Color::White);
    const sf::Vector2i from = camera.worldToScreen({256.0, 288.0});
    const sf::Vector2i to = camera.worldToScreen({288.0, 256.0});
    int wrong = 0;
    sf::Vector2u first;
    for (int x = std::max(from.x + 2, 0); x < std::min(to.x - 2, 128); ++x) {
      for (int y = std::max(from.y + 2, 0); y < std::min(to.y - 2, 128); ++y) {
        const sf::Color p = picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        const bool same = std::abs(p.r - expected.r) <= 2 && std::abs(p.g - expected.g) <= 2 &&
                          std::abs(p.b - expected.b) <= 2;
        if (!same && wrong++ == 0) first = {static_cast<unsigned>(x), static_cast<unsigned>(y)};
      }
    }
    EXPECT_EQ(wrong, 0) << "the first at " << first.x << ", " << first.y << ": "
                        << static_cast<int>(picture.getPixel(first.x, first.y).r) << " against "
                        << static_cast<int>(expected.r);
    EXPECT_GT(to.x - from.x, 60) << "the pictures are on screen";
  }
}

TEST_F(FboTilesGl, LostPicturesArePaintedAgainInAllBlockLayers) {
  placeBlocks();
  updateTiles(0, 0, true);
  const sf::Image foreground = drawLayer(*renderer, TileRenderLayer::Foreground);
  const sf::Image background = drawLayer(*renderer, TileRenderLayer::Background);

  // Pictures still there: nothing is painted.
  const SubRenderTextureID before = id(TileRenderLayer::Foreground);
  updateTiles(0, 0, false);
  EXPECT_EQ(id(TileRenderLayer::Foreground), before);

  textures.clearSubRenderTextures();
  updateTiles(0, 0, false);
  for (TileRenderLayer layer : {TileRenderLayer::Foreground, TileRenderLayer::Midground, TileRenderLayer::Background}) {
    SCOPED_TRACE(TileRenderLayerName(layer));
    EXPECT_NE(textures.findSubRenderTexture(id(layer)), nullptr);
  }
  EXPECT_EQ(DifferingPixels(drawLayer(*renderer, TileRenderLayer::Foreground), foreground), 0);
  EXPECT_EQ(DifferingPixels(drawLayer(*renderer, TileRenderLayer::Background), background), 0);

  // A sub-chunk never painted stays so when clean.
  updateTiles(5, 5, false);
  EXPECT_EQ(id(TileRenderLayer::Foreground, 5, 5), 0);
}

TEST_F(FboTilesGl, ExpiredCacheIsLoggedOnceAndTheRestIsDrawn) {
  placeBlocks();
  world.setBlock(256 + 20, 256 + 3, Block(blocks.id("stone")));
  updateTiles(0, 0, true);
  updateTiles(1, 0, true);
  renderer->setViewRect({256, 272, 32, 16});
  const SubRenderTextureID lost = id(TileRenderLayer::Foreground, 1, 0);
  textures.destroySubRenderTexture(lost);

  test::LogCapture log;
  const sf::Image first = drawLayer(*renderer, TileRenderLayer::Foreground);
  EXPECT_EQ(id(TileRenderLayer::Foreground, 1, 0), 0);
  EXPECT_GT(first.getPixel(20, 100).a, 0) << "the sub-chunk still cached is drawn";
  textures.destroySubRenderTexture(id(TileRenderLayer::Background, 1, 0));
  drawLayer(*renderer, TileRenderLayer::Background);
  EXPECT_EQ(log.count("Render cache expired! id: "), 1);
  EXPECT_TRUE(log.contains("Render cache expired! id: " + std::to_string(lost) + ", type: 0 at 1,0"));
}

TEST_F(FboTilesGl, EmptyDirtySubChunksTakeNoCellUnlessTheyHadOne) {
  updateTiles(0, 0, true, true);
  EXPECT_EQ(id(TileRenderLayer::Foreground), 0);
  EXPECT_TRUE(textures.subRenderTextures().empty());

  placeBlocks();
  updateTiles(0, 0, true);
  ASSERT_NE(id(TileRenderLayer::Foreground), 0);
  EXPECT_GT(drawLayer(*renderer, TileRenderLayer::Foreground).getPixel(20, 100).a, 0);
  world.clearChunk(1, 1);
  updateTiles(0, 0, true, true);
  EXPECT_NE(id(TileRenderLayer::Foreground), 0);
  EXPECT_EQ(OpaquePixels(drawLayer(*renderer, TileRenderLayer::Foreground)), 0) << "the old picture is cleared";
}

TEST_F(FboTilesGl, SubChunksOutsideTheCentreChunkTakeNoCell) {
  placeBlocks();
  RenderContext context(&target, "update");
  renderer->startUpdate(&context);
  // Only the centre chunk has entries; a painted picture elsewhere would be
  // lost at once and keep its cell.
  renderer->updateTiles(world.getChunk(1, 1), 0, 1, 3, 3, true, false);
  renderer->updateTiles(world.getChunk(1, 1), 1, 2, 0, 0, true, false);
  renderer->endUpdate();
  EXPECT_TRUE(textures.subRenderTextures().empty());
}

TEST_F(FboTilesGl, InitialiseWithoutAWorldOnlyLogs) {
  const std::size_t bigTextures = textures.group(0).size();
  gCore->world = nullptr;
  test::LogCapture log;
  renderer->initialise();
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("[TileRendererFBO] clear"));
  EXPECT_TRUE(log.contains("[TileRendererFBO] initialise (world=null)"));
  EXPECT_EQ(textures.group(0).size(), bigTextures);
}

TEST_F(FboTilesGl, UpdateLightAlwaysReturnsTrueAndUnlitGivesTheCellBack) {
  LightChunk light;
  RenderContext context(&target, "update");
  renderer->startUpdate(&context);
  EXPECT_TRUE(renderer->updateLight(&light, nullptr, 1, 1, 0, 0, true)) << "unlit, never painted";
  EXPECT_TRUE(renderer->updateLight(&light, nullptr, 1, 1, 0, 0, false));
  const SubRenderTextureID painted = id(TileRenderLayer::Lighting);
  if (painted == 0) {
    renderer->endUpdate();
    GTEST_SKIP() << "the light painter keeps no picture yet";
  }
  EXPECT_TRUE(renderer->updateLight(&light, nullptr, 1, 1, 0, 0, true));
  EXPECT_EQ(id(TileRenderLayer::Lighting), 0);
  EXPECT_EQ(textures.findSubRenderTexture(painted), nullptr);
  renderer->endUpdate();
}

TEST_F(FboTilesGl, DumpWritesTheCachedBigTextures) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-fbo-dump-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  renderer->dump(folder.string());
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing cached, nothing written";

  placeBlocks();
  updateTiles(0, 0, true);
  test::LogCapture log;
  renderer->dump(folder.string());
  for (const char* name : {"rendertexturefg.png", "rendertexturemg.png", "rendertexturebg.png"}) {
    SCOPED_TRACE(name);
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile((folder / name).string()));
    EXPECT_EQ(saved.getSize(), sf::Vector2u(1024, 1024));
  }
  EXPECT_TRUE(log.contains("Image size: 4096kb"));

  renderer->dump((folder / "missing" / "deeper").string());
  EXPECT_TRUE(log.contains("Couldn't save file!"));
  std::filesystem::remove_all(folder);
}

TEST_F(FboTilesGl, PaintingOutsideAnUpdatePassThrows) {
  placeBlocks();
  try {
    renderer->updateTiles(world.getChunk(1, 1), 1, 1, 0, 0, true, false);
    FAIL() << "no SystemError";
  } catch (const SystemError& e) {
    EXPECT_STREQ(e.what(), kTileRendererNoContextMessage);
  }
}

TEST_F(FboTilesGl, MissingSheetOrMaskIsFatal) {
  TQ_EXPECT_FATAL(TileRendererFBO(textures, renderTextures, nullptr), "Check failed: (mBlocksTexture != nullptr): ");
  Shaders::render_mask mask;
  Shaders::render_tile tile;
  RenderContext context(&target, "paint");
  TQ_EXPECT_FATAL(TileRenderContextFBO(false, &context, nullptr, &sheet, &mask, &tile),
                  "Check failed: (mMask != nullptr): ");
}

TEST_F(FboTilesGl, TheCacheAgesEveryQuarterSecondEvenWhilePaused) {
  placeBlocks();
  updateTiles(0, 0, true);
  SubRenderTexture* image = textures.findSubRenderTexture(id(TileRenderLayer::Foreground));
  ASSERT_NE(image, nullptr);
  renderer->setPaused(true);
  renderer->update(0.2);
  EXPECT_EQ(image->age, 0);
  renderer->update(0.1);
  EXPECT_EQ(image->age, 1);
  EXPECT_EQ(renderer->time(), 0.0);
  renderer->setPaused(false);
  renderer->update(0.5);
  EXPECT_DOUBLE_EQ(renderer->time(), 0.5);
}

}  // namespace
}  // namespace tq
