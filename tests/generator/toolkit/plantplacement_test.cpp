// Plants on the ground, bluecaps and stuck arrows cast through caves, over
// the game's real block table and a small plant table of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::MakeRegion;
using test::ScriptedGenerator;

// The test's plant table, ids from 1 in this order; two grasses and two
// bluecaps so that picking among them draws.
const char* const kSpecies[] = {"palus_grass",  "palus_grass", "palus_feather", "palus_fern",  "palus_lfern",
                                "palus_tubu",   "palus_bush",  "palus_flower",  "palus_ice",   "palus_bluecap",
                                "palus_creep",  "glow_bulb",   "palus_chiron",  "palus_bluecap"};
constexpr int kCreep = 11;

class Plants : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    std::string data;
    for (const char* species : kSpecies) {
      if (!data.empty()) data += ", ";
      data += std::string(R"({"species": ")") + species + R"(", "desc": ")" + species + R"( plant"})";
    }
    p.add("json", "plants-yaml", "{\"data\": [" + data + "]}");
    p.add("wo", "wo/plant_bluecap_side",
          R"({"name": "Bluecap", "att": "side", "sprite": "sprite/wo/plant_bluecap_side"})");
    // Attach points as the game's sprite has them: the object covers its own
    // cell beside the wall.
    SpriteDbFile sprites;
    sprites.maps.push_back(test::Map("sprite/wo/plant_bluecap_side",
                                     {test::Mode("wrld", {test::Frame(0, 0, 8, 8, 4, 4)}),
                                      test::Mode("e___", {test::Frame(0, 0, 8, 8, 4, 12)}),
                                      test::Mode("w___", {test::Frame(0, 0, 8, 8, 4, 12)})}));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  ScriptedGenerator& make(int width, int height, std::uint32_t seed = 1) {
    region = MakeRegion(RegionType::Test, seed);
    random = Random(seed);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    generator->mBlocks.resize(width, height, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(width, height, -1);
    return *generator;
  }

  // A 40 by 40 grid of stone with an air room from (10, 10) to (29, 29).
  ScriptedGenerator& makeCave(std::uint32_t seed) {
    ScriptedGenerator& g = make(40, 40, seed);
    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 40; ++y) {
        const bool room = x >= 10 && x < 30 && y >= 10 && y < 30;
        g.mBlocks.at(x, y).foreground = room ? Block() : FgBlock("STONE");
      }
    }
    return g;
  }

  static PlantManager& plants() { return *gCore->plantManager; }
  static std::string SpeciesOf(const WorldObjectInfo& woi) {
    const PlantInfo* info = GetPlantInfo(static_cast<int>(woi.plant.value));
    return info != nullptr ? info->species : "?";
  }

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
};

// ---- Plants on the ground ----

TEST_F(Plants, GrowOnlyInFreeCellsOnSolidGroundWithSoil) {
  // The game's table has no stackable block: make carpet one, with soil, so
  // that only its collision can turn a plant away.
  BlockInfo& carpet = const_cast<BlockInfo&>(GetBlockInfo(Fg("CARPET"), true));
  carpet.collision = COLLISION_TYPE_STACKABLE;
  carpet.soilType = SoilType::NATURAL;

  enum Families { None = 0, AnyGround = 1, All = 2 };  // AnyGround: families 3, 4 and 5 only
  struct Case {
    const char* name;
    const char* ground;  // "" for air
    const char* cell;    // "" for air
    int y;               // the plant's row; the ground is the row below
    Families grows;
  };
  const Case cases[] = {
      {"rock soil", "STONE", "", 1, All},
      {"natural soil", "SOIL", "", 1, All},
      {"a sloped ground block", "SOIL_SLOPE", "", 1, All},
      {"a cover block in the cell", "STONE", "MOSS_COVER", 1, All},
      {"no soil", "IRON_ORE", "", 1, AnyGround},
      {"strange soil", "GLOOP", "", 1, AnyGround},
      {"a platform with soil", "MOSS_PLATFORM", "", 1, None},
      {"a ladder", "LADDER", "", 1, None},
      {"a stackable block with soil", "CARPET", "", 1, None},
      {"air", "", "", 1, None},
      {"a solid block in the cell", "STONE", "STONE", 1, None},
      {"a platform in the cell", "STONE", "MOSS_PLATFORM", 1, None},
      {"ground below the grid", "", "", 0, None},
  };
  for (const Case& c : cases) {
    for (int family = 0; family <= 7; ++family) {
      SCOPED_TRACE(testing::Message() << c.name << ", family " << family);
      ScriptedGenerator& g = make(3, 3, 11);
      Array2D<BlockData>& blocks = g.mBlocks;
      if (*c.ground != '\0') blocks.at(1, c.y - 1).foreground = FgBlock(c.ground);
      if (*c.cell != '\0') blocks.at(1, c.y).foreground = FgBlock(c.cell);
      blocks.at(1, 0).foregroundExtra = 1;
      const Array2D<BlockData> before = blocks;

      const auto [placed, woi] =
          PlacePlantOfFamily(g, static_cast<PlantFamily>(family), blocks, random, 1, static_cast<unsigned>(c.y));
      const bool anyGround = family >= 3 && family <= 5;
      const bool expected = c.grows == All || (c.grows == AnyGround && anyGround);
      EXPECT_EQ(placed, expected);
      if (!placed) {
        // Turned away before any draw, the grid untouched.
        EXPECT_EQ(random.state, Random(11).state);
        EXPECT_TRUE(test::SameCells(blocks, before));
        continue;
      }
      EXPECT_EQ(woi.kind, WorldObjectType::Plant);
      EXPECT_EQ(woi.layer, 2);
      EXPECT_EQ(std::make_pair(woi.x, woi.y), std::make_pair(1, 1));
      EXPECT_EQ(std::make_pair(woi.attachX, woi.attachY), std::make_pair(1, 0));
      EXPECT_NE(SpeciesOf(woi), "?");
      // The offset is the first draw.
      EXPECT_EQ(woi.plantValue, static_cast<float>(Random(11).uniformReal(0.45, 0.55)));
      // A slope under the plant is squared off to its parent block.
      const BlockData& ground = blocks.at(1, 0);
      if (std::string(c.ground) == "SOIL_SLOPE") {
        EXPECT_EQ(ground.foreground, FgBlock("SOIL"));
        EXPECT_EQ(ground.foregroundExtra, 0);
      } else {
        EXPECT_TRUE(test::SameCells(blocks, before));
      }
    }
  }
}

// After the offset one uniform decides: below 0.66 families 0 and 1 take
// their grass, unless the ground is soil; otherwise the family's own plants.
TEST_F(Plants, GrassUnlessTheDrawSaysOtherwiseOrTheGroundIsSoil) {
  struct Case {
    PlantFamily family;
    const char* ground;
    bool mayGetGrass;
    const char* grass;
    int grassDraws;  // offset, uniform and, among two grasses, the pick
  };
  const Case cases[] = {
      {PlantFamily::Default, "STONE", true, "palus_grass", 3},
      {PlantFamily::Feather, "MOSS", true, "palus_feather", 2},
      {PlantFamily::Default, "SOIL", false, "", 0},
      {PlantFamily::Default, "SOIL_SLOPE", false, "", 0},  // soil once squared off
      {PlantFamily::Feather, "SOIL", false, "", 0},
      {PlantFamily::Creep, "STONE", false, "", 0},
      {PlantFamily::Tubu, "STONE", false, "", 0},
      {static_cast<PlantFamily>(9), "STONE", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.family) << " on " << c.ground);
    const std::vector<std::string>& names = GetFamilyPlantNames(c.family);
    int grassCount = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      ScriptedGenerator& g = make(4, 4, seed);
      g.mBlocks.at(2, 1).foreground = FgBlock(c.ground);
      const auto [placed, woi] = PlacePlantOfFamily(g, c.family, g.mBlocks, random, 2, 2);
      ASSERT_TRUE(placed) << seed;

      Random probe(seed);
      probe.uniform();
      const bool grass = c.mayGetGrass && probe.uniform() < 0.66;
      const std::string species = SpeciesOf(woi);
      if (grass) {
        ++grassCount;
        EXPECT_EQ(species, c.grass) << seed;
        EXPECT_EQ(DrawsBetween(Random(seed), random), c.grassDraws) << seed;
      } else {
        EXPECT_NE(species, "palus_grass") << seed;
        EXPECT_NE(std::find(names.begin(), names.end(), species), names.end()) << species << " seed " << seed;
      }
    }
    if (c.mayGetGrass) {
      EXPECT_GT(grassCount, 0);
      EXPECT_LT(grassCount, 40);
    }
  }
  EXPECT_EQ(GetFamilyGrassPlants(PlantFamily::Default), (std::vector<int>{1, 2}));
  EXPECT_EQ(GetFamilyGrassPlants(PlantFamily::Feather), (std::vector<int>{3}));
  EXPECT_EQ(GetFamilyGrassPlants(PlantFamily::GlowBulb), (std::vector<int>{1, 2}));
  EXPECT_EQ(GetFamilyPlantNames(static_cast<PlantFamily>(-1)), GetFamilyPlantNames(PlantFamily::Default));
}

// The family's plant follows slow noise along the row, so neighbours mostly
// match; a different noise field (seed) picks differently somewhere.
TEST_F(Plants, NeighboursUsuallyGetTheSameFamilyPlant) {
  std::set<std::string> seen;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    ScriptedGenerator& g = make(64, 3, seed);
    std::string last;
    int changes = 0;
    for (int x = 0; x < 64; ++x) {
      g.mBlocks.at(x, 0).foreground = FgBlock("SOIL");
      const auto [placed, woi] = PlacePlantOfFamily(g, PlantFamily::Default, g.mBlocks, random, x, 1);
      ASSERT_TRUE(placed);
      const std::string species = SpeciesOf(woi);
      seen.insert(species);
      if (!last.empty() && species != last) ++changes;
      last = species;
    }
    EXPECT_LE(changes, 4) << seed;
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(Plants, MissingPlantsAreLoggedAndSkipped) {
  struct Case {
    const char* name;
    PlantFamily family;
    void (*spoil)(PlantManager&);
    const char* line;  // nullptr: skipped without a word
  };
  const Case cases[] = {
      {"a species without plants", PlantFamily::Creep,
       [](PlantManager& m) { m.plantsBySpecies.erase("palus_creep"); }, "No plants of family 3"},
      {"no grass", PlantFamily::Default, [](PlantManager& m) { m.plantsBySpecies.erase("palus_grass"); },
       "No plants of family 0"},
      {"a plant whose id is invalid", PlantFamily::Creep,
       [](PlantManager& m) { m.plants[kCreep - 1].id = 0; }, "BAD PLANT: palus_creep plant"},
      {"an id past the table", PlantFamily::Creep,
       [](PlantManager& m) { m.plantsBySpecies["palus_creep"] = {99}; }, nullptr},
  };
  // A seed whose grass draw (the second) is below 0.66.
  std::uint32_t seed = 1;
  while (true) {
    Random probe(seed);
    probe.uniform();
    if (probe.uniform() < 0.66) break;
    ++seed;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlantManager saved = plants();
    c.spoil(plants());
    ScriptedGenerator& g = make(3, 3, seed);
    g.mBlocks.at(1, 0).foreground = FgBlock("STONE");
    test::LogCapture log;
    const auto [placed, woi] = PlacePlantOfFamily(g, c.family, g.mBlocks, random, 1, 1);
    EXPECT_FALSE(placed);
    if (c.line != nullptr) {
      EXPECT_EQ(log.count(c.line), 1);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
    plants() = saved;
  }
}

// ---- Bluecaps ----

struct Placed {
  std::vector<WorldObjectInfo> sides;   // layer 0
  std::vector<WorldObjectInfo> plants;  // layer 2
};

Placed PlacedObjects(const ScriptedGenerator& g) { return {g.mObjects[0], g.mObjects[2]}; }

TEST_F(Plants, BluecapsHangOnFloorsAndSideWallsOfPlainRockOnly) {
  const ResourceID side = GetResourceID("wo/plant_bluecap_side");
  const char* const unwelcome[] = {"WYRMROOT", "TANGLEDROOT", "IRON_ORE", "GOLD_ORE", "SILVER_ORE"};
  for (const bool oreWalls : {false, true}) {
    int floors = 0;
    int walls = 0;
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (oreWalls ? ", ore walls" : ""));
      ScriptedGenerator& g = makeCave(seed);
      if (oreWalls) {
        // Side walls of ore and roots, and a floor of ore with stone in
        // every third column.
        for (int y = 9; y <= 30; ++y) {
          g.mBlocks.at(9, y).foreground = FgBlock(unwelcome[y % 5]);
          g.mBlocks.at(30, y).foreground = FgBlock(unwelcome[(y + 2) % 5]);
        }
        for (int x = 10; x < 30; ++x) {
          if (x % 3 != 0) g.mBlocks.at(x, 9).foreground = FgBlock(unwelcome[x % 5]);
        }
      }
      PlaceBluecaps(g, g.mBlocks, random, 16, 4, 20, 20);
      const Placed placed = PlacedObjects(g);
      EXPECT_LE(placed.sides.size() + placed.plants.size(), 4u);
      for (const WorldObjectInfo& woi : placed.plants) {
        ++floors;
        EXPECT_EQ(woi.kind, WorldObjectType::Plant);
        EXPECT_EQ(woi.layer, 2);
        EXPECT_EQ(std::make_pair(woi.attachX, woi.attachY), std::make_pair(woi.x, woi.y - 1));
        EXPECT_EQ(g.mBlocks.at(woi.attachX, woi.attachY).foreground, FgBlock("STONE"));
        EXPECT_EQ(SpeciesOf(woi), "palus_bluecap");
        EXPECT_TRUE(woi.plantValue >= 0.45f && woi.plantValue <= 0.55f);
      }
      for (const WorldObjectInfo& woi : placed.sides) {
        ++walls;
        EXPECT_EQ(woi.kind, WorldObjectType::WorldObject);
        EXPECT_EQ(woi.type, side);
        EXPECT_EQ(woi.attachY, woi.y);
        EXPECT_EQ(std::abs(woi.attachX - woi.x), 1);
        EXPECT_EQ(g.mBlocks.at(woi.attachX, woi.attachY).foreground, FgBlock("STONE"));
      }
      // Registered on their layers' grids.
      for (const WorldObjectInfo& woi : placed.plants) EXPECT_TRUE(g.isLayerOccupied(2, woi.x, woi.y));
    }
    EXPECT_GT(floors, 0);
    if (oreWalls) {
      EXPECT_EQ(walls, 0);
    } else {
      EXPECT_GT(walls, 0);
    }
  }
}

TEST_F(Plants, AMissingBluecapIsReportedAndTheRecordStillPlaced) {
  plants().plantsBySpecies.erase("palus_bluecap");
  bool seen = false;
  for (std::uint32_t seed = 1; seed <= 40 && !seen; ++seed) {
    ScriptedGenerator& g = makeCave(seed);
    test::LogCapture log;
    PlaceBluecaps(g, g.mBlocks, random, 16, 4, 20, 20);
    for (const WorldObjectInfo& woi : g.mObjects[2]) {
      EXPECT_EQ(woi.plant, ResourceID());
      seen = true;
    }
    // Once for every floor record made, placed or not.
    EXPECT_GE(log.count("Couldn't find bluecap."), static_cast<int>(g.mObjects[2].size()));
  }
  EXPECT_TRUE(seen);
}

TEST_F(Plants, NoRoundsForNoObjects) {
  ScriptedGenerator& g = makeCave(3);
  PlaceBluecaps(g, g.mBlocks, random, 16, 0, 20, 20);
  EXPECT_EQ(PlaceStuckArrows(g, g.mBlocks, random, 20, 20, 0), 0);
  EXPECT_EQ(random.state, Random(3).state);
  for (const std::vector<WorldObjectInfo>& layer : g.mObjects) EXPECT_TRUE(layer.empty());
}

// ---- Stuck arrows ----

TEST_F(Plants, ArrowsStickInHardWallsAgainstTheSideTheyHit) {
  struct Side {
    int dx, dy;
    float a, b;  // the arrow's place in its cell
  };
  const Side sides[] = {{-1, 0, 1.0f, 0.5f}, {1, 0, 0.0f, 0.5f}, {0, 1, 0.5f, 0.0f}, {0, -1, 0.5f, 1.0f}};
  std::set<std::pair<int, int>> hit;
  int total = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    ScriptedGenerator& g = makeCave(seed);
    const int placed = PlaceStuckArrows(g, g.mBlocks, random, 20, 20, 3);
    EXPECT_LE(placed, 3);
    ASSERT_EQ(static_cast<int>(g.mObjects[0].size()), placed);
    total += placed;
    for (const WorldObjectInfo& woi : g.mObjects[0]) {
      EXPECT_EQ(woi.kind, WorldObjectType::Directed);
      EXPECT_EQ(g.mBlocks.at(woi.x, woi.y).foreground, Block());
      EXPECT_EQ(g.mBlocks.at(woi.attachX, woi.attachY).foreground, FgBlock("STONE"));
      EXPECT_NEAR(woi.dirX * woi.dirX + woi.dirY * woi.dirY, 1.0f, 1e-5f);
      const std::pair<int, int> step(woi.attachX - woi.x, woi.attachY - woi.y);
      hit.insert(step);
      bool known = false;
      for (const Side& s : sides) {
        if (step != std::make_pair(s.dx, s.dy)) continue;
        known = true;
        EXPECT_EQ(woi.linkA, s.a) << s.dx << "," << s.dy;
        EXPECT_EQ(woi.linkB, s.b) << s.dx << "," << s.dy;
      }
      EXPECT_TRUE(known) << step.first << "," << step.second;
    }

    // The same seed places the same arrows.
    const std::vector<WorldObjectInfo> first = g.mObjects[0];
    ScriptedGenerator& again = makeCave(seed);
    EXPECT_EQ(PlaceStuckArrows(again, again.mBlocks, random, 20, 20, 3), placed);
    ASSERT_EQ(again.mObjects[0].size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      const WorldObjectInfo& a = first[i];
      const WorldObjectInfo& b = again.mObjects[0][i];
      EXPECT_EQ(std::make_tuple(a.x, a.y, a.attachX, a.attachY, a.dirX, a.dirY),
                std::make_tuple(b.x, b.y, b.attachX, b.attachY, b.dirX, b.dirY));
    }
  }
  EXPECT_GT(total, 0);
  EXPECT_EQ(hit.size(), 4u);
}

// Leaves are solid but porous, and nothing attaches to a slope: a room walled
// with them takes arrows only in its stone floor.
TEST_F(Plants, ArrowsPassOverPorousAndSlopedBlocks) {
  int total = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    ScriptedGenerator& g = makeCave(seed);
    for (int y = 9; y <= 30; ++y) {
      g.mBlocks.at(9, y).foreground = FgBlock("LEAVES");
      g.mBlocks.at(30, y).foreground = FgBlock("STONE_SLOPE");
    }
    for (int x = 9; x <= 30; ++x) g.mBlocks.at(x, 30).foreground = FgBlock("LEAVES");
    total += PlaceStuckArrows(g, g.mBlocks, random, 20, 20, 3);
    for (const WorldObjectInfo& woi : g.mObjects[0]) {
      EXPECT_EQ(std::make_pair(woi.attachX, woi.attachY), std::make_pair(woi.x, woi.y - 1));
      EXPECT_EQ(woi.attachY, 9);
    }
  }
  EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace tq
