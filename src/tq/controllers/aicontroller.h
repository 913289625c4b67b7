#pragma once
// The AI controller: steers creatures along paths over a grid of the world's
// cells. Only the notices other systems send it are declared so far.

#include "tq/common/strongalias.h"

namespace tq {

class AIController {
 public:
  // A block, door, fluid or fire cell changed: the path grid looks at the
  // cell again. kind 0 for blocks, 1 for doors and objects.
  void onBlockChanged(unsigned x, unsigned y, int kind);
  // The world cell (x, y) is standable with a headroom of at least 3 cells
  // on the path grid.
  bool canStandAt(int x, int y) const;
};

// Puts an AI-controlled creature into its startled state for a moment.
void StartleAI(EntityID entity);

// Test seam: while set, canStandAt answers through it; null restores the
// controller's own answer.
void SetCanStandAtForTests(bool (*hook)(int x, int y));

}  // namespace tq
