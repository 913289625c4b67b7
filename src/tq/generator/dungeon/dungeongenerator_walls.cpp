// The dungeon's last block passes over the whole grid: plain blue-stone
// walls broken up into raised and wide tiles, then moss and clay walls
// varied by their distance to the rock, with mushrooms and crystals.

#include <cstdint>

#include "tq/common/data/resourceid.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/wallvariants.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;

// Dungeon moss keeps its decorators, and objects are sparser than in the
// connectors' caves.
constexpr WallVariantRules kDungeonWallRules{true, 0.3, 0.2};

}  // namespace

void DungeonGenerator::varyBluestoneWalls() { VaryBluestoneWalls(mBlocks, *mRandom, 0.42, 0.4); }

void DungeonGenerator::decorateWalls() {
  const ResourceID mushrooms = GetResourceID("wo/moss_wall_mushrooms");
  const ResourceID crystals = GetResourceID("wo/rock_wall_crystals");
  // The top row is left alone.
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = mBlocks.height() - 2; y >= 0; --y) {
      const std::uint16_t wall = mBlocks.at(x, y).background.type;
      // Clay is asked first: a wall of both families counts as clay.
      const bool clay = BlocksMatch(wall, kClayWall, false);
      if (!clay && !BlocksMatch(wall, kMossWall, false)) continue;
      if (!VaryWallCell(mBlocks, *mRandom, x, y, !clay, kDungeonWallRules)) continue;
      WorldObjectInfo woi = MakeWorldObject(clay ? crystals : mushrooms, x, y, x, y, 1);
      if (hasBackground(x, y) && canPlaceWorldObject(1, woi).ok) insertWorldObject(1, woi);
    }
  }
}

}  // namespace tq
