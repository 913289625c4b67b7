#pragma once
// tq::gui::GuiCanvas: where the GUI's drawing helpers and rich labels draw.
// The game draws through its render context; tools and tests draw straight
// into an SFML target (TargetCanvas).

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class Drawable;
class RenderTarget;
}  // namespace sf

namespace tq {
class RenderContext;
}  // namespace tq

namespace tq::gui {

class GuiCanvas {
 public:
  virtual ~GuiCanvas() = default;

  // Draws on the current target, in call order; a canvas may gather pieces
  // into batches that go out together (the context's canvas does).
  virtual void draw(const sf::Drawable& drawable, const sf::RenderStates& states) = 0;
  // Draws with the states' shader, or with the default textured shader when
  // the states carry none (sprites).
  virtual void drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) = 0;
  // The size of the current target's view.
  virtual sf::Vector2f getViewSize() = 0;

  // The two state flags of the drawing context, both set when it is made;
  // the rich label clears them while it draws and restores them afterwards.
  virtual bool getStateFlag(int index) const { return mStateFlags[index & 1]; }
  virtual void setStateFlag(int index, bool value) { mStateFlags[index & 1] = value; }

  // The pieces handed to the canvas.
  int mDrawCalls = 0;

 private:
  bool mStateFlags[2] = {true, true};
};

// A canvas over a plain SFML target; every draw goes straight to it.
class TargetCanvas : public GuiCanvas {
 public:
  explicit TargetCanvas(sf::RenderTarget& target) : mTarget(target) {}

  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) override;
  void drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) override;
  sf::Vector2f getViewSize() override;

 private:
  sf::RenderTarget& mTarget;
};

// The game's canvas: every draw goes through the frame's render context,
// batched (RenderContext::batch).
class ContextCanvas : public GuiCanvas {
 public:
  explicit ContextCanvas(RenderContext& context) : mContext(context) {}

  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) override;
  void drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) override;
  sf::Vector2f getViewSize() override;

 private:
  RenderContext& mContext;
};

}  // namespace tq::gui
