#pragma once
// Questions about block cells that placement, mining, building and
// interaction code ask again and again. They read the core's world (cells
// outside its inner cells read as air) and block table (a type past the
// table reads as its fallback entry), and change nothing. Cells are world
// cells, y up; the neighbour tests go left, right, below, above.

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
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

// May an object in cell (x1, y1) hang on the foreground block of the
// neighbouring cell (x2, y2)? Never where a door of the centre chunk stands.
bool CanAttachWorldObject(unsigned x1, unsigned y1, unsigned x2, unsigned y2);

// The cells a box covers, counted as the plants under a new object are
// crushed: columns [left, right) and rows [bottom, top), y up.
struct CellSpan {
  int left = 0;
  int right = 0;
  int bottom = 0;
  int top = 0;
};
// The cells under a box given by its sides (in blocks, from the position).
CellSpan CellsUnderBox(sf::Vector2<double> position, double left, double right, double bottom, double top);

// Whether the box of a standing object that takes room covers a cell of the
// span: one a player uses (a station, a chest, a tombstone), comes for (a
// moonstone) or puts down (furniture). Doors, wall-hung and hanging objects,
// the generator's small standing dressing, plants (which a new object
// crushes) and loose items do not count.
bool IsSpanTakenByWorldObject(const CellSpan& span);

// The foreground block collides fully (not air, a platform, a stackable or
// a ladder).
bool IsSolidBlockAt(unsigned x, unsigned y);

// Every neighbour inside the world's bounds has a wall; true also when none
// lies inside.
bool IsSurroundedByBackground(int x, int y);

// A foreground block that is not cover fills the cell or one of its eight
// neighbours (the world's edges end the search).
bool IsNearSolidBlock(unsigned x, unsigned y);

// One of the four neighbours has a wall.
bool HasBackgroundNeighbour(unsigned x, unsigned y);

// One of the four neighbours has a foreground block that is not cover.
bool HasSolidNeighbour(unsigned x, unsigned y);

// A creature standing in (x1, y1) reaches (x2, y2): at most four cells to
// either side, six above and three below.
bool IsWithinReach(unsigned x1, unsigned y1, unsigned x2, unsigned y2);

// Every L-shaped route (across then up or down, or up or down then across)
// from each cell row the body of this height covers at (px, py) to the target
// cell runs into a solid block. The target cell itself is not tested, nor
// the cell holding (px, py), which the body stands in.
bool IsPathBlocked(unsigned tx, unsigned ty, double px, double py, double height);

// Whether a line of sight reaches from one point to the other through the
// physics world, ignoring one entity: nine probes, spread across the line,
// are cast; one that reaches the target unhindered is enough.
bool HasClearLine(EntityID ignore, sf::Vector2<double> from, sf::Vector2<double> to);

}  // namespace tq
