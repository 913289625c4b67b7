#pragma once
// The map view's own helpers, shared by its two sources and its tests: which
// regions it shows, what stands on a map cell, the node a region gets, and
// the cell rebuild that the draw runs when the view is dirty (split from the
// draw so that it runs without a display).

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/system/overworld/overworld.h"
#include "tq/world/regiontype.h"

namespace tq {

// The node of a shown region: its sprite's name and its colour.
struct OverworldNode {
  const char* sprite = "";
  sf::Color colour;
};

// The regions the view reads: its own list when it has one, else the running
// game's (none without a game).
int OverworldViewRegionCount(const Overworld& map);
const Region* OverworldViewRegion(const Overworld& map, int regionIndex);

// The region whose layout cell is (column, row) + the map offset; -1 for none.
int OverworldRegionAt(const Overworld& map, int column, int row);

// Discovered, or next to a discovered region.
bool OverworldRegionShown(const Overworld& map, int regionIndex);

// The node of a shown region, by its info and type.
OverworldNode ChooseOverworldNode(const Overworld::RegionInfo& info, RegionType type);

// Empties every cell and the path list, then sets the node of every shown
// region and the paths that touch a discovered one; clears mDirty. Answers
// the cursor cell it found, (-1, -1) for none.
sf::Vector2i RebuildOverworldGrid(Overworld& map);

}  // namespace tq
