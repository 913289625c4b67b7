#include "tq/scene/loadingscene.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <chrono>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {

namespace {

constexpr double kTickSeconds = 0.1;
constexpr float kMinimumShownSeconds = 1.0f;
constexpr float kZoomPerSecond = 0.002f;

}  // namespace

SceneClock SteadySceneClock() {
  return [] {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  };
}

sf::Vector2f LoadingPictureScale(sf::Vector2u pictureSize, sf::Vector2f viewSize, float baseScale, float shownTime,
                                 bool mirrored, sf::Vector2f keep) {
  if (pictureSize.x == 0 || pictureSize.y == 0 || viewSize.y <= 0.0f) return keep;
  const float w = static_cast<float>(pictureSize.x);
  const float h = static_cast<float>(pictureSize.y);
  const float zoom = baseScale + kZoomPerSecond * shownTime;
  // Fill the height when the picture is at least as wide as the view, else
  // the width: it always covers the view and overhangs on one axis.
  const float cover = (w / h >= viewSize.x / viewSize.y) ? viewSize.y / h : viewSize.x / w;
  const float s = cover * zoom;
  return {mirrored ? -s : s, s};
}

// ---- LoadingScene ----

LoadingScene::LoadingScene(SceneClock clock)
    : mClock(std::move(clock)), mSprite(std::make_unique<sf::Sprite>()) {
  mLastTick = mClock();
  mCompletion = [] {
    if (gCore != nullptr) gCore->finishResourceLoading();
  };
}

LoadingScene::~LoadingScene() = default;

bool LoadingScene::start() {
  if (gCore == nullptr || gCore->resourcePackage == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (gCore->resourcePackage != nullptr): ";
    return false;
  }

  mBaseScale = 1.0f;
  mMirrored = RandUnit() < 0.5;
  mPicturePath = kLoadingPictures[RandInt(0, 3)];
  if (mPicturePath == "png/loading/adventurers.png") mBaseScale = 1.25f;

  // A picture the package lacks leaves the ground colour alone on screen.
  ResourcePackage& package = *gCore->resourcePackage;
  std::string bytes;
  if (package.hasFile(mPicturePath) && package.readFile(mPicturePath, bytes) && !bytes.empty()) {
    mTexture = std::make_unique<sf::Texture>();
    if (!mTexture->loadFromMemory(bytes.data(), bytes.size())) mTexture.reset();
  }
  if (mTexture) {
    mTexture->setSmooth(true);
    mSprite->setTexture(*mTexture, true);
    const sf::Vector2u size = mTexture->getSize();
    mSprite->setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  }

  gCore->vignetteStrength = 0.0f;
  return true;
}

void LoadingScene::update(float seconds) {
  mShownTime += seconds;
  const double now = mClock();
  if (mFinished || now - mLastTick < kTickSeconds) return;
  mLastTick = now;

  if (mReady) {
    mFinished = true;
    if (mCompletion) mCompletion();
    return;
  }
  if (gCore != nullptr && gCore->resourcesLoaded.load() && mShownTime > kMinimumShownSeconds) mReady = true;
}

void LoadingScene::draw(RenderContext& context, int layer) {
  if (layer != 1) return;
  const sf::Vector2f view = context.getViewSize();
  context.clear(kLoadingGroundColour);

  // A picture that did not load leaves the ground alone.
  if (!mTexture) return;
  const sf::Vector2f scale =
      LoadingPictureScale(mTexture->getSize(), view, mBaseScale, mShownTime, mMirrored, mSprite->getScale());
  mSprite->setScale(scale);
  mSprite->setPosition(view.x / 2.0f, view.y / 2.0f);
  mSprite->setRotation(0.0f);
  context.drawWithShader(*mSprite, sf::RenderStates::Default);
}

bool LoadingScene::shutdown() {
  mSprite = std::make_unique<sf::Sprite>();
  mTexture.reset();
  if (gCore != nullptr) {
    gCore->vignetteStrength = 0.4f;
    gCore->vignettePower = 0.1f;
    gCore->vignetteColour = sf::Color::Black;
  }
  return true;
}

// ---- LoadingGameScene ----

LoadingGameScene::LoadingGameScene(std::function<bool()> hasSetupGame, SceneClock clock)
    : mClock(std::move(clock)), mHasSetupGame(std::move(hasSetupGame)) {
  mLastTick = mClock();
}

bool LoadingGameScene::start() {
  mFinished = false;
  mReady = false;
  return true;
}

void LoadingGameScene::update(float) {
  const double now = mClock();
  if (mFinished || now - mLastTick < kTickSeconds) return;
  mLastTick = now;
  if (mReady) {
    mFinished = true;
    return;
  }
  if (mHasSetupGame && mHasSetupGame()) mReady = true;
}

std::string GraphicsPresetDisplayName(GraphicsPreset preset) {
  switch (static_cast<int>(preset)) {
    case 0: return "Lowest";
    case 1: return "Low";
    case 2: return "Medium";
    case 3: return "High";
    case 4: return "Highest";
    case 5: return "Custom";
    default: return "Medium";
  }
}

}  // namespace tq
