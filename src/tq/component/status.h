#pragma once
// One active status of an entity: the effect it was given and the effect
// system's bookkeeping for it. Kept by value in the Effectable component's
// status list.

#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Status {
  StatusEffect effect;     // as the item, mob or world object defined it
  bool applied = false;    // set once the effect system has applied it
  int statusId = 0;        // the status's id within the entity; removal names it
  EntityID owner;          // who caused it (an item, a mob ...)
  int tag = 0;             // the poster's source tag
  bool innate = false;     // part of the entity's nature
  double elapsed = 0.0;    // seconds the status has been active
  double tickTimer = 0.0;  // seconds until it is applied again
  bool active = true;      // only active statuses are updated
  // Entities that show the status (particle emitters, companion mobs),
  // created when it is applied.
  vek::inlined_vector<EntityID, 8> linkedEntities;
};

}  // namespace tq
