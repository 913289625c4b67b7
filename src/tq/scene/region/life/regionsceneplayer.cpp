#include "tq/scene/region/life/regionsceneplayer.h"

#include "tq/game/gameservices.h"
#include "tq/game/gamestate.h"
#include "tq/scene/region/scene/regionscene.h"

namespace tq {

EntityID GetRegionScenePlayer() {
  RegionScene* scene = gGame != nullptr ? gGame->runningRegionScene() : nullptr;
  return scene != nullptr ? scene->eventState().mPlayerEntity : InvalidID;
}

}  // namespace tq
