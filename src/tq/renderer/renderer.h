#pragma once
// tq::Renderer: the one object that draws a region (sky, background, tiles,
// lighting, fog, fluids, light sprites, floating texts, debug shapes). The
// core makes it when it loads its systems and deletes it at shutdown; every
// other part reaches it through tq::gCore.
//
// This holds the object's state with its defaults and the small queries the
// frame loop and the window composite make of it: the frame-dump request and
// its folder, the debug-image switch and folder, blurred layer copies for the
// composite, the view test. Start-up, the per-region set-up and the drawing
// passes arrive with the renderer's own passes.

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class RenderTexture;
}

namespace tq {

class RenderContext;
struct GraphicsSettings;
struct RenderTextureFBO;
struct WorldPosition;

class Renderer {
 public:
  // The visible block rectangle of the last update: left column, top row,
  // width and height in blocks (y grows upwards: rows top - height .. top).
  struct ViewRect {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };

  struct LightPoint {
    sf::Vector2<double> position;
    int kind = 0;
  };

  // Fills every member with its default; needs no window or OpenGL.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Whether a block cell lies within 6 blocks of the view rectangle.
  bool isInView(const WorldPosition& p) const;
  bool isInView(std::uint32_t x, std::uint32_t y) const;

  // A blurred copy of a layer into the temporary for the window composite;
  // false when there is none to give (no blur effect in this build).
  bool blurLayer(RenderContext& context, const sf::RenderTexture& layer, RenderTextureFBO& temporary);
  // After a window rebuild: the GPU resources the renderer keeps.
  void restoreGpuResources();
  // The ambient light level in [0, 1].
  float getAmbientLightLevel() const { return mAmbientLight; }
  // After every change of the graphics settings while the window is open.
  void onGraphicsSettingsChanged(const GraphicsSettings& before, const GraphicsSettings& after);

  // Timing.
  double mTime = 0.0;
  double mTimeOffset = 0.0;
  double mTimeSinceReset = 0.0;

  // Switches.
  bool mStarted = false;
  bool mRegionReady = false;
  bool mPaused = false;
  bool mShowSubChunkGrid = false;
  bool mShowBlockGrid = false;
  float mDesaturation = 0.0f;
  float mDesaturationTarget = 0.0f;
  bool mColourCycle = false;
  bool mRenderingDisabled = false;
  bool mAccumulationPrimed = false;
  bool mRenderEntireWorld = false;
  // The frame dump: the frame loop saves "window_after_swap_buffers.png" in
  // mFrameWritePath after displaying a frame while mDumpFrame is set and a
  // game runs.
  bool mDumpFrame = false;
  bool mDumpedLastFrame = false;
  std::string mFrameWritePath;
  float mAmbientLight = 0.5f;

  // Debug images of the window composite: saved into mDebugImagePath while
  // mSaveDebugImages is set.
  bool mSaveDebugImages = false;
  std::string mDebugImagePath;

  // View and player.
  ViewRect mViewRect;
  sf::Vector2<double> mPlayerPosition{0.0, 0.0};
  bool mPlayerBlind = false;
  bool mPlayerFrenzy = false;
  bool mSpyglassActive = false;
  bool mSpaceHelmetWorn = false;
  bool mVisionEffectsEnabled = false;
  std::uint16_t mPlayerCharacterId = 0;

  // Feature switches.
  bool mLightingEnabled = true;
  bool mShowLightOverlay = false;
  bool mFogOfWarEnabled = true;
  bool mDrawPhysicsDebug = false;
  bool mEditorTileView = false;
  bool mRenderTexturesDirty = false;
  bool mTilesDirty = false;

  // Update timers.
  double mLightingTimer = 0.0;
  double mFowTimer = 0.0;

  // Sky and background.
  bool mDrawBackdrop = true;
  double mTimeOfDay = 0.0;
  bool mMixSkyColour = false;
  bool mBackgroundOnly = false;
  bool mSkyFlat = false;
  bool mHueShift = false;
  sf::Color mSkyColour = sf::Color::Black;
  float mNaturalLight = 0.0f;
  bool mHasColourLevels = true;
  sf::Color mScreenFadeTarget = sf::Color::Transparent;
  sf::Color mScreenFade = sf::Color::Transparent;
  float mBackgroundDarkness = 0.5f;
  int mColourLevelsKind = 0;
  float mColourLevelsAmount = 0.0f;
  sf::Vector2f mMoonPosition{0.0f, 0.0f};
  float mMoonSize = 1.0f;

  // Light lists, emptied at the start of every update.
  std::vector<sf::Vector2<double>> mTorchLights;
  std::vector<sf::Vector2<double>> mGlowLights;
  std::vector<LightPoint> mProjectileLights;
  bool mFluidVisible = false;
};

}  // namespace tq
