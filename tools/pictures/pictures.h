#pragma once
// The package's fixed pictures, drawn procedurally: the noise texture
// "png/random", the mouse cursor set "png/cursors.png", the pictures of the
// control hints, the renderer's decoration pictures and the four loading
// pictures "png/loading/*.png". Every picture is the same from run to run.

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

// The pictures of the control hints, 10 pixels high so that they stand in a
// line of text (one cell wide, the bumpers two): the controller's buttons
// "png/gui/button_a" ... "button_r3", "button_back" and the mouse
// "png/gui/lmb", "rmb".
inline constexpr int kHintPictureHeight = 10;

// The renderer's pictures, by path inside the package (for example
// "png/torch_halo.png"): the shared GUI sheet, the torch halo and flares, the
// spyglass mask, the snow and rain layers and the fog texture.
struct NamedPicture {
  std::string path;
  sf::Image (*make)();
};
const std::vector<NamedPicture>& RendererPictures();
// The backdrop's layers, rainbow, clouds, menu layers and moons.
const std::vector<NamedPicture>& BackdropPictures();
// The control hints' pictures (see kHintPictureHeight).
const std::vector<NamedPicture>& HintPictures();
// The credits' pictures: the fund's logo.
const std::vector<NamedPicture>& CreditsPictures();
// The main menu's pictures: the title and the controller page's game pad.
const std::vector<NamedPicture>& MenuPictures();

// The shared GUI sheet "png/gui", 512 x 512, with its pieces at the places
// the game cuts them: the bubbles, markers and widget pieces, and the in-game
// HUD's frames, icons and gadgets.
struct GuiPiece {
  const char* name;
  sf::IntRect rect;
};
const std::vector<GuiPiece>& GuiPieces();
sf::Image MakeGuiSheet();

// The sockets the HUD's frames hold for their panels' cells, in frame
// pixels: a socket is one grid cell square, the cells follow at the grids'
// pitch (a cell and one pixel), and a panel sits three pixels inside its
// frame.
inline constexpr int kSocketSide = 12;
inline constexpr int kSocketPitch = 13;
inline constexpr int kPanelInset = 3;
struct HudSockets {
  const char* frame;  // a GuiPiece name
  int columns;
  int rows;
};
// The frames whose panel is one grid of cells: the inventory, the toolkit,
// the container and the free-play stock.
const std::vector<HudSockets>& HudSocketGrids();
// The slotted panels' frames: one row of sockets, the first at (left, top).
struct SlottedSockets {
  const char* frame;
  int columns;
  int left;
  int top;
};
const std::vector<SlottedSockets>& SlottedFrameSockets();
// The floor of a slotted panel's socket, pale under the key's silhouette.
inline const sf::Color kSlottedSocketFloor(118, 130, 156, 255);
// The top-left corners of the hotbar frame's sockets: the quick slot, the
// shield, helmet and armour, the bag button and the eight hotbar slots.
const std::vector<sf::Vector2i>& HotbarFrameSockets();

// The loading pictures by file name (for example "adventurers.png").
const std::vector<std::string>& LoadingPictureNames();
sf::Image MakeLoadingPicture(const std::string& name);

}  // namespace tq::tools
