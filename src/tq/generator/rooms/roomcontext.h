#pragma once
// What the room furnishing steps share while one room is furnished, and the
// dressing operations they are built from. Private to the furnishing code.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/common/strongalias.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class WorldGeneratorImpl;

// The blocks and walls the furnishing writes, by list name, looked up once.
struct RoomBlockIds {
  // Foreground.
  std::uint16_t bluestoneBrick;
  std::uint16_t bluestoneDecorative;
  std::uint16_t bookshelf;
  std::uint16_t goldBlock;
  std::uint16_t goldDecorative;
  std::uint16_t goldFloor;
  std::uint16_t goldRoof;
  std::uint16_t graystone;
  std::uint16_t graystoneDecorative;
  std::uint16_t graystoneFloor;
  std::uint16_t graystoneLedge;
  std::uint16_t graystoneSlope4East;
  std::uint16_t graystoneStep;
  std::uint16_t platform;
  std::uint16_t pyreslab;
  std::uint16_t redstone;
  std::uint16_t redstoneStairs;
  std::uint16_t stoneBrick;
  std::uint16_t stoneBrickSlope;
  std::uint16_t woodBeamDark;
  std::uint16_t woodPlanks;
  // Walls.
  std::uint16_t altarWall;
  std::uint16_t bluestoneColumnWall;
  std::uint16_t bluestoneDecorative2Wall;
  std::uint16_t bluestoneDecorativeStripWall;
  std::uint16_t bluestoneDecorativeWall;
  std::uint16_t bluestoneFrozenWall;
  std::uint16_t bluestoneRaisedCornerWall;
  std::uint16_t bluestoneRaisedWall;
  std::uint16_t bluestoneRaisedWideWall;
  std::uint16_t bluestoneWall;
  std::uint16_t cragWall;
  std::uint16_t goldWall;
  std::uint16_t goldWallDecorative;
  std::uint16_t redstoneAltWall;
  std::uint16_t redstoneWall;
  std::uint16_t woodHutZigzagWall;
};

const RoomBlockIds& RoomIds();

// One element of a non-empty list, by uniformInt over its indexes.
template <class T>
const T& PickFrom(Random& random, const std::vector<T>& list) {
  return list[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(list.size()) - 1))];
}

struct RoomContext {
  // Set-up: the room's measures and materials from the request, the floor
  // positions of the lower half, no supports. The output list is the
  // caller's.
  RoomContext(const FurnishRequest& request, WorldGeneratorImpl& generator, std::vector<WorldObjectInfo>& output);

  WorldGeneratorImpl& generator;
  Random& random;
  Array2D<BlockData>& blocks;
  const FurnishRequest& request;
  int X;
  int Y;
  int W;
  int H;
  int right;   // X + W - 1
  int bottom;  // Y - H + 1
  int cx;
  int cy;
  std::uint16_t materialBlock;
  std::uint16_t materialWall;
  // The lower half of the room less two columns at each side.
  sf::Rect<int> floorRect;
  std::vector<sf::Vector2<int>> floorPositions;
  std::vector<int> supports;  // the kind of every corner support placed
  std::vector<WorldObjectInfo>& output;
  Block scratch;

  // ---- Operations ----

  void addObject(WorldObjectInfo object, int layer);
  // Up to 20 random floor positions where the object may stand and layer 0
  // is free; false when none was found (no draw without positions).
  bool placeOnFloor(ResourceID type);
  // Flags: 0x01 raised borders, 0x02 decorative bands, 0x04 windows,
  // 0x08 a tapestry, 0x10 paintings, 0x20 wall columns, 0x40 a strip,
  // 0x80 raised wide borders.
  void dressWalls(unsigned flags);
  // A column two cells wide from row y up, height cells high.
  void buildWallColumn(int x, int y, int height);
  // supportKind 1 stone supports, 2 ledges, 3 wooden supports; left corner,
  // then right.
  void placeCornerSupports(int supportKind);
  void setCornerTrim(int x, int y);
  // Furnishing sets 0 to 10.
  void furnish(int set);
  void refreshFloorPositions();

  // ---- Cell tests and writes ----
  // Writes off the grid land on a scratch block, so the grid's out-of-range
  // element keeps reading as air and the random draws stay the same.

  bool inGrid(int x, int y) const { return blocks.inBounds(x, y); }
  bool isAir(int x, int y) const { return blocks.at(x, y).foreground == Block(); }
  bool isMaterial(int x, int y) const;
  bool isMaterialWall(int x, int y) const;
  // The layer becomes a fresh block of the type (the layer's extra byte 0).
  Block& writeForeground(int x, int y, std::uint16_t type);
  Block& writeWall(int x, int y, std::uint16_t type);
  static void setVariant(Block& block, int variant);
  // A random sprite variant for types drawn with varying tiles.
  void randomVariant(Block& block, bool foreground);
  // canAttach with minimum foundation 0, and layer 0 free at the cell.
  bool canStand(int x, int y, int dx, int dy) const;
};

// The stages of FurnishRoom after the kind's dressing: the floor style of the
// kind (0: none), the feature of a style, the kind's objects.
int ChooseFloorStyle(RoomContext& room);
void BuildFloorFeature(RoomContext& room, int style);
void PlaceKindObjects(RoomContext& room, int style);

}  // namespace tq
