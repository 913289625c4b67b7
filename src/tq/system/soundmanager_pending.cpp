// Seams of the sound manager, filled by the audio issue (see core_systems.cpp).

#include "tq/system/soundmanager.h"

namespace tq {

// No ambient cells yet: nothing to drop.                     (not built yet)
void SoundManager::removeAmbientEntries(EntityID /*entity*/) {}

}  // namespace tq
