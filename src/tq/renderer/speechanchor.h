#pragma once
// Where an entity's floating texts go: the offset from its position to the
// point above its head.

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

// The offset (blocks, y up) from the entity's position to its text point,
// 0.15 above the head; (0, 0) for an entity that is not alive.
sf::Vector2<double> GetSpeechAnchor(EntityID entity);
// The same point without the margin (a humanoid: half its height).
sf::Vector2<double> GetEntityTopOffset(EntityID entity);

}  // namespace tq
