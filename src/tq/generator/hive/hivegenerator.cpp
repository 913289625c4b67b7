// The hive generator's frame: the grids of one generation, the stored plan,
// the positions it answers and the spawn requests of each area.

#include "tq/generator/hive/hivegenerator.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/common/data/archive_geometry.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/generator/template/regiontemplate.h"
#include "tq/world/region.h"

namespace tq {

void HiveGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(bounds);
  // A point that nothing reads any more: written as (0, 0), read and dropped.
  sf::Vector2i unused(0, 0);
  archive.serialise(unused);
  if (version >= 2) archive.serialise(moonstone);
  if (version >= 3) {
    for (sf::Vector2i& entrance : entrances) archive.serialise(entrance);
    archive.serialise(radius);
  }
}

HiveGenerator::HiveGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {
  mLargeGlooper.random = random;
  mSmallGlooper.random = random;
}

HiveGenerator::~HiveGenerator() = default;

void HiveGenerator::generate() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mTerrain.resize(width / 4, height / 4, TerrainCell());
  mPlanCells.resize(width / 4, height / 4, PlanCell());
  mUserBlocks.resize(width, height, UserBlock());
  generateHive();
}

void HiveGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

sf::Vector2<int> HiveGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int nearIndex) {
  switch (type) {
    case RegionPosition::Standard: {
      const sf::IntRect& b = mPlan.bounds;
      const int row = mRandom->uniformInt(b.top - b.height, b.top);
      const int column = mRandom->uniformInt(b.left, b.left + b.width);
      return {column, row};
    }
    case RegionPosition::Entrance: {
      const sf::Vector2i slot = mPlan.entrances[std::clamp(nearIndex, 0, kEntranceSlots - 1)];
      if (slot != sf::Vector2i(0, 0)) return slot;
      return getPosition(RegionPosition::Standard, 0, 0, 0);
    }
    case RegionPosition::Moonstone:
      return mPlan.moonstone;
    default:
      return {0, 0};
  }
}

MobSpawnRequestList HiveGenerator::getMobSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/, int /*subY*/) {
  return MobSetSpawnRequests(*this, MobSetRule::Common);
}

void HiveGenerator::savePlan(std::ostream& out) {
  WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan, {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void HiveGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(
      in, "HiveGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan,
      [this](const Plan& plan) {
        if (!PlanRectInWorld(plan.bounds, mWidth, mHeight) || !PlanPointInWorld(plan.moonstone, mWidth, mHeight)) {
          return false;
        }
        return std::all_of(plan.entrances.begin(), plan.entrances.end(),
                           [this](const sf::Vector2i& p) { return PlanPointInWorld(p, mWidth, mHeight); });
      },
      {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void HiveGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  PrintGlyphs(PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; }));
}

}  // namespace tq
