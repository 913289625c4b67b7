// The region's background: the seeded choice of parallax layers, their
// drawing through the layer program, the menus' shared layers, the weather
// layer and the order of the backdrop pass.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/gamestate.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using Layer = Renderer::BackgroundLayer;

constexpr float kQuarterPi = 0.785398f;

bool Legacy() { return gCore != nullptr && gCore->graphicsSettings.legacyRenderer; }
int BackgroundQuality() { return gCore != nullptr ? gCore->graphicsSettings.backgroundQuality : 0; }
double ChunksWide() { return gCore != nullptr && gCore->world != nullptr ? gCore->world->chunksWide() : 3; }

// The layer program sharpens a picture's outline by how much its cover
// changes a texel either side of the pixel. Read there from the picture,
// that took four more filtered reads a pixel, which the software rasterizer
// pays in full over every layer: this picture holds the same change, the
// cover of the next texel less that of the one before, across in red and up
// in green (128 for none, 127 steps each way), so that one filtered read of
// it gives what the four did. Past an edge that does not repeat the cover is
// clear, as the program reads it.
std::shared_ptr<sf::Texture> MakeSlopes(const sf::Texture& picture, bool repeatX, bool repeatY, sf::IntRect& covered) {
  const sf::Image image = picture.copyToImage();
  const sf::Vector2u size = image.getSize();
  const int w = static_cast<int>(size.x);
  const int h = static_cast<int>(size.y);
  if (w == 0 || h == 0) return nullptr;
  const sf::Uint8* pixels = image.getPixelsPtr();
  auto cover = [&](int x, int y) -> int {
    if (x < 0 || x >= w) {
      if (!repeatX) return 0;
      x = (x + w) % w;
    }
    if (y < 0 || y >= h) {
      if (!repeatY) return 0;
      y = (y + h) % h;
    }
    return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3];
  };
  auto encode = [](int change) {
    return static_cast<sf::Uint8>(128 + static_cast<int>(std::lround(change * 127.0 / 255.0)));
  };
  std::vector<sf::Uint8> slopes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (cover(x, y) > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      sf::Uint8* out = &slopes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      out[0] = encode(cover(x + 1, y) - cover(x - 1, y));
      out[1] = encode(cover(x, y + 1) - cover(x, y - 1));
      out[2] = 0;
      out[3] = 255;
    }
  }
  covered = right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
  auto texture = std::make_shared<sf::Texture>();
  if (!texture->create(size.x, size.y)) return nullptr;
  texture->update(slopes.data());
  texture->setSmooth(true);
  texture->setRepeated(repeatX || repeatY);
  return texture;
}

double Draw01() { return static_cast<double>(CRand()) / CRAND_MAX; }
double DrawOffset() { return CRand() % 513; }

Layer MakeLayer(const char* texture, double parallaxX, double parallaxY, int height, double xOffset, float shade) {
  Layer layer;
  layer.texture = GetResourceID(texture);
  layer.parallaxX = parallaxX;
  layer.parallaxY = parallaxY;
  layer.height = height;
  layer.xOffset = xOffset;
  layer.shade = shade;
  return layer;
}

// Characters whose ending keeps the region's own sky.
bool KeepsOwnSky(int character) {
  constexpr int kOwnSky[] = {8, 256, 257, 260, 261, 268, 269, 300};
  return std::find(std::begin(kOwnSky), std::end(kOwnSky), character) != std::end(kOwnSky);
}

bool VictorySky() {
  const GameState game = CurrentGameState();
  return game.running && game.won && !KeepsOwnSky(game.playerCharacterId);
}

int BackgroundKindOfType(RegionType type) {
  switch (type) {
    case RegionType::Town: return 16;
    case RegionType::ForestNew:
    case RegionType::SubStonecove:
    case RegionType::SubHive:
    case RegionType::Test: return 32;
    case RegionType::Mountain:
    case RegionType::SubCastle: return 48;
    case RegionType::Ember:
    case RegionType::SubPyreArchive: return 64;
    default: return 2;
  }
}

// The texture of a shared layer, resolved once when the layer is made.
std::unique_ptr<Layer>& SharedLayer(std::unique_ptr<Layer>& slot, const Layer& shape, bool repeated) {
  if (slot == nullptr) {
    slot = std::make_unique<Layer>(shape);
    slot->sfTexture = TextureManager::getTexture(slot->texture);
    if (slot->sfTexture != nullptr) slot->sfTexture->setRepeated(repeated);
  }
  return slot;
}

bool IsSharedTexture(ResourceID id) {
  static const std::array<ResourceID, 4> shared = {GetResourceID("png/bg/layer_stars"),
                                                   GetResourceID("png/bg/new/clouds"),
                                                   GetResourceID("png/bg/new/fog"), GetResourceID("png/pan2")};
  return std::find(shared.begin(), shared.end(), id) != shared.end();
}

}  // namespace

void Renderer::setUpBackground(const Region& region, bool backgroundOnly) {
  const bool victory = VictorySky();
  CSrand(region.seed);

  mBackgroundOnly = backgroundOnly;
  mMixSkyColour = IsSurfaceRegion(region.type);
  mSkyFlat = false;
  mBackgroundDarkness = 0.57f;

  generateStarField();

  const RegionAttributes& attributes = region.attributes;
  mColourLevelsKind = attributes.palette != 0 ? attributes.palette : 1;
  mColourLevelsAmount = 0.0f;

  const int kind = attributes.background != 0 ? attributes.background : BackgroundKindOfType(region.type);
  auto push = [this](const Layer& layer) { mBackgroundLayers.push_back(layer); };
  switch (kind) {
    case 2:
      push(MakeLayer("png/bg/new/path_fg", 0.15, 0.1, 30, DrawOffset(), 0.4f));
      push(MakeLayer("png/bg/new/path_front", 0.35, 0.2, 60, DrawOffset(), 0.15f));
      mBackgroundDarkness = 0.46f;
      break;
    case 3: push(MakeLayer("png/bg/new/rocky_hills", 0.35, 0.2, 30, DrawOffset(), 0.35f)); break;
    case 4: push(MakeLayer("png/bg/new/bluffs", 0.35, 0.2, 50, DrawOffset(), 0.25f)); break;
    case 16:
    case 17: {
      push(MakeLayer("png/bg/new/town", 0.25, 0.4, 128, kind == 16 ? 512.0 : 0.0, 0.5f));
      const char* wall = Draw01() < 0.25 ? "png/bg/new/town_wall_alt" : "png/bg/new/town_wall";
      push(MakeLayer(wall, 0.5, 0.8, 128, 512.0, 0.1f));
      mBackgroundDarkness = 0.5f;
      break;
    }
    case 32:
      push(MakeLayer("png/bg/new/forest_hills", 0.15, 0.1, 50, DrawOffset(), 0.5f));
      push(MakeLayer("png/bg/new/trees_overgrowth", 0.35, 0.2, 100, DrawOffset(), 0.1f));
      break;
    case 33: {
      const double r = DrawOffset();
      push(MakeLayer("png/bg/new/lumps_and_junk", 0.25, 0.2, 5, r, 0.6f));
      push(MakeLayer("png/bg/new/lumps_and_junk", 0.5, 0.3, 55, r + 256.0, 0.2f));
      break;
    }
    case 34: {
      const double r = DrawOffset();
      // The region attributes carry no windy-trees flag: only chance makes
      // the trees sway.
      const bool windy = Draw01() < 0.25;
      Layer layers[3] = {MakeLayer("png/bg/new/trees", 0.25, 0.2, 25, r, 0.5f),
                         MakeLayer("png/bg/new/trees", 0.35, 0.25, 75, r + 256.0, 0.2f),
                         MakeLayer("png/bg/new/trees", 0.45, 0.3, 125, r + 128.0, 0.05f)};
      if (windy) {
        const float sway[3][2] = {{0.05f, kQuarterPi}, {0.15f, 0.0f}, {0.3f, -kQuarterPi}};
        for (int i = 0; i < 3; ++i) {
          layers[i].swayAmplitude = sway[i][0];
          layers[i].swayPhase = sway[i][1];
        }
      }
      for (const Layer& layer : layers) push(layer);
      break;
    }
    case 48:
      push(MakeLayer("png/bg/new/mesa_towers", 0.1, 0.35, 24, DrawOffset(), 0.6f));
      mBackgroundDarkness = 0.5f;
      break;
    case 49:
      push(MakeLayer("png/bg/new/mesa_stacks_bg", 0.1, 0.35, 64, DrawOffset(), 0.7f));
      push(MakeLayer("png/bg/new/mesa_stacks_fg", 0.15, 0.6, 76, 0.0, 0.5f));
      mBackgroundDarkness = 0.5f;
      break;
    case 64: push(MakeLayer("png/bg/new/basalt", 0.35, 0.2, 50, DrawOffset(), 0.5f)); break;
    case 80: push(MakeLayer("png/bg/new/dunes", 0.1, 0.35, 120, DrawOffset(), 0.4f)); break;
    default: break;
  }

  if (attributes.skyBow == 1) {
    Layer rainbow = MakeLayer("png/bg/new/rainbow", 0.05, 0.01, 0, -400.0, 0.0f);
    rainbow.repeat = false;
    rainbow.alwaysDrawn = true;
    rainbow.bottomColour = rainbow.topColour = sf::Color(255, 255, 255, 196);
    rainbow.additive = true;
    mBackgroundLayers.insert(mBackgroundLayers.begin(), rainbow);
  }

  // The region attributes carry no clouds flag: only mountains have clouds.
  if (region.type == RegionType::Mountain) {
    Layer clouds = MakeLayer("png/bg/new/clouds", 0.4, 0.3, 100, 0.0, 0.95f);
    clouds.scrollSpeed = -1.0;
    clouds.bottomColour = clouds.topColour = sf::Color(255, 255, 255, 32);
    clouds.additive = true;
    push(clouds);
  }

  if (backgroundOnly) mBackgroundLayers.clear();

  // The layers show their pictures at one texel a block: filtered smoothly,
  // a distant ridge is a line across the sky, not a staircase of blocks. A
  // picture that repeats is filtered across its seam as well (the program
  // wraps the coordinates; clamped at the picture's edges, each seam showed
  // as a pale line down the hills). The edge rows of every layer picture
  // are clear, so wrapping up and down adds nothing.
  for (Layer& layer : mBackgroundLayers) {
    layer.sfTexture = TextureManager::getTexture(layer.texture);
    if (layer.sfTexture == nullptr) continue;
    layer.sfTexture->setRepeated(layer.repeat || layer.repeatVertically);
    layer.sfTexture->setSmooth(true);
  }

  setSkyColourById(victory ? 1 : attributes.sky);
  if (backgroundOnly) {
    mMoon = MoonRecord();
  } else {
    setMoon(victory ? 19 : (region.moonType != 0 ? region.moonType : 1));
  }

  // Cosmetic randomness after set-up must not repeat from region to region.
  CSrand(CFreshSeed());
}

void Renderer::clearBackground() {
  for (const Layer& layer : mBackgroundLayers) {
    if (!IsSharedTexture(layer.texture)) TextureManager::releaseTexture(layer.texture);
  }
  mBackgroundLayers.clear();

  mMoon.moonSprite = Sprite();
  mMoon.lowSprite = Sprite();
  mMoon.glowSprite = Sprite();
  mMoon.haloSprite = Sprite();
  for (ResourceID id : {mMoon.texture, mMoon.lowTexture, mMoon.glowTexture, mMoon.haloTexture}) {
    if (id != ResourceID()) TextureManager::releaseTexture(id);
  }
}

int Renderer::backgroundLayerCount() const { return static_cast<int>(mBackgroundLayers.size()); }

void Renderer::drawBackgroundLayer(RenderContext& context, double centreX, double centreY, double horizon,
                                   float zoom, int layer, bool glow) {
  if (layer < 0 || layer >= backgroundLayerCount()) return;
  drawLayer(context, {centreX, centreY}, horizon, zoom, mBackgroundLayers[static_cast<std::size_t>(layer)], glow);
}

void Renderer::drawLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom,
                         const BackgroundLayer& layer, bool glow, bool skyBody, bool starPoints) {
  if (Legacy() || layer.sfTexture == nullptr || mBackgroundLayerShader == nullptr) return;
  const double z = zoom * 8.0;
  const sf::Vector2f size = context.getViewSize();
  const double w = size.x;
  const double h = size.y;

  const double horizonPx = ((centre.y - horizon) * 0.01 + h / z * 0.5) * z;
  const double shift = (w / z * 0.5 + centre.x * 0.1) * z;
  float depth = 0.0f;
  if (!glow) {
    const float d = std::clamp(mBackgroundDarkness - (1.0f - mBackgroundDarkness) + layer.shade, 0.0f, 1.0f);
    depth = (d - 1.0f) * naturalLight() + 1.0f;
  }

  // Made before the program is bound: making a texture binds it.
  const int wrap = (layer.repeat ? 1 : 0) | (layer.repeatVertically ? 2 : 0);
  if (!skyBody && (layer.slopesOf != layer.sfTexture || layer.slopesWrap != wrap)) {
    layer.covered = sf::IntRect(0, 0, static_cast<int>(layer.sfTexture->getSize().x),
                                static_cast<int>(layer.sfTexture->getSize().y));
    layer.slopes = MakeSlopes(*layer.sfTexture, layer.repeat, layer.repeatVertically, layer.covered);
    layer.slopesOf = layer.sfTexture;
    layer.slopesWrap = wrap;
  }

  Shaders::render_background_layer& program = *mBackgroundLayerShader;
  context.bindShader(program);
  program.setZoom(static_cast<float>(z));
  program.setRandomTexture(mRandomnessTexture);
  program.setTexture(sf::Shader::CurrentTexture);
  program.setLayerDepth(depth);
  program.setRepeat(layer.repeat);
  program.setRepeatVertically(layer.repeatVertically);
  program.setSinkIntoSky(!skyBody);
  program.setStarPictureSize(starPoints ? sf::Vector2f(layer.sfTexture->getSize()) : sf::Vector2f());
  // A body in the sky keeps its outline as drawn and reads no slopes.
  program.setSlopeTexture(!skyBody && layer.slopes ? layer.slopes.get() : mRandomnessTexture);
  program.setSkyMaxColour(skyColour());
  program.setWindowSize(size);
  program.setHorizon(static_cast<float>(horizonPx));
  program.setHorizontalShift(static_cast<float>(shift));
  program.setTime(static_cast<float>(mTime + mTimeOffset));
  program.setHueShiftAt(mHueShift, static_cast<float>(mTime + mTimeOffset));

  const double baseX = (centre.x - 128.0 * ChunksWide()) * layer.parallaxX * 8.0 * zoom + std::floor(w / 2.0);
  const double baseY = (centre.y - 8.0 - horizon) * layer.parallaxY * 8.0 * zoom + std::floor(h / 2.0) + 64.0 * zoom;
  const double tw = w / z;
  const double th = h / z;
  const double textureHeight = layer.sfTexture->getSize().y;
  const double uL = -(z * layer.xOffset + w - baseX) / z;
  const double vT = -(baseY - (textureHeight - layer.height) * z) / z;
  double sway = 0.0;
  if (layer.swayAmplitude > 0.0f) sway = std::sin(layer.swayPhase + mTime) * 0.1 * layer.swayAmplitude * tw;

  const sf::Color top = glow ? sf::Color::Black : layer.topColour;
  const sf::Color bottom = glow ? sf::Color::Black : layer.bottomColour;
  // The picture's texel at a pixel, and the colour, are the same affine
  // functions of the pixel over the whole view (the sway slants the
  // columns). Away from the texels the picture covers, by more than the
  // filter and the slopes reach, the program draws nothing (no cover, and
  // no outline at a texel of 1.5 pixels or more), so the quad is cut down to
  // them along each way the layer does not repeat.
  auto texelAt = [&](double x, double y) {
    return sf::Vector2<double>(uL + sway * (1.0 - y / h) + tw * x / w, vT + th * y / h);
  };
  double x0 = 0.0, y0 = 0.0, x1 = w, y1 = h;
  if (!skyBody && z >= 1.5 && layer.slopesOf == layer.sfTexture && h > 0.0 && w > 0.0) {
    constexpr double kReach = 1.0;
    const sf::IntRect& covered = layer.covered;
    if (!layer.repeatVertically) {
      y0 = std::max(y0, (covered.top - kReach - vT) * h / th);
      y1 = std::min(y1, (covered.top + covered.height + kReach - vT) * h / th);
    }
    if (!layer.repeat) {
      // Texel columns are slanted by the sway: the widest span over the rows.
      const double from = covered.left - kReach, to = covered.left + covered.width + kReach;
      const double slantTop = uL + sway * (1.0 - y0 / h), slantBottom = uL + sway * (1.0 - y1 / h);
      x0 = std::max(x0, (from - std::max(slantTop, slantBottom)) * w / tw);
      x1 = std::min(x1, (to - std::min(slantTop, slantBottom)) * w / tw);
    }
    if (covered.width <= 0 || x1 <= x0 || y1 <= y0) {
      context.unbindShader();
      return;
    }
  }
  auto colourAt = [&](double y) {
    const double k = y / h;
    auto mix = [k](sf::Uint8 a, sf::Uint8 b) {
      return static_cast<sf::Uint8>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * k));
    };
    return sf::Color(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a));
  };
  auto f = [](double v) { return static_cast<float>(v); };
  auto vertex = [&](double x, double y) {
    const sf::Vector2<double> t = texelAt(x, y);
    return sf::Vertex({f(x), f(y)}, colourAt(y), {f(t.x), f(t.y)});
  };
  const sf::Vertex quad[4] = {vertex(x0, y0), vertex(x1, y0), vertex(x1, y1), vertex(x0, y1)};
  sf::RenderStates states(layer.additive ? sf::BlendAdd : sf::BlendAlpha);
  states.texture = layer.sfTexture;
  context.drawVerticesWithBoundShader(quad, 4, sf::Quads, states);
  context.unbindShader();
}

void Renderer::drawStarsLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom) {
  Layer shape = MakeLayer("png/bg/layer_stars", 0.02, 0.02, 0, 0.0, 0.3f);
  shape.repeatVertically = true;
  // The stars shine at night: they keep their colours instead of sinking
  // into the darkening sky as the scenery does.
  drawLayer(context, centre, horizon, zoom, *SharedLayer(mStarsLayer, shape, true), false, true, true);
}

void Renderer::drawMenuClouds(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom) {
  if (BackgroundQuality() < 1) return;
  Layer shape = MakeLayer("png/bg/new/clouds", 0.0, 0.0, 100, 0.0, 0.95f);
  shape.scrollSpeed = -5.0;
  shape.bottomColour = shape.topColour = sf::Color(255, 255, 255, 16);
  shape.additive = true;
  Layer& clouds = *SharedLayer(mMenuCloudsLayer, shape, false);
  clouds.xOffset += clouds.scrollSpeed * 0.01;
  drawLayer(context, centre, horizon, zoom, clouds, false);
}

void Renderer::drawPanLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom) {
  if (BackgroundQuality() < 1) return;
  const Layer shape = MakeLayer("png/pan2", 0.14, 0.02, -50, 75.0, 0.4f);
  drawLayer(context, centre, horizon, zoom, *SharedLayer(mPanLayer, shape, false), false);
}

void Renderer::drawWeatherLayer(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom) {
  const ParticleSystem* particles = gCore != nullptr ? gCore->particleSystem : nullptr;
  if (particles == nullptr || zoom <= 0.0f) return;
  struct Drift {
    double x, y;
  };
  static constexpr Drift kSnow[3] = {{4.0, 3.5}, {3.0, 2.5}, {1.0, 1.0}};
  static constexpr Drift kRain[2] = {{64.0, 64.0}, {48.0, 48.0}};
  static constexpr double kFraction[3] = {0.0, 0.33, 0.66};
  static constexpr sf::Uint8 kAlpha[3] = {32, 16, 8};

  sf::Texture* texture = nullptr;
  const Drift* drifts = nullptr;
  int count = 0;
  if (particles->mWeather == 1) {
    texture = mSnowTexture;
    drifts = kSnow;
    count = particles->mWeatherIntensity >= 0.5 ? 3 : 1;
  } else if (particles->mWeather == 2) {
    texture = mRainTexture;
    drifts = kRain;
    count = 2;
  }
  if (texture == nullptr) return;

  const double w = gRenderHost.windowSize.x;
  const double h = gRenderHost.windowSize.y;
  const double t = mTime;
  const double dx = centre.x - 128.0 * ChunksWide();
  const double dy = centre.y - horizon;
  const double tw = w / zoom;
  const double th = h / zoom;
  auto f = [](double v) { return static_cast<float>(v); };
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = texture;
  for (int i = 0; i < count; ++i) {
    const double uL = kFraction[i] * w / zoom + 8.0 * (drifts[i].x * t + dx) - w / (2.0 * zoom);
    const double vT = kFraction[i] * h / zoom - 8.0 * (drifts[i].y * t + dy) - h / (2.0 * zoom);
    const sf::Color colour(255, 255, 255, kAlpha[i]);
    const sf::Vertex quad[4] = {
        {{0.0f, 0.0f}, colour, {f(uL), f(vT)}},
        {{f(w), 0.0f}, colour, {f(uL + tw), f(vT)}},
        {{f(w), f(h)}, colour, {f(uL + tw), f(vT + th)}},
        {{0.0f, f(h)}, colour, {f(uL), f(vT + th)}},
    };
    context.drawVertices(quad, 4, sf::Quads, states);
  }
}

void Renderer::drawBackdrop(RenderContext& context, double centreX, double centreY, double horizon, float zoom) {
  TQ_CHECK(context.getViewMode() == ViewMode::Screen);
  // A failed check throws only once per run; after that nothing is drawn.
  if (context.getViewMode() != ViewMode::Screen) return;
  const sf::Vector2<double> centre(centreX, centreY);
  const bool full = !Legacy() && BackgroundQuality() > 0;

  drawSky(context, centre, horizon, zoom, sf::Color::Transparent);
  if (full) {
    drawStarField(context, centreX, centreY, horizon, zoom);
  } else {
    drawStarsLayer(context, centre, horizon, zoom);
  }
  drawMoon(context, centre, horizon, zoom, false);
  drawAsteroids(context, centre, horizon, zoom, false);
  for (int i = 0; i < backgroundLayerCount(); ++i) {
    if (full || mBackgroundLayers[static_cast<std::size_t>(i)].alwaysDrawn)
      drawBackgroundLayer(context, centreX, centreY, horizon, zoom, i, false);
  }
  drawWeatherLayer(context, centre, horizon, zoom);
}

}  // namespace tq
