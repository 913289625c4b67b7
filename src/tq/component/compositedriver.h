#pragma once
// tq::CompositeDriver: a body made of several part entities, each driven
// separately, with a fixed lookup from part name to part index.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "vek/fixed_string.h"
#include "vek/inlined_vector.h"

namespace tq {

struct CompositeDriver : Component {
  static constexpr int kMaxParts = MaxCompositeParts;

  // Part name to part index. A name longer than 32 characters is refused by
  // its fixed string.
  using PartNameMap = FixedMap<vek::fixed_string<32>, int, kMaxParts>;

  // One part of the body.
  struct SubDriver {
    EntityID entity = InvalidID;  // the child entity that shows this part
    // It draws a sprite of its own: its composite sprite names one, or its
    // sprite map was swapped for another since.
    bool spriteReplaced = false;
    bool flippedX = false;  // mirrored left-right
    bool flippedY = false;
    std::int32_t index = 0;  // the part's index in its composite sprite
  };

  CompositeDriver() = default;
  CompositeDriver(const CompositeDriver&) = default;
  CompositeDriver& operator=(const CompositeDriver&) = default;
  ~CompositeDriver() { parts.clear(); }

  std::int32_t rootIndex = 0;  // the composite sprite's root part
  vek::inlined_vector<SubDriver, kMaxParts> parts;  // in part-index order
  PartNameMap partNames;
};

}  // namespace tq
