#pragma once
// tq::gui::GuiAssets: where the GUI's sprite makers and rich labels get
// textures, block pictures and item icons from. The game installs one over
// its texture manager, block-sprite manager and item table
// (SetGuiAssets); until one is installed every lookup finds nothing and the
// sprites come out empty (they draw nothing).

#include <cstdint>
#include <optional>

#include "tq/common/strongalias.h"
#include "tq/renderer/sprites/sprite.h"

namespace sf {
class Texture;
}

namespace tq::gui {

class GuiAssets {
 public:
  virtual ~GuiAssets() = default;
  // The texture of an image resource, or null when it is missing.
  virtual const sf::Texture* getTexture(ResourceID image) const = 0;
  // The picture of a block type's foreground or wall form; empty for block
  // 0, a bad frame or a missing texture.
  virtual Sprite getBlockSprite(std::uint16_t block, bool foreground) const = 0;
  // The sprite resource of an item type's icon (logs an unknown item as the
  // item table does), or nothing.
  virtual std::optional<ResourceID> getItemSprite(ResourceID item) const = 0;
};

// The installed assets (not owned; null for none).
void SetGuiAssets(const GuiAssets* assets);
const GuiAssets* GetGuiAssets();

}  // namespace tq::gui
