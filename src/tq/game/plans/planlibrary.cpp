// The library plans are data: one file per plan in content/plans, embedded in
// the game library (planfiles.h). A plan's builder reads its file on every
// call, so builders keep no state, any thread may call them, and two calls
// give equal plans. A file that does not read is a failed check naming it.

#include <string>

#include "tq/common/log.h"
#include "tq/game/plans/planfile_json.h"
#include "tq/game/plans/planfiles.h"
#include "tq/game/plans/plantable.h"

namespace tq {

PlanBuilder LibraryPlanBuilder(std::string_view name) {
  constexpr std::string_view kExtension = ".json";
  for (std::size_t i = 0; i < gPlanFilesCount; ++i) {
    const PlanFileText file = gPlanFiles[i];
    const std::string_view fileName(file.name);
    if (fileName.size() != name.size() + kExtension.size() || !fileName.starts_with(name) ||
        !fileName.ends_with(kExtension)) {
      continue;
    }
    return [file] {
      GamePlan plan;
      std::string error;
      const bool read = ReadPlanJson(file.text, file.name, plan, error);
      TQ_CHECK(read) << "The plan file " << file.name << " does not read: " << error;
      return plan;
    };
  }
  return {};
}

}  // namespace tq
