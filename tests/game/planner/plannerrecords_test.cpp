#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random_names.h"

namespace tq::test {
namespace {

using RP = RegionPosition;
using FT = PlanFeatureType;

PlanFeature Grouped(PlanFeature feature, int index) {
  feature.index = index;
  return feature;
}

PlanFeature RegionFeatureOf(int type, RP position = RP::Standard, int positionIndex = 0) {
  PlanFeature feature(FT::RegionFeature);
  feature.feature.type = type;
  feature.feature.position = position;
  feature.feature.positionIndex = positionIndex;
  return feature;
}

PlanFeature DoorAt(RP position, int toRegion = 1) {
  PlanFeature door = DoorTo(toRegion, 0);
  door.door.position = position;
  return door;
}

PlanFeature WoOf(const char* name) {
  PlanFeature wo(FT::Wo);
  wo.wo = GetResourceID(name);
  return wo;
}

std::pair<RP, int> At(RP position, int index) { return {position, index}; }
std::pair<RP, int> PlaceOf(const RegionNPC& npc) { return {npc.position, npc.positionIndex}; }
std::pair<RP, int> PlaceOf(const RegionWO& wo) { return {wo.position, wo.positionIndex}; }
std::pair<RP, int> PlaceOf(const RegionDoor& door) { return {door.position, door.positionIndex}; }
std::pair<RP, int> PlaceOf(const RegionFeature& feature) { return {feature.position, feature.positionIndex}; }

TEST(PlanToRecords, AHouseAnchorsItsGroup) {
  PlanFixture f({RegionType::Town, RegionType::Town});
  f.add(0, {RegionFeatureOf(68), Grouped(RegionFeatureOf(1, RP::House, 2), 5), Grouped(NpcSelling(RL_TRADER), 5),
            Grouped(PlanFeature(FT::Container), 5), Grouped(DoorAt(RP::Entrance), 5),
            Grouped(WoOf("wo/grindstone"), 5), Grouped(RegionFeatureOf(68), 5), Grouped(NpcSelling(RL_TRADER), 6)});
  f.add(1, {Grouped(NpcSelling(RL_TRADER), 5)});  // another region's group
  f.planner.applyPlanToRegions();

  const Region& town = f.region(0);
  ASSERT_EQ(town.features.size(), 3u);
  EXPECT_EQ(PlaceOf(town.features[0]), At(RP::Standard, 0));
  EXPECT_EQ(PlaceOf(town.features[1]), At(RP::House, 2));
  EXPECT_EQ(PlaceOf(town.features[2]), At(RP::NearFeature, 1));
  ASSERT_EQ(town.npcs.size(), 2u);
  EXPECT_EQ(PlaceOf(town.npcs[0]), At(RP::NearFeatureSpawn, 1));
  EXPECT_EQ(PlaceOf(town.npcs[1]), At(RP::Standard, 0));  // a group of its own
  ASSERT_EQ(town.wos.size(), 2u);
  EXPECT_EQ(PlaceOf(town.wos[0]), At(RP::NearFeatureWo, 1));
  EXPECT_EQ(PlaceOf(town.wos[1]), At(RP::NearFeatureWo, 1));
  ASSERT_EQ(town.doors.size(), 1u);
  EXPECT_EQ(PlaceOf(town.doors[0]), At(RP::NearFeatureDoor, 1));
  EXPECT_EQ(PlaceOf(f.region(1).npcs[0]), At(RP::Standard, 0));
}

TEST(PlanToRecords, LaterMembersGoNearTheFirst) {
  struct Case {
    const char* what;
    PlanFeature first;
    PlanFeature later;
    std::pair<RP, int> place;  // of the later member
  };
  // Each region already holds one record of every kind, so the indices show.
  const Case cases[] = {
      {"an object by an NPC", NpcSelling(RL_TRADER), WoOf("wo/grindstone"), At(RP::NearNpc, 1)},
      {"an NPC by an NPC", NpcSelling(RL_TRADER), NpcSelling(RL_LOCKSMITH), At(RP::NearNpc, 1)},
      {"slugs by an NPC", NpcSelling(RL_TRADER), PlanFeature(FT::MobGroup), At(RP::NearNpc, 1)},
      {"an NPC by slugs", PlanFeature(FT::MobGroup), NpcSelling(RL_TRADER), At(RP::NearNpc, 1)},
      {"an NPC by an object", WoOf("wo/grindstone"), NpcSelling(RL_TRADER), At(RP::NearWo, 1)},
      {"an object by a door", DoorAt(RP::Entrance), WoOf("wo/grindstone"), At(RP::NearDoor, 1)},
      {"a feature by a door", DoorAt(RP::Entrance), RegionFeatureOf(68), At(RP::NearDoor, 1)},
      {"an NPC by a template", RegionFeatureOf(2), NpcSelling(RL_TRADER), At(RP::NearFeatureSpawn, 1)},
      {"an NPC by a cave", RegionFeatureOf(68), NpcSelling(RL_TRADER), At(RP::NearFeature, 1)},
      {"an object by a cave", RegionFeatureOf(68), PlanFeature(FT::Container), At(RP::NearFeature, 1)},
  };
  for (const Case& c : cases) {
    PlanFixture f({RegionType::Town});
    f.add(0, {NpcSelling(RL_TRADER), WoOf("wo/grindstone"), DoorAt(RP::TunnelLeft), RegionFeatureOf(68),
              Grouped(c.first, 4), Grouped(c.later, 4)});
    LogCapture log;
    f.planner.applyPlanToRegions();
    const Region& town = f.region(0);
    std::pair<RP, int> place;
    switch (c.later.type) {
      case FT::Wo:
      case FT::Container: place = PlaceOf(town.wos.back()); break;
      case FT::RegionFeature: place = PlaceOf(town.features.back()); break;
      default: place = PlaceOf(town.npcs.back()); break;
    }
    EXPECT_EQ(place, c.place) << c.what;
    for (const std::string& line : log.lines()) {
      // The once-per-process note on containers aside, nothing to warn of.
      if (line.find("Stage 1 containers") == std::string::npos) ADD_FAILURE() << c.what << ": " << line;
    }
  }
}

TEST(PlanToRecords, GroupsOnlyPlaceWhatCanStandNearSomething) {
  // A door that is not by a region feature keeps its own place.
  {
    PlanFixture f({RegionType::Town});
    f.add(0, {Grouped(NpcSelling(RL_TRADER), 1), Grouped(DoorAt(RP::TunnelRight), 1)});
    LogCapture log;
    f.planner.applyPlanToRegions();
    EXPECT_EQ(log.count("Door isn't near a RegionFeature!"), 1);
    EXPECT_EQ(PlaceOf(f.region(0).doors[0]), At(RP::TunnelRight, 0));
  }
  // Bones, trees, ores, obstructions and seams are written as if ungrouped.
  struct Case {
    PlanFeature feature;
    const char* warning;
  };
  PlanFeature seam(FT::Seam);
  seam.seamBlock = 40;
  const Case cases[] = {
      {PlanFeature(FT::Bones), "RegionGroup unsupported for PlanFeatureType::Bones"},
      {PlanFeature(FT::Trees), "RegionGroup unsupported for PlanFeatureType::Trees"},
      {PlanFeature(FT::Ore), "RegionGroup unsupported for PlanFeatureType::Ore"},
      {PlanFeature(FT::Obstruction), "RegionGroup unsupported for PFT_OBSTRUCTION"},
      {seam, "RegionGroup unsupported for PFT_SEAM"},
  };
  for (const Case& c : cases) {
    PlanFixture f({RegionType::Mountain});
    f.add(0, {Grouped(RegionFeatureOf(1, RP::House), 2), Grouped(c.feature, 2)}, ST_MOUNTAIN_LOWER);
    LogCapture log;
    f.planner.applyPlanToRegions();
    EXPECT_EQ(log.count(c.warning), 1) << c.warning;
    const Region& mountain = f.region(0);
    if (c.feature.type == FT::Seam) {
      EXPECT_EQ(mountain.attributes.mountainSeamBlock, 40);
    } else {
      ASSERT_EQ(mountain.features.size(), 2u) << c.warning;
      EXPECT_EQ(PlaceOf(mountain.features[1]), At(RP::MountainLower, 0)) << c.warning;
    }
  }
}

TEST(PlanToRecords, FeaturesBecomeTheirRegionRecords) {
  PlanFixture f({RegionType::ForestNew, RegionType::Town});
  PlanFeature bones(FT::Bones);
  bones.subType = 3;
  PlanFeature ore(FT::Ore);
  ore.oreType = 5;
  ore.oreFrequency = 4;
  PlanFeature obstruction(FT::Obstruction);
  obstruction.obstructionBlock = 81;
  PlanFeature seam(FT::Seam);
  seam.seamBlock = 12;
  PlanFeature slugs(FT::MobGroup);
  PlanFeature otherMobs(FT::MobGroup);
  otherMobs.mobGroup = 1;
  PlanFeature container(FT::Container);
  container.containerItems = {RegionWOItem(GetResourceID("item/lumber"), 3), RegionWOItem(std::uint16_t{35})};
  PlanFeature station = WoOf("wo/bloomery");
  station.recipeList = RL_BLOOMERY;
  PlanFeature removed = WoOf("wo/grindstone");
  removed.removed = true;
  f.add(0, {bones, ore, obstruction, seam, slugs, otherMobs, container, station, removed,
            PlanFeature(FT::Template), PlanFeature(FT::Moonstone)},
        ST_FOREST_SURFACE);
  PlanFeature townSeam(FT::Seam);
  townSeam.seamBlock = 99;
  Situation& gone = f.add(1, {WoOf("wo/grindstone")});
  gone.removed = true;
  f.add(1, {townSeam});
  f.add(2, {WoOf("wo/grindstone")});
  f.add(-1, {WoOf("wo/grindstone")});
  const Random before = f.planner.mRandom;
  LogCapture log;
  f.planner.applyPlanToRegions();

  const Region& forest = f.region(0);
  ASSERT_EQ(forest.features.size(), 3u);
  EXPECT_EQ(forest.features[0].type, 32);
  EXPECT_EQ(forest.features[0].subType, 3);
  EXPECT_EQ(PlaceOf(forest.features[0]), At(RP::ForestSurface, 0));
  EXPECT_EQ(forest.features[1].type, 20);
  EXPECT_EQ(forest.features[1].oreType, 5);
  EXPECT_EQ(forest.features[1].oreFrequency, 4);
  EXPECT_EQ(forest.features[2].type, 24);
  EXPECT_EQ(forest.features[2].block, 81);
  EXPECT_EQ(forest.attributes.forestSeamBlock, 12);
  ASSERT_EQ(forest.npcs.size(), 8u);  // stone slugs of group 0 only
  for (const RegionNPC& npc : forest.npcs) {
    EXPECT_EQ(npc.kind, 8);
    EXPECT_EQ(npc.mob, GetResourceID("mob/stone_slug"));
    EXPECT_EQ(PlaceOf(npc), At(RP::ForestSurface, 0));
  }
  ASSERT_EQ(forest.wos.size(), 2u);
  Random draws = before;
  const char* chests[] = {"wo/chest_stone", "wo/chest_wooden", "wo/chest_iron"};
  EXPECT_EQ(forest.wos[0].wo, GetResourceID(chests[draws.uniformInt(0, 2)]));
  EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 1);
  ASSERT_TRUE(forest.wos[0].hasInventory);
  EXPECT_EQ(forest.wos[0].inventory[0], 0);
  EXPECT_EQ(forest.wos[0].inventory[1], 1);
  EXPECT_EQ(forest.wos[0].inventory[2], -1);
  ASSERT_EQ(forest.items.size(), 2u);
  EXPECT_EQ(forest.items[0], container.containerItems[0]);
  EXPECT_EQ(forest.items[1].block, 35);
  EXPECT_EQ(forest.wos[1].wo, GetResourceID("wo/bloomery"));
  EXPECT_EQ(forest.wos[1].recipeList, RL_BLOOMERY);
  EXPECT_EQ(forest.wos[1].attachment, 2);
  EXPECT_FALSE(forest.wos[1].hasInventory);
  EXPECT_EQ(PlaceOf(forest.wos[1]), At(RP::ForestSurface, 0));

  const Region& town = f.region(1);
  EXPECT_TRUE(town.wos.empty());
  EXPECT_EQ(town.attributes, RegionAttributes());
  EXPECT_EQ(log.count("Seam found in bad place! RT_TOWN"), 1);
  EXPECT_EQ(log.count("Situation Unknown/ST_STANDARD [PFT_WO, ] in invalid region!"), 2);
}

TEST(PlanToRecords, PlannedNPCsSellTheirListUnderADrawnName) {
  PlanFixture f({RegionType::Town, RegionType::Town}, PlannerSeed(31));
  f.region(0).attributes.variant = 33;
  f.planner.mPersonNameCounter = 4;
  f.add(0, {NpcSelling(RL_GOLDSMITH), NpcSelling(RL_GRINDSTONE), NpcSelling(RL_TRADER, 8)});
  f.add(1, {NpcSelling(RL_GRINDSTONE)});
  Random draws = f.planner.mRandom;
  LogCapture log;
  f.planner.applyPlanToRegions();

  EXPECT_EQ(log.count("Couldn't determine human type for recipe list: RL_GRINDSTONE"), 2);
  struct Expected {
    int region;
    HumanType human;
    int category;
  };
  const Expected expected[] = {{0, HumanType::BlacksmithGoldWeaponMaster, 2},
                               {0, HumanType::Normal, 64},  // the town variant's outfit
                               {0, HumanType::Normal, 64},  // not a humanoid
                               {1, HumanType::Normal, 2}};
  int name = 4;
  std::size_t inRegion[2] = {0, 0};
  for (const Expected& e : expected) {
    const RegionNPC& npc = f.region(e.region).npcs[inRegion[e.region]++];
    EXPECT_EQ(npc.kind, 16);
    EXPECT_TRUE(npc.fromPlan);
    EXPECT_EQ(npc.humanType, e.human);
    EXPECT_EQ(npc.category, e.category);
    const bool firstList = draws.uniform() <= 0.5;
    EXPECT_EQ(npc.nameList, firstList);
    EXPECT_EQ(npc.getName(), PickPersonName(31, static_cast<unsigned>(name++), firstList ? 1 : 2));
  }
  EXPECT_EQ(f.region(0).npcs[2].mobType, 8);
  EXPECT_EQ(f.region(0).npcs[2].recipeList, RL_TRADER);
  EXPECT_EQ(f.planner.mPersonNameCounter, 8);
  EXPECT_EQ(f.planner.mRandom.state, draws.state);
}

TEST(PlanToRecords, EntrancesAreNumberedUnlessTheyStandByAFeature) {
  PlanFixture f({RegionType::Town, RegionType::Town});
  PlanFeature numbered = DoorAt(RP::TunnelLeft);
  numbered.door.positionIndex = 6;
  f.add(0, {DoorAt(RP::Entrance), Grouped(RegionFeatureOf(1, RP::House), 2), Grouped(DoorAt(RP::Entrance), 2),
            numbered, DoorAt(RP::Entrance)});
  f.add(0, {DoorAt(RP::Entrance)});
  f.planner.applyPlanToRegions();
  const std::vector<RegionDoor>& doors = f.region(0).doors;
  ASSERT_EQ(doors.size(), 5u);
  EXPECT_EQ(PlaceOf(doors[0]), At(RP::Entrance, 0));
  EXPECT_EQ(PlaceOf(doors[1]), At(RP::NearFeatureDoor, 0));
  EXPECT_EQ(PlaceOf(doors[2]), At(RP::TunnelLeft, 6));
  EXPECT_EQ(PlaceOf(doors[3]), At(RP::Entrance, 1));
  EXPECT_EQ(PlaceOf(doors[4]), At(RP::Entrance, 2));
  EXPECT_EQ(doors[4].toRegion, 1);
}

TEST(PlanToRecords, HomesBecomeRoomsHousesOrWorkshopsByRegion) {
  struct Case {
    const char* what;
    RegionType region;
    SituationType situation;
    int homeStyle;
    int type;
    RP position;
    int houseType;
    std::set<std::string> templates;  // a drawn one of these, or none
  };
  const std::set<std::string> stone = {"template/merchants/stone_workshop1", "template/merchants/stone_workshop2"};
  std::set<std::string> wood;
  for (int k = 1; k <= 5; ++k) wood.insert("template/merchants/wood_workshop" + std::to_string(k));
  const std::set<std::string> plainWood(wood.begin(), std::next(wood.begin(), 3));
  const Case cases[] = {
      {"mountain lower", RegionType::Mountain, ST_MOUNTAIN_LOWER, 2, 142, RP::MountainLower, 1, {}},
      {"mountain upper", RegionType::Mountain, ST_MOUNTAIN_UPPER, 0, 142, RP::MountainUpper, 1, {}},
      {"mountain outside", RegionType::Mountain, ST_MOUNTAIN_OUTER_LEFT, 0, 142, RP::MountainLower, 1, {}},
      {"ruins", RegionType::SubRuins, ST_STANDARD, 3, 322, RP::Standard, 1, {}},
      {"tomb", RegionType::SubTomb, ST_STANDARD, 0, 322, RP::Standard, 1, {}},
      {"tunnel, stone", RegionType::ConnectorTunnel, ST_CONNECTOR_CENTER, 2, 1, RP::House, 1, stone},
      {"surface, wood", RegionType::ConnectorSurface, ST_CONNECTOR_LEFT, 3, 1, RP::House, 1, wood},
      {"corridor, plain", RegionType::ConnectorCorridor, ST_CONNECTOR_RIGHT, 1, 1, RP::House, 1, plainWood},
      {"town, plain", RegionType::Town, ST_STANDARD, 0, 1, RP::House, 1, {}},
      {"town, smith", RegionType::Town, ST_STANDARD, 2, 1, RP::House, 3, {}},
      {"town, merchant", RegionType::Town, ST_STANDARD, 3, 1, RP::House, 10, {}},
      {"town, other", RegionType::Town, ST_STANDARD, 7, 1, RP::House, 1, {}},
      {"hive connector", RegionType::ConnectorHive, ST_CONNECTOR_LEFT, 2, 1, RP::House, 3, {}},
  };
  for (const Case& c : cases) {
    PlanFixture f({c.region});
    PlanFeature home(FT::Home);
    home.homeStyle = c.homeStyle;
    Situation& situation = f.add(0, {home}, c.situation);
    const Random before = f.planner.mRandom;
    LogCapture log;
    f.planner.applyPlanToRegions();

    const PlanFeature& rewritten = situation.features.front();
    EXPECT_EQ(rewritten.type, FT::RegionFeature) << c.what;
    EXPECT_EQ(rewritten.feature.type, c.type) << c.what;
    EXPECT_EQ(rewritten.feature.position, c.position) << c.what;
    EXPECT_EQ(rewritten.feature.houseType, c.houseType) << c.what;
    ASSERT_EQ(f.region(0).features.size(), 1u) << c.what;
    const RegionFeature& record = f.region(0).features[0];
    EXPECT_EQ(record.type, c.type) << c.what;
    EXPECT_EQ(record.templateId, rewritten.templateId) << c.what;
    EXPECT_EQ(rewritten.feature.templateId, rewritten.templateId) << c.what;
    if (c.templates.empty()) {
      EXPECT_EQ(rewritten.templateId, ResourceID{}) << c.what;
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0) << c.what;
    } else {
      EXPECT_EQ(c.templates.count(GetResourceName(rewritten.templateId)), 1u) << c.what;
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 1) << c.what;
    }
    const bool outside = c.situation == ST_MOUNTAIN_OUTER_LEFT;
    EXPECT_EQ(log.count("Unsupported situation [0] RT_MOUNTAIN/ST_MOUNTAIN_OUTER_LEFT"), outside ? 1 : 0);
    EXPECT_EQ(log.count(" for blacksmith room"), outside ? 1 : 0) << c.what;
    // Houses and rooms keep the place given to them.
    if (c.type != 142) {
      EXPECT_EQ(PlaceOf(record), At(c.position, 0)) << c.what;
    }
  }
}

TEST(PlanToRecords, StartingLumberBecomesTreesInABareStartHouse) {
  struct Case {
    const char* what;
    RegionType start;
    CustomRegionType custom;
    bool hasTrees;
    int lumber;
    bool becomesTrees;
  };
  const Case cases[] = {
      {"a bare start house", RegionType::SolomonsHouse, CustomRegionType::StartSolomonsHouse, false, 16, true},
      {"a start house with trees", RegionType::SolomonsHouse, CustomRegionType::StartSolomonsHouse, true, 16, false},
      {"another start house", RegionType::SolomonsHouse, CustomRegionType::StartTemple, false, 16, false},
      {"a town", RegionType::Town, CustomRegionType::StartSolomonsHouse, false, 16, false},
      {"not the starting count", RegionType::SolomonsHouse, CustomRegionType::StartSolomonsHouse, false, 15, false},
  };
  for (const Case& c : cases) {
    PlanFixture f({RegionType::Town, c.start});
    f.planner.mStartRegionIndex = 1;
    Region& start = f.region(1);
    start.attributes.customRegionType = c.custom;
    if (c.hasTrees) start.features.emplace_back().type = 16;
    PlanFeature give(FT::GiveToPlayer);
    give.giveItems = {RegionWOItem(GetResourceID("item/key_gold")),
                      RegionWOItem(GetResourceID("item/lumber"), c.lumber), RegionWOItem(std::uint16_t{35}),
                      RegionWOItem(GetResourceID("item/torch"), 2)};
    give.giveItems[2].item = GetResourceID("item/key_iron");  // a block item, whatever its item says
    f.add(0, {give});
    Random draws = f.planner.mRandom;
    f.planner.applyPlanToRegions();

    const std::vector<RegionWOItem>& given = f.planner.mStage1GiveToPlayerItems;
    const bool redrawn = !c.becomesTrees && c.lumber == 16;
    ASSERT_EQ(given.size(), c.becomesTrees ? 2u : 3u) << c.what;
    EXPECT_EQ(given.back().item, GetResourceID("item/torch")) << c.what;
    EXPECT_EQ(given[given.size() - 2].kind, 1) << c.what;
    if (!c.becomesTrees) {
      EXPECT_EQ(given[0].item, GetResourceID("item/lumber")) << c.what;
      EXPECT_EQ(given[0].count, redrawn ? draws.uniformInt(14, 20) : c.lumber) << c.what;
    }
    int trees = 0;
    for (const RegionFeature& feature : start.features) trees += feature.type == 16 ? 1 : 0;
    EXPECT_EQ(trees, c.becomesTrees || c.hasTrees ? 1 : 0) << c.what;
    EXPECT_EQ(f.planner.mRandom.state, draws.state) << c.what;
  }
}

TEST(PlanToRecords, BrokenPlansStopAtTheirLimits) {
  {
    PlanFixture f({RegionType::Town});
    PlanFeature give(FT::GiveToPlayer);
    give.giveItems.assign(15, RegionWOItem(GetResourceID("item/torch")));
    f.add(0, {give});
    f.planner.applyPlanToRegions();
    EXPECT_EQ(f.planner.mStage1GiveToPlayerItems.size(), 15u);
    PlanFeature more(FT::GiveToPlayer);
    more.giveItems.assign(1, RegionWOItem(GetResourceID("item/torch")));
    f.add(0, {more});
    TQ_EXPECT_FATAL(f.planner.applyPlanToRegions(),
                    "Check failed: ((int) mStage1GiveToPlayerItems.size() < RegionWO::MaxInventorySize): ");
  }
  {
    PlanFixture f({RegionType::Town});
    Situation& parent = f.add(0, {NpcSelling(RL_TRADER)});
    parent.removed = true;
    Situation& child = f.add(0, {}, ST_CHILD);
    child.parentIndex = parent.index;
    f.planner.applyPlanToRegions();  // a child with nothing to write asks nothing of its parent
    child.features.push_back(NpcSelling(RL_TRADER));
    TQ_EXPECT_FATAL(f.planner.applyPlanToRegions(),
                    "Check failed: (!owningSituation.removed): Owning situation has been removed!");
  }
}

TEST(PlanToRecords, ChildSituationsArePlacedAsTheirParent) {
  PlanFixture f({RegionType::Mountain});
  Situation& parent = f.add(0, {}, ST_MOUNTAIN_UPPER);
  Situation& child = f.add(0, {PlanFeature(FT::Ore)}, ST_CHILD);
  child.parentIndex = parent.index;
  f.planner.applyPlanToRegions();
  EXPECT_EQ(PlaceOf(f.region(0).features[0]), At(RP::MountainUpper, 0));
}

}  // namespace
}  // namespace tq::test
