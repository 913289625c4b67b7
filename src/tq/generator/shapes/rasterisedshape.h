#pragma once
// An outline kept together with its cells, as the cave generators hold their
// shapes. marker is the caller's: 1 for a shape from the plan's secondary
// set, 0 otherwise.

#include "tq/common/polygonloop.h"
#include "tq/generator/shapes/smoothpolygon.h"

namespace tq {

struct RasterisedShape {
  PolygonLoop loop;
  RasterisedPolygon raster;
  int marker = 0;

  RasterisedShape(int marker, PolygonLoop loop, RasterisedPolygon raster);
  // Copies rebuild the loop's polygon over their own points, so a shape
  // stays sound when a vector of them grows or is copied.
  RasterisedShape(const RasterisedShape&) = default;
  RasterisedShape& operator=(const RasterisedShape&) = default;
  RasterisedShape(RasterisedShape&&) noexcept = default;
  RasterisedShape& operator=(RasterisedShape&&) noexcept = default;
  ~RasterisedShape() = default;
};

}  // namespace tq
