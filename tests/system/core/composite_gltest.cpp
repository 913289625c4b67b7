// The window composite of the program's core over the built default package,
// in a window of its own: the window glow from the renderer's blurred copies
// of the layers, switched by the glow setting, its debug picture, and the
// texture manager's render textures following the working size.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <string>

#include <json/json.h>

#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kCompositeW = 640;
constexpr unsigned kCompositeH = 360;
// The bright spot: 16 x 16 pixels in the middle of the window.
constexpr int kSpotLeft = 312;
constexpr int kSpotTop = 172;
constexpr int kSpotSide = 16;

// The mean brightness (0 to 255, the mean of r, g and b) of an area.
double MeanBrightness(const sf::Image& image, sf::IntRect area) {
  double sum = 0.0;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      sum += (c.r + c.g + c.b) / 3.0;
    }
  }
  return sum / (static_cast<double>(area.width) * area.height);
}

// A band of 3 pixels along the spot's left edge, outside it.
const sf::IntRect kBesideTheSpot(kSpotLeft - 3, kSpotTop + 4, 3, kSpotSide - 8);
const sf::IntRect kInsideTheSpot(kSpotLeft + 4, kSpotTop + 4, kSpotSide - 8, kSpotSide - 8);
const sf::IntRect kFarAway(40, 40, 32, 32);

class WindowComposite : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    detail::ResetFolders();
    SetWorkingDir(folder.path().string());
    SetLaunchMode("portable");
    fs::copy_file(runtime / "settings.json", folder / "settings.json");
    fs::copy_file(runtime / "keybindings.json", folder / "keybindings.json");
    PrepareUserFolder();

    Json::Value o(Json::objectValue);
    o["data_path"] = (runtime / "data.dat").string();
    o["window_width"] = static_cast<int>(kCompositeW);
    o["window_height"] = static_cast<int>(kCompositeH);
    o["fullscreen"] = false;
    // The preset with the glow on.
    o["graphics_preset"] = "medium";
    o["debug_disable_save"] = true;
    Dictionary overrides;
    ASSERT_TRUE(JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), o)));
    CoreSystem::Initialise(overrides, false);
    CoreSystem& core = *gCore;
    CreateWindowWithLegacyFallback(core);
    ASSERT_TRUE(InitialiseGlew());
    ASSERT_TRUE(core.renderToFBO());
    ASSERT_EQ(core.window->getSize(), sf::Vector2u(kCompositeW, kCompositeH));
    core.findResourcePackage();
    core.loadFonts();
    core.loadSystems();
    core.loadResources();
    ASSERT_TRUE(core.resourcesLoaded.load());
    core.finishResourceLoading();
    ASSERT_TRUE(core.graphicsSettings.glow);
    // No film grain or vignette to tell apart from the glow.
    core.vignette = false;
  }

  void TearDown() override {
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // The glow setting as the graphics menu changes it; the renderer's next
  // update then rebuilds the render textures, as here.
  void setGlow(bool on) {
    CoreSystem& core = *gCore;
    GraphicsSettings changed = core.graphicsSettings;
    changed.glow = on;
    core.applyGraphicsSettings(changed, true);
    afterRenderersUpdate();
  }
  void afterRenderersUpdate() {
    CoreSystem& core = *gCore;
    if (core.renderer->mRenderTexturesDirty) {
      core.renderer->mRenderTexturesDirty = false;
      core.syncRenderTextureSize(true);
    }
  }

  // A black scene, a white spot on the UI layer (or on the scene), composed
  // into the window and read back before it is shown.
  sf::Image compose(bool spotOnUI) {
    CoreSystem& core = *gCore;
    sf::RectangleShape spot({static_cast<float>(kSpotSide), static_cast<float>(kSpotSide)});
    spot.setPosition(static_cast<float>(kSpotLeft), static_cast<float>(kSpotTop));
    spot.setFillColor(sf::Color::White);
    core.renderLayerMainFBO->setActive(true);
    core.renderLayerMainFBO->setView(core.renderLayerMainFBO->getDefaultView());
    core.renderLayerMainFBO->clear(sf::Color::Black);
    if (!spotOnUI) core.renderLayerMainFBO->draw(spot);
    core.renderLayerMainFBO->display();
    core.renderLayerUIFBO->setActive(true);
    core.renderLayerUIFBO->setView(core.renderLayerUIFBO->getDefaultView());
    core.renderLayerUIFBO->clear(sf::Color::Transparent);
    if (spotOnUI) core.renderLayerUIFBO->draw(spot);
    core.renderLayerUIFBO->display();
    {
      RenderContext context(*core.window, "window");
      context.clear(sf::Color::Black);
      core.presentFrame(context);
    }
    sf::Texture screen;
    EXPECT_TRUE(screen.create(kCompositeW, kCompositeH));
    screen.update(*core.window);
    return screen.copyToImage();
  }

  test::TempFolder folder;
};

TEST_F(WindowComposite, ABrightSpotGlowsIntoItsSurroundingsOnlyWithTheGlowOn) {
  for (const bool onUI : {true, false}) {
    SCOPED_TRACE(onUI ? "a spot on the UI layer" : "a spot in the scene");
    setGlow(true);
    const sf::Image glowing = compose(onUI);
    setGlow(false);
    const sf::Image plain = compose(onUI);

    EXPECT_GT(MeanBrightness(glowing, kInsideTheSpot), 240.0);
    EXPECT_GT(MeanBrightness(plain, kInsideTheSpot), 240.0);
    // Beside the spot: light with the glow, black without.
    EXPECT_GT(MeanBrightness(glowing, kBesideTheSpot), 8.0);
    EXPECT_LT(MeanBrightness(plain, kBesideTheSpot), 3.0);
    // Far from it, black either way.
    EXPECT_LT(MeanBrightness(glowing, kFarAway), 3.0);
    EXPECT_LT(MeanBrightness(plain, kFarAway), 3.0);
  }
}

TEST_F(WindowComposite, TheDebugPicturesHoldTheBlurredUIWhileThereIsOne) {
  CoreSystem& core = *gCore;
  core.renderer->mSaveDebugImages = true;
  const fs::path pictures = core.renderer->mDebugImagePath;
  compose(true);
  EXPECT_TRUE(fs::exists(pictures / "core-composed-uifbo.png"));
  EXPECT_TRUE(fs::exists(pictures / "core-composed-mainfbo.png"));
  sf::Image blurred;
  ASSERT_TRUE(blurred.loadFromFile((pictures / "core-composed-blurredUI.png").string()));
  EXPECT_EQ(blurred.getSize(), core.renderLayerMainFBO->getSize());

  fs::remove(pictures / "core-composed-blurredUI.png");
  setGlow(false);
  compose(true);
  EXPECT_FALSE(fs::exists(pictures / "core-composed-blurredUI.png"));
  EXPECT_TRUE(fs::exists(pictures / "core-composed-uifbo.png"));
  core.renderer->mSaveDebugImages = false;
}

TEST_F(WindowComposite, TheTextureManagersRenderTexturesFollowTheWorkingSizeAndThePoolIsReturned) {
  CoreSystem& core = *gCore;
  auto expectWorkingSize = [&core](unsigned w, unsigned h) {
    EXPECT_EQ(core.renderLayerMainFBO->getSize(), sf::Vector2u(w, h));
    EXPECT_EQ(core.renderTargetSize, (std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)}));
    const std::vector<RenderTextureFBO*>& following = core.textureManager->workingSizeRenderTextures();
    EXPECT_FALSE(following.empty());
    for (const RenderTextureFBO* rt : following) {
      SCOPED_TRACE(rt->name);
      EXPECT_EQ(rt->width, static_cast<int>(w));
      EXPECT_EQ(rt->height, static_cast<int>(h));
      ASSERT_NE(rt->renderTexture, nullptr);
      EXPECT_EQ(rt->renderTexture->getSize(), sf::Vector2u(w, h));
    }
  };
  expectWorkingSize(kCompositeW, kCompositeH);

  core.window->setSize({480, 270});
  core.onWindowResized(480, 270);
  expectWorkingSize(480, 270);

  GraphicsSettings halved = core.graphicsSettings;
  halved.resolutionScale = 2;
  core.applyGraphicsSettings(halved, true);
  afterRenderersUpdate();
  expectWorkingSize(240, 135);
  // The UI layer keeps the window's size.
  EXPECT_EQ(core.renderLayerUIFBO->getSize(), sf::Vector2u(480, 270));

  // A composite at half resolution borrows from the pool and gives it all back.
  compose(true);
  for (const RenderTextureEntry& entry : core.renderTextureManager->entries()) {
    EXPECT_FALSE(entry.locked) << entry.renderTexture->name;
  }
}

}  // namespace
}  // namespace tq
