// The connector layouts that are not built yet: the tunnel and the two
// surface kinds, with their passes. Each abandons the attempt (or does
// nothing) until the work that brings it replaces its body here; listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/generator/connectorgenerator.h"
#include "tq/world/region.h"

namespace tq {

namespace {

[[noreturn]] void LayoutNotBuilt(const Region& region) {
  throw WorldGeneratorError("ConnectorGenerator: no layout for " + RegionTypeToString(region.type) + " yet");
}

}  // namespace

// ---- tunnel layout ----

void ConnectorGenerator::generateTunnel() { LayoutNotBuilt(region()); }

// ---- tunnel digging ----

TunnelDigResult ConnectorGenerator::digTunnel(int, sf::Vector2i, sf::Vector2i, float, int) { return {}; }

sf::Vector2i ConnectorGenerator::placeTunnelEntrance(const Template*, int, int) { return {}; }

// ---- tunnel themes ----

void ConnectorGenerator::decorateTunnelTheme(const TunnelLayout&, const TunnelDigResult&) {}

void ConnectorGenerator::placeFloodedPlatforms(const TunnelLayout&, const TunnelDigResult&) {}

// ---- tunnel ore and obstruction ----

void ConnectorGenerator::placeTunnelOre(const TunnelLayout&, const TunnelDigResult&) {}

void ConnectorGenerator::placeObstruction(int, int, int, const sf::IntRect&, std::uint16_t) {}

void ConnectorGenerator::fillCircleWithBlock(int, int, int, std::uint16_t) {}

}  // namespace tq
