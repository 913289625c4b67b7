#pragma once
// Questions about block cells that placement code asks again and again. They
// read block types through the core's block table and change nothing.

#include <SFML/System/Vector2.hpp>

#include "tq/world/block.h"

namespace tq {

// May an object in a cell holding objectBlock hang on the neighbouring cell
// holding targetBlock, which lies one step in direction from it? The object's
// cell must be free (air or without collision); the target must be a
// full-geometry block that collides (or a tree), never a ladder, and a
// platform only when it lies directly below. A direction that is not one
// step along an axis, or a block type the table does not hold, warns and
// answers false.
bool IsValidAttachmentTarget(const Block& objectBlock, const Block& targetBlock, sf::Vector2<int> direction);

}  // namespace tq
