#pragma once
// The placeholder block sprite sheet: where each block's tiles go and how
// they are painted.

#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "blockcontent.h"

namespace velmora::blocks {

struct TilePlace {
  int x = 0;
  int y = 0;
};

// The first tile of every row; a block's variants follow it to the right.
// Rows that do not fit: an empty list and a message.
std::vector<TilePlace> LayOutTiles(const std::vector<BlockRow>& rows, std::string& error);

// The whole sheet: the fixed tiles (fill, slope masks, crack stages, fog
// edges) and every block's tiles at its place.
sf::Image PaintSheet(const std::vector<BlockRow>& rows, const std::vector<TilePlace>& places);

}  // namespace velmora::blocks
