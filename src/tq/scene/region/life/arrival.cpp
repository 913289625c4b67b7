// Where the player is put on arrival or respawn, and whether a place is
// safe for the player.

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSearchRadii[] = {2, 4, 8, 16, 32, 64, 128, 256};
constexpr int kHeadroom = 3;
constexpr int kSwampFluid = 1;
constexpr int kLavaFluid = 2;
constexpr double kHazardProbe = 0.0625;

bool IsAirCell(const World& world, int x, int y) {
  const Block block = world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return GetBlockInfo(block.type, true).collision == COLLISION_TYPE_NONE;
}

bool CanStandAt(const World& world, int x, int y) {
  if (IsAirCell(world, x, y - 1)) return false;
  for (int dy = 0; dy < kHeadroom; ++dy) {
    if (!IsAirCell(world, x, y + dy)) return false;
  }
  return true;
}

bool IsHazardous(int x, int y) {
  if (gCore->fluidManager != nullptr) {
    const FluidCell& fluid = gCore->fluidManager->getCell(x, y);
    if (fluid.amount > 0 && (fluid.type == kSwampFluid || fluid.type == kLavaFluid)) return true;
  }
  if (gCore->physicsSystem == nullptr) return false;
  for (EntityID id : gCore->physicsSystem->queryEntitiesAtPoint(false, x + 0.5, y + 0.5, kHazardProbe)) {
    Entity& entity = gCore->entitySystem->getEntity(id);
    if (!entity.has<WorldObject>()) continue;
    const WOInfo* info = FindWOInfo(entity.get<WorldObject>().type);
    if (info != nullptr && info->sensorCausesDamage) return true;
  }
  return false;
}

// Any fluid in the room the player would stand in. A player put back into
// water comes up nowhere and drowns again where they died, so the safe
// search wants dry room; only the unsafe pass takes a flooded cell.
bool IsWet(int x, int y) {
  if (gCore->fluidManager == nullptr) return false;
  for (int dy = 0; dy < kHeadroom; ++dy) {
    if (gCore->fluidManager->getCell(x, y + dy).amount > 0) return true;
  }
  return false;
}

bool Contains(const SpawnRect& rect, int x, int y) {
  return rect.left <= x && x < rect.left + rect.width && rect.top - rect.height < y && y <= rect.top;
}

// Rectangles with y up: top is the highest edge.
bool Overlap(const sf::Rect<double>& a, const sf::Rect<double>& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top - a.height < b.top &&
         b.top - b.height < a.top;
}

sf::Vector2<double> CellOrigin(sf::Vector2i cell) { return {static_cast<double>(cell.x), static_cast<double>(cell.y)}; }

// The collision boxes (y up) of the solid objects near the square: world
// objects standing on static bodies with a collision box (a bed, a chest, a
// closed door), whether their bodies are built yet or not (they are made at
// the first physics step, after the player is placed). An opened door is no
// obstacle.
std::vector<sf::Rect<double>> SolidObjectBoxes(const SpawnRect& square) {
  std::vector<sf::Rect<double>> boxes;
  if (gCore->entitySystem == nullptr) return boxes;
  const sf::Rect<double> near(square.left - 4.0, square.top + 8.0, square.width + 8.0, square.height + 12.0);
  EntitySystem& entities = *gCore->entitySystem;
  for (Physics& physics : entities.getComponentArray<Physics>()) {
    if (physics.id == InvalidComponentID || !physics.enabled || !physics.solidQuad || physics.opened) continue;
    Entity& entity = entities.getEntity(physics.entityId);
    const bool standsStill = physics.frozen || (entity.has<WorldObject>() && entity.get<WorldObject>().isStatic);
    if (!standsStill) continue;
    const PhysicsQuad& q = physics.secondQuad;
    const double x = entity.position.x + physics.offset.x;
    const double y = entity.position.y + physics.offset.y;
    const sf::Rect<double> box(x + q.left, y + q.top, q.right - q.left, q.top - q.bottom);
    if (Overlap(box, near)) boxes.push_back(box);
  }
  return boxes;
}

// Whether a solid object fills part of the room the player would stand in.
bool SolidObjectInTheWay(const std::vector<sf::Rect<double>>& boxes, int x, int y) {
  constexpr double kInset = 0.05;
  const sf::Rect<double> room(x + kInset, y + kHeadroom - kInset, 1.0 - 2.0 * kInset, kHeadroom - 2.0 * kInset);
  for (const sf::Rect<double>& box : boxes) {
    if (Overlap(box, room)) return true;
  }
  return false;
}

// Whether the object's top carries feet spanning [left, right] on the row:
// the trail keeps the row rounded to the nearest, so the top lies within
// half a cell below it.
bool TopCarries(const sf::Rect<double>& box, double left, double right, int y) {
  return box.left < right && left < box.left + box.width && box.top <= y + 0.05 && box.top >= y - 0.55;
}

// Whether the cell's middle stands on the top of a solid object (a crate, a
// chest) with three cells of air over it. The trail keeps the row rounded to
// the nearest, so the top lies within half a cell below the row, never in
// the room above it.
bool StandsOnSolidObject(const World& world, const std::vector<sf::Rect<double>>& boxes, int x, int y) {
  for (int dy = 0; dy < kHeadroom; ++dy) {
    if (!IsAirCell(world, x, y + dy)) return false;
  }
  const double middle = x + 0.5;
  for (const sf::Rect<double>& box : boxes) {
    if (TopCarries(box, middle, middle, y)) return true;
  }
  return false;
}

// One cell of the arrival search, the world's bounds and the exclusion aside.
bool RoomToStand(const World& world, const std::vector<sf::Rect<double>>& solids, int x, int y, bool safe,
                 bool onObjects) {
  if (!CanStandAt(world, x, y) && !(onObjects && StandsOnSolidObject(world, solids, x, y))) return false;
  if (SolidObjectInTheWay(solids, x, y)) return false;
  return !safe || (!IsHazardous(x, y) && !IsWet(x, y));
}

// Half the player's width; the humanoid's before the body is made.
double PlayerHalfWidth(EntityID player) {
  constexpr double kHumanoidHalfWidth = 0.35;
  if (gCore->entitySystem == nullptr || player == InvalidID || !gCore->entitySystem->has(player)) {
    return kHumanoidHalfWidth;
  }
  Entity& entity = gCore->entitySystem->getEntity(player);
  if (!entity.has<Physics>() || entity.get<Physics>().size.x <= 0.0f) return kHumanoidHalfWidth;
  return entity.get<Physics>().size.x / 2.0;
}

// Whether a body of that half width stands on the cell corner: air in the
// cells either side for the headroom, no solid object in its own room, and
// ground (a block or an object's top) under it. Between two objects a cell
// and a bit apart (a barrel and a door) neither cell is free, though the
// player stood there.
bool BodyFitsOnCorner(const World& world, sf::Vector2i corner, double half, bool safe) {
  const int x = corner.x;
  const int y = corner.y;
  const sf::IntRect& bounds = world.bounds;
  if (x - 1 < bounds.left || x >= bounds.left + bounds.width || y > bounds.top || y <= bounds.top - bounds.height) {
    return false;
  }
  for (int dy = 0; dy < kHeadroom; ++dy) {
    if (!IsAirCell(world, x - 1, y + dy) || !IsAirCell(world, x, y + dy)) return false;
  }
  const std::vector<sf::Rect<double>> boxes = SolidObjectBoxes(SpawnRect{x - 1, y, 2, 1});
  constexpr double kInset = 0.05;
  const sf::Rect<double> room(x - half, y + kHeadroom - kInset, 2.0 * half, kHeadroom - 2.0 * kInset);
  bool ground = !IsAirCell(world, x - 1, y - 1) || !IsAirCell(world, x, y - 1);
  for (const sf::Rect<double>& box : boxes) {
    if (Overlap(box, room)) return false;
    ground = ground || TopCarries(box, x - half, x + half, y);
  }
  if (!ground) return false;
  return !safe || (!IsHazardous(x - 1, y) && !IsHazardous(x, y) && !IsWet(x - 1, y) && !IsWet(x, y));
}

}  // namespace

bool FindSpawnLocationInRect(const SpawnRect& square, const SpawnRect& exclusion, bool safe, sf::Vector2i& cell,
                             bool onObjects) {
  const World* world = gCore->world;
  // An empty square has no cells (and nothing to wrap round).
  if (world == nullptr || square.width <= 0 || square.height <= 0) return false;
  const int sx = square.width > 1 ? std::rand() % square.width : 0;
  const int sy = square.height > 1 ? std::rand() % square.height : 0;
  const sf::IntRect& bounds = world->bounds;
  const SpawnRect worldRect{bounds.left, bounds.top, bounds.width, bounds.height};
  const std::vector<sf::Rect<double>> solids = SolidObjectBoxes(square);
  for (int i = 0; i <= square.width; ++i) {
    for (int j = 0; j <= square.height; ++j) {
      const int x = square.left + (sx + i) % square.width;
      const int y = square.top - (sy + j) % square.height;
      if (exclusion.width != 0 && Contains(exclusion, x, y)) continue;
      if (!Contains(worldRect, x, y)) continue;
      if (!RoomToStand(*world, solids, x, y, safe, onObjects)) continue;
      cell = {x, y};
      return true;
    }
  }
  return false;
}

bool FindSpawnLocation(sf::Vector2<double> origin, int maxRadius, const SpawnRect& exclusion, sf::Vector2i& cell,
                       bool safe) {
  const int ox = static_cast<int>(std::floor(origin.x));
  const int oy = static_cast<int>(std::floor(origin.y));
  for (int r : kSearchRadii) {
    if (r > maxRadius) break;
    if (FindSpawnLocationInRect(SpawnRect{ox - r, oy + r, 2 * r, 2 * r}, exclusion, safe, cell)) return true;
  }
  return false;
}

void RegionScene::placePlayer() {
  const SpawnRect none;
  sf::Vector2i cell;
  bool found = false;

  if (mArrivedByDoor || mArrivedByCheckpoint) {
    for (Interactive& interactive : gCore->entitySystem->getComponentArray<Interactive>()) {
      if (interactive.id == InvalidComponentID) continue;
      const bool door = mArrivedByDoor && interactive.kind == static_cast<int>(WOType::IDoor) &&
                        interactive.doorIndex == mArrivalDoorId;
      const bool checkpoint = mArrivedByCheckpoint && interactive.kind == static_cast<int>(WOType::Checkpoint) &&
                              interactive.checkpointId == mArrivalCheckpoint;
      if (!door && !checkpoint) continue;
      const sf::Vector2<double> from = gCore->entitySystem->getEntity(interactive.entityId).position +
                                       sf::Vector2<double>(1.0, 1.0);
      found = FindSpawnLocation(from, 32, none, cell, true) || FindSpawnLocation(from, 32, none, cell, false);
      if (found) break;
    }
  }

  // The exact place of a player back on the corner the trail kept.
  std::optional<sf::Vector2<double>> kept;
  for (bool safe : {true, false}) {
    if (found || kept) break;
    if (mHasDeathPosition && mAvoidDeathArea) {
      const SpawnRect box{static_cast<int>(std::floor(mDeathPosition.x)) - 24,
                         static_cast<int>(std::floor(mDeathPosition.y)) + 12, 48, 24};
      found = FindSpawnLocation(mDeathPosition, 64, box, cell, safe);
    }
    if (!found && mHasDeathPosition && !mAvoidDeathArea) {
      const bool open = gCore->world != nullptr && IsSurfaceRegion(gCore->world->getRegionType());
      const int width = open ? 48 : 16;
      const int height = open ? 24 : 8;
      const SpawnRect box{static_cast<int>(std::floor(mDeathPosition.x)) - width / 2,
                         static_cast<int>(std::floor(mDeathPosition.y)) + height / 2, width, height};
      for (auto at = mSafePositions.rbegin(); !found && at != mSafePositions.rend(); ++at) {
        found = FindSpawnLocation(CellOrigin(*at), 8, box, cell, safe);
      }
    }
    // A player coming back to the place they kept (Continue) stands on it
    // again while it is free: the square search would start from a random
    // corner and move them up to two cells, through a wall or a door. The
    // trail keeps the position rounded to the nearest cell corner, so the
    // player stood within half a cell of it: on the corner itself when the
    // cells either side are free (and is kept on it again), else in the free
    // one of the two. The ground they stood on may be the top of a crate or
    // a chest: the search for a new place would put them down beside it, on
    // either side. Where neither cell is free, the corner still is when the
    // player's own width fits on it.
    if (!found && !kept && !mHasDeathPosition && !mSafePositions.empty()) {
      const sf::Vector2i corner = mSafePositions.back();
      sf::Vector2i left;
      sf::Vector2i right;
      const bool leftFree = FindSpawnLocationInRect(SpawnRect{corner.x - 1, corner.y, 1, 1}, none, safe, left, true);
      const bool rightFree = FindSpawnLocationInRect(SpawnRect{corner.x, corner.y, 1, 1}, none, safe, right, true);
      if (leftFree && rightFree) {
        kept = sf::Vector2<double>(corner.x, corner.y);
      } else if (leftFree || rightFree) {
        cell = leftFree ? left : right;
        found = true;
      } else if (BodyFitsOnCorner(*gCore->world, corner, PlayerHalfWidth(mEventState.mPlayerEntity), safe)) {
        kept = sf::Vector2<double>(corner.x, corner.y);
      }
    }
    for (auto at = mSafePositions.rbegin(); !found && !kept && at != mSafePositions.rend(); ++at) {
      found = FindSpawnLocation(CellOrigin(*at), 16, none, cell, safe);
    }
  }

  sf::Vector2<double> position;
  if (kept) {
    position = *kept;
  } else if (found) {
    position = {cell.x + 0.5, static_cast<double>(cell.y)};
  } else {
    const World& world = *gCore->world;
    const sf::Vector2<double> view(static_cast<double>(world.spawnX), static_cast<double>(world.spawnY));
    if (FindSpawnLocation(view, 64, none, cell, true)) {
      position = {cell.x + 0.5, static_cast<double>(cell.y)};
    } else {
      TQ_LOG(WARN) << "Couldn't find spawn location!";
      const sf::IntRect& bounds = world.bounds;
      const int centreX = bounds.left + bounds.width / 2;
      const int centreY = bounds.top - bounds.height / 2;
      if (FindSpawnLocation({static_cast<double>(centreX), static_cast<double>(centreY)}, 64, none, cell, true)) {
        position = {cell.x + 0.5, static_cast<double>(cell.y)};
      } else {
        position = {centreX + 0.5, 0.0};
      }
    }
  }

  const EntityID player = mEventState.mPlayerEntity;
  Entity& entity = gCore->entitySystem->getEntity(player);
  if (player != InvalidID && entity.valid()) {
    entity.position = position;
    if (entity.has<Physics>()) {
      Physics& physics = entity.get<Physics>();
      physics.stepPosition = position;
      physics.onGround = false;
    }
    SetEntityPosition(player, position.x, position.y, true);
    SetEntityVelocity(player, 0.0, 0.0);
  }
  if (gCore->mobSpawner != nullptr) gCore->mobSpawner->setPlayerPosition(position);

  mArrivedAfterDeath = false;
  mArrivedByDoor = false;
  mArrivedByCheckpoint = false;
  mArrivedFresh = false;
}

void RegionScene::checkPlayerSafe(PlayerSafety& result, bool tight, double x, double y) {
  result = PlayerSafety();
  if (!mEventState.mAlive) {
    result.reason = "You are dead!";
    return;
  }
  const EntityID playerId = mEventState.mPlayerEntity;
  Entity& player = gCore->entitySystem->getEntity(playerId);
  if (player.has<Effectable>()) {
    const Effectable& effectable = player.get<Effectable>();
    bool burning = false;
    for (const Status& status : effectable.statuses) {
      if (status.effect.type == StatusEffectType::Ignite) burning = true;
    }
    // Something that burns by nature is not told it is on fire.
    if (burning && !effectable.kindling) {
      result.reason = "You are on fire!";
      return;
    }
  }

  const sf::Rect<double> bounds =
      player.has<Physics>() ? GetPhysicsBounds(player.get<Physics>())
                            : sf::Rect<double>(player.position.x, player.position.y, 0.0, 0.0);
  const sf::Rect<double> box = ExpandRect(bounds, 1.0, tight ? 0.5 : 2.0, tight ? 0.5 : 1.25);
  const int passes = (x != 0.0 || y != 0.0) ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    sf::Rect<double> area = box;
    if (pass == 1) {
      area.left += x - player.position.x;
      area.top += y - player.position.y;
    }
    bool threatened = false;
    forEachLiveMob([&](EntityID id) {
      if (threatened || id == playerId) return;
      Entity& mob = gCore->entitySystem->getEntity(id);
      if (mob.has<Animal>()) {
        if (mob.get<Animal>().mFriendly) return;
        const Mob& record = mob.get<Mob>();
        if (record.type == static_cast<int>(MobType::Mob) && record.mobInfo != nullptr &&
            static_cast<int>(record.mobInfo->size) <= static_cast<int>(MobSize::Medium)) {
          return;
        }
      }
      if (mob.has<AIControl>() && mob.get<AIControl>().friendly) return;
      if (!mob.has<Physics>() || !Overlap(GetPhysicsBounds(mob.get<Physics>()), area)) return;
      if (gCore->renderer != nullptr &&
          gCore->renderer->isFogged(WorldPosition(mob.position + sf::Vector2<double>(0.0, 1.0)))) {
        return;
      }
      if (mob.has<Humanoid>() && mob.get<Humanoid>().dead) return;
      threatened = true;
      result.reason = CapitaliseFirst(mob.name.str()) + " is nearby!";
    });
    if (threatened) return;
  }
  result.safe = true;
}

bool RegionScene::canActivate(sf::Vector2<double> position, bool near, std::string& reason) {
  PlayerSafety safety;
  checkPlayerSafe(safety, near, position.x, position.y);
  reason = safety.reason;
  return safety.safe;
}

}  // namespace tq
