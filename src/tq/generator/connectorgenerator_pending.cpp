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

// ---- tunnel themes ----

void ConnectorGenerator::decorateTunnelTheme(const TunnelLayout&, const TunnelDigResult&) {}

void ConnectorGenerator::placeFloodedPlatforms(const TunnelLayout&, const TunnelDigResult&) {}

// ---- tunnel ore and obstruction ----

void ConnectorGenerator::placeTunnelOre(const TunnelLayout&, const TunnelDigResult&) {}

void ConnectorGenerator::placeObstruction(int, int, int, const sf::IntRect&, std::uint16_t) {}

void ConnectorGenerator::fillCircleWithBlock(int, int, int, std::uint16_t) {}

// ---- surface layout ----

void ConnectorGenerator::generateSurface() { LayoutNotBuilt(region()); }

void ConnectorGenerator::digSurfaceTunnel(Random&, int, int, int, int, float, float) {}

// ---- surface decorations ----

void ConnectorGenerator::scatterClods(const sf::IntRect&, ClodKind, int, int, std::uint16_t, std::uint16_t) {}

void ConnectorGenerator::scatterSurfaceStructures(const sf::IntRect&, SurfaceDecoration) {}

void ConnectorGenerator::growBones(const sf::IntRect&) {}

int ConnectorGenerator::plantTrees(const sf::IntRect&, int, double) { return 0; }

// ---- surface ladders, bridges and signposts ----

void ConnectorGenerator::buildLadder(int, int, int, bool, std::uint16_t, std::uint16_t, bool, int) {}

void ConnectorGenerator::buildBridge(int, int, int, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, bool,
                                     bool, bool) {}

bool ConnectorGenerator::setBlockIfEmpty(int, int, std::uint16_t) { return false; }

sf::Vector2i ConnectorGenerator::placeSignpost(const Template*, sf::Vector2i) { return {}; }

SignpostChoice ChooseSignpostTemplate(Random&, const RegionDoor&) { return {}; }

}  // namespace tq
