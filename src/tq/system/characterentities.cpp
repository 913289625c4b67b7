// Playable characters as entities: the player's body and character NPCs.

#include "tq/system/mobspawner.h"

namespace tq {

EntityID MobSpawner::createPlayerCharacter(std::int16_t /*characterId*/, const GameSeed& /*seed*/,
                                           sf::Vector2<double> /*position*/) {
  return InvalidID;
}

EntityID MobSpawner::createCharacterNpc(const CharacterNpcRequest& /*request*/) { return InvalidID; }

}  // namespace tq
