#pragma once
// tq::CreateText: the one maker of the texts the GUI, the screens and the
// editor draw. It picks the character size and scale from the font's style
// record so that pixel fonts stay crisp: the scale is snapped to quarters and
// halves below 4 and whole numbers above, and pixel fonts get their glyph
// texture's smoothing switched off.

#include <string>

#include <SFML/Graphics/Text.hpp>

namespace tq {

struct TextStyle;

// A made text and its size factor: the on-screen size of one font pixel
// (snapped scale x requested size / scale used).
struct TextRecord {
  sf::Text text;
  float sizeFactor = 1.0f;
};

// The style record of a font id: ids 1 to 4 have their own, every other id
// (0 among them) the first style. A default record while there is no core.
TextStyle GetFontRecord(int font);

// The scale a text is drawn at for a wanted scale.
float SnapTextScale(float scale);

// A text in a font at a size; wide doubles the letter spacing.
TextRecord CreateText(const std::string& text, int font, float size, bool doubleLetterSpacing);
// A wide-string text in font 3.
TextRecord CreateText(const std::wstring& text, float size);

}  // namespace tq
