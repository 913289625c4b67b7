#include "tq/gui/itemgrid.h"

#include "tq/renderer/gl/rendercontext.h"

namespace tq::gui {

void ItemGrid::draw(RenderContext&, sf::Transform) {}

void ItemGrid::drawBarRect(RenderContext&, const sf::Transform&, sf::FloatRect, sf::Color, bool) {}

}  // namespace tq::gui
