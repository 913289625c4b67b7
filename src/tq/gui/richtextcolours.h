#pragma once
// The two palettes whose indices the rich-text markup carries: text colours
// ("^" d) and style colours ("@<" d).

#include <array>

#include <SFML/Graphics/Color.hpp>

namespace tq::gui {

// Text colours by index. Index 0 stands for the label's own text colour (the
// table's entry is white); indices outside 0 to 7 draw in magenta.
extern const std::array<sf::Color, 8> RichTextColours;
// Style colours by the digit after "@<"; 7 is transparent (no style).
extern const std::array<sf::Color, 10> RichStyleColours;
// The grey of starred sprites and header boxes (style 5).
extern const sf::Color ColourBadgeGrey;

// The colour a text of this index is drawn in.
sf::Color RichTextColour(int index, const sf::Color& textColour);
// The colour of a style digit; a digit outside the table gives no style
// (transparent).
sf::Color RichStyleColour(int index);

}  // namespace tq::gui
