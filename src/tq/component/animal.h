#pragma once
// tq::Animal: the animation and movement state of an animal body. The animal
// controller gives the fields their meaning; unnamed state is grouped by
// width and default. Owns nothing.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/common/tween.h"
#include "tq/component/component.h"

namespace tq {

struct Animal : Component {
  static constexpr int kHistoryLength = 32;

  std::int16_t stateShort = 0;
  std::int32_t stateInts[3] = {0, 0, 0};
  float scale[2] = {1.0f, 1.0f};
  bool mFriendly = false;  // the mob table's "friendly"
  bool mPig = false;       // friendly and never runs off when hurt
  bool frozen = false;  // set while its AI sleeps
  EntityID followTarget = InvalidID;  // the entity it keeps close to
  bool moveFlag = false;
  std::int32_t moveInt = 1;
  std::int32_t moveInt2 = 0;
  std::int16_t moveShort = 0;
  bool moveFlag2 = false;
  std::uint8_t moveState[56] = {};
  bool moveFlag3 = false;
  sf::Vector2<double> history[kHistoryLength] = {};  // recent points
  std::int32_t target = -1;
  std::int32_t targetInt = 0;
  std::int16_t targetShort = 0;
  bool targetFlag = false;
  std::uint8_t targetState[16] = {};
  double targetDoubles[2] = {0.0, 0.0};
  float speed = 1.0f;
  std::int32_t animInt = 0;
  bool animFlag = false;
  std::int16_t animShort = 0;
  double animDoubles[5] = {};
  std::uint8_t animState[16] = {};
  std::int32_t direction = 1;
  TweenState poses[2];  // a pose pair
  std::int32_t poseInts[2] = {0, 0};
  Tween tweens[2];  // body animation tweens
  Mobility mobility = Mobility::Walk;  // fly, dart and hover make it airborne
  // Set by the animal controller: walking-creature control applies no walking.
  bool hold = false;
};

}  // namespace tq
