// The generator's world-object layers: spans from sprites, the fit test of
// each layer, insertion and removal, attachment, the searching placement and
// clearing around an object. A headless core over a small package supplies a
// block table of its own, a few world-object types and fixture sprites.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/doorapproach.h"
#include "tq/generator/framework/worldobjectlayers.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldqueries.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;
using test::TestPackage;

// Block ids of the fixture table: list position.
constexpr std::uint16_t kStone = 1;       // solid, NORMAL foundation
constexpr std::uint16_t kClay = 2;        // solid, WEAK foundation
constexpr std::uint16_t kGlass = 3;       // solid, no foundation
constexpr std::uint16_t kStoneSlope = 4;  // sloped stone
constexpr std::uint16_t kLadder = 5;
constexpr std::uint16_t kPlatform = 6;
constexpr std::uint16_t kTree = 7;   // no collision, tree sprite
constexpr std::uint16_t kVines = 8;  // cover, no collision
constexpr std::uint16_t kMoss = 9;   // no collision, not cover
constexpr std::uint16_t kVinesSlope = 10;
constexpr std::uint16_t kWall = 1;  // the one wall type
constexpr std::uint16_t kPastTheTable = 200;

constexpr int kGrid = 16;

std::string BlockJson(const std::string& name, const std::string& extra) {
  const bool tree = name == "TREE";
  std::string json = R"({"name": ")" + name + R"(", "type": ")" + (tree ? "BLOCK_TYPE_TREE" : "BLOCK_TYPE_SIMPLE") +
                     R"(", "tile": {"x": 0, "y": 0})";
  if (tree) json += R"(, "tiles_wide": 1, "tiles_high": 1, "tile_e": {"x": 0, "y": 0}, "tile_w": {"x": 0, "y": 0})";
  return json + extra + "}";
}

// A frame whose rectangle, relative to its origin, is {left, top, width, height}.
SpriteDbFile::Mode Mode(const char* code, int left, int top, int width, int height) {
  SpriteDbFile::Mode mode;
  mode.header.name = FourCC(std::string(code));
  SpriteDbFile::Frame frame;
  frame.header.width = static_cast<std::int16_t>(width);
  frame.header.height = static_cast<std::int16_t>(height);
  frame.header.originX = static_cast<std::int16_t>(-left);
  frame.header.originY = static_cast<std::int16_t>(-top);
  mode.frames.push_back(frame);
  return mode;
}

SpriteDbFile::Map Map(const char* name, std::vector<SpriteDbFile::Mode> modes, SpriteDbRect collision = {}) {
  SpriteDbFile::Map map;
  map.header.setName(name);
  map.header.colRect = collision;
  map.modes = std::move(modes);
  return map;
}

TestPackage LayersPackage() {
  TestPackage p;
  const std::vector<std::pair<std::string, std::string>> blocks = {
      {"STONE", R"(, "collision": "COLLISION_TYPE_FULL", "structural_foundation": "NORMAL")"},
      {"CLAY", R"(, "collision": "COLLISION_TYPE_FULL", "structural_foundation": "WEAK")"},
      {"GLASS", R"(, "collision": "COLLISION_TYPE_FULL")"},
      {"STONE_SLOPE", R"(, "geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/stone")"},
      {"LADDER", R"(, "collision": "COLLISION_TYPE_LADDER", "structural_foundation": "NORMAL")"},
      {"PLATFORM", R"(, "collision": "COLLISION_TYPE_PLATFORM", "structural_foundation": "NORMAL")"},
      {"TREE", R"(, "collision": "COLLISION_TYPE_NONE", "structural_foundation": "NORMAL")"},
      {"VINES", R"(, "collision": "COLLISION_TYPE_NONE", "is_cover": true)"},
      {"MOSS", R"(, "collision": "COLLISION_TYPE_NONE")"},
      {"VINES_SLOPE", R"(, "geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/vines")"},
  };
  std::string list;
  for (const auto& [name, extra] : blocks) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    p.add("block", "block/" + key, BlockJson(name, extra));
    list += (list.empty() ? "\"(block/" : ", \"(block/") + key + ", block)\"";
  }
  p.add("block", "block/moss_wall", BlockJson("MOSS_WALL", ""));
  p.add("json", "blocks",
        R"~({"sprite_sheet": "(texture/blocks, png)", "block_list": [)~" + list +
            R"~(], "wall_list": ["(block/moss_wall, block)"]})~");

  p.add("wo", "wo/egg", R"({"name": "Egg", "sprite": "sprite/t/plain"})");
  p.add("wo", "wo/crate", R"({"name": "Crate", "att": "normal", "sprite": "sprite/t/crate"})");
  p.add("wo", "wo/pick", R"({"name": "Pick", "att": "normal", "sprites": ["sprite/t/plain", "sprite/t/crate"]})");
  p.add("wo", "wo/door_wooden_barricade", R"({"name": "Barricade", "att": "normal", "sprite": "sprite/t/crate"})");
  // Solid: a box two cells wide and high, as chests have; a three-wide bed.
  p.add("wo", "wo/chest",
        R"({"name": "Chest", "att": "normal", "collide_width": 2, "collide_height": 2, "sprite": "sprite/t/crate"})");
  p.add("wo", "wo/bed",
        R"({"name": "Bed", "att": "normal", "collide_width": 3, "collide_height": 1, "sprite": "sprite/t/crate"})");
  p.add("wo", "wo/door", R"({"name": "Door", "type": "door", "sprite": "sprite/t/plain"})");
  p.add("wo", "wo/hatch", R"({"name": "Hatch", "type": "hdoor", "door_size": 3, "sprite": "sprite/t/plain"})");

  SpriteDbFile sprites;
  // 16 by 16 standing on its origin's row, centred.
  sprites.maps.push_back(Map("sprite/t/crate", {Mode("wrld", -8, -15, 16, 16)}, {-8, -15, 16, 16}));
  sprites.maps.push_back(Map("sprite/t/plain", {Mode("wrld", -4, -4, 8, 8)}));
  // A rectangle whose top row sits half a block up: the two roundings differ.
  sprites.maps.push_back(Map("sprite/t/half", {Mode("wrld", -4, -3, 8, 8)}, {-4, -3, 8, 8}));
  sprites.maps.push_back(Map("sprite/t/bare", {Mode("wrld", 0, 0, 0, 0)}));
  sprites.maps.push_back(Map("sprite/t/wall", {Mode("wrld", -4, -8, 8, 8)}));
  // Attach points: hanging from the top, leaning on a wall to the right.
  sprites.maps.push_back(Map("sprite/t/lamp", {Mode("wrld", -4, 0, 8, 16), Mode("s___", -4, 0, 8, 16)}));
  sprites.maps.push_back(Map("sprite/t/shelf", {Mode("wrld", 0, -4, 16, 8), Mode("e___", 0, -4, 16, 8)}));
  std::string bytes;
  EXPECT_TRUE(WriteSpriteDatabase(sprites, bytes));
  p.file("all_sprites.bin", bytes);
  p.withCoreFiles();
  return p;
}

class WorldObjectLayers : public test::ResourceCoreTest {
 protected:
  void SetUp() override {
    CoreSystem& core = startWithPackage(LayersPackage());
    core.loadResources();
    ASSERT_TRUE(core.resourcesLoaded.load());
    ASSERT_EQ(gCore->blockManager->blockCount(), kVinesSlope + 1);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    generator->mBlocks.resize(kGrid, kGrid, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(kGrid, kGrid, -1);
  }
  void setFg(int x, int y, std::uint16_t type) { generator->mBlocks.at(x, y).foreground = Block(type); }
  int at(int layer, int x, int y) const { return generator->mObjectGrids[layer].at(x, y); }

  Region region = MakeRegion(RegionType::Town, 1);
  Random random{7};
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
};

// An object with a preset span {left, top, width, height} at (x, y).
WorldObjectInfo Spanned(int x, int y, int left, int top, int width, int height, int layer = 0) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.type = GetResourceID("wo/crate");
  woi.x = x;
  woi.y = y;
  woi.layer = layer;
  woi.spanX = left, woi.spanY = top, woi.spanWidth = width, woi.spanHeight = height;
  return woi;
}

WorldObjectInfo ObjectAt(const char* type, int x, int y) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.type = GetResourceID(type);
  woi.x = x;
  woi.y = y;
  return woi;
}

TEST_F(WorldObjectLayers, SpansFollowTheAttachmentKindAndTheSprite) {
  struct Case {
    const char* what;
    AttachmentType at;
    const char* sprite;
    int doorSize, dx, dy;
    BlockSpan span;
  };
  const Case cases[] = {
      {"standing: the collision rectangle", AttachmentType::Normal, "sprite/t/crate", 1, 0, -1, {-1, 2, 2, 2}},
      {"standing: halves go to even", AttachmentType::Normal, "sprite/t/half", 1, 0, -1, {0, 0, 1, 0}},
      {"standing without a collision rectangle", AttachmentType::Normal, "sprite/t/bare", 1, 0, -1, {1, 0, 0, 0}},
      {"on a wall: halves go away from zero", AttachmentType::Wall, "sprite/t/wall", 1, 0, 0, {0, 1, 1, 1}},
      {"door: its length upwards", AttachmentType::Door, "sprite/t/plain", 3, 0, -1, {0, 2, 1, 3}},
      {"hatch: its length across", AttachmentType::HDoor, "sprite/t/plain", 2, 0, -1, {0, 1, 2, 1}},
      {"internal", AttachmentType::Internal, "sprite/t/plain", 1, 0, 0, {0, 1, 1, 1}},
      {"hanging: the attach point s___", AttachmentType::Hanging, "sprite/t/lamp", 1, 0, 1, {0, -1, 1, 2}},
      {"side: the attach point e___", AttachmentType::Side, "sprite/t/shelf", 1, 1, 0, {0, 0, 2, 1}},
      {"side without attach point, wall left", AttachmentType::Side, "sprite/t/plain", 1, -1, 0, {0, 0, 1, 1}},
      {"directional without attach point, below", AttachmentType::Directional, "sprite/t/plain", 1, 0, -1,
       {0, 0, 1, 1}},
      {"floating, no direction", AttachmentType::Floating, "sprite/t/plain", 1, 0, 0, {-1, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockSpanFromSprite(c.at, GetResourceID(c.sprite), c.doorSize, c.dx, c.dy), c.span) << c.what;
  }

  test::LogCapture log;
  EXPECT_EQ(BlockSpanFromSprite(AttachmentType::Normal, GetResourceID("sprite/t/none"), 1, 0, -1), BlockSpan{});
  EXPECT_TRUE(log.contains("Sprite sprite/t/none doesn't exist"));
}

TEST_F(WorldObjectLayers, RecordsTakeTheirSpanOnce) {
  WorldGeneratorImpl& g = *generator;
  WorldObjectInfo crate = ObjectAt("wo/crate", 5, 5);
  crate.attachY = 4;
  g.updateBlockSpan(crate);
  EXPECT_EQ(crate.sprite, GetResourceID("sprite/t/crate"));
  EXPECT_EQ((BlockSpan{crate.spanX, crate.spanY, crate.spanWidth, crate.spanHeight}), (BlockSpan{-1, 2, 2, 2}));

  // The barricade's span is fixed whatever its sprite says.
  WorldObjectInfo barricade = ObjectAt("wo/door_wooden_barricade", 5, 5);
  g.updateBlockSpan(barricade);
  EXPECT_EQ((BlockSpan{barricade.spanX, barricade.spanY, barricade.spanWidth, barricade.spanHeight}),
            (BlockSpan{0, 3, 1, 4}));

  // A type without a sprite of its own draws one of its list.
  WorldObjectInfo pick = ObjectAt("wo/pick", 5, 5);
  g.updateBlockSpan(pick);
  EXPECT_TRUE(pick.sprite == GetResourceID("sprite/t/plain") || pick.sprite == GetResourceID("sprite/t/crate"));

  WorldObjectInfo plant;
  plant.kind = WorldObjectType::Plant;
  g.updateBlockSpan(plant);
  EXPECT_EQ((BlockSpan{plant.spanX, plant.spanY, plant.spanWidth, plant.spanHeight}), (BlockSpan{0, 1, 1, 1}));

  // Other kinds cover nothing.
  WorldObjectInfo bridge;
  bridge.kind = WorldObjectType::Bridge;
  g.updateBlockSpan(bridge);
  EXPECT_EQ(bridge.spanWidth, 0);
}

// The warning is once a run, and other tests of this process may have had it
// already: a re-executed child starts with none.
TEST_F(WorldObjectLayers, RecordsWithoutASpanSaySoOnceARun) {
  WorldGeneratorImpl& g = *generator;
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test::LogCapture log;
        WorldObjectInfo bridge;
        bridge.kind = WorldObjectType::Bridge;
        g.updateBlockSpan(bridge);
        g.updateBlockSpan(bridge);
        std::exit(log.count("woi.type=4 blockspan is unsupported") == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(WorldObjectLayers, FailureCodesByLayer) {
  WorldGeneratorImpl& g = *generator;
  // Cells: (2, 2) lava, (3, 2) lava under stone, (4, 2) stone, (5, 2) ladder,
  // (6, 2) platform, (7, 2) cover, (8, 2) taken in layer 0 and 1.
  g.mBlocks.at(2, 2).fluid = true;
  g.mBlocks.at(2, 2).fluidKind = 2;
  setFg(3, 2, kStone);
  g.mBlocks.at(3, 2).fluid = true;
  g.mBlocks.at(3, 2).fluidKind = 2;
  setFg(4, 2, kStone);
  setFg(5, 2, kLadder);
  setFg(6, 2, kPlatform);
  setFg(7, 2, kVines);
  g.insertWorldObject(0, Spanned(8, 2, 0, 1, 1, 1));
  // Water is no lava.
  g.mBlocks.at(9, 2).fluid = true;
  g.mBlocks.at(9, 2).fluidKind = 1;

  struct Case {
    int x;
    int reasons[4];  // layers 0 to 3
  };
  const Case cases[] = {
      {2, {4, 0, 4, 4}}, {3, {4, 0, 4, 4}}, {4, {3, 0, 3, 0}}, {5, {0, 0, 0, 0}},
      {6, {0, 0, 0, 0}}, {7, {0, 0, 0, 0}}, {8, {2, 0, 0, 0}}, {9, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int layer = 0; layer < 4; ++layer) {
      WorldObjectInfo woi = Spanned(c.x, 2, 0, 1, 1, 1);
      const PlacementCheck check = g.canPlaceWorldObject(layer, woi);
      EXPECT_EQ(check.reason, c.reasons[layer]) << "x " << c.x << ", layer " << layer;
      EXPECT_EQ(check.ok, c.reasons[layer] == 0) << "x " << c.x << ", layer " << layer;
    }
  }

  // A span leaving the grid fails with 1; inserted anyway, it marks only its
  // cells inside.
  WorldObjectInfo edge = Spanned(kGrid - 1, 5, 0, 1, 2, 1);
  EXPECT_EQ(g.canPlaceWorldObject(3, edge).reason, OUT_OF_BOUNDS);
  g.insertWorldObject(3, edge);
  EXPECT_EQ(at(3, kGrid - 1, 5), 0);
  EXPECT_FALSE(g.isLayerOccupied(3, kGrid, 5));

  // The first failing cell decides: columns outer, rows bottom to top.
  WorldObjectInfo wide = Spanned(3, 3, 0, 1, 2, 2);  // (3..4, 2..3): lava under stone first
  EXPECT_EQ(g.canPlaceWorldObject(0, wide).reason, OVERLAPS_LAVA);

  const std::string names[] = {"none",    "OUT_OF_BOUNDS",    "OVERLAPS_WO", "OVERLAPS_BLOCK",
                               "UNKNOWN", "NO_ATTACH_POINTS", "UNKNOWN"};
  for (int code = 0; code < 7; ++code) EXPECT_EQ(WOPlacementFailureName(code), names[code]) << code;
}

TEST_F(WorldObjectLayers, RemovingGivesOverlappedObjectsTheirCellsBack) {
  WorldGeneratorImpl& g = *generator;
  g.insertWorldObject(0, Spanned(2, 5, 0, 1, 3, 1));  // 0: (2..4, 5)
  g.insertWorldObject(0, Spanned(4, 5, 0, 1, 2, 1));  // 1: (4..5, 5) over 0's last cell
  g.insertWorldObject(0, Spanned(9, 5, 0, 1, 1, 1, /*layer field*/ 2));  // 2: kept in another layer's name
  WorldObjectInfo removed = Spanned(1, 1, 0, 1, 1, 1);
  removed.kind = WorldObjectType::Removed;
  g.insertWorldObject(0, removed);  // ignored
  ASSERT_EQ(g.mObjects[0].size(), 3u);
  EXPECT_EQ(at(0, 4, 5), 1);

  g.removeWorldObject(0, 1);
  EXPECT_EQ(g.mObjects[0][1].kind, WorldObjectType::Removed);
  EXPECT_EQ(at(0, 4, 5), 0);  // re-marked
  EXPECT_EQ(at(0, 5, 5), -1);
  EXPECT_EQ(at(0, 9, 5), 2);  // untouched, but not re-marked either
  const Array2D<int> before = g.mObjectGrids[0];
  g.removeWorldObject(0, 1);
  EXPECT_TRUE(g.mObjectGrids[0] == before);

  EXPECT_TRUE(g.isOccupied(3, 5));
  EXPECT_TRUE(g.isRectOccupied(0, {3, 6, 1, 2}));
  EXPECT_FALSE(g.isRectOccupied(1, {0, 15, 16, 16}));
  // A span is taken where the layer marks it: (3, 5) yes, a row higher not.
  EXPECT_TRUE(g.isSpanOccupied(0, Spanned(3, 5, 0, 1, 1, 1)));
  EXPECT_FALSE(g.isSpanOccupied(0, Spanned(3, 6, 0, 1, 1, 1)));
  EXPECT_FALSE(g.isSpanOccupied(1, Spanned(3, 5, 0, 1, 1, 1)));
  g.removeObjectsInRect(0, {3, 6, 7, 2});  // (3..9, 5..6)
  EXPECT_EQ(g.mObjects[0][0].kind, WorldObjectType::Removed);
  EXPECT_EQ(g.mObjects[0][2].kind, WorldObjectType::Removed);
  EXPECT_FALSE(g.isRectOccupied(0, {0, 15, 16, 16}));
  EXPECT_FALSE(g.isOccupied(-1, 5));

  // insertWorldObjects adds to layer 2.
  g.insertWorldObjects({Spanned(1, 1, 0, 1, 1, 1), Spanned(2, 1, 0, 1, 1, 1)});
  EXPECT_EQ(g.mObjects[2].size(), 2u);
  EXPECT_EQ(at(2, 2, 1), 1);
}

TEST_F(WorldObjectLayers, RemovingAnIndexThatIsNoObjectIsFatal) {
  struct Case {
    int index;
    const char* message;
  };
  const Case cases[] = {{-1, "Check failed: (index >= 0): "},
                        {1, "Check failed: (index < (int)wos.size()): "},
                        {0, "Check failed: (woi.type != WorldObjectType::Invalid): "}};
  WorldObjectInfo invalid;
  generator->mObjects[0].push_back(invalid);
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          test::LogCapture log;
          try {
            generator->removeWorldObject(0, c.index);
          } catch (const std::runtime_error&) {
            std::exit(log.contains(c.message) ? 0 : 1);
          }
          std::exit(2);
        },
        testing::ExitedWithCode(0), "")
        << c.message;
  }
}

TEST_F(WorldObjectLayers, SpansInsideTheMargin) {
  const WorldGeneratorImpl& g = *generator;
  EXPECT_TRUE(g.isSpanInsideMargin({0, 1, 1, 1}, 4, 4));
  EXPECT_FALSE(g.isSpanInsideMargin({0, 1, 1, 1}, 3, 4));
  EXPECT_TRUE(g.isSpanInsideMargin({0, 1, 1, 1}, kGrid - 4, kGrid - 4));
  EXPECT_FALSE(g.isSpanInsideMargin({0, 1, 2, 1}, kGrid - 4, 5));
  EXPECT_TRUE(g.isSpanInsideMargin({0, 0, 0, 0}, -100, -100));
}

TEST_F(WorldObjectLayers, AttachmentTargets) {
  struct Case {
    const char* what;
    std::uint16_t object, target;
    int dx, dy;
    bool valid;
  };
  const Case cases[] = {
      {"air beside a solid full block", 0, kStone, 1, 0, true},
      {"air above a solid full block", 0, kStone, 0, -1, true},
      {"cell without collision", kMoss, kStone, -1, 0, true},
      {"cell that collides", kGlass, kStone, 1, 0, false},
      {"ladder", 0, kLadder, 1, 0, false},
      {"slope", 0, kStoneSlope, 0, -1, false},
      {"air", 0, 0, 1, 0, false},
      {"no collision", 0, kMoss, 1, 0, false},
      {"no collision but a tree", 0, kTree, 1, 0, true},
      {"platform below", 0, kPlatform, 0, -1, true},
      {"platform beside", 0, kPlatform, 1, 0, false},
      {"platform above", 0, kPlatform, 0, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidAttachmentTarget(Block(c.object), Block(c.target), {c.dx, c.dy}), c.valid) << c.what;
  }

  test::LogCapture log;
  for (sf::Vector2<int> d : {sf::Vector2<int>(1, 1), sf::Vector2<int>(0, 0), sf::Vector2<int>(2, 0)}) {
    EXPECT_FALSE(IsValidAttachmentTarget(Block(), Block(kStone), d));
  }
  EXPECT_TRUE(log.contains("IsValidAttachmentTarget:: Invalid dir: vec2i(1, 1)"));
  EXPECT_TRUE(log.contains("IsValidAttachmentTarget:: Invalid dir: vec2i(0, 0)"));
  EXPECT_TRUE(log.contains("IsValidAttachmentTarget:: Invalid dir: vec2i(2, 0)"));
  EXPECT_FALSE(IsValidAttachmentTarget(Block(), Block(kPastTheTable), {1, 0}));
  EXPECT_TRUE(log.contains("IsValidAttachmentTarget:: Invalid blocks"));

  // The generator's test adds the grid and the target's foundation.
  WorldGeneratorImpl& g = *generator;
  setFg(5, 4, kClay);
  EXPECT_TRUE(g.canAttach(5, 5, 0, -1, 1));
  EXPECT_FALSE(g.canAttach(5, 5, 0, -1, 2));
  setFg(0, 4, kStone);
  EXPECT_FALSE(g.canAttach(-1, 4, 1, 0, 0));  // the object's cell is off the grid
  EXPECT_FALSE(g.canAttach(0, 0, 0, -1, 0));  // so is the target

  EXPECT_FALSE(g.hasBackground(5, 5));
  g.mBlocks.at(5, 5).background = Block(kWall);
  EXPECT_TRUE(g.hasBackground(5, 5));
  Block flipped;
  flipped.flipH = true;
  g.mBlocks.at(6, 5).background = flipped;  // air, but not the empty block
  EXPECT_TRUE(g.hasBackground(6, 5));
  EXPECT_FALSE(g.hasBackground(-1, 5));
}

// One call of the position search as the placement made it.
struct PlacementSearchCall {
  sf::IntRect rect;
  bool acceptSlopes;
  int supportLength;
  bool acceptNonSolid;
  bool floating;
  sf::Vector2<int> direction;
  sf::IntRect clearance;
};

// A fake search that records its calls and answers each round from a table
// (by round; missing rounds find nothing).
class FakeSearch {
 public:
  explicit FakeSearch(std::vector<std::vector<sf::Vector2<int>>> byRound) : mByRound(std::move(byRound)) {
    SetPlacementPositionSearchForTests([this](const Array2D<BlockData>&, sf::IntRect rect, bool acceptSlopes,
                                              int supportLength, bool acceptNonSolid, bool floating, int dx, int dy,
                                              int cx, int cy, int cw, int ch) {
      const std::size_t round = calls.size();
      calls.push_back({rect, acceptSlopes, supportLength, acceptNonSolid, floating, {dx, dy}, {cx, cy, cw, ch}});
      return round < mByRound.size() ? mByRound[round] : std::vector<sf::Vector2<int>>{};
    });
  }
  ~FakeSearch() { SetPlacementPositionSearchForTests(nullptr); }
  FakeSearch(const FakeSearch&) = delete;
  FakeSearch& operator=(const FakeSearch&) = delete;

  std::vector<PlacementSearchCall> calls;

 private:
  std::vector<std::vector<sf::Vector2<int>>> mByRound;
};

TEST_F(WorldObjectLayers, TheSearchWidensRoundByRoundAndReportsWhyItFailed) {
  WorldGeneratorImpl& g = *generator;
  // (3, 3) lies outside the allowed rectangle, (6, 6) is taken in layer 3,
  // (8, 8) has lava and (10, 10) has no support: the last adds no reason.
  g.insertWorldObject(3, Spanned(6, 6, 0, 1, 1, 1));
  g.mBlocks.at(8, 8).fluid = true;
  g.mBlocks.at(8, 8).fluidKind = 2;
  for (int x : {5, 6, 7, 8, 9}) setFg(x, 5, kStone), setFg(x, 7, kStone);
  std::vector<std::vector<sf::Vector2<int>>> rounds(16);
  rounds[1] = {{3, 3}};
  rounds[2] = {{6, 6}, {10, 10}};
  rounds[12] = {{8, 8}};
  FakeSearch search(rounds);
  WorldObjectInfo woi = Spanned(0, 0, 0, 1, 1, 1);
  const PlacementResult result = g.tryPlaceWorldObject(woi, AttachmentType::Normal, 7, 7, {4, 12, 8, 8});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reasons, (std::unordered_set<int>{OUT_OF_BOUNDS, OVERLAPS_WO, OVERLAPS_LAVA, NO_ATTACH_POINTS}));
  EXPECT_EQ(g.mObjects[3].size(), 1u);
  // The record keeps the last candidate tried.
  EXPECT_EQ(sf::Vector2<int>(woi.x, woi.y), sf::Vector2<int>(8, 8));
  EXPECT_EQ(sf::Vector2<int>(woi.attachX, woi.attachY), sf::Vector2<int>(8, 7));

  ASSERT_EQ(search.calls.size(), 16u);
  for (int round = 0; round < 16; ++round) {
    const PlacementSearchCall& call = search.calls[static_cast<std::size_t>(round)];
    const int r = round == 0 ? 0 : 4 * round - 3;
    EXPECT_EQ(call.rect, sf::IntRect(7 - r, 7 + r, 2 * r + 1, 2 * r + 1)) << round;
    EXPECT_EQ(call.clearance, round <= 6 ? sf::IntRect(-1, 2, 3, 3) : sf::IntRect(0, 0, 1, 1)) << round;
    EXPECT_EQ(call.acceptSlopes, round >= 8) << round;
    EXPECT_EQ(call.direction, sf::Vector2<int>(0, -1));
    EXPECT_EQ(call.supportLength, 1);
    EXPECT_TRUE(call.acceptNonSolid);
    EXPECT_FALSE(call.floating);
  }
}

TEST_F(WorldObjectLayers, StandingObjectsNeedFoundationAndEarlyRoundsNeighbours) {
  WorldGeneratorImpl& g = *generator;
  // (5, 5) stands on stone with air at its left; (9, 5) on clay.
  setFg(5, 4, kStone);
  setFg(6, 4, kStone);
  setFg(9, 4, kClay);
  setFg(8, 4, kClay);
  setFg(10, 4, kClay);
  const sf::IntRect everywhere(0, kGrid - 1, kGrid, kGrid);
  struct Case {
    sf::Vector2<int> cell;
    std::size_t placedInRound;
  };
  // Stone: the neighbour test stops rounds 0 to 3. Clay: WEAK foundation
  // is enough only from round 5.
  for (const Case& c : {Case{{5, 5}, 4}, Case{{9, 5}, 5}}) {
    g.mObjects[3].clear();
    g.mObjectGrids[3].resize(kGrid, kGrid, -1);
    FakeSearch search(std::vector<std::vector<sf::Vector2<int>>>(16, {c.cell}));
    WorldObjectInfo woi = Spanned(0, 0, 0, 1, 1, 1);
    const PlacementResult result = g.tryPlaceWorldObject(woi, AttachmentType::Directional, 5, 5, everywhere);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.reasons.empty());
    EXPECT_EQ(search.calls.size(), c.placedInRound + 1);
    ASSERT_EQ(g.mObjects[3].size(), 1u);
    EXPECT_EQ(sf::Vector2<int>(g.mObjects[3][0].attachX, g.mObjects[3][0].attachY), c.cell + sf::Vector2<int>(0, -1));
    EXPECT_EQ(at(3, c.cell.x, c.cell.y), 0);
  }
}

TEST_F(WorldObjectLayers, FloatingObjectsNeedNoSupportAndLateRoundsFlattenTheirCell) {
  WorldGeneratorImpl& g = *generator;
  // Round 0 offers a cell in mid-air: taken at once, with the one-cell box.
  {
    FakeSearch search({{{4, 9}}});
    WorldObjectInfo woi = Spanned(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(g.tryPlaceWorldObject(woi, AttachmentType::Floating, 4, 9, {0, kGrid - 1, kGrid, kGrid}).ok);
    ASSERT_EQ(search.calls.size(), 1u);
    EXPECT_TRUE(search.calls[0].floating);
    EXPECT_EQ(search.calls[0].direction, sf::Vector2<int>(0, 0));
    EXPECT_EQ(search.calls[0].clearance, sf::IntRect(0, 0, 1, 1));
    EXPECT_EQ(sf::Vector2<int>(woi.attachX, woi.attachY), sf::Vector2<int>(4, 9));
  }
  // Layer 3 has no block test, so a cell inside rock is taken in any round;
  // a sloped cell is levelled from round 8 on (to its base block).
  setFg(6, 6, kGlass);
  setFg(8, 8, kVinesSlope);
  setFg(7, 7, kVinesSlope);
  {
    std::vector<std::vector<sf::Vector2<int>>> rounds(16);
    rounds[2] = {{6, 6}};
    FakeSearch search(rounds);
    WorldObjectInfo woi = Spanned(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(g.tryPlaceWorldObject(woi, AttachmentType::Floating, 6, 6, {0, kGrid - 1, kGrid, kGrid}).ok);
    EXPECT_EQ(search.calls.size(), 3u);
    EXPECT_EQ(g.mBlocks.at(6, 6).foreground.type, kGlass);
  }
  {
    std::vector<std::vector<sf::Vector2<int>>> rounds(16);
    rounds[7] = {{7, 7}};
    FakeSearch search(rounds);
    WorldObjectInfo first = Spanned(0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(g.tryPlaceWorldObject(first, AttachmentType::Floating, 7, 7, {0, kGrid - 1, kGrid, kGrid}).ok);
    EXPECT_EQ(g.mBlocks.at(7, 7).foreground.type, kVinesSlope);  // round 7: left as it is
  }
  {
    std::vector<std::vector<sf::Vector2<int>>> rounds(16);
    rounds[8] = {{8, 8}};
    FakeSearch search(rounds);
    g.mBlocks.at(8, 8).foregroundExtra = 3;
    g.mBlocks.at(8, 8).foreground.variant = 2;
    WorldObjectInfo woi = Spanned(0, 0, 0, 1, 1, 1);
    const PlacementResult result = g.tryPlaceWorldObject(woi, AttachmentType::Floating, 8, 8, {0, kGrid - 1, kGrid, kGrid});
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.reasons.empty());
    EXPECT_TRUE(g.mBlocks.at(8, 8).foreground == Block(kVines));
    EXPECT_EQ(g.mBlocks.at(8, 8).foregroundExtra, 0);
  }
}

// Rectangles as the generator writes them: top the highest row.
sf::IntRect Cells(int left, int bottom, int right, int top) { return {left, top, right - left + 1, top - bottom + 1}; }

TEST_F(WorldObjectLayers, DoorApproachesAndSolidBoxes) {
  // A box stands on the origin 7/16 of a cell into its cell: two cells wide
  // it reaches into the columns either side.
  struct BoxCase {
    const char* type;
    int x;
    std::optional<sf::IntRect> cells;
  };
  for (const BoxCase& c : {BoxCase{"wo/chest", 10, Cells(9, 5, 11, 6)}, BoxCase{"wo/bed", 10, Cells(9, 5, 11, 5)},
                           BoxCase{"wo/crate", 10, std::nullopt}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(SolidObjectCells(*FindWOInfo(GetResourceID(c.type)), c.x, 5), c.cells);
  }
  WOInfo narrow;
  narrow.hasCollisionBox = true;
  narrow.collideWidth = 1;
  narrow.collideHeight = 3;
  EXPECT_EQ(SolidObjectCells(narrow, 4, 2), Cells(4, 2, 4, 4));
  narrow.attachment = AttachmentType::Wall;
  EXPECT_EQ(SolidObjectCells(narrow, 4, 2), std::nullopt);

  WorldObjectInfo regionDoor = ObjectAt("wo/crate", 8, 5);
  regionDoor.isDoor = true;
  struct DoorCase {
    WorldObjectInfo door;
    std::optional<sf::IntRect> approach;
  };
  for (const DoorCase& c : {DoorCase{regionDoor, Cells(6, 5, 10, 7)}, DoorCase{ObjectAt("wo/door", 8, 5), Cells(6, 5, 10, 8)},
                            DoorCase{ObjectAt("wo/hatch", 8, 5), Cells(7, 2, 11, 8)},
                            DoorCase{ObjectAt("wo/chest", 8, 5), std::nullopt}}) {
    SCOPED_TRACE(GetResourceName(c.door.type));
    EXPECT_EQ(DoorApproach(c.door), c.approach);
  }
  EXPECT_TRUE(RectsOverlap(Cells(6, 5, 10, 7), Cells(10, 7, 12, 8)));
  EXPECT_FALSE(RectsOverlap(Cells(6, 5, 10, 7), Cells(11, 5, 12, 8)));
  EXPECT_FALSE(RectsOverlap(Cells(6, 5, 10, 7), Cells(6, 8, 10, 9)));
}

// A chest set down beside a door left its body no way into the doorway:
// standing on the chest the head meets the lintel, and there is no floor
// between. The search passes over every candidate whose box reaches into a
// door's approach, up to its last two rounds; objects with no box (the
// player walks through them) may stand there.
TEST_F(WorldObjectLayers, SolidObjectsKeepOutOfDoorApproaches) {
  WorldGeneratorImpl& g = *generator;
  for (int x = 0; x < kGrid; ++x) setFg(x, 4, kStone);
  WorldObjectInfo regionDoor = ObjectAt("wo/crate", 3, 5);
  regionDoor.isDoor = true;
  struct Case {
    const char* what;
    WorldObjectInfo door;
    const char* object;
    std::vector<std::vector<sf::Vector2<int>>> rounds;
    sf::Vector2<int> placed;
    std::size_t calls;
  };
  const std::vector<Case> cases = {
      // The passage door at 8 keeps 6 to 10 clear: a chest at 11 still
      // reaches into 10.
      {"beside a house door", ObjectAt("wo/door", 8, 5), "wo/chest", {{{9, 5}}, {{11, 5}, {7, 5}}, {{12, 5}}}, {12, 5}, 3},
      {"a region door's use spot", regionDoor, "wo/chest", {{{6, 5}}, {{7, 5}}}, {7, 5}, 2},
      {"a bed by a door", ObjectAt("wo/door", 8, 5), "wo/bed", {{{5, 5}}, {{4, 5}}}, {4, 5}, 2},
      {"an object with no box", ObjectAt("wo/door", 8, 5), "wo/crate", {{{9, 5}}}, {9, 5}, 1},
      {"only the approach is offered", ObjectAt("wo/door", 8, 5), "wo/chest",
       std::vector<std::vector<sf::Vector2<int>>>(16, {{9, 5}}), {9, 5}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int layer = 0; layer < 4; ++layer) {
      g.mObjects[layer].clear();
      g.mObjectGrids[layer].resize(kGrid, kGrid, -1);
    }
    g.insertWorldObject(1, c.door);
    FakeSearch search(c.rounds);
    WorldObjectInfo woi = ObjectAt(c.object, 0, 0);
    const PlacementResult result = g.tryPlaceWorldObject(woi, AttachmentType::Normal, 9, 5, {0, kGrid - 1, kGrid, kGrid});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(search.calls.size(), c.calls);
    ASSERT_EQ(g.mObjects[3].size(), 1u);
    EXPECT_EQ(sf::Vector2<int>(g.mObjects[3][0].x, g.mObjects[3][0].y), c.placed);
  }
}

TEST_F(WorldObjectLayers, TheSearchTakesOnlyStandingFloatingOrDirectionalObjects) {
  EXPECT_EXIT(
      {
        test::LogCapture log;
        WorldObjectInfo woi = Spanned(0, 0, 0, 1, 1, 1);
        try {
          generator->tryPlaceWorldObject(woi, AttachmentType::Hanging, 5, 5, {0, 15, 16, 16});
        } catch (const std::runtime_error&) {
          std::exit(log.contains("Check failed: (at == AttachmentType::Floating || at == AttachmentType::Normal || "
                                 "at == AttachmentType::Directional): ")
                        ? 0
                        : 1);
        }
        std::exit(2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(WorldObjectLayers, ClearingAroundAnObject) {
  WorldGeneratorImpl& g = *generator;
  // The object covers (5, 5); margin 1 gives the rectangle (4..6, 5..7), one
  // row above the grown span.
  for (int x = 3; x <= 7; ++x)
    for (int y = 3; y <= 8; ++y) setFg(x, y, kStone);
  setFg(6, 6, kVines);
  g.mBlocks.at(5, 6).background = Block(kWall);
  g.mBlocks.at(5, 6).foregroundExtra = 9;
  for (int layer : {0, 1, 2}) g.insertWorldObject(layer, Spanned(4, 7, 0, 1, 1, 1));

  WorldObjectInfo woi = Spanned(5, 5, 0, 1, 1, 1);
  g.clearAroundWorldObject(4, woi, 1);  // no such mode: nothing happens
  EXPECT_EQ(g.mBlocks.at(5, 6).foreground.type, kStone);
  EXPECT_EQ(at(0, 4, 7), 0);

  g.clearAroundWorldObject(0, woi, 1);
  EXPECT_EQ(g.mObjects[0][0].kind, WorldObjectType::Removed);
  EXPECT_EQ(g.mObjects[1][0].kind, WorldObjectType::WorldObject);  // mode 0 spares layer 1
  EXPECT_EQ(g.mObjects[2][0].kind, WorldObjectType::Removed);
  for (int x = 3; x <= 7; ++x) {
    for (int y = 3; y <= 8; ++y) {
      const bool inside = x >= 4 && x <= 6 && y >= 5 && y <= 7;
      const std::uint16_t expected = !inside ? kStone : (x == 6 && y == 6 ? kVines : 0);
      EXPECT_EQ(g.mBlocks.at(x, y).foreground.type, expected) << x << ", " << y;
    }
  }
  EXPECT_EQ(g.mBlocks.at(5, 6).foregroundExtra, 0);
  EXPECT_EQ(g.mBlocks.at(5, 6).background.type, kWall);

  g.clearAroundWorldObject(3, woi, 1);
  EXPECT_EQ(g.mObjects[1][0].kind, WorldObjectType::Removed);
  EXPECT_EQ(g.mBlocks.at(6, 6).foreground.type, kVines);  // cover stays unless forced
  g.clearBlocksInRect({6, 6, 1, 1}, true);
  EXPECT_TRUE(g.mBlocks.at(6, 6).empty());
}

}  // namespace
}  // namespace tq
