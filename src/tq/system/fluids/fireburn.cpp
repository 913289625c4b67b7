// The fire manager's work on one sub-chunk: reading the blocks, and the
// passes that spread, burn and put out fires.

#include <algorithm>
#include <cstdint>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/game/gamestate.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/fluids/subchunkframe.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kRain = 2;
constexpr std::uint8_t kBurning = 7;
constexpr std::uint8_t kAfterBurnOut = 3;
constexpr int kRainShelterCells = 7;
constexpr double kCatchChance = 0.7;

// Walls burn only on the surface of a running game.
bool WallsBurnHere() {
  const GameState game = CurrentGameState();
  return game.running && IsSurfaceRegion(game.regionType);
}

// Lowers a fire by one of three steps picked at random; a fire that dies
// forgets who started it.
void DieDown(FireCell& cell, const int (&steps)[3]) {
  const int step = steps[CRand() % 3];
  cell.nextFire = static_cast<std::uint8_t>(cell.nextFire - std::min<int>(cell.nextFire, step));
  if (cell.nextFire == 0) cell.cause = InvalidID;
}

constexpr int kOpenAirSteps[3] = {3, 5, 7};
constexpr int kNoFuelSteps[3] = {1, 2, 3};

int WorldCellOf(int chunk, int cell) { return (chunk + 1) * 256 + cell; }

}  // namespace

void FireManager::prepareSubChunk(int cx, int cy, int sx, int sy) {
  FireChunk* fchunk = &getChunk(cx, cy);
  FireSubChunkData* slot = CheckedSubChunk(*fchunk, sx, sy);
  if (slot == nullptr || mWorld == nullptr) return;
  FireSubChunkData& data = *slot;
  const bool wallsBurn = WallsBurnHere();
  const World& world = *mWorld;

  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      FireCell& c = data.cells[FireChunk::cellIndex(lx, ly)];
      const auto wx = static_cast<std::uint32_t>(WorldCellOf(cx, sx * 16 + lx));
      const auto wy = static_cast<std::uint32_t>(WorldCellOf(cy, sy * 16 + ly));
      c.prepared = true;
      c.hasBlock = c.noForeground = c.blockBelow = c.noForegroundBelow = false;
      c.flammable = c.meltable = c.burningWall = false;
      c.canBurnToDeath = true;

      const Block f = world.getBlock(wx, wy);
      const Block g = world.getBackgroundBlock(wx, wy);
      c.noForeground = f.type == 0;
      if (f.type == 0 && g.type == 0) {
        c.burnTime = 0.0f;
        c.blockHealth = 0.0f;
      } else {
        c.hasBlock = true;
        const bool wall = f.type == 0;
        const BlockInfo& info = GetBlockInfo(wall ? g.type : f.type, !wall);
        c.burningWall = wall;
        // A locked block (the third state flag) neither burns nor melts.
        c.flammable = info.flammable && (wall ? wallsBurn : !f.locked);
        c.meltable = !wall && info.isMeltable && !f.locked;
        if (c.flammable) {
          c.blockHealth = static_cast<float>(info.health);
          c.canBurnToDeath = info.canBurnToDeath;
        }
      }

      const Block below = world.getBlock(wx, wy - 1);
      c.blockBelow = below.type != 0 || world.getBackgroundBlock(wx, wy - 1).type != 0;
      c.noForegroundBelow = below.type == 0;
    }
  }
}

void FireManager::burnSubChunk(int cx, int cy, int sx, int sy) {
  FireChunk* fchunk = &getChunk(cx, cy);
  FireSubChunkData* slot = CheckedSubChunk(*fchunk, sx, sy);
  if (slot == nullptr || mWorld == nullptr) return;
  FireSubChunkData& data = *slot;

  // The fluid in the same cells, where the fluid manager has any.
  const FluidSubChunkData* fluid = nullptr;
  FluidManager* fluids = gCore != nullptr ? gCore->fluidManager : nullptr;
  if (fluids != nullptr && fluids->hasChunk(cx, cy)) fluid = fluids->getChunk(cx, cy).getSubChunk(sx, sy);

  data.burningCells = 0;
  for (FireCell& cell : data.cells) cell.nextFire = cell.fire;
  if (mFrameCounter != 0) {
    quenchPass(cx, cy, sx, sy, data, fluid);
  } else {
    burnPass(cx, cy, sx, sy, *fchunk, data, fluid);
  }
}

// Frames between the burning ones: fires in fluid go out, and in rain so do
// fires open to the sky. The sub-chunk stays awake.
void FireManager::quenchPass(int cx, int cy, int sx, int sy, FireSubChunkData& data, const FluidSubChunkData* fluid) {
  data.asleep = false;
  const bool rain = gCore != nullptr && gCore->particleSystem != nullptr && gCore->particleSystem->mWeather == kRain;
  const World& world = *mWorld;
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const int i = FireChunk::cellIndex(lx, ly);
      FireCell& c = data.cells[i];
      if (!c.prepared || !(c.hasBlock || c.blockBelow) || c.nextFire == 0) continue;
      if (fluid != nullptr && fluid->cells[i].amount > 0) {
        c.putOut();
        continue;
      }
      if (rain) {
        const auto wx = static_cast<std::uint32_t>(WorldCellOf(cx, sx * 16 + lx));
        const auto wy = static_cast<std::uint32_t>(WorldCellOf(cy, sy * 16 + ly));
        // A solid block shelters the fire; a cell with no wall lets the rain in.
        for (int k = 1; k <= kRainShelterCells; ++k) {
          if (GetBlockInfo(world.getBlock(wx, wy + k).type, true).collision == COLLISION_TYPE_FULL) break;
          if (world.getBackgroundBlock(wx, wy + k) == Block()) {
            c.putOut();
            break;
          }
        }
      }
      ++data.burningCells;
    }
  }
}

// A neighbour's cell for catching: inside the chunk, or the edge cell of the
// chunk to the left, right or above; null where there is none.
const FireCell* FireManager::neighbourCell(const FireChunk& chunk, int cx, int cy, int x, int y, int direction) const {
  const SubChunkDirection d = kSubChunkDirections[direction];
  const int nx = x + d.dx;
  const int ny = y + d.dy;
  if (nx >= 0 && nx < 256 && ny >= 0 && ny < 256) return &chunk.getCell(static_cast<unsigned>(nx), ny);
  if (nx < 0 && mFireArray.hasChunk(cx - 1, cy)) return &mFireArray.get(cx - 1, cy)->getCell(255u, ny);
  if (nx > 255 && mFireArray.hasChunk(cx + 1, cy)) return &mFireArray.get(cx + 1, cy)->getCell(0u, ny);
  if (ny > 255 && mFireArray.hasChunk(cx, cy + 1)) return &mFireArray.get(cx, cy + 1)->getCell(static_cast<unsigned>(nx), 0);
  return nullptr;
}

// The burning frame: fires catch from their neighbours, burn their blocks
// down (or melt them), and die down where there is nothing to burn.
void FireManager::burnPass(int cx, int cy, int sx, int sy, FireChunk& chunk, FireSubChunkData& data,
                           const FluidSubChunkData* fluid) {
  const World& world = *mWorld;
  SubChunkBorders borders;
  bool anyChange = false;
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const int i = FireChunk::cellIndex(lx, ly);
      FireCell& c = data.cells[i];
      if (!c.prepared) continue;
      const int x = sx * 16 + lx;
      const int y = sy * 16 + ly;
      if (c.nextFire > 0) ++data.burningCells;

      if (!c.hasBlock && !c.blockBelow) {
        if (c.nextFire > 0) {
          DieDown(c, kOpenAirSteps);
          anyChange = true;
        }
        continue;
      }

      const bool wet = fluid != nullptr && fluid->cells[i].amount > 0;
      if (c.nextFire > 0 && wet) {
        c.putOut();
        anyChange = true;
        continue;
      }

      if (c.flammable && !wet) {
        for (int d = 0; d < 4; ++d) {
          const FireCell* n = neighbourCell(chunk, cx, cy, x, y, d);
          const std::uint8_t neighbourFire = n != nullptr ? n->fire : 0;
          if (c.fire == 0 && neighbourFire == 0) continue;
          c.caughtThisPass = false;
          const bool catches = static_cast<double>(CRand()) / CRAND_MAX < kCatchChance;
          if (catches && neighbourFire > c.fire) {
            c.nextFire = neighbourFire;
            c.cause = n->cause;
            c.caughtThisPass = true;
          }
          borders.mark(lx, ly);
          anyChange = true;
        }
      }

      if (c.nextFire == 0) continue;
      if (c.flammable) {
        c.nextFire = kBurning;
        if (c.canBurnToDeath) {
          c.burnTime = c.meltable ? c.blockHealth + 1.0f : c.burnTime + 1.0f;
          if (c.burnTime > c.blockHealth) burnOut(c, WorldCellOf(cx, x), WorldCellOf(cy, y), world);
        }
      } else {
        DieDown(c, kNoFuelSteps);
      }
      borders.mark(lx, ly);
      anyChange = true;
    }
  }
  QueueAcrossBorders(mFireArray, cx, cy, sx, sy, borders, mPendingSubChunks);
  data.asleep = !anyChange;
}

// The block at world cell (x, y) has burned through: it breaks, and ice
// turns to water.
void FireManager::burnOut(FireCell& c, int x, int y, const World& world) {
  EvMineBlock mine;
  mine.entity = InvalidID;
  mine.x = static_cast<std::uint32_t>(x);
  mine.y = static_cast<std::uint32_t>(y);
  mine.wall = c.burningWall;
  mine.miningType = MiningType::Smash;
  mine.miningLevel = 3;
  mine.crumble = false;
  mine.indexInChain = 1;
  mine.damage = 15.0;
  stream(mine, 0);

  const Block f = world.getBlock(mine.x, mine.y);
  if (GetBlockInfo(f.type, true).isMeltable) {
    c.putOut();
    EvSetWater water;
    water.x = mine.x;
    water.y = mine.y;
    water.amount = 7;
    water.source = false;
    water.type = Fluid::Water;
    stream(water, 0);
    if (gCore != nullptr && gCore->soundManager != nullptr) {
      gCore->soundManager->playSound(SFX_WATER_SPLASH, x, y, 1.0f);
    }
  } else {
    c.nextFire = kAfterBurnOut;
    c.burnTime = 0.0f;
    c.blockHealth = 0.0f;
  }
}

}  // namespace tq
