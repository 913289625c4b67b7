#pragma once
// A volcano over the game's block table with a stand-in area survey and
// stand-in spawn sets, its grids sized as generate sizes them, for the
// volcano tests. The package holds the test's own plant table (one plant of
// each ember species but the big potakin), crystal objects and six one-cell
// warp clumps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/package_blocks.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/game/gamestate.h"
#include "tq/generator/volcano/volcanogenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/region.h"

namespace tq::test {

// A set's requests are two requests whose variant is the set's number.
class StandInVolcano : public VolcanoGenerator {
 public:
  using VolcanoGenerator::VolcanoGenerator;

  FluidCellsByKind surveyArea(int, int, int, int) override { return survey; }
  MobSpawnRequestList requestsOfSet(int set) override {
    MobSpawnRequestList list;
    MobSpawnRequest request;
    request.variant = set;
    list.push_back(request);
    list.push_back(request);
    return list;
  }

  FluidCellsByKind survey;
};

// The species of the test's plant table, ids from 1 in this order.
inline const char* const kVolcanoTestSpecies[] = {"ember_bw", "ember_midas", "ember_potakin", "ember_warp"};

class VolcanoTest : public ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    if (withPlants) {
      std::string data;
      for (const char* species : kVolcanoTestSpecies) {
        if (!data.empty()) data += ", ";
        data += std::string(R"({"species": ")") + species + R"(", "desc": ")" + species + R"( plant"})";
      }
      p.add("json", "plants-yaml", "{\"data\": [" + data + "]}");
    }
    p.add("wo", "wo/crystal_floor", R"({"name": "Crystal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/crystal_roof", R"({"name": "Crystal", "att": "hanging", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/crystal_side", R"({"name": "Crystal", "att": "side", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/checkpoint", R"({"name": "Checkpoint", "grounded": true, "sprite": "sprite/t/small"})");
    p.add("wo", "wo/door_internal",
          R"({"name": "Door", "type": "idoor", "grounded": true, "sprite": "sprite/t/small"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }
  void SetUp() override {
    ToolkitTest::SetUp();
    if (withClumps) {
      for (int n = 1; n <= 6; ++n) {
        TemplatePicture clump;
        clump.name = "template/volcano_features/warp_clump_" + std::to_string(n);
        clump.foreground = {"w"};
        clump.blocks = {{'w', "WARP"}};
        InstallTemplate(BuildTemplate(clump));
      }
    }
    SetWorldGeneratorFactoryForTests([](WorldGenerator& front, Random* random, RegionType) {
      return std::unique_ptr<WorldGeneratorImpl>(new StandInVolcano(&front, random));
    });
  }
  void TearDown() override {
    SetWorldGeneratorFactoryForTests(nullptr);
    SetGameStateSource(nullptr);
  }

  // A volcano before generation, its grids sized as generate sizes them and
  // the profile's values set as planning sets them.
  StandInVolcano& make(std::uint32_t seed = 77) {
    mFronts.emplace_back();
    mRegions.push_back(std::make_unique<Region>(MakeRegion(RegionType::Ember, seed, "The Smouldering Peak")));
    mRegions.back()->features = features;
    mRegions.back()->doors = doors;
    mRegions.back()->attributes = attributes;
    auto& g = MakeFrontGenerator<StandInVolcano>(mFronts.back(), *mRegions.back());
    g.resetForAttempt();
    g.mTerrain.resize(64, 64, TerrainCell());
    g.mPlanGrid.resize(64, 64, VolcanoGenerator::PlanCell());
    g.mUserBlocks.resize(256, 256, VolcanoGenerator::UserBlock());
    g.mCaves.userBlocks.resize(256, 256, VolcanoGenerator::UserBlock());
    g.mPlan.lavaBase = 4;
    g.mPlan.groundLevel = 64;
    g.mPlan.basinLevel = 8;
    g.mIslandLeft = 112;
    g.mIslandRight = 132;
    g.mLeftSlopeStart = 40;
    g.mRightSlopeEnd = 216;
    g.mBasinLeft = 80;
    g.mBasinRight = 184;
    g.mLavaHeight = 11;
    return g;
  }

  static RegionFeature feature(int type) {
    RegionFeature f;
    f.type = type;
    return f;
  }

  bool withPlants = true;
  bool withClumps = true;
  std::vector<RegionFeature> features;
  std::vector<RegionDoor> doors;
  RegionAttributes attributes;
  std::vector<std::unique_ptr<Region>> mRegions;
  std::vector<std::unique_ptr<WorldGenerator>> mFronts;
};

}  // namespace tq::test
