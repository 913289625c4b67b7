#include "tq/system/overworld/overworld.h"

#include <algorithm>
#include <limits>

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/overworld/overworld_internal.h"
#include "tq/world/region.h"

namespace tq {

Overworld::Overworld(const std::vector<Region>& regions, int seed) { generate(regions, seed); }

Overworld::Overworld(const Dictionary& data, int savedRegions) { load(data, savedRegions); }

Overworld::~Overworld() = default;

void Overworld::generate(const std::vector<Region>& regions, int seed) {
  mSeed = seed;
  mRegionCount = static_cast<int>(regions.size());
  mMapOffset = {0, 0};
  mMapDimensions = {1, 1};
  // Nothing to lay out; the game goes on without a map.
  if (regions.empty()) throw OverworldError("Couldn't find a valid map layout!");

  mMapLayout = layoutMap(regions);
  if (static_cast<int>(mMapLayout.size()) != mRegionCount) {
    throw OverworldError("Map layout size does not equal region count");
  }

  // A margin of two cells round the nodes, for the paths to go round them.
  sf::Vector2i lo = mMapLayout.front();
  sf::Vector2i hi = mMapLayout.front();
  for (const sf::Vector2i& cell : mMapLayout) {
    lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
    hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
  }
  mMapOffset = {lo.x - 2, lo.y - 2};
  mMapDimensions = {hi.x - lo.x + 5, hi.y - lo.y + 5};

  routeEdges(regions);

  // Fit the map to what it draws. The nodes count too: a region without
  // doors (or a map of one region) has no path to keep its cell inside.
  sf::Vector2i first{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  sf::Vector2i last{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  auto take = [&](sf::Vector2i layoutCell) {
    first = {std::min(first.x, layoutCell.x), std::min(first.y, layoutCell.y)};
    last = {std::max(last.x, layoutCell.x + 1), std::max(last.y, layoutCell.y + 1)};
  };
  for (const Edge& edge : mEdges) {
    for (const sf::Vector2i& point : edge.points) take(mMapOffset + point);
  }
  for (const sf::Vector2i& cell : mMapLayout) take(cell);
  const sf::Vector2i size = last - first;
  if (first.x != mMapOffset.x || size.x != mMapDimensions.x) {
    const int shift = mMapOffset.x - first.x;
    for (Edge& edge : mEdges) {
      edge.from.x += shift;
      edge.to.x += shift;
      for (sf::Vector2i& point : edge.points) point.x += shift;
    }
    mMapDimensions.x = size.x;
    mMapOffset.x = first.x;
  }
  if (first.y != mMapOffset.y || size.y != mMapDimensions.y) {
    const int shift = mMapOffset.y - first.y;
    for (Edge& edge : mEdges) {
      edge.from.y += shift;
      edge.to.y += shift;
      for (sf::Vector2i& point : edge.points) point.y += shift;
    }
    mMapDimensions.y = size.y;
    mMapOffset.y = first.y;
  }

  setupView();
}

float Overworld::pathScore() const {
  long long sum = 0;
  for (const Edge& edge : mEdges) sum += static_cast<long long>(edge.points.size()) - 2;
  return static_cast<float>(sum) / (4.0f * static_cast<float>(mMapDimensions.x) * static_cast<float>(mMapDimensions.y));
}

namespace {

Json::Value CellValue(sf::Vector2i cell) {
  Json::Value value(Json::objectValue);
  value["x"] = cell.x;
  value["y"] = cell.y;
  return value;
}

sf::Vector2i ReadCell(const Dictionary& cell) { return {cell.get<int>("x", 0), cell.get<int>("y", 0)}; }

sf::Vector2i ReadCell(const Json::Value& value) { return ReadCell(Dictionary(&value)); }

// Arrays (or the values of objects) walked in order; anything else is empty.
template <class F>
void ForEachElement(const Json::Value& array, F&& visit) {
  if (!array.isArray()) return;
  for (const Json::Value& element : array) visit(element);
}

bool Inside(sf::Vector2i cell, sf::Vector2i dimensions) {
  return cell.x >= 0 && cell.y >= 0 && cell.x < dimensions.x && cell.y < dimensions.y;
}

// Whether a layout cell lies on the map. Saved cells may be anything: the
// difference is taken in 64 bits.
bool InsideMap(sf::Vector2i layoutCell, sf::Vector2i offset, sf::Vector2i dimensions) {
  const long long x = static_cast<long long>(layoutCell.x) - offset.x;
  const long long y = static_cast<long long>(layoutCell.y) - offset.y;
  return x >= 0 && y >= 0 && x < dimensions.x && y < dimensions.y;
}

}  // namespace

void Overworld::save(Dictionary& out) const {
  out.set("version", kOverworldVersion);
  out.set("seed", mSeed);
  out.set("regionCount", mRegionCount);
  out.set("mapOffset", CellValue(mMapOffset));
  out.set("mapDimensions", CellValue(mMapDimensions));
  Json::Value layout(Json::arrayValue);
  for (const sf::Vector2i& cell : mMapLayout) layout.append(CellValue(cell));
  out.set("mapLayout", layout);
  Json::Value edges(Json::arrayValue);
  for (const Edge& edge : mEdges) {
    Json::Value value(Json::objectValue);
    value["regionFrom"] = edge.regionFrom;
    value["regionTo"] = edge.regionTo;
    value["from"] = CellValue(edge.from);
    value["to"] = CellValue(edge.to);
    Json::Value points(Json::arrayValue);
    for (const sf::Vector2i& point : edge.points) points.append(CellValue(point));
    value["points"] = points;
    edges.append(value);
  }
  out.set("edges", edges);
}

void Overworld::load(const Dictionary& data, int savedRegions) {
  if (data.get<int>("version", 0) != kOverworldVersion) throw OverworldError("Invalid overworld version!");
  mSeed = data.get<int>("seed", 0);
  mRegionCount = data.get<int>("regionCount", 0);
  mMapLayout.clear();
  mEdges.clear();
  // A damaged object is refused here, value by value as it is read, where
  // the save header reports it, rather than by the view's checks.
  mMapOffset = ReadCell(data.getDictionary("mapOffset"));
  mMapDimensions = ReadCell(data.getDictionary("mapDimensions"));
  if (mMapDimensions.x < 1 || mMapDimensions.y < 1 || mMapDimensions.x > kMaxMapSide ||
      mMapDimensions.y > kMaxMapSide) {
    throw OverworldError("Invalid overworld size!");
  }
  // Every cell of the map has layout coordinates (offset plus map cell).
  constexpr long long kIntMax = std::numeric_limits<int>::max();
  if (mMapOffset.x > kIntMax - mMapDimensions.x || mMapOffset.y > kIntMax - mMapDimensions.y) {
    throw OverworldError("Invalid overworld offset!");
  }
  if (mRegionCount < 1 || (savedRegions >= 0 && mRegionCount != savedRegions)) {
    throw OverworldError("Overworld region count does not match the save!");
  }
  ForEachElement(data.getArray("mapLayout"), [&](const Json::Value& value) {
    const sf::Vector2i cell = ReadCell(value);
    if (!InsideMap(cell, mMapOffset, mMapDimensions)) throw OverworldError("Overworld region outside the map!");
    if (static_cast<int>(mMapLayout.size()) == mRegionCount) {
      throw OverworldError("Overworld region count does not match the save!");
    }
    mMapLayout.push_back(cell);
  });
  if (static_cast<int>(mMapLayout.size()) != mRegionCount) {
    throw OverworldError("Overworld region count does not match the save!");
  }
  const auto onMap = [&](sf::Vector2i cell) {
    if (!Inside(cell, mMapDimensions)) throw OverworldError("Overworld path outside the map!");
    return cell;
  };
  ForEachElement(data.getArray("edges"), [&](const Json::Value& value) {
    const Dictionary element(&value);
    Edge edge;
    edge.regionFrom = element.get<int>("regionFrom", 0);
    edge.regionTo = element.get<int>("regionTo", 0);
    if (edge.regionFrom < 0 || edge.regionFrom >= mRegionCount || edge.regionTo < 0 ||
        edge.regionTo >= mRegionCount) {
      throw OverworldError("Overworld path outside the map!");
    }
    edge.from = onMap(ReadCell(element.getDictionary("from")));
    edge.to = onMap(ReadCell(element.getDictionary("to")));
    ForEachElement(element.getArray("points"),
                   [&](const Json::Value& point) { edge.points.push_back(onMap(ReadCell(point))); });
    mEdges.push_back(std::move(edge));
  });

  setupView();
}

}  // namespace tq
