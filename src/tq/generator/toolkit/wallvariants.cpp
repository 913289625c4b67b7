#include "tq/generator/toolkit/wallvariants.h"

#include <cstdint>

#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/toolkit/gridqueries.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kBluestoneRaisedWall = 10;
constexpr std::uint16_t kBluestoneWall = 12;
constexpr std::uint16_t kBluestoneWideWall = 13;
constexpr std::uint16_t kClayVineWall = 15;
constexpr std::uint16_t kClayVineWallDense = 16;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kClayWallPatchy = 18;
constexpr std::uint16_t kClayWallReallyPatchy = 19;
constexpr std::uint16_t kMossWall = 43;

// The noise tests compare in single precision, as the wall variants were
// tuned that way.
float Single(double value) { return static_cast<float>(value); }

}  // namespace

void VaryBluestoneWalls(Array2D<BlockData>& blocks, Random& random, double raisedAbove, double wideAbove) {
  for (int x = 0; x < blocks.width(); ++x) {
    for (int y = 0; y < blocks.height(); ++y) {
      BlockData& cell = blocks.at(x, y);
      if (cell.background.type != kBluestoneWall) continue;
      if (random.noise((x / 2) * 0.4, (y / 2) * 0.4, 0.0) > raisedAbove) {
        cell.writeBackground(Block(kBluestoneRaisedWall));
      } else if (random.noise(x * 0.2, y * 0.2, 0.0) > wideAbove) {
        cell.writeBackground(Block(kBluestoneWideWall));
      } else {
        SetRandomDecoration(random, cell.background, false);
      }
    }
  }
}

bool VaryWallCell(Array2D<BlockData>& blocks, Random& random, int x, int y, bool moss, const WallVariantRules& rules) {
  const std::uint16_t plain = moss ? kMossWall : kClayWall;
  const std::uint16_t sparse = moss ? kClayVineWall : kClayWallReallyPatchy;
  const std::uint16_t dense = moss ? kClayVineWallDense : kClayWallPatchy;
  BlockData& cell = blocks.at(x, y);

  double d = DistanceToSolid(blocks, x, y);
  if (d < 0.0) d = 6.0;
  const double e = 6.0 * random.noise(0.1 * x, 0.1 * y, 0.0) + d;
  cell.writeBackground(Block(e <= 3.0 ? plain : sparse));
  if (Single(random.noise(0.13, 0.2 * x, 0.2 * y)) >= 0.3f) cell.writeBackground(Block(plain));
  if (cell.background.type == plain && cell.background.packedState() == 0) {
    if (Single(random.noise(0.7, 0.3 * x, 0.3 * y)) >= 0.3f) {
      cell.writeBackground(Block(dense));
    } else if (moss && rules.decoratePlainMoss) {
      SetRandomDecoration(random, cell.background, false);
    }
  }

  const std::uint16_t front = cell.foreground.type;
  if (front == kIndestructium || front == kStone) return false;
  if (!moss && !BlocksMatch(cell.background.type, kClayWall, false)) return false;
  if (IsSolidSquare(blocks, x, y)) return false;
  float v = Single(random.noise(0.12 * x, 0.12 * y, 0.0));
  if (!moss && e < 3.0) v = Single(v + 0.5);
  if (v <= 0.25f) return false;
  return random.uniform() < (moss ? rules.mushroomChance : rules.crystalChance);
}

}  // namespace tq
