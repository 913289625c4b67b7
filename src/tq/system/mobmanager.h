#pragma once
// The mob table: one tq::MobInfo per mob type, read from the package's "mob"
// resources and never changed afterwards. Only the fields that their first
// readers need are declared so far; the loader and the rest of the record
// come with the table.

#include <cstdint>
#include <functional>

#include "tq/common/strongalias.h"

namespace tq {

// How a mob type moves.
enum class Mobility : std::int32_t {
  Walk = 0,
  Jump = 1,
  Fly = 2,
  Dart = 3,
  Hover = 4,
  Slug = 5,
  Swim = 6,
  Immobile = 7,
};

struct MobInfo {
  ResourceID id;
  Mobility mobility = Mobility::Walk;
  bool buoyant = false;  // floats up to the surface of a fluid
  std::int32_t size = 2;  // tiny 0, small 1, medium 2, large 3, massive 4
};

class MobManager {
 public:
  // The record of a mob type, null for an unknown id.
  const MobInfo* getMobInfo(ResourceID id) const;
};

// The core's mob table's record of a mob type; null without a table.
const MobInfo* MOB_INFO(ResourceID id);

// Test seam: while set, MOB_INFO answers with it (unit tests load no table).
using MobInfoLookup = std::function<const MobInfo*(ResourceID)>;
void SetMobInfoLookupForTests(MobInfoLookup lookup);

}  // namespace tq
