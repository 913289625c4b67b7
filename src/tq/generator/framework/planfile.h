#pragma once
// The plan file of the generators that keep a terrain grid, a grid of plan
// cells and a plan record: the archive's marker, the format number, then the
// three parts, each after its version.

#include <cstdint>
#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

// One cell of the plan-cell grid of the generators that keep one number per
// four by four blocks.
struct GridPlanCell {
  std::int32_t value = 0;

  void serialise(Archive& archive, std::uint32_t /*version*/) { archive.serialise(value); }
  friend bool operator==(const GridPlanCell&, const GridPlanCell&) = default;
};

template <typename Cell, typename Plan>
void WriteGridPlan(std::ostream& out, std::int32_t format, Array2D<TerrainCell>& terrain, Array2D<Cell>& cells,
                   Plan& plan) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(format);
  archive.serialiseVersion(1);
  archive.serialise(terrain);
  archive.serialiseVersion(1);
  archive.serialise(cells);
  archive.serialiseVersion(2);
  archive.serialiseStruct(plan);
}

// Reads what WriteGridPlan wrote under the archive name ("<Class>::Plan").
// Another format leaves the plan as it is. A damaged plan, read from a save,
// is a warning and leaves an empty plan: half a plan would answer positions
// from garbage.
template <typename Cell, typename Plan>
void ReadGridPlan(std::istream& in, const char* archiveName, std::int32_t format, Array2D<TerrainCell>& terrain,
                  Array2D<Cell>& cells, Plan& plan) {
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  Archive archive(&in, archiveName);
  archive.serialiseMarker();
  std::int32_t stored = 0;
  archive.serialise(stored);
  if (!archive.fail() && stored != format) return;
  if (!archive.fail()) {
    archive.serialiseVersion(1);
    archive.serialise(terrain);
    archive.serialiseVersion(1);
    archive.serialise(cells);
    plan = Plan{};
    archive.serialiseVersion(2);
    archive.serialiseStruct(plan);
  }
  if (archive.fail()) {
    terrain.reset();
    cells.reset();
    plan = Plan{};
  }
}

}  // namespace tq
