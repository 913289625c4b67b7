#include "tq/renderer/cameracontroller.h"

#include <algorithm>
#include <cmath>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"

namespace tq {

namespace {

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

double Ease(double m) {
  m = std::clamp(m, 0.0, 1.0);
  if (m < 0.5) return 4.0 * m * m * m;
  const double k = 2.0 * m - 2.0;
  return k * k * k / 2.0 + 1.0;
}

// Moves v towards target by at most step, without passing it.
double Approach(double v, double target, double step) {
  if (v < target) return std::min(v + step, target);
  return std::max(v - step, target);
}

// One axis of the dead zone: a target beyond the zone drags the zone's centre
// with it and sets a follow speed (1..3, signed) by how far the camera lags;
// inside the zone the speed decays to rest by the given step.
void StepDeadZoneAxis(double target, double current, double half, double decayStep, double& centre,
                      double& speed) {
  if (target > centre + half) {
    centre = target - half;
    speed = 1.0 + 2.0 * std::clamp(half > 0 ? (target - current) / half : 1.0, 0.0, 1.0);
  } else if (target < centre - half) {
    centre = target + half;
    speed = -1.0 - 2.0 * std::clamp(half > 0 ? (current - target) / half : 1.0, 0.0, 1.0);
  } else {
    speed = Approach(speed, 0.0, decayStep);
    if (std::fabs(speed) < 0.01) speed = 0.0;
  }
}


}  // namespace

CameraTrackMode StringToCameraTrackMode(const std::string& text) {
  if (text == "CTM_DYNAMIC") return CTM_DYNAMIC;
  if (text == "CTM_LOCKED") return CTM_LOCKED;
  return CTM_UNKNOWN;
}

const char* CameraTrackModeToString(int mode) {
  switch (mode) {
    case CTM_DYNAMIC: return "CTM_DYNAMIC";
    case CTM_LOCKED: return "CTM_LOCKED";
    default: return "CTM_UNKNOWN";
  }
}

void CameraController::Ring::push(const Vec2d& p) {
  entries[(start + count) & 15] = p;
  if (count < 16)
    ++count;
  else
    start = (start + 1) & 15;
}

void CameraController::setTargetPosition(double x, double y) {
  mTargetKind = 1;
  mFixedTarget = {x, y};
}

void CameraController::setTargetEntity(EntityID entity, bool sampleMovement) {
  if (entity == EntityID(0)) {
    mTargetKind = 0;
    return;
  }
  mTargetKind = 2;
  mTargetEntity = entity;
  mSampleMovement = sampleMovement;
}

void CameraController::clear() {
  mMovementSamples.clear();
  mPositionSamples.clear();
  mLookOffset = {0.0, 0.0};
  mSampleCount = 0;
  mCurrentLook = mLookTarget = mDefaultLook;
  mSnapPending = false;
  mDeadZoneCentre = mDeadZoneSize = mFollowSpeed = {0.0, 0.0};
  mLookUpFactor = mLookDownFactor = 0.0;
  mZoom = 1.0;
  mFocusBlend = 0.0;
  mLookDownTimer = mLookUpTimer = 0.0;
  mManualLook = {0.0, 0.0};
  mFastLook = false;
  mLookInput = 0;
  mLookDirection = 0;
  mShakeOn = false;
  mShakeTimer = mShakeAmplitude = mShakeDecay = 0.f;
}

double CameraController::computeZoom(double windowWidth) const {
  const double z = mCamera ? mCamera->getZoom() : mZoom;
  const double n = std::max(64, mLimits.width);
  if (windowWidth / (8.0 * z) > n) return std::ceil(windowWidth / (8.0 * n));
  return z;
}

CameraController::Vec2d CameraController::viewBlocks() const {
  return {gRenderHost.windowSize.x / (8.0 * mZoom), gRenderHost.windowSize.y / (8.0 * mZoom)};
}

CameraController::Vec2d CameraController::targetPoint() const {
  if (mTargetKind == 2) {
    Vec2d position = mEntityPoint;
    bool moving = false;
    if (mEntityLookup && mEntityLookup(mTargetEntity, position, moving)) return position + Vec2d(0.0, 1.5);
    return mEntityPoint;
  }
  return mFixedTarget;
}

double CameraController::lookOffsetFor(double look) const {
  if (look > 0) return std::min(look, mMaximumLook) * mLookUpFactor;
  return std::min(-look, mMaximumLook) * mLookDownFactor;
}

void CameraController::reset(double windowWidth, double windowHeight) {
  clear();
  mZoom = computeZoom(windowWidth);
  const Vec2d view(windowWidth / (8.0 * mZoom), windowHeight / (8.0 * mZoom));
  mCurrentLook = mLookTarget = mDefaultLook;
  mLookDownFactor = 0.0;
  mLookUpFactor = (0.25 - ((std::clamp(mZoom, 3.0, 8.0) - 3.0) / 5.0) * 0.15) * std::max(view.y, 12.0) + 2.0;
  mLookOffset = {0.0, mDefaultLook > 0 ? std::min(mDefaultLook, mMaximumLook) * mLookUpFactor : 0.0};

  const Vec2d p = targetPoint();
  mEntityPoint = p;
  mSmoothedTarget = mDeadZoneCentre = p + mLookOffset;
  mRestTarget = {mSmoothedTarget.x, mReferenceHeight + 1.5 + mLookOffset.y};
  mLookReferenceHeight = p.y;

  const double u = (std::clamp(mZoom, 3.0, 6.0) - 3.0) / 3.0;
  mDeadZoneSize = {std::max(view.x, 24.0) / (u + 4.5), std::max(view.y, 12.0) / (u + 3.0)};

  mPosition = mFinalPosition = mSmoothedTarget;
  if (mCamera) {
    if (mCamera->getZoom() != static_cast<float>(mZoom)) mCamera->setZoom(static_cast<float>(mZoom));
    mCamera->setCentre(mSmoothedTarget.x, mSmoothedTarget.y);
    mCamera->setSnappedCentre(mSmoothedTarget.x, mSmoothedTarget.y);
  }
}

void CameraController::snapToTarget() {
  mCurrentLook = mLookTarget = mDefaultLook;
  mLookOffset = {0.0, mDefaultLook > 0 ? std::min(mDefaultLook, mMaximumLook) * mLookUpFactor : 0.0};
  const Vec2d p = targetPoint();
  mEntityPoint = p;
  mSmoothedTarget = mDeadZoneCentre = p + mLookOffset;
  mLookReferenceHeight = p.y;
  mFollowSpeed = {0.0, 0.0};
  mMovementSamples.clear();
  mPositionSamples.clear();
  mSampleCount = 0;
  mSampleTimer = 0.0;
  mSnapPending = true;
  mPosition = mFinalPosition = mSmoothedTarget;
  if (mCamera) {
    mCamera->setCentre(mSmoothedTarget.x, mSmoothedTarget.y);
    mCamera->setSnappedCentre(mSmoothedTarget.x, mSmoothedTarget.y);
  }
}

void CameraController::shake(float strength, float decayPerSecond) {
  mShakeOn = true;
  mShakeTimer = 0.f;
  mShakeAmplitude = strength * (0.05f + 0.08f * static_cast<float>(RandUnit()));
  mShakeDecay = decayPerSecond;
}

void CameraController::update(double frameSeconds, double gameSeconds) {
  if (mCamera == nullptr) {
    TQ_CHECK(mCamera != nullptr);
    return;
  }
  if (mTargetKind == 2 && mEntityLookup) {
    Vec2d position;
    bool moving = false;
    if (mEntityLookup(mTargetEntity, position, moving)) {
      mEntityPoint = position + Vec2d(0.0, 1.5);
      mEntityMoving = moving;
    }
  }

  mAccumulator += frameSeconds;
  int steps = 0;
  while (mAccumulator > 0.0 && steps < kMaxSteps) {
    step(kStep);
    mAccumulator -= kStep;
    ++steps;
  }

  if (steps > 0) {
    mSnapPending = false;
    const sf::Vector2f kick = updateShake(gameSeconds);
    Vec2d position = mPosition + Vec2d(kick.x, kick.y);
    if (mClampToLimits) position = clampToLimits(position.x, position.y);
    mFinalPosition = position;
  }

  const Vec2d position = mFinalPosition;
  Vec2d snapped = position;
  const int t = snapStep();
  if (t > 0) {
    mCamera->setCentre(0.0, 0.0);
    sf::Vector2i p = mCamera->worldToScreenExact(position);
    auto snap = [t](int v) {
      int r = v % t;
      if (r < 0) r += t;
      return r < t / 2 ? v - r : v + (t - r);
    };
    p.x = snap(p.x);
    p.y = snap(p.y);
    p.y = static_cast<int>(gRenderHost.windowSize.y) - p.y;
    snapped = mCamera->screenToWorldExact(p);
  }
  mCamera->setCentre(position.x, position.y);
  mCamera->setSnappedCentre(snapped.x, snapped.y);
}

int CameraController::snapStep() const {
  if (gRenderHost.forcePixelSnap) return 2;
  if (gRenderHost.resolutionScale >= 2) return gRenderHost.resolutionScale;
  return 0;
}

void CameraController::step(double dt) {
  Vec2d target = mSmoothedTarget;
  if (mTargetKind == 1) target = mFixedTarget;
  if (mTargetKind == 2) {
    if (mSampleMovement) sampleMovement(dt);
    if (mTrackMode == CTM_LOCKED && mSampleMovement)
      target = mEntityPoint + mLookOffset;
    else
      target = followDynamic(dt);
    if (mTrackMode != CTM_LOCKED) {
      const double diff = mLookTarget - mCurrentLook;
      mCurrentLook = Approach(mCurrentLook, mLookTarget, std::clamp(std::fabs(diff), 0.1, 2.0) * dt);
      mLookOffset = {0.0, lookOffsetFor(mCurrentLook)};
    }
  }
  target = smoothTarget(target, dt);
  target = averagePosition(target);

  mFocusBlend = std::clamp(mFocusBlend + (mFocusOn ? dt : -dt), 0.0, 1.0);
  Vec2d extra;
  if (mFocusBlend > 0.0) {
    const Vec2d d = mFocusTarget - mFocusPoint;
    const double distance = std::sqrt(d.x * d.x + d.y * d.y);
    const double move = std::clamp(distance, 0.1, 1.0) * 5.0 * dt;
    mFocusPoint = distance <= move ? mFocusTarget : mFocusPoint + d * (move / distance);
    extra = {mFocusBlend * mFocusScale * 1.2 * mFocusPoint.x, mFocusBlend * mFocusScale * mFocusPoint.y};
  } else {
    extra = updateManualLook(dt);
  }
  mPosition = target + extra;
}

CameraController::Vec2d CameraController::smoothTarget(const Vec2d& target, double dt) {
  const Vec2d d = target - mSmoothedTarget;
  if (mTargetKind == 2 || std::sqrt(d.x * d.x + d.y * d.y) < 0.01) {
    mSmoothedTarget = target;
    return mSmoothedTarget;
  }
  const double sx = std::clamp(10.0 * d.x, -80.0, 80.0) * dt;
  const double sy = std::clamp(15.0 * d.y, -80.0, 80.0) * dt;
  mSmoothedTarget.x = std::fabs(sx) >= std::fabs(d.x) ? target.x : mSmoothedTarget.x + sx;
  mSmoothedTarget.y = std::fabs(sy) >= std::fabs(d.y) ? target.y : mSmoothedTarget.y + sy;
  return mSmoothedTarget;
}

CameraController::Vec2d CameraController::averagePosition(const Vec2d& position) {
  mPositionSamples.push(position);
  if (mPositionSamples.count < 8) return position;
  static constexpr double kWeights[8] = {0.4, 0.2, 0.1, 0.1, 0.05, 0.05, 0.05, 0.05};
  Vec2d sum;
  for (int i = 0; i < 8; ++i) sum += mPositionSamples.newest(i) * kWeights[i];
  return sum;
}

void CameraController::sampleMovement(double dt) {
  mSampleTimer += dt;
  if (mSampleTimer < 0.05) return;
  mSampleTimer -= 0.05;

  const double height = mEntityPoint.y;
  if (!mEntityMoving) {
    mSampleCount = 0;
  } else {
    mSampleCount = std::min(mSampleCount + 1, 9);
    mMovementSamples.push(mEntityPoint);
    if (mSampleCount >= 5 && mMovementSamples.count >= 8) {
      double mean = 0.0;
      for (int i = 0; i < 8; ++i) mean += mMovementSamples.newest(i).y;
      const double m = mean / 8.0 - mLookReferenceHeight;
      if (std::fabs(m) > 6.0) {
        const int o = static_cast<int>(Sign(m)) * std::min(static_cast<int>(std::floor(std::fabs(m) / 6.0)), 5);
        const int q = mLookTarget <= -1.0 ? -2 : mLookTarget <= -0.5 ? -1 : mLookTarget <= 0.0 ? 0
                                                : mLookTarget <= 0.5 ? 1 : 2;
        int v = std::clamp(o + q, -2, 2);
        if (v == 0) v = o > 0 ? 1 : (o < 0 ? -1 : 0);
        mLookReferenceHeight = height;
        if (v != q) mLookTarget = v / 2.0;
      }
    }
  }
  if (height < mSmoothedTarget.y - mDeadZoneSize.y && mLookTarget > 0.5) mLookTarget = 0.5;
  if (mUseReference && std::fabs(height - mReferenceHeight) <= mDeadZoneSize.y / 2.0) mLookTarget = mDefaultLook;
}

CameraController::Vec2d CameraController::followDynamic(double dt) {
  const Vec2d current = mSmoothedTarget;
  const Vec2d target = mEntityPoint + mLookOffset;
  const double s = mSampleMovement ? 1.0 : 0.5;

  // Horizontal dead zone.
  StepDeadZoneAxis(target.x, current.x, mDeadZoneSize.x * s * 0.5, 15.0 * dt, mDeadZoneCentre.x, mFollowSpeed.x);
  double x = current.x + mFollowSpeed.x * 4.0 * dt;
  x = std::clamp(x, mDeadZoneCentre.x - mDeadZoneSize.x * s, mDeadZoneCentre.x + mDeadZoneSize.x * s);

  // Vertical: a dead zone while away from the reference height, a slow return
  // to the rest height near it.
  const bool near = mUseReference && std::fabs(target.y - mReferenceHeight) <= mDeadZoneSize.y / 2.0;
  if (!near) {
    StepDeadZoneAxis(target.y, current.y, mDeadZoneSize.y * s * 0.5, 6.0 * dt, mDeadZoneCentre.y, mFollowSpeed.y);
  } else {
    mDeadZoneCentre.y = Approach(mDeadZoneCentre.y, mRestTarget.y, 6.0 * dt);
  }
  const double aim = (mEntityMoving && !near) ? target.y : mDeadZoneCentre.y;
  const double f = near ? 50.0 : 60.0;
  const double gap = aim - current.y;
  double y = current.y + Sign(gap) * std::clamp(std::fabs(gap), 0.1, 20.0) / 10.0 * f * dt;
  if ((gap >= 0 && y >= aim) || (gap <= 0 && y <= aim)) {
    y = aim;
    mFollowSpeed.y = 0.0;
  }
  if (mEntityMoving && !near) mDeadZoneCentre.y = y;
  return {x, y};
}

CameraController::Vec2d CameraController::updateManualLook(double dt) {
  const double d = 10.0 - ((std::clamp(mZoom, 3.0, 8.0) - 3.0) / 5.0) * 6.0;
  const double e = mFastLook ? 0.75 : 0.2;
  const double top = e + 2.0;
  double& offset = mManualLook.y;

  int input = mLookInput;
  if ((input > 0 && mLookDownTimer > 0.0) || (input < 0 && mLookUpTimer > 0.0)) input = 0;

  if (input > 0) {
    mLookUpTimer = std::min(mLookUpTimer + dt, top);
    if (mLookUpTimer > e) {
      mLookDirection = 1;
      offset = std::max(offset, d * Ease((mLookUpTimer - e) / 2.0));
      mLookTarget = 1.0;
    }
  } else if (input < 0) {
    mLookDownTimer = std::min(mLookDownTimer + dt, top);
    if (mLookDownTimer > e) {
      mLookDirection = -1;
      offset = std::min(offset, -d * Ease((mLookDownTimer - e) / 2.0));
      mLookTarget = -1.0;
    }
  } else {
    mLookUpTimer = std::max(mLookUpTimer - dt, 0.0);
    mLookDownTimer = std::max(mLookDownTimer - dt, 0.0);
    if (mLookUpTimer < e) mLookUpTimer = 0.0;
    if (mLookDownTimer < e) mLookDownTimer = 0.0;
    if (offset > 0) offset = std::min(offset, d * Ease((mLookUpTimer - e) / 2.0));
    if (offset < 0) offset = std::max(offset, -d * Ease((mLookDownTimer - e) / 2.0));
  }
  return {0.0, offset};
}

sf::Vector2f CameraController::updateShake(double gameSeconds) {
  if (!mShakeOn) return {0.f, 0.f};
  if (mShakeAmplitude <= 0.f) {
    mShakeOn = false;
    return {0.f, 0.f};
  }
  mShakeTimer -= static_cast<float>(gameSeconds);
  if (mShakeTimer < 0.f) {
    const float half = mShakeAmplitude / 2.f;
    mShakeX = half + half * static_cast<float>(RandUnit());
    mShakeY = half + half * static_cast<float>(RandUnit());
    if (CRand() % 2) mShakeX = -mShakeX;
    if (CRand() % 2) mShakeY = -mShakeY;
    mShakeTimer = 0.025f;
  }
  const sf::Vector2f kick(mShakeX, mShakeY);
  mShakeX *= 0.9f;
  mShakeY *= 0.9f;
  mShakeAmplitude -= mShakeDecay * static_cast<float>(gameSeconds);
  return kick;
}

CameraController::Vec2d CameraController::clampToLimits(double x, double y) const {
  const Vec2d view = viewBlocks();
  const double left = mLimits.left, top = mLimits.top, width = mLimits.width, height = mLimits.height;
  if (width <= view.x)
    x = left + width / 2.0;
  else
    x = std::clamp(x, left + view.x / 2.0, left + width - view.x / 2.0);
  if (height <= view.y)
    y = top - height / 2.0;
  else
    y = std::clamp(y, top - height + view.y / 2.0, top - view.y / 2.0);
  return {x, y};
}

}  // namespace tq
