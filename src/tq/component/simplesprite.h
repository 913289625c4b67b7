#pragma once
// tq::SimpleSprite: one fixed picture drawn for the entity.

#include "tq/component/component.h"
#include "tq/renderer/sprites/sprite.h"

namespace tq {

struct SimpleSprite : Component {
  Sprite sprite;
};

}  // namespace tq
