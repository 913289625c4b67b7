#pragma once
// Block-world tests of the movement controllers (physicssystem_control.cpp):
// where a climber fits, what a foot stands on, and whether a walker has room
// to step up onto a low block. They read the core's world; cells outside the
// inner chunks (or with no world) read as the empty default block.

#include <SFML/System/Vector2.hpp>

namespace tq {

// The three cells around the point (truncated toward zero), one below and
// one above, all passable for a climber: collision none, platform,
// stackable or ladder, and no closed door in the cell.
bool IsLadderColumnFree(const sf::Vector2<double>& point);

// Whether a body with its feet and head at those heights fits in column x
// (the column holding x): every cell it spans is passable as for a climber.
// A snap sideways onto a ladder never puts a body inside a block, and no
// platform holds up a body the blocks above it leave no room for.
bool BodyFitsColumn(double x, double feet, double head);

// The cell under the given one is empty or has no collision.
bool IsCellBelowPassable(const sf::Vector2i& cell);

// Room for a step up in direction dir (+1 right, -1 left): the body's own
// column from the cell four cells up and the next column the three cells
// above the step are free. A ramp rising in the walking direction counts as
// free.
bool HasStepClearance(const sf::Vector2i& cell, int dir);

}  // namespace tq
