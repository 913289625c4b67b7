#pragma once
// What the core's window set-up asks of the renderer core and the texture
// manager: the named render textures of the scene layers, the working size of
// the render-texture pool, giving up and restoring GPU resources around a
// window rebuild, the built-in programs, the camera's pixel scale, the mob
// spawner's view and the composite pass. Whoever makes those systems fills in
// the function objects (core_systems.cpp); an empty one means the system is
// not there, and the core then does without it.

#include <functional>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class RenderTarget;
class RenderTexture;
class Texture;
}  // namespace sf

namespace tq {

class RenderContext;

// The inputs of the window composite program, in its uniform names.
struct CompositeInputs {
  const sf::Texture* mainLayerTex = nullptr;
  const sf::Texture* uiLayerTex = nullptr;
  float time = 0.0f;
  sf::Vector2f invWindowSize;
  // 0 switches the vignette off; the other three are then not set.
  float vignetteStrength = 0.0f;
  float vignettePower = 0.0f;
  sf::Color vignetteColour = sf::Color::Black;
  const sf::Texture* randomTexture = nullptr;
  float gamma = 1.0f;
  float contrast = 1.0f;
  float colourise = 1.0f;
};

struct WindowHooks {
  // Render-texture manager. A named texture of the given size, or null when
  // video memory is short; it stays until released. `clearRenderTextures`
  // drops the pool's working textures (not the named ones) and
  // `setRenderTextureSize` gives the pool its working size.
  std::function<sf::RenderTexture*(const std::string& name, unsigned width, unsigned height)> createRenderTexture;
  std::function<void(sf::RenderTexture*)> releaseRenderTexture;
  std::function<void()> clearRenderTextures;
  std::function<void(unsigned width, unsigned height)> setRenderTextureSize;

  // Texture manager: GPU textures given up before a window rebuild and
  // restored after it; its own render textures follow the working size.
  std::function<void()> releaseGpuTextures;
  std::function<void()> restoreGpuTextures;
  std::function<void()> resizeRenderTextures;

  // Renderer: GPU resources restored after a window rebuild.
  std::function<void()> restoreGpuResources;
  // Makes and loads the core's built-in textured and untextured programs
  // (defaultTexturedShader, defaultUntexturedShader) once the window is open;
  // called again when the window is made again, it replaces them.
  std::function<void()> makeDefaultShaders;
  // The composite pass in full: the window composite program (made on first
  // use), the blurred copies of both layers, the debug images and one
  // full-window quad on the context's target.
  std::function<void(RenderContext& context, const CompositeInputs& inputs)> composeLayers;

  // Camera and mob spawner.
  std::function<void(float pixelScale)> setPixelScale;
  std::function<void(int cellsX, int cellsY)> setSpawnViewCells;
};

}  // namespace tq
