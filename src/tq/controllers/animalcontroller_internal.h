#pragma once
// Small steering, sprite and sound helpers shared by the animal controller's
// source files (set-up, events, walking, flight, leaping).

#include <initializer_list>

#include "tq/common/fourcc.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/strongalias.h"

namespace tq {

struct Animal;
struct Mob;

namespace animal {

// "Without restart" leaves an animation that already plays alone; an entity
// without a sprite driver is left as it is.
void SetAnimation(EntityID id, FourCC animation, bool restart);
inline void SetAnimation(EntityID id, const char (&name)[5], bool restart) {
  SetAnimation(id, FourCCOf(name), restart);
}

// Sprites face right unmirrored.
void FlipToFacing(EntityID id, const Animal& a);
void WalkFacing(EntityID id, const Animal& a, double speed = 1.0);
void WalkOff(EntityID id);

// -1 or +1, one rand() draw.
double RandomSign();
// The enlarged variant's sounds play lower.
float VariantPitch(const Mob& mob);
bool IsAnyOf(ResourceID id, std::initializer_list<const char*> names);

}  // namespace animal
}  // namespace tq
