// Block, fluid and fire changes. Every change of a cell goes through one of
// these so that all systems see it in the same order; the handlers write the
// world or the managers' cells and tell the caches that depend on the cell.

#include <cstdint>

#include "tq/common/log.h"
#include "tq/controllers/aicontroller.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// The aim-lock states that hold a block, and a placement or attachment.
constexpr int kAimBlockLocked = 2;
constexpr int kAimPlaceLocked = 6;
constexpr std::uint8_t kFireLit = 7;

World* CurrentWorld() { return gCore != nullptr ? gCore->world : nullptr; }

// Without a world the frame is the fixed three by three chunks.
bool InsideWorld(const World* world, std::uint32_t x, std::uint32_t y) {
  const int wide = world != nullptr ? world->chunksWide() : WorldWidth;
  const int high = world != nullptr ? world->chunksHigh() : WorldHeight;
  return x < static_cast<std::uint32_t>(wide) * kChunkCells && y < static_cast<std::uint32_t>(high) * kChunkCells;
}

// The cell's chunk among the played ones (the outer ring never is); the
// managers' chunk index is one less.
bool CentreChunkOf(std::uint32_t x, std::uint32_t y, int& cx, int& cy) {
  const World* world = CurrentWorld();
  const int wide = world != nullptr ? world->chunksWide() : WorldWidth;
  const int high = world != nullptr ? world->chunksHigh() : WorldHeight;
  const std::uint32_t chunkX = x / kChunkCells;
  const std::uint32_t chunkY = y / kChunkCells;
  if (chunkX == 0 || chunkY == 0 || chunkX >= static_cast<std::uint32_t>(wide - 1) ||
      chunkY >= static_cast<std::uint32_t>(high - 1)) {
    return false;
  }
  cx = static_cast<int>(chunkX);
  cy = static_cast<int>(chunkY);
  return true;
}

bool ControllerActive() { return gCore->isControllerMode(); }

void MarkNeighboursDirty(World& world, std::uint32_t x, std::uint32_t y) {
  world.markDirty(x, y + 1);
  world.markDirty(x + 1, y);
  world.markDirty(x - 1, y);
  world.markDirty(x, y - 1);
}

// A foreground change reaches fluids and the AI's path grid; walls do not.
void TellForegroundChanged(std::uint32_t x, std::uint32_t y) {
  if (gCore->fluidManager != nullptr) gCore->fluidManager->wakeAround(static_cast<int>(x), static_cast<int>(y));
  if (gCore->aiController != nullptr) {
    gCore->aiController->onBlockChanged(static_cast<int>(x), static_cast<int>(y), false);
  }
}

void InvalidateLighting(std::uint32_t x, std::uint32_t y) {
  if (gCore->renderer != nullptr) gCore->renderer->invalidateLightingAt(x, y, false);
}

}  // namespace

template <>
void EventPump::handle<EvSetBlock>(EvSetBlock& record) {
  const std::uint32_t x = record.x;
  const std::uint32_t y = record.y;
  const bool foreground = !record.wall;
  World* world = CurrentWorld();
  // The world ignores writes outside its live chunk; nothing else needs
  // telling of them.
  const int chunkX = static_cast<int>(x / kChunkCells);
  const int chunkY = static_cast<int>(y / kChunkCells);
  if (world == nullptr || world->getChunk(chunkX, chunkY) == nullptr) {
    broadcastEvent(record);
    return;
  }

  const Block old = world->getBlockInLayer(x, y, foreground);
  Block block(record.type);
  block.setPackedState(record.data);

  bool lighting = true;
  if (foreground) {
    world->setBlock(x, y, block);
    if (mHost != nullptr) mHost->updateBlockEmitter(static_cast<int>(x), static_cast<int>(y));
    // Cover grown into an empty cell lets the light through as before.
    if (old.type == 0 && GetBlockInfo(block.type, true).isCover) lighting = false;
  } else {
    world->setBackgroundBlock(x, y, block);
  }

  if (block != old) {
    if (lighting) InvalidateLighting(x, y);
    MarkNeighboursDirty(*world, x, y);
    if (foreground) TellForegroundChanged(x, y);
    if (gCore->fireManager != nullptr) gCore->fireManager->wakeAround(static_cast<int>(x), static_cast<int>(y));
    if (mHost != nullptr) mHost->queueMinimapCell(static_cast<int>(x), static_cast<int>(y));
  }

  // A block set into a burning cell puts the fire out.
  EvSetFire putOut;
  putOut.what = InvalidID;
  putOut.x = x;
  putOut.y = y;
  putOut.fire = false;
  post(putOut);

  if (mHost != nullptr && ControllerActive()) {
    const RegionEventState& state = mHost->eventState();
    const AimLock& lock = state.mAimLock;
    if (lock.state == kAimPlaceLocked && lock.placeLocked &&
        lock.cell == sf::Vector2i(static_cast<int>(x), static_cast<int>(y))) {
      mHost->retargetPlace();
    }
  }

  broadcastEvent(record);
}

template <>
void EventPump::handle<EvClearBlock>(EvClearBlock& record) {
  const std::uint32_t x = record.x;
  const std::uint32_t y = record.y;
  const bool foreground = !record.wall;
  World* world = CurrentWorld();
  if (!InsideWorld(world, x, y)) return;

  const Block old = world != nullptr ? world->getBlockInLayer(x, y, foreground) : Block();
  // Writing air over air would only mark the cell's tiles for nothing.
  if (old != Block()) {
    if (foreground) {
      world->setBlock(x, y, Block());
    } else {
      world->setBackgroundBlock(x, y, Block());
    }
  }
  if (old.type != 0) {
    world->markDirty(x - 1, y);
    world->markDirty(x + 1, y);
    world->markDirty(x, y - 1);
    world->markDirty(x, y + 1);
    InvalidateLighting(x, y);
    if (foreground) {
      if (gCore->renderer != nullptr) gCore->renderer->invalidateFowAt(x, y);
      TellForegroundChanged(x, y);
    }
    if (gCore->fireManager != nullptr) gCore->fireManager->wakeAround(static_cast<int>(x), static_cast<int>(y));
    if (mHost != nullptr) {
      mHost->queueMinimapCell(static_cast<int>(x), static_cast<int>(y));
      const RegionEventState& state = mHost->eventState();
      const AimLock& lock = state.mAimLock;
      if (ControllerActive() && lock.state == kAimBlockLocked && lock.lockedBlock &&
          lock.cell == sf::Vector2i(static_cast<int>(x), static_cast<int>(y)) && lock.background == record.wall) {
        mHost->retargetBlock();
      }
    }
  }

  broadcastEvent(record);
}

template <>
void EventPump::handle<EvSetWater>(EvSetWater& record) {
  int cx = 0;
  int cy = 0;
  FluidManager* fluids = gCore != nullptr ? gCore->fluidManager : nullptr;
  if (fluids != nullptr && CentreChunkOf(record.x, record.y, cx, cy)) {
    if (!fluids->hasChunk(cx - 1, cy - 1)) {
      TQ_LOG(WARN) << "No fluid chunk at " << (cx - 1) << "," << (cy - 1);
    } else {
      FluidChunk& chunk = fluids->getChunk(cx - 1, cy - 1);
      const int lx = static_cast<int>(record.x % kChunkCells);
      const int ly = static_cast<int>(record.y % kChunkCells);
      FluidSubChunkData* data = chunk.getSubChunk(lx / 16, ly / 16);
      // No sub-chunk means no water there to take away.
      if (data == nullptr && record.amount != 0) data = chunk.createSubChunk(lx / 16, ly / 16);
      if (data != nullptr) {
        data->cells[FluidChunk::cellIndex(lx, ly)].set(static_cast<std::uint8_t>(record.type), record.amount,
                                                        record.source);
        data->asleep = false;
      }
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvSetFire>(EvSetFire& record) {
  if (mHost != nullptr && mHost->eventState().mFluidsAndFirePaused) return;

  int cx = 0;
  int cy = 0;
  FireManager* fires = gCore != nullptr ? gCore->fireManager : nullptr;
  if (fires != nullptr && CentreChunkOf(record.x, record.y, cx, cy) && fires->hasChunk(cx - 1, cy - 1)) {
    FireChunk& chunk = fires->getChunk(cx - 1, cy - 1);
    const int lx = static_cast<int>(record.x % kChunkCells);
    const int ly = static_cast<int>(record.y % kChunkCells);
    FireSubChunkData* data = chunk.getSubChunk(lx / 16, ly / 16);
    // Putting out a fire where none was kept does nothing.
    if (data == nullptr && record.fire) data = chunk.createSubChunk(lx / 16, ly / 16);
    if (data != nullptr) {
      FireCell& cell = data->cells[FireChunk::cellIndex(lx, ly)];
      if (cell.flammable) {
        cell.set(record.fire ? kFireLit : 0, record.what);
        data->asleep = false;
      }
    }
  }
  broadcastEvent(record);
}

}  // namespace tq
