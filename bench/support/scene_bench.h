#pragma once
// What the region scene benchmarks share: a scene host and receivers that do
// nothing, so that only the event handlers are timed; the bench world put in
// as the core's world with the renderer's light and fog caches; and a way to
// drop the follow-up events a pass posted, untimed.

#include <functional>
#include <string>
#include <vector>

#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/events/events.h"

namespace tq {
class World;
}

namespace tq::bench {

class NullHost : public tq::RegionEventHost {
 public:
  tq::RegionEventState& eventState() override { return state; }
  tq::gui::InGameGUI* inGameGui() override { return nullptr; }
  void flashHitBlock(int, int) override {}
  void triggerMeleeFreeze(double) override {}
  void shakeCamera(double, double) override {}
  void shakeCameraLight() override {}
  void applyActivationImpulse(tq::EntityID, sf::Vector2f, double) override {}
  bool isInPlayerSight(tq::EntityID, double, double) override { return true; }
  void queueMinimapCell(int, int) override {}
  void retargetBlock() override {}
  void retargetPlace() override {}
  void retargetAttach() override {}
  void setAimState(int, bool) override {}
  int getPlayerToolKind() override { return 0; }
  void refreshMapItems() override {}
  void spawnDebris(int, const sf::Color*, int, int, bool, double, double, float, float) override {}
  void updateBlockEmitter(int, int) override {}
  tq::GameMenu* gameMenu() override { return nullptr; }
  void addDelayedAction(std::function<void()>, double) override {}
  void dropDelayedActions() override {}
  void buildDeathStash() override {}
  bool canActivate(sf::Vector2<double>, bool, std::string&) override { return true; }
  void destroyPlayerStashes(bool) override {}
  void endSpawnProtection() override {}
  void initCamera() override {}
  void setAimLookAhead(bool, double, double) override {}
  bool isOnScreen(sf::Vector2<double>) override { return true; }
  bool isPlayerAirborne() override { return false; }
  bool isPlayerBusy() override { return false; }
  void savePlayerInventory(std::string&) override {}
  void loadPlayerInventory(const std::string&) override {}
  void openInventoryScreen(bool, tq::EntityID, int) override {}
  void recoilEntity(tq::EntityID, sf::Vector2<double>) override {}
  void refreshTargetMarks(bool) override {}
  void reportDeathDamage() override {}
  bool debugMode() override { return false; }
  bool characterSwap() override { return false; }
  void endCharacterSwap() override {}
  void showGameMenu(bool) override {}
  void startStoryDialogue(int) override {}
  void updateFluidEffects(tq::EntityID) override {}
  void respawnPlayer(const tq::ExitState&) override {}
  void createRespawnedPlayer() override {}
  void spawnBlockDebris(int, int) override {}

  tq::RegionEventState state;
};

class NullReceiver : public tq::EventReceiver {
 public:
  void onEvent(tq::EventType, void* event) override;
};

// Puts the world in as the core's world for its scope, with the renderer's
// lighting and fog-of-war caches made for it.
class ScopedSceneWorld {
 public:
  explicit ScopedSceneWorld(tq::World& world);
  ~ScopedSceneWorld();
  ScopedSceneWorld(const ScopedSceneWorld&) = delete;
  ScopedSceneWorld& operator=(const ScopedSceneWorld&) = delete;

 private:
  tq::World* mSaved;
};

// Reads and drops whatever the streamer holds outside its write buffer;
// counts the events of each kind into kinds when given (resized by nobody:
// kinds beyond its size are not counted).
void DiscardEvents(tq::EventStreamer& streamer, std::vector<int>* kinds = nullptr);

}  // namespace tq::bench
