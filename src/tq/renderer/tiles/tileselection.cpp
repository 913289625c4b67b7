#include "tq/renderer/tiles/tileselection.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tq/common/log.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/world/block.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/vectorhash.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr CellOffset kOffsets[16] = {{0, 0}, {-1, 0}, {1, 0}, {-2, 0}, {2, 0}, {-3, 0}, {3, 0}, {3, 0},
                                     {0, 0}, {0, -1}, {0, 1}, {0, -2}, {0, 2}, {0, -3}, {0, 3}, {0, 3}};

constexpr int kEdgeTileOfMask[16] = {0, 4, 3, 7, 2, 9, 6, 12, 1, 8, 10, 13, 5, 14, 11, 15};

constexpr std::uint8_t kManualNorth = 8;
constexpr std::uint8_t kManualSouth = 4;
constexpr std::uint8_t kManualEast = 2;
constexpr std::uint8_t kManualWest = 1;

const sf::Color kShaded(175, 175, 175, 255);

// A non-negative remainder for the non-negative divisors used here.
int Mod(int a, int n) {
  const int r = a % n;
  return r < 0 ? r + n : r;
}

bool FlipX(const Block& cell, const BlockInfo& info) { return cell.flipH && info.isFlippableHorizontally; }
bool FlipY(const Block& cell, const BlockInfo& info) { return cell.flipV && info.isFlippableVertically; }

bool IsForegroundLayer(TileRenderLayer layer) {
  return layer == TileRenderLayer::Foreground || layer == TileRenderLayer::Midground;
}

// Whether the layer leaves out a foreground type of this render layer.
bool FilteredOut(TileRenderLayer layer, const BlockInfo& info) {
  return (layer == TileRenderLayer::Foreground && info.renderLayer == RENDER_LAYER_BACKGROUND) ||
         (layer == TileRenderLayer::Midground && info.renderLayer == RENDER_LAYER_FOREGROUND);
}

}  // namespace

CellOffset OffsetOfIndex(int index) { return kOffsets[index & 15]; }

int EdgeTileIndex(int openMask) { return kEdgeTileOfMask[openMask & 15]; }

sf::Vector2i SlopeMaskTile(int orientation) {
  return {16 + 8 * (orientation & 1), 8 * ((orientation >> 1) & 1)};
}

// Everything the rules of one cell share.
struct TileSelector::CellContext {
  TileRenderContext& ctx;
  BlockSpriteType kind;
  std::uint16_t spriteId;
  const BlockInfo& info;
  const BlockSprite& sprite;  // the drawn sprite (the base block's for an overlay)
  int pass;
  bool masking;
  int worldX;
  int worldY;
  int localX;
  int localY;
  float pixelX;
  float pixelY;
  const Block& cell;
  bool foreground;
  CellOffset offset;
  int orientation;
  bool flipX;
  bool flipY;
  const TileSelector& selector;
  mutable std::optional<TileRenderData> base;

  // Drawn in this pass: the mask pass draws everything.
  bool inPass() const { return masking || pass == sprite.renderLayerIndex; }

  const TileRenderData& templ() const {
    if (!base) {
      base = selector.makeTileTemplate(kind, spriteId, info, masking, worldX, worldY, localX, localY, foreground);
    }
    return *base;
  }

  // An unpadded rectangle at a position.
  void add(int left, int top, int width, int height, float x, float y, sf::Color colour = sf::Color::White) const {
    TileRenderData t = templ();
    t.textureRect = {left, top, width, height};
    t.position = {x, y};
    t.colour = colour;
    ctx.addTile(t);
  }

  // The 8 x 8 tile at (tx, ty) with p pixels around it (none in the mask pass).
  TileRenderData padded(int tx, int ty, int p) const {
    if (masking) p = 0;
    TileRenderData t = templ();
    t.textureRect = {tx - p, ty - p, 8 + 2 * p, 8 + 2 * p};
    t.origin = {static_cast<float>(p), static_cast<float>(p)};
    return t;
  }

  void addAt(TileRenderData t, float x, float y) const {
    t.position = {x, y};
    ctx.addTile(t);
  }

  // The main tile of a cell: an extra copy in place when only lowered or
  // raised (the gap below or above stays covered), then the shifted one.
  template <typename Emit>
  void withOffsetCopies(const Emit& emit) const {
    if (offset.dx == 0 && offset.dy != 0 && !info.isCover) emit(pixelX, pixelY);
    if (masking) {
      emit(pixelX, pixelY);
    } else {
      emit(pixelX + static_cast<float>(offset.dx), pixelY - static_cast<float>(offset.dy));
    }
  }

  void addWithOffsetCopies(const TileRenderData& t) const {
    withOffsetCopies([&](float x, float y) { addAt(t, x, y); });
  }
};

TileSelector::TileSelector(const World* world, const BlockManager& blocks, const BlockSpriteManager& sprites)
    : mWorld(world), mBlocks(blocks), mSprites(sprites) {
  if (world != nullptr && world->region != nullptr) {
    mHasNoise = true;
    mNoise.seed(world->region->seed);
  }
}

TileSelector TileSelector::FromCore() {
  TQ_CHECK(gCore != nullptr && gCore->blockManager != nullptr && gCore->blockSprites != nullptr);
  return TileSelector(gCore->world, *gCore->blockManager, *gCore->blockSprites);
}

void TileRenderer::buildSubChunkLayer(TileRenderContext& ctx, TileRenderLayer layer, const WorldChunk* chunk,
                                      int chunkX, int chunkY, int subX, int subY, int pass) {
  TileSelector::FromCore().buildSubChunkLayer(ctx, layer, chunk, chunkX, chunkY, subX, subY, pass);
}

sf::Vector2f TileRenderer::cellNoise(int x, int y) {
  if (gCore == nullptr || gCore->blockManager == nullptr || gCore->blockSprites == nullptr) return {0.0f, 0.0f};
  return TileSelector::FromCore().cellNoise(x, y);
}

Block TileSelector::cellAt(int x, int y, bool foreground) const {
  if (mWorld == nullptr || x < 0 || y < 0) return Block();
  return mWorld->getBlockInLayer(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), foreground);
}

const BlockInfo& TileSelector::infoOf(std::uint16_t id, bool foreground) const {
  return foreground ? mBlocks.getBlockInfo(id) : mBlocks.getWallInfo(id);
}

const BlockSprite& TileSelector::spriteOf(std::uint16_t id, bool foreground) const {
  return foreground ? mSprites.blockSprite(id) : mSprites.wallSprite(id);
}

bool TileSelector::same(std::uint16_t neighbour, std::uint16_t id, bool foreground) const {
  return foreground ? mBlocks.sameBaseBlock(neighbour, id) : mBlocks.hasVariant(neighbour, id);
}

sf::Vector2f TileSelector::cellNoise(int x, int y) const {
  if (!mHasNoise) return {0.0f, 0.0f};
  const double a = 1.5 * mNoise.noise(0.0, 0.005 * x, 0.005 * y);
  const double b = 2.0 * mNoise.noise(0.01 * x, 0.01 * y, 0.0);
  return {static_cast<float>(std::clamp(b, 0.0, 1.0) * 0.1), static_cast<float>(std::clamp(std::abs(a), 0.0, 1.0))};
}

CellOffset TileSelector::cellOffset(const Block& cell, int worldX, int worldY, bool isCover) const {
  if (!isCover) return OffsetOfIndex(cell.aux4);
  // A cover lies on the block below and follows its offset.
  const Block below = cellAt(worldX, worldY - 1, true);
  CellOffset offset = OffsetOfIndex(below.aux4);
  if (below.type == 164 || below.type == 227) offset.dy += 1;
  return offset;
}

TileRenderData TileSelector::makeTileTemplate(BlockSpriteType kind, std::uint16_t spriteId, const BlockInfo& info,
                                              bool masking, int worldX, int worldY, int localX, int localY,
                                              bool foreground) const {
  TileRenderData t;
  int s = 0;
  if (kind == BLOCK_TYPE_EDGED) {
    // Edged blocks of one kind share a mask value whatever their slope, so
    // their edges meet in the mask. The unsloped form is looked up in the
    // cell's own layer: for a wall the foreground table would give an
    // unrelated block's parent.
    const BlockInfo& drawn = infoOf(spriteId, foreground);
    const std::uint16_t unsloped = drawn.isSloped() && drawn.parent != 0 ? drawn.parent : spriteId;
    s = std::min<int>(unsloped, 255);
  }
  t.maskColour = {16.0f * static_cast<float>(localX) / 255.0f, 16.0f * static_cast<float>(localY) / 255.0f,
                  static_cast<float>(s) / 255.0f, 1.0f};
  if (!masking) {
    t.useMask = !info.isCover;
    if (info.hasColourShift) t.colourShift = {info.hue, info.saturation, info.mix, 0.0f};
    t.hueShift = cellNoise(worldX, worldY);
  }
  return t;
}

EdgeFlags TileSelector::edgeFlags(bool joinSolid, int worldX, int worldY, std::uint16_t id, bool foreground) const {
  const bool solidJoins = !foreground || id != 1;
  // dir: 0 north, 1 south, 2 east, 3 west.
  auto open = [&](int nx, int ny, int dir) -> std::uint8_t {
    const Block nb = cellAt(nx, ny, foreground);
    if (nb.type == 0) return 1;
    const BlockInfo& ni = infoOf(nb.type, foreground);
    const bool sloped = ni.isSloped();
    const bool fx = FlipX(nb, ni);
    const bool fy = FlipY(nb, ni);
    bool facing = false;  // a slope whose solid side faces the cell
    switch (dir) {
      case 0: facing = !fy; break;
      case 1: facing = fy; break;
      case 2: facing = fx; break;
      default: facing = !fx; break;
    }
    const bool solid = ni.isFullGeometry() || (sloped && facing);
    const bool sameBlock = same(nb.type, id, foreground);
    const bool joined = solid && ((joinSolid && solidJoins) || sameBlock);
    if (!joined) return 1;
    if (dir != 0 && joinSolid && ni.isCover && !sameBlock) return 1;
    return 0;
  };
  EdgeFlags f;
  f.north = open(worldX, worldY + 1, 0);
  f.south = open(worldX, worldY - 1, 1);
  f.east = open(worldX + 1, worldY, 2);
  f.west = open(worldX - 1, worldY, 3);
  return f;
}

void TileSelector::buildCellTiles(TileRenderContext& ctx, BlockSpriteType kind, std::uint16_t spriteId,
                                  const BlockInfo& info, int pass, bool masking, int worldX, int worldY, int localX,
                                  int localY, float pixelX, float pixelY, const Block& cell, bool foreground) const {
  const bool fx = FlipX(cell, info);
  const bool fy = FlipY(cell, info);
  const CellContext c{ctx,    kind,   spriteId, info,       spriteOf(spriteId, foreground),
                      pass,   masking, worldX,  worldY,     localX,
                      localY, pixelX, pixelY,   cell,       foreground,
                      cellOffset(cell, worldX, worldY, info.isCover), (fx ? 1 : 0) + (fy ? 2 : 0),
                      fx,     fy,     *this,    std::nullopt};
  const BlockSprite& s = c.sprite;
  const bool sloped = info.isSloped();

  switch (kind) {
    case BLOCK_TYPE_SIMPLE: {
      if (!c.inPass()) return;
      TileRenderData t = c.templ();
      t.textureRect = {s.tileX, s.tileY, 8, 8};
      c.addWithOffsetCopies(t);
      return;
    }
    case BLOCK_TYPE_SIMPLE_ORIENTED: {
      if (!c.inPass()) return;
      const PaddedTile& tile = s.orientedTiles[c.orientation];
      c.addWithOffsetCopies(c.padded(tile.x, tile.y, tile.padding));
      return;
    }
    case BLOCK_TYPE_SIMPLE_VARYING: {
      if (!c.inPass() || s.variationCount <= 0) return;
      const int v = std::min<int>(cell.variant, std::min(s.variationCount, 16) - 1);
      TileRenderData t = c.padded(s.variationX[v], s.variationY[v], s.variationPadding);
      t.flipX = fx;
      t.flipY = fy;
      c.addWithOffsetCopies(t);
      return;
    }
    case BLOCK_TYPE_TILED: {
      if (!c.inPass() || s.tiledWide <= 0 || s.tiledHigh <= 0) return;
      const int column = Mod(Mod(worldX, 256), s.tiledWide);
      const int row = Mod(768 - Mod(worldY, 256), s.tiledHigh);
      const PaddedTile& tile = s.tiledCells[row][column];
      TileRenderData t = c.padded(tile.x, tile.y, tile.padding);
      if (!sloped) {
        c.addWithOffsetCopies(t);
      } else if (masking) {
        const sf::Vector2i m = SlopeMaskTile(c.orientation);
        c.add(m.x, m.y, 8, 8, pixelX, pixelY);
      } else {
        t.slopeHack = true;
        c.addAt(t, pixelX, pixelY);
      }
      return;
    }
    case BLOCK_TYPE_TILED_WITH_EDGES: {
      if (!c.inPass() || s.edgeTilesWide <= 0 || s.edgeTilesHigh <= 0) return;
      const std::uint8_t manual = s.useManualEdges ? cell.aux2 : 0;
      const EdgeFlags e = edgeFlags(false, worldX, worldY, cell.type, foreground);
      const int mask = 8 * ((manual & kManualNorth) || e.north) + 4 * ((manual & kManualEast) || e.east) +
                       2 * ((manual & kManualSouth) || e.south) + ((manual & kManualWest) || e.west);
      const int i = EdgeTileIndex(mask);
      const int column = Mod(worldX, s.edgeTilesWide);
      const int row = Mod(768 - worldY, s.edgeTilesHigh);
      TileRenderData t = c.templ();
      t.textureRect = {s.edgeTileX[i] + 8 * column, s.edgeTileY[i] + 8 * row, 8, 8};
      c.addWithOffsetCopies(t);
      return;
    }
    case BLOCK_TYPE_EDGED:
      buildEdged(c);
      return;
    case BLOCK_TYPE_SNAKE:
      buildSnake(c);
      return;
    case BLOCK_TYPE_TREE:
      if (c.inPass()) buildTree(c);
      return;
    case BLOCK_TYPE_BRANCH: {
      if (!masking && pass != 0) return;
      const Block above = cellAt(worldX, worldY + 1, foreground);
      const bool shaded = above.type != 0 && !same(above.type, spriteId, foreground);
      const PaddedTile& tile = info.sprite.branchTiles[c.orientation][worldY & 1];
      TileRenderData t = c.padded(tile.x, tile.y, tile.padding);
      t.colour = shaded ? kShaded : sf::Color::White;
      c.addAt(t, pixelX, pixelY);
      return;
    }
  }
}

void TileSelector::buildEdged(const CellContext& c) const {
  const BlockSprite& s = c.sprite;
  const BlockInfo& info = c.info;
  const bool sloped = info.isSloped();
  const float px = c.pixelX;
  const float py = c.pixelY;
  const int dx = c.offset.dx;
  const int dy = c.offset.dy;

  // 1. The solid fill under the edges.
  if (!c.masking && c.pass == 0) {
    const sf::Color fill = info.sprite.edged.fillColour;
    if (!sloped) {
      c.add(kFillTileX, kFillTileY, 8, 8, px, py, fill);
      // Close the gap the offset opens between the cell and its neighbour.
      if (dy < 0) {
        c.add(kFillTileX, kFillTileY, 8, -dy, px, py + 8.0f, fill);
      } else if (dy == 0 && dx < 0) {
        c.add(kFillTileX, kFillTileY, -dx, 8, px + static_cast<float>(dx), py, fill);
      } else if (dy == 0 && dx > 0) {
        c.add(kFillTileX, kFillTileY, dx, 8, px + 8.0f, py, fill);
      } else if (dy > 0) {
        c.add(kFillTileX, kFillTileY, 8, dy, px, py - static_cast<float>(dy), fill);
      }
    } else {
      const sf::Vector2i m = SlopeMaskTile(c.orientation);
      TileRenderData t = c.templ();
      t.textureRect = {m.x, m.y, 8, 8};
      t.colour = fill;
      t.slopeHack = true;
      t.useMask = false;
      c.addAt(t, px, py);
    }
  } else if (c.masking && !sloped) {
    c.add(kFillTileX, kFillTileY, 8, 8, px, py);
  }

  // 2. The edges, drawn over the fills of every neighbour.
  if (!c.masking && c.pass != 2) return;
  const int group = s.edged.edgeGroup;
  auto joins = [&](std::uint16_t id) {
    const BlockInfo& ni = infoOf(id, c.foreground);
    const BlockSprite& own = ni.sprite;
    if (own.type == BLOCK_TYPE_EDGED && own.edged.edgeGroup == group) return true;
    if (own.type == BLOCK_TYPE_SNAKE) return true;
    if (ni.isOverlay) {
      const BlockSprite& base = infoOf(ni.baseBlock, c.foreground).sprite;
      if (base.type == BLOCK_TYPE_EDGED && base.edged.edgeGroup == group) return true;
    }
    return false;
  };
  const int top = 256 * (mWorld != nullptr ? mWorld->chunksHigh() : WorldHeight) - 257;
  const int right = 256 * (mWorld != nullptr ? mWorld->chunksWide() : WorldWidth) - 257;
  // dir: 0 north, 1 east, 2 south, 3 west.
  auto isOpen = [&](int nx, int ny, int dir, bool onBorder) {
    if (onBorder) return false;
    const Block nb = cellAt(nx, ny, c.foreground);
    if (nb.type == 1) return false;
    if (nb.type == 0) return true;
    if (joins(nb.type)) return false;
    if (!same(nb.type, c.spriteId, c.foreground)) return true;
    const BlockInfo& ni = infoOf(nb.type, c.foreground);
    if (ni.isFullGeometry()) return false;
    if (ni.isSloped()) {
      // A slope closes the side its solid half faces.
      switch (dir) {
        case 0: return FlipY(nb, ni);
        case 3: return FlipX(nb, ni);
        case 1: return !FlipX(nb, ni);
        default: return !FlipY(nb, ni);
      }
    }
    return true;
  };
  const int wx = c.worldX;
  const int wy = c.worldY;
  const bool openN = isOpen(wx, wy + 1, 0, wy == top);
  const bool openE = isOpen(wx + 1, wy, 1, wx == right);
  const bool openS = isOpen(wx, wy - 1, 2, wy == 256);
  const bool openW = isOpen(wx - 1, wy, 3, wx == 256);

  const bool hx = c.flipX;
  const bool vy = c.flipY;
  auto addFrom = [&](const vek::inlined_vector<PaddedTile, EdgedBlockSprite::MaxVars>& list, int index, float x,
                     float y) {
    const PaddedTile& t = list[static_cast<std::size_t>(Mod(index, static_cast<int>(list.size())))];
    c.addAt(c.padded(t.x, t.y, t.padding), x, y);
  };
  const auto& edges = s.edged.edges;
  if (sloped) {
    const int dir = vy ? (hx ? SPRITE_DIR_SOUTH_EAST : SPRITE_DIR_SOUTH_WEST)
                       : (hx ? SPRITE_DIR_NORTH_EAST : SPRITE_DIR_NORTH_WEST);
    if (!edges[dir].empty()) addFrom(edges[dir], wx + wy, px, py);
  }
  const int rowIndex = 768 - Mod(wy, 256);
  if (openW && !edges[SPRITE_DIR_WEST].empty() && (!sloped || hx)) {
    addFrom(edges[SPRITE_DIR_WEST], rowIndex, px + static_cast<float>(std::min(dx, 0)), py);
  }
  if (openE && !edges[SPRITE_DIR_EAST].empty() && (!sloped || !hx)) {
    addFrom(edges[SPRITE_DIR_EAST], rowIndex, px + static_cast<float>(std::max(dx, 0)), py);
  }
  if (openS && !edges[SPRITE_DIR_SOUTH].empty() && (!sloped || !vy)) {
    addFrom(edges[SPRITE_DIR_SOUTH], wx, px, py - static_cast<float>(std::min(dy, 0)));
  }
  if (openN && !edges[SPRITE_DIR_NORTH].empty() && (!sloped || vy)) {
    addFrom(edges[SPRITE_DIR_NORTH], wx, px, py - static_cast<float>(std::max(dy, 0)));
  }
}

void TileSelector::buildSnake(const CellContext& c) const {
  const SnakeBlockSprite& n = c.sprite.snake;
  const float px = c.pixelX;
  const float py = c.pixelY;

  if (c.masking || c.pass == 0) {
    if (!c.info.isSloped()) {
      c.add(kFillTileX, kFillTileY, 8, 8, px, py, c.info.sprite.snake.fillColour);
    } else {
      static bool warned = false;
      if (!warned) {
        warned = true;
        TQ_LOG(WARN) << "Sloped snaking blocks not yet implemented!";
      }
    }
  }

  const int tw = n.tilesWide;
  const int th = n.tilesHigh;
  if (tw <= 0 || th <= 0) return;
  const int wx = c.worldX;
  const int wy = c.worldY;
  const int gx = wx / tw;
  const int mx = wx % tw;
  const int gy = wy / th;
  const int my = wy % th;
  const int pass = c.pass;

  if (c.masking || (pass == 1 && (VectorHash(gx, gy) & 12u) == 4u)) {
    const PaddedTile& d = n.internalDecoration;
    c.addAt(c.padded(d.x + 8 * mx, d.y + 8 * (th - 1 - my), d.padding), px, py);
  }

  // Neighbour facts by step: 0 north, 1 west, 2 east, 3 south.
  struct Step {
    int ax, ay;  // the adjacent cell
    int gx, gy;  // the cell just beyond the tile group
    std::uint8_t ownBit;
    int layer;
  };
  const Step steps[4] = {
      {wx, wy + 1, wx, gy * th + th, kManualNorth, SPRITE_DIR_NORTH},
      {wx - 1, wy, gx * tw - 1, wy, kManualWest, SPRITE_DIR_WEST},
      {wx + 1, wy, gx * tw + tw, wy, kManualEast, SPRITE_DIR_EAST},
      {wx, wy - 1, wx, gy * th - 1, kManualSouth, SPRITE_DIR_SOUTH},
  };
  bool groupSame[4];
  bool nearSame[4];
  std::uint8_t bits[4];
  for (int i = 0; i < 4; ++i) {
    groupSame[i] = cellAt(steps[i].gx, steps[i].gy, c.foreground).type == c.spriteId;
    const Block adjacent = cellAt(steps[i].ax, steps[i].ay, c.foreground);
    nearSame[i] = adjacent.type == c.spriteId;
    bits[i] = groupSame[i] ? adjacent.aux2 : 0;
  }
  const std::uint8_t own = c.cell.aux2;
  enum { N = 0, W = 1, E = 2, S = 3 };
  auto has = [](std::uint8_t b, std::uint8_t bit) { return (b & bit) != 0; };

  // Internal corners, by list: north-west 0, north-east 1, south-west 2, south-east 3.
  auto addCorner = [&](int list) {
    const auto& tiles = n.internalCorners[list];
    if (pass < 0 || static_cast<std::size_t>(pass) >= tiles.size()) return;
    const PaddedTile& t = tiles[static_cast<std::size_t>(pass)];
    c.addAt(c.padded(t.x, t.y, t.padding), px, py);
  };
  const bool sw = mx == 0 && my == 0 && !has(own, kManualWest) && !has(own, kManualSouth) &&
                  ((groupSame[W] && has(bits[W], kManualSouth)) || (groupSame[S] && has(bits[S], kManualWest)));
  const bool se = mx == tw - 1 && my == 0 && !has(own, kManualEast) && !has(own, kManualSouth) &&
                  ((groupSame[E] && has(bits[E], kManualSouth)) || (groupSame[S] && has(bits[S], kManualEast)));
  const bool ne = mx == tw - 1 && my == th - 1 && !has(own, kManualEast) && !has(own, kManualNorth) &&
                  ((groupSame[E] && has(bits[E], kManualNorth)) || (groupSame[N] && has(bits[N], kManualEast)));
  const bool nw = mx == 0 && my == th - 1 && !has(own, kManualWest) && !has(own, kManualNorth) &&
                  ((groupSame[W] && has(bits[W], kManualNorth)) || (groupSame[N] && has(bits[N], kManualWest)));

  for (int i = 0; i < 4; ++i) {
    if (sw) addCorner(2);
    if (se) addCorner(3);
    if (ne) addCorner(1);
    if (nw) addCorner(0);

    const auto& list = n.layers[steps[i].layer];
    if (!((!groupSame[i] || !nearSame[i] || has(own, steps[i].ownBit)) && pass >= 0 &&
          static_cast<std::size_t>(pass) < list.size())) {
      continue;
    }
    const PaddedTile& t = list[static_cast<std::size_t>(pass)];
    int left = t.x + 8 * mx;
    int top = t.y + 8 * (th - 1 - my);
    int p = mx == 0 && my == 0 ? t.padding : 0;
    if (!nearSame[i]) {
      // The picture at the group image's edge on this side.
      switch (i) {
        case N: top = t.y; break;
        case E: left = t.x + 8 * (tw - 1); break;
        case S: top = t.y + 8 * (th - 1); break;
        default: left = t.x; break;
      }
      p = t.padding;
    }
    if (c.masking) p = 0;
    TileRenderData tile = c.templ();
    tile.textureRect = {left - p, top - p, 8 + 2 * p, 8 + 2 * p};
    tile.origin = {static_cast<float>(p), static_cast<float>(p)};
    c.addAt(tile, px, py);
  }
}

void TileSelector::buildTree(const CellContext& c) const {
  const BlockSprite& own = c.info.sprite;
  const int tw = own.treeWide;
  const int th = own.treeHigh;
  if (tw <= 0 || th <= 0) return;
  const int wx = c.worldX;
  const int wy = c.worldY;
  const bool fg = c.foreground;

  const Block east = cellAt(wx + 1, wy, fg);
  const Block west = cellAt(wx - 1, wy, fg);
  const BlockInfo& ei = infoOf(east.type, fg);
  const BlockInfo& wi = infoOf(west.type, fg);
  const bool eastOpen = east.type == 0 || !same(east.type, c.spriteId, fg) ||
                        !(ei.isFullGeometry() || (ei.isSloped() && FlipX(east, ei)));
  const bool westOpen = west.type == 0 || !same(west.type, c.spriteId, fg) ||
                        !(wi.isFullGeometry() || (wi.isSloped() && !FlipX(west, wi)));
  const int column = Mod(wx, tw);
  const int row = th - 1 - Mod(wy, th);
  const Block above = cellAt(wx, wy + 1, fg);
  const sf::Color colour =
      above.type != 0 && !same(above.type, c.spriteId, fg) ? kShaded : sf::Color::White;

  const BlockSprite::TreeTile& trunk = own.treeTiles[0];
  const BlockSprite::TreeTile& barkEast = own.treeTiles[1];
  const BlockSprite::TreeTile& barkWest = own.treeTiles[2];
  if (!c.info.isSloped()) {
    c.withOffsetCopies([&](float x, float y) {
      c.add(trunk.x + 8 * column, trunk.y + 8 * row, 8, 8, x, y, colour);
      if (c.masking) return;
      if (eastOpen) c.add(barkEast.x + 8 * column, barkEast.y + 8 * row, 8, 8, x + 8.0f, y, colour);
      if (westOpen) c.add(barkWest.x + 8 * column, barkWest.y + 8 * row, 8, 8, x - 8.0f, y, colour);
    });
  } else if (c.masking) {
    const sf::Vector2i m = SlopeMaskTile(c.orientation);
    c.add(m.x, m.y, 8, 8, c.pixelX, c.pixelY, colour);
  } else {
    TileRenderData t = c.templ();
    t.textureRect = {trunk.x + 8 * column, trunk.y + 8 * row, 8, 8};
    t.colour = colour;
    t.slopeHack = true;
    c.addAt(t, c.pixelX, c.pixelY);
  }
}

void TileSelector::buildSubChunkLayer(TileRenderContext& ctx, TileRenderLayer tileRenderLayer,
                                      const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY,
                                      int pass) const {
  TQ_CHECK(tileRenderLayer == TileRenderLayer::Foreground || tileRenderLayer == TileRenderLayer::Midground ||
           tileRenderLayer == TileRenderLayer::Background);
  TQ_CHECK(chunk != nullptr);
  if (chunk == nullptr || !(IsForegroundLayer(tileRenderLayer) || tileRenderLayer == TileRenderLayer::Background)) {
    return;
  }
  const bool foreground = IsForegroundLayer(tileRenderLayer);
  const Block* cells = foreground ? chunk->foreground : chunk->background;
  subX &= 15;
  subY &= 15;

  // Main sweep: column by column from the west, each from the bottom.
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const int cx = 16 * subX + lx;
      const int cy = 16 * subY + ly;
      const Block& cell = cells[cy * kChunkCells + cx];
      if (cell.type == 0) continue;
      const BlockInfo& info = infoOf(cell.type, foreground);
      if (foreground && FilteredOut(tileRenderLayer, info)) continue;
      // An overlay draws its base block here and itself with the decorations.
      const std::uint16_t spriteId = info.isOverlay && info.baseBlock != 0 ? info.baseBlock : cell.type;
      const BlockSprite& sprite = spriteOf(spriteId, foreground);
      buildCellTiles(ctx, sprite.type, spriteId, info, pass, false, 256 * chunkX + cx, 256 * chunkY + cy, lx, ly,
                     8.0f * static_cast<float>(lx), 120.0f - 8.0f * static_cast<float>(ly), cell, foreground);
    }
  }

  // Decoration sweep: the same in every pass.
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const int cx = 16 * subX + lx;
      const int cy = 16 * subY + ly;
      const Block& cell = cells[cy * kChunkCells + cx];
      if (cell.type == 0) continue;
      const Block& front = foreground ? cell : chunk->foreground[cy * kChunkCells + cx];
      addDecorations(ctx, tileRenderLayer, cell, front, 256 * chunkX + cx, 256 * chunkY + cy, lx, ly, cx, cy,
                     foreground);
    }
  }
}

void TileSelector::addDecorations(TileRenderContext& ctx, TileRenderLayer layer, const Block& cell,
                                  const Block& front, int worldX, int worldY, int lx, int ly, int chunkLocalX,
                                  int chunkLocalY, bool foreground) const {
  const BlockInfo& info = infoOf(cell.type, foreground);
  if (foreground && FilteredOut(layer, info)) return;
  const CellOffset offset = OffsetOfIndex(cell.aux4);
  const float px = 8.0f * static_cast<float>(lx);
  const float py = 120.0f - 8.0f * static_cast<float>(ly);

  std::optional<TileRenderData> base;
  auto templ = [&]() -> TileRenderData {
    if (!base) {
      TileRenderData t;
      t.useMask = true;
      if (info.hasColourShift) t.colourShift = {info.hue, info.saturation, info.mix, 0.0f};
      t.maskColour = {16.0f * static_cast<float>(lx) / 255.0f, 16.0f * static_cast<float>(ly) / 255.0f, 0.0f,
                      1.0f};
      t.hueShift = cellNoise(chunkLocalX, chunkLocalY);
      base = t;
    }
    return *base;
  };

  if (info.isOverlay) {
    const BlockSprite& own = spriteOf(cell.type, foreground);
    buildCellTiles(ctx, own.type, cell.type, info, 0, false, worldX, worldY, lx, ly, px, py, cell, foreground);
  }

  if (info.hasDecorators && cell.aux1 >= 1 && static_cast<std::size_t>(cell.aux1) <= info.decorators.size()) {
    const BlockInfo::Decorator& d = info.decorators[cell.aux1 - 1u];
    TileRenderData t = templ();
    t.textureRect = {d.x, d.y, 8, 8};
    t.position = {px + static_cast<float>(offset.dx), py - static_cast<float>(offset.dy)};
    ctx.addTile(t);
  }

  if (!info.hasEdgeDecorators) return;
  if (layer == TileRenderLayer::Background && front.type != 0) {
    // A wall hidden behind a solid block shows no edges.
    const BlockInfo& fi = infoOf(front.type, true);
    if (fi.geometry == GEOMETRY_TYPE_FULL && fi.collision == COLLISION_TYPE_FULL) return;
  }
  const EdgeFlags e = edgeFlags(true, worldX, worldY, cell.type, foreground);
  const bool n = e.north, s = e.south, east = e.east, w = e.west;
  const bool cnw = n && w, cne = n && east, csw = s && w, cse = s && east;
  const bool sn = n && !cnw && !cne;
  const bool ss = s && !csw && !cse;
  const bool se = east && !cne && !cse;
  const bool sw = w && !cnw && !csw;
  static constexpr int kQuadrants[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& q : kQuadrants) {
    const int qx = q[0];
    const int qy = q[1];
    const bool north = qy == 1 && (sn || cnw || cne);
    const bool south = qy == -1 && (ss || csw || cse);
    const bool toEast = qx == 1 && (se || cne || cse);
    const bool toWest = qx == -1 && (sw || cnw || csw);
    int index = -1;
    if (north && toWest) index = SPRITE_DIR_NORTH_WEST;
    else if (north && toEast) index = SPRITE_DIR_NORTH_EAST;
    else if (south && toWest) index = SPRITE_DIR_SOUTH_WEST;
    else if (south && toEast) index = SPRITE_DIR_SOUTH_EAST;
    else if (north && sn) index = SPRITE_DIR_NORTH;
    else if (south && ss) index = SPRITE_DIR_SOUTH;
    else if (toEast && se) index = SPRITE_DIR_EAST;
    else if (toWest && sw) index = SPRITE_DIR_WEST;
    if (index < 0) continue;
    const BlockInfo::EdgeDecorator& d = info.edgeDecorators[index];
    if (!d.present) continue;
    const int p = d.padding;
    const int v = (qy == 1 && offset.dy > 0) || (qy == -1 && offset.dy < 0) ? offset.dy : 0;
    TileRenderData t = templ();
    t.textureRect = {d.x - p, d.y - p, 8 + 2 * p, 8 + 2 * p};
    t.origin = {static_cast<float>(p), static_cast<float>(p)};
    t.position = {px + static_cast<float>(offset.dx), py - static_cast<float>(v)};
    ctx.addTile(t);
  }
}

}  // namespace tq
