// The mini-map's rules without drawing: cell colours by map type, flags and
// exploration, which marks show, and where a mark is placed (inside the
// window or pinned to its edge).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include <SFML/Graphics/Color.hpp>

#include "tq/gui/ingame/ingamegui.h"

namespace {

using tq::gui::GadgetType;
using tq::gui::InGameGUI;
using GadgetCells = tq::Array2D<InGameGUI::MiniMapCell>;

InGameGUI::MiniMapCell GadgetCell(bool discovered, bool fogged, bool solid, bool wall, std::uint16_t block = 0) {
  InGameGUI::MiniMapCell cell;
  cell.discovered = discovered;
  cell.fogged = fogged;
  cell.solid = solid;
  cell.wall = wall;
  cell.blockType = block;
  return cell;
}

// A 3 x 3 map of discovered, clear, solid cells; the centre is the cell under
// test, its right neighbour optionally open.
GadgetCells GadgetBlock(const InGameGUI::MiniMapCell& centre, bool openRight) {
  GadgetCells cells(3, 3, GadgetCell(true, false, true, false));
  cells.at(1, 1) = centre;
  if (openRight) cells.at(2, 1) = GadgetCell(true, false, false, false);
  return cells;
}

const sf::Color kMapEdge(0x949071FF);
const sf::Color kMapFill(0xBDB893FF);
const sf::Color kMapBlock(0x676450FF);
const sf::Color kSpaceEdge(0x2A3858FF);
const sf::Color kSpaceBlock(0xCDBE4CFF);
const sf::Color kNone = sf::Color::Transparent;

TEST(GadgetMiniMapColour, CellsTakeThePaletteByTypeFlagsAndExploration) {
  struct Case {
    std::string name;
    InGameGUI::MiniMapCell cell;
    bool openRight;
    GadgetType type;
    int flags;
    sf::Color expected;
  };
  const Case cases[] = {
      {"map inner solid", GadgetCell(true, false, true, false), false, GadgetType::Map, 64, kMapFill},
      {"map solid by an open cell", GadgetCell(true, false, true, false), true, GadgetType::Map, 64, kMapEdge},
      {"space map inner solid", GadgetCell(true, false, true, false), false, GadgetType::SpaceMap, 84, kSpaceEdge},
      {"wall behind open cell", GadgetCell(true, false, false, true), false, GadgetType::Map, 64, kMapFill},
      {"space map wall", GadgetCell(true, false, false, true), false, GadgetType::SpaceMap, 84, kNone},
      {"open cell", GadgetCell(true, false, false, false), false, GadgetType::Map, 64, kNone},
      {"undiscovered", GadgetCell(false, false, true, false), true, GadgetType::Map, 64, kNone},
      {"fogged", GadgetCell(true, true, true, false), true, GadgetType::Map, 64, kNone},
      {"undiscovered, exploration ignored", GadgetCell(false, true, true, false), false, GadgetType::SpaceMap, 84,
       kSpaceEdge},
      {"fogged, exploration ignored", GadgetCell(true, true, false, true), false, GadgetType::Map, 16, kMapFill},
      {"block 77 seen", GadgetCell(true, false, true, false, 77), false, GadgetType::Map, 64, kMapBlock},
      {"block 119 seen", GadgetCell(true, false, true, false, 119), true, GadgetType::SpaceMap, 84, kSpaceBlock},
      {"block 37 seen", GadgetCell(true, false, true, false, 37), false, GadgetType::Map, 64, kMapBlock},
      {"block 193 seen", GadgetCell(true, false, true, false, 193), false, GadgetType::Map, 64, kMapBlock},
      {"block 33 seen", GadgetCell(true, false, true, false, 33), false, GadgetType::Map, 64, kMapBlock},
      {"block 126 seen", GadgetCell(true, false, true, false, 126), false, GadgetType::Map, 64, kMapBlock},
      {"block not highlighted", GadgetCell(true, false, true, false, 5), false, GadgetType::Map, 64, kMapFill},
      {"block in fog", GadgetCell(true, true, true, false, 77), false, GadgetType::Map, 64, kNone},
      {"block undiscovered, every block", GadgetCell(false, true, true, false, 77), false, GadgetType::Map, 1,
       kMapBlock},
      {"block without either flag", GadgetCell(true, false, true, false, 77), false, GadgetType::Map, 16, kMapFill},
      {"block in an open cell", GadgetCell(true, false, false, true, 77), false, GadgetType::Map, 65, kMapFill},
  };
  for (const Case& c : cases) {
    const GadgetCells cells = GadgetBlock(c.cell, c.openRight);
    EXPECT_EQ(InGameGUI::miniMapCellColour(cells, 1, 1, c.type, c.flags).toInteger(), c.expected.toInteger())
        << c.name;
  }
}

TEST(GadgetMiniMapColour, NeighboursBeyondTheMapMakeNoEdge) {
  const GadgetCells cells(2, 2, GadgetCell(true, false, true, false));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
    EXPECT_EQ(InGameGUI::miniMapCellColour(cells, x, y, GadgetType::Map, 64), kMapFill) << x << "," << y;
  }
  // Each of the four neighbours alone makes an edge.
  for (const auto& [x, y] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}, std::pair{1, 2}}) {
    GadgetCells block(3, 3, GadgetCell(true, false, true, false));
    block.at(x, y).solid = false;
    EXPECT_EQ(InGameGUI::miniMapCellColour(block, 1, 1, GadgetType::Map, 64), kMapEdge) << x << "," << y;
  }
  // Diagonals do not.
  GadgetCells diagonal(3, 3, GadgetCell(true, false, true, false));
  diagonal.at(0, 0).solid = false;
  EXPECT_EQ(InGameGUI::miniMapCellColour(diagonal, 1, 1, GadgetType::Map, 64), kMapFill);
}

TEST(GadgetMiniMapColour, ReadingBeyondTheMapGivesAnUnseenCell) {
  const GadgetCells cells(2, 2, GadgetCell(true, false, true, false));
  const InGameGUI::MiniMapCell& outside = cells.at(-1, 5);
  EXPECT_FALSE(outside.discovered);
  EXPECT_TRUE(outside.fogged);
  EXPECT_FALSE(outside.solid);
  EXPECT_EQ(InGameGUI::miniMapCellColour(cells, -1, 5, GadgetType::Map, 16).a, 0);
}

TEST(GadgetMiniMapMarks, FlagsOrAClearOwnCellShowAMark) {
  GadgetCells cells(4, 1, GadgetCell(false, true, false, false));
  cells.at(1, 0) = GadgetCell(true, false, false, false);  // seen
  cells.at(2, 0) = GadgetCell(true, true, false, false);   // seen before, fogged now
  auto mark = [](int x, bool door, bool chest, bool forge) {
    InGameGUI::MiniMapMark m;
    m.x = x;
    m.door = door;
    m.chest = chest;
    m.forge = forge;
    return m;
  };
  struct Case {
    std::string name;
    InGameGUI::MiniMapMark mark;
    int flags;
    bool shown;
  };
  const Case cases[] = {
      {"forge unseen on a map", mark(0, false, false, true), 64, false},
      {"forge seen on a map", mark(1, false, false, true), 64, true},
      {"forge fogged on a map", mark(2, false, false, true), 64, false},
      {"forge by its flag", mark(0, false, false, true), 32, true},
      {"door on a space map", mark(0, true, false, false), 84, true},
      {"door without its flag", mark(0, true, false, false), 2 | 32 | 64, false},
      {"chest by its flag", mark(0, false, true, false), 2, true},
      {"chest without its flag", mark(0, false, true, false), 4 | 32 | 64, false},
      {"seen, exploration flag off", mark(1, true, true, true), 16, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InGameGUI::miniMapMarkShown(c.mark, cells, c.flags), c.shown) << c.name;
  }
}

TEST(GadgetMiniMapMarks, InsideTheWindowAtFullScaleOutsidePinnedAtThreeQuarters) {
  const sf::Vector2i player(100, 50);
  const sf::Vector2f top(1000.0f, 20.0f);
  const float r = 3.0f;
  // The grid's left edge and the row of a map y as the cells are laid out.
  const float left = top.x - 15.0f * r;
  struct Case {
    std::string name;
    sf::Vector2i mark;
    float column;  // window column the marker lands on
    float row;     // window row
    float scale;
  };
  const Case cases[] = {
      {"on the player", {100, 50}, 15, 17, r},
      {"bottom-left cell", {85, 33}, 0, 0, r},
      {"top-right cell", {114, 67}, 29, 34, r},
      {"one column past the right", {115, 50}, 30, 17, 0.75f * r},
      {"one row past the top", {100, 68}, 15, 35, 0.75f * r},
      {"far left and below", {10, 0}, 0, 0, 0.75f * r},
      {"far right and above", {400, 300}, 30, 35, 0.75f * r},
      {"left of the window", {84, 40}, 0, 7, 0.75f * r},
  };
  for (const Case& c : cases) {
    const InGameGUI::MiniMapMarkPlace place = InGameGUI::placeMiniMapMark(c.mark, player, top, r);
    EXPECT_FLOAT_EQ(place.scale, c.scale) << c.name;
    EXPECT_FLOAT_EQ(place.position.x, left + (c.column + 0.5f) * r) << c.name;
    EXPECT_FLOAT_EQ(place.position.y, top.y + (35.0f - c.row - 0.5f) * r) << c.name;
  }
}

}  // namespace
