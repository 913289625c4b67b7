// The plan libraries are not built yet (see core_systems.cpp): no library plan
// has data, so the chooser sees only the test plan.

#include "tq/game/plantable.h"

namespace tq {

PlanBuilder LibraryPlanBuilder(std::string_view) { return {}; }

}  // namespace tq
