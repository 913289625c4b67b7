#pragma once
// Small building pieces for generators laying out rooms and houses: stairs,
// sandstone corner stones, torches and the candidate templates of a house.
//
// Rectangles are {left, top, width, height} read upwards: columns left ..
// left + width - 1 and rows top - height + 1 .. top.

#include <cstdint>
#include <functional>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
class WorldGeneratorImpl;
struct Template;

// A ramp of width + 1 columns rising to the right (horizontalDirection 1) or
// to the left (-1), each column topped by stepBlock and never reaching row
// top; the last row below top is all steps. A column is built only over a
// foreground block (row top - height - 1). Any other direction is a fatal
// check.
void BuildStairs(const sf::Rect<int>& rect, Array2D<BlockData>& blocks, int horizontalDirection,
                 std::uint16_t bodyBlock, std::uint16_t stepBlock);

// A two-by-two sandstone stone at each corner of the rectangle's outline over
// a sandstone wall; the first cell of a group may be a plain decorated
// sandstone instead. Depends only on the position. mayPlace is asked before
// each cell is written and must not be empty.
void PlaceCornerStones(const sf::Rect<int>& rect, Array2D<BlockData>& blocks,
                       std::function<bool(sf::Vector2<int>)> mayPlace);

// Side torches on the room's left and right walls (the highest free row
// from two below the top that can attach to the wall, layer 0) and a wall
// torch in the middle (the highest free row from half-way down, layer 1).
// The invalid id stands for "wo/torch" and "wo/torch_wall". True when at
// least one requested torch was inserted.
bool PlaceTorches(WorldGeneratorImpl& generator, const sf::Rect<int>& room, bool right, bool left, bool middle,
                  ResourceID sideTorch, ResourceID wallTorch);

// One candidate template for a house.
struct HouseTemplate {
  int townStyle = 0;  // 2: the alternative town style
  int houseKind = 0;  // as asked, even when an unknown kind fell back to plain houses
  ResourceID templateId;
  const Template* tpl = nullptr;
  int width = 0;         // the template's width in blocks
  int averageWidth = 0;  // the mean width of the candidates of one call
};

// The house kind's candidates in the style, shuffled with random. Kinds: 1
// plain, 3 forge, 4 church, 10 cell, 20 flowerbed; an unknown kind warns and
// gets the plain houses. A template that does not load is left out with a
// warning.
std::vector<HouseTemplate> GetHouseTemplates(Random& random, int townStyle, int houseKind);

}  // namespace tq
