// The AI's path grid over the live chunk: one record per cell that a
// creature can stand in or that holds a door or a block, with its links,
// rebuilt for a new world and refreshed around changed cells.

#include <algorithm>
#include <cstdint>

#include "tq/common/log.h"
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aicontroller_internal.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

constexpr int kLinkCapacity = 64;
constexpr int kLastGridCell = kPathGridSize - 1;
// Half-sizes of the window a changed cell refreshes.
constexpr int kWindowHalfWidth = 8;
constexpr int kWindowHalfHeight = 12;

// A foreground cell of the world as the grid reads it.
struct CellBlock {
  Block block;
  const BlockInfo* info;

  CollisionType collision() const { return info->collision; }
  // A slope one can walk on: an upside-down one is a ceiling.
  bool sloped() const { return IsWalkableSlope(*info, block); }
  // Non-zero when the slope rises towards the left (drawn mirrored).
  std::uint8_t slopeState() const { return SlopeStateOf(*info, block); }
  bool fullSlope() const { return sloped() && info->collision == COLLISION_TYPE_FULL; }
};

CellBlock ReadCell(int x, int y) {
  CellBlock cell;
  cell.block = ForegroundBlockAt({x, y});
  cell.info = &GetBlockInfo(cell.block.type, true);
  return cell;
}

// Two cells of one ladder or one stack of crates.
bool SameColumn(const CellBlock& a, const CellBlock& b) {
  const bool ladders = a.collision() == COLLISION_TYPE_LADDER && b.collision() == COLLISION_TYPE_LADDER;
  const bool stacks = a.collision() == COLLISION_TYPE_STACKABLE && b.collision() == COLLISION_TYPE_STACKABLE;
  return (ladders || stacks) && BlocksMatch(a.block.type, b.block.type, true);
}

bool ObjectPlatformAt(int x, int y) {
  const WorldObjectSystem* objects = gCore->worldObjectSystem;
  return objects != nullptr && objects->hasSolidAt(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// The first door among the world objects on the cell, and its height in cells.
EntityID DoorAt(int x, int y, int& height) {
  const WorldObjectSystem* objects = gCore->worldObjectSystem;
  height = 1;
  if (objects == nullptr) return InvalidID;
  const auto ux = static_cast<unsigned>(x);
  const auto uy = static_cast<unsigned>(y);
  for (const EntityID id : objects->getAtMap(objects->mObjectCells, ux, uy)) {
    Entity& entity = GetEntity(id);
    if (!entity.has<Interactive>() || entity.get<Interactive>().kind != static_cast<std::int32_t>(WOType::Door)) continue;
    if (entity.has<WorldObject>()) {
      const WOInfo* info = entity.get<WorldObject>().info;
      height = info != nullptr ? info->doorSize : 1;
    }
    return id;
  }
  return InvalidID;
}

// Appends while the list has room; a full list drops the link silently.
void AddLink(PathCell::LinkList& list, sf::Vector2i link) {
  if (list.size() < static_cast<std::size_t>(kLinkCapacity)) list.push_back(link);
}

bool HasLink(const PathCell::LinkList& list, sf::Vector2i link) {
  for (const sf::Vector2i& entry : list) {
    if (entry == link) return true;
  }
  return false;
}

// The flags and lists a refresh recomputes; links from outside the window
// stay with their cells.
void ResetForRefresh(PathCell& cell, int left, int bottom, int right, int top) {
  cell.standable = false;
  cell.passThroughFloor = false;
  cell.sloped = false;
  cell.slopeState = 0;
  cell.risesRight = false;
  cell.openLeft = false;
  cell.openRight = false;
  cell.platformBelow = false;
  cell.hasDoor = false;
  cell.door = InvalidID;
  cell.fallLinks.clear();
  cell.dropLinks.clear();
  PathCell::LinkList& jumps = cell.jumpLinks;
  for (std::size_t k = 0; k < jumps.size();) {
    const sf::Vector2i link = jumps[k];
    if (link.x >= left && link.x <= right && link.y >= bottom && link.y <= top) {
      jumps[k] = jumps.back();
      jumps.pop_back();
    } else {
      ++k;
    }
  }
}

}  // namespace

void AIController::resetPathGrid() {
  TQ_CHECK(gCore->world != nullptr);
  if (gCore->world == nullptr) return;
  // Counted inside the border ring of chunks.
  const int w = gCore->world->chunksWide() - 2;
  const int h = gCore->world->chunksHigh() - 2;
  TQ_CHECK(w == 1 && h == 1) << "Invalid world size!";
  mWorldChanged = true;
  mWholeWorldChanged = true;
  mRefreshTimer = 999.0f;
}

void AIController::onBlockChanged(int x, int y, bool byObject) {
  mWorldChanged = true;
  if (mChangedCells.size() < mChangedCells.capacity()) {
    mChangedCells.push_back(ChangedCell{x, y, byObject});
    return;
  }
  // Too many changes for local refreshes: the next refresh rebuilds it all.
  mChangedCells.clear();
  mWholeWorldChanged = true;
}

void AIController::refreshPathGrid() {
  ++mGridVersion;
  mRefreshTimer = 0.0f;
  if (mWholeWorldChanged) {
    rebuildPathGrid();
  } else {
    for (const ChangedCell& cell : mChangedCells) updatePathGridCell(cell, cell.byObject);
  }
  mChangedCells.clear();
  mWorldChanged = false;
  mWholeWorldChanged = false;
}

const PathCell& AIController::getPathCell(sf::Vector2i gridCell) const { return PathCellAt(mPathGrid, gridCell); }

bool AIController::hasPathCell(sf::Vector2i gridCell) const {
  return InPathGrid(gridCell.x, gridCell.y) && mPathGrid.at(gridCell) != nullptr;
}

PathCell& AIController::addPathCell(sf::Vector2i gridCell) {
  if (!InPathGrid(gridCell.x, gridCell.y)) {
    // Never stored: the callers test the bounds first.
    static PathCell outside;
    outside = PathCell();
    return outside;
  }
  PathCell*& slot = mPathGrid.at(gridCell);
  if (slot != nullptr) {
    *slot = PathCell();
  } else {
    slot = mPathCellPool->take();
  }
  return *slot;
}

PathCell& AIController::addPathCell(sf::Vector2i gridCell, const PathCell& computed) {
  PathCell& cell = addPathCell(gridCell);
  cell = computed;
  return cell;
}

void AIController::removePathCell(sf::Vector2i gridCell) {
  if (!InPathGrid(gridCell.x, gridCell.y)) return;
  PathCell*& slot = mPathGrid.at(gridCell);
  mPathCellPool->give(slot);
  slot = nullptr;
}

void AIController::clearPathGrid() {
  for (int i = 0; i < kPathGridSize; ++i) {
    for (int j = 0; j < kPathGridSize; ++j) mPathGrid.at(i, j) = nullptr;
  }
  mPathCellPool->reset();
}

void AIController::releasePathGrid() {
  clearPathGrid();
  mPathCellPool->release();
  mChangedCells.clear();
  // Whatever world comes next is built whole.
  mWorldChanged = true;
  mWholeWorldChanged = true;
}

void AIController::rebuildPathGrid() {
  clearPathGrid();
  for (int i = 0; i < kPathGridSize; ++i) {
    for (int j = 0; j < kPathGridSize; ++j) {
      computePathCell(i, j);
      if (PathCell* cell = mPathGrid.at(i, j)) cell->version = mGridVersion;
    }
  }
  for (int i = 0; i < kPathGridSize; ++i) {
    for (int j = 0; j < kPathGridSize; ++j) {
      linkJumps(i, j);
      linkFalls(i, j);
      linkDrops(i, j);
    }
  }
}

void AIController::updatePathGridCell(const ChangedCell& changed, bool byObject) {
  const sf::Vector2i g = GridCellOf({changed.x, changed.y});
  if (!byObject) {
    const CollisionType now = ReadCell(changed.x, changed.y).collision();
    const int stored = getPathCell(g).collision;
    if (stored == now && now == COLLISION_TYPE_NONE) return;
  }
  const int left = std::max(g.x - kWindowHalfWidth, 0);
  const int right = std::min(g.x + kWindowHalfWidth, kLastGridCell);
  const int bottom = std::max(g.y - kWindowHalfHeight, 0);
  const int top = std::min(g.y + kWindowHalfHeight, kLastGridCell);
  if (left > right || bottom > top) return;  // wholly outside the grid

  for (int i = left; i <= right; ++i) {
    for (int j = bottom; j <= top; ++j) {
      PathCell* cell = mPathGrid.at(i, j);
      if (cell != nullptr && cell->version != mGridVersion) ResetForRefresh(*cell, left, bottom, right, top);
    }
  }
  for (int i = left; i <= right; ++i) {
    for (int j = bottom; j <= top; ++j) {
      const PathCell* cell = mPathGrid.at(i, j);
      if (cell == nullptr || cell->version != mGridVersion) computePathCell(i, j);
    }
  }
  for (int i = left; i <= right; ++i) {
    for (int j = bottom; j <= top; ++j) {
      PathCell* cell = mPathGrid.at(i, j);
      if (cell == nullptr || cell->version == mGridVersion) continue;
      cell->version = mGridVersion;
      linkJumps(i, j);
      linkFalls(i, j);
      linkDrops(i, j);
    }
  }
}

void AIController::computePathCell(int i, int j) {
  if (!InPathGrid(i, j)) return;
  PathCell* slot = mPathGrid.at(i, j);
  // The refresh has cleared an existing record's flags; its lists and
  // version stay.
  PathCell fresh;
  PathCell& c = slot != nullptr ? *slot : fresh;
  const int x = i - gPathGridOrigin.x;
  const int y = j - gPathGridOrigin.y;

  const CellBlock b = ReadCell(x, y);
  c.collision = b.collision();

  bool standable = false;
  bool supported = true;
  if (b.sloped()) {
    c.sloped = true;
    c.slopeState = b.slopeState();
    c.risesRight = c.slopeState == 0;
  } else if (j > 0) {
    // The bottom row counts as supported.
    const CellBlock u = ReadCell(x, y - 1);
    if (u.collision() == COLLISION_TYPE_NONE) {
      supported = false;
    } else if (SameColumn(u, b)) {
      supported = false;  // inside a ladder or stack, not on it
    } else {
      supported = !u.sloped();
    }
    c.platformBelow = ObjectPlatformAt(x, y - 1);
    if (c.platformBelow) supported = true;
    const CollisionType under = u.collision();
    if (under == COLLISION_TYPE_PLATFORM ||
        ((under == COLLISION_TYPE_STACKABLE || under == COLLISION_TYPE_LADDER) && !SameColumn(u, b))) {
      c.passThroughFloor = true;
    }
  }

  int headroom = 3;
  if (supported) {
    // A slope's standing row is the one above its block. The grid's top row
    // is never looked at.
    const int s = c.sloped ? 1 : 0;
    standable = true;
    for (int k = 0; k < 3 && j + k < kLastGridCell; ++k) {
      if (ReadCell(x, y + s + k).collision() != COLLISION_TYPE_FULL) continue;
      if (k == 0) standable = false;  // a level cell's own block is solid
      headroom = k;
      break;
    }
  }

  if (standable) {
    c.standable = true;
    c.headroom = static_cast<std::uint8_t>(headroom);

    int doorHeight = 1;
    const EntityID door = DoorAt(x, c.sloped ? y + 1 : y, doorHeight);
    if (door != InvalidID) {
      c.hasDoor = true;
      c.door = door;
      for (int k = 1; k <= doorHeight && InPathGrid(i, j + k); ++k) {
        PathCell* above = mPathGrid.at(i, j + k);
        if (above == nullptr) above = &addPathCell({i, j + k});
        above->hasDoor = true;
        above->door = door;
      }
    }

    if (i > 0) {
      const int r = c.sloped && c.slopeState != 0 ? 1 : 0;
      const CellBlock l = ReadCell(x - 1, y + r);
      const CellBlock d = ReadCell(x - 1, y - 1 + r);
      const bool drop = (d.collision() == COLLISION_TYPE_NONE && !ObjectPlatformAt(x - 1, y - 1 + r)) ||
                        (d.fullSlope() && d.slopeState() != 0);
      if ((drop && l.collision() != COLLISION_TYPE_FULL) || SameColumn(l, d)) c.openLeft = true;
    }
    if (i < kLastGridCell) {
      const int r = c.sloped && c.risesRight ? 1 : 0;
      const CellBlock l = ReadCell(x + 1, y + r);
      const CellBlock d = ReadCell(x + 1, y - 1 + r);
      const bool drop = (d.collision() == COLLISION_TYPE_NONE && !ObjectPlatformAt(x + 1, y - 1 + r)) ||
                        (d.fullSlope() && d.slopeState() == 0);
      if ((drop && l.collision() != COLLISION_TYPE_FULL) || SameColumn(l, d)) c.openRight = true;
    }
  }

  if (c.standable || c.hasDoor || c.collision != COLLISION_TYPE_NONE) {
    if (slot == nullptr) addPathCell({i, j}, c);
  } else if (slot != nullptr) {
    removePathCell({i, j});
  }
}

void AIController::linkJumps(int i, int j) {
  if (!hasPathCell({i, j})) return;
  const PathCell& cell = *mPathGrid.at(i, j);
  const sf::Vector2i self(i, j);
  auto offer = [&](int tx, int ty) {
    if (!InPathGrid(tx, ty)) return;
    PathCell* target = mPathGrid.at(tx, ty);
    if (target == nullptr || !target->standable) return;
    if (target->jumpLinks.size() < static_cast<std::size_t>(kLinkCapacity) && !HasLink(target->jumpLinks, self)) {
      target->jumpLinks.push_back(self);
    }
  };
  if (cell.openLeft) {
    for (int dx = -8; dx <= -1; ++dx) {
      for (int dy = 12; dy >= -6; --dy) {
        if (dx != -1 || dy != 0) offer(i + dx, j + dy);
      }
    }
  }
  if (cell.openRight) {
    for (int dx = 1; dx <= 8; ++dx) {
      for (int dy = 12; dy >= -6; --dy) {
        if (dx != 1 || dy != 0) offer(i + dx, j + dy);
      }
    }
  }
  if (cell.passThroughFloor || cell.platformBelow) {
    static constexpr int kColumns[] = {0, -1, 1, -2, 2, -3, 3};
    for (const int dx : kColumns) {
      for (int dy = 12; dy >= -6; --dy) offer(i + dx, j + dy);
    }
  }
}

void AIController::linkFalls(int i, int j) {
  if (!hasPathCell({i, j})) return;
  PathCell& cell = *mPathGrid.at(i, j);
  auto fallTo = [&](int side) {
    for (int n = 1; n <= 12; ++n) {
      const int width = (n + 3) / 4;  // 1 for rows 1-4, 2 for 5-8, 3 for 9-12
      for (int w = 1; w <= width; ++w) {
        const int tx = i + side * w;
        const int ty = j - n;
        if (!InPathGrid(tx, ty)) continue;
        const PathCell* target = mPathGrid.at(tx, ty);
        if (target != nullptr && target->standable) AddLink(cell.fallLinks, {tx, ty});
      }
    }
  };
  if (cell.openLeft) fallTo(-1);
  if (cell.openRight) fallTo(+1);
}

void AIController::linkDrops(int i, int j) {
  if (!hasPathCell({i, j})) return;
  PathCell& cell = *mPathGrid.at(i, j);
  if (!cell.passThroughFloor && !cell.platformBelow) return;
  for (int ty = j - 1; ty >= j - 12; --ty) {
    for (int tx = i - 1; tx <= i + 1; ++tx) {
      if (!InPathGrid(tx, ty)) continue;
      const PathCell* target = mPathGrid.at(tx, ty);
      if (target != nullptr && target->standable) AddLink(cell.dropLinks, {tx, ty});
    }
  }
}

}  // namespace tq
