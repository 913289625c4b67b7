// The sky colour of a region, the sky pass and the moon: its table of kinds,
// its place over the day and its normal and glow drawings.

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

#include "tq/common/data/resourceid.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq {

namespace {

struct SkyPreset {
  int id;
  sf::Color colour;
  bool hueShift;
};

const SkyPreset kSkyPresets[] = {
    {1, {54, 121, 147}, false}, {3, {0, 0, 25}, false},     {4, {16, 69, 63}, false},
    {5, {92, 44, 64}, true},    {6, {87, 41, 25}, false},   {7, {36, 60, 124}, false},
    {8, {57, 10, 23}, false},   {48, {12, 22, 61}, false},  {49, {18, 54, 93}, true},
    {64, {129, 29, 61}, false},
};
const sf::Color kDefaultSky(0, 50, 98);

// Null where the table has a dash.
struct MoonKind {
  int kind;
  const char* texture;
  float alpha;
  const char* lowTexture;
  const char* glowTexture;
  float glowAlpha;
  const char* haloTexture;
  sf::Color haloColour;
  float haloScale;
};

const sf::Color kNoHalo = sf::Color::Transparent;

const MoonKind kMoonKinds[] = {
    {2, "png/bg/moon/water", 0.3f, nullptr, "png/bg/moon/water_glow", 0.3f, "png/bg/moon/halo_ring",
     {75, 106, 231, 47}, 0.6f},
    {8, "png/bg/moon/pale_fg", 0.3f, "png/bg/moon/pale_low", "png/bg/moon/pale_fg", 0.5f, "png/bg/moon/halo",
     {3, 134, 195, 79}, 1.0f},
    {9, "png/bg/moon/black", 0.4f, nullptr, nullptr, 0.0f, nullptr, kNoHalo, 1.0f},
    {10, "png/bg/moon/skull", 0.5f, nullptr, "png/bg/moon/skull", 0.3f, "png/bg/moon/halo", {207, 212, 215, 47},
     0.75f},
    {11, "png/bg/moon/ice", 0.5f, nullptr, "png/bg/moon/ice", 0.3f, "png/bg/moon/halo", {17, 238, 238, 47}, 1.0f},
    {12, "png/bg/moon/sand", 0.5f, nullptr, "png/bg/moon/sand", 0.1f, "png/bg/moon/halo", {183, 217, 202, 47},
     0.75f},
    {13, "png/bg/moon/blood", 0.6f, nullptr, "png/bg/moon/blood", 0.2f, nullptr, kNoHalo, 1.0f},
    {14, "png/bg/moon/water", 0.3f, nullptr, "png/bg/moon/water", 0.4f, "png/bg/moon/halo_ring",
     {75, 106, 231, 47}, 0.6f},
    {15, "png/bg/moon/treasure", 0.3f, nullptr, "png/bg/moon/treasure", 0.5f, "png/bg/moon/halo",
     {225, 192, 87, 79}, 1.0f},
    {16, "png/bg/moon/rock", 0.8f, nullptr, "png/bg/moon/rock", 0.1f, nullptr, kNoHalo, 1.0f},
    {17, "png/bg/moon/frog", 0.4f, nullptr, "png/bg/moon/frog", 0.3f, "png/bg/moon/halo", {255, 255, 255, 79},
     1.0f},
    {18, "png/bg/moon/fire", 0.3f, nullptr, "png/bg/moon/fire", 0.5f, "png/bg/moon/halo", {225, 192, 87, 79},
     1.0f},
    {19, "png/bg/moon/bright_alt", 0.3f, nullptr, "png/bg/moon/bright_alt", 0.4f, "png/bg/moon/halo_ring",
     {159, 213, 208, 47}, 0.6f},
};

ResourceID IdOf(const char* name) { return name != nullptr ? GetResourceID(name) : ResourceID(); }

bool Legacy() { return gCore != nullptr && gCore->graphicsSettings.legacyRenderer; }
int BackgroundQuality() { return gCore != nullptr ? gCore->graphicsSettings.backgroundQuality : 0; }

// A sprite over the whole texture, its origin at the centre.
void MakeCentredSprite(ResourceID id, Sprite& sprite) {
  if (id == ResourceID()) return;
  sf::Texture* texture = TextureManager::getTexture(id);
  if (texture == nullptr) return;
  const sf::Vector2u size = texture->getSize();
  sprite = Sprite(*texture, sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
  sprite.setOrigin(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
}

}  // namespace

void Renderer::setSkyColour(sf::Color colour, bool hueShift) {
  mSkyColour = colour;
  const float luminance = 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
  mNaturalLight = std::clamp(luminance / 255.0f / 0.23f, 0.0f, 1.0f);
  mHueShift = hueShift;
}

void Renderer::setSkyColourById(int id) {
  for (const SkyPreset& preset : kSkyPresets) {
    if (preset.id == id) {
      setSkyColour(sf::Color(preset.colour.r, preset.colour.g, preset.colour.b, 255), preset.hueShift);
      return;
    }
  }
  setSkyColour(kDefaultSky, false);
}

void Renderer::setPlainBackground(sf::Color colour) {
  mSkyFlat = true;
  hideStarField();
  setSkyColour(colour, false);
}

void Renderer::setMoon(int kind) {
  mMoon = MoonRecord();
  mMoon.kind = static_cast<std::uint8_t>(kind);
  for (const MoonKind& row : kMoonKinds) {
    if (row.kind != kind) continue;
    mMoon.texture = IdOf(row.texture);
    mMoon.alpha = row.alpha;
    mMoon.lowTexture = IdOf(row.lowTexture);
    mMoon.glowTexture = IdOf(row.glowTexture);
    mMoon.glowAlpha = row.glowAlpha;
    mMoon.haloTexture = IdOf(row.haloTexture);
    mMoon.haloColour = row.haloColour;
    mMoon.haloScale = row.haloScale;
    break;
  }
  loadMoonSprites();
}

void Renderer::loadMoonSprites() {
  MakeCentredSprite(mMoon.texture, mMoon.moonSprite);
  MakeCentredSprite(mMoon.lowTexture, mMoon.lowSprite);
  MakeCentredSprite(mMoon.glowTexture, mMoon.glowSprite);
  MakeCentredSprite(mMoon.haloTexture, mMoon.haloSprite);
}

void Renderer::updateMoonPosition(float zoom, double horizon, sf::Vector2<double> centre) {
  const double t = mTimeOfDay;
  const double e = 2.0 * t - 1.0;
  const double f = 1.0 - e * e * e * e;
  mMoonSize = f < 0.2 ? static_cast<float>(std::max(f / 0.2, 0.05)) : 1.0f;

  const double chunksWide = gCore != nullptr && gCore->world != nullptr ? gCore->world->chunksWide() : 3;
  const double w = gRenderHost.windowSize.x;
  const double h = gRenderHost.windowSize.y;
  const double z = zoom;
  const double x = (centre.x - 128.0 * chunksWide) * 0.1 * 8.0 * z + std::floor(w / 2.0) - 25.0 * e * 8.0 * z;
  const double y = (centre.y - 8.0 - horizon) * 0.05 * 8.0 * z + std::floor(h / 2.0) + 64.0 * z -
                   (33.0 * f - 8.0) * 8.0 * z;
  mMoonPosition = sf::Vector2f(static_cast<float>(w - x), static_cast<float>(y));
}

void Renderer::drawSky(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom,
                       sf::Color colour) {
  const float z = zoom * 8.0f;
  const sf::Vector2f size = context.getViewSize();
  bool hueShift = false;
  bool flat = false;
  if (colour.a == 0) {
    colour = skyColour();
    hueShift = mHueShift;
    flat = mSkyFlat;
  }
  const double horizonPx = ((centre.y - horizon) * 0.01 + size.y / z * 0.5) * z;
  const double shift = (size.x / z * 0.5 + centre.x * 0.1) * z;

  if (Legacy() || BackgroundQuality() <= 0 || mSkyShader == nullptr) {
    context.clear(colour);
    return;
  }
  Shaders::sky& program = *mSkyShader;
  context.bindShader(program);
  program.setZoom(z);
  program.setRandomTexture(mRandomnessTexture);
  program.setSkyMaxColour(colour);
  program.setSkyFlat(flat);
  program.setWindowSize(size);
  program.setHorizon(static_cast<float>(horizonPx));
  program.setHorizontalShift(static_cast<float>(shift));
  program.setTime(static_cast<float>(mTime + mTimeOffset));
  program.setHueShift(hueShift);
  context.drawFullScreenEffect();
  context.unbindShader();
}

void Renderer::placeMoonSprite(float zoom, float scale, Sprite& sprite) const {
  const sf::FloatRect bounds = sprite.getLocalBounds();
  sprite.setOrigin(bounds.width * 0.5f, bounds.height * 0.5f);
  const float s = zoom * mMoonSize * scale;
  sprite.setScale(s, s);
  sprite.setPosition(mMoonPosition);
}

void Renderer::drawMoon(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom,
                        bool glow) {
  const bool low = Legacy() || BackgroundQuality() < 1;
  const ResourceID none;

  if (glow) {
    if (low || mMoon.glowAlpha <= 0.0f || mMoon.glowTexture == none) return;
    placeMoonSprite(zoom, 1.05f, mMoon.glowSprite);
    const auto b = static_cast<sf::Uint8>(std::clamp(std::ceil(mMoon.glowAlpha * 128.0f), 0.0f, 255.0f));
    mMoon.glowSprite.setColor(sf::Color(b, b, b, 255));
    context.draw(mMoon.glowSprite, mMoon.kind == 2 ? sf::RenderStates(sf::BlendAdd) : sf::RenderStates::Default);
    return;
  }

  if (mMoon.haloTexture != none) {
    placeMoonSprite(zoom, mMoon.haloScale, mMoon.haloSprite);
    mMoon.haloSprite.setColor(mMoon.haloColour);
    context.draw(mMoon.haloSprite, sf::RenderStates(sf::BlendAdd));
  }
  if (mMoon.texture == none && mMoon.lowTexture == none) return;

  if (low) {
    Sprite& sprite = mMoon.lowTexture != none ? mMoon.lowSprite : mMoon.moonSprite;
    placeMoonSprite(zoom, 1.0f, sprite);
    context.draw(sprite, sf::RenderStates::Default);
    return;
  }
  if (mMoon.texture == none || mBackgroundLayerShader == nullptr) return;

  const float z = zoom * 8.0f;
  const sf::Vector2f size = context.getViewSize();
  const double horizonPx = ((centre.y - horizon) * 0.01 + size.y / z * 0.5) * z;
  const double shift = (size.x / z * 0.5 + centre.x * 0.1) * z;
  const bool plain = mMoon.haloTexture == none && !(mMoon.glowAlpha > 0.0f);
  placeMoonSprite(zoom, 1.0f, mMoon.moonSprite);

  Shaders::render_background_layer& program = *mBackgroundLayerShader;
  context.bindShader(program);
  program.setZoom(z);
  program.setRandomTexture(mRandomnessTexture);
  program.setTexture(sf::Shader::CurrentTexture);
  program.setLayerDepth(plain ? 0.8f : mMoon.alpha);
  program.setRepeat(false);
  program.setRepeatVertically(false);
  program.setSinkIntoSky(false);
  program.setStarPictureSize({0.0f, 0.0f});
  program.setSlopeTexture(mRandomnessTexture);
  program.setSkyMaxColour(skyColour());
  program.setWindowSize(size);
  program.setHorizon(static_cast<float>(horizonPx));
  program.setHorizontalShift(static_cast<float>(shift));
  program.setTime(static_cast<float>(mTime + mTimeOffset));
  program.setHueShiftAt(mHueShift, static_cast<float>(mTime + mTimeOffset));
  context.drawWithBoundShader(mMoon.moonSprite, sf::RenderStates::Default);
  context.unbindShader();
}

}  // namespace tq
