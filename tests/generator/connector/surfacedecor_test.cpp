// The dressing of a surface path's ground: clods and their tint, the ruins,
// huts and graves passes with their tombstones, the bone growths' attempts
// and the woods' clamped range, on small hand-made templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "support/numbered_names.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/epitaph.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/treeplanting.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr std::uint32_t kDecorSeed = 2604;
constexpr int kGroundRows = 10;  // rows 0..9 are ground

using test::Numbered;

const std::vector<std::string> kDirtClods = Numbered("template/surface_connector/dirt_clod_", 4);
const std::vector<std::string> kStoneClods = Numbered("template/surface_connector/stone_clod_", 5);
const std::vector<std::string> kGraves = Numbered("template/surface_connector/grave_", 3);
const std::vector<std::string> kRuins = Numbered("template/surface_connector/ruins_", 6);
const std::vector<std::string> kHuts = Numbered("template/surface_connector/wood_hut_", 6);
const std::vector<std::string> kTotems = Numbered("template/surface_connector/wood_totem_", 3);
const std::vector<std::string> kBones = Numbered("template/surface_connector/bone_growth_", 6);

class SurfaceDecorTest : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/tombstone",
          R"({"name": "Tombstone", "type": "tombstone", "att": "normal", "sprite": "sprite/wo/tombstone_5"})");
    SpriteDbFile sprites;
    for (const char* name : {"sprite/wo/tombstone_5", "sprite/wo/tombstone_6", "sprite/wo/tombstone_8"}) {
      sprites.maps.push_back(test::StandingSprite(name, 8, 8));
    }
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  // A surface connector's generator over an empty grid with ground of the
  // block in rows 0 .. kGroundRows - 1 (none for block 0).
  ConnectorGenerator& make(std::uint16_t groundBlock, std::uint32_t seed = kDecorSeed) {
    mRegion = test::MakeRegion(RegionType::ConnectorSurface, seed);
    ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    g.resetForAttempt();
    g.mRandom->seed(seed);
    if (groundBlock != 0) {
      for (int x = 0; x < g.mBlocks.width(); ++x) {
        for (int y = 0; y < kGroundRows; ++y) g.mBlocks.at(x, y).foreground = Block(groundBlock);
      }
    }
    return g;
  }

  // Every name of the list gets the picture (standing on its bottom row).
  static void install(const std::vector<std::string>& names, test::TemplatePicture picture,
                      const std::vector<Template::Element>& elements = {}) {
    picture.anchorY = static_cast<int>(picture.foreground.size()) - 1;
    for (const std::string& name : names) {
      picture.name = name;
      Template t = test::BuildTemplate(picture);
      t.elements = elements;
      test::InstallTemplate(std::move(t));
    }
  }
  static test::TemplatePicture Solid(const char* block, int w, int h) {
    test::TemplatePicture picture;
    picture.foreground.assign(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), 'x'));
    picture.blocks = {{'x', block}};
    return picture;
  }

  static std::vector<const Template*> Templates(const std::vector<std::string>& names) {
    std::vector<const Template*> list;
    for (const std::string& name : names) list.push_back(GetTemplateByName(name.c_str()));
    return list;
  }

  int countFg(const ConnectorGenerator& g, const char* name) const {
    const std::uint16_t id = Fg(name);
    int count = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) count += g.mBlocks.at(x, y).foreground.type == id ? 1 : 0;
    }
    return count;
  }
  static std::size_t objectCount(const ConnectorGenerator& g) {
    std::size_t count = 0;
    for (const auto& layer : g.mObjects) count += layer.size();
    return count;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// ---- Clods ----

TEST_F(SurfaceDecorTest, ClodsScatterTheirKindsSetWithTheClassSpacing) {
  test::TemplatePicture dirt;
  dirt.foreground = {"sl", "ss"};
  dirt.blocks = {{'s', "SOIL"}, {'l', "SOIL_SLOPE"}};
  install(kDirtClods, dirt);
  install(kStoneClods, Solid("CRAG", 2, 2));

  struct Case {
    const char* what;
    ClodKind kind;
    int depth;
    int spacingClass;
    double mean, deviation;
    bool stone;
  };
  const Case cases[] = {
      {"tinted dirt", ClodKind::TintedDirt, 3, 1, 3.0, 1.0, false},
      {"dirt", ClodKind::Dirt, 2, 0, 2.0, 1.0, false},
      {"stone", ClodKind::Stone, 1, 2, 10.0, 4.0, true},
      {"any other kind is stone; any other class has no gap", static_cast<ClodKind>(7), 2, 5, 0.0, 0.0, true},
  };
  const sf::IntRect rect(20, kGroundRows + 1, 200, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make(Fg("GRANITE"));
    Array2D<BlockData> expected = g.mBlocks;
    Random draws = *g.mRandom;
    ScatterOptions options;
    options.offset = c.depth;
    options.randomOffset = true;
    options.randomMirror = true;
    options.clampOffset = true;
    if (c.kind == ClodKind::TintedDirt) {
      options.replaceBlocks = true;
      options.replacementMode = BlockReplacementMode::Map;
      options.replacements[{Fg("SOIL"), true}] = Fg("GRANITE");
      options.replacements[{Fg("SOIL_SLOPE"), true}] = Fg("GRANITE_SLOPE");
    }
    const ScatterResult result = ScatterOnSurface(expected, draws, rect, c.mean, c.deviation,
                                                  Templates(c.stone ? kStoneClods : kDirtClods), options);
    ASSERT_GT(result.count, 0);

    g.scatterClods(rect, c.kind, c.depth, c.spacingClass, Fg("GRANITE"), Fg("GRANITE_SLOPE"));
    EXPECT_TRUE(test::SameCells(g.mBlocks, expected));
    EXPECT_EQ(g.mRandom->state, draws.state);
  }
}

TEST_F(SurfaceDecorTest, TintedClodsTakeTheSurfaceBlockWhileDirtClodsKeepTheirSoil) {
  test::TemplatePicture dirt;
  dirt.foreground = {"sl", "ss"};
  dirt.blocks = {{'s', "SOIL"}, {'l', "SOIL_SLOPE"}};
  install(kDirtClods, dirt);
  const sf::IntRect rect(20, kGroundRows + 1, 200, 2);

  ConnectorGenerator& tinted = make(Fg("SNOW_GRASS"));
  tinted.scatterClods(rect, ClodKind::TintedDirt, 3, 1, Fg("SNOW_GRASS"), Fg("GRANITE_SLOPE"));
  EXPECT_EQ(countFg(tinted, "SOIL") + countFg(tinted, "SOIL_SLOPE"), 0);
  EXPECT_GT(countFg(tinted, "GRANITE_SLOPE"), 0);

  ConnectorGenerator& plain = make(Fg("SNOW_GRASS"));
  plain.scatterClods(rect, ClodKind::Dirt, 3, 1, Fg("SNOW_GRASS"), Fg("GRANITE_SLOPE"));
  EXPECT_GT(countFg(plain, "SOIL"), 0);
  EXPECT_GT(countFg(plain, "SOIL_SLOPE"), 0);
  EXPECT_EQ(countFg(plain, "GRANITE_SLOPE"), 0);
}

TEST_F(SurfaceDecorTest, ARectWithoutWidthPlacesNothing) {
  install(kDirtClods, Solid("SOIL", 1, 1));
  install(kRuins, Solid("CRAG", 1, 1));
  for (const int width : {0, -5}) {
    SCOPED_TRACE(width);
    const sf::IntRect rect(20, kGroundRows + 1, width, 3);
    ConnectorGenerator& g = make(Fg("GRANITE"));
    const Array2D<BlockData> before = g.mBlocks;
    const Random draws = *g.mRandom;
    g.scatterClods(rect, ClodKind::Dirt, 2, 0, 0, 0);
    g.scatterSurfaceStructures(rect, SurfaceDecoration::Ruins);
    EXPECT_TRUE(test::SameCells(g.mBlocks, before));
    EXPECT_EQ(objectCount(g), 0u);
    EXPECT_EQ(g.mRandom->state, draws.state);
  }
}

// ---- Structures ----

TEST_F(SurfaceDecorTest, EachDecorationRunsItsPassesAndHutsGetTotemsBetweenThem) {
  install(kRuins, Solid("CRAG", 3, 3));
  install(kHuts, Solid("LUMBER", 4, 3));
  install(kTotems, Solid("GLASS", 1, 3));
  // Graves without a tombstone element: no stone and no draw for one.
  install(kGraves, Solid("BASALT", 3, 1));

  struct Pass {
    const std::vector<std::string>* names;
    double mean, deviation;
  };
  struct Case {
    SurfaceDecoration decoration;
    std::vector<Pass> passes;
  };
  const Case cases[] = {
      {SurfaceDecoration::Ruins, {{&kRuins, 12.0, 5.0}}},
      {SurfaceDecoration::Huts, {{&kHuts, 20.0, 10.0}, {&kTotems, 20.0, 10.0}}},
      {SurfaceDecoration::Graves, {{&kGraves, 12.0, 3.0}}},
      {SurfaceDecoration::None, {}},
      {static_cast<SurfaceDecoration>(9), {}},
  };
  const sf::IntRect rect(18, kGroundRows + 1, 220, 3);
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = false;
  options.randomMirror = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.decoration));
    ConnectorGenerator& g = make(Fg("GRANITE"));
    Array2D<BlockData> expected = g.mBlocks;
    Random draws = *g.mRandom;
    for (const Pass& pass : c.passes) {
      EXPECT_GT(ScatterOnSurface(expected, draws, rect, pass.mean, pass.deviation, Templates(*pass.names), options)
                    .count,
                0);
    }
    g.scatterSurfaceStructures(rect, c.decoration);
    EXPECT_TRUE(test::SameCells(g.mBlocks, expected));
    EXPECT_EQ(g.mRandom->state, draws.state);
    EXPECT_EQ(objectCount(g), 0u);
    if (c.decoration == SurfaceDecoration::Huts) {
      EXPECT_GT(countFg(g, "LUMBER"), 0);
      EXPECT_GT(countFg(g, "GLASS"), 0);
    }
  }
}

TEST_F(SurfaceDecorTest, GravesGetTombstonesWithEpitaphsWhereTheStoneCanStand) {
  // grave_1's stone stands on its slab (at the left end, so a mirrored grave
  // moves it to the right end); grave_2's would hang in the air; grave_3 has
  // none.
  test::TemplatePicture grave = Solid("BASALT", 3, 1);
  grave.foreground = {"...", "xxx"};
  install({kGraves[0]}, grave, {test::TemplateElement("tombstone", 0.5, 1.0)});
  install({kGraves[1]}, grave, {test::TemplateElement("tombstone", 1.0, 3.0)});
  install({kGraves[2]}, grave);

  const sf::IntRect rect(18, kGroundRows + 1, 220, 3);
  ConnectorGenerator& g = make(Fg("GRANITE"));
  Array2D<BlockData> grid = g.mBlocks;
  Random draws = *g.mRandom;
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = false;
  options.randomMirror = true;
  const ScatterResult scattered = ScatterOnSurface(grid, draws, rect, 12.0, 3.0, Templates(kGraves), options);

  struct Stone {
    int x, y;
    std::string sprite;
    std::string text;
  };
  const char* sprites[] = {"sprite/wo/tombstone_5", "sprite/wo/tombstone_6", "sprite/wo/tombstone_8"};
  std::vector<Stone> expected;
  int hanging = 0;
  bool mirroredStone = false;
  for (const SurfacePlacement& placement : scattered.placements) {
    if (placement.tmpl->name == kGraves[2]) continue;
    const std::string sprite = sprites[draws.uniformInt(0, 2)];
    if (placement.tmpl->name == kGraves[1]) {
      ++hanging;
      continue;
    }
    const int x = placement.originX + (placement.mirrored ? 2 : 0);
    mirroredStone = mirroredStone || placement.mirrored;
    expected.push_back({x, placement.originY + 1, sprite, GenerateEpitaph(draws)});
  }
  ASSERT_GT(hanging, 0);
  ASSERT_TRUE(mirroredStone);
  ASSERT_GT(expected.size(), 1u);

  g.scatterSurfaceStructures(rect, SurfaceDecoration::Graves);
  EXPECT_TRUE(test::SameCells(g.mBlocks, grid));
  EXPECT_EQ(g.mRandom->state, draws.state);
  const auto& stones = g.mObjects[0];
  ASSERT_EQ(stones.size(), expected.size());
  for (std::size_t i = 0; i < stones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stones[i].kind, WorldObjectType::WorldObject);
    EXPECT_EQ(stones[i].type, GetResourceID("wo/tombstone"));
    EXPECT_EQ(stones[i].x, expected[i].x);
    EXPECT_EQ(stones[i].y, expected[i].y);
    EXPECT_EQ(GetResourceName(stones[i].sprite), expected[i].sprite);
    EXPECT_FALSE(expected[i].text.empty());
    EXPECT_EQ(std::string(stones[i].fixedText.c_str()), expected[i].text);
  }
}

TEST_F(SurfaceDecorTest, TombstonesStandingOffTheGridAreLeftOut) {
  // The template reader keeps an element at any int: here at the far ends
  // of the range, mirrored or not (a mirrored x = -2^31 is w + 2^31 - 1).
  constexpr double kMax = 2147483647.0;
  constexpr double kMin = -2147483648.0;
  test::TemplatePicture grave = Solid("BASALT", 3, 1);
  grave.foreground = {"...", "xxx"};
  install({kGraves[0]}, grave, {test::TemplateElement("tombstone", kMax, 1.0)});
  install({kGraves[1]}, grave, {test::TemplateElement("tombstone", kMin, 1.0)});
  install({kGraves[2]}, grave, {test::TemplateElement("tombstone", 1.0, kMax)});

  const sf::IntRect rect(18, kGroundRows + 1, 220, 3);
  ConnectorGenerator& g = make(Fg("GRANITE"));
  Array2D<BlockData> grid = g.mBlocks;
  Random draws = *g.mRandom;
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = false;
  options.randomMirror = true;
  const ScatterResult scattered = ScatterOnSurface(grid, draws, rect, 12.0, 3.0, Templates(kGraves), options);
  std::set<std::pair<std::string, bool>> kinds;
  for (const SurfacePlacement& placement : scattered.placements) kinds.insert({placement.tmpl->name, placement.mirrored});
  ASSERT_TRUE(kinds.count({kGraves[1], true}) == 1 && kinds.count({kGraves[1], false}) == 1);
  ASSERT_TRUE(kinds.count({kGraves[0], false}) == 1);

  g.scatterSurfaceStructures(rect, SurfaceDecoration::Graves);
  EXPECT_TRUE(test::SameCells(g.mBlocks, grid));
  EXPECT_EQ(g.mRandom->state, draws.state);
  EXPECT_EQ(objectCount(g), 0u);
}

// ---- Bone growths ----

TEST_F(SurfaceDecorTest, BoneGrowthsTryUntilFourStandOrTenAttemptsHavePassed) {
  install(kBones, Solid("BONE", 1, 2));
  struct Case {
    const char* what;
    bool ground;
    sf::IntRect rect;
    int minAttempts, maxAttempts;
  };
  const Case cases[] = {
      {"a long stretch: four or more at once", true, {20, kGroundRows + 5, 200, 10}, 1, 1},
      {"a short stretch: one at a time", true, {60, kGroundRows + 5, 12, 10}, 2, 10},
      {"no ground: ten attempts and none", false, {20, kGroundRows + 5, 200, 10}, 10, 10},
  };
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = true;
  options.randomMirror = true;
  options.clampOffset = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make(c.ground ? Fg("GRANITE") : 0);
    Array2D<BlockData> grid = g.mBlocks;
    Random draws = *g.mRandom;
    const sf::IntRect creepRect(c.rect.left, c.rect.top + 16, c.rect.width, c.rect.height + 16);
    const ScatterCallback creep = [&g](Array2D<BlockData>& blocks, Random& random, unsigned x, unsigned y) {
      return PlacePlantOfFamily(g, PlantFamily::Creep, blocks, random, x, y);
    };
    int total = 0;
    int attempts = 0;
    while (attempts < 10 && total < 4) {
      ++attempts;
      const ScatterResult result = ScatterOnSurface(grid, draws, c.rect, 10.0, 2.0, Templates(kBones), options);
      if (!result.placed) continue;
      total += result.count;
      ScatterInRect(grid, draws, creepRect, 1.5, 0.5, creep);
    }
    EXPECT_GE(attempts, c.minAttempts);
    EXPECT_LE(attempts, c.maxAttempts);
    EXPECT_EQ(total >= 4, c.ground);

    test::LogCapture log;
    g.growBones(c.rect);
    EXPECT_TRUE(test::SameCells(g.mBlocks, grid));
    EXPECT_EQ(g.mRandom->state, draws.state);
    EXPECT_TRUE(log.contains("Created " + std::to_string(total) + " bone chunks"));
  }
}

// ---- Trees ----

TEST_F(SurfaceDecorTest, TreesArePlantedOnlyInsideTheGrid) {
  test::TemplatePicture tree;
  tree.foreground = {"lll", ".T.", ".T."};
  tree.blocks = {{'l', "LEAVES"}, {'T', "LUMBER"}};
  tree.anchorX = 1;
  tree.baseW = 3;
  // Match trees: no draws for the list, no bushes and no saplings.
  const std::vector<std::string> names = Numbered("template/more_trees/match_", 6);
  for (const std::string& name : names) {
    tree.name = name;
    tree.anchorY = 2;
    Template t = test::BuildTemplate(tree);
    t.hardBounds = {1, 0, 1, 3};
    test::InstallTemplate(std::move(t));
  }
  const std::vector<const Template*> trees = Templates(names);
  struct Case {
    sf::IntRect rect;
    unsigned left, right, bottom, top;
  };
  const Case cases[] = {
      {{200, kGroundRows + 5, 100, 10}, 200, 255, kGroundRows - 5, kGroundRows + 5},
      {{-30, kGroundRows + 5, 60, 10}, 0, 30, kGroundRows - 5, kGroundRows + 5},
      {{10, 400, 50, 395}, 10, 60, 5, 255},
      {{10, 8, 50, 20}, 10, 60, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.width << ","
                                    << c.rect.height);
    ConnectorGenerator& g = make(Fg("SOIL"));
    Array2D<BlockData> grid = g.mBlocks;
    Random draws = *g.mRandom;
    const PlantingResult planted = PlantTreesAndBushesInRegion(grid, draws, c.left, c.right, c.bottom, c.top,
                                                               1.5 * 0.24, 1.5 * 0.3, trees, {}, 9);
    EXPECT_EQ(g.plantTrees(c.rect, 9, 1.5), planted.count);
    EXPECT_TRUE(test::SameCells(g.mBlocks, grid));
    EXPECT_EQ(g.mRandom->state, draws.state);
    EXPECT_EQ(objectCount(g), planted.objects.size());
  }
  // Trees do grow at the right edge.
  ConnectorGenerator& g = make(Fg("SOIL"));
  EXPECT_GT(g.plantTrees(cases[0].rect, 9, 1.5), 0);
}

}  // namespace
}  // namespace tq
