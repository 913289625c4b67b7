#pragma once
// Rough closed loops of points for organic shapes (foliage blobs, ponds, rock
// outlines). A generator lays down a few corners, roughens them with
// RoughenLoop, smooths them with SmoothLoop and keeps the result as a
// PolygonLoop with its bounds and centroid. All randomness comes from the
// generator's tq::Random, so a seed always gives the same shapes.
//
// Loops are closed: the last point connects to the first. Coordinates are in
// region units (x from 0 to the region width, y from 0 upwards).

#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

namespace tq {

class Random;

// A polygon over an array of points that it does not own: the indices of its
// corners in loop order. Valid only when built from at least 3 distinct
// indices; otherwise it is empty (points null, no indices, closed false).
struct PointIndexSet {
  const sf::Vector2<double>* points = nullptr;
  std::set<int> indexSet;    // the indices, ordered
  std::vector<int> indices;  // the indices in loop order
  bool closed = false;

  PointIndexSet() = default;
  // count indices read from indices[0 .. count - 1], each an index into points.
  PointIndexSet(const sf::Vector2<double>* points, int count, const int* indices, bool closed);

  bool valid() const { return points != nullptr; }
  // The mean of the indexed points; (0, 0) for an empty set.
  sf::Vector2<double> centroid() const;
};

// A closed loop that owns its points, a polygon over them, its centroid and
// its bounds. Call update() after changing the points.
struct PolygonLoop {
  std::vector<sf::Vector2<double>> points;
  std::unique_ptr<PointIndexSet> polygon;  // over points; none until updated
  sf::Vector2<double> centroid;
  sf::Vector2<double> minCorner;  // smallest x and y over all points
  sf::Vector2<double> maxCorner;  // largest x and y over all points

  PolygonLoop() = default;
  // Takes the points; bounds and centroid stay (0, 0) until update().
  explicit PolygonLoop(std::vector<sf::Vector2<double>> loopPoints) : points(std::move(loopPoints)) {}
  // Copies rebuild the polygon over their own points.
  PolygonLoop(const PolygonLoop& other);
  PolygonLoop& operator=(const PolygonLoop& other);
  // Moving keeps the point storage, so the polygon moves with it.
  PolygonLoop(PolygonLoop&& other) noexcept = default;
  PolygonLoop& operator=(PolygonLoop&& other) noexcept = default;
  ~PolygonLoop() = default;

  // Rebuilds the polygon (indices 0 .. n - 1, closed; empty below 3 points),
  // the corners ((0, 0) without points) and the centroid.
  void update();
};

// a + t * (b - a), per coordinate.
inline sf::Vector2<double> LerpPoint(const sf::Vector2<double>& a, double t, const sf::Vector2<double>& b) {
  return sf::Vector2<double>(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

// A point from the first two values of a range; missing ones are 0.
template <typename Range>
sf::Vector2<double> MakeVector2d(const Range& values) {
  sf::Vector2<double> point;
  auto it = std::begin(values);
  const auto end = std::end(values);
  if (it != end) {
    point.x = static_cast<double>(*it);
    ++it;
    if (it != end) point.y = static_cast<double>(*it);
  }
  return point;
}
inline sf::Vector2<double> MakeVector2d(std::initializer_list<double> values) {
  return MakeVector2d<std::initializer_list<double>>(values);
}

// Pushes points on the edges x = 0, x = width and y = 0 one unit outwards
// (so the shape runs off the region there), jitters the inner points by
// normal(0, sigma) deviates (x, then y; nothing is drawn when sigma is 0),
// then moves each inner point by t / 2 towards the sum of its neighbours'
// offsets. Returns as many points as given.
std::vector<sf::Vector2<double>> RoughenLoop(std::vector<sf::Vector2<double>> loop, double t, double width,
                                             Random& random, double sigma);

// Doubles the points: inserts the edge midpoints, then moves every old point
// halfway towards the mean of its two new neighbours.
std::vector<sf::Vector2<double>> SubdivideLoop(const std::vector<sf::Vector2<double>>& loop);

// SubdivideLoop applied passes times.
std::vector<sf::Vector2<double>> SmoothLoop(std::vector<sf::Vector2<double>> loop, int passes);

}  // namespace tq
