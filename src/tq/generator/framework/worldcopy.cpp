// The generator base's copy of a planned region into the world: ground
// objects and doors make room, an occasional scatter of stuck arrows, then
// every cell once (random decorators, edge variants, moss-wall mushrooms,
// fluid and fire, the ambient shares of each sub-chunk), then the objects
// become entities. Every random number comes from mRandom, in cell order.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

bool InSoilEdgeSet(std::uint16_t type) { return type == 205 || type == 35 || type == 153 || type == 135; }
bool InStoneEdgeSet(std::uint16_t type) { return type == 147 || type == 105 || type == 106 || type == 214; }

bool InMasonrySet(std::uint16_t type) {
  switch (type) {
    case 81: case 88: case 89: case 93: case 219: case 215: case 216: case 217: case 218:
      return true;
    default:
      return false;
  }
}

// Tested with the block's unsloped form.
bool InTreeSet(std::uint16_t type) {
  switch (type) {
    case 137: case 135: case 111: case 112: case 116: case 114: case 64: case 62: case 8: case 10:
      return true;
    default:
      return false;
  }
}

// Walls whose open edges grow mushrooms.
bool InMushroomWallSet(std::uint16_t wall) { return (wall >= 15 && wall <= 19) || wall == 43; }

// Regions too small or too staged for a scatter of arrows.
bool IsNoScatterRegion(RegionType type) {
  const int value = static_cast<int>(type);
  return value == 1 || value == 2 || value == 26;
}

constexpr std::uint16_t kLadder = 128;
constexpr std::uint16_t kStoneRoofTiles = 227;
constexpr int kEmberRegion = 7;

void SetAux4(Block& block, int value) {
  block.aux4 = static_cast<std::uint8_t>(value);
  block.packedValid = false;
}

// The edge variant of a foreground block by which of its neighbours above,
// below, left and right are empty.
void ApplyEdgeVariant(Random& random, Block& block, int x, int y, bool up, bool down, bool left, bool right) {
  const std::uint16_t type = block.type;
  const bool soil = InSoilEdgeSet(type);
  if (soil || InStoneEdgeSet(type)) {
    const double s = soil ? 1.0 : 2.0;
    if (up) {
      const double n = random.noise(0.1 * s * x, 0.1 * s * y, 0.0);
      int value = 8;
      if (n > 0.4) {
        value = 12;
      } else if (n > 0.15) {
        value = 10;
      } else if (n < -0.4) {
        value = 11;
      } else if (n < -0.15) {
        value = 9;
      }
      if (soil && (value == 9 || value == 11)) value = 8;
      SetAux4(block, value);
    } else if (!down) {
      const double n = random.noise(0.2 * s * x, 0.2 * s * y, 0.0);
      if (right != left) {
        if (n > 0.3) {
          SetAux4(block, right ? 4 : 3);
        } else if (n > 0.0) {
          SetAux4(block, 2);
        }
      }
    }
    return;
  }
  if (InMasonrySet(type)) {
    const bool a = random.uniform() < 0.1;
    const bool b = random.uniform() < 0.08;
    if (a) {
      if (left && right) {
        SetAux4(block, random.uniformInt(1, 4));
      } else if (left) {
        SetAux4(block, random.uniformInt(0, 1) == 0 ? 2 : 4);
      } else if (right) {
        SetAux4(block, random.uniformInt(0, 1) == 0 ? 1 : 3);
      }
    } else if (!left && !right) {
      if (up && !down) {
        if (b) SetAux4(block, 10);
      } else if (up && down) {
        const bool c = random.uniform() < 0.33;
        if (c && b) SetAux4(block, 10);
      } else if (down && !up) {
        if (b) SetAux4(block, 9);
      }
    }
    return;
  }
  if (type == kLadder) {
    const bool c = random.uniform() < 0.1;
    if (left && right && c) SetAux4(block, random.uniformInt(0, 2));
    return;
  }
  if (type == kStoneRoofTiles) {
    const double n = random.noise(0.1 * x, 0.1 * y, 0.0);
    if (up && n > 0.2) SetAux4(block, 10);
  }
}

bool CellEmpty(const BlockData& cell) { return cell.foreground == Block() && cell.background == Block(); }

WorldObjectInfo Mushrooms(ResourceID type, int x, int y) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.type = type;
  woi.x = x;
  woi.y = y;
  return woi;
}

}  // namespace

sf::IntRect PopulationClearance(const WorldObjectInfo& woi) {
  static const ResourceID signpost = GetResourceID("wo/signpost");
  if (!woi.isDoor) return {woi.x - 1, woi.y + 1, 3, 2};
  return woi.type == signpost ? sf::IntRect(woi.x - 2, woi.y + 6, 5, 6) : sf::IntRect(woi.x - 1, woi.y + 3, 3, 3);
}

sf::IntRect WorldGeneratorImpl::populatedBounds() const {
  sf::IntRect cleared(0, 0, 0, 0);
  for (const WorldObjectInfo& woi : mObjects[3]) cleared = UnionRect(cleared, PopulationClearance(woi));
  cleared.left += kWorldFrame;
  cleared.top += kWorldFrame;
  return UnionRect(cleared, mBounds);
}

void WorldGeneratorImpl::populateWorld(World* world, FluidManager* fluidManager, FireManager* fireManager) {
  Random& random = *mRandom;

  // 1. Ground objects push back what stands in front of them.
  for (std::size_t i = 0; i < mObjects[0].size(); ++i) {
    WorldObjectInfo& woi = mObjects[0][i];
    updateBlockSpan(woi);
    removeObjectsInRect(2, sf::IntRect(woi.x + woi.spanX, woi.y + woi.spanY, woi.spanWidth, woi.spanHeight));
  }

  // 2. Now and then a scatter of stuck arrows.
  int clusters = random.uniform() < 0.04 ? random.uniformInt(2, 5) : 0;
  if (IsNoScatterRegion(region().type)) clusters = 0;
  const int target = clusters * 5;
  if (target > 0) {
    const sf::IntRect b = mBounds;
    int placed = 0;
    for (int tries = 0; tries < 100 && placed < target; ++tries) {
      const int size = random.uniformInt(3, 8);
      const int x = random.uniformInt(b.left - kWorldFrame + 16, b.left - kWorldFrame + b.width - 16);
      const int y = random.uniformInt(b.top - kWorldFrame - b.height + 16, b.top - kWorldFrame - 16);
      placed += PlaceStuckArrows(*this, mBlocks, random, x, y, size);
    }
  }

  // 3. Doors and signs clear their surroundings and widen the bounds.
  for (std::size_t i = 0; i < mObjects[3].size(); ++i) {
    WorldObjectInfo& woi = mObjects[3][i];
    updateBlockSpan(woi);
    const sf::IntRect rect = PopulationClearance(woi);
    if (woi.isDoor) clearBlocksInRect(rect, false);
    for (int layer = 0; layer < 3; ++layer) removeObjectsInRect(layer, rect);
  }
  mBounds = populatedBounds();

  // 4. The cells, sub-chunk by sub-chunk.
  static const ResourceID mushroomsTop = GetResourceID("wo/moss_wall_edge_mushrooms_top");
  static const ResourceID mushroomsLeft = GetResourceID("wo/moss_wall_edge_mushrooms_left");
  static const ResourceID mushroomsRight = GetResourceID("wo/moss_wall_edge_mushrooms_right");
  const bool mushroomsGrow = world->getRegionType() != kEmberRegion;
  std::vector<WorldObjectInfo> mushrooms;
  const Block air;
  for (int cx = 0; cx < mWidth; ++cx) {
    for (int cy = 0; cy < mHeight; ++cy) {
      if (cx + 1 >= world->chunksWide() - 1 || cy + 1 >= world->chunksHigh() - 1) continue;
      WorldChunk* chunk = world->getChunk(cx + 1, cy + 1);
      if (chunk == nullptr) continue;  // no storage to write into
      for (int sx = 0; sx < 16; ++sx) {
        for (int sy = 0; sy < 16; ++sy) {
          int tree = 0;
          int wall = 0;
          int open = 0;
          const int subChunk = sy * 16 + sx;
          for (int lx = 0; lx < 16; ++lx) {
            for (int ly = 0; ly < 16; ++ly) {
              const int x = (cx * 16 + sx) * 16 + lx;
              const int y = (cy * 16 + sy) * 16 + ly;
              const int localX = sx * 16 + lx;
              const int localY = sy * 16 + ly;
              const int local = localY * kChunkCells + localX;
              BlockData& c = mBlocks.at(x, y);

              if (c.foreground != air) {
                SetRandomDecoration(random, c.foreground, true);
                ApplyEdgeVariant(random, c.foreground, x, y, mBlocks.at(x, y + 1).foreground == air,
                                 mBlocks.at(x, y - 1).foreground == air, mBlocks.at(x - 1, y).foreground == air,
                                 mBlocks.at(x + 1, y).foreground == air);
                chunk->foreground[local] = c.foreground;
                chunk->dirty[subChunk] = 1;
                if (InTreeSet(ResolveSlopedBlock(c.foreground.type))) ++tree;
              }

              if (c.background == air) {
                ++open;
              } else {
                SetRandomDecoration(random, c.background, false);
                chunk->background[local] = c.background;
                chunk->dirty[subChunk] = 1;
                ++wall;
                if (mushroomsGrow && InMushroomWallSet(c.background.type) && c.foreground == air) {
                  if (CellEmpty(mBlocks.at(x, y + 1)) && random.uniform() < 0.4) {
                    mushrooms.push_back(Mushrooms(mushroomsTop, x, y));
                  }
                  if (CellEmpty(mBlocks.at(x - 1, y)) && random.uniform() < 0.3) {
                    mushrooms.push_back(Mushrooms(mushroomsLeft, x, y));
                  }
                  if (CellEmpty(mBlocks.at(x + 1, y)) && random.uniform() < 0.3) {
                    mushrooms.push_back(Mushrooms(mushroomsRight, x, y));
                  }
                }
              }

              if (fluidManager != nullptr && c.fluid) {
                if (!fluidManager->hasChunk(cx, cy)) {
                  TQ_LOG(FATAL) << "Check failed: (fm->hasFluidChunk(cx, cy)): ";
                } else {
                  FluidChunk& fluidChunk = fluidManager->getChunk(cx, cy);
                  if (!fluidChunk.hasSubChunk(sx, sy)) fluidChunk.createSubChunk(sx, sy);
                  fluidChunk.findCell(static_cast<unsigned>(localX), localY)->set(c.fluidKind, FluidCell::kFull, true);
                }
              }
              if (fireManager != nullptr && c.fire) {
                if (!fireManager->hasChunk(cx, cy)) {
                  TQ_LOG(FATAL) << "Check failed: (fire->hasFireChunk(cx, cy)): ";
                } else {
                  FireChunk& fireChunk = fireManager->getChunk(cx, cy);
                  if (!fireChunk.hasSubChunk(sx, sy)) fireChunk.createSubChunk(sx, sy);
                  fireChunk.findCell(static_cast<unsigned>(localX), localY)->set(8, InvalidID);
                }
              }
            }
          }
          mWorldGenerator->getAmbientSound(cx + 1, cy + 1, sx, sy) =
              AmbientSoundSubChunk{0.0, tree / 256.0, wall / 256.0, open / 256.0};
        }
      }
    }
  }

  // 5. The objects become entities: the mushrooms first, then the layers.
  Region& where = region();
  PopulateWorldWithWorldObjects(random, mWorldGenerator, where, *world, mushrooms);
  for (const std::vector<WorldObjectInfo>& layer : mObjects) {
    PopulateWorldWithWorldObjects(random, mWorldGenerator, where, *world, layer);
  }
}

}  // namespace tq
