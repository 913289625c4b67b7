#pragma once
// Moves the region's camera every frame: follows a fixed position or an
// entity with a dead zone, a vertical look offset and a manual look up and
// down, blends towards a focus, shakes, keeps inside the region's limits and
// snaps to whole screen pixels. Runs in fixed steps of 5 ms, at most 20 a
// frame, so that the follow does not depend on the frame rate.

#include <functional>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class Camera;

enum CameraTrackMode : int { CTM_UNKNOWN = 0, CTM_DYNAMIC = 1, CTM_LOCKED = 2 };

// "CTM_DYNAMIC" and "CTM_LOCKED"; any other text is CTM_UNKNOWN.
CameraTrackMode StringToCameraTrackMode(const std::string& text);
const char* CameraTrackModeToString(int mode);

class CameraController {
 public:
  using Vec2d = sf::Vector2<double>;
  // Gives an entity's position and whether it is moving (its movement flag);
  // false when the entity is gone.
  using EntityLookup = std::function<bool(EntityID entity, Vec2d& position, bool& moving)>;

  static constexpr double kStep = 0.005;
  static constexpr int kMaxSteps = 20;

  CameraController() = default;

  // Set up by the region scene.
  void setCamera(Camera* camera) { mCamera = camera; }
  void setTrackMode(CameraTrackMode mode) { mTrackMode = mode; }
  // Left, top (the highest y), width and height in blocks.
  void setLimits(const sf::IntRect& limits) { mLimits = limits; }
  void setEntityLookup(EntityLookup lookup) { mEntityLookup = std::move(lookup); }
  void setTargetPosition(double x, double y);
  // The null entity clears the target.
  void setTargetEntity(EntityID entity, bool sampleMovement);
  void setMaximumLook(double v) { mMaximumLook = v; }
  void setDefaultLook(double v) { mDefaultLook = v; }
  void setReferenceHeight(double v) { mReferenceHeight = v; }
  void setUseReferenceHeight(bool on) { mUseReference = on; }
  // -1 down, 0 none, 1 up.
  void setLookInput(int input) { mLookInput = input; }
  void setFastLook(bool on) { mFastLook = on; }
  void setFocus(bool on) { mFocusOn = on; }
  void setFocusTarget(const Vec2d& target) { mFocusTarget = target; }
  void setFocusScale(double scale) { mFocusScale = scale; }
  void setClampToLimits(bool on) { mClampToLimits = on; }

  void clear();
  // The zoom that fits the limits into a window w pixels wide.
  double computeZoom(double windowWidth) const;
  void reset(double windowWidth, double windowHeight);
  // Puts the camera on its target at once.
  void snapToTarget();
  void shake(float strength, float decayPerSecond);
  void stopShake() { mShakeOn = false; }
  void update(double frameSeconds, double gameSeconds);
  // The centre kept inside the limits for the current view size.
  Vec2d clampToLimits(double x, double y) const;

  double getZoom() const { return mZoom; }
  // The look-ahead of an aimed item in hand: on or off, and how far.
  void setAimLookAhead(bool on, double distance) {
    mAimLookAhead = on;
    mAimDistance = distance;
  }
  bool isAimLookAheadOn() const { return mAimLookAhead; }
  double getAimDistance() const { return mAimDistance; }
  int getTargetKind() const { return mTargetKind; }
  EntityID getTargetEntity() const { return mTargetEntity; }
  Vec2d getFocusTarget() const { return mFocusTarget; }
  int getLookInput() const { return mLookInput; }
  Vec2d getSmoothedTarget() const { return mSmoothedTarget; }
  Vec2d getLookOffset() const { return mLookOffset; }
  Vec2d getDeadZoneCentre() const { return mDeadZoneCentre; }
  Vec2d getDeadZoneSize() const { return mDeadZoneSize; }
  double getLookUpFactor() const { return mLookUpFactor; }
  double getCurrentLook() const { return mCurrentLook; }
  double getLookTarget() const { return mLookTarget; }
  double getAccumulator() const { return mAccumulator; }
  bool isSnapPending() const { return mSnapPending; }
  bool isShaking() const { return mShakeOn; }
  float getShakeAmplitude() const { return mShakeAmplitude; }
  sf::Vector2f getShakeKick() const { return {mShakeX, mShakeY}; }
  Vec2d getManualLookOffset() const { return mManualLook; }

 private:
  // A ring of the 16 newest positions.
  struct Ring {
    Vec2d entries[16];
    int count = 0;
    int start = 0;
    void clear() { count = start = 0; }
    void push(const Vec2d& p);
    // The i-th newest (0 the newest).
    const Vec2d& newest(int i) const { return entries[(start + count - 1 - i) & 15]; }
  };

  Vec2d targetPoint() const;
  Vec2d viewBlocks() const;
  double lookOffsetFor(double look) const;
  void step(double dt);
  void sampleMovement(double dt);
  Vec2d followDynamic(double dt);
  Vec2d smoothTarget(const Vec2d& target, double dt);
  Vec2d averagePosition(const Vec2d& position);
  Vec2d updateManualLook(double dt);
  sf::Vector2f updateShake(double gameSeconds);
  int snapStep() const;

  Camera* mCamera = nullptr;
  CameraTrackMode mTrackMode = CTM_DYNAMIC;
  sf::IntRect mLimits{0, 0, 0, 0};
  EntityLookup mEntityLookup;

  int mTargetKind = 0;  // 0 none, 1 a fixed position, 2 an entity
  EntityID mTargetEntity{0};
  bool mSampleMovement = false;

  Ring mMovementSamples;
  int mSampleCount = 0;
  double mSampleTimer = 0.0;

  Vec2d mFixedTarget{0.0, 0.0};
  Vec2d mSmoothedTarget{0.0, 0.0};
  Vec2d mLookOffset{0.0, 0.0};
  Vec2d mRestTarget{0.0, 0.0};
  bool mUseReference = false;
  bool mSnapPending = false;

  double mMaximumLook = 0.0;
  double mDefaultLook = 0.0;
  double mReferenceHeight = 0.0;
  double mLookUpFactor = 0.0;
  double mLookDownFactor = 0.0;
  double mCurrentLook = 0.0;
  double mLookTarget = 0.0;
  double mLookReferenceHeight = 0.0;

  bool mClampToLimits = false;
  double mZoom = 1.0;
  bool mAimLookAhead = false;
  double mAimDistance = 4.0;

  Vec2d mDeadZoneCentre{0.0, 0.0};
  Vec2d mDeadZoneSize{0.0, 0.0};
  Vec2d mFollowSpeed{0.0, 0.0};

  Ring mPositionSamples;

  bool mFocusOn = false;
  double mFocusBlend = 0.0;
  Vec2d mFocusTarget{0.0, 0.0};
  Vec2d mFocusPoint{0.0, 0.0};
  double mFocusScale = 0.0;

  // The tracked entity's position raised by 1.5 blocks, read once a frame.
  Vec2d mEntityPoint{0.0, 0.0};
  bool mEntityMoving = false;

  double mLookDownTimer = 0.0;
  double mLookUpTimer = 0.0;
  Vec2d mManualLook{0.0, 0.0};
  bool mFastLook = false;
  int mLookInput = 0;
  int mLookDirection = 0;

  bool mShakeOn = false;
  float mShakeTimer = 0.f;
  float mShakeAmplitude = 0.f;
  float mShakeDecay = 0.f;
  float mShakeX = 0.f;
  float mShakeY = 0.f;

  double mAccumulator = 0.0;
  // The camera position of the last step, before shake and clamp.
  Vec2d mPosition{0.0, 0.0};
  Vec2d mFinalPosition{0.0, 0.0};
};

}  // namespace tq
