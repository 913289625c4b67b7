#pragma once
// Particle emitters that hang on another entity and die with it.

#include "tq/common/strongalias.h"

namespace tq {

// A fire emitter on the parent's sprite point (-1: the whole sprite), drawn
// on the layer, with the density and size factors and a w x h emission box.
void CreateFireEmitterAtPoint(EntityID& out, int point, EntityID parent, int layer, float density, float size,
                              float w, float h);

}  // namespace tq
