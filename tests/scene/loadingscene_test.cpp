#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <string>

#include "renderer/support/fatal.h"
#include "support/temp_folder.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/random/random.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/scene/exitscene.h"
#include "tq/scene/loadingscene.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {
namespace {

using test::TempFolder;

// A headless core with an empty folder package; the scenes' clock is ours.
class LoadingSceneTest : public ::testing::Test {
 protected:
  LoadingSceneTest() {
    detail::ResetFolders();
    SetWorkingDir(folder.path().string());
    SetLaunchMode("portable");
    Dictionary overrides;
    CoreSystem::Initialise(overrides, true, nullptr);
    std::filesystem::create_directories(folder / "data");
    test::WriteFileBytes(folder / "data" / "package.json", "{}");
    gCore->resourcePackage = new ResourcePackage;
    EXPECT_TRUE(gCore->resourcePackage->open((folder / "data").string() + "/"));
  }
  ~LoadingSceneTest() override {
    CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // Frames of dt seconds, the clock advancing with them.
  void frames(Scene& scene, int count, float dt) {
    for (int i = 0; i < count; ++i) {
      now += dt;
      scene.update(dt);
    }
  }

  TempFolder folder;
  double now = 50.0;
  SceneClock clock = [this] { return now; };
};

TEST_F(LoadingSceneTest, EndsATickAfterLoadingAndOneSecondShown) {
  LoadingScene scene(clock);
  int completions = 0;
  scene.setCompletion([&] { ++completions; });
  ASSERT_TRUE(scene.start());

  frames(scene, 30, 0.05f);  // 1.5 s, nothing loaded yet
  EXPECT_TRUE(scene.isRunning());
  EXPECT_FALSE(scene.isReady());

  gCore->resourcesLoaded = true;
  frames(scene, 1, 0.05f);  // less than a tick since the last one
  EXPECT_FALSE(scene.isReady());
  frames(scene, 1, 0.05f);
  EXPECT_TRUE(scene.isReady());
  EXPECT_TRUE(scene.isRunning());
  frames(scene, 1, 0.05f);
  EXPECT_TRUE(scene.isRunning());
  EXPECT_EQ(completions, 0);
  frames(scene, 1, 0.05f);
  EXPECT_FALSE(scene.isRunning());
  EXPECT_EQ(completions, 1);
  frames(scene, 10, 0.05f);
  EXPECT_EQ(completions, 1);
}

TEST_F(LoadingSceneTest, LoadedResourcesStillShowTheSceneForASecond) {
  gCore->resourcesLoaded = true;
  LoadingScene scene(clock);
  int completions = 0;
  scene.setCompletion([&] { ++completions; });
  ASSERT_TRUE(scene.start());
  frames(scene, 9, 0.11f);  // 0.99 s, a tick every frame: not a second yet
  EXPECT_FALSE(scene.isReady());
  frames(scene, 1, 0.11f);
  EXPECT_TRUE(scene.isReady());
  frames(scene, 1, 0.11f);
  EXPECT_FALSE(scene.isRunning());
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(scene.shownTime(), 1.21f, 1e-4f);
}

TEST_F(LoadingSceneTest, StartPicksAPictureSetsTheVignetteAndSurvivesAMissingOne) {
  gCore->vignetteStrength = 0.7f;
  for (const int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    CSrand(static_cast<unsigned>(seed));
    const bool mirrored = RandUnit() < 0.5;
    const std::string path = kLoadingPictures[RandInt(0, 3)];
    CSrand(static_cast<unsigned>(seed));
    LoadingScene scene(clock);
    ASSERT_TRUE(scene.start());
    EXPECT_EQ(scene.isMirrored(), mirrored);
    EXPECT_EQ(scene.picturePath(), path);
    EXPECT_FLOAT_EQ(scene.baseScale(), path == "png/loading/adventurers.png" ? 1.25f : 1.0f);
    // The package lacks the pictures: nothing to show but the ground.
    EXPECT_EQ(scene.pictureTexture(), nullptr);
  }
  EXPECT_FLOAT_EQ(gCore->vignetteStrength, 0.0f);

  LoadingScene scene(clock);
  ASSERT_TRUE(scene.start());
  ASSERT_TRUE(scene.shutdown());
  EXPECT_FLOAT_EQ(gCore->vignetteStrength, 0.4f);
  EXPECT_FLOAT_EQ(gCore->vignettePower, 0.1f);
  EXPECT_EQ(gCore->vignetteColour, sf::Color::Black);
}

TEST_F(LoadingSceneTest, StartWithoutAPackageIsFatal) {
  delete gCore->resourcePackage;
  gCore->resourcePackage = nullptr;
  LoadingScene scene(clock);
  TQ_EXPECT_FATAL(scene.start(), "Check failed: (gCore->resourcePackage != nullptr): ");
}

TEST_F(LoadingSceneTest, TheLoadingGameSceneWaitsForTheGameEachTime) {
  bool setUp = true;
  LoadingGameScene scene([&] { return setUp; }, clock);
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    now += 1.0;  // its clock keeps running between entries
    ASSERT_TRUE(scene.start());
    EXPECT_TRUE(scene.isRunning());
    frames(scene, 1, 0.01f);  // first tick: ready
    EXPECT_TRUE(scene.isRunning());
    frames(scene, 1, 0.05f);  // not a tick yet
    EXPECT_TRUE(scene.isRunning());
    frames(scene, 1, 0.06f);  // second tick: finished
    EXPECT_FALSE(scene.isRunning());
  }

  setUp = false;
  now += 1.0;
  ASSERT_TRUE(scene.start());
  frames(scene, 20, 0.1f);
  EXPECT_TRUE(scene.isRunning());
  setUp = true;
  frames(scene, 1, 0.1f);
  EXPECT_TRUE(scene.isRunning());
  frames(scene, 1, 0.1f);
  EXPECT_FALSE(scene.isRunning());
}

TEST(LoadingPictureScale, CoversTheViewAndZooms) {
  struct Case {
    sf::Vector2u picture;
    sf::Vector2f view;
    float base;
    float shown;
    bool mirrored;
    sf::Vector2f scale;
  };
  const Case cases[] = {
      // A view wider than the picture: it fills the width, cut top and bottom.
      {{160, 90}, {1920, 800}, 1.0f, 0.0f, false, {12.0f, 12.0f}},
      // A narrower view: it fills the height, cut at the sides.
      {{160, 90}, {800, 900}, 1.0f, 0.0f, false, {10.0f, 10.0f}},
      // 0.002 of the covering size per second shown.
      {{160, 90}, {800, 900}, 1.0f, 10.0f, false, {10.2f, 10.2f}},
      // The adventurers start 25 % larger; a mirrored picture flips about its centre.
      {{160, 90}, {800, 900}, 1.25f, 0.0f, true, {-12.5f, 12.5f}},
      // No picture: the scale stays as it was.
      {{0, 0}, {800, 900}, 1.0f, 3.0f, false, {7.0f, 7.0f}},
  };
  for (const Case& c : cases) {
    const sf::Vector2f s = LoadingPictureScale(c.picture, c.view, c.base, c.shown, c.mirrored, {7.0f, 7.0f});
    EXPECT_NEAR(s.x, c.scale.x, 1e-4f);
    EXPECT_NEAR(s.y, c.scale.y, 1e-4f);
  }
}

TEST(GraphicsPresetDisplayName, ByPreset) {
  const char* const names[] = {"Lowest", "Low", "Medium", "High", "Highest", "Custom"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GraphicsPresetDisplayName(static_cast<GraphicsPreset>(i)), names[i]);
  EXPECT_EQ(GraphicsPresetDisplayName(static_cast<GraphicsPreset>(6)), "Medium");
  EXPECT_EQ(GraphicsPresetDisplayName(static_cast<GraphicsPreset>(-1)), "Medium");
}

TEST(ExitScene, RunsForTwoSecondsFromEachStart) {
  ExitScene scene;
  ASSERT_TRUE(scene.start());
  for (int i = 0; i < 19; ++i) scene.update(0.1f);
  EXPECT_TRUE(scene.isRunning());
  scene.update(0.11f);
  EXPECT_FALSE(scene.isRunning());
  ASSERT_TRUE(scene.start());
  EXPECT_TRUE(scene.isRunning());
}

}  // namespace
}  // namespace tq
