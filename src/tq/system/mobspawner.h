#pragma once
// The mob spawner carries out spawn requests. It is an event source: what a
// request's onSpawned callback posts for the new mob goes on its stream.

#include <functional>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/eventstreamer.h"

namespace tq {

class Random;
struct MobSpawnRequest;

class MobSpawner : public EventStreamer {
 public:
  // Creates a mob of the type at once at the position and gives it the
  // velocity; the invalid id when nothing was made.
  EntityID spawnMob(ResourceID type, sf::Vector2<double> position, sf::Vector2<double> velocity);
  // Carries out one request by its type (8: a mob of the request's id at its
  // position, made at once); the new entity or the invalid id.
  EntityID processSpawnRequest(const MobSpawnRequest& request, bool leader = false);
  // Makes the item from the generator and puts it on the entity: slot -1
  // gives and wears it; any other slot sets it there, wears it as the part
  // (0 hat, 1 armour, 2 shield) and marks the slot. The item's id, or the
  // invalid id when it could not be made.
  EntityID giveItem(Random& random, EntityID entity, ResourceID item, int slot, int part);
};

// Test seam: while set, spawnMob answers with it (no mob factory in unit tests).
using SpawnMobFunction = std::function<EntityID(ResourceID, sf::Vector2<double>, sf::Vector2<double>)>;
void SetSpawnMobForTests(SpawnMobFunction function);
using ProcessSpawnRequestFunction = std::function<EntityID(const MobSpawnRequest&, bool)>;
void SetProcessSpawnRequestForTests(ProcessSpawnRequestFunction function);
using GiveItemFunction = std::function<EntityID(Random&, EntityID, ResourceID, int, int)>;
void SetGiveItemForTests(GiveItemFunction function);

}  // namespace tq
