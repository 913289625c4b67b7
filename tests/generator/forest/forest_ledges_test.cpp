// The forest's cave features and husks: the areas large caves are split
// into, the quota pass, small areas, and the husk count's draws, on cave
// fixtures built here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generator/forest/forest_fixture.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/region.h"

namespace tq {
namespace {

class LedgeForestTest : public test::ForestFixture<ForestGenerator> {
 protected:
  void addContent(test::TestPackage& p) override {
    for (const char* name : {"wo/ornament_earthen", "wo/egg"}) {
      p.add("wo", name, R"({"name": "Thing", "att": "normal", "sprite": "sprite/t/small"})");
    }
    p.add("wo", "wo/tombstone", R"({"name": "Stone", "att": "normal", "sprite": "sprite/wo/tombstone_5"})");
    SpriteDbFile sprites;
    for (const char* name : {"sprite/t/small", "sprite/wo/tombstone_5", "sprite/wo/tombstone_6",
                             "sprite/wo/tombstone_7", "sprite/wo/tombstone_8"}) {
      sprites.maps.push_back(test::StandingSprite(name, 8, 16));
    }
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }
  ForestGenerator& make() { return makeForest(53, "The Barrow Wood"); }

  // Solid stone with open boxes of width by height cells (walls behind),
  // one cave record each with its bounds as the cave pass keeps them.
  void carveCaves(ForestGenerator& g, int count, int width, int height) {
    const Block stone = FgBlock("STONE");
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) g.mBlocks.at(x, y).foreground = stone;
    }
    for (int n = 0; n < count; ++n) {
      const int left = 10 + (n % 6) * 40;
      const int bottom = 10 + (n / 6) * 30;
      for (int x = left; x < left + width; ++x) {
        for (int y = bottom; y < bottom + height; ++y) {
          g.mBlocks.at(x, y).foreground = Block();
          g.mBlocks.at(x, y).background = Block(Wall("CLAY_WALL"));
        }
      }
      BlockCluster cave;
      cave.x = left + width / 2;
      cave.y = bottom + height / 2;
      cave.count = width * height;
      cave.bounds = {left, bottom + height, width, height};
      g.mCaves.caves.push_back(cave);
    }
  }

};

TEST_F(LedgeForestTest, LargeCavesAreSplitIntoPieces) {
  struct Case {
    int count;
    std::vector<sf::IntRect> pieces;  // empty: kept whole
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {600, {}, {}},
      // k = 2: the wide box halves across, then its first half (a later
      // piece of equal area does not replace it) halves down.
      {601, {{0, 100, 20, 10}, {20, 100, 20, 20}, {0, 90, 20, 10}}, {176, 314, 176}},
      // k = 3: the square piece goes next, halved down as well.
      {801,
       {{0, 100, 20, 10}, {20, 100, 20, 10}, {0, 90, 20, 10}, {20, 90, 20, 10}},
       {176, 176, 176, 176}},
  };
  for (const Case& c : cases) {
    ForestGenerator& g = make();
    BlockCluster cave;
    cave.count = c.count;
    cave.bounds = {0, 100, 40, 20};
    g.mCaves.caves = {cave};
    const std::vector<ForestGenerator::CaveArea> areas = g.caveAreas();
    SCOPED_TRACE(c.count);
    if (c.pieces.empty()) {
      ASSERT_EQ(areas.size(), 1u);
      EXPECT_EQ(areas[0].pieceIndex, -1);
      EXPECT_EQ(areas[0].size, 600);
      EXPECT_EQ(areas[0].rect, cave.bounds);
      continue;
    }
    ASSERT_EQ(areas.size(), c.pieces.size());
    for (std::size_t p = 0; p < areas.size(); ++p) {
      EXPECT_EQ(areas[p].rect, c.pieces[p]) << p;
      EXPECT_EQ(areas[p].size, c.sizes[p]) << p;
      EXPECT_EQ(areas[p].pieceIndex, static_cast<int>(p));
      EXPECT_EQ(areas[p].caveIndex, 0);
    }
  }
}

TEST_F(LedgeForestTest, DominantCaveKindPrefersTheSmallerOnTies) {
  ForestGenerator& g = make();
  // Columns 0..15 over plan cells (0, 1) and (1, 1): 8 columns each.
  g.mPlanCells.at(0, 1).caveKind = 2;
  g.mPlanCells.at(1, 1).caveKind = 1;
  BlockCluster cave;
  cave.count = 50;
  cave.bounds = {0, 15, 16, 8};
  g.mCaves.caves = {cave};
  EXPECT_EQ(g.caveAreas()[0].caveKind, 1);
  g.mPlanCells.at(1, 1).caveKind = 2;
  EXPECT_EQ(g.caveAreas()[0].caveKind, 2);
}

TEST_F(LedgeForestTest, NoCavesNoFeaturesNoHusks) {
  ForestGenerator& g = make();
  g.placeCaveFeatures();
  g.placeHusks();
  EXPECT_TRUE(g.mCaveFeatures.empty());
  for (const auto& layer : g.mObjects) EXPECT_TRUE(layer.empty());
}

TEST_F(LedgeForestTest, TinyAreasNeverGetAFeature) {
  ForestGenerator& g = make();
  carveCaves(g, 12, 3, 3);  // 9 cells each
  g.placeCaveFeatures();
  EXPECT_TRUE(g.mCaveFeatures.empty());
}

TEST_F(LedgeForestTest, QuotaPassComesFirstAndSmallAreasGetNoLedges) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    ForestGenerator& g = make();
    g.mRandom->seed(seed);
    carveCaves(g, 30, 12, 6);  // 72 cells: too small for ledges
    g.placeCaveFeatures();
    ASSERT_FALSE(g.mCaveFeatures.empty());
    // The quota pass walks the kinds in order, so the kinds placed first
    // never go down.
    int last = 0;
    bool ordered = true;
    for (const ForestGenerator::CaveFeature& f : g.mCaveFeatures) {
      EXPECT_NE(f.kind, ForestGenerator::CF_WOOD_LEDGE);
      EXPECT_EQ(f.pieceIndex, -1);
      if (f.kind < last) ordered = false;
      if (ordered) last = f.kind;
    }
    // The first feature comes from the quota pass: ornaments in scheme 0,
    // egg nests in scheme 1 (or tombstones when their quota drew 2).
    EXPECT_TRUE(g.mCaveFeatures[0].kind == ForestGenerator::CF_ORNAMENTS ||
                g.mCaveFeatures[0].kind == ForestGenerator::CF_TOMBSTONES ||
                g.mCaveFeatures[0].kind == ForestGenerator::CF_EGG_NEST);
    EXPECT_LE(static_cast<int>(g.mCaveFeatures.size()), 40);
    // Recorded rects are grown, with the floor search's extra height for
    // ornaments and tombstones.
    const ForestGenerator::CaveFeature& f = g.mCaveFeatures[0];
    const sf::IntRect& bounds = g.mCaves.caves[f.caveIndex].bounds;
    const int extra = f.kind == ForestGenerator::CF_EGG_NEST ? 0 : 4;
    EXPECT_EQ(f.rect, sf::IntRect(bounds.left - 4, bounds.top + 2, bounds.width + 8, bounds.height + 4 + extra));
  }
}

TEST_F(LedgeForestTest, HuskTargetZeroDrawsOnlyTheCountAndTheShuffle) {
  // Find a seed whose first draw says no husks.
  std::uint32_t seed = 1;
  for (;; ++seed) {
    Random probe(seed);
    if (probe.uniform() < 0.25) break;
  }
  ForestGenerator& g = make();
  carveCaves(g, 5, 12, 6);
  for (BlockCluster& cave : g.mCaves.caves) g.mUserBlocks.at(cave.x, cave.y).kind = 5;
  g.mRandom->seed(seed);
  Random expected = *g.mRandom;
  expected.uniform();
  expected.shuffledRange(0, 4);
  const Array2D<BlockData> before = g.mBlocks;
  g.placeHusks();
  EXPECT_EQ(test::DrawsBetween(expected, *g.mRandom), 0);
  EXPECT_TRUE(test::SameCells(before, g.mBlocks));
}

// The structure list: lamps and stations first (fewer with trees), then the
// group the cave set and the moon choose, then the extra.
TEST_F(LedgeForestTest, SurfaceStructureListFollowsSpawnSetMoonAndTrees) {
  using G = ForestGenerator;
  struct Case {
    int spawnSet;
    int moon;
    bool trees;
  };
  for (const Case& c : {Case{32, 0, false}, Case{32, 0, true}, Case{1, 13, false}, Case{16, 13, true}}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      G& g = make();
      Region& region = *mRegions.back();
      region.attributes.primaryMobSet = c.spawnSet;
      region.moonType = c.moon;
      if (c.trees) {
        RegionFeature trees;
        trees.type = 16;
        region.features.push_back(trees);
      }
      *g.mRandom = Random(seed);
      const std::vector<int> kinds = g.surfaceStructureKinds();
      SCOPED_TRACE(testing::Message() << c.spawnSet << " " << c.moon << " " << c.trees << " " << seed);
      std::size_t lamps = 0;
      while (lamps < kinds.size() && (kinds[lamps] == G::SS_WOODEN_LAMP || kinds[lamps] == G::SS_BLESSING_STATION)) {
        ++lamps;
      }
      EXPECT_GE(lamps, c.trees ? 1u : 4u);
      EXPECT_LE(lamps, c.trees ? 4u : 8u);
      const std::vector<int> rest(kinds.begin() + static_cast<long>(lamps), kinds.end());
      if (c.moon == 13) {
        std::size_t spires = 0;
        while (spires < rest.size() && rest[spires] == G::SS_WEREWOLF_SPIRE) ++spires;
        EXPECT_EQ(spires % 2, 0u);
        EXPECT_GE(spires, c.trees ? 6u : 14u);
        EXPECT_LE(spires, c.trees ? 16u : 20u);
        EXPECT_LE(rest.size() - spires, 1u);
      } else {
        // Set 32: two to five ruins, then always a watch tower.
        ASSERT_GE(rest.size(), 3u);
        ASSERT_LE(rest.size(), 6u);
        EXPECT_EQ(rest.back(), G::SS_WATCH_TOWER);
        for (std::size_t k = 0; k + 1 < rest.size(); ++k) EXPECT_EQ(rest[k], G::SS_RUINS);
      }
    }
  }
}

// Without any surface the bone sweeps all come up empty and place nothing.
TEST_F(LedgeForestTest, BoneChunksWithoutSurfacePlaceNothing) {
  ForestGenerator& g = make();
  g.mTerrain.resize(32, 32, TerrainCell());
  const Random before = *g.mRandom;
  g.placeBoneChunks();
  for (int layer = 0; layer < 4; ++layer) EXPECT_TRUE(g.mObjects[layer].empty());
  // Noise draws nothing, and no scatter ran.
  EXPECT_EQ(g.mRandom->uniform(), Random(before).uniform());
}

}  // namespace
}  // namespace tq
