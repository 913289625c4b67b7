// The night sky behind a region: 512 seeded stars, clusters and clouds of
// star gas, an occasional asteroid belt and a few shooting stars. All of it is
// drawn from the C generator that setUpBackground seeds with the region's
// seed, so a region shows the same sky on every visit.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tq/common/colour.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/drawhelpers.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"

namespace tq {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kGridColumns = 22;
constexpr double kShootingStarArc = 0.5783185;
constexpr double kSpinSteps[4] = {-0.1, 0.05, 0.05, 0.1};
constexpr double kAsteroidSizes[3] = {0.25, 0.5, 1.0};
constexpr int kSmallAsteroids = 6;
constexpr int kLargeAsteroids = 7;
constexpr int kClusterPictures = 5;
// In full, so that the package check sees every name.
constexpr const char* kAsteroidNames[kSmallAsteroids + kLargeAsteroids] = {
    "sprite/bg/asteroid_1", "sprite/bg/asteroid_2",  "sprite/bg/asteroid_3",  "sprite/bg/asteroid_4",
    "sprite/bg/asteroid_5", "sprite/bg/asteroid_6",  "sprite/bg/asteroid_7",  "sprite/bg/asteroid_8",
    "sprite/bg/asteroid_9", "sprite/bg/asteroid_10", "sprite/bg/asteroid_11", "sprite/bg/asteroid_12",
    "sprite/bg/asteroid_13"};
constexpr const char* kClusterNames[kClusterPictures] = {"sprite/bg/star_cluster_0", "sprite/bg/star_cluster_1",
                                                         "sprite/bg/star_cluster_2", "sprite/bg/star_cluster_3",
                                                         "sprite/bg/star_cluster_4"};
const sf::Color kStarColour(239, 246, 207);
constexpr sf::Uint8 kShootingStarRgb[3] = {55, 255, 255};

// How much of the sky shows through the day: 0.75 at midnight, 0.3 at noon.
double Visibility(double timeOfDay) {
  const double e = 2.0 * timeOfDay - 1.0;
  return 0.75 - (1.0 - e * e * e * e) * 0.45;
}

sf::Uint8 ClampByte(double v) { return static_cast<sf::Uint8>(std::clamp(v, 0.0, 255.0)); }

// Pixels per star-field unit: a quarter of the larger screen side, never
// less than at 1920 x 1080.
double FieldScale(float zoom, sf::Vector2f size) {
  const double z = zoom;
  return std::max(z * std::max(static_cast<double>(size.x), 1920.0) * 0.25,
                  z * std::max(static_cast<double>(size.y), 1080.0) * 0.25);
}

struct FieldView {
  sf::Vector2f anchor;
  double scale = 0.0;
  double width = 0.0;
  double height = 0.0;
  // Mirrored in x: the field's largest x is the screen's left.
  double screenX(double x) const { return width - (anchor.x + x * scale); }
  double screenY(double y) const { return anchor.y + y * scale; }
  bool near(double sx, double sy, double margin) const {
    return sx >= -margin && sx <= width + margin && sy >= -margin && sy <= height + margin;
  }
};

FieldView MakeFieldView(RenderContext& context, double centreX, double centreY, double horizon, float zoom,
                        double parallaxX, double parallaxY) {
  FieldView view;
  const sf::Vector2f size = context.getViewSize();
  view.anchor = Renderer::parallaxScreenPosition({centreX, centreY}, zoom, 128.0, horizon, size, parallaxX, parallaxY);
  view.scale = FieldScale(zoom, size);
  view.width = size.x;
  view.height = size.y;
  return view;
}

void PutQuad(sf::Vertex* v, float left, float top, float right, float bottom, sf::Color colour) {
  v[0] = sf::Vertex({left, top}, colour);
  v[1] = sf::Vertex({right, top}, colour);
  v[2] = sf::Vertex({right, bottom}, colour);
  v[3] = sf::Vertex({left, bottom}, colour);
}

Sprite CentredSprite(const char* name) {
  Sprite sprite = gui::MakeSprite(GetResourceID(name), FourCC(std::string("wrld")), 1.0f);
  const sf::FloatRect bounds = sprite.getLocalBounds();
  sprite.setOrigin(bounds.left + bounds.width / 2.0f, bounds.top + bounds.height / 2.0f);
  return sprite;
}

}  // namespace

sf::Vector2f Renderer::parallaxScreenPosition(sf::Vector2<double> centre, float zoom, double originX, double originY,
                                              sf::Vector2f targetSize, double parallaxX, double parallaxY) {
  const double z = zoom;
  const double x = (centre.x - originX) * parallaxX * 8.0 * z + std::floor(targetSize.x / 2.0);
  const double y = (centre.y - 8.0 - originY) * parallaxY * 8.0 * z + std::floor(targetSize.y / 2.0) + 64.0 * z;
  return {static_cast<float>(x), static_cast<float>(y)};
}

void Renderer::loadStarSprites() {
  if (mStarSpritesLoaded) return;
  mStarSpritesLoaded = true;
  for (int i = 0; i < kSmallAsteroids + kLargeAsteroids; ++i) {
    std::vector<Sprite>& list = i < kSmallAsteroids ? mSmallAsteroidSprites : mLargeAsteroidSprites;
    list.push_back(CentredSprite(kAsteroidNames[i]));
  }
  mStarGasSprite = CentredSprite("sprite/bg/star_gas_3");
  for (const char* name : kClusterNames) mStarClusterSprites.push_back(CentredSprite(name));
}

void Renderer::generateStarField() {
  loadStarSprites();
  // A deviate left over from earlier cosmetic draws would shift the whole
  // sequence: the sky must depend on the seed alone.
  ResetRandNormal();

  // A jittered grid in shuffled order, so that the brightness bands below
  // fall on scattered stars.
  sf::Vector2<double> grid[kStarCount];
  for (std::size_t i = 0; i < kStarCount; ++i) {
    grid[i] = {static_cast<double>(i % kGridColumns) / kGridColumns * 2.0 - 1.0,
               static_cast<double>(i / kGridColumns) / kGridColumns * 2.0 - 1.0};
  }
  for (std::size_t i = kStarCount - 1; i >= 1; --i) {
    std::swap(grid[i], grid[static_cast<std::size_t>(CRand()) % (i + 1)]);
  }

  for (std::size_t i = 0; i < kStarCount; ++i) {
    Star& star = mStars[i];
    star.x = grid[i].x + (RandUnit() * (2.0 / 11.0) - 1.0 / 11.0);
    star.y = grid[i].y + (RandUnit() * (2.0 / 11.0) - 1.0 / 11.0);
    star.brightness = i < 409 ? 0.8f : (i < 455 ? 1.0f : 0.3f);
    star.kind = 0;
    if (RandUnit() < 0.2) {
      const double pick = RandUnit();
      star.kind = pick < 0.2 ? 1 : (pick < 0.6 ? 2 : 3);
    }
    star.twinkleSpeed = static_cast<float>(RandUnit() * 0.2 + 0.2);
  }
  // Largest x first, so that drawing can stop at the screen's right edge.
  std::stable_sort(std::begin(mStars), std::end(mStars), [](const Star& a, const Star& b) { return a.x > b.x; });

  mAsteroids.clear();
  int count = 0;
  if (RandUnit() < 0.25) count = RandUnit() < 0.1 ? 200 : 50;
  const double baseSpeed = kSpinSteps[CRand() % 4];
  double speedFactor = 1.0;
  if (RandUnit() < 0.05) {
    speedFactor = 25.0;
  } else if (RandUnit() < 0.01) {
    speedFactor = 50.0;
    count = 250;
  }
  mAsteroids.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Asteroid asteroid;
    asteroid.angle = RandUnit() * 2.0 * kPi;
    asteroid.x = RandUnit() * 4.0 - 2.0;
    asteroid.y = RandUnit() - 0.5;
    const double size = kAsteroidSizes[CRand() % 3];
    asteroid.velocityX = baseSpeed * speedFactor * size;
    asteroid.velocityY = RandUnit() * 0.04 - 0.02;
    asteroid.angularSpeed = kSpinSteps[CRand() % 4] * speedFactor;
    if (RandUnit() < 0.25) {
      const int index = CRand() % kSmallAsteroids;
      asteroid.spriteNumber = index + 1;
      asteroid.sprite = mSmallAsteroidSprites[static_cast<std::size_t>(index)];
    } else {
      const int index = CRand() % kLargeAsteroids;
      asteroid.spriteNumber = kSmallAsteroids + index + 1;
      asteroid.sprite = mLargeAsteroidSprites[static_cast<std::size_t>(index)];
    }
    mAsteroids.push_back(std::move(asteroid));
  }

  mShootingStars.clear();
  const int shooting = std::clamp(static_cast<int>(std::floor(RandNormal(5.0, 2.0))), 1, 10);
  for (int i = 0; i < shooting; ++i) {
    const double angle = RandUnit() * kShootingStarArc + 0.05;
    ShootingStar star;
    star.x = RandUnit() * 2.0 - 1.0;
    star.y = RandUnit() * 2.0 - 1.0;
    star.directionX = std::cos(angle);
    star.directionY = std::sin(angle);
    mShootingStars.push_back(star);
  }

  mStarClusters.clear();
  int clusters = std::clamp(static_cast<int>(std::floor(RandNormal(8.0, 4.0))), 1, 16);
  if (RandUnit() < 0.01) clusters = 64;
  for (int i = 0; i < clusters; ++i) {
    StarCluster cluster;
    cluster.x = RandUnit() * 2.0 - 1.0;
    cluster.y = RandUnit() * 2.0 - 1.0;
    if (RandUnit() < 0.33) {
      StarCluster gas = cluster;
      gas.gas = true;
      gas.sprite = mStarGasSprite;
      mStarClusters.push_back(std::move(gas));
    }
    cluster.spriteNumber = CRand() % kClusterPictures;
    cluster.sprite = mStarClusterSprites[static_cast<std::size_t>(cluster.spriteNumber)];
    mStarClusters.push_back(std::move(cluster));
  }
}

void Renderer::moveStarField(double dt) {
  for (ShootingStar& star : mShootingStars) {
    star.x += -star.directionX * dt * 0.01;
    star.y += star.directionY * dt * 0.01;
  }
  for (Asteroid& asteroid : mAsteroids) {
    asteroid.x += asteroid.velocityX * dt * 0.1;
    asteroid.y += asteroid.velocityY * dt * 0.1;
    asteroid.angle += asteroid.angularSpeed * dt * 50.0;
    bool wrapped = false;
    if (asteroid.velocityX > 0.0 && asteroid.x > 2.0) {
      asteroid.x = -2.0;
      wrapped = true;
    } else if (asteroid.velocityX < 0.0 && asteroid.x < -2.0) {
      asteroid.x = 2.0;
      wrapped = true;
    }
    if (wrapped) asteroid.y = RandUnit() - 0.5;
  }
}

void Renderer::hideStarField() {
  for (Star& star : mStars) {
    star.x = -DBL_MAX;
    star.y = -DBL_MAX;
  }
  mShootingStars.clear();
  mAsteroids.clear();
  mStarClusters.clear();
}

void Renderer::drawStarField(RenderContext& context, double centreX, double centreY, double horizon, float zoom) {
  const GraphicsSettings& settings = gCore->graphicsSettings;
  const FieldView view = MakeFieldView(context, centreX, centreY, horizon, zoom, 0.02, 0.02);
  const double visibility = Visibility(mTimeOfDay);
  const sf::Uint8 starAlpha = ClampByte(std::ceil(visibility * 255.0));
  const sf::Uint8 gasAlpha = ClampByte(std::ceil(visibility * 40.0));
  const double z = zoom;
  sf::RenderStates additive(sf::BlendAdd);

  if (!settings.legacyRenderer && settings.backgroundQuality >= 2) {
    for (StarCluster& cluster : mStarClusters) {
      const double sx = view.screenX(cluster.x);
      const double sy = view.screenY(cluster.y);
      if (!view.near(sx, sy, 32.0 * z)) continue;
      cluster.sprite.setPosition(static_cast<float>(sx), static_cast<float>(sy));
      cluster.sprite.setScale(zoom, zoom);
      cluster.sprite.setColor(sf::Color(255, 255, 255, cluster.gas ? gasAlpha : starAlpha));
      context.draw(cluster.sprite, additive);
    }
  }

  if (!settings.legacyRenderer) {
    if (mStarVertices.size() < kStarVertexCapacity) mStarVertices.resize(kStarVertexCapacity);
    const std::size_t step = settings.backgroundQuality <= 1 ? 4 : 1;
    std::size_t used = 0;
    for (std::size_t i = 0; i < kStarCount; i += step) {
      const Star& star = mStars[i];
      const double sx = view.screenX(star.x);
      const double sy = view.screenY(star.y);
      if (sx > view.width + z) break;
      if (!view.near(sx, sy, z)) continue;
      double b = star.brightness * visibility;
      double twinkle = 1.0;
      const bool cross = star.kind >= 2;
      if (cross) {
        twinkle = std::fabs(std::sin(static_cast<double>(star.twinkleSpeed) * mTime));
        if (twinkle < 0.1) b = ((star.brightness - 1.0) * twinkle / 0.1 + 1.0) * visibility;
      }
      const std::size_t needed = cross ? 8 : 4;
      if (used + needed > kStarVertexCapacity) break;
      const sf::Color colour(kStarColour.r, kStarColour.g, kStarColour.b, ClampByte(std::floor(b * 255.0)));
      const float x = static_cast<float>(sx);
      const float y = static_cast<float>(sy);
      if (!cross) {
        const float half = static_cast<float>(star.kind == 1 ? z : z * 0.5);
        PutQuad(&mStarVertices[used], x - half, y - half, x + half, y + half, colour);
      } else {
        const double thick = z * 0.5;
        double arm = z * 0.5;
        if (twinkle < 0.05) {
          const double w = star.kind == 2 ? z * 1.5 : z * 3.5;
          arm = w + (twinkle / 0.1) * (z * 0.5 - w);
        }
        const float t = static_cast<float>(thick);
        const float a = static_cast<float>(arm);
        PutQuad(&mStarVertices[used], x - a, y - t, x + a, y + t, colour);
        PutQuad(&mStarVertices[used + 4], x - t, y - a, x + t, y + a, colour);
      }
      used += needed;
    }
    if (used > 0) context.drawVertices(mStarVertices.data(), used, sf::Quads, additive);
  }

  if (mBackgroundOnly || settings.backgroundQuality < 2) return;

  if (mShootingStarVertices.size() < kShootingStarVertexCapacity) {
    mShootingStarVertices.resize(kShootingStarVertexCapacity);
  }
  const double w = z * 0.5;
  const double length = z * 1000.0 * 0.6;
  const double out = length + z;
  const sf::Uint8 streakAlpha = static_cast<sf::Uint8>(std::trunc(0.9999089 / 40.0 * 255.0 * visibility));
  const sf::Color streakHead(kShootingStarRgb[0], kShootingStarRgb[1], kShootingStarRgb[2], streakAlpha);
  const sf::Color streakTail(kShootingStarRgb[0], kShootingStarRgb[1], kShootingStarRgb[2], 0);
  const sf::Color headColour(kShootingStarRgb[0], kShootingStarRgb[1], kShootingStarRgb[2], 255);
  std::size_t used = 0;
  for (ShootingStar& star : mShootingStars) {
    const double px = view.screenX(star.x);
    const double py = view.screenY(star.y);
    const double dx = star.directionX;
    const double dy = star.directionY;
    const bool gone = (px < -out && dx < 0.0) || (px > view.width + out && dx > 0.0) || (py < -out && dy < 0.0) ||
                      (py > view.height + out && dy > 0.0);
    if (gone) {
      const double angle = RandUnit() * kShootingStarArc + 0.05;
      star.directionX = std::cos(angle);
      star.directionY = std::sin(angle);
      if (RandUnit() < 0.5) {
        star.x = 1.0;
        star.y = RandUnit() * 2.0 - 1.0;
      } else {
        star.x = RandUnit() * 2.0 - 1.0;
        star.y = 1.0;
      }
      continue;
    }
    if (used + 8 > kShootingStarVertexCapacity) break;
    const double qx = px - length * dx;
    const double qy = py - length * dy;
    const double ox = w * dx;
    const double oy = w * -dy;
    sf::Vertex* v = &mShootingStarVertices[used];
    v[0] = sf::Vertex(sf::Vector2f(static_cast<float>(px + ox), static_cast<float>(py + oy)), streakHead);
    v[1] = sf::Vertex(sf::Vector2f(static_cast<float>(px - ox), static_cast<float>(py - oy)), streakHead);
    v[2] = sf::Vertex(sf::Vector2f(static_cast<float>(qx - ox), static_cast<float>(qy - oy)), streakTail);
    v[3] = sf::Vertex(sf::Vector2f(static_cast<float>(qx + ox), static_cast<float>(qy + oy)), streakTail);
    const float hx = static_cast<float>(px - 0.6 * z * dx);
    const float hy = static_cast<float>(py - 0.6 * z * dy);
    const float hw = static_cast<float>(w);
    PutQuad(&v[4], hx - hw, hy - hw, hx + hw, hy + hw, headColour);
    used += 8;
  }
  if (used > 0) context.drawVertices(mShootingStarVertices.data(), used, sf::Quads, additive);
}

void Renderer::drawAsteroids(RenderContext& context, sf::Vector2<double> centre, double horizon, float zoom,
                             bool glow) {
  const GraphicsSettings& settings = gCore->graphicsSettings;
  if (settings.legacyRenderer || settings.backgroundQuality < 2 || mAsteroids.empty()) return;
  if (!glow && !mBackgroundLayerShader) return;
  const FieldView view = MakeFieldView(context, centre.x, centre.y, horizon, zoom, 0.12, 0.065);
  const double z = zoom;
  const double pixelsPerBlock = 8.0 * z;
  const float width = static_cast<float>(view.width);
  const float height = static_cast<float>(view.height);

  if (!glow) {
    const double e = 1.0 - 2.0 * mTimeOfDay;
    const float layerDepth = static_cast<float>(1.0 - (1.0 - e * e * e * e) * 0.25);
    Shaders::render_background_layer& program = *mBackgroundLayerShader;
    context.bindShader(program);
    program.setZoom(static_cast<float>(pixelsPerBlock));
    program.setRandomTexture(mRandomnessTexture);
    program.setTexture(sf::Shader::CurrentTexture);
    program.setLayerDepth(layerDepth);
    program.setRepeat(false);
    program.setRepeatVertically(false);
    program.setSinkIntoSky(false);
    program.setStarPictureSize({0.0f, 0.0f});
    program.setSlopeTexture(mRandomnessTexture);
    program.setSkyMaxColour(DarkenColor(skyColour(), 0.4f));
    program.setWindowSize({width, height});
    program.setHorizon(static_cast<float>(((centre.y - horizon) * 0.01 + view.height / pixelsPerBlock * 0.5) *
                                          pixelsPerBlock));
    program.setHorizontalShift(
        static_cast<float>((view.width / pixelsPerBlock * 0.5 + centre.x * 0.1) * pixelsPerBlock));
    program.setTime(static_cast<float>(mTime + mTimeOffset));
    program.setHueShiftAt(mHueShift, static_cast<float>(mTime + mTimeOffset));
  }
  for (Asteroid& asteroid : mAsteroids) {
    const double sx = view.screenX(asteroid.x);
    const double sy = view.screenY(asteroid.y);
    if (!view.near(sx, sy, 32.0 * z)) continue;
    Sprite& sprite = asteroid.sprite;
    sprite.setPosition(static_cast<float>(sx), static_cast<float>(sy));
    sprite.setScale(zoom, zoom);
    sprite.setRotation(static_cast<float>(asteroid.angle * 180.0 / kPi));
    if (glow) {
      sprite.setColor(sf::Color::Black);
      context.draw(sprite, sf::RenderStates::Default);
    } else {
      sprite.setColor(sf::Color::White);
      context.drawWithBoundShader(sprite, sf::RenderStates::Default);
    }
  }
  if (!glow) context.unbindShader();
}

}  // namespace tq
