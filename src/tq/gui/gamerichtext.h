#pragma once
// The rich-text environment of the running game: texts are measured as
// tq::CreateText makes them from the core's font styles, images are sized
// from the installed GUI assets, and the graphics level and the first font's
// plain flag come from the core.

#include "tq/gui/richtextenvironment.h"

namespace tq::gui {

class GameRichTextEnvironment : public RichTextEnvironment {
 public:
  std::optional<sf::Vector2u> imageSize(ResourceID image) const override;
  RichTextMeasure measureText(float size, const std::string& text, int font, bool wide) const override;
  // 0 while there is no core.
  int graphicsLevel() const override;
  bool firstFontIsPlain() const override;
};

// The one game environment; labels use it unless given another.
const RichTextEnvironment& GetGameRichTextEnvironment();

}  // namespace tq::gui
