#pragma once
// How a block type's tiles are cut from the block sprite sheet. Every block
// definition carries its own sprite keys (they are never inherited); the
// block manager reads them into a BlockSprite and the block-sprite manager
// builds its drawing data from it. All coordinates are pixels of the sheet;
// a tile is 8 by 8 pixels and a padding of p pixels reaches p / 8 of a block
// beyond the cell.

#include <SFML/Graphics/Color.hpp>

#include "vek/inlined_vector.h"

namespace tq {

enum BlockSpriteType : int {
  BLOCK_TYPE_SIMPLE = 0,
  BLOCK_TYPE_SIMPLE_ORIENTED = 1,
  BLOCK_TYPE_SIMPLE_VARYING = 2,
  BLOCK_TYPE_TILED = 3,
  BLOCK_TYPE_TILED_WITH_EDGES = 4,
  BLOCK_TYPE_EDGED = 5,
  BLOCK_TYPE_SNAKE = 6,
  BLOCK_TYPE_TREE = 7,
  BLOCK_TYPE_BRANCH = 8,
};

enum FillPattern : int {
  FILL_PATTERN_SOLID = 0,
  FILL_PATTERN_STONE = 1,
  FILL_PATTERN_MOSS = 2,
  FILL_PATTERN_ORE = 3,
};

// Directions of the edge and layer lists, in list order. The diagonals count
// as north for the side paddings.
enum BlockSpriteDirection : int {
  SPRITE_DIR_NORTH = 0,
  SPRITE_DIR_EAST = 1,
  SPRITE_DIR_SOUTH = 2,
  SPRITE_DIR_WEST = 3,
  SPRITE_DIR_NORTH_EAST = 4,
  SPRITE_DIR_SOUTH_EAST = 5,
  SPRITE_DIR_SOUTH_WEST = 6,
  SPRITE_DIR_NORTH_WEST = 7,
};

// A tile with the extra pixels drawn around it on every side.
struct PaddedTile {
  int x = 0;
  int y = 0;
  int padding = 0;
  friend bool operator==(const PaddedTile&, const PaddedTile&) = default;
};

struct EdgedBlockSprite {
  static constexpr int MaxVars = 4;
  using Tile = PaddedTile;

  sf::Color fillColour{0, 0, 0, 255};
  sf::Color fillPatternColour{0, 0, 0, 255};
  FillPattern fillPattern = FILL_PATTERN_SOLID;
  // North, east, south, west, north-east, south-east, south-west, north-west.
  vek::inlined_vector<Tile, MaxVars> edges[8];
  int edgeGroup = 0;
};

struct SnakeBlockSprite {
  static constexpr int MaxLayers = 4;
  using Tile = PaddedTile;

  sf::Color fillColour{0, 0, 0, 255};
  int tilesWide = 0;
  int tilesHigh = 0;
  // In the direction order of EdgedBlockSprite::edges.
  vek::inlined_vector<Tile, MaxLayers> layers[8];
  // North-west, north-east, south-west, south-east.
  vek::inlined_vector<Tile, MaxLayers> internalCorners[4];
  Tile internalDecoration;
};

struct BlockSprite {
  struct TreeTile {
    int x = 0;
    int y = 0;
  };

  BlockSpriteType type = BLOCK_TYPE_SIMPLE;

  // BLOCK_TYPE_SIMPLE
  int tileX = 0;
  int tileY = 0;

  // BLOCK_TYPE_SIMPLE_ORIENTED: "tile_00", "tile_01", "tile_10", "tile_11".
  PaddedTile orientedTiles[4];

  // BLOCK_TYPE_SIMPLE_VARYING
  int variationX[16] = {};
  int variationY[16] = {};
  int variationCount = 0;
  int variationPadding = 0;

  // BLOCK_TYPE_TILED: the pattern, indexed [row][column].
  int tiledWide = 0;
  int tiledHigh = 0;
  int tiledX = 0;
  int tiledY = 0;
  int tiledPadding = 0;
  PaddedTile tiledCells[16][16];

  // BLOCK_TYPE_TILED_WITH_EDGES: "tile", "tile_n", "tile_e", "tile_s",
  // "tile_w", "tile_ne", "tile_es", "tile_sw", "tile_wn", "tile_ew",
  // "tile_sn", "tile_nes", "tile_esw", "tile_swn", "tile_wne", "tile_nesw".
  int edgeTileX[16] = {};
  int edgeTileY[16] = {};
  int edgeTilesWide = 0;
  int edgeTilesHigh = 0;
  bool useManualEdges = false;

  EdgedBlockSprite edged;  // BLOCK_TYPE_EDGED
  SnakeBlockSprite snake;  // BLOCK_TYPE_SNAKE

  // BLOCK_TYPE_TREE: "tile", "tile_e", "tile_w".
  int treeWide = 0;
  int treeHigh = 0;
  TreeTile treeTiles[3];

  // BLOCK_TYPE_BRANCH: two tiles for each of "tile_00", "tile_01", "tile_10", "tile_11".
  PaddedTile branchTiles[4][2];

  int freeTileX = -1;
  int freeTileY = -1;
  int renderLayerIndex = 0;
};

}  // namespace tq
