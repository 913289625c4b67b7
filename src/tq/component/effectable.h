#pragma once
// tq::Effectable: an entity that can carry status effects: its active
// statuses, the flags and values they switch on, and its fire timers.

#include <cstdint>

#include "tq/component/component.h"
#include "tq/component/status.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Effectable : Component {
  static constexpr int MaxStatusEffects = 64;
  static constexpr int kDamageTypeCount = 12;

  // How deep the entity is in one kind of fluid.
  struct Submersion {
    bool full = false;  // the whole body is under
    bool head = false;  // the head is under
  };

  // Written out rather than defaulted: `Effectable()` would otherwise
  // zero the whole status storage (some 16 KB) before every copy into the
  // store, once for each placed world object. Every member has its own
  // initialiser and the storage is built on demand.
  Effectable() {}
  Effectable(const Effectable&) = default;
  Effectable& operator=(const Effectable&) = default;
  ~Effectable() { statuses.clear(); }

  vek::inlined_vector<Status, MaxStatusEffects> statuses;
  bool flammable = true;
  bool kindling = false;  // a burning entity spreads fire every 2 s, not 3
  // The world-object system's fire timers, in seconds: no rain or water
  // check while extinguishCooldown runs, no catching fire while
  // igniteCooldown runs, no spreading while fireSpreadTimer runs.
  double extinguishCooldown = 0.0;
  double igniteCooldown = 0.0;
  double fireSpreadTimer = 0.0;
  Submersion submerged[5];  // by tq::Fluid kind 0..4
  bool waterBreathing = false;
  bool blind = false;
  bool haggling = false;
  bool spawning = false;  // set while a spawning status protects a new arrival
  bool frenzied = false;
  bool immortal = false;  // bullets do not try to hurt it
  double resistances[kDamageTypeCount] = {};  // by tq::DamageType
  std::int32_t notifyDelay = 10;
};

}  // namespace tq
