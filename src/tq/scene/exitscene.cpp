#include "tq/scene/exitscene.h"

#include "tq/gui/drawhelpers.h"
#include "tq/gui/guicanvas.h"
#include "tq/renderer/gl/rendercontext.h"

namespace tq {

bool ExitScene::start() {
  mTime = 0.0f;
  mLastFrameTime = 0.0f;
  return true;
}

void ExitScene::update(float seconds) {
  mLastFrameTime = seconds;
  mTime += seconds;
}

void ExitScene::draw(RenderContext& context, int layer) {
  if (layer != 1) return;
  context.clear(sf::Color::Black);
  gui::ContextCanvas canvas(context);
  const sf::Vector2f view = context.getViewSize();
  gui::DrawTextPanel(canvas, 1, view, {1.0f, 1.0f}, 3.0f, "Quitting...", sf::Color::White, sf::Color::Transparent);
}

}  // namespace tq
