#pragma once
// The two scenes shown while nothing else can run yet. tq::LoadingScene is
// scene 0: one of four loading pictures, zooming in slowly on a dark blue
// ground, while the loading thread loads the core resources; it ends a tick
// after the resources are loaded and it has been shown for more than a
// second, running the core's main-thread completion step on its last tick.
// tq::LoadingGameScene is scene 2: it draws nothing and waits until the game
// reports that it is set up.

#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/scene/scene.h"
#include "tq/system/core/graphicssettings.h"

namespace sf {
class Sprite;
class Texture;
}  // namespace sf

namespace tq {

// Seconds on a steady clock; scenes measure their ticks with it (tests pass
// their own).
using SceneClock = std::function<double()>;
SceneClock SteadySceneClock();

inline constexpr const char* kLoadingPictures[4] = {
    "png/loading/adventurers.png", "png/loading/dungeon_zevo.png", "png/loading/ore_elemental.png",
    "png/loading/ore_knight.png"};
inline const sf::Color kLoadingGroundColour{3, 42, 67, 255};

// The scale of a loading picture of pictureSize that covers a view of
// viewSize, zoomed by baseScale + 0.002 per second shown, the horizontal
// factor negated when mirrored. A picture without a size gives keep.
sf::Vector2f LoadingPictureScale(sf::Vector2u pictureSize, sf::Vector2f viewSize, float baseScale, float shownTime,
                                 bool mirrored, sf::Vector2f keep);

class LoadingScene : public Scene {
 public:
  explicit LoadingScene(SceneClock clock = SteadySceneClock());
  ~LoadingScene() override;

  bool start() override;
  bool shutdown() override;
  bool isRunning() override { return !mFinished; }
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;

  // The main-thread completion of resource loading, run once at the last
  // tick (default: the core's finishResourceLoading).
  void setCompletion(std::function<void()> completion) { mCompletion = std::move(completion); }

  float shownTime() const { return mShownTime; }
  bool isReady() const { return mReady; }
  bool isMirrored() const { return mMirrored; }
  float baseScale() const { return mBaseScale; }
  const std::string& picturePath() const { return mPicturePath; }
  // The loaded picture; null when none is shown.
  const sf::Texture* pictureTexture() const { return mTexture.get(); }
  const sf::Sprite& pictureSprite() const { return *mSprite; }

 private:
  float mShownTime = 0.0f;
  SceneClock mClock;
  double mLastTick = 0.0;
  bool mFinished = false;
  bool mReady = false;
  std::unique_ptr<sf::Texture> mTexture;
  std::unique_ptr<sf::Sprite> mSprite;
  float mBaseScale = 1.0f;
  bool mMirrored = false;
  std::string mPicturePath;
  std::function<void()> mCompletion;
};

class LoadingGameScene : public Scene {
 public:
  // hasSetupGame: whether the running game reports that it is set up.
  explicit LoadingGameScene(std::function<bool()> hasSetupGame, SceneClock clock = SteadySceneClock());

  bool start() override;
  bool isRunning() override { return !mFinished; }
  void update(float seconds) override;

 private:
  SceneClock mClock;
  double mLastTick = 0.0;
  bool mFinished = false;
  bool mReady = false;
  std::function<bool()> mHasSetupGame;
};

// The player-facing name of a graphics preset ("Medium" for unknown values).
std::string GraphicsPresetDisplayName(GraphicsPreset preset);

}  // namespace tq
