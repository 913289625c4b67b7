#pragma once
// What humanoids are handed when the spawner dresses them: uniform picks from
// the fixed lists of armour, helmets, hats, weapons and tools, and the rolls
// of the small attachments (pouches, chest pieces, back plates). Every choice
// draws from the humanoid's own random source, so a request always gives the
// same loadout.

#include <cstdint>

#include "tq/common/strongalias.h"

namespace tq {

class Random;
struct Humanoid;

// How well off a townsperson is; picks the clothes of its culture.
enum class WealthTier : std::int32_t { Poor = 0, Middle = 1, Rich = 2 };

// One uniformInt(0, n - 1) pick each.
ResourceID PickRandomArmour(Random& random);
ResourceID PickRandomHelmet(Random& random);
ResourceID PickRandomHat(Random& random);
ResourceID PickRandomWeapon(Random& random);
ResourceID PickRandomTool(Random& random);

// The attachment rolls of ordinary folk, of warriors and of royalty.
void RollCommonDecorations(Random& random, Humanoid& humanoid);
void RollWarriorDecorations(Random& random, Humanoid& humanoid);
void RollRoyalDecorations(Random& random, Humanoid& humanoid);

}  // namespace tq
