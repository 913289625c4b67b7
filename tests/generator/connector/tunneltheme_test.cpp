// The tunnel themes on hand-made tunnels of air in rock with synthetic
// paths: domes and growths, the surface scatters of the moss, sewer and mine
// themes with their path clearing and mine chests, the flooded tunnel's
// platforms, and the course kinds each theme refuses. Templates are small
// pictures registered under the theme list names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using Cell = std::pair<int, int>;

constexpr const char* kPrefix = "template/tunnel_connector/";

class TunnelThemeTest : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/chest_wooden", R"({"name": "Chest", "att": "normal", "sprite": "sprite/t/chest"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/chest", 8, 8));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }

  void SetUp() override {
    test::ToolkitTest::SetUp();
    if (HasFatalFailure()) return;
    mRegion = test::MakeRegion(RegionType::ConnectorTunnel, 77);
    g = &test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    g->resetForAttempt();
    ASSERT_GE(g->mBlocks.width(), 256);
    ASSERT_GE(g->mBlocks.height(), 256);
    stone = Fg("STONE");
    g->mRockBlock = stone;
    reset();
  }

  // Solid rock everywhere, no fluid, no objects.
  void reset() {
    g->resetForAttempt();
    fill(0, 255, 0, 255, stone);
  }

  Random& random() { return mFront->random(); }

  // Foreground of columns x0..x1, rows y0..y1; rock keeps its mark set as
  // the digging leaves it.
  void fill(int x0, int x1, int y0, int y1, std::uint16_t block) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        BlockData& cell = g->mBlocks.at(x, y);
        cell.writeForeground(Block(block));
        cell.foregroundExtra = block == stone ? 1 : 0;
      }
    }
  }

  // A template under a theme list name, one character per cell (top row
  // first), anchored at its top-left cell or, for standing pieces, its
  // bottom-left cell.
  void install(const std::string& name, std::vector<std::string> rows, std::map<char, std::string> legend,
               bool hangs, std::vector<std::pair<double, double>> woSpots = {}) {
    test::TemplatePicture picture;
    picture.name = kPrefix + name;
    picture.foreground = std::move(rows);
    picture.blocks = std::move(legend);
    picture.anchorY = hangs ? 0 : static_cast<int>(picture.foreground.size()) - 1;
    auto* owned = new Template(test::BuildTemplate(picture));
    for (const auto& [x, y] : woSpots) {
      Template::Element e;
      e.kind = 1;
      e.name = "wo";
      e.x = x;
      e.y = y;
      owned->elements.push_back(e);
    }
    LoadedResource record;
    record.id = owned->resourceId;
    record.classType = &typeid(Template);
    record.object = owned;
    record.name = owned->name.c_str();
    gCore->templateManager->templates[owned->name] = TemplateHolder(owned, [](Template* t) { delete t; });
    ASSERT_TRUE(gCore->resources->insert(record));
  }
  static const Template* find(const std::string& name) { return GetTemplate(GetResourceID(kPrefix + name)); }

  static TunnelLayout Layout(TunnelTheme theme, int width, int courseKind = 0) {
    TunnelLayout layout;
    layout.theme = theme;
    layout.width = width;
    layout.courseKind = courseKind;
    layout.midY = 100;
    layout.floorLeft = 40;
    layout.floorRight = 160;
    layout.centre = {128, 100};
    return layout;
  }
  static TunnelDigResult Path(int x0, int x1, int y) {
    TunnelDigResult dig;
    for (int x = x0; x <= x1; ++x) dig.path.emplace_back(x, y);
    return dig;
  }

  std::set<Cell> cellsOf(std::uint16_t block) const {
    std::set<Cell> cells;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        if (g->mBlocks.at(x, y).foreground.type == block) cells.insert({x, y});
      }
    }
    return cells;
  }
  // The cells whose foreground differs from the grid before.
  std::set<Cell> changedSince(const Array2D<BlockData>& before) const {
    std::set<Cell> cells;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        if (g->mBlocks.at(x, y).foreground != before.at(x, y).foreground) cells.insert({x, y});
      }
    }
    return cells;
  }
  std::size_t objectCount() const {
    std::size_t n = 0;
    for (const auto& layer : g->mObjects) n += layer.size();
    return n;
  }

  // The first seed from 1 on whose draws the predicate accepts.
  std::uint32_t seedWhere(const std::function<bool(Random&)>& accept) {
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
      Random r(seed);
      if (accept(r)) {
        random().seed(seed);
        return seed;
      }
    }
    ADD_FAILURE() << "no seed";
    return 0;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
  ConnectorGenerator* g = nullptr;
  std::uint16_t stone = 0;
};

TEST_F(TunnelThemeTest, PlainFloodedAndADomedTunnelWithoutWidthAreLeftAlone) {
  struct Case {
    const char* what;
    TunnelTheme theme;
    int width;
    int draws;
  };
  for (const Case& c : {Case{"plain", TunnelTheme::Plain, 8, 0}, Case{"flooded", TunnelTheme::Flooded, 8, 0},
                        // Only the first gap and the side to start on.
                        Case{"domed, width 0", TunnelTheme::Domed, 0, 2}}) {
    SCOPED_TRACE(c.what);
    fill(20, 200, 96, 103, 0);
    const Array2D<BlockData> before = g->mBlocks;
    const Random start = random();
    g->decorateTunnelTheme(Layout(c.theme, c.width, c.theme == TunnelTheme::Flooded ? 3 : 0), Path(30, 180, 100));
    EXPECT_TRUE(test::SameCells(before, g->mBlocks));
    EXPECT_EQ(objectCount(), 0u);
    EXPECT_EQ(test::DrawsBetween(start, random()), c.draws);
  }
}

TEST_F(TunnelThemeTest, ThemesRefuseTheCoursesTheyCannotDress) {
  const auto message = [](const std::function<void()>& run) -> std::string {
    try {
      run();
    } catch (const WorldGeneratorError& error) {
      return error.what();
    }
    return "";
  };
  const TunnelDigResult dig = Path(30, 180, 100);
  for (TunnelTheme theme : {TunnelTheme::Mossy, TunnelTheme::Sewer, TunnelTheme::Mine}) {
    for (int course : {1, 2, 3}) {
      EXPECT_EQ(message([&] { g->decorateTunnelTheme(Layout(theme, 8, course), dig); }), "Incompatible decorations")
          << static_cast<int>(theme) << " " << course;
    }
  }
  for (int course : {0, 1, 2}) {
    EXPECT_EQ(message([&] { g->placeFloodedPlatforms(Layout(TunnelTheme::Flooded, 8, course), dig); }),
              "Incompatible decorations")
        << course;
  }
  // The domes take any course.
  EXPECT_EQ(message([&] { g->decorateTunnelTheme(Layout(TunnelTheme::Domed, 8, 3), dig); }), "");
}

// ---- Domes ----

class DomeTest : public TunnelThemeTest {
 protected:
  void SetUp() override {
    TunnelThemeTest::SetUp();
    if (HasFatalFailure()) return;
    lumber = Fg("LUMBER");
    clay = Fg("CLAY");
    for (const char* name : {"growth_rock_1", "growth_rock_2", "growth_rock_3"}) {
      install(name, {"L"}, {{'L', "LUMBER"}}, false);
    }
    for (const char* name : {"growth_urock_1", "growth_urock_2", "growth_urock_3"}) {
      install(name, {"C"}, {{'C', "CLAY"}}, true);
    }
  }

  // The draws up to the one dome's size, when the path offers one candidate.
  struct Draws {
    bool onFloor = false;
    bool dropped = false;
    int h = 0;
    int w = 0;
  };
  static Draws Replay(Random r) {
    Draws d;
    r.uniformInt(5, 6);
    d.onFloor = r.uniform() < 0.5;
    d.dropped = r.uniform() < 0.1;
    r.uniform();
    r.uniformInt(5, 6);
    d.h = r.uniformInt(4, 8);
    d.w = r.uniformInt(6, 10);
    return d;
  }

  std::uint16_t lumber = 0;
  std::uint16_t clay = 0;
};

TEST_F(DomeTest, ADomeOpensTheOppositeSurfaceAndTheGrowthSitsOffsetFromItsPoint) {
  struct Case {
    int width;
    bool onFloor;
    int growthOffset;  // rows from the dome point, upwards
  };
  // The growth offset is A - 9 into the tunnel, at most 2: one row into the
  // rock at the default width.
  for (const Case& c : {Case{8, true, -1}, Case{8, false, 1}, Case{12, true, 2}, Case{12, false, -2}}) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << (c.onFloor ? " floor" : " roof"));
    const int A = c.width;
    const int floor = 100;
    const int roof = floor + A - 1;
    // Two rows of lining rock, indestructible rock beyond.
    reset();
    fill(0, 255, 0, 255, 1);
    fill(10, 200, floor - 2, roof + 2, stone);
    fill(20, 190, floor, roof, 0);
    seedWhere([&](Random& r) {
      const Draws d = Replay(r);
      return d.onFloor == c.onFloor && !d.dropped;
    });
    const Draws d = Replay(random());
    const Array2D<BlockData> before = g->mBlocks;

    // One candidate: the fifth path cell (column 64), three rows above the floor.
    const int x = 64;
    g->decorateTunnelTheme(Layout(TunnelTheme::Domed, A), Path(60, 65, floor + 3));

    const int point = c.onFloor ? floor : roof;
    const int opposite = c.onFloor ? roof : floor;
    const int dir = c.onFloor ? 1 : -1;
    const auto depth = [&](int column) {
      int n = 0;
      while (g->mBlocks.at(column, opposite + (n + 1) * dir).foreground.type == 0) ++n;
      return n;
    };
    const int left = x - d.w / 2;
    EXPECT_EQ(depth(x), d.h - 1);
    for (int column = x - 8; column <= x + 8; ++column) {
      SCOPED_TRACE(column);
      if (column < left || column > left + d.w) {
        EXPECT_EQ(depth(column), 0);
        continue;
      }
      // A lining of rock (or its slope) past the opening.
      const int n = depth(column);
      for (int k = 1; k <= 2; ++k) {
        const std::uint16_t type = g->mBlocks.at(column, opposite + (n + k) * dir).foreground.type;
        EXPECT_TRUE(type == stone || type == gCore->blockManager->getSlopedVariant(stone)) << type;
      }
    }
    // The point's own side keeps its cells, but for the growth.
    const Cell growth{x, point + c.growthOffset};
    EXPECT_EQ(cellsOf(lumber), c.onFloor ? std::set<Cell>{growth} : std::set<Cell>{});
    EXPECT_EQ(cellsOf(clay), c.onFloor ? std::set<Cell>{} : std::set<Cell>{growth});
    for (int column = 0; column < 256; ++column) {
      for (int k = 1; k < 40; ++k) {
        const int y = point - k * dir;
        if (Cell{column, y} == growth) continue;
        ASSERT_EQ(g->mBlocks.at(column, y).foreground, before.at(column, y).foreground) << column << "," << y;
      }
    }
  }
}

TEST_F(DomeTest, APointWhoseOppositeSurfaceIsBeyondTwiceTheWidthGetsOnlyItsGrowth) {
  // Width 4: the opposite surface is looked for over 8 rows, the roof lies
  // 20 rows up; the growth goes A - 9 = 5 rows into the floor.
  fill(20, 190, 100, 120, 0);
  seedWhere([](Random& r) {
    const Draws d = Replay(r);
    return d.onFloor && !d.dropped;
  });
  const Array2D<BlockData> before = g->mBlocks;
  g->decorateTunnelTheme(Layout(TunnelTheme::Domed, 4), Path(60, 65, 102));

  EXPECT_EQ(changedSince(before), (std::set<Cell>{{64, 95}}));
  EXPECT_EQ(g->mBlocks.at(64, 95).foreground.type, lumber);
}

// ---- Moss, sewer and mine ----

TEST_F(TunnelThemeTest, TheMossAndSewerThemesClearRowsAlongThePathTheSewerLower) {
  struct Case {
    TunnelTheme theme;
    int width;
    int shift;
  };
  const TunnelDigResult dig = Path(100, 104, 200);
  for (const Case& c : {Case{TunnelTheme::Mossy, 8, 0}, Case{TunnelTheme::Sewer, 8, -1},
                        Case{TunnelTheme::Sewer, 2, 2}, Case{TunnelTheme::Mine, 8, 0}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.theme) << " width " << c.width);
    reset();
    g->decorateTunnelTheme(Layout(c.theme, c.width), dig);

    std::set<Cell> expected;
    if (c.theme != TunnelTheme::Mine) {
      for (const sf::Vector2i& p : dig.path) {
        for (int x = p.x - 2; x <= p.x + 2; ++x) {
          const int wave = static_cast<int>(std::ceil(2.0 * random().noise(x * 0.1, 0.0, 0.0)));
          for (int j = -1; j <= 2; ++j) expected.insert({x, p.y + j + wave + c.shift});
        }
      }
    }
    EXPECT_EQ(cellsOf(0), expected);
    for (const auto& [x, y] : expected) EXPECT_EQ(g->mBlocks.at(x, y).foregroundExtra, 0);
  }
}

TEST_F(TunnelThemeTest, FloorListsStandOnTheFloorAndRoofListsHangFromTheRoof) {
  // A tunnel of width 12 between rows 94 and 105 (midY 100); the path lies
  // elsewhere so that its clearing leaves the pieces alone.
  struct Floor {
    const char* name;
    const char* block;
    sf::IntRect columns;
    int row;  // the clamped scatters sink a one-row piece into the floor
  };
  struct Case {
    TunnelTheme theme;
    std::vector<Floor> floor;
    const char* roof;
    const char* roofBlock;
    int highestRoofRow;  // the moss and sewer raise their pieces
  };
  const sf::IntRect wide(36, 0, 128, 0);
  const sf::IntRect narrow(40, 0, 120, 0);
  const Case cases[] = {
      {TunnelTheme::Mossy, {{"moss_stone_3", "LUMBER", wide, 94}}, "moss_ustone_2", "GRAYSTONE", 109},
      {TunnelTheme::Sewer, {{"sewer_pool_7", "CLAY", narrow, 93}}, "urock_5", "SOIL", 109},
      {TunnelTheme::Mine,
       {{"mine_struct_2", "ICE", narrow, 93}, {"mine_struct_small_3", "SANDSTONE", narrow, 93}},
       "mine_ustruct_3",
       "COAL",
       105},
  };
  for (const Case& c : cases) {
    for (const Floor& f : c.floor) install(f.name, {"F"}, {{'F', f.block}}, false);
    install(c.roof, {"R"}, {{'R', c.roofBlock}}, true);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.theme));
    reset();
    fill(20, 200, 94, 105, 0);
    g->decorateTunnelTheme(Layout(c.theme, 12), Path(100, 104, 230));

    for (const Floor& f : c.floor) {
      const std::set<Cell> pieces = cellsOf(Fg(f.block));
      EXPECT_FALSE(pieces.empty()) << f.name;
      // A piece may stand on the one before it when the gap comes out at 0.
      std::map<int, int> lowest;
      for (const auto& [x, y] : pieces) {
        lowest.try_emplace(x, y);
        EXPECT_LE(y, f.row + 2) << f.name << " " << x;
        EXPECT_GE(x, f.columns.left);
        EXPECT_LT(x, f.columns.left + f.columns.width);
      }
      for (const auto& [x, y] : lowest) EXPECT_EQ(y, f.row) << f.name << " " << x;
    }
    const std::set<Cell> hanging = cellsOf(Fg(c.roofBlock));
    EXPECT_FALSE(hanging.empty());
    for (const auto& [x, y] : hanging) {
      EXPECT_GE(y, c.theme == TunnelTheme::Mine ? 105 : 104) << x;
      EXPECT_LE(y, c.highestRoofRow) << x;
      EXPECT_GE(x, wide.left);
      EXPECT_LT(x, wide.left + wide.width);
    }
  }
}

TEST_F(TunnelThemeTest, MineChestsComeFromRoofPiecesWithASpotAndStandOnlyWhereTheyCanAttach) {
  // A tunnel of width 6 between rows 97 and 102. The pit props reach the
  // floor with a chest spot at their foot; the short pieces' spot hangs in
  // the air; the beams have no spot.
  fill(20, 200, 97, 102, 0);
  install("urock_1", {"L.", "L.", "L.", "L.", "L.", "L."}, {{'L', "LUMBER"}}, true, {{1.0, 0.0}});
  install("urock_2", {"G", "."}, {{'G', "GRAYSTONE"}}, true, {{0.0, 0.0}});
  install("mine_ustruct_1", {"GG"}, {{'G', "GRAYSTONE"}}, true);
  random().seed(4711);

  // The same scatters over a copy, then the chest rule on their placements.
  Array2D<BlockData> grid = g->mBlocks;
  Random r = random();
  const std::vector<const Template*> none4(4, nullptr);
  const std::vector<const Template*> none3(3, nullptr);
  const std::vector<const Template*> roofList = {find("urock_1"), find("urock_2"), nullptr, nullptr,
                                                 find("mine_ustruct_1"), nullptr, nullptr};
  ScatterOptions floorOptions;
  floorOptions.offset = 0;
  floorOptions.randomMirror = true;
  floorOptions.clampOffset = true;
  ScatterOptions roofOptions;
  roofOptions.offset = 0;
  roofOptions.randomMirror = true;
  roofOptions.onCeiling = true;
  ScatterOnSurface(grid, r, {40, 100, 120, 6}, 14, 6, none4, floorOptions);
  ScatterOnSurface(grid, r, {40, 100, 120, 6}, 6, 6, none3, floorOptions);
  const ScatterResult roof = ScatterOnSurface(grid, r, {36, 106, 128, 6}, 6, 3, roofList, roofOptions);

  const std::vector<std::string> tools = {"item/mallet",  "item/minipick",   "item/shovel",
                                          "item/pickaxe", "item/iron_hammer", "item/silver_pickaxe"};
  const std::vector<std::string> materials = {"item/wire",     "item/pebbles",  "item/leaf",
                                              "item/salt",     "item/coal",     "item/iron_raw",
                                              "item/gold_raw", "item/silver_raw", "item/coin"};
  struct Chest {
    int x, y;
    std::vector<std::pair<std::string, int>> items;
    bool operator==(const Chest&) const = default;
  };
  std::vector<Chest> expected;
  int shortPieces = 0;
  for (const SurfacePlacement& placed : roof.placements) {
    if (placed.tmpl == find("mine_ustruct_1")) continue;
    if (r.uniform() >= 0.5) continue;
    const bool prop = placed.tmpl == find("urock_1");
    Chest chest{placed.originX + (prop && !placed.mirrored ? 1 : 0), placed.originY, {}};
    for (int n = r.uniformInt(0, 2); n > 0; --n) chest.items.emplace_back(tools[r.uniformInt(0, 5)], 1);
    for (int m = r.uniformInt(1, 4); m > 0; --m) {
      const std::string& material = materials[r.uniformInt(0, 8)];
      chest.items.emplace_back(material, r.uniformInt(1, 4));
    }
    if (prop) {
      expected.push_back(chest);
    } else {
      ++shortPieces;
    }
  }
  ASSERT_GE(expected.size(), 2u);
  ASSERT_GE(shortPieces, 1);

  g->decorateTunnelTheme(Layout(TunnelTheme::Mine, 6), TunnelDigResult());

  std::vector<Chest> chests;
  for (const WorldObjectInfo& woi : g->mObjects[0]) {
    EXPECT_EQ(woi.type, GetResourceID("wo/chest_wooden"));
    EXPECT_EQ(woi.attachX, woi.x);
    EXPECT_EQ(woi.attachY, woi.y - 1);
    Chest chest{woi.x, woi.y, {}};
    for (const RegionWOItem& item : woi.items) {
      if (item.kind == 0) continue;
      EXPECT_EQ(item.kind, 2);
      chest.items.emplace_back(GetResourceName(item.item), item.count);
    }
    chests.push_back(chest);
  }
  EXPECT_EQ(chests, expected);
  // No draw for the pieces without a spot, none for the chests left out.
  EXPECT_EQ(random().state, r.state);
  EXPECT_TRUE(test::SameCells(grid, g->mBlocks));
}

// ---- Flooded platforms ----

TEST_F(TunnelThemeTest, FloodedPlatformsStandOnTheWaterAndOnlyFillAir) {
  struct Case {
    const char* what;
    int waterTop;  // -1: no water
    bool platforms;
  };
  const std::uint16_t step = Fg("MOSS_PLATFORM");
  const std::set<std::uint16_t> platformBlocks = {Fg("SOIL"), Fg("MOSS"), stone, Fg("GRAYSTONE")};
  // Width 8, path on row 100: the surface is looked for on rows 96 to 107.
  for (const Case& c : {Case{"surface in reach", 99, true}, Case{"surface below the searched rows", 94, false},
                        Case{"no water", -1, false}}) {
    SCOPED_TRACE(c.what);
    reset();
    fill(20, 200, 90, 110, 0);
    for (int x = 20; x <= 200; ++x) {
      for (int y = 90; y <= c.waterTop; ++y) g->mBlocks.at(x, y).fluid = true;
      // Cells in the way of a sunk platform or a step stay as they are.
      if (x % 3 == 0) {
        g->mBlocks.at(x, 98).writeForeground(Block(Fg("LUMBER")));
        g->mBlocks.at(x, 102).writeForeground(Block(Fg("LUMBER")));
      }
    }
    const Array2D<BlockData> before = g->mBlocks;
    const Random start = random();
    g->placeFloodedPlatforms(Layout(TunnelTheme::Flooded, 8, 3), Path(30, 150, 100));

    std::set<std::uint16_t> used;
    int changed = 0;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const Block& now = g->mBlocks.at(x, y).foreground;
        if (now == before.at(x, y).foreground) continue;
        ++changed;
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(before.at(x, y).foreground.type, 0);
        if (now.type == step) {
          EXPECT_GE(y, 100);
          EXPECT_LE(y, 103);
        } else {
          used.insert(now.type);
          EXPECT_GE(y, 98);
          EXPECT_LE(y, 100);
        }
      }
    }
    if (c.platforms) {
      EXPECT_GT(changed, 0);
      ASSERT_EQ(used.size(), 1u);
      EXPECT_TRUE(platformBlocks.count(*used.begin()));
    } else {
      // Only the first gap and the platform block are drawn.
      EXPECT_EQ(changed, 0);
      EXPECT_EQ(test::DrawsBetween(start, random()), 2);
    }
  }
  // An empty path draws nothing.
  const Random start = random();
  g->placeFloodedPlatforms(Layout(TunnelTheme::Flooded, 8, 3), TunnelDigResult());
  EXPECT_EQ(test::DrawsBetween(start, random()), 0);
}

}  // namespace
}  // namespace tq
