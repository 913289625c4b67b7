// Dressing the layout's passages: doors in the side walls between intact
// rooms, and for the openings in floors either a ladder down into the room
// below or a cleared hole (with a trap door in ruins) over a short platform.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {
namespace {

constexpr std::uint16_t kLadder = 128;
constexpr std::uint16_t kLadderCathedral = 129;
constexpr std::uint16_t kLadderIron = 130;
constexpr std::uint16_t kLadderStone = 134;
constexpr std::uint16_t kStonePlatform = 225;

using DoorTable = std::vector<std::pair<ResourceID, float>>;

const DoorTable& IronDoors() {
  static const DoorTable table = {{GetResourceID("wo/door_iron"), 1.0f},
                                  {GetResourceID("wo/door_iron_fancy"), 0.25f},
                                  {GetResourceID("wo/door_gold"), 0.25f}};
  return table;
}

const DoorTable& WoodenDoors() {
  static const DoorTable table = {{GetResourceID("wo/door_wooden"), 1.0f},
                                  {GetResourceID("wo/door_wooden_barricade"), 1.0f},
                                  {GetResourceID("wo/door_wooden_old"), 1.0f}};
  return table;
}

// The wall block itself or its parent / child block (a trimmed or varied
// form of the same stone).
bool InWallFamily(std::uint16_t type, std::uint16_t wall) {
  if (type == wall) return true;
  if (type == 0 || wall == 0) return false;
  if (type < wall) return GetBlockInfo(wall, true).parent == type;
  return GetBlockInfo(type, true).parent == wall;
}

}  // namespace

void DungeonGenerator::placeRoomDoors() {
  Random& random = *mRandom;
  const bool ironDoors = isTomb() || isCastle();
  const ResourceID dungeonDoor = random.chooseWeighted(ironDoors ? IronDoors() : WoodenDoors());

  std::uint16_t ladderBlock = kLadderIron;
  if (isRuins()) {
    ladderBlock = random.uniformInt(0, 1) == 0 ? kLadderStone : kLadder;
  } else if (isCathedral()) {
    ladderBlock = kLadderCathedral;
  }

  // The room of a dungeon cell, -1 outside the grid or without one.
  const auto roomAt = [this](int x, int y) {
    if (!mDungeon.roomIds.inBounds(x, y)) return -1;
    const int id = mDungeon.roomIds.at(x, y);
    return id >= 0 && id < static_cast<int>(mDungeon.rooms.size()) ? id : -1;
  };
  const auto intact = [this](int room) { return room != -1 && mDungeon.rooms[room].kind == kRoomIntact; };
  const auto emptyAt = [this](int x, int y) { return mBlocks.inBounds(x, y) && mBlocks.at(x, y).empty(); };
  const Block platform(kStonePlatform);

  for (const DungeonDoor& entry : mDungeon.doors) {
    const int wx = entry.x + mDungeonX;
    const int wy = entry.y + mDungeonY;

    if (entry.inWall != 0) {
      for (int row = wy; row <= wy + 3; ++row) {
        if (!mBlocks.inBounds(wx, row)) continue;
        for (int x = wx - 1; x <= wx + 1; ++x) {
          if (mBlocks.inBounds(x, row)) mBlocks.at(x, row).writeForeground(Block());
        }
      }
      const int left = roomAt(entry.x - 1, entry.y);
      const int right = roomAt(entry.x + 1, entry.y);
      if (!(random.uniform() < 0.75) || !intact(left) || !intact(right)) continue;
      // A door needs a floor to stand on and a lintel to hang from.
      if (!canAttach(wx, wy, 0, -1, 0) || !canAttach(wx, wy + 3, 0, 1, 0)) continue;

      ResourceID type = dungeonDoor;
      if (ironDoors) {
        if (random.uniform() < 0.25) type = GetResourceID("wo/door_iron_fancy");
      } else if (random.uniform() < 0.25) {
        type = GetResourceID("wo/door_wooden");
      }
      WorldObjectInfo door = MakeWorldObject(type, wx, wy, wx, wy - 1, 0);
      door.openAtStart = random.uniform() < 0.3;          // open at start
      door.openLeft = random.uniform() < 0.5 ? 1 : 0;  // opened to the left
      clearAroundWorldObject(0, door, 0);
      insertWorldObject(0, door);
      continue;
    }

    if (intact(roomAt(entry.x, entry.y - 1)) && random.uniform() < 0.2) {
      // A ladder down the free run under the opening.
      int n = 1;
      for (int y = wy - 1; n <= 31; --y) {
        if (!emptyAt(wx, y)) break;
        const std::uint16_t back = mBlocks.at(wx, y).background.type;
        if (back != mBackWallAlt && back != 0) break;
        ++n;
      }
      const int m = std::max(n, 4) - 2;
      const int length = random.uniformInt(std::max(m / 4, 2), m);
      for (int i = 0; i < length; ++i) {
        if (!emptyAt(wx, wy - i)) break;
        mBlocks.at(wx, wy - i).writeForeground(Block(ladderBlock));
        if (i != 0) continue;
        // A landing beside the top of the ladder.
        for (int x : {wx - 1, wx + 1}) {
          if (mBlocks.inBounds(x, wy) && InWallFamily(mBlocks.at(x, wy).foreground.type, mWallBlockAlt)) {
            mBlocks.at(x, wy).writeForeground(platform);
          }
        }
      }
      continue;
    }

    // Open the hole where only thin wall stone closes it.
    bool open = true;
    for (int x = wx - 1; x <= wx + 1; ++x) {
      if (!mBlocks.inBounds(x, wy)) {
        open = false;
        continue;
      }
      BlockData& cell = mBlocks.at(x, wy);
      if (InWallFamily(cell.foreground.type, mWallBlockAlt)) {
        if (emptyAt(x, wy + 1) && emptyAt(x, wy - 1)) {
          cell.writeForeground(Block());
        } else {
          open = false;
        }
      } else if (!cell.empty()) {
        open = false;
      }
    }

    if (isRuins() && random.uniform() < 0.5 && open) {
      WorldObjectInfo trapDoor = MakeWorldObject(GetResourceID("wo/trap_door"), wx - 1, wy, wx - 2, wy, 0);
      trapDoor.openAtStart = random.uniform() < 0.33;
      if (canPlaceWorldObject(0, trapDoor).ok) insertWorldObject(0, trapDoor);
    }

    const int a = random.uniformInt(0, 2);
    const int b = random.uniformInt(0, 2);
    const int d = random.uniformInt(3, 5);
    for (int x = wx - a; x <= wx + b; ++x) {
      if (mBlocks.inBounds(x, wy - d) && mBlocks.at(x, wy - d).foreground.type == 0) {
        mBlocks.at(x, wy - d).writeForeground(platform);
      }
    }
  }
}

}  // namespace tq
