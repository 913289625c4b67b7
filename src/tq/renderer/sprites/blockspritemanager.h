#pragma once
// The drawing data of every block type: the block sprite the tile renderers
// cut its cells with, and a one-frame sprite resource that shows the block as
// a single picture (its free tile) for item entities and the GUI. Foreground
// block id i is at index i, wall id i at index 512 + i.
//
// Filled once on the start-up loading thread (assign), read-only afterwards.

#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "tq/renderer/sprites/spriteresource.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blocksprite.h"

namespace sf {
class Texture;
}

namespace tq {

class BlockSpriteManager {
 public:
  static constexpr int kLayerSize = 512;  // block ids stay below this in each layer
  static constexpr int kWallOffset = kLayerSize;
  static constexpr int kSize = 2 * kLayerSize;

  // Every block sprite and sprite resource in its constructed state.
  BlockSpriteManager();
  ~BlockSpriteManager();
  BlockSpriteManager(const BlockSpriteManager&) = delete;
  BlockSpriteManager& operator=(const BlockSpriteManager&) = delete;

  // Copies each block type's sprite out of the block manager's per-name
  // sprites (the block types and the sprite sheet are those of the core's
  // block manager) and points its resource at the free tile. Types missing
  // from their map keep the constructed record and an unset texture; ids from
  // 512 up have no slot and are skipped.
  void assign(const BlockTable<BlockSprite>& blockSprites, const BlockTable<BlockSprite>& wallSprites);

  // The tile renderers' lookups; the constructed record for ids past the layer.
  const BlockSprite& blockSprite(std::uint16_t id) const;
  const BlockSprite& wallSprite(std::uint16_t id) const;

  // An item entity's picture: frame 0 inset by a pixel so that neighbouring
  // tiles of the sheet stay out. Empty for id 0 and before assign (a core
  // without a window cuts no pictures: a generated chest's blocks come
  // without one); FATAL "sprite.valid()" for a block without a picture.
  sf::Sprite getBlockSprite(std::uint16_t id) const;
  sf::Sprite getWallSprite(std::uint16_t id) const;

  // A GUI picture: frame 0 whole. Empty for id 0, a block without a picture
  // or a sheet without a texture (warned once per operation).
  sf::Sprite makeBlockSprite(std::uint16_t id) const;
  sf::Sprite makeWallSprite(std::uint16_t id) const;

  // The resource of a block type, or a shared empty one for an id that is
  // not a type of the core's block manager.
  const SpriteResource& blockResource(std::uint16_t id) const;
  const SpriteResource& wallResource(std::uint16_t id) const;

 private:
  std::vector<BlockSprite> mSprites;
  std::vector<SpriteResource> mResources;
  bool mAssigned = false;
};

// A sprite of the rectangle shrunk by one pixel on every side; without a
// texture only the rectangle is set.
sf::Sprite MakeInsetSprite(const sf::Texture* texture, const sf::IntRect& rect);

}  // namespace tq
