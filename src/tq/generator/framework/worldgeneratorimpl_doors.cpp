// Doors to the neighbouring regions and checkpoints: both go to object layer
// 3 once a generator has shaped its region. A door is searched for in growing
// squares round its planned cell, asking for open space, a floor and a back
// wall as its world-object type wants; a door that finds nothing is still
// placed, so that the region stays connected. Checkpoints use the searching
// placement.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/gameseed.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kDoorAttempts = 20;
constexpr int kCheckpointAttempts = 10;
// The window round a door candidate: columns cx - 2 .. cx + 2, rows
// cy - 1 .. cy + 3.
constexpr int kWindowCells = 25;
// The seed modifier that locks new checkpoints.
constexpr std::uint8_t kLockedCheckpointsModifier = 4;

ResourceID ProbeDoorType() {
  static const ResourceID id = GetResourceID("wo/door_internal");
  return id;
}

ResourceID ProbeDoorSprite() {
  static const ResourceID id = GetResourceID("sprite/wo/door_internal_cathedral");
  return id;
}

ResourceID LockedDoorSprite() {
  static const ResourceID id = GetResourceID("sprite/wo/door_internal_locked");
  return id;
}

ResourceID CheckpointType() {
  static const ResourceID id = GetResourceID("wo/checkpoint");
  return id;
}

// Ice spikes give way to a door like air does.
bool IsIceSpike(std::uint16_t type) {
  static const std::uint16_t stalactite = FindForegroundBlockId("ICE_STALACTITE");
  static const std::uint16_t stalagmite = FindForegroundBlockId("ICE_STALAGMITE");
  return type != 0 && (type == stalactite || type == stalagmite);
}

struct DoorWindow {
  int free = 0;    // cells a door may stand in
  int noWall = 0;  // cells without a back wall
  int floor = 0;   // cells of the row below the candidate that carry
};

// Cells outside the grid read as empty: free and without a back wall.
DoorWindow MeasureDoorWindow(const Array2D<BlockData>& blocks, int cx, int cy) {
  DoorWindow window;
  const BlockData empty;
  for (int x = cx - 2; x <= cx + 2; ++x) {
    for (int y = cy - 1; y <= cy + 3; ++y) {
      const BlockData& cell = blocks.inBounds(x, y) ? blocks.at(x, y) : empty;
      const BlockInfo& info = GetBlockInfo(cell.foreground.type, true);
      if (cell.empty() || IsIceSpike(cell.foreground.type) || info.isCover ||
          info.collision == COLLISION_TYPE_NONE) {
        ++window.free;
      }
      if (cell.background == Block()) ++window.noWall;
      if (y == cy - 1 && !cell.empty() &&
          (info.collision == COLLISION_TYPE_FULL || info.collision == COLLISION_TYPE_PLATFORM)) {
        ++window.floor;
      }
    }
  }
  return window;
}

double Share(int cells) { return static_cast<double>(cells) / kWindowCells; }

}  // namespace

void WorldGeneratorImpl::placeDoors() {
  const std::vector<RegionDoor>& doors = region().doors;
  for (std::size_t i = 0; i < doors.size(); ++i) {
    const RegionDoor& door = doors[i];
    const int index = static_cast<int>(i);

    DoorFlags flags;
    if (const WOInfo* wo = FindWOInfo(door.wo)) {
      flags.requireFloor = wo->grounded;
      flags.requireBackground = wo->requiresWall;
    }
    const bool supports = supportsPosition(door.position);

    sf::Vector2<int> p = resolveRegionPosition(door);
    if (p == sf::Vector2<int>(0, 0)) p = {mBlocks.width() / 2, mBlocks.height() / 2};

    sf::Vector2<int> q(0, 0);
    // Every attempt searches the same boxes again, and a few wider ones, and
    // nothing changes the grid in between.
    DoorSearchBoxes boxes;
    for (int a = 0; a < kDoorAttempts; ++a) {
      // Open space is wanted only at first, and longer where the generator
      // does not know the position itself.
      flags.requireOpenSpace = !flags.requireBackground && a < (supports ? 1 : 5);
      flags.reportReasons = a == 10;
      const int maxRadius = a == 0 ? 1 : a == 1 ? 2 : 5 * a - 1;
      q = findInternalDoorPosition(maxRadius, flags, p.x, p.y, &boxes);
      if (q != sf::Vector2<int>(0, 0)) break;
    }
    if (q == sf::Vector2<int>(0, 0)) {
      TQ_LOG(WARN) << "Couldn't find good position for door " << index;
      q = {mBlocks.width() / 2 + 4 * index, mBlocks.height() / 2};
    }
    addDoor(door, index, q.x, q.y);
  }

  if (!mFeatures.empty()) {
    for (const DoorInfo& info : collectDoorInfo()) {
      const int feature = info.door.positionIndex;
      if (info.door.position != RegionPosition::NearFeatureDoor || feature < 0 ||
          feature >= static_cast<int>(mFeatures.size())) {
        continue;
      }
      mFeatures[static_cast<std::size_t>(feature)].doorCell = {info.record->x, info.record->y};
    }
  }
  mInternalDoorsCreated = true;
}

sf::Vector2<int> WorldGeneratorImpl::findInternalDoorPosition(int maxRadius, DoorFlags flags, int x, int y,
                                                               DoorSearchBoxes* boxes) {
  WorldObjectInfo probe;
  probe.kind = WorldObjectType::WorldObject;
  probe.type = ProbeDoorType();
  probe.sprite = ProbeDoorSprite();

  bool backgroundFailed = false;
  bool floorFailed = false;
  std::vector<sf::Vector2<int>> candidates;
  for (int g = 0; g < maxRadius; ++g) {
    if (g == 0) {
      candidates.assign(1, {x, y});
    } else {
      const std::size_t box = static_cast<std::size_t>(g);
      // Boxes are searched from the smallest up, so those below the kept
      // count are the ones already searched.
      if (boxes != nullptr && box < boxes->size()) {
        candidates = (*boxes)[box];
      } else {
        candidates = FindPlacementPositions(mBlocks, sf::IntRect(x - g, y + g, 2 * g, 2 * g), true, 1, true, false, 0,
                                            -1, 0, 0, 1, 1);
        if (boxes != nullptr) {
          if (boxes->size() <= box) boxes->resize(box + 1);
          (*boxes)[box] = candidates;
        }
      }
      mRandom->shuffle(candidates);
    }
    for (const sf::Vector2<int>& c : candidates) {
      probe.x = c.x;
      probe.y = c.y;
      const DoorWindow window = MeasureDoorWindow(mBlocks, c.x, c.y);
      if (Share(window.free) <= 0.66) continue;
      if (!canPlaceWorldObject(3, probe).ok || isLayerOccupied(0, c.x, c.y)) continue;

      const bool backgroundOk = !flags.requireBackground || Share(window.noWall) <= 0.25;
      const bool floorOk = !flags.requireFloor || window.floor >= 2;
      const bool openOk = !flags.requireOpenSpace || Share(window.noWall) >= 0.8;
      if (backgroundOk && floorOk && openOk) return c;
      if (flags.requireBackground && Share(window.noWall) >= 0.25) backgroundFailed = true;
      if (flags.requireFloor && window.floor < 2) floorFailed = true;
    }
  }
  if (maxRadius > 1 && flags.reportReasons) {
    if (backgroundFailed) TQ_LOG(WARN) << "Door requires background!";
    if (floorFailed) TQ_LOG(WARN) << "Door requires floor!";
  }
  return {0, 0};
}

void WorldGeneratorImpl::addDoor(const RegionDoor& door, int doorIndex, int x, int y) {
  WorldObjectInfo record;
  record.kind = WorldObjectType::WorldObject;
  record.type = door.wo;
  record.sprite = door.woSprite;
  record.x = x;
  record.y = y;
  record.text = door.name;
  // Kept with its layer, so that removing a neighbour re-marks the door.
  record.layer = 3;
  record.isDoor = true;
  record.doorIndex = doorIndex;
  record.toRegion = door.toRegion;
  record.toRegionDoor = door.toRegionDoor;
  if (door.locked) {
    record.locked = true;
    record.keyItem = door.key;
    record.lockedSprite = LockedDoorSprite();
  }
  insertWorldObject(3, record);

  WorldObjectInfo& inserted = mObjects[3].back();
  inserted.x = x;
  inserted.y = y;
  clearAboveDoor(x, y);
}

std::vector<DoorInfo> WorldGeneratorImpl::collectDoorInfo() {
  std::vector<DoorInfo> result;
  const std::vector<RegionDoor>& doors = region().doors;
  for (std::size_t i = 0; i < doors.size(); ++i) {
    for (WorldObjectInfo& record : mObjects[3]) {
      if (record.isDoor && record.doorIndex == static_cast<int>(i)) {
        result.push_back({doors[i], &record});
        break;
      }
    }
  }
  return result;
}

bool WorldGeneratorImpl::addCheckpoint(RegionPosition type, int nearIndex, std::string name, int x, int y,
                                       sf::IntRect area) {
  for (int attempt = 0; attempt < kCheckpointAttempts; ++attempt) {
    // Every resolution draws its own offsets, so the attempts differ.
    const sf::Vector2<int> p = resolveRegionPosition(type, nearIndex, x, y);
    if (p != sf::Vector2<int>(0, 0) && tryPlaceCheckpoint(name, p.x, p.y, area)) return true;
  }
  TQ_LOG(WARN) << "Couldn't add checkpoint!";
  return false;
}

bool WorldGeneratorImpl::tryPlaceCheckpoint(std::string name, int x, int y, sf::IntRect area) {
  if (area.width == 0) {
    area = sf::IntRect(mBounds.left - kWorldFrame + 4, mBounds.top - kWorldFrame - 4, std::max(mBounds.width - 8, 1),
                       std::max(mBounds.height - 8, 1));
  }
  if (name.empty()) name = region().name;

  WorldObjectInfo record;
  record.kind = WorldObjectType::WorldObject;
  record.type = CheckpointType();
  record.layer = 3;
  record.checkpointIndex = mCheckpointCount;
  record.checkpointFlag = false;
  record.locked = CurrentGameSeed().hasModifier(kLockedCheckpointsModifier);
  record.name = name;
  if (!tryPlaceWorldObject(record, AttachmentType::Normal, x, y, area).ok) return false;

  RegionCheckPoint entry;
  entry.checkpointValue = mCheckpointCount;
  entry.hasName = false;
  std::memset(entry.checkpointName, 0, sizeof entry.checkpointName);
  std::memcpy(entry.checkpointName, name.data(), std::min(name.size(), sizeof entry.checkpointName - 1));
  region().checkpoints.push_back(entry);
  ++mCheckpointCount;
  return true;
}

}  // namespace tq
