// The template-built region types generated as the region tool generates
// them, from their representative region records (tests/generator/regions/)
// over the built default package: recorded digests of three seeds per type,
// on the test's thread and on a second one. A digest covers the plan string,
// the block grid, the four object layers and the world save, so a seed that
// gives other bytes, or a generation that draws from the cosmetic source
// (the front then answers false), shows here. Re-record on purpose only, with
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
    {RegionType::SubPyreArchive, "archive", 1u, 0xbd93a81a282a2beeull},
    {RegionType::SubPyreArchive, "archive", 977u, 0xffaf73876e4cb85aull},
    {RegionType::SubPyreArchive, "archive", 4000000000u, 0xd63450c0b08e55fcull},
    {RegionType::SubCastle, "castle", 1u, 0x034c448b12e96f9full},
    {RegionType::SubCastle, "castle", 977u, 0xd2ecbee5f0565432ull},
    {RegionType::SubCastle, "castle", 4000000000u, 0x3428598cd425e715ull},
    {RegionType::Beach, "beach", 1u, 0xe3a5c720bfc2d97full},
    {RegionType::Beach, "beach", 977u, 0x514742de82f9397full},
    {RegionType::Beach, "beach", 4000000000u, 0x7ea3df9d0c907f1full},
    {RegionType::FreebuildEmpty, "empty", 1u, 0x4f38abde7130a7e2ull},
    {RegionType::FreebuildEmpty, "empty", 977u, 0xd383929ca8c25e9aull},
    {RegionType::FreebuildEmpty, "empty", 4000000000u, 0xbd89cbc028bfbf0eull},
    {RegionType::SubCaveCustom, "cave_custom", 1u, 0x4ac3dcb985049a10ull},
    {RegionType::SubCaveCustom, "cave_custom", 977u, 0x335a450fd374801full},
    {RegionType::SubCaveCustom, "cave_custom", 4000000000u, 0x92c22031e85c9e4full},
    {RegionType::SubSurfaceCustom, "surface_custom", 1u, 0xd1ac05a9639b0a9bull},
    {RegionType::SubSurfaceCustom, "surface_custom", 977u, 0xdfde65d75f410a54ull},
    {RegionType::SubSurfaceCustom, "surface_custom", 4000000000u, 0xcb59868342e266dbull},
    {RegionType::ConnectorHive, "connector_hive", 1u, 0x187e49195b27525dull},
    {RegionType::ConnectorHive, "connector_hive", 977u, 0xb3366eff831b5ab9ull},
    {RegionType::ConnectorHive, "connector_hive", 4000000000u, 0x3b5e93175390185dull},
    {RegionType::ConnectorCorridor, "connector_corridor", 1u, 0x0eae15913561819aull},
    {RegionType::ConnectorCorridor, "connector_corridor", 977u, 0x67902c365518812bull},
    {RegionType::ConnectorCorridor, "connector_corridor", 4000000000u, 0xdc8f0c2fb9a07be7ull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 1u, 0x8d7671136c754f24ull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 977u, 0x9b6a8eeab477c119ull},
    {RegionType::ConnectorTunnel, "connector_tunnel", 4000000000u, 0x8eaac8f5711ef9e6ull},
    {RegionType::ConnectorSurface, "connector_surface", 1u, 0x154ee4a93e91c1c5ull},
    {RegionType::ConnectorSurface, "connector_surface", 977u, 0x1954bec1e1be61f9ull},
    {RegionType::ConnectorSurface, "connector_surface", 4000000000u, 0x5b0b97d01ee58e07ull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 1u, 0xafc5afef1221c89dull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 977u, 0xb7ecbd7d1587b0b6ull},
    {RegionType::ConnectorTunnelSurface, "connector_tunnel_surface", 4000000000u, 0x9e442b5724d1b34bull},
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
