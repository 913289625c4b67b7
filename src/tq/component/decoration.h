#pragma once
// tq::Decoration: a sprite carried by another entity (a plume, a flail head,
// a chest or back piece), placed every frame at an attach point of the
// carrier's current sprite frame by the decoration system. Plain bytes.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

struct Decoration : Component {
  // 0 held rigidly; 1 hangs from a physics body of its own; 2 rides a body
  // that is driven to the attach point's position and angle.
  std::int32_t mKind = 1;
  // 0 and 1: the sprite sits exactly at the computed position (0 also pins
  // the body to it); 2: the sprite moves halfway there each frame.
  std::int32_t mPlacement = 1;
  std::int32_t mSpin = 0;  // 1: mAngle turns by mSpinSpeed
  EntityID mParent = InvalidID;  // the carrier
  // Attach point of the carrier's current frame; -1: the carrier's own draw
  // transform.
  std::int32_t mAnchor = -1;
  sf::Vector2<double> mOffset{0.0, 0.0};  // blocks, in the carrier's frame
  double mAngle = 0.0;                    // extra degrees
  double mUnused[2] = {0.0, 0.0};         // kept in the record; nothing reads them
  bool mBodyFlag = true;  // copied into the body's Physics when it is made
  // Hanging bodies: keep the attach point's angle and scale instead of the body's.
  bool mKeepCarrierTransform = false;
  float mSpinSpeed = 1.0f;  // degrees per second
  bool mCreated = false;    // the body (if any) has been made
  EntityID mBody = InvalidID;
};

}  // namespace tq
