// The tunnel connector over the built default package: sizes from the region
// attributes, the theme and course rules (checked against a replay of the
// first draws), the slope pass, the water, the plan rect and the members it
// sets; the dig and the entrance stamp on small hand-made grids; and over
// many seeds a walkable tunnel between the end doors.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/golden_regions.h"
#include "generator/support/grid_paths.h"
#include "generator/support/package_blocks.h"
#include "generator/support/region_requests.h"
#include "generator/support/template_builder.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::kClayWall;
using test::kIndestructium;
using test::Door;
using test::Feature;

constexpr std::uint16_t kPackageStone = 214;
constexpr int kCentre = 128;  // the middle cell of a one-chunk region grid

int LengthOf(int connectorSize) { return connectorSize == 0 ? 24 : connectorSize == 2 ? 72 : 48; }

// The fill rect of a tunnel in a one-chunk grid.
sf::IntRect Fill(int length, int width) {
  const int m = std::max(2 * width, 6);
  return {kCentre - (length + 80) / 2, kCentre + (m + 64) / 2, length + 80, m + 64};
}

// The theme, course and amplitude a seed chooses, replayed in the documented
// draw order; nothing is drawn before the layout when the wall is planned.
struct Course {
  TunnelTheme theme = TunnelTheme::Plain;
  int kind = 0;
  float amplitude = 0;
  int yOff = 0;
};

struct Rules {
  bool ore = false;
  bool fluidRule = false;  // flooded above 0.3
  int fluidKind = 0;
  bool levelFloor = false;  // a house or a middle door
  int drawsBefore = 0;      // 1: the wall is drawn before the layout
};

Course Replay(std::uint32_t seed, int length, const Rules& s) {
  Random r(seed);
  for (int i = 0; i < s.drawsBefore; ++i) r.uniform();
  Course c;
  const double d = r.uniform();
  if (!s.ore) {
    if (d < 0.3) {
      c.theme = r.pick({TunnelTheme::Mine, TunnelTheme::Mossy, TunnelTheme::Sewer});
    } else if (d < 0.5) {
      c.theme = TunnelTheme::Domed;
    }
  }
  c.kind = r.pick({0, 1});
  c.amplitude = r.pick({0.0f, 8.0f, 16.0f});
  if (c.theme == TunnelTheme::Domed) {
    c.amplitude = r.pick({8.0f, 16.0f});
    c.kind = 2;
  } else if (c.theme != TunnelTheme::Plain) {
    c.kind = 0;
    c.amplitude = r.pick({0.0f, 3.0f, 6.0f});
  }
  if (s.fluidRule) {
    c.kind = 3;
    c.amplitude = r.pick({0.0f, 8.0f});
    if (r.uniform() < (s.fluidKind == 1 || s.fluidKind == 2 ? 1.1 : 0.33)) c.theme = TunnelTheme::Flooded;
  }
  if (s.levelFloor) {
    c.kind = r.pick({0, 1});
    c.amplitude = r.pick({0.0f, 4.0f, 8.0f});
    c.theme = TunnelTheme::Plain;
  }
  if (c.kind == 2) {
    const int sign = r.pick({-1, 1});
    c.yOff = static_cast<int>(r.uniformReal(0.1, 0.4) * (sign * length));
  }
  return c;
}

// The first seed from `from` on whose tunnel is plain, level and straight.
std::uint32_t StraightPlainSeed(std::uint32_t from, int length, const Rules& s = {}) {
  for (std::uint32_t seed = from;; ++seed) {
    const Course c = Replay(seed, length, s);
    if (c.theme == TunnelTheme::Plain && c.kind <= 1 && c.amplitude == 0.0f) return seed;
  }
}

class TunnelTest : public test::DefaultPackageRegions {
 protected:
  // A tunnel region's generator after the front's reset, seeded; the wall is
  // planned, so the layout makes the first draw.
  ConnectorGenerator& make(std::uint32_t seed, const std::vector<RegionDoor>& doors = {},
                           const std::vector<RegionFeature>& features = {}) {
    mFront.reset();
    mRegion = test::MakeRegion(RegionType::ConnectorTunnel, seed);
    mRegion.doors = doors;
    mRegion.features = features;
    mRegion.attributes.blockF = kClayWall;
    mFront = std::make_unique<WorldGenerator>(mRegion);
    auto* g = dynamic_cast<ConnectorGenerator*>(mFront->impl());
    EXPECT_NE(g, nullptr);
    g->resetForAttempt();
    mFront->random().seed(seed);
    return *g;
  }

  static std::string Run(ConnectorGenerator& g) {
    try {
      g.generate();
    } catch (const WorldGeneratorError& error) {
      return error.what();
    }
    return "";
  }

  // An entrance template in the resource table: one ladder cell at its
  // anchor and the door there; it opens no row of its own.
  static ResourceID InstallSlitEntrance() {
    test::TemplatePicture picture;
    picture.name = "template/test/tunnel_slit";
    picture.foreground = {"H"};
    picture.blocks = {{'H', "LADDER"}};
    auto* owned = new Template(test::BuildTemplate(picture));
    Template::Element door;
    door.kind = 1;
    door.name = "door";
    owned->elements.push_back(door);
    LoadedResource record;
    record.id = owned->resourceId;
    record.classType = &typeid(Template);
    record.object = owned;
    record.name = owned->name.c_str();
    gCore->templateManager->templates[owned->name] = TemplateHolder(owned, [](Template* p) { delete p; });
    EXPECT_TRUE(gCore->resources->insert(record));
    return owned->resourceId;
  }

  static std::vector<RegionFeature> SlitEntrances(ResourceID id) {
    std::vector<RegionFeature> features;
    for (const RegionPosition position : {RegionPosition::TunnelLeft, RegionPosition::TunnelRight}) {
      RegionFeature feature = Feature(256, position);
      feature.templateId = id;
      features.push_back(feature);
    }
    return features;
  }

  static bool Solid(const BlockData& cell) {
    return !cell.empty() && !IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
  }

  static std::uint16_t Granite() { return FindForegroundBlockId("GRANITE"); }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// ---- Sizes, theme and course ----

TEST_F(TunnelTest, LengthWidthAndFillComeFromTheAttributes) {
  struct Case {
    int connectorSize, width;
  };
  for (const Case c : {Case{0, 8}, Case{1, 8}, Case{2, 8}, Case{5, 8}, Case{1, 2}, Case{1, 12}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.connectorSize << " width " << c.width);
    const int length = LengthOf(c.connectorSize);
    ConnectorGenerator& g = make(3);
    mRegion.attributes.styleD = c.connectorSize;
    mRegion.attributes.sizeA = c.width;
    ASSERT_EQ(Run(g), "");
    EXPECT_EQ(g.mHorizon, 16);
    // The plan rect starts 16 columns left of the tunnel and is L + 33 wide
    // (the dug path lies inside that span).
    EXPECT_EQ(g.mPlan.rect.left, kCentre - length / 2 - 16);
    EXPECT_EQ(g.mPlan.rect.width, length + 33);
    // Indestructible rock exactly over the fill rect, at its far corners.
    const sf::IntRect f = Fill(length, c.width);
    const int right = f.left + f.width - 1;
    const int bottom = f.top - f.height + 1;
    EXPECT_EQ(g.mBlocks.at(f.left, f.top).foreground.type, kIndestructium);
    EXPECT_EQ(g.mBlocks.at(right, bottom).foreground.type, kIndestructium);
    for (const sf::Vector2i outside : {sf::Vector2i(f.left - 1, f.top), sf::Vector2i(f.left, f.top + 1),
                                       sf::Vector2i(right + 1, bottom), sf::Vector2i(right, bottom - 1)}) {
      EXPECT_TRUE(g.mBlocks.at(outside).empty()) << outside.x << "," << outside.y;
    }
  }
}

TEST_F(TunnelTest, ThemeAndCourseFollowOreFluidAndLevelFloorRules) {
  const int length = 48;
  struct Case {
    const char* what;
    Rules setup;
    bool flooded;
    double level;
    bool ore;
    bool centreDoor;
  };
  const Case cases[] = {
      {"dry", {}, false, 0.25, false, false},
      {"dry with a drawn wall", {false, false, 0, false, 1}, false, 0.25, false, false},
      {"water above 0.3", {false, true, 0, false}, true, 0.5, false, false},
      {"lava above 0.3", {false, true, 2, false}, true, 0.5, false, false},
      {"water with ore", {true, true, 0, false}, true, 0.5, true, false},
      {"water with a middle door", {false, true, 0, true}, true, 0.5, false, true},
  };
  for (const Case& c : cases) {
    int incompatible = 0;
    int domed = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << c.what << " seed " << seed);
      std::vector<RegionDoor> doors;
      if (c.centreDoor) doors.push_back(Door(RegionPosition::TunnelCenter));
      std::vector<RegionFeature> features;
      if (c.ore) {
        RegionFeature ore = Feature(20, RegionPosition::Standard);
        ore.oreType = 1;
        features.push_back(ore);
      }
      ConnectorGenerator& g = make(seed, doors, features);
      mRegion.attributes.flooded = c.flooded;
      mRegion.attributes.floodLevel = c.level;
      mRegion.attributes.floodFluid = static_cast<std::uint8_t>(c.setup.fluidKind);
      if (c.setup.drawsBefore > 0) mRegion.attributes.blockF = 0;
      const Course course = Replay(seed, length, c.setup);
      const bool scattered = course.theme == TunnelTheme::Mossy || course.theme == TunnelTheme::Sewer ||
                             course.theme == TunnelTheme::Mine;
      // The scattered themes need the straight course; only the fluid rule
      // takes it away from them.
      const std::string error = Run(g);
      if (scattered && course.kind != 0) {
        EXPECT_EQ(error, "Incompatible decorations");
        ++incompatible;
        continue;
      }
      ASSERT_EQ(error, "");
      // Both ends' doors sit at the same offset from their end points, so
      // their heights differ by the right end's offset.
      if (g.mPlan.left == sf::Vector2i(0, 0) || g.mPlan.right == sf::Vector2i(0, 0)) continue;
      const int yOff = g.mPlan.right.y - g.mPlan.left.y;
      EXPECT_EQ(yOff, course.yOff);
      // Only a domed tunnel left on its own course shifts its right end.
      if (course.kind == 2) {
        ++domed;
        EXPECT_EQ(course.theme, TunnelTheme::Domed);
        EXPECT_GE(std::abs(yOff), length / 10);
        EXPECT_LE(std::abs(yOff), 2 * length / 5);
      } else {
        EXPECT_EQ(yOff, 0);
      }
    }
    SCOPED_TRACE(c.what);
    // "Incompatible decorations" is reachable with water alone.
    EXPECT_EQ(incompatible > 0, std::string(c.what) == "water above 0.3");
    if (!c.flooded) {
      EXPECT_GT(domed, 0);
    }
  }
}

TEST_F(TunnelTest, EntranceFeaturesPickTheTemplatesAndOthersWarn) {
  const ResourceID slit = InstallSlitEntrance();
  RegionFeature left = Feature(256, RegionPosition::TunnelLeft);
  left.templateId = slit;
  RegionFeature stray = Feature(256, RegionPosition::TunnelCenter);
  stray.templateId = slit;
  const std::uint32_t seed = StraightPlainSeed(1, 48);
  ConnectorGenerator& g = make(seed, {}, {stray, left});
  quiet.clear();
  ASSERT_EQ(Run(g), "");
  EXPECT_EQ(quiet.count("Invalid position RP_TUNNEL_CENTER for connector tunnel"), 1);
  EXPECT_FALSE(quiet.contains("No left entrance template specified!"));
  EXPECT_EQ(quiet.count("No right entrance template specified!"), 1);
  // The slit's door is its single cell, at the left end point.
  EXPECT_EQ(g.mPlan.left, sf::Vector2i(kCentre - 24 - 4, kCentre));
}

// ---- Passes over the fill rect ----

TEST_F(TunnelTest, TheSlopePassReachesOneColumnAndOneRowPastTheFill) {
  const sf::IntRect f = Fill(48, 8);
  const int pastRight = f.left + f.width;    // visited
  const int pastBottom = f.top - f.height;   // visited
  const std::uint16_t granite = Granite();
  const std::uint16_t slope = gCore->blockManager->getSlopedVariant(granite);
  ASSERT_NE(slope, granite);
  int sloped = 0;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    ConnectorGenerator& g = make(seed);
    mRegion.attributes.blockE = granite;
    // Rock corners against the fill: a pair in the first column right of it
    // and in the first row below it (visited), 2 x 2 blocks one cell further
    // out and left of and above the fill (not visited).
    struct Corner {
      sf::Vector2i cell;
      bool flipH, flipV;  // towards the open sides
    };
    std::vector<Corner> visited;
    std::vector<sf::Vector2i> skipped;
    for (int k = 0; k < 8; ++k) {
      const int y = f.top - 10 - 6 * k;
      const int x = f.left + 10 + 6 * k;
      visited.push_back({{pastRight, y}, true, true});
      visited.push_back({{pastRight, y + 1}, true, false});
      visited.push_back({{x, pastBottom}, false, true});
      visited.push_back({{x + 1, pastBottom}, true, true});
      for (const sf::Vector2i c : {sf::Vector2i(pastRight + 2, y - 3), sf::Vector2i(x - 3, pastBottom - 2),
                                   sf::Vector2i(f.left - 3, y), sf::Vector2i(x, f.top + 2)}) {
        for (const sf::Vector2i d : {sf::Vector2i(0, 0), sf::Vector2i(1, 0), sf::Vector2i(0, 1), sf::Vector2i(1, 1)}) {
          skipped.push_back(c + d);
        }
      }
    }
    for (const Corner& c : visited) g.mBlocks.at(c.cell).writeForeground(Block(granite));
    for (const sf::Vector2i c : skipped) g.mBlocks.at(c).writeForeground(Block(granite));
    ASSERT_EQ(Run(g), "");
    for (const Corner& c : visited) {
      const Block& b = g.mBlocks.at(c.cell).foreground;
      ASSERT_TRUE(b.type == granite || b.type == slope) << c.cell.x << "," << c.cell.y;
      if (b.type != slope) continue;
      ++sloped;
      EXPECT_EQ(b.flipH, c.flipH) << c.cell.x << "," << c.cell.y;
      EXPECT_EQ(b.flipV, c.flipV) << c.cell.x << "," << c.cell.y;
    }
    for (const sf::Vector2i c : skipped) EXPECT_EQ(g.mBlocks.at(c).foreground.type, granite) << c.x << "," << c.y;
  }
  EXPECT_GT(sloped, 0);
}

TEST_F(TunnelTest, WaterFillsTheOpenRowsUpToTheLevel) {
  const ResourceID slit = InstallSlitEntrance();
  const std::uint16_t granite = Granite();
  const auto fluidRows = [](const ConnectorGenerator& g, int& lowest, int& highest) {
    lowest = INT_MAX;
    highest = INT_MIN;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) {
        if (!g.mBlocks.at(x, y).fluid) continue;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
      }
    }
  };

  // A tunnel of width 0, straight: one open row, no water.
  {
    const std::uint32_t seed = StraightPlainSeed(1, 48);
    ConnectorGenerator& g = make(seed, {}, SlitEntrances(slit));
    mRegion.attributes.sizeA = 0;
    mRegion.attributes.blockE = granite;
    mRegion.attributes.flooded = true;
    ASSERT_EQ(Run(g), "");
    int lowest = 0;
    int highest = 0;
    fluidRows(g, lowest, highest);
    EXPECT_EQ(lowest, INT_MAX) << "water at " << lowest;
  }

  // Level 0.3 (no change of course): from the lowest open row to the level.
  const sf::IntRect f = Fill(48, 8);
  int levels = 0;
  for (std::uint32_t seed = 1; levels < 3; ++seed) {
    if (Replay(seed, 48, {}).theme != TunnelTheme::Plain) continue;
    ++levels;
    SCOPED_TRACE(seed);
    ConnectorGenerator& g = make(seed, {}, SlitEntrances(slit));
    mRegion.attributes.blockE = granite;
    mRegion.attributes.flooded = true;
    mRegion.attributes.floodLevel = 0.3;
    ASSERT_EQ(Run(g), "");
    int yLo = INT_MAX;
    int yHi = INT_MIN;
    for (int x = f.left; x < f.left + f.width; ++x) {
      for (int y = f.top - f.height + 1; y < f.top; ++y) {
        // Nothing after the water changes the foreground of granite rock.
        if (g.mBlocks.at(x, y).foreground.type != 0) continue;
        yLo = std::min(yLo, y);
        yHi = std::max(yHi, y);
      }
    }
    int lowest = 0;
    int highest = 0;
    fluidRows(g, lowest, highest);
    EXPECT_EQ(lowest, yLo);
    EXPECT_EQ(highest + 1, yLo + static_cast<int>(std::ceil((yHi - yLo) * 0.3)));
  }

  // Lava over a sagging course stops one row above the lowest path cell,
  // dx / 4 rows below the ends for a straight sag.
  Rules lava{false, true, 2, false};
  for (std::uint32_t seed = 1, done = 0; done < 2; ++seed) {
    if (Replay(seed, 48, lava).amplitude != 0.0f) continue;
    ++done;
    SCOPED_TRACE(seed);
    ConnectorGenerator& g = make(seed, {}, SlitEntrances(slit));
    mRegion.attributes.blockE = granite;
    mRegion.attributes.flooded = true;
    mRegion.attributes.floodLevel = 0.9;
    mRegion.attributes.floodFluid = 2;
    ASSERT_EQ(Run(g), "");
    const int dx = 48 - 8 + 4;
    int lowest = 0;
    int highest = 0;
    fluidRows(g, lowest, highest);
    EXPECT_NEAR(highest, kCentre - dx / 4, 1);
  }
}

TEST_F(TunnelTest, ThePlanRectKeepsItsMarginsAroundTheStraightPath) {
  for (const int width : {4, 8, 12}) {
    SCOPED_TRACE(width);
    const int length = 48;
    const std::uint32_t seed = StraightPlainSeed(1, length);
    ConnectorGenerator& g = make(seed);
    mRegion.attributes.sizeA = width;
    mRegion.attributes.fractionB = 0.3;
    ASSERT_EQ(Run(g), "");
    // The path runs along the middle row from the dig's source to its target.
    const int sourceX = kCentre + width / 2 - length / 2 - 2;
    const int targetX = kCentre + length / 2 - width / 2 + 2;
    const int top = std::max(kCentre + 16, kCentre + 2 * width + 2);
    const int bottom = std::min(kCentre - 16, kCentre - 2 * width - 2);  // below the last row
    const int left = std::min(kCentre - length / 2 - 16, sourceX - 2);
    const int right = std::max(kCentre - length / 2 - 16 + length + 33, targetX + 2);
    const sf::IntRect expected(left, top, right - left, top - bottom);
    EXPECT_EQ(g.mPlan.rect, expected);
    EXPECT_EQ(g.mPlan.centre, sf::Vector2i(kCentre, kCentre));
    EXPECT_EQ(g.mBounds, sf::IntRect(left + kWorldFrame, top + kWorldFrame, right - left, top - bottom));
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(kCentre, kCentre));
    EXPECT_EQ(g.mFogHeight, LerpInt(bottom, top, 0.3));
  }
}

TEST_F(TunnelTest, AnUnlitTunnelHasNoTorchesOrLanternsAndALitOneUsuallyHas) {
  const auto lights = [](const ConnectorGenerator& g) {
    return test::CountObjectsOfType(g, {"wo/torch_wall", "wo/hanging_lantern"});
  };
  int lit = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    ConnectorGenerator& unlit = make(seed);
    mRegion.attributes.rareFlag = true;
    ASSERT_EQ(Run(unlit), "");
    EXPECT_EQ(lights(unlit), 0) << seed;
    ConnectorGenerator& g = make(seed);
    ASSERT_EQ(Run(g), "");
    lit += lights(g) > 0;
  }
  EXPECT_GT(lit, 0);
}

// ---- Digging and entrances on a block of indestructible rock ----

class DigTest : public TunnelTest {
 protected:
  ConnectorGenerator& rock(std::uint32_t seed) {
    ConnectorGenerator& g = make(seed);
    BlockData cell;
    cell.foreground = Block(kIndestructium);
    cell.foregroundExtra = 1;
    cell.background = Block(kClayWall);
    FillRectBlockData(g.mBlocks, 20, 230, 216, 200, cell);
    g.mRockBlock = kPackageStone;
    return g;
  }
};

TEST_F(DigTest, ASourceRightOfTheTargetIsAnErrorAndAnEqualColumnDigsNothing) {
  ConnectorGenerator& g = rock(1);
  try {
    g.digTunnel(0, {101, 128}, {100, 128}, 0.0f, 8);
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& error) {
    EXPECT_STREQ(error.what(), "digTunnel has source.x > target.x");
  }
  const Array2D<BlockData> before = g.mBlocks;
  const TunnelDigResult dig = g.digTunnel(0, {100, 120}, {100, 140}, 8.0f, 8);
  EXPECT_EQ(dig.path, std::vector<sf::Vector2i>{sf::Vector2i(100, 120)});
  EXPECT_TRUE(dig.markers.empty());
  for (int x = 0; x < before.width(); ++x) {
    for (int y = 0; y < before.height(); ++y) ASSERT_TRUE(g.mBlocks.at(x, y).foreground == before.at(x, y).foreground);
  }
}

TEST_F(DigTest, WithoutAmplitudeTheWalkFollowsTheLineOrTheSag) {
  const sf::Vector2i source(60, 120);
  const sf::Vector2i target(140, 136);
  for (const int kind : {0, 2, 3}) {
    SCOPED_TRACE(kind);
    ConnectorGenerator& g = rock(7);
    const TunnelDigResult dig = g.digTunnel(kind, source, target, 0.0f, 8);
    ASSERT_GE(dig.path.size(), 2u);
    EXPECT_EQ(dig.path.front(), source);
    EXPECT_EQ(dig.path.back().x, target.x);
    const double dx = target.x - source.x;
    const auto wanted = [&](int x) {
      const double t = (x - source.x) / dx;
      double b = t * ((target.y - source.y) / dx) * dx + source.y;
      if (kind == 3) b -= std::sqrt(std::sin(3.14159265358979323846 * t)) * (static_cast<int>(dx) / 4);
      return b;
    };
    for (std::size_t i = 0; i + 1 < dig.path.size(); ++i) {
      const sf::Vector2i p = dig.path[i];
      const sf::Vector2i q = dig.path[i + 1];
      const double d = wanted(p.x) - p.y;
      if (q.x == p.x + 1 && q.y == p.y) {
        EXPECT_LT(std::abs(d), 1.0) << p.x << "," << p.y;
      } else {
        // A vertical step towards the course when a cell or more off it.
        ASSERT_EQ(q.x, p.x);
        EXPECT_GE(std::abs(d), 1.0);
        EXPECT_EQ(q.y - p.y, d > 0 ? 1 : -1);
      }
    }
    if (kind == 3) {
      int lowest = INT_MAX;
      for (const sf::Vector2i p : dig.path) lowest = std::min(lowest, p.y);
      EXPECT_NEAR(lowest, wanted((source.x + target.x) / 2), 1.0);
    }
  }
}

TEST_F(DigTest, WidthEightOpensRadiusFourAndRingsRadiusSixteenWithRockOnlyWhereIndestructible) {
  ConnectorGenerator& g = rock(11);
  const std::uint16_t granite = Granite();
  // A column of another block across the tunnel: opened near the path,
  // kept in the ring.
  for (int y = 100; y <= 156; y += 2) g.mBlocks.at(130, y).foreground = Block(granite);
  const TunnelDigResult dig = g.digTunnel(0, {100, 128}, {160, 128}, 16.0f, 8);
  const auto nearest = [&](int x, int y) {
    int best = INT_MAX;
    for (std::size_t i = 1; i < dig.path.size(); ++i) {
      const int dx = x - dig.path[i].x;
      const int dy = y - dig.path[i].y;
      best = std::min(best, dx * dx + dy * dy);
    }
    return best;
  };
  for (int x = 70; x <= 190; ++x) {
    for (int y = 80; y <= 180; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      const int q = nearest(x, y);
      SCOPED_TRACE(testing::Message() << x << "," << y << " q " << q);
      if (x == 130 && y >= 100 && y <= 156 && y % 2 == 0 && q > 16) {
        EXPECT_EQ(cell.foreground.type, granite);
      } else if (q <= 16) {
        ASSERT_TRUE(cell.empty());
        EXPECT_EQ(cell.foregroundExtra, 0);
      } else if (q <= 256) {
        ASSERT_EQ(cell.foreground.type, kPackageStone);
        EXPECT_EQ(cell.foregroundExtra, 1);
      } else {
        ASSERT_EQ(cell.foreground.type, kIndestructium);
      }
      EXPECT_EQ(cell.background.type, kClayWall);
    }
  }
}

TEST_F(DigTest, MarkersAreEightColumnsApartOnThePath) {
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    ConnectorGenerator& g = rock(seed);
    const sf::Vector2i source(40, 128);
    const sf::Vector2i target(200, 110);
    const TunnelDigResult dig = g.digTunnel(static_cast<int>(seed % 4), source, target, 16.0f, 8);
    // The walk enters every column, so a marker lands on the first cell of
    // every eighth column from source.x + 1 up to the target's.
    ASSERT_EQ(dig.markers.size(), static_cast<std::size_t>((target.x - source.x - 1) / 8 + 1));
    for (std::size_t i = 0; i < dig.markers.size(); ++i) {
      EXPECT_EQ(dig.markers[i].x, source.x + 1 + 8 * static_cast<int>(i));
      const auto first = std::find_if(dig.path.begin(), dig.path.end(),
                                      [&](const sf::Vector2i p) { return p.x == dig.markers[i].x; });
      EXPECT_EQ(*first, dig.markers[i]);
    }
  }
}

TEST_F(DigTest, AnEntranceAnswersItsDoorMirroredWithTheStampOrZeroWhenTheStampFails) {
  test::TemplatePicture picture;
  picture.name = "template/test/tunnel_mouth";
  picture.foreground = {"#...", "#..#", "####"};
  picture.blocks = {{'#', "GRANITE"}};
  picture.anchorX = 1;
  picture.anchorY = 2;
  Template mouth = test::BuildTemplate(picture);
  Template::Element door;
  door.kind = 1;
  door.name = "door";
  door.x = 2.5;
  door.y = 1.0;
  mouth.elements.push_back(door);

  bool seen[2] = {false, false};
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    ConnectorGenerator& g = rock(seed);
    Random copy = mFront->random();
    const bool flip = copy.uniform() < 0.5;
    seen[flip] = true;
    const sf::Vector2i at = g.placeTunnelEntrance(&mouth, 100, 100);
    // The door lies one column right of the anchor, or one left mirrored,
    // one row above the anchor's row; the top corner is mirrored with it.
    EXPECT_EQ(at, sf::Vector2i(flip ? 99 : 101, 101)) << seed;
    EXPECT_EQ(g.mBlocks.at(flip ? 101 : 99, 102).foreground.type, Granite()) << seed;
  }
  EXPECT_TRUE(seen[0] && seen[1]);

  ConnectorGenerator& g = rock(1);
  test::TemplatePicture empty;
  empty.name = "template/test/tunnel_nothing";
  const Template nothing = test::BuildTemplate(empty);
  EXPECT_EQ(g.placeTunnelEntrance(&nothing, 100, 100), sf::Vector2i(0, 0));
  try {
    g.placeTunnelEntrance(nullptr, 100, 100);
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& error) {
    EXPECT_STREQ(error.what(), "Bad template for place tunnel entrance");
  }
}

// ---- Over many seeds ----

TEST_F(TunnelTest, OverManySeedsAWalkableTunnelJoinsTheEndDoorsInsideTheBounds) {
  const char* const entrances[] = {"cave", "ruins", "forest", "lava"};
  const int widths[] = {4, 6, 8, 10, 16};
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    std::vector<RegionDoor> doors = {Door(RegionPosition::TunnelLeft), Door(RegionPosition::TunnelRight)};
    if (seed % 4 == 0) doors.push_back(Door(RegionPosition::TunnelCenter));
    // Every entrance at either end, and the default one when none is asked for.
    std::vector<RegionFeature> features;
    const std::string leftKind = entrances[seed % 4];
    const std::string rightKind = entrances[(seed / 4) % 4];
    if (seed % 5 != 1) {
      for (const auto& [position, kind] : {std::pair(RegionPosition::TunnelLeft, leftKind),
                                           std::pair(RegionPosition::TunnelRight, rightKind)}) {
        RegionFeature feature = Feature(256, position);
        feature.templateId = GetResourceID("template/connectors/" + kind + "_tunnel_entrance");
        features.push_back(feature);
      }
    }
    const int width = seed <= 20 ? 8 : widths[seed % 5];
    SCOPED_TRACE(testing::Message() << "seed " << seed << " entrances " << leftKind << "/" << rightKind << " width "
                                    << width);
    ConnectorGenerator& g = make(seed, doors, features);
    mRegion.attributes.blockF = 0;
    mRegion.attributes.styleD = static_cast<int>(seed % 3);
    mRegion.attributes.sizeA = width;
    mRegion.attributes.flooded = seed % 5 == 0;
    quiet.clear();
    ASSERT_EQ(Run(g), "");
    EXPECT_FALSE(quiet.contains("Couldn't find good position for door"));
    EXPECT_FALSE(quiet.contains("FATAL"));
    EXPECT_FALSE(quiet.contains("No template"));
    const std::vector<DoorInfo> placed = g.collectDoorInfo();
    ASSERT_EQ(placed.size(), doors.size());
    const sf::Vector2i left(placed[0].record->x, placed[0].record->y);
    const sf::Vector2i right(placed[1].record->x, placed[1].record->y);
    EXPECT_TRUE(test::Connected(g.mBlocks, left, right, &TunnelTest::Solid)) << left.x << "," << left.y;
    for (const DoorInfo& info : placed) {
      EXPECT_TRUE(InsideRect(g.mBounds, {info.record->x + kWorldFrame, info.record->y + kWorldFrame}, 0))
          << info.record->x << "," << info.record->y;
    }
    const sf::Vector2i spawn(static_cast<int>(g.mSpawnPosition.x), static_cast<int>(g.mSpawnPosition.y));
    EXPECT_TRUE(InsideRect(g.mBounds, spawn + sf::Vector2i(kWorldFrame, kWorldFrame), 0));
  }
}

TEST_F(TunnelTest, ASeedGivesTheSameRegionTwice) {
  const auto generate = [this](std::string& plan) -> const ConnectorGenerator& {
    ConnectorGenerator& g = make(77, {Door(RegionPosition::TunnelLeft), Door(RegionPosition::TunnelRight)});
    mRegion.attributes.blockF = 0;
    mRegion.attributes.flooded = true;
    EXPECT_EQ(Run(g), "");
    plan = test::SavedPlan(g);
    return g;
  };
  std::string plan;
  const Array2D<BlockData> blocks = generate(plan).mBlocks;
  std::string again;
  const ConnectorGenerator& second = generate(again);
  EXPECT_EQ(plan, again);
  bool same = true;
  for (int x = 0; x < blocks.width() && same; ++x) {
    for (int y = 0; y < blocks.height() && same; ++y) {
      const BlockData& a = blocks.at(x, y);
      const BlockData& b = second.mBlocks.at(x, y);
      same = a.foreground == b.foreground && a.background == b.background &&
             a.foregroundExtra == b.foregroundExtra && a.backgroundExtra == b.backgroundExtra &&
             a.fluid == b.fluid && a.fluidKind == b.fluidKind;
    }
  }
  EXPECT_TRUE(same);
}

}  // namespace
}  // namespace tq
