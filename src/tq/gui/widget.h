#pragma once
// tq::gui::Widget: the base of the in-game GUI's panels (hotbar, inventories,
// item and craft grids, the in-game GUI itself). It keeps the position, size,
// bounds and scale every panel has and the two shaders its owner hands it.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class Event;
}

namespace tq {
class RenderContext;
namespace Shaders {
class render_sprite;
class render_mask;
}  // namespace Shaders
}  // namespace tq

namespace tq::gui {

class Widget {
 public:
  // Position, size and bounds zero, no shaders, the current widget scale.
  Widget();
  virtual ~Widget();

  virtual void update(double dt);
  // Draws under the transform the caller passes.
  virtual void draw(RenderContext& context, sf::Transform transform) = 0;
  // True when the event was used.
  virtual bool handleInput(const sf::Event& event);
  // Takes the current widget scale again.
  virtual void refreshScale();
  virtual void setSpriteShader(Shaders::render_sprite* shader);
  virtual void setMaskShader(Shaders::render_mask* shader);
  // The vector forms go through the two-int forms, so an override of those
  // covers both.
  virtual void setPosition(sf::Vector2i position);
  virtual void setPosition(int x, int y);
  virtual void setSize(sf::Vector2i size);
  virtual void setSize(int width, int height);
  // Stores the scale; nothing is laid out again.
  virtual void setScale(float scale);

  // Whether gMousePosition lies within the bounds grown by trunc(2 x scale)
  // pixels on every side.
  bool isMouseOver() const;

  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
  sf::IntRect mBounds;
  float mScale = 1.0f;
  Shaders::render_sprite* mSpriteShader = nullptr;  // not owned
  Shaders::render_mask* mMaskShader = nullptr;      // not owned
};

// The hit test of widgets: the point lies within the bounds grown by
// trunc(2 x scale) pixels on every side (right and bottom edges excluded).
bool HitTestWithMargin(const sf::IntRect& bounds, float scale, sf::Vector2i point);

}  // namespace tq::gui
