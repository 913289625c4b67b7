// The regions of every generator over the built default package, populated
// through the game's own item factory as the region tool populates them:
// the same seed gives the same entities (type, cell, name, sprite, frame),
// built twice in one process; another seed gives other ones. The recorded
// digests of the generators' own tests cover the entity lists too.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

using velmora::regiongen::EntityRecord;

struct Generator {
  RegionType type;
  const char* record;  // null: no region record
};

// One region record per generator (and per dungeon kind).
const Generator kGenerators[] = {
    {RegionType::Test, nullptr},
    {RegionType::Test2, nullptr},
    {RegionType::SubPyreArchive, "archive"},
    {RegionType::SubCastle, "castle"},
    {RegionType::Beach, "beach"},
    {RegionType::FreebuildEmpty, "empty"},
    {RegionType::SubCaveCustom, "cave_custom"},
    {RegionType::SubSurfaceCustom, "surface_custom"},
    {RegionType::ConnectorHive, "connector_hive"},
    {RegionType::ConnectorCorridor, "connector_corridor"},
    {RegionType::ConnectorTunnel, "connector_tunnel"},
    {RegionType::ConnectorSurface, "connector_surface"},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface"},
    {RegionType::SubRuins, "dungeon_ruins_large"},
    {RegionType::SubRuins, "dungeon_castle_large"},
    {RegionType::SubTomb, "dungeon_tomb_large"},
    {RegionType::SubPyreCathedral, "dungeon_cathedral_large"},
};

std::vector<EntityRecord> Populate(const Generator& g, std::uint32_t seed) {
  velmora::regiongen::Request request;
  request.type = g.type;
  request.seed = seed;
  if (g.record != nullptr) request.specPath = test::RegionRecordPath(g.record);
  const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
  EXPECT_TRUE(report.generated) << report.error;
  return report.entities;
}

std::string Describe(const EntityRecord& e) {
  std::ostringstream out;
  out << GetResourceName(ResourceID{e.type}) << " at " << e.x << "," << e.y << " \"" << e.name << "\" "
      << GetResourceName(ResourceID{e.sprite}) << " frame " << e.frame;
  return out.str();
}

// The first difference between two lists, empty when they are the same.
std::string FirstDifference(const std::vector<EntityRecord>& a, const std::vector<EntityRecord>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!(a[i] == b[i])) return "entity " + std::to_string(i) + ": " + Describe(a[i]) + " / " + Describe(b[i]);
  }
  if (a.size() != b.size()) return std::to_string(a.size()) + " entities / " + std::to_string(b.size());
  return {};
}

using PopulatedRegions = test::DefaultPackageRegions;

TEST_F(PopulatedRegions, TheSameSeedGivesTheSameEntitiesAndAnotherSeedOthers) {
  std::size_t total = 0;
  for (const Generator& g : kGenerators) {
    SCOPED_TRACE(RegionTypeToString(g.type) + (g.record != nullptr ? std::string(" ") + g.record : ""));
    std::vector<std::vector<EntityRecord>> bySeed;
    for (const std::uint32_t seed : {5u, 3000000001u}) {
      const std::vector<EntityRecord> first = Populate(g, seed);
      const std::vector<EntityRecord> second = Populate(g, seed);
      EXPECT_EQ(FirstDifference(first, second), "") << "seed " << seed;
      total += first.size();
      bySeed.push_back(first);
    }
    // A few fixed objects (a template's door) may be all a region has.
    if (bySeed[0].size() >= 10) {
      EXPECT_NE(FirstDifference(bySeed[0], bySeed[1]), "");
    }
  }
  // Generation made entities at all: world objects, plants and items.
  EXPECT_GT(total, 500u);
}

}  // namespace
}  // namespace tq
