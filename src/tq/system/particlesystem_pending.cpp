// Seams of the particle system, filled by the particle issue (see
// core_systems.cpp).

#include "tq/system/particlesystem.h"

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

}  // namespace tq
