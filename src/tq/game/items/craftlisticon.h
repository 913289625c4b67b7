#pragma once
// The crafting icon of a recipe list, shown by the world objects that craft
// and by merchants. Kept apart from the item manager so that SFML graphics
// stay out of its header.

#include <functional>

#include <SFML/Graphics/Sprite.hpp>

#include "tq/common/strongalias.h"

namespace sf {
class Texture;
}

namespace tq {

// The icon's sprite map is the one of the list's group (special, basic,
// building, crafting, weapons, food, clothing, else misc). A missing sprite
// map or sprite is FATAL.
sf::Sprite GetCraftListIcon(int recipeList);
// An icon from the default sprite of a sprite map: its texture, frame
// rectangle and origin. A missing map or a sprite without frames is FATAL.
sf::Sprite GetSpriteMapIcon(ResourceID spriteMap);

// Where the icons take an image's texture from: TextureManager::getTexture
// unless replaced. Headless tests, which cannot make textures, install a fake;
// an empty function restores the texture manager.
using CraftIconTextureSource = std::function<const sf::Texture*(ResourceID image)>;
void SetCraftIconTextureSource(CraftIconTextureSource source);

}  // namespace tq
