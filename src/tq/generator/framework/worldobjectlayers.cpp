// The generator's four world-object layers: spans, occupancy, insertion and
// removal, fit and attachment tests, the searching placement and clearing
// room around an object.

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/doorapproach.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldqueries.h"

namespace tq {

namespace {

constexpr std::uint16_t kSoil = 205;
constexpr int kSearchRounds = 16;
// The last rounds of the search set a solid object down in a door's
// approach rather than give it up (a key chest given up locks a door for
// good).
constexpr int kApproachRounds = kSearchRounds - 2;

PlacementPositionSearch& PositionSearchOverride() {
  static PlacementPositionSearch search;
  return search;
}

ResourceID BarricadeType() {
  static const ResourceID id = GetResourceID("wo/door_wooden_barricade");
  return id;
}

const BlockInfo& Foreground(const BlockData& cell) { return GetBlockInfo(cell.foreground.type, true); }

// Calls visit(x, y) for every cell the object's span covers, columns outer,
// rows bottom to top; stops when visit returns false.
template <typename Visit>
void ForEachCoveredCell(const WorldObjectInfo& woi, Visit&& visit) {
  for (int i = 0; i < woi.spanWidth; ++i) {
    for (int k = 0; k < woi.spanHeight; ++k) {
      if (!visit(woi.x + woi.spanX + i, woi.y + woi.spanY - woi.spanHeight + k)) return;
    }
  }
}

void MarkCells(Array2D<int>& grid, const WorldObjectInfo& woi, int index) {
  ForEachCoveredCell(woi, [&](int x, int y) {
    if (grid.inBounds(x, y)) grid.at(x, y) = index;
    return true;
  });
}

}  // namespace

const char* WOPlacementFailureName(int code) {
  switch (code) {
    case WO_PLACEMENT_OK:
      return "none";
    case OUT_OF_BOUNDS:
      return "OUT_OF_BOUNDS";
    case OVERLAPS_WO:
      return "OVERLAPS_WO";
    case OVERLAPS_BLOCK:
      return "OVERLAPS_BLOCK";
    case NO_ATTACH_POINTS:
      return "NO_ATTACH_POINTS";
    default:
      return "UNKNOWN";
  }
}

void SetPlacementPositionSearchForTests(PlacementPositionSearch search) { PositionSearchOverride() = std::move(search); }

// ---- Spans, insertion, removal ----

void WorldGeneratorImpl::updateBlockSpan(WorldObjectInfo& woi) {
  if (woi.spanWidth != 0) return;
  switch (woi.kind) {
    case WorldObjectType::WorldObject: {
      const WOInfo* wo = GetWOInfo(woi.type);
      if (wo == nullptr) {
        TQ_LOG(FATAL) << "Check failed: (wo != nullptr): " << GetResourceName(woi.type);
        return;
      }
      if (woi.type == BarricadeType()) {
        woi.spanX = 0, woi.spanY = 3, woi.spanWidth = 1, woi.spanHeight = 4;
        return;
      }
      if (woi.sprite == ResourceID{0u}) {
        if (wo->sprite != ResourceID{0u}) {
          woi.sprite = wo->sprite;
        } else {
          if (wo->sprites.empty()) {
            TQ_LOG(FATAL) << "Check failed: (!wo->spriteIds.empty()): ";
            return;
          }
          woi.sprite = wo->sprites[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(wo->sprites.size()) - 1))];
        }
      }
      const BlockSpan span =
          BlockSpanFromSprite(wo->attachment, woi.sprite, wo->doorSize, woi.attachX - woi.x, woi.attachY - woi.y);
      woi.spanX = span.left, woi.spanY = span.top, woi.spanWidth = span.width, woi.spanHeight = span.height;
      return;
    }
    case WorldObjectType::Plant:
      woi.spanX = 0, woi.spanY = 1, woi.spanWidth = 1, woi.spanHeight = 1;
      return;
    default: {
      // Such records cover no cell; say so once a run.
      static std::atomic<bool> warned{false};
      if (!warned.exchange(true)) {
        TQ_LOG(WARN) << "woi.type=" << static_cast<int>(woi.kind) << " blockspan is unsupported";
      }
      return;
    }
  }
}

void WorldGeneratorImpl::insertWorldObject(int layer, const WorldObjectInfo& woi) {
  if (woi.kind == WorldObjectType::Removed) return;
  WorldObjectInfo copy = woi;
  updateBlockSpan(copy);
  std::vector<WorldObjectInfo>& list = mObjects[layer];
  MarkCells(mObjectGrids[layer], copy, static_cast<int>(list.size()));
  list.push_back(std::move(copy));
}

void WorldGeneratorImpl::insertWorldObjects(const std::vector<WorldObjectInfo>& list) {
  for (const WorldObjectInfo& woi : list) insertWorldObject(2, woi);
}

void WorldGeneratorImpl::removeWorldObject(int layer, int index) {
  std::vector<WorldObjectInfo>& wos = mObjects[layer];
  TQ_CHECK(index >= 0);
  if (index < 0) return;
  TQ_CHECK(index < (int)wos.size());
  if (index >= static_cast<int>(wos.size())) return;
  WorldObjectInfo& removed = wos[static_cast<std::size_t>(index)];
  if (removed.kind == WorldObjectType::Invalid) {
    TQ_LOG(FATAL) << "Check failed: (woi.type != WorldObjectType::Invalid): ";
    return;
  }
  if (removed.kind == WorldObjectType::Removed) return;

  Array2D<int>& grid = mObjectGrids[layer];
  updateBlockSpan(removed);
  ForEachCoveredCell(removed, [&](int x, int y) {
    if (grid.inBounds(x, y) && grid.at(x, y) == index) grid.at(x, y) = -1;
    return true;
  });
  removed.kind = WorldObjectType::Removed;

  // Objects the removed one had overwritten get their cells back; where
  // spans overlap the later record wins, as on insertion.
  for (std::size_t i = 0; i < wos.size(); ++i) {
    WorldObjectInfo& other = wos[i];
    if (other.kind == WorldObjectType::Removed || other.layer != layer) continue;
    updateBlockSpan(other);
    MarkCells(grid, other, static_cast<int>(i));
  }
}

void WorldGeneratorImpl::moveDoorTo(WorldObjectInfo& door, int x, int y) {
  std::vector<WorldObjectInfo>& doors = mObjects[3];
  TQ_CHECK(!doors.empty() && &door >= doors.data() && &door < doors.data() + doors.size());
  if (doors.empty() || &door < doors.data() || &door >= doors.data() + doors.size()) return;
  const int index = static_cast<int>(&door - doors.data());
  Array2D<int>& grid = mObjectGrids[3];
  updateBlockSpan(door);
  ForEachCoveredCell(door, [&](int cx, int cy) {
    if (grid.inBounds(cx, cy) && grid.at(cx, cy) == index) grid.at(cx, cy) = -1;
    return true;
  });
  door.x = x;
  door.y = y;
  // Every record of the layer marks its cells again, in order: where spans
  // overlap the later record wins, as on insertion.
  for (std::size_t i = 0; i < doors.size(); ++i) {
    WorldObjectInfo& other = doors[i];
    if (other.kind == WorldObjectType::Removed) continue;
    updateBlockSpan(other);
    MarkCells(grid, other, static_cast<int>(i));
  }
  clearAboveDoor(x, y);
}

void WorldGeneratorImpl::clearAboveDoor(int x, int y) {
  const sf::IntRect rect(x - 2, y + 4, 5, 5);
  for (int layer : {0, 1, 2}) removeObjectsInRect(layer, rect);
  clearBlocksInRect(rect, false);
}

void WorldGeneratorImpl::removeObjectsInRect(int layer, sf::IntRect rect) {
  const Array2D<int>& grid = mObjectGrids[layer];
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
      while (grid.inBounds(x, y) && grid.at(x, y) != -1) {
        const int index = grid.at(x, y);
        // A cell still naming an object already removed would never clear.
        if (mObjects[layer][static_cast<std::size_t>(index)].kind == WorldObjectType::Removed) break;
        removeWorldObject(layer, index);
      }
    }
  }
}

// ---- Tests ----

PlacementCheck WorldGeneratorImpl::canPlaceWorldObject(int layer, WorldObjectInfo& woi) {
  updateBlockSpan(woi);
  const Array2D<int>& grid = mObjectGrids[layer];
  PlacementCheck check{true, WO_PLACEMENT_OK};
  ForEachCoveredCell(woi, [&](int x, int y) {
    if (!grid.inBounds(x, y)) {
      check = {false, OUT_OF_BOUNDS};
    } else if (grid.at(x, y) != -1) {
      check = {false, OVERLAPS_WO};
    } else if (!mBlocks.inBounds(x, y)) {
      check = {false, OUT_OF_BOUNDS};
    } else {
      const BlockData& cell = mBlocks.at(x, y);
      if (cell.fluid && cell.fluidKind == 2) {
        if (layer != 1) check = {false, OVERLAPS_LAVA};
      } else if (layer == 0 || layer == 2) {
        if (!IsPassableCollision(Foreground(cell).collision)) check = {false, OVERLAPS_BLOCK};
      }
    }
    return check.ok;
  });
  return check;
}

bool WorldGeneratorImpl::isLayerOccupied(int layer, int x, int y) const {
  const Array2D<int>& grid = mObjectGrids[layer];
  return grid.inBounds(x, y) && grid.at(x, y) != -1;
}

bool WorldGeneratorImpl::isOccupied(int x, int y) const {
  for (int layer = 0; layer < kObjectLayers; ++layer) {
    if (isLayerOccupied(layer, x, y)) return true;
  }
  return false;
}

bool WorldGeneratorImpl::isSpanOccupied(int layer, const WorldObjectInfo& woi) const {
  bool taken = false;
  ForEachCoveredCell(woi, [&](int x, int y) {
    taken = isLayerOccupied(layer, x, y);
    return !taken;
  });
  return taken;
}

bool WorldGeneratorImpl::isRectOccupied(int layer, sf::IntRect rect) const {
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
      if (isLayerOccupied(layer, x, y)) return true;
    }
  }
  return false;
}

bool WorldGeneratorImpl::isSpanInsideMargin(sf::IntRect span, int x, int y) const {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  for (int i = 0; i < span.width; ++i) {
    for (int k = 0; k < span.height; ++k) {
      const int cx = x + span.left + i;
      const int cy = y + span.top - span.height + k;
      if (!(3 < cx && cx < width - 3 && 3 < cy && cy < height - 3)) return false;
    }
  }
  return true;
}

bool WorldGeneratorImpl::canAttach(int x, int y, int dx, int dy, int minFoundation) const {
  if (!mBlocks.inBounds(x, y) || !mBlocks.inBounds(x + dx, y + dy)) return false;
  const BlockData& target = mBlocks.at(x + dx, y + dy);
  if (!IsValidAttachmentTarget(mBlocks.at(x, y).foreground, target.foreground, {dx, dy})) return false;
  return static_cast<int>(Foreground(target).structuralFoundation) >= minFoundation;
}

bool WorldGeneratorImpl::hasBackground(int x, int y) const {
  return mBlocks.inBounds(x, y) && mBlocks.at(x, y).background != Block();
}

// ---- Searching placement ----

PlacementResult WorldGeneratorImpl::tryPlaceWorldObject(WorldObjectInfo& woi, AttachmentType at, int x, int y,
                                                        sf::IntRect allowed) {
  TQ_CHECK(at == AttachmentType::Floating || at == AttachmentType::Normal || at == AttachmentType::Directional);
  PlacementResult result;
  if (at != AttachmentType::Floating && at != AttachmentType::Normal && at != AttachmentType::Directional) {
    return result;
  }
  const bool floating = at == AttachmentType::Floating;
  const int adx = 0;
  const int ady = floating ? 0 : -1;  // standing objects rest on the cell below

  // A solid object keeps out of every door's approach.
  const WOInfo* info = woi.kind == WorldObjectType::WorldObject ? FindWOInfo(woi.type) : nullptr;
  const bool solid = info != nullptr && info->hasCollisionBox;
  const std::vector<sf::IntRect> approaches = solid ? DoorApproaches(mObjects) : std::vector<sf::IntRect>();
  const auto inApproach = [&](sf::Vector2<int> cell) {
    const std::optional<sf::IntRect> box = SolidObjectCells(*info, cell.x, cell.y);
    return box && std::any_of(approaches.begin(), approaches.end(),
                              [&](const sf::IntRect& approach) { return RectsOverlap(*box, approach); });
  };

  const PlacementPositionSearch& fake = PositionSearchOverride();
  for (int round = 0; round < kSearchRounds; ++round) {
    const int r = round == 0 ? 0 : 4 * round - 3;
    const sf::IntRect search(x - r, y + r, 2 * r + 1, 2 * r + 1);
    // Early rounds want room around and above a standing object.
    const sf::IntRect clearance = (round <= 6 && !floating) ? sf::IntRect(-1, 2, 3, 3) : sf::IntRect(0, 0, 1, 1);
    const bool late = round >= 8;
    std::vector<sf::Vector2<int>> candidates =
        fake ? fake(mBlocks, search, late, 1, true, floating, adx, ady, clearance.left, clearance.top,
                            clearance.width, clearance.height)
                 : FindPlacementPositions(mBlocks, search, late, 1, true, floating, adx, ady, clearance.left,
                                          clearance.top, clearance.width, clearance.height);
    if (candidates.empty()) {
      result.reasons.insert(NO_ATTACH_POINTS);
      continue;
    }
    mRandom->shuffle(candidates);
    const int minFoundation = round <= 4 ? static_cast<int>(FoundationLevel::NORMAL)
                                         : static_cast<int>(FoundationLevel::WEAK);
    for (const sf::Vector2<int>& c : candidates) {
      if (c.x < allowed.left || c.x >= allowed.left + allowed.width || c.y > allowed.top ||
          c.y <= allowed.top - allowed.height) {
        result.reasons.insert(OUT_OF_BOUNDS);
        continue;
      }
      if (solid && round < kApproachRounds && inApproach(c)) {
        result.reasons.insert(OVERLAPS_WO);
        continue;
      }
      if (!floating) {
        bool attaches = true;
        for (int tx = c.x - (round <= 3 ? 1 : 0); attaches && tx <= c.x + (round <= 3 ? 1 : 0); ++tx) {
          attaches = canAttach(tx, c.y, adx, ady, 0) &&
                     static_cast<int>(Foreground(mBlocks.at(tx + adx, c.y + ady)).structuralFoundation) >=
                         minFoundation;
        }
        if (!attaches) continue;
      }
      woi.x = c.x;
      woi.y = c.y;
      woi.attachX = c.x + adx;
      woi.attachY = c.y + ady;
      if (late && mBlocks.inBounds(woi.attachX, woi.attachY)) {
        // Late rounds level a slope under the object.
        BlockData& support = mBlocks.at(woi.attachX, woi.attachY);
        if (Foreground(support).isSloped()) {
          const std::uint16_t flat = ResolveSlopedBlock(support.foreground.type);
          support.foreground = Block(flat != 0 ? flat : kSoil);
          support.foregroundExtra = 0;
        }
      }
      const PlacementCheck check = canPlaceWorldObject(3, woi);
      if (check.ok || (late && check.reason == OVERLAPS_BLOCK)) {
        insertWorldObject(3, woi);
        return {true, {}};
      }
      result.reasons.insert(check.reason);
    }
  }
  return result;
}

// ---- Clearing ----

void WorldGeneratorImpl::clearAroundWorldObject(int mode, WorldObjectInfo& woi, int margin) {
  updateBlockSpan(woi);
  const sf::IntRect rect(woi.x + woi.spanX - margin, woi.y + woi.spanY + margin, woi.spanWidth + 2 * margin,
                         woi.spanHeight + 2 * margin);
  if (mode == 0 || mode == 2) {
    for (int layer : {0, 2}) removeObjectsInRect(layer, rect);
  } else if (mode == 1 || mode == 3) {
    for (int layer : {0, 1, 2}) removeObjectsInRect(layer, rect);
  } else {
    return;
  }
  clearBlocksInRect(rect, false);
}

void WorldGeneratorImpl::clearBlocksInRect(sf::IntRect rect, bool force) {
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      if (cell.empty()) continue;
      if (force || !Foreground(cell).isCover) {
        cell.foreground = Block();
        cell.foregroundExtra = 0;
      }
    }
  }
}

}  // namespace tq
