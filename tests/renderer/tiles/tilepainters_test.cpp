// The image tile renderer's fog, light, fluid and strip quads, built headless
// over a small world and fluids of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "renderer/support/fakefluids.h"
#include "renderer/support/fatal.h"
#include "renderer/support/small_world.h"
#include "tq/common/random/noise.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/tiles/tilepainters.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using test::FakeFluids;

const sf::Vector2f kOrigin(9, 5);

class Painters : public test::SmallWorldTest {
 protected:
  Painters() {
    blocks.simple("rock");
    blocks.simple("stone");
    blocks.simple("glass", R"("lighting_type": "LIGHTING_TYPE_TRANSPARENT")");
    blocks.simple("ramp", R"("geometry": "GEOMETRY_TYPE_SLOPED")");
    blocks.define("moss", R"({"name": "moss", "type": "BLOCK_TYPE_EDGED", "edges": {}})");
    blocks.fg("rock").fg("stone").fg("glass").fg("ramp").fg("moss");
    installWorld();
    sprites.assign(blocks.manager.blockSprites(), blocks.manager.wallSprites());
    savedSprites = std::exchange(gCore->blockSprites, &sprites);
    for (auto& column : fog.columns) {
      for (FowCell& cell : column) cell.state = 2;
    }
  }
  ~Painters() override { gCore->blockSprites = savedSprites; }

  std::uint16_t id(const char* key) const { return blocks.id(key); }
  void put(int x, int y, const char* key) { setCell(x, y, key == nullptr ? 0 : id(key)); }

  // Fog of sub-chunk (2, 3): cells 32.. and 48...
  FogPaint paintFog() {
    FogPaint paint;
    BuildFogPaint(paint, world.get(), fog, 1, 1, 2, 3, kOrigin);
    return paint;
  }

  BlockSpriteManager sprites;
  BlockSpriteManager* savedSprites = nullptr;
  FowChunk fog;
};

// Top-left pixel of sub-chunk cell (lx, ly) under kOrigin.
sf::Vector2f CellCorner(int lx, int ly) { return kOrigin + sf::Vector2f(8.0f * lx, 120.0f - 8.0f * ly); }

TEST_F(Painters, FogQuadOfEachLevelAndBlock) {
  ASSERT_EQ(id("rock"), 1) << "the fog edge block";
  struct Case {
    const char* what;
    int state;
    const char* block;
    int alpha;  // -1: nothing painted
  };
  const Case cases[] = {
      {"seen stone", 2, "stone", -1},   {"dim stone", 1, "stone", 143}, {"hidden stone", 0, "stone", 255},
      {"dim air", 1, nullptr, 255},     {"dim glass", 1, "glass", 255}, {"dim ramp", 1, "ramp", 255},
      {"state past seen", 5, "stone", -1}, {"state below hidden", -2, "stone", 255},
  };
  for (const Case& c : cases) {
    fog.cell(37, 54).state = c.state;
    put(37, 54, c.block);
    const FogPaint paint = paintFog();
    EXPECT_TRUE(paint.base.empty()) << c.what;
    if (c.alpha < 0) {
      EXPECT_TRUE(paint.edge.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(paint.edge.size(), 4u) << c.what;
    const sf::Vector2f p = CellCorner(5, 6);
    const sf::Vector2f corners[4] = {p, p + sf::Vector2f(8, 0), p + sf::Vector2f(8, 8), p + sf::Vector2f(0, 8)};
    const sf::Vector2f texels[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(paint.edge[i].position, corners[i]) << c.what;
      EXPECT_EQ(paint.edge[i].texCoords, texels[i]) << c.what;
      EXPECT_EQ(paint.edge[i].color, sf::Color(255, 255, 255, static_cast<std::uint8_t>(c.alpha))) << c.what;
    }
  }

  // An id past the block table has the air record, so dim fog over it is
  // opaque like over air.
  fog.cell(37, 54).state = 1;
  setCell(37, 54, 900);
  const FogPaint unknown = paintFog();
  ASSERT_EQ(unknown.edge.size(), 4u);
  EXPECT_EQ(unknown.edge[0].color, sf::Color::White);
}

TEST_F(Painters, BlockOneGetsFogEdgePiecesByItsNeighbours) {
  using Piece = std::pair<int, int>;
  struct Case {
    const char* what;
    int x, y;  // chunk-local cell, hidden
    bool left, right, below, above;  // neighbours of block 1
    std::vector<Piece> edge;
  };
  const Case cases[] = {
      {"alone", 37, 54, false, false, false, false, {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}},
      {"surrounded", 37, 54, true, true, true, true, {}},
      {"under block 1", 37, 54, false, false, false, true, {{-1, 0}, {1, 0}, {-1, -1}, {1, -1}}},
      {"open above only", 37, 54, true, true, true, false, {{0, 1}}},
      {"block 1 on the left", 37, 54, true, false, false, false, {{0, 1}, {1, 1}, {0, -1}, {1, -1}}},
      // Cells outside the inner chunk read as air.
      {"at the chunk's left edge", 0, 54, false, true, true, true, {{-1, 0}}},
  };
  for (const Case& c : cases) {
    world->clearChunk(1, 1);
    FogPaint paint;
    for (auto& column : fog.columns) {
      for (FowCell& cell : column) cell.state = 2;
    }
    fog.cell(c.x, c.y).state = 0;
    put(c.x, c.y, "rock");
    if (c.left && c.x > 0) put(c.x - 1, c.y, "rock");
    if (c.right) put(c.x + 1, c.y, "rock");
    if (c.below) put(c.x, c.y - 1, "rock");
    if (c.above) put(c.x, c.y + 1, "rock");
    BuildFogPaint(paint, world.get(), fog, 1, 1, c.x / 16, c.y / 16, kOrigin);

    ASSERT_EQ(paint.base.size(), 4u) << c.what;
    EXPECT_EQ(paint.base[0].texCoords, sf::Vector2f(984, 672)) << c.what;
    EXPECT_EQ(paint.base[2].texCoords, sf::Vector2f(992, 680)) << c.what;
    EXPECT_EQ(paint.base[0].position, CellCorner(c.x % 16, c.y % 16)) << c.what;
    std::vector<sf::Vector2f> want;
    for (auto [e, f] : c.edge) want.emplace_back(984.0f + 16 * e, 672.0f - 16 * f);
    std::vector<sf::Vector2f> got;
    for (std::size_t i = 0; i < paint.edge.size(); i += 4) {
      got.push_back(paint.edge[i].texCoords);
      EXPECT_EQ(paint.edge[i + 2].texCoords, paint.edge[i].texCoords + sf::Vector2f(8, 8)) << c.what;
      EXPECT_EQ(paint.edge[i].position, paint.base[0].position) << c.what;
      EXPECT_EQ(paint.edge[i].color, sf::Color::White) << c.what;
    }
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST_F(Painters, EdgedBlockUnderASeenEdgedBlockGetsTheLowerHalf) {
  struct Case {
    const char* what;
    const char* above;
    int aboveState;
    float top;  // offset of the quad's top from the cell's
  };
  const Case cases[] = {
      {"seen edged above", "moss", 2, 4},
      {"dim edged above", "moss", 1, 0},
      {"seen plain block above", "stone", 2, 0},
  };
  for (const Case& c : cases) {
    put(37, 54, "moss");
    put(37, 55, c.above);
    fog.cell(37, 54).state = 1;
    fog.cell(37, 55).state = c.aboveState;
    const FogPaint paint = paintFog();
    ASSERT_GE(paint.edge.size(), 4u) << c.what;
    const sf::Vector2f p = CellCorner(5, 6);
    EXPECT_EQ(paint.edge[0].position, p + sf::Vector2f(0, c.top)) << c.what;
    EXPECT_EQ(paint.edge[2].position, p + sf::Vector2f(8, 8)) << c.what;
    EXPECT_EQ(paint.edge[0].color.a, 143) << c.what;
  }
}

TEST_F(Painters, FogAndLightNeedAnInnerWorldChunk) {
  FogPaint paint;
  TQ_EXPECT_FATAL(BuildFogPaint(paint, world.get(), fog, 0, 1, 0, 0, kOrigin), "Check failed: (chunk != nullptr)");
  EXPECT_TRUE(paint.base.empty() && paint.edge.empty());
  LightChunk light;
  std::vector<sf::Vertex> quads;
  TQ_EXPECT_FATAL(BuildLightPaint(quads, nullptr, light, nullptr, 1, 1, 0, 0, kOrigin),
                  "Check failed: (chunk != nullptr)");
  EXPECT_TRUE(quads.empty());
}

TEST_F(Painters, LightCornersCarryBlockAndObjectLight) {
  LightChunk blockLight;
  LightChunk objectLight;
  std::vector<sf::Vertex> quads;
  BuildLightPaint(quads, world.get(), blockLight, &objectLight, 1, 1, 3, 4, kOrigin);
  ASSERT_EQ(quads.size(), 1024u);
  for (const sf::Vertex& v : quads) ASSERT_EQ(v.color, sf::Color(0, 0, 0, 255)) << "dark";

  auto put = [&](int x, int y, int b, int o) {
    blockLight.internal[LightChunk::cellIndex(x, y)].light = static_cast<std::int16_t>(b);
    objectLight.internal[LightChunk::cellIndex(x, y)].light = static_cast<std::int16_t>(o);
  };
  put(0, 0, 40, 4);
  put(1, 0, 80, 8);
  put(0, 1, 120, 12);
  put(1, 1, 160, 16);
  quads.clear();
  BuildLightPaint(quads, world.get(), blockLight, &objectLight, 1, 1, 0, 0, kOrigin);
  // Cell (0, 0): corners top-left, top-right, bottom-right, bottom-left.
  const sf::Color want[4] = {{80, 0, 8, 255}, {100, 0, 10, 255}, {60, 0, 6, 255}, {40, 0, 4, 255}};
  const sf::Vector2f p = CellCorner(0, 0);
  const sf::Vector2f at[4] = {p, p + sf::Vector2f(8, 0), p + sf::Vector2f(8, 8), p + sf::Vector2f(0, 8)};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(quads[i].color, want[i]) << i;
    EXPECT_EQ(quads[i].position, at[i]) << i;
  }
  // Cell (0, 1) follows: cells run up each column first.
  EXPECT_EQ(quads[4].position, CellCorner(0, 1));
}

// ---- fluids ----

using Buffers = std::array<std::vector<sf::Vertex>, TileRendererFBO::kFluidKinds>;

FluidCellView Cell(int kind, int amount, bool full = false, bool fall = false) {
  FluidCellView c;
  c.kind = static_cast<std::uint8_t>(kind);
  c.amount = static_cast<std::uint8_t>(amount);
  c.full = full;
  c.fall = fall;
  c.open = true;
  return c;
}

FluidCellView Closed() { return FluidCellView{}; }

RenderTextureFBO* const kTarget = reinterpret_cast<RenderTextureFBO*>(0x1000);

struct FluidPaint {
  Buffers buffers;
  std::vector<DecoratorRenderData> strips;
  std::size_t vertices() const {
    std::size_t n = 0;
    for (const auto& b : buffers) n += b.size();
    return n;
  }
};

FluidPaint Paint(const FakeFluids& fluids, int subX, int subY, const FluidPaintLook& look) {
  FluidPaint p;
  BuildFluidPaint(p.buffers, p.strips, fluids, 1, 1, subX, subY, kOrigin, look, kTarget);
  return p;
}

FluidPaintLook Look(int level, double time, bool depth = false, bool legacy = false) {
  FluidPaintLook look;
  look.graphicsLevel = level;
  look.time = time;
  look.depthCoding = depth;
  look.legacy = legacy;
  return look;
}

TEST(FluidPaint, NothingWithoutFluidCells) {
  FakeFluids fluids;
  fluids.at(5, 5) = Cell(0, 8, true);
  fluids.counters = {0, 0};
  EXPECT_EQ(Paint(fluids, 0, 0, Look(1, 2.0)).vertices(), 0u) << "counters 0";
  fluids.counters = {0, 3};
  EXPECT_EQ(Paint(fluids, 0, 0, Look(1, 2.0)).vertices(), 4u * 4) << "lava only counts too";
  fluids.noSubChunk = true;
  EXPECT_EQ(Paint(fluids, 0, 0, Look(1, 2.0)).vertices(), 0u) << "no sub-chunk";
}

TEST(FluidPaint, LevelZeroNeitherScrollsNorWaves) {
  FakeFluids fluids;
  fluids.at(21, 20) = Cell(0, 8, true);         // full, open above
  fluids.at(22, 20) = Cell(0, 8, false, true);  // falling
  const FluidPaint p = Paint(fluids, 1, 1, Look(0, 3.3));
  const auto& water = p.buffers[0];
  ASSERT_EQ(water.size(), 8u);
  for (int q = 0; q < 2; ++q) {
    const sf::Vector2f c = CellCorner(5 + q, 4);
    const std::size_t i = 4 * static_cast<std::size_t>(q);
    EXPECT_EQ(water[i].position, c);
    EXPECT_EQ(water[i + 2].position, c + sf::Vector2f(8, 8));
    EXPECT_EQ(water[i].texCoords, sf::Vector2f(0, 0));
    EXPECT_EQ(water[i + 2].texCoords, sf::Vector2f(8, 8));
  }
  ASSERT_EQ(p.strips.size(), 1u);
  const DecoratorRenderData& s = p.strips[0];
  EXPECT_EQ(sf::Vector2f(s.x, s.y), CellCorner(5, 4));
  EXPECT_EQ(s.segments, 1);
  EXPECT_EQ(s.leftHeights[0], 0.f);
  EXPECT_EQ(s.rightHeights[0], 0.f);
  EXPECT_EQ(s.colour, sf::Color(119, 159, 238, 255));
  EXPECT_EQ(s.target, kTarget);
}

TEST(FluidPaint, UncoveredFullCellsWaveAndScroll) {
  FakeFluids fluids;
  fluids.at(21, 20) = Cell(2, 8, true);         // lava
  fluids.at(22, 20) = Cell(0, 8, false, true);  // falling water
  const double time = 1.0;                      // scrolls 0.75 and 0.375
  const FluidPaint p = Paint(fluids, 1, 1, Look(2, time));
  const auto& lava = p.buffers[2];
  ASSERT_EQ(lava.size(), 16u);
  const float xc = kOrigin.x + 40;
  const float yb = kOrigin.y + 121 - 32;
  ASSERT_EQ(p.strips.size(), 1u);
  const DecoratorRenderData& s = p.strips[0];
  EXPECT_EQ(s.segments, 4);
  EXPECT_EQ(sf::Vector2f(s.x, s.y), sf::Vector2f(xc, yb));
  EXPECT_EQ(s.colour, sf::Color(255, 219, 123, 255));
  for (int r = 0; r < 4; ++r) {
    const float hl = static_cast<float>(PerlinNoise((21 + r / 4.0) / 4.0, 0.5, 0.0) / 0.7 * 2.0);
    const float hr = static_cast<float>(PerlinNoise((21 + (r + 1) / 4.0) / 4.0, 0.5, 0.0) / 0.7 * 2.0);
    const std::size_t i = 4 * static_cast<std::size_t>(r);
    EXPECT_EQ(lava[i].position, sf::Vector2f(xc + 2 * r, yb + hl)) << r;
    EXPECT_EQ(lava[i + 1].position, sf::Vector2f(xc + 2 * r + 2, yb + hr)) << r;
    EXPECT_EQ(lava[i + 2].position, sf::Vector2f(xc + 2 * r + 2, yb + 7)) << r;
    EXPECT_EQ(lava[i].texCoords, sf::Vector2f(2.f * r, 1 - 3)) << r;
    EXPECT_EQ(lava[i + 2].texCoords, sf::Vector2f(2.f * r + 2, 8 - 3)) << r;
    EXPECT_EQ(s.leftHeights[static_cast<std::size_t>(r)], hl);
    EXPECT_EQ(s.rightHeights[static_cast<std::size_t>(r)], hr);
  }
  const auto& water = p.buffers[0];
  ASSERT_EQ(water.size(), 4u);
  EXPECT_EQ(water[0].texCoords, sf::Vector2f(0, -6)) << "falling fluid scrolls faster";
  EXPECT_EQ(water[2].texCoords, sf::Vector2f(8, 2));
}

TEST(FluidPaint, FullCellIsCoveredByFluidOrAClosedCellAbove) {
  struct Case {
    const char* what;
    int y;                  // the full cell's row
    bool nextChunk;         // chunk (1, 2) exists
    FluidCellView over;     // the cell at y + 1
    bool covered;
  };
  const Case cases[] = {
      {"open dry cell above", 20, false, Cell(0, 0), false},
      {"fluid above", 20, false, Cell(0, 3), true},
      {"closed cell above", 20, false, Closed(), true},
      {"top row, no chunk after it", 255, false, Closed(), false},
      {"top row, fluid in the next chunk", 255, true, Cell(0, 3), true},
      {"top row, closed cell in the next chunk", 255, true, Closed(), true},
      {"top row, open dry cell in the next chunk", 255, true, Cell(0, 0), false},
  };
  for (const Case& c : cases) {
    FakeFluids fluids;
    fluids.chunkAbove = c.nextChunk;
    fluids.at(21, c.y) = Cell(0, 8, true);
    fluids.at(21, c.y + 1) = c.over;
    const FluidPaint p = Paint(fluids, 1, c.y / 16, Look(1, 0.5));
    ASSERT_GE(p.buffers[0].size(), 4u) << c.what;
    // The full cell is painted first: one flat quad, or the first of four
    // wave segments 2 pixels wide.
    EXPECT_EQ(p.buffers[0][1].position.x - p.buffers[0][0].position.x, c.covered ? 8.f : 2.f) << c.what;
    EXPECT_EQ(p.strips.size(), c.covered ? 0u : 1u) << c.what;
  }
}

TEST(FluidPaint, ColoursCodeKindAndDepth) {
  struct Case {
    const char* what;
    int kind;
    bool depth, legacy;
    int wetAbove;  // fluid cells stacked over the painted one
    sf::Color top, bottom;
  };
  const Case cases[] = {
      {"water, no depth coding", 0, false, false, 0, {255, 0, 255, 255}, {255, 0, 255, 255}},
      {"swamp at the surface", 1, true, false, 0, {255, 63, 0, 255}, {255, 63, 31, 255}},
      {"mud three deep", 4, true, false, 3, {255, 191, 96, 255}, {255, 191, 127, 255}},
      {"lava eight deep", 2, true, false, 9, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {"legacy swamp ignores depth", 1, true, true, 3, {73, 168, 110, 143}, {73, 168, 110, 143}},
      {"legacy unknown kind is water", 7, false, true, 0, {119, 159, 238, 143}, {119, 159, 238, 143}},
  };
  for (const Case& c : cases) {
    FakeFluids fluids;
    fluids.at(21, 20) = Cell(c.kind, 8, true);
    for (int i = 1; i <= c.wetAbove; ++i) fluids.at(21, 20 + i) = Cell(c.kind, 8, true);
    const FluidPaint p = Paint(fluids, 1, 1, Look(0, 0.0, c.depth, c.legacy));
    const auto& buffer = p.buffers[static_cast<std::size_t>(FluidPaintKindOf(static_cast<std::uint8_t>(c.kind)))];
    ASSERT_GE(buffer.size(), 4u) << c.what;
    // The painted cell is the sub-chunk's first (row 4).
    EXPECT_EQ(buffer[0].color, c.top) << c.what;
    EXPECT_EQ(buffer[1].color, c.top) << c.what;
    EXPECT_EQ(buffer[2].color, c.bottom) << c.what;
    EXPECT_EQ(buffer[3].color, c.bottom) << c.what;
  }
}

TEST(FluidPaint, KindsGoToTheirOwnBuffers) {
  FakeFluids fluids;
  const int kinds[] = {0, 1, 2, 4, 9};
  for (int i = 0; i < 5; ++i) fluids.at(16 + i, 20) = Cell(kinds[i], 8, true);
  for (int i = 0; i < 5; ++i) fluids.at(16 + i, 21) = Closed();
  const FluidPaint p = Paint(fluids, 1, 1, Look(0, 0.0));
  EXPECT_EQ(p.buffers[0].size(), 8u) << "water and the unknown kind";
  EXPECT_EQ(p.buffers[1].size(), 4u);
  EXPECT_EQ(p.buffers[2].size(), 4u);
  EXPECT_EQ(p.buffers[3].size(), 4u);
  EXPECT_EQ(p.buffers[1][0].color.g, 63);
  EXPECT_EQ(p.buffers[2][0].color.g, 255);
  EXPECT_EQ(p.buffers[3][0].color.g, 191);
  EXPECT_EQ(p.buffers[0][4].color.g, 0);
}

TEST(FluidPaint, PartialColumnsLeanAndTurnTheirTextureSideways) {
  FluidCellView closed;
  auto water = [](int amount, bool left = false, bool right = false) {
    FluidCellView c = Cell(0, amount);
    c.leftSide = left;
    c.rightSide = right;
    return c;
  };
  // time 1: scroll a = 0.75 (-6 texels), b = 0.375 (-3 texels).
  struct Case {
    const char* what;
    FluidCellView left, own, right;
    float hL, hR;
    std::array<sf::Vector2f, 4> tex;
  };
  const Case cases[] = {
      {"still", water(2), water(4), water(6), -4, -4, {{{0, -3}, {8, -3}, {8, -7}, {0, -7}}}},
      {"both ways", water(2), water(4, true, true), water(6), -2, -6, {{{0, -3}, {8, -3}, {8, -9}, {0, -5}}}},
      {"left, dry open right", water(2), water(4, true), water(0), -2, 0, {{{0, -6}, {0, 2}, {0, 2}, {-2, -6}}}},
      {"left, wet right", water(2), water(4, true), water(3), -2, -4, {{{0, -6}, {0, 2}, {-4, 2}, {-2, -6}}}},
      {"right, dry open left", water(0), water(4, false, true), water(6), 0, -6,
       {{{0, -6}, {0, -14}, {-6, -14}, {0, -6}}}},
      {"right, wall on the left", closed, water(4, false, true), water(6), -4, -6,
       {{{0, -6}, {0, -14}, {-6, -14}, {-4, -6}}}},
      {"left into a wall", closed, water(4, true), water(6), -4, -4, {{{0, -3}, {8, -3}, {8, -7}, {0, -7}}}},
  };
  for (const Case& c : cases) {
    FakeFluids fluids;
    fluids.at(20, 20) = c.left;
    fluids.at(21, 20) = c.own;
    fluids.at(22, 20) = c.right;
    const FluidPaint p = Paint(fluids, 1, 1, Look(1, 1.0));
    const auto& buffer = p.buffers[0];
    // The own cell is the one after the left neighbour's, if that is wet.
    const std::size_t i = c.left.amount > 0 ? 4 : 0;
    ASSERT_GE(buffer.size(), i + 4) << c.what;
    const float xc = kOrigin.x + 40;
    const float yt = kOrigin.y + 128 - 32;
    EXPECT_EQ(buffer[i].position, sf::Vector2f(xc, yt)) << c.what;
    EXPECT_EQ(buffer[i + 1].position, sf::Vector2f(xc + 8, yt)) << c.what;
    EXPECT_EQ(buffer[i + 2].position, sf::Vector2f(xc + 8, yt + c.hR)) << c.what;
    EXPECT_EQ(buffer[i + 3].position, sf::Vector2f(xc, yt + c.hL)) << c.what;
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(buffer[i + k].texCoords, c.tex[k]) << c.what << " " << k;
    EXPECT_TRUE(p.strips.empty()) << c.what;
  }
}

TEST(FluidStrips, ThicknessFollowsTheClockAndFadesDownwards) {
  DecoratorRenderData strip;
  strip.x = 16;
  strip.y = 40;
  strip.colour = sf::Color(73, 168, 110, 255);
  strip.segments = 4;
  strip.leftHeights = {0.f, 1.f, 2.f, 3.f};
  strip.rightHeights = {1.f, 2.f, 3.f, 4.f};
  std::array<sf::Vertex, 16> out;
  // x / 16 = 1: time 5.7 puts sin near 1 (thickness ~2); time 36 near -1
  // (thickness held at 1).
  struct Case {
    double time;
    float k;
  };
  const Case cases[] = {{5.7, static_cast<float>(std::sin(0.1 * 5.7 + 1.0) + 1.0)}, {36.0, 1.0f}};
  for (const Case& c : cases) {
    ASSERT_EQ(BuildStripQuads(out, strip, c.time), 16);
    for (std::size_t f = 0; f < 4; ++f) {
      const float fl = static_cast<float>(f);
      EXPECT_EQ(out[4 * f].position, sf::Vector2f(16 + 2 * fl, 40 + fl));
      EXPECT_EQ(out[4 * f + 1].position, sf::Vector2f(18 + 2 * fl, 41 + fl));
      EXPECT_EQ(out[4 * f + 2].position, sf::Vector2f(18 + 2 * fl, 41 + fl + c.k));
      EXPECT_EQ(out[4 * f + 3].position, sf::Vector2f(16 + 2 * fl, 40 + fl + c.k));
      EXPECT_EQ(out[4 * f].color, sf::Color(73, 168, 110, 255));
      EXPECT_EQ(out[4 * f + 1].color.a, 255);
      EXPECT_EQ(out[4 * f + 2].color, sf::Color(73, 168, 110, 128));
      EXPECT_EQ(out[4 * f + 3].color.a, 128);
    }
  }
  strip.segments = 1;
  ASSERT_EQ(BuildStripQuads(out, strip, 36.0), 4);
  EXPECT_EQ(out[1].position, sf::Vector2f(24, 41)) << "one segment spans the cell";
}

}  // namespace
}  // namespace tq
