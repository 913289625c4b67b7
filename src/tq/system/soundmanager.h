#pragma once
// The sound manager: effects, and the ambient sounds of the world kept per
// sub-chunk cell. Only what other systems ask of it is declared so far.

#include "tq/common/strongalias.h"

namespace tq {

class SoundManager {
 public:
  // Drops the entity's entries from every ambient cell.
  void removeAmbientEntries(EntityID entity);
};

}  // namespace tq
