#include "tq/game/gameseed.h"

#include "tq/common/log.h"
#include "tq/game/gamestate.h"
#include "tq/game/gameservices.h"

namespace tq {

namespace {
GameSeed (*gSeedSource)() = nullptr;
}  // namespace

void GameSeed::addModifier(std::uint8_t code) {
  for (const std::uint8_t slot : modifiers) {
    if (slot == code) return;
  }
  for (std::uint8_t& slot : modifiers) {
    if (slot == 0) {
      slot = code;
      return;
    }
  }
  TQ_LOG(WARN) << "Couldn't add game modifier! (" << static_cast<int>(code) << ")";
}

bool GameSeed::hasModifier(std::uint8_t code) const {
  for (const std::uint8_t slot : modifiers) {
    if (slot == 0) return false;
    if (slot == code) return true;
  }
  return false;
}

GameSeed CurrentGameSeed() {
  if (gSeedSource != nullptr) return gSeedSource();
  if (gGame != nullptr) return gGame->seed();
  GameSeed seed;
  seed.seed = CurrentGameState().gameSeed;
  return seed;
}

void SetGameSeedSourceForTests(GameSeed (*source)()) { gSeedSource = source; }

}  // namespace tq
