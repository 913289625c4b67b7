// The ruin rooms: each ruin entrance cell gets a furnished graystone room
// carved into the rock, with two rough exits dug out of its sides, and some
// get a low side room next to them.

#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/generator/rooms/roomshell.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

const Block kEmpty;
constexpr std::uint16_t kRuinBackground = 12;
constexpr std::uint16_t kSideRoomFloor = 81;
constexpr int kRuinRoomKind = 3;
constexpr int kCarvedKind = 6;

}  // namespace

void ForestGenerator::carveRuinArea(int x0, int top, int width, int height) {
  for (int x = x0; x <= x0 + width + 2; ++x) {
    for (int y = top; y >= top - height - 1; --y) {
      if (!mBlocks.inBounds(x, y)) continue;
      if (mUserBlocks.inBounds(x, y)) mUserBlocks.at(x, y).kind = kCarvedKind;
      BlockData& cell = mBlocks.at(x, y);
      cell.writeBackground(Block(kRuinBackground));
      cell.writeForeground(kEmpty);
    }
  }
}

void ForestGenerator::digRuinExit(const sf::IntRect& room, int side) {
  Random& random = *mRandom;
  int x = side < 0 ? room.left : room.left + room.width;
  int y = random.uniformInt(room.top - 5, room.top - 1);
  const int steps = random.uniformInt(8, 16);
  for (int k = 0; k < steps; ++k) {
    // Open air ends the exit: it never runs on across a cave.
    if (!mBlocks.inBounds(x, y)) break;
    BlockData& cell = mBlocks.at(x, y);
    if (cell.foreground.type == 0) break;
    if (GetBlockInfo(cell.foreground.type, true).collision == COLLISION_TYPE_FULL) cell.writeForeground(kEmpty);
    if (random.uniform() < 0.66) {
      x += side;
    } else {
      y += random.uniformInt(0, 1) == 0 ? -1 : 1;
    }
  }
}

sf::Vector2i ForestGenerator::furnishRuinRoom(const sf::IntRect& room) {
  const FurnishRequest request{mRandom, &mBlocks, &room, kRuinRoomKind, 0, 0, true, 0};
  for (const WorldObjectInfo& woi : FurnishRoom(request, *this)) insertWorldObject(woi.layer, woi);
  const std::vector<sf::Vector2i> floors = FindFloorPositions(mBlocks, room, false);
  if (floors.empty()) return {room.left + room.width / 2, room.top - room.height + 2};
  return mRandom->pick(floors);
}

void ForestGenerator::buildRuinRooms() {
  Random& random = *mRandom;
  const int width = mPlanCells.width();
  const int height = mPlanCells.height();
  // Corner stones never go where a standing object already is.
  const auto freeOfObjects = [this](sf::Vector2i p) { return !isLayerOccupied(0, p.x, p.y); };

  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      if (mPlanCells.at(i, j).type != kRuinsEntrance) continue;
      if (i > 0 && random.uniform() < 0.5) {
        PlanCell& left = mPlanCells.at(i - 1, j);
        if (left.type == kPlain) left.type = kSideRuin;
      }
      if (i < width - 1 && random.uniform() < 0.5) {
        PlanCell& right = mPlanCells.at(i + 1, j);
        if (right.type == kPlain) right.type = kSideRuin;
      }
    }
  }

  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      PlanCell& cell = mPlanCells.at(i, j);
      if (cell.type != kRuinsEntrance) continue;
      const int w = random.uniformInt(8, 12);
      const int h = random.uniformInt(6, 14);
      const int x0 = 8 * i - w / 2 + 3;
      const int top = 8 * j + h / 2 + 4;
      carveRuinArea(x0, top, w, h);
      const sf::IntRect room{x0 + 1, top, w, h};
      BuildRoomShell(room, mBlocks, random, 0);
      PlaceGraystoneCornerStones(room, mBlocks, freeOfObjects);
      const sf::IntRect grown = GrowRect(room, 1);
      digRuinExit(grown, -1);
      digRuinExit(grown, 1);
      cell.position = furnishRuinRoom(grown);
      if (random.uniform() < 0.8) {
        const bool middle = random.uniform() < 0.6;
        const bool right = random.uniform() < 0.5;
        const bool left = random.uniform() < 0.5;
        PlaceTorches(*this, grown, right, left, middle, ResourceID(), ResourceID());
      }
    }
  }

  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      PlanCell& cell = mPlanCells.at(i, j);
      if (cell.type != kSideRuin) continue;
      const int w = random.uniformInt(8, 12);
      const int h = random.uniformInt(3, 8);
      const int x0 = 8 * i - w / 2 + 3;
      const int top = 8 * j + h / 2 + 4;
      carveRuinArea(x0, top, w, h);
      const sf::IntRect floor{x0 + 1, 8 * j, w, 1};
      FillRect(mBlocks, true, floor.left, floor.top, floor.width, floor.height, Block(kSideRoomFloor));
      PlaceGraystoneCornerStones(floor, mBlocks, freeOfObjects);
      const sf::IntRect grown = GrowRect(sf::IntRect{x0 + 1, top, w, h}, 1);
      cell.position = furnishRuinRoom(grown);
      if (random.uniform() < 0.4) {
        const bool middle = random.uniform() < 0.6;
        PlaceTorches(*this, grown, false, false, middle, ResourceID(), ResourceID());
      }
    }
  }
}

}  // namespace tq
