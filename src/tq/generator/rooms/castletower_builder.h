#pragma once
// The builder behind BuildCastleEntranceTower, shared by the files that
// build the tower's structure and dress its rooms. Internal to the tower.

#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/strongalias.h"
#include "tq/generator/rooms/castletower.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class WorldGeneratorImpl;

namespace castle_tower {

// The blocks the tower writes, by list name.
struct TowerBlocks {
  std::uint16_t goldDecorative = FindForegroundBlockId("BLUESTONE_GOLD_DECORATIVE");
  std::uint16_t goldShelf = FindForegroundBlockId("BLUESTONE_GOLD_DECORATIVE_PLATFORM");
  std::uint16_t carpet = FindForegroundBlockId("CARPET");
  std::uint16_t glass = FindForegroundBlockId("GLASS");
  std::uint16_t graystone = FindForegroundBlockId("GRAYSTONE");
  std::uint16_t arch = FindForegroundBlockId("GRAYSTONE_ARCH");
  std::uint16_t archSlope = FindForegroundBlockId("GRAYSTONE_ARCH_SLOPE");
  std::uint16_t big = FindForegroundBlockId("GRAYSTONE_BIG_1");
  std::uint16_t decorative = FindForegroundBlockId("GRAYSTONE_DECORATIVE");
  std::uint16_t floor = FindForegroundBlockId("GRAYSTONE_FLOOR");
  std::uint16_t roof = FindForegroundBlockId("GRAYSTONE_SLOPE4_EAST");
  std::uint16_t step = FindForegroundBlockId("GRAYSTONE_STEP");
  std::uint16_t ladder = FindForegroundBlockId("LADDER");
  std::uint16_t columnWall = FindWallBlockId("BLUESTONE_COLUMN_WALL");
  std::uint16_t friezeWall = FindWallBlockId("BLUESTONE_DECORATIVE_2_WALL");
  std::uint16_t stripWall = FindWallBlockId("BLUESTONE_DECORATIVE_STRIP_WALL");
  std::uint16_t decorativeWall = FindWallBlockId("BLUESTONE_DECORATIVE_WALL");
  std::uint16_t wall = FindWallBlockId("BLUESTONE_WALL");
  std::uint16_t woodWall = FindWallBlockId("WOOD_HUT_WALL");
  std::uint16_t woodZigzagWall = FindWallBlockId("WOOD_HUT_ZIGZAG_WALL");
};

const TowerBlocks& Blocks();

// The world objects the tower places.
struct TowerObjects {
  ResourceID door = GetResourceID("wo/door_wooden");
  ResourceID flagStones = GetResourceID("wo/flag_stones");
  ResourceID painting = GetResourceID("wo/painting");
  ResourceID window = GetResourceID("wo/window_medium_bluestone");
  ResourceID supportLeft = GetResourceID("wo/graystone_support_left");
  ResourceID supportRight = GetResourceID("wo/graystone_support_right");
  ResourceID candle = GetResourceID("wo/candle_wall");
  ResourceID candlestick = GetResourceID("wo/candlestick_royal");
  ResourceID obelisk = GetResourceID("wo/graystone_obelisk_2");
};

const TowerObjects& Objects();

inline sf::IntRect Rect(const TowerRoom& room) { return {room.x, room.y, room.width, room.height}; }

// The block is ground of some soil.
bool IsGround(const Block& block);

// Everything one build shares.
class TowerBuilder {
 public:
  TowerBuilder(WorldGeneratorImpl& generator, Random& random, Array2D<BlockData>& blocks)
      : mGen(generator), mRandom(random), mBlocks(blocks), mIds(Blocks()), mObjects(Objects()) {}

  std::vector<TowerRoom> build(int x, int y);

 private:
  int U(int lo, int hi) { return mRandom.uniformInt(lo, hi); }
  double u() { return mRandom.uniform(); }

  bool empty(int x, int y) const { return mBlocks.at(x, y).empty(); }
  // Writing a block makes it fresh and zeroes the layer's extra byte. Cells
  // off the grid land on a scratch cell, so the grid's out-of-range element
  // keeps reading as air for every later test.
  BlockData& writableCell(int x, int y) {
    if (mBlocks.inBounds(x, y)) return mBlocks.at(x, y);
    mScratch = BlockData();
    return mScratch;
  }
  Block& setForeground(int x, int y, std::uint16_t type) {
    return writableCell(x, y).writeForeground(Block(type));
  }
  void setForeground(int x, int y, std::uint16_t type, int variant) {
    Block& block = setForeground(x, y, type);
    block.variant = static_cast<std::uint8_t>(variant);
    block.packedValid = false;
  }
  Block& setWall(int x, int y, std::uint16_t type) {
    return writableCell(x, y).writeBackground(Block(type));
  }
  void setWall(int x, int y, std::uint16_t type, int variant) {
    Block& block = setWall(x, y, type);
    block.variant = static_cast<std::uint8_t>(variant);
    block.packedValid = false;
  }
  void clearForeground(int x, int y) { setForeground(x, y, 0); }
  bool wallIs(int x, int y, std::uint16_t type) const { return mBlocks.at(x, y).background.type == type; }

  const TowerRoom& firstHall() const;
  void fitToTerrain(TowerRoom& room) const;
  void chooseBeam(TowerRoom& room);

  void buildShell(TowerRoom& room);
  void buildRightWing(const TowerRoom& room);
  void buildArchGallery(int a, int b, int n);
  void buildArchCorner(int a, int b, int n, bool right);
  void buildOpenings(TowerRoom& room);
  void buildDoorway(int c, int floorRow, int clearLeft, int clearRight);
  void buildPorch(TowerRoom& room);
  void buildSupports(const TowerRoom& room);
  void digRuinHoles(const std::vector<TowerRoom>& rooms);
  void decorate(const TowerRoom& room);
  void layCarpet(const TowerRoom& room);
  void placeLights(const TowerRoom& room);
  void placeObelisks(const TowerRoom& room);

  void runLadder(int c, int from, int to);
  void foundationPatch(int px, int py);

  WorldGeneratorImpl& mGen;
  Random& mRandom;
  Array2D<BlockData>& mBlocks;
  const TowerBlocks& mIds;
  const TowerObjects& mObjects;
  std::vector<TowerRoom> mRooms;
  BlockData mScratch;
  int mCandlesticks = 0;
};

}  // namespace castle_tower

}  // namespace tq
