#pragma once
// The records of world-object placement in the generator's object layers,
// and the candidate search the searching placement asks.

#include <functional>
#include <unordered_set>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/toolkit/placementsearch.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

enum class AttachmentType : int;

// Why an object does not fit.
enum WOPlacementFailure : int {
  WO_PLACEMENT_OK = 0,
  OUT_OF_BOUNDS = 1,     // a covered cell is off the grid, or the cell is outside the allowed rectangle
  OVERLAPS_WO = 2,       // a covered cell is taken in the layer
  OVERLAPS_BLOCK = 3,    // a covered cell holds a foreground block that blocks objects
  OVERLAPS_LAVA = 4,     // a covered cell holds lava
  NO_ATTACH_POINTS = 5,  // a search round found no candidate cell
};

// The name a failure code prints as; lava and unknown codes print "UNKNOWN".
const char* WOPlacementFailureName(int code);

struct PlacementCheck {
  bool ok = false;
  int reason = WO_PLACEMENT_OK;
};

struct PlacementResult {
  bool ok = false;
  std::unordered_set<int> reasons;  // the failure codes met while searching; empty on success
};

// Test seam: while set, the searching placement asks this instead of
// FindPlacementPositions, with the same arguments. Set it before generation
// starts (the generating thread reads it).
using PlacementPositionSearch = std::function<decltype(FindPlacementPositions)>;
void SetPlacementPositionSearchForTests(PlacementPositionSearch search);

}  // namespace tq
