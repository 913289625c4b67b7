#pragma once
// tq::Breather: the breath of a creature that can drown. Plain bytes.

#include "tq/component/component.h"

namespace tq {

// With no breath left, drowning deals this damage each this many seconds.
constexpr float kDrowningDamage = 1.0f;
constexpr float kDrowningSeconds = 2.0f;

struct Breather : Component {
  Breather() = default;
  explicit Breather(float fullBreath) : breath(fullBreath), maxBreath(fullBreath) {}

  float drownTimer = 0.0f;  // seconds without breath since the last drowning damage
  float breath = 1.0f;      // breath left
  float maxBreath = 1.0f;   // a full lung
};

}  // namespace tq
