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
    {RegionType::SubPyreArchive, "archive", 1u, 0x9e20bfc17b59fa63ull},
    {RegionType::SubPyreArchive, "archive", 977u, 0xcafb9f9ed6ae0e8cull},
    {RegionType::SubPyreArchive, "archive", 4000000000u, 0xdc92a0998260b468ull},
    {RegionType::SubCastle, "castle", 1u, 0xad358d7e5bf21e42ull},
    {RegionType::SubCastle, "castle", 977u, 0x58c2e1faad0c88dcull},
    {RegionType::SubCastle, "castle", 4000000000u, 0xca2168412e7c125bull},
    {RegionType::Beach, "beach", 1u, 0xe3a5c720bfc2d97full},
    {RegionType::Beach, "beach", 977u, 0x514742de82f9397full},
    {RegionType::Beach, "beach", 4000000000u, 0x7ea3df9d0c907f1full},
    {RegionType::FreebuildEmpty, "empty", 1u, 0xfbce7ec2e38b8a5dull},
    {RegionType::FreebuildEmpty, "empty", 977u, 0xe866e5b95417cac5ull},
    {RegionType::FreebuildEmpty, "empty", 4000000000u, 0xbd12708225006461ull},
    {RegionType::SubCaveCustom, "cave_custom", 1u, 0x19ff8082bf75daf5ull},
    {RegionType::SubCaveCustom, "cave_custom", 977u, 0x34580e4b8d3d6e87ull},
    {RegionType::SubCaveCustom, "cave_custom", 4000000000u, 0x271b8968bd11e94aull},
    {RegionType::SubSurfaceCustom, "surface_custom", 1u, 0xc91c7283520ad905ull},
    {RegionType::SubSurfaceCustom, "surface_custom", 977u, 0xca2a47e0d9a49d10ull},
    {RegionType::SubSurfaceCustom, "surface_custom", 4000000000u, 0x258a7e726cbd6a96ull},
    {RegionType::ConnectorHive, "connector_hive", 1u, 0x5fd8c5b45a8f08feull},
    {RegionType::ConnectorHive, "connector_hive", 977u, 0xc9ea1823d8cdc0faull},
    {RegionType::ConnectorHive, "connector_hive", 4000000000u, 0xabb30be772c62efeull},
    {RegionType::ConnectorCorridor, "connector_corridor", 1u, 0x4a7263606588960eull},
    {RegionType::ConnectorCorridor, "connector_corridor", 977u, 0x100fd55e063e9f15ull},
    {RegionType::ConnectorCorridor, "connector_corridor", 4000000000u, 0xc6693267e828fdbcull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 1u, 0xfcdeadea88a748d0ull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 977u, 0x032ba6f99063ef50ull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 4000000000u, 0x896ef996b4ca2301ull},
    {RegionType::ConnectorSurface, "connector_surface", 1u, 0x2d2a1b363f1faad9ull},
    {RegionType::ConnectorSurface, "connector_surface", 977u, 0x283545362fd0fc43ull},
    {RegionType::ConnectorSurface, "connector_surface", 4000000000u, 0x64e2eba1685a6c3aull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 1u, 0x4c9899cb872981b1ull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 977u, 0x544bbe5f2516d7ffull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 4000000000u, 0x93c082d689f9229aull},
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
