// The region scene is not built yet (see core_systems.cpp): there is no
// player entity unless a test names one.

#include "tq/scene/region/regionsceneplayer.h"

namespace tq {

namespace {
EntityID gPlayer = InvalidID;
}  // namespace

EntityID GetRegionScenePlayer() { return gPlayer; }

void SetRegionScenePlayerForTests(EntityID player) { gPlayer = player; }

}  // namespace tq
