#pragma once
// One block cell's fluid state and the record of a fluid sub-chunk (its 256
// cells and the fluid manager's bookkeeping of it).

#include <cstdint>

#include "vek/inlined_vector.h"

namespace tq {

// The kinds a cell's type may hold (tq::Fluid): water 0, swamp 1, lava 2 and
// mud 4. Readers of saved kinds refuse the others.
inline bool IsKnownFluidKind(std::uint8_t kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 4; }

struct FluidCell {
  static constexpr std::uint8_t kFull = 7;

  bool isSource = false;
  bool sourceWoken = false;
  std::uint8_t type = 0;  // a tq::Fluid
  std::uint8_t nextType = 0;
  std::uint8_t amount = 0;  // 0 dry .. 7 full
  std::uint8_t nextAmount = 0;
  std::uint8_t lastAmount = 0;
  bool fed = false;
  bool fedFromAbove = false;
  bool fedFromRight = false;
  bool fedFromLeft = false;
  std::uint8_t drainCountdown = 4;
  bool open = false;
  bool canFlow[4] = {};
  bool leftSupported = false;
  bool rightSupported = false;

  // How other parts put fluid into a cell; the caller then wakes the cell's
  // sub-chunk.
  void set(std::uint8_t fluidType, std::uint8_t fluidAmount, bool source) {
    type = fluidType;
    amount = nextAmount = lastAmount = fluidAmount;
    isSource = source;
    sourceWoken = false;
    fed = false;
    drainCountdown = 4;
  }
};

struct FluidSubChunkData {
  // A visible flow of the last pass (cell coordinates within the chunk).
  struct WaterFlow {
    std::uint8_t type = 0;
    bool fromAbove = false;
    int x = 0;
    int y = 0;
    std::uint8_t amount = 0;
    bool fromRight = false;
    bool fromLeft = false;
  };

  FluidCell cells[256];
  bool committed = false;
  bool swept = false;
  bool flowedAsNeighbour = false;
  bool prepared = false;
  bool asleep = false;
  bool empty = false;
  bool needsRedraw = true;  // the tile renderer's; set for a new sub-chunk
  vek::inlined_vector<WaterFlow, 32> flows;
  int sideFedCells = 0;
  int fallingCells = 0;
  int sourceCells = 0;
  int fluidCells = 0;
  int lavaCells = 0;
};

}  // namespace tq
