#include "tq/generator/toolkit/structuresearch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "tq/common/log.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

StructurePlacement PlaceStructureInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                          unsigned bottom, unsigned top, const Template* tmpl, bool mirror,
                                          StructureOptions options) {
  return PlaceStructureInRegion(blocks, random, left, right, bottom, top, tmpl, mirror, std::move(options),
                                StructureStamp(&TryPlaceStructure));
}

StructurePlacement PlaceStructureInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                          unsigned bottom, unsigned top, const Template* tmpl, bool mirror,
                                          StructureOptions options, const StructureStamp& stamp) {
  if (left > right || bottom > top) {
    TQ_LOG(WARN) << "PlaceStructureInRegion got invalid parameters: left > right or bottom > top";
    return {};
  }
  // Nothing to place (the stamp would refuse a null template anyway).
  if (tmpl == nullptr) return {};
  options.flip = mirror;

  // Columns and rows in 64 bits: the range is unsigned and the walk runs
  // past its left end, so nothing may wrap.
  const std::int64_t ax = tmpl->anchorX;
  const std::int64_t rightReach = static_cast<std::int64_t>(tmpl->w) - ax;
  const std::int64_t firstX = (static_cast<std::int64_t>(left) + right) / 2;
  const std::int64_t lastX = firstX - (static_cast<std::int64_t>(right) - left) + 1;
  // Columns where the template fits: x - ax >= 0 and x + (w - ax) <= width - 1.
  const std::int64_t fitLow = ax;
  const std::int64_t fitHigh = static_cast<std::int64_t>(blocks.width()) - 1 - rightReach;
  // The stamp takes rows as ints.
  const std::int64_t rowEnd = std::min<std::int64_t>(top, std::numeric_limits<int>::max());
  const std::int64_t rowLift = tmpl->version == 1 ? 1 : 0;

  for (std::int64_t x = std::min(firstX, fitHigh); x >= lastX && x >= fitLow; --x) {
    for (std::int64_t j = bottom; j < rowEnd; ++j) {
      if (!blocks.at(static_cast<int>(x), static_cast<int>(j)).empty()) continue;
      const int stampY = static_cast<int>(j + rowLift);
      StampResult result = stamp(blocks, random, tmpl, options, static_cast<int>(x), stampY);
      if (!result.success) continue;

      StructurePlacement placement;
      placement.placed = true;
      placement.x = static_cast<int>(x);
      placement.y = stampY;
      placement.originX = result.origin.x;
      placement.originY = result.origin.y;
      const sf::IntRect& area = result.bounds;
      placement.bounds = {area.left, area.top + area.height, area.width, area.height};
      placement.coverage = Array2D<int>(blocks.width() / 16, blocks.height() / 16, 0);
      // Integer division truncates toward zero; cells off the coverage grid
      // are skipped.
      const int cxLow = std::max(area.left / 16, 0);
      const int cxHigh = std::min((area.left + area.width) / 16, placement.coverage.width() - 1);
      const int cyLow = std::max(area.top / 16, 0);
      const int cyHigh = std::min((area.top + area.height) / 16, placement.coverage.height() - 1);
      for (int cx = cxLow; cx <= cxHigh; ++cx) {
        for (int cy = cyLow; cy <= cyHigh; ++cy) placement.coverage.at(cx, cy) = 1;
      }
      placement.objects = std::move(result.objects);
      return placement;
    }
  }
  return {};
}

}  // namespace tq
