// What the core hands the renderer core and takes from it: tq::gRenderHost,
// the window hooks that need no system (the scene layers' named textures,
// the built-in programs, the window composite), and the main thread's
// completion of resource loading. Which hooks the systems fill, and when,
// is in core_systems.cpp.

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <filesystem>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/namedrendertextures.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {

namespace {

template <typename T>
void Replace(Shader*& slot, T* made) {
  delete slot;
  slot = made;
}

void SaveLayer(const sf::Texture* texture, const std::string& folder, const char* name) {
  if (texture == nullptr) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / name).string();
  if (!texture->copyToImage().saveToFile(path)) TQ_LOG(WARN) << kCorePrefix << "Couldn't save " << path;
}

// Generic textures of the pool that nobody holds now.
int FreeGenericTextures(const RenderTextureManager& pool) {
  int free = 0;
  for (const RenderTextureEntry& entry : pool.entries()) {
    if (entry.use == RTU_GENERIC && !entry.locked) ++free;
  }
  return free;
}

// The blurred copies of the layers for one composite: temporaries of the
// render-texture pool, given back whatever happens.
class BlurredLayers {
 public:
  explicit BlurredLayers(RenderTextureManager* pool) : mPool(pool) {}
  ~BlurredLayers() {
    if (mPool == nullptr) return;
    if (mUI.isValid()) mPool->returnTexture(mUI);
    if (mMain.isValid()) mPool->returnTexture(mMain);
  }
  BlurredLayers(const BlurredLayers&) = delete;
  BlurredLayers& operator=(const BlurredLayers&) = delete;

  // Asks the renderer for a blurred copy of the layer; null when it gives
  // none (glow off, renderer not started) or the pool has no room for it.
  const sf::Texture* blur(Renderer& renderer, RenderContext& context, const sf::RenderTexture* layer, bool ui) {
    // The renderer's blur borrows one more generic texture for itself.
    if (mPool == nullptr || layer == nullptr || FreeGenericTextures(*mPool) < 2) return nullptr;
    RenderTextureHandle& handle = ui ? mUI : mMain;
    handle = mPool->acquireTexture();
    if (!renderer.blurLayer(context, *layer, *handle.get())) {
      mPool->returnTexture(handle);
      return nullptr;
    }
    return &handle.getTexture();
  }

 private:
  RenderTextureManager* mPool;
  RenderTextureHandle mUI;
  RenderTextureHandle mMain;
};

// The composite pass of FBO mode: the blurred copies of both layers, then
// both layers and their copies through the window composite program into
// the context's target, one full-target quad.
void ComposeWindow(CoreSystem& core, RenderContext& context, const CompositeInputs& in) {
  if (in.mainLayerTex == nullptr || in.uiLayerTex == nullptr) return;
  if (core.windowCompositeShader == nullptr) {
    auto* shader = new Shaders::window_composite;
    shader->load();
    core.windowCompositeShader = shader;
  }
  auto& shader = static_cast<Shaders::window_composite&>(*core.windowCompositeShader);

  BlurredLayers blurred(core.renderTextureManager);
  const sf::Texture* blurredUI = nullptr;
  const sf::Texture* blurredMain = nullptr;
  if (core.renderer != nullptr) {
    blurredUI = blurred.blur(*core.renderer, context, core.renderLayerUIFBO, true);
    blurredMain = blurred.blur(*core.renderer, context, core.renderLayerMainFBO, false);
    // Drawing into the pool left another target active.
    context.flush();
  }
  if (core.renderer != nullptr && core.renderer->mSaveDebugImages) {
    const std::string& folder = core.renderer->mDebugImagePath;
    SaveLayer(blurredUI, folder, "core-composed-blurredUI.png");
    SaveLayer(in.uiLayerTex, folder, "core-composed-uifbo.png");
    SaveLayer(in.mainLayerTex, folder, "core-composed-mainfbo.png");
  }

  sf::RenderTarget& target = context.getTarget();
  const sf::Vector2u size = target.getSize();
  const sf::View previous = target.getView();
  target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y))));
  // SFML's state reset leaves no program current: bind after it.
  target.resetGLStates();
  shader.bindProgram();
  shader.setTime(in.time);
  shader.setInvWindowSize(in.invWindowSize);
  shader.setMainLayerTex(in.mainLayerTex);
  shader.setUiLayerTex(in.uiLayerTex);
  shader.setHasBlurredMainLayer(blurredMain != nullptr);
  shader.setHasBlurredUILayer(blurredUI != nullptr);
  // A program's samplers all need a texture: the sharp layer stands in for
  // a copy that is not there.
  shader.setMainLayerTexBlurred(blurredMain != nullptr ? blurredMain : in.mainLayerTex);
  shader.setUiLayerTexBlurred(blurredUI != nullptr ? blurredUI : in.uiLayerTex);
  if (in.vignetteStrength != 0.0f && in.randomTexture != nullptr) {
    shader.setVignetteStrength(in.vignetteStrength);
    shader.setVignettePower(in.vignettePower);
    shader.setVignetteColour(in.vignetteColour);
    shader.setRandomTexture(in.randomTexture);
  } else {
    shader.setVignetteStrength(0.0f);
  }
  shader.setGamma(in.gamma);
  shader.setContrast(in.contrast);
  shader.setColourise(in.colourise);
  const sf::RectangleShape quad(sf::Vector2f(static_cast<float>(size.x), static_cast<float>(size.y)));
  target.draw(quad, sf::RenderStates::Default);
  shader.unbindProgram();
  target.setView(previous);
}

}  // namespace

void CoreSystem::publishRenderHost() {
  RenderHost& host = gRenderHost;
  const GraphicsSettings& g = graphicsSettings;
  host.legacyRenderer = g.legacyRenderer;
  host.lighting = g.lighting;
  host.distortion = g.distortion;
  host.enableParticles = g.enableParticles;
  host.motionBlur = g.motionBlur;
  host.glow = g.glow;
  host.tileModeFBO = g.tileModeFBO;
  host.resolutionScale = g.resolutionScale;
  if (window != nullptr) {
    host.windowSize = window->getSize();
  } else {
    host.windowSize = {static_cast<unsigned>(std::max(windowSettings.width, 0)),
                       static_cast<unsigned>(std::max(windowSettings.height, 0))};
  }
  host.defaultTexturedShader = defaultTexturedShader;
  host.camera = camera;
  // The lookups go through gCore at the time of the call, so a host left
  // behind by a core that is gone finds nothing rather than freed memory.
  host.findShaderSource = [](ResourceID id) -> const ShaderSource* {
    return gCore && gCore->resources ? gCore->resources->get<ShaderSource>(id) : nullptr;
  };
  host.findImage = [](ResourceID id) -> ImageResource* {
    return gCore && gCore->resources ? gCore->resources->get<ImageResource>(id) : nullptr;
  };
  host.readPackageFile = [](const std::string& path, std::string& bytes) {
    return gCore && gCore->resourcePackage && gCore->resourcePackage->readFile(path, bytes);
  };
}

void CoreSystem::installWindowHooks() {
  layerTextures = new NamedRenderTextures;
  windowHooks.createRenderTexture = [this](const std::string& name, unsigned width, unsigned height) {
    return layerTextures->create(textureManager, name, width, height);
  };
  windowHooks.releaseRenderTexture = [this](sf::RenderTexture* texture) {
    if (!layerTextures->release(textureManager, texture)) {
      TQ_LOG(WARN) << kCorePrefix << "Released a render texture that is not a scene layer";
    }
  };
  windowHooks.makeDefaultShaders = [this] {
    auto* textured = new Shaders::default_textured;
    textured->load();
    Replace(defaultTexturedShader, textured);
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    Replace(defaultUntexturedShader, untextured);
    publishRenderHost();
  };
  windowHooks.composeLayers = [this](RenderContext& context, const CompositeInputs& inputs) {
    ComposeWindow(*this, context, inputs);
  };
}

void CoreSystem::finishResourceLoading() {
  if (window != nullptr) (void)window->setActive(true);

  // 1. The randomness texture, repeated.
  mRandomnessTexture = TextureManager::getTexture(GetResourceID("png/random"));
  TQ_CHECK(mRandomnessTexture != nullptr);
  if (mRandomnessTexture == nullptr) return;
  mRandomnessTexture->setRepeated(true);

  // 2. The working size of the render-texture pool follows the main layer.
  sf::Vector2u size;
  if (renderLayerMainFBO != nullptr) {
    size = renderLayerMainFBO->getSize();
  } else if (renderLayerTexture != nullptr) {
    size = renderLayerTexture->getSize();
  } else if (window != nullptr) {
    size = window->getSize();
  }
  setRenderTextureSize(size.x, size.y);

  // 3. The renderer starts; the render system loads its sprite sheet.
  renderer->start();
  renderSystem->loadSpritesheet();

  // 4-5. The sprite programs. The sprite program reads the texture of
  // whatever is drawn.
  auto* sprite = new Shaders::render_sprite;
  sprite->load();
  sprite->bindProgram();
  sprite->setTex(sf::Shader::CurrentTexture);
  sprite->unbindProgram();
  Replace(renderSpriteShader, sprite);
  auto* mask = new Shaders::render_mask;
  mask->load();
  Replace(renderMaskShader, mask);
}

}  // namespace tq
