// The region's camera decisions and the main layer's world drawing.

#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/view/regioncamera.h"
#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RenderStates.hpp>

#include "tq/component/effectable.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gameservices.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/settingskeys.h"
#include "tq/world/regiontype.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr float kPlaceFlashSeconds = 0.2f;
constexpr double kEntryBlackSeconds = 0.2;

bool ValidEntity(EntityID id) { return FindLiveEntity(id) != nullptr; }

// The camera follows an entity's own position; a moving body keeps the
// vertical follow on its heels.
bool LookUpEntity(EntityID id, CameraController::Vec2d& position, bool& moving) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return false;
  Entity& entity = gCore->entitySystem->getEntity(id);
  if (!entity.valid()) return false;
  position = entity.position;
  moving = false;
  if (entity.has<Physics>()) {
    const sf::Vector2f v = entity.get<Physics>().bodyVelocity;
    moving = v.x != 0.0f || v.y != 0.0f;
  }
  return true;
}

// One axis of the mouse look-ahead: -1 at the low edge, 0 in the middle
// zone, +1 at the high edge.
double EdgeLook(double t, double edge) {
  if (t < edge) return t / edge - 1.0;
  if (t > 1.0 - edge) return 1.0 - (1.0 - t) / edge;
  return 0.0;
}

}  // namespace

sf::IntRect RegionCameraLimits(const sf::IntRect& bounds, int regionType) {
  if (IsSurfaceRegion(regionType)) return bounds;
  return {bounds.left - 2, bounds.top + 2, bounds.width + 4, bounds.height + 4};
}

void SetRegionCameraLook(CameraController& controller, int regionType, double horizon) {
  if (IsSurfaceRegion(regionType)) {
    controller.setDefaultLook(0.5);
    controller.setMaximumLook(1.0);
    controller.setUseReferenceHeight(regionType == 3 || regionType == 23);
  } else {
    controller.setDefaultLook(0.25);
    controller.setMaximumLook(0.5);
    controller.setUseReferenceHeight(false);
  }
  controller.setReferenceHeight(std::floor(horizon));
}

const Region* RegionScene::currentRegion() const {
  if (mGame != nullptr) {
    if (const Region* region = mGame->region(mRegionIndex)) return region;
  }
  return gCore->world != nullptr ? gCore->world->region : nullptr;
}

float RegionScene::scaledFrameTime(float seconds) const {
  float scaled = static_cast<float>(mTimeScale) * seconds;
  if (mEventState.mSlowMotion) scaled = static_cast<float>(scaled * mEventState.mSlowMotionFactor);
  return scaled;
}

void RegionScene::setAimLookAhead(bool on, double distance, double lookAheadStrength) {
  mCameraController.setAimLookAhead(on, distance);
  mLookAheadStrength = lookAheadStrength;
}

void RegionScene::initCamera() {
  mPeekActive = false;
  mPeekValue = 0.0;
  mPeekDirection = 0.0;
  mCameraController.setCamera(gCore->camera);
  mCameraController.setLimits(mCameraBounds);
  mCameraController.setClampToLimits(true);
  mCameraController.setEntityLookup(LookUpEntity);

  const std::string mode = gCore->settings != nullptr ? settings::Get(*gCore->settings, settings::kCameraTrackMode)
                                                      : std::string(settings::kCameraTrackMode.defaultValue);
  mCameraController.setTrackMode(StringToCameraTrackMode(mode));

  const Region* region = currentRegion();
  SetRegionCameraLook(mCameraController, region != nullptr ? static_cast<int>(region->type) : 0,
                      gCore->world != nullptr ? gCore->world->horizon : 0.0);

  if (mEditorOn)
    mCameraController.setTargetPosition(mFreeCamera.x, mFreeCamera.y);
  else
    mCameraController.setTargetEntity(ValidEntity(mEventState.mPlayerEntity) ? mEventState.mPlayerEntity : InvalidID,
                                      false);
  resetCamera();
}

void RegionScene::resetCamera() {
  mCameraController.clear();
  mCameraController.reset(gRenderHost.windowSize.x, gRenderHost.windowSize.y);
}

bool RegionScene::updateCamera(float seconds) {
  if (mHitFreeze) return false;
  mPeekActive = false;

  const bool talkFocus = mInCutscene && mCutsceneKind == CK_TALK;
  const bool follow = mEventState.mAlive && !mEditorOn && mCameraFollow && !isModalOpen() && !talkFocus;
  const double width = gRenderHost.windowSize.x;
  const double height = gRenderHost.windowSize.y;
  const double mouseX = gCore->mousePosition.first;
  const double mouseY = gCore->mousePosition.second;
  const bool mouseAndKeys = !gCore->isControllerMode();

  if (!mCameraHold) {
    if (follow) {
      mCameraController.setTargetEntity(mEventState.mPlayerEntity, false);
      if (mouseAndKeys && IsMouseInWindow() && width > 0 && height > 0) {
        const double bx = width > 800 ? 0.2 : 0.1;
        const double by = height > 800 ? 0.25 : 0.12;
        const double s = mLookAheadStrength;
        const double ex = (0.5 - bx) * s + bx;
        const double ey = (0.5 - by) * s + by;
        // Screen rows grow downwards, world rows upwards.
        const double lookX = std::clamp(EdgeLook(mouseX / width, ex), -1.0, 1.0);
        const double lookY = std::clamp(-EdgeLook(mouseY / height, ey), -1.0, 1.0);
        mCameraController.setFocusTarget({lookX, lookY});
      }
    } else if (mEditorOn) {
      mCameraController.setTargetPosition(mFreeCamera.x, mFreeCamera.y);
    } else if (talkFocus) {
      mCameraController.setTargetEntity(ValidEntity(mCutscene.talker) ? mCutscene.talker : InvalidID, false);
    } else if (!ValidEntity(mEventState.mPlayerEntity) && ValidEntity(mPlayerRemains)) {
      mCameraController.setTargetEntity(mPlayerRemains, false);
    } else {
      mCameraController.setTargetEntity(InvalidID, false);
    }
  }

  // The vertical peek: the pad's look, or the mouse at the window's top or
  // bottom edge.
  bool peekActive = false;
  double peek = 0.0;
  if (mEditorOn || (mGameMenu != nullptr && mGameMenu->isShown())) {
    peek = 0.0;
  } else if (!mouseAndKeys || mInCutscene) {
    peek = mPeekValue;
  } else {
    peekActive = true;
    // The bands reach 10 pixels past the window's edges, so the peek asks
    // only that the window has the pointer.
    if (gCore->windowFocused) {
      const double band = width > 800 ? 40.0 : 20.0;
      const bool overGui = mInGameGUI != nullptr && mInGameGUI->mHotbarHovered;
      if (mouseY > -10.0 && mouseY < band) {
        if (!overGui) peek = 1.0;
      } else if (mouseY > height - band && mouseY < height + 10.0) {
        peek = -1.0;
      }
    }
  }
  mCameraController.setLookInput(peek > 0.0 ? 1 : (peek < 0.0 ? -1 : 0));
  if (peekActive && peek != 0.0) {
    mPeekActive = true;
    mPeekDirection = peek > 0.0 ? 1.0 : -1.0;
  }

  if (!mCameraHold) mCameraController.update(seconds, scaledFrameTime(seconds));

  if (follow && mPeekActive) {
    mLookDirection = mCameraController.getCurrentLook();
    SetHumanoidLookDirection(mEventState.mPlayerEntity, static_cast<float>(mLookDirection));
  }
  return mPeekActive;
}

void RegionScene::drawWorld(float seconds, RenderContext& context) {
  Renderer* renderer = gCore->renderer;
  if (renderer != nullptr) {
    if (mEditorOn) {
      sf::Vector2<double> reference = gCore->camera->getCentre();
      FindNearbyAirCell(reference);
      renderer->mPlayerPosition = reference;
    } else if (mEventState.mAlive && ValidEntity(mEventState.mPlayerEntity)) {
      Entity& player = gCore->entitySystem->getEntity(mEventState.mPlayerEntity);
      renderer->mPlayerPosition = player.position;
      renderer->mPlayerBlind = player.has<Effectable>() && player.get<Effectable>().blind;
      renderer->mPlayerFrenzy = player.has<Effectable>() && player.get<Effectable>().frenzied;
      renderer->mVisionEffectsEnabled = true;
    } else {
      renderer->mPlayerBlind = false;
      renderer->mPlayerFrenzy = false;
      renderer->mVisionEffectsEnabled = false;
    }
    renderer->update(scaledFrameTime(seconds), context);
    renderer->draw(context);
  }

  drawPlaceFlash(context);

  // The letterbox bars belong to the cutscene's own main-layer drawing.
  if (mShowHUD && mInCutscene) drawCutscene(context, 0);

  if (mEntryBlackTime < kEntryBlackSeconds) {
    context.fillScreen(sf::Color::Black, sf::RenderStates::Default);
    mEntryBlackTime += seconds;
  }
}

void RegionScene::drawPlaceFlash(RenderContext& context) {
  if (mPlaceFlashTime >= kPlaceFlashSeconds || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  const sf::Vector2i at = camera.worldToScreen({mPlaceFlashCell.x + 0.5, mPlaceFlashCell.y + 0.5});
  const double t = mPlaceFlashTime;
  const float scale =
      static_cast<float>(((1.0 - std::sin(t * (M_PI / 2.0) / kPlaceFlashSeconds)) * 0.3 + 1.0) * camera.getZoom());

  sf::Sprite flash = mMarkerSprites[kBlockCursorSmall];
  flash.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  flash.setScale(scale, scale);
  flash.setColor(sf::Color(255, 255, 255, 51));
  context.pushView(ViewMode::Screen);
  context.draw(flash, sf::RenderStates(sf::BlendAdd));
  context.popView();
}

bool FindNearbyAirCell(sf::Vector2<double>& position) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr) return false;
  const int cx = static_cast<int>(std::floor(position.x));
  const int cy = static_cast<int>(std::floor(position.y));
  const int right = (world->chunksWide() - 1) * kChunkCells;
  const int top = (world->chunksHigh() - 1) * kChunkCells;
  auto isAir = [&](int x, int y) {
    if (x < kChunkCells || y < kChunkCells || x >= right || y >= top) return false;
    return world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type == 0;
  };
  // Offsets 0, -1, +1, -2, +2, ...: the nearer cells first.
  auto offset = [](int i) { return (i % 2 == 1) ? -(i + 1) / 2 : i / 2; };
  for (int r = 0; r <= 60; r += 2) {
    for (int i = 0; i <= 2 * r; ++i) {
      const int dx = offset(i);
      for (int j = 0; j <= 2 * r; ++j) {
        const int dy = offset(j);
        if (dx == 0 && dy == 0 && r > 0) continue;
        if (isAir(cx + dx, cy + dy)) {
          position = {static_cast<double>(cx + dx), static_cast<double>(cy + dy)};
          return true;
        }
      }
    }
  }
  return false;
}

bool RegionScene::isOnScreen(sf::Vector2<double> position) {
  if (gCore->camera == nullptr) return false;
  const sf::Vector2i pixel = gCore->camera->worldToScreen(position);
  return pixel.x >= 0 && pixel.y >= 0 && pixel.x < static_cast<int>(gRenderHost.windowSize.x) &&
         pixel.y < static_cast<int>(gRenderHost.windowSize.y);
}

}  // namespace tq
