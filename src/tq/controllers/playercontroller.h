#pragma once
// tq::PlayerController: the component system of the one entity the player
// controls (the one with a tq::PlayerControl). Per frame it recharges the
// staffs and wands of the two characters that recharge them, offers the
// items within the player's reach to the inventory, pulls in those that fit
// and throws back those that do not; a hit on a ladder makes the player let
// go. It is also the region scene's entry for the player's mouse buttons,
// action inputs and aim point. Main thread only.

#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/entity/componentsystem.h"

namespace sf {
class Event;
}

namespace tq {

class Entity;

// How far a point lies from a rectangle, and the rectangle's point nearest to it.
struct RectDistance {
  double distance = 0.0;
  double squaredDistance = 0.0;
  sf::Vector2<double> closestPoint{0.0, 0.0};
};
RectDistance DistanceToRect(sf::Vector2<double> point, sf::Vector2<double> min, sf::Vector2<double> max);

class PlayerController final : public ComponentSystem {
 public:
  PlayerController();
  ~PlayerController() override;

  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "player controller"; }

  // ---- the region scene's input ----
  void applyAimTarget();
  void onMouseButton(const sf::Event& event);
  // 0 release, 1 primary action, 2 secondary action.
  void onActionInput(int& action);
  void setInputEnabled(bool enabled);

  EntityID mPlayerId = InvalidID;
  bool mDropRequested = false;  // the next update lets go of the ladder
  // A button let go of before the game updated since its press (a quick
  // click at a few frames a second): the press acts first, and the action
  // stops once the updates below have counted down.
  bool mPressedSinceUpdate = false;
  int mDeferredStop = 0;
  std::vector<EntityID> mNearbyItems;
  bool mInputEnabled = true;
  sf::Vector2<double> mAimTarget{0.0, 0.0};

  // Accumulated by the recharge step; survives regions and controllers.
  static double sRechargeTimer;
};

// Test hook: the recharge timer starts afresh.
void ResetPlayerControllerTimersForTests();

}  // namespace tq
