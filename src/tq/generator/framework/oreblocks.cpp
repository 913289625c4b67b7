#include "tq/generator/framework/oreblocks.h"

#include <array>
#include <atomic>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

struct OreBlocks {
  // By ore type 1..7; index 0 unused.
  std::array<std::uint16_t, 8> byType = {0,
                                         FindForegroundBlockId("IRON_ORE"),
                                         FindForegroundBlockId("GOLD_ORE"),
                                         FindForegroundBlockId("COAL"),
                                         FindForegroundBlockId("SILVER_ORE"),
                                         FindForegroundBlockId("JADE_ORE"),
                                         FindForegroundBlockId("SALT_ORE"),
                                         FindForegroundBlockId("CANDY_ORE")};
  std::uint16_t mudstone = FindForegroundBlockId("MUDSTONE");
};

const OreBlocks& Blocks() {
  static const OreBlocks blocks;
  return blocks;
}

// Noise offsets (a, b, c) by a specification's list position modulo 8.
constexpr double kOreNoiseOffsets[8][3] = {
    {0.4655, 0.7658, 0.3354}, {0.7658, 0.3658, 0.124},  {0.46, 0.2658, 0.7304},   {0.861, 0.6658, 0.5044},
    {0.76, 0.46, 0.3354},     {0.7658, 0.5044, 0.124},  {0.7304, 0.3354, 0.7658}, {0.3658, 0.46, 0.5044},
};

}  // namespace

OreRarity GetOreRarity(int rarity) {
  switch (rarity) {
    case 2: return {0.26, 0.1, 130, 300};
    case 3: return {0.4, 0.1, 80, 230};
    case 4: return {0.5, 0.12, 60, 150};
    case 5: return {0.57, 0.12, 30, 80};
    default: return {0.17, 0.1, 200, 500};
  }
}

std::uint16_t GetOreBlock(int oreType) {
  if (oreType >= 1 && oreType <= 7) return Blocks().byType[static_cast<std::size_t>(oreType)];
  static std::atomic<bool> warn{true};
  if (warn.exchange(false)) TQ_LOG(WARN) << "Unknown ore spec type: " << OreTypeToString(oreType);
  return Blocks().mudstone;
}

Block GetDecoratedOreBlock(int oreType, Random& random) {
  Block block(GetOreBlock(oreType));
  SetRandomDecoration(random, block, true);
  return block;
}

namespace {

// The two noise tests of a specification; noise(test, x, y, z) answers the
// seeded noise at the point, test 0 the fine one and 1 the coarse.
template <typename Noise>
bool OreTestsPass(sf::Vector2<double> position, const OreSpec& spec, int specIndex, float scale, Noise&& noise) {
  if (spec.type == 0) return false;
  const OreRarity setting = GetOreRarity(spec.rarity);
  const double* offset = kOreNoiseOffsets[((specIndex % 8) + 8) % 8];
  const double a = offset[0];
  const double b = offset[1];
  const double c = offset[2];
  const double fine = noise(0, position.x * setting.frequency + a, position.y * setting.frequency + b, c);
  if (!(setting.threshold / scale < fine)) return false;
  // The coarse test keeps ore to broad patches; its third coordinate is b.
  return noise(1, position.x * 0.05 + a, position.y * 0.05 + b, b) >= 0.0;
}

}  // namespace

bool SpecOreTestPasses(sf::Vector2<double> position, const OreSpec& spec, int specIndex, const Random& random,
                       float scale) {
  return OreTestsPass(position, spec, specIndex, scale,
                      [&random](int, double x, double y, double z) { return random.noise(x, y, z); });
}

Block GetSpecOreBlockAt(sf::Vector2<double> position, const OreSpec& spec, int specIndex, Random& random,
                        float scale) {
  if (!SpecOreTestPasses(position, spec, specIndex, random, scale)) return Block();
  return GetDecoratedOreBlock(spec.type, random);
}

Block GetOreBlockAt(sf::Vector2<double> position, const std::vector<OreSpec>& specs, Random& random, float scale) {
  Block result;
  const Block empty;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const Block r = GetSpecOreBlockAt(position, specs[i], static_cast<int>(i), random, scale);
    if (r != empty) result = r;
  }
  return result;
}

namespace {

// The specifications (at most kMaxOreTestSpecs) whose tests pass, a bit
// each; noiseOf(i) answers the noise of specification i's tests.
template <typename NoiseOf>
std::uint32_t PassingSpecs(sf::Vector2<double> position, const std::vector<OreSpec>& specs, float scale,
                           NoiseOf&& noiseOf) {
  TQ_CHECK(specs.size() <= kMaxOreTestSpecs) << "PassingOreSpecs: too many ore specifications: " << specs.size();
  std::uint32_t passing = 0;
  for (std::size_t i = 0; i < specs.size() && i < kMaxOreTestSpecs; ++i) {
    if (OreTestsPass(position, specs[i], static_cast<int>(i), scale, noiseOf(i))) passing |= std::uint32_t{1} << i;
  }
  return passing;
}

}  // namespace

std::uint32_t PassingOreSpecs(sf::Vector2<double> position, const std::vector<OreSpec>& specs, const Random& random,
                              float scale) {
  return PassingSpecs(position, specs, scale, [&random](std::size_t) {
    return [&random](int, double x, double y, double z) { return random.noise(x, y, z); };
  });
}

std::uint32_t PassingOreSpecs(sf::Vector2<double> position, const std::vector<OreSpec>& specs, const Random& random,
                              float scale, PerlinCell* cells) {
  return PassingSpecs(position, specs, scale, [&random, cells](std::size_t i) {
    PerlinCell* const own = cells + 2 * i;
    return [&random, own](int test, double x, double y, double z) { return random.noise(x, y, z, own[test]); };
  });
}

Block OreBlockOfPassingSpecs(std::uint32_t passing, const std::vector<OreSpec>& specs, Random& random) {
  if (passing == 0) return Block();  // most cells: nothing passes, nothing is drawn
  Block result;
  const Block empty;
  for (std::size_t i = 0; i < specs.size() && i < kMaxOreTestSpecs; ++i) {
    if ((passing & (std::uint32_t{1} << i)) == 0) continue;
    const Block r = GetDecoratedOreBlock(specs[i].type, random);
    if (r != empty) result = r;
  }
  return result;
}

}  // namespace tq
