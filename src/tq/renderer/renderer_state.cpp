// The renderer's state services: lighting and fog invalidation, the fog's
// saved stream, graphics-setting changes and the screen-wide colour state.

#include <algorithm>
#include <cmath>

#include "tq/common/log.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/tiles/tilerenderer_basic.h"
#include "tq/renderer/tiles/tilerenderer_fbo.h"
#include "tq/system/core/core.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// Moves value towards target by step without passing it.
float Approach(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

sf::Uint8 Approach(sf::Uint8 value, sf::Uint8 target, int step) {
  const int v = value;
  const int t = target;
  const int next = v < t ? std::min(v + step, t) : std::max(v - step, t);
  return static_cast<sf::Uint8>(std::clamp(next, 0, 255));
}

sf::Uint8 Mix(sf::Uint8 a, sf::Uint8 b, float amount) {
  return static_cast<sf::Uint8>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * amount);
}

sf::Color Mix(const sf::Color& a, const sf::Color& b, float amount) {
  return sf::Color(Mix(a.r, b.r, amount), Mix(a.g, b.g, amount), Mix(a.b, b.b, amount), Mix(a.a, b.a, amount));
}

ColourLevels Blend(unsigned from, unsigned to, float amount) {
  return LerpColourLevels(GetColourLevels(from), amount, GetColourLevels(to));
}

}  // namespace

sf::Rect<double> ExpandRect(const sf::Rect<double>& rect, double minimum, double dx, double dy) {
  sf::Rect<double> r(rect.left - dx, rect.top + dy, rect.width + 2.0 * dx, rect.height + 2.0 * dy);
  r.width = std::max(r.width, minimum);
  r.height = std::max(r.height, minimum);
  return r;
}

std::unique_ptr<TileRenderer> Renderer::makeTileRenderer(const GraphicsSettings& settings, sf::Texture* blocks) {
  if (settings.legacyRenderer || !settings.tileModeFBO) return std::make_unique<TileRendererBasic>(blocks);
  TQ_CHECK(gCore != nullptr && gCore->textureManager != nullptr && gCore->renderTextureManager != nullptr);
  return std::make_unique<TileRendererFBO>(*gCore->textureManager, *gCore->renderTextureManager, blocks);
}

// ---- lighting and fog ----

void Renderer::invalidateLightingAt(std::uint32_t x, std::uint32_t y, bool skipBlockLight) {
  const GraphicsSettings& settings = gCore->graphicsSettings;
  const bool objectLightInUse = settings.lighting && settings.graphicsLevel > 0;
  if (mLightingManager != nullptr && !(skipBlockLight && objectLightInUse)) mLightingManager->invalidateCell(x, y);
  if (mObjectLightingManager != nullptr) mObjectLightingManager->invalidateCell(x, y);
}

void Renderer::invalidateFowAt(std::uint32_t x, std::uint32_t y) {
  if (mFowManager != nullptr) mFowManager->invalidateAt(x, y);
}

bool Renderer::isFogged(std::uint32_t x, std::uint32_t y) const {
  if (!mFogOfWarEnabled || mFowManager == nullptr) return false;
  // Cells of the outer chunks have no fog and count as clear.
  const FowCell* cell = mFowManager->getCell(x, y);
  return cell != nullptr && cell->state != 2;
}

bool Renderer::loadFogOfWar(std::istream& in) {
  TQ_CHECK(mFowManager != nullptr);
  return mFowManager != nullptr && mFowManager->load(in);
}

bool Renderer::saveFogOfWar(std::ostream& out) {
  TQ_CHECK(mFowManager != nullptr);
  return mFowManager != nullptr && mFowManager->save(out);
}

void Renderer::resetFogOfWar() {
  if (mFowManager != nullptr) mFowManager->reset();
}

void Renderer::createLightingManagers() {
  if (mLightingManager == nullptr) mLightingManager = std::make_unique<LightingManager>(LightingManager::kBlockLight);
  if (mObjectLightingManager == nullptr) {
    mObjectLightingManager = std::make_unique<LightingManager>(LightingManager::kObjectLight);
  }
  // Each region brings its own world; taking it resets the light.
  mLightingManager->init();
  mObjectLightingManager->init();
}

void Renderer::createFowManager() {
  if (mFowManager == nullptr) mFowManager = std::make_unique<FowManager>();
  mFowManager->init();
  mFowManager->reset();

  const World* world = gCore->world;
  if (world == nullptr) return;
  const int type = world->getRegionType();
  if (type != static_cast<int>(RegionType::SubStonecove) && type != static_cast<int>(RegionType::ConnectorTunnel)) {
    return;
  }
  // These regions start with their open space already seen.
  // The bounds come from the saved world: in 64 bits and cut to the centre
  // chunk, the only one with fog, so a damaged record cannot overflow or
  // run the loop for ever.
  const sf::IntRect& b = world->bounds;
  const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{b.left} + 2, 256);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{b.left} + b.width - 3, 511);
  const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{b.top} - b.height + 3, 256);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{b.top} - 2, 511);
  for (std::int64_t x = x0; x <= x1; ++x) {
    for (std::int64_t y = y0; y <= y1; ++y) {
      const auto ux = static_cast<std::uint32_t>(x);
      const auto uy = static_cast<std::uint32_t>(y);
      if (world->getBlock(ux, uy).type == 0) mFowManager->revealCell(ux, uy, true);
    }
  }
}

// ---- graphics settings ----

void Renderer::onGraphicsSettingsChanged(const GraphicsSettings& before, const GraphicsSettings& after) {
  const bool changed = before.graphicsLevel != after.graphicsLevel || before.glow != after.glow ||
                       before.distortion != after.distortion || before.motionBlur != after.motionBlur ||
                       before.reflections != after.reflections || before.lighting != after.lighting ||
                       before.tileModeFBO != after.tileModeFBO || before.resolutionScale != after.resolutionScale ||
                       before.clampResolution != after.clampResolution ||
                       before.enableParticles != after.enableParticles ||
                       before.legacyRenderer != after.legacyRenderer;

  bool replaced = false;
  // Before start-up there is no tile renderer yet: start makes the right one.
  if (mTileRenderer != nullptr &&
      (before.legacyRenderer != after.legacyRenderer || before.tileModeFBO != after.tileModeFBO)) {
    mTileRenderer.reset();
    mTileRenderer = makeTileRenderer(after, mBlocksTexture);
    replaced = true;
  }

  mAccumulationPrimed = false;
  // A request still waiting for the next update is kept.
  mRenderTexturesDirty = mRenderTexturesDirty || changed;
  mTilesDirty = mTilesDirty || replaced || changed;
  mTimeSinceReset = 0.0;
  if (before.renderLazily && !after.renderLazily) mRenderEntireWorld = true;

  if (changed || replaced) {
    if (mLightingManager != nullptr) mLightingManager->reset();
    if (mObjectLightingManager != nullptr) mObjectLightingManager->reset();
  }
}

// ---- colour state ----

void Renderer::setColourLevelsTarget(const ColourLevels& levels, bool immediately) {
  mColourLevelsTarget = levels;
  if (immediately) mColourLevels = levels;
}

void Renderer::setColourLevelsOverride(const ColourLevels& levels) {
  mColourLevelsOverride = levels;
  mColourLevels = levels.strength > 0.0f ? levels : mColourLevelsTarget;
}

void Renderer::clearColourLevelsOverride() {
  mColourLevelsOverride = ColourLevels();
  mColourLevels = mColourLevelsTarget;
}

void Renderer::applyRegionColourLevels(float amount, bool immediately) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  mColourLevelsAmount = amount;
  sf::Color fade(0, 0, 0, 0);
  float desaturation = 0.0f;
  const sf::Color fadeOff(255, 255, 255, 0);
  const sf::Color fadeOn(255, 255, 255, 8);

  ColourLevels levels;
  switch (mColourLevelsKind) {
    case 3:
      levels = GetColourLevels(16);
      desaturation = 0.312f;
      break;
    case 4: levels = GetColourLevels(17); break;
    case 5: levels = GetColourLevels(8); break;
    case 9: levels = GetColourLevels(18); break;
    case 10: levels = GetColourLevels(19); break;
    case 11: levels = GetColourLevels(20); break;
    case 12: levels = GetColourLevels(21); break;
    case 32: levels = Blend(1, 2, amount); break;
    case 33: levels = Blend(8, 7, amount); break;
    case 34: levels = Blend(10, 9, amount); break;
    case 35: levels = Blend(11, 11, amount); break;
    case 48:
      levels = Blend(3, 1, amount);
      fade = Mix(fadeOff, fadeOn, amount);
      break;
    case 49:
      levels = Blend(12, 3, amount);
      fade = Mix(fadeOn, fadeOff, amount);
      break;
    case 50:
      levels = Blend(13, 15, amount);
      fade = Mix(fadeOn, fadeOff, amount);
      break;
    case 64: levels = GetColourLevels(5); break;
    case 128: levels = GetColourLevels(6); break;
    case 135: levels = GetColourLevels(14); break;
    case 136: levels = GetColourLevels(15); break;
    case 140: levels = GetColourLevels(22); break;
    default: levels = GetColourLevels(1); break;
  }

  mScreenFadeTarget = fade;
  if (immediately) mScreenFade = fade;
  mDesaturation = desaturation;
  mDesaturationTarget = desaturation;

  // The region's levels become the target even under an override, so that
  // clearing the override returns to this region's look.
  if (mColourLevelsOverride.strength > 0.0f) {
    mColourLevelsTarget = levels;
    mColourLevels = mColourLevelsOverride;
  } else {
    setColourLevelsTarget(levels, immediately);
  }
}

void Renderer::updateScreenEffects(double dt) {
  const int fadeStep = std::max(1, static_cast<int>(200.0 * dt));
  mScreenFade.r = Approach(mScreenFade.r, mScreenFadeTarget.r, fadeStep);
  mScreenFade.g = Approach(mScreenFade.g, mScreenFadeTarget.g, fadeStep);
  mScreenFade.b = Approach(mScreenFade.b, mScreenFadeTarget.b, fadeStep);
  mScreenFade.a = Approach(mScreenFade.a, mScreenFadeTarget.a, fadeStep);

  mDesaturation = Approach(mDesaturation, mDesaturationTarget, std::max(static_cast<float>(dt), 1.0f / 255.0f));

  // An active override holds the levels still.
  if (mColourLevelsOverride.strength != 0.0f) return;
  const float step = std::max(static_cast<float>(200.0 * dt), 1.0f / 255.0f);
  ColourLevels& c = mColourLevels;
  const ColourLevels& t = mColourLevelsTarget;
  float* current[5] = {c.inMin, c.inGamma, c.inMax, c.outMin, c.outMax};
  const float* target[5] = {t.inMin, t.inGamma, t.inMax, t.outMin, t.outMax};
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 3; ++k) current[i][k] = Approach(current[i][k], target[i][k], step);
  }
  c.strength = Approach(c.strength, t.strength, step);
}

void Renderer::updateTimedScreenEffects(double dt) {
  for (TimedScreenEffect& effect : mTimedScreenEffects) effect.elapsed += static_cast<float>(dt);
  std::erase_if(mTimedScreenEffects, [](const TimedScreenEffect& effect) { return effect.elapsed > effect.duration; });
}

}  // namespace tq
