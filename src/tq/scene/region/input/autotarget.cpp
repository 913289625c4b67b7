// The controller's target query: what the player most likely means around
// an aim point, with the reach rules and the placement test.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "tq/common/angles.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/world/worldqueries.h"
#include "vek/inlined_vector.h"

namespace tq {
namespace {

using Point = sf::Vector2<double>;

// BlockInfo::spritePadding sides.
constexpr int kPadNorth = 0;
constexpr int kPadSouth = 1;
constexpr int kPadEast = 2;
constexpr int kPadWest = 3;

// Rays reach this far from their start.
constexpr double kRayLength = 5.0;

sf::Vector2i CellOf(Point p) { return {FloorToInt(p.x), FloorToInt(p.y)}; }

Point CellCentre(sf::Vector2i cell) { return {cell.x + 0.5, cell.y + 0.5}; }

double SquaredDistance(Point a, Point b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Cells go to the world's unsigned reads; outside cells read as air there.
std::uint32_t U(int v) { return static_cast<std::uint32_t>(v); }

Block ForegroundBlock(int x, int y) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  return world != nullptr ? world->getBlock(U(x), U(y)) : Block();
}

Block BackgroundBlock(int x, int y) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  return world != nullptr ? world->getBackgroundBlock(U(x), U(y)) : Block();
}

Block BlockInLayer(int x, int y, bool foreground) {
  return foreground ? ForegroundBlock(x, y) : BackgroundBlock(x, y);
}

bool ForegroundEmpty(sf::Vector2i cell) { return ForegroundBlock(cell.x, cell.y).type == 0; }

// The humanoid's reach from a position to a cell (the reach box and no
// solid cells in the way).
bool CanReachCell(Point position, sf::Vector2i cell) { return IsBlockWithinReach(position, U(cell.x), U(cell.y)); }

// 0, +1, -1, +2, -2, ...
int SpreadOffset(int j) { return j == 0 ? 0 : (j % 2 == 1 ? (j + 1) / 2 : -(j / 2)); }

// The cells at Chebyshev distance r around the centre, column by column from
// the left, each column upward; visit returns true to stop.
template <class Visit>
bool ForRing(sf::Vector2i centre, int r, Visit&& visit) {
  for (int dx = -r; dx <= r; ++dx) {
    for (int dy = -r; dy <= r; ++dy) {
      if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
      if (visit(dx, dy)) return true;
    }
  }
  return false;
}

bool PassesMineTest(bool foreground, int x, int y, Block& block) {
  block = BlockInLayer(x, y, foreground);
  if (!playerCanMineBlock(block)) return false;
  return foreground || IsBackgroundMineable(x, y);
}

bool IsValidEntity(EntityID id) { return id != InvalidID && gCore->entitySystem->has(id); }

// The centre of the entity's physics bounds.
Point BoundsCentre(Entity& entity) {
  const sf::Rect<double> box = GetPhysicsBounds(entity.get<Physics>());
  return {box.left + box.width / 2.0, box.top - box.height / 2.0};
}

RegionScene::AutoTargetResults EntityResult(const RegionScene::TargetEntity& found) {
  RegionScene::AutoTargetResults result;
  result.entity = true;
  result.entityId = found.primary;
  result.secondEntityId = found.secondary != found.primary ? found.secondary : InvalidID;
  result.point = found.point;
  return result;
}

RegionScene::AutoTargetResults BlockResult(sf::Vector2i cell, Point point, bool background) {
  RegionScene::AutoTargetResults result;
  result.block = true;
  result.background = background;
  result.cell = cell;
  result.point = point;
  return result;
}

bool LeftStickPointsDown(const ControllerState& state) { return state.leftStick.y > state.deadZones[1]; }
bool LeftStickPointsUp(const ControllerState& state) { return state.leftStick.y < -state.deadZones[1]; }

struct Support {
  int dx;
  int dy;
};
constexpr Support kRight{1, 0};
constexpr Support kLeft{-1, 0};
constexpr Support kUp{0, 1};
constexpr Support kDown{0, -1};

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

bool IsInReachWindow(sf::Vector2i cell, sf::Vector2i reference) {
  const std::int64_t dx = static_cast<std::int64_t>(cell.x) - reference.x;
  const std::int64_t dy = static_cast<std::int64_t>(cell.y) - reference.y;
  return std::llabs(dx) <= 5 && dy >= -5 && dy <= 8;
}

bool playerCanMineBlock(const Block& block) {
  static bool noted = false;
  if (!noted) {
    noted = true;
    TQ_LOG(DEBUG) << "~TODO~ " << "playerCanMineBlock doesn't handle locked blocks etc";
  }
  return block.type != 0;
}

sf::Vector2<double> GetEntityTargetPoint(EntityID entity) {
  Entity& e = GetEntity(entity);
  if (e.has<Humanoid>()) return {e.position.x, e.position.y + 1.5};
  return BoundsCentre(e);
}

bool IsEntityInReach(EntityID entity, sf::Vector2<double> playerPosition) {
  return IsInReachWindow(CellOf(GetEntityTargetPoint(entity)), CellOf(playerPosition));
}

bool IsBackgroundMineable(int x, int y) { return ForegroundBlock(x, y).type == 0 && !IsSurroundedByBackground(x, y); }

bool CanPlaceBlockAt(std::uint16_t blockId, bool wall, int playerX, int playerY, int x, int y) {
  const Block fg = ForegroundBlock(x, y);
  const Block bg = BackgroundBlock(x, y);
  if (fg.type != 0 && !GetBlockInfo(fg.type, true).isCover) return false;
  if (!IsInReachWindow({x, y}, {playerX, playerY})) return false;
  if (wall) return bg.type == 0 && (HasBackgroundNeighbour(U(x), U(y)) || HasSolidNeighbour(U(x), U(y)));

  const WorldObjectSystem* objects = gCore->worldObjectSystem;
  if (objects != nullptr && !objects->getAtMap(objects->mObjectCells, U(x), U(y)).empty()) return false;
  PhysicsSystem* physics = gCore->physicsSystem;
  const bool solid = GetBlockInfo(blockId, true).isSolid();
  if (solid && physics != nullptr && !physics->queryEntitiesInBlock(U(x), U(y)).empty()) return false;
  return IsNearSolidBlock(U(x), U(y)) || bg.type != 0;
}

AttachmentPoint FindAttachmentPoint(const WOInfo* info, int rings, sf::Vector2<double> origin,
                                    sf::Vector2<double> point) {
  AttachmentPoint none;
  if (info == nullptr) {
    TQ_CHECK_AT(ERROR, info != nullptr);
    return none;
  }
  if (rings < 0) return none;
  const sf::Vector2i centre = CellOf(point);
  const sf::Vector2i originCell = CellOf(origin);
  const bool atOrigin = origin == point;
  auto reachable = [&](int x, int y) { return atOrigin || IsInReachWindow({x, y}, originCell); };
  auto rests = [](int x, int y, int sx, int sy) { return CanAttachWorldObject(U(x), U(y), U(sx), U(sy)); };
  auto found = [](int x, int y, int dx, int dy) {
    AttachmentPoint spot;
    spot.found = true;
    spot.spot = AttachSpot{x, y, dx, dy};
    return spot;
  };
  const int n = rings;
  const int doorSize = info->doorSize;

  switch (info->attachment) {
    case AttachmentType::Normal:
    case AttachmentType::Hanging:
    case AttachmentType::Door:
    case AttachmentType::HDoor:
    case AttachmentType::Internal: {
      const AttachmentType kind = info->attachment;
      for (int row = 0; row <= n; ++row) {
        int y = centre.y - row;
        if (kind == AttachmentType::Hanging) y = centre.y + row;
        if (kind == AttachmentType::HDoor) y = centre.y + SpreadOffset(row);
        for (int column = 0; column <= n; ++column) {
          const int x = centre.x + SpreadOffset(column);
          if (!reachable(x, y)) continue;
          switch (kind) {
            case AttachmentType::Normal:
              if (rests(x, y, x, y - 1)) return found(x, y, 0, -1);
              break;
            case AttachmentType::Hanging:
              if (rests(x, y, x, y + 1)) return found(x, y, 0, 1);
              break;
            case AttachmentType::Door:
              if (rests(x, y, x, y - 1) && rests(x, y + doorSize - 1, x, y + doorSize)) return found(x, y, 0, -1);
              break;
            case AttachmentType::HDoor:
              if (rests(x, y, x - 1, y) && rests(x + doorSize - 1, y, x + doorSize, y)) return found(x, y, -1, 0);
              break;
            default:  // internal: inside a block
              if (ForegroundBlock(x, y).type != 0) return found(x, y, 0, 0);
              break;
          }
        }
      }
      return none;
    }
    case AttachmentType::Directional:
    case AttachmentType::Side: {
      const bool sideOnly = info->attachment == AttachmentType::Side;
      // The supports by the quarter of its cell the point lies in.
      const double fx = point.x - centre.x;
      const double fy = point.y - centre.y;
      Support order[4];
      if (fx > fy && fx + fy > 1.0) {
        order[0] = kRight, order[1] = kLeft, order[2] = kUp, order[3] = kDown;
      } else if (fx + fy > 1.0) {
        order[0] = kUp, order[1] = kDown, order[2] = kRight, order[3] = kLeft;
      } else if (fx > fy) {
        order[0] = kDown, order[1] = kUp, order[2] = kRight, order[3] = kLeft;
      } else {
        order[0] = kLeft, order[1] = kUp, order[2] = kDown, order[3] = kRight;
      }
      for (int r = 0; r <= n; ++r) {
        for (int i = 0; i <= 2 * r; ++i) {
          const int ox = SpreadOffset(i);
          for (int j = 0; j <= 2 * r; ++j) {
            const int oy = SpreadOffset(j);
            if (std::abs(ox) != r && std::abs(oy) != r) continue;
            const int x = centre.x + ox;
            const int y = centre.y + oy;
            if (!reachable(x, y)) continue;
            for (const Support s : order) {
              const bool horizontal = s.dx != 0;
              if (sideOnly && !horizontal) continue;
              // Away from the centre only: an outer cell rests on its outer side.
              if (r >= 1 && (horizontal ? s.dx != Sign(ox) : s.dy != Sign(oy))) continue;
              if (rests(x, y, x + s.dx, y + s.dy)) return found(x, y, s.dx, s.dy);
            }
          }
        }
      }
      return none;
    }
    default:  // wall, floating: never placed by aim
      return none;
  }
}

EdgeSnap FindSnapNeighbour(bool foreground, sf::Vector2<double> position, double secondPassMargin, double scale) {
  const WorldPosition at(position);
  EdgeSnap result;
  Block block;
  static constexpr int kNeighbours[8][2] = {{0, -1}, {1, 0}, {-1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  const double fx = at.fx;
  const double fy = at.fy;
  for (int pass = 0; pass < 2; ++pass) {
    const double margin = pass == 0 ? 0.0 : secondPassMargin;
    vek::inlined_vector<std::pair<WorldPosition, Block>, 8> candidates;
    for (int i = 0; i < 8; ++i) {
      if (pass == 0 && i >= 4) break;
      const int dx = kNeighbours[i][0];
      const int dy = kNeighbours[i][1];
      if (!PassesMineTest(foreground, at.x + dx, at.y + dy, block)) continue;
      // The padding of the neighbour's side that faces the position.
      const double* pad = GetBlockInfo(block.type, foreground).spritePadding;
      auto reach = [margin, pad, scale](int side) { return std::max(margin, pad[side]) * scale; };
      bool close = false;
      if (dy == 1 && reach(kPadSouth) >= 1.0 - fy) close = true;
      if (dy == -1 && fy <= reach(kPadNorth)) close = true;
      if (dx == 1 && 1.0 - fx <= reach(kPadWest)) close = true;
      if (dx == -1 && fx <= reach(kPadEast)) close = true;
      if (!close) continue;
      WorldPosition cell;
      cell.x = at.x + dx;
      cell.y = at.y + dy;
      candidates.emplace_back(cell, block);
    }
    if (candidates.empty()) continue;
    const std::pair<WorldPosition, Block>* best = nullptr;
    double bestDistance = 0.0;
    for (const auto& candidate : candidates) {
      const double d = SquaredDistance(CellCentre({candidate.first.x, candidate.first.y}), position);
      if (best == nullptr || d < bestDistance) {
        best = &candidate;
        bestDistance = d;
      }
    }
    result.found = true;
    result.snapped = true;
    result.cell = {best->first.x, best->first.y};
    result.block = best->second;
    return result;
  }
  return result;
}

EdgeSnap FindEdgeSnapCell(bool foreground, sf::Vector2<double> position) {
  const WorldPosition at(position);
  Block block;
  if (PassesMineTest(foreground, at.x, at.y, block)) {
    EdgeSnap result;
    result.found = true;
    result.cell = {at.x, at.y};
    result.block = block;
    return result;
  }
  // Half the padding, and a small margin on the second pass.
  return FindSnapNeighbour(foreground, position, 0.125, 0.5);
}

void RegionScene::collectRingCandidates(int rings, bool foreground, sf::Vector2<double> point, RingPoints& out) {
  out.clear();
  const Point player = mRingPlayerPosition;
  for (int r = 0; r < rings; ++r) {
    ForRing({0, 0}, r, [&](int dx, int dy) {
      const Point position{point.x + dx, point.y + dy};
      const EdgeSnap snap = FindEdgeSnapCell(foreground, position);
      if (!snap.found) return false;
      const Point p = snap.snapped ? CellCentre(snap.cell) : position;
      const int row = FloorToInt(p.y);
      if (row < mRingLowRow || row > mRingHighRow) return false;
      if (!CanReachCell(player, snap.cell)) return false;
      if (!out.full()) out.push_back(p);
      return false;
    });
  }
}

sf::Vector2<double> RegionScene::nearestRingCandidate(int rings, bool foreground, sf::Vector2<double> point) {
  RingPoints points;
  collectRingCandidates(rings, foreground, point, points);
  Point best{-1.0, -1.0};
  double bestDistance = DBL_MAX;
  for (const Point& p : points) {
    const double d = Distance(p, point);
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

double RegionScene::castAutoTargetRay(sf::Vector2<double> from, sf::Vector2<double> to) {
  if (mAutoTargetRayCast) return mAutoTargetRayCast(from, to);
  if (gCore->physicsSystem == nullptr) return -1.0;
  return gCore->physicsSystem->rayCastWorldFraction(true, InvalidID, from.x, from.y, to.x, to.y);
}

RegionScene::TargetEntity RegionScene::findTargetEntity(bool holdingItem, bool skipTalkers,
                                                        sf::Vector2<double> playerPosition,
                                                        sf::Vector2<double> point, double radius) {
  TargetEntity result;
  PhysicsSystem* physics = gCore->physicsSystem;
  if (physics == nullptr) return result;

  // The interactables, topmost first; the first one with an Interactive
  // sets the distance that entities under the point must beat.
  PhysicsSystem::EntityList listA = physics->queryInteractables(false, point.x, point.y, radius);
  std::stable_sort(listA.begin(), listA.end(), CompareRenderLayer);
  const EntityID fallback = listA.empty() ? InvalidID : listA[0];
  EntityID interactive = InvalidID;
  double interactiveDistance = DBL_MAX;
  for (const EntityID id : listA) {
    Entity& e = GetEntity(id);
    if (!e.has<Interactive>()) continue;
    interactive = id;
    interactiveDistance = Distance(BoundsCentre(e), point);
    break;
  }

  EntityID choice = InvalidID;
  bool chosenAsInteractive = false;
  const EntityID player = mEventState.mPlayerEntity;
  for (const EntityID id : physics->queryEntitiesAtPoint(false, point.x, point.y, radius)) {
    if (id == player) continue;
    Entity& e = GetEntity(id);
    if (e.has<WorldObject>() && e.has<Item>() && e.get<Item>().flag) continue;  // never a target
    const bool talks = e.has<AIControl>() && e.get<AIControl>().friendly;
    const bool isInteractive = e.has<Interactive>() && (!e.has<AIControl>() || talks);
    if (!isInteractive) {
      choice = id;
      break;
    }
    if (skipTalkers && e.has<AIControl>()) continue;
    if (Distance(GetEntityTargetPoint(id), point) < interactiveDistance + 0.2) {
      choice = id;
      chosenAsInteractive = true;
      break;
    }
  }

  if (holdingItem) {
    result.primary = chosenAsInteractive ? choice : interactive;
  } else {
    result.primary = choice != InvalidID ? choice : fallback;
    result.secondary = interactive;
  }
  if (result.primary != InvalidID) {
    result.found = IsInReachWindow(CellOf(point), CellOf(playerPosition));
    result.point = GetEntityTargetPoint(result.primary);
  }
  return result;
}

RegionScene::AutoTargetResults RegionScene::autoTarget(int toolKind, int mode, sf::Vector2<double> origin,
                                                       sf::Vector2<double> point) {
  const AutoTargetResults empty;
  const Point player{origin.x, origin.y - 1.5};
  mRingPlayerPosition = player;
  mRingLowRow = INT_MIN;
  mRingHighRow = INT_MAX;

  if (toolKind == 4) {
    if (!IsValidEntity(mEventState.mPlayerEntity)) return empty;
    Entity& body = GetEntity(mEventState.mPlayerEntity);
    if (!body.has<Humanoid>()) return empty;
    const Humanoid& h = body.get<Humanoid>();

    if (h.holdingBlock || h.holdingWallBlock) {
      const World* world = gCore->world;
      if (world == nullptr) return empty;
      const int width = world->chunksWide() * 256;
      const int height = world->chunksHigh() * 256;
      const sf::Vector2i aimed = CellOf(point);
      const sf::Vector2i feet = CellOf(player);
      for (int r = 0; r <= 2; ++r) {
        AutoTargetResults result;
        const bool placed = ForRing(aimed, r, [&](int dx, int dy) {
          const int x = aimed.x + dx;
          const int y = aimed.y + dy;
          if (x < 0 || x >= width || y < 0 || y >= height) return false;
          if (!CanPlaceBlockAt(h.heldBlockType, h.holdingWallBlock, feet.x, feet.y, x, y)) return false;
          result.place = true;
          result.cell = {x, y};
          result.point = CellCentre({x, y});
          return true;
        });
        if (placed) return result;
        if (r >= 1 && mode == 0) {
          const TargetEntity found = findTargetEntity(false, false, player, point, (r - 1) * 0.5 + 0.1);
          if (found.found) return EntityResult(found);
        }
      }
      return empty;
    }

    if (h.wielding && h.wieldsAttachable()) {
      const WOInfo* info = FindWOInfo(h.itemInfo->wo);
      if (info == nullptr) return empty;
      const int tries = mode == 2 ? 5 : 3;
      for (int i = 0; i < tries; ++i) {
        if (mode == 0) {
          // The first try's half-size is negative; the query takes it as it is.
          const TargetEntity found = findTargetEntity(false, false, player, point, (i - 1) * 0.66 + 0.2);
          if (found.found) return EntityResult(found);
        }
        const AttachmentPoint spot = FindAttachmentPoint(info, i, origin, point);
        if (!spot.found) continue;
        AutoTargetResults result;
        result.attach = true;
        result.attachSpot = spot.spot;
        result.point = {spot.spot.x + 0.5 + spot.spot.dx * 0.25, spot.spot.y + 0.5 + spot.spot.dy * 0.25};
        return result;
      }
    }
    return empty;
  }

  if (toolKind < 1 || toolKind > 3) return empty;

  // What this query may find.
  const int aimState = mEventState.mAimLock.state;
  const bool backgroundLock = mEventState.mAimLock.background;
  const bool blockRecheck = mode == 1 && aimState == 2;
  const bool entitiesAllowed = !blockRecheck;
  bool foregroundAllowed = toolKind == 1 && (blockRecheck || !(mode == 1 && backgroundLock));
  if (mode == 1 && aimState == 3) foregroundAllowed = false;
  const bool backgroundAllowed = toolKind == 1 && (mode == 0 || (mode == 1 && backgroundLock));
  const bool skipTalkers = mode == 1 || mode == 2;
  const bool holdingItem = toolKind == 2 || toolKind == 3;

  if (entitiesAllowed) {
    const TargetEntity found = findTargetEntity(holdingItem, skipTalkers, player, point, 0.1);
    if (found.found) return EntityResult(found);
  }

  if (mode == 2) {
    mRingLowRow = FloorToInt(player.y + 0.1);
    mRingHighRow = mRingLowRow + 3;
    if (gCore->isControllerMode() && gCore->inputManager != nullptr) {
      const ControllerState& pad = gCore->inputManager->mControllerState;
      if (LeftStickPointsDown(pad)) {
        mRingLowRow -= 2;
      } else if (LeftStickPointsUp(pad)) {
        mRingHighRow = mRingLowRow + 5;
      }
    }
  }

  // The aimed cell itself, when the player reaches it.
  const sf::Vector2i aimed = CellOf(point);
  if (CanReachCell(player, aimed)) {
    const Block fg = ForegroundBlock(aimed.x, aimed.y);
    if (foregroundAllowed && playerCanMineBlock(fg)) return BlockResult(aimed, CellCentre(aimed), false);
    if (backgroundAllowed && playerCanMineBlock(BackgroundBlock(aimed.x, aimed.y)) && fg.type == 0 &&
        !IsSurroundedByBackground(aimed.x, aimed.y)) {
      return BlockResult(aimed, CellCentre(aimed), true);
    }
  }

  // Five rays fanned around the aim, each starting off the body's edge on
  // its side.
  struct Ray {
    Point start;
    Point direction;
    double distance;
  };
  Ray rays[5];
  const Point aim = NormaliseVector(point - origin, 1e-9);
  const double spread = mode == 2 ? 0.3 : 0.1;
  static constexpr int kTurns[5] = {0, -1, 1, -2, 2};
  for (int i = 0; i < 5; ++i) {
    const Point d = RotateVector(aim, kTurns[i] * spread);
    const double ox = d.x > 0.2 ? -0.5 : (d.x < -0.2 ? 0.5 : 0.0);
    const double oy = d.y > 0.3 ? 0.7 : (d.y < -0.3 ? -0.2 : 0.3);
    const Point start{origin.x + ox, origin.y + oy};
    const double fraction = castAutoTargetRay(start, start + d * kRayLength);
    rays[i] = Ray{start, d, fraction >= 0.0 ? fraction * kRayLength : -kRayLength};
  }

  vek::inlined_vector<AutoTargetResults, 32> candidates;
  auto offer = [&candidates](const AutoTargetResults& candidate) {
    if (!candidates.full()) candidates.push_back(candidate);
  };
  const Point none{-1.0, -1.0};
  const int rounds = mode == 0 ? 3 : (mode == 2 ? 4 : (aimState == 3 ? 4 : 3));
  for (int h = 0; h < rounds; ++h) {
    if (entitiesAllowed && h > 0) {
      const TargetEntity found =
          findTargetEntity(holdingItem, skipTalkers, player, point, h * (mode == 1 ? 1.5 : 0.66));
      if (found.found) offer(EntityResult(found));
    }
    if (backgroundAllowed) {
      const Point q = nearestRingCandidate(h, false, point);
      if (q != none && ForegroundEmpty(CellOf(q))) offer(BlockResult(CellOf(q), q, true));
    }
    for (const Ray& ray : rays) {
      if (!(ray.distance > 0.0 && ray.distance <= kRayLength)) continue;
      const Point q = nearestRingCandidate(h, true, ray.start + ray.direction * ray.distance);
      if (q == none) continue;
      if (backgroundAllowed) {
        // A wall nearer to the aim than the block the ray met.
        RingPoints walls;
        collectRingCandidates(rounds - 1, false, q, walls);
        const double limit = Distance(q, point);
        const Point* best = nullptr;
        double bestDistance = DBL_MAX;
        for (const Point& w : walls) {
          const double d = Distance(w, point);
          if (d >= limit || !ForegroundEmpty(CellOf(w))) continue;
          if (d < bestDistance) {
            best = &w;
            bestDistance = d;
          }
        }
        if (best != nullptr) offer(BlockResult(CellOf(*best), *best, true));
      }
      if (foregroundAllowed) offer(BlockResult(CellOf(q), q, false));
    }
  }

  const AutoTargetResults* best = nullptr;
  double bestDistance = DBL_MAX;
  for (const AutoTargetResults& candidate : candidates) {
    const double d = Distance(candidate.point, point);
    if (best == nullptr || d < bestDistance) {
      best = &candidate;
      bestDistance = d;
    }
  }
  return best != nullptr ? *best : empty;
}

}  // namespace tq
