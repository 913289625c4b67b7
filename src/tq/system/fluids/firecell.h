#pragma once
// One block cell's fire state and the record of a fire sub-chunk (its 256
// cells and the fire manager's bookkeeping of it).

#include <cstdint>

#include "tq/common/strongalias.h"

namespace tq {

// The highest fire level: that of a freshly generated fire.
inline constexpr std::uint8_t kMaxFireLevel = 8;

struct FireCell {
  std::uint8_t fire = 0;  // level 0 (none) .. 7; freshly generated fires hold 8
  std::uint8_t nextFire = 0;
  float burnTime = 0.0f;
  float blockHealth = 0.0f;
  EntityID cause = InvalidID;  // who started it; travels with the fire
  bool prepared = false;
  bool hasBlock = false;
  bool noForeground = false;
  bool blockBelow = false;
  bool noForegroundBelow = false;
  bool flammable = false;
  bool canBurnToDeath = false;  // the preparation sets it for a block
  bool meltable = false;
  bool caughtThisPass = false;
  bool burningWall = false;

  // How other parts light a cell; the caller then wakes the cell's sub-chunk.
  // The block's health stays: only the preparation reads it from the block,
  // and a cell lit again must still burn for its block's whole health.
  void set(std::uint8_t level, EntityID entity) {
    fire = nextFire = level;
    burnTime = 0.0f;
    caughtThisPass = false;
    cause = entity;
  }

  // Water or rain put the fire out; the block keeps its health, as above.
  void putOut() {
    fire = nextFire = 0;
    burnTime = 0.0f;
    caughtThisPass = false;
    cause = InvalidID;
  }
};

struct FireSubChunkData {
  FireCell cells[256];
  bool committed = false;
  bool swept = false;
  bool flowedAsNeighbour = false;
  bool prepared = false;
  bool asleep = false;
  int burningCells = 0;  // cells that held fire in the last pass
};

}  // namespace tq
