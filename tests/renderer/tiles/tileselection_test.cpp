// Tile selection over a small block table and world: which pictures each
// sprite kind adds, where, in which pass and in which order.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "renderer/blocksprites_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/renderer/tiles/tileselection.h"
#include "tq/world/region.h"
#include "tq/world/vectorhash.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

struct RecordingContext : TileRenderContext {
  std::vector<TileRenderData> tiles;
  void addTile(const TileRenderData& tile) override { tiles.push_back(tile); }
};

// Texture rectangle and position of a tile, for compact expectations.
struct Quad {
  sf::IntRect rect;
  sf::Vector2f position;
  friend bool operator==(const Quad&, const Quad&) = default;
};
std::ostream& operator<<(std::ostream& out, const Quad& q) {
  return out << "{(" << q.rect.left << "," << q.rect.top << "," << q.rect.width << "," << q.rect.height << ") at ("
             << q.position.x << "," << q.position.y << ")}";
}
std::vector<Quad> Quads(const std::vector<TileRenderData>& tiles) {
  std::vector<Quad> out;
  for (const TileRenderData& t : tiles) out.push_back({t.textureRect, t.position});
  return out;
}

// Cell (lx, ly) of the centre chunk's sub-chunk (0, 0) is world (256 + lx, 256 + ly).
constexpr int X0 = 256;
constexpr int Y0 = 256;
sf::Vector2f Pixel(int lx, int ly) { return {8.0f * lx, 120.0f - 8.0f * ly}; }

// Foreground blocks: stone 1 and dirt 2 from the shared fixture, then k3..k10
// whose records and sprites each test shapes before assigning the sprites.
class TileSelectionTest : public BlockSpritesTest {
 protected:
  TileSelectionTest() {
    for (int i = 3; i <= 10; ++i) {
      const std::string key = "k" + std::to_string(i);
      infos[i] = blocks.simple(key);
      blocks.fg(key);
    }
    resolve();
    AllocateWorldChunks();
    world.region = &region;
    region.seed = 1234;
  }
  ~TileSelectionTest() override { FreeWorldChunks(); }

  BlockInfo& info(int id) { return *infos.at(id); }
  BlockSprite& sprite(int id) { return infos.at(id)->sprite; }

  void put(int lx, int ly, std::uint16_t id, int offsetIndex = 0) {
    Block b(id);
    b.aux4 = static_cast<std::uint8_t>(offsetIndex);
    world.setBlock(X0 + lx, Y0 + ly, b);
  }
  void putCell(int lx, int ly, const Block& b) { world.setBlock(X0 + lx, Y0 + ly, b); }

  std::vector<TileRenderData> build(int pass, TileRenderLayer layer = TileRenderLayer::Foreground) {
    assign();
    RecordingContext ctx;
    TileSelector(&world, blocks.manager, sprites).buildSubChunkLayer(ctx, layer, world.getChunk(1, 1), 1, 1, 0, 0, pass);
    return ctx.tiles;
  }
  // Every pass in turn, as a renderer fills a layer.
  std::vector<TileRenderData> buildAll(TileRenderLayer layer = TileRenderLayer::Foreground) {
    std::vector<TileRenderData> all;
    for (int pass = 0; pass < 4; ++pass) {
      const auto tiles = build(pass, layer);
      all.insert(all.end(), tiles.begin(), tiles.end());
    }
    return all;
  }
  EdgeFlags edges(int lx, int ly, std::uint16_t id, bool joinSolid) {
    assign();
    return TileSelector(&world, blocks.manager, sprites).edgeFlags(joinSolid, X0 + lx, Y0 + ly, id, true);
  }

  std::map<int, BlockInfo*> infos;
  Region region;
  World world{3, 3};
};

TEST_F(TileSelectionTest, SimpleTileFollowsTheOffsetTableAndItsPass) {
  sprite(3) = BlockSprite{};
  sprite(3).tileX = 40;
  sprite(3).tileY = 16;
  const sf::IntRect r(40, 16, 8, 8);
  struct Case {
    int offsetIndex;
    std::vector<Quad> expected;
  };
  const Case cases[] = {
      {0, {{r, {16, 104}}}},
      {1, {{r, {15, 104}}}},                  // dx -1: only the shifted tile
      {7, {{r, {19, 104}}}},                  // repeats index 6
      {9, {{r, {16, 104}}, {r, {16, 105}}}},  // dy -1: in place, then one pixel lower
      {14, {{r, {16, 104}}, {r, {16, 101}}}},
  };
  for (const Case& c : cases) {
    put(2, 2, 3, c.offsetIndex);
    EXPECT_EQ(Quads(build(0)), c.expected) << "offset index " << c.offsetIndex;
    EXPECT_TRUE(build(1).empty());
  }

  // A cover block has no copy in place and is drawn only in its sprite's pass.
  info(3).isCover = true;
  sprite(3).renderLayerIndex = 1;
  put(2, 1, 4, 9);
  put(2, 2, 3);
  auto tiles = build(1);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].position, sf::Vector2f(16, 105));  // follows the block below
  EXPECT_FALSE(tiles[0].useMask);
  EXPECT_EQ(tiles[0].colour, sf::Color::White);
  EXPECT_EQ(build(0).size(), 2u);  // the lowered block below, in place and shifted
}

TEST_F(TileSelectionTest, OrientedAndVaryingTilesUseFlipsOfFlippableTypesOnly) {
  sprite(3).type = BLOCK_TYPE_SIMPLE_ORIENTED;
  for (int o = 0; o < 4; ++o) sprite(3).orientedTiles[o] = {100 + 10 * o, 50, 2};
  sprite(4).type = BLOCK_TYPE_SIMPLE_VARYING;
  sprite(4).variationCount = 3;
  sprite(4).variationPadding = 1;
  for (int v = 0; v < 3; ++v) {
    sprite(4).variationX[v] = 8 * v;
    sprite(4).variationY[v] = 64;
  }
  info(3).isFlippableHorizontally = true;
  info(4).isFlippableVertically = true;

  Block oriented(3);
  oriented.flipH = oriented.flipV = true;  // flip y does not count for this type
  putCell(0, 0, oriented);
  Block varying(4);
  varying.variant = 9;  // past the last variation
  varying.flipH = varying.flipV = true;
  putCell(1, 0, varying);

  const auto tiles = build(0);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].textureRect, sf::IntRect(108, 48, 12, 12));  // tile_01, padded by 2
  EXPECT_EQ(tiles[0].origin, sf::Vector2f(2, 2));
  EXPECT_FALSE(tiles[0].flipX);
  EXPECT_EQ(tiles[1].textureRect, sf::IntRect(15, 63, 10, 10));  // the last variation
  EXPECT_FALSE(tiles[1].flipX);
  EXPECT_TRUE(tiles[1].flipY);
}

TEST_F(TileSelectionTest, TiledPatternRepeatsByColumnAndRow) {
  sprite(3).type = BLOCK_TYPE_TILED;
  sprite(3).tiledWide = 3;
  sprite(3).tiledHigh = 2;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) sprite(3).tiledCells[r][c] = {8 * c, 200 + 8 * r, 0};
  }
  for (int x = 0; x < 4; ++x) put(x, 0, 3);
  put(0, 1, 3);
  const auto quads = Quads(build(0));
  const std::vector<Quad> expected = {
      {{0, 200, 8, 8}, Pixel(0, 0)}, {{0, 208, 8, 8}, Pixel(0, 1)}, {{8, 200, 8, 8}, Pixel(1, 0)},
      {{16, 200, 8, 8}, Pixel(2, 0)}, {{0, 200, 8, 8}, Pixel(3, 0)}};
  EXPECT_EQ(quads, expected);

  // A sloped type draws one tile in place, cut along the slope.
  info(3).geometry = GEOMETRY_TYPE_SLOPED;
  put(0, 0, 3, 2);
  const auto tiles = build(0);
  EXPECT_EQ(tiles[0].position, Pixel(0, 0));
  EXPECT_TRUE(tiles[0].slopeHack);
}

TEST_F(TileSelectionTest, TiledWithEdgesPicksTheTileOfItsOpenSides) {
  BlockSprite& s = sprite(3);
  s.type = BLOCK_TYPE_TILED_WITH_EDGES;
  s.edgeTilesWide = 2;
  s.edgeTilesHigh = 1;
  for (int i = 0; i < 16; ++i) {
    s.edgeTileX[i] = 16 * i;
    s.edgeTileY[i] = 300;
  }
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> others;  // same-block neighbours of cell (5, 5)
    std::uint8_t manual;
    bool manualEdges;
    int tile;
  };
  const Case cases[] = {
      {"alone", {}, 0, false, 15},                        // tile_nesw
      {"north and west open", {{6, 5}, {5, 4}}, 0, false, 8},  // tile_wn
      {"closed all round", {{6, 5}, {5, 4}, {4, 5}, {5, 6}}, 0, false, 0},
      {"manual north", {{6, 5}, {5, 4}, {4, 5}, {5, 6}}, 8, true, 1},
      {"manual bits unused", {{6, 5}, {5, 4}, {4, 5}, {5, 6}}, 8, false, 0},
  };
  for (const Case& c : cases) {
    world.clearChunk(1, 1);
    s.useManualEdges = c.manualEdges;
    Block cell(3);
    cell.aux2 = c.manual;
    putCell(5, 5, cell);
    for (auto [x, y] : c.others) put(x, y, 3);
    const auto tiles = build(0);
    ASSERT_FALSE(tiles.empty()) << c.what;
    const TileRenderData* mine = nullptr;
    for (const auto& t : tiles) {
      if (t.position == Pixel(5, 5)) mine = &t;
    }
    ASSERT_NE(mine, nullptr) << c.what;
    // World x 261 is column 1 of 2.
    EXPECT_EQ(mine->textureRect, sf::IntRect(16 * c.tile + 8, 300, 8, 8)) << c.what;
  }
}

TEST_F(TileSelectionTest, EdgedFillThenEdgesWithTheChunkBorderAndBlockOneClosed) {
  BlockSprite& s = sprite(3);
  s.type = BLOCK_TYPE_EDGED;
  s.edged.fillColour = sf::Color(10, 20, 30);
  const int dirs[4] = {SPRITE_DIR_NORTH, SPRITE_DIR_EAST, SPRITE_DIR_SOUTH, SPRITE_DIR_WEST};
  for (int d : dirs) s.edged.edges[d] = {PaddedTile{64 + 16 * d, 400, 1}};

  // Column 0 is world x 256, the chunk's west border; stone (id 1) lies above.
  put(0, 3, 3);
  put(0, 4, 1);
  auto fill = build(0);
  ASSERT_EQ(fill.size(), 2u);  // the edged fill, then the stone
  EXPECT_EQ(fill[0].textureRect, sf::IntRect(0, 8, 8, 8));
  EXPECT_EQ(fill[0].colour, sf::Color(10, 20, 30));

  auto edgesOf = [&](const std::vector<TileRenderData>& tiles) {
    std::vector<int> lefts;
    for (const auto& t : tiles) lefts.push_back(t.textureRect.left + 1);
    return lefts;
  };
  EXPECT_EQ(edgesOf(build(2)), (std::vector<int>{64 + 16, 64 + 32}));  // east and south only
  EXPECT_TRUE(build(1).empty());

  // A neighbour of the same edge group joins; a different block opens the side.
  world.clearChunk(1, 1);
  sprite(4) = s;
  sprite(5).type = BLOCK_TYPE_SIMPLE;
  put(4, 4, 3);
  put(5, 4, 4);  // joins on the east
  put(3, 4, 5);  // another kind: open on the west
  put(4, 3, 3, 9);
  std::vector<int> lefts;
  for (const auto& t : build(2)) {
    if (t.position.x == 32.0f && t.position.y == Pixel(4, 4).y) lefts.push_back(t.textureRect.left + 1);
  }
  EXPECT_EQ(lefts, (std::vector<int>{64 + 48, 64}));  // west, then north

  // The lowered cell below closes its gap with a fill strip.
  std::vector<Quad> strips;
  for (const auto& t : build(0)) {
    if (t.textureRect.height != 8) strips.push_back({t.textureRect, t.position});
  }
  EXPECT_EQ(strips, (std::vector<Quad>{{{0, 8, 8, 1}, {32, 96 + 8}}}));
}

TEST_F(TileSelectionTest, SnakeGroupsShowLayersOnlyWhereTheGroupEnds) {
  BlockSprite& s = sprite(3);
  s.type = BLOCK_TYPE_SNAKE;
  s.snake.fillColour = sf::Color(1, 2, 3);
  s.snake.tilesWide = 1;
  s.snake.tilesHigh = 1;
  for (int d = 0; d < 4; ++d) s.snake.layers[d] = {PaddedTile{500 + 10 * d, 0, 0}, PaddedTile{500 + 10 * d, 50, 0}};
  s.snake.internalDecoration = {700, 700, 0};

  // A lone cell: every side ends its group, layer tiles north, west, east, south.
  put(8, 8, 3);
  auto pass0 = build(0);
  ASSERT_EQ(pass0.size(), 5u);
  EXPECT_EQ(pass0[0].colour, sf::Color(1, 2, 3));
  std::vector<int> lefts;
  for (std::size_t i = 1; i < pass0.size(); ++i) lefts.push_back(pass0[i].textureRect.left);
  EXPECT_EQ(lefts, (std::vector<int>{500, 530, 510, 520}));
  EXPECT_EQ(pass0[1].textureRect.top, 0);
  EXPECT_EQ(build(1).size(), 4u + ((VectorHash(X0 + 8, Y0 + 8) & 12u) == 4u ? 1u : 0u));
  EXPECT_TRUE(build(2).empty());  // the lists hold two tiles

  // Surrounded by its own kind: only the fill and, for one group in four, the decoration.
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) put(x, y, 3);
  }
  std::size_t decorated = 0;
  for (const auto& t : build(1)) {
    if (t.textureRect.left == 700) ++decorated;
  }
  std::size_t expectedDecorated = 0;
  std::size_t layers = 0;
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) expectedDecorated += (VectorHash(X0 + x, Y0 + y) & 12u) == 4u;
  }
  for (const auto& t : build(0)) {
    if (t.textureRect.left >= 500 && t.textureRect.left < 540) ++layers;
  }
  EXPECT_EQ(decorated, expectedDecorated);
  EXPECT_GT(expectedDecorated, 0u);
  EXPECT_EQ(layers, 4u * 16u);  // only the sub-chunk's rim meets air
}

TEST_F(TileSelectionTest, TreeBarkAndBranchShading) {
  sprite(3).type = BLOCK_TYPE_TREE;
  sprite(3).treeWide = 2;
  sprite(3).treeHigh = 2;
  sprite(3).treeTiles[0] = {100, 100};
  sprite(3).treeTiles[1] = {200, 100};
  sprite(3).treeTiles[2] = {300, 100};
  put(1, 1, 3);
  put(1, 2, 5);  // another block above shades the trunk
  put(2, 1, 3);  // the same trunk closes the east side
  auto tiles = build(0);
  std::vector<Quad> mine;
  for (const auto& t : tiles) {
    if (t.textureRect.top == 100 && t.textureRect.left < 310 && (t.position.y == Pixel(1, 1).y)) {
      if (t.position.x <= 8.0f) mine.push_back({t.textureRect, t.position});
    }
  }
  // World (257, 257): column 1, row 2 - 1 - 1 = 0; west bark 8 pixels to the left.
  EXPECT_EQ(mine, (std::vector<Quad>{{{108, 100, 8, 8}, Pixel(1, 1)}, {{308, 100, 8, 8}, {0, Pixel(1, 1).y}}}));
  EXPECT_EQ(tiles[0].colour, sf::Color(175, 175, 175, 255));

  world.clearChunk(1, 1);
  sprite(4).type = BLOCK_TYPE_BRANCH;
  for (int o = 0; o < 4; ++o) {
    sprite(4).branchTiles[o][0] = {10 * o, 600, 0};
    sprite(4).branchTiles[o][1] = {10 * o, 610, 0};
  }
  info(4).isFlippableHorizontally = true;
  Block branch(4);
  branch.flipH = true;
  putCell(0, 1, branch);  // odd world row
  tiles = build(0);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].textureRect, sf::IntRect(10, 610, 8, 8));
  EXPECT_EQ(tiles[0].colour, sf::Color::White);
  EXPECT_TRUE(build(1).empty());
}

TEST_F(TileSelectionTest, EdgeFlags) {
  sprite(5).type = BLOCK_TYPE_SIMPLE;
  info(6).isCover = true;
  info(7).geometry = GEOMETRY_TYPE_SLOPED;
  info(7).isFlippableHorizontally = true;
  struct Case {
    const char* what;
    std::uint16_t id;
    std::uint16_t neighbour;  // on all four sides
    bool flipX;
    bool joinSolid;
    EdgeFlags expected;  // north, south, east, west
  };
  const Case cases[] = {
      {"air", 3, 0, false, true, {1, 1, 1, 1}},
      {"same block", 3, 3, false, false, {0, 0, 0, 0}},
      {"other block", 3, 5, false, false, {1, 1, 1, 1}},
      {"other solid joins", 3, 5, false, true, {0, 0, 0, 0}},
      {"block 1 joins nothing solid", 1, 5, false, true, {1, 1, 1, 1}},
      {"cover of another kind", 3, 6, false, true, {0, 1, 1, 1}},
      {"slope facing west and north", 3, 7, false, true, {0, 1, 1, 0}},
      {"slope flipped in x", 3, 7, true, true, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    world.clearChunk(1, 1);
    Block nb(c.neighbour);
    nb.flipH = c.flipX;
    for (auto [x, y] : {std::pair{5, 6}, {5, 4}, {6, 5}, {4, 5}}) putCell(x, y, nb);
    put(5, 5, c.id);
    EXPECT_EQ(edges(5, 5, c.id, c.joinSolid), c.expected) << c.what;
  }
}

TEST_F(TileSelectionTest, DecoratorsAreAddedOncePerPass) {
  info(3).hasDecorators = true;
  info(3).decorators = {BlockInfo::Decorator{800, 8}, BlockInfo::Decorator{808, 8}};
  info(3).hasEdgeDecorators = true;
  for (int i = 0; i < 8; ++i) info(3).edgeDecorators[i] = {true, 900 + 10 * i, 0, 1};
  Block cell(3);
  cell.aux1 = 2;
  cell.aux4 = 12;  // dy +2
  putCell(3, 3, cell);
  Block noDecorator(3);
  noDecorator.aux1 = 3;  // past the list
  putCell(9, 9, noDecorator);
  world.setBlock(X0 + 9, Y0 + 9, noDecorator);

  const auto all = buildAll();
  int decorators = 0;
  for (const auto& t : all) decorators += t.textureRect.left == 808;
  EXPECT_EQ(decorators, 4);

  // Alone, the cell shows its four corners in quadrant order: south-west,
  // north-west, south-east, north-east; the raised cell lifts the northern ones.
  std::vector<Quad> corners;
  for (const auto& t : build(3)) {
    if (t.position.x == 24.0f + 0.0f && t.textureRect.left >= 899) corners.push_back({t.textureRect, t.position});
  }
  const float y = Pixel(3, 3).y;
  EXPECT_EQ(corners, (std::vector<Quad>{{{959, -1, 10, 10}, {24, y}},
                                        {{969, -1, 10, 10}, {24, y - 2}},
                                        {{949, -1, 10, 10}, {24, y}},
                                        {{939, -1, 10, 10}, {24, y - 2}}}));
  for (const auto& t : build(3)) {
    if (t.textureRect.left == 808) {
      EXPECT_EQ(t.position, sf::Vector2f(24, y - 2));
      EXPECT_TRUE(t.useMask);
    }
  }
}

TEST_F(TileSelectionTest, OverlayDrawsItsBaseThenItself) {
  sprite(3).tileX = 30;
  sprite(4).tileX = 40;
  info(4).isOverlay = true;
  info(4).baseBlock = 3;
  put(0, 0, 4);
  const auto tiles = build(0);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].textureRect.left, 30);
  EXPECT_EQ(tiles[1].textureRect.left, 40);
}

TEST_F(TileSelectionTest, EmptyTileListsDrawNothing) {
  BlockSprite& s = sprite(3);
  struct Case {
    BlockSpriteType kind;
    bool sloped;
  };
  const Case cases[] = {{BLOCK_TYPE_SIMPLE_VARYING, false}, {BLOCK_TYPE_TILED, false},
                        {BLOCK_TYPE_TILED_WITH_EDGES, false}, {BLOCK_TYPE_EDGED, true},
                        {BLOCK_TYPE_SNAKE, false}, {BLOCK_TYPE_TREE, false}};
  for (const Case& c : cases) {
    s = BlockSprite{};
    s.type = c.kind;
    info(3).geometry = c.sloped ? GEOMETRY_TYPE_SLOPED : GEOMETRY_TYPE_FULL;
    put(4, 4, 3);
    std::size_t tiles = 0;
    for (const auto& t : buildAll()) {
      // The edged and snake fills are fixed tiles, not lists.
      if (t.textureRect != sf::IntRect(0, 8, 8, 8) && t.textureRect.left != 16) ++tiles;
    }
    EXPECT_EQ(tiles, 0u) << "kind " << c.kind;
  }
}

TEST_F(TileSelectionTest, CellNoiseIsFixedByTheRegionSeed) {
  assign();
  const TileSelector a(&world, blocks.manager, sprites);
  Region other;
  other.seed = region.seed;
  World second(3, 3);
  second.region = &other;
  const TileSelector b(&second, blocks.manager, sprites);
  bool differs = false;
  for (int x : {256, 300, 511}) {
    EXPECT_EQ(a.cellNoise(x, x + 7), b.cellNoise(x, x + 7));
    const sf::Vector2f n = a.cellNoise(x, x + 7);
    EXPECT_GE(n.x, 0.0f);
    EXPECT_LE(n.x, 0.1f);
    EXPECT_GE(n.y, 0.0f);
    EXPECT_LE(n.y, 1.0f);
  }
  other.seed = 99;
  const TileSelector c(&second, blocks.manager, sprites);
  for (int x = 256; x < 300; ++x) differs |= a.cellNoise(x, x) != c.cellNoise(x, x);
  EXPECT_TRUE(differs);
  world.region = nullptr;
  EXPECT_EQ(TileSelector(&world, blocks.manager, sprites).cellNoise(300, 300), sf::Vector2f(0, 0));
}

TEST_F(TileSelectionTest, OnlyBlockLayersAndRealChunksAreBuilt) {
  assign();
  RecordingContext ctx;
  const TileSelector selector(&world, blocks.manager, sprites);
  TQ_EXPECT_FATAL(selector.buildSubChunkLayer(ctx, TileRenderLayer::Fluid, world.getChunk(1, 1), 1, 1, 0, 0, 0),
                  "tileRenderLayer == TileRenderLayer::Foreground");
  TQ_EXPECT_FATAL(selector.buildSubChunkLayer(ctx, TileRenderLayer::Background, nullptr, 1, 1, 0, 0, 0),
                  "chunk != nullptr");
  EXPECT_TRUE(ctx.tiles.empty());
}

}  // namespace
}  // namespace tq::test
