#pragma once
// The room-and-corridor engine of the built underground regions: a grid of
// cells cut into rooms, joined by doors, hatches, breaches and tunnels. It
// writes no blocks; its callers turn the cell grid into blocks. Grid cells
// are y-up (row 0 at the bottom); a rectangle {left, top, width, height}
// covers columns left .. left + width - 1 and rows top - height + 1 .. top.

#include <cstdint>
#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"

namespace tq {

class Random;

// Per-cell restriction of where rooms go.
enum class DungeonMask : std::int32_t {
  Free = 0,
  Outside = 1,  // open side: a room within four cells of it is an edge room
  Blocked = 2,  // no room, no wall (unless the spec allows walls there), no stretching
};

enum class DungeonCellType : std::int32_t {
  Empty = 0,  // untouched solid ground
  Open = 1,
  Room = 2,
  Wall = 3,
  SideDoor = 4,  // door in a side wall
  Hatch = 5,     // door in a floor or ceiling
  Rubble = 7,
  Tunnel = 8,
};

// What a dungeon room is used for once the dungeon generator has typed it.
enum class RoomType : std::int32_t {
  None = 0,
  Entrance = 1,
  Room = 2,
  Hall = 3,
  Table = 32,
  Treasure = 33,
  Living = 34,
  Spikes = 35,
  Merchant = 36,
  TombsAntechamber = 64,
  TombsChamber = 65,
  Hidden = 66,
  Graves = 67,
  Library = 68,
  CathedralLiving = 96,
};

struct DungeonSpec {
  sf::Vector2i dimensions{32, 32};
  int minRoomWidth = 4;
  int minRoomHeight = 4;
  int maxRoomWidth = -1;  // -1: no limit
  int maxRoomHeight = -1;
  double stopChance = 0.5;
  int connectPasses = 1;
  double archChance = 0.125;
  double orphanChance = 0.0;
  double ruinThreshold = 0.0;
  bool wallsIntoMask = true;
  bool snapToFour = false;
  double bandMean = 8.0;
  double bandSigma = 1.0;
  double fillChance = 0.1;
  int corridorWidth = 1;
  bool dropOrphans = true;
  // Absent when 0 wide; otherwise it must have the grid's size.
  Array2D<DungeonMask> mask;
};

// Sides of a link: where the neighbour lies.
enum : int { kLinkAbove = 0, kLinkBelow = 1, kLinkRight = 2, kLinkLeft = 3 };

struct DungeonRoomLink {
  int side = kLinkAbove;
  int room = -1;
  bool open = false;
  bool visited = false;
  int doorX = -1;  // door cell in the wall between the rooms; -1 = none
  int doorY = -1;
  sf::IntRect opening{0, 0, 0, 0};  // cells actually opened between the rooms
};

// Room kinds.
enum : int { kRoomUndecided = 0, kRoomIntact = 1, kRoomRuined = 2, kRoomFilled = 3, kRoomStray = 4 };

struct DungeonRoom {
  sf::IntRect rect;
  int index = 0;
  bool used = false;  // on a connecting path
  int kind = kRoomUndecided;
  bool deadEnd = false;
  std::vector<DungeonRoomLink> links;
  bool extend = false;  // always stretched to the grid's side
  bool edge = false;
  bool edgeRight = false;
  bool extended = false;
};

struct DungeonDoor {
  std::uint8_t inWall = 0;  // 1: a side door, 0: a hatch
  int x = 0;
  int y = 0;
};

struct Dungeon {
  DungeonSpec spec;
  int width = 0;
  int height = 0;
  Array2D<DungeonCellType> cells;
  Array2D<int> roomIds;  // owning room per cell, -1 = none
  sf::IntRect bounds{0, 0, 0, 0};  // every room grown by one cell, and every stretch; all -1 = empty
  std::vector<DungeonRoom> rooms;
  int usedRoomCount = 0;
  std::vector<DungeonDoor> doors;
};

// The whole layout from the spec; every random number comes from random. A
// mask whose size differs from the grid is a failed check (FATAL).
Dungeon GenerateDungeon(const DungeonSpec& spec, Random& random);

// Rectangle tests over dungeon.spec.mask (rect read downward from top): true
// at the first cell outside the mask or not Blocked (not Free); false when
// every cell is inside and holds it, or the rectangle is empty.
bool DungeonRectNotAllTwo(const Dungeon& dungeon, sf::IntRect rect);
bool DungeonRectNotAllZero(const Dungeon& dungeon, sf::IntRect rect);

// The open passages of a room: how many, and on each side whether any opens
// there and the bottom row of the lowest; an exit is raised when that row
// lies above the room's own bottom row. Rows are the layout's.
struct RoomSideExits {
  int open = 0;
  bool right = false;
  bool left = false;
  int rightLow = 0;
  int leftLow = 0;
  bool raisedRight = false;
  bool raisedLeft = false;
};
RoomSideExits SideExitsOf(const DungeonRoom& room);

// Of two groups of cells, each shuffled in place first (so that ties fall at
// random), the first pair nearest by a cost that counts a step up or down
// three times a step across: where a path joining the groups is cheapest.
// Both groups must hold a cell.
std::pair<sf::Vector2i, sf::Vector2i> NearestClimbPair(std::vector<sf::Vector2i>& a, std::vector<sf::Vector2i>& b,
                                                       Random& random);

// Steps of GenerateDungeon that callers and tests run on their own.

// Digs from (x, y) to (tx, ty) one cell at a time (a coin decides between the
// axes while both differ), painting a brush of the spec's corridor width
// with Tunnel over every cell but walls; stops where the path leaves the grid.
void DigTunnel(Dungeon& dungeon, Random& random, int x, int y, int tx, int ty);

// Empty and rubble strips one cell thick become Open.
void RemoveSlivers(Dungeon& dungeon);

// Stretches the rooms marked to extend, and a quarter of the other edge rooms,
// out toward their side of the grid, at most 32 columns.
void StretchEdgeRooms(Dungeon& dungeon, Random& random);

}  // namespace tq
