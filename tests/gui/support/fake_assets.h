#pragma once
// GUI assets for tests: textures by resource name (made by the test), block
// pictures over one texture, and item icons by item name.

#include <map>
#include <optional>
#include <string>

#include <SFML/Graphics/Texture.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/gui/guiassets.h"

namespace tq::test {

class FakeGuiAssets : public gui::GuiAssets {
 public:
  FakeGuiAssets() { gui::SetGuiAssets(this); }
  ~FakeGuiAssets() override { gui::SetGuiAssets(nullptr); }
  FakeGuiAssets(const FakeGuiAssets&) = delete;
  FakeGuiAssets& operator=(const FakeGuiAssets&) = delete;

  const sf::Texture* getTexture(ResourceID image) const override {
    for (const auto& [name, texture] : textures) {
      if (GetResourceID(name) == image) return &texture;
    }
    return nullptr;
  }

  Sprite getBlockSprite(std::uint16_t block, bool foreground) const override {
    const sf::Texture* sheet = getTexture(GetResourceID("png/blocks"));
    if (sheet == nullptr || block == 0) return Sprite();
    // 8 x 8 pictures, walls in the second row.
    return Sprite(*sheet, sf::IntRect(8 * block, foreground ? 0 : 8, 8, 8));
  }

  std::optional<ResourceID> getItemSprite(ResourceID item) const override {
    for (const auto& [name, sprite] : items) {
      if (GetResourceID(name) == item) return GetResourceID(sprite);
    }
    return std::nullopt;
  }

  std::map<std::string, sf::Texture> textures;
  std::map<std::string, std::string> items;  // item name -> sprite name
};

}  // namespace tq::test
