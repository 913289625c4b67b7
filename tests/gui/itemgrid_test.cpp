// The item grid without drawing: its layout, both hit-test passes, the cell
// setters, keyboard, controller and mouse input and the signals they fire.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "gui/support/gui_core.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/gui/gui.h"
#include "tq/gui/itemgrid.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keybindings.h"

namespace {

using tq::gui::ItemGrid;

// Every signal of a grid as one line each, in firing order.
struct ItemGridSignalLog {
  explicit ItemGridSignalLog(ItemGrid& grid) {
    auto two = [this](const char* name) {
      return [this, name](int i, int j) { lines.push_back(std::string(name) + " " + Pair(i, j)); };
    };
    grid.onCellHovered.connect(two("hover"));
    grid.onCellUnhovered.connect(two("unhover"));
    grid.onCellActivated.connect(two("activate"));
    grid.onCellAltActivated.connect(two("alt"));
    grid.onCellMoveActivated.connect(two("move"));
    grid.onCellDragged.connect(two("drag"));
    grid.onCellAltDragged.connect(two("altdrag"));
    grid.onNavigateOut.connect([this](int i, int j, int dx, int dy) {
      lines.push_back("out " + Pair(i, j) + " " + Pair(dx, dy));
    });
  }
  static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;
};

using ItemGridLines = std::vector<std::string>;

// A headless core with the built-in keys, a readable Shift key and a
// controller state the test writes; the pointer mover and the stick clock
// are the test's.
class ItemGridInputTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    core.loadSystems();
    core.inputManager->mKeyMap = tq::DefaultKeyMap();
    core.inputManager->setKeyReader(
        [this](int key) { return shift && (key == sf::Keyboard::LShift || key == sf::Keyboard::RShift); });
    tq::gui::SetItemGridPointerMover([this](sf::Vector2i p) { pointer.push_back(p); });
    tq::gui::SetItemGridClock([this] { return clock; });
    tq::gui::gMousePosition = {-1000, -1000};
  }
  void TearDown() override {
    tq::gui::SetItemGridPointerMover(nullptr);
    tq::gui::SetItemGridClock(nullptr);
    tq::gui::gMousePosition = {0, 0};
  }

  static sf::Event Key(sf::Keyboard::Key code, bool pressed = true) {
    sf::Event event;
    event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = {code, false, false, false, false};
    return event;
  }
  static sf::Event Button(sf::Mouse::Button button, bool pressed) {
    sf::Event event;
    event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    event.mouseButton = {button, 0, 0};
    return event;
  }
  tq::ControllerState& pad() { return tq::gCore->inputManager->mControllerState; }
  // One controller frame: the buttons and pad as given, the previous frame's
  // copied first.
  void padFrame(ItemGrid& grid, double dt) {
    tq::ControllerState& p = pad();
    grid.update(dt);
    std::copy(std::begin(p.buttons), std::end(p.buttons), std::begin(p.previousButtons));
    std::copy(std::begin(p.dpad), std::end(p.dpad), std::begin(p.previousDpad));
  }

  bool shift = false;
  double clock = 0.0;  // the stick repeat clock, set by hand
  std::vector<sf::Vector2i> pointer;
};

TEST(ItemGridLayout, SizesFollowCellSizeScaleAndCompactness) {
  struct Case {
    int columns, rows, cellSize;
    float scale;
    bool compact;
    sf::Vector2i size;
  };
  const Case cases[] = {
      {3, 1, 12, 2.0f, false, {76, 24}},  // ceil(2 x 26 + 24)
      {3, 1, 12, 2.0f, true, {72, 24}},
      {1, 1, 12, 3.75f, false, {45, 45}},
      {2, 2, 8, 1.5f, false, {26, 26}},  // ceil(13.5 + 12) = 26
      {4, 2, 12, 1.0f, false, {51, 25}},
  };
  for (const Case& c : cases) {
    ItemGrid grid(c.columns, c.rows);
    grid.mCellSize = c.cellSize;
    grid.mCompact = c.compact;
    grid.setScale(c.scale);
    EXPECT_EQ(sf::Vector2i(grid.mWidth, grid.mHeight), c.size) << c.columns << "x" << c.rows << " s " << c.scale;
    EXPECT_EQ(grid.getNumberOfItems(), sf::Vector2i(c.columns, c.rows));
    EXPECT_EQ(grid.mCells.size(), static_cast<std::size_t>(c.columns * c.rows));
  }

  // A given size stays; offsets and custom positions leave the size alone.
  ItemGrid sized(3, 1, sf::Vector2i(200, 50));
  EXPECT_EQ(sized.mBounds.width, 200);
  EXPECT_EQ(sized.mBounds.height, 50);
  ItemGrid moved(3, 1);
  moved.setScale(2.0f);
  moved.setPosition(100, 40);
  moved.setCellOffset(1, 0, {0.5f, 1.0f});
  moved.setCellPosition(2, 0, {5.0f, 7.0f});
  moved.updateSize();
  EXPECT_EQ(moved.mBounds, sf::IntRect(100, 40, 76, 24));
  EXPECT_EQ(moved.getCellRect(0, 0), sf::FloatRect(100, 40, 24, 24));
  EXPECT_EQ(moved.getCellRect(1, 0), sf::FloatRect(100 + 1.5f * 26, 40 + 26, 24, 24));
  EXPECT_EQ(moved.getCellCentre(2, 0), sf::Vector2f(105 + 12, 47 + 12));
  // Out of range: zeros, no failure.
  EXPECT_EQ(moved.getCellCentre(3, 0), sf::Vector2f(0, 0));
  EXPECT_EQ(moved.getCellRect(0, -1), sf::FloatRect());
}

TEST(ItemGridLayout, WithoutTheGuiAtlasItWarnsAndHasNoDecorations) {
  tq::test::LogCapture log;
  ItemGrid grid(2, 2);
  EXPECT_EQ(log.count("Can't load gui.png"), 1);
  EXPECT_EQ(grid.mCursorSprite.getTexture(), nullptr);
  EXPECT_EQ(grid.mFrameSprite.getTexture(), nullptr);
  EXPECT_EQ(grid.mBrokenSprite.getTexture(), nullptr);
}

TEST(ItemGridHitTest, FirstPassCoversTheGapSecondCatchesTheEdge) {
  // Scale 3, not compact: cell 36, pitch 39, half-gap slack 1, second pass 7.
  ItemGrid grid(2, 2);
  grid.setScale(3.0f);
  grid.setPosition(100, 100);
  struct Case {
    int x, y;
    bool hit;
    int i, j;
  };
  const Case cases[] = {
      {100, 100, true, 0, 0},  {136, 118, true, 0, 0},  // the first cell's right edge is included
      {138, 118, true, 1, 0},                           // 1 left of the second cell, in the gap
      {93, 118, true, 0, 0},                            // 7 outside the outer edge: second pass
      {92, 118, false, 0, 0},  {182, 150, true, 1, 1},  {183, 150, false, 0, 0},
      {120, 182, true, 0, 1},
  };
  for (const Case& c : cases) {
    int i = -1;
    int j = -1;
    EXPECT_EQ(grid.findCellAt(c.x, c.y, i, j), c.hit) << c.x << ", " << c.y;
    if (c.hit) {
      EXPECT_EQ(sf::Vector2i(i, j), sf::Vector2i(c.i, c.j)) << c.x << ", " << c.y;
    }
  }
  // Compact: no half-gap in the first pass, 2 x s in the second.
  grid.mCompact = true;
  grid.updateSize();
  int i = -1;
  int j = -1;
  EXPECT_TRUE(grid.findCellAt(94, 118, i, j));
  EXPECT_FALSE(grid.findCellAt(93, 118, i, j));
}

TEST(ItemGridCells, SettersColourAndClearAsDescribed) {
  // No texture (that needs a display): the rectangle alone sizes the sprite.
  ItemGrid grid(2, 1);
  sf::Sprite sprite;
  sprite.setTextureRect(sf::IntRect(0, 0, 9, 6));
  sprite.setColor(sf::Color(200, 40, 90, 250));
  sprite.setScale(2.0f, 3.0f);

  // An empty cell ignores the colour setters.
  grid.setCellColour(0, 0, sf::Color::Red);
  grid.setCellFaded(0, 0, true);
  EXPECT_EQ(grid.mCells[0].colour, sf::Color::White);
  EXPECT_FALSE(grid.mCells[0].faded);

  grid.setCellSprite(0, 0, sprite);
  const ItemGrid::Cell& cell = grid.mCells[0];
  EXPECT_FALSE(cell.empty);
  EXPECT_EQ(cell.sprite.getOrigin(), sf::Vector2f(4, 3));
  EXPECT_EQ(cell.scale, sf::Vector2f(2, 3));
  EXPECT_EQ(cell.colour, sprite.getColor());

  grid.setCellSilhouette(0, 0, true);
  EXPECT_EQ(cell.sprite.getColor(), sf::Color(200, 200, 200, 250));
  grid.setCellSilhouette(0, 0, false);
  EXPECT_EQ(cell.sprite.getColor(), sprite.getColor());
  grid.setCellFaded(0, 0, true);
  EXPECT_EQ(cell.sprite.getColor(), sf::Color(200, 40, 90, 125));
  grid.setCellFaded(0, 0, false);
  EXPECT_EQ(cell.sprite.getColor(), sprite.getColor());

  grid.setCellText(0, 0, "[1]");
  EXPECT_EQ(cell.label.mMarkup, "[1]");
  EXPECT_EQ(cell.label.mFont, 2);
  EXPECT_EQ(cell.label.mWrapWidth, 0);
  EXPECT_FALSE(cell.label.mOutline);
  EXPECT_FALSE(cell.label.mClampToTarget);
  EXPECT_EQ(cell.label.mSpacing, 3.0f);
  EXPECT_TRUE(cell.label.mDirty);

  // clearCell empties the item state but keeps label, background, shadow,
  // growth, custom position and a running flash.
  grid.mCells[0].backgroundColour = sf::Color::Blue;
  grid.setCellCount(0, 0, 5);
  grid.mCells[0].countText = "x";
  grid.setCellSilhouette(0, 0, true);
  grid.setCellBar(0, 0, true, 0.5f, sf::Color::Green);
  grid.setCellBar2(0, 0, true, 0.5f, sf::Color::Green);
  grid.setCellBroken(0, 0, true);
  grid.setCellLocked(0, 0);
  grid.setCellMarked(0, 0);
  grid.setCellMarkColour(0, 0, sf::Color::Yellow);
  grid.mCells[0].frameColour = sf::Color::Red;
  grid.setCellCursorColour(0, 0, sf::Color::Red);
  grid.setCellOffset(0, 0, {1, 1});
  grid.setCellPosition(0, 0, {3, 4});
  grid.setCellShadow(0, 0, true);
  grid.setCellGrowWhenSelected(0, 0, false);
  grid.flashCell(0, 0, sf::Color::Red);
  grid.mCells[0].highlightable = false;
  grid.clearCell(0, 0);
  EXPECT_TRUE(cell.empty);
  EXPECT_EQ(cell.count, 1);
  EXPECT_TRUE(cell.countText.empty());
  EXPECT_FALSE(cell.silhouette || cell.barShown || cell.bar2Shown || cell.broken || cell.locked || cell.marked);
  EXPECT_TRUE(cell.highlightable);
  EXPECT_EQ(cell.frameColour, sf::Color::Transparent);
  EXPECT_EQ(cell.cursorColour, tq::gui::ColourPaleGreen178);
  EXPECT_EQ(cell.offset, sf::Vector2f(0, 0));
  EXPECT_EQ(cell.label.mMarkup, "[1]");
  EXPECT_EQ(cell.backgroundColour, sf::Color::Blue);
  EXPECT_EQ(cell.markColour, sf::Color::Yellow);
  EXPECT_TRUE(cell.shadow && cell.customPosition && cell.flashing);
  EXPECT_FALSE(cell.growWhenSelected);
  EXPECT_EQ(cell.sprite.getTextureRect(), sf::IntRect(0, 0, 9, 6));

  grid.clearCellText(0, 0);
  EXPECT_TRUE(cell.text.empty());
  EXPECT_TRUE(cell.label.mMarkup.empty());
}

TEST_F(ItemGridInputTest, ABadCellIsAGameError) {
  ItemGrid grid(3, 2);
  const std::vector<std::pair<int, int>> bad = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}};
  for (const auto& [i, j] : bad) {
    tq::test::LogCapture log;
    EXPECT_THROW(grid.setCellCount(i, j, 2), tq::GameError) << i << ", " << j;
    EXPECT_THROW(grid.setCellText(i, j, "a"), tq::GameError);
    EXPECT_THROW(grid.clearCell(i, j), tq::GameError);
    EXPECT_THROW(grid.flashCell(i, j, sf::Color::Red), tq::GameError);
    EXPECT_EQ(log.count("Check failed: (inBounds(i, j)): "), 4);
  }
  EXPECT_NO_THROW(grid.setCellCount(2, 1, 2));

  // After a FATAL the check only logs: the setter must still not write
  // outside the cells.
  tq::gFatalRaised = true;
  tq::test::LogCapture log;
  EXPECT_NO_THROW(grid.setCellCount(1000, 1000, 7));
  EXPECT_NO_THROW(grid.setCellText(-1, 0, "a"));
  tq::gFatalRaised = false;
  EXPECT_EQ(log.count("Check failed: (inBounds(i, j)): "), 2);
}

TEST_F(ItemGridInputTest, NavigationWithoutRulesClampsAndReportsTheEdge) {
  struct Case {
    int columns, rows, selected, action;
    int selectedAfter;
    ItemGridLines signals;
  };
  const Case cases[] = {
      {5, 5, -1, tq::IA_MOVE_RIGHT, 0, {"hover 0,0"}},  // c = -1 clamps to 0
      {1, 8, -1, tq::IA_MOVE_RIGHT, 0, {"hover 0,0"}},  // (0, -1): the row clamps
      {5, 5, 10, tq::IA_MOVE_LEFT, 10, {"out 0,2 -1,0"}},
      {5, 5, 10, tq::IA_MOVE_RIGHT, 11, {"hover 1,2"}},
      {5, 5, 24, tq::IA_MOVE_DOWN, 24, {"out 4,4 0,1"}},
      {5, 5, 7, tq::IA_MOVE_UP, 2, {"hover 2,0"}},
      {5, 5, 7, tq::IA_ITEM_PICKUP_ALL, 7, {"activate 2,1"}},
      {5, 5, 7, tq::IA_ITEM_PICKUP_SINGLE, 7, {"alt 2,1"}},
      {5, 5, 7, tq::IA_ITEM_MOVE, 7, {"move 2,1"}},
  };
  for (const Case& c : cases) {
    ItemGrid grid(c.columns, c.rows);
    ItemGridSignalLog log(grid);
    grid.mSelected = c.selected;
    EXPECT_TRUE(grid.navigate(c.action)) << c.action;
    EXPECT_EQ(grid.mSelected, c.selectedAfter) << c.action;
    EXPECT_EQ(log.take(), c.signals) << c.action;
  }

  // Cell actions need a selection; other codes are not the grid's.
  ItemGrid grid(3, 3);
  ItemGridSignalLog log(grid);
  EXPECT_FALSE(grid.navigate(tq::IA_ITEM_PICKUP_ALL));
  grid.mSelected = 4;
  EXPECT_FALSE(grid.navigate(tq::IA_MENU));
  EXPECT_FALSE(grid.navigate(tq::IA_ITEM_DROP));
  EXPECT_TRUE(log.take().empty());
}

TEST_F(ItemGridInputTest, NavigationRulesReplaceTheGrid) {
  ItemGrid grid(4, 4);
  ItemGridSignalLog log(grid);
  grid.mUseNavigationRules = true;
  grid.addNavigationRule({2, 0, 1, 0, 0, 1});
  grid.addNavigationRule({0, 1, 0, 1, 0, 1});  // back onto itself

  grid.mSelected = 2;
  EXPECT_TRUE(grid.navigate(tq::IA_MOVE_RIGHT));
  EXPECT_EQ(grid.mSelected, 4);
  EXPECT_EQ(log.take(), ItemGridLines{"hover 0,1"});
  EXPECT_TRUE(grid.navigate(tq::IA_MOVE_DOWN));
  EXPECT_EQ(log.take(), ItemGridLines{"out 0,1 0,1"});
  // No rule: out, though the grid has a neighbour there.
  EXPECT_TRUE(grid.navigate(tq::IA_MOVE_RIGHT));
  EXPECT_EQ(log.take(), ItemGridLines{"out 0,1 1,0"});
  EXPECT_EQ(grid.mSelected, 4);

  tq::test::LogCapture capture;
  grid.addNavigationRule({1, 1, 0, 1, 3, 3});
  grid.addNavigationRule({1, 1, 0, 1, 2, 2});
  EXPECT_EQ(capture.count("Duplicate navigation rule for vec2i(1, 1)->vec2i(0, 1)->vec2i(2, 2)"), 1);
  ASSERT_EQ(grid.mNavigationRules.size(), 3u);
  EXPECT_EQ(grid.mNavigationRules[2].toColumn, 3);
}

TEST_F(ItemGridInputTest, SelectingMovesThePointerOnlyWithNavigationInMouseMode) {
  ItemGrid grid(3, 1);
  grid.setScale(2.0f);
  grid.setPosition(10, 20);
  grid.selectCell(1, 0);
  EXPECT_EQ(grid.mSelected, 1);
  EXPECT_TRUE(pointer.empty());
  grid.mNavigationEnabled = true;
  grid.selectCell(2, 0);
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_EQ(pointer[0], sf::Vector2i(10 + 52 + 12, 20 + 12));
  tq::gCore->controllerMode = true;
  grid.selectCell(0, 0);
  EXPECT_EQ(pointer.size(), 1u);
  tq::gCore->controllerMode = false;
}

TEST_F(ItemGridInputTest, KeysMoveAndConfirmWithOrWithoutShift) {
  ItemGrid grid(3, 3);
  ItemGridSignalLog log(grid);
  // Navigation off: keys are not the grid's.
  EXPECT_FALSE(grid.handleInput(Key(sf::Keyboard::Right)));
  grid.mNavigationEnabled = true;
  EXPECT_TRUE(grid.handleInput(Key(sf::Keyboard::Right)));
  EXPECT_TRUE(grid.handleInput(Key(sf::Keyboard::Down)));
  EXPECT_FALSE(grid.handleInput(Key(sf::Keyboard::Down, false)));
  EXPECT_EQ(log.take(), (ItemGridLines{"hover 0,0", "hover 0,1"}));
  EXPECT_TRUE(grid.handleInput(Key(sf::Keyboard::Return)));
  grid.handleInput(Key(sf::Keyboard::Return, false));
  shift = true;
  EXPECT_TRUE(grid.handleInput(Key(sf::Keyboard::Return)));
  grid.handleInput(Key(sf::Keyboard::Return, false));
  shift = false;
  EXPECT_EQ(log.take(), (ItemGridLines{"activate 0,1", "alt 0,1"}));

  // After a reset the next event is swallowed; an update ends that.
  grid.resetInput();
  EXPECT_FALSE(grid.handleInput(Key(sf::Keyboard::Right)));
  EXPECT_TRUE(grid.handleInput(Key(sf::Keyboard::Right)));
  EXPECT_EQ(log.take(), ItemGridLines{"hover 1,1"});
  grid.resetInput();
  grid.update(0.01);
  EXPECT_TRUE(grid.handleInput(Key(sf::Keyboard::Right)));

  // With a controller active keys and mouse are ignored.
  tq::gCore->controllerMode = true;
  EXPECT_FALSE(grid.handleInput(Key(sf::Keyboard::Left)));
  tq::gCore->controllerMode = false;
}

TEST_F(ItemGridInputTest, MouseUnhoversBeforeHoveringAndLeavingOnlyUnhovers) {
  ItemGrid grid(5, 1);
  grid.setScale(1.0f);  // cell 12, pitch 13, margin 2
  ItemGridSignalLog log(grid);
  tq::gui::gMousePosition = {3 * 13 + 5, 5};
  grid.update(0.016);
  EXPECT_EQ(log.take(), ItemGridLines{"hover 3,0"});
  grid.update(0.016);
  EXPECT_TRUE(log.take().empty());
  tq::gui::gMousePosition = {4 * 13 + 5, 5};
  grid.update(0.016);
  EXPECT_EQ(log.take(), (ItemGridLines{"unhover 3,0", "hover 4,0"}));
  tq::gui::gMousePosition = {200, 5};
  grid.update(0.016);
  EXPECT_EQ(log.take(), ItemGridLines{"unhover 4,0"});
  EXPECT_EQ(grid.mSelected, -1);

  // At scale 3 the second hit-test pass reaches 7 pixels out, but the grid
  // takes no point beyond its bounds grown by 6.
  ItemGrid big(2, 1);
  big.setScale(3.0f);
  big.setPosition(100, 100);
  ItemGridSignalLog bigLog(big);
  tq::gui::gMousePosition = {93, 110};
  big.update(0.016);
  EXPECT_EQ(big.mSelected, -1);
  tq::gui::gMousePosition = {94, 110};
  big.update(0.016);
  EXPECT_EQ(bigLog.take(), ItemGridLines{"hover 0,0"});
}

TEST_F(ItemGridInputTest, ClickAgainstDragAtTenAndElevenPixels) {
  struct Case {
    const char* name;
    sf::Mouse::Button button;
    bool shift;
    int dx;
    ItemGridLines signals;
  };
  const Case cases[] = {
      {"left 10", sf::Mouse::Left, false, 10, {"activate 1,1"}},
      {"left 11", sf::Mouse::Left, false, 11, {"drag 1,1"}},
      {"shift left", sf::Mouse::Left, true, 0, {"move 1,1"}},
      {"right 10", sf::Mouse::Right, false, 10, {"alt 1,1"}},
      {"right 11", sf::Mouse::Right, false, 11, {"altdrag 1,1"}},
      {"middle 11", sf::Mouse::Middle, false, 11, {}},
      {"middle", sf::Mouse::Middle, false, 0, {}},
  };
  for (const Case& c : cases) {
    // Cells of 40 pixels: 10 and 11 pixels stay inside the pressed cell.
    ItemGrid grid(3, 3);
    grid.mCellSize = 40;
    grid.setScale(1.0f);
    ItemGridSignalLog log(grid);
    const sf::Vector2i start(41 + 5, 41 + 5);
    tq::gui::gMousePosition = start;
    grid.update(0.016);
    log.take();
    EXPECT_TRUE(grid.handleInput(Button(c.button, true))) << c.name;
    tq::gui::gMousePosition = start + sf::Vector2i(c.dx, c.dx);
    grid.update(0.016);
    shift = c.shift;
    grid.handleInput(Button(c.button, false));
    shift = false;
    EXPECT_EQ(log.take(), c.signals) << c.name;
    EXPECT_FALSE(grid.mPressed) << c.name;
  }
}

TEST_F(ItemGridInputTest, AReleaseNeedsAPressInsideAndACellUnderThePointer) {
  ItemGrid grid(2, 1);
  grid.setScale(2.0f);
  ItemGridSignalLog log(grid);
  // A press outside the grid is not taken, so its release activates nothing.
  tq::gui::gMousePosition = {300, 300};
  EXPECT_FALSE(grid.handleInput(Button(sf::Mouse::Left, true)));
  tq::gui::gMousePosition = {5, 5};
  EXPECT_FALSE(grid.handleInput(Button(sf::Mouse::Left, false)));
  // Within the grown bounds but off every cell (in neither pass).
  tq::gui::gMousePosition = {5, 5};
  EXPECT_TRUE(grid.handleInput(Button(sf::Mouse::Left, true)));
  grid.mCells[0].customPosition = true;
  grid.mCells[0].position = {100, 100};
  grid.mCells[1].customPosition = true;
  grid.mCells[1].position = {100, 100};
  EXPECT_FALSE(grid.handleInput(Button(sf::Mouse::Left, false)));
  EXPECT_TRUE(log.take().empty());
  // A drag of a press made with nothing selected names nothing.
  ItemGrid other(2, 1);
  ItemGridSignalLog otherLog(other);
  other.mPressed = true;
  other.mPressButton = sf::Mouse::Left;
  other.mPressPosition = {0, 0};
  tq::gui::gMousePosition = {500, 500};
  other.update(0.016);
  EXPECT_FALSE(other.mPressed);
  EXPECT_TRUE(otherLog.take().empty());
}

TEST_F(ItemGridInputTest, StickRepeatsEveryFifthOfASecondAndResetHoldsDirectionsBack) {
  tq::gCore->controllerMode = true;
  ItemGrid grid(8, 1);
  grid.mNavigationEnabled = true;
  grid.mSelected = 0;
  ItemGridSignalLog log(grid);
  pad().leftStick.x = 100;  // right

  padFrame(grid, 0.05);  // at once
  EXPECT_EQ(log.take(), ItemGridLines{"hover 1,0"});
  clock = 0.15;
  padFrame(grid, 0.05);
  clock = 0.2;  // not past the mark yet
  padFrame(grid, 0.05);
  EXPECT_TRUE(log.take().empty());
  clock = 0.25;
  padFrame(grid, 0.05);
  EXPECT_EQ(log.take(), ItemGridLines{"hover 2,0"});

  // Letting go and pushing again within 0.2 s does not move.
  pad().leftStick.x = 0;
  clock = 0.3;
  padFrame(grid, 0.05);
  pad().leftStick.x = 100;
  clock = 0.4;
  padFrame(grid, 0.05);
  EXPECT_TRUE(log.take().empty());

  // The d-pad moves on every new press.
  pad().leftStick.x = 0;
  pad().dpad[tq::CP_RIGHT] = true;
  padFrame(grid, 0.01);
  padFrame(grid, 0.01);  // held: no second move
  pad().dpad[tq::CP_RIGHT] = false;
  padFrame(grid, 0.01);
  pad().dpad[tq::CP_RIGHT] = true;
  padFrame(grid, 0.01);
  pad().dpad[tq::CP_RIGHT] = false;
  EXPECT_EQ(log.take(), (ItemGridLines{"hover 3,0", "hover 4,0"}));

  // After a reset the first 0.15 s ignore stick and d-pad, not the buttons;
  // the frame that passes 0.15 s is still quiet.
  grid.resetInput();
  pad().leftStick.x = 100;
  padFrame(grid, 0.1);
  pad().dpad[tq::CP_LEFT] = true;
  padFrame(grid, 0.04);
  pad().dpad[tq::CP_LEFT] = false;
  pad().buttons[tq::CB_A] = true;
  padFrame(grid, 0.005);
  pad().buttons[tq::CB_A] = false;
  EXPECT_EQ(log.take(), ItemGridLines{"activate 4,0"});
  padFrame(grid, 0.01);  // 0.155 s: the quiet time ends
  EXPECT_TRUE(log.take().empty());
  padFrame(grid, 0.01);  // the reset cleared the repeat: a move at once
  EXPECT_EQ(log.take(), ItemGridLines{"hover 5,0"});

  // Buttons: X, Y; Start, B and Back are passed on and ignored.
  pad().leftStick.x = 0;
  for (const int button : {tq::CB_X, tq::CB_START, tq::CB_B, tq::CB_BACK, tq::CB_Y}) {
    pad().buttons[button] = true;
    padFrame(grid, 0.01);
    pad().buttons[button] = false;
    padFrame(grid, 0.01);
  }
  EXPECT_EQ(log.take(), (ItemGridLines{"alt 5,0", "move 5,0"}));
  tq::gCore->controllerMode = false;
}

TEST_F(ItemGridInputTest, StickDownAndUpFollowTheStickDirection) {
  tq::gCore->controllerMode = true;
  ItemGrid grid(1, 3);
  grid.mNavigationEnabled = true;
  grid.mSelected = 1;
  ItemGridSignalLog log(grid);
  pad().leftStick.y = -100;  // up
  padFrame(grid, 0.01);
  pad().leftStick.y = 100;  // down
  clock += 1.0;
  padFrame(grid, 0.01);
  EXPECT_EQ(log.take(), (ItemGridLines{"hover 0,0", "hover 0,1"}));
  tq::gCore->controllerMode = false;
}

TEST_F(ItemGridInputTest, FlashAndPulseRunOut) {
  ItemGrid grid(1, 1);
  grid.flashCell(0, 0, sf::Color::Red);
  grid.pulseCell(0, 0);
  grid.update(0.1);
  EXPECT_TRUE(grid.mCells[0].pulsing);
  grid.update(0.05);
  EXPECT_FALSE(grid.mCells[0].pulsing);
  EXPECT_EQ(grid.mCells[0].pulseTime, 0.0f);
  EXPECT_TRUE(grid.mCells[0].flashing);
  EXPECT_FLOAT_EQ(grid.mCells[0].flashTime, 0.15f);
  grid.update(0.1);
  EXPECT_FALSE(grid.mCells[0].flashing);
  EXPECT_EQ(grid.mCells[0].flashTime, 0.0f);
  EXPECT_EQ(grid.mCells[0].flashColour, sf::Color::Red);
}

}  // namespace
