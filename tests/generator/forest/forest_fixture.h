#pragma once
// What the forest tests share: the world objects a whole forest generation
// reaches for once its caves have ground (doors, torches, wall mushrooms and
// crystals, the cave plants' objects, the ruin rooms' furniture; the door
// shows "sprite/wo/door_internal_cathedral", the others "sprite/t/small"),
// and a fixture that makes forests before generation over the game's block
// table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/region.h"

namespace tq::test {

inline void AddForestObjects(TestPackage& p) {
  p.add("wo", "wo/door_internal",
        R"({"name": "Door", "type": "idoor", "grounded": true, "requires_wall": true,
            "sprite": "sprite/wo/door_internal_cathedral"})");
  struct Small {
    const char* name;
    const char* attachment;
  };
  for (const Small& o : {Small{"wo/torch", "side"}, Small{"wo/moss_wall_mushrooms", "wall"},
                         Small{"wo/rock_wall_crystals", "wall"}, Small{"wo/stalactite", "hanging"},
                         Small{"wo/crystal_floor", nullptr}, Small{"wo/crystal_roof", "hanging"},
                         Small{"wo/crystal_side", "side"}, Small{"wo/glow_wyrm", "hanging"},
                         Small{"wo/plant_bluecap_side", "side"}, Small{"wo/plant_cave_side", "side"}, Small{"wo/torch_wall", "wall"},
                         Small{"wo/wooden_support_small", nullptr}}) {
    const std::string attachment = o.attachment != nullptr ? std::string(R"(, "att": ")") + o.attachment + "\"" : "";
    p.add("wo", o.name, std::string(R"({"name": ")") + o.name + "\"" + attachment + R"(, "sprite": "sprite/t/small"})");
  }
  // What the ruin rooms' furnishing reaches for.
  for (const char* name : {"wo/anvil", "wo/bed", "wo/bones", "wo/bones_pile_bg", "wo/books", "wo/brazier", "wo/candlestick_royal", "wo/cathedral_candlestick", "wo/cathedral_chair", "wo/cathedral_table", "wo/chair_left", "wo/chair_plush_left", "wo/chair_plush_right", "wo/chair_right", "wo/crates", "wo/frozen_junk", "wo/golden_jar", "wo/graystone_support_left", "wo/graystone_support_right", "wo/hanging_garlic", "wo/hanging_herbs", "wo/hanging_pouch", "wo/jar_plant", "wo/jar_skeleton", "wo/lamp_stone", "wo/misc_jar", "wo/misc_jars", "wo/mounted_gargoyle", "wo/painting", "wo/portcullis_round", "wo/portcullis_round_fire", "wo/portcullis_round_torch", "wo/portcullis_small", "wo/sack", "wo/sack_big", "wo/shackles_empty", "wo/shackles_skeleton", "wo/spike_bone", "wo/stool", "wo/tapestry_blue", "wo/tapestry_green", "wo/tapestry_red", "wo/wall_decoration", "wo/wall_figure", "wo/wax_candle", "wo/wax_candle_lit", "wo/window_medium_bluestone", "wo/window_medium_cathedral", "wo/window_small_bluestone", "wo/window_small_cathedral"}) {
    p.add("wo", name, std::string(R"({"name": ")") + name + R"(", "sprite": "sprite/t/small"})");
  }
}

// The sprites of AddForestObjects' objects.
inline void AddForestSprites(TestPackage& p) {
  SpriteDbFile sprites;
  sprites.maps.push_back(StandingSprite("sprite/wo/door_internal_cathedral", 8, 32));
  sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 16));
  std::string bytes;
  ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
  p.file("all_sprites.bin", bytes);
}

// Forests of generator class G (the forest or a stand-in of it) made by the
// front generator's factory, their regions from the fixture's features and
// attributes, kept for the test's length.
template <class G>
class ForestFixture : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    SetWorldGeneratorFactoryForTests([](WorldGenerator& front, Random* random, RegionType) {
      return std::unique_ptr<WorldGeneratorImpl>(new G(&front, random));
    });
  }
  void TearDown() override { SetWorldGeneratorFactoryForTests(nullptr); }

  // A forest before generation, its plan grids sized for a 256 by 256 grid.
  G& makeForest(std::uint32_t seed, const char* name) {
    mFronts.emplace_back();
    mRegions.push_back(std::make_unique<Region>(MakeRegion(RegionType::ForestNew, seed, name)));
    mRegions.back()->features = features;
    mRegions.back()->attributes = attributes;
    auto& g = MakeFrontGenerator<G>(mFronts.back(), *mRegions.back());
    g.resetForAttempt();
    g.mTerrain.resize(32, 32, TerrainCell());
    g.mPlanCells.resize(32, 32, ForestGenerator::PlanCell());
    g.mUserBlocks.resize(256, 256, ForestGenerator::UserBlock());
    return g;
  }

  std::vector<RegionFeature> features;
  RegionAttributes attributes;
  std::vector<std::unique_ptr<Region>> mRegions;
  std::vector<std::unique_ptr<WorldGenerator>> mFronts;
};

}  // namespace tq::test
