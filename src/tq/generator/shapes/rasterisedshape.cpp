#include "tq/generator/shapes/rasterisedshape.h"

#include <utility>

namespace tq {

RasterisedShape::RasterisedShape(int shapeMarker, PolygonLoop shapeLoop, RasterisedPolygon shapeRaster)
    : loop(std::move(shapeLoop)), raster(std::move(shapeRaster)), marker(shapeMarker) {}

}  // namespace tq
