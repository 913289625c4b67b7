#include "tq/generator/connector/surfacedesign.h"

#include <algorithm>

#include "tq/common/random/random.h"

namespace tq {

SurfaceDesign DesignSurface(Random& random, const SurfaceDesignInput& input) {
  SurfaceDesign d;
  const int size = input.connectorSize;
  const int length = size == 0 ? 40 : (size == 2 ? 100 : 70);
  const int lo = input.gridWidth / 2 - length / 2;
  const int hi = length / 2 + input.gridWidth / 2;

  SurfaceShape shape = input.hasTunnelEntrance
                           ? random.chooseWeighted<SurfaceShape>(
                                 {{SurfaceShape::Pit, 0.5f}, {SurfaceShape::Step, 0.5f}, {SurfaceShape::Flat, 0.2f}})
                           : random.chooseWeighted<SurfaceShape>(
                                 {{SurfaceShape::Pit, 1.0f}, {SurfaceShape::Step, 0.3f}, {SurfaceShape::Flat, 0.5f}});

  random.uniformInt(0, 1);  // drawn and not used; the draws after it depend on it
  if (!input.hasTrees && !input.hasBones && random.uniform() < 0.75) {
    constexpr SurfaceDecoration kDecorations[] = {SurfaceDecoration::Huts, SurfaceDecoration::Graves,
                                                  SurfaceDecoration::Ruins, SurfaceDecoration::None};
    d.decoration = kDecorations[random.uniformInt(0, 3)];
  }
  d.plants = random.uniform() < 0.85;
  d.risesRight = random.uniform() < 0.5;
  d.widePit = random.uniform() < 0.5;
  d.bridge = random.uniform() < 0.75;
  d.noBridgeObject = random.uniform() < 0.2;
  d.woodenBridge = random.uniform() < 0.5;
  d.floodPit = random.uniform() < 0.75;
  if (input.fluidSet) {
    d.fluid = input.fluidKind;
  } else if (random.uniform() < 0.2) {
    constexpr std::uint8_t kSwampOrMud[] = {1, 4};
    d.fluid = kSwampOrMud[random.uniformInt(0, 1)];
  }
  const double ladderDraw = random.uniform();
  d.bridgeLadders = d.widePit ? ladderDraw < 0.4 : ladderDraw < 0.66;

  // No pit in a short stretch, nor where trees or bones want level ground.
  if (shape == SurfaceShape::Pit && (size == 0 || input.hasTrees || input.hasBones)) {
    shape = random.uniformInt(0, 1) == 0 ? SurfaceShape::Flat : SurfaceShape::Step;
  }
  if (input.hasHouse) {
    shape = SurfaceShape::Flat;
    d.decoration = SurfaceDecoration::None;
    d.clods = false;
  } else if (input.hasCenterSignPost) {
    shape = SurfaceShape::Flat;
    d.decoration = SurfaceDecoration::None;
    d.clods = random.uniformInt(0, 1) == 1;
  } else if (shape == SurfaceShape::Pit && input.hasTunnelEntrance) {
    d.floodPit = d.widePit ? false : !d.bridgeLadders;
  }
  d.shape = shape;
  const int extra = input.hasTunnelEntrance ? 32 : (input.hasHouse ? 16 : 0);

  const int insetL = input.insetLeft;
  const int insetR = input.insetRight;
  if (shape == SurfaceShape::Flat) {
    d.baseHeight = random.uniformInt(12, 20) + extra;
    d.segments = {{lo, hi, insetL, insetR, d.baseHeight}};
  } else if (shape == SurfaceShape::Step) {
    int a = random.uniformInt(14, 24);
    // The long rise is drawn for every step, and kept out of short stretches.
    if (random.uniform() < 0.1 && size != 0) a = random.uniformInt(40, 64);
    a /= 2;
    const int h = random.uniformInt(8, 16) + extra + a;
    int off = random.uniformInt(-8, 8);
    if (size == 0) off = random.uniformInt(-2, 2);
    const int m = input.gridWidth / 2 - off;
    d.baseHeight = h;
    if (d.risesRight) {
      d.segments = {{lo, m, insetL, 10, h - a}, {m + 1, hi, 3, insetR, h + a}};
    } else {
      d.segments = {{lo, m, insetL, 3, h + a}, {m + 1, hi, 10, insetR, h - a}};
    }
  } else {
    int gap = random.uniformInt(16, 28);
    if (d.widePit) gap = std::max(gap, 20);
    if (d.bridge) gap = std::max(gap, 30);
    const int side = ((hi - lo) - gap) / 2;
    const int in = d.widePit ? 10 : 2;
    const int a = random.uniformInt(14, 24);
    const int h = random.uniformInt(8, 16) + a + extra;
    d.baseHeight = h;
    d.pondLevel = h - random.uniformInt(3, a / 2);
    d.segments = {{lo, lo + side, insetL, 1, h},
                  {lo + side + 1, hi - side - 1, in, in, h - a},
                  {hi - side, hi, 1, insetR, h}};
  }
  return d;
}

int MinimumSurfaceTrees(int attempt) { return attempt <= 5 ? 8 : 4; }

}  // namespace tq
