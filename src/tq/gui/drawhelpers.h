#pragma once
// The small drawing helpers every GUI screen shares: the pixel-art panel with
// stepped corners and an optional drop shadow, its outline, a text set in such
// a panel, and the makers of ready-to-draw sprites (a sprite with an
// animation, an item type's icon, a block type's icon).

#include <cstdint>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "tq/renderer/sprites/sprite.h"

namespace tq::gui {

class GuiCanvas;

// Panel flags: which corners may be stepped, and whether the bottom casts a
// shadow (bottom clear). A corner is stepped when both its edge and its side
// are set.
enum PanelFlags : int {
  PanelTop = 1,
  PanelBottom = 2,
  PanelLeft = 4,
  PanelRight = 8,
  PanelAll = 15,
  PanelShadowed = 13,  // stepped top, square bottom with a shadow
};

// The panel's quads, every vertex in the colour (the shadow in black and
// white) and in the rect's own coordinates.
sf::VertexArray BuildPanel(const sf::FloatRect& rect, float unit, sf::Color colour, int flags);
// The outline of a panel with four stepped corners, one unit thick; the top
// edge and its two steps a little lighter.
sf::VertexArray BuildPanelOutline(const sf::FloatRect& rect, float unit, sf::Color colour);

void DrawPanel(GuiCanvas& canvas, const sf::FloatRect& rect, float unit, sf::Color colour,
               const sf::Transform& transform, int flags);
void DrawPanelOutline(GuiCanvas& canvas, const sf::FloatRect& rect, float unit, sf::Color colour,
                      const sf::Transform& transform);
// The text at size in a panel placed by anchor (a fraction of the box's size)
// at the position; no panel when the box colour is transparent. Returns the
// panel's rect in whole pixels either way.
sf::IntRect DrawTextPanel(GuiCanvas& canvas, int font, sf::Vector2f position, sf::Vector2f anchor, float size,
                          const std::string& text, sf::Color textColour, sf::Color boxColour);

// A sprite's animation (an invalid code: "icon"; a missing animation: the
// sprite's default) scaled uniformly, origin at its top-left corner. Empty
// when the sprite, its frame or its texture is missing; an unknown sprite is
// logged once per sprite and animation.
Sprite MakeSprite(ResourceID sprite, FourCC animation, float scale);
// An item type's icon (its sprite's animation as for MakeSprite, without the
// log); with centre, the origin at the middle of its bounds.
Sprite MakeItemSprite(bool centre, float scale, ResourceID item, FourCC animation);
// A block type's foreground or wall picture; block 0 gives an empty sprite.
Sprite MakeBlockSprite(bool foreground, float scale, std::uint16_t block, bool centre);

}  // namespace tq::gui
