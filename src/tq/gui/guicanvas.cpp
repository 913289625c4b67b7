#include "tq/gui/guicanvas.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include "tq/renderer/gl/rendercontext.h"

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

void ContextCanvas::draw(const sf::Drawable& drawable, const sf::RenderStates& states) {
  ++mDrawCalls;
  mContext.batch(drawable, states);
}

void ContextCanvas::drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) {
  ++mDrawCalls;
  mContext.batchWithShader(drawable, states);
}

sf::Vector2f ContextCanvas::getViewSize() { return mContext.getViewSize(); }

}  // namespace tq::gui
