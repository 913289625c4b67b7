#pragma once
// tq::Interactive: something the player can use (doors, chests, machines that
// take an item, creatures that talk).

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "tq/renderer/sprite.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Interactive : Component {
  Interactive() = default;
  Interactive(const Interactive&) = default;
  Interactive& operator=(const Interactive&) = default;
  ~Interactive() { acceptedItems.clear(); }

  std::int32_t kind = 4;  // interaction kind
  bool behaviourFlags[4] = {false, false, false, false};
  bool open = false;  // a door or hatch stands open
  std::int32_t state = 0;
  std::int32_t index = -1;
  std::int32_t values[2] = {0, 0};
  bool takesItem = false;
  ResourceID item{};  // the item it takes (a key, a crystal)
  EntityID linked[2] = {};
  vek::inlined_vector<ResourceID, 4> acceptedItems;
  bool flags2[2] = {false, false};
  Sprite sprite;  // interaction icon shown over the entity
  std::uint8_t iconState[16] = {};
  std::uint32_t iconWords[2] = {0, 0};
  float timer = -1.0f;
};

}  // namespace tq
