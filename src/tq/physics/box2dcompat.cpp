#include "tq/physics/box2dcompat.h"

#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

namespace tq {

bool IsUsablePolygon(const b2Vec2* points, int count) {
  if (points == nullptr || count < 3 || count > b2_maxPolygonVertices) return false;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
  }
  // Box2D's own welding distance: points closer than this collapse.
  const float weld = 0.5f * b2_linearSlop;
  int distinct = 0;
  b2Vec2 unique[b2_maxPolygonVertices];
  for (int i = 0; i < count; ++i) {
    bool close = false;
    for (int j = 0; j < distinct && !close; ++j) close = b2DistanceSquared(points[i], unique[j]) < weld * weld;
    if (!close) unique[distinct++] = points[i];
  }
  if (distinct < 3) return false;
  // Some pair of edges from the first point must span an area.
  for (int i = 1; i + 1 < distinct; ++i) {
    const float area = b2Cross(unique[i] - unique[0], unique[i + 1] - unique[0]);
    if (std::fabs(area) > b2_epsilon) return true;
  }
  return false;
}

}  // namespace tq
