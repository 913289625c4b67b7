#include "tq/world/worldqueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "tq/common/angles.h"
#include "tq/common/log.h"
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

// The table's record of a foreground type, or null when there is no table or
// the type lies past it.
const BlockInfo* FindForegroundInfo(std::uint16_t type) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  if (manager == nullptr) return nullptr;
  return manager->blocks().at(type);
}

Block ForegroundAt(std::int64_t x, std::int64_t y) {
  if (gCore == nullptr || gCore->world == nullptr) return Block();
  return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

Block BackgroundAt(std::int64_t x, std::int64_t y) {
  if (gCore == nullptr || gCore->world == nullptr) return Block();
  return gCore->world->getBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// A foreground block that is not cover. The neighbour test asks for a type
// other than air; the near test for a record other than air's (they differ
// only for a type past the table, read as its fallback entry).
bool IsUncoveredBlock(std::int64_t x, std::int64_t y, bool byRecord) {
  const Block block = ForegroundAt(x, y);
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return (byRecord ? info.id : block.type) != 0 && !info.isCover;
}

constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool IsSolidCell(std::int64_t x, std::int64_t y) {
  return !IsPassableCollision(GetBlockInfo(ForegroundAt(x, y).type, true).collision);
}

// Walks from `from` towards `to` (excluding `to`) along one axis; true when a
// solid cell lies on the way. `cellOf` gives the cell of a coordinate.
// `open` is a cell taken as free whatever it holds.
template <class CellOf>
bool SolidOnTheWay(std::int64_t from, std::int64_t to, CellOf cellOf, std::pair<std::int64_t, std::int64_t> open) {
  const std::int64_t step = to > from ? 1 : -1;
  for (std::int64_t v = from; v != to; v += step) {
    const auto [x, y] = cellOf(v);
    if (std::pair{x, y} != open && IsSolidCell(x, y)) return true;
  }
  return false;
}

}  // namespace

bool IsValidAttachmentTarget(const Block& objectBlock, const Block& targetBlock, sf::Vector2<int> direction) {
  if (std::abs(direction.x) + std::abs(direction.y) != 1) {
    TQ_LOG(WARN) << "IsValidAttachmentTarget:: Invalid dir: "
                 << "vec2i(" << direction.x << ", " << direction.y << ")";
    return false;
  }
  const BlockInfo* object = FindForegroundInfo(objectBlock.type);
  const BlockInfo* target = FindForegroundInfo(targetBlock.type);
  if (object == nullptr || target == nullptr) {
    TQ_LOG(WARN) << "IsValidAttachmentTarget:: Invalid blocks";
    return false;
  }
  const bool objectCellFree = object->id == 0 || object->collision == COLLISION_TYPE_NONE;
  const bool targetFull = target->id != 0 && target->geometry == GEOMETRY_TYPE_FULL;
  const bool targetCollides = target->collision != COLLISION_TYPE_NONE || target->sprite.type == BLOCK_TYPE_TREE;
  const bool targetNotLadder = target->collision != COLLISION_TYPE_LADDER;
  const bool platformBelow =
      target->collision != COLLISION_TYPE_PLATFORM || (direction.x == 0 && direction.y == -1);
  return objectCellFree && targetFull && targetCollides && targetNotLadder && platformBelow;
}

bool CanAttachWorldObject(unsigned x1, unsigned y1, unsigned x2, unsigned y2) {
  const sf::Vector2<int> direction(static_cast<int>(x2 - x1), static_cast<int>(y2 - y1));
  if (!IsValidAttachmentTarget(ForegroundAt(x1, y1), ForegroundAt(x2, y2), direction)) return false;
  const bool inCentre = x1 >= 256 && x1 <= 511 && y1 >= 256 && y1 <= 511;
  if (inCentre && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasDoorAt(x1, y1)) return false;
  return true;
}

CellSpan CellsUnderBox(sf::Vector2<double> position, double left, double right, double bottom, double top) {
  CellSpan span;
  span.left = static_cast<int>(std::lround(position.x + left - 0.1));
  span.right = static_cast<int>(std::lround(position.x + right));
  span.bottom = static_cast<int>(std::lround(position.y + bottom));
  span.top = static_cast<int>(std::lround(position.y + top));
  return span;
}

namespace {

// How far from a span the cell of a standing object whose box may reach into
// it can lie: more than the widest and tallest box of the package.
constexpr int kStandingReach = 8;

bool Overlap(const CellSpan& a, const CellSpan& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A standing object that takes its place from another: one a player uses
// (a station, a chest, a tombstone, a checkpoint), comes for (a moonstone)
// or puts down (furniture). Doors have a rule of their own (no object goes
// on a door's cells); wall-hung and hanging things and the generator's
// small dressing (skulls, stones, candles) are passed over, as a player
// sees floor room beside or under them.
bool TakesRoom(const WorldObject& object) {
  if (object.isPlant || object.isDroppedItem) return false;
  const WOInfo* info = object.info != nullptr ? object.info : FindWOInfo(object.type);
  if (info == nullptr || info->type == WOType::Door) return false;
  if (info->attachment != AttachmentType::Normal && info->attachment != AttachmentType::Floating) return false;
  return info->interactive != 0 || info->isMoonstone || FindPlacingItem(info->id) != ResourceID();
}

}  // namespace

// Our own rule, not the design's (its attach search tests room for doors
// only): two standing objects in one place hide each other and neither
// opens, so a standing object's box may not cover another's.
bool IsSpanTakenByWorldObject(const CellSpan& span) {
  if (gCore == nullptr || gCore->worldObjectSystem == nullptr || gCore->entitySystem == nullptr) return false;
  const WorldObjectSystem& objects = *gCore->worldObjectSystem;
  EntitySystem& entities = *gCore->entitySystem;
  std::vector<EntityID> seen;  // an object holds many cells: asked about once
  for (int x = span.left - kStandingReach; x < span.right + kStandingReach; ++x) {
    for (int y = span.bottom - kStandingReach; y < span.top + kStandingReach; ++y) {
      if (x < 0 || y < 0) continue;
      for (const EntityID id : objects.getAtMap(objects.mObjectCells, static_cast<unsigned>(x), static_cast<unsigned>(y))) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        Entity& e = entities.getEntity(id);
        if (!e.valid() || !e.has<WorldObject>() || !e.has<Physics>() || !TakesRoom(e.get<WorldObject>())) continue;
        const PhysicsQuad& box = e.get<Physics>().hitQuad;
        if (Overlap(span, CellsUnderBox(e.position, box.left, box.right, box.bottom, box.top))) return true;
      }
    }
  }
  return false;
}

bool IsSolidBlockAt(unsigned x, unsigned y) { return IsSolidCell(x, y); }

bool IsSurroundedByBackground(int x, int y) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr) return true;
  const sf::IntRect& bounds = world->bounds;
  for (const auto& d : kNeighbours) {
    const std::int64_t nx = static_cast<std::int64_t>(x) + d[0];
    const std::int64_t ny = static_cast<std::int64_t>(y) + d[1];
    const bool inside = bounds.left <= nx && nx < static_cast<std::int64_t>(bounds.left) + bounds.width &&
                        static_cast<std::int64_t>(bounds.top) - bounds.height < ny && ny <= bounds.top;
    if (!inside) continue;
    if (BackgroundAt(nx, ny).type == 0) return false;
  }
  return true;
}

bool IsNearSolidBlock(unsigned x, unsigned y) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  const std::int64_t width = world != nullptr ? static_cast<std::int64_t>(world->chunksWide()) * 256 : 0;
  const std::int64_t height = world != nullptr ? static_cast<std::int64_t>(world->chunksHigh()) * 256 : 0;
  for (int i = -1; i <= 1; ++i) {
    if ((i < 0 && x == 0) || (i > 0 && x + 1 == width)) continue;
    for (int j = -1; j <= 1; ++j) {
      if ((j < 0 && y == 0) || (j > 0 && y + 1 == height)) continue;
      if (IsUncoveredBlock(static_cast<std::int64_t>(x) + i, static_cast<std::int64_t>(y) + j, true)) return true;
    }
  }
  return false;
}

bool HasBackgroundNeighbour(unsigned x, unsigned y) {
  for (const auto& d : kNeighbours) {
    if (BackgroundAt(static_cast<std::int64_t>(x) + d[0], static_cast<std::int64_t>(y) + d[1]).type != 0) return true;
  }
  return false;
}

bool HasSolidNeighbour(unsigned x, unsigned y) {
  for (const auto& d : kNeighbours) {
    if (IsUncoveredBlock(static_cast<std::int64_t>(x) + d[0], static_cast<std::int64_t>(y) + d[1], false)) return true;
  }
  return false;
}

bool IsWithinReach(unsigned x1, unsigned y1, unsigned x2, unsigned y2) {
  const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
  const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
  return std::abs(dx) <= 4 && dy >= -3 && dy <= 6;
}

bool IsPathBlocked(unsigned tx, unsigned ty, double px, double py, double height) {
  const std::int64_t sx = static_cast<std::int64_t>(std::floor(px));
  const std::int64_t firstRow = static_cast<std::int64_t>(std::floor(py));
  const std::int64_t lastRow = static_cast<std::int64_t>(std::floor(py + height));
  const std::int64_t x = tx;
  const std::int64_t y = ty;
  // The cell the body stands in never blocks its own way out: a body on a
  // slope stands inside the slope's cell.
  const std::pair<std::int64_t, std::int64_t> start{sx, firstRow};
  for (std::int64_t j = firstRow; j <= lastRow; ++j) {
    if (sx == x && j == y) return false;
    // Across in the start row, then up or down in the target column.
    if (x != sx && !SolidOnTheWay(sx, x, [j](std::int64_t v) { return std::pair{v, j}; }, start) &&
        !SolidOnTheWay(j, y, [x](std::int64_t v) { return std::pair{x, v}; }, start)) {
      return false;
    }
    // Up or down in the start column, then across in the target row.
    if (y != j && !SolidOnTheWay(j, y, [sx](std::int64_t v) { return std::pair{sx, v}; }, start) &&
        !SolidOnTheWay(sx, x, [y](std::int64_t v) { return std::pair{v, y}; }, start)) {
      return false;
    }
  }
  return true;
}

namespace {

// A standing object a player sets down (a station, a chest, furniture) that
// is not a door: one reaches over it, so it hides nothing behind it.
bool IsFurnitureAt(PhysicsSystem& physics, sf::Vector2<double> p) {
  for (const EntityID id : physics.queryInteractables(false, p.x, p.y, 0.02)) {
    Entity* e = FindLiveEntity(id);
    if (e == nullptr || !e->has<WorldObject>() || !e->has<Physics>() || !e->get<Physics>().solidQuad) continue;
    if (e->has<Interactive>()) {
      const int kind = e->get<Interactive>().kind;
      if (kind == static_cast<int>(InteractiveType::Door) || kind == static_cast<int>(InteractiveType::IDoor) ||
          kind == static_cast<int>(InteractiveType::HDoor)) {
        continue;
      }
    }
    return true;
  }
  return false;
}

// One probe from start to end, whose target lies halfway: clear when nothing
// but furniture lies before the target.
bool ProbeIsClear(PhysicsSystem& physics, EntityID ignore, sf::Vector2<double> start, sf::Vector2<double> end,
                  sf::Vector2<double> to) {
  const sf::Vector2<double> way = end - start;
  const double length = std::hypot(way.x, way.y);
  const sf::Vector2<double> dir = way / length;
  double at = 0.0;  // along the probe, in blocks
  const double target = std::hypot(to.x - start.x, to.y - start.y);
  for (int pass = 0; pass < 4; ++pass) {
    const sf::Vector2<double> from = start + dir * at;
    const double fraction = physics.rayCastWorldFraction(true, ignore, from.x, from.y, end.x, end.y);
    if (fraction < 0.0) return true;
    const double hit = at + fraction * (length - at);
    if (hit > target) return true;
    if (!IsFurnitureAt(physics, start + dir * (hit + 0.05))) return false;
    at = hit + 0.05;  // from inside it, the cast passes out of it
  }
  return false;
}

}  // namespace

bool HasClearLine(EntityID ignore, sf::Vector2<double> from, sf::Vector2<double> to) {
  PhysicsSystem* physics = gCore != nullptr ? gCore->physicsSystem : nullptr;
  if (physics == nullptr) return true;
  static constexpr double kOffsets[9] = {0.0, -0.2, 0.2, -0.5, 0.5, -0.8, 0.8, -1.3, 1.3};
  const sf::Vector2<double> n = NormaliseVector(to - from, 0.01);
  const sf::Vector2<double> across = RotateVector(n, std::numbers::pi / 2.0);
  const bool horizontal = std::abs(n.x) > 0.3;
  const double side = n.x > 0.3 ? -0.5 : n.x < -0.3 ? 0.5 : 0.0;
  const double sign = n.x > 0.0 ? 1.0 : n.x < 0.0 ? -1.0 : 0.0;
  for (int i = 0; i < 9; ++i) {
    // Horizontal lines start half a block behind and stack their probes
    // vertically; vertical lines spread theirs across the direction.
    const sf::Vector2<double> start = horizontal
                                          ? from + sf::Vector2<double>(side, kOffsets[i] * sign)
                                          : from + across * (i * 0.125 - 0.5);
    const sf::Vector2<double> end = start + 2.0 * (to - start);
    if (end == start) return true;  // nothing lies on an empty probe
    if (ProbeIsClear(*physics, ignore, start, end, to)) return true;
  }
  return false;
}

}  // namespace tq
