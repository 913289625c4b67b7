#include "tq/renderer/tiles/subchunkcells.h"

#include "tq/renderer/tiles/subchunklight.h"
#include "tq/world/world.h"

namespace tq {

const WorldChunk* InnerWorldChunk(const World* world, int chunkX, int chunkY) {
  if (world == nullptr || chunkX < 1 || chunkY < 1 || chunkX >= world->chunksWide() - 1 ||
      chunkY >= world->chunksHigh() - 1) {
    return nullptr;
  }
  return world->getChunk(chunkX, chunkY);
}

std::array<sf::Vertex, 4> SubChunkCellQuad(sf::Vector2f origin, int lx, int ly,
                                           const std::array<sf::Color, 4>& colours) {
  const float x0 = origin.x + 8.0f * static_cast<float>(lx);
  const float y0 = origin.y + 120.0f - 8.0f * static_cast<float>(ly);
  return {sf::Vertex({x0, y0}, colours[0]), sf::Vertex({x0 + 8, y0}, colours[1]),
          sf::Vertex({x0 + 8, y0 + 8}, colours[2]), sf::Vertex({x0, y0 + 8}, colours[3])};
}

std::array<sf::Color, 4> CellLightColours(const SubChunkLight& light, int x, int y) {
  // Corner selectors of top-left, top-right, bottom-right, bottom-left.
  static constexpr int kCorners[4] = {0, 1, 3, 2};
  std::array<sf::Color, 4> colours;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [block, object] = light.vertexLight(x, y, kCorners[i]);
    colours[i] = sf::Color(block, 0, object, 255);
  }
  return colours;
}

}  // namespace tq
