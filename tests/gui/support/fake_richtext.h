#pragma once
// A headless stand-in for the game's fonts and textures: a monospaced font
// whose numbers are easy to follow by hand, and a table of image sizes.

#include <map>
#include <optional>
#include <string>

#include "tq/common/data/resourceid.h"
#include "tq/gui/richtextenvironment.h"

namespace tq::test {

// At size s: every character is 6s wide except the blank (kBlankWidth s);
// wide text adds s after each character but the last. Ink starts 2s below the
// text's top; capitals are 7s high, and a descender (g, j, p, q, y) reaches
// 2s lower. The pixel step is the size.
class FakeRichTextEnvironment : public gui::RichTextEnvironment {
 public:
  float blankWidth = 3.0f;
  int level = 1;
  bool plainFont = false;
  std::map<std::string, sf::Vector2u> images;
  mutable int measured = 0;

  std::optional<sf::Vector2u> imageSize(ResourceID image) const override {
    for (const auto& [path, size] : images) {
      if (GetResourceID(path) == image) {
        return size;
      }
    }
    return std::nullopt;
  }

  gui::RichTextMeasure measureText(float size, const std::string& text, int font, bool wide) const override {
    ++measured;
    float width = 0;
    bool descender = false;
    bool ink = false;
    for (char c : text) {
      width += c == ' ' ? blankWidth * size : 6 * size;
      descender = descender || std::string("gjpqy").find(c) != std::string::npos;
      ink = ink || c != ' ';
    }
    if (wide && text.size() > 1) {
      width += static_cast<float>(text.size() - 1) * size;
    }
    gui::RichTextMeasure m;
    m.bounds = sf::FloatRect(0, ink ? 2 * size : 0, width, ink ? (descender ? 9 : 7) * size : 0);
    m.pixelStep = size;
    return m;
  }

  int graphicsLevel() const override { return level; }
  bool firstFontIsPlain() const override { return plainFont; }
};

}  // namespace tq::test
