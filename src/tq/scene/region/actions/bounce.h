#pragma once
// The little hop an object or creature gives when it is used, lit or
// stepped on hard: a bounce render effect on its picture.

#include "tq/common/strongalias.h"

namespace tq {

// A bounce on the entity's Renderable unless one is running (only at
// graphics level 2 and above).
void BounceEntity(EntityID entity);
// A quicker, smaller bounce that replaces a running one.
void RebounceEntity(EntityID entity);

}  // namespace tq
