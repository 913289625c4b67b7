#pragma once
// A hive generator over the game's block table and a small package of the
// hive tests' own: the door its entrance search measures, the objects its
// finish places (a stand-in wall decoration among them) and a plant table
// with the two species it grows.

#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/region.h"

namespace tq::test {

// Plant ids from 1 in this order: two glow bulbs, so that picking one draws.
inline const char* const kHiveTestSpecies[] = {"glow_bulb", "palus_creep", "glow_bulb", "palus_bluecap"};

class HiveRegionTest : public ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    std::string data;
    for (const char* species : kHiveTestSpecies) {
      if (!data.empty()) data += ", ";
      data += std::string(R"({"species": ")") + species + R"(", "desc": ")" + species + R"( plant"})";
    }
    p.add("json", "plants-yaml", "{\"data\": [" + data + "]}");
    p.add("wo", "wo/door_internal",
          R"({"name": "Door", "type": "idoor", "grounded": true, "requires_wall": true, "sprite": "sprite/t/door"})");
    p.add("wo", "wo/moonstone_pale", R"({"name": "Moonstone", "sprite": "sprite/t/tall"})");
    p.add("wo", "wo/hive_hanger", R"({"name": "Hanger", "att": "hanging", "sprite": "sprite/t/small"})");
    if (mWithWallDecoration) {
      p.add("wo", "wo/hive_wall_decoration", R"({"name": "Comb", "att": "wall", "sprite": "sprite/t/small"})");
    }
    p.add("wo", "wo/checkpoint", R"({"name": "Checkpoint", "type": "checkpoint", "sprite": "sprite/t/tall"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(StandingSprite("sprite/t/tall", 8, 16));
    sprites.maps.push_back(StandingSprite("sprite/t/door", 8, 32));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  // A hive before generation, its grids sized as generate sizes them.
  HiveGenerator& make(std::uint32_t seed = 77) {
    mFronts.emplace_back();
    mRegions.push_back(std::make_unique<Region>(MakeRegion(RegionType::SubHive, seed, "The Humming Hive")));
    mRegions.back()->attributes = attributes;
    mRegions.back()->doors = doors;
    auto& g = MakeFrontGenerator<HiveGenerator>(mFronts.back(), *mRegions.back());
    g.resetForAttempt();
    g.mTerrain.resize(64, 64, TerrainCell());
    g.mPlanCells.resize(64, 64, HiveGenerator::PlanCell());
    g.mUserBlocks.resize(256, 256, HiveGenerator::UserBlock());
    g.mRadius = 60;
    return g;
  }

 public:
  static void Fill(HiveGenerator& g, std::uint16_t fg, std::uint16_t wall) {
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) {
        g.mBlocks.at(x, y).writeForeground(Block(fg));
        g.mBlocks.at(x, y).writeBackground(Block(wall));
      }
    }
  }
  // Air over the rectangle's cells (columns x0..x1, rows y0..y1).
  static void Carve(HiveGenerator& g, int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) g.mBlocks.at(x, y).writeForeground(Block());
    }
  }

  static BlockCluster Cave(int x, int y, int count) {
    BlockCluster cave;
    cave.x = x;
    cave.y = y;
    cave.count = count;
    return cave;
  }

  static RegionDoor EntranceDoor() {
    RegionDoor door;
    door.position = RegionPosition::Entrance;
    return door;
  }

  static std::string SpeciesOf(const WorldObjectInfo& woi) {
    const PlantInfo* info = GetPlantInfo(static_cast<int>(woi.plant.value));
    return info != nullptr ? info->species : "?";
  }

 protected:
  bool mWithWallDecoration = true;
  RegionAttributes attributes;
  std::vector<RegionDoor> doors;
  std::vector<std::unique_ptr<Region>> mRegions;
  std::vector<std::unique_ptr<WorldGenerator>> mFronts;
};

}  // namespace tq::test
