#include "tq/renderer/tilerenderer.h"

#include <algorithm>
#include <cstdint>

#include "tq/system/systemerror.h"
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

SubChunkRange VisibleSubChunks(const Renderer::ViewRect& view) {
  // In 64 bits: left + width and top - height must neither wrap nor go
  // below the world.
  const std::int64_t left = view.left;
  const std::int64_t right = left + view.width;
  const std::int64_t top = view.top;
  const std::int64_t bottom = std::max<std::int64_t>(top - view.height, 0);
  const std::int64_t lastX = std::int64_t{WorldWidth} * NumberOfSubChunksWide - 1;
  const std::int64_t lastY = std::int64_t{WorldHeight} * NumberOfSubChunksWide - 1;
  SubChunkRange range;
  range.minX = static_cast<int>(std::min(left / 16, lastX + 1));
  range.maxX = static_cast<int>(std::min(right / 16, lastX));
  range.minY = static_cast<int>(std::min(bottom / 16, lastY + 1));
  range.maxY = static_cast<int>(std::min(top / 16, lastY));
  return range;
}

RenderContext& TileRenderer::requireRenderContext() const {
  if (mRenderContext == nullptr) throw SystemError(kTileRendererNoContextMessage);
  return *mRenderContext;
}

}  // namespace tq
