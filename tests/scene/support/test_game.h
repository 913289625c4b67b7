#pragma once
// The test game: a FakeGame that owns one region scene and walks it through
// regions as the game does. Per region: reset, arrival flags, initialise,
// the region generated into the new world on a worker thread, prepare, the
// player's carried state and inventory loaded, enter, the active flag and
// the player's controls; then frames (update, and both draws when a render
// context is given); leaving saves the player's state and inventory and
// shuts the scene down. A GameError inside a frame restarts the region (up
// to five times; the sixth is FATAL "Game Error!").
//
// The core must run over a package with its systems loaded (a
// PhysicsWorldTest after startOverPackage).

#include <functional>
#include <memory>
#include <string>

#include "scene/support/fake_game.h"

namespace tq {
class RegionScene;
class RenderContext;
struct Region;
}  // namespace tq

namespace tq::test {

// How the player arrives in a region.
struct Arrival {
  int door = -1;        // door link id; -1 none
  int checkpoint = -1;  // checkpoint index; -1 none
  bool afterDeath = false;
  // With neither door nor checkpoint: fresh unless afterDeath.
};

// What a headless core lacks for a region scene: the fog-of-war chunk table
// (the program's renderer makes it) and a keyboard (nothing is held).
void PrepareHeadlessRegionCore();

// The steps that bring a region in on a scene, in the order the game runs
// them: reset, the region's index, the arrival, initialise, load (fills the
// new world; false, with the reason, when it could not), prepare,
// afterPrepare (the region's saved state and the player's), enter, the
// active flag and the player's controls. The core's world chunks must exist.
bool BringRegionIn(RegionScene& scene, int index, const Arrival& arrival,
                   const std::function<bool(std::string*)>& load, const std::function<void()>& afterPrepare,
                   std::string* whyNot);
// One frame of a running region as the program's frame loop runs it: the
// scene's update, then the core's clock (CoreSystem::update: the saving and
// loading indicators' time, the notices' ages). Without the clock a lit
// checkpoint's "Saving..." never ends, and while it shows the player's
// presses are refused. With followCamera, then the camera's follow, which
// the program runs as it draws the world: a driver that draws nothing needs
// it, or the camera stays where the region was entered and the pointer
// cannot reach cells the window would show round a player who walked on.
// Every headless driver of a region scene runs its frames through this.
void RunRegionFrame(RegionScene& scene, float seconds, bool followCamera = false);
// Generates the region into the core's world on a worker thread, as the
// game's loading thread does (its generator made when it has none); what the
// generation throws is thrown here.
bool GenerateOnWorker(Region& region);

class TestGame : public FakeGame {
 public:
  static constexpr int kMaxRestarts = 5;

  TestGame();
  ~TestGame() override;

  RegionScene& scene() { return *mScene; }

  // The seed's game planned as a new game plans it, its seed and regions
  // taken in; the start region's index.
  int takePlannedGame(const GameSeed& seed);
  // Brings the region in; false (with the reason) when it could not be
  // generated. The world's chunks are allocated when the core has none.
  bool enterRegion(int index, const Arrival& arrival = {}, std::string* whyNot = nullptr);
  // One frame of the running region; a GameError restarts it.
  void frame(float seconds, RenderContext* context = nullptr);
  void runFrames(int count, float seconds = 1.0f / 60.0f, RenderContext* context = nullptr);
  // Keeps the player's state and inventory for the next region and shuts the
  // scene down.
  void leaveRegion();

  // Runs on the main thread after the region is generated, before prepare
  // (a test's own blocks and objects).
  std::function<void()> afterGeneration;

  bool inRegion() const { return mInRegion; }
  int gameErrors() const { return mGameErrors; }
  // The player's sections as the last region left them (empty before).
  const std::string& carriedState() const { return mCarriedState; }
  const std::string& carriedInventory() const { return mCarriedInventory; }

 private:
  bool bringIn(std::string* whyNot);
  void restart();

  std::unique_ptr<RegionScene> mScene;
  Arrival mArrival;
  bool mInRegion = false;
  bool mOwnsChunks = false;
  int mGameErrors = 0;
  std::string mCarriedState;
  std::string mCarriedInventory;
};

}  // namespace tq::test
