#include "tq/game/gameseed.h"

#include "tq/common/log.h"

namespace tq {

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

}  // namespace tq
