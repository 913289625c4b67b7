#pragma once
// A real game (tq::Game, gGame while it lives) whose regions are brought in
// headless on its own region scene the way its region entry runs: the
// region's header, then its world (read from the save file when the region
// was visited, else generated on a worker thread), the scene prepared, the
// region's saved state and the player's file read, the region entered.
// Leaving shuts the scene down without saving; saving is the test's own
// call (prepareRegionSave, saveRegionFiles). While a region runs, the game's
// state is Running, so that a door used leaves its exit (the region and door
// it leads to) in the game's exit state for the caller to follow.
//
// The core must run over the default package with its systems and resources
// loaded (a PhysicsWorldTest after startOverPackage).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scene/support/test_game.h"
#include "tq/game/game.h"
#include "tq/world/regiontype.h"

namespace tq {
class RegionScene;
}

namespace tq::test {

class GameRegions {
 public:
  // Room for this many regions: a region's generator keeps its record's address.
  static constexpr std::size_t kMaxRegions = 16;

  explicit GameRegions(GameTimings timings = {});
  ~GameRegions();
  GameRegions(const GameRegions&) = delete;
  GameRegions& operator=(const GameRegions&) = delete;

  // A region record of the type with its generator (index, name and seed
  // filled in).
  Region& addRegion(RegionType type, std::uint32_t seed, const std::string& name = "Test Region");
  // Makes the region current and brings it in, the player arriving as
  // asked (fresh by default); false (with the reason) when its world could
  // not be loaded or generated or its state not read.
  bool enter(int index, std::string* whyNot = nullptr, const Arrival& arrival = {});
  // Shuts the region scene down.
  void leave();

  RegionScene& scene() { return *game->mRegionScene; }
  bool inRegion() const { return mInRegion; }

  // Runs after a region is generated, before the scene is prepared.
  std::function<void()> afterGeneration;

  std::unique_ptr<Game> game;

 private:
  bool mInRegion = false;
  bool mOwnsChunks = false;
};

}  // namespace tq::test
