// The town's row of houses (the number of slots by theme, planned houses
// beyond the slots, a failed house and a row where every house fails, the
// townsfolk by theme), the planning of the decorations beside and between
// the houses, and the bumps and dips of the ground.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/town/town_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/rooms/buildingparts.h"

namespace tq {
namespace {

using test::LogCapture;
using Town = test::TownTest;
using D = TownGenerator;

// ---- The row of houses ----

TEST_F(Town, TheThemeSetsTheNumberOfSlotsAndTheGapsBetweenHouses) {
  struct Case {
    int theme;
    int span;
    int spacing;
    int gap;
  };
  const Case cases[] = {{0, 4 * 256 / 7, 8, 2}, {35, 4 * 256 / 5, 4, 1}, {36, 4 * 256 / 7, 8, 2}};
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "theme " << c.theme << " seed " << seed);
      Region r = TownRegion(seed);
      r.attributes.variant = c.theme;
      TownGenerator& g = make(std::move(r));
      random().seed(seed);
      LayGround(g);
      g.loadFeatures();
      Random reference = random();
      (void)GetHouseTemplates(reference, g.mPlan.style, 1);
      const int slots = c.span / (c.spacing + kHouseWidth) + reference.uniformInt(-1, 0);

      const std::vector<sf::IntRect> houses = g.placeHouses();
      ASSERT_EQ(static_cast<int>(houses.size()), slots);
      ASSERT_EQ(g.mFeatures.size(), houses.size());
      // Centred on the grid, left to right, each aimed at least the gap past
      // the one before (the search may step it one column back).
      const int total = slots * kHouseWidth + (slots - 1) * c.spacing;
      EXPECT_LE(houses.front().left, 128 - total / 2 + 4);
      for (std::size_t i = 1; i < houses.size(); ++i) {
        EXPECT_GE(houses[i].left - (houses[i - 1].left + houses[i - 1].width), c.gap - 1) << "house " << i;
      }
      // Every house marked in the plan, one cell beyond to the left and below.
      for (const sf::IntRect& h : houses) {
        EXPECT_TRUE(g.mPlanCells.at(h.left / 8 - 1, (h.top - h.height) / 8 - 1).house);
        EXPECT_TRUE(g.mPlanCells.at((h.left + h.width) / 8, h.top / 8).house);
      }
    }
  }
}

TEST_F(Town, MorePlannedHousesThanSlotsGetASlotEachAndNoTownsfolk) {
  Region r = TownRegion();
  r.features.assign(12, HouseFeature());
  TownGenerator& g = make(std::move(r));
  LayGround(g);
  g.loadFeatures();
  const std::vector<sf::IntRect> houses = g.placeHouses();
  EXPECT_EQ(houses.size(), 12u);
  ASSERT_EQ(g.mFeatures.size(), 12u);
  for (const SerialisedFeature& f : g.mFeatures) {
    EXPECT_EQ(f.kind, 1);
    EXPECT_NE(f.templateId.value, 0u);
    EXPECT_NE(f.area.width, 0);
  }
  // Only the houses the row adds bring their folk.
  EXPECT_TRUE(g.mNpcs.empty());
}

TEST_F(Town, AFailedHouseKeepsItsSlotAndTheRowGoesOn) {
  // Every slot holds a planned house; the one without a template fails.
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Region r = TownRegion(seed);
    r.features.assign(9, HouseFeature("template/town/house_plain_02"));
    r.features[4].templateId = GetResourceID("template/town/house_missing");
    TownGenerator& g = make(std::move(r));
    random().seed(seed);
    LayGround(g);
    g.loadFeatures();
    LogCapture log;
    const std::vector<sf::IntRect> houses = g.placeHouses();
    EXPECT_EQ(log.count("Couldn't place house at vec2i("), 1);
    ASSERT_EQ(houses.size(), 8u);
    const SerialisedFeature& failed = g.mFeatures[4];
    EXPECT_EQ(failed.kind, 0);
    EXPECT_EQ(failed.cell.y, 40);
    // Its neighbours stand either side of its target, not back at column 0.
    int before = 0;
    int after = 0;
    for (const sf::IntRect& h : houses) {
      EXPECT_GT(h.left, 40);
      before += h.left + h.width <= failed.cell.x;
      after += h.left > failed.cell.x;
    }
    EXPECT_EQ(before + after, 8);
    // The failed house marks no plan cell of its own: the marks are those
    // of the placed houses.
    Array2D<TownGenerator::PlanCell> marks(32, 32, TownGenerator::PlanCell());
    for (const sf::IntRect& h : houses) {
      for (int cx = h.left / 8 - 1; cx <= (h.left + h.width) / 8; ++cx) {
        for (int cy = (h.top - h.height) / 8 - 1; cy <= h.top / 8; ++cy) marks.at(cx, cy).house = true;
      }
    }
    EXPECT_EQ(g.mPlanCells, marks);
  }
}

TEST_F(Town, WhenEveryHouseFailsTheTownHasNoHousesPlanAndDecorations) {
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    Region r = TownRegion(seed);
    r.features.assign(3, HouseFeature("template/town/house_missing"));
    TownGenerator& g = make(std::move(r));
    random().seed(seed);
    // No ground: not even the plain houses the row adds find a place.
    g.loadFeatures();
    LogCapture log;
    EXPECT_TRUE(g.placeHouses().empty());
    EXPECT_GE(log.count("Couldn't place house at "), 3);
    for (const SerialisedFeature& f : g.mFeatures) EXPECT_EQ(f.kind, 0);
    for (int x = 0; x < g.mPlanCells.width(); ++x) {
      for (int y = 0; y < g.mPlanCells.height(); ++y) ASSERT_FALSE(g.mPlanCells.at(x, y).house);
    }
    EXPECT_TRUE(g.mNpcs.empty());
  }
}

TEST_F(Town, AWholeTownWithoutAHouseHasNoDecorationsAndItsCheckpointsNearColumnZero) {
  // One slot per planned house, none of which can be built.
  Region r = TownRegion(3);
  r.features.assign(16, HouseFeature("template/town/house_missing"));
  r.attributes.checkpointMode = 1;
  TownGenerator& g = make(std::move(r));
  LogCapture log;
  g.generate();
  EXPECT_EQ(log.count("Couldn't place house at "), 16);
  for (int x = 0; x < g.mPlanCells.width(); ++x) {
    for (int y = 0; y < g.mPlanCells.height(); ++y) ASSERT_FALSE(g.mPlanCells.at(x, y).house);
  }
  // No wall, well or pot plant went up, no lone lamp or planter either.
  for (int x = 0; x < 256; ++x) {
    for (int y = 32; y < 256; ++y) ASSERT_NE(g.mBlocks.at(x, y).foreground.type, Fg("STONE_BRICK")) << x << "," << y;
  }
  EXPECT_EQ(test::CountObjectsOfType(g, {"wo/lamp_stone", "wo/planter", "wo/lamppost"}), 0);
  // The checkpoints that found room stand by the left edge.
  for (const WorldObjectInfo& object : g.mObjects[3]) {
    if (object.type == GetResourceID("wo/checkpoint")) {
      EXPECT_LE(object.x, 12);
    }
  }
}

TEST_F(Town, TownsfolkTakeTheirHumanTypeFromTheTheme) {
  struct Case {
    int theme;
    int humanType;
  };
  const Case cases[] = {{0, 2}, {33, 64}, {34, 32}, {35, 256}, {36, 257}, {37, 258}, {12, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    Region r = TownRegion();
    r.attributes.variant = c.theme;
    TownGenerator& g = make(std::move(r));
    LayGround(g);
    g.loadFeatures();
    const std::vector<sf::IntRect> houses = g.placeHouses();
    ASSERT_FALSE(houses.empty());
    EXPECT_GE(g.mNpcs.size(), houses.size());
    EXPECT_LE(g.mNpcs.size(), 2 * houses.size());
    for (const SerialisedNPC& npc : g.mNpcs) {
      EXPECT_EQ(npc.kind, 16);
      EXPECT_EQ(npc.npcValue1, 0);
      EXPECT_EQ(npc.npcId, 16);
      EXPECT_EQ(npc.npcValue2, c.humanType);
    }
  }
}

// ---- Decorations ----

TEST_F(Town, DecorationsFillTheStripsBesideAndBetweenTheHousesInOrder) {
  const std::vector<sf::IntRect> houses = {{90, 44, 10, 12}, {108, 44, 10, 12}, {121, 44, 10, 12}};
  const int left = 90;
  const int right = 131;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    TownGenerator& g = make(TownRegion(seed));
    random().seed(seed);
    Random reference = random();
    const int wells = reference.uniformInt(0, 1);
    const int flowerbeds = reference.uniformInt(wells == 0 ? 1 : 0, 2);
    const int lamps = reference.uniformInt(0, 2);
    const bool walls = reference.uniform() < 0.8;

    const std::vector<D::Decoration> list = g.planDecorations(houses, left, right);
    std::size_t k = 0;
    // The region's ends.
    ASSERT_GE(list.size(), walls ? 4u : 2u);
    EXPECT_EQ(list[k++], (D::Decoration{D::DK_EDGE, 0, 32, 14, 1}));
    if (walls) {
      EXPECT_EQ(list[k++], (D::Decoration{D::DK_WALL, 14, 32, 2, 1}));
    }
    EXPECT_EQ(list[k++], (D::Decoration{D::DK_EDGE, 241, 32, 14, 1}));
    if (walls) {
      EXPECT_EQ(list[k++], (D::Decoration{D::DK_WALL, 241, 32, 2, 1}));
    }

    // Beside the town: two strips, each from its start without a hole,
    // within its limits; then the stretches between neighbours.
    struct Strip {
      int start;
      int end;
      bool between;
    };
    std::vector<Strip> strips;
    const bool leftFirst = list[k].x == 18;
    if (leftFirst) {
      strips = {{18, left - 1, false}, {right + 1, 256 - 18, false}};
    } else {
      strips = {{right + 1, 256 - 18, false}, {18, left - 1, false}};
    }
    strips.push_back({99, 109, true});
    strips.push_back({117, 122, true});
    for (const Strip& strip : strips) {
      int t = strip.start;
      int counts[7] = {};
      while (k < list.size() && list[k].x == t && t < strip.end) {
        const D::Decoration& d = list[k++];
        EXPECT_EQ(d.y, 32);
        EXPECT_LE(d.x + d.width, strip.end);
        ++counts[d.kind];
        if (d.kind == D::DK_GROUND) {
          EXPECT_GE(d.width, strip.between ? 2 : 3);
          EXPECT_LE(d.width, strip.between ? 4 : 6);
        }
        t += d.width;
      }
      if (strip.between) {
        EXPECT_EQ(counts[D::DK_WELL] + counts[D::DK_FLOWERBED], 0);
      } else {
        EXPECT_LE(counts[D::DK_WELL], wells);
        EXPECT_LE(counts[D::DK_FLOWERBED], flowerbeds);
        EXPECT_LE(counts[D::DK_LAMP], lamps);
        EXPECT_EQ(counts[D::DK_WALL] + counts[D::DK_POT_PLANT], 0);
      }
    }
    EXPECT_EQ(k, list.size());
  }
}

TEST_F(Town, OneHouseHasNoStretchBetweenAndAGapTooNarrowEndsItsStrip) {
  TownGenerator& g = make(TownRegion(7));
  // The left strip 18 .. 19 takes nothing (every ground is at least 3).
  const std::vector<D::Decoration> list = g.planDecorations({{20, 44, 200, 12}}, 20, 220);
  for (const D::Decoration& d : list) {
    if (d.kind == D::DK_EDGE || (d.kind == D::DK_WALL && (d.x == 14 || d.x == 241))) continue;
    EXPECT_GE(d.x, 221);
    EXPECT_LE(d.x + d.width, 238);
  }
}

TEST_F(Town, GroundDecorationsRaiseBumpsOrLowerDipsWithSlopedEnds) {
  const Block slope(207);
  Block mirrored(207);
  mirrored.flipH = true;
  struct Case {
    int width;
    std::vector<Block> raised;   // row 32, columns x .. x + width - 2
    std::vector<Block> lowered;  // row 31
  };
  const Case cases[] = {
      {5, {slope, Block(205), Block(205), mirrored}, {mirrored, Block(), Block(), slope}},
      {4, {slope, Block(205), mirrored}, {mirrored, Block(), slope}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "width " << c.width << " seed " << seed);
      TownGenerator& g = make(TownRegion(seed));
      random().seed(seed);
      LayGround(g);
      Random reference = random();
      const bool shaped = reference.uniform() <= 0.75;
      const bool lowered = shaped && reference.uniform() < 0.5;
      g.buildDecoration({D::DK_GROUND, 50, 32, c.width, 1}, false);
      for (int i = 0; i < c.width - 1; ++i) {
        const BlockData& top = g.mBlocks.at(50 + i, 32);
        const BlockData& soil = g.mBlocks.at(50 + i, 31);
        EXPECT_EQ(top.foreground, shaped && !lowered ? c.raised[static_cast<std::size_t>(i)] : Block()) << i;
        EXPECT_EQ(soil.foreground, lowered ? c.lowered[static_cast<std::size_t>(i)] : Block(205)) << i;
        EXPECT_EQ(soil.foregroundExtra, lowered || !shaped ? (lowered ? 0 : 1) : 1) << i;
      }
      // The last column of the decoration is left as it was.
      EXPECT_EQ(g.mBlocks.at(50 + c.width - 1, 32).foreground, Block());
      EXPECT_EQ(g.mBlocks.at(50 + c.width - 1, 31).foreground, Block(205));
    }
  }
  // Narrower than four: no shape and no draw.
  TownGenerator& g = make(TownRegion());
  LayGround(g);
  const std::uint32_t state = random().state;
  g.buildDecoration({D::DK_GROUND, 50, 32, 3, 1}, false);
  EXPECT_EQ(random().state, state);
  EXPECT_EQ(g.mBlocks.at(50, 32).foreground, Block());
}

TEST_F(Town, GlassLampsSwapTheirLamppostAndLoneObjectsWaitForRoom) {
  int glassy = 0;
  int stone = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    TownGenerator& g = make(TownRegion(seed));
    random().seed(seed);
    LayGround(g);
    g.buildDecoration({D::DK_LAMP, 60, 32, 4, 1}, true);
    EXPECT_EQ(test::CountObjectsOfType(g, {"wo/lamppost"}), 0);
    glassy += test::CountObjectsOfType(g, {"wo/lamppost_glass"});
    stone += test::CountObjectsOfType(g, {"wo/lamp_stone"});
    EXPECT_EQ(test::CountObjectsOfType(g, {"wo/lamppost_glass", "wo/lamp_stone"}), 1);
  }
  EXPECT_GT(glassy, 0);
  EXPECT_GT(stone, 0);
}

}  // namespace
}  // namespace tq
