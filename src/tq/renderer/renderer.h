#pragma once
// tq::Renderer: the one object that draws a region (sky, background, tiles,
// lighting, fog, fluids, light sprites, floating texts, debug shapes). The
// core makes it when it loads its systems and deletes it at shutdown; every
// other part reaches it through tq::gCore.
//
// This holds the object's state with its defaults, its start-up and
// per-region set-up, the draw entry, the state services other systems call
// (lighting and fog invalidation, fog streams, graphics-setting changes, the
// screen-wide colour state) and the small queries the frame loop and the
// window composite make of it. The per-frame update and the drawing passes
// arrive with the renderer's own passes.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>

#include "tq/common/strongalias.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/tiles/chunkiterator.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/sprites/sprite.h"
#include "vek/fixed_string.h"
#include "vek/inlined_vector.h"

namespace sf {
class Drawable;
class RenderStates;
class RenderTexture;
class Shape;
class Texture;
}  // namespace sf

namespace tq {

class Camera;
class FowManager;
class LightingManager;
class RenderContext;
class RenderEffectBlur;
class RenderTextureHandle;
class TileRenderer;
struct BlockInfo;
struct Region;
struct FireCell;
struct FireSubChunkData;
struct FluidCell;
struct FluidSubChunkData;
template <typename Data, typename Cell>
class SubChunkArray;
using FireChunk = SubChunkArray<FireSubChunkData, FireCell>;
using FluidChunk = SubChunkArray<FluidSubChunkData, FluidCell>;
struct GraphicsSettings;
struct PhysicsBullet;
struct PhysicsParticleRing;
struct RenderTextureFBO;
struct WorldPosition;

namespace Shaders {
class apply_lighting;
class blur_h_alpha;
class blur_v_alpha;
class create_distort_texture;
class light_and_composite_fluid;
class render_drop_shadow;
class render_with_mask;
class scene_comp;
class scene_comp_1b;
class scene_comp_2;
class sky;
class render_background_layer;
class tone_map;
}  // namespace Shaders

// The rectangle (left, top, width, height; y up) grown by dx on the left and
// right and dy at the top and bottom; a side below minimum becomes minimum.
sf::Rect<double> ExpandRect(const sf::Rect<double>& rect, double minimum, double dx, double dy);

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
  // The region editor's guide display (kept; nothing draws it yet).
  bool mShowGuide = false;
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
  // The region editor's background blend, 0..1 (kept; nothing reads it yet).
  float mBackgroundBlend = 0.0f;
  int mColourLevelsKind = 0;
  float mColourLevelsAmount = 0.0f;
  sf::Vector2f mMoonPosition{0.0f, 0.0f};
  float mMoonSize = 1.0f;

  // Light lists, emptied at the start of every update.
  std::vector<sf::Vector2<double>> mTorchLights;
  std::vector<sf::Vector2<double>> mGlowLights;
  std::vector<LightPoint> mProjectileLights;
  bool mFluidVisible = false;

  // ---- start-up and state ----
  struct BlockHighlight {
    bool shown = false;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool foreground = true;
    const BlockInfo* block = nullptr;
    float progress = 0.0f;
    int stage = 0;      // 0..3, 3 when mining has just begun
    int tileLayer = 0;  // 0 foreground, 1 midground, 2 background
  };

  // Which way draw goes this frame.
  enum class DrawPath { Flush, Simple, Composited };

  // Once, after the core resources have loaded (needs the window's context).
  void start();
  // Before a region is shown.
  void resetForRegion();
  // Once the core's world is in place (three by three chunks).
  void setUpRegion();

  // Marks every sub-chunk of the inner chunks for rebuilding.
  void invalidateAll();

  void draw(RenderContext& context);
  DrawPath drawPath() const;
  // The legacy renderer's path and the full composition.
  void drawSimple(RenderContext& context);
  void drawComposited(RenderContext& context);
  // The screen-space overlay of the region scene's UI layer.
  void drawUI(RenderContext& context);

  void setBlockHighlight(int x, int y, bool foreground, const BlockInfo& block, float progress);
  bool isFogged(const WorldPosition& p) const;
  bool isFogged(std::uint32_t x, std::uint32_t y) const;
  void toggleLighting();

  // Where blocks change. skipBlockLight leaves block light alone while
  // object lighting is in use.
  void invalidateLightingAt(std::uint32_t x, std::uint32_t y, bool skipBlockLight);
  void invalidateFowAt(std::uint32_t x, std::uint32_t y);
  // The fog stream of saved games; FATAL without a fog manager.
  bool loadFogOfWar(std::istream& in);
  bool saveFogOfWar(std::ostream& out);
  void resetFogOfWar();
  void createLightingManagers();
  void createFowManager();

  // The screen-wide colour state read by the final pass.
  void setColourLevelsTarget(const ColourLevels& levels, bool immediately);
  void getColourLevelsTarget(ColourLevels& out) const { out = mColourLevelsTarget; }
  void setColourLevelsOverride(const ColourLevels& levels);
  void getColourLevelsOverride(ColourLevels& out) const { out = mColourLevelsOverride; }
  void clearColourLevelsOverride();
  // The levels, fade and desaturation of mColourLevelsKind at amount (0..1).
  void applyRegionColourLevels(float amount, bool immediately);
  // Eases fade, desaturation and levels towards their targets.
  void updateScreenEffects(double dt);

  // A short full-screen reaction (kind 0: the player was hurt), dropped once
  // elapsed passes duration.
  struct TimedScreenEffect {
    int kind = 0;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float value = 0.0f;
  };
  std::vector<TimedScreenEffect> mTimedScreenEffects;
  // Ages the timed screen effects by dt and drops the finished ones.
  void updateTimedScreenEffects(double dt);

  BlockHighlight mBlockHighlight;
  Sprite mBlockHighlightSprites[4];

  std::unique_ptr<LightingManager> mLightingManager;
  std::unique_ptr<LightingManager> mObjectLightingManager;
  std::unique_ptr<FowManager> mFowManager;
  std::unique_ptr<TileRenderer> mTileRenderer;

  // Textures belong to the texture manager.
  sf::Texture* mBlocksTexture = nullptr;
  sf::Texture* mRandomnessTexture = nullptr;
  sf::Texture* mSnowTexture = nullptr;
  sf::Texture* mRainTexture = nullptr;

  ColourLevels mColourLevelsTarget;
  ColourLevels mColourLevels;
  ColourLevels mColourLevelsOverride;

  Sprite mSpyglassSprite;
  Sprite mTorchHaloSprite;
  Sprite mTorchFlareSimpleSprite;
  Sprite mTorchFlareHardSprite;
  // How far from its centre each light sprite's picture has any cover, in
  // texels (zero: the whole picture), for the picture it was found in.
  mutable const sf::Texture* mLightReachOf[3] = {nullptr, nullptr, nullptr};
  mutable float mLightReach[3] = {0.0f, 0.0f, 0.0f};
  Sprite mBubbleSmallSprite;
  Sprite mBubbleSprite;
  Sprite mSpeechTailSprite;

  // The composition programs, in the order start-up makes them.
  std::unique_ptr<Shaders::tone_map> mToneMapShader;
  std::unique_ptr<Shaders::render_drop_shadow> mDropShadowShader;
  std::unique_ptr<Shaders::create_distort_texture> mDistortTextureShader;
  std::unique_ptr<Shaders::scene_comp> mSceneCompShader;
  std::unique_ptr<Shaders::scene_comp_1b> mSceneComp1bShader;
  std::unique_ptr<Shaders::scene_comp_2> mSceneComp2Shader;
  std::unique_ptr<Shaders::light_and_composite_fluid> mFluidCompositeShader;
  std::unique_ptr<Shaders::apply_lighting> mApplyLightingShader;
  std::unique_ptr<Shaders::render_with_mask> mRenderWithMaskShader;
  std::unique_ptr<Shaders::blur_h_alpha> mBlurHAlphaShader;
  std::unique_ptr<Shaders::blur_v_alpha> mBlurVAlphaShader;
  // A basic tile renderer for the legacy renderer or without image tiles,
  // else an image one; both draw from the block sheet.
  static std::unique_ptr<TileRenderer> makeTileRenderer(const GraphicsSettings& settings, sf::Texture* blocks);

  // Set once this renderer made the fog's shared chunk table (freed first
  // by the destructor).
  bool mOwnsFowChunks = false;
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
  void dumpTiles();

  std::unique_ptr<RenderEffectBlur, BlurEffectDeleter> mBlurEffect;
  std::vector<DebugShape> mDebugShapes;
  int mNextDebugShapeId = 1;
  // Running numbers of the numbered dump labels, per label kind.
  std::map<std::string, int> mDumpNumbers;
  // ---- per-frame update ----
  // Once per frame before the scene draws the region.
  void update(double dt, RenderContext& context);
  // The same with the view rectangle already worked out; context may be null
  // (then the tile renderer gets none for the update).
  void update(double dt, const ViewRect& view, RenderContext* context);
  // The visible block rectangle of the core's camera on the context's target.
  ViewRect computeViewRect(RenderContext& context) const;
  // Fills the view and lighting ranges below from a block rectangle.
  void computeChunkRange(const ViewRect& rect);
  // The rectangle of computeViewRect from a camera, a window size and the
  // viewport of the camera's view on the target (pixels).
  static ViewRect ViewRectOfCamera(const Camera& camera, sf::Vector2u windowSize, const sf::IntRect& viewport);
  ChunkIterator lightingChunkIterator() const;
  ChunkIterator viewChunkIterator() const;

  void updateTiles();
  void updateLighting(double dt);
  void updateFogOfWar();
  void updateFogOfWarTiles(double dt);
  void updateFluid();
  void updateFire();
  void collectGlowLights(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY);
  void collectTorchLights(FireChunk* fire, int chunkX, int chunkY, int subX, int subY);

  static constexpr std::size_t kMaxTorchLights = 512;
  static constexpr std::size_t kMaxGlowLights = 512;

  // The view range, clamped into the inner chunks.
  std::int32_t mLeftChunk = 1;
  std::int32_t mLeftSubChunk = 0;
  std::int32_t mBottomChunk = 1;
  std::int32_t mBottomSubChunk = 0;
  std::int32_t mRightChunk = 1;
  std::int32_t mRightSubChunk = 0;
  std::int32_t mTopChunk = 1;
  std::int32_t mTopSubChunk = 0;
  // The view range grown by one sub-chunk; may end in an outer chunk.
  std::int32_t mLeftLightingChunk = 1;
  std::int32_t mLeftLightingSubChunk = 0;
  std::int32_t mBottomLightingChunk = 1;
  std::int32_t mBottomLightingSubChunk = 0;
  std::int32_t mRightLightingChunk = 1;
  std::int32_t mRightLightingSubChunk = 0;
  std::int32_t mTopLightingChunk = 1;
  std::int32_t mTopLightingSubChunk = 0;

  // ---- lighting, fog and overlays ----
  // Each lighting pass reads the layer through the scratch and writes the
  // result back into the layer. No FBO may be bound on entry; none is on
  // return.
  void applyLighting(RenderContext& context, bool foregroundSide, RenderTextureFBO* layer,
                     RenderTextureFBO* lighting, RenderTextureFBO* torch, RenderTextureFBO* scratch, bool useEmit,
                     RenderTextureFBO* emit);
  // With an area (target pixels) only those pixels are lit: the caller
  // knows the layer holds nothing lighting could change elsewhere.
  void applyAdditiveLighting(RenderContext& context, RenderTextureFBO* layer, RenderTextureFBO* lighting,
                             RenderTextureFBO* torch, RenderTextureFBO* scratch, const sf::IntRect* area = nullptr);
  // Copies the layer into the scratch and binds the lighting program with
  // the textures both lighting passes read.
  Shaders::apply_lighting& beginLightingPass(RenderContext& context, RenderTextureFBO* layer,
                                             RenderTextureFBO* lighting, RenderTextureFBO* torch,
                                             RenderTextureFBO* scratch, const sf::IntRect* area = nullptr);
  // Darkens the receiver where the caster throws its shadow.
  void applyDropShadow(RenderContext& context, RenderTextureFBO* caster, RenderTextureFBO* receiver,
                       RenderTextureFBO* scratch);
  // The sky colour and natural light at the time of day.
  sf::Color skyColour() const;
  float naturalLight() const;
  float fluidNaturalLight() const;

  // These draw into the current target.
  // The ground fog band below the world's fog line (and the dark under it).
  void drawFog(RenderContext& context, float textureOffset, std::uint8_t alpha, const sf::RenderStates& states);
  sf::Color fogColour(std::uint8_t alpha) const;
  void drawBlockHighlight(RenderContext& context);
  // The physics system's loose particles: the plain ones, or with
  // emissiveOnly the glowing ones (drawn only with glowColours).
  void drawPhysicsParticles(RenderContext& context, bool emissiveOnly, bool glowColours);
  void drawPhysicsParticles(RenderContext& context, const PhysicsParticleRing& ring, bool emissiveOnly,
                            bool glowColours);
  // Marks the physics system's bullets near the view and collects their
  // lights; dying bullets are left alone.
  void updateProjectileLights();
  void updateProjectileLights(std::span<PhysicsBullet> bullets);
  // The streaks of the bullets marked in view that are not dying.
  void drawProjectiles(RenderContext& context, bool glowColours);
  void drawProjectiles(RenderContext& context, std::span<const PhysicsBullet> bullets, bool glowColours);

  // Fetched on the first fog drawn; belongs to the texture manager.
  sf::Texture* mFogTexture = nullptr;
  // Made on first use and kept.
  std::vector<sf::Vertex> mParticleVertices;
  std::vector<sf::Vertex> mStreakVertices;
  std::size_t mStreakVertexCount = 0;

  // ---- light sprites, masks and overlays ----
  // The light sprites of the frame into the torch texture, the halo sprites
  // into the distortion texture and the additive flares; all in the camera's
  // render coordinates, which the caller has pushed.
  void drawTorchLights(RenderContext& context);
  void drawDistortionSources(RenderContext& context);
  void drawFlares(RenderContext& context);
  // Physics fixtures over a darkened screen.
  void drawPhysicsDebug(RenderContext& context);
  // Black outside a circle of radius (screen pixels) around (x, y); a
  // negative radius blacks everything. The handle is still locked: the
  // caller returns it to the pool (empty when none was free).
  RenderTextureHandle drawIrisMask(RenderContext& context, float radius, double x, double y);
  // Debug overlays in the camera's render coordinates: black frames one chunk
  // wide around the view range, the sub-chunk outlines with the world's
  // bounds, and lines every 4 blocks and every block.
  void drawChunkBorders(RenderContext& context);
  void drawSubChunkGrid(RenderContext& context);
  void drawBlockGrid(RenderContext& context);

  // ---- composition ----
  // The backdrop and its glowing parts, drawn into the current target (the
  // sky and background work fills these in).
  void drawBackdrop(RenderContext& context, double centreX, double centreY, double horizon, float zoom);
  void drawMoon(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom, bool glow);
  void drawAsteroids(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom, bool glow);
  int backgroundLayerCount() const;
  void drawBackgroundLayer(RenderContext& context, double centreX, double centreY, double horizon, float zoom,
                           int layer, bool glow);
  // One pass's picture for the frame dump: the current target, or a texture.
  // Both tell mDumpLabelHook the label first, dumping or not.
  void dumpPass(RenderContext& context, const char* label);
  void dumpPass(RenderTextureFBO* texture, const char* label);
  // Told every pass label of a frame in order (tests follow the passes).
  void (*mDumpLabelHook)(void* user, const char* label) = nullptr;
  void* mDumpLabelUser = nullptr;
  // The space helmet's levels, fetched on the first frame that needs them.
  ColourLevels mHelmetLevels;
  bool mHelmetLevelsFetched = false;

  // ---- backdrop programs and the star field's entry points ----
  // The sky and background-layer programs, made by start().
  std::unique_ptr<Shaders::sky> mSkyShader;
  std::unique_ptr<Shaders::render_background_layer> mBackgroundLayerShader;
  // The seeded stars, asteroids, shooting stars and clusters of a region,
  // drawn from the C generator that setUpBackground has just seeded.
  void generateStarField();
  // Moves the shooting stars and asteroids (the update, while not paused).
  void moveStarField(double dt);
  // Moves every star out of any view and drops the moving objects (a bare
  // editor sky).
  void hideStarField();
  // Clusters, stars and shooting stars into the current target.
  void drawStarField(RenderContext& context, double centreX, double centreY, double horizon, float zoom);
  // The screen point of a parallax origin for a camera centre and zoom on a
  // target of the given size.
  static sf::Vector2f parallaxScreenPosition(sf::Vector2<double> centre, float zoom, double originX, double originY,
                                             sf::Vector2f targetSize, double parallaxX, double parallaxY);
  // ---- sky, moon and background layers ----
  // The moon of a region: its pictures from the moon table and the sprites
  // made from them.
  struct MoonRecord {
    std::uint8_t kind = 0;
    ResourceID texture;
    ResourceID lowTexture;
    ResourceID glowTexture;
    ResourceID haloTexture;
    float alpha = 0.0f;
    float glowAlpha = 0.0f;
    sf::Color haloColour = sf::Color::Transparent;
    float haloScale = 1.0f;
    Sprite moonSprite;
    Sprite lowSprite;
    Sprite spareSprite;
    Sprite glowSprite;
    Sprite haloSprite;
  };

  // One parallax picture behind the region.
  struct BackgroundLayer {
    ResourceID texture;
    sf::Texture* sfTexture = nullptr;
    sf::Color bottomColour = sf::Color::White;
    sf::Color topColour = sf::Color::White;
    double parallaxX = 0.0;
    double parallaxY = 0.0;
    int height = 0;  // texture rows cut off at the bottom
    double xOffset = 0.0;      // blocks
    double scrollSpeed = 0.0;  // blocks per second
    float shade = 0.0f;
    bool additive = false;
    float swayAmplitude = 0.0f;
    float swayPhase = 0.0f;
    bool repeat = true;
    bool repeatVertically = false;
    bool alwaysDrawn = false;  // also at the lowest quality and on the legacy path
    // How the picture's cover changes a texel either side of each texel,
    // made from sfTexture (wrapped as the layer repeats) on its first draw.
    mutable std::shared_ptr<sf::Texture> slopes;
    mutable const sf::Texture* slopesOf = nullptr;
    mutable int slopesWrap = -1;
    // The texels the picture covers at all (x, y, width, height), found with
    // the slopes; the layer is drawn over them alone.
    mutable sf::IntRect covered;
  };

  void setSkyColour(sf::Color colour, bool hueShift);
  void setSkyColourById(int id);
  // A bare one-colour sky without stars (the region editor).
  void setPlainBackground(sf::Color colour);
  void setMoon(int kind);
  void loadMoonSprites();
  void updateMoonPosition(float zoom, double horizon, sf::Vector2<double> centre);
  // A transparent colour asks for the region's sky at the time of day.
  void drawSky(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom, sf::Color colour);
  void placeMoonSprite(float zoom, float scale, Sprite& sprite) const;

  // The region's seeded stars, layers, sky and moon; backgroundOnly keeps
  // the sky and stars alone (menus and the editor).
  void setUpBackground(const Region& region, bool backgroundOnly);
  void clearBackground();
  // One layer record into the current target. Scenery sinks into the sky
  // colour by its depth; a body in the sky (skyBody) keeps its colours;
  // with starPoints each texel is a star, a point at the texel's centre.
  void drawLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom,
                 const BackgroundLayer& layer, bool glow, bool skyBody = false, bool starPoints = false);
  // The menus' shared layers.
  void drawStarsLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom);
  void drawMenuClouds(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom);
  void drawPanLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom);
  void drawWeatherLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom);

  MoonRecord mMoon;
  vek::inlined_vector<BackgroundLayer, 6, 0> mBackgroundLayers;
  // Shared by the menus, made on first use and kept across regions.
  std::unique_ptr<BackgroundLayer> mStarsLayer;
  std::unique_ptr<BackgroundLayer> mMenuCloudsLayer;
  std::unique_ptr<BackgroundLayer> mPanLayer;

  // ---- floating texts ----
  static constexpr int kTextPopupCount = 128;

  // What gameplay code asks for; the defaults are those of a plain notice.
  struct TextPopupRequest {
    std::string text;
    int kind = 0;
    sf::Vector2<double> position{0.0, 0.0};  // blocks, relative to the owner
    sf::Color textColour = sf::Color::White;
    sf::Color bubbleColour{6, 64, 80, 178};
    EntityID owner = InvalidID;
    float rise = 1.5f;
    float duration = 1.0f;
    bool bubble = false;
    int values[2] = {-1, -1};  // carried along for the caller
    float bubbleScale = 0.0f;  // 0..1
  };

  // One slot of the ring. Kinds: 0 plain, 1 follows its owner, 2 speech,
  // 3 reaction, 4 notice or label, 5..7 numbers.
  struct TextPopup {
    bool active = false;
    int kind = 0;
    float elapsed = 0.0f;
    float duration = 0.0f;
    double startY = 0.0;
    sf::Vector2<double> position{0.0, 0.0};  // relative to the anchor
    sf::Vector2<double> anchor{0.0, 0.0};    // world blocks; (0, 0) without owner
    double rise = 0.0;
    vek::fixed_string<128> text{true};  // longer texts are cut
    sf::Color textColour = sf::Color::White;
    bool bubble = false;
    float bubbleScale = 0.0f;
    sf::Color bubbleColour = sf::Color::Transparent;
    EntityID owner = InvalidID;
    int values[2] = {-1, -1};
    int randomId = 0;  // odd: the speech tail hangs on the left
    gui::RichLabel label;
    sf::Color outlineColour = sf::Color::Transparent;
  };

  // The slot's index, or -1 (pool full, or the owner is not alive).
  int addTextPopup(const TextPopupRequest& request);
  int addSpeechText(const char* text, double x, double y, EntityID owner, float duration);
  int addSpeechText(const std::string& text, double x, double y, EntityID owner, float duration);
  int addReactionText(const std::string& text, double x, double y, EntityID owner);
  int addNoticeText(const std::string& text, double x, double y, EntityID owner);
  int addLabelText(const std::string& text, double x, double y, EntityID owner);
  int addDamageNumber(float amount, EntityID owner, double x, double y);
  int addHealNumber(const std::string& text, EntityID owner, double x, double y);
  int addZeroNumber(EntityID owner, double x, double y);
  // Deactivates the owner's texts (only those starting with prefix when it
  // is not empty); how many.
  int removeTextPopups(EntityID owner, std::string_view prefix);
  bool hasTextPopup(EntityID owner) const;
  void updateTextPopups(double dt);
  // Screen view: the texts over the world, overlapping ones stacked upwards.
  void drawTextPopups(RenderContext& context);
  // Every slot back to the default record.
  void clearTextPopups();

  // The placement arithmetic, apart so that it can be checked without fonts.
  // The text size for a window and GUI zoom: 2.25 at 1920 x 1080 and 3.75.
  static float textPopupSize(sf::Vector2u windowSize, float guiZoom);
  // The size of a text of the kind at elapsed e of its duration.
  static float textPopupAnimationScale(int kind, float elapsed, float duration);
  // How much of its rise a text has made at t (elapsed / duration).
  static double textPopupRiseFraction(double t);
  // How far (pixels, <= 0) bounds must move up to clear the placed boxes.
  static int textPopupStackShift(const sf::IntRect& bounds, const sf::IntRect* placed, int placedCount);
  // False when bounds lie more than their own size outside the view; else,
  // with pullIn, bounds moved sideways fully into the view.
  static bool fitTextPopup(sf::IntRect& bounds, sf::Vector2f viewSize, bool pullIn);

  std::array<TextPopup, kTextPopupCount> mTextPopups;
  int mTextPopupHead = 0;

  // ---- star field ----
  struct Star {
    double x = 0.0;
    double y = 0.0;
    int kind = 0;  // 0 dot, 1 big dot, 2 and 3 twinkling crosses
    float brightness = 1.0f;
    float twinkleSpeed = 0.0f;
  };
  struct ShootingStar {
    double x = 0.0;
    double y = 0.0;
    double directionX = 1.0;
    double directionY = 0.0;
  };
  struct Asteroid {
    double x = 0.0;
    double y = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    double angle = 0.0;
    double angularSpeed = 0.0;
    // Which picture: the number at the end of the asteroid sprite's name.
    int spriteNumber = 0;
    Sprite sprite;
  };
  struct StarCluster {
    double x = 0.0;
    double y = 0.0;
    // The number at the end of the cluster sprite's name; unused for gas.
    int spriteNumber = 0;
    bool gas = false;
    Sprite sprite;
  };
  static constexpr std::size_t kStarCount = 512;
  static constexpr std::size_t kStarVertexCapacity = 1024;
  static constexpr std::size_t kShootingStarVertexCapacity = 40000;

  Star mStars[kStarCount];
  std::vector<ShootingStar> mShootingStars;
  std::vector<Asteroid> mAsteroids;
  std::vector<StarCluster> mStarClusters;
  // Rebuilt every frame; sized on the first star field drawn.
  std::vector<sf::Vertex> mStarVertices;
  std::vector<sf::Vertex> mShootingStarVertices;
  // The backdrop sprites, made on the first generation that needs them.
  bool mStarSpritesLoaded = false;
  std::vector<Sprite> mSmallAsteroidSprites;
  std::vector<Sprite> mLargeAsteroidSprites;
  std::vector<Sprite> mStarClusterSprites;
  Sprite mStarGasSprite;
  void loadStarSprites();
};

}  // namespace tq
