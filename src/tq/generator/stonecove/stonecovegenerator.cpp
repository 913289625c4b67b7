// The stone cove's frame: the feature walk before the cove is built, the
// ore chests after it, the stored plan, the positions it answers and the
// debug picture.

#include "tq/generator/stonecove/stonecovegenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr int kOreFeature = 20;

// A bound of a loaded plan may be anything: keep the arithmetic in range.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void StoneCoveGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(coveRect.left);
  archive.serialise(coveRect.top);
  archive.serialise(coveRect.width);
  archive.serialise(coveRect.height);
  if (version >= 2) {
    // A retired point, written as zero and ignored when read.
    sf::Vector2i reserved(0, 0);
    archive.serialise(reserved);
  }
  if (version >= 3) {
    for (sf::Vector2i& entrance : entrances) archive.serialise(entrance);
  }
}

StoneCoveGenerator::StoneCoveGenerator(WorldGenerator* worldGenerator, Random* random)
    : MobSetGenerator(worldGenerator, random, MobSetRule::Common) {}

StoneCoveGenerator::~StoneCoveGenerator() = default;

void StoneCoveGenerator::generate() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mTerrain.resize(width / 4, height / 4, TerrainCell());
  mPlanCells.resize(width / 4, height / 4, PlanCell());
  mUserBlocks.resize(width, height, UserBlock());

  mHasOre = false;
  mOre = OreSpec();
  mScale = region().attributes.sizeScale;
  mSize = 20.0 * mScale;

  std::vector<OreSpec> ores;
  for (const RegionFeature& feature : region().features) {
    if (feature.type != kOreFeature) continue;
    const OreSpec spec{feature.oreType, feature.oreFrequency};
    ores.push_back(spec);
    if (mHasOre) {
      TQ_LOG(WARN) << "Only one ore feature is supported in cove!";
    } else if (feature.position == RegionPosition::Standard) {
      mHasOre = true;
      mOre = spec;
    } else {
      TQ_LOG(WARN) << "Unsupported ore position: " << RegionPositionToString(feature.position);
    }
  }

  buildCove();

  if (mHasOre) {
    const sf::Vector2i& near = mPlan.entrances[0];
    addContainersForMissingOres(ores, mPlan.coveRect, near.x, near.y, mPlan.coveRect);
  }
}

void StoneCoveGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

sf::Vector2<int> StoneCoveGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int nearIndex) {
  switch (type) {
    case RegionPosition::Standard: {
      const sf::IntRect& r = mPlan.coveRect;
      const int y = mRandom->uniformInt(ClampToInt(std::int64_t{r.top} - r.height + 8), ClampToInt(std::int64_t{r.top} - 16));
      const int x = mRandom->uniformInt(ClampToInt(std::int64_t{r.left} + 8),
                                        ClampToInt(std::int64_t{r.left} + r.width - 16));
      return {x, y};
    }
    case RegionPosition::Entrance: {
      const sf::Vector2i entrance = mPlan.entrances[static_cast<std::size_t>(std::clamp(nearIndex, 0, kEntrances - 1))];
      if (entrance == sf::Vector2i(0, 0)) return getPosition(RegionPosition::Standard, 0, 0, 0);
      return entrance;
    }
    default:
      return {0, 0};
  }
}

void StoneCoveGenerator::savePlan(std::ostream& out) {
  WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan, {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void StoneCoveGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(
      in, "StoneCoveGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan,
      [this](const Plan& plan) {
        if (!PlanRectInWorld(plan.coveRect, mWidth, mHeight)) return false;
        for (const sf::Vector2i& entrance : plan.entrances) {
          if (!PlanPointInWorld(entrance, mWidth, mHeight)) return false;
        }
        return true;
      },
      {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void StoneCoveGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  // No cell has a glyph of its own; the user blocks may be gone (freePlan).
  const Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  PrintGlyphs(picture);
}

}  // namespace tq
