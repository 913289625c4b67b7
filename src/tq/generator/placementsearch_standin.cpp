// Stand-in for the position search, which is built on another branch: it
// finds no cell, so the searching placement fails every round until the real
// search replaces this file.

#include "tq/generator/worldobjectlayers.h"

namespace tq {

std::vector<sf::Vector2<int>> FindPlacementPositions(const Array2D<BlockData>& /*blocks*/, sf::IntRect /*rect*/,
                                                     bool /*acceptSlopes*/, int /*supportLength*/,
                                                     bool /*acceptNonSolid*/, bool /*floating*/, int /*dx*/,
                                                     int /*dy*/, int /*cx*/, int /*cy*/, int /*cw*/, int /*ch*/) {
  return {};
}

}  // namespace tq
