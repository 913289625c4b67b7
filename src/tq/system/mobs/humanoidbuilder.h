#pragma once
// Pieces of the humanoid builder that the loadouts and other mob code share:
// the look and gender choice, the head swap, the skin item and the mob's own
// light.

#include <SFML/Graphics/Color.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class EventStreamer;
class MobSpawner;
class Random;

// Adjusts gender and look in place: a villager (mob type 16) asking for look
// 1 gets a look weighted by its culture; for mob type 32 the look stays and a
// few human types force the gender.
void ChooseHumanLook(Random& rng, int mobType, int humanType, int culture, bool& isMale, int& look);

// Swaps the sprite map of the entity's composite part "head". An unknown or
// empty map is only warned about.
void SetHeadSprite(EntityID entity, ResourceID head);

// Gives the skin item to the humanoid through the spawner, in inventory slot
// 0 and worn as armour; the item, or the invalid id.
EntityID GiveSkinItem(MobSpawner& spawner, Random& random, EntityID entity, ResourceID skin);

// Posts the entity's own permanent light: an innate illuminate status of
// 4 x strength in the colour, without flare.
void ApplyMobLight(EventStreamer& stream, EntityID entity, sf::Color colour, double strength);

}  // namespace tq
