#pragma once
// Bodies of humanoid creatures and playable characters, drawn from a
// composite sprite: one child entity per part, attached to the creature.

#include "tq/common/strongalias.h"

namespace tq {

struct CompositeDriver;

// Fills driver (which the caller then adds to owner) and makes the part
// entities, each attached to its parent part or to owner.
void BuildCompositeCreature(CompositeDriver& driver, int baseLayer, ResourceID compositeSprite, EntityID owner,
                            bool glow, float glowStrength);

}  // namespace tq
