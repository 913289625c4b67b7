// The region decoration pass over small grids of the game's real blocks: the
// numbers a plain region draws, frozen water, icicles, the fire moon, the
// graveyard's grouping and its stones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;

class Decoration : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/rock_wall_crystals", R"({"name": "Crystals", "att": "wall", "sprite": "sprite/wo/tombstone_7"})");
    p.add("wo", "wo/rock_wall_crystals_bright",
          R"({"name": "Bright", "att": "wall", "sprite": "sprite/wo/tombstone_7"})");
    p.add("wo", "wo/tombstone",
          R"({"name": "Tombstone", "type": "tombstone", "att": "normal", "sprite": "sprite/wo/tombstone_5"})");
    SpriteDbFile sprites;
    for (const char* name : {"sprite/wo/tombstone_5", "sprite/wo/tombstone_6", "sprite/wo/tombstone_7",
                             "sprite/wo/tombstone_8"}) {
      sprites.maps.push_back(test::StandingSprite(name, 8, 8));
    }
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  // A generator over an empty width by height grid whose playable bounds are
  // the whole grid.
  ScriptedGenerator& make(RegionType type, std::uint32_t seed, int width, int height) {
    region = MakeRegion(type, seed);
    random = Random(seed);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    generator->mBlocks.resize(width, height, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(width, height, -1);
    generator->mBounds = {kWorldFrame, kWorldFrame + height - 1, width, height};
    return *generator;
  }
  void fill(std::uint16_t type) {
    Array2D<BlockData>& blocks = generator->mBlocks;
    for (int x = 0; x < blocks.width(); ++x) {
      for (int y = 0; y < blocks.height(); ++y) blocks.at(x, y).foreground = Block(type);
    }
  }

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
};

WorldObjectInfo Object(const char* type, WorldObjectType kind = WorldObjectType::WorldObject) {
  WorldObjectInfo woi;
  woi.kind = kind;
  woi.type = GetResourceID(type);
  woi.sprite = GetResourceID("sprite/wo/tombstone_7");
  return woi;
}

// Neither frozen nor under a moon: one number per crystal record, one for the
// graveyard (plus its group count when it comes up), one for the patches of
// towns, ruins and surface connectors; the grid stays as it was.
TEST_F(Decoration, APlainRegionDrawsOnlyForCrystalsGraveyardAndPatches) {
  const std::vector<std::pair<RegionType, int>> types = {
      {RegionType::Town, 1},          {RegionType::SubRuins, 1}, {RegionType::ConnectorSurface, 1},
      {RegionType::ForestNew, 0},     {RegionType::FreebuildEmpty, 0}, {RegionType::Test, 0}};
  for (const auto& [type, patchDraws] : types) {
    SCOPED_TRACE(static_cast<int>(type));
    // A seed whose three crystal draws turn some but not all bright.
    std::uint32_t seed = 1;
    for (;; ++seed) {
      Random probe(seed);
      int bright = 0;
      for (int i = 0; i < 3; ++i) bright += probe.uniform() < 0.2 ? 1 : 0;
      if (bright == 1) break;
    }
    ScriptedGenerator& g = make(type, seed, 32, 32);
    auto& layer = g.mObjects[1];
    layer = {Object("wo/rock_wall_crystals"), Object("wo/egg"), Object("wo/rock_wall_crystals"),
             Object("wo/rock_wall_crystals", WorldObjectType::Removed), Object("wo/rock_wall_crystals")};
    const Array2D<BlockData> before = g.mBlocks;

    Random expected(seed);
    std::vector<bool> bright;
    for (int i = 0; i < 3; ++i) bright.push_back(expected.uniform() < 0.2);
    if (expected.uniform() < 0.05) expected.uniformInt(2, 4);
    for (int i = 0; i < patchDraws; ++i) expected.uniform();

    g.decorateRegion();
    EXPECT_EQ(random.state, expected.state);
    EXPECT_TRUE(test::SameCells(g.mBlocks, before));
    const int crystals[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
      const WorldObjectInfo& woi = layer[static_cast<std::size_t>(crystals[i])];
      EXPECT_EQ(woi.type, GetResourceID(bright[static_cast<std::size_t>(i)] ? "wo/rock_wall_crystals_bright"
                                                                            : "wo/rock_wall_crystals"));
      EXPECT_EQ(woi.sprite == ResourceID(), bright[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(layer[1].type, GetResourceID("wo/egg"));
    EXPECT_EQ(layer[3].type, GetResourceID("wo/rock_wall_crystals"));
  }
}

// Row 0 stone; rows 1 and 2 water in columns 0 .. 31 and lava in 32 .. 63.
TEST_F(Decoration, FrozenRegionsFreezeWaterButNeverLava) {
  ScriptedGenerator& g = make(RegionType::Test, 41, 64, 8);
  region.attributes.snowing = true;
  for (int x = 0; x < 64; ++x) {
    g.mBlocks.at(x, 0).foreground = FgBlock("STONE");
    for (int y = 1; y <= 2; ++y) {
      g.mBlocks.at(x, y).fluid = true;
      g.mBlocks.at(x, y).fluidKind = x < 32 ? 0 : 2;
    }
  }
  g.decorateRegion();

  int ice = 0, weak = 0, water = 0;
  for (int x = 0; x < 64; ++x) {
    SCOPED_TRACE(x);
    for (int y = 1; y <= 2; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      if (x >= 32) {  // lava stays liquid (the surface snow may reach its floor)
        EXPECT_TRUE(cell.fluid);
        EXPECT_EQ(cell.fluidKind, 2);
        EXPECT_NE(cell.foreground.type, Fg("ICE"));
        EXPECT_NE(cell.foreground.type, Fg("ICE_WEAK"));
        continue;
      }
      // Under open air the noise picks ice, weak ice or water; under water
      // only weak ice or water.
      std::uint16_t expected = 0;
      if (y == 2) {
        const double n = random.noise(0.1 * x, 0.2, 0.0);
        if (n < 0.2) expected = n < -0.1 ? Fg("ICE_WEAK") : Fg("ICE");
      } else if (random.noise(0.2 * x, 0.2, 0.0) < -0.3) {
        expected = Fg("ICE_WEAK");
      }
      // Water left open may get snow on its floor.
      if (expected != 0) {
        EXPECT_EQ(cell.foreground.type, expected) << "row " << y;
      } else {
        EXPECT_TRUE(cell.foreground.type == 0 || cell.foreground.type == Fg("SNOW_COVER")) << "row " << y;
      }
      EXPECT_EQ(cell.fluid, expected == 0) << "row " << y;
      ice += cell.foreground.type == Fg("ICE") ? 1 : 0;
      weak += cell.foreground.type == Fg("ICE_WEAK") ? 1 : 0;
      water += cell.fluid ? 1 : 0;
    }
  }
  EXPECT_GT(ice, 0);
  EXPECT_GT(weak, 0);
  EXPECT_GT(water, 0);
}

TEST_F(Decoration, IcicleVariantsRunFromRootToTip) {
  // A seed for each icicle length.
  const auto seedFor = [](int length) {
    std::uint32_t seed = 1;
    while (Random(seed).uniformInt(1, 3) != length) ++seed;
    return seed;
  };
  struct Case {
    const char* what;
    int length;
    bool upwards;
    int blockerAt;  // cells from the start; -1: none
    std::vector<int> variants;
  };
  const std::vector<Case> cases = {
      {"stalactite of 3", 3, false, -1, {1, 2, 3}}, {"stalactite of 1", 1, false, -1, {3}},
      {"stalagmite of 2", 2, true, -1, {1, 0}},     {"stalagmite of 3", 3, true, -1, {2, 1, 0}},
      {"stopped by stone", 3, false, 1, {1}},       {"stopped by a platform", 3, true, 2, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedGenerator& g = make(RegionType::Test, seedFor(c.length), 4, 16);
    const int dy = c.upwards ? 1 : -1;
    if (c.blockerAt >= 0) {
      g.mBlocks.at(1, 8 + dy * c.blockerAt).foreground = FgBlock(c.upwards ? "STONE_PLATFORM" : "STONE");
    }
    g.growIceSpike(1, 8, c.upwards);
    const std::uint16_t spike = Fg(c.upwards ? "ICE_STALAGMITE" : "ICE_STALACTITE");
    for (int k = 0; k < 4; ++k) {
      const Block& block = g.mBlocks.at(1, 8 + dy * k).foreground;
      if (k < static_cast<int>(c.variants.size())) {
        EXPECT_EQ(block.type, spike) << k;
        EXPECT_EQ(block.variant, c.variants[static_cast<std::size_t>(k)]) << k;
        EXPECT_FALSE(block.packedValid);
      } else {
        EXPECT_NE(block.type, spike) << k;
      }
    }
  }

  // Spikes cut off at the grid's edge leave the shared outside cell alone.
  for (const bool upwards : {false, true}) {
    SCOPED_TRACE(upwards ? "stalagmite at the top row" : "stalactite at the bottom row");
    ScriptedGenerator& g = make(RegionType::Test, seedFor(3), 4, 16);
    const int start = upwards ? 15 : 0;
    g.growIceSpike(1, start, upwards);
    EXPECT_EQ(g.mBlocks.at(1, start).foreground.type, Fg(upwards ? "ICE_STALAGMITE" : "ICE_STALACTITE"));
    EXPECT_TRUE(g.mBlocks.at(1, upwards ? 16 : -1).empty());
  }
}

// Stone with air holes under the snow moon: stone turns to ice only, and an
// icicle hangs only from new ice.
TEST_F(Decoration, TheSnowMoonTurnsStoneToIceWithIcicles) {
  ScriptedGenerator& g = make(RegionType::Test, 3, 128, 32);
  region.moonType = 11;
  fill(Fg("STONE"));
  for (int x = 0; x < 128; ++x) {
    for (int y = 4; y < 8; ++y) g.mBlocks.at(x, y).foreground = Block();
  }
  g.decorateRegion();
  int iceCells = 0, icicles = 0;
  for (int x = 0; x < 128; ++x) {
    const std::uint16_t roof = g.mBlocks.at(x, 8).foreground.type;
    if (g.mBlocks.at(x, 7).foreground.type == Fg("ICE_STALACTITE")) {
      ++icicles;
      EXPECT_TRUE(roof == Fg("ICE") || roof == Fg("ICE_WEAK")) << x;
    }
    for (int y = 0; y < 32; ++y) {
      const std::uint16_t type = g.mBlocks.at(x, y).foreground.type;
      if (y >= 4 && y < 8) continue;
      EXPECT_TRUE(type == Fg("ICE") || type == Fg("ICE_WEAK") || type == Fg("STONE") ||
                  type == Fg("STONE_W_LICHEN"))
          << x << ", " << y;
      iceCells += type == Fg("ICE") || type == Fg("ICE_WEAK") ? 1 : 0;
    }
  }
  EXPECT_GT(iceCells, 0);
  EXPECT_GT(icicles, 0);
}

// Under the death moon the set's relatives turn to bone too: a graystone
// relative does, basalt (no member's relative) never does.
TEST_F(Decoration, TheDeathMoonTakesRelativesOfItsSet) {
  constexpr int kWidth = 128, kHeight = 32;
  ScriptedGenerator& g = make(RegionType::Test, 5, kWidth, kHeight);
  region.moonType = 10;
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) g.mBlocks.at(x, y).foreground = FgBlock(x % 2 ? "GRAYSTONE_BIG_1" : "BASALT");
  }
  g.decorateRegion();
  int bone = 0;
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const std::uint16_t type = g.mBlocks.at(x, y).foreground.type;
      const bool expected = x % 2 == 1 && random.noise(0.2 * x, 0.2 * y, 0.0) < -0.25 &&
                            random.noise(0.04 * x, 0.04 * y, 0.0) < 0.0;
      EXPECT_EQ(type == Fg("BONE_SKULLS"), expected) << x << ", " << y;
      bone += expected ? 1 : 0;
    }
  }
  EXPECT_GT(bone, 0);
}

// Stone with air holes under the fire moon: the top row never burns, and
// burning rock catches fire exactly where air lies above it.
TEST_F(Decoration, TheFireMoonLeavesTheTopRowAndSetsFireUnderAir) {
  constexpr int kWidth = 128, kHeight = 32;
  ScriptedGenerator& g = make(RegionType::Test, 9, kWidth, kHeight);
  region.moonType = 18;
  fill(Fg("STONE"));
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight - 1; ++y) {
      if ((x * 7 + y * 3) % 5 == 0) g.mBlocks.at(x, y).foreground = Block();
    }
  }
  const Array2D<BlockData> before = g.mBlocks;
  g.decorateRegion();
  int flaming = 0, burning = 0;
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_NE(g.mBlocks.at(x, kHeight - 1).foreground.type, Fg("VOLANIC_ROCK_FLAMING")) << x;
    for (int y = 0; y < kHeight; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      const bool flames = cell.foreground.type == Fg("VOLANIC_ROCK_FLAMING");
      if (flames) {
        EXPECT_EQ(before.at(x, y).foreground.type, Fg("STONE"));
      }
      EXPECT_EQ(cell.fire, flames && g.mBlocks.at(x, y + 1).foreground.type == 0) << x << ", " << y;
      flaming += flames ? 1 : 0;
      burning += cell.fire ? 1 : 0;
    }
  }
  EXPECT_GT(flaming, 0);
  EXPECT_GT(burning, 0);

  // Under a moon that burns, a top row that would burn stays as it is.
  for (std::uint32_t seed = 1; seed < 400; ++seed) {
    Random probe(seed);
    bool wouldBurn = false;
    for (int x = 0; x < kWidth && !wouldBurn; ++x) {
      wouldBurn = probe.noise(0.2 * x, 0.2 * (kHeight - 1), 0.0) < -0.55 &&
                  probe.noise(0.04 * x, 0.04 * (kHeight - 1), 0.0) < 0.0;
    }
    if (!wouldBurn) continue;
    ScriptedGenerator& top = make(RegionType::Test, seed, kWidth, kHeight);
    region.moonType = 18;
    fill(Fg("STONE"));
    top.decorateRegion();
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_NE(top.mBlocks.at(x, kHeight - 1).foreground.type, Fg("VOLANIC_ROCK_FLAMING")) << x;
    }
    return;
  }
  FAIL() << "no seed burns the top row";
}

TEST_F(Decoration, ClusteringTakesNearPositionsOffTheFront) {
  using Positions = std::vector<sf::Vector2<int>>;
  Positions ten;
  for (int i = 0; i < 10; ++i) ten.push_back({i % 3, i / 3});
  struct Case {
    const char* what;
    Positions positions;
    int maxGroups;
    double mean;
    std::vector<Positions> groups;
  };
  const std::vector<Case> cases = {
      {"nothing to group", {}, 3, 5.0, {}},
      // Sizes around 100: every position within 5 of the first joins; (3, 4)
      // lies exactly 5 away, (4, 4) farther.
      {"distance at most 5", {{0, 0}, {6, 0}, {4, 4}, {3, 4}, {0, 5}, {0, 6}}, 0, 100.0,
       {{{0, 0}, {3, 4}, {0, 5}}, {{6, 0}, {4, 4}}, {{0, 6}}}},
      {"one group takes every near position", ten, 2, 100.0, {ten}},
      {"sizes around one", {{0, 0}, {1, 0}, {2, 0}}, 0, 1.0, {{{0, 0}}, {{1, 0}}, {{2, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedGenerator& g = make(RegionType::Test, 17, 4, 4);
    Random expected(17);
    const auto groups = g.clusterPositions(c.positions, c.maxGroups, c.mean);
    EXPECT_EQ(groups, c.groups);
    for (std::size_t i = 0; i < groups.size(); ++i) expected.normal(c.mean, c.mean * 0.25);
    EXPECT_EQ(random.state, expected.state);
  }

  // Ten positions close together, sizes near 5: two groups at most, each as
  // large as its drawn size allows.
  ScriptedGenerator& g = make(RegionType::Test, 23, 4, 4);
  Random sizes(23);
  const auto groups = g.clusterPositions(ten, 2, 5.0);
  ASSERT_EQ(groups.size(), 2u);
  std::size_t left = ten.size();
  for (const Positions& group : groups) {
    const std::size_t size = static_cast<std::size_t>(std::max(1, static_cast<int>(sizes.normal(5.0, 1.25))));
    EXPECT_EQ(group.size(), std::min(size, left));
    left -= group.size();
  }
}

// A flat stone floor with a slope under one column: a graveyard comes up for
// some seeds, and every stone stands on a flat block with an epitaph.
TEST_F(Decoration, GraveyardStonesStandOnFlatFloorWithEpitaphs) {
  constexpr int kWidth = 40;
  int graveyards = 0;
  for (std::uint32_t seed = 1; seed < 300 && graveyards < 3; ++seed) {
    Random probe(seed);
    if (probe.uniform() >= 0.05) continue;
    ++graveyards;
    ScriptedGenerator& g = make(RegionType::Test, seed, kWidth, 8);
    for (int x = 0; x < kWidth; ++x) g.mBlocks.at(x, 0).foreground = FgBlock(x % 5 == 2 ? "STONE_SLOPE" : "STONE");
    g.decorateRegion();
    const auto& stones = g.mObjects[0];
    EXPECT_FALSE(stones.empty());
    for (const WorldObjectInfo& stone : stones) {
      EXPECT_EQ(stone.type, GetResourceID("wo/tombstone"));
      EXPECT_EQ(stone.y, 1);
      EXPECT_FALSE(stone.fixedText.empty());
      EXPECT_EQ(GetBlockInfo(g.mBlocks.at(stone.x, 0).foreground.type, true).geometry, GEOMETRY_TYPE_FULL);
      const std::string sprite = GetResourceName(stone.sprite);
      EXPECT_TRUE(sprite == "sprite/wo/tombstone_5" || sprite == "sprite/wo/tombstone_6" ||
                  sprite == "sprite/wo/tombstone_7" || sprite == "sprite/wo/tombstone_8")
          << sprite;
    }
  }
  EXPECT_GT(graveyards, 0);
}

}  // namespace
}  // namespace tq
