#include "tq/renderer/tilerenderer_fbo.h"

#include <algorithm>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>

#include "tq/common/log.h"
#include "tq/renderer/rendercontext.h"
#include "tq/renderer/rendertexturemanager.h"
#include "tq/renderer/shaders.h"
#include "tq/system/core.h"
#include "tq/system/fluidview.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

// ---- grids ----

void SubTextureGrid::reset(int w, int h) {
  width = w;
  height = h;
  ids.assign(static_cast<std::size_t>(std::max(w, 0) * std::max(h, 0)), 0);
}

void SubTextureGrid::forgetAll() { std::fill(ids.begin(), ids.end(), 0); }

SubRenderTextureID& SubTextureGrid::cell(int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    mOutside = 0;
    return mOutside;
  }
  return ids[static_cast<std::size_t>(y * width + x)];
}

SubRenderTextureID& SubTextureGrid::at(int chunkX, int chunkY, int subX, int subY) {
  return cell(chunkX * 16 + subX - 16, chunkY * 16 + subY - 16);
}

// ---- shared parts of painting ----

namespace {

const sf::Texture* CoreBlocksTexture() {
  if (gCore == nullptr || gCore->blockManager == nullptr) return nullptr;
  return TextureManager::getTexture(gCore->blockManager->index().spriteSheet);
}

TextureManager& CoreTextures() {
  TQ_CHECK(gCore != nullptr && gCore->textureManager != nullptr);
  return *gCore->textureManager;
}

RenderTextureManager& CoreRenderTextures() {
  TQ_CHECK(gCore != nullptr && gCore->renderTextureManager != nullptr);
  return *gCore->renderTextureManager;
}

}  // namespace

TileRendererFBO::TileRendererFBO() : TileRendererFBO(CoreTextures(), CoreRenderTextures(), CoreBlocksTexture()) {}

SubTextureGrid& TileRendererFBO::layerGrid(TileRenderLayer layer) {
  switch (layer) {
    case TileRenderLayer::Foreground: return mForeground;
    case TileRenderLayer::Midground: return mMidground;
    case TileRenderLayer::Background: return mBackground;
    case TileRenderLayer::Fluid: return mFluid;
    case TileRenderLayer::FluidDecorations: return mFluidDecorations;
    case TileRenderLayer::Fow: return mFow;
    case TileRenderLayer::Lighting: return mLighting;
  }
  TQ_CHECK(false) << "Invalid layer!";
  return mForeground;
}

const SubTextureGrid& TileRendererFBO::grid(TileRenderLayer layer) const {
  return const_cast<TileRendererFBO*>(this)->layerGrid(layer);
}

SubRenderTexture* TileRendererFBO::lookUp(SubRenderTextureID id) const {
  if (id == 0) return nullptr;
  SubRenderTexture* image = mTextures->findSubRenderTexture(id);
  // Ageing counts frames since a picture was last used.
  if (image != nullptr) image->age = 0;
  return image;
}

SubRenderTexture* TileRendererFBO::acquireImage(SubRenderTextureID& entry, TileRenderLayer layer) {
  if (entry == 0) entry = mTextures->createSubRenderTexture(static_cast<int>(layer));
  SubRenderTexture* image = lookUp(entry);
  if (image == nullptr) entry = 0;
  return image;
}

void TileRendererFBO::beginImage(RenderContext& context, const SubRenderTexture& image) {
  TQ_CHECK(image.texture != nullptr);
  context.bindFBO(image.texture);
  context.pushView(ViewMode::Default);
  const float b = static_cast<float>(image.border);
  const float x0 = static_cast<float>(image.rect.left) - b;
  const float y0 = static_cast<float>(image.rect.top) - b;
  const float x1 = static_cast<float>(image.rect.left + image.rect.width) + b;
  const float y1 = static_cast<float>(image.rect.top + image.rect.height) + b;
  const sf::Color clear = sf::Color::Transparent;
  const sf::Vertex quad[4] = {sf::Vertex({x0, y1}, clear), sf::Vertex({x1, y1}, clear), sf::Vertex({x1, y0}, clear),
                              sf::Vertex({x0, y0}, clear)};
  context.drawVertices(quad, 4, sf::Quads, sf::RenderStates(sf::BlendNone));
}

const World* TileRendererFBO::world() const { return gCore != nullptr ? gCore->world : nullptr; }

const FluidView* TileRendererFBO::fluids() const {
  if (mFluidView != nullptr) return mFluidView;
  if (gCore == nullptr || gCore->fluidManager == nullptr) return nullptr;
  if (mCoreFluidsOf != gCore->fluidManager) {
    mCoreFluids = std::make_unique<FluidManagerView>(*gCore->fluidManager);
    mCoreFluidsOf = gCore->fluidManager;
  }
  return mCoreFluids.get();
}

}  // namespace tq
