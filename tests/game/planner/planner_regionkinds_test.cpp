#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_package.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/objects/customregions.h"

namespace tq::test {
namespace {

using RT = RegionType;
using CRT = CustomRegionType;

PlanFeature DoorAt(RegionPosition position, bool removed = false) {
  PlanFeature door = DoorTo(0, 0);
  door.door.position = position;
  door.removed = removed;
  return door;
}

std::vector<PlanFeature> Entrances(int count) {
  return std::vector<PlanFeature>(static_cast<std::size_t>(count), DoorAt(RegionPosition::Entrance));
}

// The template features of a region.
std::vector<RegionFeature> Templates(const Region& region) {
  std::vector<RegionFeature> templates;
  for (const RegionFeature& feature : region.features) {
    if (feature.type == 2) templates.push_back(feature);
  }
  return templates;
}

std::set<ResourceID> Ids(std::initializer_list<const char*> names) {
  std::set<ResourceID> ids;
  for (const char* name : names) ids.insert(GetResourceID(name));
  return ids;
}

TEST(PlannerRegionKinds, TheStartBecomesTheHouseOfTheCharacter) {
  struct Case {
    int character;
    CRT house;
  };
  for (const Case& c : {Case{0, CRT::StartSolomonsHouse}, Case{32, CRT::StartSolomonsHouse},
                        Case{260, CRT::StartTemple}, Case{261, CRT::StartTemple}, Case{8, CRT::StartGrove},
                        Case{256, CRT::StartCrashSite}, Case{257, CRT::StartCrashSite},
                        Case{268, CRT::StartContractHouse}, Case{269, CRT::StartContractHouse},
                        Case{300, CRT::StartWerewolfDen}, Case{301, CRT::StartSolomonsHouse}}) {
    PlanFixture f({RT::Town, RT::GenericStart}, PlannerSeed(4, GameMode::Test, c.character));
    f.add(1, {DoorAt(RegionPosition::Entrance)});
    const Random before = f.planner.mRandom;
    f.planner.resolveRegionTypes();
    EXPECT_EQ(f.region(1).type, RT::SolomonsHouse) << c.character;
    EXPECT_EQ(f.region(1).attributes.customRegionType, c.house) << c.character;
    EXPECT_EQ(f.region(0).type, RT::Town);
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
  }
}

TEST(PlannerRegionKinds, GenericCavesBecomeStoneCovesOrCustomCavesByOreAndEntrances) {
  struct Case {
    const char* what;
    std::vector<PlanFeature> features;
    double coveShare[2];  // the share of stone coves over the seeds lies in [lo, hi]
    double scale[2];      // a stone cove's size factor lies in [lo, hi)
  };
  std::vector<PlanFeature> withOre = Entrances(1);
  withOre.emplace_back(PlanFeatureType::Ore);
  std::vector<PlanFeature> withRemovedOre = Entrances(3);
  withRemovedOre.push_back(PlanFeature(PlanFeatureType::Ore));
  withRemovedOre.back().removed = true;
  std::vector<PlanFeature> sixWithARemoved = Entrances(5);
  sixWithARemoved.push_back(DoorAt(RegionPosition::Entrance, true));
  const std::vector<PlanFeature> tunnelDoors(6, DoorAt(RegionPosition::TunnelLeft));
  const Case cases[] = {
      {"ore", withOre, {1.0, 1.0}, {1.0, 1.0}},
      {"a removed ore counts", withRemovedOre, {1.0, 1.0}, {1.2, 1.3}},
      {"six entrances", Entrances(6), {1.0, 1.0}, {1.6, 1.8}},
      {"a removed entrance counts", sixWithARemoved, {1.0, 1.0}, {1.6, 1.8}},
      {"no entrance", {}, {0.2, 0.4}, {1.0, 1.0}},
      {"two entrances", Entrances(2), {0.2, 0.4}, {1.0, 1.0}},
      {"three entrances", Entrances(3), {0.2, 0.4}, {1.2, 1.3}},
      {"four entrances", Entrances(4), {0.4, 0.6}, {1.2, 1.3}},
      {"five entrances", Entrances(5), {0.4, 0.6}, {1.6, 1.8}},
      {"other doors do not count", tunnelDoors, {0.2, 0.4}, {1.0, 1.0}},
  };
  for (const Case& c : cases) {
    int coves = 0;
    const int seeds = 300;
    for (std::uint32_t number = 1; number <= seeds; ++number) {
      PlanFixture f({RT::GenericCave}, PlannerSeed(number));
      f.add(0, c.features);
      const Random before = f.planner.mRandom;
      f.planner.resolveRegionTypes();
      const Region& region = f.region(0);
      const bool cove = region.type == RT::SubStonecove;
      ASSERT_TRUE(cove || region.type == RT::SubCaveCustom) << c.what;
      const double scale = region.attributes.sizeScale;
      if (cove) {
        ++coves;
        if (c.scale[0] == c.scale[1]) {
          EXPECT_EQ(scale, c.scale[0]) << c.what;
        } else {
          EXPECT_GE(scale, c.scale[0]) << c.what;
          EXPECT_LT(scale, c.scale[1]) << c.what;
        }
      } else {
        EXPECT_EQ(scale, 1.0) << c.what;
      }
      // The kind's draw unless settled, the size factor's unless 1.
      const int draws = (c.coveShare[0] == 1.0 ? 0 : 1) + (cove && c.scale[0] != c.scale[1] ? 1 : 0);
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), draws) << c.what;
    }
    const double share = static_cast<double>(coves) / seeds;
    EXPECT_GE(share, c.coveShare[0]) << c.what;
    EXPECT_LE(share, c.coveShare[1]) << c.what;
  }

  PlanFixture f({RT::GenericCave});
  f.add(0, Entrances(1));
  f.add(0, Entrances(1));
  TQ_EXPECT_FATAL(f.planner.resolveRegionTypes(), "Check failed: (sits.size() == 1): ");
}

TEST(PlannerRegionKinds, TemplateRegionsGetOneTemplateFeature) {
  struct Case {
    const char* what;
    RT type;
    CRT customType;                  // before the pass
    std::vector<PlanFeature> features;  // of its one situation
    std::set<ResourceID> templates;  // empty: none given
    std::set<CRT> customTypes;       // afterwards, over the seeds
    int draws;                       // the template's own, then the flip
  };
  PlanFeature templateHere(PlanFeatureType::RegionFeature);
  templateHere.feature.type = 2;
  PlanFeature removedTemplate = templateHere;
  removedTemplate.removed = true;
  PlanFeature otherFeature(PlanFeatureType::RegionFeature);
  otherFeature.feature.type = 64;
  const std::set<ResourceID> houses =
      Ids({"template/Solomon_abode/solomon_house", "template/Solomon_abode/solomon_house2",
           "template/Solomon_abode/solomon_house3", "template/Solomon_abode/solomon_house4"});
  const std::set<ResourceID> castles = Ids({"template/castle_final/castle", "template/castle_final/castle2",
                                            "template/castle_final/castle3", "template/castle_final/castle4"});
  const std::set<ResourceID> caves =
      Ids({"template/custom_cave_more/cave_ice", "template/custom_cave_more/cave_lake",
           "template/forest_subregions/feature_chasm", "template/forest_subregions/feature_grotto",
           "template/forest_subregions/feature_house"});
  const std::set<CRT> caveTypes = {CRT::CaveIce, CRT::CaveLake, CRT::CaveChasm, CRT::CaveGrotto, CRT::CaveHouse};
  const Case cases[] = {
      {"a house without a type", RT::SolomonsHouse, CRT::Unknown, {}, houses, {CRT::StartSolomonsHouse}, 2},
      {"Solomon's house", RT::SolomonsHouse, CRT::StartSolomonsHouse, {}, houses, {CRT::StartSolomonsHouse}, 2},
      {"the werewolf den", RT::SolomonsHouse, CRT::StartWerewolfDen, {},
       Ids({"template/starting_areas/elemental_start"}), {CRT::StartWerewolfDen}, 1},
      {"a castle", RT::SubCastle, CRT::Unknown, {}, castles, {CRT::Unknown}, 2},
      {"a castle with another region feature", RT::SubCastle, CRT::Unknown, {otherFeature}, castles, {CRT::Unknown},
       2},
      {"a castle with a removed template", RT::SubCastle, CRT::Unknown, {removedTemplate}, castles, {CRT::Unknown}, 2},
      {"a castle that has its template", RT::SubCastle, CRT::Unknown, {templateHere}, {}, {CRT::Unknown}, 0},
      {"an archive", RT::SubPyreArchive, CRT::Unknown, {},
       Ids({"template/archive_test/archive_1", "template/archive_test/archive_2"}), {CRT::Unknown}, 2},
      {"a hive connector", RT::ConnectorHive, CRT::Unknown, {},
       Ids({"template/hiveconnectors/hive_big_1", "template/hiveconnectors/hive_big_2"}), {CRT::Unknown}, 2},
      {"a custom cave with two entrances", RT::SubCaveCustom, CRT::Unknown, Entrances(2), caves, caveTypes, 2},
      {"a custom cave with three entrances", RT::SubCaveCustom, CRT::Unknown, Entrances(3),
       Ids({"template/forest_subregions/feature_chasm"}), {CRT::CaveChasm}, 1},
      {"a custom cave with six entrances", RT::SubCaveCustom, CRT::Unknown, Entrances(6),
       Ids({"template/forest_subregions/feature_chasm"}), {CRT::CaveChasm}, 1},
      {"a town", RT::Town, CRT::Unknown, {}, {}, {CRT::Unknown}, 0},
      {"a stone cove", RT::SubStonecove, CRT::Unknown, {}, {}, {CRT::Unknown}, 0},
  };
  for (const Case& c : cases) {
    std::set<ResourceID> templates;
    std::set<CRT> customTypes;
    std::set<bool> flips;
    for (std::uint32_t number = 1; number <= 100; ++number) {
      LogCapture log;
      PlanFixture f({RT::Town, c.type}, PlannerSeed(number));
      f.region(1).attributes.customRegionType = c.customType;
      f.add(1, c.features);
      const Random before = f.planner.mRandom;
      f.planner.addRegionTemplates();
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.draws) << c.what;
      EXPECT_TRUE(Templates(f.region(0)).empty());
      const std::vector<RegionFeature> added = Templates(f.region(1));
      customTypes.insert(f.region(1).attributes.customRegionType);
      EXPECT_EQ(log.contains("Too many entrances (6) for custom cave!"), c.features.size() == 6) << c.what;
      if (c.templates.empty()) {
        EXPECT_TRUE(added.empty()) << c.what;
        continue;
      }
      ASSERT_EQ(added.size(), 1u) << c.what;
      EXPECT_TRUE(added[0].isCustom);
      templates.insert(added[0].templateId);
      flips.insert(added[0].flipped);
    }
    EXPECT_EQ(templates, c.templates) << c.what;
    EXPECT_EQ(customTypes, c.customTypes) << c.what;
    if (!c.templates.empty()) {
      EXPECT_EQ(flips, (std::set<bool>{false, true})) << c.what;
    }
  }

  // A template the region already carries counts as well.
  PlanFixture f({RT::SubCastle});
  AddTemplateFeature(f.region(0), false, GetResourceID("template/castle_final/castle"));
  f.planner.addRegionTemplates();
  EXPECT_EQ(Templates(f.region(0)).size(), 1u);
}

TEST(PlannerRegionKinds, CustomCavesAvoidRepeatingATypeAndSurfacesFollowTheirNeighbours) {
  // Four caves with few entrances: four different kinds.
  for (std::uint32_t number = 1; number <= 20; ++number) {
    PlanFixture f({RT::SubCaveCustom, RT::SubCaveCustom, RT::SubCaveCustom, RT::SubCaveCustom}, PlannerSeed(number));
    for (int k = 0; k < 4; ++k) f.add(k, Entrances(k % 3));
    f.planner.addRegionTemplates();
    std::set<CRT> kinds;
    for (const Region& region : f.planner.mRegions) kinds.insert(region.attributes.customRegionType);
    EXPECT_EQ(kinds.size(), 4u) << number;
  }

  // A custom surface at the end of a line of tunnels to a mountain or forest:
  // two doors away or nearer widens its choice.
  struct Case {
    const char* what;
    RT far;
    int tunnels;  // between the surface and the far region
    std::set<std::uint8_t> kinds;
  };
  const std::set<std::uint8_t> always = {65, 67, 72, 73};
  const Case cases[] = {
      {"a mountain two doors away", RT::Mountain, 1, {65, 66, 67, 68, 71, 72, 73, 74, 76}},
      {"a mountain three doors away", RT::Mountain, 2, always},
      {"a forest next door", RT::ForestNew, 0, {65, 66, 67, 69, 70, 71, 72, 73, 74, 75}},
      {"a forest three doors away", RT::ForestNew, 2, always},
      {"a town", RT::Town, 0, always},
  };
  for (const Case& c : cases) {
    std::set<std::uint8_t> kinds;
    for (std::uint32_t number = 1; number <= 200; ++number) {
      std::vector<RT> types = {RT::SubSurfaceCustom};
      for (int k = 0; k < c.tunnels; ++k) types.push_back(RT::ConnectorTunnel);
      types.push_back(c.far);
      PlanFixture f(types, PlannerSeed(number));
      for (int k = 0; k + 1 < static_cast<int>(types.size()); ++k) {
        f.add(k, {DoorTo(k + 1, 0)});
        f.add(k + 1, {DoorTo(k, 0)});
      }
      f.planner.addRegionTemplates();
      const Region& surface = f.region(0);
      kinds.insert(static_cast<std::uint8_t>(surface.attributes.customRegionType));
      ASSERT_EQ(Templates(surface).size(), 1u);
      EXPECT_EQ(Templates(surface)[0].templateId,
                CustomRegionTemplate(surface.attributes.customRegionType, f.planner.mRandom));
    }
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }
}

// The test plan has a generic start and three generic caves.
class PlannedRegionKinds : public PlannerOverPackage {};

TEST_F(PlannedRegionKinds, PlannedGamesKeepNoGenericRegionAndOneTemplatePerTemplateRegion) {
  const std::set<RT> templated = {RT::SolomonsHouse, RT::SubCastle,        RT::SubCaveCustom,
                                  RT::SubPyreArchive, RT::SubSurfaceCustom, RT::ConnectorHive};
  std::set<RT> kinds;
  for (const int character : {0, 8, 32, 260, 268, 300}) {
    for (std::uint32_t number = 1; number <= 10; ++number) {
      LogCapture log;
      const PlannedGame game = PlanGame(PlannerSeed(number, GameMode::Test, character));
      for (const Region& region : game.regions) {
        EXPECT_NE(region.type, RT::GenericStart) << region.i;
        EXPECT_NE(region.type, RT::GenericCave) << region.i;
        kinds.insert(region.type);
        EXPECT_EQ(Templates(region).size(), templated.count(region.type)) << character << " " << region.i;
      }
    }
  }
  // Both kinds of cave turn up.
  EXPECT_EQ(kinds.count(RT::SubStonecove) + kinds.count(RT::SubCaveCustom), 2u);
}

}  // namespace
}  // namespace tq::test
