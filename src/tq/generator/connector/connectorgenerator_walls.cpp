// The connector's back walls: moss or clay walls varied by noise and by the
// distance to the rock, with mushrooms or crystals hung on them.

#include <cstdint>

#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/wallvariants.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;

}  // namespace

void ConnectorGenerator::decorateWalls(const sf::Rect<int>& rect, std::uint16_t wall) {
  const bool moss = mWallBlock == kMossWall;
  if (!moss && mWallBlock != kClayWall) return;

  // Plain moss stays undecorated here; every candidate that passes the
  // noise gets its object half the time.
  static constexpr WallVariantRules kRules{false, 0.5, 0.5};
  const ResourceID object = GetResourceID(moss ? "wo/moss_wall_mushrooms" : "wo/rock_wall_crystals");

  // The rect's top and bottom rows stay as they are.
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - 1; y > rect.top - rect.height + 1; --y) {
      if (mBlocks.at(x, y).background.type != wall) continue;
      if (!VaryWallCell(mBlocks, *mRandom, x, y, moss, kRules)) continue;
      WorldObjectInfo woi = MakeWorldObject(object, x, y, x, y, 1);
      if (hasBackground(x, y) && canPlaceWorldObject(1, woi).ok) insertWorldObject(1, woi);
    }
  }
}

}  // namespace tq
