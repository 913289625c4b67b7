// The corridor connector: a straight built passage of two, three or five
// furnished rooms cut into rock inside indestructible rock, with an optional
// middle door and obstruction, torches, sometimes water, and in its big form
// a shaft up at the left end and a shaft down at the right end.

#include <algorithm>
#include <climits>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/generator/rooms/roomshell.h"
#include "tq/generator/toolkit/wallvariants.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kStoneBrickSlope = 221;
constexpr std::uint16_t kLadderIron = 130;

constexpr int kEndRoomKind = 19;
constexpr int kInnerRoomKind = 18;
constexpr int kShaftRoomKind = 6;

void FillAir(Array2D<BlockData>& blocks, const sf::IntRect& rect) {
  FillRect(blocks, true, rect.left, rect.top, rect.width, rect.height, Block());
}

void FillForeground(Array2D<BlockData>& blocks, const sf::IntRect& rect, std::uint16_t type) {
  FillRect(blocks, true, rect.left, rect.top, rect.width, rect.height, Block(type));
}

BlockData RockCell(std::uint16_t foreground, std::uint16_t background) {
  BlockData cell;
  cell.foreground = Block(foreground);
  cell.foregroundExtra = 1;
  cell.background = Block(background);
  return cell;
}

// The room widths of a corridor of the given interior width.
std::vector<int> RoomWidths(int count, int interiorWidth) {
  switch (count) {
    case 2:
      return {interiorWidth / 2, interiorWidth - interiorWidth / 2};
    case 3: {
      const int t = interiorWidth / 3;
      return {t, interiorWidth - 2 * t, t};
    }
    default: {
      const int f = interiorWidth / 5;
      return {f, f, interiorWidth - 4 * f, f, f};
    }
  }
}

// A ramp column of i cells standing on row floor: rock with a slope on top.
void RampColumn(Array2D<BlockData>& blocks, int x, int floor, int cells, std::uint16_t rock, bool flipped) {
  for (int row = 1; row <= cells; ++row) {
    if (!blocks.inBounds(x, floor + row)) continue;
    Block block(row == cells ? kStoneBrickSlope : rock);
    if (row == cells) block.flipH = flipped;
    blocks.at(x, floor + row).writeForeground(block);
  }
}

}  // namespace

void ConnectorGenerator::generateCorridor() {
  const Region& where = region();
  const RegionAttributes& attributes = where.attributes;
  Random& random = *mRandom;

  mHorizon = 16;
  int centreDoors = 0;
  int otherDoors = 0;
  for (const RegionDoor& door : where.doors) {
    if (door.position == RegionPosition::TunnelCenter) {
      ++centreDoors;
    } else {
      ++otherDoors;
    }
  }

  const int cx = mBlocks.width() / 2;
  const int cy = mBlocks.height() / 2;
  const int height = attributes.sizeA;

  int length = 0;
  bool big = false;
  if (attributes.styleD == 0) {
    length = random.uniform() < 0.2 ? 10 : random.uniformInt(16, 20);
  } else if (attributes.styleD == 2) {
    length = random.uniformInt(50, 70);
    big = true;
  } else {
    length = random.uniformInt(20, 36);
    // Only a short corridor between exactly two neighbours may get shafts.
    if (length <= 28 && otherDoors == 2) big = random.uniform() < 0.33;
  }

  const int interiorWidth = length + 8;
  const int margin = big ? 128 : 32;
  const sf::IntRect interior(cx - interiorWidth / 2, cy + height / 2, interiorWidth, height);
  const sf::IntRect outer(cx - (margin + interiorWidth) / 2, cy + (height + margin) / 2, margin + interiorWidth,
                          height + margin);
  const int floorY = interior.top - height + 1;

  // Indestructible rock, the corridor's own rock around the interior, and
  // the walled interior.
  FillRectBlockData(mBlocks, outer.left, outer.top, outer.width, outer.height, RockCell(kIndestructium, mWallBlock));
  const sf::IntRect rock = GrowRect(interior, 4);
  FillRectBlockData(mBlocks, rock.left, rock.top, rock.width, rock.height, RockCell(mRockBlock, mWallBlock));
  FillAir(mBlocks, interior);
  BuildRoomShell(GrowRect(interior, -1), mBlocks, random, 0);

  int count = 5;
  if (length <= 18) {
    count = 2;
  } else if (length <= 24) {
    count = random.uniform() < 0.33 ? 2 : 3;
  } else if (length <= 40) {
    count = random.uniform() < 0.33 ? 3 : 5;
  }
  std::vector<sf::IntRect> rooms;
  int roomLeft = interior.left;
  for (const int width : RoomWidths(count, interiorWidth)) {
    rooms.emplace_back(roomLeft, interior.top, width, height);
    roomLeft += width;
  }

  // The middle rooms may sink a few rows, reached by ramps from the ends.
  const bool deepened = random.uniform() < 0.66 && count > 2;
  if (deepened) {
    const int step = rooms[1].width >= 10 ? 4 : 2;
    for (int k = 1; k <= count - 2; ++k) {
      bool leftRamp = false;
      bool rightRamp = false;
      if (k == 1) leftRamp = random.uniform() < 0.75;
      if (k == count - 2) rightRamp = random.uniform() < 0.75;
      sf::IntRect& room = rooms[k];
      room.height += step;
      FillAir(mBlocks, GrowRect(sf::IntRect(room.left - 1, room.top, room.width + 2, room.height), -1));
      const int floor = room.top - room.height + 1;
      if (leftRamp) {
        for (int i = 1; i <= step; ++i) RampColumn(mBlocks, room.left + step - i, floor, i, mRockBlock, true);
      }
      if (rightRamp) {
        for (int i = 1; i <= step; ++i) {
          RampColumn(mBlocks, room.left + room.width - step + i - 1, floor, i, mRockBlock, false);
        }
      }
    }
  }

  if (centreDoors > 0) {
    sf::Vector2i point(interior.left + interiorWidth / 2, floorY);
    if (count > 2) {
      const sf::IntRect& m = rooms[count / 2];
      point = {m.left + m.width / 2, m.top - m.height + 1};
    }
    mPlan.middle = point;
    for (const bool floor : {true, false}) {
      const sf::Vector2i found = findInternalDoorPosition(height / 2, DoorFlags{floor, true, false, false}, point.x,
                                                          point.y);
      if (found != sf::Vector2i(0, 0)) {
        mPlan.middle = found;
        break;
      }
    }
  }

  if (mHasObstruction) {
    int y = cy;
    int h = height;
    if (count > 2) {
      for (const sf::IntRect& room : rooms) {
        if (room.left < cx && cx < room.left + room.width) {
          h = room.height;
          y = room.top - room.height / 2;
        }
      }
    }
    placeCorridorObstruction(cx, y, h, outer, length >= 10 ? 2 : 1, mObstructionBlock);
  }

  const bool torches = !attributes.rareFlag && random.uniform() < 0.66;
  // A plain floor is wanted only where no door or sunken floor needs it.
  const bool floorFeatures = !deepened && centreDoors == 0;
  for (int k = 0; k < count; ++k) {
    const bool first = k == 0;
    const bool last = k == count - 1;
    const sf::IntRect& room = rooms[k];
    FurnishRequest request{&random, &mBlocks, &room, first || last ? kEndRoomKind : kInnerRoomKind, 1, 0,
                           floorFeatures, 0};
    for (const WorldObjectInfo& woi : FurnishRoom(request, *this)) insertWorldObject(woi.layer, woi);
    if (torches) PlaceTorches(*this, GrowRect(room, -1), last, first, !first && !last, ResourceID(), ResourceID());
  }

  mPlan.rect = sf::IntRect();
  for (const sf::IntRect& room : rooms) mPlan.rect = UnionRect(mPlan.rect, room);
  mPlan.centre = {mPlan.rect.left + mPlan.rect.width / 2, mPlan.rect.top - mPlan.rect.height + 1};

  if (attributes.flooded) {
    const sf::IntRect& m = rooms[count / 2];
    for (int dx = -5; dx <= 5; ++dx) {
      Flood(mBlocks, attributes.floodFluid, mPlan.rect, m.left + m.width / 2 + dx, m.top - m.height / 2 - 2);
    }
  }

  sf::Vector2i leftEnd(cx - length / 2, floorY);
  sf::Vector2i rightEnd(cx + length / 2, floorY);

  if (big) {
    const sf::IntRect& r0 = rooms.front();
    const sf::IntRect& rl = rooms.back();
    const int rlRight = rl.left + rl.width;
    const int rlb = rl.top - rl.height;
    const sf::IntRect shafts[4] = {
        {r0.left, r0.top + 15, 8, 16},      // up from the first room
        {r0.left - 6, r0.top + 15, 6, 8},   // the pocket left of its upper half
        {rlRight - 8, rlb + 1, 8, 16},      // down from the last room
        {rlRight, rlb - 7, 6, 8},           // the pocket right of its lower half
    };
    for (const sf::IntRect& rect : shafts) FillAir(mBlocks, rect);
    for (const sf::IntRect& rect : shafts) {
      FillRectBackground(mBlocks, true, rect.left, rect.top, rect.width, rect.height, Block(mWallBlock));
      BuildRoomShell(GrowRect(rect, -1), mBlocks, random, 0);
    }
    FillAir(mBlocks, {r0.left - 1, r0.top + 14, 2, 6});
    FillAir(mBlocks, {r0.left + 1, r0.top, 6, 2});
    FillForeground(mBlocks, {r0.left + 1, r0.top + 7, 1, 8}, kLadderIron);
    FillAir(mBlocks, {rlRight - 1, rlb - 8, 2, 6});
    FillAir(mBlocks, {rlRight - 7, rlb + 1, 6, 2});
    FillForeground(mBlocks, {rlRight - 7, rlb, 1, 14}, kLadderIron);
    for (const sf::IntRect& rect : shafts) {
      FurnishRequest request{&random, &mBlocks, &rect, kShaftRoomKind, 1, 0, false, 0};
      for (const WorldObjectInfo& woi : FurnishRoom(request, *this)) insertWorldObject(woi.layer, woi);
      if (torches) PlaceTorches(*this, GrowRect(rect, -1), true, true, true, ResourceID(), ResourceID());
    }
    leftEnd = {r0.left - 3, r0.top + 16};
    rightEnd = {rlRight + 3, rlb - 14};
  }

  // The playable bounds: every built cell short of the indestructible rock.
  int minX = INT_MAX;
  int maxX = INT_MIN;
  int minY = INT_MAX;
  int maxY = INT_MIN;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      const BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground.type == kIndestructium) continue;
      if (cell.foreground.type == 0 && cell.background.type == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (minX <= maxX) {
    mBounds = sf::IntRect(minX + kWorldFrame, maxY + kWorldFrame, maxX - minX + 1, maxY - minY + 1);
  }
  mSpawnPosition = sf::Vector2<double>(mPlan.centre.x, mPlan.centre.y);
  const int top = mPlan.rect.top;
  const int bottom = top - mPlan.rect.height;
  mFogHeight = static_cast<int>(bottom + (top - bottom) * attributes.fractionB);
  mPlan.left = leftEnd;
  mPlan.right = rightEnd;

  varyCorridorWalls();
  loadFeatures();
  placeDoors();
  generateBuildings();
}

void ConnectorGenerator::varyCorridorWalls() { VaryBluestoneWalls(mBlocks, *mRandom, 0.3, 0.3); }

}  // namespace tq
