#include "tq/gui/guicanvas.h"

#include <SFML/Graphics/RenderTarget.hpp>

namespace tq::gui {

void TargetCanvas::draw(const sf::Drawable& drawable, const sf::RenderStates& states) {
  ++mDrawCalls;
  mTarget.draw(drawable, states);
}

void TargetCanvas::drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) {
  ++mDrawCalls;
  mTarget.draw(drawable, states);
}

sf::Vector2f TargetCanvas::getViewSize() { return mTarget.getView().getSize(); }

}  // namespace tq::gui
