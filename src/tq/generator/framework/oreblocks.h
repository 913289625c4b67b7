#pragma once
// Ore in a region's rock: which block an ore type is, and the two noise tests
// that decide whether a cell holds the ore of a wanted kind.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/world/block.h"

namespace tq {

struct PerlinCell;

class Random;

// One ore kind wanted in a region.
struct OreSpec {
  int type = 0;    // an ore type: 0 none, 1 iron .. 7 sugar
  int rarity = 0;  // 2 to 5; any other value is the common setting
};

// What a rarity asks for: the noise test's threshold and frequency, and the
// number of ore cells the balancing keeps a region between (before scaling
// by the region's area).
struct OreRarity {
  double threshold = 0.0;
  double frequency = 0.0;
  int minimumCells = 0;
  int maximumCells = 0;
};
OreRarity GetOreRarity(int rarity);

// The block of an ore type; an unknown type gives mudstone and warns (once
// per run).
std::uint16_t GetOreBlock(int oreType);

// The ore block of the type, with a random decorator when its block type
// decorates randomly.
Block GetDecoratedOreBlock(int oreType, Random& random);

// The ore of one specification at a cell, or the empty block. specIndex picks
// the noise offsets (specifications at different list positions make
// different patterns); a larger scale makes ore more frequent. The noise
// draws nothing; only a decorated ore block does.
Block GetSpecOreBlockAt(sf::Vector2<double> position, const OreSpec& spec, int specIndex, Random& random,
                        float scale);

// Whether the noise tests of one specification pass at a cell (the test of
// GetSpecOreBlockAt alone; no draws).
bool SpecOreTestPasses(sf::Vector2<double> position, const OreSpec& spec, int specIndex, const Random& random,
                       float scale);

// The ore at a cell: the last specification of the list whose test passes,
// or the empty block.
Block GetOreBlockAt(sf::Vector2<double> position, const std::vector<OreSpec>& specs, Random& random, float scale);

// GetOreBlockAt in two steps, for callers that ask one cell several times:
// the specifications whose tests pass at a cell (bit i for specs[i]; at
// most kMaxOreTestSpecs of them, no draws), then the ore block those make,
// with the draws GetOreBlockAt makes for them.
constexpr std::size_t kMaxOreTestSpecs = 32;
std::uint32_t PassingOreSpecs(sf::Vector2<double> position, const std::vector<OreSpec>& specs, const Random& random,
                              float scale);
// The same through noise cells of the caller's, 2 * kMaxOreTestSpecs of
// them kept from one cell to the next (neighbouring cells mostly share
// their lattice cubes); the same answer.
std::uint32_t PassingOreSpecs(sf::Vector2<double> position, const std::vector<OreSpec>& specs, const Random& random,
                              float scale, PerlinCell* cells);
Block OreBlockOfPassingSpecs(std::uint32_t passing, const std::vector<OreSpec>& specs, Random& random);

}  // namespace tq
