#pragma once
// tq::Animal: the state of an animal: its species marks, mode and action,
// the timers of its movement routine, its flight, hover, swim and leap state
// and its tweens. The animal controller gives the fields their meaning
// (controllers/animalcontroller.h). Owns nothing.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/ringbuffer.h"
#include "tq/common/strongalias.h"
#include "tq/common/tween.h"
#include "tq/component/component.h"

namespace tq {

enum class AnimalMode : std::int32_t { Wander = 0, Asleep = 1, Flee = 2, Hostile = 3, Tweened = 4 };

enum class AnimalAction : std::int32_t {
  Showing = 0,
  Hidden = 1,
  Waking = 2,
  FallingAsleep = 3,
  Walking = 4,
  Idle = 5,
  Hopping = 6,
  Airborne = 7,
  ChargeWindUp = 8,
  Charging = 9,
};

// An elastic pose tween: from one pose to another over duration seconds.
struct PoseTween {
  TweenState from;
  TweenState to;
  float duration = 0.0f;
  float progress = 0.0f;
};

struct Animal : Component {
  // ---- dormancy, species set-up and configuration ----
  bool mDormant = false;  // far from the view: its Physics is disabled
  bool mWaking = false;   // Physics enabled again, waiting for the body
  Mobility mSpawnMobility = Mobility::Walk;  // the mob table's, copied by the spawner
  AnimalMode mMode = AnimalMode::Wander;
  AnimalAction mAction = AnimalAction::Showing;
  float mSizeFactorX = 1.0f;  // of the mob's size variant
  float mSizeFactorY = 1.0f;
  bool mFriendly = false;  // the mob table's "friendly"
  bool mKnocked = false;   // hit by a charger, until it lands
  bool mPig = false;       // never flees when hurt
  EntityID mLeader = InvalidID;  // the entity a hoverer flies in formation with
  bool mSetUp = false;
  std::int32_t mFacing = 1;  // 1 right, 0 left
  bool mLanded = false;
  bool mTakeoffDone = false;
  bool mHasHide = false;
  bool mOnGround = false;
  bool mInWater = false;
  bool mWaterChanged = false;

  // ---- timers of the movement and behaviours ----
  double mTimer = 0.0;
  double mEdgeTimer = 0.0;
  double mWallScanTimer = 0.0;
  double mFleeTimer = 0.0;
  double mEmoteTimer = 0.0;  // -1: not scheduled yet
  double mEmoteTime = 0.0;
  double mCooldown = 0.0;
  bool mEmoting = false;
  RingBuffer<sf::Vector2<double>, 32> mPositionHistory;
  float mSampleTimer = 0.0f;
  float mTrappedTimer = 0.0f;
  bool mLeaping = false;
  float mLeapTime = 0.0f;
  bool mCryDone = false;
  bool mCryPending = false;
  double mCryTimer = 0.0;
  double mAttackCooldown = 0.0;
  std::int32_t mAttackTick = 0;
  bool mHurt = false;  // stunned by damage
  float mHurtTimer = 0.0f;
  Mobility mMobility = Mobility::Walk;  // selects the movement routine
  bool mTwoStepPaused = false;
  std::int32_t mTwoStepFrame = -1;
  double mTwoStepTime = 0.0;
  bool mSleeper = false;
  bool mHasJump = false;
  bool mHasFall = false;

  // ---- flight, hover and swim ----
  std::int32_t mFlightState = 0;
  sf::Vector2f mFlightVelocity{0.0f, 0.0f};
  sf::Vector2f mPrevFlightVelocity{0.0f, 0.0f};
  float mHoverSpeed = 1.0f;
  float mFlightTime = 0.0f;
  std::int32_t mHoverState = 0;
  bool mRestsOnWall = false;
  float mPerchTime = 0.0f;
  std::int32_t mSavedLayer = 0;
  std::int32_t mSwimState = 0;
  sf::Vector2f mSwimDirection{0.0f, 0.0f};
  sf::Vector2f mLastSwimDirection{0.0f, 0.0f};
  double mStrandedTime = 0.0;

  // ---- species ----
  bool mIsKomodo = false;
  double mDroolTimer = 0.0;
  bool mIsSnowMenace = false;
  bool mIsCharger = false;
  double mChargeTimer = 0.0;
  bool mIsWyrm = false;
  double mStuckTimer = 0.0;
  double mLaserTimer = 0.0;
  bool mIsSpider = false;
  bool mWeavesWebs = false;
  bool mSpitsVolley = false;
  bool mSpitsSingle = false;
  float mSpitTimer = 0.0f;

  // ---- tweens ----
  PoseTween mPoseTween;  // played in mode Tweened
  Tween mEmoteTween;     // multiplies the frame scale while active
  Tween mLungeTween;     // moves the animation pose while active

  // Held still (the region editor): walking-creature control applies no walking.
  bool hold = false;
};

}  // namespace tq
