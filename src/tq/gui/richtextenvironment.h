#pragma once
// What the rich-text tokeniser and the rich label's layout need from fonts
// and textures, behind small interfaces: the game answers through its font
// table and texture manager, tests through fakes.

#include <optional>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq::gui {

// Size lookup of whole images named in the markup ("@(" path ")").
class RichImageLookup {
 public:
  virtual ~RichImageLookup() = default;
  // The size of the image's texture, or nothing when there is no texture.
  virtual std::optional<sf::Vector2u> imageSize(ResourceID image) const = 0;
};

// How a text would come out when made by the game's text maker.
struct RichTextMeasure {
  sf::FloatRect bounds;   // global bounds of the text placed at (0, 0)
  float pixelStep = 1.0f; // on-screen size of one font pixel
};

// Everything the label's layout asks of the game's fonts and settings.
class RichTextEnvironment : public RichImageLookup {
 public:
  // The text made at this size in this font (wide: doubled letter spacing).
  virtual RichTextMeasure measureText(float size, const std::string& text, int font, bool wide) const = 0;
  // The graphics level of the graphics settings.
  virtual int graphicsLevel() const = 0;
  // Whether the first font of the font table is a plain one (no per-character
  // effects).
  virtual bool firstFontIsPlain() const = 0;
};

}  // namespace tq::gui
