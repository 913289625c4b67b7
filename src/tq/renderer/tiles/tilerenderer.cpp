#include "tq/renderer/tiles/tilerenderer.h"

#include "tq/renderer/tiles/chunkiterator.h"
#include "tq/system/core/systemerror.h"
#include "tq/world/world.h"

namespace tq {

const char* const kTileRendererNoContextMessage =
    "TileRenderer has no render context! Need to call startUpdate() and endUpdate() as necessary.";

const char* TileRenderLayerName(TileRenderLayer layer) {
  static const char* const kNames[] = {"Foreground", "Midground", "Background", "Fluid",
                                       "FluidDecorations", "Fow", "Lighting"};
  const int i = static_cast<int>(layer);
  return i >= 0 && i < 7 ? kNames[i] : "";
}

TileRenderer::~TileRenderer() = default;

void TileRenderer::setPaused(bool paused) { mPaused = paused; }

void TileRenderer::setViewRect(const Renderer::ViewRect& rect) { mViewRect = rect; }

SubChunkSpan CentreSubChunksInView(const Renderer::ViewRect& view) {
  const ChunkRanges ranges = ComputeChunkRanges(view.left, view.top, view.width, view.height, WorldWidth, WorldHeight);
  return ClipToChunk(ranges.view, 1, 1);
}

RenderContext& TileRenderer::requireRenderContext() const {
  if (mRenderContext == nullptr) throw SystemError(kTileRendererNoContextMessage);
  return *mRenderContext;
}

}  // namespace tq
