#pragma once
// Plants of the plant table put into the world at a block cell: standing on
// the block below, or hanging from the block above for hanging plants.
// Neighbouring plants of one kind look different: their draw layer and size
// are derived from the cell by hashing. The world generator plants regions
// through it, and saves restore a plant from its cell and plant id.

#include "tq/common/strongalias.h"

namespace tq {

// The kind plants are saved under (WorldObject::serialType).
constexpr int kSerialPlant = 2;

// The plant entity of plant table id plantId at cell (x, y), stored in out
// and returned; the invalid id when the id names no plant (with a warning) or
// the placement refuses. frac (0 to 1) places the plant across its cell in
// whole pixels; sizeKind 1 makes a large plant, 0 a normal one.
EntityID& TryCreateAttachedPlant(EntityID& out, int x, int y, unsigned plantId, float frac, int sizeKind);

}  // namespace tq
