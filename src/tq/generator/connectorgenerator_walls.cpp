// The connector's back walls: moss or clay walls varied by noise and by the
// distance to the rock, with mushrooms or crystals hung on them.

#include <cstdint>

#include "tq/common/random.h"
#include "tq/common/resourceid.h"
#include "tq/generator/connectorgenerator.h"
#include "tq/generator/gridqueries.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kClayVineWall = 15;
constexpr std::uint16_t kClayVineWallDense = 16;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kClayWallPatchy = 18;
constexpr std::uint16_t kClayWallReallyPatchy = 19;
constexpr std::uint16_t kMossWall = 43;

// The noise tests compare in single precision, as the wall variants were
// tuned that way.
float Single(double value) { return static_cast<float>(value); }

}  // namespace

void ConnectorGenerator::decorateWalls(const sf::Rect<int>& rect, std::uint16_t wall) {
  const bool moss = mWallBlock == kMossWall;
  if (!moss && mWallBlock != kClayWall) return;

  const std::uint16_t plain = moss ? kMossWall : kClayWall;
  const std::uint16_t sparse = moss ? kClayVineWall : kClayWallReallyPatchy;
  const std::uint16_t dense = moss ? kClayVineWallDense : kClayWallPatchy;
  const ResourceID object = GetResourceID(moss ? "wo/moss_wall_mushrooms" : "wo/rock_wall_crystals");
  const Random& noise = *mRandom;

  // The rect's top and bottom rows stay as they are.
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - 1; y > rect.top - rect.height + 1; --y) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.background.type != wall) continue;

      double d = DistanceToSolid(mBlocks, x, y);
      if (d < 0.0) d = 6.0;
      const double e = 6.0 * noise.noise(0.1 * x, 0.1 * y, 0.0) + d;
      cell.writeBackground(Block(e <= 3.0 ? plain : sparse));
      if (Single(noise.noise(0.13, 0.2 * x, 0.2 * y)) >= 0.3f) cell.writeBackground(Block(plain));
      if (cell.background.type == plain && cell.background.packedState() == 0 &&
          Single(noise.noise(0.7, 0.3 * x, 0.3 * y)) >= 0.3f) {
        cell.writeBackground(Block(dense));
      }

      const std::uint16_t front = cell.foreground.type;
      if (front == kIndestructium || front == kStone || IsSolidSquare(mBlocks, x, y)) continue;
      if (!moss && !BlocksMatch(cell.background.type, kClayWall, false)) continue;
      float v = Single(noise.noise(0.12 * x, 0.12 * y, 0.0));
      if (!moss && e < 3.0) v = Single(v + 0.5);
      if (v <= 0.25f || mRandom->uniform() >= 0.5) continue;
      WorldObjectInfo woi = MakeWorldObject(object, x, y, x, y, 1);
      if (hasBackground(x, y) && canPlaceWorldObject(1, woi).ok) insertWorldObject(1, woi);
    }
  }
}

}  // namespace tq
