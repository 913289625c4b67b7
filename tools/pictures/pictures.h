#pragma once
// The package's fixed pictures, drawn procedurally: the noise texture
// "png/random", the mouse cursor set "png/cursors.png", the controller button
// of the hints and the four loading pictures "png/loading/*.png". Every picture is the same from run to run.

#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq::tools {

// 256 x 256 pixels of uniform noise in all four channels.
sf::Image MakeRandomTexture();

// One cursor of the set: its 16 x 16 rectangle and its hot spot inside it.
struct CursorCell {
  sf::IntRect rect;
  sf::Vector2i hotSpot;
};
// The thirteen cursors in the order the game cuts them (sprite 6 shares the
// rectangle of sprite 5).
const std::vector<CursorCell>& CursorCells();
sf::Image MakeCursors();

// The controller's A button as shown in hints ("png/gui/button_a"): a green
// disc with a white letter, 16 x 16 pixels.
sf::Image MakeButtonA();

// The loading pictures by file name (for example "adventurers.png").
const std::vector<std::string>& LoadingPictureNames();
sf::Image MakeLoadingPicture(const std::string& name);

}  // namespace tq::tools
