#pragma once
// The draws that shape a surface connector before anything is built: the
// ground profile (flat, a step or a pit, as segments), the decoration, the
// pit's furniture and fluid, in the order the seed gives them.

#include <cstdint>
#include <vector>

#include "tq/generator/connector/connectorgenerator.h"

namespace tq {

class Random;

// What the region asks of its surface.
struct SurfaceDesignInput {
  int gridWidth = 256;
  int connectorSize = 1;  // 0 short, 2 long, others middling
  int insetLeft = 0;      // kept free beside the signposts
  int insetRight = 0;
  bool hasTunnelEntrance = false;
  bool hasTrees = false;
  bool hasBones = false;
  bool hasHouse = false;
  bool hasCenterSignPost = false;
  bool fluidSet = false;
  std::uint8_t fluidKind = 0;
};

struct SurfaceDesign {
  SurfaceShape shape = SurfaceShape::Flat;
  SurfaceDecoration decoration = SurfaceDecoration::None;
  bool clods = true;
  bool plants = false;
  bool risesRight = false;  // a step's higher side is the right one
  bool widePit = false;
  bool bridge = false;
  bool noBridgeObject = false;
  bool woodenBridge = false;
  bool floodPit = false;
  bool bridgeLadders = false;
  std::uint8_t fluid = 0;  // of the pond
  int baseHeight = 0;      // the surface row of the region
  int pondLevel = 0;       // a pit's pond is poured from this row
  std::vector<SurfaceSegment> segments;  // left to right, one to three
};

SurfaceDesign DesignSurface(Random& random, const SurfaceDesignInput& input);

// How many trees a surface with a trees feature must get in the attempt.
int MinimumSurfaceTrees(int attempt);

}  // namespace tq
