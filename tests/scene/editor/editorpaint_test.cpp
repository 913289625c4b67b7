// The editor's per-frame step and the blocks tool: brush shapes and sizes,
// the flood fill and its Control key, smoothing into slopes, the variant,
// decorator and orientation rules with the keep flags, what a painted cell
// tells the world, and the rate-limited placing sound.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include <SFML/Window/Keyboard.hpp>

#include "scene/support/event_host.h"
#include "tq/common/random/crandom.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

constexpr int X = 384;
constexpr int Y = 384;

class EditorPaintTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("rock", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("rock_slope", R"("same_as": "block/rock", "collision": "COLLISION_TYPE_FULL",
                                   "geometry": "GEOMETRY_TYPE_SLOPED")");
    blocks.define("lamp", R"({"name": "lamp", "type": "BLOCK_TYPE_SIMPLE_VARYING",
                              "tiles": [{"x": 0, "y": 0}, {"x": 8, "y": 0}, {"x": 16, "y": 0}]})");
    blocks.simple("moss", R"("has_decorators": true, "decoration_mode": "DECORATE_RANDOMLY",
                             "decoration_probability": 1.0, "decorators": [{"x": 0, "y": 8}, {"x": 8, "y": 8}])");
    blocks.simple("brick");
    blocks.fg("rock").fg("rock_slope").fg("lamp").fg("moss").wall("brick");
    installWorld();
    gCore->controllerMode = false;
    gCore->windowFocused = true;
    gRenderHost.windowSize = {800, 600};
    gCore->inputManager->setKeyReader([this](int key) { return held.count(key) != 0; });
    SetPaintClockForTests([this] { return clock; });
    SetBlockSoundHookForTests([this](const BlockSoundCall& call) { placeSounds.push_back(call); });
    region = std::make_unique<RegionScene>(nullptr);
    region->mEditorOn = true;
    region->mEditorTool = ET_BLOCKS;
    pointAt(X, Y);
    CSrand(5);
  }
  void TearDown() override {
    region.reset();
    SetBlockSoundHookForTests(nullptr);
    SetPaintClockForTests(nullptr);
    gRenderHost = RenderHost();
    EventHandlerTest::TearDown();
  }

  // The mouse over the middle of the cell, in the middle of the view.
  void pointAt(int x, int y) { PointMouseAtCell(x, y); }
  void useBrush(const char* name, bool foreground = true) {
    region->mPaintForeground = foreground;
    region->mBrushBlock = Block(foreground ? blocks.id(name) : blocks.wallId(name));
    region->mBrushBlockInfo = &GetBlockInfo(region->mBrushBlock.type, foreground);
  }
  Block at(int x, int y) const { return world->getBlock(x, y); }
  // The cells of the foreground holding the type.
  std::set<std::pair<int, int>> cellsOf(std::uint16_t type) const {
    std::set<std::pair<int, int>> found;
    for (int x = 256; x < 512; ++x) {
      for (int y = 256; y < 512; ++y) {
        if (world->getBlock(x, y).type == type) found.emplace(x - X, y - Y);
      }
    }
    return found;
  }
  // One frame of a held left button in the blocks tool.
  void paintFrame() {
    region->mPaintArmed = true;
    region->updateEditorActions();
  }

  std::unique_ptr<RegionScene> region;
  std::set<int> held;
  double clock = 10.0;
  std::vector<BlockSoundCall> placeSounds;
};

TEST_F(EditorPaintTest, BrushShapesPaintTheirCellsAroundTheMouse) {
  using Cells = std::set<std::pair<int, int>>;
  const Cells plus{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  struct Case {
    bool square;
    int size;
    std::size_t count;
  };
  for (const Case c : {Case{false, 0, 1}, Case{false, 1, 1}, Case{false, 2, 5}, Case{false, 3, 5},
                       Case{false, 5, 13}, Case{false, 6, 21}, Case{true, 1, 1}, Case{true, 4, 16}}) {
    SCOPED_TRACE(testing::Message() << (c.square ? "square " : "round ") << c.size);
    world->clearChunk(1, 1);
    useBrush("rock");
    region->mBrushShape = BrushShape{true, c.square, false, false};
    region->mBrushSize = c.size;
    region->paintBrush();
    const Cells cells = cellsOf(blocks.id("rock"));
    EXPECT_EQ(cells.size(), c.count);
    EXPECT_GE(region->mBrushSize, 1);
    if (!c.square && (c.size == 2 || c.size == 3)) {
      EXPECT_EQ(cells, plus);
    }
    if (!c.square && c.size == 6) {
      for (const auto& [dx, dy] : cells) EXPECT_LE(dx * dx + dy * dy, 5);
    }
    // An even square reaches one further up and right than down and left.
    if (c.square && c.size == 4) {
      EXPECT_TRUE(cells.count({-1, -1}) && cells.count({2, 2}) && !cells.count({-2, 0}));
    }
  }
}

TEST_F(EditorPaintTest, FillWaitsForControlAndStaysWithinItsLimits) {
  useBrush("rock");
  region->mBrushShape = BrushShape{false, false, false, false};
  region->mFloodFill = true;
  paintFrame();
  EXPECT_TRUE(cellsOf(blocks.id("rock")).empty());
  EXPECT_EQ(region->mEditorWorldStep, 0.0f);

  // Open air: the fill ends after 2000 taken entries, within 50 cells.
  held = {sf::Keyboard::RControl};
  region->mGamePaused = true;
  paintFrame();
  const auto open = cellsOf(blocks.id("rock"));
  EXPECT_GT(open.size(), 500u);
  EXPECT_LE(open.size(), 2000u);
  for (const auto& [dx, dy] : open) EXPECT_LE(std::abs(dx) + std::abs(dy), 50);
  EXPECT_FLOAT_EQ(region->mEditorWorldStep, 0.1f);

  // A patch of one kind is filled exactly: air around it does not match.
  world->clearChunk(1, 1);
  for (int x = X - 3; x <= X + 3; ++x) {
    for (int y = Y - 3; y <= Y + 3; ++y) setCell(x, y, std::abs(x - X) == 3 || std::abs(y - Y) == 3 ? 0 : blocks.id("lamp"));
  }
  // A cell that holds a world object is passed over.
  Entity& crate = makeEntity("crate", {X + 1.5, Y});
  gCore->worldObjectSystem->addToMap(gCore->worldObjectSystem->mObjectCells, crate.id, X + 1, Y);
  useBrush("moss");
  paintFrame();
  EXPECT_EQ(cellsOf(blocks.id("moss")).size(), 24u);
  EXPECT_EQ(cellsOf(blocks.id("lamp")), (std::set<std::pair<int, int>>{{1, 0}}));
}

TEST_F(EditorPaintTest, LooseFillMatchesTheFamilyOfTheStartBlock) {
  const std::uint16_t rock = blocks.id("rock");
  const std::uint16_t slope = blocks.id("rock_slope");
  setCell(X, Y, slope);
  setCell(X + 1, Y, blocks.id("lamp"));
  struct Case {
    bool loose;
    int x;
    bool matches;
  };
  for (const Case c : {Case{false, X, false}, Case{true, X, true}, Case{true, X + 1, false}, Case{true, X + 2, false}}) {
    EXPECT_EQ(FillMatches(rock, true, c.loose, c.x, Y), c.matches) << c.loose << " " << c.x - X;
  }
  // Walls go by the wall family: here the brick alone.
  world->setBackgroundBlock(X, Y, Block(blocks.wallId("brick")));
  EXPECT_TRUE(FillMatches(blocks.wallId("brick"), false, true, X, Y));
  EXPECT_FALSE(FillMatches(blocks.wallId("brick"), false, true, X + 1, Y));
}

TEST_F(EditorPaintTest, SmoothingSlopesOnlyExposedCorners) {
  struct Case {
    const char* name;
    bool left, right, up, down;  // open sides
    bool sloped, flipH, flipV;
  };
  const Case cases[] = {
      {"above only", false, false, true, false, false, false, false},
      {"left and above", true, false, true, false, true, false, false},
      {"right and above", false, true, true, false, true, true, false},
      {"left and below", true, false, false, true, true, false, true},
      {"right and below", false, true, false, true, true, true, true},
      {"three sides", true, true, true, false, false, false, false},
  };
  const std::uint16_t rock = blocks.id("rock");
  useBrush("rock");
  region->mBrushShape = BrushShape{false, false, true, false};
  region->mBrushSize = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->clearChunk(1, 1);
    region->mTimers.clear();
    setCell(X, Y, rock);
    setCell(X - 1, Y, c.left ? 0 : rock);
    setCell(X + 1, Y, c.right ? 0 : rock);
    setCell(X, Y + 1, c.up ? 0 : rock);
    setCell(X, Y - 1, c.down ? 0 : rock);
    region->paintBrush();
    const Block b = at(X, Y);
    EXPECT_EQ(b.type, c.sloped ? blocks.id("rock_slope") : rock);
    EXPECT_EQ(b.flipH, c.flipH);
    EXPECT_EQ(b.flipV, c.flipV);
    // The objects standing in a new slope are removed by a timer.
    EXPECT_EQ(region->mTimers.size(), c.sloped ? 1u : 0u);
  }
}

TEST_F(EditorPaintTest, AVaryingBlockCyclesOncePerClickNotPerHeldFrame) {
  setCell(X, Y, blocks.id("lamp"));
  useBrush("lamp");
  region->mBrushShape = BrushShape{true, true, false, false};
  std::vector<int> variants;
  for (int click = 0; click < 3; ++click) {
    for (int frame = 0; frame < 3; ++frame) {
      paintFrame();
      variants.push_back(at(X, Y).variant);
    }
    // The release clears the keep flags.
    region->mKeepVariant = region->mKeepOrientation = false;
  }
  EXPECT_EQ(variants, (std::vector<int>{1, 1, 1, 2, 2, 2, 0, 0, 0}));
}

TEST_F(EditorPaintTest, DecoratorAndOrientationFollowTheKeysAndTheKeepFlags) {
  const std::uint16_t moss = blocks.id("moss");
  useBrush("moss");
  // Random decoration: a new cell gets one of the decorators, its own kind none.
  region->paintCell(0, 0);
  EXPECT_GE(at(X, Y).aux1, 1);
  EXPECT_LE(at(X, Y).aux1, 2);
  region->paintCell(0, 0);
  EXPECT_EQ(at(X, Y).aux1, 0);

  // Control steps through the decorators and back to none; kept while held.
  held = {sf::Keyboard::LControl};
  std::vector<int> decorators;
  for (bool keep : {false, false, true, false}) {
    region->mKeepVariant = keep;
    region->paintCell(0, 0);
    decorators.push_back(at(X, Y).aux1);
  }
  EXPECT_EQ(decorators, (std::vector<int>{1, 2, 2, 0}));

  // Alt turns the orientation over a cell of the brush's kind, wrapping at 16.
  held = {sf::Keyboard::RAlt};
  Block turned(moss);
  turned.aux3 = 15;
  world->setBlock(X, Y, turned);
  region->paintCell(0, 0);
  EXPECT_EQ(at(X, Y).aux3, 0);
  region->mKeepOrientation = true;
  region->paintCell(0, 0);
  EXPECT_EQ(at(X, Y).aux3, 0);
  region->mKeepOrientation = false;
  region->paintCell(0, 0);
  EXPECT_EQ(at(X, Y).aux3, 1);
  // Over another kind Alt leaves the brush's orientation alone.
  setCell(X + 1, Y, blocks.id("rock"));
  region->paintCell(1, 0);
  EXPECT_EQ(at(X + 1, Y).type, moss);
  EXPECT_EQ(at(X + 1, Y).aux3, 1);
}

TEST_F(EditorPaintTest, APaintedCellTellsTheWorldTheMapAndTheObjectsInIt) {
  const std::uint16_t rock = blocks.id("rock");
  Entity& crate = makeEntity("crate", {X + 0.5, Y});
  gCore->worldObjectSystem->addToMap(gCore->worldObjectSystem->mObjectCells, crate.id, X, Y);
  useBrush("rock");
  region->paintCell(0, 0);
  EXPECT_EQ(at(X, Y).type, rock);
  auto kills = PostedEvents<EvKillEntity>(*region);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, crate.id);
  EXPECT_EQ(world->editedArea, sf::IntRect(X - 10, Y + 7, 20, 15));
  ASSERT_EQ(region->mChangedMapCells.size(), 1u);
  EXPECT_EQ(region->mChangedMapCells[0], sf::Vector2i(X / 2, Y / 2));
  // The same kind again kills nothing.
  region->paintCell(0, 0);
  EXPECT_TRUE(PostedEvents<EvKillEntity>(*region).empty());

  // The area grows, kept to the centre chunk; cells outside it are not painted.
  pointAt(258, 510);
  region->paintCell(0, 0);
  EXPECT_EQ(world->editedArea, sf::IntRect(256, 512, X + 10 - 256, 512 - (Y + 7 - 15)));
  region->paintCell(-3, 0);
  EXPECT_EQ(at(255, 510).type, 0);

  // Air clears through the event pump, in either layer.
  pointAt(X, Y);
  region->mBrushBlock = Block();
  region->mBrushBlockInfo = &GetBlockInfo(0, true);
  region->paintCell(0, 0);
  region->mPaintForeground = false;
  region->paintCell(0, 0);
  const auto clears = PostedEvents<EvClearBlock>(*region);
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_FALSE(clears[0].wall);
  EXPECT_TRUE(clears[1].wall);
  EXPECT_EQ(at(X, Y).type, 0);

  // A wall brush writes the background.
  useBrush("brick", false);
  region->paintCell(0, 0);
  EXPECT_EQ(world->getBackgroundBlock(X, Y).type, blocks.wallId("brick"));
  EXPECT_EQ(at(X, Y).type, 0);
}

TEST_F(EditorPaintTest, TheStepRunsOnlyTheArmedActionAndThePlacingSoundIsRateLimited) {
  useBrush("rock");
  const_cast<BlockInfo*>(region->mBrushBlockInfo)->sfxMaterial = TargetSoundMaterial::Soil;
  region->mGamePaused = true;

  // Nothing armed, or the editor off: nothing happens.
  region->updateEditorActions();
  region->mEditorOn = false;
  paintFrame();
  EXPECT_EQ(at(X, Y).type, 0);
  EXPECT_EQ(region->mEditorWorldStep, 0.0f);
  region->mEditorOn = true;

  for (double t : {10.0, 10.3, 10.6}) {
    clock = t;
    paintFrame();
  }
  ASSERT_EQ(placeSounds.size(), 2u);
  EXPECT_TRUE(placeSounds[0].placed);
  EXPECT_EQ(placeSounds[0].material, TargetSoundMaterial::Soil);
  EXPECT_EQ(placeSounds[0].x, 0.0);
  EXPECT_TRUE(region->mKeepVariant && region->mKeepOrientation);
  EXPECT_FLOAT_EQ(region->mEditorWorldStep, 0.1f);

  // The element drag does not ask the world to run.
  region->mEditorWorldStep = 0.0f;
  region->mEditorTool = ET_ELEMENTS;
  region->mDragging = true;
  region->updateEditorActions();
  EXPECT_EQ(region->mEditorWorldStep, 0.0f);
}

}  // namespace
}  // namespace tq::test
