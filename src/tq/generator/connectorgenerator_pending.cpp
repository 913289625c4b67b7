// The connector passes that are not built yet: the tunnel's theme dressing,
// flooded platforms, ore and obstruction. Each does nothing until the work
// that brings it replaces its body here.

#include "tq/generator/connectorgenerator.h"

namespace tq {

// ---- tunnel themes ----

void ConnectorGenerator::decorateTunnelTheme(const TunnelLayout&, const TunnelDigResult&) {}

void ConnectorGenerator::placeFloodedPlatforms(const TunnelLayout&, const TunnelDigResult&) {}

// ---- tunnel ore and obstruction ----

void ConnectorGenerator::placeTunnelOre(const TunnelLayout&, const TunnelDigResult&) {}

void ConnectorGenerator::placeObstruction(int, int, int, const sf::IntRect&, std::uint16_t) {}

void ConnectorGenerator::fillCircleWithBlock(int, int, int, std::uint16_t) {}

}  // namespace tq
