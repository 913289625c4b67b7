// Who gets a key, a mouse button or an input action: the console, a menu,
// the in-game GUI, the editor, the player controller or the scene; and the
// debug keys.

#include "tq/scene/regionscene.h"

namespace tq {

bool RegionScene::performInputAction(int /*action*/, bool /*fromQueue*/) { return false; }
void RegionScene::handleKeyPress(const sf::Event& /*event*/) {}
void RegionScene::handleMouseButton(const sf::Event& /*event*/) {}
bool RegionScene::handleDebugKey(const sf::Event& /*event*/) { return false; }

}  // namespace tq
