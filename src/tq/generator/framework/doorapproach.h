#pragma once
// Where solid world objects must not stand: a door's approach, the cells a
// player walks through to a door and stands in to use it. A chest, bed or
// station set down there makes the doorway a step too high to walk into
// (the body standing on the object no longer fits under the lintel) and
// leaves no floor beside it to stand on, and it cannot be dug away.
//
// Rectangles are generator cells, y up, as sf::IntRect(left, top, width,
// height) with top the highest row, as the generator's other rectangles.

#include <optional>
#include <span>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/world/worldobjectinfo.h"

namespace tq {

struct WOInfo;

// The columns either side of a door kept clear.
inline constexpr int kDoorApproachColumns = 2;
// The rows a standing body fills from its feet up.
inline constexpr int kDoorApproachRows = 3;

// The approach of one object when it is a door: a region door (a record
// marked as one) with its use spot, or a door in a wall the player walks
// through (a vertical door: its column and the columns beside it over its
// height; a hatch: the cells above and below it). Nothing for other objects.
std::optional<sf::IntRect> DoorApproach(const WorldObjectInfo& object);
// Of every door on the layers.
std::vector<sf::IntRect> DoorApproaches(std::span<const std::vector<WorldObjectInfo>> layers);

// The cells an object's collision box covers when it stands on cell (x, y):
// a box collideWidth cells wide and collideHeight high standing on its
// origin, which is 7/16 of a cell right of the cell's left edge, so a box
// two cells wide reaches into three columns; a column the box reaches into
// by less than a tenth of a cell is left out. Nothing for an object with no
// box (one the player walks through) or one that does not stand on its cell.
std::optional<sf::IntRect> SolidObjectCells(const WOInfo& info, int x, int y);

bool RectsOverlap(const sf::IntRect& a, const sf::IntRect& b);

}  // namespace tq
