#include "autoplay.h"

#include <SFML/Window/Event.hpp>

#include "tq/component/health.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace velmora::autoplay {

namespace {

// Return pressed and let go, as the window gives it.
void PressConfirm(tq::RegionScene& scene) {
  const int key = tq::gCore->inputManager->keyForAction(tq::IA_MENU_CONFIRM);
  sf::Event event{};
  event.key.code = static_cast<sf::Keyboard::Key>(key < 0 ? sf::Keyboard::Enter : key);
  event.type = sf::Event::KeyPressed;
  scene.handleEvent(event);
  event.type = sf::Event::KeyReleased;
  scene.handleEvent(event);
}

bool PlayerStands(const tq::RegionScene& scene) {
  const tq::EntityID player = scene.mEventState.mPlayerEntity;
  if (!scene.mEventState.mAlive || player == tq::InvalidID || !tq::gCore->entitySystem->has(player)) return false;
  tq::Entity& body = tq::gCore->entitySystem->getEntity(player);
  return body.valid() && body.has<tq::Health>() && body.get<tq::Health>().health > 0.0f && !scene.mInCutscene;
}

}  // namespace

bool Respawn(tq::RegionScene& scene, const std::function<void()>& frame, float frameSeconds, std::string& why) {
  constexpr double kWaitSeconds = 40.0;   // the death's shake and the page's coming, and the new body's
  constexpr double kPressSeconds = 0.5;   // between presses on the page
  const int region = scene.mRegionIndex;
  double clock = 0.0;
  double pressed = -kPressSeconds;
  bool paged = false;
  while (clock < kWaitSeconds) {
    if (paged && PlayerStands(scene)) return true;
    const tq::GameMenu* menu = scene.gameMenu();
    if (menu != nullptr && menu->respawnPage() != nullptr && clock - pressed >= kPressSeconds) {
      // The first press wakes the page's choice up, the next takes it.
      PressConfirm(scene);
      pressed = clock;
      paged = true;
    }
    frame();
    clock += frameSeconds;
    if (scene.mRegionIndex != region) {
      why = "the respawn left the region";
      return false;
    }
  }
  why = paged ? "no new body within " + std::to_string(static_cast<int>(kWaitSeconds)) + " s of the respawn page"
              : "no respawn page within " + std::to_string(static_cast<int>(kWaitSeconds)) + " s of the death";
  return false;
}

}  // namespace velmora::autoplay
