#pragma once
// Status effects for the effect tests, made in a line each.

#include "tq/common/statuseffect.h"

namespace tq::test {

inline StatusEffect Effect(StatusEffectType type, EffectDuration duration = EffectDuration::Permanent,
                           double value = 1.0, double seconds = 0.0) {
  StatusEffect e;
  e.type = type;
  e.durationType = duration;
  e.value = value;
  e.duration = seconds;
  return e;
}

}  // namespace tq::test
