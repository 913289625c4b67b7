#pragma once
// The debug GUI's binding of Dear ImGui to the game's SFML window: the key
// map, the font atlas as an SFML texture, window events, each frame's display
// size, time step and mouse state, and ImGui's draw lists drawn as SFML vertex
// arrays. Free functions over a few statics; main thread only.
//
// A frame: update() (starts ImGui's frame), the ImGui windows, renderFrame().

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

struct ImDrawData;

namespace sf {
class Event;
class RenderTarget;
class RenderWindow;
class Texture;
}  // namespace sf

namespace tq::ImGuiBinding {

// Serves this window from now on: a fresh ImGui context (any earlier one is
// destroyed), the key map and the font atlas uploaded as a texture.
void init(sf::RenderWindow& window);
// Frees the font texture and destroys the ImGui context.
void shutdown();

// Every window event, before the scene sees it.
void processEvent(const sf::Event& event);
// Display size, time step (never zero) and mouse state; starts ImGui's frame.
void update();

// Ends ImGui's frame and draws it on the window.
void renderFrame();
// Draws ImGui's draw data on the window; nothing without command lists.
void render(ImDrawData* drawData);
// Draws the draw data on a target and returns the number of draw calls. No
// clip rectangle is applied: every command draws its whole triangle list.
int renderTo(ImDrawData* drawData, sf::RenderTarget& target);

// Part of a texture as an ImGui image; nothing for a null texture.
void image(const sf::Texture* texture, const sf::Vector2f& size, sf::IntRect textureRect);
// Part of a texture as an ImGui image button; true when pressed, false for a
// null texture.
bool imageButton(const sf::Texture* texture, const sf::Vector2f& size, sf::IntRect textureRect, int framePadding,
                 const sf::Color& bgColor, const sf::Color& tintColor);

}  // namespace tq::ImGuiBinding
