#include "tq/gui/richtextcolours.h"

namespace tq::gui {

const std::array<sf::Color, 8> RichTextColours = {
    sf::Color(0xFF, 0xFF, 0xFF, 0xFF),  // 0: the label's text colour
    sf::Color(0xC0, 0xEC, 0x9E, 0xFF),  // 1: pale green
    sf::Color(0xFF, 0x56, 0x78, 0xFF),  // 2: red
    sf::Color(0x0A, 0x9D, 0x7E, 0xFF),  // 3: sea green
    sf::Color(0x00, 0x00, 0x00, 0xFF),  // 4: black (key names)
    sf::Color(0xAF, 0xAF, 0xAF, 0xFF),  // 5: grey (hint texts)
    sf::Color(0xC0, 0xEC, 0x9E, 0xFF),  // 6: pale green
    sf::Color(0xFF, 0xFF, 0xFF, 0x8F),  // 7: faded white
};

const std::array<sf::Color, 10> RichStyleColours = {
    sf::Color(0x00, 0x00, 0x00, 0xFF),  // 0: black (block icons, counted sprites)
    sf::Color(0xFF, 0xFF, 0xFF, 0x2F),  // 1: faint white (numbers)
    sf::Color(0xFF, 0x44, 0x88, 0xFF),  // 2: pink
    sf::Color(0x00, 0x6F, 0x9D, 0xFF),  // 3: blue (key caps)
    sf::Color(0x99, 0xC3, 0xA0, 0xFF),  // 4: sage green (emphasis)
    sf::Color(0x65, 0x65, 0x65, 0xFF),  // 5: badge grey (starred sprites)
    sf::Color(0x00, 0x00, 0x00, 0x4F),  // 6: shadow black
    sf::Color(0x00, 0x00, 0x00, 0x00),  // 7: none
    sf::Color(0x06, 0x51, 0x56, 0xFF),  // 8: the GUI's teal
    sf::Color(0x6C, 0x22, 0x3E, 0xFF),  // 9: the GUI's wine
};

const sf::Color ColourBadgeGrey(0x65, 0x65, 0x65, 0xFF);

sf::Color RichTextColour(int index, const sf::Color& textColour) {
  if (index == 0) {
    return textColour;
  }
  if (index >= 1 && index <= 7) {
    return RichTextColours[static_cast<std::size_t>(index)];
  }
  return sf::Color::Magenta;
}

sf::Color RichStyleColour(int index) {
  if (index >= 0 && index < static_cast<int>(RichStyleColours.size())) {
    return RichStyleColours[static_cast<std::size_t>(index)];
  }
  return RichStyleColours[7];
}

}  // namespace tq::gui
