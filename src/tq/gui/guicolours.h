#pragma once
// Colours shared by the GUI source files. The rich-text palettes live in
// richtextcolours.h.

#include <SFML/Graphics/Color.hpp>

namespace tq::gui {

// Every GUI file.
inline const sf::Color ColourDeepTeal{0x0A, 0x2D, 0x37, 0xFF};
inline const sf::Color ColourWine{0x6C, 0x22, 0x3E, 0xFF};
inline const sf::Color ColourTeal{0x06, 0x51, 0x56, 0xFF};
inline const sf::Color ColourFaintWhite{0xFF, 0xFF, 0xFF, 24};
inline const sf::Color ColourPlum{0x48, 0x31, 0x44, 0xFF};

// The in-game GUI.
inline const sf::Color ColourSlate{0x06, 0x40, 0x50, 0xFF};
inline const sf::Color ColourSlate240{0x06, 0x40, 0x50, 0xF0};
inline const sf::Color ColourSlate192{0x06, 0x40, 0x50, 0xC0};
inline const sf::Color ColourSlate178{0x06, 0x40, 0x50, 0xB2};
inline const sf::Color ColourWhite175{0xFF, 0xFF, 0xFF, 0xAF};
inline const sf::Color ColourHudDeepTeal{0x0A, 0x2D, 0x37, 0xFF};
inline const sf::Color ColourSea194{0x12, 0x69, 0x82, 0xC2};

// The in-game GUI and the inventory.
inline const sf::Color ColourBarGreen{0x00, 0x7B, 0x1C, 0xFF};
inline const sf::Color ColourBarBlue{0x39, 0x5B, 0xB8, 0xFF};

// The item grid.
inline const sf::Color ColourPaleGreen178{0xC0, 0xEC, 0x9E, 0xB2};

}  // namespace tq::gui
