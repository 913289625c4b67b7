// The saved world map (the "overworld" object of save.json, Overworld's
// load): damaged copies of saved maps. A map is either read or refused with
// OverworldError, never through a FATAL check; a map read keeps its nodes,
// edge ends and points inside itself, has one smoothed path per edge, and
// saves as it was read; an undamaged map reads as it was saved.

#include <cmath>

#include <json/json.h>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"

namespace tq::fuzz {

namespace {

// A game-like region graph of n regions.
std::vector<Region> SampleRegions(int n) {
  std::vector<Region> regions(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    regions[static_cast<std::size_t>(i)].i = i;
    if (i == 0) continue;
    const int to = i % 3 == 0 ? i - 3 : i - 1;
    regions[static_cast<std::size_t>(i)].doors.emplace_back().toRegion = to;
    regions[static_cast<std::size_t>(to)].doors.emplace_back().toRegion = i;
  }
  return regions;
}

std::string SavedText(const Overworld& map) {
  Dictionary out;
  map.save(out);
  return JsonTools::SaveToString(&out);
}

bool Inside(sf::Vector2i c, sf::Vector2i size) { return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y; }

class OverworldDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  // A damaged map is refused by its own checks, never by the view's.
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 300; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    const int sizes[] = {2, 9, 24};
    for (int s = 0; s < 3; ++s) {
      const Overworld map(SampleRegions(sizes[s]), 1000 + s);
      seeds.push_back({"map of " + std::to_string(sizes[s]) + " regions", SavedText(map), 0, sizes[s]});
    }
    return seeds;
  }

  std::string run(const Input& input) override {
    Dictionary data;
    if (!JsonTools::LoadString(&data, input.bytes)) {
      if (input.bytes == input.seed->bytes) return "an undamaged map did not parse";
      return {};
    }
    const int savedRegions = input.index % 2 == 0 ? input.seed->tag : -1;
    std::unique_ptr<Overworld> map;
    try {
      map = std::make_unique<Overworld>(data, savedRegions);
    } catch (const OverworldError&) {
      if (input.bytes == input.seed->bytes) return "an undamaged map was refused";
      return {};
    }

    if (static_cast<int>(map->mMapLayout.size()) != map->mRegionCount) return "a map without one cell per region";
    if (savedRegions != -1 && map->mRegionCount != savedRegions) return "a map of another game was read";
    for (const sf::Vector2i& cell : map->mMapLayout) {
      if (!Inside(cell - map->mMapOffset, map->mMapDimensions)) return "a region outside the map was read";
    }
    for (const Overworld::Edge& edge : map->mEdges) {
      if (edge.regionFrom < 0 || edge.regionFrom >= map->mRegionCount || edge.regionTo < 0 ||
          edge.regionTo >= map->mRegionCount) {
        return "an edge to a region the map has not";
      }
      if (!Inside(edge.from, map->mMapDimensions) || !Inside(edge.to, map->mMapDimensions)) {
        return "an edge end outside the map";
      }
      for (const sf::Vector2i& point : edge.points) {
        if (!Inside(point, map->mMapDimensions)) return "a path point outside the map";
      }
    }
    if (map->mSplinePaths.size() != map->mEdges.size()) return "not one smoothed path per edge";
    for (const Overworld::SplinePath& path : map->mSplinePaths) {
      for (const sf::Vector2f& p : path.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a smoothed path point is not finite";
      }
    }

    const std::string again = SavedText(*map);
    Dictionary reread;
    if (!JsonTools::LoadString(&reread, again)) return "a map read did not save";
    try {
      const Overworld copy(reread, savedRegions);
      if (SavedText(copy) != again) return "a map read saves as another map";
    } catch (const OverworldError&) {
      return "a map read saves as one that is refused";
    }
    if (input.bytes == input.seed->bytes && again != input.bytes) return "an undamaged map read as another";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeOverworldDriver() { return std::make_unique<OverworldDriver>(); }

}  // namespace tq::fuzz
