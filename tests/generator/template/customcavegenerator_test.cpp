// The custom cave: its entrance points and their shuffle, the doors it can
// serve, the rock box and the cave stone, the flip and the feature record,
// unlit caves, ice butterflies, the start, flooding, the checkpoint, the
// positions it answers, its mob set, its stored plan and a seed run twice.
// A headless core over the game's block table with small templates of the
// test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <json/json.h>

#include "generator/support/generator_fixture.h"
#include "world/support/bytes.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/template/customcavegenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::LoadPlan;
using test::ReadAt;
using test::SavedPlan;

using test::DrawsBetween;
using test::MakeRegion;
using test::TestPackage;

constexpr std::uint32_t kCaveSeed = 4321;
const char* const kRoom = "template/custom_cave_more/test_room";

// A 20 x 24 room of STONE one block thick, hollow inside, its anchor
// column 10 and row 12 from the top. Stamped at (128, 128) its bottom-left
// cell is (118, 117), or (119, 117) mirrored: the hollow is columns 119 to
// 136 and rows 118 to 139.
constexpr int kRoomW = 20;
const sf::Vector2i kOrigin(118, 117);
const sf::Vector2i kFlippedOrigin(119, 117);

Template Room(std::vector<Template::Element> elements, const char* name = kRoom) {
  test::TemplatePicture picture;
  picture.name = name;
  picture.foreground.push_back(std::string(kRoomW, 'S'));
  for (int r = 0; r < 22; ++r) picture.foreground.push_back("S" + std::string(kRoomW - 2, 'A') + "S");
  picture.foreground.push_back(std::string(kRoomW, 'S'));
  picture.blocks = {{'S', "STONE"}, {'A', "FORCE_AIR"}};
  picture.anchorX = 10;
  picture.anchorY = 12;
  Template t = test::BuildTemplate(picture);
  t.elements = std::move(elements);
  return t;
}

class CustomCave : public test::ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    p.add("wo", "wo/egg", R"({"name": "Egg", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/torch", R"({"name": "Torch", "illuminates": true, "sprite": "sprite/t/small"})");
    p.add("wo", "wo/crate", R"({"name": "Crate", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/door_internal_cave", R"({"name": "Door", "type": "idoor", "sprite": "sprite/t/door"})");
    // The door search's probe.
    p.add("wo", "wo/door_internal", R"({"name": "Probe", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/checkpoint",
          R"({"name": "Checkpoint", "type": "checkpoint", "att": "normal", "sprite": "sprite/t/small"})");
    // Plant 1 glows, plant 2 does not.
    p.add("json", "plants-yaml",
          R"({"data": [{"species": "glow_bulb", "desc": "glow", "illuminates": true},
                       {"species": "palus_grass", "desc": "grass"}]})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(test::StandingSprite("sprite/t/door", 8, 24));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }

  void TearDown() override {
    SetSpawnMobSetForTests(nullptr);
    test::ToolkitTest::TearDown();
  }

  // Registers the template under its resource name.
  void add(Template t) {
    Template& kept = templates.emplace_back(std::move(t));
    LoadedResource record;
    record.id = kept.resourceId;
    record.classType = &typeid(Template);
    record.object = &kept;
    record.name = kept.name.c_str();
    ASSERT_TRUE(gCore->resources->insert(record));
  }

  // A custom cave region whose first feature names the room; the flip is
  // forced off unless a case says otherwise.
  static Region CaveRegion(std::uint32_t seed = kCaveSeed) {
    Region region = MakeRegion(RegionType::SubCaveCustom, seed, "The Test Grotto");
    RegionFeature feature;
    feature.type = 2;
    feature.templateId = GetResourceID(kRoom);
    feature.isCustom = true;
    feature.flipped = false;
    region.features.push_back(feature);
    return region;
  }

  static RegionDoor Entrance(int index) {
    RegionDoor door;
    door.wo = GetResourceID("wo/door_internal_cave");
    door.position = RegionPosition::Entrance;
    door.positionIndex = index;
    return door;
  }

  // The front's generator for the region, before generation.
  CustomCaveGenerator& make(Region r) {
    front.reset();
    region = std::move(r);
    auto* generator = &test::MakeFrontGenerator<CustomCaveGenerator>(front, region);
    return *generator;
  }

  // One attempt on state reset as the front resets it; the shared passes are
  // not run.
  CustomCaveGenerator& generated(Region r) {
    CustomCaveGenerator& g = make(std::move(r));
    g.resetForAttempt();
    g.generate();
    return g;
  }

  int draws() const { return DrawsBetween(Random(region.seed), front->random()); }

  std::deque<Template> templates;
  Region region;
  std::unique_ptr<WorldGenerator> front;
};

sf::Vector2i At(sf::Vector2i origin, double x, double y) {
  return origin + sf::Vector2i(static_cast<int>(x), static_cast<int>(y));
}

// ---- Entrance points ----------------------------------------------------------------

TEST_F(CustomCave, DoorSlotsTakeTheDoorElementsAndShuffleThem) {
  struct Case {
    const char* what;
    std::vector<Template::Element> elements;
    std::vector<int> kept;  // the columns of the points in the slots before the shuffle
    bool firstStays;        // the first "door" point keeps slot 0
  };
  const auto e = [](const char* name, int x) { return test::TemplateElement(name, x, 1); };
  const std::vector<Case> cases = {
      {"one door and two more names",
       {e("door_2", 5), e("door", 2), e("door_3", 11), e("door_2", 8)},
       {2, 5, 8, 11},
       true},
      {"two doors: every slot shuffles", {e("door", 2), e("door_2", 8), e("door", 5)}, {2, 5, 8}, false},
      {"a gap stops the names", {e("door", 2), e("door_3", 5), e("door_4", 8)}, {2}, true},
      {"door_2 without door is never read", {e("door_2", 5)}, {}, true},
      {"beyond eight points",
       {e("door", 1), e("door", 2), e("door", 3), e("door_2", 4), e("door_2", 5), e("door_2", 6), e("door_3", 7),
        e("door_4", 8), e("door_5", 9)},
       {1, 2, 3, 4, 5, 6, 7, 8},
       false},
  };
  add(Room({}));
  bool anyMoved = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    templates.back().elements = c.elements;
    for (std::uint32_t seed : {kCaveSeed, 77u, 9001u}) {
      CustomCaveGenerator& g = generated(CaveRegion(seed));

      // Without points the grid's centre is door 0; the rest stay empty.
      std::array<sf::Vector2i, 8> expected{};
      expected[0] = sf::Vector2i(128, 128);
      const int k = static_cast<int>(c.kept.size());
      for (int i = 0; i < k; ++i) expected[static_cast<std::size_t>(i)] = At(kOrigin, c.kept[i], 1);
      const std::array<sf::Vector2i, 8> unshuffled = expected;
      Random reference(seed);
      (void)reference.uniform();  // the flip
      if (k > 1) reference.shuffle(expected.begin() + (c.firstStays ? 1 : 0), expected.begin() + k);
      anyMoved = anyMoved || expected != unshuffled;

      EXPECT_EQ(g.mPlan.doors, expected) << "seed " << seed;
      // One draw per shuffle step after the flip.
      const int steps = k > 1 ? k - (c.firstStays ? 1 : 0) - 1 : 0;
      EXPECT_EQ(draws(), 1 + steps) << "seed " << seed;
    }
  }
  EXPECT_TRUE(anyMoved) << "no seed moved a door point";
}

TEST_F(CustomCave, EntrancesNeedDoorPoints) {
  struct Case {
    const char* what;
    int points;
    int entrances;
    int otherDoors;
    bool fails;
  };
  const Case cases[] = {
      {"two points, three entrances", 2, 3, 0, true},
      {"two points, two entrances and a door of another kind", 2, 2, 1, false},
      {"no points: the centre serves one entrance", 0, 1, 0, false},
      {"no points, two entrances", 0, 2, 0, true},
  };
  add(Room({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Template::Element>& elements = templates.back().elements;
    elements.clear();
    for (int i = 0; i < c.points; ++i) elements.push_back(test::TemplateElement(i == 0 ? "door" : "door_2", 3 + 6 * i, 1));
    Region r = CaveRegion();
    for (int i = 0; i < c.entrances; ++i) r.doors.push_back(Entrance(i));
    for (int i = 0; i < c.otherDoors; ++i) {
      RegionDoor door = Entrance(0);
      door.position = RegionPosition::Standard;
      r.doors.push_back(door);
    }

    test::LogCapture log;
    if (c.fails) {
      try {
        generated(std::move(r));
        ADD_FAILURE() << "generated";
      } catch (const WorldGeneratorError& error) {
        EXPECT_STREQ(error.what(), "Too many doors required!");
      }
      EXPECT_TRUE(log.contains(std::string("Too many doors needed for custom area: ") + kRoom));
    } else {
      CustomCaveGenerator& g = generated(std::move(r));
      EXPECT_FALSE(log.contains("Too many doors"));
      // Every door of the region was placed.
      EXPECT_EQ(g.mObjects[3].size(), static_cast<std::size_t>(c.entrances + c.otherDoors));
    }
  }
}

TEST_F(CustomCave, WithoutItsTemplateTheAttemptFails) {
  struct Case {
    const char* what;
    std::vector<RegionFeature> features;
  };
  RegionFeature house;
  RegionFeature unknown;
  unknown.type = 2;
  unknown.templateId = GetResourceID("template/custom_cave_more/no_such_room");
  const Case cases[] = {{"no features", {}}, {"no template feature", {house}}, {"an unknown template", {unknown}}};
  add(Room({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region r = CaveRegion();
    r.features = c.features;
    test::LogCapture log;
    try {
      generated(std::move(r));
      ADD_FAILURE() << "generated";
    } catch (const WorldGeneratorError& error) {
      EXPECT_STREQ(error.what(), "CustomCaveGenerator: bad templateId");
    }
  }
}

// ---- The stamp ------------------------------------------------------------------------

TEST_F(CustomCave, TheRockBoxAndTheCaveStone) {
  add(Room({}));
  for (const char* stone : {"STONE", "GRANITE"}) {
    SCOPED_TRACE(stone);
    Region r = CaveRegion();
    r.attributes.blockG = Fg(stone);
    CustomCaveGenerator& g = generated(std::move(r));
    EXPECT_EQ(g.mBlocks.at(kOrigin.x, kOrigin.y).foreground.type, Fg(stone));
    EXPECT_TRUE(g.mBlocks.at(128, 128).empty());
    // The box reaches the template's size plus 8 from the centre each way.
    for (const sf::Vector2i in : {sf::Vector2i(100, 96), sf::Vector2i(156, 160), sf::Vector2i(100, 160)}) {
      const BlockData& cell = g.mBlocks.at(in.x, in.y);
      EXPECT_EQ(cell.foreground, Block(Fg("INDESTRUCTIUM"))) << in.x << ", " << in.y;
      EXPECT_EQ(cell.foregroundExtra, 1);
      EXPECT_EQ(cell.background, Block(Wall("CLAY_WALL")));
      EXPECT_EQ(cell.backgroundExtra, 0);
    }
    for (const sf::Vector2i out : {sf::Vector2i(99, 128), sf::Vector2i(157, 128), sf::Vector2i(128, 95),
                                   sf::Vector2i(128, 161)}) {
      EXPECT_TRUE(g.mBlocks.at(out.x, out.y).empty()) << out.x << ", " << out.y;
    }
  }
}

TEST_F(CustomCave, TheFlipAndTheFeatureRecord) {
  struct Case {
    const char* what;
    bool forced;
    bool flipped;
  };
  const Case cases[] = {{"forced flip", true, true}, {"forced unflipped", true, false}, {"drawn", false, false}};
  add(Room({test::TemplateElement("door", 2, 1)}));
  add(Room({}, "template/custom_cave_more/second_room"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region r = CaveRegion();
    r.features[0].isCustom = c.forced;
    r.features[0].flipped = c.flipped;
    RegionFeature house;
    RegionFeature second;
    second.type = 2;
    second.templateId = GetResourceID("template/custom_cave_more/second_room");
    r.features.insert(r.features.begin(), house);
    r.features.push_back(second);
    CustomCaveGenerator& g = generated(std::move(r));

    const bool flip = c.forced ? c.flipped : Random(kCaveSeed).uniform() > 0.5;
    const sf::Vector2i origin = flip ? kFlippedOrigin : kOrigin;
    // The stamp's bounds span 19 by 23 cells' differences, grown by 8.
    const sf::IntRect rect(origin.x - 8, origin.y + 23 + 8, 19 + 16, 23 + 16);
    EXPECT_EQ(g.mPlan.rect, rect);
    EXPECT_EQ(g.mPlan.doors[0], At(origin, flip ? kRoomW - 2 - 1 : 2, 1));
    ASSERT_EQ(g.mFeatures.size(), 3u);
    const SerialisedFeature& f = g.mFeatures[1];
    EXPECT_EQ(f.cell, sf::Vector2i(128, 128));
    EXPECT_EQ(f.area, rect);
    EXPECT_EQ(f.doorCell, g.mPlan.doors[0]);
    EXPECT_EQ(f.flipped, flip);
    EXPECT_EQ(f.origin, origin);
    // Only the first template feature is used.
    EXPECT_EQ(g.mFeatures[2].area, sf::IntRect(0, 0, 0, 0));
    EXPECT_EQ(g.mBounds, sf::IntRect(rect.left + 256, rect.top + 256, rect.width, rect.height));
    EXPECT_EQ(g.mHorizon, 16);
    EXPECT_EQ(draws(), 1);  // the flip is drawn even when forced
  }
}

TEST_F(CustomCave, AnUnlitCaveDropsWhatGivesLight) {
  Template room = Room({});
  room.objects = {test::TemplateObject("wo/torch", 3, 22), test::TemplateObject("wo/crate", 5, 22),
                  test::TemplatePlant(ResourceID(1u), 7, 22), test::TemplatePlant(ResourceID(2u), 9, 22),
                  // No plant has this id: it is kept.
                  test::TemplatePlant(ResourceID(40u), 11, 22)};
  add(room);
  for (bool unlit : {false, true}) {
    SCOPED_TRACE(unlit ? "unlit" : "lit");
    Region r = CaveRegion();
    r.attributes.rareFlag = unlit;
    CustomCaveGenerator& g = generated(std::move(r));
    std::vector<int> columns;
    for (const auto& layer : g.mObjects) {
      for (const WorldObjectInfo& woi : layer) columns.push_back(woi.x - kOrigin.x);
    }
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, unlit ? std::vector<int>({5, 9, 11}) : std::vector<int>({3, 5, 7, 9, 11}));
  }
}

// ---- Region attributes ----------------------------------------------------------------

TEST_F(CustomCave, AnIceCaveGetsButterfliesInsideItsArea) {
  add(Room({}));
  for (CustomRegionType theme : {CustomRegionType::CaveIce, CustomRegionType::CaveLake}) {
    SCOPED_TRACE(static_cast<int>(theme));
    Region r = CaveRegion();
    r.attributes.customRegionType = theme;
    CustomCaveGenerator& g = generated(std::move(r));
    if (theme != CustomRegionType::CaveIce) {
      EXPECT_TRUE(g.mNpcs.empty());
      EXPECT_EQ(draws(), 1);
      continue;
    }
    const int count = static_cast<int>(g.mNpcs.size());
    EXPECT_GE(count, 16);
    EXPECT_LE(count, 48);
    EXPECT_EQ(draws(), 1 + 1 + 2 * count);
    const sf::IntRect& rect = g.mPlan.rect;
    for (const SerialisedNPC& npc : g.mNpcs) {
      EXPECT_EQ(npc.kind, 8);
      EXPECT_EQ(npc.mob, GetResourceID("mob/butterfly_ice"));
      EXPECT_GE(npc.cell.x, rect.left);
      EXPECT_LE(npc.cell.x, rect.left + rect.width);
      EXPECT_GE(npc.cell.y, rect.top - rect.height);
      EXPECT_LE(npc.cell.y, rect.top);
    }
  }
}

TEST_F(CustomCave, TheStartComesFromTheStartElements) {
  struct Case {
    const char* what;
    std::vector<Template::Element> starts;
    int draws;
  };
  const Case cases[] = {
      {"none: the main door", {}, 1},
      {"one", {test::TemplateElement("start", 4, 1)}, 1},
      {"three: one is drawn", {test::TemplateElement("start", 4, 1), test::TemplateElement("start", 9, 1), test::TemplateElement("start", 14, 1)}, 2},
  };
  add(Room({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    templates.back().elements = c.starts;
    templates.back().elements.push_back(test::TemplateElement("door", 2, 1));
    CustomCaveGenerator& g = generated(CaveRegion());
    sf::Vector2i expected = g.mPlan.doors[0];
    if (!c.starts.empty()) {
      Random reference(kCaveSeed);
      (void)reference.uniform();
      const Template::Element& s =
          c.starts[static_cast<std::size_t>(reference.uniformInt(0, static_cast<int>(c.starts.size()) - 1))];
      expected = At(kOrigin, s.x, s.y);
    }
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(expected.x, expected.y));
    EXPECT_EQ(draws(), c.draws);
  }
}

TEST_F(CustomCave, FloodingReplacesTheTemplatesFluidsFromEightRowsBelowTheCentre) {
  Template room = Room({});
  room.fluids.push_back(Template::Fluid{0, 1, 5});  // water under the roof: (123, 139)
  add(room);
  for (bool flooded : {false, true}) {
    SCOPED_TRACE(flooded ? "flooded" : "dry");
    Region r = CaveRegion();
    r.attributes.flooded = flooded;
    r.attributes.floodFluid = 2;
    CustomCaveGenerator& g = generated(std::move(r));
    EXPECT_EQ(g.mBlocks.at(123, 139).fluid, !flooded);
    int wet = 0;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        if (!cell.fluid || (x == 123 && y == 139)) continue;
        ++wet;
        EXPECT_EQ(cell.fluidKind, 2);
        EXPECT_TRUE(x >= 119 && x <= 136 && y >= 118 && y <= 120) << x << ", " << y;
      }
    }
    // The hollow's three rows up to row 120.
    EXPECT_EQ(wet, flooded ? 18 * 3 : 0);
  }
}

TEST_F(CustomCave, ACheckpointFromModeTwo) {
  Template room = Room({});
  room.elements.push_back(test::TemplateElement("wo", 6, 1));
  add(room);
  for (std::uint8_t mode : {1, 2}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Region r = CaveRegion();
    r.attributes.checkpointMode = mode;
    CustomCaveGenerator& g = generated(std::move(r));
    EXPECT_EQ(g.mCheckpointCount, mode >= 2 ? 1 : 0);
    EXPECT_EQ(g.region().checkpoints.size(), mode >= 2 ? 1u : 0u);
  }
}

TEST_F(CustomCave, MobsComeFromTheCommonSet) {
  add(Room({}));
  Region r = CaveRegion();
  r.attributes.commonMobSet = MS_CAVE_SPIDERS;
  r.attributes.primaryMobSet = 2;
  CustomCaveGenerator& g = generated(std::move(r));
  std::vector<int> asked;
  SetSpawnMobSetForTests([&asked](Random&, int, MobSpawnSet set) {
    asked.push_back(static_cast<int>(set));
    return MobSpawnRequestList{MobSpawnRequest()};
  });
  const Random before = front->random();
  EXPECT_EQ(g.getMobSpawnRequests(1, 1, 2, 3).size(), 1u);
  EXPECT_EQ(asked, std::vector<int>({MS_CAVE_SPIDERS}));
  EXPECT_EQ(front->random().state, before.state);
}

// ---- Positions ---------------------------------------------------------------------

TEST_F(CustomCave, PositionsComeFromThePlan) {
  CustomCaveGenerator& g = make(CaveRegion());
  g.mPlan.rect = sf::IntRect(10, 40, 5, 3);
  g.mPlan.doors = {sf::Vector2i(100, 101), sf::Vector2i(102, 103), sf::Vector2i(0, 0), sf::Vector2i(106, 107),
                   sf::Vector2i(0, 0),     sf::Vector2i(0, 0),     sf::Vector2i(0, 0), sf::Vector2i(114, 115)};
  Random& random = front->random();

  // Standard: y then x, both ends included and reached.
  std::vector<int> xs;
  std::vector<int> ys;
  for (int i = 0; i < 400; ++i) {
    Random reference = random;
    const int y = reference.uniformInt(37, 40);
    const int x = reference.uniformInt(10, 15);
    const sf::Vector2<int> p = g.getPosition(RegionPosition::Standard, 0, 0, 0);
    ASSERT_EQ(p, sf::Vector2<int>(x, y));
    ASSERT_EQ(random.state, reference.state);
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 10);
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 15);
  EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), 37);
  EXPECT_EQ(*std::max_element(ys.begin(), ys.end()), 40);

  struct Case {
    int index;
    sf::Vector2<int> expected;  // (0, 0): a standard answer
  };
  const Case cases[] = {{0, {100, 101}}, {3, {106, 107}}, {9, {114, 115}}, {-1, {100, 101}}, {2, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Random reference = random;
    sf::Vector2<int> expected = c.expected;
    if (expected == sf::Vector2<int>(0, 0)) {
      const int y = reference.uniformInt(37, 40);
      expected = {reference.uniformInt(10, 15), y};
    }
    EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, c.index), expected);
    EXPECT_EQ(random.state, reference.state);
  }
  const std::uint32_t state = random.state;
  for (RegionPosition other : {RegionPosition::Center, RegionPosition::NearFeatureWo, RegionPosition::NearDoor}) {
    EXPECT_EQ(g.getPosition(other, 5, 6, 1), sf::Vector2<int>(0, 0));
  }
  EXPECT_EQ(random.state, state);
}

// ---- The stored plan ------------------------------------------------------------------

TEST_F(CustomCave, ThePlanFileFieldByFieldAndBack) {
  add(Room({test::TemplateElement("door", 2, 1), test::TemplateElement("door_2", 7, 1), test::TemplateElement("door_3", 12, 1)}));
  CustomCaveGenerator& g = generated(CaveRegion());
  const CustomCaveGenerator::Plan plan = g.mPlan;
  const std::string bytes = SavedPlan(g);

  // Marker and format; the terrain grid (6-byte cells, each with its size);
  // the plan cells (empty records: a size of 0 each); the plan record.
  const std::size_t terrain = 4 + 8 + 4096 * (4 + 6);
  const std::size_t cells = 4 + 8 + 4096 * 4;
  const std::size_t at = 8 + terrain + cells;
  ASSERT_EQ(bytes.size(), at + 4 + 4 + 88);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 0), kStreamMarker);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 4), 1);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8), 1u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 12), 64u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 16), 64u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8 + terrain), 1u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8 + terrain + 4), 64u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8 + terrain + 12), 0u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, at), 2u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, at + 4), 88u);
  const std::size_t record = at + 8;
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 0), plan.rect.left);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 4), plan.rect.top);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 8), plan.rect.width);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 12), plan.rect.height);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 16), 0);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 20), 0);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 24 + 8 * i), plan.doors[i].x);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, record + 28 + 8 * i), plan.doors[i].y);
  }
  EXPECT_NE(plan.doors[2], sf::Vector2i(0, 0));

  // A restored cave answers as the generated one and saves the same bytes.
  test::LogCapture log;
  CustomCaveGenerator& restored = make(CaveRegion());
  LoadPlan(restored, bytes);
  EXPECT_EQ(restored.mPlan, plan);
  EXPECT_EQ(restored.mTerrain.width(), 64);
  EXPECT_EQ(restored.mPlanCells.height(), 64);
  EXPECT_EQ(restored.getPosition(RegionPosition::Entrance, 0, 0, 2), plan.doors[2]);
  EXPECT_EQ(SavedPlan(restored), bytes);
  EXPECT_EQ(log.count("!WARN"), 0);
}

// A small plan file written by hand: format, a version for the plan record.
std::string HandMadePlan(std::int32_t format, std::uint32_t planVersion) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(format);
  Array2D<TerrainCell> terrain(2, 1, TerrainCell());
  terrain.at(1, 0).value = 77;
  archive.serialiseVersion(1);
  archive.serialise(terrain);
  Array2D<CustomCaveGenerator::PlanCell> cells(1, 3, CustomCaveGenerator::PlanCell());
  archive.serialiseVersion(1);
  archive.serialise(cells);
  CustomCaveGenerator::Plan plan;
  plan.rect = sf::IntRect(10, 40, 5, 3);
  plan.doors[0] = sf::Vector2i(11, 38);
  plan.doors[1] = sf::Vector2i(13, 39);
  archive.serialiseVersion(planVersion);
  archive.serialiseStruct(plan);
  return out.str();
}

TEST_F(CustomCave, OlderRecordsAndOtherFormats) {
  CustomCaveGenerator::Plan both;
  both.rect = sf::IntRect(10, 40, 5, 3);
  both.doors[0] = sf::Vector2i(11, 38);
  both.doors[1] = sf::Vector2i(13, 39);
  CustomCaveGenerator::Plan rectOnly;
  rectOnly.rect = both.rect;
  struct Case {
    const char* what;
    std::int32_t format;
    std::uint32_t planVersion;
    CustomCaveGenerator::Plan expected;
    int terrainWidth;
  };
  const Case cases[] = {
      {"current", 1, 2, both, 2},
      {"a version-1 record has no doors", 1, 1, rectOnly, 2},
      {"another format is not read", 2, 2, CustomCaveGenerator::Plan{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    CustomCaveGenerator& g = make(CaveRegion());
    LoadPlan(g, HandMadePlan(c.format, c.planVersion));
    EXPECT_EQ(g.mPlan, c.expected);
    EXPECT_EQ(g.mTerrain.width(), c.terrainWidth);
    if (c.terrainWidth != 0) {
      EXPECT_EQ(g.mTerrain.at(1, 0).value, 77);
      EXPECT_EQ(g.mPlanCells.height(), 3);
    }
  }
}

// The record's rect and doors answer the positions: values outside the
// world are damage (a rect reaching past the largest int overflowed there).
TEST_F(CustomCave, APlanOutsideTheWorldIsDropped) {
  const std::string bytes = HandMadePlan(1, 2);
  const std::size_t record = bytes.size() - 88;
  struct Case {
    const char* what;
    std::size_t at;
    std::int32_t value;
  };
  const Case cases[] = {
      {"a rect far to the right", record + 0, 1 << 30},
      {"a negative width", record + 8, -5},
      {"a height past the bottom", record + 12, 400},
      {"a door far below", record + 24 + 8 + 4, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    std::memcpy(damaged.data() + c.at, &c.value, 4);
    test::LogCapture log;
    CustomCaveGenerator& g = make(CaveRegion());
    LoadPlan(g, damaged);
    EXPECT_EQ(g.mPlan, CustomCaveGenerator::Plan{});
    EXPECT_EQ(g.mTerrain.width(), 0);
    EXPECT_TRUE(log.contains("CustomCaveGenerator::Plan: the plan holds positions outside the world"));
  }
}

TEST_F(CustomCave, BrokenPlanStringsNeverCrash) {
  const std::string bytes = HandMadePlan(1, 2);
  const ScopedArchiveErrorsAreFatal warnings(false);
  test::LogCapture quiet;
  // Every shorter string fails somewhere and leaves a zero plan.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    CustomCaveGenerator& g = make(CaveRegion());
    LoadPlan(g, bytes.substr(0, length));
    ASSERT_EQ(g.mPlan, CustomCaveGenerator::Plan{}) << "length " << length;
  }
  // Any single flipped bit: whatever is read, the cave still answers.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string broken = bytes;
      broken[i] = static_cast<char>(broken[i] ^ (1 << bit));
      CustomCaveGenerator& g = make(CaveRegion());
      LoadPlan(g, broken);
      for (int index = 0; index < 8; ++index) (void)g.getPosition(RegionPosition::Entrance, 0, 0, index);
      (void)g.getPosition(RegionPosition::Standard, 0, 0, 0);
    }
  }
}

// ---- Reproducibility ------------------------------------------------------------------

TEST_F(CustomCave, ASeedTwiceGivesTheSameCave) {
  Template room = Room({test::TemplateElement("door", 2, 1), test::TemplateElement("door", 16, 1), test::TemplateElement("door_2", 9, 1),
                        test::TemplateElement("start", 5, 1), test::TemplateElement("start", 12, 1), test::TemplateElement("wo", 7, 1)});
  room.objects = {test::TemplateObject("wo/torch", 3, 22), test::TemplateObject("wo/crate", 5, 22)};
  add(room);
  const auto cave = [] {
    Region r = CaveRegion(515);
    r.features[0].isCustom = false;
    r.attributes.customRegionType = CustomRegionType::CaveIce;
    r.attributes.flooded = true;
    r.attributes.checkpointMode = 2;
    r.doors = {Entrance(0), Entrance(1)};
    return r;
  };

  struct Run {
    Array2D<BlockData> blocks;
    std::vector<std::pair<int, int>> objects;
    std::vector<sf::Vector2i> npcs;
    std::string plan;
    sf::Vector2<double> spawn;
  };
  const auto run = [&] {
    // Nothing is drawn from the cosmetic source.
    CSrand(5);
    const std::uint32_t cosmetic = CRandState();
    CustomCaveGenerator& g = generated(cave());
    EXPECT_EQ(CRandState(), cosmetic);
    Run out;
    out.blocks = g.mBlocks;
    for (const auto& layer : g.mObjects) {
      for (const WorldObjectInfo& woi : layer) out.objects.emplace_back(woi.x, woi.y);
    }
    for (const SerialisedNPC& npc : g.mNpcs) out.npcs.push_back(npc.cell);
    out.plan = SavedPlan(g);
    out.spawn = g.mSpawnPosition;
    return out;
  };
  const Run first = run();
  const Run second = run();
  EXPECT_TRUE(test::SameCells(first.blocks, second.blocks));
  EXPECT_EQ(first.objects, second.objects);
  EXPECT_EQ(first.npcs, second.npcs);
  EXPECT_EQ(first.plan, second.plan);
  EXPECT_EQ(first.spawn, second.spawn);
  EXPECT_FALSE(first.npcs.empty());
}

// ---- The representative region ------------------------------------------------------

TEST_F(CustomCave, TheRepresentativeRegionSpecReadsAsAnIceCave) {
  std::ifstream file(std::filesystem::path(__FILE__).parent_path().parent_path() / "regions" / "cave_custom.json");
  ASSERT_TRUE(file) << "no region spec";
  Json::Value root;
  Json::CharReaderBuilder reader;
  std::string errors;
  ASSERT_TRUE(Json::parseFromStream(reader, file, &root, &errors)) << errors;
  Region spec;
  spec.readSpec(Dictionary(&root));
  EXPECT_EQ(spec.type, RegionType::SubCaveCustom);
  EXPECT_EQ(spec.attributes.customRegionType, CustomRegionType::CaveIce);
  ASSERT_FALSE(spec.features.empty());
  EXPECT_EQ(spec.features[0].type, 2);
  EXPECT_EQ(spec.features[0].templateId, GetResourceID("template/custom_cave_more/cave_ice"));
  int entrances = 0;
  for (const RegionDoor& door : spec.doors) entrances += door.position == RegionPosition::Entrance ? 1 : 0;
  EXPECT_EQ(entrances, 2);
}

}  // namespace
}  // namespace tq
