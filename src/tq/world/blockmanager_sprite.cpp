// The sprite keys of a block definition: which tiles of the block sprite sheet
// a block type is drawn with, how far they reach beyond the cell, and which
// rectangles its particle colours are sampled from.

#include <algorithm>
#include <stdexcept>
#include <string>

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/hexcolour.h"
#include "tq/common/log.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr int kPaddingNorth = 0;
constexpr int kPaddingSouth = 1;
constexpr int kPaddingEast = 2;
constexpr int kPaddingWest = 3;

struct Direction {
  const char* key;
  int side;  // index into spritePadding; the diagonals count as north
};
constexpr Direction kDirections[8] = {
    {"north", kPaddingNorth},      {"east", kPaddingEast},        {"south", kPaddingSouth},
    {"west", kPaddingWest},        {"north_east", kPaddingNorth}, {"south_east", kPaddingNorth},
    {"south_west", kPaddingNorth}, {"north_west", kPaddingNorth},
};

constexpr int kLastSheetCoord = kMaxBlockSheetSide - 1;
constexpr int kMaxSizeInTiles = kMaxBlockSheetSide / 8;

[[noreturn]] void Stop(const char* what) { throw std::runtime_error(what); }

void Require(const char* label, const Dictionary& o, const char* field) {
  if (!RequireField(label, o, field)) Stop(field);
}

sf::Rect<int> PaddedRect(int x, int y, int p) { return sf::Rect<int>(x - p, y + p, 8 + 2 * p, 8 + 2 * p); }

void AddWhileFewer(BlockInfo& info, const sf::Rect<int>& rect) {
  if (info.sampleRects.size() < 4) info.sampleRects.push_back(rect);
}

// Checked reads of a definition's numbers; a value out of range warns and
// reads as the key's default (see CheckedBlockValue).
int ReadCoord(ResourceID block, const char* where, const Dictionary& o, const char* key) {
  return CheckedBlockValue(block, where, key, o.get<int>(key, 0), 0, kLastSheetCoord, 0);
}

// An absolute coordinate, or one relative to a base that is in range itself.
int ReadCoordOrOffset(ResourceID block, const char* where, const Dictionary& o, const char* abs,
                      const char* rel, int base) {
  if (o.has(abs)) return ReadCoord(block, where, o, abs);
  const long long value = static_cast<long long>(base) + o.get<int>(rel, 0);
  return CheckedBlockValue(block, where, rel, value, 0, kLastSheetCoord, base);
}

int ReadPadding(ResourceID block, const char* where, const Dictionary& o) {
  return CheckedBlockValue(block, where, "padding", o.get<int>("padding", 0), 0, kMaxBlockSheetSide, 0);
}

int ReadSizeInTiles(ResourceID block, const Dictionary& d, const char* key) {
  return CheckedBlockValue(block, "block_sprite", key, d.get<int>(key, 0), 0, kMaxSizeInTiles, 0);
}

PaddedTile ReadTile(ResourceID block, const Dictionary& o, const char* label, const char* where) {
  Require(label, o, "x");
  Require(label, o, "y");
  const int x = ReadCoord(block, where, o, "x");
  const int y = ReadCoord(block, where, o, "y");
  return PaddedTile{x, y, ReadPadding(block, where, o)};
}

// A list of padded tiles under a direction key; more than four is FATAL.
template <typename List>
void ReadTileList(ResourceID block, const char* listKey, const Json::Value& tileList, List& out,
                  const char* check, const char* what, const char* key, const char* tail) {
  if (tileList.size() > static_cast<Json::ArrayIndex>(List::capacity())) {
    TQ_LOG(FATAL) << "Check failed: (" << check << "): " << what << key << tail;
    Stop(check);
  }
  const std::string where = std::string(listKey) + "." + key;
  for (const Json::Value& value : tileList) out.push_back(ReadTile(block, Dictionary(&value), "tile", where.c_str()));
}

const Json::Value& MemberArray(const Dictionary& o, const char* key) {
  return o.has(key) ? o.getArray(key) : gNullJsonValue;
}

void ReadFreeTileOf(ResourceID block, const Dictionary& o, BlockSprite& sprite, int baseX, int baseY) {
  if (!(o.has("x") || o.has("dx"))) {
    TQ_LOG(FATAL) << "Check failed: (o.has(\"x\") || o.has(\"dx\")): ";
    Stop("free_tile");
  }
  if (!(o.has("y") || o.has("dy"))) {
    TQ_LOG(FATAL) << "Check failed: (o.has(\"y\") || o.has(\"dy\")): ";
    Stop("free_tile");
  }
  sprite.freeTileX = ReadCoordOrOffset(block, "free_tile", o, "x", "dx", baseX);
  sprite.freeTileY = ReadCoordOrOffset(block, "free_tile", o, "y", "dy", baseY);
}

}  // namespace

void ReadFreeTile(const Dictionary& o, BlockSprite& sprite, int baseX, int baseY) {
  ReadFreeTileOf(ResourceID(), o, sprite, baseX, baseY);
}

BlockSprite BlockManager::parseBlockSprite(BlockInfo& info, const Dictionary& d) {
  BlockSprite s;
  const ResourceID block = info.resourceId;
  s.renderLayerIndex = d.get<int>("render_layer_index", 0);
  Require("block_sprite", d, "type");
  const std::string type = d.get<std::string>("type", "");
  double* padding = info.spritePadding;
  int baseX = 0;
  int baseY = 0;

  if (type == "BLOCK_TYPE_SIMPLE") {
    s.type = BLOCK_TYPE_SIMPLE;
    Require("block_sprite", d, "tile");
    const Dictionary tile = d.getDictionary("tile");
    Require("block_sprite.tile", tile, "x");
    Require("block_sprite.tile", tile, "y");
    s.tileX = ReadCoord(block, "tile", tile, "x");
    s.tileY = ReadCoord(block, "tile", tile, "y");
    AddWhileFewer(info, sf::Rect<int>(s.tileX, s.tileY, 8, 8));
    baseX = s.tileX;
    baseY = s.tileY;

  } else if (type == "BLOCK_TYPE_SIMPLE_ORIENTED") {
    s.type = BLOCK_TYPE_SIMPLE_ORIENTED;
    Require("block_sprite", d, "tile_00");
    std::fill(padding, padding + 4, 0.0);
    static const char* const kKeys[4] = {"tile_00", "tile_01", "tile_10", "tile_11"};
    for (int i = 0; i < 4; ++i) {
      s.orientedTiles[i] = d.has(kKeys[i])
                               ? ReadTile(block, d.getDictionary(kKeys[i]), "block_sprite.tile_??", kKeys[i])
                               : s.orientedTiles[0];
      AddWhileFewer(info, sf::Rect<int>(s.orientedTiles[i].x, s.orientedTiles[i].y, 8, 8));
    }
    baseX = s.orientedTiles[0].x;
    baseY = s.orientedTiles[0].y;

  } else if (type == "BLOCK_TYPE_SIMPLE_VARYING") {
    s.type = BLOCK_TYPE_SIMPLE_VARYING;
    s.variationCount = 1;
    if (d.has("num_variations")) {
      TQ_LOG(WARN) << "num_variations is deprecated. Block " << info.name << " is still using it.";
    }
    Require("block_sprite", d, "tiles");
    int stored = 0;
    int lastX = 0;
    int lastY = 0;
    int i = 0;
    for (const Json::Value& value : d.getArray("tiles")) {
      const int element = i++;
      if (element >= 16) {
        TQ_LOG(WARN) << "Block " << info.name << " has too many variations!";
        continue;
      }
      const Dictionary o(&value);
      const std::string label = "block_sprite.tile[" + std::to_string(element) + "]";
      const char* where = label.c_str();
      if (!o.has("x")) Require(label.c_str(), o, "dx");
      const int x = ReadCoordOrOffset(block, where, o, "x", "dx", lastX);
      if (o.has("x")) lastX = x;
      if (!o.has("y")) Require(label.c_str(), o, "dy");
      const int y = ReadCoordOrOffset(block, where, o, "y", "dy", lastY);
      if (o.has("y")) lastY = y;
      s.variationPadding = ReadPadding(block, where, o);
      s.variationX[element] = x;
      s.variationY[element] = y;
      std::fill(padding, padding + 4, s.variationPadding / 8.0);
      AddWhileFewer(info, PaddedRect(x, y, s.variationPadding));
      stored = element + 1;
    }
    s.variationCount = stored;
    baseX = s.variationX[0];
    baseY = s.variationY[0];

  } else if (type == "BLOCK_TYPE_TILED") {
    s.type = BLOCK_TYPE_TILED;
    Require("block_sprite", d, "tiles_wide");
    Require("block_sprite", d, "tiles_high");
    s.tiledWide = d.get<int>("tiles_wide", 0);
    s.tiledHigh = d.get<int>("tiles_high", 0);
    if (s.tiledWide > 16 || s.tiledHigh > 16) {
      TQ_LOG(FATAL) << "Block " << info.name << " is too wide for tiling!";
      Stop("tiles_wide");
    }
    s.tiledWide = CheckedBlockValue(block, "block_sprite", "tiles_wide", s.tiledWide, 0, 16, 0);
    s.tiledHigh = CheckedBlockValue(block, "block_sprite", "tiles_high", s.tiledHigh, 0, 16, 0);
    if (d.has("tile")) {
      const Dictionary tile = d.getDictionary("tile");
      Require("block_sprite.tile", tile, "x");
      Require("block_sprite.tile", tile, "y");
      s.tiledX = ReadCoord(block, "tile", tile, "x");
      s.tiledY = ReadCoord(block, "tile", tile, "y");
      s.tiledPadding = ReadPadding(block, "tile", tile);
      const int p = s.tiledPadding;
      std::fill(padding, padding + 4, std::max(padding[kPaddingNorth], p / 8.0));
      for (int c = 0; c < s.tiledWide; ++c) {
        for (int r = 0; r < s.tiledHigh; ++r) {
          s.tiledCells[r][c] = PaddedTile{s.tiledX + c * (8 + 2 * p), s.tiledY + r * (8 + 2 * p), p};
          AddWhileFewer(info, PaddedRect(s.tiledCells[r][c].x, s.tiledCells[r][c].y, p));
        }
      }
    } else if (d.has("tiles")) {
      int k = 0;
      for (const Json::Value& value : d.getArray("tiles")) {
        const PaddedTile cell = ReadTile(block, Dictionary(&value), "tile", "tiles");
        const int index = k++;
        // The pattern holds 16 rows of tiledWide cells; elements past it
        // have nowhere to go.
        if (s.tiledWide <= 0 || index / s.tiledWide >= 16) {
          TQ_LOG(WARN) << "Block " << info.name << " has more tiles than its pattern holds";
          continue;
        }
        s.tiledCells[index / s.tiledWide][index % s.tiledWide] = cell;
        std::fill(padding, padding + 4, std::max(padding[kPaddingNorth], s.tiledPadding / 8.0));
        AddWhileFewer(info, PaddedRect(cell.x, cell.y, cell.padding));
      }
    }
    baseX = s.tiledX;
    baseY = s.tiledY;

  } else if (type == "BLOCK_TYPE_TILED_WITH_EDGES") {
    s.type = BLOCK_TYPE_TILED_WITH_EDGES;
    Require("block_sprite", d, "tiles_wide");
    Require("block_sprite", d, "tiles_high");
    Require("block_sprite", d, "tile");
    s.edgeTilesWide = ReadSizeInTiles(block, d, "tiles_wide");
    s.edgeTilesHigh = ReadSizeInTiles(block, d, "tiles_high");
    s.useManualEdges = d.get<bool>("use_manual_edges", false);
    const Dictionary tile = d.getDictionary("tile");
    Require("block_sprite.tile", tile, "x");
    Require("block_sprite.tile", tile, "y");
    s.edgeTileX[0] = ReadCoord(block, "tile", tile, "x");
    s.edgeTileY[0] = ReadCoord(block, "tile", tile, "y");
    static const char* const kKeys[16] = {"tile",     "tile_n",   "tile_e",   "tile_s",  "tile_w",  "tile_ne",
                                          "tile_es",  "tile_sw",  "tile_wn",  "tile_ew", "tile_sn", "tile_nes",
                                          "tile_esw", "tile_swn", "tile_wne", "tile_nesw"};
    for (int i = 1; i < 16; ++i) {
      int x = s.edgeTileX[0];
      int y = s.edgeTileY[0];
      if (d.has(kKeys[i])) {
        const Dictionary o = d.getDictionary(kKeys[i]);
        if (!(o.has("x") || o.has("dx"))) {
          TQ_LOG(FATAL) << "block_sprite.tile_xx doesn't have an x coord";
          Stop("tile_xx");
        }
        x = ReadCoordOrOffset(block, kKeys[i], o, "x", "dx", s.edgeTileX[0]);
        if (!(o.has("y") || o.has("dy"))) {
          TQ_LOG(FATAL) << "block_sprite.tile_xx doesn't have a y coord";
          Stop("tile_xx");
        }
        y = ReadCoordOrOffset(block, kKeys[i], o, "y", "dy", s.edgeTileY[0]);
      }
      s.edgeTileX[i] = x;
      s.edgeTileY[i] = y;
      AddWhileFewer(info, sf::Rect<int>(x, y, 8, 8));
    }
    baseX = s.edgeTileX[0];
    baseY = s.edgeTileY[0];

  } else if (type == "BLOCK_TYPE_EDGED") {
    s.type = BLOCK_TYPE_EDGED;
    Require("block_sprite", d, "edges");
    EdgedBlockSprite& e = s.edged;
    e.edgeGroup = d.get<int>("edge_group", 0);
    e.fillColour = ColorFromHex(d.get<std::string>("fill_colour", "#000000"));
    e.fillPatternColour = ColorFromHex(d.get<std::string>("fill_pattern_colour", "#000000"));
    const std::string pattern = d.get<std::string>("fill_pattern", "FILL_PATTERN_SOLID");
    if (pattern == "FILL_PATTERN_SOLID") {
      e.fillPattern = FILL_PATTERN_SOLID;
    } else if (pattern == "FILL_PATTERN_STONE") {
      e.fillPattern = FILL_PATTERN_STONE;
    } else if (pattern == "FILL_PATTERN_MOSS") {
      e.fillPattern = FILL_PATTERN_MOSS;
    } else if (pattern == "FILL_PATTERN_ORE") {
      e.fillPattern = FILL_PATTERN_ORE;
    } else {
      TQ_LOG(WARN) << "Unknown fill pattern " << pattern << " in " << info.name;
    }
    const Dictionary edges = d.getDictionary("edges");
    for (int dir = 0; dir < 8; ++dir) {
      ReadTileList(block, "edges", MemberArray(edges, kDirections[dir].key), e.edges[dir],
                   "tileList.size() <= EdgedBlockSprite::MaxVars", "Block ", kDirections[dir].key, " has too many tiles");
      for (const PaddedTile& t : e.edges[dir]) {
        double& side = padding[kDirections[dir].side];
        side = std::max(side, t.padding / 8.0);
        if (dir == SPRITE_DIR_NORTH) info.sampleRects.push_back(PaddedRect(t.x, t.y, t.padding));
      }
    }

  } else if (type == "BLOCK_TYPE_SNAKE") {
    s.type = BLOCK_TYPE_SNAKE;
    Require("block_sprite", d, "layers");
    SnakeBlockSprite& n = s.snake;
    n.tilesWide = ReadSizeInTiles(block, d, "tiles_wide");
    n.tilesHigh = ReadSizeInTiles(block, d, "tiles_high");
    n.fillColour = d.has("fill_colour") ? ColorFromHex(d.get<std::string>("fill_colour", "")) : sf::Color(0, 0, 0, 255);
    const Dictionary layers = d.getDictionary("layers");
    for (int dir = 0; dir < 8; ++dir) {
      ReadTileList(block, "layers", MemberArray(layers, kDirections[dir].key), n.layers[dir],
                   "tileList.size() <= SnakeBlockSprite::MaxLayers", "Block ", kDirections[dir].key,
                   " has too many layers");
      for (const PaddedTile& t : n.layers[dir]) {
        double& side = padding[kDirections[dir].side];
        side = std::max(side, t.padding / 8.0);
        if (dir == SPRITE_DIR_NORTH) AddWhileFewer(info, PaddedRect(t.x, t.y, t.padding));
      }
    }
    static const char* const kCorners[4] = {"north_west", "north_east", "south_west", "south_east"};
    const Dictionary corners = d.getDictionary("internal_corners");
    for (int c = 0; c < 4; ++c) {
      ReadTileList(block, "internal_corners", MemberArray(corners, kCorners[c]), n.internalCorners[c],
                   "tileList.size() <= SnakeBlockSprite::MaxLayers", "Internal corner ", kCorners[c],
                   " has too many layers");
    }
    if (d.has("internal_decorations")) {
      n.internalDecoration = ReadTile(block, d.getDictionary("internal_decorations"), "tile", "internal_decorations");
    }

  } else if (type == "BLOCK_TYPE_TREE") {
    s.type = BLOCK_TYPE_TREE;
    for (const char* key : {"tiles_wide", "tiles_high", "tile", "tile_e", "tile_w"}) Require("block_sprite", d, key);
    s.treeWide = ReadSizeInTiles(block, d, "tiles_wide");
    s.treeHigh = ReadSizeInTiles(block, d, "tiles_high");
    static const char* const kKeys[3] = {"tile", "tile_e", "tile_w"};
    for (int i = 0; i < 3; ++i) {
      const Dictionary tile = d.getDictionary(kKeys[i]);
      Require("block_sprite.tile", tile, "x");
      Require("block_sprite.tile", tile, "y");
      const int x = ReadCoord(block, kKeys[i], tile, "x");
      s.treeTiles[i] = BlockSprite::TreeTile{x, ReadCoord(block, kKeys[i], tile, "y")};
    }
    AddWhileFewer(info, sf::Rect<int>(s.treeTiles[0].x, s.treeTiles[0].y, 8 * s.treeWide, 8 * s.treeHigh));
    padding[kPaddingNorth] = 0.0;
    padding[kPaddingSouth] = 0.0;
    padding[kPaddingEast] = 0.25;
    padding[kPaddingWest] = 0.25;

  } else if (type == "BLOCK_TYPE_BRANCH") {
    s.type = BLOCK_TYPE_BRANCH;
    static const char* const kKeys[4] = {"tile_00", "tile_01", "tile_10", "tile_11"};
    for (const char* key : kKeys) Require("block_sprite", d, key);
    for (int i = 0; i < 4; ++i) {
      const Json::Value& tileList = d.getArray(kKeys[i]);
      if (tileList.size() != 2) {
        TQ_LOG(FATAL) << "Check failed: (tileList.size() == 2): Block " << info.name
                      << " doesn't have 2 blocks per tile spec in " << kKeys[i];
        Stop("branch");
      }
      for (Json::ArrayIndex t = 0; t < 2; ++t) {
        s.branchTiles[i][t] = ReadTile(block, Dictionary(&tileList[t]), "tile", kKeys[i]);
        AddWhileFewer(info, PaddedRect(s.branchTiles[i][t].x, s.branchTiles[i][t].y, s.branchTiles[i][t].padding));
      }
    }

  } else {
    TQ_LOG(FATAL) << "Unknown blocksprite type " << type;
    Stop("type");
  }

  if (d.has("free_tile")) {
    ReadFreeTileOf(block, d.getDictionary("free_tile"), s, baseX, baseY);
  } else {
    s.freeTileX = baseX;
    s.freeTileY = baseY;
  }
  return s;
}

}  // namespace tq
