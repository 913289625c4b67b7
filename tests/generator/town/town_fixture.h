#pragma once
// The town tests' core: the game's block table, the world objects a town
// reaches for, and small stand-in templates under the town's names (seven
// plain houses ten wide, two flowerbeds, the walls, wells, lamps with a
// lamppost, pot plants, the houses in both families and the stock tunnel entrance with its door), and
// towns made by a front.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/town/towngenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq::test {

class TownTest : public ToolkitTest {
 protected:
  static constexpr int kHouseWidth = 10;

  void addContent(TestPackage& p) override {
    for (const char* name : {"wo/rock_wall_crystals", "wo/lamp_stone", "wo/planter", "wo/lamppost",
                             "wo/lamppost_glass"}) {
      p.add("wo", name, R"({"name": "Thing", "sprite": "sprite/t/small"})");
    }
    p.add("wo", "wo/door_internal", R"({"name": "Door", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/checkpoint",
          R"({"name": "Checkpoint", "type": "checkpoint", "att": "normal", "sprite": "sprite/t/small"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(StandingSprite("sprite/t/door", 8, 24));
    p.file("all_sprites.bin", SpriteDbBytes(sprites));
  }

  void SetUp() override {
    ToolkitTest::SetUp();
    for (const char* family : {"template/town/", "template/town_alt/"}) {
      for (int i = 1; i <= 7; ++i) {
        InstallPicture(family + ("house_plain_0" + std::to_string(i)), std::vector<std::string>(3, "WWWWWWWWWW"), 4,
                       2);
      }
      for (int i = 1; i <= 2; ++i) InstallPicture(family + ("house_flowerbed_0" + std::to_string(i)), {"WWWW"}, 1, 0);
    }
    for (int i = 1; i <= 4; ++i) InstallPicture("template/town/wall_stone_" + std::to_string(i), {"BB", "BB"}, 0, 1);
    for (int i = 1; i <= 3; ++i) InstallPicture("template/town/well_" + std::to_string(i), {"B.B"}, 1, 0);
    for (int i = 1; i <= 3; ++i) {
      Template lamp = Picture("template/town/lamp_" + std::to_string(i), {".."}, 0, 0);
      lamp.objects.push_back(TemplateObject("wo/lamppost", 0, 0));
      InstallTemplate(std::move(lamp));
    }
    for (int i = 1; i <= 8; ++i) InstallPicture("template/town/pot_plant_" + std::to_string(i), {"B"}, 0, 0);
    Template entrance = Picture("template/connectors/cave_tunnel_entrance", {"BBBBB", "B...B", "BBBBB"}, 2, 2);
    entrance.elements.push_back(TemplateElement("door", 2.0, 1.0));
    InstallTemplate(std::move(entrance));
  }

  void TearDown() override {
    SetSpawnMobSetForTests(nullptr);
    ToolkitTest::TearDown();
  }

  // A template drawn in planks ('W') or brick ('B'), anchored at (column,
  // row from the top).
  static Template Picture(const std::string& name, std::vector<std::string> rows, int anchorX, int anchorY) {
    TemplatePicture picture;
    picture.name = name;
    picture.baseW = static_cast<int>(rows.front().size());
    picture.foreground = std::move(rows);
    picture.blocks = {{'W', "WOOD_PLANKS"}, {'B', "STONE_BRICK"}};
    picture.anchorX = anchorX;
    picture.anchorY = anchorY;
    return BuildTemplate(picture);
  }
  static void InstallPicture(const std::string& name, std::vector<std::string> rows, int anchorX, int anchorY) {
    InstallTemplate(Picture(name, std::move(rows), anchorX, anchorY));
  }

  static Region TownRegion(std::uint32_t seed = 2024) { return MakeRegion(RegionType::Town, seed, "The Little Town"); }

  static RegionFeature HouseFeature(const char* templateName = nullptr) {
    RegionFeature feature;
    feature.type = 1;
    feature.position = RegionPosition::House;
    if (templateName != nullptr) feature.templateId = GetResourceID(templateName);
    return feature;
  }

  // The front's town for the region, before generation, its state reset as
  // the front resets it and its grids sized as generate sizes them.
  TownGenerator& make(Region r) {
    front.reset();
    region = std::move(r);
    TownGenerator& g = MakeFrontGenerator<TownGenerator>(front, region);
    g.resetForAttempt();
    g.mPlanCells.resize(32, 32, TownGenerator::PlanCell());
    g.mPlan.groundLevel = TownGenerator::kGroundLevel;
    return g;
  }

  // The town's ground: deep ground up to row 28, top soil to row 31, the
  // ground wall behind all but the top row.
  static void LayGround(TownGenerator& g) {
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < 32; ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        cell.foreground = Block(y < 29 ? 214 : 205);
        cell.foregroundExtra = 1;
        if (y != 31) cell.background = Block(17);
      }
    }
  }

  Random& random() { return front->random(); }

  Region region;
  std::unique_ptr<WorldGenerator> front;
};

}  // namespace tq::test
