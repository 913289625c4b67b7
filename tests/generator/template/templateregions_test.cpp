// The template-built region types generated as the region tool generates
// them, from their representative region records (tests/generator/regions/)
// over the built default package: recorded digests of three seeds per type,
// on the test's thread and on a second one. A digest covers the plan string,
// the block grid, the four object layers, the world save and the entities
// the population made, so a seed that gives other bytes, or a generation
// that draws from the cosmetic source (the front then answers false), shows
// here. Re-record on purpose only, with
//   records="archive castle beach empty cave_custom surface_custom connector_hive connector_corridor"
//   for s in $records connector_tunnel connector_surface connector_tunnel_surface; do
//     f=tests/generator/regions/$s.json; t=$(python3 -c "import json;print(json.load(open('$f'))['type'])")
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen $t $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

const test::GoldenRegion kGolden[] = {
    {RegionType::SubPyreArchive, "archive", 1u, 0x503e557e06a2f801ull},
    {RegionType::SubPyreArchive, "archive", 977u, 0x57c2d70b843a8262ull},
    {RegionType::SubPyreArchive, "archive", 4000000000u, 0x689ee4bbc05267faull},
    {RegionType::SubCastle, "castle", 1u, 0xebc2d542c74fe83eull},
    {RegionType::SubCastle, "castle", 977u, 0x0a55f297f8cc03d1ull},
    {RegionType::SubCastle, "castle", 4000000000u, 0x537ff27ad8d4c4b7ull},
    {RegionType::Beach, "beach", 1u, 0xe3a5c720bfc2d97full},
    {RegionType::Beach, "beach", 977u, 0x514742de82f9397full},
    {RegionType::Beach, "beach", 4000000000u, 0x7ea3df9d0c907f1full},
    {RegionType::FreebuildEmpty, "empty", 1u, 0xab103605d21d9a30ull},
    {RegionType::FreebuildEmpty, "empty", 977u, 0xb32cb7579d2dd248ull},
    {RegionType::FreebuildEmpty, "empty", 4000000000u, 0xeb0a41e0d03a107cull},
    {RegionType::SubCaveCustom, "cave_custom", 1u, 0x9aaa4960857004e3ull},
    {RegionType::SubCaveCustom, "cave_custom", 977u, 0x34862493e5d53f05ull},
    {RegionType::SubCaveCustom, "cave_custom", 4000000000u, 0x5006e341285654f0ull},
    {RegionType::SubSurfaceCustom, "surface_custom", 1u, 0x0fe7dcff74423852ull},
    {RegionType::SubSurfaceCustom, "surface_custom", 977u, 0x3588ec71cb03991bull},
    {RegionType::SubSurfaceCustom, "surface_custom", 4000000000u, 0x3961214e50aa3ce8ull},
    {RegionType::ConnectorHive, "connector_hive", 1u, 0x90f7d84902c34ac7ull},
    {RegionType::ConnectorHive, "connector_hive", 977u, 0x88f576b675f450a3ull},
    {RegionType::ConnectorHive, "connector_hive", 4000000000u, 0xdcd21e7c1afa70c7ull},
    {RegionType::ConnectorCorridor, "connector_corridor", 1u, 0xf6972eecbd79a7f0ull},
    {RegionType::ConnectorCorridor, "connector_corridor", 977u, 0xb365357ec9f71483ull},
    {RegionType::ConnectorCorridor, "connector_corridor", 4000000000u, 0x4430a1d6f82a9b64ull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 1u, 0xe834980be05e981aull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 977u, 0xfee9c2b4e41d477full},
    {RegionType::ConnectorTunnel, "connector_tunnel", 4000000000u, 0x9d3109f73129900full},
    {RegionType::ConnectorSurface, "connector_surface", 1u, 0x999d2b928a2a03dbull},
    {RegionType::ConnectorSurface, "connector_surface", 977u, 0xfa19f6904228668aull},
    {RegionType::ConnectorSurface, "connector_surface", 4000000000u, 0x21edfcdfb7b557c1ull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 1u, 0xbc39717a0c8f0e3cull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 977u, 0x72ee24a92671bfd4ull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 4000000000u, 0x34721d61396b6c9bull},
};

using TemplateRegions = test::DefaultPackageRegions;

TEST_F(TemplateRegions, GoldenDigestsOfEveryType) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(TemplateRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tq
