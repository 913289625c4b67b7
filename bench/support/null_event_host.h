#pragma once

// A region scene host that does nothing: the scene benchmarks time the event
// handlers alone.

#include <functional>
#include <string>

#include "tq/scene/regioneventhost.h"

namespace tq::bench {

class NullHost : public tq::RegionEventHost {
 public:
  tq::RegionEventState& eventState() override { return state; }
  tq::gui::InGameGUI* inGameGui() override { return nullptr; }
  void flashHitBlock(int, int) override {}
  void triggerMeleeFreeze(double) override {}
  void shakeCamera(double, double) override {}
  bool isInPlayerSight(tq::EntityID, double, double) override { return true; }
  void queueMinimapCell(int, int) override {}
  void refreshAutoTarget(int) override {}
  void setAutoTargetMode(int, bool) override {}
  int wieldedItemClass() override { return 0; }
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
  bool isOnScreen(sf::Vector2<double>) override { return true; }
  bool isPlayerAirborne() override { return false; }
  bool isPlayerBusy() override { return false; }
  void savePlayerInventory(std::string&) override {}
  void loadPlayerInventory(const std::string&) override {}
  void openInventoryScreen(bool, tq::EntityID, int) override {}
  void recoilEntity(tq::EntityID, sf::Vector2<double>) override {}
  void refreshTargetMarks(bool) override {}
  void reportDeathDamage() override {}
  void showGameMenu(bool) override {}
  void startStoryDialogue(int) override {}
  void updateFluidEffects(tq::EntityID) override {}
  void respawnPlayer(const tq::ExitState&) override {}
  void createRespawnedPlayer() override {}
  void spawnBlockDebris(int, int) override {}

  tq::RegionEventState state;
};

}  // namespace tq::bench
