// The image tile renderer's painters of the fog, light and fluid layers: the
// quads come from tilepainters.h and are drawn into the layer's atlas cell.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>

#include "tq/common/log.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/tiles/subchunkcells.h"
#include "tq/renderer/tiles/tilepainters.h"
#include "tq/renderer/tiles/tilerenderer_fbo.h"
#include "vek/inlined_vector.h"

namespace tq {

namespace {

constexpr std::size_t kCellQuadVertices = 5120;  // fog: up to five quads a cell

// Queued between beginFluid and endFluid; spill to the heap past 512.
vek::inlined_vector<FluidRenderData, 512, true> sFluidQueue;
vek::inlined_vector<DecoratorRenderData, 512, true> sDecoratorQueue;

// Scratch of the painters, kept between calls so that painting reuses it.
FogPaint sFogPaint;
std::vector<sf::Vertex> sLightQuads;
std::vector<DecoratorRenderData> sStrips;

void DrawQuads(RenderContext& context, const std::vector<sf::Vertex>& vertices, const sf::RenderStates& states) {
  if (!vertices.empty()) context.drawVertices(vertices.data(), vertices.size(), sf::Quads, states);
}

}  // namespace

void TileRendererFBO::renderFog(const FowChunk& fog, int chunkX, int chunkY, int subX, int subY) {
  RenderContext& context = requireRenderContext();
  SubRenderTexture* image = acquireImage(mFow.at(chunkX, chunkY, subX, subY), TileRenderLayer::Fow);
  if (image == nullptr) return;
  sFogPaint.base.clear();
  sFogPaint.edge.clear();
  sFogPaint.base.reserve(kCellQuadVertices);
  sFogPaint.edge.reserve(kCellQuadVertices);
  BuildFogPaint(sFogPaint, world(), fog, chunkX, chunkY, subX, subY, SubTextureImageOrigin(*image));
  if (InnerWorldChunk(world(), chunkX, chunkY) == nullptr) return;

  beginImage(context, *image);
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = mBlocksTexture;
  DrawQuads(context, sFogPaint.base, states);
  DrawQuads(context, sFogPaint.edge, states);
  context.popView();
  context.unbindFBO();
}

void TileRendererFBO::renderLight(const LightChunk& lightChunk, const LightChunk* objectLight, int chunkX,
                                  int chunkY, int subX, int subY) {
  RenderContext& context = requireRenderContext();
  SubRenderTexture* image = acquireImage(mLighting.at(chunkX, chunkY, subX, subY), TileRenderLayer::Lighting);
  if (image == nullptr) return;
  sLightQuads.clear();
  sLightQuads.reserve(1024);
  BuildLightPaint(sLightQuads, world(), lightChunk, objectLight, chunkX, chunkY, subX, subY,
                  SubTextureImageOrigin(*image));
  if (InnerWorldChunk(world(), chunkX, chunkY) == nullptr) return;

  beginImage(context, *image);
  DrawQuads(context, sLightQuads, sf::RenderStates(sf::BlendAlpha));
  context.popView();
  context.unbindFBO();
}

void TileRendererFBO::queueFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY) {
  SubRenderTextureID& fluidEntry = mFluid.at(chunkX, chunkY, subX, subY);
  SubRenderTextureID& decorationEntry = mFluidDecorations.at(chunkX, chunkY, subX, subY);
  SubRenderTexture* fluidImage = acquireImage(fluidEntry, TileRenderLayer::Fluid);
  SubRenderTexture* decorationImage = acquireImage(decorationEntry, TileRenderLayer::FluidDecorations);
  if (fluidImage == nullptr || decorationImage == nullptr) {
    // Both are tried again on the next update.
    fluidEntry = 0;
    decorationEntry = 0;
    return;
  }
  FluidRenderData d;
  d.clearQuad = SubTextureClearQuad(*fluidImage);
  d.fluidImage = fluidImage;
  d.decorationImage = decorationImage;
  d.fluidChunk = fluid;
  d.originX = fluidImage->rect.left + fluidImage->padding;
  d.originY = fluidImage->rect.top + fluidImage->padding;
  d.chunkX = chunkX;
  d.chunkY = chunkY;
  d.subX = subX;
  d.subY = subY;
  sFluidQueue.push_back(d);
}

void TileRendererFBO::beginFluid() {
  sFluidQueue.clear();
  sDecoratorQueue.clear();
}

std::size_t TileRendererFBO::queuedFluids() const { return sFluidQueue.size(); }

void TileRendererFBO::endFluid() {
  if (sFluidQueue.empty() && sDecoratorQueue.empty()) return;
  RenderContext& context = requireRenderContext();
  const sf::RenderStates noBlend(sf::BlendNone);

  // Every clear first, binding each big texture once per run of cells in it.
  RenderTextureFBO* bound = nullptr;
  for (const bool decorations : {false, true}) {
    for (const FluidRenderData& d : sFluidQueue) {
      const SubRenderTexture& image = decorations ? *d.decorationImage : *d.fluidImage;
      RenderTextureFBO* texture = image.texture;
      if (texture != bound) {
        if (bound != nullptr) context.unbindFBO();
        bound = nullptr;
        TQ_CHECK(texture != nullptr);
        if (texture == nullptr) continue;
        context.bindFBO(texture);
        bound = texture;
      }
      // The decoration picture has a cell of its own, so it is cleared over
      // its own area.
      const std::array<sf::Vertex, 4> quad = decorations ? SubTextureClearQuad(image) : d.clearQuad;
      context.pushView(ViewMode::Default);
      context.drawVertices(quad.data(), quad.size(), sf::Quads, noBlend);
      context.popView();
    }
  }
  if (bound != nullptr) context.unbindFBO();

  const FluidPaintLook look = CoreFluidPaintLook(mTime);
  const FluidView* view = fluids();
  const sf::RenderStates untextured(sf::BlendAlpha);
  for (const FluidRenderData& d : sFluidQueue) {
    if (d.fluidImage->texture == nullptr) {
      TQ_LOG(FATAL) << "Check failed: (d.srt->texture != nullptr): ";
      continue;
    }
    for (std::vector<sf::Vertex>& buffer : mFluidVertices) {
      buffer.clear();
      buffer.reserve(kFluidVertices);
    }
    sStrips.clear();
    if (view != nullptr) {
      BuildFluidPaint(mFluidVertices, sStrips, *view, d.chunkX, d.chunkY, d.subX, d.subY,
                      sf::Vector2f(static_cast<float>(d.originX), static_cast<float>(d.originY)), look,
                      d.decorationImage->texture);
    }
    // The strips belong in the decoration picture's own cell, which need not
    // sit where the fluid picture's cell does in its big texture.
    const sf::Vector2f shift = SubTextureImageOrigin(*d.decorationImage) -
                               sf::Vector2f(static_cast<float>(d.originX), static_cast<float>(d.originY));
    for (DecoratorRenderData strip : sStrips) {
      strip.x += shift.x;
      strip.y += shift.y;
      sDecoratorQueue.push_back(strip);
    }
    context.bindFBO(d.fluidImage->texture);
    context.pushView(ViewMode::Default);
    for (const std::vector<sf::Vertex>& buffer : mFluidVertices) DrawQuads(context, buffer, untextured);
    context.popView();
    context.unbindFBO();
  }

  for (const DecoratorRenderData& d : sDecoratorQueue) {
    TQ_CHECK(d.target != nullptr);
    if (d.target == nullptr) continue;
    const int count = BuildStripQuads(mStripVertices, d, mTime);
    context.bindFBO(d.target);
    context.pushView(ViewMode::Default);
    context.drawVertices(mStripVertices.data(), static_cast<std::size_t>(count), sf::Quads, untextured);
    context.popView();
    context.unbindFBO();
  }

  sFluidQueue.clear();
  sDecoratorQueue.clear();
}

}  // namespace tq
