// The gadget column drawn into a window-sized target: which gadgets are
// drawn, where the column continues below the region title, the compass
// needles and clock hands, and the mini-map's cells, markers and single
// vertex draw.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/ingamegui_fixture.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

using gui::GadgetType;
using gui::InGameGUI;

const sf::Color kGadgetBackground(1, 2, 3);

class GadgetColumnDrawTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    gCore->windowSettings.width = 1920;
    gCore->windowSettings.height = 1080;
    gRenderHost.windowSize = {1920, 1080};
    gui->setSize(1920, 1080);
    auto font = std::make_unique<sf::Font>();
    ASSERT_TRUE(font->loadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    gCore->fonts[0] = font.release();  // the core frees its fonts at shutdown
    for (int i = 0; i < 5; ++i) gCore->textStyles[i] = {gCore->fonts[0], 8, 1.0f, 0.0f, false, false, true};
    r = std::round(gui->mScale);
    top = {static_cast<float>(gui->mGadgetColumnPosition.x), static_cast<float>(gui->mGadgetColumnPosition.y)};
  }

  void TearDown() override {
    InGameGuiTest::TearDown();
    gRenderHost = RenderHost();
  }

  sf::Image drawColumn() {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(1920, 1080));
    {
      RenderContext context(&target, "gadgets");
      context.clear(kGadgetBackground);
      const int before = context.mPiecesDrawn;
      gui->drawGadgetColumn(context);
      piecesDrawn = context.mPiecesDrawn - before;
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  // The pixel at the middle of mini-map cell (i, j) of the first gadget.
  sf::Color cellPixel(const sf::Image& image, int i, int j) const {
    const float x = top.x - 15.0f * r + (static_cast<float>(i) + 0.5f) * r;
    const float y = top.y + (36.0f - static_cast<float>(j) + 0.5f) * r;
    return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
  }

  // A map of discovered, clear cells, solid where the column is at least
  // solidFrom, with the player in cell (px, py).
  void fillMap(int width, int height, int solidFrom, sf::Vector2i player) {
    InGameGUI::MiniMapCell cell;
    cell.discovered = true;
    cell.fogged = false;
    gui->mMiniMapCells.resize(width, height, cell);
    for (int x = solidFrom; x < width; ++x) {
      for (int y = 0; y < height; ++y) gui->mMiniMapCells.at(x, y).solid = true;
    }
    gui->mMiniMapPlayerCell = player;
  }

  InGameGUI::Gadget& addMap(GadgetType type, int flags) {
    InGameGUI::Gadget& gadget = gui->addGadget(type, InvalidID);
    gadget.mapFlags = flags;
    return gadget;
  }

  float r = 1.0f;
  sf::Vector2f top;
  int piecesDrawn = 0;
};

TEST_F(GadgetColumnDrawTest, TheFirstFiveGadgetsAreDrawnLaterOnesAreNotAndFreePlayDrawsNone) {
  gui->setRegionTitle("Ashen Hollow", false, 0);
  gui->addGadget(GadgetType::RegionTitle, InvalidID);
  drawColumn();
  const int titleCalls = piecesDrawn;
  for (int i = 0; i < 5; ++i) gui->addGadget(GadgetType::Clock, InvalidID);
  drawColumn();
  ASSERT_EQ(gui->mGadgets.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(gui->mGadgets[i].drawn, i < 5) << i;
  // The title and four clocks of three draws each.
  EXPECT_EQ(piecesDrawn, titleCalls + 4 * 3);
  // Each instrument stands one icon and a gap below the one before.
  const float step = 39.0f * r + 6.0f * gui->mScale;
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_FLOAT_EQ(gui->mGadgets[i].icon.getPosition().y - gui->mGadgets[i - 1].icon.getPosition().y, step) << i;
  }

  // The sixth moves up once the title is gone, and the flags follow.
  gui->mGadgets.erase(gui->mGadgets.begin());
  drawColumn();
  for (const InGameGUI::Gadget& gadget : gui->mGadgets) EXPECT_TRUE(gadget.drawn);

  gui->mFreeplayShown = true;
  gui->mGadgets[0].drawn = false;
  drawColumn();
  EXPECT_EQ(piecesDrawn, 0);
  EXPECT_FALSE(gui->mGadgets[0].drawn);
}

TEST_F(GadgetColumnDrawTest, TitleLinesStackAndTheColumnContinuesCentredBelowThem) {
  gui->setRegionTitle("Ashen Hollow", false, 0);
  ASSERT_EQ(gui->mRegionTitleLines.size(), 1u);
  gui->mRegionTitleLines.push_back(gui->mRegionTitleLines[0]);
  gui->mRegionTitleLines[1].mMarkup = "The Long Deep Vale of Ash";
  gui->mRegionTitleLines[1].mDirty = true;
  gui->addGadget(GadgetType::RegionTitle, InvalidID);
  InGameGUI::Gadget& compass = gui->addGadget(GadgetType::Compass, InvalidID);
  drawColumn();

  const float g = gCore->guiSettings->getScale();
  const float t = std::max(g - 1.5f, 2.0f);
  const sf::IntRect upper = gui->mRegionTitleLines[0].mDrawnBounds;
  const sf::IntRect lower = gui->mRegionTitleLines[1].mDrawnBounds;
  ASSERT_GT(upper.height, 0);
  ASSERT_GT(lower.width, upper.width);
  EXPECT_EQ(upper, gui->mRegionTitleLines[0].getBounds(top, {0.5f, 0.0f}));
  EXPECT_NEAR(static_cast<float>(lower.top), static_cast<float>(upper.top + upper.height) + 4.0f * t, 1.0f);
  EXPECT_NEAR(upper.left + upper.width / 2.0f, top.x, 1.0f);
  EXPECT_NEAR(lower.left + lower.width / 2.0f, top.x, 1.0f);

  // The union is the wider lower line below the upper one.
  const float centre = static_cast<float>(lower.left + lower.width / 2);
  const float bottom = static_cast<float>(lower.top + lower.height);
  EXPECT_FLOAT_EQ(compass.icon.getPosition().x, centre - 18.0f * r);
  EXPECT_FLOAT_EQ(compass.icon.getPosition().y, bottom + 6.0f * gui->mScale);
  EXPECT_FLOAT_EQ(gui->mCompassNeedleSprite.getPosition().x, centre);

  // A title that draws nothing leaves the column where it starts rather than
  // sending it to the screen's corner.
  gui->mRegionTitleLines.clear();
  drawColumn();
  EXPECT_EQ(compass.icon.getPosition(), sf::Vector2f(top.x - 18.0f * r, top.y));
}

TEST_F(GadgetColumnDrawTest, CompassNeedlesAndClockHandsTurnAboutTheIconsMiddle) {
  InGameGUI::Gadget& compass = gui->addGadget(GadgetType::Compass, InvalidID);
  gui->mTime = 10.25;
  drawColumn();
  // No bearing: the primary needle spins once a second.
  EXPECT_FLOAT_EQ(gui->mCompassNeedleSprite.getRotation(), 90.0f);
  EXPECT_EQ(gui->mCompassNeedleSprite.getPosition(), sf::Vector2f(top.x, top.y + 18.0f * r));
  EXPECT_FLOAT_EQ(gui->mCompassNeedleSprite.getScale().x, r);
  EXPECT_EQ(compass.icon.getPosition(), sf::Vector2f(top.x - 18.0f * r, top.y));
  EXPECT_FLOAT_EQ(compass.icon.getScale().x, r);
  EXPECT_EQ(piecesDrawn, 2);

  // As the region scene makes it: one needle, pointing up.
  compass.needles = {{0.0f, 0.0f}};
  drawColumn();
  EXPECT_FLOAT_EQ(gui->mCompassNeedleSprite.getRotation(), 0.0f);

  // The last entry is the primary needle, drawn last; the others use the
  // second sprite.
  compass.needles = {{30.0f, 0.0f}, {200.0f, 0.0f}};
  drawColumn();
  EXPECT_FLOAT_EQ(gui->mCompassNeedle2Sprite.getRotation(), 30.0f);
  EXPECT_FLOAT_EQ(gui->mCompassNeedleSprite.getRotation(), 200.0f);
  EXPECT_EQ(piecesDrawn, 3);

  gui->mGadgets.clear();
  InGameGUI::Gadget& clock = gui->addGadget(GadgetType::Clock, InvalidID);
  clock.minuteAngle = 120.0f;
  clock.hourAngle = 45.0f;
  drawColumn();
  const sf::Vector2f hub(top.x, top.y + 21.0f * r);
  EXPECT_EQ(gui->mClockMinuteHandSprite.getPosition(), hub);
  EXPECT_EQ(gui->mClockHourHandSprite.getPosition(), hub);
  EXPECT_FLOAT_EQ(gui->mClockMinuteHandSprite.getRotation(), 120.0f);
  EXPECT_FLOAT_EQ(gui->mClockHourHandSprite.getRotation(), 45.0f);
}

TEST_F(GadgetColumnDrawTest, MapCellsFollowThePaletteAndLeaveTheCornersOut) {
  // Open ground left of column 20, solid from it on; the player at (20, 20)
  // so the window spans map columns 5-34 and rows 3-37.
  fillMap(40, 40, 20, {20, 20});
  addMap(GadgetType::Map, 64);
  sf::Image image = drawColumn();
  // Icon, one vertex draw, the player marker.
  EXPECT_EQ(piecesDrawn, 3);
  EXPECT_EQ(cellPixel(image, 14, 10), kGadgetBackground);         // open
  EXPECT_EQ(cellPixel(image, 15, 10), sf::Color(0x949071FF));     // solid by the open column
  EXPECT_EQ(cellPixel(image, 16, 10), sf::Color(0xBDB893FF));     // solid inside
  EXPECT_EQ(cellPixel(image, 29, 0), kGadgetBackground);          // corner
  EXPECT_EQ(cellPixel(image, 29, 34), kGadgetBackground);         // corner
  EXPECT_EQ(cellPixel(image, 28, 0), sf::Color(0xBDB893FF));
  EXPECT_EQ(cellPixel(image, 29, 1), sf::Color(0xBDB893FF));
  EXPECT_EQ(cellPixel(image, 29, 33), sf::Color(0xBDB893FF));

  // Fog and undiscovered cells are masked; a highlighted block shows only in
  // a clear cell.
  gui->mMiniMapCells.at(26, 10).fogged = true;   // column 21, row 7
  gui->mMiniMapCells.at(27, 10).discovered = false;
  gui->mMiniMapCells.at(28, 10).blockType = 77;
  gui->mMiniMapCells.at(29, 10).blockType = 77;
  gui->mMiniMapCells.at(29, 10).fogged = true;
  image = drawColumn();
  EXPECT_EQ(cellPixel(image, 21, 7), kGadgetBackground);
  EXPECT_EQ(cellPixel(image, 22, 7), kGadgetBackground);
  EXPECT_EQ(cellPixel(image, 23, 7), sf::Color(0x676450FF));
  EXPECT_EQ(cellPixel(image, 24, 7), kGadgetBackground);

  // A space map ignores exploration and draws every solid cell as an edge.
  gui->mGadgets.clear();
  addMap(GadgetType::SpaceMap, 84);
  image = drawColumn();
  EXPECT_EQ(cellPixel(image, 16, 10), sf::Color(0x2A3858FF));
  EXPECT_EQ(cellPixel(image, 22, 7), sf::Color(0x2A3858FF));
  EXPECT_EQ(cellPixel(image, 23, 7), sf::Color(0xCDBE4CFF));
  EXPECT_EQ(cellPixel(image, 14, 10), kGadgetBackground);
}

TEST_F(GadgetColumnDrawTest, AllCellsGoInOneVertexDraw) {
  fillMap(60, 60, 0, {30, 30});
  for (int x = 0; x < 60; ++x) {
    for (int y = 0; y < 60; ++y) gui->mMiniMapCells.at(x, y).discovered = false;
  }
  addMap(GadgetType::Map, 64);
  drawColumn();
  const int hidden = piecesDrawn;  // the icon and the player marker
  EXPECT_EQ(hidden, 2);

  // Every cell of the window visible, each neighbour pattern mixed in.
  fillMap(60, 60, 0, {30, 30});
  for (int x = 0; x < 60; x += 3) gui->mMiniMapCells.at(x, 20).solid = false;
  const sf::Image image = drawColumn();
  EXPECT_EQ(piecesDrawn, hidden + 1);
  EXPECT_EQ(cellPixel(image, 1, 0), sf::Color(0xBDB893FF));
  EXPECT_EQ(cellPixel(image, 28, 34), sf::Color(0xBDB893FF));
  EXPECT_EQ(cellPixel(image, 0, 0), kGadgetBackground);
  EXPECT_EQ(cellPixel(image, 0, 34), kGadgetBackground);
}

TEST_F(GadgetColumnDrawTest, APlayerAtTheMapsCornerSeesOnlyCellsInsideIt) {
  fillMap(40, 40, 0, {0, 0});
  addMap(GadgetType::Map, 64);
  const sf::Image image = drawColumn();
  EXPECT_EQ(piecesDrawn, 3);  // the player marker still shows
  EXPECT_EQ(gui->mMapPlayerSprite.getPosition(), sf::Vector2f(top.x + r, top.y + 19.0f * r));
  EXPECT_FLOAT_EQ(gui->mMapPlayerSprite.getScale().x, r);
  EXPECT_EQ(gui->mMapPlayerSprite.getColor(), sf::Color(0x3D3B31FF));
  EXPECT_EQ(cellPixel(image, 14, 20), kGadgetBackground);  // map x -1
  EXPECT_EQ(cellPixel(image, 20, 16), kGadgetBackground);  // map y -1
  EXPECT_EQ(cellPixel(image, 15, 17), sf::Color(0xBDB893FF));
  EXPECT_EQ(cellPixel(image, 28, 33), sf::Color(0xBDB893FF));

  // A player off the map gets no marker.
  gui->mMiniMapPlayerCell = {-1, 5};
  drawColumn();
  EXPECT_EQ(piecesDrawn, 2);
}

TEST_F(GadgetColumnDrawTest, MarkersShowByFlagOrExplorationAndPinToTheEdge) {
  fillMap(200, 100, 0, {50, 50});
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 100; ++y) gui->mMiniMapCells.at(x, y).discovered = false;
  }
  auto mark = [](int x, int y, bool door, bool forge) {
    InGameGUI::MiniMapMark m;
    m.x = x;
    m.y = y;
    m.door = door;
    m.forge = forge;
    return m;
  };
  // A door far to the right, a forge near the player, one mark off the map.
  gui->mMiniMapMarks = {mark(150, 50, true, false), mark(52, 51, false, true), mark(300, 50, true, false)};

  addMap(GadgetType::SpaceMap, 84);
  drawColumn();
  // Icon, cells, the door pinned to the right edge, the player; the forge is
  // unexplored and the third door lies outside the map.
  EXPECT_EQ(piecesDrawn, 4);
  EXPECT_EQ(gui->mMapDoorSprite.getPosition(),
            sf::Vector2f(top.x - 15.0f * r + 30.5f * r, top.y + (35.0f - 17.0f - 0.5f) * r));
  EXPECT_FLOAT_EQ(gui->mMapDoorSprite.getScale().x, 0.75f * r);
  EXPECT_EQ(gui->mMapDoorSprite.getColor(), sf::Color(0x59A282FF));

  // On a map the door needs exploration too; the forge shows once its cell
  // is discovered and clear.
  gui->mGadgets.clear();
  addMap(GadgetType::Map, 64);
  drawColumn();
  EXPECT_EQ(piecesDrawn, 2);  // nothing discovered: the icon and the player
  gui->mMiniMapCells.at(52, 51).discovered = true;
  gui->mMiniMapCells.at(52, 51).fogged = false;
  drawColumn();
  EXPECT_EQ(piecesDrawn, 4);  // the forge and its cell
  EXPECT_EQ(gui->mMapForgeSprite.getPosition(),
            sf::Vector2f(top.x - 15.0f * r + 17.5f * r, top.y + (35.0f - 18.0f - 0.5f) * r));
  EXPECT_FLOAT_EQ(gui->mMapForgeSprite.getScale().x, r);
  EXPECT_EQ(gui->mMapForgeSprite.getColor(), sf::Color(0x3D3B31FF));
}

TEST_F(GadgetColumnDrawTest, AHoveredMapGrowsAboutItsIconsMiddle) {
  fillMap(40, 40, 0, {20, 20});
  InGameGUI::Gadget& map = addMap(GadgetType::Map, 64);
  map.hovered = true;
  const sf::Image image = drawColumn();
  // Cell (16, 10)'s middle, scaled by 1.125 about (X, Y + h / 2).
  const sf::Vector2f pivot(top.x, top.y + 19.5f * r);
  const sf::Vector2f middle(top.x - 15.0f * r + 16.5f * r, top.y + 26.5f * r);
  const sf::Vector2f grown = pivot + 1.125f * (middle - pivot);
  EXPECT_EQ(image.getPixel(static_cast<unsigned>(grown.x), static_cast<unsigned>(grown.y)), sf::Color(0xBDB893FF));
  // Beyond the unscaled map's top-left corner the grown one still draws.
  const sf::Vector2f corner(top.x - 15.0f * r + 1.0f * r, top.y + 2.0f * r);
  const sf::Vector2f outside = pivot + 1.125f * (corner - pivot) + sf::Vector2f(0.5f * r, 0.5f * r);
  EXPECT_EQ(image.getPixel(static_cast<unsigned>(outside.x), static_cast<unsigned>(outside.y)),
            sf::Color(0xBDB893FF));
}

}  // namespace
}  // namespace tq::test
