// Stairs, sandstone corner stones, torches and house candidates over the
// game's block table, with torch types and in-memory house templates of the
// test's own.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"
#include "tq/world/vectorhash.h"

namespace tq {
namespace {

using Names = std::vector<std::string>;

class BuildingParts : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/torch", R"({"name": "Torch", "sprite": "sprite/t/torch"})");
    p.add("wo", "wo/torch_wall", R"({"name": "Wall torch", "sprite": "sprite/t/torch"})");
    p.add("wo", "wo/lantern", R"({"name": "Lantern", "sprite": "sprite/t/torch"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/torch", 8, 8));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }
};

// ---- Stairs ----

TEST_F(BuildingParts, StairsRiseColumnByColumnOverGround) {
  // Top row 14; the stairs' bottom row is 14 - H, the ground row below it.
  struct Case {
    const char* what;
    int direction;
    int width;
    int height;
    int hole;  // column index without ground, or -1
    std::vector<int> heights;  // of columns left .. left + width
  };
  const Case cases[] = {
      {"rising right", 1, 3, 10, -1, {1, 2, 3, 4}},
      {"rising left", -1, 3, 10, -1, {4, 3, 2, 1}},
      {"right, capped below the top", 1, 3, 2, -1, {1, 2, 2, 2}},
      {"left, capped below the top", -1, 3, 2, -1, {2, 2, 2, 1}},
      {"over a hole", 1, 3, 10, 1, {1, 0, 3, 4}},
      {"no width", 1, 0, 5, -1, {1}},
      {"negative width", 1, -1, 5, -1, {}},
  };
  constexpr int kLeft = 4;
  constexpr int kTop = 14;
  const std::uint16_t body = Fg("REDSTONE");
  const std::uint16_t step = Fg("REDSTONE_STEP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int bottom = kTop - c.height;
    Array2D<BlockData> blocks = test::EmptyGrid(16, 16);
    for (int x = 0; x < 16; ++x)
      if (x != kLeft + c.hole) blocks.at(x, bottom - 1).foreground = FgBlock("STONE");
    const Array2D<BlockData> before = blocks;
    BuildStairs({kLeft, kTop, c.width, c.height}, blocks, c.direction, body, step);

    for (int x = 0; x < 16; ++x) {
      const int i = x - kLeft;
      const int height = i >= 0 && i < static_cast<int>(c.heights.size()) ? c.heights[static_cast<std::size_t>(i)] : 0;
      for (int y = 0; y < 16; ++y) {
        const Block& fg = blocks.at(x, y).foreground;
        if (y >= bottom && y < bottom + height) {
          EXPECT_EQ(fg, Block(y == bottom + height - 1 ? step : body)) << x << "," << y;
        } else {
          EXPECT_EQ(fg, before.at(x, y).foreground) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(BuildingParts, StairsSkipCellsOffTheGrid) {
  Array2D<BlockData> blocks = test::EmptyGrid(8, 8);
  for (int x = 0; x < 8; ++x) blocks.at(x, 0).foreground = FgBlock("STONE");
  // Columns -2 .. 1 rising right from row 1; the top is row 5.
  BuildStairs({-2, 5, 3, 4}, blocks, 1, Fg("GRAYSTONE"), Fg("GRAYSTONE_STEP"));
  EXPECT_EQ(blocks.at(-1, -1).foreground, Block());
  EXPECT_EQ(blocks.at(0, 3).foreground.type, Fg("GRAYSTONE_STEP"));
  EXPECT_EQ(blocks.at(0, 4).foreground, Block());
  EXPECT_EQ(blocks.at(1, 4).foreground.type, Fg("GRAYSTONE_STEP"));
  EXPECT_EQ(blocks.at(2, 1).foreground, Block());
}

using BuildingPartsDeathTest = BuildingParts;

TEST_F(BuildingPartsDeathTest, StairsNeedADirectionOfOneOrMinusOne) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 Array2D<BlockData> blocks = test::EmptyGrid(8, 8);
                 BuildStairs({1, 5, 3, 3}, blocks, 0, 1, 2);
               }),
               "Check failed: \\(horizontalDirection == 1 \\|\\| horizontalDirection == -1\\): ");
}

// ---- Sandstone corner stones ----

TEST_F(BuildingParts, CornerStonesAreTwoByTwoPicturesFixedByPosition) {
  const std::uint16_t plain = Fg("SANDSTONE");
  const std::uint16_t big1 = Fg("SANDSTONE_2X2_1");
  const std::uint16_t big2 = Fg("SANDSTONE_2X2_2");
  bool sawPlain = false;
  bool sawPicture = false;
  for (int left = 3; left < 40; left += 3) {
    SCOPED_TRACE(left);
    const sf::Rect<int> rect(left, 20, 3, 4);
    Array2D<BlockData> blocks = test::EmptyGrid(48, 32);
    PlaceCornerStones(rect, blocks, [](sf::Vector2<int>) { return true; });

    struct Group {
      sf::Vector2<int> first;
      int dx;
      std::array<int, 4> variants;  // quarters of F, F + dx, F + dy, F + dx + dy
    };
    const int right = left + 3;
    for (const Group& g : {Group{{left - 1, 21}, 1, {0, 1, 2, 3}}, Group{{left - 1, 16}, 1, {0, 1, 2, 3}},
                           Group{{right, 21}, -1, {1, 0, 3, 2}}, Group{{right, 16}, -1, {1, 0, 3, 2}}}) {
      const std::uint32_t h = VectorHash(g.first.x, g.first.y);
      const std::array<sf::Vector2<int>, 4> cells = {g.first, g.first + sf::Vector2<int>(g.dx, 0),
                                                     g.first + sf::Vector2<int>(0, -1),
                                                     g.first + sf::Vector2<int>(g.dx, -1)};
      for (std::size_t k = 0; k < 4; ++k) {
        const BlockData& cell = blocks.at(cells[k]);
        EXPECT_EQ(cell.background, Block(Wall("SANDSTONE_WALL")));
        if (k == 0 && ((h >> 4) & 3u) == 0) {
          sawPlain = true;
          EXPECT_EQ(cell.foreground.type, plain);
          EXPECT_EQ(static_cast<unsigned>(cell.foreground.aux1), (h >> 8) & 3u);
          EXPECT_EQ(cell.foreground.variant, 0);
        } else {
          sawPicture = true;
          EXPECT_EQ(cell.foreground.type, (h & 4u) != 0 ? big2 : big1);
          EXPECT_EQ(cell.foreground.variant, g.variants[k]) << k;
          EXPECT_EQ(cell.foreground.aux1, 0);
        }
        EXPECT_FALSE(cell.foreground.packedValid);
      }
    }
    Array2D<BlockData> again = blocks;
    PlaceCornerStones(rect, again, [](sf::Vector2<int>) { return true; });
    EXPECT_TRUE(test::SameCells(blocks, again));
  }
  EXPECT_TRUE(sawPlain);
  EXPECT_TRUE(sawPicture);
}

TEST_F(BuildingParts, CornerStonesWriteOnlyWhereAllowedAndOnTheGrid) {
  const sf::Rect<int> rect(6, 10, 4, 4);
  Array2D<BlockData> blocks = test::EmptyGrid(16, 16);
  PlaceCornerStones(rect, blocks, [](sf::Vector2<int>) { return false; });
  EXPECT_TRUE(test::SameCells(blocks, test::EmptyGrid(16, 16)));

  // Only the left-hand stones.
  PlaceCornerStones(rect, blocks, [](sf::Vector2<int> c) { return c.x < 8; });
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      const bool stone = (x == 5 || x == 6) && (y == 11 || y == 10 || y == 6 || y == 5);
      EXPECT_EQ(blocks.at(x, y).empty(), !stone) << x << "," << y;
    }

  Array2D<BlockData> corner = test::EmptyGrid(4, 4);
  int asked = 0;
  PlaceCornerStones({0, 1, 2, 2}, corner, [&](sf::Vector2<int> c) {
    EXPECT_TRUE(corner.inBounds(c.x, c.y)) << c.x << "," << c.y;
    ++asked;
    return true;
  });
  EXPECT_GT(asked, 0);
  EXPECT_EQ(corner.at(-1, -1).foreground, Block());
  EXPECT_EQ(corner.at(-1, -1).background, Block());
}

// ---- Torches ----

class Torches : public BuildingParts {
 protected:
  void SetUp() override {
    BuildingParts::SetUp();
    front = std::make_unique<WorldGenerator>(region);
    fresh();
  }

  // A new generator over an empty 32 by 32 grid.
  void fresh() {
    gen = std::make_unique<test::ScriptedGenerator>(front.get(), &random, nullptr);
    gen->mBlocks.resize(32, 32, BlockData());
    for (Array2D<int>& grid : gen->mObjectGrids) grid.resize(32, 32, -1);
  }

  // layer, type, cell, attachment cell
  using Placed = std::tuple<int, std::string, int, int, int, int>;
  std::vector<Placed> placed() const {
    std::vector<Placed> list;
    for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer)
      for (const WorldObjectInfo& woi : gen->mObjects[layer]) {
        EXPECT_EQ(woi.kind, WorldObjectType::WorldObject);
        EXPECT_EQ(woi.layer, layer);
        list.emplace_back(layer, GetResourceName(woi.type), woi.x, woi.y, woi.attachX, woi.attachY);
      }
    return list;
  }

  Region region = test::MakeRegion(RegionType::Town, 5);
  Random random{11};
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<test::ScriptedGenerator> gen;
};

TEST_F(Torches, SideTorchesHangOnTheWallsAndTheMiddleOneOnTheBackWall) {
  struct Taken {
    int layer, x, y;
  };
  struct Case {
    const char* what;
    sf::Rect<int> room;
    int wallBottom, wallTop;  // rows of stone beside the room's side columns
    bool right, left, middle;
    const char* side;  // the ids passed; null: the invalid id
    const char* wall;
    std::vector<Taken> taken;
    bool result;
    std::vector<Placed> expected;
  };
  // Room {8, 20, 8, 10}: columns 8 .. 15, rows 11 .. 20; the side torches
  // look from row 18 down, the middle one in column 12 from row 15 down.
  const sf::Rect<int> room(8, 20, 8, 10);
  const Case cases[] = {
      {"nothing asked", room, 11, 20, false, false, false, nullptr, nullptr, {}, false, {}},
      {"all three by default",
       room, 11, 20, true, true, true, nullptr, nullptr, {}, true,
       {{0, "wo/torch", 8, 18, 7, 18}, {0, "wo/torch", 15, 18, 16, 18}, {1, "wo/torch_wall", 12, 15, 12, 15}}},
      {"ids of the caller",
       room, 11, 20, true, false, true, "wo/lantern", "wo/lantern", {}, true,
       {{0, "wo/lantern", 15, 18, 16, 18}, {1, "wo/lantern", 12, 15, 12, 15}}},
      {"no walls: only the middle",
       room, 0, -1, true, true, true, nullptr, nullptr, {}, true, {{1, "wo/torch_wall", 12, 15, 12, 15}}},
      {"no walls, sides only", room, 0, -1, true, true, false, nullptr, nullptr, {}, false, {}},
      {"walls only low down",
       room, 11, 13, true, true, false, nullptr, nullptr, {}, true,
       {{0, "wo/torch", 8, 13, 7, 13}, {0, "wo/torch", 15, 13, 16, 13}}},
      {"taken cells are passed over",
       room, 11, 20, true, true, true, nullptr, nullptr, {{0, 8, 18}, {0, 8, 17}, {1, 12, 15}, {0, 12, 14}}, true,
       {{0, "wo/torch", 8, 16, 7, 16}, {0, "wo/torch", 15, 18, 16, 18}, {1, "wo/torch_wall", 12, 14, 12, 14}}},
      {"a full middle column",
       room, 0, -1, false, false, true, nullptr, nullptr,
       {{1, 12, 15}, {1, 12, 14}, {1, 12, 13}, {1, 12, 12}, {1, 12, 11}}, false, {}},
      {"odd sizes round the halves down",
       sf::Rect<int>(8, 20, 7, 9), 11, 20, true, false, true, nullptr, nullptr, {}, true,
       {{0, "wo/torch", 14, 18, 15, 18}, {1, "wo/torch_wall", 11, 16, 11, 16}}},
      // Rows 35 .. 40, above the grid: off-grid cells count as free.
      {"a room above the grid",
       sf::Rect<int>(4, 40, 4, 6), 0, -1, true, true, true, nullptr, nullptr, {}, true,
       {{1, "wo/torch_wall", 6, 37, 6, 37}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (int y = c.wallBottom; y <= c.wallTop; ++y) {
      gen->mBlocks.at(c.room.left - 1, y).foreground = FgBlock("GRAYSTONE");
      gen->mBlocks.at(c.room.left + c.room.width, y).foreground = FgBlock("GRAYSTONE");
    }
    for (const Taken& t : c.taken) gen->mObjectGrids[t.layer].at(t.x, t.y) = 99;

    const ResourceID side = c.side ? GetResourceID(c.side) : ResourceID();
    const ResourceID wall = c.wall ? GetResourceID(c.wall) : ResourceID();
    EXPECT_EQ(PlaceTorches(*gen, c.room, c.right, c.left, c.middle, side, wall), c.result);
    EXPECT_EQ(placed(), c.expected);
  }
}

// ---- House templates ----

class HouseTemplates : public BuildingParts {
 protected:
  void SetUp() override {
    BuildingParts::SetUp();
    int width = 10;
    for (const char* style : {"template/town/", "template/town_alt/"}) {
      for (const char* house : {"house_church", "house_coven", "house_cell_01", "house_cell_02", "house_flowerbed_01",
                                "house_flowerbed_02", "house_plain_01", "house_plain_02", "house_plain_03",
                                "house_plain_04", "house_plain_05", "house_plain_06", "house_plain_07",
                                "house_forge_2"}) {
        install(std::string(style) + house, width++);
      }
    }
    install("template/town/house_forge_1", width++);
  }

  void install(const std::string& name, int width) {
    auto* t = new Template();
    t->name = name;
    t->w = width;
    gCore->templateManager->templates[name] = TemplateHolder(t, [](Template* p) { delete p; });
  }
  void remove(const std::string& name) { gCore->templateManager->templates.erase(name); }

  static Names Plain(const std::string& style) {
    Names names;
    for (int i = 1; i <= 7; ++i) names.push_back(style + "house_plain_0" + std::to_string(i));
    return names;
  }
};

TEST_F(HouseTemplates, EachKindAndStyleGetsItsCandidatesShuffled) {
  const Names forge = {"template/town/house_forge_1", "template/town/house_forge_2"};
  const Names altForge = {"template/town_alt/house_forge_2", "template/town/house_forge_2"};
  const Names church = {"template/town/house_church", "template/town/house_coven"};
  const Names altChurch = {"template/town_alt/house_church", "template/town_alt/house_coven"};
  const Names cell = {"template/town/house_cell_01", "template/town/house_cell_02"};
  const Names altCell = {"template/town_alt/house_cell_01", "template/town_alt/house_cell_02"};
  const Names flowerbed = {"template/town/house_flowerbed_01", "template/town/house_flowerbed_02"};
  const Names altFlowerbed = {"template/town_alt/house_flowerbed_01", "template/town_alt/house_flowerbed_02"};
  const Names plain = Plain("template/town/");
  const Names altPlain = Plain("template/town_alt/");
  struct Case {
    int style;
    int kind;
    const Names& listed;  // before shuffling
    bool unknown;
  };
  const Case cases[] = {
      {0, 3, forge, false},      {2, 3, altForge, false}, {1, 4, church, false},    {2, 4, altChurch, false},
      {0, 10, cell, false},      {2, 10, altCell, false}, {5, 20, flowerbed, false}, {2, 20, altFlowerbed, false},
      {0, 1, plain, false},      {2, 1, altPlain, false}, {1, 2, plain, true},       {2, 0, altPlain, true},
      {-3, 21, plain, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", kind " << c.kind);
    test::LogCapture log;
    Random random(77);
    Random shuffler = random;
    const std::vector<HouseTemplate> houses = GetHouseTemplates(random, c.style, c.kind);

    Names expected = c.listed;
    shuffler.shuffle(expected);
    EXPECT_EQ(random.state, shuffler.state);
    ASSERT_EQ(houses.size(), expected.size());
    int sum = 0;
    for (const HouseTemplate& house : houses) sum += house.width;
    for (std::size_t i = 0; i < houses.size(); ++i) {
      const HouseTemplate& house = houses[i];
      const Template* tpl = gCore->templateManager->templates.at(expected[i]).get();
      EXPECT_EQ(house.tpl, tpl) << expected[i];
      EXPECT_EQ(house.templateId, GetResourceID(expected[i]));
      EXPECT_EQ(house.width, tpl->w);
      EXPECT_EQ(house.averageWidth, sum / static_cast<int>(houses.size()));
      EXPECT_EQ(house.townStyle, c.style);
      EXPECT_EQ(house.houseKind, c.kind);
    }
    EXPECT_EQ(log.contains("Unknown house type: " + std::to_string(c.kind) + " (defaulting to normal)"), c.unknown);
  }
}

TEST_F(HouseTemplates, AMissingTemplateIsLeftOutWithAWarning) {
  remove("template/town/house_plain_03");
  test::LogCapture log;
  Random random(5);
  std::vector<HouseTemplate> houses = GetHouseTemplates(random, 0, 1);
  ASSERT_EQ(houses.size(), 6u);
  int sum = 0;
  for (const HouseTemplate& house : houses) {
    EXPECT_NE(house.templateId, GetResourceID("template/town/house_plain_03"));
    sum += house.width;
  }
  for (const HouseTemplate& house : houses) EXPECT_EQ(house.averageWidth, sum / 6);
  EXPECT_TRUE(log.contains("template/town/house_plain_03"));

  // Nothing left: no candidates, no draws.
  remove("template/town_alt/house_forge_2");
  remove("template/town/house_forge_2");
  const Random before = random;
  EXPECT_TRUE(GetHouseTemplates(random, 2, 3).empty());
  EXPECT_EQ(random.state, before.state);
}

}  // namespace
}  // namespace tq
