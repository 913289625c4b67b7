#pragma once
// The stone cove tests' core: the game's block table, the world objects and
// plant species a cove reaches for (doors, the door search's probe, the
// checkpoint, wall mushrooms, side bluecaps, ore chests; glow bulbs, lunar
// buds and bluecaps as plants 1, 2 and 3), and coves made by a front.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/stonecove/stonecovegenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/world/region.h"

namespace tq::test {

class StoneCoveTest : public ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    p.add("wo", "wo/door_internal_cave", R"({"name": "Door", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/door_internal", R"({"name": "Probe", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/checkpoint",
          R"({"name": "Checkpoint", "type": "checkpoint", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/moss_wall_mushrooms", R"({"name": "Mushrooms", "att": "wall", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/plant_bluecap_side", R"({"name": "Bluecap", "att": "side", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/chest_wooden", R"({"name": "Chest", "type": "chest", "sprite": "sprite/t/small"})");
    p.add("json", "plants-yaml",
          R"({"data": [{"species": "glow_bulb", "desc": "bulb"},
                       {"species": "mesa_lunarbuds", "desc": "buds"},
                       {"species": "palus_bluecap", "desc": "bluecap"}]})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(StandingSprite("sprite/t/door", 8, 24));
    p.file("all_sprites.bin", SpriteDbBytes(sprites));
  }

  void TearDown() override {
    SetSpawnMobSetForTests(nullptr);
    ToolkitTest::TearDown();
  }

  static Region CoveRegion(std::uint32_t seed = 2024) {
    return MakeRegion(RegionType::SubStonecove, seed, "The Quiet Cove");
  }

  static RegionDoor EntranceDoor(int index) {
    RegionDoor door;
    door.wo = GetResourceID("wo/door_internal_cave");
    door.position = RegionPosition::Entrance;
    door.positionIndex = index;
    return door;
  }

  static RegionFeature OreFeature(int type, int richness, RegionPosition position = RegionPosition::Standard) {
    RegionFeature feature;
    feature.type = 20;
    feature.position = position;
    feature.oreType = type;
    feature.oreFrequency = richness;
    return feature;
  }

  // The front's cove for the region, before generation, with its state
  // reset as the front resets it and its grids sized as generate sizes them.
  StoneCoveGenerator& make(Region r) {
    front.reset();
    region = std::move(r);
    StoneCoveGenerator& g = MakeFrontGenerator<StoneCoveGenerator>(front, region);
    g.resetForAttempt();
    g.mTerrain.resize(64, 64, TerrainCell());
    g.mPlanCells.resize(64, 64, StoneCoveGenerator::PlanCell());
    g.mUserBlocks.resize(256, 256, StoneCoveGenerator::UserBlock());
    return g;
  }

  // One attempt; the shared passes are not run.
  StoneCoveGenerator& generated(Region r, int attempt = 0) {
    StoneCoveGenerator& g = make(std::move(r));
    g.mAttempt = attempt;
    g.generate();
    return g;
  }

  // Every foreground solid stone on clay walls.
  static void FillStone(StoneCoveGenerator& g) {
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        cell.foreground = Block(Fg("STONE"));
        cell.background = Block(Wall("CLAY_WALL"));
      }
    }
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
};

}  // namespace tq::test
