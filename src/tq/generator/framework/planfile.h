#pragma once
// The plan file of the generators that keep a terrain grid, a grid of plan
// cells and a plan record: the archive's marker, the format number, then the
// three parts, each after its version (and the same without the terrain
// grid). Also what any plan read from a save may hold: positions inside the
// world.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

// Whether a point or a rectangle (generator cells, top the highest row) read
// from a plan lies in the world around a region of width by height chunks:
// the region and its frame of kWorldFrame cells on every side. Nothing a
// generator plans lies further out; such values are damage, and the
// arithmetic of later queries on them would leave int.
inline bool PlanPointInWorld(sf::Vector2i point, int width, int height) {
  const std::int64_t right = std::int64_t{width} * 256 + kWorldFrame;
  const std::int64_t top = std::int64_t{height} * 256 + kWorldFrame;
  return point.x >= -kWorldFrame && point.x <= right && point.y >= -kWorldFrame && point.y <= top;
}
inline bool PlanRectInWorld(const sf::IntRect& rect, int width, int height) {
  if (rect.width < 0 || rect.height < 0) return false;
  const std::int64_t right = std::int64_t{rect.left} + rect.width;
  const std::int64_t bottom = std::int64_t{rect.top} - rect.height;
  return PlanPointInWorld({rect.left, rect.top}, width, height) && right <= std::int64_t{width} * 256 + kWorldFrame &&
         bottom >= -kWorldFrame - 1;
}
// A row (of a surface, say) in the same world.
inline bool PlanRowInWorld(int row, int height) { return PlanPointInWorld({0, row}, 1, height); }

// The warning of a plan read whole whose values lie outside the world.
inline void WarnPlanOutsideWorld(const std::string& archiveName) {
  TQ_LOG(WARN) << archiveName << ": the plan holds positions outside the world; it is dropped";
}

// One cell of the plan-cell grid of the generators that keep one number per
// four by four blocks.
struct GridPlanCell {
  std::int32_t value = 0;

  void serialise(Archive& archive, std::uint32_t /*version*/) { archive.serialise(value); }
  friend bool operator==(const GridPlanCell&, const GridPlanCell&) = default;
};

// The record versions of the three parts of a grid plan file. A generator
// whose cell or plan record grew fields passes its own.
struct GridPlanVersions {
  std::uint32_t terrain = 1;
  std::uint32_t cells = 1;
  std::uint32_t plan = 2;
};

namespace detail {

// The parts of a plan file in order, with the terrain grid only when given.
template <typename Cell, typename Plan>
void WritePlanParts(std::ostream& out, std::int32_t format, Array2D<TerrainCell>* terrain, Array2D<Cell>& cells,
                    Plan& plan, const GridPlanVersions& versions) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(format);
  if (terrain != nullptr) {
    archive.serialiseVersion(versions.terrain);
    archive.serialise(*terrain);
  }
  archive.serialiseVersion(versions.cells);
  archive.serialise(cells);
  archive.serialiseVersion(versions.plan);
  archive.serialiseStruct(plan);
}

template <typename Cell, typename Plan, typename InWorld>
void ReadPlanParts(std::istream& in, const char* archiveName, std::int32_t format, Array2D<TerrainCell>* terrain,
                   Array2D<Cell>& cells, Plan& plan, InWorld&& inWorld, const GridPlanVersions& versions) {
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  Archive archive(&in, archiveName);
  archive.serialiseMarker();
  std::int32_t stored = 0;
  archive.serialise(stored);
  if (!archive.fail() && stored != format) return;
  bool damaged = archive.fail();
  if (!damaged) {
    if (terrain != nullptr) {
      archive.serialiseVersion(versions.terrain);
      archive.serialise(*terrain);
    }
    archive.serialiseVersion(versions.cells);
    archive.serialise(cells);
    plan = Plan{};
    archive.serialiseVersion(versions.plan);
    archive.serialiseStruct(plan);
    damaged = archive.fail();
    if (!damaged && !inWorld(plan)) {
      WarnPlanOutsideWorld(archiveName);
      damaged = true;
    }
  }
  if (damaged) {
    if (terrain != nullptr) terrain->reset();
    cells.reset();
    plan = Plan{};
  }
}

}  // namespace detail

template <typename Cell, typename Plan>
void WriteGridPlan(std::ostream& out, std::int32_t format, Array2D<TerrainCell>& terrain, Array2D<Cell>& cells,
                   Plan& plan, GridPlanVersions versions = {}) {
  detail::WritePlanParts(out, format, &terrain, cells, plan, versions);
}

// Reads what WriteGridPlan wrote under the archive name ("<Class>::Plan").
// Cells and plan come back with their unsaved fields at their defaults; the
// archive skips the bytes of a newer record that this build does not know.
// Another format leaves the plan as it is. A damaged plan, read from a save,
// is a warning and leaves an empty plan: half a plan would answer positions
// from garbage. So does a plan that inWorld(plan) refuses (its positions lie
// outside the world).
template <typename Cell, typename Plan, typename InWorld>
void ReadGridPlan(std::istream& in, const char* archiveName, std::int32_t format, Array2D<TerrainCell>& terrain,
                  Array2D<Cell>& cells, Plan& plan, InWorld&& inWorld, GridPlanVersions versions = {}) {
  detail::ReadPlanParts(in, archiveName, format, &terrain, cells, plan, std::forward<InWorld>(inWorld), versions);
}

// The same file without a terrain grid: the marker, the format, then the
// cells and the plan, each after its version.
template <typename Cell, typename Plan>
void WriteCellPlan(std::ostream& out, std::int32_t format, Array2D<Cell>& cells, Plan& plan, std::uint32_t cellVersion,
                   std::uint32_t planVersion) {
  detail::WritePlanParts(out, format, nullptr, cells, plan, GridPlanVersions{0, cellVersion, planVersion});
}

// Reads what WriteCellPlan wrote, as ReadGridPlan reads its file: another
// format leaves the plan as it is; a damaged plan, or one that inWorld
// refuses, is a warning and leaves an empty plan.
template <typename Cell, typename Plan, typename InWorld>
void ReadCellPlan(std::istream& in, const char* archiveName, std::int32_t format, Array2D<Cell>& cells, Plan& plan,
                  InWorld&& inWorld, std::uint32_t cellVersion, std::uint32_t planVersion) {
  detail::ReadPlanParts(in, archiveName, format, static_cast<Array2D<TerrainCell>*>(nullptr), cells, plan,
                        std::forward<InWorld>(inWorld), GridPlanVersions{0, cellVersion, planVersion});
}

}  // namespace tq
