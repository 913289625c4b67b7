// Seams of the particle system, filled by the particle issue (see
// core_systems.cpp).

#include "tq/system/particlesystem.h"

#include <utility>

namespace tq {

// ---- wind ----
// No wind field yet: the air stands still.
sf::Vector2<double> ParticleSystem::wind() const { return {0.0, 0.0}; }

sf::Vector2<double> ParticleSystem::windAt(const sf::Vector2<double>& position) const {
  (void)position;
  return {0.0, 0.0};
}

// ---- frame hand-over ----
void ParticleSystem::beginFrame(const sf::Rect<double>& visible) {
  mFrameCounters[0] = 0;
  mFrameCounters[1] = 0;
  mVisibleRect = visible;
  mFireEmitPoints.clear();
}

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
