#pragma once
// What falls out of, crawls out of and splashes off a victim once the kill
// handler has dealt with its body: the drop rules of world objects and
// creatures, gib showers and blood puffs. Every item and gib is posted into
// the given stream with delay 0 and made in the next pass.

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class EventStreamer;

// The facts of one death that the kill handler works out once.
struct DeathFacts {
  EntityID victim;
  EntityID killer;
  EntityID item;  // what dealt the blow
  bool killerIsPlayer = false;
  bool removeInstantly = false;
  // Nothing keeps the body: no creature controller, or removed at once.
  bool removeNow = false;
  bool hasHealth = false;
  bool gibBones = true;
  // The victim threw out its own item stack.
  bool itemDropped = false;
  sf::Color bloodColour{0, 0, 0, 0};
  sf::Vector2<double> position{0.0, 0.0};
  sf::Vector2<double> centre{0.0, 0.0};
  sf::Vector2<double> halfSize{0.0, 0.0};
  sf::Vector2<double> velocity{0.0, 0.0};
};

// n SpawnGib events scattered about the body centre by a quarter of halfSize.
void PostGibShower(EventStreamer& out, const DeathFacts& facts, int count, sf::Vector2<double> halfSize);
// Blood particles of the victim's colour (nothing without a physics system).
void SpawnBloodPuff(const DeathFacts& facts, float spread, int count, double x, double y);
// The rules of a victim without a Mob: harvest, nests, icicles, eggs, bones
// and furniture.
void ApplyWorldObjectDeathRules(EventStreamer& out, const DeathFacts& facts);
// The rules of a victim with a Mob: bats, gibs, humanoid and animal drops.
void ApplyCreatureDeathRules(EventStreamer& out, const DeathFacts& facts);

}  // namespace tq
