#include "tq/generator/shapes/glooperfield.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/world/vectorhash.h"

namespace tq {

namespace {

constexpr double kPi = 3.141592653589793;

// Rows top first (y mod 5 = 4 is the first row).
constexpr const char* kPatterns[4] = {
    "11222" "11222" "34222" "55534" "55543",
    "12223" "32224" "12223" "55334" "55333",
    "11233" "11433" "43125" "55244" "55344",
    "12123" "23335" "13334" "23335" "45454",
};

}  // namespace

Glooper::Field MakeGlooper(std::vector<sf::Vector2<double>> centres) {
  auto points = std::make_shared<const std::vector<sf::Vector2<double>>>(std::move(centres));
  return [points](sf::Vector2<double> p) {
    Glooper::CellResult r;
    r.nearest = std::numeric_limits<double>::max();
    r.second = std::numeric_limits<double>::max();
    const int count = static_cast<int>(points->size());
    for (int i = 0; i < count; ++i) {
      const sf::Vector2<double>& c = (*points)[static_cast<std::size_t>(i)];
      const double d = std::hypot(p.x - c.x, p.y - c.y);
      if (d < r.nearest) {
        r.second = r.nearest;
        r.secondIndex = r.nearestIndex;
        r.nearest = d;
        r.nearestIndex = i;
      } else if (d < r.second) {
        r.second = d;
        r.secondIndex = i;
      }
    }
    return r;
  };
}

void ScatterBlobCentres(Glooper& glooper, double radius, double density, double width, double height) {
  TQ_CHECK(glooper.random != nullptr) << "ScatterBlobCentres needs the owner's random source";
  Random& random = *glooper.random;
  glooper.centres.clear();
  glooper.radius = radius;
  glooper.width = width;
  glooper.height = height;

  const int count = static_cast<int>(height * width * (density * 3.0) / (radius * kPi * radius));
  std::vector<sf::Vector2<double>>& centres = glooper.centres;
  for (int i = 0; i < count; ++i) {
    const double x = random.uniform() * width;
    const double y = random.uniform() * height;
    centres.emplace_back(x, y);
  }

  // Push close centres apart, less in each pass; the last pass moves
  // nothing. Moves land in place, so later pairs see them.
  const double reach = 1.5 * radius;
  for (int f = 9; f >= 0; --f) {
    const double t = f * 0.04 / 9.0;
    for (sf::Vector2<double>& p : centres) {
      for (const sf::Vector2<double>& q : centres) {
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (d >= reach) continue;
        const double k = reach - d;
        p.x = std::clamp(p.x - k * (q.x - p.x) * t, 0.0, width);
        p.y = std::clamp(p.y - k * (q.y - p.y) * t, 0.0, height);
      }
    }
  }

  glooper.field = MakeGlooper(centres);
}

GlooperCell Glooper::cellKindAt(double x, double y, double bias) const {
  const CellResult r = field(sf::Vector2<double>(x, y));
  GlooperCell cell;
  // The blob's edge wobbles by up to a sixth of the radius along x.
  cell.level = (r.nearest - (std::sin(0.06 * x) * radius / 6.0 + radius)) / (std::cos(0.08 * y) * 0.2 + 3.0);
  if (bias > 0.5 && bias < 0.9) {
    cell.kind = 4;
  } else if (bias >= 0.9) {
    cell.kind = 12;
  } else if (cell.level <= 0.0) {
    cell.index = r.nearestIndex;
    if (cell.level > -1.6 && cell.level < -0.5) {
      cell.kind = cell.level < -0.8 ? 1 : 4;
    } else {
      cell.kind = r.nearestIndex % 4 == 0 ? 5 : 0;
    }
  } else if (cell.level < 1.0) {
    cell.kind = 2;
    cell.value = cell.level;
  } else {
    cell.kind = 12;
  }
  return cell;
}

int PatternTileAt(int x, int y) {
  // A negative coordinate is raised by whole tiles until it is 0 or more.
  if (x < 0) x = (x % 5 + 5) % 5;
  if (y < 0) y = (y % 5 + 5) % 5;
  const std::uint32_t pattern = (VectorHash(x / 5, y / 5) >> 4) & 3u;
  return kPatterns[pattern][(4 - y % 5) * 5 + x % 5] - '0';
}

}  // namespace tq
