#include "tq/renderer/textcreation.h"

#include <cmath>
#include <locale>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tq/system/core/core.h"

namespace tq {

namespace {

// The core keeps its styles by kind: 0, 3, 1, 2, 4.
int StyleSlot(int font) {
  switch (font) {
    case 3: return 1;
    case 1: return 2;
    case 2: return 3;
    case 4: return 4;
    default: return 0;
  }
}

TextRecord MakeText(const sf::String& string, int font, float size, bool doubleLetterSpacing) {
  TextRecord record;
  const TextStyle style = GetFontRecord(font);
  float s = style.scale * size;
  unsigned characterSize = style.size;
  if (style.integerScale) {
    // A whole multiple of the base size; at least once, so that tiny sizes
    // still give a finite scale.
    const float k = std::max(1.0f, std::round(s));
    characterSize = style.size * static_cast<unsigned>(k);
    s = s / k;
  }
  sf::Text& text = record.text;
  text.setString(string);
  text.setCharacterSize(characterSize);
  if (style.font != nullptr) {
    text.setFont(*style.font);
  }
  text.setScale(text.getScale().x * s, text.getScale().y * s);
  const float snap = SnapTextScale(text.getScale().x);
  if (doubleLetterSpacing) {
    text.setLetterSpacing(text.getLetterSpacing() * 2.0f);
  }
  text.setScale(snap, snap);
  record.sizeFactor = snap * size / s;
  if (!style.smooth && style.font != nullptr) {
    // The glyph page belongs to the font; only its filtering changes.
    const_cast<sf::Texture&>(style.font->getTexture(characterSize)).setSmooth(false);
  }
  return record;
}

}  // namespace

TextStyle GetFontRecord(int font) {
  if (gCore == nullptr) {
    return TextStyle{};
  }
  return gCore->textStyles[StyleSlot(font)];
}

float SnapTextScale(float x) {
  if (x < 0.375f) return 0.25f;
  if (x < 0.75f) return 0.5f;
  if (x < 1.25f) return 1.0f;
  if (x < 1.75f) return 1.5f;
  if (x < 2.25f) return 2.0f;
  if (x < 2.75f) return 2.5f;
  if (x < 3.25f) return 3.0f;
  if (x < 3.75f) return 3.5f;
  if (x < 4.25f) return 4.0f;
  return std::max(1.0f, std::round(x));
}

TextRecord CreateText(const std::string& text, int font, float size, bool doubleLetterSpacing) {
  return MakeText(sf::String(text, std::locale()), font, size, doubleLetterSpacing);
}

TextRecord CreateText(const std::wstring& text, float size) { return MakeText(sf::String(text), 3, size, false); }

}  // namespace tq
