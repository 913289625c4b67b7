#include "tq/generator/toolkit/treeplanting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/treeplacement.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
// A walk whose steps keep truncating to 0 (templates without width) or
// going back would never reach the end of its range.
constexpr int kMaxStalledSteps = 100;

enum class Planting { Tree, Bush, Sapling };

using SaplingList = std::vector<std::pair<ResourceID, float>>;

const SaplingList& SaplingsOf(int treeType) {
  static const SaplingList normal = {{GetResourceID("wo/tree_sapling"), 1.0f},
                                     {GetResourceID("wo/tree_sapling_med"), 1.5f},
                                     {GetResourceID("wo/tree_sapling_small"), 2.0f}};
  static const SaplingList ghost = {{GetResourceID("wo/tree_ghost_sapling"), 1.0f},
                                    {GetResourceID("wo/tree_ghost_sapling_med"), 1.5f},
                                    {GetResourceID("wo/tree_ghost_sapling_small"), 2.0f}};
  static const SaplingList ironoak = {{GetResourceID("wo/ironoak_sapling"), 1.0f},
                                      {GetResourceID("wo/ironoak_sapling_medium"), 1.5f},
                                      {GetResourceID("wo/ironoak_sapling_small"), 2.0f}};
  static const SaplingList none;
  switch (treeType) {
    case 0:
      return normal;
    case 1:
      return ghost;
    case 8:
      return ironoak;
    default:
      return none;
  }
}

// Narrow trees anywhere, wide ones only near the middle of the range; among
// the allowed ones the wider are drawn more often.
const Template* PickTree(Random& random, const std::vector<const Template*>& trees, double z) {
  const double minW = trees.front()->hardBounds.width;
  const double maxW = trees.back()->hardBounds.width;
  const double maxWidth = (maxW - minW) * (1.0 - z * z + 0.05) + minW + 2.0;
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(trees.size()); ++i) {
    if (trees[i]->hardBounds.width < maxWidth) candidates.push_back(i);
  }
  if (candidates.empty()) {
    for (int i = 0; i < static_cast<int>(trees.size()); ++i) candidates.push_back(i);
  }
  const int m = static_cast<int>(candidates.size());
  if (m == 1) return trees[candidates[0]];
  if (m == 2) return trees[candidates[random.uniformInt(0, 1)]];
  const int third = m / 3;
  const int r = random.uniformInt(0, 2);
  const int lo = r == 1 ? third - 1 : r == 2 ? 0 : 2 * third - 1;
  return trees[candidates[random.uniformInt(lo, m - 1)]];
}

// Adds 1 to every coverage cell that the area touches; cells off the
// coverage grid are skipped (divisions truncate toward zero).
void AddCoverage(Array2D<int>& coverage, int left, int top, int width, int height) {
  const int cxLow = std::max(left / 16, 0);
  const int cxHigh = std::min((left + width) / 16, coverage.width() - 1);
  const int cyLow = std::max((top - height) / 16, 0);
  const int cyHigh = std::min(top / 16, coverage.height() - 1);
  for (int cx = cxLow; cx <= cxHigh; ++cx) {
    for (int cy = cyLow; cy <= cyHigh; ++cy) ++coverage.at(cx, cy);
  }
}

}  // namespace

PlantingResult PlantTreesAndBushesInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                           unsigned bottom, unsigned top, double spacingMean, double spacingSigma,
                                           const std::vector<const Template*>& treeTemplatesSortedByWidth,
                                           const std::vector<const Template*>& bushTemplates, int treeType) {
  return PlantTreesAndBushesInRegion(blocks, random, left, right, bottom, top, spacingMean, spacingSigma,
                                     treeTemplatesSortedByWidth, bushTemplates, treeType, PlantStamp(&TryPlaceTree),
                                     PlantStamp(&TryPlaceBush));
}

PlantingResult PlantTreesAndBushesInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                           unsigned bottom, unsigned top, double spacingMean, double spacingSigma,
                                           const std::vector<const Template*>& treeTemplatesSortedByWidth,
                                           const std::vector<const Template*>& bushTemplates, int treeType,
                                           const PlantStamp& plantTree, const PlantStamp& plantBush) {
  if (left > right || bottom > top) {
    TQ_LOG(WARN) << "PlantTreesAndBushesInRegion: left>right || bottom>top";
    return {};
  }
  PlantingResult result;
  result.coverage = Array2D<int>(blocks.width() / 16, blocks.height() / 16, 0);
  TQ_CHECK(treeTemplatesSortedByWidth.size() > 0);
  // The check throws only once per process.
  if (treeTemplatesSortedByWidth.empty()) return result;
  const std::vector<const Template*>& trees = treeTemplatesSortedByWidth;

  const double halfRange = (static_cast<double>(right) - static_cast<double>(left)) / 2.0;
  const double centre = static_cast<double>(left) + halfRange;
  double avgHard = 0.0;
  double avgFull = 0.0;
  const SaplingList& saplings = SaplingsOf(treeType);
  const float bushWeight = bushTemplates.empty() ? 0.0f : 1.0f;
  const float saplingWeight = saplings.empty() ? 0.0f : treeType == 8 ? 0.6f : 0.2f;
  const std::pair<Planting, float> choices[] = {
      {Planting::Tree, 1.0f}, {Planting::Bush, bushWeight}, {Planting::Sapling, saplingWeight}};
  // Rows are ints in the grid.
  const std::int64_t rowEnd = std::min<std::int64_t>(top, kIntMax);

  // In 64 bits: a step past either end of the unsigned range ends the walk
  // instead of wrapping into it.
  std::int64_t x = left;
  int stalled = 0;
  for (;;) {
    Planting what = random.chooseWeighted(std::begin(choices), std::end(choices));
    if ((what == Planting::Bush && bushTemplates.empty()) || (what == Planting::Sapling && saplings.empty())) {
      what = Planting::Tree;
    }

    const Template* tmpl = nullptr;
    ResourceID sapling;
    double hard = 3.0;
    double full = 5.0;
    if (what == Planting::Tree) {
      // 0 at the middle of the range, 1 at its ends and beyond.
      const double z = halfRange > 0.0 ? std::min(std::abs(centre - static_cast<double>(x)) / halfRange, 1.0)
                                       : (static_cast<double>(x) == centre ? 0.0 : 1.0);
      tmpl = PickTree(random, trees, z);
    } else if (what == Planting::Bush) {
      tmpl = bushTemplates[random.uniformInt(0, static_cast<int>(bushTemplates.size()) - 1)];
    } else {
      sapling = random.chooseWeighted(saplings);
    }
    if (tmpl != nullptr) {
      hard = tmpl->hardBounds.width;
      full = tmpl->w;
    }
    avgHard = 0.5 * hard + 0.5 * avgHard;
    avgFull = 0.5 * full + 0.5 * avgFull;

    const std::int64_t step =
        static_cast<int>(random.normal(spacingMean, spacingSigma) * (avgFull - avgHard) + avgHard);
    x += step;
    if (x > static_cast<std::int64_t>(right) || x < 0) return result;
    stalled = step > 0 ? 0 : stalled + 1;
    if (stalled >= kMaxStalledSteps) return result;
    // Columns past the int range hold no cells.
    if (x > kIntMax) continue;
    const int column = static_cast<int>(x);

    for (std::int64_t row = bottom; row < rowEnd; ++row) {
      const int c = static_cast<int>(row);
      if (!blocks.at(column, c).empty()) continue;
      int areaLeft = 0;
      int areaTop = 0;
      int areaWidth = 0;
      int areaHeight = 0;
      if (tmpl != nullptr) {
        StampResult placed = what == Planting::Tree ? plantTree(blocks, random, tmpl, column, c, treeType)
                                                    : plantBush(blocks, random, tmpl, column, c, treeType);
        if (!placed.success) continue;
        result.objects.insert(result.objects.end(), std::make_move_iterator(placed.objects.begin()),
                              std::make_move_iterator(placed.objects.end()));
        areaLeft = placed.bounds.left;
        areaWidth = placed.bounds.width;
        areaHeight = placed.bounds.height;
        areaTop = placed.bounds.top + areaHeight - 1;
      } else {
        // On a floor, with the 3 by 3 box above the cell free: rows c + 1
        // down to c - 2.
        const auto spots =
            FindPlacementPositions(blocks, sf::IntRect(column, c + 1, 1, 4), true, 1, false, false, 0, -1, -1, 3, 3, 3);
        if (spots.empty()) continue;
        const sf::Vector2i p = spots.front();
        WorldObjectInfo object;
        object.kind = WorldObjectType::WorldObject;
        object.type = sapling;
        object.x = p.x;
        object.y = p.y;
        object.attachX = p.x;
        object.attachY = p.y - 1;
        object.layer = 2;
        result.objects.push_back(std::move(object));
        areaLeft = p.x;
        areaTop = p.y + 2;
        areaWidth = 1;
        areaHeight = 3;
      }
      ++result.count;
      AddCoverage(result.coverage, areaLeft, areaTop, areaWidth, areaHeight);
      break;
    }
  }
}

}  // namespace tq
