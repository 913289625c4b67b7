#include "tq/gui/gamerichtext.h"

#include <SFML/Graphics/Texture.hpp>

#include "tq/gui/guiassets.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"

namespace tq::gui {

std::optional<sf::Vector2u> GameRichTextEnvironment::imageSize(ResourceID image) const {
  const GuiAssets* assets = GetGuiAssets();
  const sf::Texture* texture = assets != nullptr ? assets->getTexture(image) : nullptr;
  if (texture == nullptr) {
    return std::nullopt;
  }
  return texture->getSize();
}

RichTextMeasure GameRichTextEnvironment::measureText(float size, const std::string& text, int font,
                                                     bool wide) const {
  const TextRecord made = CreateText(text, font, size, wide);
  RichTextMeasure measure;
  measure.bounds = made.text.getGlobalBounds();
  measure.pixelStep = made.sizeFactor;
  return measure;
}

int GameRichTextEnvironment::graphicsLevel() const {
  return gCore != nullptr ? gCore->graphicsSettings.graphicsLevel : 0;
}

bool GameRichTextEnvironment::firstFontIsPlain() const {
  return gCore != nullptr && gCore->textStyles[0].richTextFlag;
}

const RichTextEnvironment& GetGameRichTextEnvironment() {
  static const GameRichTextEnvironment environment;
  return environment;
}

}  // namespace tq::gui
