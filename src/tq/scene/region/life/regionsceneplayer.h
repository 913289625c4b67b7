#pragma once
// The region scene's player entity, for the systems that treat the player's
// own entity apart (its heads-up display entries). The invalid id while no
// region scene runs.

#include "tq/common/strongalias.h"

namespace tq {

EntityID GetRegionScenePlayer();

}  // namespace tq
