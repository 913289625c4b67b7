// Seams of the particle system, filled by the particle issue (see
// core_systems.cpp).

#include "tq/system/particlesystem.h"

#include <utility>

namespace tq {

// ---- particle presets ----
// No preset emitters yet: a shot shows no muzzle flash.
void SpawnMuzzleParticles(int preset, const sf::Vector2<double>& position) {
  (void)preset;
  (void)position;
}

// ---- area emitters ----
namespace {
CreateAreaEmitterFunction& AreaEmitterSeam() {
  static CreateAreaEmitterFunction function;
  return function;
}
}  // namespace

void SetCreateAreaEmitterForTests(CreateAreaEmitterFunction function) { AreaEmitterSeam() = std::move(function); }

// Component emitters are not built yet: no emitter is made.       (not built yet)
EntityID CreateAreaEmitterEntity(int layer, float stage, sf::Vector2<double> centre, float width, float height) {
  if (AreaEmitterSeam()) return AreaEmitterSeam()(layer, stage, centre, width, height);
  return InvalidID;
}

}  // namespace tq
