#pragma once
// tq::Projectile: an arrow, a pebble or a lump of goop in flight. Plain bytes.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

struct Projectile : Component {
  std::int32_t type = 0;  // 0 arrow, 1 goop, 2 pebble
  float radius = 1.0f;    // of the circular collision shape
  float damage = 0.0f;
  std::int32_t damageType = 0;  // tq::DamageType
  bool explodes = false;        // bursts when it comes to rest
  EntityID owner = InvalidID;   // the launcher, whose contacts it ignores
  EntityID sourceItem = InvalidID;
};

}  // namespace tq
