#pragma once
// The doors and features tests ask of a region, by position only.

#include "tq/common/data/resourceid.h"
#include "tq/world/regionrecords.h"
#include "tq/world/regiontype.h"

namespace tq::test {

// A plain internal door at `position`.
inline RegionDoor Door(RegionPosition position) {
  RegionDoor door;
  door.wo = GetResourceID("wo/door_internal");
  door.position = position;
  return door;
}

// A feature of `type` at `position`, all else default.
inline RegionFeature Feature(int type, RegionPosition position) {
  RegionFeature feature;
  feature.type = type;
  feature.position = position;
  return feature;
}

}  // namespace tq::test
