// Copying a generated region into the world: the cells (decorators, edge
// variants), the ambient shares, the rectangles doors and signs clear, the
// scatter draws, the moss-wall mushrooms, fluid and fire cells, the FATAL for
// a missing manager chunk and the world header the front completes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/stringtools.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using test::LogCapture;
using test::MakeRegion;
using test::ScopedScriptedGenerators;
using test::ScriptedGenerator;
using test::StandInManagers;
using test::TestPackage;

std::uint16_t Fg(const char* name) { return FindForegroundBlockId(name); }
std::uint16_t Wall(const char* name) { return FindWallBlockId(name); }

// Decorators of the test package: "<count>:<probability>" by list name.
std::string Decorators(int count, double probability) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(R"({"x": 8, "y": 8})");
  return R"(, "has_decorators": true, "decoration_mode": "DECORATE_RANDOMLY", "decoration_probability": )" +
         std::to_string(probability) + R"(, "decorators": [)" + list + "]";
}

std::string AddBlocks(TestPackage& package, std::span<const char* const> names, bool walls) {
  std::string list;
  for (const char* listName : names) {
    const std::string name = listName;
    std::string json = R"({"name": ")" + name + R"(", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0})";
    if (!walls && name == "IRON_ORE") json += Decorators(3, 1.0);
    if (!walls && name == "SANDSTONE") {
      json = R"({"name": "SANDSTONE", "type": "BLOCK_TYPE_SIMPLE_VARYING", "tiles": [{"x": 0, "y": 0}, )"
             R"({"x": 8, "y": 0}, {"x": 16, "y": 0}, {"x": 24, "y": 0}])";
    }
    if (!walls && name == "LUMBER_SLOPE") json += R"(, "geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/lumber")";
    if (walls && name == "MOSS_WALL") json += Decorators(8, 1.0);
    if (walls && name == "CLAY_VINE_WALL") json += Decorators(5, 1.0);  // not the eight it must have
    if (walls && name == "STONE_WALL") json += Decorators(2, 0.0);
    const std::string key = (walls ? "wall_" : "") + ToLower(name);
    package.add("block", "block/" + key, json + "}");
    list += (list.empty() ? "\"(block/" : ", \"(block/") + key + ", block)\"";
  }
  return list;
}

TestPackage CopyPackage() {
  TestPackage p;
  const std::string blocks = AddBlocks(p, ForegroundBlockNames(), false);
  const std::string walls = AddBlocks(p, WallBlockNames(), true);
  p.add("json", "blocks",
        R"~({"sprite_sheet": "(texture/blocks, png)", "block_list": [)~" + blocks + R"(], "wall_list": [)" + walls +
            "]}");
  p.withCoreFiles();
  return p;
}

// The records handed to the object population, call by call.
struct WatchedPopulation {
  WatchedPopulation() {
    SetWorldObjectPopulationHookForTests(
        [this](const std::vector<WorldObjectInfo>& objects) { calls.push_back(objects); });
  }
  ~WatchedPopulation() { SetWorldObjectPopulationHookForTests(nullptr); }
  std::vector<std::vector<WorldObjectInfo>> calls;
};

// Keeps the generator's grid and bounds as populateWorld left them.
class KeepGrid : public GenerationObserver {
 public:
  void generated(WorldGeneratorImpl& generator) override { blocks = generator.mBlocks; }
  Array2D<BlockData> blocks;
};

WorldObjectInfo Object(const char* type, int x, int y, bool door) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.type = GetResourceID(type);
  woi.x = x;
  woi.y = y;
  woi.isDoor = door;
  // One cell, given here as placement would have.
  woi.spanX = 0;
  woi.spanY = 1;
  woi.spanWidth = 1;
  woi.spanHeight = 1;
  return woi;
}

void Column(Array2D<BlockData>& grid, int x, int y0, int y1, std::uint16_t type) {
  for (int y = y0; y <= y1; ++y) grid.at(x, y).foreground = Block(type);
}
void Row(Array2D<BlockData>& grid, int y, int x0, int x1, std::uint16_t type) {
  for (int x = x0; x <= x1; ++x) grid.at(x, y).foreground = Block(type);
}

// The fixture region.
void BuildFixture(ScriptedGenerator& g) {
  Array2D<BlockData>& b = g.mBlocks;
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      b.at(x, y).foreground = Block(Fg("LUMBER"));      // sub-chunk (0, 0): all tree
      b.at(x + 16, y).background = Block(Wall("MOSS_WALL"));  // sub-chunk (1, 0): all wall
    }
  }
  b.at(0, 0).foreground = Block(Fg("LUMBER_SLOPE"));  // counts as its parent
  Row(b, 40, 40, 239, Fg("SOIL"));
  Row(b, 39, 40, 239, Fg("STONE"));
  Row(b, 60, 40, 239, Fg("MOSS"));
  Column(b, 10, 80, 90, Fg("STONE"));
  Column(b, 20, 80, 230, Fg("GRAYSTONE"));
  Column(b, 30, 80, 230, Fg("LADDER"));
  Row(b, 120, 100, 110, Fg("IRON_ORE"));
  Row(b, 140, 100, 130, Fg("STONE_ROOF_TILES"));
  for (int x = 100; x < 140; ++x) b.at(x, 160).background = Block(Wall("STONE_WALL"));
  b.at(100, 100).fluid = true;
  b.at(100, 100).fluidKind = 2;
  b.at(101, 100).fluid = true;
  b.at(102, 100).fire = true;
  g.mObjects[3].push_back(Object("wo/signpost", 150, 150, true));
  g.mObjects[3].push_back(Object("wo/door_wooden", 170, 150, true));
  g.mObjects[3].push_back(Object("wo/crate", 190, 150, false));
  g.mSpawnPosition = sf::Vector2<double>(100.5, 120.0);
  g.mHorizon = 70;
  g.mBounds = sf::IntRect(300, 500, 100, 100);
  g.mInternalDoorsCreated = true;
}

class WorldCopyTest : public test::ResourceCoreTest {
 protected:
  void SetUp() override {
    CoreSystem& core = startWithPackage(CopyPackage());
    core.loadResources();
    ASSERT_TRUE(core.resourcesLoaded.load());
  }

  // Generates the fixture region into world and managers.
  bool generate(RegionType type, World& world, StandInManagers& managers, KeepGrid* keep = nullptr,
                std::uint32_t seed = 11) {
    ScopedScriptedGenerators generators(&BuildFixture);
    Region region = MakeRegion(type, seed);
    WorldGenerator front(region);
    front.setObserver(keep);
    const bool ok = front.generate(&world, managers.fluid(), managers.fire(), false);
    ambient.clear();
    for (int sx = 0; sx < 3; ++sx) ambient.push_back(front.getAmbientSound(1, 1, sx, 0));
    ambient.push_back(front.getAmbientSound(1, 1, 5, 5));
    world.region = nullptr;
    return ok;
  }

  std::vector<AmbientSoundSubChunk> ambient;
};

TEST_F(WorldCopyTest, TheBlockSetsNameThisBuildsBlocks) {
  struct Case {
    const char* name;
    std::uint16_t id;
  };
  for (const Case& c : {Case{"SOIL", 205}, Case{"CLAY", 35}, Case{"MUDSTONE", 153}, Case{"LEAVES", 135},
                        Case{"MOSS", 147}, Case{"ICE", 105}, Case{"ICE_SOLID", 106}, Case{"STONE", 214},
                        Case{"GRAYSTONE", 81}, Case{"GRAYSTONE_DECORATIVE", 88}, Case{"GRAYSTONE_FLOOR", 89},
                        Case{"GRAYSTONE_STEP", 93}, Case{"STONE_BRICK", 219}, Case{"STONE_BLOCK_1", 215},
                        Case{"STONE_BLOCK_4", 218}, Case{"LUMBER", 137}, Case{"IRONOAK", 111},
                        Case{"IRONOAK_2", 112}, Case{"IRONOAK_LUMBER", 116}, Case{"IRONOAK_LEAVES", 114},
                        Case{"GHOST_LUMBER", 64}, Case{"GHOST_LEAVES", 62}, Case{"BLOODOAK_LEAVES", 8},
                        Case{"BLOODOAK_LUMBER", 10}, Case{"LADDER", 128}, Case{"STONE_ROOF_TILES", 227}}) {
    EXPECT_EQ(Fg(c.name), c.id) << c.name;
  }
  for (const Case& c : {Case{"CLAY_VINE_WALL", 15}, Case{"CLAY_VINE_WALL_DENSE", 16}, Case{"CLAY_WALL", 17},
                        Case{"CLAY_WALL_PATCHY", 18}, Case{"CLAY_WALL_REALLY_PATCHY", 19}, Case{"MOSS_WALL", 43}}) {
    EXPECT_EQ(Wall(c.name), c.id) << c.name;
  }
}

TEST_F(WorldCopyTest, WorldCellsEqualTheDecoratedGrid) {
  World world(3, 3);
  world.setBlock(256 + 5, 256 + 200, Block(7));  // left from an earlier region
  StandInManagers managers;
  KeepGrid keep;
  LogCapture quiet;
  ASSERT_TRUE(generate(RegionType::Town, world, managers, &keep));
  ASSERT_EQ(keep.blocks.width(), 256);
  int differing = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const BlockData& c = keep.blocks.at(x, y);
      if (world.getBlock(x + 256, y + 256) != c.foreground || world.getBackgroundBlock(x + 256, y + 256) != c.background) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  // Randomly decorated: ores always (probability 1), moss walls mostly with
  // their first four decorators, stone walls never (probability 0).
  for (int x = 100; x <= 110; ++x) {
    const Block ore = world.getBlock(x + 256, 120 + 256);
    EXPECT_GE(ore.aux1, 1);
    EXPECT_LE(ore.aux1, 3);
    EXPECT_EQ(ore.packedState() >> 20 & 15u, ore.aux1);
  }
  std::set<int> mossDecorators;
  for (int x = 16; x < 32; ++x) {
    for (int y = 1; y < 16; ++y) mossDecorators.insert(keep.blocks.at(x, y).background.aux1);
  }
  EXPECT_GE(*mossDecorators.begin(), 1);
  EXPECT_LE(*mossDecorators.rbegin(), 9);
  EXPECT_GT(std::count_if(mossDecorators.begin(), mossDecorators.end(), [](int d) { return d <= 4; }), 2);
  for (int x = 100; x < 140; ++x) EXPECT_EQ(keep.blocks.at(x, 160).background.aux1, 0);
  // Sub-chunks written are marked for the renderer.
  EXPECT_EQ(gWorldChunks[4]->dirty[0], 1);
  EXPECT_EQ(gWorldChunks[4]->dirty[15 * 16 + 15], 0);
}

TEST_F(WorldCopyTest, EdgeVariantsBySet) {
  World world(3, 3);
  StandInManagers managers;
  KeepGrid keep;
  LogCapture quiet;
  ASSERT_TRUE(generate(RegionType::Town, world, managers, &keep));
  const auto aux4Along = [&](int x0, int x1, int y0, int y1) {
    std::vector<int> values;
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) values.push_back(keep.blocks.at(x, y).foreground.aux4);
    }
    return values;
  };
  const auto within = [](const std::vector<int>& values, std::set<int> allowed) {
    return std::all_of(values.begin(), values.end(), [&](int v) { return allowed.count(v) > 0; });
  };
  // Soil under air: 8, 10 or 12 only; moss under air: also 9 and 11.
  const std::vector<int> soil = aux4Along(40, 239, 40, 40);
  EXPECT_TRUE(within(soil, {8, 10, 12}));
  EXPECT_GT(std::set<int>(soil.begin(), soil.end()).size(), 1u);
  const std::vector<int> moss = aux4Along(40, 239, 60, 60);
  EXPECT_TRUE(within(moss, {8, 9, 10, 11, 12}));
  EXPECT_TRUE(std::count(moss.begin(), moss.end(), 9) + std::count(moss.begin(), moss.end(), 11) > 0);
  // Stone with air on both sides and stone above and below: nothing.
  EXPECT_TRUE(within(aux4Along(10, 10, 81, 89), {0}));
  // Under the soil row, the stone has soil above and air below: only the
  // side rule, and the row's inner cells have neither side open.
  EXPECT_TRUE(within(aux4Along(41, 238, 39, 39), {0}));
  // Masonry and ladders with air on both sides: an occasional variant.
  const std::vector<int> masonry = aux4Along(20, 20, 81, 229);
  EXPECT_TRUE(within(masonry, {0, 1, 2, 3, 4}));
  const auto marked = std::count_if(masonry.begin(), masonry.end(), [](int v) { return v != 0; });
  EXPECT_GE(marked, 4);
  EXPECT_LE(marked, 30);
  const std::vector<int> ladder = aux4Along(30, 30, 81, 229);
  EXPECT_TRUE(within(ladder, {0, 1, 2}));
  EXPECT_TRUE(within(aux4Along(100, 130, 140, 140), {0, 10}));
  // Blocks of no set keep theirs.
  EXPECT_TRUE(within(aux4Along(100, 110, 120, 120), {0}));
  EXPECT_TRUE(within(aux4Along(0, 15, 0, 15), {0}));
}

TEST_F(WorldCopyTest, AmbientSharesPerSubChunk) {
  World world(3, 3);
  StandInManagers managers;
  LogCapture quiet;
  ASSERT_TRUE(generate(RegionType::Town, world, managers));
  struct Case {
    double tree, wall, open;
  };
  // Row 0 of a surface region is the border's indestructible rock on clay wall.
  const Case expected[] = {
      {15 / 16.0, 1 / 16.0, 15 / 16.0}, {0.0, 1.0, 0.0}, {0.0, 1 / 16.0, 15 / 16.0}, {0.0, 0.0, 1.0}};
  for (std::size_t i = 0; i < ambient.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ambient[i].reserved, 0.0);
    EXPECT_EQ(ambient[i].treeShare, expected[i].tree);
    EXPECT_EQ(ambient[i].wallShare, expected[i].wall);
    EXPECT_EQ(ambient[i].openShare, expected[i].open);
  }
}

TEST_F(WorldCopyTest, FluidAndFireCellsAndTheWorldHeader) {
  World world(3, 3);
  StandInManagers managers;
  LogCapture quiet;
  ASSERT_TRUE(generate(RegionType::Town, world, managers));
  const FluidCell& lava = managers.fluidManager.getChunk(0, 0).getCell(100, 100);
  EXPECT_EQ(lava.type, 2);
  EXPECT_EQ(lava.amount, 7);
  EXPECT_EQ(lava.nextAmount, 7);
  EXPECT_EQ(lava.lastAmount, 7);
  EXPECT_TRUE(lava.isSource);
  EXPECT_EQ(lava.drainCountdown, 4);
  EXPECT_EQ(managers.fluidManager.getCell(256 + 101, 256 + 100).type, 0);
  EXPECT_EQ(managers.fluidManager.getCell(256 + 101, 256 + 100).amount, 7);
  EXPECT_EQ(managers.fluidManager.getCell(256 + 102, 256 + 100).amount, 0);
  const FireCell& fire = managers.fireManager.getCell(256 + 102, 256 + 100);
  EXPECT_EQ(fire.fire, 8);
  EXPECT_EQ(fire.nextFire, 8);
  EXPECT_EQ(fire.cause, InvalidID);
  EXPECT_EQ(managers.fireManager.getCell(256 + 100, 256 + 100).fire, 0);

  // The header: horizon, the fog row the front computed (the spawn row
  // 120 + 4 with the default attribute), spawn cell and bounds widened by the
  // cleared rectangles.
  std::stringstream saved(std::ios::in | std::ios::out | std::ios::binary);
  world.save(saved);
  World loaded(3, 3);
  BlockDatabase database;
  ASSERT_TRUE(loaded.load(saved, database));
  EXPECT_EQ(loaded.horizon, 70.0 + 256.0);
  EXPECT_EQ(loaded.fogHeight, 124.0 + 256.0);
  EXPECT_EQ(loaded.spawnX, 100u + 256u);
  EXPECT_EQ(loaded.spawnY, 120u + 256u);
  // Signpost {148, 156, 5, 6}, door {169, 153, 3, 3}, other {189, 151, 3, 2}
  // make {148, 156, 44, 7}, moved into world cells and joined with
  // {300, 500, 100, 100}.
  EXPECT_EQ(loaded.bounds, sf::IntRect(300, 500, 148, 100));
  EXPECT_EQ(loaded.getBlock(256 + 50, 256 + 60), world.getBlock(256 + 50, 256 + 60));
}

TEST_F(WorldCopyTest, DoorsAndSignsClearTheirRectangles) {
  struct Case {
    const char* name;
    WorldObjectInfo woi;
    sf::IntRect rect;  // in generator cells
  };
  for (const Case& c : {Case{"signpost", Object("wo/signpost", 40, 50, true), sf::IntRect(38, 56, 5, 6)},
                        Case{"door", Object("wo/door_wooden", 40, 50, true), sf::IntRect(39, 53, 3, 3)},
                        Case{"other", Object("wo/signpost", 40, 50, false), sf::IntRect(39, 51, 3, 2)}}) {
    SCOPED_TRACE(c.name);
    // Stone and a crate in the rectangle's bottom row, stone beside it.
    const int row = c.rect.top - c.rect.height + 1;
    ScopedScriptedGenerators generators([&](ScriptedGenerator& g) {
      g.mObjects[3].push_back(c.woi);
      Row(g.mBlocks, row, c.rect.left - 1, c.rect.left + c.rect.width, Fg("STONE"));
      WorldObjectInfo crate = Object("wo/crate", c.rect.left, row, false);
      g.mObjectGrids[1].at(crate.x, crate.y) = 0;
      g.mObjects[1].push_back(crate);
      g.mBounds = sf::IntRect(0, 0, 0, 0);
    });
    Region region = MakeRegion(RegionType::Town, 3);
    WorldGenerator front(region);
    World world(3, 3);
    StandInManagers managers;
    WatchedPopulation population;
    LogCapture quiet;
    ASSERT_TRUE(front.generate(&world, managers.fluid(), managers.fire(), false));
    EXPECT_EQ(world.bounds, sf::IntRect(c.rect.left + 256, c.rect.top + 256, c.rect.width, c.rect.height));
    // Doors and signs clear the blocks of their rectangle; every rectangle
    // clears the objects of layers 0 to 2.
    const std::uint16_t stone = Fg("STONE");
    EXPECT_EQ(world.getBlock(c.rect.left + 256, row + 256).type == stone, !c.woi.isDoor);
    EXPECT_EQ(world.getBlock(c.rect.left + c.rect.width + 256, row + 256).type, stone);
    ASSERT_EQ(population.calls.size(), 5u);
    EXPECT_TRUE(population.calls[2].empty() || population.calls[2][0].kind == WorldObjectType::Removed);
    world.region = nullptr;
  }
}

TEST_F(WorldCopyTest, MossWallMushroomsExceptInEmberRegions) {
  for (RegionType type : {RegionType::Town, RegionType::Ember}) {
    SCOPED_TRACE(static_cast<int>(type));
    World world(3, 3);
    StandInManagers managers;
    WatchedPopulation population;
    LogCapture quiet;
    ASSERT_TRUE(generate(type, world, managers));
    // The mushrooms first, then the four layers.
    ASSERT_EQ(population.calls.size(), 5u);
    EXPECT_EQ(population.calls[4].size(), 3u);
    const std::vector<WorldObjectInfo>& mushrooms = population.calls[0];
    if (type == RegionType::Ember) {
      EXPECT_TRUE(mushrooms.empty());
      continue;
    }
    ASSERT_FALSE(mushrooms.empty());
    const ResourceID top = GetResourceID("wo/moss_wall_edge_mushrooms_top");
    const ResourceID right = GetResourceID("wo/moss_wall_edge_mushrooms_right");
    for (const WorldObjectInfo& m : mushrooms) {
      EXPECT_EQ(m.kind, WorldObjectType::WorldObject);
      // Only along the wall block's open top row and open right column (its
      // left column borders the lumber).
      const bool onTop = m.type == top && m.y == 15 && m.x >= 16 && m.x < 32;
      const bool onRight = m.type == right && m.x == 31 && m.y >= 0 && m.y < 16;
      EXPECT_TRUE(onTop || onRight) << GetResourceName(m.type) << " at " << m.x << "," << m.y;
    }
  }
}

// The scatter draws its first number in every region; a region of a
// no-scatter type draws nothing more than its count.
TEST_F(WorldCopyTest, NoScatterRegionsDrawTheCountOnly) {
  std::uint32_t lowSeed = 1;
  while (Random(lowSeed).uniform() >= 0.04) ++lowSeed;
  std::uint32_t highSeed = 1;
  while (Random(highSeed).uniform() < 0.04) ++highSeed;
  struct Case {
    RegionType type;
    std::uint32_t seed;
    bool onlyTheCount;
  };
  for (const Case& c : {Case{RegionType::SolomonsHouse, lowSeed, true}, Case{RegionType::GenericStart, lowSeed, true},
                        Case{RegionType::ConnectorHive, lowSeed, true}, Case{RegionType::SolomonsHouse, highSeed, true},
                        Case{RegionType::Town, highSeed, true}, Case{RegionType::Town, lowSeed, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " seed " + std::to_string(c.seed));
    ScopedScriptedGenerators generators(nullptr);
    Region region = MakeRegion(c.type, c.seed);
    WorldGenerator front(region);
    WorldGeneratorImpl& impl = *front.impl();
    impl.mBlocks.resize(256, 256, BlockData());
    impl.mBounds = sf::IntRect(256, 512, 256, 256);
    World world(3, 3);
    Random expected(c.seed);
    if (expected.uniform() < 0.04) expected.uniformInt(2, 5);
    impl.populateWorld(&world, nullptr, nullptr);
    EXPECT_EQ(front.random().state == expected.state, c.onlyTheCount);
  }
}

TEST_F(WorldCopyTest, AManagerWithoutTheChunkIsFatal) {
  {
    World world(3, 3);
    StandInManagers managers;
    managers.fluidManager.mFluidArray = ChunkArray<FluidChunk>(1, 1);
    TQ_EXPECT_FATAL(generate(RegionType::Town, world, managers), "Check failed: (fm->hasFluidChunk(cx, cy)): ");
  }
  {
    World world(3, 3);
    StandInManagers managers;
    managers.fireManager.mFireArray = ChunkArray<FireChunk>(1, 1);
    TQ_EXPECT_FATAL(generate(RegionType::Town, world, managers), "Check failed: (fire->hasFireChunk(cx, cy)): ");
  }
}

// The vine and moss walls need their eight decorators: one warning for the
// run, and no decorator meanwhile.
TEST_F(WorldCopyTest, VineWallsWithoutEightDecoratorsWarnOnce) {
  Random random(5);
  LogCapture log;
  Block vine(Wall("CLAY_VINE_WALL"));
  SetRandomDecoration(random, vine, false);
  SetRandomDecoration(random, vine, false);
  EXPECT_EQ(vine.aux1, 0);
  int warnings = 0;
  for (const std::string& line : log.lines()) {
    warnings += line.find("SetRandomDecoration expected CLAY_VINE_WALL to have 8 decorators!") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1);
  // The foreground block of the same id is another type.
  Block fg(15);
  SetRandomDecoration(random, fg, true);
  EXPECT_EQ(fg.aux1, 0);
}

// How many uniform steps each call takes and what it stores.
TEST_F(WorldCopyTest, DecorationCallsAndTheirDraws) {
  const auto steps = [](Random before, const Random& after) {
    int n = 0;
    while (before.state != after.state && n < 10) {
      before.uniform();
      ++n;
    }
    return n;
  };
  struct Case {
    const char* name;
    std::uint16_t type;
    bool foreground;
    bool variant;  // SetRandomVariant, else SetRandomDecoration
    int steps;
    int lo, hi;  // the stored decorator or variant
  };
  for (const Case& c : {Case{"ore, probability 1", Fg("IRON_ORE"), true, false, 2, 1, 3},
                        Case{"wall, probability 0", Wall("STONE_WALL"), false, false, 1, 0, 0},
                        Case{"no decorators", Fg("STONE"), true, false, 0, 0, 0},
                        Case{"moss wall", Wall("MOSS_WALL"), false, false, 3, 1, 9},
                        Case{"varying sprite", Fg("SANDSTONE"), true, true, 1, 0, 3},
                        Case{"single sprite", Fg("STONE"), true, true, 0, 0, 0}}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      Random random(seed);
      const Random before = random;
      Block block(c.type);
      block.getPackedState();
      if (c.variant) {
        SetRandomVariant(random, block, c.foreground);
      } else {
        SetRandomDecoration(random, block, c.foreground);
      }
      const int stored = c.variant ? block.variant : block.aux1;
      EXPECT_GE(stored, c.lo);
      EXPECT_LE(stored, c.hi);
      EXPECT_EQ(steps(before, random), c.steps);
      EXPECT_EQ(block.packedValid, c.variant ? c.steps == 0 : stored == 0);
    }
  }
  // The background of a grid cell; nothing outside the grid.
  Array2D<BlockData> grid(4, 4, BlockData());
  grid.at(1, 2).background = Block(Wall("MOSS_WALL"));
  Random random(3);
  SetRandomBackgroundDecoration(grid, 1, 2, random);
  EXPECT_GE(grid.at(1, 2).background.aux1, 1);
  const Random before = random;
  SetRandomBackgroundDecoration(grid, 4, 2, random);
  SetRandomBackgroundDecoration(grid, -1, 0, random);
  EXPECT_EQ(random.state, before.state);
}

TEST(WorldCopy, UnionRectTable) {
  struct Case {
    sf::IntRect a, b, expected;
  };
  for (const Case& c : {Case{{0, 0, 0, 5}, {3, 10, 2, 2}, {3, 10, 2, 2}}, Case{{3, 10, 2, 2}, {9, 9, 0, 9}, {3, 10, 2, 2}},
                        Case{{0, 10, 2, 3}, {5, 4, 2, 2}, {0, 10, 7, 8}}, Case{{5, 4, 2, 2}, {0, 10, 2, 3}, {0, 10, 7, 8}}}) {
    EXPECT_EQ(UnionRect(c.a, c.b), c.expected);
  }
}

}  // namespace
}  // namespace tq
