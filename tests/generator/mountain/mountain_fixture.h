#pragma once
// The mountain tests' core: the game's block table, the world objects a
// mountain's passes reach for, and mountains made by a front before
// generation, with a hand-built dungeon when a test needs rooms.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/region.h"

namespace tq::test {

// A mountain whose mob sets and dungeons tests stand in for.
class StandInMountain : public MountainGenerator {
 public:
  using MountainGenerator::MountainGenerator;

  MobSpawnRequestList requestsOfSet(int set) override {
    sets.push_back(set);
    return {};
  }
  Dungeon layDungeon(const DungeonSpec& spec, Random& random) override {
    ++dungeons;
    if (fakeDungeons) return Dungeon();
    return MountainGenerator::layDungeon(spec, random);
  }

  std::vector<int> sets;
  int dungeons = 0;
  bool fakeDungeons = false;
};

class MountainTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    SetWorldGeneratorFactoryForTests([](WorldGenerator& owner, Random* random, RegionType) {
      return std::unique_ptr<WorldGeneratorImpl>(new StandInMountain(&owner, random));
    });
  }
  void TearDown() override {
    front.reset();
    SetWorldGeneratorFactoryForTests(nullptr);
    ToolkitTest::TearDown();
  }

  void addContent(TestPackage& p) override {
    for (const char* name : {"wo/snowman", "wo/stone_pile", "wo/stone_big", "wo/hanging_lamp", "wo/portcullis_small",
                             "wo/portcullis_round_fire", "wo/portcullis_round_torch", "wo/icicle_stalactite",
                             "wo/icicle_stalagmite", "wo/moss_wall_mushrooms", "wo/rock_wall_crystals", "wo/torch",
                             "wo/torch_wall", "wo/door_wooden", "wo/wall_decoration", "wo/sign_iron"}) {
      p.add("wo", name, std::string(R"({"name": ")") + name + R"(", "sprite": "sprite/t/small"})");
    }
    // What the castle tower and the room furnishing reach for.
    for (const char* name : {"wo/anvil",
                             "wo/bed",
                             "wo/bones",
                             "wo/bones_pile_bg",
                             "wo/books",
                             "wo/brazier",
                             "wo/candlestick_royal",
                             "wo/cathedral_candlestick",
                             "wo/cathedral_chair",
                             "wo/cathedral_table",
                             "wo/chair_left",
                             "wo/chair_plush_left",
                             "wo/chair_plush_right",
                             "wo/chair_right",
                             "wo/crates",
                             "wo/frozen_junk",
                             "wo/golden_jar",
                             "wo/graystone_support_left",
                             "wo/graystone_support_right",
                             "wo/hanging_cloth_4",
                             "wo/hanging_garlic",
                             "wo/hanging_herbs",
                             "wo/hanging_pouch",
                             "wo/jar_plant",
                             "wo/jar_skeleton",
                             "wo/lamp_stone",
                             "wo/misc_jar",
                             "wo/misc_jars",
                             "wo/mounted_gargoyle",
                             "wo/painting",
                             "wo/portcullis_round",
                             "wo/sack",
                             "wo/sack_big",
                             "wo/shackles_empty",
                             "wo/shackles_skeleton",
                             "wo/spike_bone",
                             "wo/stool",
                             "wo/table_1",
                             "wo/table_2",
                             "wo/tapestry_blue",
                             "wo/tapestry_green",
                             "wo/tapestry_red",
                             "wo/wall_figure",
                             "wo/wax_candle",
                             "wo/wax_candle_lit",
                             "wo/window_medium_bluestone",
                             "wo/window_medium_cathedral",
                             "wo/window_small_bluestone",
                             "wo/window_small_cathedral",
                             "wo/wooden_support_small",
                             "wo/flag_stones",
                             "wo/candle_wall",
                             "wo/graystone_obelisk_2"}) {
      p.add("wo", name, std::string(R"({"name": ")") + name + R"(", "sprite": "sprite/t/small"})");
    }
    // One sprite only: the stone's pick of its first two must stay in the list.
    p.add("wo", "wo/stone", R"({"name": "Stone", "sprites": ["sprite/t/small"]})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    p.file("all_sprites.bin", SpriteDbBytes(sprites));
  }

  static Region MountainRegion(std::uint32_t seed = 77) {
    Region region = MakeRegion(RegionType::Mountain, seed, "The Grey Peak");
    return region;
  }

  static RegionFeature Feature(int type, RegionPosition position) {
    RegionFeature feature;
    feature.type = type;
    feature.position = position;
    return feature;
  }

  static RegionFeature Ore(int type, int rarity, RegionPosition position) {
    RegionFeature feature = Feature(20, position);
    feature.oreType = type;
    feature.oreFrequency = rarity;
    return feature;
  }

  // The front's mountain for the region, before generation, with its state
  // reset as the front resets it and its grids sized as generate sizes them.
  StandInMountain& make(Region r) {
    front.reset();
    region = std::move(r);
    StandInMountain& g = MakeFrontGenerator<StandInMountain>(front, region);
    g.resetForAttempt();
    g.mTerrain.resize(64, 64, TerrainCell());
    g.mPlanCells.resize(64, 64, MountainGenerator::PlanCell());
    g.mUserBlocks.resize(256, 256, MountainGenerator::UserBlock());
    Dungeon& d = g.mMountain.dungeon;
    d.cells.resize(256, 256, DungeonCellType::Empty);
    d.roomIds.resize(256, 256, -1);
    d.spec.mask.resize(256, 256, DungeonMask::Free);
    return g;
  }

  // A room of the hand-built dungeon: {left, top, width, height}, its kind.
  static int AddRoom(MountainGenerator& g, sf::IntRect rect, int kind) {
    Dungeon& d = g.mMountain.dungeon;
    DungeonRoom room;
    room.rect = rect;
    room.index = static_cast<int>(d.rooms.size());
    room.kind = kind;
    d.rooms.push_back(room);
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        d.cells.at(x, y) = DungeonCellType::Room;
        d.roomIds.at(x, y) = room.index;
      }
    }
    g.mRoomStates.resize(d.rooms.size());
    return room.index;
  }

  // Every cell solid stone, or the rectangle's cells empty over a wall.
  void FillStone(MountainGenerator& g) {
    // Looked up once: a lookup by name walks the block list.
    const Block stone(Fg("STONE"));
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) g.mBlocks.at(x, y).foreground = stone;
    }
  }
  void Carve(MountainGenerator& g, sf::IntRect rect, std::uint16_t wall) {
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        g.mBlocks.at(x, y).foreground = Block();
        g.mBlocks.at(x, y).background = Block(wall);
      }
    }
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
};

}  // namespace tq::test
