#include "tq/scene/menuscene/menuscene.h"

namespace tq {

void MenuScene::buildBackdrop() {}
void MenuScene::drawBackdrop(RenderContext&) {}
void MenuScene::drawTitle(RenderContext&) {}
void MenuScene::drawHints(RenderContext&) {}
void MenuScene::drawControllerPage(RenderContext&) {}

}  // namespace tq
