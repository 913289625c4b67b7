#pragma once
// Felling a tree. A trunk and its leaves are held from below (the blocks'
// support sides), which brings down the column above a cut; a tree's wood
// also reaches off that column (the slopes of a crown's boughs, a second
// trunk column), and its crown spreads beside it. When a cut leaves a piece
// of a tree's wood with no cell of it standing on the ground, that piece
// comes down whole, and so do the leaves of the crowns round it whose
// nearest wood falls, unless the crown rests on the ground (a bush).

#include <cstdint>
#include <functional>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/world/block.h"

namespace tq {

// The wood of the trees generation grows (trunks and their slopes) and their
// leaves, by block id.
bool IsTreeWood(std::uint16_t type);
bool IsTreeLeaves(std::uint16_t type);

// The foreground block of a cell; air outside the world.
using ForegroundReader = std::function<Block(int x, int y)>;

// The cells that come down when the tree cell (wood or leaves) at (x, y)
// breaks, the cell itself left out and read as air: every piece of wood
// beside it (side by side or corner to corner) that no longer stands on the
// ground (a cell of it on a block that is neither air, a tree's wood or
// leaves, nor a block without collision); then, of each crown of leaves
// (joined side by side) round the cell or that wood, the leaves nearer to
// the falling wood (the cell itself when it was wood) than to any wood
// still standing, counted in steps through the crown, a tie to the
// standing wood, and those no wood reaches. A crown that rests on the
// ground anywhere, or in which no leaf is nearer to falling wood, stays.
// Wood first, then leaves. A locked cell holds its piece; a piece or a
// crown too large for a tree stays. The reader answers air for cells
// already on their way down.
std::vector<sf::Vector2i> FelledTreeCells(int x, int y, const ForegroundReader& read);

}  // namespace tq
