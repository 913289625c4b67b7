#pragma once
// Tile selection: which pictures of the block sprite sheet make up each cell
// of a sub-chunk, by the block type's sprite kind, the cell's state (variation,
// flips, manual edges, offset), its neighbours and the render pass. Both tile
// renderers fill a sub-chunk layer with four calls of buildSubChunkLayer,
// passes 0 to 3; tiles of a later pass are drawn over earlier ones.
//
// Cell state fields read: variant (variation), aux1 (decorator, 1-based),
// aux2 (manual edges: bit 3 north, 2 south, 1 east, 0 west), aux4 (offset
// index), flipH, flipV.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/world/blocksprite.h"

namespace tq {

class BlockManager;
class BlockSpriteManager;
class World;
struct Block;
struct BlockInfo;

// Which sides of a cell are open (1) for edge pictures.
struct EdgeFlags {
  std::uint8_t north = 0;
  std::uint8_t south = 0;
  std::uint8_t east = 0;
  std::uint8_t west = 0;
  friend bool operator==(const EdgeFlags&, const EdgeFlags&) = default;
};

// The pixel offset of a cell's tile; dy > 0 moves it up.
struct CellOffset {
  int dx = 0;
  int dy = 0;
  friend bool operator==(const CellOffset&, const CellOffset&) = default;
};

// The offset table: offset index (0..15) to pixel offset.
CellOffset OffsetOfIndex(int index);

// The tile index ("tile", "tile_n", ... "tile_nesw") of an open-side mask
// (north 8, east 4, south 2, west 1).
int EdgeTileIndex(int openMask);

// The fixed tiles of the block sprite sheet.
inline constexpr int kFillTileX = 0;
inline constexpr int kFillTileY = 8;
// The slope mask tile of orientation o = (flip x ? 1 : 0) + (flip y ? 2 : 0).
sf::Vector2i SlopeMaskTile(int orientation);

class TileSelector {
 public:
  // world may be null (neighbours then read as air, no cell noise); the block
  // tables are required.
  TileSelector(const World* world, const BlockManager& blocks, const BlockSpriteManager& sprites);
  // The core's world and tables (FATAL without a block manager or sprite
  // manager).
  static TileSelector FromCore();

  // One layer (Foreground, Midground or Background) of sub-chunk (subX, subY)
  // of world chunk (chunkX, chunkY) for one pass: the cells, then their
  // overlays and decorators. FATAL for another layer or a null chunk.
  void buildSubChunkLayer(TileRenderContext& ctx, TileRenderLayer tileRenderLayer, const WorldChunk* chunk,
                          int chunkX, int chunkY, int subX, int subY, int pass) const;

  // The tiles of one cell drawn with the sprite of spriteId (the cell's own
  // id, or an overlay's base block). masking: the image renderer's mask pass
  // (no padding, no offsets for the offset copies, no pass filters, slope mask
  // tiles for slopes).
  void buildCellTiles(TileRenderContext& ctx, BlockSpriteType kind, std::uint16_t spriteId, const BlockInfo& info,
                      int pass, bool masking, int worldX, int worldY, int localX, int localY, float pixelX,
                      float pixelY, const Block& cell, bool foreground) const;

  // Open sides of the cell at (worldX, worldY) drawn as block id. joinSolid:
  // any solid neighbour closes a side (not for id 1 on the foreground), and a
  // cover block of another kind opens the east, south and west sides.
  EdgeFlags edgeFlags(bool joinSolid, int worldX, int worldY, std::uint16_t id, bool foreground) const;

  // A cover block takes the offset of the block it rests on, one pixel higher
  // on blocks 164 and 227.
  CellOffset cellOffset(const Block& cell, int worldX, int worldY, bool isCover) const;

  TileRenderData makeTileTemplate(BlockSpriteType kind, std::uint16_t spriteId, const BlockInfo& info,
                                  bool masking, int worldX, int worldY, int localX, int localY,
                                  bool foreground) const;

  // The cell's hue noise pair, fixed by the region's seed; (0, 0) without a
  // world or region.
  sf::Vector2f cellNoise(int x, int y) const;

 private:
  struct CellContext;

  Block cellAt(int x, int y, bool foreground) const;
  const BlockInfo& infoOf(std::uint16_t id, bool foreground) const;
  const BlockSprite& spriteOf(std::uint16_t id, bool foreground) const;
  bool same(std::uint16_t neighbour, std::uint16_t id, bool foreground) const;

  void buildEdged(const CellContext& c) const;
  void buildSnake(const CellContext& c) const;
  void buildTree(const CellContext& c) const;
  void addDecorations(TileRenderContext& ctx, TileRenderLayer layer, const Block& cell, const Block& front,
                      int worldX, int worldY, int lx, int ly, int chunkLocalX, int chunkLocalY,
                      bool foreground) const;

  const World* mWorld;
  const BlockManager& mBlocks;
  const BlockSpriteManager& mSprites;
  bool mHasNoise = false;
  Random mNoise;
};

}  // namespace tq
