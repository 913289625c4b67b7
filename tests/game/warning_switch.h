#pragma once
// Turns the item factory's warnings on or off for a scope and restores the
// switch on every exit.

#include "tq/game/items/itemglobals.h"

namespace tq::test {

class WarningSwitch {
 public:
  explicit WarningSwitch(bool on) : mPrevious(gLogItemWarnings) { gLogItemWarnings = on; }
  ~WarningSwitch() { gLogItemWarnings = mPrevious; }
  WarningSwitch(const WarningSwitch&) = delete;
  WarningSwitch& operator=(const WarningSwitch&) = delete;

 private:
  bool mPrevious;
};

}  // namespace tq::test
