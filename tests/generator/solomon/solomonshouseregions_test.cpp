// The start regions generated as the region tool generates them, from region
// records of planned games (tests/generator/regions/solomon_*: Solomon's
// house with two doors, the third house whose stone chest stood against its
// door, and the temple, crash site, grove, werewolf den and
// contract house of the characters that start there): recorded digests of
// three seeds each, on the test's thread and on a second one. A digest covers
// the plan string, the grid, the object layers, the world save and the
// entities the population made; a generation that draws from the cosmetic
// source fails here.
// Re-record on purpose only, with
//   for f in tests/generator/regions/solomon_*.json; do
//     for n in 1 977 4000000000; do build/tools/velmora_regiongen 2 $n --spec $f --print /dev/null | sed -n "s/^digest *//p"; done
//   done

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/doorapproach.h"
#include "tq/generator/solomon/solomonshousegenerator.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/system/resources/womanager.h"

namespace tq {
namespace {

constexpr RegionType kStartRegionType = RegionType::SolomonsHouse;

const test::GoldenRegion kStartGolden[] = {
    {kStartRegionType, "solomon_house", 1u, 0xee3678531cb2f74bull},
    {kStartRegionType, "solomon_house", 977u, 0xec75099be0c5381dull},
    {kStartRegionType, "solomon_house", 4000000000u, 0x5601ae6be190dfd3ull},
    {kStartRegionType, "solomon_house3_chest", 1u, 0x5a59a5ca2fcf89c2ull},
    {kStartRegionType, "solomon_house3_chest", 977u, 0x4795a2dff6d40612ull},
    {kStartRegionType, "solomon_house3_chest", 4000000000u, 0x74b5d1712a6c031dull},
    {kStartRegionType, "solomon_grove", 1u, 0x3230e41a2cc6df8aull},
    {kStartRegionType, "solomon_grove", 977u, 0xedd4c5c48765db00ull},
    {kStartRegionType, "solomon_grove", 4000000000u, 0x06553f123777956full},
    {kStartRegionType, "solomon_crashsite", 1u, 0xf07a3760f2c848acull},
    {kStartRegionType, "solomon_crashsite", 977u, 0xe8ea0ef90209ed40ull},
    {kStartRegionType, "solomon_crashsite", 4000000000u, 0x62c777614123a5f2ull},
    {kStartRegionType, "solomon_temple", 1u, 0x59800af54a934fa7ull},
    {kStartRegionType, "solomon_temple", 977u, 0x1c0a4c90a68c0ccdull},
    {kStartRegionType, "solomon_temple", 4000000000u, 0x7b1166b7ff765acaull},
    {kStartRegionType, "solomon_contract", 1u, 0x8b8e9a3bd55a24c9ull},
    {kStartRegionType, "solomon_contract", 977u, 0x7a658d236fb2d33eull},
    {kStartRegionType, "solomon_contract", 4000000000u, 0x7a04169c3402ce71ull},
    {kStartRegionType, "solomon_den", 1u, 0xa5536da6d2ddc8b1ull},
    {kStartRegionType, "solomon_den", 977u, 0xb66490e9a4f375fbull},
    {kStartRegionType, "solomon_den", 4000000000u, 0x3c6a2ad895748feaull},
};

using SolomonsHouseRegions = test::DefaultPackageRegions;

TEST_F(SolomonsHouseRegions, GoldenDigestsOfTheRecords) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kStartGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(SolomonsHouseRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kStartGolden);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// What a whole start region must hold whatever its seed: the player starts
// inside the house; Solomon stands inside his own; the objects planned for
// Solomon's house (the start chest) stand on the floor the player starts on,
// not on the roof out of reach; no solid object (a chest, a bed, a barrel)
// stands in a door's approach, where it made the doorway a step too high to
// walk into; the den keeps no moss and the crash site's wreck all burns.
struct WholeStartRegion {
  bool made = false;
  CustomRegionType type = CustomRegionType::Unknown;
  bool spawnInside = false;
  bool solomonInside = false;
  int objects = 0;
  int objectsOffTheStartFloor = 0;
  std::vector<std::string> inDoorways;
  int moss = 0;
  int unlitWreck = 0;
  int litWreck = 0;
};

// Each solid object whose box reaches into a door's approach, with the door.
std::vector<std::string> SolidObjectsInDoorways(const WorldGeneratorImpl& g) {
  std::vector<std::string> found;
  for (const std::vector<WorldObjectInfo>& layer : g.mObjects) {
    for (const WorldObjectInfo& object : layer) {
      const WOInfo* info = object.kind == WorldObjectType::WorldObject ? FindWOInfo(object.type) : nullptr;
      const std::optional<sf::IntRect> box = info != nullptr ? SolidObjectCells(*info, object.x, object.y) : std::nullopt;
      if (!box) continue;
      for (const sf::IntRect& approach : DoorApproaches(g.mObjects)) {
        if (!RectsOverlap(*box, approach)) continue;
        found.push_back(GetResourceName(object.type) + " at " + std::to_string(object.x) + "," +
                        std::to_string(object.y));
      }
    }
  }
  return found;
}

TEST_F(SolomonsHouseRegions, EveryStartKeepsItsPlayerAndItsDressingOverManySeeds) {
  // solomon_house3_chest: the start of a game whose stone chest stood against
  // the house's door on the exit's side (seed 1127576978 its own).
  for (const char* record : {"solomon_house", "solomon_house3_chest", "solomon_grove", "solomon_crashsite",
                             "solomon_temple", "solomon_contract", "solomon_den"}) {
    for (const std::uint32_t seed : {100u, 101u, 102u, 103u, 104u, 105u, 1127576978u}) {
      SCOPED_TRACE(testing::Message() << record << " seed " << seed);
      velmora::regiongen::Request request;
      request.type = kStartRegionType;
      request.seed = seed;
      request.specPath = test::RegionRecordPath(record);
      WholeStartRegion whole;
      request.inspect = [&whole](WorldGeneratorImpl& generated) {
        auto* g = dynamic_cast<SolomonsHouseGenerator*>(&generated);
        if (g == nullptr) return;
        whole.made = true;
        whole.type = g->region().attributes.customRegionType;
        const sf::IntRect& house = g->mPlan.houseRect;
        const auto inside = [&house](double x, double y) {
          return x >= house.left && x <= house.left + house.width && y <= house.top && y >= house.top - house.height;
        };
        whole.spawnInside = inside(g->mSpawnPosition.x, g->mSpawnPosition.y);
        whole.inDoorways = SolidObjectsInDoorways(*g);
        whole.solomonInside = inside(g->mPlan.solomonSpawn.x, g->mPlan.solomonSpawn.y);
        for (const sf::Vector2<int>& cell : g->mRegionWOPositions) {
          if (cell.x < 0 && cell.y < 0) continue;  // given up
          ++whole.objects;
          const bool onTheFloor = inside(cell.x, cell.y) && cell.y == static_cast<int>(g->mSpawnPosition.y);
          whole.objectsOffTheStartFloor += onTheFloor ? 0 : 1;
        }
        for (int x = house.left; x < house.left + house.width; ++x) {
          for (int y = house.top - house.height + 1; y <= house.top; ++y) {
            const BlockData& cell = g->mBlocks.at(x, y);
            whole.moss += cell.foreground.type == 147;
            if (cell.foreground.type == 242) (cell.fire ? whole.litWreck : whole.unlitWreck) += 1;
          }
        }
      };
      const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
      ASSERT_TRUE(report.generated) << report.error;
      ASSERT_TRUE(whole.made);
      EXPECT_TRUE(whole.spawnInside);
      EXPECT_TRUE(whole.inDoorways.empty()) << ::testing::PrintToString(whole.inDoorways);
      if (whole.type == CustomRegionType::StartSolomonsHouse) {
        EXPECT_TRUE(whole.solomonInside);
        EXPECT_GT(whole.objects, 0);
        EXPECT_EQ(whole.objectsOffTheStartFloor, 0) << "of " << whole.objects;
      }
      if (whole.type == CustomRegionType::StartWerewolfDen) {
        EXPECT_EQ(whole.moss, 0);
      }
      if (whole.type == CustomRegionType::StartCrashSite) {
        EXPECT_EQ(whole.unlitWreck, 0);
        EXPECT_GT(whole.litWreck, 0);
      }
    }
  }
}

}  // namespace
}  // namespace tq
