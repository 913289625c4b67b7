// The GUI's pictures in the running game: images from the texture manager,
// block pictures from the block-sprite manager and item icons from the item
// table. A windowed core installs them for its lifetime; headless cores
// leave the GUI without pictures (tests install their own).

#include <optional>

#include <SFML/Graphics/Sprite.hpp>

#include "tq/game/items/itemmanager.h"
#include "tq/gui/guiassets.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

class CoreGuiAssets final : public gui::GuiAssets {
 public:
  const sf::Texture* getTexture(ResourceID image) const override { return TextureManager::getTexture(image); }
  Sprite getBlockSprite(std::uint16_t block, bool foreground) const override {
    if (gCore == nullptr || gCore->blockSprites == nullptr || block == 0) return Sprite();
    const sf::Sprite made =
        foreground ? gCore->blockSprites->makeBlockSprite(block) : gCore->blockSprites->makeWallSprite(block);
    if (made.getTexture() == nullptr) return Sprite();
    return Sprite(*made.getTexture(), made.getTextureRect());
  }
  std::optional<ResourceID> getItemSprite(ResourceID item) const override {
    const ItemInfo* info = FindItemInfo(item);
    if (info == nullptr) return std::nullopt;
    return info->sprite;
  }
};

CoreGuiAssets gCoreGuiAssets;

}  // namespace

void CoreSystem::installGuiAssets(bool on) {
  if (on) {
    gui::SetGuiAssets(&gCoreGuiAssets);
  } else if (gui::GetGuiAssets() == &gCoreGuiAssets) {
    gui::SetGuiAssets(nullptr);
  }
}

}  // namespace tq
