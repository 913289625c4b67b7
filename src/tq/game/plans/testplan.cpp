// The test plan: one fixed game that touches most kinds of plan record
// (internal doors, cave doors and signposts in every common position, a locked
// pair with its key handed to the player, a forest with its sub-areas and
// ores, ruins with stations and homes, connectors, a hive, a town of four
// sellers, a full mountain with tomb and castle, two moonstones). Test games
// get it, and the chooser falls back on it.
//
// A region's doors are numbered in the order they appear across its
// situations; every door's toRegionDoor follows that numbering, so each door's
// partner leads back to it.

#include <initializer_list>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/game/plans/plantable.h"

namespace tq {

namespace {

using RP = RegionPosition;

PlanFeature Door(const char* wo, const char* sprite, int toRegion, int toRegionDoor, RP position) {
  PlanFeature feature(PlanFeatureType::Door);
  feature.door.toRegion = toRegion;
  feature.door.toRegionDoor = toRegionDoor;
  feature.door.wo = GetResourceID(wo);
  feature.door.woSprite = GetResourceID(sprite);
  feature.door.position = position;
  return feature;
}

PlanFeature CaveDoor(int toRegion, int toRegionDoor, RP position) {
  return Door("wo/door_internal_cave", "sprite/wo/door_internal_cave", toRegion, toRegionDoor, position);
}

PlanFeature InternalDoor(int toRegion, int toRegionDoor, RP position,
                         const char* sprite = "sprite/wo/door_internal_wooden_bluestone") {
  return Door("wo/door_internal", sprite, toRegion, toRegionDoor, position);
}

PlanFeature Signpost(int toRegion, int toRegionDoor, RP position) {
  return Door("wo/signpost", "sprite/wo/signpost", toRegion, toRegionDoor, position);
}

// A door beside the door of the region feature of the same group.
PlanFeature NearFeature(PlanFeature door, int featureIndex) {
  door.index = featureIndex;
  return door;
}

PlanFeature Locked(PlanFeature door) {
  door.door.locked = true;
  door.door.key = GetResourceID("item/key_iron");
  return door;
}

PlanFeature Feature(int kind, int index, std::uint16_t hiveBlock = 238) {
  PlanFeature feature(PlanFeatureType::RegionFeature);
  feature.index = index;
  feature.feature.type = kind;
  feature.feature.hiveBlock = hiveBlock;
  return feature;
}

constexpr int kSurfaceCave = 64;
constexpr int kCove = 65;
constexpr int kRuins = 66;
constexpr int kHive = 67;
constexpr int kCave = 68;
constexpr std::uint16_t kWyrmroot = 266;

PlanFeature Ore(int oreType) {
  PlanFeature feature(PlanFeatureType::Ore);
  feature.oreType = oreType;
  feature.oreFrequency = 2;
  return feature;
}

PlanFeature Home(int index) {
  PlanFeature feature(PlanFeatureType::Home);
  feature.index = index;
  feature.homeStyle = 2;
  return feature;
}

PlanFeature Station(const char* wo, RecipeListType list, int index) {
  PlanFeature feature(PlanFeatureType::Wo);
  feature.wo = GetResourceID(wo);
  feature.recipeList = list;
  feature.index = index;
  return feature;
}

PlanFeature Seller(RecipeListType list) {
  PlanFeature feature(PlanFeatureType::Npc);
  feature.mobType = 32;
  feature.recipeList = list;
  return feature;
}

PlanFeature GiveKey() {
  PlanFeature feature(PlanFeatureType::GiveToPlayer);
  feature.giveItems.emplace_back(GetResourceID("item/key_iron"), 1);
  return feature;
}

PlanFeature Trees() {
  PlanFeature feature(PlanFeatureType::Trees);
  feature.subType = 0;
  return feature;
}

PlanFeature Seam(std::uint16_t block) {
  PlanFeature feature(PlanFeatureType::Seam);
  feature.seamBlock = block;
  return feature;
}

PlanFeature Obstruction(std::uint16_t block) {
  PlanFeature feature(PlanFeatureType::Obstruction);
  feature.obstructionBlock = block;
  return feature;
}

PlanFeature StoneSlugs() {
  PlanFeature feature(PlanFeatureType::MobGroup);
  feature.mobGroup = 0;
  return feature;
}

PlanFeature Moonstone(MoonstoneType type) {
  PlanFeature feature(PlanFeatureType::Moonstone);
  feature.moonstoneType = type;
  return feature;
}

// The gear of the test game: the iron key, smashing, digging and chopping at
// level 2, and the general tag 97.
std::vector<Tag> Gear() {
  return {Tag::itemTag(GetResourceID("item/key_iron"), "key_iron"),
          Tag::mining(static_cast<int>(MiningType::Smash), 2), Tag::mining(static_cast<int>(MiningType::Dig), 2),
          Tag::general(97), Tag::mining(static_cast<int>(MiningType::Chop), 2)};
}

Tag OreLevel(int level) { return Tag::mining(static_cast<int>(MiningType::Ore), level); }

std::vector<Tag> GearThenOre(int level) {
  std::vector<Tag> tags = Gear();
  tags.push_back(OreLevel(level));
  return tags;
}

std::vector<Tag> OreThenGear(int level) {
  std::vector<Tag> tags{OreLevel(level)};
  const std::vector<Tag> gear = Gear();
  tags.insert(tags.end(), gear.begin(), gear.end());
  return tags;
}

class Situations {
 public:
  void add(int region, SituationType type, std::initializer_list<PlanFeature> features, std::vector<Tag> tags,
           int parent = -1) {
    Situation situation(type);
    situation.regionIndex = region;
    situation.index = static_cast<int>(mList.size());
    situation.parentIndex = parent;
    situation.features.assign(features.begin(), features.end());
    situation.tags = std::move(tags);
    mList.push_back(std::move(situation));
  }
  const std::vector<Situation>& list() const { return mList; }

 private:
  std::vector<Situation> mList;
};

}  // namespace

GamePlan BuildTestPlan() {
  std::vector<RegionPlan> regions;
  for (const RegionType type :
       {RegionType::GenericStart, RegionType::ForestNew, RegionType::GenericCave, RegionType::GenericCave,
        RegionType::SubRuins, RegionType::ConnectorCorridor, RegionType::SubHive, RegionType::ConnectorHive,
        RegionType::ConnectorTunnel, RegionType::SubRuins, RegionType::ConnectorCorridor,
        RegionType::ConnectorCorridor, RegionType::SubRuins, RegionType::SubRuins, RegionType::SubRuins,
        RegionType::ConnectorTunnelSurface, RegionType::Town, RegionType::Mountain, RegionType::GenericCave,
        RegionType::ConnectorTunnel, RegionType::SubRuins, RegionType::ConnectorCorridor, RegionType::SubTomb,
        RegionType::SubCastle, RegionType::ConnectorCorridor}) {
    RegionPlan region;
    region.type = type;
    regions.push_back(region);
  }

  const std::vector<Tag> a = Gear();
  const std::vector<Tag> b = GearThenOre(2);
  const std::vector<Tag> c = GearThenOre(1);
  const std::vector<Tag> d = OreThenGear(2);
  const std::vector<Tag> e = OreThenGear(1);
  const char* tomb = "sprite/wo/door_internal_golden_tomb";
  const char* royal = "sprite/wo/door_internal_royal";

  Situations s;
  // 0: the start.
  s.add(0, ST_STANDARD, {CaveDoor(8, 0, RP::Entrance), InternalDoor(10, 1, RP::Entrance), GiveKey()}, a);
  // 1 to 4, 7 and 12: the forest.
  s.add(1, ST_FOREST_SURFACE, {Trees()}, a);
  s.add(1, ST_FOREST_UNDERFOREST,
        {Feature(kCove, 1), NearFeature(CaveDoor(3, 0, RP::NearFeatureDoor), 1), Feature(kRuins, 2),
         Feature(kSurfaceCave, 4), NearFeature(CaveDoor(8, 1, RP::NearFeatureDoor), 4), Ore(1), Ore(3), Ore(2),
         Ore(3)},
        a);
  s.add(1, ST_FOREST_SEAM, {Seam(35)}, b);
  s.add(1, ST_FOREST_CAVE, {Feature(kCave, 0), NearFeature(CaveDoor(2, 0, RP::NearFeatureDoor), 0)}, b);
  s.add(2, ST_STANDARD, {CaveDoor(1, 2, RP::Entrance)}, b);
  s.add(3, ST_STANDARD, {CaveDoor(1, 0, RP::Entrance), Ore(1), StoneSlugs(), StoneSlugs()}, a);
  s.add(1, ST_CHILD, {NearFeature(InternalDoor(5, 0, RP::NearFeatureDoor), 2)}, c, 2);
  // 8: ruins with a workshop behind the locked pair.
  s.add(4, ST_STANDARD,
        {Locked(InternalDoor(5, 1, RP::Entrance)), Home(0), Station("wo/grindstone", RL_GRINDSTONE, 0),
         Station("wo/toolbox_upgraded", RL_TOOLBOX_MINER, 0)},
        d);
  s.add(5, ST_CONNECTOR_LEFT, {InternalDoor(1, 3, RP::TunnelLeft)}, c);
  s.add(5, ST_CONNECTOR_CENTER, {Obstruction(81)}, c);
  s.add(5, ST_CONNECTOR_RIGHT, {Locked(InternalDoor(4, 0, RP::TunnelRight))}, c);
  s.add(1, ST_CHILD, {Feature(kHive, 3, kWyrmroot), NearFeature(CaveDoor(7, 0, RP::NearFeatureDoor), 3)}, b, 4);
  // 13 and 14: the hive and its connector.
  s.add(6, ST_STANDARD, {CaveDoor(7, 1, RP::Entrance), Moonstone(MoonstoneType::Pale)}, b);
  s.add(7, ST_STANDARD, {CaveDoor(1, 4, RP::TunnelLeft), CaveDoor(6, 0, RP::TunnelRight)}, b);
  s.add(8, ST_CONNECTOR_LEFT, {CaveDoor(0, 0, RP::TunnelLeft)}, a);
  s.add(8, ST_CONNECTOR_CENTER, {}, a);
  s.add(8, ST_CONNECTOR_RIGHT, {CaveDoor(1, 1, RP::TunnelRight)}, a);
  s.add(9, ST_STANDARD,
        {InternalDoor(10, 0, RP::Entrance), InternalDoor(13, 0, RP::Entrance), Home(0),
         Station("wo/bloomery", RL_BLOOMERY, 0)},
        a);
  s.add(10, ST_CONNECTOR_LEFT, {InternalDoor(9, 0, RP::TunnelLeft)}, a);
  s.add(10, ST_CONNECTOR_CENTER, {InternalDoor(0, 1, RP::TunnelCenter)}, a);
  s.add(10, ST_CONNECTOR_RIGHT, {InternalDoor(11, 0, RP::TunnelRight)}, a);
  s.add(11, ST_CONNECTOR_LEFT, {InternalDoor(10, 2, RP::TunnelLeft)}, a);
  s.add(11, ST_CONNECTOR_CENTER, {}, a);
  s.add(11, ST_CONNECTOR_RIGHT, {InternalDoor(12, 0, RP::TunnelRight)}, a);
  // 25: two workshops.
  s.add(12, ST_STANDARD,
        {InternalDoor(11, 1, RP::Entrance), Home(0), Station("wo/grindstone", RL_GRINDSTONE, 0),
         Station("wo/toolbench", RL_TOOLBENCH, 0), Home(1), Station("wo/bloomery", RL_BLOOMERY, 1),
         Station("wo/forge_iron", RL_IRON_FORGE, 1), Station("wo/forge_gold", RL_ADVANCED_GOLD_FORGE, 2)},
        e);
  s.add(13, ST_STANDARD,
        {InternalDoor(9, 1, RP::Entrance), InternalDoor(14, 0, RP::Entrance), CaveDoor(15, 1, RP::Entrance)}, c);
  s.add(14, ST_STANDARD, {InternalDoor(13, 1, RP::Entrance)}, c);
  s.add(15, ST_CONNECTOR_LEFT, {Signpost(16, 0, RP::SignLeft)}, c);
  s.add(15, ST_CONNECTOR_CENTER, {CaveDoor(13, 2, RP::TunnelCenter)}, c);
  s.add(15, ST_CONNECTOR_RIGHT, {Signpost(17, 0, RP::SignRight)}, c);
  // 31: the town.
  s.add(16, ST_STANDARD,
        {Signpost(15, 0, RP::SignRight), Seller(RL_IRON_WEAPON_MASTER), Seller(RL_IRON_ARMOURSMITH),
         Seller(RL_GOLDSMITH), Seller(RL_ADVANCED_GOLDSMITH)},
        c);
  // 32 to 39: the mountain.
  s.add(17, ST_MOUNTAIN_OUTER_LEFT, {Signpost(15, 2, RP::SignLeft)}, c);
  s.add(17, ST_MOUNTAIN_OUTER_LEFT_ENTRANCE, {}, b);
  s.add(17, ST_MOUNTAIN_OUTER_RIGHT, {}, b);
  s.add(17, ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE, {}, b);
  s.add(17, ST_MOUNTAIN_LOWER,
        {Feature(kHive, 0, kWyrmroot), NearFeature(CaveDoor(19, 0, RP::NearFeatureDoor), 0),
         Feature(kHive, 1, kWyrmroot), NearFeature(InternalDoor(21, 0, RP::NearFeatureDoor), 1), Ore(2)},
        b);
  s.add(17, ST_MOUNTAIN_INNER_SEAM, {}, b);
  s.add(17, ST_MOUNTAIN_UPPER,
        {Feature(kHive, 2, kWyrmroot), NearFeature(InternalDoor(22, 0, RP::NearFeatureDoor, tomb), 2)}, b);
  s.add(17, ST_MOUNTAIN_CASTLE,
        {Feature(kHive, 3, kWyrmroot), NearFeature(InternalDoor(24, 1, RP::NearFeatureDoor, royal), 3)}, b);
  s.add(18, ST_STANDARD, {CaveDoor(19, 1, RP::Entrance)}, b);
  s.add(19, ST_CONNECTOR_LEFT, {CaveDoor(17, 1, RP::TunnelLeft)}, b);
  s.add(19, ST_CONNECTOR_CENTER, {}, b);
  s.add(19, ST_CONNECTOR_RIGHT, {CaveDoor(18, 0, RP::TunnelRight)}, b);
  s.add(20, ST_STANDARD, {InternalDoor(21, 1, RP::Entrance)}, b);
  s.add(21, ST_CONNECTOR_LEFT, {InternalDoor(17, 2, RP::TunnelLeft)}, b);
  s.add(21, ST_CONNECTOR_CENTER, {}, b);
  s.add(21, ST_CONNECTOR_RIGHT, {InternalDoor(20, 0, RP::TunnelRight)}, b);
  // 48 to 52: the tomb, the castle and the castle's corridor.
  s.add(22, ST_STANDARD, {InternalDoor(17, 3, RP::Entrance, tomb)}, b);
  s.add(23, ST_STANDARD, {InternalDoor(24, 0, RP::Entrance, royal), Moonstone(MoonstoneType::Mesa)}, b);
  s.add(24, ST_CONNECTOR_LEFT, {InternalDoor(23, 0, RP::TunnelLeft, royal)}, b);
  s.add(24, ST_CONNECTOR_CENTER, {}, b);
  s.add(24, ST_CONNECTOR_RIGHT, {InternalDoor(17, 4, RP::TunnelRight, royal)}, b);

  PlanGraph graph;
  for (int i = 0; i < 53; ++i) graph.addVertex(i);
  static constexpr int kLinks[][2] = {
      {0, 20},  {0, 15},  {1, 2},   {2, 7},   {2, 3},   {2, 6},   {2, 17},  {3, 4},   {4, 12},  {4, 5},   {7, 9},
      {8, 11},  {9, 10},  {10, 11}, {12, 14}, {13, 14}, {15, 16}, {16, 17}, {18, 26}, {18, 19}, {19, 20}, {20, 21},
      {21, 22}, {22, 23}, {23, 24}, {24, 25}, {26, 27}, {26, 29}, {28, 29}, {28, 31}, {29, 30}, {30, 32}, {32, 33},
      {33, 36}, {34, 35}, {35, 36}, {36, 41}, {36, 45}, {36, 37}, {37, 38}, {38, 48}, {38, 39}, {39, 52}, {40, 43},
      {41, 42}, {42, 43}, {44, 47}, {45, 46}, {46, 47}, {49, 50}, {50, 51}, {51, 52}};
  for (const auto& link : kLinks) {
    graph.addEdge(link[0], link[1]);
    graph.addEdge(link[1], link[0]);
  }

  return GamePlan("test", regions, s.list(), graph);
}

}  // namespace tq
