// The dungeon's stored plan: the plan-cell grid and an empty plan record.

#include <cstdint>
#include <utility>
#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/generator/dungeon/dungeongenerator.h"

namespace tq {

namespace {

constexpr std::int32_t kPlanFormat = 1;

}  // namespace

void DungeonGenerator::PlanCell::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(room);
  archive.serialise(component);
  archive.serialise(inRoom);
  archive.serialise(tunnel);
}

void DungeonGenerator::Plan::serialise(Archive& archive, std::uint32_t /*version*/) {
  // Written as 0, ignored when read.
  std::int32_t reserved = 0;
  archive.serialise(reserved);
}

void DungeonGenerator::savePlan(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(kPlanFormat);
  archive.serialiseVersion(1);
  archive.serialise(mPlan);
  archive.serialiseVersion(1);
  Plan plan;
  archive.serialiseStruct(plan);
}

void DungeonGenerator::loadPlan(std::istream& in) {
  // A damaged plan, read from a save, is a warning and leaves an empty grid,
  // never a stop.
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  Archive archive(&in, "DungeonGenerator::Plan");
  archive.serialiseMarker();
  std::int32_t format = 0;
  archive.serialise(format);
  if (!archive.fail() && format != kPlanFormat) return;
  Array2D<PlanCell> cells;
  if (!archive.fail()) {
    archive.serialiseVersion(1);
    archive.serialise(cells);
    Plan plan;
    archive.serialiseVersion(1);
    archive.serialiseStruct(plan);
  }
  if (archive.fail()) {
    mPlan.reset();
    return;
  }
  mPlan = std::move(cells);
}

}  // namespace tq
