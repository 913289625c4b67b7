// The overworld's saved form: a map read back equals the map saved, node
// offsets and splines rebuilt from the seed; a wrong version and objects no
// layout can make are refused with OverworldError.

#include <gtest/gtest.h>

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

struct SavedMapKit {
  static std::vector<Region> Regions() {
    std::vector<Region> regions(10);
    for (int i = 0; i < 10; ++i) {
      regions[static_cast<std::size_t>(i)].i = i;
      if (i > 0) {
        const int to = i % 4 == 0 ? i - 4 : i - 1;
        regions[static_cast<std::size_t>(i)].doors.emplace_back().toRegion = to;
        regions[static_cast<std::size_t>(to)].doors.emplace_back().toRegion = i;
      }
    }
    return regions;
  }

  static Json::Value Saved(const Overworld& map) {
    Dictionary out;
    map.save(out);
    return *out.value();
  }

  static Dictionary Wrap(const Json::Value& value) {
    Dictionary d;
    d.populate(value);
    return d;
  }

  static Json::Value Cell(int x, int y) {
    Json::Value c;
    c["x"] = x;
    c["y"] = y;
    return c;
  }

  // Two regions side by side on a 4 x 3 map, joined by one edge.
  static Json::Value Small() {
    Json::Value v;
    v["version"] = 1;
    v["seed"] = 9;
    v["regionCount"] = 2;
    v["mapOffset"] = Cell(3, 5);
    v["mapDimensions"] = Cell(4, 3);
    v["mapLayout"].append(Cell(4, 6));
    v["mapLayout"].append(Cell(5, 6));
    Json::Value edge;
    edge["regionFrom"] = 0;
    edge["regionTo"] = 1;
    edge["from"] = Cell(1, 1);
    edge["to"] = Cell(2, 1);
    edge["points"].append(Cell(1, 1));
    edge["points"].append(Cell(2, 1));
    v["edges"].append(edge);
    return v;
  }
};

using S = SavedMapKit;

TEST(OverworldSave, AMapReadBackIsTheMapSaved) {
  const Overworld saved(S::Regions(), 4242);
  const Json::Value form = S::Saved(saved);
  EXPECT_EQ(form["version"].asInt(), 1);
  EXPECT_EQ(form["regionCount"].asInt(), 10);
  EXPECT_EQ(form["mapLayout"].size(), 10u);
  EXPECT_FALSE(form.isMember("splinePaths"));

  const Overworld loaded(S::Wrap(form), 10);
  EXPECT_EQ(loaded.mSeed, 4242);
  EXPECT_EQ(loaded.mRegionCount, 10);
  EXPECT_EQ(loaded.mMapLayout, saved.mMapLayout);
  EXPECT_EQ(loaded.mMapOffset, saved.mMapOffset);
  EXPECT_EQ(loaded.mMapDimensions, saved.mMapDimensions);
  ASSERT_EQ(loaded.mEdges.size(), saved.mEdges.size());
  for (std::size_t e = 0; e < saved.mEdges.size(); ++e) {
    const Overworld::Edge& a = saved.mEdges[e];
    const Overworld::Edge& b = loaded.mEdges[e];
    EXPECT_EQ(a.regionFrom, b.regionFrom);
    EXPECT_EQ(a.regionTo, b.regionTo);
    EXPECT_EQ(a.from, b.from);
    EXPECT_EQ(a.to, b.to);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(saved.mSplinePaths[e].points, loaded.mSplinePaths[e].points);
  }
  EXPECT_TRUE(loaded.mNodeOffsets == saved.mNodeOffsets);
  EXPECT_EQ(S::Saved(loaded), form);
}

TEST(OverworldSave, AnEdgeWithoutPointsIsReadAsSuch) {
  Json::Value form = S::Small();
  form["edges"][0]["points"] = Json::Value(Json::arrayValue);
  const Overworld loaded(S::Wrap(form));
  ASSERT_EQ(loaded.mEdges.size(), 1u);
  EXPECT_TRUE(loaded.mEdges[0].points.empty());
  EXPECT_TRUE(loaded.mSplinePaths[0].points.empty());
  EXPECT_FLOAT_EQ(loaded.pathScore(), -2.0f / 48.0f);
}

TEST(OverworldSave, AWrongVersionOrADamagedObjectIsRefused) {
  struct Case {
    const char* what;
    std::function<void(Json::Value&)> damage;
    const char* message;
    int savedRegions = -1;
  };
  const std::vector<Case> cases = {
      {"version 2", [](Json::Value& v) { v["version"] = 2; }, "Invalid overworld version!"},
      {"no version", [](Json::Value& v) { v.removeMember("version"); }, "Invalid overworld version!"},
      {"not an object", [](Json::Value& v) { v = Json::Value(3); }, "Invalid overworld version!"},
      {"no width", [](Json::Value& v) { v["mapDimensions"]["x"] = 0; }, "Invalid overworld size!"},
      {"too tall", [](Json::Value& v) { v["mapDimensions"]["y"] = 22; }, "Invalid overworld size!"},
      {"huge", [](Json::Value& v) { v["mapDimensions"] = S::Cell(100000, 100000); }, "Invalid overworld size!"},
      {"no regions",
       [](Json::Value& v) {
         v["regionCount"] = 0;
         v["mapLayout"] = Json::Value(Json::arrayValue);
         v["edges"] = Json::Value(Json::arrayValue);
       },
       "Overworld region count does not match the save!"},
      {"a cell short", [](Json::Value& v) { v["mapLayout"].resize(1); }, "Overworld region count does not match the save!"},
      {"other save", [](Json::Value&) {}, "Overworld region count does not match the save!", 3},
      {"cell outside", [](Json::Value& v) { v["mapLayout"][1] = S::Cell(7, 6); }, "Overworld region outside the map!"},
      {"cell before", [](Json::Value& v) { v["mapLayout"][0] = S::Cell(2, 6); }, "Overworld region outside the map!"},
      {"edge to nowhere", [](Json::Value& v) { v["edges"][0]["regionTo"] = 2; }, "Overworld path outside the map!"},
      {"edge from below", [](Json::Value& v) { v["edges"][0]["regionFrom"] = -1; }, "Overworld path outside the map!"},
      {"end outside", [](Json::Value& v) { v["edges"][0]["to"] = S::Cell(4, 1); }, "Overworld path outside the map!"},
      {"point outside", [](Json::Value& v) { v["edges"][0]["points"][1] = S::Cell(2, -1); },
       "Overworld path outside the map!"},
      // Values whose differences overflow an int are refused as they are read.
      {"offset at the lowest int", [](Json::Value& v) { v["mapOffset"] = S::Cell(-2147483647 - 1, 0); },
       "Overworld region outside the map!"},
      {"offset at the highest int", [](Json::Value& v) { v["mapOffset"] = S::Cell(2147483647, 3); },
       "Invalid overworld offset!"},
      {"offset past the highest cell", [](Json::Value& v) { v["mapOffset"] = S::Cell(0, 2147483647 - 2); },
       "Invalid overworld offset!"},
      {"cell at the lowest int", [](Json::Value& v) { v["mapLayout"][0] = S::Cell(-2147483647 - 1, 6); },
       "Overworld region outside the map!"},
      {"cell at the highest int", [](Json::Value& v) { v["mapLayout"][1] = S::Cell(2147483647, 2147483647); },
       "Overworld region outside the map!"},
      {"a cell more", [](Json::Value& v) { v["mapLayout"].append(v["mapLayout"][0]); },
       "Overworld region count does not match the save!"},
  };
  // The undamaged object loads.
  EXPECT_EQ(Overworld(S::Wrap(S::Small()), 2).mRegionCount, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json::Value form = S::Small();
    c.damage(form);
    try {
      const Overworld loaded(S::Wrap(form), c.savedRegions == -1 ? 2 : c.savedRegions);
      ADD_FAILURE() << "loaded";
    } catch (const OverworldError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace tq::test
