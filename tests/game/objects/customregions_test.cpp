#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "game/random_steps.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"
#include "tq/common/random/random.h"
#include "tq/game/objects/customregions.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

TEST(CustomRegionTemplate, NamedTypesGiveTheirTemplateWithoutADraw) {
  int named = 0;
  for (int value = 2; value < 256; ++value) {
    const auto type = static_cast<CustomRegionType>(value);
    if (CustomRegionTypeToString(type) == "Unknown") continue;
    Random random(4);
    const ResourceID id = CustomRegionTemplate(type, random);
    EXPECT_NE(id, ResourceID{}) << value;
    EXPECT_EQ(random.state, Random(4).state) << value;
    ++named;
  }
  EXPECT_EQ(named, 40);

  Random random(4);
  const auto of = [&random](CustomRegionType type) { return GetResourceName(CustomRegionTemplate(type, random)); };
  EXPECT_EQ(of(CustomRegionType::StartWerewolfDen), of(CustomRegionType::StartGrove));
  EXPECT_EQ(of(CustomRegionType::StartGrove), "template/starting_areas/elemental_start");
  EXPECT_EQ(of(CustomRegionType::TunnelToSurfaceWell), "template/custom_tunnel_surface/well_tunneltosurface");
  EXPECT_EQ(of(CustomRegionType::RoomBarracks), "template/custom_cave_more/barracks");
  EXPECT_EQ(of(CustomRegionType::SurfaceBeach), "template/custom_surface_more/beach_1");
  EXPECT_EQ(of(CustomRegionType::CaveChasm), "template/forest_subregions/feature_chasm");
}

TEST(CustomRegionTemplate, UnknownIsNoTemplateAndUnlistedValuesAreAGameError) {
  Random random(4);
  EXPECT_EQ(CustomRegionTemplate(CustomRegionType::Unknown, random), ResourceID{});
  EXPECT_EQ(random.state, Random(4).state);
  for (const int value : {7, 14, 20, 43, 77, 95, 255}) {
    try {
      CustomRegionTemplate(static_cast<CustomRegionType>(value), random);
      ADD_FAILURE() << "no error for " << value;
    } catch (const GameError& error) {
      EXPECT_STREQ(error.what(), "Game Error");
    }
  }
}

TEST(CustomRegionTemplate, SolomonsHouseDrawsOneOfFourHouses) {
  std::set<std::string> houses;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random random(seed);
    houses.insert(GetResourceName(CustomRegionTemplate(CustomRegionType::StartSolomonsHouse, random)));
    EXPECT_EQ(StepsBetween(Random(seed), random), 1);
  }
  EXPECT_EQ(houses, (std::set<std::string>{"template/Solomon_abode/solomon_house",
                                            "template/Solomon_abode/solomon_house2",
                                            "template/Solomon_abode/solomon_house3",
                                            "template/Solomon_abode/solomon_house4"}));
}

TEST(AddTemplateFeature, AppendsACustomTemplateFeature) {
  Region region;
  region.features.emplace_back();
  const ResourceID id = GetResourceID("template/custom_surface/stable");
  AddTemplateFeature(region, true, id);
  AddTemplateFeature(region, false, id);
  ASSERT_EQ(region.features.size(), 3u);
  RegionFeature expected;
  expected.type = 2;
  expected.templateId = id;
  expected.isCustom = true;
  expected.flipped = true;
  EXPECT_EQ(region.features[1], expected);
  expected.flipped = false;
  EXPECT_EQ(region.features[2], expected);
}

std::list<Region> RegionsOfTypes(const std::vector<CustomRegionType>& types) {
  std::list<Region> regions;
  for (const CustomRegionType type : types) regions.emplace_back().attributes.customRegionType = type;
  return regions;
}

TEST(ChooseCustomRegionType, TakesAnUnusedValueOnItsFirstDraw) {
  using T = CustomRegionType;
  const std::list<Region> regions = RegionsOfTypes({T::CaveIce, T::CaveIce, T::Unknown, T::CaveIce});
  const std::vector<std::uint8_t> candidates = {90, 91};
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Random random(seed);
    EXPECT_EQ(ChooseCustomRegionType(regions, random, candidates), 91);
    // The draws up to the first that hits 91.
    Random expected(seed);
    while (expected.uniformInt(0, 1) != 1) {
    }
    EXPECT_EQ(random.state, expected.state) << seed;
  }
}

TEST(ChooseCustomRegionType, RelaxesTheLimitAfterTenDrawsEach) {
  using T = CustomRegionType;
  // 90 is used once and 91 twice: ten draws find nothing unused, then 90 wins.
  const std::list<Region> regions = RegionsOfTypes({T::CaveIce, T::CaveLake, T::CaveLake});
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    EXPECT_EQ(ChooseCustomRegionType(regions, random, std::vector<std::uint8_t>{90, 91}), 90);
    EXPECT_GE(StepsBetween(Random(seed), random), 11);
  }
  // Every value used three times: thirty draws and a last one.
  const std::list<Region> full = RegionsOfTypes({T::CaveIce, T::CaveIce, T::CaveIce});
  Random random(8);
  EXPECT_EQ(ChooseCustomRegionType(full, random, std::vector<std::uint8_t>{90, 90}), 90);
  EXPECT_EQ(StepsBetween(Random(8), random), 31);
}

TEST(ChooseCustomRegionType, ASingleCandidateTakesNoDraw) {
  const std::list<Region> regions = RegionsOfTypes(std::vector<CustomRegionType>(4, CustomRegionType::CaveLake));
  Random random(12);
  EXPECT_EQ(ChooseCustomRegionType(regions, random, std::vector<std::uint8_t>{91}), 91);
  EXPECT_EQ(random.state, Random(12).state);
}

TEST(ChooseCustomRegionType, ASetActsAsItsValuesInAscendingOrder) {
  using T = CustomRegionType;
  const std::list<Region> regions = RegionsOfTypes({T::SurfaceCache});
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Random fromSet(seed);
    Random fromList(seed);
    EXPECT_EQ(ChooseCustomRegionType(regions, fromSet, std::set<std::uint8_t>{66, 64, 65}),
              ChooseCustomRegionType(regions, fromList, std::vector<std::uint8_t>{64, 65, 66}));
    EXPECT_EQ(fromSet.state, fromList.state);
  }
}

}  // namespace
}  // namespace tq::test
