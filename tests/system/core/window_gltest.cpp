// The core's window under a display (Xvfb, a 1280 x 720 desktop without a
// window manager). The render-texture manager is stood in for by plain render
// textures behind the core's window hooks.

#include <gtest/gtest.h>
#include <json/json.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <memory>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/systemerror.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"

namespace tq {
namespace {

using test::LogCapture;

// Stands in for the render-texture manager, the texture manager, the
// renderer, the camera and the mob spawner, and writes down what it is asked.
struct FakeSystems {
  std::vector<std::unique_ptr<sf::RenderTexture>> textures;
  std::vector<std::string> calls;
  bool outOfMemory = false;
  float pixelScale = 0.0f;
  int cellsX = 0;
  int cellsY = 0;
  int composed = 0;
  CompositeInputs lastInputs;

  void install(CoreSystem& core) {
    WindowHooks& h = core.windowHooks;
    h.createRenderTexture = [this](const std::string& name, unsigned w, unsigned height) -> sf::RenderTexture* {
      calls.push_back("create " + name + " " + std::to_string(w) + "x" + std::to_string(height));
      if (outOfMemory) return nullptr;
      auto texture = std::make_unique<sf::RenderTexture>();
      if (!texture->create(w, height)) return nullptr;
      textures.push_back(std::move(texture));
      return textures.back().get();
    };
    h.releaseRenderTexture = [this](sf::RenderTexture* texture) {
      for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->get() == texture) {
          textures.erase(it);
          calls.push_back("release");
          return;
        }
      }
      calls.push_back("release of an unknown texture");
    };
    h.clearRenderTextures = [this] { calls.push_back("clear"); };
    h.setRenderTextureSize = [this](unsigned w, unsigned height) {
      calls.push_back("size " + std::to_string(w) + "x" + std::to_string(height));
    };
    h.releaseGpuTextures = [this] { calls.push_back("release gpu textures"); };
    h.restoreGpuTextures = [this] { calls.push_back("restore gpu textures"); };
    h.resizeRenderTextures = [this] { calls.push_back("resize render textures"); };
    h.restoreGpuResources = [this] { calls.push_back("restore gpu resources"); };
    h.setPixelScale = [this](float scale) { pixelScale = scale; };
    h.setSpawnViewCells = [this](int x, int y) {
      cellsX = x;
      cellsY = y;
    };
  }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

class WindowTest : public test::CoreTest {
 protected:
  // The core goes before the fake systems that its hooks reach.
  ~WindowTest() override { CoreSystem::shutdown(); }

  CoreSystem& open(const std::string& overrides = "{}") {
    CoreSystem& core = start(overrides);
    systems.install(core);
    core.createWindow();
    return core;
  }

  FakeSystems systems;
};

sf::Vector2u Size(const sf::RenderTexture* texture) { return texture ? texture->getSize() : sf::Vector2u(0, 0); }

TEST(WindowGl, TheDesktopIsTheOneTheseTestsExpect) {
  const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
  ASSERT_EQ(desktop.width, 1280u) << "run under xvfb-run -s \"-screen 0 1280x720x24\"";
  ASSERT_EQ(desktop.height, 720u);
}

TEST_F(WindowTest, ADefaultWindowGetsBothLayerFBOs) {
  LogCapture log;
  CoreSystem& core = open();
  ASSERT_TRUE(core.isWindowOpen());
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1024, 720}));  // no higher than the desktop
  // What the first page is laid out for: the window's own view, not the stored 768 rows.
  EXPECT_EQ(core.window->getView().getSize(), sf::Vector2f(1024.f, 720.f));

  ASSERT_TRUE(core.renderToFBO());
  EXPECT_FALSE(core.singleLayerMode());
  EXPECT_EQ(core.renderLayerTexture, nullptr);
  EXPECT_EQ(Size(core.renderLayerMainFBO), sf::Vector2u(1024, 720));
  EXPECT_EQ(Size(core.renderLayerUIFBO), sf::Vector2u(1024, 720));
  EXPECT_EQ(systems.count("create Core::renderLayerMainFBO 1024x720"), 1);
  EXPECT_EQ(systems.count("create Core::renderLayerUIFBO 1024x720"), 1);
  EXPECT_EQ(systems.textures.size(), 2u);  // nothing left over from the first layers

  // A compatibility context of at least the version asked for.
  const sf::ContextSettings context = core.window->getSettings();
  EXPECT_GE(context.majorVersion, 3u);
  EXPECT_EQ(context.attributeFlags & sf::ContextSettings::Core, 0u);

  EXPECT_TRUE(log.contains("[Core] Entering windowed mode..."));
  EXPECT_TRUE(log.contains("[Core] Graphics: OpenGL "));
  EXPECT_TRUE(log.contains("[Core] Window: Windowed 1024x768"));  // the stored size
  // What was asked of the system (kept within the desktop) and what it made.
  EXPECT_TRUE(log.contains("[Core] Window: made 1024x720 (asked 1024x720 on a 1280x720 desktop)"));
  EXPECT_TRUE(log.contains("[Core] Window: VSync disabled"));
  EXPECT_TRUE(log.contains("[Core] Rebuilding scene layers"));
  EXPECT_TRUE(log.contains("[Core] Render Mode: FBO"));
  EXPECT_EQ(log.count("[Core] Window: Focussed") + log.count("[Core] Window: Not Focussed"), 1);

  const Dictionary& s = *core.settings;
  EXPECT_EQ(s.get<int>("window_width", 0), 1024);
  EXPECT_EQ(s.get<int>("window_height", 0), 768);
  EXPECT_FALSE(s.get<bool>("fullscreen", true));
  EXPECT_FALSE(s.get<bool>("vsync", true));
  const sf::Vector2i position = core.window->getPosition();
  EXPECT_EQ(s.get<int>("window_pos_x", 0), position.x);
  EXPECT_EQ(s.get<int>("window_pos_y", 0), position.y);
  EXPECT_EQ(core.windowSettings.x, position.x);

  // Pixel scale for a 1024 wide window: base 4; the view is 2 x 2 spawn cells.
  EXPECT_FLOAT_EQ(systems.pixelScale, 4.0f);
  EXPECT_EQ(systems.cellsX, 2);
  EXPECT_EQ(systems.cellsY, 2);

  EXPECT_TRUE(InitialiseGlew());  // GLEW comes after the context
}

TEST_F(WindowTest, TheLegacyRendererDrawsIntoOneRenderTextureAtTheResolutionScale) {
  LogCapture log;
  CoreSystem& core = open(R"({"graphics_preset": "legacy"})");
  ASSERT_TRUE(core.graphicsSettings.legacyRenderer);
  EXPECT_FALSE(core.renderToFBO());
  ASSERT_NE(core.renderLayerTexture, nullptr);
  EXPECT_EQ(core.renderLayerTexture->getSize(), sf::Vector2u(512, 360));  // scale 2
  EXPECT_EQ(core.layerSize(), (std::pair<int, int>{512, 360}));
  EXPECT_TRUE(systems.calls.empty() || systems.count("create Core::renderLayerMainFBO 512x360") == 0);
  EXPECT_TRUE(log.contains("[Core] Render Mode: RenderTexture"));
  EXPECT_GE(core.window->getSettings().majorVersion, 2u);
}

TEST_F(WindowTest, StoredGeometryIsKeptOnTheDesktop) {
  {
    CoreSystem& core = open(R"({"window_pos_x": -5000, "window_pos_y": 100, "window_width": 800,
                                "window_height": 600})");
    EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{800, 600}));
    EXPECT_EQ(core.window->getPosition(), sf::Vector2i(0, 100));
    EXPECT_EQ(core.settings->get<int>("window_pos_x", -1), 0);
    CoreSystem::shutdown();
  }
  {
    CoreSystem& core = open(R"({"window_pos_x": 300, "window_pos_y": 200, "window_width": 3000,
                                "window_height": 2000})");
    EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1280, 720}));
    EXPECT_EQ(core.window->getPosition(), sf::Vector2i(0, 0));
  }
}

// A first start on this 1280 x 720 desktop: the window is the desktop's
// height and wholly on the screen; full screen covers the screen from its top
// left corner, one row over its bottom; back again, the window is where it was.
TEST_F(WindowTest, OnA1280x720DesktopBothWindowsLieOnTheScreen) {
  CoreSystem& core = open();
  ASSERT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1024, 720}));
  const sf::Vector2i windowed = core.window->getPosition();
  EXPECT_EQ(windowed.y, 0);
  EXPECT_GE(windowed.x, 0);
  EXPECT_LE(windowed.x, 1280 - 1024);
  EXPECT_EQ(core.settings->get<int>("window_pos_y", -1), 0);

  core.setFullscreen(true);
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1280, 721}));
  EXPECT_EQ(core.window->getPosition(), sf::Vector2i(0, 0));
  EXPECT_EQ(Size(core.renderLayerUIFBO), sf::Vector2u(1280, 721));

  core.setFullscreen(false);
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1024, 720}));
  EXPECT_EQ(core.window->getPosition(), windowed);
}

TEST_F(WindowTest, LeavingFullscreenRestoresTheWindowedGeometryAndVerticalSync) {
  CoreSystem& core = open(R"({"window_pos_x": 40, "window_pos_y": 30, "window_width": 800, "window_height": 600,
                              "vsync": true})");
  EXPECT_TRUE(core.windowSettings.vsync);

  core.setFullscreen(true);
  EXPECT_TRUE(core.windowSettings.fullscreen);
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1280, 721}));
  EXPECT_EQ(core.windowSettings.width, 1280);
  EXPECT_EQ(core.windowSettings.height, 721);
  EXPECT_EQ(Size(core.renderLayerUIFBO), sf::Vector2u(1280, 721));
  EXPECT_TRUE(core.settings->get<bool>("fullscreen", false));

  core.windowSettings.vsync = false;  // changed while in full screen
  core.setFullscreen(false);
  EXPECT_FALSE(core.windowSettings.fullscreen);
  EXPECT_TRUE(core.windowSettings.vsync);
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{800, 600}));
  EXPECT_EQ(core.window->getPosition(), sf::Vector2i(40, 30));
  EXPECT_FALSE(core.settings->get<bool>("fullscreen", true));
  EXPECT_EQ(systems.textures.size(), 2u);
}

TEST_F(WindowTest, FullscreenFromTheSettings) {
  LogCapture log;
  CoreSystem& core = open(R"({"fullscreen": true, "window_width": 800, "window_height": 600})");
  EXPECT_TRUE(core.windowSettings.fullscreen);
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1280, 721}));
  EXPECT_TRUE(log.contains("[Core] Window: made 1280x721 (asked 1280x721 on a 1280x720 desktop)"));
  EXPECT_EQ(core.savedWindowSettings.width, 800);
  EXPECT_FALSE(core.savedWindowSettings.fullscreen);
}

TEST_F(WindowTest, ResizingRebuildsTheLayersAndRestrictsLargeWindowsOnce) {
  CoreSystem& core = open();
  LogCapture log;
  auto resize = [&core](unsigned w, unsigned h) {
    core.window->setSize({w, h});
    core.onWindowResized(static_cast<int>(w), static_cast<int>(h));
  };

  resize(640, 480);
  EXPECT_EQ(Size(core.renderLayerMainFBO), sf::Vector2u(640, 480));
  EXPECT_EQ(core.settings->get<int>("window_width", 0), 640);
  EXPECT_EQ(core.settings->get<int>("window_height", 0), 480);
  EXPECT_FLOAT_EQ(systems.pixelScale, 3.0f);
  EXPECT_TRUE(log.contains("[Core] Window resized to 640x480\n"));

  // X lets a window grow past the screen: large enough for the limit.
  resize(1600, 900);
  ASSERT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{1600, 900}));
  EXPECT_TRUE(core.graphicsSettings.resolutionRestricted);
  EXPECT_EQ(Size(core.renderLayerMainFBO), sf::Vector2u(800, 450));
  EXPECT_EQ(Size(core.renderLayerUIFBO), sf::Vector2u(1600, 900));
  resize(1500, 950);
  EXPECT_EQ(Size(core.renderLayerMainFBO), sf::Vector2u(750, 475));
  EXPECT_EQ(log.count("Screen too large so restricting resolution."), 1);
  EXPECT_EQ(log.count("Screen Size: vec2i(1600, 900)"), 1);
  EXPECT_EQ(log.count("Maximum size: vec2i(1439, 899)"), 1);

  resize(1000, 700);
  EXPECT_FALSE(core.graphicsSettings.resolutionRestricted);
  EXPECT_EQ(Size(core.renderLayerMainFBO), sf::Vector2u(1000, 700));
  EXPECT_EQ(systems.textures.size(), 2u);
}

TEST_F(WindowTest, NotEnoughVideoMemoryFallsBackToTheLegacyRenderer) {
  CoreSystem& core = start(R"({"graphics_preset": "medium"})");
  systems.install(core);
  systems.outOfMemory = true;
  LogCapture log;
  CreateWindowWithLegacyFallback(core);

  EXPECT_TRUE(log.contains("Not enough video memory!"));
  EXPECT_TRUE(core.isWindowOpen());
  EXPECT_TRUE(core.graphicsSettings.legacyRenderer);
  EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), "legacy");
  EXPECT_FALSE(core.renderToFBO());
  EXPECT_NE(core.renderLayerTexture, nullptr);
  EXPECT_TRUE(systems.textures.empty());
}

TEST_F(WindowTest, APartFailureLeavesNoHalfPairOfLayers) {
  CoreSystem& core = open();
  int made = 0;
  auto create = core.windowHooks.createRenderTexture;
  core.windowHooks.createRenderTexture = [&](const std::string& name, unsigned w, unsigned h) {
    return ++made == 1 ? create(name, w, h) : nullptr;  // the UI layer fails
  };
  EXPECT_THROW(core.rebuildSceneLayers(), SystemError);
  EXPECT_TRUE(core.singleLayerMode());
  EXPECT_TRUE(systems.textures.empty());
  core.windowHooks.createRenderTexture = create;
}

TEST_F(WindowTest, ThePoolSizeFollowsTheMainLayerOnceSystemsAreLoaded) {
  CoreSystem& core = open();
  core.mSystemsLoaded = true;
  systems.calls.clear();

  core.rebuildWindow();
  const std::vector<std::string> rebuild{"clear",
                                         "release gpu textures",
                                         "release",
                                         "release",
                                         "create Core::renderLayerMainFBO 1024x720",
                                         "create Core::renderLayerUIFBO 1024x720",
                                         "restore gpu textures",
                                         "restore gpu resources",
                                         "clear",
                                         "size 1024x720",
                                         "resize render textures"};
  EXPECT_EQ(systems.calls, rebuild);
  EXPECT_EQ(core.renderTargetSize, (std::pair<int, int>{1024, 720}));

  // The same size again changes nothing; a new one is passed on.
  systems.calls.clear();
  core.syncRenderTextureSize(false);
  EXPECT_TRUE(systems.calls.empty());
  core.window->setSize({800, 600});
  core.onWindowResized(800, 600);
  EXPECT_EQ(systems.count("size 800x600"), 1);
  EXPECT_EQ(systems.count("resize render textures"), 1);

  core.releaseRenderTextures();
  EXPECT_EQ(core.renderTargetSize, (std::pair<int, int>{0, 0}));
}

TEST_F(WindowTest, PixelScaleFollowsZoomAndDebugMode) {
  CoreSystem& core = open(R"({"zoom": 2})");
  EXPECT_FLOAT_EQ(systems.pixelScale, 6.0f);
  core.settings->set("zoom", -5);
  core.settings->set("debug_mode", true);
  core.refreshPixelScale();
  EXPECT_FLOAT_EQ(systems.pixelScale, 2.0f);
}

// The frame loop's composite: one pass through a context on the window.
void PresentOnce(CoreSystem& core) {
  RenderContext context(*core.window, "window");
  core.presentFrame(context);
}

// Reads the window's back buffer before it is shown.
sf::Image Capture(sf::RenderWindow& window) {
  sf::Texture texture;
  EXPECT_TRUE(texture.create(window.getSize().x, window.getSize().y));
  texture.update(window);
  return texture.copyToImage();
}

TEST_F(WindowTest, BeforeResourcesAreLoadedTheLayersAreDrawnPlainlyOneOverTheOther) {
  CoreSystem& core = open();
  ASSERT_TRUE(core.renderToFBO());
  const sf::Vector2u size = core.window->getSize();

  core.renderLayerMainFBO->clear(sf::Color::Red);
  core.renderLayerMainFBO->display();
  core.renderLayerUIFBO->clear(sf::Color::Transparent);
  sf::RectangleShape left({static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y)});
  left.setFillColor(sf::Color::Blue);
  core.renderLayerUIFBO->draw(left);
  core.renderLayerUIFBO->display();

  core.window->setView(sf::View(sf::FloatRect(0, 0, 10, 10)));  // a view of its own stays
  core.window->clear(sf::Color::Black);
  PresentOnce(core);
  EXPECT_EQ(core.window->getView().getSize(), sf::Vector2f(10, 10));
  const sf::Image image = Capture(*core.window);
  EXPECT_EQ(image.getPixel(10, size.y / 2), sf::Color::Blue);
  EXPECT_EQ(image.getPixel(size.x - 10, size.y / 2), sf::Color::Red);
  EXPECT_EQ(image.getPixel(size.x - 10, 5), sf::Color::Red);
}

TEST_F(WindowTest, OnceResourcesAreLoadedTheCompositePassGetsTheLayersAndThePictureSettings) {
  CoreSystem& core = open();
  core.windowHooks.composeLayers = [this](RenderContext&, const CompositeInputs& inputs) {
    ++systems.composed;
    systems.lastInputs = inputs;
  };
  PresentOnce(core);
  EXPECT_EQ(systems.composed, 0);  // not before resources are loaded

  core.resourcesLoaded = true;
  core.totalTime = 3.0f;
  core.gamma = 1.2f;
  core.vignette = true;
  core.vignetteStrength = 0.4f;
  PresentOnce(core);
  ASSERT_EQ(systems.composed, 1);
  const CompositeInputs& in = systems.lastInputs;
  EXPECT_EQ(in.mainLayerTex, &core.renderLayerMainFBO->getTexture());
  EXPECT_EQ(in.uiLayerTex, &core.renderLayerUIFBO->getTexture());
  EXPECT_FLOAT_EQ(in.time, 3.0f);
  EXPECT_FLOAT_EQ(in.gamma, 1.2f);
  EXPECT_FLOAT_EQ(in.invWindowSize.x, 1.0f / 1024.0f);
  EXPECT_FLOAT_EQ(in.invWindowSize.y, 1.0f / 720.0f);
  EXPECT_FLOAT_EQ(in.vignetteStrength, 0.0f);  // no randomness texture yet

  sf::Texture randomness;
  core.mRandomnessTexture = &randomness;
  PresentOnce(core);
  EXPECT_FLOAT_EQ(systems.lastInputs.vignetteStrength, 0.4f);
  EXPECT_EQ(systems.lastInputs.randomTexture, &randomness);
  core.mRandomnessTexture = nullptr;
}

TEST_F(WindowTest, GraphicsInformationComesFromTheWindowsContext) {
  CoreSystem& core = open();
  const auto info = core.getGraphicsInfo();
  ASSERT_GE(info.size(), 3u);
  EXPECT_EQ(info[0].first, "OpenGL");
  const sf::ContextSettings context = core.window->getSettings();
  EXPECT_EQ(info[0].second, std::to_string(context.majorVersion) + "." + std::to_string(context.minorVersion));
  EXPECT_EQ(info[1].first, "OpenGL Vendor");
  EXPECT_FALSE(info[1].second.empty());
  EXPECT_EQ(info[2].first, "OpenGL Renderer");
  EXPECT_FALSE(info[2].second.empty());
}

TEST_F(WindowTest, ShutdownClosesTheWindow) {
  open();
  CoreSystem::shutdown();
  EXPECT_EQ(gCore, nullptr);
}

}  // namespace
}  // namespace tq
