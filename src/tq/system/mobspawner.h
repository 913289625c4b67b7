#pragma once
// The mob spawner carries out spawn requests. It is an event source: what a
// request's onSpawned callback posts for the new mob goes on its stream.

#include <functional>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/eventstreamer.h"

namespace tq {

class MobSpawner : public EventStreamer {
 public:
  // Creates a mob of the type at once at the position and gives it the
  // velocity; the invalid id when nothing was made.
  EntityID spawnMob(ResourceID type, sf::Vector2<double> position, sf::Vector2<double> velocity);
};

// Test seam: while set, spawnMob answers with it (no mob factory in unit tests).
using SpawnMobFunction = std::function<EntityID(ResourceID, sf::Vector2<double>, sf::Vector2<double>)>;
void SetSpawnMobForTests(SpawnMobFunction function);

}  // namespace tq
