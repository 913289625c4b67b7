#pragma once
// Particle presets: fixed visual effects put into the world as emitter
// entities. Only the hit flash that the health system shows is declared so
// far; the presets come with their own work (particlepresets_pending.cpp).

#include <SFML/System/Vector2.hpp>

namespace tq {

// A short flash where a hit lands (layer 200).
void SpawnHitFlash(const sf::Vector2<double>& position);

}  // namespace tq
