// The fluid section of a region save. Only whether each cell is a source,
// and its kind, is kept: flowing fluid is rebuilt by running the simulation
// after loading.

#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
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
  return LoadSubChunkSection(
      mFluidArray, in, "Fluid", [this] { reset(); },
      [](Archive& archive, FluidCell& cell) {
        SerialisedFluidCell record;
        archive.serialiseStruct(record);
        if (archive.fail()) return;
        if (record.isSource != 0) cell.set(record.type, FluidCell::kFull, true);
      });
}

}  // namespace tq
