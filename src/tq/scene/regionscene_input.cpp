// The player's input each frame: keyboard and mouse or a game controller
// turned into the humanoid's controls, targets and aim point; the queued
// hotbar and quick-use actions.

#include "tq/scene/regionscene.h"

namespace tq {

bool IsMouseInWindow() { return false; }
sf::Vector2<double> GetMouseWorldPosition() { return {0.0, 0.0}; }
bool IsEitherActionDown(int /*a*/, int /*b*/) { return false; }

void RegionScene::updatePlayerInput(float /*seconds*/) {}
int RegionScene::getPlayerToolKind() { return 0; }
void RegionScene::updateQueuedActions(bool /*force*/) {}

}  // namespace tq
