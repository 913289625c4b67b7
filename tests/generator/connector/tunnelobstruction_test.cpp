// The tunnel's obstruction and ore passes on a hand-made tunnel over the
// game's block table: the plug, boulder pile and wyrmroot forms with their
// floor and roof searches, the disc fill, the two ore deposits with their
// sizes, lining mask and fallback block, and the plain theme's boulders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

// The tunnel of the fixtures: width 8, open over the rows 120 .. 127 and the
// columns 92 .. 163, inside the fill rect (columns 88 .. 167, rows 91 .. 170).
constexpr int kA = 8;
constexpr int kFloor = 120;
constexpr int kRoof = 128;
constexpr int kLeft = 92;
constexpr int kRight = 163;
constexpr int kMidX = 128;
constexpr int kMidY = 124;
const sf::IntRect kFill(88, 170, 80, 80);

class TunnelPassTest : public test::ToolkitTest {
 protected:
  ConnectorGenerator& make(std::uint32_t seed) {
    mRegion = test::MakeRegion(RegionType::ConnectorTunnel, seed);
    ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    g.resetForAttempt();
    mFront->random().seed(seed);
    g.mRockBlock = Fg("GRAYSTONE");
    return g;
  }

  // The fill rect of indestructible rock, the tunnel lined with `lining`
  // rows of the block above and below.
  static void carve(ConnectorGenerator& g, int lining, std::uint16_t rock) {
    for (int x = kFill.left; x < kFill.left + kFill.width; ++x) {
      for (int y = kFill.top - kFill.height + 1; y <= kFill.top; ++y) {
        const bool inside = x >= kLeft && x <= kRight;
        std::uint16_t type = kIndestructium;
        if (inside && y >= kFloor && y < kRoof) {
          type = 0;
        } else if (inside && y >= kFloor - lining && y < kRoof + lining) {
          type = rock;
        }
        g.mBlocks.at(x, y).foreground = Block(type);
      }
    }
  }

  static int count(const ConnectorGenerator& g, std::uint16_t type) {
    int n = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) n += g.mBlocks.at(x, y).foreground.type == type;
    }
    return n;
  }

  static constexpr std::uint16_t kIndestructium = 1;
  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// ---- Obstruction ----

class TunnelObstructionTest : public TunnelPassTest {
 protected:
  static std::uint16_t plug() { return Fg("REDSTONE"); }
};

TEST_F(TunnelObstructionTest, ThePlugSitsOnTheRoofFoundFromTheFloorInsideTheFill) {
  const struct Case {
    const char* name;
    int y;
    sf::IntRect fill;
    bool chimney;  // open for 30 rows above the floor around the column
    int roof;
  } cases[] = {
      {"floor found in the fill", 118, kFill, false, kRoof},
      // The air above is outside the fill: the search stays at y, which is rock.
      {"column outside the fill", 118, {0, 255, 100, 256}, false, 118},
      {"no roof within twice the width", 124, kFill, true, kFloor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      ConnectorGenerator& g = make(seed);
      carve(g, 40, Fg("GRAYSTONE"));
      if (c.chimney) {
        for (int x = kMidX - 8; x <= kMidX + 8; ++x) {
          for (int y = kFloor; y < kFloor + 30; ++y) g.mBlocks.at(x, y).foreground = Block();
        }
      }
      g.placeObstruction(kMidX, c.y, kA, c.fill, plug());
      const int top = c.roof + 12;
      // The passages stay below the roof's fifth row; above it the core is whole.
      for (int x = kMidX - 2; x <= kMidX + 1; ++x) {
        for (int y = c.roof + 5; y <= top; ++y) EXPECT_EQ(g.mBlocks.at(x, y).foreground.type, plug()) << x << "," << y;
      }
      // Nothing of the core above its top; lumps reach at most six rows higher.
      const int above = c.chimney ? top + 7 : top + 1;
      EXPECT_NE(g.mBlocks.at(kMidX - 1, above).foreground.type, plug());
    }
  }
}

TEST_F(TunnelObstructionTest, LumpsFillOnlyEmptyCellsAndEachPassageOpensAtMostNineCells) {
  bool lumpsSeen = false;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    for (const bool open : {false, true}) {
      ConnectorGenerator& g = make(seed);
      // Solid rock: no air for the floor, so the roof is the row itself.
      carve(g, open ? 40 : 200, Fg("GRAYSTONE"));
      if (!open) {
        for (int x = kLeft; x <= kRight; ++x) {
          for (int y = kFloor; y < kRoof; ++y) g.mBlocks.at(x, y).foreground = Block(Fg("GRAYSTONE"));
        }
      }
      const Array2D<BlockData> before = g.mBlocks;
      g.placeObstruction(kMidX, kMidY, kA, kFill, plug());
      const int roof = open ? kRoof : kMidY;
      const int top = roof + 12;
      const int bottom = top - (kA + 24);
      int opened = 0;
      for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
          const std::uint16_t was = before.at(x, y).foreground.type;
          const std::uint16_t is = g.mBlocks.at(x, y).foreground.type;
          const bool core = x >= kMidX - 2 && x <= kMidX + 1 && y > bottom && y <= top;
          if (core) {
            EXPECT_TRUE(is == plug() || is == 0) << x << "," << y;
            opened += is == 0;
          } else if (was != 0) {
            EXPECT_EQ(is, was) << x << "," << y;
          } else if (is == plug()) {
            lumpsSeen = true;
            EXPECT_TRUE(x >= kMidX - 8 && x <= kMidX + 8 && y >= bottom - 6 && y <= top + 6) << x << "," << y;
          }
        }
      }
      if (!open) {
        // Both passages start in the whole core; each clears one cell and
        // at most four to either side.
        EXPECT_GE(opened, 2);
        EXPECT_LE(opened, 18);
      }
    }
  }
  EXPECT_TRUE(lumpsSeen);
}

TEST_F(TunnelObstructionTest, APassageIsGivenUpAfterFiveHundredMisses) {
  ConnectorGenerator& g = make(7);
  carve(g, 40, Fg("GRAYSTONE"));
  const Array2D<BlockData> before = g.mBlocks;
  const Random start = mFront->random();
  // Far off the grid: the core, lumps and passages have no cell to work on.
  g.placeObstruction(-100, kMidY, kA, kFill, plug());
  EXPECT_TRUE(test::SameCells(before, g.mBlocks));
  EXPECT_TRUE(g.mBlocks.at(-1, -1).empty());
  // One draw per lump cell (5 x 33) plus the radius of each lump, then per
  // passage its row and 500 tries of two draws.
  Random replay = start;
  int steps = 0;
  while (replay.state != mFront->random().state && steps < 10000) {
    replay.uniform();
    ++steps;
  }
  EXPECT_GE(steps, 5 * 33 + 2 * 1001);
  EXPECT_LE(steps, 2 * 5 * 33 + 2 * 1001);
}

TEST_F(TunnelObstructionTest, TheDiscFillsEmptyCellsWithinTheRadiusInsideTheGrid) {
  const struct Case {
    int x, y, radius;
    int filled;
  } cases[] = {{100, 100, 0, 1}, {100, 100, 1, 5}, {100, 100, 2, 13}, {100, 100, 6, 113},
               // Clipped by the grid's corner.
               {0, 0, 2, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    ConnectorGenerator& g = make(1);
    g.fillCircleWithBlock(c.x, c.y, c.radius, plug());
    EXPECT_EQ(count(g, plug()), c.filled);
    EXPECT_TRUE(g.mBlocks.at(-1, -1).empty());
  }
  // Rock and air with state are not empty.
  ConnectorGenerator& g = make(1);
  g.mBlocks.at(101, 100).foreground = Block(Fg("GRAYSTONE"));
  g.mBlocks.at(99, 100).foreground.variant = 2;
  g.fillCircleWithBlock(100, 100, 1, plug());
  EXPECT_EQ(count(g, plug()), 3);
  EXPECT_EQ(g.mBlocks.at(101, 100).foreground.type, Fg("GRAYSTONE"));
  EXPECT_EQ(g.mBlocks.at(99, 100).foreground.variant, 2);
}

class TunnelBoulderPileTest : public TunnelPassTest {
 protected:
  void SetUp() override {
    TunnelPassTest::SetUp();
    for (int i = 1; i <= 3; ++i) {
      install("template/boulders/boulder_small_" + std::to_string(i), {"ss", "ss"}, "REDSTONE_DECORATIVE");
      install("template/boulders/boulder_large_" + std::to_string(i), {"lll", "lll", "lll"}, "REDSTONE");
    }
  }
  static void install(const std::string& name, std::vector<std::string> rows, const char* block) {
    test::TemplatePicture picture;
    picture.name = name;
    picture.foreground = std::move(rows);
    picture.blocks = {{'s', block}, {'l', block}};
    picture.anchorY = static_cast<int>(picture.foreground.size()) - 1;
    test::InstallTemplate(test::BuildTemplate(picture));
  }
};

TEST_F(TunnelBoulderPileTest, StonePlugsCloseTheRockAndBouldersFillTheGapOnlyWhenBothEndsAreFound) {
  const std::uint16_t stone = Fg("STONE");
  const struct Case {
    const char* name;
    sf::IntRect fill;
    bool topPlug;
    bool bottomPlug;
  } cases[] = {
      {"floor and roof", kFill, true, true},
      // The roof lies outside the fill: no top, no pile.
      {"no solid above", {88, kRoof - 1, 80, 37}, false, true},
      {"no solid below", {88, 170, 80, 50}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      ConnectorGenerator& g = make(seed);
      carve(g, 40, Fg("GRAYSTONE"));
      const Random start = mFront->random();
      g.placeObstruction(kMidX, kMidY, kA, c.fill, stone);
      // Twelve rows above the roof and below the floor; the last boulders
      // may reach a few rows past either end of the gap.
      for (int x = kMidX - 2; x <= kMidX + 1; ++x) {
        for (int k = 10; k <= 12; ++k) {
          EXPECT_EQ(g.mBlocks.at(x, kRoof + k).foreground.type == stone, c.topPlug) << x << "," << k;
        }
        for (int k = 4; k <= 12; ++k) {
          EXPECT_EQ(g.mBlocks.at(x, kFloor - k).foreground.type == stone, c.bottomPlug) << x << "," << k;
        }
        EXPECT_NE(g.mBlocks.at(x, kRoof + 13).foreground.type, stone);
        EXPECT_NE(g.mBlocks.at(x, kFloor - 13).foreground.type, stone);
      }
      int boulders = 0;
      for (int x = kLeft; x <= kRight; ++x) {
        for (int y = kFloor; y < kRoof; ++y) {
          const std::uint16_t type = g.mBlocks.at(x, y).foreground.type;
          if (type != Fg("REDSTONE") && type != Fg("REDSTONE_DECORATIVE")) continue;
          ++boulders;
          EXPECT_LE(std::abs(x - kMidX), 5) << x;
        }
      }
      if (c.topPlug && c.bottomPlug) {
        EXPECT_GT(boulders, 0);
      } else {
        EXPECT_EQ(boulders, 0);
        EXPECT_EQ(test::DrawsBetween(start, mFront->random()), 0);
      }
    }
  }
}

TEST_F(TunnelObstructionTest, WyrmrootAndItsMossGrowOnlyInEmptyCells) {
  int roots = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    ConnectorGenerator& g = make(seed);
    carve(g, 40, Fg("GRAYSTONE"));
    // Air with state in the middle of the tangle is not empty.
    for (int y = kFloor; y < kRoof; y += 2) g.mBlocks.at(kMidX, y).foreground.variant = 1;
    const Array2D<BlockData> before = g.mBlocks;
    g.placeObstruction(kMidX, kMidY, kA, kFill, 266);
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        if (g.mBlocks.at(x, y).foreground == before.at(x, y).foreground) continue;
        EXPECT_TRUE(before.at(x, y).empty()) << x << "," << y;
        roots += g.mBlocks.at(x, y).foreground.type == 266;
      }
    }
  }
  EXPECT_GT(roots, 0);
}

// ---- Ore ----

class TunnelOreTest : public TunnelPassTest {
 protected:
  static constexpr int kOreType = 1;

  ConnectorGenerator& make(std::uint32_t seed, int amount) {
    ConnectorGenerator& g = TunnelPassTest::make(seed);
    g.mHasOre = true;
    g.mOreType = kOreType;
    g.mOreAmount = amount;
    return g;
  }

  static TunnelLayout layout(TunnelTheme theme = TunnelTheme::Domed) {
    TunnelLayout l;
    l.width = kA;
    l.fill = kFill;
    l.centre = {kMidX, kMidY};
    l.midY = kMidY;
    l.floorLeft = 100;
    l.floorRight = 156;
    l.theme = theme;
    return l;
  }

  static std::uint16_t ore() { return GetOreBlock(kOreType); }
  std::uint16_t slopedRock() const { return gCore->blockManager->getSlopedVariant(Fg("GRAYSTONE")); }
};

TEST_F(TunnelOreTest, EachDepositTakesItsAmountsShareOfTheLiningAndNeverTheOthers) {
  const struct Case {
    int amount;
    int cells;
  } cases[] = {{1, 216}, {2, 96}, {3, 60}, {4, 27}, {5, 6}, {0, 72}, {6, 72}, {-3, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      ConnectorGenerator& g = make(seed, c.amount);
      carve(g, 12, Fg("GRAYSTONE"));
      const Array2D<BlockData> before = g.mBlocks;
      g.placeTunnelOre(layout(), {});
      // Deposits close enough to overlap still add up: neither retakes a cell.
      EXPECT_EQ(count(g, ore()), 2 * c.cells) << seed;
      for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
          if (g.mBlocks.at(x, y).foreground.type == ore()) {
            EXPECT_EQ(before.at(x, y).foreground.type, Fg("GRAYSTONE"));
          }
        }
      }
    }
  }
}

TEST_F(TunnelOreTest, OnlyTheRockAndItsSlopeTurnToOre) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    ConnectorGenerator& g = make(seed, 4);
    // One row of lining, every third cell sloped, under foreign rock in places.
    carve(g, 1, Fg("GRAYSTONE"));
    for (int x = kLeft; x <= kRight; x += 3) {
      g.mBlocks.at(x, kFloor - 1).foreground = Block(slopedRock());
      g.mBlocks.at(x, kRoof).foreground = Block(slopedRock());
      g.mBlocks.at(x + 1, kFloor - 2).foreground = Block(Fg("REDSTONE"));
      g.mBlocks.at(x + 1, kRoof + 1).foreground = Block(Fg("REDSTONE"));
    }
    const Array2D<BlockData> before = g.mBlocks;
    g.placeTunnelOre(layout(), {});
    EXPECT_EQ(count(g, ore()), 2 * 27);
    int slopes = 0;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const std::uint16_t was = before.at(x, y).foreground.type;
        if (g.mBlocks.at(x, y).foreground.type != ore()) continue;
        EXPECT_TRUE(was == Fg("GRAYSTONE") || was == slopedRock()) << x << "," << y << " " << was;
        slopes += was == slopedRock();
      }
    }
    EXPECT_GT(slopes, 0);
  }
}

TEST_F(TunnelOreTest, TooLittleRockAtTheSeedFillsABlockBesideItButNeverTheOpenTunnel) {
  const struct Case {
    const char* name;
    int amount;
    int pocket;    // rock cells at each seed, running away from the tunnel
    bool chamber;  // no rock within twice the width above or below the base
    int expected;  // ore cells of both deposits
  } cases[] = {
      // 24 x 4 scaled: the fallback is 12 columns by 4 rows of the foreign lining.
      {"foreign lining", 2, 0, false, 2 * 12 * 4},
      // 6 cells wanted: 2 taken is too few, so the fallback adds the two
      // foreign cells beside the seed; 3 is enough.
      {"two rock cells", 5, 2, false, 2 * (2 + 2)},
      {"three rock cells", 5, 3, false, 2 * 3},
      // The seed is the open base itself: the fallback finds only air.
      {"open chamber", 2, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      ConnectorGenerator& g = make(seed, c.amount);
      carve(g, 12, Fg("REDSTONE"));
      for (const int x : {kMidX - 10, kMidX + 10}) {
        for (int k = 0; k < c.pocket; ++k) {
          g.mBlocks.at(x, kRoof + k).foreground = Block(Fg("GRAYSTONE"));
          g.mBlocks.at(x, kFloor - 1 - k).foreground = Block(Fg("GRAYSTONE"));
        }
      }
      if (c.chamber) {
        for (int x = kLeft; x <= kRight; ++x) {
          for (int y = kFloor - 20; y < kRoof + 20; ++y) g.mBlocks.at(x, y).foreground = Block();
        }
      }
      const Array2D<BlockData> before = g.mBlocks;
      g.placeTunnelOre(layout(), {});
      EXPECT_EQ(count(g, ore()), c.expected) << seed;
      for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
          if (before.at(x, y).foreground.type == 0) {
            EXPECT_EQ(g.mBlocks.at(x, y).foreground.type, 0) << x << "," << y;
          }
        }
      }
    }
  }
}

class PlainTunnelOreTest : public TunnelOreTest {
 protected:
  void SetUp() override {
    TunnelOreTest::SetUp();
    for (int i = 1; i <= 3; ++i) {
      test::TemplatePicture picture;
      picture.name = "template/boulders/boulder_small_" + std::to_string(i);
      picture.foreground = {"bb", "bb"};
      picture.blocks = {{'b', "REDSTONE_DECORATIVE"}};
      picture.anchorY = 1;
      test::InstallTemplate(test::BuildTemplate(picture));
    }
  }
};

TEST_F(PlainTunnelOreTest, APlainTunnelGetsBouldersAndItsPathIsOpenedAgain) {
  TunnelDigResult dig;
  for (int x = 100; x <= 156; ++x) dig.path.emplace_back(x, kFloor + 1);
  for (const TunnelTheme theme : {TunnelTheme::Plain, TunnelTheme::Domed}) {
    SCOPED_TRACE(static_cast<int>(theme));
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      ConnectorGenerator& g = make(seed, 5);
      carve(g, 12, Fg("GRAYSTONE"));
      g.placeTunnelOre(layout(theme), dig);
      EXPECT_EQ(count(g, Fg("REDSTONE_DECORATIVE")) > 0, theme == TunnelTheme::Plain) << seed;
      if (theme != TunnelTheme::Plain) continue;
      // Along the path every column has a gap at least four rows high.
      for (int x = 98; x <= 158; ++x) {
        int run = 0;
        int longest = 0;
        for (int y = kFloor - 4; y < kRoof; ++y) {
          run = g.mBlocks.at(x, y).empty() ? run + 1 : 0;
          longest = std::max(longest, run);
        }
        EXPECT_GE(longest, 4) << x;
      }
    }
  }
}

}  // namespace
}  // namespace tq
