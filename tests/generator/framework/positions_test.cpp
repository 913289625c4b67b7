// Region positions and the pass that places a plan's NPCs and world objects:
// the numbers every resolution draws, positions near NPCs, doors, objects and
// features (walking a template's anchors), the generator's own spots and the
// fallback, the features a generator records, and the placing passes with
// their reports. The expected numbers come from a second tq::Random advanced
// alongside.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/strongalias.h"
#include "tq/generator/framework/worldobjectlayers.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

using test::MakeRegion;
using V = sf::Vector2<int>;

// A generator that knows a few spots of its own and notes what it was asked.
class SpotGenerator : public WorldGeneratorImpl {
 public:
  struct Asked {
    RegionPosition type;
    int x, y, nearIndex;
  };
  SpotGenerator(WorldGenerator* front, Random* random) : WorldGeneratorImpl(front, random) {}
  void generate() override {}
  V getPosition(RegionPosition type, int x, int y, int nearIndex) override {
    asked.push_back({type, x, y, nearIndex});
    const auto it = spots.find(type);
    return it == spots.end() ? V(0, 0) : it->second;
  }
  std::map<RegionPosition, V> spots;
  std::vector<Asked> asked;
};

// The four numbers every resolution starts with.
struct PositionOffsets {
  int dy, dx, fy, fx;
};
PositionOffsets DrawPositionOffsets(Random& r) {
  PositionOffsets o{};
  o.dy = r.uniformInt(-1, 3);
  o.dx = r.uniformInt(-4, 4);
  o.fy = r.uniformInt(-1, 1);
  o.fx = r.uniformInt(-1, 1);
  return o;
}

int LineOf(const test::LogCapture& log, const std::string& text, int from = 0) {
  const std::vector<std::string>& lines = log.lines();
  for (int i = from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
  }
  return -1;
}

constexpr std::uint32_t kSeed = 4711;

class Positions : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/test_crate", R"({"name": "Crate", "att": "normal", "sprite": "sprite/wo/test_crate"})");
    p.add("wo", "wo/test_lamp", R"({"name": "Lamp", "att": "hanging", "sprite": "sprite/wo/test_crate"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/wo/test_crate", 8, 8));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  void SetUp() override {
    test::ToolkitTest::SetUp();
    region = MakeRegion(RegionType::Test, kSeed);
    random = Random(99);
    reference = Random(99);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<SpotGenerator>(front.get(), &random);
    generator->mBlocks.resize(256, 256, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(256, 256, -1);
    generator->mBounds = {kWorldFrame, 2 * kWorldFrame, 256, 256};
  }

  // Stone from row 0 up to row top.
  void floor(int top) {
    const std::uint16_t stone = Fg("STONE");
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y <= top; ++y) generator->mBlocks.at(x, y).foreground = Block(stone);
    }
  }

  // A template in the resource table under its name.
  void registerTemplate(Template& t) {
    LoadedResource record;
    record.id = t.resourceId;
    record.classType = &typeid(Template);
    record.object = &t;
    record.name = t.name.c_str();
    ASSERT_TRUE(gCore->resources->insert(record));
  }

  RegionWO plannedObject(const char* type, RegionPosition position, int nearIndex = 0) {
    RegionWO wo;
    wo.attachment = 2;
    wo.wo = GetResourceID(type);
    wo.position = position;
    wo.positionIndex = nearIndex;
    return wo;
  }

  Region region;
  Random random;
  Random reference;  // advanced by the test alongside
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<SpotGenerator> generator;
};

// --- Resolving one position ------------------------------------------------------

TEST_F(Positions, EveryResolutionDrawsFourNumbersFirst) {
  SpotGenerator& g = *generator;
  g.mNpcs.resize(3);
  g.mNpcCount = 1;
  g.mNpcs[0].cell = {7, 7};  // the generator's own: not counted by near-NPC indexes
  g.mNpcs[1].cell = {30, 40};
  g.mDoorPositions = {{10, 20}, {0, 0}};
  g.mRegionWOPositions = {{-1, -1}, {50, 60}};
  SerialisedFeature own;  // kind 0: its cell answers every near-feature type but the door
  own.kind = 0;
  own.cell = {70, 80};
  own.doorCell = {71, 79};
  own.objectCell = {1, 1};
  SerialisedFeature marked;  // no template: its marked cells
  marked.kind = 2;
  marked.cell = {90, 100};
  marked.objectCell = {91, 101};
  marked.spawnCell = {92, 102};
  SerialisedFeature area;
  area.kind = 2;
  area.area = {40, 30, 10, 8};
  SerialisedFeature nothing;
  nothing.kind = 2;
  SerialisedFeature flat;  // an area without height does not count
  flat.kind = 2;
  flat.cell = {5, 6};
  flat.area = {40, 30, 10, 0};
  g.mFeatures = {own, marked, area, nothing, flat};

  using Expect = std::function<V(const PositionOffsets&, Random&)>;
  const auto at = [](V cell) -> Expect { return [cell](const PositionOffsets&, Random&) { return cell; }; };
  const auto near = [](V cell) -> Expect {
    return [cell](const PositionOffsets& o, Random&) { return V(cell.x + o.dx, cell.y + o.dy); };
  };
  const struct {
    const char* what;
    RegionPosition type;
    int nearIndex;
    Expect expected;
    const char* warning;  // nullptr: none
  } cases[] = {
      {"absolute", RegionPosition::Absolute, 0, at({-3, 300}), nullptr},
      {"house", RegionPosition::House, 0, at({0, 0}), nullptr},
      {"near planned npc", RegionPosition::NearNpc, 0, near({30, 40}), nullptr},
      {"near unplaced npc", RegionPosition::NearNpc, 1, at({0, 0}), nullptr},
      {"near npc past the plan", RegionPosition::NearNpc, 2, at({0, 0}), "RP_NEAR_NPC index out of bounds!"},
      {"near door", RegionPosition::NearDoor, 0, near({10, 20}), nullptr},
      {"near unknown door", RegionPosition::NearDoor, 1, at({0, 0}), nullptr},
      {"near door past the list", RegionPosition::NearDoor, 2, at({0, 0}), "RP_NEAR_DOOR index out of bounds!"},
      {"near failed object", RegionPosition::NearWo, 0, near({-1, -1}), nullptr},
      {"near object", RegionPosition::NearWo, 1, near({50, 60}), nullptr},
      {"near object past the list", RegionPosition::NearWo, 2, at({0, 0}), "RP_NEAR_WO index out of bounds!"},
      {"kind 0 feature", RegionPosition::NearFeature, 0, near({70, 80}), nullptr},
      {"kind 0 feature, objects", RegionPosition::NearFeatureWo, 0, near({70, 80}), nullptr},
      {"kind 0 feature, door", RegionPosition::NearFeatureDoor, 0, at({71, 79}), nullptr},
      {"marked object cell", RegionPosition::NearFeatureWo, 1, at({91, 101}), nullptr},
      {"marked spawn cell", RegionPosition::NearFeatureSpawn, 1, at({92, 102}), nullptr},
      {"feature cell", RegionPosition::NearFeature, 1, near({90, 100}), nullptr},
      {"feature area", RegionPosition::NearFeatureSpawn, 2,
       [](const PositionOffsets& o, Random& r) {
         const int x = r.uniformInt(42, 48);  // {42, 28, 6, 4}
         const int y = r.uniformInt(22, 26);
         return V(x + o.fx, y + o.fy);
       },
       nullptr},
      {"feature without cell", RegionPosition::NearFeature, 3, at({0, 0}), nullptr},
      {"flat area", RegionPosition::NearFeatureWo, 4, near({5, 6}), nullptr},
      {"feature past the list", RegionPosition::NearFeature, 5, at({0, 0}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    const PositionOffsets o = DrawPositionOffsets(reference);
    const V expected = c.expected(o, reference);
    EXPECT_EQ(g.resolveRegionPosition(c.type, c.nearIndex, -3, 300), expected);
    EXPECT_EQ(random.state, reference.state);
    if (c.warning != nullptr) {
      EXPECT_EQ(log.count(c.warning), 1);
    } else {
      EXPECT_EQ(log.lines().size(), 0u);
    }
  }
  EXPECT_TRUE(g.asked.empty());
}

TEST_F(Positions, OtherTypesAskTheGeneratorThenFallBackOnTheBounds) {
  SpotGenerator& g = *generator;
  g.spots[RegionPosition::Entrance] = {120, 130};
  g.spots[RegionPosition::Standard] = {140, 150};

  DrawPositionOffsets(reference);
  EXPECT_EQ(g.resolveRegionPosition(RegionPosition::Entrance, 2, 5, 6), V(120, 130));
  ASSERT_EQ(g.asked.size(), 1u);

  DrawPositionOffsets(reference);
  EXPECT_EQ(g.resolveRegionPosition(RegionPosition::Moonstone, 1, 5, 6), V(140, 150));
  ASSERT_EQ(g.asked.size(), 3u);
  EXPECT_EQ(g.asked[1].type, RegionPosition::Moonstone);
  EXPECT_EQ(g.asked[2].type, RegionPosition::Standard);
  EXPECT_EQ(g.asked[2].x, 5);
  EXPECT_EQ(g.asked[2].y, 6);
  EXPECT_EQ(g.asked[2].nearIndex, 1);

  // Nothing known: a cell of the bounds, row first, both far ends included.
  g.spots.clear();
  g.mBounds = {kWorldFrame + 10, kWorldFrame + 60, 20, 30};
  DrawPositionOffsets(reference);
  const int y = reference.uniformInt(30, 60);
  const int x = reference.uniformInt(10, 30);
  EXPECT_EQ(g.resolveRegionPosition(RegionPosition::Moonstone, 0, 5, 6), V(x, y));
  EXPECT_EQ(random.state, reference.state);
}

TEST_F(Positions, NearFeatureAnchorsWalkTheTemplatesElements) {
  Template camp;
  camp.name = "template/test/camp";
  camp.resourceId = GetResourceID(camp.name);
  camp.w = 10;
  camp.h = 6;
  camp.anchorX = 2;
  camp.anchorY = 1;
  for (const auto& [name, x, y] : {std::tuple{"spawn", 1.0, 0.0}, std::tuple{"door", 0.0, 0.0},
                                   std::tuple{"spawn", 4.6, 2.0}, std::tuple{"wo", 8.0, 3.0},
                                   std::tuple{"spawn", 6.0, 5.0}}) {
    Template::Element e;
    e.kind = 1;
    e.name = name;
    e.x = x;
    e.y = y;
    camp.elements.push_back(e);
  }
  registerTemplate(camp);

  SerialisedFeature plain;
  plain.kind = 2;
  plain.templateId = camp.resourceId;
  plain.cell = {100, 50};
  SerialisedFeature flipped = plain;
  flipped.flipped = true;
  SerialisedFeature placed = plain;  // the stamp's origin is known
  placed.origin = {200, 10};
  generator->mFeatures = {plain, flipped, placed};

  // Origin (100 - 2, 50 - (6 - 1 - 1)); mirrored, the anchor column is 7.
  const std::vector<V> spawns = {{99, 46}, {102, 48}, {104, 51}};
  const std::vector<V> mirrored = {{101, 46}, {98, 48}, {96, 51}};
  for (int feature : {0, 1}) {
    SCOPED_TRACE(feature);
    const std::vector<V>& cells = feature == 0 ? spawns : mirrored;
    const std::uint32_t start = IntHash::Hash(kSeed + static_cast<std::uint32_t>(feature) + 20u) % 3u;
    for (std::uint32_t call = 0; call < 4; ++call) {
      EXPECT_EQ(generator->resolveRegionPosition(RegionPosition::NearFeatureSpawn, feature, 0, 0),
                cells[(start + call) % 3]);
    }
    EXPECT_EQ((generator->mAnchorCounts[{feature, 20}]), 4);
  }
  EXPECT_EQ(generator->resolveRegionPosition(RegionPosition::NearFeatureWo, 2, 0, 0), V(208, 13));
  EXPECT_EQ((generator->mAnchorCounts[{2, 21}]), 1);
  EXPECT_EQ((generator->mAnchorCounts.count({2, 20})), 0u);

  // The plain near-feature type does not use anchors.
  for (int i = 0; i < 9; ++i) DrawPositionOffsets(reference);
  const PositionOffsets o = DrawPositionOffsets(reference);
  EXPECT_EQ(generator->resolveRegionPosition(RegionPosition::NearFeature, 0, 0, 0), V(100 + o.dx, 50 + o.dy));
  EXPECT_EQ(random.state, reference.state);
}

TEST(PositionsDeathTest, ANegativeNearIndexIsAFailedCheck) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 Region region = MakeRegion(RegionType::Test, 1);
                 Random random(1);
                 WorldGenerator front(region);
                 SpotGenerator g(&front, &random);
                 g.resolveRegionPosition(RegionPosition::Absolute, -1, 0, 0);
               }),
               "Check failed: \\(nearIndex >= 0\\): ");
}

// --- Features ------------------------------------------------------------------

TEST_F(Positions, FeaturesTakeTheGeneratorsOwnAnswerOnly) {
  RegionFeature house;
  house.type = 1;
  house.templateId = GetResourceID("template/test/camp");
  house.position = RegionPosition::Entrance;
  house.positionOffset = {3, 4};
  house.positionIndex = 1;
  RegionFeature unknown;  // a spot this generator lacks: no fallback, no draws
  unknown.type = 16;
  unknown.position = RegionPosition::Moonstone;
  region.features = {house, unknown};
  generator->spots[RegionPosition::Entrance] = {11, 12};
  generator->spots[RegionPosition::Standard] = {1, 1};

  generator->loadFeatures();
  const std::vector<SerialisedFeature>& f = generator->mFeatures;
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].kind, 1);
  EXPECT_EQ(f[0].templateId, house.templateId);
  EXPECT_EQ(f[0].cell, V(11, 12));
  EXPECT_EQ(f[0].featureIndex, 0);
  EXPECT_EQ(f[1].kind, 16);
  EXPECT_EQ(f[1].cell, V(0, 0));
  EXPECT_EQ(f[1].featureIndex, 1);
  ASSERT_EQ(generator->asked.size(), 2u);
  EXPECT_EQ(generator->asked[0].x, 3);
  EXPECT_EQ(generator->asked[0].y, 4);
  EXPECT_EQ(generator->asked[0].nearIndex, 1);
  EXPECT_EQ(generator->asked[1].type, RegionPosition::Moonstone);
  EXPECT_EQ(random.state, reference.state);
}

TEST(PositionsDeathTest, LoadingFeaturesTwiceIsAFailedCheck) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 Region region = MakeRegion(RegionType::Test, 1);
                 region.features.resize(1);
                 Random random(1);
                 WorldGenerator front(region);
                 SpotGenerator g(&front, &random);
                 g.loadFeatures();
                 g.loadFeatures();
               }),
               "Check failed: \\(mFeatures.empty\\(\\)\\): ");
}

// --- The planned NPC and object pass --------------------------------------------

TEST_F(Positions, GeneratorNpcsTakeASeedEachAndDiscard999Draws) {
  SpotGenerator& g = *generator;
  g.mNpcs.resize(2);
  region.doors.resize(3);
  // Doors placed by the generator: layers 1, 0 and 3 in turn, the last one wins.
  const auto door = [](int index, int x, int y) {
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::WorldObject;
    woi.isDoor = true;
    woi.doorIndex = index;
    woi.x = x;
    woi.y = y;
    return woi;
  };
  g.mObjects[1] = {door(0, 5, 5), door(1, 9, 9)};
  g.mObjects[0] = {door(0, 6, 6), door(1, 7, 7), door(3, 1, 1), door(-1, 2, 2)};
  g.mObjects[3] = {door(0, 8, 8)};

  g.addRegionWOs();

  EXPECT_EQ(g.mNpcCount, 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(g.mNpcs[static_cast<std::size_t>(k)].seed, reference.uniformInt(1, 2147483647));
    EXPECT_EQ(g.mNpcs[static_cast<std::size_t>(k)].number, k + 1);
    for (int i = 0; i < 999; ++i) reference.uniform();
  }
  EXPECT_EQ(random.state, reference.state);  // nothing planned: no pass draws
  EXPECT_EQ(g.mDoorPositions, (std::vector<V>{{8, 8}, {7, 7}, {0, 0}}));
  EXPECT_TRUE(g.mRegionWOPositions.empty());
}

TEST_F(Positions, PlannedNpcsArePlacedInPassesAndClamped) {
  SpotGenerator& g = *generator;
  g.mNpcs.resize(1);  // one of the generator's own
  g.spots[RegionPosition::Center] = {-50, 900};
  g.spots[RegionPosition::Entrance] = {300, -7};

  RegionNPC nearFirst;  // near the second planned NPC: waits for the second pass
  nearFirst.kind = 16;
  nearFirst.humanType = static_cast<HumanType>(3);
  nearFirst.mobType = 41;
  nearFirst.category = 5;
  nearFirst.mob = GetResourceID("mob/test_villager");
  nearFirst.recipeList = static_cast<RecipeListType>(6);
  nearFirst.fromPlan = true;
  nearFirst.nameList = true;
  nearFirst.position = RegionPosition::NearNpc;
  nearFirst.positionIndex = 1;
  nearFirst.setName("Bertha");
  nearFirst.extraFlag = false;
  nearFirst.role = 12;
  nearFirst.guard = 4;
  nearFirst.equipment[7] = GetResourceID("item/test_club");
  RegionNPC centre;
  centre.kind = 8;
  centre.position = RegionPosition::Center;
  RegionNPC lost;  // near an NPC the plan lacks: never placed
  lost.kind = 16;
  lost.position = RegionPosition::NearNpc;
  lost.positionIndex = 7;
  RegionNPC entrance;
  entrance.kind = 16;
  entrance.position = RegionPosition::Entrance;
  region.npcs = {nearFirst, centre, lost, entrance};

  test::LogCapture log;
  g.addRegionWOs();

  ASSERT_EQ(g.mNpcs.size(), 5u);
  const SerialisedNPC& first = g.mNpcs[1];
  const SerialisedNPC& second = g.mNpcs[2];
  const SerialisedNPC& third = g.mNpcs[3];
  const SerialisedNPC& fourth = g.mNpcs[4];

  // Replay: the own NPC, then pass 1 (centre, entrance), pass 2 (nearFirst,
  // lost), then 98 passes in which only lost is tried.
  reference.uniformInt(1, 2147483647);
  for (int i = 0; i < 999; ++i) reference.uniform();
  DrawPositionOffsets(reference);
  EXPECT_EQ(second.seed, reference.uniformInt(1, 2147483647));
  DrawPositionOffsets(reference);
  EXPECT_EQ(fourth.seed, reference.uniformInt(1, 2147483647));
  const PositionOffsets o = DrawPositionOffsets(reference);
  EXPECT_EQ(first.seed, reference.uniformInt(1, 2147483647));
  for (int pass = 1; pass < 100; ++pass) DrawPositionOffsets(reference);
  EXPECT_EQ(random.state, reference.state);
  EXPECT_EQ(log.count("RP_NEAR_NPC index out of bounds!"), 99);

  // Clamped into {0 .. 255} by {1 .. 256}: the top row lies above the grid.
  EXPECT_EQ(second.cell, V(0, 256));
  EXPECT_EQ(fourth.cell, V(255, 1));
  EXPECT_EQ(first.cell, V(std::max(0, o.dx), std::min(256, 256 + o.dy)));
  EXPECT_EQ(third.cell, V(0, 0));
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(fourth.number, 3);
  EXPECT_EQ(first.number, 4);
  EXPECT_EQ(third.number, 0);

  EXPECT_EQ(first.kind, 16);
  EXPECT_EQ(first.npcValue1, 3);
  EXPECT_EQ(first.npcId, 41);
  EXPECT_EQ(first.npcValue2, 5);
  EXPECT_EQ(first.mob, nearFirst.mob);
  EXPECT_EQ(first.npcValue3, 6);
  EXPECT_TRUE(first.npcFlag1);
  EXPECT_TRUE(first.npcFlag2);
  EXPECT_EQ(first.npcValue4, 12);
  EXPECT_EQ(first.npcByte, 4);
  EXPECT_EQ(first.npcIds[7], nearFirst.equipment[7]);
  EXPECT_TRUE(first.hasName);
  EXPECT_STREQ(first.npcName, "Bertha");
  EXPECT_TRUE(first.hostile);    // a human the plan does not befriend
  EXPECT_FALSE(second.hostile);  // not a human
  EXPECT_FALSE(fourth.hostile);  // befriended
  EXPECT_FALSE(second.hasName);
}

TEST_F(Positions, PlannedObjectsArePlacedWithTheirRecordsNearOnesLater) {
  floor(19);
  region.items = {RegionWOItem(GetResourceID("item/test_rope"), 3), RegionWOItem(std::uint16_t{5})};
  RegionWO nearChest = plannedObject("wo/test_crate", RegionPosition::NearWo, 1);
  RegionWO chest = plannedObject("wo/test_crate", RegionPosition::Entrance);
  chest.extraId = GetResourceID("sprite/wo/test_crate");
  chest.recipeList = static_cast<RecipeListType>(9);
  chest.extraByte = 7;
  chest.setName("Supplies");
  chest.setInventorySlot(0, 1);
  chest.setInventorySlot(2, 5);   // past the item list
  chest.setInventorySlot(3, 0);
  chest.setInventorySlot(4, -3);  // neither an item nor the empty mark
  RegionWO skipped = plannedObject("wo/test_crate", RegionPosition::Entrance);
  skipped.attachment = 1;
  region.wos = {nearChest, chest, skipped};
  generator->spots[RegionPosition::Entrance] = {40, 20};

  generator->addRegionWOs();

  const std::vector<WorldObjectInfo>& placed = generator->mObjects[3];
  ASSERT_EQ(placed.size(), 2u);
  const WorldObjectInfo& c = placed[0];  // the chest's pass came first
  EXPECT_EQ(generator->mRegionWOPositions[1], V(c.x, c.y));
  EXPECT_EQ(generator->mRegionWOPositions[0], V(placed[1].x, placed[1].y));
  EXPECT_EQ(generator->mRegionWOPositions[2], V(-1, -1));
  EXPECT_LE(std::abs(c.x - 40) + std::abs(c.y - 20), 2);
  EXPECT_LE(std::abs(placed[1].x - c.x) + std::abs(placed[1].y - c.y), 12);

  EXPECT_EQ(c.kind, WorldObjectType::WorldObject);
  EXPECT_EQ(c.type, chest.wo);
  EXPECT_EQ(c.sprite, chest.extraId);
  EXPECT_EQ(c.woValue, 9);
  EXPECT_EQ(c.woFlag, 7);
  EXPECT_EQ(c.layer, 3);
  EXPECT_EQ(c.name, "Supplies");
  EXPECT_EQ(c.items[0].kind, 1);
  EXPECT_EQ(c.items[0].block, 5);
  EXPECT_EQ(c.items[3].kind, 2);
  EXPECT_EQ(c.items[3].item, GetResourceID("item/test_rope"));
  EXPECT_EQ(c.items[3].count, 3);
  for (int slot : {1, 2, 4, 15}) EXPECT_EQ(c.items[slot].kind, 0) << slot;
  EXPECT_EQ(placed[1].name, "");
}

// Objects that cannot be world objects of a supported attachment are given up
// with a warning and count as resolved: the pass goes on to the next one.
TEST_F(Positions, UnplaceablePlannedObjectsAreGivenUp) {
  floor(19);
  RegionWO plant = plannedObject("wo/test_crate", RegionPosition::Entrance);
  plant.attachment = 3;
  RegionWO missing = plannedObject("wo/test_missing", RegionPosition::Entrance);
  RegionWO hanging = plannedObject("wo/test_lamp", RegionPosition::Entrance);
  RegionWO crate = plannedObject("wo/test_crate", RegionPosition::Entrance);
  region.wos = {plant, missing, hanging, crate};
  generator->spots[RegionPosition::Entrance] = {40, 20};

  test::LogCapture log;
  generator->addRegionWOs();

  EXPECT_EQ(log.count("RegionWO only supports AttachmentType::Normal and AttachmentType::Directional and "
                      "AT_FLOATING atm"),
            3);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(generator->mRegionWOPositions[static_cast<std::size_t>(j)], V(-1, -1)) << j;
  ASSERT_EQ(generator->mObjects[3].size(), 1u);
  EXPECT_EQ(generator->mRegionWOPositions[3], V(generator->mObjects[3][0].x, generator->mObjects[3][0].y));
}

TEST_F(Positions, AFailedObjectIsReportedWithItsReasonsInOrder) {
  // The first round finds nothing, every later one only a cell outside the
  // allowed rectangle.
  SetPlacementPositionSearchForTests([](const Array2D<BlockData>&, sf::IntRect rect, bool, int, bool, bool, int, int,
                                        int, int, int, int) {
    return rect.width == 1 ? std::vector<V>{} : std::vector<V>{{0, 0}};
  });
  RegionWO named = plannedObject("wo/test_crate", RegionPosition::Entrance);
  named.setName("Supplies");
  RegionWO unnamed = plannedObject("wo/test_crate", RegionPosition::Entrance);
  region.wos = {named, unnamed};
  generator->spots[RegionPosition::Entrance] = {40, 20};

  test::LogCapture log;
  generator->addRegionWOs();
  SetPlacementPositionSearchForTests(nullptr);

  EXPECT_EQ(generator->mRegionWOPositions, (std::vector<V>{{-1, -1}, {-1, -1}}));
  for (const char* name : {"Supplies", "wo/test_crate"}) {
    SCOPED_TRACE(name);
    const int at = LineOf(log, std::string("Couldn't add RegionWO: ") + name);
    ASSERT_GE(at, 0);
    const std::vector<std::string>& lines = log.lines();
    ASSERT_LT(static_cast<std::size_t>(at + 3), lines.size());
    EXPECT_NE(lines[static_cast<std::size_t>(at + 1)].find("Reasons: "), std::string::npos);
    EXPECT_NE(lines[static_cast<std::size_t>(at + 2)].find("OUT_OF_BOUNDS"), std::string::npos);
    EXPECT_NE(lines[static_cast<std::size_t>(at + 3)].find("NO_ATTACH_POINTS"), std::string::npos);
  }
  EXPECT_TRUE(generator->mObjects[3].empty());
}

}  // namespace
}  // namespace tq
