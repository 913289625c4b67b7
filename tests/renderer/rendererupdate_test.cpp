// The renderer's per-frame update without a window: the chunk ranges and
// their walk, the throttles, the light lists, pause, what reaches the tile
// renderer, the moving backdrop, and invalidation of everything.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "renderer/support/small_world.h"
#include "support/capture_logger.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/tiles/chunkiterator.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/world.h"
#include "world/support/block_fixture.h"

namespace tq {
namespace {

// ---- chunk ranges and their walk ----

TEST(ChunkRanges, ViewAndLightingRangesOfABlockRectangle) {
  struct Case {
    const char* what;
    std::uint32_t left, top, width, height;
    ChunkRect view;
    ChunkRect lighting;
  };
  // Rectangles: left chunk/sub, bottom chunk/sub, right chunk/sub, top chunk/sub.
  const Case cases[] = {
      {"inside the centre chunk", 300, 400, 40, 30, {1, 2, 1, 7, 1, 5, 1, 9}, {1, 1, 1, 6, 1, 6, 1, 10}},
      {"bottom would be negative: 0, not wrapped",
       300,
       300,
       10,
       400,
       {1, 2, 1, 0, 1, 3, 1, 2},
       {1, 1, 1, 0, 1, 4, 1, 3}},
      {"on the centre chunk's edges: lighting reaches chunks 0 and 2",
       256,
       511,
       255,
       255,
       {1, 0, 1, 0, 1, 15, 1, 15},
       {0, 15, 0, 15, 2, 0, 2, 0}},
      {"into the outer chunks: clamped into chunk 1",
       100,
       600,
       600,
       500,
       {1, 0, 1, 0, 1, 15, 1, 15},
       {1, 0, 1, 0, 1, 15, 1, 15}},
      {"right of the centre chunk", 600, 400, 20, 10, {1, 15, 1, 8, 1, 15, 1, 9}, {1, 15, 1, 7, 1, 15, 1, 10}},
      {"left end past the right end (the right end wrapped)",
       4294967290u,
       400,
       10,
       10,
       {1, 0, 1, 8, 1, 0, 1, 9},
       {1, 0, 1, 7, 1, 0, 1, 10}},
  };
  const auto tie = [](const ChunkRect& r) {
    return std::make_tuple(r.leftChunk, r.leftSubChunk, r.bottomChunk, r.bottomSubChunk, r.rightChunk, r.rightSubChunk,
                           r.topChunk, r.topSubChunk);
  };
  for (const Case& c : cases) {
    const ChunkRanges r = ComputeChunkRanges(c.left, c.top, c.width, c.height, 3, 3);
    EXPECT_EQ(tie(r.view), tie(c.view)) << c.what;
    EXPECT_EQ(tie(r.lighting), tie(c.lighting)) << c.what;
  }
}

TEST(ChunkRanges, TheRendererAndTheTileDrawsShareTheRange) {
  Renderer renderer;
  renderer.computeChunkRange({256, 511, 255, 255});
  EXPECT_EQ(renderer.mLeftLightingChunk, 0);
  EXPECT_EQ(renderer.mLeftLightingSubChunk, 15);
  EXPECT_EQ(renderer.mTopLightingChunk, 2);
  EXPECT_EQ(renderer.mRightSubChunk, 15);

  const SubChunkSpan span = CentreSubChunksInView({300, 400, 40, 30});
  EXPECT_EQ(std::make_tuple(span.left, span.bottom, span.right, span.top), std::make_tuple(2, 7, 5, 9));
}

TEST(ChunkIterator, WalksXFastestAcrossChunksThenRowsUpward) {
  // x: chunk 0 sub 14 .. chunk 1 sub 1; y: chunk 1 sub 15 .. chunk 2 sub 0.
  ChunkIterator it(0, 14, 1, 15, 1, 1, 2, 0);
  std::vector<std::string> seen;
  bool more = true;
  bool newRow = false;
  while (more) {
    seen.push_back((newRow ? "| " : "") + std::to_string(it.chunkX()) + "." + std::to_string(it.subChunkX()) + "," +
                   std::to_string(it.chunkY()) + "." + std::to_string(it.subChunkY()));
    more = it.next(newRow);
  }
  const std::vector<std::string> expected = {"0.14,1.15",  "0.15,1.15", "1.0,1.15", "1.1,1.15",
                                             "| 0.14,2.0", "0.15,2.0",  "1.0,2.0",  "1.1,2.0"};
  EXPECT_EQ(seen, expected);

  ChunkIterator single(1, 3, 1, 3, 1, 3, 1, 3);
  EXPECT_FALSE(single.next());
}

TEST(ChunkIteratorDeathTest, ARectangleTurnedInsideOutIsFatal) {
  EXPECT_DEATH(test::DiesByThrow([] { ChunkIterator(1, 4, 1, 0, 1, 3, 1, 0); }),
               "Check failed: \\(leftChunk < rightChunk .*Invalid chunk iterator");
  EXPECT_DEATH(test::DiesByThrow([] { ChunkIterator(1, 0, 2, 0, 1, 0, 1, 15); }),
               "Check failed: \\(bottomChunk < topChunk .*Invalid chunk iterator");
}

TEST(ViewRect, CoversTheCameraViewAndStaysInsideTheWorld) {
  Camera camera;
  camera.setZoom(1.0f);
  camera.setCentre(384.0, 384.0);
  // 800 x 600 window pixels are 100 x 75 blocks at zoom 1.
  Renderer::ViewRect r = Renderer::ViewRectOfCamera(camera, {800, 600}, {0, 0, 800, 600});
  EXPECT_EQ(r.width, 101u);
  EXPECT_EQ(r.height, 78u);
  EXPECT_EQ(r.left, 334u);
  EXPECT_EQ(r.top, 346u + 76u);

  // Near the world's corner the rectangle starts at 0 instead of wrapping.
  camera.setCentre(10.0, 10.0);
  r = Renderer::ViewRectOfCamera(camera, {800, 600}, {0, 0, 800, 600});
  EXPECT_EQ(r.left, 0u);
  EXPECT_LT(r.top, 100u);
}

// ---- the update over a small world ----

// Records what the update hands to the tile renderer.
class RecordingTiles final : public TileRenderer {
 public:
  struct Tiles {
    int subX, subY;
    bool dirty, empty;
  };
  struct Fluid {
    int subX, subY;
    bool changed;
  };
  void initialise() override {}
  void clear() override {}
  void reset() override { ++resets; }
  void draw(RenderContext&, TileRenderLayer, unsigned) override {}
  void update(double dt) override { updated += dt; }
  void updateTiles(const WorldChunk*, int, int, int subX, int subY, bool dirty, bool empty) override {
    tiles.push_back({subX, subY, dirty, empty});
  }
  void updateFog(const FowChunk*, int, int, int subX, int subY, bool dirty) override {
    fog.push_back({subX, subY, dirty, false});
  }
  void beginFluid() override { fluidOrder += "("; }
  void updateFluid(FluidChunk*, int, int, int subX, int subY, bool changed) override {
    fluidOrder += "f";
    fluid.push_back({subX, subY, changed});
  }
  void endFluid() override { fluidOrder += ")"; }
  bool updateLight(const LightChunk*, const LightChunk* objectLight, int, int, int subX, int subY,
                   bool empty) override {
    light.push_back({subX, subY, objectLight != nullptr, empty});
    return drawsLight;
  }
  void dump(const std::string&) override {}

  void forget() {
    tiles.clear();
    fog.clear();
    fluid.clear();
    light.clear();
    fluidOrder.clear();
  }
  const Tiles* tilesAt(int sx, int sy) const {
    for (const Tiles& t : tiles)
      if (t.subX == sx && t.subY == sy) return &t;
    return nullptr;
  }

  std::vector<Tiles> tiles;
  std::vector<Tiles> fog;
  std::vector<Fluid> fluid;
  std::vector<Tiles> light;  // dirty: object light handed over
  std::string fluidOrder;
  bool drawsLight = true;
  int resets = 0;
  double updated = 0.0;
};

// A view of centre-chunk sub-chunks 1..4 across and 1..3 up.
constexpr Renderer::ViewRect kView{256 + 20, 256 + 60, 56, 40};

class RendererUpdate : public test::SmallWorldTest {
 protected:
  RendererUpdate() {
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    FowManager::createChunks();
    renderer.mOwnsFowChunks = true;
    auto owned = std::make_unique<RecordingTiles>();
    tiles = owned.get();
    renderer.mTileRenderer = std::move(owned);
    swapIn(gCore->fluidManager, fluids);
    swapIn(gCore->fireManager, fire);
    swapIn(gCore->particleSystem, particles);
    gCore->graphicsSettings.lighting = false;
    gCore->graphicsSettings.legacyRenderer = false;
    gCore->graphicsSettings.graphicsLevel = 0;
  }
  ~RendererUpdate() override {
    for (auto& restore : restores) restore();
  }

  template <typename T>
  void swapIn(T*& slot, T& mine) {
    T* saved = std::exchange(slot, &mine);
    restores.push_back([&slot, saved] { slot = saved; });
  }

  // Runs light propagation over the whole centre chunk to its end, so that
  // no sub-chunk waits for more, and takes the redraw marks away.
  void settleLight(LightingManager& manager) {
    for (int i = 0; i < 500 && manager.compute(0, 0, 15, 15); ++i) {
    }
    for (LightSubChunk& s : manager.getChunk(0, 0)->subChunks) s.needsRendering = false;
  }

  Renderer renderer;
  RecordingTiles* tiles = nullptr;
  FluidManager fluids;
  FireManager fire;
  ParticleSystem particles;
  std::vector<std::function<void()>> restores;
};

TEST_F(RendererUpdate, TilesGoOverWithTheirDirtyAndEmptyFlags) {
  WorldChunk* chunk = world->getChunk(1, 1);
  std::memset(chunk->dirty, 0, sizeof(chunk->dirty));
  setCell(2 * 16 + 5, 2 * 16 + 5, 1);  // a block in sub-chunk (2, 2)
  chunk->dirty[2 * 16 + 2] = 1;
  chunk->dirty[2 * 16 + 3] = 1;    // dirty but holding nothing
  chunk->dirty[10 * 16 + 10] = 1;  // outside the view

  renderer.update(0.016, kView, nullptr);

  ASSERT_EQ(tiles->tiles.size(), 12u) << "4 x 3 visible sub-chunks";
  const RecordingTiles::Tiles* withBlock = tiles->tilesAt(2, 2);
  const RecordingTiles::Tiles* hollow = tiles->tilesAt(3, 2);
  const RecordingTiles::Tiles* clean = tiles->tilesAt(1, 1);
  ASSERT_TRUE(withBlock && hollow && clean);
  EXPECT_TRUE(withBlock->dirty);
  EXPECT_FALSE(withBlock->empty);
  EXPECT_TRUE(hollow->dirty);
  EXPECT_TRUE(hollow->empty);
  EXPECT_FALSE(clean->dirty);
  EXPECT_FALSE(clean->empty) << "unchanged sub-chunks are never called empty";
  EXPECT_EQ(chunk->dirty[2 * 16 + 2], 0);
  EXPECT_EQ(chunk->dirty[2 * 16 + 3], 0);
  EXPECT_EQ(chunk->dirty[10 * 16 + 10], 1) << "sub-chunks out of view keep their mark";
  EXPECT_DOUBLE_EQ(tiles->updated, 0.016);
}

TEST_F(RendererUpdate, FluidSubChunksGoOverWithTheirChangedFlag) {
  FluidChunk& chunk = fluids.getChunk(0, 0);
  for (int sy = 0; sy < 16; ++sy)
    for (int sx = 0; sx < 16; ++sx) chunk.getSubChunk(sx, sy)->empty = true;
  struct Case {
    int sx;
    bool empty;
    int fluidCells;
    bool mark;
    bool called;
    bool changed;
  };
  const Case cases[] = {
      {1, false, 5, false, true, false},  // holds fluid, unmarked
      {2, false, 5, true, true, true},    // marked
      {3, false, 0, false, true, true},   // no fluid counted
      {4, true, 5, true, false, false},   // empty: passed over
  };
  for (const Case& c : cases) {
    FluidSubChunkData* data = chunk.getSubChunk(c.sx, 1);
    data->empty = c.empty;
    data->fluidCells = c.fluidCells;
    data->needsRedraw = c.mark;
  }

  renderer.update(0.016, kView, nullptr);

  EXPECT_TRUE(renderer.mFluidVisible);
  EXPECT_EQ(tiles->fluidOrder, "(fff)");
  for (const Case& c : cases) {
    bool found = false;
    for (const RecordingTiles::Fluid& f : tiles->fluid) {
      if (f.subX != c.sx || f.subY != 1) continue;
      found = true;
      EXPECT_EQ(f.changed, c.changed) << c.sx;
    }
    EXPECT_EQ(found, c.called) << c.sx;
    if (c.called) {
      EXPECT_FALSE(chunk.getSubChunk(c.sx, 1)->needsRedraw) << c.sx;
    }
  }

  // Nothing visible: the fluid pass still opens and closes.
  for (const Case& c : cases) chunk.getSubChunk(c.sx, 1)->empty = true;
  tiles->forget();
  renderer.update(0.016, kView, nullptr);
  EXPECT_FALSE(renderer.mFluidVisible);
  EXPECT_EQ(tiles->fluidOrder, "()");
}

TEST_F(RendererUpdate, GlowLightsComeFromLavaWithAFreeSideAndStopAt512) {
  FluidChunk& chunk = fluids.getChunk(0, 0);
  const auto lava = [&](int x, int y) { chunk.findCell(static_cast<unsigned>(x), y)->set(2, 7, false); };
  // A 3 x 3 pool: its middle cell has fluid on all four sides.
  for (int y = 40; y < 43; ++y)
    for (int x = 30; x < 33; ++x) lava(x, y);
  // Water does not glow.
  chunk.findCell(40, 40)->set(0, 7, false);
  renderer.update(0.016, kView, nullptr);
  EXPECT_EQ(renderer.mGlowLights.size(), 8u);
  for (const auto& p : renderer.mGlowLights) EXPECT_FALSE(p.x == 256 + 31.5 && p.y == 256 + 41.5);

  // A lava checkerboard over the whole view: every cell has a free side.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      if ((x + y) % 2 == 0) lava(x, y);
  renderer.update(0.016, {256, 256 + 80, 80, 80}, nullptr);
  EXPECT_EQ(renderer.mGlowLights.size(), Renderer::kMaxGlowLights);
}

TEST_F(RendererUpdate, TorchLightsStopAt512AndFireEmitPointsAt128) {
  FireChunk& chunk = fire.getChunk(0, 0);
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      FireSubChunkData* data = chunk.getSubChunk(sx, sy);
      data->burningCells = 256;
      for (FireCell& cell : data->cells) cell.fire = 3;
    }
  }
  chunk.getSubChunk(0, 0)->cells[0].blockBelow = true;
  for (int i = 0; i < 5; ++i) particles.mFires.push_back({});  // last frame's
  particles.mFrameCounters[0] = 7;

  renderer.update(0.016, {256, 256 + 64, 64, 64}, nullptr);

  EXPECT_EQ(renderer.mTorchLights.size(), Renderer::kMaxTorchLights);
  ASSERT_EQ(particles.mFires.size(), ParticleSystem::kMaxFireEmitPoints);
  EXPECT_EQ(particles.mFrameCounters[0], 0);
  EXPECT_EQ(particles.mViewRect, sf::IntRect(256, 320, 64, 64));
  EXPECT_EQ(renderer.mTorchLights.front(), sf::Vector2<double>(256.5, 256.5));
  EXPECT_EQ(particles.mFires.front().x, 256u);
  EXPECT_EQ(particles.mFires.front().y, 256u);
  EXPECT_TRUE(particles.mFires.front().bottom);
  EXPECT_FALSE(particles.mFires.front().top);

  // A sub-chunk not counted as burning gives nothing.
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) chunk.getSubChunk(sx, sy)->burningCells = 0;
  renderer.update(0.016, {256, 256 + 64, 64, 64}, nullptr);
  EXPECT_TRUE(renderer.mTorchLights.empty());
}

TEST_F(RendererUpdate, PausedTheClockAndEffectsStandButTheViewMoves) {
  renderer.mPaused = true;
  renderer.mTime = 5.0;
  renderer.mScreenFadeTarget = sf::Color::White;
  renderer.update(0.5, kView, nullptr);
  EXPECT_DOUBLE_EQ(renderer.mTime, 5.0);
  EXPECT_DOUBLE_EQ(renderer.mTimeSinceReset, 0.5);
  EXPECT_EQ(renderer.mScreenFade, sf::Color::Transparent);
  EXPECT_EQ(renderer.mViewRect.left, kView.left);
  EXPECT_FALSE(tiles->tiles.empty());

  renderer.mPaused = false;
  renderer.update(0.5, kView, nullptr);
  EXPECT_DOUBLE_EQ(renderer.mTime, 5.5);
  EXPECT_NE(renderer.mScreenFade, sf::Color::Transparent);
}

TEST_F(RendererUpdate, LightingRendersEveryFrameAtFirstThenEvery033Seconds) {
  gCore->graphicsSettings.lighting = true;
  renderer.createLightingManagers();
  LightingManager& block = *renderer.mLightingManager;
  settleLight(block);
  renderer.computeChunkRange(kView);
  renderer.mViewRect = kView;
  LightSubChunk& mark = block.getChunk(0, 0)->subChunk(2, 2);

  struct Case {
    const char* what;
    double sinceReset, timer, dt;
    bool drawn;
  };
  const Case cases[] = {
      {"within the first 2 s", 1.0, 0.0, 0.01, true},
      {"later, too soon", 3.0, 0.0, 0.1, false},
      {"later, 0.35 s on", 3.0, 0.25, 0.1, true},
  };
  for (const Case& c : cases) {
    tiles->forget();
    mark.needsRendering = true;
    renderer.mTimeSinceReset = c.sinceReset;
    renderer.mLightingTimer = c.timer;
    renderer.updateLighting(c.dt);
    bool drawn = false;
    for (const auto& l : tiles->light) drawn = drawn || (l.subX == 2 && l.subY == 2);
    EXPECT_EQ(drawn, c.drawn) << c.what;
    EXPECT_EQ(mark.needsRendering, !c.drawn) << c.what;
    if (c.drawn) {
      EXPECT_DOUBLE_EQ(renderer.mLightingTimer, 0.0) << c.what;
    }
  }

  // A sub-chunk the tile renderer did not draw keeps its mark.
  tiles->drawsLight = false;
  renderer.mTimeSinceReset = 1.0;
  mark.needsRendering = true;
  renderer.updateLighting(0.01);
  EXPECT_TRUE(mark.needsRendering);
}

TEST_F(RendererUpdate, ObjectLightGoesAlongFromGraphicsLevel1AndEmptinessNeedsDarkness) {
  gCore->graphicsSettings.lighting = true;
  gCore->graphicsSettings.graphicsLevel = 1;
  renderer.createLightingManagers();
  settleLight(*renderer.mLightingManager);
  settleLight(*renderer.mObjectLightingManager);
  renderer.computeChunkRange(kView);
  renderer.mTimeSinceReset = 1.0;
  renderer.mLightingManager->getChunk(0, 0)->subChunk(2, 2).needsRendering = true;
  LightSubChunk& objectMark = renderer.mObjectLightingManager->getChunk(0, 0)->subChunk(3, 2);
  objectMark.needsRendering = true;

  renderer.updateLighting(0.01);
  ASSERT_EQ(tiles->light.size(), 2u);
  for (const auto& l : tiles->light) {
    EXPECT_TRUE(l.dirty) << "object light handed over";
    EXPECT_TRUE(l.empty) << "no blocks and no object light";
  }
  EXPECT_FALSE(objectMark.needsRendering);
}

TEST_F(RendererUpdate, FogTilesEveryFrameAtFirstThenEveryTenthOfASecond) {
  renderer.createFowManager();
  renderer.computeChunkRange(kView);
  FowChunk& fog = *renderer.mFowManager->getChunk(0, 0);
  std::memset(fog.needsRendering, 0, sizeof(fog.needsRendering));

  struct Case {
    const char* what;
    double sinceReset, timer, dt;
    bool handed;
  };
  const Case cases[] = {
      {"within the first 2 s", 1.0, 0.0, 0.01, true},
      {"later, too soon", 3.0, 0.0, 0.05, false},
      {"later, 0.11 s on", 3.0, 0.06, 0.05, true},
  };
  for (const Case& c : cases) {
    tiles->forget();
    renderer.mTimeSinceReset = c.sinceReset;
    renderer.mFowTimer = c.timer;
    renderer.updateFogOfWarTiles(c.dt);
    EXPECT_EQ(!tiles->fog.empty(), c.handed) << c.what;
    if (c.handed) {
      EXPECT_EQ(tiles->fog.size(), 30u) << c.what << ": the view grown by one sub-chunk";
    }
  }

  // A set mark goes over once, is cleared and restarts the timer.
  tiles->forget();
  fog.needsRendering[2 * 16 + 2] = 1;
  renderer.mFowTimer = 0.5;
  renderer.updateFogOfWarTiles(0.01);
  int marked = 0;
  for (const auto& f : tiles->fog) marked += f.dirty ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(fog.needsRendering[2 * 16 + 2], 0);
  EXPECT_DOUBLE_EQ(renderer.mFowTimer, 0.0);
}

TEST_F(RendererUpdate, TheWholeWorldIsRenderedForOneUpdate) {
  test::LogCapture log;
  renderer.mRenderEntireWorld = true;
  renderer.update(0.016, kView, nullptr);
  EXPECT_EQ(log.count("Rendering entire world"), 1);
  EXPECT_FALSE(renderer.mRenderEntireWorld);
  EXPECT_EQ(tiles->tiles.size(), 256u) << "every sub-chunk of the world's bounds";
  EXPECT_EQ(renderer.mViewRect.width, kView.width) << "the view itself stays";

  tiles->forget();
  renderer.update(0.016, kView, nullptr);
  EXPECT_EQ(log.count("Rendering entire world"), 1);
  EXPECT_EQ(tiles->tiles.size(), 12u);
}

TEST_F(RendererUpdate, InvalidateAllMarksEverythingOnceTheRegionIsReady) {
  renderer.createLightingManagers();
  renderer.createFowManager();
  WorldChunk* chunk = world->getChunk(1, 1);
  FowChunk& fog = *renderer.mFowManager->getChunk(0, 0);
  LightChunk& light = *renderer.mLightingManager->getChunk(0, 0);
  LightChunk& objectLight = *renderer.mObjectLightingManager->getChunk(0, 0);
  FluidSubChunkData& fluid = *fluids.getChunk(0, 0).getSubChunk(15, 15);
  const auto clearAll = [&] {
    std::memset(chunk->dirty, 0, sizeof(chunk->dirty));
    std::memset(fog.needsRendering, 0, sizeof(fog.needsRendering));
    for (LightSubChunk& s : light.subChunks) s.needsRendering = false;
    for (LightSubChunk& s : objectLight.subChunks) s.needsRendering = false;
    fluid.needsRedraw = false;
  };
  clearAll();
  renderer.invalidateAll();
  EXPECT_EQ(chunk->dirty[0], 0) << "nothing before the region is ready";

  renderer.mRegionReady = true;
  renderer.invalidateAll();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(chunk->dirty[i], 1) << i;
    EXPECT_EQ(fog.needsRendering[i], 1) << i;
    EXPECT_TRUE(light.subChunks[i].needsRendering) << i;
    EXPECT_TRUE(objectLight.subChunks[i].needsRendering) << i;
  }
  EXPECT_TRUE(fluid.needsRedraw);

  // Set tiles dirty: the next update of a started renderer invalidates and
  // resets the tile renderer.
  clearAll();
  renderer.mStarted = true;
  renderer.mTilesDirty = true;
  renderer.update(0.016, kView, nullptr);
  EXPECT_FALSE(renderer.mTilesDirty);
  EXPECT_EQ(tiles->resets, 1);
  EXPECT_TRUE(tiles->tilesAt(1, 1)->dirty);
}

TEST_F(RendererUpdate, TheBackdropScrollsWhileRunningAndTheMoonFollowsTheCamera) {
  Camera camera;
  camera.setZoom(2.0f);
  camera.setCentre(300.0, 420.0);
  Camera* const savedCamera = std::exchange(gRenderHost.camera, &camera);
  const sf::Vector2u savedWindow = std::exchange(gRenderHost.windowSize, sf::Vector2u(800, 600));
  restores.push_back([savedCamera, savedWindow] {
    gRenderHost.camera = savedCamera;
    gRenderHost.windowSize = savedWindow;
  });
  world->horizon = 350.0;
  renderer.mTimeOfDay = 0.3;

  // The moon placed directly from the camera and the world, for comparison.
  Renderer reference;
  reference.mTimeOfDay = renderer.mTimeOfDay;
  reference.updateMoonPosition(2.0f, 350.0, {300.0, 420.0});

  struct Case {
    const char* what;
    bool backdrop, paused, backgroundOnly;
    int quality;
    bool legacy;
    bool scrolls, starsMove, moonPlaced;
  };
  const Case cases[] = {
      {"running, quality 2", true, false, false, 2, false, true, true, true},
      {"running, quality 1", true, false, false, 1, false, true, false, true},
      {"running, legacy renderer", true, false, false, 2, true, true, false, true},
      {"paused", true, true, false, 2, false, false, false, true},
      {"background only", true, false, true, 2, false, false, false, false},
      {"no backdrop", false, false, false, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    renderer.mDrawBackdrop = c.backdrop;
    renderer.mPaused = c.paused;
    renderer.mBackgroundOnly = c.backgroundOnly;
    gCore->graphicsSettings.backgroundQuality = c.quality;
    gCore->graphicsSettings.legacyRenderer = c.legacy;
    renderer.mBackgroundLayers.clear();
    Renderer::BackgroundLayer layer;
    layer.xOffset = 10.0;
    layer.scrollSpeed = -1.0;
    renderer.mBackgroundLayers.push_back(layer);
    layer.scrollSpeed = 4.0;
    renderer.mBackgroundLayers.push_back(layer);
    renderer.mAsteroids.assign(1, Renderer::Asteroid{});
    renderer.mAsteroids[0].velocityX = 1.0;
    renderer.mShootingStars.assign(1, Renderer::ShootingStar{});
    renderer.mMoonPosition = {-1.0f, -1.0f};
    renderer.mMoonSize = -1.0f;

    renderer.update(0.5, kView, nullptr);

    EXPECT_DOUBLE_EQ(renderer.mBackgroundLayers[0].xOffset, c.scrolls ? 9.5 : 10.0) << c.what;
    EXPECT_DOUBLE_EQ(renderer.mBackgroundLayers[1].xOffset, c.scrolls ? 12.0 : 10.0) << c.what;
    EXPECT_EQ(renderer.mAsteroids[0].x != 0.0, c.starsMove) << c.what;
    EXPECT_EQ(renderer.mShootingStars[0].x != 0.0, c.starsMove) << c.what;
    if (c.moonPlaced) {
      EXPECT_EQ(renderer.mMoonPosition, reference.mMoonPosition) << c.what;
      EXPECT_FLOAT_EQ(renderer.mMoonSize, reference.mMoonSize) << c.what;
    } else {
      EXPECT_EQ(renderer.mMoonPosition, sf::Vector2f(-1.0f, -1.0f)) << c.what;
    }
  }
}

}  // namespace
}  // namespace tq
