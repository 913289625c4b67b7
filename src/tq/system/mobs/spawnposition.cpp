// Where a mob can be spawned: standing ground or open cells in a sub-chunk or
// near a point.

#include "tq/system/mobs/spawnposition.h"

#include <cmath>
#include <utility>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSubChunkCells = 16;

SpawnSpotSearch& StandingSeam() {
  static SpawnSpotSearch search;
  return search;
}

SpawnSpotSearch& OpenSeam() {
  static SpawnSpotSearch search;
  return search;
}

bool InColumns(const sf::IntRect& rect, int x) { return x >= rect.left && x < rect.left + rect.width; }
bool InRows(const sf::IntRect& rect, int y) { return y > rect.top - rect.height && y <= rect.top; }
bool InRect(const sf::IntRect& rect, int x, int y) { return InColumns(rect, x) && InRows(rect, y); }

// Cells outside the inner chunks read as air.
const BlockInfo& InfoAt(const World& world, int x, int y) {
  return GetBlockInfo(world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type, true);
}

// The box searches read the world being played; without one every cell is air.
const BlockInfo& CoreInfoAt(int x, int y) {
  if (gCore == nullptr || gCore->world == nullptr) return GetBlockInfo(0, true);
  return InfoAt(*gCore->world, x, y);
}

bool IsPassable(const BlockInfo& info) { return info.id == 0 || IsPassableCollision(info.collision); }

// Ground a spawn may stand on: a full block or a platform, never a slope.
bool IsSpawnGround(const BlockInfo& info) {
  return info.collision != COLLISION_TYPE_NONE && info.collision != COLLISION_TYPE_STACKABLE &&
         info.collision != COLLISION_TYPE_LADDER && !info.isSloped();
}

// Swamp water and lava: nothing is placed standing in them.
bool HasBadFluid(int x, int y) {
  if (gCore == nullptr || gCore->fluidManager == nullptr) return false;
  const FluidCell& cell = gCore->fluidManager->getCell(x, y);
  const auto kind = static_cast<Fluid>(cell.type);
  return cell.amount > 0 && (kind == Fluid::Swamp || kind == Fluid::Lava);
}

bool FitsOnGround(const World& world, int x, int y, int height, int width) {
  // A narrow creature still needs the columns beside it clear, but stands on
  // its middle column's ground alone.
  const bool narrow = width <= 1;
  const int half = narrow ? 1 : width / 2;
  for (int k = -half; k <= half; ++k) {
    if ((!narrow || k == 0) && !IsSpawnGround(InfoAt(world, x + k, y))) return false;
    for (int i = 1; i <= height; ++i) {
      if (!IsPassable(InfoAt(world, x + k, y + i))) return false;
    }
  }
  return true;
}

bool FitsOpen(const World& world, int x, int y, int height) {
  if (InfoAt(world, x, y).id != 0) return false;
  for (int i = 1; i < height; ++i) {
    const BlockInfo& info = InfoAt(world, x, y + i);
    if (info.id != 0 && info.collision != COLLISION_TYPE_NONE) return false;
  }
  return true;
}

// The scan of a sub-chunk shared by both searches: from the offsets (a, b),
// x with the outer index, the first cell inside rect that fits.
template <class Fits>
SpawnSpot ScanSubChunk(int a, int b, int sx, int sy, const sf::IntRect& rect, double dy, Fits fits) {
  for (int i = 0; i < kSubChunkCells; ++i) {
    const int x = kSubChunkCells * sx + (a + i) % kSubChunkCells;
    if (!InColumns(rect, x)) continue;
    for (int j = 0; j < kSubChunkCells; ++j) {
      const int y = kSubChunkCells * sy + (b + j) % kSubChunkCells;
      if (!InRows(rect, y) || !fits(x, y)) continue;
      return SpawnSpot{true, sf::Vector2<double>(x + 0.5, y + dy)};
    }
  }
  return SpawnSpot();
}

SpawnSpot PickCandidate(Random& random, const std::vector<sf::Vector2<int>>& candidates) {
  if (candidates.empty()) return SpawnSpot();
  const sf::Vector2<int>& cell = candidates[random.uniformInt(0, static_cast<int>(candidates.size()) - 1)];
  return SpawnSpot{true, sf::Vector2<double>(cell.x, cell.y)};
}

bool NeedsOpenCells(Mobility mobility) {
  return mobility == Mobility::Fly || mobility == Mobility::Dart || mobility == Mobility::Hover ||
         mobility == Mobility::Swim;
}

int Clearance(MobType type, const MobInfo* info) {
  if (type == MobType::Human || type == MobType::Humanoid) return 3;
  if (type != MobType::Mob || info == nullptr) return 1;
  switch (info->size) {
    case MobSize::Medium:
    case MobSize::Large:
      return 3;
    case MobSize::Massive:
      return 5;
    default:
      return 1;
  }
}

SpawnSpot StandingBoxes(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                        int startSize, bool wide, int boxes) {
  const sf::Vector2<double> point(centre.x, centre.y);
  for (int n = 0; n < boxes; ++n) {
    const int size = startSize + 2 * n;
    const SpawnSpot spot = FindStandingSpotInBox(random, height, size, size, wide, point, rect);
    if (spot.found) return spot;
  }
  return SpawnSpot();
}

}  // namespace

void SetSpawnSpotSearchesForTests(SpawnSpotSearch standing, SpawnSpotSearch open) {
  StandingSeam() = std::move(standing);
  OpenSeam() = std::move(open);
}

SpawnSpot FindSpawnPosition(const World& world, Random& random, int sx, int sy, MobType type, const MobInfo* info) {
  const int clearance = Clearance(type, info);
  if (type == MobType::Mob && info != nullptr && NeedsOpenCells(info->mobility)) {
    return FindOpenSpawnCell(world, random, sx, sy, clearance);
  }
  return FindGroundSpawnCell(world, random, sx, sy, clearance, clearance, world.bounds);
}

SpawnSpot FindGroundSpawnCell(const World& world, Random& random, int sx, int sy, int height, int width,
                              const sf::IntRect& rect) {
  const int a = random.uniformInt(0, kSubChunkCells - 1);
  const int b = random.uniformInt(0, kSubChunkCells - 1);
  return ScanSubChunk(a, b, sx, sy, rect, 1.0,
                      [&](int x, int y) { return FitsOnGround(world, x, y, height, width); });
}

SpawnSpot FindOpenSpawnCell(const World& world, Random& random, int sx, int sy, int height) {
  const int a = random.uniformInt(0, kSubChunkCells - 1);
  const int b = random.uniformInt(0, kSubChunkCells - 1);
  const sf::IntRect square(kSubChunkCells * sx, kSubChunkCells * sy, kSubChunkCells, kSubChunkCells);
  const sf::IntRect& bounds = world.bounds;
  // The bounds' rows as an sf::IntRect that grows downwards, for the overlap test.
  const sf::IntRect boundsRows(bounds.left, bounds.top - bounds.height + 1, bounds.width, bounds.height);
  if (!square.intersects(boundsRows)) return SpawnSpot();
  return ScanSubChunk(a, b, sx, sy, bounds, 0.5, [&](int x, int y) { return FitsOpen(world, x, y, height); });
}

bool CanStandAt(const sf::IntRect& rect, int height, int x, int y) {
  if (!InRect(rect, x, y)) return false;
  const BlockInfo& ground = CoreInfoAt(x, y);
  if (ground.id == 0 || ground.collision == COLLISION_TYPE_NONE || ground.collision == COLLISION_TYPE_STACKABLE ||
      ground.collision == COLLISION_TYPE_LADDER) {
    return false;
  }
  for (int i = 1; i <= height; ++i) {
    if (!InRect(rect, x, y + i) || HasBadFluid(x, y + i) || CoreInfoAt(x, y + i).isSolid()) return false;
  }
  return true;
}

bool HasWideHeadroom(const sf::IntRect& rect, int height, int x, int y) {
  if (!InRect(rect, x, y)) return false;
  for (int cx = x - 2; cx <= x + 2; ++cx) {
    for (int cy = y + 1; cy <= y + height; ++cy) {
      if (!InRect(rect, cx, cy) || !IsPassableCollision(CoreInfoAt(cx, cy).collision)) return false;
    }
  }
  return true;
}

SpawnSpot FindStandingSpotInBox(Random& random, int height, int boxWidth, int boxHeight, bool wide,
                                sf::Vector2<double> centre, const sf::IntRect& rect) {
  std::vector<sf::Vector2<int>> candidates;
  for (int dx = -(boxWidth / 2); dx <= boxWidth / 2; ++dx) {
    const int x = static_cast<int>(std::floor(centre.x + dx));
    for (int dy = -(boxHeight / 2); dy <= boxHeight / 2; ++dy) {
      const int y = static_cast<int>(std::floor(centre.y + dy));
      // A lone standing cell is a pillar top or a ledge end: not a spot.
      if (!CanStandAt(rect, height, x, y)) continue;
      if (!CanStandAt(rect, height, x - 1, y) && !CanStandAt(rect, height, x + 1, y)) continue;
      if (wide && !HasWideHeadroom(rect, height, x, y)) continue;
      candidates.emplace_back(x, y + 1);
    }
  }
  return PickCandidate(random, candidates);
}

SpawnSpot FindOpenSpotInBox(Random& random, int height, int boxWidth, int boxHeight, sf::Vector2<double> centre,
                            const sf::IntRect& rect) {
  std::vector<sf::Vector2<int>> candidates;
  for (int dx = -(boxWidth / 2); dx <= boxWidth / 2; ++dx) {
    const int x = static_cast<int>(centre.x + dx);
    if (!InColumns(rect, x)) continue;
    for (int dy = -(boxHeight / 2); dy <= boxHeight / 2; ++dy) {
      const int y = static_cast<int>(centre.y + dy);
      if (!InRows(rect, y) || !InRows(rect, y + 1)) continue;
      bool open = true;
      for (int i = 0; i <= height && open; ++i) open = IsPassable(CoreInfoAt(x, y + i));
      if (open) candidates.emplace_back(x, y + 1);
    }
  }
  return PickCandidate(random, candidates);
}

SpawnSpot FindStandingSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                               int startSize) {
  if (StandingSeam()) return StandingSeam()(random, centre, rect, height, startSize);
  const SpawnSpot spot = StandingBoxes(random, centre, rect, height, startSize, true, 10);
  if (spot.found) return spot;
  return StandingBoxes(random, centre, rect, height, startSize, false, 50);
}

SpawnSpot FindStandingSpotQuick(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                                int startSize) {
  if (StandingSeam()) return StandingSeam()(random, centre, rect, height, startSize);
  return StandingBoxes(random, centre, rect, height, startSize, false, 5);
}

SpawnSpot FindOpenSpotNear(Random& random, sf::Vector2<int> centre, const sf::IntRect& rect, int height,
                           int startSize) {
  if (OpenSeam()) return OpenSeam()(random, centre, rect, height, startSize);
  for (int n = 0; n < 50; ++n) {
    const int size = startSize + 2 * n;
    // Odd boxes are centred half a cell right of and below the centre cell.
    const double half = size / 2.0;
    const sf::Vector2<double> point(centre.x - std::floor(half) + half, centre.y + std::floor(half) - half);
    const SpawnSpot spot = FindOpenSpotInBox(random, height, size, size, point, rect);
    if (spot.found) return spot;
  }
  return SpawnSpot();
}

}  // namespace tq
