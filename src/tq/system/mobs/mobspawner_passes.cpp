// Spawn passes: region entry and the periodic passes around the player.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/game/gamestate.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/mobspawner_internal.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

const sf::Vector2<int> kNoSubchunk{-1, -1};
constexpr int kAmbient = static_cast<int>(SpawnCategory::Ambient);
constexpr int kEnemy = static_cast<int>(SpawnCategory::Enemy);

SpawnRequestSource& RequestSourceSeam() {
  static SpawnRequestSource source;
  return source;
}

SpawnPositionFunction& PositionSeam() {
  static SpawnPositionFunction function;
  return function;
}

WorldGenerator* CurrentGenerator(const MobSpawner& spawner) {
  if (spawner.mWorld == nullptr || spawner.mWorld->region == nullptr) return nullptr;
  return spawner.mWorld->region->generator.get();
}

MobSpawnRequestList NpcRequests(const MobSpawner& spawner) {
  if (RequestSourceSeam().npcs) return RequestSourceSeam().npcs();
  WorldGenerator* generator = CurrentGenerator(spawner);
  return generator != nullptr ? generator->getNPCSpawnRequests() : MobSpawnRequestList{};
}

MobSpawnRequestList SubchunkRequests(const MobSpawner& spawner, int sx, int sy) {
  if (RequestSourceSeam().subchunk) return RequestSourceSeam().subchunk(sx / 16, sy / 16, sx % 16, sy % 16);
  WorldGenerator* generator = CurrentGenerator(spawner);
  return generator != nullptr ? generator->getSpawnRequests(sx / 16, sy / 16, sx % 16, sy % 16)
                              : MobSpawnRequestList{};
}

SpawnSpot FindSpot(const MobSpawner& spawner, Random& random, int sx, int sy, MobType type, const MobInfo* info) {
  if (PositionSeam()) return PositionSeam()(random, sx, sy, type, info);
  if (spawner.mWorld == nullptr) return {};
  return FindSpawnPosition(*spawner.mWorld, random, sx, sy, type, info);
}

bool InView(sf::Vector2<double> position) {
  return gCore->renderer != nullptr && gCore->renderer->isInView(WorldPosition(position));
}

int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

double DistanceSquared(sf::Vector2<double> a, sf::Vector2<double> b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Whether a creature of this mob type attacks the player.
bool IsHostileMobType(const MobInfo* info) { return info != nullptr && !info->friendly; }

// Whether an entity of the region's NPC list may attack the player.
bool IsHostile(Entity& entity) {
  if (entity.has<AIControl>() && !entity.get<AIControl>().friendly) return true;
  if (entity.has<Animal>() && entity.has<Mob>()) {
    // An animal's friendliness is its mob type's until something changes it;
    // nothing can between its creation and this look.
    return IsHostileMobType(MOB_INFO(entity.get<Mob>().info));
  }
  return false;
}

// Whether a sub-chunk request asks for a creature that attacks the player:
// the spawn sets' humanoids all do (villagers come as humans), mobs as their
// type says.
bool IsHostileRequest(const MobSpawnRequest& request, const MobInfo* info) {
  if (request.type == MobType::Humanoid) return true;
  return request.type == MobType::Mob && IsHostileMobType(info);
}

}  // namespace

void SetSpawnRequestSourceForTests(SpawnRequestSource source) { RequestSourceSeam() = std::move(source); }
void SetSpawnPositionForTests(SpawnPositionFunction function) { PositionSeam() = std::move(function); }

void MobSpawner::spawnRegionEntities() {
  Random random(static_cast<std::uint32_t>(CurrentGameState().regionSeed + 1));
  MobSpawnRequestList requests = NpcRequests(*this);
  bool first = true;
  for (MobSpawnRequest& request : requests) {
    if (request.untracked && request.autoPosition) {
      TQ_LOG(WARN) << "Persistent Mob has an auto position. It may fail!";
    }
    request.areaKind = static_cast<int>(SpawnCategory::Persist);
    const EntityID id = processSpawnRequest(request, first).first;
    first = false;
    if (id == InvalidID) continue;

    Entity& entity = GetEntity(id);
    if (!IsHostile(entity) || DistanceSquared(entity.position, mPlayerPosition) >= 64.0) continue;

    // Too close to the player: look for a place further away.
    const MobInfo* info = request.mob != ResourceID{} ? MOB_INFO(request.mob) : nullptr;
    const sf::Vector2<int> own{WorldPosition(entity.position).x >> 4, WorldPosition(entity.position).y >> 4};
    bool moved = false;
    for (int i = 0; i < 50 && !moved; ++i) {
      const sf::Vector2<int> subchunk = findNearbySubchunk(random, own.x, own.y, 0, 0, false);
      if (subchunk == kNoSubchunk) continue;
      const double least = i > 24 ? 4.0 : 8.0;
      for (int j = 0; j < 20 && !moved; ++j) {
        const SpawnSpot spot = FindSpot(*this, random, subchunk.x, subchunk.y, request.type, info);
        if (!spot.found || DistanceSquared(spot.position, mPlayerPosition) < least * least) continue;
        Entity& mob = GetEntity(id);
        mob.position = spot.position;
        if (mob.has<Physics>()) {
          Physics& physics = mob.get<Physics>();
          physics.stepPosition = spot.position;
          physics.onGround = false;
        }
        SetEntityPosition(id, spot.position.x, spot.position.y, true);
        SetEntityVelocity(id, 0.0, 0.0);
        moved = true;
      }
    }
  }
  spawnPass(true);
}

void MobSpawner::spawnPass(bool initial) {
  static std::atomic<bool> warnedInvalidId{false};

  Random random;
  if (initial) {
    random.seed(static_cast<std::uint32_t>(CurrentGameState().regionSeed + 2));
  } else {
    random.seed(static_cast<std::uint32_t>(CRand() % 2147483647 + 1));
  }
  const double scale = initial && mDynamicSpawning ? random.uniformReal(0.2, 0.6) : 1.0;

  float attempted[kCategories] = {};
  float spawned[kCategories] = {};
  const int iterations = initial ? 100 : 20;
  for (int n = 0; n < iterations;) {
    SpawnPlacement mode;
    if (initial) {
      mode = n < 50 ? SpawnPlacement::AwayFromPlayer : SpawnPlacement::Anywhere;
    } else {
      mode = n < 10 ? SpawnPlacement::OutsideFieldOfView : SpawnPlacement::AwayFromPlayer;
    }

    // A player on the move gets mobs ahead of them.
    sf::Vector2<int> direction{0, 0};
    if (mode != SpawnPlacement::Anywhere && n < (initial ? 25 : 5)) {
      const double vx = mPlayerVelocity.x / 8.0;
      const double vy = mPlayerVelocity.y / 12.0;
      if (std::abs(vx) >= 1.0 || std::abs(vy) >= 1.0) {
        direction = std::abs(vx) >= std::abs(vy) ? sf::Vector2<int>{Sign(vx), 0} : sf::Vector2<int>{0, Sign(vy)};
      }
    }

    const sf::Vector2<int> subchunk = findNearbySubchunk(random, mPlayerSubchunk.x, mPlayerSubchunk.y, direction.x,
                                                         direction.y, mode == SpawnPlacement::OutsideFieldOfView);
    if (subchunk == kNoSubchunk) {
      if (!initial && n > 10) {
        TQ_LOG(WARN) << "Can't find a nearby subchunk!";
        mStartDelay = 10.0;
        return;
      }
      n += 2;
      continue;
    }

    const int sx = subchunk.x;
    const int sy = subchunk.y;
    MobSpawnRequestList requests = SubchunkRequests(*this, sx, sy);
    bool first = true;
    for (MobSpawnRequest& request : requests) {
      const MobInfo* info = nullptr;
      float defaultCost = 1.0f;
      int defaultCategory =
          static_cast<int>(request.type == MobType::Human ? SpawnCategory::Animal : SpawnCategory::Enemy);
      if (request.type == MobType::Mob) {
        if (request.mob == ResourceID{}) {
          if (!warnedInvalidId.exchange(true)) TQ_LOG(WARN) << "Mob spawn requested with Invalid Id";
          continue;
        }
        // A mob type without a record has no cost or bank: its lookup warned.
        info = MOB_INFO(request.mob);
        if (info == nullptr) continue;
        defaultCost = info->cost;
        defaultCategory = static_cast<int>(info->bank);
      }
      if (request.areaKind == 0) request.areaKind = defaultCategory;
      if (request.areaWeight < 0.0f) request.areaWeight = defaultCost;
      const int c = request.areaKind;
      if (c < 0 || c >= kCategories) continue;

      // A player coming into a region, on a load or a respawn, must not meet
      // a hostile band already at their side: at entry a hostile never comes
      // within one sub-chunk of the player, whichever attempt it is.
      const bool keepAway = initial && IsHostileRequest(request, info);
      bool placed = false;
      for (int i = 0; i < 20 && !placed; ++i) {
        if (request.autoPosition) {
          const SpawnSpot spot = FindSpot(*this, random, sx, sy, request.type, info);
          if (!spot.found) continue;
          request.x = spot.position.x;
          request.y = spot.position.y;
        }
        const sf::Vector2<double> position{request.x, request.y};
        bool valid = !isOutsideActiveArea(position);
        if (valid && i < 10 && mode == SpawnPlacement::OutsideFieldOfView) valid = !InView(position);
        const bool awayFromPlayer = keepAway || (i < 10 && mode == SpawnPlacement::AwayFromPlayer);
        if (valid && awayFromPlayer) {
          const sf::Vector2<int> d = subchunkDistance(position);
          valid = d.x > 1 || d.y > 1;
        }
        placed = valid;
      }
      if (!placed) {
        if (request.untracked) TQ_LOG(WARN) << "Persistent mob requested, but couldn't find a good auto-pos";
        if (!initial) attempted[c] += request.areaWeight;
        continue;
      }

      attempted[c] += request.areaWeight;
      const SpawnBudget& budget = mBudgets[c];
      const std::size_t cell = static_cast<std::size_t>(sx) + static_cast<std::size_t>(sy) * mSubchunksWide;
      const float cellCost = mSubchunkCosts[cell].cost[c];
      const bool passRoom = initial ? spawned[c] < budget.available * scale : spawned[c] < budget.passCap;
      if (cellCost < budget.currentSubchunkCap && passRoom && budget.live < budget.available) {
        if (!initial) request.spriteFlag = true;
        const float cost = processSpawnRequest(request, first).second;
        if (cost > 0.0f) spawned[c] += cost;
        first = false;
      }
    }

    bool stop = false;
    if (initial) {
      for (int c = kAmbient; c <= kEnemy; ++c) stop = stop || attempted[c] >= mBudgets[c].available * scale;
    } else {
      bool allSpawned = true;
      bool anyAttempted = false;
      bool allFull = true;
      for (int c = kAmbient; c <= kEnemy; ++c) {
        allSpawned = allSpawned && spawned[c] >= mBudgets[c].passCap;
        anyAttempted = anyAttempted || attempted[c] >= mBudgets[c].passCap;
        allFull = allFull && mBudgets[c].live >= mBudgets[c].available;
      }
      stop = allSpawned || anyAttempted || allFull;
    }
    if (stop) return;
    n += 1;
  }
}

sf::Vector2<int> MobSpawner::findNearbySubchunk(Random& random, int centreX, int centreY, int dirX, int dirY,
                                                bool outsideView) {
  const int rx = mViewRadius.x;
  const int ry = mViewRadius.y;
  const int mx = mViewMargin.x;
  const int my = mViewMargin.y;

  // Inclusive offset ranges; the x range is one shorter at its upper end.
  int xLo = 1 - rx - mx;
  int xHi = rx + mx - 2;
  if (dirX == 1) xLo = 0;
  if (dirX == -1) xHi = -1;
  int yLo = 1 - ry - my;
  int yHi = ry + my - 1;
  if (dirY == 1) yLo = 0;
  if (dirY == -1) yHi = 0;

  const int chunksWide = mSubchunksWide / 16;
  const int chunksHigh = mSubchunksHigh / 16;
  const bool mountain = mWorld != nullptr && mWorld->getRegionType() == static_cast<int>(RegionType::Mountain);

  for (int attempt = 0; attempt < 10; ++attempt) {
    int ox = 0;
    int oy = 0;
    if (random.uniform() < 0.66) {
      // A pick at the sides.
      if (outsideView) {
        const bool right = dirX == 1 || (dirX == 0 && random.uniform() < 0.5);
        ox = right ? rx + random.uniformInt(1, mx) : -rx - random.uniformInt(1, mx);
      } else {
        ox = random.uniformInt(xLo, xHi);
      }
      const double level = dirY == 0 ? 0.75 : 0.35;
      oy = random.uniform() < level ? 0 : random.uniformInt(yLo, yHi);
    } else {
      // A pick above or below.
      ox = random.uniformInt(xLo, xHi);
      if (outsideView) {
        const bool above = dirY == 1 || (dirY == 0 && random.uniform() < (mountain ? 0.6 : 0.25));
        oy = above ? ry + 1 + random.uniformInt(0, my - 1) : -ry - 1 - random.uniformInt(0, my - 1);
      } else {
        oy = random.uniformInt(yLo, yHi);
      }
    }

    const int x = centreX + ox;
    const int y = centreY + oy;
    if (x < 0 || y < 0 || x >= mSubchunksWide || y >= mSubchunksHigh) continue;
    // The outermost ring of chunks never receives spawns.
    const int cx = x / 16;
    const int cy = y / 16;
    if (cx > 0 && cx < chunksWide - 1 && cy > 0 && cy < chunksHigh - 1) return {x, y};
  }
  return kNoSubchunk;
}

}  // namespace tq
