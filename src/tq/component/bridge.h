#pragma once
// tq::Bridge: a bridge built between two cliff edges.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Bridge : Component {
  static constexpr int kMaxPlanks = 30;

  Bridge() = default;
  Bridge(const Bridge&) = default;
  Bridge& operator=(const Bridge&) = default;
  ~Bridge() { planks.clear(); }

  vek::inlined_vector<EntityID, kMaxPlanks> planks;  // in the order laid
  EntityID westPost = InvalidID;
  EntityID eastPost = InvalidID;
  std::int32_t type = 0;  // style 0 to 3
};

}  // namespace tq
