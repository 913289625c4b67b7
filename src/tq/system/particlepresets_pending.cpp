// The particle presets are not built yet (see core_systems.cpp): a hit
// shows no flash.

#include "tq/system/particlepresets.h"

namespace tq {

// The hit flash emitter.                                    (not built yet)
void SpawnHitFlash(const sf::Vector2<double>& /*position*/) {}

}  // namespace tq
