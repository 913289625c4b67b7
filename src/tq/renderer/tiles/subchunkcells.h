#pragma once
// Cell helpers both tile renderers share: which world chunk a sub-chunk's
// overlays may be read from, and the quad of one cell of a sub-chunk.

#include <array>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

class SubChunkLight;
class World;
struct WorldChunk;

// The world chunk when it is one of the world's inner chunks, else null.
const WorldChunk* InnerWorldChunk(const World* world, int chunkX, int chunkY);

// The quad over cell (lx, ly) of a sub-chunk whose picture starts at origin:
// top-left, top-right, bottom-right, bottom-left.
std::array<sf::Vertex, 4> SubChunkCellQuad(sf::Vector2f origin, int lx, int ly,
                                           const std::array<sf::Color, 4>& colours);

// The corner light of chunk-local cell (x, y) in the cell quad's corner
// order, as (block light, 0, object light, 255).
std::array<sf::Color, 4> CellLightColours(const SubChunkLight& light, int x, int y);

}  // namespace tq
