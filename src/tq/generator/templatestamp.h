#pragma once
// What a template stamp answers, and the replacement passes it can run over
// the cells it stamps. The stamp itself arrives with the generation toolkit.

#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/worldobjectinfo.h"

namespace tq {

enum class BlockReplacementMode : int { None = 0, Ghost = 1, Bloodoak = 2, Map = 3 };

// A failed stamp has success false and no objects; nothing else of it is
// read. Moved, not copied, to the caller.
struct StampResult {
  bool success = false;
  // {smallest changed x, smallest changed y, largest minus smallest x,
  // largest minus smallest y}: width and height are differences, not counts.
  // {x, y, 0, 0} when no cell changed but objects came out.
  sf::IntRect bounds;
  // The grid cell of the template's bottom-left cell.
  sf::Vector2i origin;
  // The template's objects and plants in grid coordinates, in template order.
  std::vector<WorldObjectInfo> objects;
};

}  // namespace tq
