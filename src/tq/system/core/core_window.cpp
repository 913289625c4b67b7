// The core's window: making and re-making the render window with its OpenGL
// context, full screen and windowed geometry, the scene layer targets for the
// two render modes, the pixel scale, the working size of the render-texture
// pool, the composite pass and the graphics information page. Main thread
// only.

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <stdexcept>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/main/imguibinding.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"
#include "tq/system/core/rasterizersync.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/core/systemerror.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowmaths.h"

namespace tq {

namespace {

constexpr const char* kWindowTitle = "Velmora";
constexpr const char* kMainLayerName = "Core::renderLayerMainFBO";
constexpr const char* kUILayerName = "Core::renderLayerUIFBO";

IntSize SizeOf(const sf::Vector2u& size) { return {static_cast<int>(size.x), static_cast<int>(size.y)}; }

// Draws a texture stretched over the whole target.
void DrawOver(sf::RenderTarget& target, const sf::Texture& texture) {
  const sf::Vector2u from = texture.getSize();
  const sf::Vector2u to = target.getSize();
  if (from.x == 0 || from.y == 0) return;
  sf::Sprite sprite(texture);
  sprite.setScale(static_cast<float>(to.x) / static_cast<float>(from.x),
                  static_cast<float>(to.y) / static_cast<float>(from.y));
  target.draw(sprite);
}

}  // namespace

void CoreSystem::createWindow() {
  windowSettings.x = settings->get<int>(settings::kWindowPosX.name, windowSettings.x);
  windowSettings.y = settings->get<int>(settings::kWindowPosY.name, windowSettings.y);
  windowSettings.width = settings->get<int>(settings::kWindowWidth.name, windowSettings.width);
  windowSettings.height = settings->get<int>(settings::kWindowHeight.name, windowSettings.height);
  windowSettings.fullscreen = settings->get<bool>(settings::kFullscreen.name, windowSettings.fullscreen);
  windowSettings.vsync = settings->get<bool>(settings::kVsync.name, windowSettings.vsync);

  // A second call (after a failed first window) keeps the window object.
  if (window == nullptr) window = new sf::RenderWindow();
  ImGuiBinding::init(*window);

  const bool fullscreen = windowSettings.fullscreen;
  savedWindowSettings = windowSettings;
  windowSettings.fullscreen = false;
  setFullscreen(fullscreen);
  if (!fullscreen) window->requestFocus();

  TQ_CHECK(sf::Shader::isAvailable()) << kCorePrefix << "Insufficient hardware. This game requires shaders.";
  if (!sf::Shader::isAvailable()) throw std::runtime_error("Insufficient hardware. This game requires shaders.");

  if (windowHooks.makeDefaultShaders) windowHooks.makeDefaultShaders();

  window->clear(sf::Color::Black);
  window->display();
  windowFocused = window->hasFocus();
  TQ_LOG(INFO) << kCorePrefix << "Window: " << (windowFocused ? "Focussed" : "Not Focussed");
}

void CoreSystem::setFullscreen(bool fullscreen) {
  TQ_LOG(INFO) << kCorePrefix << (fullscreen ? "Entering fullscreen mode..." : "Entering windowed mode...");
  if (!fullscreen) {
    windowSettings = savedWindowSettings;
  } else {
    if (isWindowOpen()) {
      const sf::Vector2i position = window->getPosition();
      windowSettings.x = position.x;
      windowSettings.y = position.y;
    }
    savedWindowSettings = windowSettings;
    windowSettings.fullscreen = true;
  }

  rebuildWindow();

  if (fullscreen && window != nullptr) {
    const sf::Vector2u size = window->getSize();
    windowSettings.width = static_cast<int>(size.x);
    windowSettings.height = static_cast<int>(size.y);
  }
  refreshPixelScale();
}

void CoreSystem::rebuildWindow() {
  if (window == nullptr) return;
  // The player may have moved the window since it was made (no event says
  // so): the window made again goes where this one is now.
  if (isWindowOpen() && !windowMadeFullscreen && !windowSettings.fullscreen) {
    const sf::Vector2i position = window->getPosition();
    windowSettings.x = position.x;
    windowSettings.y = position.y;
  }
  if (mSystemsLoaded) {
    releaseRenderTextures();
    if (windowHooks.releaseGpuTextures) windowHooks.releaseGpuTextures();
  }
  recreateWindow();
  if (mSystemsLoaded) {
    if (windowHooks.restoreGpuTextures) windowHooks.restoreGpuTextures();
    if (windowHooks.restoreGpuResources) windowHooks.restoreGpuResources();
    syncRenderTextureSize(true);
  }
}

void CoreSystem::recreateWindow() {
  if (window == nullptr) return;

  const GlVersion requested = RequestedGlVersion(graphicsSettings.legacyRenderer);
  // A compatibility context: the attribute flags stay at their default, never
  // the core profile.
  const sf::ContextSettings context(24, 8, 0, static_cast<unsigned>(requested.major),
                                    static_cast<unsigned>(requested.minor));
  const sf::VideoMode desktopMode = sf::VideoMode::getDesktopMode();
  const IntSize desktop{static_cast<int>(desktopMode.width), static_cast<int>(desktopMode.height)};

  IntSize asked;
  if (windowSettings.fullscreen) {
    const IntSize size = FullscreenWindowSize(desktop);
    asked = size;
    window->create(sf::VideoMode(static_cast<unsigned>(size.width), static_cast<unsigned>(size.height)),
                   kWindowTitle, sf::Style::None, context);
    // Left to itself the system centres the window, which is higher than
    // the screen.
    const IntPoint at = FullscreenWindowPosition();
    window->setPosition({at.x, at.y});
  } else {
    const IntSize size = WindowedWindowSize({windowSettings.width, windowSettings.height}, desktop);
    asked = {std::max(size.width, 1), std::max(size.height, 1)};
    window->create(sf::VideoMode(static_cast<unsigned>(std::max(size.width, 1)),
                                 static_cast<unsigned>(std::max(size.height, 1))),
                   kWindowTitle, sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close, context);
    const sf::Vector2i placedAt = window->getPosition();
    const IntPoint at = WindowedWindowPosition({windowSettings.x, windowSettings.y},
                                               {windowSettings.width, windowSettings.height},
                                               SizeOf(window->getSize()), desktop, {placedAt.x, placedAt.y});
    window->setPosition({at.x, at.y});
  }

  windowMadeFullscreen = windowSettings.fullscreen;
  publishRenderHost();
  window->requestFocus();
  window->setMouseCursorVisible(false);
  window->setKeyRepeatEnabled(true);

  // Asking a driver without swap control for vertical sync only earns a
  // complaint from SFML; the frame limit paces the loop there instead.
  (void)window->setActive(true);
  const bool swapControl = HasSwapControl();
  if (swapControl) window->setVerticalSyncEnabled(windowSettings.vsync);
  window->setFramerateLimit(FrameRateLimit(windowSettings.vsync, swapControl, graphicsSettings.setFramerate,
                                           graphicsSettings.frameRate));

  const sf::ContextSettings obtained = window->getSettings();
  TQ_LOG(INFO) << kCorePrefix << "Graphics: OpenGL " << obtained.majorVersion << "." << obtained.minorVersion;
  if (GlVersionTooLow(requested, {static_cast<int>(obtained.majorVersion), static_cast<int>(obtained.minorVersion)})) {
    window->close();
    throw SystemError("Couldn't create OpenGL context!");
  }

  const std::string rendererName = GlRenderer();
  TQ_LOG(INFO) << kCorePrefix << "Graphics: " << GlVendor() << " " << rendererName;
  // The threaded software rasterizer is waited for at each change of target
  // (rasterizersync.cpp).
  const bool waitForRasterizer = NeedsRasterizerSync(rendererName);
  if (waitForRasterizer && !RasterizerSyncOn()) {
    TQ_LOG(INFO) << kCorePrefix << "Graphics: the software rasterizer finishes its work at each change of target";
  }
  SetRasterizerSync(waitForRasterizer);
  TQ_LOG(INFO) << kCorePrefix << "Window: " << (windowSettings.fullscreen ? "Fullscreen" : "Windowed") << " "
               << windowSettings.width << "x" << windowSettings.height;
  // The line above gives the stored size; what the system was asked for (the
  // stored size kept within the desktop) and what it made can differ from it.
  const IntSize got = SizeOf(window->getSize());
  TQ_LOG(INFO) << kCorePrefix << "Window: made " << got.width << "x" << got.height << " (asked " << asked.width
               << "x" << asked.height << " on a " << desktop.width << "x" << desktop.height << " desktop)";
  TQ_LOG(INFO) << kCorePrefix << "Window: VSync " << (windowSettings.vsync ? "enabled" : "disabled");

  if (!windowSettings.fullscreen) {
    const sf::Vector2i position = window->getPosition();
    windowSettings.x = position.x;
    windowSettings.y = position.y;
    settings->set(settings::kWindowPosX.name, position.x);
    settings->set(settings::kWindowPosY.name, position.y);
  }
  settings->set(settings::kWindowWidth.name, windowSettings.width);
  settings->set(settings::kWindowHeight.name, windowSettings.height);
  settings->set(settings::kFullscreen.name, windowSettings.fullscreen);
  settings->set(settings::kVsync.name, windowSettings.vsync);

  try {
    rebuildSceneLayers();
  } catch (const SystemError&) {
    window->close();
    throw;
  }
}

std::pair<int, int> CoreSystem::layerSize() const {
  if (window == nullptr) return {0, 0};
  const IntSize size = MainLayerSize(SizeOf(window->getSize()), graphicsSettings.resolutionRestricted,
                                     graphicsSettings.resolutionScale);
  return {size.width, size.height};
}

void CoreSystem::rebuildSceneLayers() {
  if (window == nullptr) return;
  TQ_LOG(INFO) << kCorePrefix << "Rebuilding scene layers";
  delete renderLayerTexture;
  renderLayerTexture = nullptr;
  releaseSceneLayers();

  const IntSize windowSize = SizeOf(window->getSize());
  if (RestrictsResolution(graphicsSettings.clampResolution, windowSize)) {
    if (!graphicsSettings.resolutionRestricted) {
      graphicsSettings.resolutionRestricted = true;
      TQ_LOG(INFO) << "Screen too large so restricting resolution.";
      TQ_LOG(INFO) << "Screen Size: vec2i(" << windowSize.width << ", " << windowSize.height << ")";
      TQ_LOG(INFO) << "Maximum size: vec2i(" << 1439 << ", " << 899 << ")";
    }
  } else {
    graphicsSettings.resolutionRestricted = false;
  }

  const auto [layerWidth, layerHeight] = layerSize();
  if (graphicsSettings.legacyRenderer) {
    TQ_LOG(INFO) << kCorePrefix << "Render Mode: RenderTexture";
    auto* texture = new sf::RenderTexture();
    if (!texture->create(static_cast<unsigned>(layerWidth), static_cast<unsigned>(layerHeight))) {
      delete texture;
      throw SystemError("Couldn't create render texture!");
    }
    renderLayerTexture = texture;
    return;
  }

  TQ_LOG(INFO) << kCorePrefix << "Render Mode: FBO";
  TQ_CHECK(windowHooks.createRenderTexture) << kCorePrefix << "No render-texture manager for the scene layers";
  if (windowHooks.createRenderTexture) {
    renderLayerMainFBO = windowHooks.createRenderTexture(kMainLayerName, static_cast<unsigned>(layerWidth),
                                                         static_cast<unsigned>(layerHeight));
    renderLayerUIFBO =
        windowHooks.createRenderTexture(kUILayerName, static_cast<unsigned>(std::max(windowSize.width, 1)),
                                        static_cast<unsigned>(std::max(windowSize.height, 1)));
  }
  if (renderLayerMainFBO == nullptr || renderLayerUIFBO == nullptr) {
    // Whichever was made goes back, so no half pair stays behind.
    releaseSceneLayers();
    throw SystemError("Not enough video memory!");
  }
}

void CoreSystem::releaseSceneLayers() {
  if (windowHooks.releaseRenderTexture) {
    if (renderLayerMainFBO) windowHooks.releaseRenderTexture(renderLayerMainFBO);
    if (renderLayerUIFBO) windowHooks.releaseRenderTexture(renderLayerUIFBO);
  }
  renderLayerMainFBO = nullptr;
  renderLayerUIFBO = nullptr;
}

void CoreSystem::onWindowResized(int width, int height) {
  TQ_LOG(INFO) << kCorePrefix << "Window resized to " << width << "x" << height << "\n";
  windowSettings.width = width;
  windowSettings.height = height;
  publishRenderHost();
  rebuildSceneLayers();
  refreshPixelScale();
  if (mSystemsLoaded) syncRenderTextureSize(false);
  settings->set(settings::kWindowWidth.name, windowSettings.width);
  settings->set(settings::kWindowHeight.name, windowSettings.height);
  settings->set(settings::kFullscreen.name, windowSettings.fullscreen);
  settings->set(settings::kVsync.name, windowSettings.vsync);
}

void CoreSystem::refreshPixelScale() {
  if (window == nullptr || settings == nullptr || !windowHooks.setPixelScale) return;
  const IntSize size = SizeOf(window->getSize());
  const int scale = PixelScale(size.width, settings::Get(*settings, settings::kDebugMode),
                               settings::Get(*settings, settings::kZoom));
  windowHooks.setPixelScale(static_cast<float>(scale));
  if (windowHooks.setSpawnViewCells) {
    const IntSize cells = SpawnViewCells(size, static_cast<float>(scale));
    windowHooks.setSpawnViewCells(cells.width, cells.height);
  }
}

void CoreSystem::setRenderTextureSize(unsigned width, unsigned height) {
  TQ_CHECK(windowHooks.setRenderTextureSize) << kCorePrefix << "No render-texture manager";
  if (!windowHooks.setRenderTextureSize) return;
  if (windowHooks.clearRenderTextures) windowHooks.clearRenderTextures();
  windowHooks.setRenderTextureSize(width, height);
  renderTargetSize = {static_cast<int>(width), static_cast<int>(height)};
}

void CoreSystem::syncRenderTextureSize(bool force) {
  TQ_CHECK(windowHooks.setRenderTextureSize) << kCorePrefix << "No render-texture manager";
  if (!windowHooks.setRenderTextureSize) return;
  sf::Vector2u size;
  if (renderLayerMainFBO) {
    size = renderLayerMainFBO->getSize();
  } else if (renderLayerTexture) {
    size = renderLayerTexture->getSize();
  } else if (window) {
    size = window->getSize();
  }
  const std::pair<int, int> wanted{static_cast<int>(size.x), static_cast<int>(size.y)};
  if (wanted == renderTargetSize && !force) return;
  setRenderTextureSize(size.x, size.y);
  if (windowHooks.resizeRenderTextures) windowHooks.resizeRenderTextures();
}

void CoreSystem::releaseRenderTextures() {
  TQ_CHECK(windowHooks.clearRenderTextures) << kCorePrefix << "No render-texture manager";
  if (windowHooks.clearRenderTextures) windowHooks.clearRenderTextures();
  renderTargetSize = {0, 0};
}

CompositeInputs CoreSystem::compositeInputs(unsigned windowWidth, unsigned windowHeight) const {
  CompositeInputs in;
  in.mainLayerTex = renderLayerMainFBO ? &renderLayerMainFBO->getTexture() : nullptr;
  in.uiLayerTex = renderLayerUIFBO ? &renderLayerUIFBO->getTexture() : nullptr;
  in.time = totalTime;
  in.invWindowSize = {windowWidth > 0 ? 1.0f / static_cast<float>(windowWidth) : 0.0f,
                      windowHeight > 0 ? 1.0f / static_cast<float>(windowHeight) : 0.0f};
  if (vignette && mRandomnessTexture != nullptr) {
    in.vignetteStrength = vignetteStrength;
    in.vignettePower = vignettePower;
    in.vignetteColour = vignetteColour;
    in.randomTexture = mRandomnessTexture;
  }
  in.gamma = gamma;
  in.contrast = contrast;
  in.colourise = colour;
  return in;
}

void CoreSystem::presentFrame(RenderContext& context) {
  TQ_CHECK(renderToFBO());
  if (!renderToFBO() || renderLayerUIFBO == nullptr) return;
  sf::RenderTarget& target = context.getTarget();

  const bool plain = !resourcesLoaded.load() ||
                     (graphicsSettings.legacyRenderer && graphicsSettings.graphicsLevel == kGraphicsLevelLow) ||
                     !windowHooks.composeLayers;
  if (!plain) {
    const sf::Vector2u size = target.getSize();
    windowHooks.composeLayers(context, compositeInputs(size.x, size.y));
    return;
  }

  const sf::View previous = target.getView();
  const sf::Vector2u size = target.getSize();
  target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y))));
  DrawOver(target, renderLayerMainFBO->getTexture());
  DrawOver(target, renderLayerUIFBO->getTexture());
  target.setView(previous);
}

std::vector<std::pair<std::string, std::string>> CoreSystem::getGraphicsInfo() const {
  GraphicsFacts facts;
  if (isWindowOpen() && window->setActive(true)) {
    const sf::ContextSettings obtained = window->getSettings();
    facts.version = {static_cast<int>(obtained.majorVersion), static_cast<int>(obtained.minorVersion)};
    facts.vendor = GlVendor();
    facts.renderer = GlRenderer();
  }
  facts.gpuIndex = gpuIndex;
  facts.supportsFBO = supportsFBO;
  facts.supportsVBO = supportsVBO;
  return GraphicsInfoLines(facts);
}

std::pair<unsigned, unsigned> CoreSystem::getWindowSize() const {
  if (window == nullptr) return {0, 0};
  const sf::Vector2u size = window->getSize();
  return {size.x, size.y};
}

void CoreSystem::closeWindow() {
  if (window == nullptr) return;
  ImGuiBinding::shutdown();
  delete renderLayerTexture;
  renderLayerTexture = nullptr;
  delete window;
  window = nullptr;
}

}  // namespace tq
