#include "scene/support/player_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tq/gui/gui.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {

bool HoldActions(std::initializer_list<InputAction> actions) {
  InputManager& input = *gCore->inputManager;
  std::vector<int> keys;
  bool known = true;
  for (InputAction action : actions) {
    keys.push_back(input.keyForAction(action));
    known = known && keys.back() >= 0;
  }
  input.setKeyReader([keys](int key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); });
  return known;
}

void PointAtWorld(sf::Vector2<double> world, int passes, const std::function<void()>& frame) {
  const auto worldAt = [](int px, int py) {
    gCore->mousePosition = {px, py};
    gui::gMousePosition = {px, py};  // the GUI's copy, as the frame loop sets both
    return GetMouseWorldPosition();
  };
  int px = static_cast<int>(gRenderHost.windowSize.x) / 2;
  int py = static_cast<int>(gRenderHost.windowSize.y) / 2;
  for (int pass = 0; pass < passes; ++pass) {
    const sf::Vector2<double> here = worldAt(px, py);
    const sf::Vector2<double> step = worldAt(px + 100, py + 100) - here;  // blocks per 100 pixels
    if (step.x == 0.0 || step.y == 0.0) break;
    px += static_cast<int>(std::lround((world.x - here.x) * 100.0 / step.x));
    py += static_cast<int>(std::lround((world.y - here.y) * 100.0 / step.y));
    worldAt(px, py);
    if (frame) frame();
  }
}

}  // namespace tq::test
