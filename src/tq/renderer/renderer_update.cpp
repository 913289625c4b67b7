// The renderer's per-frame update: clocks, the visible range, fog reveal,
// light propagation, and handing changed sub-chunks of the centre chunk to
// the tile renderer, plus the light points of burning cells and glowing
// fluid for the frame.

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// Only the centre chunk is live.
constexpr std::int32_t kLiveChunk = 1;
// Sub-chunk passes propagate light at most this often per frame, and this
// often when the whole world is prepared at once.
constexpr int kPropagationsPerFrame = 3;
constexpr int kPropagationsWholeWorld = 31;
constexpr double kLightingInterval = 0.33;
constexpr double kFowInterval = 0.1;
// Lighting and fog tiles refresh every frame this long after a reset.
constexpr double kSettleTime = 2.0;
// Lights are collected this far around the view.
constexpr std::int64_t kLightMargin = 8;

bool SubChunkHasNoBlocks(const WorldChunk& chunk, int sx, int sy) {
  for (int ly = 0; ly < 16; ++ly) {
    const int row = (sy * 16 + ly) * kChunkCells + sx * 16;
    for (int lx = 0; lx < 16; ++lx) {
      if (chunk.foreground[row + lx].type != 0 || chunk.background[row + lx].type != 0) return false;
    }
  }
  return true;
}

bool ObjectLightingInUse() {
  const GraphicsSettings& settings = gCore->graphicsSettings;
  return settings.lighting && settings.graphicsLevel >= 1;
}

// The view rectangle widened by the light margin, in blocks.
struct BlockBox {
  std::int64_t left, bottom, right, top;
  bool contains(std::int64_t x, std::int64_t y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

BlockBox LightBox(const Renderer::ViewRect& v) {
  const std::int64_t left = v.left;
  const std::int64_t top = v.top;
  return {left - kLightMargin, top - std::int64_t{v.height} - kLightMargin, left + std::int64_t{v.width} + kLightMargin,
          top + kLightMargin};
}

// Runs a manager's propagation until it reports no more work, at most
// `limit` times.
void Propagate(LightingManager& manager, const SubChunkSpan& span, int limit) {
  for (int i = 0; i < limit && manager.compute(span.left, span.bottom, span.right, span.top); ++i) {
  }
}

}  // namespace

// ---- the update ----

void Renderer::update(double dt, RenderContext& context) { update(dt, computeViewRect(context), &context); }

void Renderer::update(double dt, const ViewRect& view, RenderContext* context) {
  ProfileScope scope("RenderUpdate");
  if (!mPaused) mTime += dt;
  mTimeSinceReset += dt;
  if (mBackgroundOnly) return;

  if (mStarted) {
    if (mRenderTexturesDirty) {
      mRenderTexturesDirty = false;
      gCore->syncRenderTextureSize(true);
    }
    if (mTilesDirty) {
      mTilesDirty = false;
      invalidateAll();
      if (mTileRenderer != nullptr) mTileRenderer->reset();
      if (gCore->textureManager != nullptr) gCore->textureManager->logStats();
    }
  }

  if (mDrawBackdrop) {
    const GraphicsSettings& settings = gCore->graphicsSettings;
    if (!mPaused) {
      if (!settings.legacyRenderer && settings.backgroundQuality >= 2) moveStarField(dt);
      for (BackgroundLayer& layer : mBackgroundLayers) layer.xOffset += layer.scrollSpeed * dt;
    }
    const Camera noCamera;
    const Camera& camera = gRenderHost.camera != nullptr ? *gRenderHost.camera : noCamera;
    updateMoonPosition(camera.getZoom(), gCore->world != nullptr ? gCore->world->horizon : 0.0, camera.getCentre());
  }

  if (!mPaused) {
    updateTextPopups(dt);
    updateDebugShapes(dt);
    updateScreenEffects(dt);
    updateTimedScreenEffects(dt);
  }

  mViewRect = view;
  if (gCore->renderSystem != nullptr) {
    gCore->renderSystem->mViewRect = sf::Rect<double>(view.left, view.top, view.width, view.height);
  }

  ViewRect rect = view;
  if (mRenderEntireWorld && gCore->world != nullptr) {
    const sf::IntRect& b = gCore->world->bounds;
    rect.left = static_cast<std::uint32_t>(std::max(b.left, 0));
    rect.top = static_cast<std::uint32_t>(std::max(b.top, 0));
    rect.width = static_cast<std::uint32_t>(std::max(b.width, 0));
    rect.height = static_cast<std::uint32_t>(std::max(b.height, 0));
  }
  computeChunkRange(rect);
  if (mRenderEntireWorld) TQ_LOG(INFO) << "Rendering entire world";

  if (gCore->particleSystem != nullptr) {
    gCore->particleSystem->beginFrame(sf::IntRect(static_cast<int>(rect.left), static_cast<int>(rect.top),
                                                   static_cast<int>(rect.width), static_cast<int>(rect.height)));
  }

  mTorchLights.clear();
  mGlowLights.clear();
  mProjectileLights.clear();

  if (mFowManager != nullptr) {
    // A player left of or below the world reveals its edge.
    const auto x = static_cast<std::uint32_t>(std::max(0.0, std::floor(mPlayerPosition.x)));
    const auto y = static_cast<std::uint32_t>(std::max(0.0, std::floor(mPlayerPosition.y))) + 2u;
    mFowManager->reveal(x, y);
  }

  if (mTileRenderer != nullptr) {
    mTileRenderer->setViewRect(rect);
    mTileRenderer->startUpdate(context);
  }

  {
    ProfileScope lightingScope("RenderUpdate_Lighting");
    const GraphicsSettings& settings = gCore->graphicsSettings;
    if (settings.lighting && mLightingEnabled && !settings.legacyRenderer) {
      if (mRenderEntireWorld) {
        TQ_CHECK(mLightingManager != nullptr);
        TQ_CHECK(!(mLeftLightingChunk >= 2 || mBottomLightingChunk >= 2 || mRightChunk == 0 || mTopChunk == 0));
        const ChunkRect lighting{mLeftLightingChunk,      mLeftLightingSubChunk, mBottomLightingChunk,
                                 mBottomLightingSubChunk, mRightLightingChunk,   mRightLightingSubChunk,
                                 mTopLightingChunk,       mTopLightingSubChunk};
        const SubChunkSpan span = ClipToChunk(lighting, kLiveChunk, kLiveChunk);
        if (mLightingManager != nullptr) Propagate(*mLightingManager, span, kPropagationsWholeWorld);
        if (ObjectLightingInUse() && mObjectLightingManager != nullptr) {
          Propagate(*mObjectLightingManager, span, kPropagationsWholeWorld);
        }
      }
      if (mLightingManager != nullptr) updateLighting(dt);
    }
  }

  if (mFogOfWarEnabled) updateFogOfWar();
  updateFluid();
  updateFire();
  updateTiles();
  if (mFogOfWarEnabled) updateFogOfWarTiles(dt);

  if (mTileRenderer != nullptr) {
    mTileRenderer->update(dt);
    mTileRenderer->endUpdate();
  }
  mRenderEntireWorld = false;
}

// ---- view and ranges ----

Renderer::ViewRect Renderer::computeViewRect(RenderContext& context) const {
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return mViewRect;
  const auto w = static_cast<float>(gRenderHost.windowSize.x);
  const auto h = static_cast<float>(gRenderHost.windowSize.y);
  const sf::View view = camera->getCameraView(w, h);
  return ViewRectOfCamera(*camera, gRenderHost.windowSize, context.getViewport(view));
}

Renderer::ViewRect Renderer::ViewRectOfCamera(const Camera& camera, sf::Vector2u windowSize,
                                              const sf::IntRect& viewport) {
  const double zoom = camera.getZoom();
  const double viewW = windowSize.x * 0.125 / zoom;
  const double viewH = windowSize.y * 0.125 / zoom;
  const double columns = std::max(std::ceil(viewW), 0.0) + 1.0;
  const double rows = std::max(std::ceil(viewH), 0.0) + 1.0;

  // Pixel (0, 0) of the target through the view back to render space.
  const sf::View view = camera.getCameraView(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
  const float vw = viewport.width != 0 ? static_cast<float>(viewport.width) : 1.0f;
  const float vh = viewport.height != 0 ? static_cast<float>(viewport.height) : 1.0f;
  const sf::Vector2f ndc(-2.0f * static_cast<float>(viewport.left) / vw - 1.0f,
                         1.0f + 2.0f * static_cast<float>(viewport.top) / vh);
  const sf::Vector2f corner = view.getInverseTransform().transformPoint(ndc);
  const sf::Vector2<double> world = camera.viewToWorld(corner);

  // A corner left of or below the world must not wrap once unsigned.
  ViewRect r;
  r.left = static_cast<std::uint32_t>(std::max(std::floor(world.x), 0.0));
  r.top = static_cast<std::uint32_t>(std::max(std::floor(world.y) + rows, 0.0));
  r.width = static_cast<std::uint32_t>(columns);
  r.height = static_cast<std::uint32_t>(rows + 2.0);
  return r;
}

void Renderer::computeChunkRange(const ViewRect& rect) {
  int wide = WorldWidth;
  int high = WorldHeight;
  if (gCore != nullptr && gCore->world != nullptr) {
    wide = gCore->world->chunksWide();
    high = gCore->world->chunksHigh();
  }
  const ChunkRanges r = ComputeChunkRanges(rect.left, rect.top, rect.width, rect.height, wide, high);
  mLeftChunk = r.view.leftChunk;
  mLeftSubChunk = r.view.leftSubChunk;
  mBottomChunk = r.view.bottomChunk;
  mBottomSubChunk = r.view.bottomSubChunk;
  mRightChunk = r.view.rightChunk;
  mRightSubChunk = r.view.rightSubChunk;
  mTopChunk = r.view.topChunk;
  mTopSubChunk = r.view.topSubChunk;
  mLeftLightingChunk = r.lighting.leftChunk;
  mLeftLightingSubChunk = r.lighting.leftSubChunk;
  mBottomLightingChunk = r.lighting.bottomChunk;
  mBottomLightingSubChunk = r.lighting.bottomSubChunk;
  mRightLightingChunk = r.lighting.rightChunk;
  mRightLightingSubChunk = r.lighting.rightSubChunk;
  mTopLightingChunk = r.lighting.topChunk;
  mTopLightingSubChunk = r.lighting.topSubChunk;
}

ChunkIterator Renderer::lightingChunkIterator() const {
  return ChunkIterator(mLeftLightingChunk, mLeftLightingSubChunk, mBottomLightingChunk, mBottomLightingSubChunk,
                       mRightLightingChunk, mRightLightingSubChunk, mTopLightingChunk, mTopLightingSubChunk);
}

ChunkIterator Renderer::viewChunkIterator() const {
  return ChunkIterator(mLeftChunk, mLeftSubChunk, mBottomChunk, mBottomSubChunk, mRightChunk, mRightSubChunk, mTopChunk,
                       mTopSubChunk);
}

// ---- the passes ----

void Renderer::updateTiles() {
  ProfileScope scope("RenderUpdate_Tiles");
  if (mTileRenderer == nullptr || gCore->world == nullptr) return;
  const World& world = *gCore->world;
  ChunkIterator it = viewChunkIterator();
  do {
    WorldChunk* chunk = world.getChunk(it.chunkX(), it.chunkY());
    if (chunk == nullptr) continue;
    const int sx = it.subChunkX();
    const int sy = it.subChunkY();
    std::uint8_t& dirty = chunk->dirty[sy * 16 + sx];
    if (dirty != 0) {
      dirty = 0;
      mTileRenderer->updateTiles(chunk, it.chunkX(), it.chunkY(), sx, sy, true, SubChunkHasNoBlocks(*chunk, sx, sy));
    } else {
      mTileRenderer->updateTiles(chunk, it.chunkX(), it.chunkY(), sx, sy, false, false);
    }
  } while (it.next());
}

void Renderer::updateLighting(double dt) {
  if (mLeftLightingChunk >= 2 || mBottomLightingChunk >= 2 || mRightChunk == 0 || mTopChunk == 0) return;
  mLightingTimer += dt;
  if (mLightingTimer < kLightingInterval && mTimeSinceReset > kSettleTime) return;

  const bool useObjectLighting = ObjectLightingInUse() && mObjectLightingManager != nullptr;
  const ChunkRect lighting{mLeftLightingChunk,  mLeftLightingSubChunk,  mBottomLightingChunk, mBottomLightingSubChunk,
                           mRightLightingChunk, mRightLightingSubChunk, mTopLightingChunk,    mTopLightingSubChunk};
  const SubChunkSpan span = ClipToChunk(lighting, kLiveChunk, kLiveChunk);
  Propagate(*mLightingManager, span, kPropagationsPerFrame);
  if (useObjectLighting) Propagate(*mObjectLightingManager, span, kPropagationsPerFrame);

  LightChunk* lightChunk = mLightingManager->getChunk(0, 0);
  LightChunk* objectLightingChunk = useObjectLighting ? mObjectLightingManager->getChunk(0, 0) : nullptr;
  TQ_GCHECK(lightChunk != nullptr);
  TQ_GCHECK(!useObjectLighting || objectLightingChunk != nullptr);
  if (lightChunk == nullptr || (useObjectLighting && objectLightingChunk == nullptr)) return;
  LightChunk& light = *lightChunk;
  LightChunk* objectLight = objectLightingChunk;

  const SubChunkRect pendingRect{span.left, span.bottom, span.right, span.top};
  ChunkIterator it = lightingChunkIterator();
  do {
    if (it.chunkX() != kLiveChunk || it.chunkY() != kLiveChunk) continue;
    const int sx = it.subChunkX();
    const int sy = it.subChunkY();
    const bool redraw = light.subChunk(sx, sy).needsRendering ||
                        (objectLight != nullptr && objectLight->subChunk(sx, sy).needsRendering);
    const bool pending = light.hasPendingWork(sx, sy, pendingRect) ||
                         (objectLight != nullptr && objectLight->hasPendingWork(sx, sy, pendingRect));
    if (pending) {
      if (redraw) TQ_LOG(INFO) << "Delaying subchunk " << sx << ", " << sy << " render because it needs more updates";
      continue;
    }
    if (!redraw) continue;
    const WorldChunk* chunk = gCore->world != nullptr ? gCore->world->getChunk(kLiveChunk, kLiveChunk) : nullptr;
    TQ_GCHECK(chunk != nullptr);
    if (chunk == nullptr || mTileRenderer == nullptr) return;
    const bool empty =
        SubChunkHasNoBlocks(*chunk, sx, sy) && (objectLight == nullptr || objectLight->isSubChunkDark(sx, sy));
    if (mTileRenderer->updateLight(&light, objectLight, it.chunkX(), it.chunkY(), sx, sy, empty)) {
      light.subChunk(sx, sy).needsRendering = false;
      if (objectLight != nullptr) objectLight->subChunk(sx, sy).needsRendering = false;
      mLightingTimer = 0.0;
    }
  } while (it.next());
}

void Renderer::updateFogOfWar() {
  ProfileScope scope("RenderUpdate_FogOfWar");
  if (mFowManager == nullptr) return;
  // The manager's update walks the range in the same order and passes over
  // sub-chunks outside the centre chunk.
  mFowManager->update(mLeftLightingChunk * 16 + mLeftLightingSubChunk,
                      mBottomLightingChunk * 16 + mBottomLightingSubChunk,
                      mRightLightingChunk * 16 + mRightLightingSubChunk, mTopLightingChunk * 16 + mTopLightingSubChunk);
}

void Renderer::updateFogOfWarTiles(double dt) {
  ProfileScope scope("RenderUpdate_FogOfWar_2");
  if (mFowManager == nullptr) return;
  mFowTimer += dt;
  if (mFowTimer < kFowInterval && mTimeSinceReset > kSettleTime) return;
  ChunkIterator it = lightingChunkIterator();
  do {
    if (it.chunkX() != kLiveChunk || it.chunkY() != kLiveChunk) continue;
    FowChunk* fowChunk = mFowManager->getChunk(it.chunkX() - 1, it.chunkY() - 1);
    TQ_GCHECK(fowChunk != nullptr);
    if (fowChunk == nullptr) return;
    std::uint8_t& mark = fowChunk->needsRendering[it.subChunkY() * 16 + it.subChunkX()];
    const bool changed = mark != 0;
    mark = 0;
    if (changed) mFowTimer = 0.0;
    if (mTileRenderer != nullptr) {
      mTileRenderer->updateFog(fowChunk, it.chunkX(), it.chunkY(), it.subChunkX(), it.subChunkY(), changed);
    }
  } while (it.next());
}

void Renderer::updateFluid() {
  ProfileScope scope("RenderUpdate_Fluid");
  mFluidVisible = false;
  if (mTileRenderer == nullptr) return;
  mTileRenderer->beginFluid();
  FluidManager* fluids = gCore->fluidManager;
  // Fluid chunk (0, 0) is world chunk (1, 1).
  FluidChunk* chunk = fluids != nullptr && fluids->hasChunk(0, 0) ? &fluids->getChunk(0, 0) : nullptr;
  if (chunk != nullptr) {
    ChunkIterator it = viewChunkIterator();
    do {
      if (it.chunkX() != kLiveChunk || it.chunkY() != kLiveChunk) continue;
      FluidSubChunkData* data = chunk->getSubChunk(it.subChunkX(), it.subChunkY());
      if (data == nullptr || data->empty) continue;
      mFluidVisible = true;
      const bool holdsFluid = data->fluidCells > 0 || data->lavaCells > 0;
      const bool changed = !holdsFluid || data->needsRedraw;
      data->needsRedraw = false;
      mTileRenderer->updateFluid(chunk, it.chunkX(), it.chunkY(), it.subChunkX(), it.subChunkY(), changed);
      collectGlowLights(chunk, it.chunkX(), it.chunkY(), it.subChunkX(), it.subChunkY());
    } while (it.next());
  }
  mTileRenderer->endFluid();
}

void Renderer::updateFire() {
  ProfileScope scope("RenderUpdate_Fire");
  FireManager* fire = gCore->fireManager;
  if (fire == nullptr || !fire->hasChunk(0, 0)) return;
  FireChunk& chunk = fire->getChunk(0, 0);
  ChunkIterator it = lightingChunkIterator();
  do {
    if (it.chunkX() != kLiveChunk || it.chunkY() != kLiveChunk) continue;
    collectTorchLights(&chunk, it.chunkX(), it.chunkY(), it.subChunkX(), it.subChunkY());
  } while (it.next());
}

// ---- light points ----

void Renderer::collectGlowLights(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY) {
  if (fluid == nullptr) return;
  const int wide = gCore->world != nullptr ? gCore->world->chunksWide() : WorldWidth;
  const int high = gCore->world != nullptr ? gCore->world->chunksHigh() : WorldHeight;
  if (chunkX < 1 || chunkY < 1 || chunkX > wide - 2 || chunkY > high - 2) return;
  const FluidSubChunkData* data = fluid->getSubChunk(subX, subY);
  if (data == nullptr) return;
  constexpr std::uint8_t kGlowingFluid = 2;
  const BlockBox box = LightBox(mViewRect);
  // Beyond the chunk counts as full, so edges of the chunk give no light.
  const auto dry = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kChunkCells || y >= kChunkCells) return false;
    return fluid->getCell(static_cast<unsigned>(x), y).amount == 0;
  };
  for (int ly = 0; ly < 16; ++ly) {
    for (int lx = 0; lx < 16; ++lx) {
      const int x = subX * 16 + lx;
      const int y = subY * 16 + ly;
      const std::int64_t wx = std::int64_t{chunkX} * kChunkCells + x;
      const std::int64_t wy = std::int64_t{chunkY} * kChunkCells + y;
      if (!box.contains(wx, wy)) continue;
      const FluidCell& cell = data->cells[FluidChunk::cellIndex(x, y)];
      if (cell.type != kGlowingFluid || cell.amount == 0) continue;
      if (!(dry(x - 1, y) || dry(x + 1, y) || dry(x, y + 1) || dry(x, y - 1))) continue;
      if (mGlowLights.size() >= kMaxGlowLights) return;
      mGlowLights.emplace_back(static_cast<double>(wx) + 0.5, static_cast<double>(wy) + 0.5);
    }
  }
}

void Renderer::collectTorchLights(FireChunk* fire, int chunkX, int chunkY, int subX, int subY) {
  if (fire == nullptr) return;
  const FireSubChunkData* data = fire->getSubChunk(subX, subY);
  if (data == nullptr || data->burningCells <= 0) return;
  ParticleSystem* particles = gCore->particleSystem;
  const BlockBox box = LightBox(mViewRect);
  for (int ly = 0; ly < 16; ++ly) {
    for (int lx = 0; lx < 16; ++lx) {
      const int x = subX * 16 + lx;
      const int y = subY * 16 + ly;
      const std::int64_t wx = std::int64_t{chunkX} * kChunkCells + x;
      const std::int64_t wy = std::int64_t{chunkY} * kChunkCells + y;
      if (!box.contains(wx, wy)) continue;
      const FireCell& cell = data->cells[FireChunk::cellIndex(x, y)];
      if (cell.fire == 0) continue;
      if (mTorchLights.size() < kMaxTorchLights) {
        mTorchLights.emplace_back(static_cast<double>(wx) + 0.5, static_cast<double>(wy) + 0.5);
      }
      if (particles != nullptr && particles->mFires.size() < ParticleSystem::kMaxFireEmitPoints) {
        ParticleSystem::FireEmitPoint point;
        point.x = static_cast<unsigned>(wx);
        point.y = static_cast<unsigned>(wy);
        // A burning cell over open space flames from its top edge; one over
        // a block from its bottom edge, on the block.
        point.top = cell.noForegroundBelow;
        point.bottom = cell.blockBelow;
        particles->mFires.push_back(point);
      }
    }
  }
}

// ---- invalidation ----

void Renderer::invalidateAll() {
  if (!mRegionReady) return;
  TQ_CHECK(gCore->world != nullptr);
  const World* world = gCore->world;
  if (world == nullptr) return;
  for (int cx = 1; cx <= world->chunksWide() - 2; ++cx) {
    for (int cy = 1; cy <= world->chunksHigh() - 2; ++cy) {
      if (WorldChunk* chunk = world->getChunk(cx, cy)) std::memset(chunk->dirty, 1, sizeof(chunk->dirty));
      // The managers number their chunks from the centre chunk.
      FowChunk* fog = mFowManager != nullptr ? mFowManager->getChunk(cx - 1, cy - 1) : nullptr;
      LightChunk* light = mLightingManager != nullptr ? mLightingManager->getChunk(cx - 1, cy - 1) : nullptr;
      LightChunk* objectLight =
          mObjectLightingManager != nullptr ? mObjectLightingManager->getChunk(cx - 1, cy - 1) : nullptr;
      FluidChunk* fluid = gCore->fluidManager != nullptr && gCore->fluidManager->hasChunk(cx - 1, cy - 1)
                              ? &gCore->fluidManager->getChunk(cx - 1, cy - 1)
                              : nullptr;
      for (int sy = 0; sy < 16; ++sy) {
        for (int sx = 0; sx < 16; ++sx) {
          if (fog != nullptr) fog->needsRendering[sy * 16 + sx] = 1;
          if (light != nullptr) light->subChunk(sx, sy).needsRendering = true;
          if (objectLight != nullptr) objectLight->subChunk(sx, sy).needsRendering = true;
          if (fluid != nullptr) {
            if (FluidSubChunkData* data = fluid->getSubChunk(sx, sy)) data->needsRedraw = true;
          }
        }
      }
    }
  }
}

}  // namespace tq
