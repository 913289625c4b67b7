// The vertex-buffer tile renderer's CPU side: the quads of fog, light, fluid
// and tiles as staged for upload, batches that never get GPU storage, the
// visible sub-chunk rectangle, and the fluid manager's view.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <SFML/Graphics/Texture.hpp>

#include "renderer/support/fakefluids.h"
#include "renderer/support/fatal.h"
#include "renderer/support/small_world.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/tiles/tilerenderer_basic.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/fluids/fluidview.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// The renderer only keeps the sheet's address in these tests; a real
// texture would need a display to exist.
sf::Texture* UnusedSheet() {
  alignas(sf::Texture) static unsigned char storage[sizeof(sf::Texture)];
  return reinterpret_cast<sf::Texture*>(storage);
}

const sf::Vertex& Staged(int quad, int corner) { return TileRendererBasic::sArray.at(4 * quad + corner); }

// ---- tiles ----

TEST(TileQuads, PaddedTileOverlapsItsNeighboursAndSamplesInsideItsPicture) {
  QuadBatch batch;
  batch.start();
  TileRenderContexArrays ctx(batch, nullptr);
  TileRenderData tile;
  tile.textureRect = sf::IntRect(16, 32, 16, 16);  // padding 4
  tile.origin = {4, 4};
  tile.position = {24, 40};
  tile.colour = sf::Color(1, 2, 3, 4);
  ctx.addTile(tile);
  tile.flipX = true;
  ctx.addTile(tile);
  ASSERT_EQ(batch.quadCount, 2);

  // Top-left, top-right, bottom-right, bottom-left; 1/64 of 16 added per side.
  const sf::Vector2f corners[4] = {{19.75f, 35.75f}, {36.25f, 35.75f}, {36.25f, 52.25f}, {19.75f, 52.25f}};
  const sf::Vector2f texels[4] = {{16.125f, 32.125f}, {31.875f, 32.125f}, {31.875f, 47.875f}, {16.125f, 47.875f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Staged(0, i).position, corners[i]) << i;
    EXPECT_EQ(Staged(0, i).texCoords, texels[i]) << i;
    EXPECT_EQ(Staged(0, i).color, sf::Color(1, 2, 3, 4)) << i;
    // Mirrored: the same inset span with its ends exchanged.
    EXPECT_EQ(Staged(1, i).position, corners[i]) << i;
    EXPECT_EQ(Staged(1, i).texCoords, sf::Vector2f(48.0f - texels[i].x, texels[i].y)) << i;
  }
}

TEST(TileQuads, StagingHoldsAtMost3072QuadsAndDropsTheRest) {
  QuadBatch batch;
  batch.maxQuads = 1024;
  batch.start();
  for (int i = 0; i < 3100; ++i) batch.pushQuad({});
  EXPECT_EQ(batch.quadCount, 3072);
  EXPECT_EQ(TileRendererBasic::sArray.size(), 12288u);
}

// ---- a small world ----

class BasicTiles : public test::SmallWorldTest {
 protected:
  BasicTiles() {
    blocks.simple("stone");
    blocks.simple("glass", R"("lighting_type": "LIGHTING_TYPE_TRANSPARENT")");
    blocks.fg("stone").fg("glass");
    installWorld();
    stone = blocks.id("stone");
    glass = blocks.id("glass");
  }
  void set(int x, int y, std::uint16_t fg) { world->getChunk(1, 1)->foreground[y * 256 + x] = Block(fg); }

  std::uint16_t stone = 0;
  std::uint16_t glass = 0;
};

TEST_F(BasicTiles, FogAlphaByLevelAndTheBlockUnderIt) {
  // Sub-chunk (2, 3): cells 32.. and 48...
  FowChunk fog;
  for (auto& column : fog.columns) {
    for (FowCell& cell : column) cell.state = 2;
  }
  struct Case {
    const char* what;
    int lx, ly, state, extra;
    std::uint16_t block;
    int alpha;  // -1: no quad
  };
  const Case cases[] = {
      {"dim over rock", 0, 0, 1, 0, stone, 128},
      {"dim over air", 1, 0, 1, 0, 0, 255},
      {"dim over glass", 2, 0, 1, 0, glass, 255},
      {"hidden over rock", 3, 0, 0, 0, stone, 255},
      {"hidden, below zero", 4, 0, 0, -3, stone, 255},
      {"dim raised to seen", 5, 0, 1, 1, stone, -1},
      {"seen", 6, 0, 2, 0, stone, -1},
  };
  for (const Case& c : cases) {
    fog.cell(32 + c.lx, 48 + c.ly).state = c.state;
    fog.cell(32 + c.lx, 48 + c.ly).extraState = c.extra;
    set(32 + c.lx, 48 + c.ly, c.block);
  }
  QuadBatch batch;
  batch.start();
  FillFogQuads(batch, world.get(), fog, 1, 1, 2, 3);
  ASSERT_EQ(batch.quadCount, 5);
  int quad = 0;
  for (const Case& c : cases) {
    if (c.alpha < 0) continue;
    const float x = 8.0f * c.lx;
    EXPECT_EQ(Staged(quad, 0).position, sf::Vector2f(x, 120)) << c.what;
    EXPECT_EQ(Staged(quad, 2).position, sf::Vector2f(x + 8, 128)) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Staged(quad, i).color, sf::Color(0, 0, 0, c.alpha)) << c.what;
    ++quad;
  }
}

TEST_F(BasicTiles, LightQuadCornersAtTheChunkCorners) {
  LightChunk blockLight;
  LightChunk objectLight;
  auto put = [&](int x, int y, int b, int o) {
    blockLight.internal[LightChunk::cellIndex(x, y)].light = static_cast<std::int16_t>(b);
    objectLight.internal[LightChunk::cellIndex(x, y)].light = static_cast<std::int16_t>(o);
  };
  put(0, 0, 40, 4);
  put(1, 0, 80, 8);
  put(0, 1, 120, 12);
  put(1, 1, 160, 16);
  put(255, 255, 90, 9);

  QuadBatch batch;
  batch.start();
  FillLightQuads(batch, world.get(), blockLight, &objectLight, 1, 1, 0, 0);
  ASSERT_EQ(batch.quadCount, 256);
  // Cell (0, 0) is the first quad: its bottom-left corner lies on the chunk's
  // corner and sees the cell alone; its top-right corner sees all four.
  EXPECT_EQ(Staged(0, 3).color, sf::Color(40, 0, 4, 255));
  EXPECT_EQ(Staged(0, 1).color, sf::Color(100, 0, 10, 255));
  EXPECT_EQ(Staged(0, 0).color, sf::Color(80, 0, 8, 255)) << "top-left: (0, 0) and (0, 1)";
  EXPECT_EQ(Staged(0, 2).color, sf::Color(60, 0, 6, 255)) << "bottom-right: (0, 0) and (1, 0)";
  EXPECT_EQ(Staged(0, 0).position, sf::Vector2f(0, 120));
  EXPECT_EQ(Staged(0, 3).position, sf::Vector2f(0, 128));

  batch.start();
  FillLightQuads(batch, world.get(), blockLight, nullptr, 1, 1, 15, 15);
  // The last cell of the sub-chunk is (255, 255); its top-right corner is the
  // chunk's; no object light without its chunk.
  EXPECT_EQ(Staged(255, 1).color, sf::Color(90, 0, 0, 255));
  EXPECT_EQ(Staged(255, 1).position, sf::Vector2f(128, 0));
}

TEST_F(BasicTiles, FogAndLightNeedAnInnerWorldChunk) {
  FowChunk fog;
  LightChunk light;
  QuadBatch batch;
  batch.start();
  TQ_EXPECT_FATAL(FillFogQuads(batch, world.get(), fog, 0, 1, 0, 0), "Check failed: (chunk != nullptr)");
  TQ_EXPECT_FATAL(FillLightQuads(batch, nullptr, light, nullptr, 1, 1, 0, 0), "Check failed: (chunk != nullptr)");
  EXPECT_EQ(batch.quadCount, 0);
  TileRendererBasic renderer(UnusedSheet());
  renderer.initialise();
  TQ_EXPECT_FATAL(renderer.updateLight(nullptr, nullptr, 1, 1, 0, 0, false), "Check failed: (lightChunk != nullptr)");
}

TEST_F(BasicTiles, BlockLayersOfANeverFilledEmptySubChunkGetNoStorage) {
  TileRendererBasic renderer(UnusedSheet());
  renderer.initialise();
  renderer.updateTiles(world->getChunk(1, 1), 1, 1, 3, 4, true, true);
  for (TileRenderLayer layer :
       {TileRenderLayer::Foreground, TileRenderLayer::Midground, TileRenderLayer::Background}) {
    const QuadBatch& b = renderer.batch(layer, 3, 4);
    EXPECT_EQ(b.maxQuads, 0) << TileRenderLayerName(layer);
    EXPECT_EQ(b.vertexCount(), 0u) << TileRenderLayerName(layer);
  }
}

TEST(TileRendererBasicClock, AdvancesUnlessPaused) {
  TileRendererBasic renderer(UnusedSheet());
  renderer.update(0.5);
  renderer.update(0.5);
  EXPECT_DOUBLE_EQ(renderer.time(), 1.0);
  renderer.setPaused(true);
  renderer.update(0.5);
  EXPECT_DOUBLE_EQ(renderer.time(), 1.0);
}

// ---- fluids ----

using test::FakeFluids;

FluidCellView Water(int amount, bool left = false, bool right = false) {
  FluidCellView c;
  c.amount = static_cast<std::uint8_t>(amount);
  c.leftSide = left;
  c.rightSide = right;
  c.open = true;
  return c;
}

TEST(FluidQuads, PartialColumnsLeanTowardsTheNeighboursTheyFlowInto) {
  struct Case {
    const char* what;
    FluidCellView left, own, right;
    float hL, hR;
  };
  FluidCellView closed;  // a solid block beside
  const Case cases[] = {
      {"still", Water(2), Water(4), Water(6), 4, 4},
      {"both ways", Water(2), Water(4, true, true), Water(6), 2, 6},
      {"left only, dry open right", Water(2), Water(4, true), Water(0), 2, 0},
      {"left only, wet right", Water(2), Water(4, true), Water(3), 2, 4},
      {"right only, dry open left", Water(0), Water(4, false, true), Water(6), 0, 6},
      {"right only, wall on the left", closed, Water(4, false, true), Water(6), 4, 6},
      {"towards a wall", closed, Water(4, true), Water(6), 4, 4},
  };
  for (const Case& c : cases) {
    FakeFluids fluids;
    fluids.at(19, 20) = c.left;
    fluids.at(20, 20) = c.own;
    fluids.at(21, 20) = c.right;
    QuadBatch batch;
    batch.start();
    ASSERT_TRUE(FillFluidQuads(batch, fluids, 1, 1, 1, 1, FluidLook{}));
    // Quads follow the cells column by column: the own cell is the second
    // wet one when the left holds fluid.
    const int quad = c.left.amount > 0 ? 1 : 0;
    const float b = 128 - 8 * 4;  // row 4 of the sub-chunk
    EXPECT_EQ(Staged(quad, 0).position, sf::Vector2f(32, b)) << c.what;
    EXPECT_EQ(Staged(quad, 1).position, sf::Vector2f(40, b)) << c.what;
    EXPECT_EQ(Staged(quad, 2).position, sf::Vector2f(40, b - c.hR)) << c.what;
    EXPECT_EQ(Staged(quad, 3).position, sf::Vector2f(32, b - c.hL)) << c.what;
  }
}

TEST(FluidQuads, ColoursByKindAndDepthCode) {
  struct Case {
    const char* what;
    int kind;
    bool legacy, reflections;
    int wetAbove;  // cells of fluid stacked above
    sf::Color top, bottom;
  };
  const Case cases[] = {
      {"swamp", 1, false, false, 0, {255, 63, 255, 255}, {255, 63, 255, 255}},
      {"lava", 2, false, false, 0, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {"mud", 4, false, false, 0, {255, 191, 255, 255}, {255, 191, 255, 255}},
      {"water", 0, false, false, 0, {255, 0, 255, 255}, {255, 0, 255, 255}},
      {"legacy swamp", 1, true, false, 0, {57, 184, 94, 111}, {57, 184, 94, 111}},
      {"legacy lava", 2, true, false, 0, {255, 219, 123, 255}, {255, 219, 123, 255}},
      {"legacy mud", 4, true, false, 0, {147, 128, 86, 159}, {147, 128, 86, 159}},
      {"legacy water", 3, true, true, 2, {103, 143, 222, 111}, {103, 143, 222, 111}},
      {"surface depth", 0, false, true, 0, {255, 0, 0, 255}, {255, 0, 31, 255}},
      {"three below the top", 0, false, true, 3, {255, 0, 96, 255}, {255, 0, 127, 255}},
      {"deep", 0, false, true, 8, {255, 0, 255, 255}, {255, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    FakeFluids fluids;
    FluidCellView cell = Water(8);
    cell.full = true;
    cell.kind = static_cast<std::uint8_t>(c.kind);
    fluids.at(0, 0) = cell;
    for (int i = 1; i <= c.wetAbove; ++i) fluids.at(0, i) = cell;
    FluidLook look;
    look.legacyRenderer = c.legacy;
    look.reflections = c.reflections;
    QuadBatch batch;
    batch.start();
    ASSERT_TRUE(FillFluidQuads(batch, fluids, 1, 1, 0, 0, look));
    // The bottom cell is the first quad; a full cell covers it.
    EXPECT_EQ(Staged(0, 0).position, sf::Vector2f(0, 120)) << c.what;
    EXPECT_EQ(Staged(0, 2).position, sf::Vector2f(8, 128)) << c.what;
    EXPECT_EQ(Staged(0, 0).color, c.top) << c.what;
    EXPECT_EQ(Staged(0, 1).color, c.top) << c.what;
    EXPECT_EQ(Staged(0, 2).color, c.bottom) << c.what;
    EXPECT_EQ(Staged(0, 3).color, c.bottom) << c.what;
  }
}

TEST(FluidQuads, FallingCellsAndWaveSurfaces) {
  FluidCellView fall = Water(8);
  fall.fall = true;
  struct Case {
    const char* what;
    int y;  // chunk row of the falling cell (column 0), the top of its sub-chunk
    bool wetAbove, closedAbove, chunkAbove;
    int level;
    int quads;  // 4: wave strips
  };
  const Case cases[] = {
      {"surface with waves", 15, false, false, false, 1, 4},
      {"surface without waves", 15, false, false, false, 0, 1},
      {"falling column", 15, true, false, false, 1, 1},
      {"under a solid block", 15, false, true, false, 1, 1},
      {"top row, no chunk above", 255, false, false, false, 1, 4},
      {"top row, wet chunk above", 255, true, false, true, 1, 1},
  };
  for (const Case& c : cases) {
    FakeFluids fluids;
    fluids.chunkAbove = c.chunkAbove;
    fluids.at(0, c.y) = fall;
    if (c.wetAbove) fluids.at(0, c.y + 1) = Water(8);
    if (c.closedAbove) fluids.at(0, c.y + 1).open = false;
    FluidLook look;
    look.graphicsLevel = c.level;
    look.time = 3.0;
    QuadBatch batch;
    batch.start();
    ASSERT_TRUE(FillFluidQuads(batch, fluids, 1, 1, 0, c.y / 16, look));
    ASSERT_EQ(batch.quadCount, c.quads) << c.what;
    const float row = static_cast<float>(c.y % 16);
    if (c.quads == 1) {
      EXPECT_EQ(Staged(0, 0).position, sf::Vector2f(0, 120 - 8 * row)) << c.what;
      continue;
    }
    // Four strips of 2 pixels whose tops follow one wave line near the top.
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(Staged(k, 0).position.x, 2.0f * k) << c.what;
      EXPECT_FLOAT_EQ(Staged(k, 1).position.x, 2.0f * k + 2) << c.what;
      EXPECT_NEAR(Staged(k, 0).position.y, 121 - 8 * row, 1.5f) << c.what;
      EXPECT_FLOAT_EQ(Staged(k, 2).position.y, 128 - 8 * row) << c.what;
      if (k > 0) {
        EXPECT_FLOAT_EQ(Staged(k, 0).position.y, Staged(k - 1, 1).position.y) << c.what;
      }
    }
  }
}

TEST(FluidQuads, NothingWithoutFluidInTheSubChunk) {
  FakeFluids fluids;
  fluids.at(3, 3) = Water(8);
  QuadBatch batch;
  batch.start();
  fluids.counters = {0, 0};
  EXPECT_FALSE(FillFluidQuads(batch, fluids, 1, 1, 0, 0, FluidLook{}));
  fluids.counters = {0, 1};
  fluids.noSubChunk = true;
  EXPECT_FALSE(FillFluidQuads(batch, fluids, 1, 1, 0, 0, FluidLook{}));
  EXPECT_EQ(batch.quadCount, 0);
}

TEST_F(BasicTiles, FluidsRebuildWhenChangedOrEveryFrameForWaves) {
  FakeFluids fluids;
  fluids.counters = {0, 0};  // nothing to upload, so no GPU is needed
  FluidManager manager;
  FluidChunk& chunk = manager.getChunk(0, 0);
  TileRendererBasic renderer(UnusedSheet());
  renderer.initialise();
  renderer.setFluidView(&fluids);

  gCore->graphicsSettings.graphicsLevel = 0;
  renderer.updateFluid(&chunk, 1, 1, 2, 3, false);
  EXPECT_EQ(renderer.batch(TileRenderLayer::Fluid, 2, 3).maxQuads, 0) << "unchanged, no waves";
  EXPECT_TRUE(chunk.getSubChunk(2, 3)->needsRedraw);

  renderer.updateFluid(&chunk, 1, 1, 2, 3, true);
  const QuadBatch& changed = renderer.batch(TileRenderLayer::Fluid, 2, 3);
  EXPECT_EQ(changed.maxQuads, 1024);
  EXPECT_EQ(changed.usage, sf::VertexBuffer::Stream);
  EXPECT_FALSE(chunk.getSubChunk(2, 3)->needsRedraw);

  gCore->graphicsSettings.graphicsLevel = 1;
  renderer.updateFluid(&chunk, 1, 1, 4, 3, false);
  EXPECT_EQ(renderer.batch(TileRenderLayer::Fluid, 4, 3).maxQuads, 1024) << "waves move every frame";
}

// ---- the fluid manager's view ----

TEST(FluidManagerView, MapsTheStoredCells) {
  FluidManager manager;  // the centre chunk, every sub-chunk present
  FluidChunk& chunk = manager.getChunk(0, 0);
  FluidSubChunkData* data = chunk.getSubChunk(1, 2);
  data->fluidCells = 3;
  data->lavaCells = 4;
  auto cell = [&](int x, int y) -> FluidCell& { return *chunk.findCell(static_cast<unsigned>(x), y); };
  cell(20, 40).set(2, 3, false);
  cell(20, 40).open = true;
  cell(20, 39).fedFromAbove = true;  // it took fluid from (20, 40)
  cell(19, 40).fedFromRight = true;
  cell(21, 40).fedFromLeft = true;
  cell(0, 0).set(0, 7, true);

  const FluidManagerView view(manager);
  const FluidCellView c = view.cell(1, 1, 20, 40);
  EXPECT_EQ(c.kind, 2);
  EXPECT_EQ(c.amount, 4) << "amount 3 shows 4 pixels";
  EXPECT_FALSE(c.full);
  EXPECT_TRUE(c.fall);
  EXPECT_TRUE(c.leftSide);
  EXPECT_TRUE(c.rightSide);
  EXPECT_TRUE(c.open);
  const FluidCellView corner = view.cell(1, 1, 0, 0);
  EXPECT_EQ(corner.amount, 8);
  EXPECT_TRUE(corner.full);
  EXPECT_FALSE(corner.fall || corner.leftSide || corner.rightSide) << "nothing across the chunk's edges";
  EXPECT_EQ(view.cell(1, 1, 21, 40).amount, 0);

  EXPECT_TRUE(view.hasChunk(1, 1));
  EXPECT_FALSE(view.hasChunk(0, 1)) << "the outer ring has no fluid";
  EXPECT_EQ(view.counts(1, 1, 1, 2).fluidCells, 3);
  EXPECT_EQ(view.counts(1, 1, 1, 2).lavaCells, 4);
  EXPECT_EQ(view.counts(2, 1, 1, 2).fluidCells, 0);
  EXPECT_FALSE(view.cell(1, 1, 256, 0).open);
  EXPECT_FALSE(view.hasSubChunk(1, 1, 16, 0));
}

}  // namespace
}  // namespace tq
