// The world map's view without a display: which regions it shows and with
// which node, its scale, the tooltip, the cursor and the choice of a region,
// and the paths that appear as regions are discovered. Pictures need a
// display: which node a cell gets is told by ChooseOverworldNode here and
// seen in the map's gl test.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "renderer/support/fatal.h"
#include "scene/support/fake_game.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/gui/itemgrid.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/gui/gui.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"
#include "tq/system/overworld/overworld_view.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

// Six regions on a 6 x 4 map whose top-left is layout cell (10, 20):
//
//   row 1:  0 Oakvale (town) -- 1 Deep Cave -- 2 Far Cave
//            |
//   row 3:  3 Home (Solomon's) -- 4 Spire (goal) -- 5 Hollow
//
// in columns 1, 3 and 5. Discovered: 0, 3, 4 and 5; so 1 is a neighbour and
// 2 is hidden.
const char* const kSixRegionMap = R"({
  "version": 1, "seed": 77, "regionCount": 6,
  "mapOffset": {"x": 10, "y": 20}, "mapDimensions": {"x": 6, "y": 4},
  "mapLayout": [{"x": 11, "y": 21}, {"x": 13, "y": 21}, {"x": 15, "y": 21},
                {"x": 11, "y": 23}, {"x": 13, "y": 23}, {"x": 15, "y": 23}],
  "edges": [
    {"regionFrom": 0, "regionTo": 1, "from": {"x": 1, "y": 1}, "to": {"x": 3, "y": 1},
     "points": [{"x": 1, "y": 1}, {"x": 2, "y": 1}, {"x": 3, "y": 1}]},
    {"regionFrom": 1, "regionTo": 2, "from": {"x": 3, "y": 1}, "to": {"x": 5, "y": 1},
     "points": [{"x": 3, "y": 1}, {"x": 4, "y": 1}, {"x": 5, "y": 1}]},
    {"regionFrom": 0, "regionTo": 3, "from": {"x": 1, "y": 1}, "to": {"x": 1, "y": 3},
     "points": [{"x": 1, "y": 1}, {"x": 1, "y": 2}, {"x": 1, "y": 3}]},
    {"regionFrom": 3, "regionTo": 4, "from": {"x": 1, "y": 3}, "to": {"x": 3, "y": 3},
     "points": [{"x": 1, "y": 3}, {"x": 2, "y": 3}, {"x": 3, "y": 3}]},
    {"regionFrom": 4, "regionTo": 5, "from": {"x": 3, "y": 3}, "to": {"x": 5, "y": 3},
     "points": [{"x": 3, "y": 3}, {"x": 4, "y": 3}, {"x": 5, "y": 3}]}
  ]
})";

RegionCheckPoint MapViewCheckpoint(const char* name, bool active) {
  RegionCheckPoint checkpoint;
  checkpoint.hasName = active;
  std::strncpy(checkpoint.checkpointName, name, sizeof checkpoint.checkpointName - 1);
  return checkpoint;
}

class OverworldViewTest : public CoreTest {
 protected:
  void SetUp() override {
    start();
    Region& oakvale = game.addRegion(RegionType::Town, 1, "Oakvale");
    oakvale.discovered = true;
    oakvale.checkpoints = {MapViewCheckpoint("Well", true), MapViewCheckpoint("Old Mill", false)};
    game.addRegion(RegionType::GenericCave, 2, "Deep Cave");
    game.addRegion(RegionType::GenericCave, 3, "Far Cave");
    game.addRegion(RegionType::SolomonsHouse, 4, "Home").discovered = true;
    Region& spire = game.addRegion(RegionType::SubCastle, 5, "Spire");
    spire.discovered = true;
    spire.isGoal = true;
    game.addRegion(RegionType::GenericCave, 6, "Hollow").discovered = true;

    gui::gMousePosition = {-1000, -1000};
  }
  void TearDown() override { gui::gMousePosition = {0, 0}; }

  static Overworld Load(const char* json) {
    Dictionary data;
    EXPECT_TRUE(JsonTools::LoadString(&data, json));
    return Overworld(data);
  }
  static const gui::ItemGrid::Cell& CellAt(const Overworld& map, int column, int row) {
    return map.mItemGrid->mCells[static_cast<std::size_t>(column + row * map.mItemGrid->mColumns)];
  }

  FakeGame game;
};

TEST_F(OverworldViewTest, TheGridIsTheMapsSizeAndBuildsWithoutADisplay) {
  Overworld map = Load(kSixRegionMap);
  ASSERT_NE(map.mItemGrid, nullptr);
  const gui::ItemGrid& grid = *map.mItemGrid;
  EXPECT_EQ(sf::Vector2i(grid.mColumns, grid.mRows), sf::Vector2i(6, 4));
  EXPECT_EQ(grid.mCellSize, 16);
  EXPECT_EQ(sf::Vector2i(grid.mWidth, grid.mHeight), sf::Vector2i(5 * 17 + 16, 3 * 17 + 16));
  EXPECT_EQ(grid.mPathWidth, 2.0f);
  EXPECT_EQ(grid.mPathColour, sf::Color(17, 86, 113, 255));
  EXPECT_FALSE(grid.mNavigationEnabled);  // the map is not interactive yet
  EXPECT_EQ(grid.mSelected, -1);
  EXPECT_EQ(grid.mMarked, 1 + 1 * 6);  // region 0, the current one
  EXPECT_EQ(grid.mSpriteShader, nullptr);  // programs come with the first draw
  EXPECT_FALSE(map.mShadersLoaded);
  EXPECT_EQ(map.mTitleLabel.mMarkup, "World Map");
  EXPECT_EQ(map.mScale, 0.0f);
  EXPECT_TRUE(map.mDirty);

  map.setCurrentRegion(4);
  EXPECT_EQ(map.mCurrentRegion, 4);
  EXPECT_EQ(grid.mMarked, 3 + 3 * 6);
  TQ_EXPECT_FATAL(map.setCurrentRegion(6), "Check failed: (regionIndex >= 0 && regionIndex < mRegionCount): ");
  TQ_EXPECT_FATAL(map.setCurrentRegion(-1), "Check failed: (regionIndex >= 0 && regionIndex < mRegionCount): ");
  EXPECT_EQ(map.mCurrentRegion, 4);
}

TEST_F(OverworldViewTest, DiscoveredRegionsAndTheirNeighboursAreShownWithTheirNodes) {
  Overworld map = Load(kSixRegionMap);
  map.refresh();
  const bool shown[] = {true, true, false, true, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(OverworldRegionShown(map, i), shown[i]) << i;

  map.mScale = 3.0f;
  map.mItemGrid->mPathsDirty = false;
  RebuildOverworldGrid(map);
  EXPECT_FALSE(map.mDirty);
  struct Case {
    int column, row;
    bool empty;
    sf::Color colour;
    sf::Color frameColour;
  };
  const sf::Color none = sf::Color::Transparent;
  const Case cases[] = {
      {1, 1, false, sf::Color(28, 133, 135, 255), sf::Color(255, 255, 255, 64)},  // town, checkpoint
      {3, 1, false, sf::Color(17, 86, 113, 255), none},                          // a neighbour
      {5, 1, true, sf::Color::White, none},                                               // hidden
      {1, 3, false, sf::Color(139, 183, 143, 255), none},                      // Solomon's house
      {3, 3, false, sf::Color(139, 183, 143, 255), none},                      // the goal
      {5, 3, false, sf::Color(28, 133, 135, 255), none},                         // a plain cave
      {0, 0, true, sf::Color::White, none},                                               // no region
  };
  for (const Case& c : cases) {
    const gui::ItemGrid::Cell& cell = CellAt(map, c.column, c.row);
    EXPECT_EQ(cell.empty, c.empty) << c.column << "," << c.row;
    if (c.empty) continue;
    EXPECT_EQ(cell.colour, c.colour) << c.column << "," << c.row;
    EXPECT_EQ(cell.scale, sf::Vector2f(3.0f, 3.0f)) << c.column << "," << c.row;
    EXPECT_EQ(cell.offset, map.mNodeOffsets.at(c.column, c.row)) << c.column << "," << c.row;
    EXPECT_EQ(cell.frameColour, c.frameColour) << c.column << "," << c.row;
  }
  // Every path but the one between the two undiscovered regions.
  ASSERT_EQ(map.mItemGrid->mPaths.size(), 4u);
  EXPECT_EQ(map.mItemGrid->mPaths[0], map.mSplinePaths[0].points);
  EXPECT_EQ(map.mItemGrid->mPaths[1], map.mSplinePaths[2].points);
  EXPECT_TRUE(map.mItemGrid->mPathsDirty);
}

TEST(OverworldViewNodes, TheNodeFollowsDiscoveryTypeAndGoal) {
  struct Case {
    bool discovered, goal;
    RegionType type;
    const char* sprite;
    sf::Color colour;
  };
  const sf::Color teal(28, 133, 135, 255);
  const sf::Color deep(17, 86, 113, 255);
  const sf::Color green(139, 183, 143, 255);
  const Case cases[] = {
      {false, false, RegionType::Town, "sprite/gui/over_node_empty", deep},
      {false, true, RegionType::SubCastle, "sprite/gui/over_node_empty", deep},
      {true, false, RegionType::SolomonsHouse, "sprite/gui/over_node_special", green},
      {true, true, RegionType::Town, "sprite/gui/over_node", teal},
      {true, false, RegionType::ForestNew, "sprite/gui/over_node", teal},
      {true, false, RegionType::Mountain, "sprite/gui/over_node", teal},
      {true, false, RegionType::Ember, "sprite/gui/over_node", teal},
      {true, true, RegionType::SubTomb, "sprite/gui/over_node_special", green},
      {true, false, RegionType::SubTomb, "sprite/gui/over_node_empty", teal},
      {true, false, RegionType::Seed, "sprite/gui/over_node_empty", teal},
  };
  for (const Case& c : cases) {
    Overworld::RegionInfo info;
    info.discovered = c.discovered;
    info.isGoal = c.goal;
    const OverworldNode node = ChooseOverworldNode(info, c.type);
    EXPECT_STREQ(node.sprite, c.sprite) << static_cast<int>(c.type) << " " << c.discovered << c.goal;
    EXPECT_EQ(node.colour, c.colour) << static_cast<int>(c.type) << " " << c.discovered << c.goal;
  }
}

TEST_F(OverworldViewTest, TheScaleIsTheWholeNumberThatFitsTheView) {
  const char* const wide = R"({"version": 1, "seed": 5, "regionCount": 1,
      "mapOffset": {"x": 0, "y": 0}, "mapDimensions": {"x": 20, "y": 12},
      "mapLayout": [{"x": 3, "y": 4}], "edges": []})";
  struct Case {
    int width, height;
    float scale;
  };
  // The map needs 16 x 20 + 72 = 392 by 16 x 12 + 72 = 264 pixels a scale.
  const Case cases[] = {{1920, 1080, 4.0f}, {3000, 1080, 4.0f}, {1920, 3000, 4.0f},
                        {784, 528, 2.0f},   {783, 528, 1.0f},   {100, 100, 1.0f}};
  for (const Case& c : cases) {
    Overworld map = Load(wide);
    map.mDirty = false;
    map.setViewSize(c.width, c.height);
    EXPECT_EQ(map.mScale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(map.mItemGrid->mScale, c.scale) << c.width << "x" << c.height;
    const int pitch = static_cast<int>(17 * c.scale);
    EXPECT_EQ(map.mItemGrid->mWidth, 19 * pitch + static_cast<int>(16 * c.scale)) << c.width << "x" << c.height;
    EXPECT_TRUE(map.mDirty) << "sizing refreshes the view";
  }
}

TEST_F(OverworldViewTest, TheTooltipNamesTheRegionAndItsCheckpoints) {
  Overworld map = Load(kSixRegionMap);
  map.refresh();
  const sf::Color teal(17, 86, 113, 255);

  map.mTooltipPlaced = true;
  map.mItemGrid->onCellHovered(1, 1);
  EXPECT_FALSE(map.mTooltipPlaced);
  EXPECT_TRUE(map.mTooltipVisible);
  EXPECT_EQ(map.mTooltipLabel.mTitleBoxColour, teal);
  // The cell's right edge, a quarter down (cells 16 pixels, 17 apart).
  EXPECT_EQ(map.mTooltipAnchor, sf::Vector2f(17.0f + 16.0f, 17.0f + 4.0f));
  const std::string& text = map.mTooltipLabel.mMarkup;
  const std::size_t name = text.find("Oakvale");
  const std::size_t active = text.find("@{sprite/gui/d_checkpoint_tooltip:icon}");
  const std::size_t well = text.find("Well");
  const std::size_t inactive = text.find("@{sprite/gui/d_checkpoint_tooltip_inactive:icon}");
  const std::size_t mill = text.find("^7Old Mill");
  ASSERT_NE(name, std::string::npos) << text;
  ASSERT_NE(active, std::string::npos) << text;
  ASSERT_NE(inactive, std::string::npos) << text;
  ASSERT_NE(mill, std::string::npos) << text;
  EXPECT_LT(name, active) << text;
  EXPECT_LT(active, well) << text;
  EXPECT_LT(well, inactive) << text;
  EXPECT_LT(inactive, mill) << text;

  // The goal's name is in the goal colour; a region without checkpoints
  // lists none.
  map.updateTooltip(3, 3);
  EXPECT_NE(map.mTooltipLabel.mMarkup.find("^1Spire"), std::string::npos) << map.mTooltipLabel.mMarkup;
  EXPECT_EQ(map.mTooltipLabel.mMarkup.find("checkpoint"), std::string::npos) << map.mTooltipLabel.mMarkup;

  map.updateTooltip(3, 1);  // the undiscovered neighbour
  EXPECT_EQ(map.mTooltipLabel.mMarkup, "Undiscovered Area");
  EXPECT_FALSE(map.mTooltipVisible);
  EXPECT_EQ(map.mTooltipLabel.mTitleBoxColour, sf::Color::Transparent);

  for (const sf::Vector2i cell : {sf::Vector2i(5, 1), sf::Vector2i(0, 0)}) {  // hidden, and no region
    map.updateTooltip(1, 1);
    map.updateTooltip(cell.x, cell.y);
    EXPECT_EQ(map.mTooltipLabel.mMarkup, "") << cell.x << "," << cell.y;
    EXPECT_FALSE(map.mTooltipVisible) << cell.x << "," << cell.y;
  }
  EXPECT_EQ(map.mTooltipAnchor, sf::Vector2f(0.0f, 0.0f));  // no region there

  map.updateTooltip(1, 1);
  map.mItemGrid->onCellUnhovered(1, 1);
  EXPECT_EQ(map.mTooltipLabel.mMarkup, "");
}

TEST_F(OverworldViewTest, AChoiceIsAnnouncedOnceAfterItsFlash) {
  Overworld map = Load(kSixRegionMap);
  map.refresh();
  std::vector<int> chosen;
  map.mRegionSelected.connect([&chosen](int region) { chosen.push_back(region); });

  map.mItemGrid->onCellActivated(3, 3);  // the goal
  EXPECT_TRUE(map.mItemGrid->mCells[3 + 3 * 6].flashing);
  map.mItemGrid->onCellAltActivated(1, 1);  // ignored while the first waits
  map.update(0.15f);
  map.update(0.04f);
  EXPECT_TRUE(chosen.empty());
  map.update(0.02f);
  EXPECT_EQ(chosen, std::vector<int>{4});
  map.update(1.0f);
  EXPECT_EQ(chosen, std::vector<int>{4});

  // The neighbour may be chosen; a hidden region, an empty cell, or any
  // cell while choosing is off may not.
  map.onCellActivated(3, 1);
  map.update(0.25f);
  EXPECT_EQ(chosen, (std::vector<int>{4, 1}));
  for (const sf::Vector2i cell : {sf::Vector2i(5, 1), sf::Vector2i(0, 0)}) {
    map.onCellActivated(cell.x, cell.y);
    EXPECT_FALSE(map.mSelectionPending) << cell.x << "," << cell.y;
  }
  map.mSelectionEnabled = false;
  map.onCellActivated(1, 1);
  EXPECT_FALSE(map.mSelectionPending);
  map.update(0.25f);
  EXPECT_EQ(chosen, (std::vector<int>{4, 1}));

  // A refresh drops a choice still waiting.
  map.mSelectionEnabled = true;
  map.onCellActivated(1, 1);
  map.refresh();
  map.update(0.25f);
  EXPECT_EQ(chosen, (std::vector<int>{4, 1}));
}

TEST_F(OverworldViewTest, APathShowsOnceOneOfItsRegionsIsDiscovered) {
  Overworld map = Load(kSixRegionMap);
  map.refresh();
  RebuildOverworldGrid(map);
  ASSERT_EQ(map.mItemGrid->mPaths.size(), 4u);

  game.regions[1].discovered = true;
  map.refresh();
  EXPECT_TRUE(map.mDirty);
  map.mItemGrid->mPathsDirty = false;  // as the last draw leaves it
  RebuildOverworldGrid(map);
  ASSERT_EQ(map.mItemGrid->mPaths.size(), 5u);
  EXPECT_EQ(map.mItemGrid->mPaths[1], map.mSplinePaths[1].points);
  EXPECT_TRUE(map.mItemGrid->mPathsDirty);
  // Far Cave is now a neighbour with a node of its own.
  EXPECT_FALSE(CellAt(map, 5, 1).empty);
}

TEST_F(OverworldViewTest, ResetSelectionKeepsTheControllersCursorAndDropsTheMouses) {
  Overworld map = Load(kSixRegionMap);
  map.refresh();
  gui::ItemGrid& grid = *map.mItemGrid;
  grid.mNavigationEnabled = true;

  grid.mSelected = 1 + 1 * 6;
  map.resetSelection();
  EXPECT_EQ(grid.mSelected, -1) << "mouse: no cursor";

  gCore->controllerMode = true;
  grid.mSelected = 3 + 3 * 6;
  grid.mStickRepeating = true;
  map.resetSelection();
  EXPECT_EQ(grid.mSelected, 3 + 3 * 6);
  EXPECT_FALSE(grid.mStickRepeating);
  EXPECT_NE(map.mTooltipLabel.mMarkup.find("Spire"), std::string::npos) << map.mTooltipLabel.mMarkup;

  // No cursor before: none after, and no tooltip (not an index before the grid).
  grid.mSelected = -1;
  map.resetSelection();
  EXPECT_EQ(grid.mSelected, -1);
  EXPECT_EQ(map.mTooltipLabel.mMarkup, "");

  // With a controller a refresh puts the cursor on the player's region.
  map.setCurrentRegion(3);
  map.refresh();
  EXPECT_EQ(grid.mSelected, 1 + 3 * 6);
  EXPECT_EQ(grid.mMarked, 1 + 3 * 6);
  EXPECT_NE(map.mTooltipLabel.mMarkup.find("Home"), std::string::npos) << map.mTooltipLabel.mMarkup;
  EXPECT_TRUE(grid.mCells[1 + 3 * 6].flashing);
  gCore->controllerMode = false;
}

}  // namespace
}  // namespace tq::test
