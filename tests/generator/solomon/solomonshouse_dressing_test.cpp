// The start region's dressing by custom type: moon machines, the den's
// stone and torches, the crash site's fire, Solomon's lamps, trees and
// fluids.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/solomon/solomon_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/templatestamp.h"

namespace tq {
namespace {

using test::TemplateElement;
using V = sf::Vector2i;
using CRT = CustomRegionType;

class SolomonsHouseDressingTest : public test::SolomonsHouseTest {
 protected:
  // How many cells of the house's inside hold fluid (of the kind).
  static int FluidCells(const SolomonsHouseGenerator& g, std::uint8_t kind) {
    int count = 0;
    for (int x = 121; x <= 135; ++x) {
      for (int y = 124; y <= 132; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        count += cell.fluid && cell.fluidKind == kind;
      }
    }
    return count;
  }

  static WorldObjectInfo Object(const char* type, int layer) {
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::WorldObject;
    woi.type = GetResourceID(type);
    woi.x = 126;
    woi.y = 125;
    woi.attachX = 126;
    woi.attachY = 124;
    woi.layer = layer;
    return woi;
  }
};

// ---- Moon machines ----

TEST_F(SolomonsHouseDressingTest, MoonMachinesGoToLayerThreeDressedByCustomType) {
  addHouse(kHouse, HouseElements());
  const std::array<ResourceID, 3> solomonSprites = {GetResourceID("sprite/wo/moon_machine"),
                                                    GetResourceID("sprite/wo/moon_machine_3"),
                                                    GetResourceID("sprite/wo/moon_machine_5")};
  struct Case {
    CRT type;
    const char* id;
    const char* sprite;  // nullptr: the type's own; "": one of Solomon's three
  };
  const Case cases[] = {
      {CRT::StartSolomonsHouse, "wo/moon_machine", ""},
      {CRT::StartWerewolfDen, "wo/moon_machine_throne", "sprite/wo/moon_machine_throne"},
      {CRT::StartContractHouse, "wo/moon_machine_statue", "sprite/wo/contract_drawers_tall"},
      {CRT::StartCrashSite, "wo/moon_machine_statue", nullptr},
      {CRT::Unknown, "wo/moon_machine_statue", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SolomonsHouseGenerator& g = generated(HouseRegion(c.type));
    const std::vector<WorldObjectInfo> machines = ObjectsOf(g, 3, c.id);
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0].layer, 3);
    EXPECT_EQ(V(machines[0].x, machines[0].y), V(128, 125));
    if (c.sprite == nullptr) {
      EXPECT_EQ(machines[0].sprite, GetResourceID("sprite/t/small"));
    } else if (std::string(c.sprite).empty()) {
      EXPECT_NE(std::find(solomonSprites.begin(), solomonSprites.end(), machines[0].sprite), solomonSprites.end());
    } else {
      EXPECT_EQ(machines[0].sprite, GetResourceID(c.sprite));
    }
    for (int layer = 0; layer < 3; ++layer) {
      for (const char* machine : kMachines) EXPECT_TRUE(ObjectsOf(g, layer, machine).empty()) << layer;
    }
  }
}

TEST_F(SolomonsHouseDressingTest, EachOfSolomonsMachinesDrawsItsSprite) {
  addHouse(kHouse, HouseElements());
  const std::vector<WorldObjectInfo> objects = {Object("wo/moon_machine_halcyon", 0), Object("wo/torch", 1),
                                                Object("wo/moon_machine_spaceship", 2),
                                                Object("wo/moon_machine_contract", 3)};
  const char* sprites[] = {"sprite/wo/moon_machine", "sprite/wo/moon_machine_3", "sprite/wo/moon_machine_5"};
  for (const CRT type : {CRT::StartSolomonsHouse, CRT::StartWerewolfDen, CRT::StartContractHouse, CRT::Unknown}) {
    SCOPED_TRACE(static_cast<int>(type));
    SolomonsHouseGenerator& g = make(HouseRegion(type));
    Random expected = *g.mRandom;
    const Random before = *g.mRandom;
    g.placeTemplateObjects(objects);
    const bool solomon = type == CRT::StartSolomonsHouse;
    EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), solomon ? 3 : 0);
    ASSERT_EQ(g.mObjects[3].size(), 3u);
    ASSERT_EQ(g.mObjects[1].size(), 1u);  // the torch keeps its layer
    EXPECT_EQ(g.mObjects[1][0].type, GetResourceID("wo/torch"));
    EXPECT_TRUE(g.mObjects[0].empty());
    EXPECT_TRUE(g.mObjects[2].empty());
    if (solomon) {
      for (const WorldObjectInfo& machine : g.mObjects[3]) {
        EXPECT_EQ(machine.type, GetResourceID("wo/moon_machine"));
        EXPECT_EQ(machine.sprite, GetResourceID(sprites[expected.uniformInt(0, 2)]));
      }
    }
  }
}

// ---- The den, the crash site ----

TEST_F(SolomonsHouseDressingTest, TheDenTurnsMossIntoGraniteAndHangsWallTorches) {
  ASSERT_EQ(Fg("MOSS"), 147);
  ASSERT_EQ(Fg("GRANITE"), 79);
  std::vector<std::string> mossy = DefaultHouse();
  mossy[8] = "SSSMMMMMMMMMSSS";
  addHouse(kHouse, HouseElements(), mossy);
  for (const CRT type : {CRT::StartWerewolfDen, CRT::StartSolomonsHouse}) {
    SCOPED_TRACE(static_cast<int>(type));
    SolomonsHouseGenerator& g = generated(HouseRegion(type));
    const bool den = type == CRT::StartWerewolfDen;
    for (int x = 124; x <= 132; ++x) EXPECT_EQ(g.mBlocks.at(x, 124).foreground.type, den ? 79 : 147) << x;
    EXPECT_EQ(g.mBlocks.at(122, 124).foreground.type, Fg("STONE"));

    const std::vector<WorldObjectInfo> torches = ObjectsOf(g, 1, "wo/torch_wall");
    const std::vector<WorldObjectInfo> lamps = ObjectsOf(g, 0, "wo/hanging_lamp");
    if (den) {
      EXPECT_TRUE(lamps.empty());
      ASSERT_FALSE(torches.empty());
      for (const WorldObjectInfo& torch : torches) {
        EXPECT_EQ(V(torch.attachX, torch.attachY), V(torch.x, torch.y));
        EXPECT_TRUE(g.hasBackground(torch.x, torch.y));
        EXPECT_EQ(g.mBlocks.at(torch.x, torch.y).foreground.type, 0);
      }
    } else {
      EXPECT_TRUE(torches.empty());
      // Solomon's lamps hang from the ceiling, from one to three places,
      // two to four from each.
      ASSERT_FALSE(lamps.empty());
      EXPECT_LE(lamps.size(), 12u);
      for (const WorldObjectInfo& lamp : lamps) {
        EXPECT_EQ(lamp.y, 131);
        EXPECT_EQ(V(lamp.attachX, lamp.attachY), V(lamp.x, 132));
        EXPECT_GE(lamp.x, 123);
        EXPECT_LE(lamp.x, 133);
      }
    }
  }
}

TEST_F(SolomonsHouseDressingTest, OnlyTheCrashSitesWreckBurns) {
  ASSERT_EQ(Fg("VOLANIC_ROCK_FLAMING"), 242);
  std::vector<std::string> wreck = DefaultHouse();
  wreck[6] = "G..VVV........G";
  addHouse(kHouse, HouseElements(), wreck);
  for (const CRT type : {CRT::StartCrashSite, CRT::StartSolomonsHouse, CRT::Unknown}) {
    SolomonsHouseGenerator& g = generated(HouseRegion(type));
    int burning = 0;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        if (cell.fire) {
          ++burning;
          EXPECT_EQ(cell.foreground.type, 242);
        }
      }
    }
    EXPECT_EQ(burning, type == CRT::StartCrashSite ? 3 : 0) << static_cast<int>(type);
  }
}

// ---- Solomon's fluids ----

TEST_F(SolomonsHouseDressingTest, SolomonsFluidsFillTheOpenSpaceTheyReach) {
  Template& house = addHouse(kHouse, HouseElements());
  house.fluids.push_back(Template::Fluid{1, 1, 7});  // swamp under the ceiling
  // Everything inside the walls: columns 122..134, rows 125..131.
  for (const CRT type : {CRT::StartSolomonsHouse, CRT::StartCrashSite}) {
    SolomonsHouseGenerator& g = generated(HouseRegion(type));
    EXPECT_EQ(FluidCells(g, 1), type == CRT::StartSolomonsHouse ? 13 * 7 : 1) << static_cast<int>(type);
    EXPECT_TRUE(g.mBlocks.at(128, 131).fluid);
  }
}

// ---- Solomon's trees ----

// The medium trees as two cells of trunk each, standing on their anchor.
void InstallTwoCellTrees() {
  for (const char* name : {"template/tree/tree_m1", "template/tree/tree_m2", "template/tree/tree_m3"}) {
    test::TemplatePicture tree;
    tree.name = name;
    tree.foreground = {"L", "L"};
    tree.blocks = {{'L', "LUMBER"}};
    tree.anchorY = 1;
    test::InstallTemplate(BuildTemplate(tree));
  }
}

TEST_F(SolomonsHouseDressingTest, EveryTreeAnchorGrowsATree) {
  InstallTwoCellTrees();
  addHouse(kHouse, HouseElements());
  addHouse("template/Solomon_abode/one_tree", {TemplateElement("start", 4, 1), TemplateElement("tree", 7, 1)});
  struct Case {
    const char* house;
    int trees;
  };
  for (const Case& c : {Case{kHouse, 2}, Case{"template/Solomon_abode/one_tree", 1}}) {
    Region r = HouseRegion(CRT::StartSolomonsHouse);
    r.features = {HouseFeature(c.house), TreesFeature()};
    SolomonsHouseGenerator& g = generated(std::move(r));
    EXPECT_TRUE(ObjectsOf(g, 0, "wo/caveoak_sapling").empty()) << c.house;
    // Each trunk at its anchor on the floor (row 124), two cells high.
    int lumber = 0;
    for (int x = 115; x <= 140; ++x) {
      for (int y = 120; y <= 132; ++y) {
        if (g.mBlocks.at(x, y).foreground.type != Fg("LUMBER")) continue;
        ++lumber;
        EXPECT_TRUE(y == 125 || y == 126) << c.house << ": " << x << "," << y;
      }
    }
    EXPECT_EQ(lumber, 2 * c.trees) << c.house;
  }
  // Without a trees feature nothing is planted.
  SolomonsHouseGenerator& bare = generated(HouseRegion(CRT::StartSolomonsHouse));
  EXPECT_TRUE(ObjectsOf(bare, 0, "wo/caveoak_sapling").empty());
  for (int x = 115; x <= 140; ++x) EXPECT_NE(bare.mBlocks.at(x, 124).foreground.type, Fg("LUMBER")) << x;
}

TEST_F(SolomonsHouseDressingTest, WhereNoTreeStandsASaplingGrowsBesideTheAnchor) {
  // No medium tree template: no tree stands anywhere.
  addHouse(kHouse, HouseElements());
  Region r = HouseRegion(CRT::StartSolomonsHouse);
  r.features = {HouseFeature(kHouse), TreesFeature()};
  SolomonsHouseGenerator& g = generated(std::move(r));
  const std::vector<WorldObjectInfo> saplings = ObjectsOf(g, 0, "wo/caveoak_sapling");
  ASSERT_EQ(saplings.size(), 2u);
  for (const WorldObjectInfo& sapling : saplings) {
    // On the floor, within two columns of a tree anchor (124 or 132).
    EXPECT_EQ(sapling.y, 125);
    EXPECT_EQ(V(sapling.attachX, sapling.attachY), V(sapling.x, 124));
    EXPECT_TRUE((sapling.x >= 122 && sapling.x <= 125) || (sapling.x >= 130 && sapling.x <= 133)) << sapling.x;
  }
}

TEST_F(SolomonsHouseDressingTest, TreesGrowOnlyInSolomonsOwnHouse) {
  addHouse(kHouse, HouseElements());
  addHouse("template/Solomon_abode/treeless", {TemplateElement("start", 4, 1)});
  test::LogCapture log;
  Region r = HouseRegion(CRT::StartCrashSite);
  r.features = {HouseFeature(kHouse), TreesFeature()};
  SolomonsHouseGenerator& g = generated(std::move(r));
  EXPECT_TRUE(ObjectsOf(g, 0, "wo/caveoak_sapling").empty());
  EXPECT_EQ(log.count("Trees not supported in The Crash Site!"), 1);

  // Solomon's house asked for trees without a tree anchor is broken.
  Region broken = HouseRegion(CRT::StartSolomonsHouse);
  broken.features = {HouseFeature("template/Solomon_abode/treeless"), TreesFeature()};
  SolomonsHouseGenerator& h = make(std::move(broken));
  TQ_EXPECT_FATAL(h.generate(), "Check failed: (!treePoses.empty())");
}

}  // namespace
}  // namespace tq
