// The custom cave's stored plan, its positions and its glyph picture.

#include <algorithm>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/template/customcavegenerator.h"
#include "tq/generator/framework/planfile.h"

namespace tq {

namespace {

constexpr std::int32_t kPlanFormat = 1;

// A bound of a loaded plan may be anything: keep the arithmetic in range.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void CustomCaveGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(rect.left);
  archive.serialise(rect.top);
  archive.serialise(rect.width);
  archive.serialise(rect.height);
  // Two retired fields, written as zero.
  std::int32_t reserved[2] = {0, 0};
  archive.serialise(reserved);
  if (version > 1) {
    for (sf::Vector2i& door : doors) archive.serialise(door);
  }
}

void CustomCaveGenerator::PlanCell::serialise(Archive& /*archive*/, std::uint32_t /*version*/) {}

sf::Vector2<int> CustomCaveGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int nearIndex) {
  switch (type) {
    case RegionPosition::Standard: {
      const sf::IntRect& r = mPlan.rect;
      const int y = mRandom->uniformInt(ClampToInt(std::int64_t{r.top} - r.height), r.top);
      const int x = mRandom->uniformInt(r.left, ClampToInt(std::int64_t{r.left} + r.width));
      return {x, y};
    }
    case RegionPosition::Entrance: {
      const sf::Vector2i door = mPlan.doors[static_cast<std::size_t>(std::clamp(nearIndex, 0, kDoorSlots - 1))];
      if (door == sf::Vector2i(0, 0)) return getPosition(RegionPosition::Standard, 0, 0, 0);
      return door;
    }
    default:
      return {0, 0};
  }
}

void CustomCaveGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  // No cell of the cave has a glyph of its own.
  const Array2D<Glyph> picture = PrintWorldGlyphs(
      mBlocks, mUserBlocks, objects,
      [](const sf::Vector2<int>&, BlockData&, UserBlock&, bool&, Glyph&) { return false; });
  PrintGlyphs(picture);
}

void CustomCaveGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

void CustomCaveGenerator::savePlan(std::ostream& out) { WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan); }

void CustomCaveGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(in, "CustomCaveGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan, [this](const Plan& plan) {
    if (!PlanRectInWorld(plan.rect, mWidth, mHeight)) return false;
    for (const sf::Vector2i& door : plan.doors) {
      if (!PlanPointInWorld(door, mWidth, mHeight)) return false;
    }
    return true;
  });
}

}  // namespace tq
