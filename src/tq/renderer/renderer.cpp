#include "tq/renderer/renderer.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/Texture.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr std::int64_t kViewMargin = 6;

// A sprite over a whole decoration texture, drawn at an eighth of its size
// around its centre; empty (with the warning) when the texture is missing.
void LoadCentredSprite(Sprite& sprite, const char* name, const char* warning, bool smooth = false) {
  sf::Texture* texture = TextureManager::getTexture(GetResourceID(name));
  if (texture == nullptr) {
    TQ_LOG(WARN) << warning;
    return;
  }
  if (smooth) texture->setSmooth(true);
  const sf::Vector2u size = texture->getSize();
  sprite = Sprite(*texture, sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
  sprite.setOrigin(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
  sprite.setScale(0.125f, 0.125f);
}

sf::Texture* LoadRepeatedTexture(const char* name, const char* warning) {
  sf::Texture* texture = TextureManager::getTexture(GetResourceID(name));
  if (texture == nullptr) {
    TQ_LOG(WARN) << warning;
    return nullptr;
  }
  texture->setRepeated(true);
  return texture;
}

template <typename Program>
void LoadProgram(std::unique_ptr<Program>& slot) {
  auto program = std::make_unique<Program>();
  program->load();
  slot = std::move(program);
}

}  // namespace

Renderer::Renderer()
    : mColourLevelsTarget(GetColourLevels(CL_DEFAULT)), mColourLevels(GetColourLevels(CL_DEFAULT)) {
  mTorchLights.reserve(512);
  mGlowLights.reserve(512);
  mProjectileLights.reserve(256);
  mShootingStars.reserve(10);
  mStarClusters.reserve(16);
}

Renderer::~Renderer() {
  // The fog's shared table goes first, then the managers working on it; the
  // rest follows in reverse order of declaration.
  if (mOwnsFowChunks) FowManager::destroyChunks();
  mLightingManager.reset();
  mObjectLightingManager.reset();
  mFowManager.reset();
  mDebugShapes.clear();
}

void Renderer::start() {
  TQ_LOG(INFO) << "Renderer: starting";
  if (gCore != nullptr && gCore->textureManager != nullptr) gCore->textureManager->logStats();

  // Only the renderer that made the shared fog table frees it.
  const bool fogTableExisted = FowManager::sFowChunks != nullptr;
  FowManager::createChunks();
  mOwnsFowChunks = !fogTableExisted && FowManager::sFowChunks != nullptr;

  mTime = 0.0;
  mTimeSinceReset = 10.0;
  LoadProgram(mSkyShader);
  LoadProgram(mBackgroundLayerShader);
  mAccumulationPrimed = false;

  // Blocks first: both tile renderers draw from the block sheet.
  const BlockManager* blocks = gCore != nullptr ? gCore->blockManager : nullptr;
  mBlocksTexture = blocks != nullptr ? TextureManager::getTexture(blocks->index().spriteSheet) : nullptr;
  TQ_CHECK(mBlocksTexture != nullptr);
  if (mBlocksTexture == nullptr) return;

  mTileRenderer = makeTileRenderer(gCore->graphicsSettings, mBlocksTexture);

  LoadProgram(mToneMapShader);
  LoadProgram(mDropShadowShader);
  LoadProgram(mDistortTextureShader);
  LoadProgram(mSceneCompShader);
  LoadProgram(mSceneComp1bShader);
  LoadProgram(mSceneComp2Shader);
  LoadProgram(mFluidCompositeShader);
  LoadProgram(mApplyLightingShader);
  LoadProgram(mRenderWithMaskShader);
  LoadProgram(mBlurHAlphaShader);
  LoadProgram(mBlurVAlphaShader);
  createBlurEffect();

  if (sf::Texture* gui = TextureManager::getTexture(GetResourceID("png/gui"))) {
    mBubbleSmallSprite = Sprite(*gui, sf::IntRect(244, 123, 8, 8));
    mBubbleSmallSprite.setOrigin(4.0f, 4.0f);
    mBubbleSprite = Sprite(*gui, sf::IntRect(255, 123, 9, 8));
    mBubbleSprite.setOrigin(4.5f, 4.0f);
    mSpeechTailSprite = Sprite(*gui, sf::IntRect(272, 120, 8, 8));
    mSpeechTailSprite.setOrigin(4.0f, 0.0f);
  } else {
    TQ_LOG(WARN) << "Couldn't find gui texture";
  }

  // The light sprites are drawn many times their size (a lamp's halo spans
  // 48 blocks from a 128-texel picture): sampled nearest, their falloff
  // showed as squares of brightness a few pixels wide across the lit walls.
  LoadCentredSprite(mTorchHaloSprite, "png/torch_halo", "Couldn't find torch halo texture", true);
  LoadCentredSprite(mTorchFlareSimpleSprite, "png/torch_flare_simple", "Couldn't find png/torch_flare_simple", true);
  LoadCentredSprite(mTorchFlareHardSprite, "png/torch_flare_hard", "Couldn't find png/torch_flare_hard", true);
  LoadCentredSprite(mSpyglassSprite, "png/spyglass", "Couldn't find spyglass texture");

  mSnowTexture = LoadRepeatedTexture("png/bg/layer_snow", "Couldn't find png/bg/layer_snow");
  mRainTexture = LoadRepeatedTexture("png/bg/layer_rain", "Couldn't find png/bg/layer_rain");

  for (int i = 0; i < 4; ++i) {
    Sprite& stage = mBlockHighlightSprites[i];
    stage = Sprite(*mBlocksTexture, sf::IntRect(32 + 8 * i, 32, 8, 8));
    stage.setOrigin(0.0f, 8.0f);
    stage.setColor(sf::Color(255, 255, 255, 128));
    stage.setScale(0.125f, 0.125f);
  }

  mRandomnessTexture = TextureManager::getTexture(GetResourceID("png/random"));
  TQ_CHECK(mRandomnessTexture != nullptr);
  if (mRandomnessTexture == nullptr) return;
  mRandomnessTexture->setRepeated(true);

  clearTextPopups();
  mStarted = true;
}

void Renderer::resetForRegion() {
  mRegionReady = false;
  mTime = 0.0;
  mPaused = false;
  mColourCycle = false;
  mAccumulationPrimed = false;
  mTimeOffset = static_cast<double>(CRand()) / CRAND_MAX * 600.0;

  mBlockHighlight = BlockHighlight();
  mColourLevelsOverride = ColourLevels();
  mAmbientLight = 0.33f;

  mLightingTimer = 100.0;
  mFowTimer = 100.0;

  mDebugShapes.clear();
  clearBackground();
  clearTextPopups();
  mTextPopupHead = 0;
}

void Renderer::setUpRegion() {
  resetForRegion();

  TQ_CHECK(gCore->world != nullptr);
  if (gCore->world == nullptr) return;
  const World& world = *gCore->world;
  TQ_CHECK(gCore->world->chunksWide() == 3 && gCore->world->chunksHigh() == 3);
  if (world.chunksWide() != 3 || world.chunksHigh() != 3) return;

  if (world.region != nullptr) setUpBackground(*world.region, false); else setUpBackground(Region(), false);
  createLightingManagers();
  createFowManager();
  if (mTileRenderer != nullptr) mTileRenderer->initialise();

  mRegionReady = true;
  invalidateAll();

  // Regions under the open sky keep the player's own vignette.
  if (!IsSurfaceRegion(world.getRegionType())) {
    gCore->vignetteStrength = 1.0f;
    gCore->vignettePower = 0.1f;
    gCore->vignetteColour = sf::Color::Black;
  }

  if (!gCore->graphicsSettings.renderLazily) mRenderEntireWorld = true;
}

Renderer::DrawPath Renderer::drawPath() const {
  if (mRenderingDisabled || mTimeSinceReset < 0.5) return DrawPath::Flush;
  const bool legacy = gCore != nullptr && gCore->graphicsSettings.legacyRenderer;
  return legacy ? DrawPath::Simple : DrawPath::Composited;
}

void Renderer::draw(RenderContext& context) {
  ProfileScope scope("Render");
  switch (drawPath()) {
    case DrawPath::Flush: context.flush(); break;
    case DrawPath::Simple: drawSimple(context); break;
    case DrawPath::Composited: drawComposited(context); break;
  }
}

void Renderer::drawUI(RenderContext& context) {
  if (mRenderingDisabled) return;
  TQ_CHECK(context.getViewMode() == ViewMode::Screen);
  if (!mPaused) drawTextPopups(context);
}

void Renderer::setBlockHighlight(int x, int y, bool foreground, const BlockInfo& block, float progress) {
  if (block.isCover || block.collision == COLLISION_TYPE_PLATFORM) {
    mBlockHighlight.shown = false;
    return;
  }
  BlockHighlight& h = mBlockHighlight;
  h.shown = true;
  h.x = static_cast<std::uint32_t>(x);
  h.y = static_cast<std::uint32_t>(y);
  h.foreground = foreground;
  h.block = &block;
  h.progress = progress;
  h.stage = 3 - std::clamp(static_cast<int>(std::floor(progress * 3.9f)), 0, 3);
  if (!foreground) {
    h.tileLayer = 2;
  } else {
    h.tileLayer = block.renderLayer == RENDER_LAYER_FOREGROUND ? 0 : 1;
  }
}

bool Renderer::isInView(const WorldPosition& p) const {
  return isInView(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y));
}

bool Renderer::isInView(std::uint32_t x, std::uint32_t y) const {
  // In 64 bits: near the world's left or bottom edge the margin reaches
  // below zero, which unsigned arithmetic would wrap into an empty test.
  const ViewRect& r = mViewRect;
  const std::int64_t cx = x;
  const std::int64_t cy = y;
  const std::int64_t left = r.left;
  const std::int64_t top = r.top;
  return left - kViewMargin <= cx && cx <= left + r.width + kViewMargin && top - r.height - kViewMargin <= cy &&
         cy <= top + kViewMargin;
}

bool Renderer::isFogged(const WorldPosition& p) const {
  return isFogged(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y));
}

void Renderer::toggleLighting() {
  mLightingEnabled = !mLightingEnabled;
  if (mLightingManager != nullptr) mLightingManager->reset();
  if (mObjectLightingManager != nullptr) mObjectLightingManager->reset();
}

bool Renderer::blurLayer(RenderContext& context, const sf::RenderTexture& layer, RenderTextureFBO& temporary) {
  return blurLayerForWindow(context, layer, temporary);
}

void Renderer::restoreGpuResources() {
  // The cached tile images and the motion-blur frame did not survive.
  mTilesDirty = true;
  mAccumulationPrimed = false;
}

}  // namespace tq
