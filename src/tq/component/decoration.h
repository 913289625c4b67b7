#pragma once
// tq::Decoration: a sprite that follows another entity. Plain bytes.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/common/tween.h"
#include "tq/component/component.h"

namespace tq {

struct Decoration : Component {
  // 0 places the decoration itself; 1 and 2 create and drive a child entity.
  std::int32_t kind = 1;
  // 0 and 1 follow the parent's position plus the offset; 2 moves halfway there
  // each update.
  std::int32_t followMode = 1;
  std::int32_t rotationMode = 0;  // 1 spins
  EntityID parent = InvalidID;
  std::int32_t attachPoint = -1;  // -1 none
  TweenState local;               // own offset, rotation and scale
  bool childPhysicsFlag = true;   // handed to the child's physics record
  bool ignoreFacing = false;
  float spinSpeed = 1.0f;  // degrees per second
  bool initialised = false;
  EntityID child = InvalidID;
};

}  // namespace tq
