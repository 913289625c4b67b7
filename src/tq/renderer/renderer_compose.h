#pragma once
// The state of one composed frame, shared by the two halves of the
// composition: the layer passes (renderer_compose.cpp) and the scene passes
// (renderer_compose_scene.cpp). Only those files include this.

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"

namespace tq {

class Camera;
class Renderer;
struct GraphicsSettings;
enum class RenderLayer : int;
enum class TileRenderLayer : int;

struct ComposeFrame {
  ComposeFrame(RenderContext& c, RenderTextureManager& p, const GraphicsSettings& s, const Camera& cam)
      : context(c), pool(p), settings(s), camera(cam) {}

  RenderContext& context;
  RenderTextureManager& pool;
  const GraphicsSettings& settings;
  const Camera& camera;
  bool lightingActive = false;
  sf::Vector2u size{0, 0};
  sf::Vector2f inverseSize{0.f, 0.f};
  float zoom = 1.f;
  double horizon = 0.0;
  // 2 when the scale is forced, else the resolution setting.
  int resolutionScale = 1;
  // Where the fire texture may hold anything (target pixels, top-down);
  // unknown: anywhere.
  bool fireAreaKnown = false;
  sf::IntRect fireArea;

  RenderTextureHandle backdrop;
  RenderTextureHandle background;
  RenderTextureHandle middleground;
  RenderTextureHandle emit;
  RenderTextureHandle fire;
  RenderTextureHandle ice;
  RenderTextureHandle normal;
  RenderTextureHandle backgroundGlow;
  RenderTextureHandle foregroundGlow;
  RenderTextureHandle fluid;
  RenderTextureHandle fluidDecoration;
  RenderTextureHandle foreground;
  RenderTextureHandle lighting;
  RenderTextureHandle torch;
  RenderTextureHandle distortion;
  RenderTextureHandle scene;
  RenderTextureHandle blurredScene;

  // Gives a held handle back to the pool; an empty one is left alone.
  void give(RenderTextureHandle& handle) {
    if (handle.isValid()) pool.returnTexture(handle);
  }
  // The whole texture into the current target, coloured (b, b, b, a).
  void copy(const RenderTextureHandle& from, float brightness, float alpha,
            const sf::BlendMode& blend = sf::BlendAlpha) {
    context.drawRenderTexture(from.get(), sf::RenderStates(blend), brightness, alpha);
  }
  // The same for the pixels of `area` only.
  void copy(const RenderTextureHandle& from, const sf::IntRect& area, float brightness, float alpha,
            const sf::BlendMode& blend = sf::BlendAlpha) {
    context.drawRenderTexture(from.get(), area, sf::RenderStates(blend), brightness, alpha);
  }
  sf::IntRect whole() const { return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}; }
};

// Entity layer `layer` of the render system with a kind; nothing without one.
void DrawEntityLayer(RenderContext& context, int layer, int kind);
// How many additive entities the render system holds.
int AdditiveEntityCount();
// A tile layer of the renderer's tile renderer in a mode.
void DrawTileLayer(Renderer& renderer, RenderContext& context, TileRenderLayer layer, unsigned mode);
// The block highlight when it is shown on tile layer tileLayer.
void DrawTileHighlight(Renderer& renderer, RenderContext& context, int tileLayer);
// The texture of a held handle, for a program's texture uniform.
const sf::Texture* TextureOf(const RenderTextureHandle& handle);

// Steps up to the lighting application; then the scene's passes into the
// context's own target.
void ComposeLayers(Renderer& renderer, ComposeFrame& frame);
void ComposeScene(Renderer& renderer, ComposeFrame& frame);

}  // namespace tq
