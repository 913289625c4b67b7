#pragma once
// Target materials to effect ids: hit, failed hit, destroy and place (0: no
// effect). Values outside the table take the generic effects.

#include "tq/common/gametypes.h"

namespace tq {

int HitSoundForMaterial(TargetSoundMaterial material);
int FailSoundForMaterial(TargetSoundMaterial material);
int DestroySoundForMaterial(TargetSoundMaterial material);
int PlaceSoundForMaterial(TargetSoundMaterial material);

}  // namespace tq
