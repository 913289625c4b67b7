// The fluid section of a region save. Only whether each cell is a source,
// and its kind, is kept: flowing fluid is rebuilt by running the simulation
// after loading.

#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/fluids/subchunkframe.h"

namespace tq {

void FluidManager::save(std::ostream& out) const {
  SaveSubChunkSection(mFluidArray, out, [](Archive& archive, const FluidCell& cell) {
    SerialisedFluidCell record{static_cast<std::uint8_t>(cell.isSource ? 1 : 0), cell.type};
    archive.serialiseStruct(record);
  });
}

bool FluidManager::load(std::istream& in) {
  // A source of a kind the simulation does not know is water.
  int unknownKinds = 0;
  const bool loaded = LoadSubChunkSection(
      mFluidArray, in, "Fluid", [this] { reset(); },
      [&unknownKinds](Archive& archive, FluidCell& cell) {
        SerialisedFluidCell record;
        archive.serialiseStruct(record);
        if (archive.fail() || record.isSource == 0) return;
        if (!IsKnownFluidKind(record.type)) {
          ++unknownKinds;
          record.type = static_cast<std::uint8_t>(Fluid::Water);
        }
        cell.set(record.type, FluidCell::kFull, true);
      });
  if (unknownKinds > 0) {
    TQ_LOG(WARN) << "Fluid section has " << unknownKinds << " sources of unknown kinds; they are water";
  }
  return loaded;
}

}  // namespace tq
