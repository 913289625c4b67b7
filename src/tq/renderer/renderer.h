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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class Drawable;
class RenderTexture;
class Shape;
}  // namespace sf

namespace tq {

class RenderContext;
class RenderEffectBlur;
class TileRenderer;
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
  // false when there is none to give (see blurLayerForWindow).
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

  // ---- blur composites, debug shapes and frame dumps ----
  // Deleters defined beside the code that makes the objects, so that this
  // header needs neither type complete.
  struct BlurEffectDeleter {
    void operator()(RenderEffectBlur* effect) const;
  };
  struct ShapeDeleter {
    void operator()(sf::Shape* shape) const;
  };
  // A shape placed in the world for a while by gameplay code.
  struct DebugShape {
    int id = 0;
    std::unique_ptr<sf::Shape, ShapeDeleter> shape;
    sf::Vector2<double> position{0.0, 0.0};
    double timeLeft = 0.0;
    // 0 or less: never ages.
    float duration = 0.0f;
  };
  // The same value as InvalidID.
  static constexpr int kInvalidDebugShape = 0;

  // Makes and loads the blur effect (at start-up, once a GL context exists).
  void createBlurEffect();
  RenderEffectBlur* getBlurEffect() const { return mBlurEffect.get(); }

  // Blurs source into dest through small copies and the alpha blur. One FBO
  // must be bound on the context (this switches); ends with none bound. The
  // source is overwritten with the blurred small copies.
  void blurComposite(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                     RenderTextureFBO* temp, bool singleLevel, const sf::Color& clearColour);
  // The alpha blur over `rect`, back and forth between dest and source; the
  // first repetition reads firstInput. One FBO must be bound.
  void blurSeparable(RenderContext& context, const sf::Drawable& rect, RenderTextureFBO* firstInput,
                     RenderTextureFBO* source, RenderTextureFBO* dest, int repetitions);
  // Two small copies of the fluid layer added back up; one FBO must be bound.
  void blurFluid(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest, RenderTextureFBO* temp);
  // Three small copies added back up; no FBO may be bound.
  void blurThreeLevels(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                       RenderTextureFBO* temp, const sf::Color& clearColour);
  // The glow of a window layer into dest; false when there is none (not
  // started, textures being rebuilt, glow off).
  bool blurLayerForWindow(RenderContext& context, const sf::RenderTexture& layer, RenderTextureFBO& dest);

  // Takes ownership of the shape; returns its id, or kInvalidDebugShape when
  // the shape is already placed (that call leaves it with the caller).
  int spawnDebugShape(sf::Shape* shape, float duration, double x, double y);
  void updateDebugShapes(double dt);
  void drawDebugShapes(RenderContext& context);

  // The next frame drawn is written pass by pass into a fresh folder.
  void requestFrameDump();
  std::string getFrameWritePath() const { return mFrameWritePath; }
  void dumpTexture(sf::RenderTexture& texture, const std::string& label);
  void dumpTextureIfRequested(sf::RenderTexture& texture, const std::string& label);
  void dumpTarget(RenderContext& context, const std::string& label);
  void dumpWindowTarget(RenderContext& context);
  // Has the tile renderer write its tile images into a fresh folder.
  void dumpTiles(TileRenderer& tiles);

  std::unique_ptr<RenderEffectBlur, BlurEffectDeleter> mBlurEffect;
  std::vector<DebugShape> mDebugShapes;
  int mNextDebugShapeId = 1;
  // Running numbers of the numbered dump labels, per label kind.
  std::map<std::string, int> mDumpNumbers;
};

}  // namespace tq
