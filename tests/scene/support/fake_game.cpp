#include "scene/support/fake_game.h"

#include <istream>
#include <ostream>

#include "tq/game/savedregion.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {

FakeGame::FakeGame() : mPrevious(gGame) {
  props.hasStarted = true;
  props.seed.mode = GameMode::Beta;
  gGame = this;
}

FakeGame::~FakeGame() {
  if (gGame == this) gGame = mPrevious;
}

Region& FakeGame::addRegion(RegionType type, std::uint32_t seed, const std::string& name) {
  Region& region = regions.emplace_back();
  region.i = static_cast<int>(regions.size()) - 1;
  region.type = type;
  region.seed = seed;
  region.name = name;
  return region;
}

GameState FakeGame::state() const {
  GameState state = extraState;
  state.running = true;
  state.playerCharacterId = props.seed.character;
  state.gameMode = props.seed.mode;
  state.gameSeed = static_cast<int>(props.seed.number);
  state.currentRegion = current;
  state.regionType = 0;
  state.regionSeed = 0;
  if (current >= 0 && current < static_cast<int>(regions.size())) {
    const Region& region = regions[static_cast<std::size_t>(current)];
    state.regionType = static_cast<int>(region.type);
    state.regionSeed = static_cast<int>(region.seed);
  }
  return state;
}

Region* FakeGame::region(int index) {
  if (index < 0 || index >= static_cast<int>(regions.size())) return nullptr;
  return &regions[static_cast<std::size_t>(index)];
}

void FakeGame::saveInventory(EntityID entity, std::ostream& out) { SaveInventorySection(entity, out); }

std::map<int, EntityID> FakeGame::loadInventory(EntityID entity, std::istream& in, EventStreamer& streamer) {
  // The test's worlds are of this build: no block ids to map.
  std::map<int, EntityID> items;
  LoadInventorySection(in, entity, false, streamer, BlockDatabase(), items);
  return items;
}

}  // namespace tq::test
