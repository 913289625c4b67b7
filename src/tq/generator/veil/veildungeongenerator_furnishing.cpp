// Furnishing the veil dungeon's rooms: sandstone floors and corner trim,
// stairs up to raised side exits, passages with wooden doors, stone ladders
// down through floor openings, the entrance, traps, torches and skeletons.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/veil/veildungeongenerator.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kGraystoneStep = 93;
constexpr std::uint16_t kLadderStone = 134;
constexpr std::uint16_t kSandstone = 184;

constexpr int kSkeletonKind = 32;

// The traps, each with the width of the pit it sits in (0: on the floor).
struct TrapKind {
  const char* name;
  int pitWidth;
};
constexpr std::array<TrapKind, 4> kTraps = {TrapKind{"wo/sandstone_switch", 0}, TrapKind{"wo/sandstone_spikes", 2},
                                            TrapKind{"wo/brass_floor_widget", 0},
                                            TrapKind{"wo/brass_spikes_small", 1}};

}  // namespace

sf::IntRect VeilDungeonGenerator::roomBlocks(int room) const {
  const sf::IntRect& r = mDungeon.rooms[static_cast<std::size_t>(room)].rect;
  return {r.left + mDungeonOrigin.x, r.top + mDungeonOrigin.y, r.width, r.height};
}

int VeilDungeonGenerator::roomAt(int i, int j) const {
  if (!mDungeon.roomIds.inBounds(i, j)) return -1;
  const int id = mDungeon.roomIds.at(i, j);
  return id >= 0 && static_cast<std::size_t>(id) < mDungeon.rooms.size() ? id : -1;
}

bool VeilDungeonGenerator::intactRoom(int room) const {
  return room != -1 && mDungeon.rooms[static_cast<std::size_t>(room)].kind == kRoomIntact;
}

bool VeilDungeonGenerator::placeLadderBlock(int x, int y) {
  if (!mBlocks.inBounds(x, y) || mBlocks.at(x, y).foreground != Block()) return false;
  mBlocks.at(x, y).writeForeground(Block(kLadderStone));
  return true;
}

void VeilDungeonGenerator::furnishRooms() {
  Random& random = *mRandom;
  const std::vector<int> order = random.shuffledRange(0, static_cast<int>(mDungeon.rooms.size()) - 1);
  for (const int r : order) {
    const RoomInfo& info = mRoomInfos[static_cast<std::size_t>(r)];
    const sf::IntRect b = roomBlocks(r);
    const int rx = b.left;
    const int ry = b.top;
    const int w = b.width;
    const int h = b.height;

    if (intactRoom(r)) {
      // A sandstone floor over natural ground and rock.
      const int y = ry - h;
      for (int x = rx; x <= rx + w; ++x) {
        if (!mBlocks.inBounds(x, y)) continue;
        BlockData& cell = mBlocks.at(x, y);
        if (cell.empty()) continue;
        const SoilType soil = GetBlockInfo(cell.foreground.type, true).soilType;
        if (soil != SoilType::NATURAL && soil != SoilType::ROCK) continue;
        SetRandomVariant(random, cell.writeForeground(Block(kSandstone)), true);
      }
      PlaceCornerStones(b, mBlocks, [this](sf::Vector2<int> p) { return !isOccupied(p.x, p.y); });
    }

    if (info.raisedRight) {
      BuildStairs(sf::IntRect(rx + w - 4, info.rightExitFloor, 3, (h - 1) + (info.rightExitFloor - ry)), mBlocks, 1,
                  kGraystone, kGraystoneStep);
    }
    // A wide room climbs only on the right.
    if (info.raisedLeft && !(info.raisedRight && w >= 7)) {
      BuildStairs(sf::IntRect(rx, info.leftExitFloor, 3, (info.leftExitFloor - ry - 1) + h), mBlocks, -1, kGraystone,
                  kGraystoneStep);
    }
  }
}

void VeilDungeonGenerator::openPassages() {
  Random& random = *mRandom;
  static const ResourceID door = GetResourceID("wo/door_wooden");
  for (const DungeonDoor& entry : mDungeon.doors) {
    const int bx = mDungeonOrigin.x + entry.x;
    const int by = mDungeonOrigin.y + entry.y;

    if (entry.inWall != 0) {
      for (int row = by; row <= by + 3; ++row) {
        for (int x = bx - 1; x <= bx + 1; ++x) {
          if (mBlocks.inBounds(x, row)) mBlocks.at(x, row).writeForeground(Block());
        }
      }
      const int left = roomAt(entry.x - 1, entry.y);
      const int right = roomAt(entry.x + 1, entry.y);
      // A door needs a floor to stand on and a lintel above.
      if (random.uniform() > 0.25 && intactRoom(left) && intactRoom(right) && canAttach(bx, by, 0, -1, 0) &&
          canAttach(bx, by + 3, 0, 1, 0)) {
        WorldObjectInfo woi = MakeWorldObject(door, bx, by, bx, by - 1, 0);
        clearAroundWorldObject(0, woi, 0);
        insertWorldObject(0, woi);
      }
      continue;
    }

    if (!intactRoom(roomAt(entry.x, entry.y - 1)) || !(random.uniform() >= 0.1)) continue;
    // The free drop under the opening, through cells without a back wall.
    int count = 1;
    for (int y = by - 1; count < 32; --y) {
      if (!mBlocks.inBounds(bx, y)) break;
      const BlockData& cell = mBlocks.at(bx, y);
      if (cell.foreground != Block() || cell.background.type != 0) break;
      ++count;
    }
    const int n = std::max(count, 4) - 2;
    const int length = random.uniformInt(std::max(2, n / 4), n);
    for (int k = 0; k < length; ++k) {
      if (!placeLadderBlock(bx, by - k)) break;
    }
  }
}

void VeilDungeonGenerator::chooseEntrance() {
  const std::vector<int> order = mRandom->shuffledRange(0, static_cast<int>(mRoomInfos.size()) - 1);
  for (const int i : order) {
    if (mRoomInfos[static_cast<std::size_t>(i)].kind != kRoom) continue;
    const sf::IntRect b = roomBlocks(i);
    mEntrance = {b.left + b.width / 2, b.top - b.height + 1};
    return;
  }
}

void VeilDungeonGenerator::decorateRooms() {
  Random& random = *mRandom;
  for (std::size_t i = 0; i < mRoomInfos.size(); ++i) {
    if (mRoomInfos[i].kind == kNotFurnished) continue;
    const int room = static_cast<int>(i);
    placeTraps(room);
    if (intactRoom(room) && random.uniform() > 0.5) {
      const bool left = random.uniform() > 0.25;
      const bool right = random.uniform() > 0.25;
      placeTorches(room, right, left);
    }
  }
}

void VeilDungeonGenerator::placeTraps(int room) {
  Random& random = *mRandom;
  const sf::IntRect b = roomBlocks(room);
  const int count = random.uniform() > 0.35 ? random.uniformInt(1, 2) : 0;
  for (int t = 0; t < count; ++t) {
    std::vector<sf::Vector2<int>> positions =
        FindFloorPositions(mBlocks, sf::IntRect(b.left, b.top - b.height / 2, b.width, b.height / 2 + 3), false);
    if (positions.empty()) continue;
    random.shuffle(positions);
    const sf::Vector2<int> p = positions.front();
    const TrapKind& trap = kTraps[static_cast<std::size_t>(random.uniformInt(0, 3))];
    const ResourceID type = GetResourceID(trap.name);
    if (trap.pitWidth == 0) {
      insertWorldObject(0, MakeWorldObject(type, p.x, p.y, p.x, p.y - 1, 0));
      continue;
    }
    // The spikes sit in a pit dug out of the floor, on sandstone one row
    // deeper.
    WorldObjectInfo woi = MakeWorldObject(type, p.x, p.y - 1, p.x, p.y - 2, 0);
    clearAroundWorldObject(0, woi, 0);
    for (int c = p.x; c < p.x + trap.pitWidth; ++c) {
      if (mBlocks.inBounds(c, p.y - 1)) mBlocks.at(c, p.y - 1).writeForeground(Block());
      if (mBlocks.inBounds(c, p.y - 2)) mBlocks.at(c, p.y - 2).writeForeground(Block(kSandstone));
    }
    insertWorldObject(0, woi);
  }
}

void VeilDungeonGenerator::placeTorches(int room, bool right, bool left) {
  PlaceTorches(*this, roomBlocks(room), right, left, false, ResourceID(), ResourceID());
}

void VeilDungeonGenerator::addSkeletons() {
  Random& random = *mRandom;
  for (std::size_t i = 0; i < mRoomInfos.size(); ++i) {
    if (mRoomInfos[i].kind == kNotFurnished || !(random.uniform() > 0.5)) continue;
    const sf::IntRect b = roomBlocks(static_cast<int>(i));
    SerialisedNPC skeleton;
    skeleton.kind = kSkeletonKind;
    skeleton.npcValue1 = static_cast<int>(HumanType::Skeleton);
    const int x = random.uniformInt(-2, 2) + b.left + b.width / 2;
    // Three rows above the floor.
    skeleton.cell = {x, b.top - b.height + 4};
    mNpcs.push_back(skeleton);
  }
}

}  // namespace tq
