#pragma once
// The event pump's handlers over a recording stand-in for the region scene:
// a headless core with its systems and a small world of the test's own
// blocks (PhysicsWorldTest), a pump whose host writes down every scene
// operation asked of it, and the scene's own stream, which the handlers post
// their follow-up events into.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/hud_state.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/events/eventstreamer.h"

namespace tq {
class RegionScene;
}

namespace tq::test {

// Keeps the scene's state record and writes each operation down as text:
// "flashHitBlock 300 301", "triggerMeleeFreeze 0.6", "shakeCamera 1.2 1.2",
// "shakeCameraLight", "applyActivationImpulse ID(7) -1 0.4 2",
// "queueMinimapCell 300 301", "retargetBlock", "retargetPlace", "retargetAttach",
// "setAimState 0 0",
// "refreshMapItems", "spawnDebris 3 2 1 300.5 301.5 1 -1" (kind, colours,
// count, position, direction), "updateBlockEmitter 300 301",
// "addDelayedAction 0.5", "dropDelayedActions", "buildDeathStash",
// "canActivate 300.5 301 1", "destroyPlayerStashes 1", "endSpawnProtection",
// "initCamera", "savePlayerInventory", "loadPlayerInventory <text>",
// "openInventoryScreen 1 ID(7) 108", "recoilEntity ID(7) 1 0",
// "refreshTargetMarks 1", "reportDeathDamage", "showGameMenu 1",
// "startStoryDialogue 7", "updateFluidEffects ID(7)", "respawnPlayer 3 2"
// (exit type, target region), "createRespawnedPlayer", "spawnBlockDebris 300 301".
class RecordingEventHost : public RegionEventHost {
 public:
  RecordingEventHost();
  ~RecordingEventHost() override;
  RegionEventState& eventState() override { return state; }
  gui::InGameGUI* inGameGui() override { return hasGui ? gui.get() : nullptr; }
  void flashHitBlock(int x, int y) override;
  void triggerMeleeFreeze(double strength) override;
  void shakeCamera(double strength, double falloff) override;
  void shakeCameraLight() override;
  void applyActivationImpulse(EntityID entity, sf::Vector2f direction, double strength) override;
  bool isInPlayerSight(EntityID ignore, double x, double y) override;
  void queueMinimapCell(int x, int y) override;
  void retargetBlock() override;
  void retargetPlace() override;
  void retargetAttach() override;
  void setAimState(int state, bool quiet) override;
  int getPlayerToolKind() override;
  void refreshMapItems() override;
  void spawnDebris(int kind, const sf::Color* colours, int colourCount, int count, bool flag, double x, double y,
                   float dx, float dy) override;
  void updateBlockEmitter(int x, int y) override;
  // The real game menu, built at the first ask, of a bare region scene.
  GameMenu* gameMenu() override;
  void addDelayedAction(std::function<void()> action, double delay) override;
  void dropDelayedActions() override;
  void buildDeathStash() override;
  bool canActivate(sf::Vector2<double> position, bool near, std::string& reason) override;
  void destroyPlayerStashes(bool onlyOld) override;
  void endSpawnProtection() override;
  void initCamera() override;
  void setAimLookAhead(bool on, double distance, double lookAheadStrength) override {
    aimLookAhead = on;
    aimDistance = distance;
    this->lookAheadStrength = lookAheadStrength;
  }
  bool isOnScreen(sf::Vector2<double> position) override;
  bool isPlayerAirborne() override;
  bool isPlayerBusy() override;
  void savePlayerInventory(std::string& out) override;
  void loadPlayerInventory(const std::string& saved) override;
  void openInventoryScreen(bool open, EntityID object, int sound) override;
  void recoilEntity(EntityID entity, sf::Vector2<double> offset) override;
  void refreshTargetMarks(bool force) override;
  void reportDeathDamage() override;
  bool debugMode() override { return debug; }
  bool characterSwap() override { return swap; }
  void endCharacterSwap() override { swap = false; }
  void showGameMenu(bool show) override;
  void startStoryDialogue(int number) override;
  void updateFluidEffects(EntityID entity) override;
  void respawnPlayer(const ExitState& exit) override;
  void createRespawnedPlayer() override;
  void spawnBlockDebris(int x, int y) override;

  // Runs the delayed actions whose time has come at the given scene clock.
  void runDelayedActions(double clock);

  RegionEventState state;
  // Made once the core runs (the GUI reads its settings and sprites).
  std::unique_ptr<gui::InGameGUI> gui;
  bool hasGui = true;
  // The last aim look-ahead handed over (kept apart from the calls).
  bool aimLookAhead = false;
  double aimDistance = 4.0;
  double lookAheadStrength = 0.0;
  // The answers of the queries.
  bool inSight = true;
  int toolKind = 0;
  bool mayActivate = true;
  std::string refusal;  // the reason canActivate gives when refusing
  bool onScreen = true;
  bool airborne = false;
  bool busy = false;
  // The scene's debug mode and the editor's character swap.
  bool debug = false;
  bool swap = false;
  std::string inventoryText = "saved inventory";  // what savePlayerInventory writes
  // Makes the body createRespawnedPlayer gives the player (none when empty).
  std::function<EntityID()> makePlayer;
  std::unique_ptr<RegionScene> menuScene;
  bool hasMenu = true;
  // The delayed actions, with their delays, in the order added.
  struct Delayed {
    std::function<void()> action;
    double delay = 0.0;
  };
  std::vector<Delayed> delayed;
  // Every exit state handed to respawnPlayer, in order.
  std::vector<ExitState> exits;

  std::vector<std::string> calls;
};

// Writes down the kind of every event the pump's broadcast brings it.
class KindRecorder : public EventReceiver {
 public:
  void onEvent(EventType kind, void* /*event*/) override { kinds.push_back(kind); }
  std::vector<EventType> kinds;
};

class EventHandlerTest : public PhysicsWorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Hands the pump the recording host and starts collecting the GUI's calls
  // (SetUp does it; a fixture that starts its own core calls it after).
  void attachHost();

  // Makes `entity` the scene's player.
  void setPlayer(EntityID entity);
  // Posts the record into the scene's own stream and runs one processing
  // pass over it (the event is handled in this pass).
  template <class Record>
  void handle(const Record& record) {
    scene.stream(record, 0);
    pass();
  }
  // One processing pass over the scene's own stream.
  void pass();
  // The follow-up events of one kind the handlers posted since the last
  // call (read and dropped from the stream; other kinds are dropped too).
  template <class Record>
  std::vector<Record> posted() {
    return PostedEvents<Record>(scene);
  }
  // Every kind the handlers posted since the last call, in order, as the
  // event log writes them.
  std::vector<std::string> postedText();
  // The GUI's cells that flash now, as "hotbar 2", "quick slot" or
  // "worn 1"; their flashes are stopped, so the next call sees only new ones.
  std::vector<std::string> takeGuiFlashes();
  // The GUI's external panel as "Container ID(7)", "Slotted ID(7)" or
  // "Crafter ID(7) 4" (with its recipe list); empty for none.
  std::string guiPanel() const;
  // A fresh GUI in place of the host's (no panel, screen closed).
  void resetGui();
  // A bare item entity of the named type with its count and charge, put in
  // the slot of the owner's inventory.
  EntityID putItemInSlot(EntityID owner, int slot, const std::string& name, int count = 1, double energy = 0.0);

  RecordingEventHost host;
  EventStreamer scene;
  EventPump pump{scene};
};

// Centres the camera on the cell and puts the mouse over its middle, so the
// scene's mouse position falls in that cell.
void PointMouseAtCell(int x, int y);

}  // namespace tq::test
