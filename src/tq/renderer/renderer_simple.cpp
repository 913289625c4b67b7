// The legacy renderer's frame: every layer straight into the current target,
// no pooled textures or composition programs. The pass names match the full
// frame's so that profiles and dumps of both compare.

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderer_compose.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq {

void Renderer::drawSimple(RenderContext& context) {
  RenderContext& c = context;
  {
    ProfileScope scope("Flush");
    c.flush();
  }
  {
    ProfileScope scope("Backdrop");
    TQ_CHECK(context.getViewMode() == ViewMode::Screen);
    // A failed check throws only once per run; after that nothing is drawn either.
    if (context.getViewMode() != ViewMode::Screen) return;
    c.clear(sf::Color::Black);
    if (mDrawBackdrop) {
      const Camera noCamera;
      const Camera& camera = gRenderHost.camera != nullptr ? *gRenderHost.camera : noCamera;
      const sf::Vector2<double> centre = camera.getCentre();
      drawBackdrop(c, centre.x, centre.y, gCore->world != nullptr ? gCore->world->horizon : 0.0, camera.getZoom());
    }
  }
  {
    ProfileScope scope("Background");
    c.pushView(ViewMode::Camera);
    drawChunkBorders(c);
    DrawTileLayer(*this, c, TileRenderLayer::Background, 0);
    DrawTileHighlight(*this, c, 2);
    DrawEntityLayer(c, 0, 0);
    c.popView();
    dumpPass(c, "render_background");
  }
  {
    ProfileScope scope("Middleground");
    c.pushView(ViewMode::Camera);
    DrawTileLayer(*this, c, TileRenderLayer::Midground, 0);
    DrawTileHighlight(*this, c, 1);
    DrawEntityLayer(c, 1, 0);
    if (AdditiveEntityCount() > 0) DrawEntityLayer(c, 12, 0);
    drawPhysicsParticles(c, false, false);
    drawPhysicsParticles(c, true, true);
    c.popView();
    dumpPass(c, "render_foreground");
  }
  {
    ProfileScope scope("Fire");
    c.pushView(ViewMode::Camera);
    DrawEntityLayer(c, 3, 1);
    dumpPass(c, "particle_emitters_fire_1");
    DrawEntityLayer(c, 5, 1);
    dumpPass(c, "particle_emitters_fire_2");
    drawProjectiles(c, false);
    c.popView();
    // Ice and normal particles whatever the particle setting says.
    for (int kind : {2, 3}) {
      c.pushView(ViewMode::Camera);
      DrawEntityLayer(c, 3, kind);
      c.popView();
    }
  }
  {
    ProfileScope scope("Fluid");
    c.pushView(ViewMode::Camera);
    DrawTileLayer(*this, c, TileRenderLayer::Fluid, 0);
    DrawTileLayer(*this, c, TileRenderLayer::FluidDecorations, 0);
    c.popView();
    updateProjectileLights();
  }
  {
    ProfileScope scope("Foreground");
    c.pushView(ViewMode::Camera);
    DrawTileLayer(*this, c, TileRenderLayer::Foreground, 0);
    if (!mEditorTileView) DrawTileHighlight(*this, c, 0);
    if (mShowSubChunkGrid) drawSubChunkGrid(c);
    if (mShowBlockGrid) drawBlockGrid(c);
    dumpPass(c, "srtg_fg");
    c.popView();
  }
  if (mFogOfWarEnabled) {
    ProfileScope scope("Fogs");
    c.pushView(ViewMode::Camera);
    DrawTileLayer(*this, c, TileRenderLayer::Fow, 0);
    c.popView();
  }
  drawDebugShapes(c);
  c.pushView(ViewMode::Camera);
  DrawEntityLayer(c, 9, 0);
  c.popView();
  if (mDrawPhysicsDebug) drawPhysicsDebug(c);

  mDumpedLastFrame = mDumpFrame;
  mDumpFrame = false;
}

}  // namespace tq
