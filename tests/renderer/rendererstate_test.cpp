// The renderer's state services without a window: colour easing and
// overrides, region colour levels, graphics-setting changes, lighting and fog
// invalidation, fog queries and streams, the block highlight, region set-up
// and which way draw goes.

#include <gtest/gtest.h>

#include <sstream>

#include <SFML/Graphics/Texture.hpp>

#include "renderer/support/fatal.h"
#include "renderer/support/small_world.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/tiles/tilerenderer_basic.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// The basic tile renderer only keeps the sheet's address until it draws.
sf::Texture* UnusedSheet() {
  alignas(sf::Texture) static unsigned char storage[sizeof(sf::Texture)];
  return reinterpret_cast<sf::Texture*>(storage);
}

float First(const ColourLevels& l) { return l.inMin[0]; }

void ExpectLevels(const ColourLevels& a, const ColourLevels& b, const std::string& what) {
  const float* fa[5] = {a.inMin, a.inGamma, a.inMax, a.outMin, a.outMax};
  const float* fb[5] = {b.inMin, b.inGamma, b.inMax, b.outMin, b.outMax};
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(fa[i][c], fb[i][c]) << what << " field " << i << "," << c;
  EXPECT_FLOAT_EQ(a.strength, b.strength) << what;
}

ColourLevels Flat(float v, float strength) {
  ColourLevels l;
  for (float* f : {l.inMin, l.inGamma, l.inMax, l.outMin, l.outMax})
    for (int c = 0; c < 3; ++c) f[c] = v;
  l.strength = strength;
  return l;
}

TEST(RendererColour, ScreenEffectsEaseByTheirStepsWithoutOvershooting) {
  struct Case {
    double dt;
    int fadeFrom, fadeTo, fadeAfter;
    float levelFrom, levelTo, levelAfter;
  };
  const float tiny = 1.0f / 255.0f;
  const Case cases[] = {
      {0.001, 0, 100, 1, 0.0f, 1.0f, 0.2f},       // trunc(0.2) is raised to 1
      {0.1, 0, 100, 20, 0.0f, 100.0f, 20.0f},
      {0.1, 100, 0, 80, 30.0f, 0.0f, 10.0f},       // downwards too
      {0.1, 250, 255, 255, 0.0f, 0.5f, 0.5f},      // stops at the target
      {0.00001, 0, 3, 1, 0.0f, 1.0f, tiny},        // 200 dt below 1/255
  };
  for (const Case& c : cases) {
    Renderer r;
    r.mScreenFade = sf::Color(0, 0, 0, static_cast<sf::Uint8>(c.fadeFrom));
    r.mScreenFadeTarget = sf::Color(0, 0, 0, static_cast<sf::Uint8>(c.fadeTo));
    r.mColourLevels = Flat(c.levelFrom, 1.0f);
    r.mColourLevelsTarget = Flat(c.levelTo, 1.0f);
    r.updateScreenEffects(c.dt);
    EXPECT_EQ(r.mScreenFade.a, c.fadeAfter) << "dt " << c.dt;
    EXPECT_FLOAT_EQ(First(r.mColourLevels), c.levelAfter) << "dt " << c.dt;
  }

  Renderer r;
  r.mDesaturationTarget = 1.0f;
  r.updateScreenEffects(0.001);
  EXPECT_FLOAT_EQ(r.mDesaturation, 1.0f / 255.0f);
  r.updateScreenEffects(0.5);
  EXPECT_FLOAT_EQ(r.mDesaturation, 0.5f + 1.0f / 255.0f);
  r.updateScreenEffects(0.5);
  EXPECT_FLOAT_EQ(r.mDesaturation, 1.0f);
}

TEST(RendererColour, AnOverrideFreezesTheLevelsUntilCleared) {
  Renderer r;
  r.setColourLevelsTarget(Flat(0.25f, 1.0f), true);
  r.setColourLevelsOverride(Flat(0.75f, 0.5f));
  r.setColourLevelsTarget(Flat(0.5f, 1.0f), false);
  r.updateScreenEffects(0.1);
  EXPECT_FLOAT_EQ(First(r.mColourLevels), 0.75f);

  ColourLevels out;
  r.getColourLevelsOverride(out);
  EXPECT_FLOAT_EQ(out.strength, 0.5f);
  r.clearColourLevelsOverride();
  EXPECT_FLOAT_EQ(First(r.mColourLevels), 0.5f);  // snaps to the target
  r.getColourLevelsOverride(out);
  EXPECT_FLOAT_EQ(out.strength, 0.0f);

  // An override of strength 0 is no override.
  r.setColourLevelsOverride(Flat(0.9f, 0.0f));
  EXPECT_FLOAT_EQ(First(r.mColourLevels), 0.5f);
}

TEST(RendererColour, RegionKindsPickTheirLevelsFadeAndDesaturation) {
  struct Case {
    int kind;
    unsigned from, to;  // to == 0: the preset alone
    sf::Uint8 fadeAlpha;
    float desaturation;
  };
  // At amount 0.5: the fades mixed halfway are 4.
  const Case cases[] = {
      {3, 16, 0, 0, 0.312f}, {4, 17, 0, 0, 0.0f},  {5, 8, 0, 0, 0.0f},    {9, 18, 0, 0, 0.0f},
      {12, 21, 0, 0, 0.0f},  {32, 1, 2, 0, 0.0f},  {33, 8, 7, 0, 0.0f},   {34, 10, 9, 0, 0.0f},
      {35, 11, 0, 0, 0.0f},  {48, 3, 1, 4, 0.0f},  {49, 12, 3, 4, 0.0f},  {50, 13, 15, 4, 0.0f},
      {64, 5, 0, 0, 0.0f},   {128, 6, 0, 0, 0.0f}, {135, 14, 0, 0, 0.0f}, {140, 22, 0, 0, 0.0f},
      {7, 1, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Renderer r;
    r.mColourLevelsKind = c.kind;
    r.applyRegionColourLevels(0.5f, true);
    const ColourLevels want =
        c.to == 0 ? GetColourLevels(c.from) : LerpColourLevels(GetColourLevels(c.from), 0.5f, GetColourLevels(c.to));
    const std::string what = "kind " + std::to_string(c.kind);
    ExpectLevels(r.mColourLevels, want, what);
    ExpectLevels(r.mColourLevelsTarget, want, what);
    EXPECT_EQ(r.mScreenFade.a, c.fadeAlpha) << what;
    EXPECT_EQ(r.mScreenFadeTarget.a, c.fadeAlpha) << what;
    EXPECT_FLOAT_EQ(r.mDesaturationTarget, c.desaturation) << what;
  }

  // The amount is clamped; without immediately only the targets move.
  Renderer r;
  r.mColourLevelsKind = 48;
  r.applyRegionColourLevels(3.0f, false);
  EXPECT_FLOAT_EQ(r.mColourLevelsAmount, 1.0f);
  EXPECT_EQ(r.mScreenFadeTarget, sf::Color(255, 255, 255, 8));
  EXPECT_EQ(r.mScreenFade, sf::Color::Transparent);
  ExpectLevels(r.mColourLevels, GetColourLevels(1), "current stays");

  // Under an override the region's levels wait as the target.
  r.setColourLevelsOverride(Flat(0.75f, 1.0f));
  r.mColourLevelsKind = 4;
  r.applyRegionColourLevels(0.0f, true);
  EXPECT_FLOAT_EQ(First(r.mColourLevels), 0.75f);
  r.clearColourLevelsOverride();
  ExpectLevels(r.mColourLevels, GetColourLevels(17), "after the override");
}

TEST(RendererState, ExpandRectGrowsEverySideAndKeepsAMinimum) {
  const sf::Rect<double> r = ExpandRect({10.0, 20.0, 4.0, 6.0}, 0.0, 1.0, 2.0);
  EXPECT_EQ(r, sf::Rect<double>(9.0, 22.0, 6.0, 10.0));
  const sf::Rect<double> small = ExpandRect({10.0, 20.0, 1.0, 1.0}, 5.0, 1.0, 0.5);
  EXPECT_EQ(small, sf::Rect<double>(9.0, 20.5, 5.0, 5.0));
}

TEST(RendererState, BlockHighlightStagesAndLayers) {
  BlockInfo block;
  block.collision = COLLISION_TYPE_FULL;
  struct Case {
    float progress;
    int stage;
  };
  const Case cases[] = {{1.0f, 0}, {0.0f, 3}, {0.5f, 2}, {0.25f, 3}, {0.26f, 2}, {0.77f, 0}, {-1.0f, 3}, {2.0f, 0}};
  Renderer r;
  for (const Case& c : cases) {
    r.setBlockHighlight(300, 400, true, block, c.progress);
    EXPECT_TRUE(r.mBlockHighlight.shown);
    EXPECT_EQ(r.mBlockHighlight.stage, c.stage) << c.progress;
  }
  EXPECT_EQ(r.mBlockHighlight.x, 300u);
  EXPECT_EQ(r.mBlockHighlight.y, 400u);
  EXPECT_EQ(r.mBlockHighlight.block, &block);
  EXPECT_EQ(r.mBlockHighlight.tileLayer, 0);
  block.renderLayer = RENDER_LAYER_BACKGROUND;
  r.setBlockHighlight(300, 400, true, block, 0.0f);
  EXPECT_EQ(r.mBlockHighlight.tileLayer, 1);
  r.setBlockHighlight(300, 400, false, block, 0.0f);
  EXPECT_EQ(r.mBlockHighlight.tileLayer, 2);

  block.collision = COLLISION_TYPE_PLATFORM;
  r.setBlockHighlight(300, 400, true, block, 0.5f);
  EXPECT_FALSE(r.mBlockHighlight.shown);
  block.collision = COLLISION_TYPE_FULL;
  block.isCover = true;
  r.setBlockHighlight(300, 400, true, block, 0.5f);
  EXPECT_FALSE(r.mBlockHighlight.shown);
}

// A renderer over the small world, with the fog's shared table its own.
class RendererWorld : public test::SmallWorldTest {
 protected:
  RendererWorld() {
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    world->region = &region;
    FowManager::createChunks();
    renderer.mOwnsFowChunks = true;
  }

  void clearLightDirt() {
    for (LightingManager* m : {renderer.mLightingManager.get(), renderer.mObjectLightingManager.get()}) {
      for (LightSubChunk& s : m->getChunk(0, 0)->subChunks) s.dirty = false;
    }
  }
  bool lightDirty(LightingManager* m, int sx, int sy) { return m->getChunk(0, 0)->subChunks[sy * 16 + sx].dirty; }

  Region region;
  Renderer renderer;
};

TEST_F(RendererWorld, LightingInvalidationMarksTheCentreChunksSubChunk) {
  renderer.createLightingManagers();
  LightingManager* block = renderer.mLightingManager.get();
  LightingManager* object = renderer.mObjectLightingManager.get();
  ASSERT_NE(block, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->mLightKind, LightingManager::kObjectLight);

  clearLightDirt();
  renderer.invalidateLightingAt(256 + 17, 256 + 33, false);
  EXPECT_TRUE(lightDirty(block, 1, 2));
  EXPECT_TRUE(lightDirty(object, 1, 2));
  EXPECT_FALSE(lightDirty(block, 2, 1));

  // Outside the centre chunk nothing is marked.
  clearLightDirt();
  for (auto [x, y] : {std::pair{255u, 300u}, std::pair{512u, 300u}, std::pair{300u, 100u}}) {
    renderer.invalidateLightingAt(x, y, false);
  }
  for (int i = 0; i < 256; ++i) ASSERT_FALSE(lightDirty(block, i % 16, i / 16) || lightDirty(object, i % 16, i / 16));

  // Block light is skipped only while object lighting is in use.
  struct Case {
    bool lighting;
    int level;
    bool blockMarked;
  };
  for (const Case& c : {Case{true, 1, false}, Case{true, 0, true}, Case{false, 2, true}}) {
    gCore->graphicsSettings.lighting = c.lighting;
    gCore->graphicsSettings.graphicsLevel = c.level;
    clearLightDirt();
    renderer.invalidateLightingAt(300, 300, true);
    EXPECT_EQ(lightDirty(block, 2, 2), c.blockMarked) << c.lighting << " " << c.level;
    EXPECT_TRUE(lightDirty(object, 2, 2));
  }
}

TEST_F(RendererWorld, FogInvalidationSetsOneDirtyByte) {
  renderer.invalidateFowAt(300, 300);  // no manager: nothing happens
  renderer.createFowManager();
  FowChunk& fog = *renderer.mFowManager->getChunk(0, 0);
  std::fill(std::begin(fog.dirty), std::end(fog.dirty), 0);
  renderer.invalidateFowAt(256 + 40, 256 + 20);
  renderer.invalidateFowAt(100, 100);
  renderer.invalidateFowAt(600, 300);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(fog.dirty[i], i == 2 + 16 ? 1 : 0) << i;
}

TEST_F(RendererWorld, FoggedOnlyInsideTheCentreChunkWhileEnabled) {
  EXPECT_FALSE(renderer.isFogged(300, 300));  // no manager
  renderer.createFowManager();
  renderer.mFowManager->revealCell(400, 400, true);
  struct Case {
    std::uint32_t x, y;
    bool fogged;
  };
  const Case cases[] = {
      {256, 256, true},  {511, 511, true},  {255, 300, false}, {512, 300, false}, {300, 255, false},
      {300, 512, false}, {0, 0, false},     {400, 400, false}, {401, 400, true},
  };
  for (const Case& c : cases) EXPECT_EQ(renderer.isFogged(c.x, c.y), c.fogged) << c.x << "," << c.y;
  WorldPosition p;
  p.x = 300;
  p.y = 300;
  EXPECT_TRUE(renderer.isFogged(p));

  renderer.mFogOfWarEnabled = false;
  for (const Case& c : cases) EXPECT_FALSE(renderer.isFogged(c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(RendererWorld, StoneCoveStartsWithItsOpenSpaceSeen) {
  world->setBlock(300, 300, Block(blocks.id("stone")));
  for (RegionType type : {RegionType::SubStonecove, RegionType::ConnectorTunnel, RegionType::SubHive}) {
    region.type = type;
    renderer.createFowManager();
    const bool reveals = type != RegionType::SubHive;
    EXPECT_EQ(renderer.isFogged(301, 300), !reveals) << static_cast<int>(type);
    EXPECT_EQ(renderer.isFogged(258, 259), !reveals) << static_cast<int>(type);
    EXPECT_TRUE(renderer.isFogged(300, 300));  // the stone
    EXPECT_TRUE(renderer.isFogged(257, 300));  // within two cells of the edge
    EXPECT_TRUE(renderer.isFogged(300, 511));
  }
}

TEST_F(RendererWorld, DamagedBoundsRevealOnlyTheCentreChunk) {
  // Bounds as a damaged save may carry them: far past the world, and wide
  // enough to overflow when shrunk.
  region.type = RegionType::SubStonecove;
  world->bounds = sf::IntRect(-2000000000, 2147483600, 2147483647, 2147483647);
  renderer.createFowManager();
  EXPECT_FALSE(renderer.isFogged(256, 256));
  EXPECT_FALSE(renderer.isFogged(511, 511));
}

TEST_F(RendererWorld, FogStreamsGoThroughTheManager) {
  TQ_EXPECT_FATAL(renderer.resetFogOfWar(); std::stringstream s; renderer.saveFogOfWar(s),
                  "Check failed: (mFowManager != nullptr): ");
  TQ_EXPECT_FATAL(std::stringstream s; renderer.loadFogOfWar(s), "Check failed: (mFowManager != nullptr): ");

  renderer.createFowManager();
  renderer.mFowManager->revealCell(300, 300, true);
  std::stringstream saved;
  ASSERT_TRUE(renderer.saveFogOfWar(saved));
  renderer.resetFogOfWar();
  EXPECT_TRUE(renderer.isFogged(300, 300));
  ASSERT_TRUE(renderer.loadFogOfWar(saved));
  EXPECT_FALSE(renderer.isFogged(300, 300));
  EXPECT_TRUE(renderer.isFogged(301, 300));
}

TEST_F(RendererWorld, SettingsChangesReplaceTheTileRendererOnlyWhenItsKindMoves) {
  renderer.mBlocksTexture = UnusedSheet();
  renderer.mTileRenderer = std::make_unique<TileRendererBasic>(UnusedSheet());
  renderer.createLightingManagers();
  renderer.mTimeSinceReset = 10.0;
  renderer.mAccumulationPrimed = true;

  GraphicsSettings before;
  GraphicsSettings after = before;
  after.glow = true;
  // A paused clock marks the original (a new one may reuse its address).
  renderer.mTileRenderer->setPaused(true);
  clearLightDirt();
  renderer.onGraphicsSettingsChanged(before, after);
  EXPECT_TRUE(renderer.mTileRenderer->isPaused());
  EXPECT_TRUE(renderer.mRenderTexturesDirty);
  EXPECT_TRUE(renderer.mTilesDirty);
  EXPECT_FALSE(renderer.mAccumulationPrimed);
  EXPECT_EQ(renderer.mTimeSinceReset, 0.0);
  EXPECT_TRUE(lightDirty(renderer.mLightingManager.get(), 5, 5));  // reset
  EXPECT_EQ(renderer.drawPath(), Renderer::DrawPath::Flush);

  // Image tiles switched on under the legacy renderer: still a basic one, new.
  before = after;
  before.legacyRenderer = true;
  after = before;
  after.tileModeFBO = true;
  renderer.onGraphicsSettingsChanged(before, after);
  EXPECT_FALSE(renderer.mTileRenderer->isPaused());
  EXPECT_NE(dynamic_cast<TileRendererBasic*>(renderer.mTileRenderer.get()), nullptr);

  // Settings that do not count: flags stay clear, drawing still pauses; a
  // request not yet taken by an update is kept.
  renderer.mRenderTexturesDirty = false;
  renderer.mTilesDirty = false;
  clearLightDirt();
  before = after;
  after.dropShadow = true;
  after.backgroundQuality = 2;
  after.renderLazily = true;
  renderer.mTimeSinceReset = 10.0;
  renderer.onGraphicsSettingsChanged(before, after);
  EXPECT_FALSE(renderer.mRenderTexturesDirty);
  EXPECT_FALSE(renderer.mTilesDirty);
  EXPECT_FALSE(renderer.mRenderEntireWorld);
  EXPECT_FALSE(lightDirty(renderer.mLightingManager.get(), 5, 5));
  EXPECT_EQ(renderer.mTimeSinceReset, 0.0);

  renderer.mRenderTexturesDirty = true;
  renderer.onGraphicsSettingsChanged(after, before);  // render lazily switched off
  EXPECT_TRUE(renderer.mRenderEntireWorld);
  EXPECT_TRUE(renderer.mRenderTexturesDirty);
}

TEST_F(RendererWorld, DrawOnlyFlushesWhileDisabledOrJustReset) {
  struct Case {
    bool disabled;
    double sinceReset;
    bool legacy;
    Renderer::DrawPath path;
  };
  const Case cases[] = {
      {false, 10.0, false, Renderer::DrawPath::Composited}, {false, 10.0, true, Renderer::DrawPath::Simple},
      {false, 0.49, false, Renderer::DrawPath::Flush},      {false, 0.5, true, Renderer::DrawPath::Simple},
      {true, 10.0, false, Renderer::DrawPath::Flush},
  };
  for (const Case& c : cases) {
    renderer.mRenderingDisabled = c.disabled;
    renderer.mTimeSinceReset = c.sinceReset;
    gCore->graphicsSettings.legacyRenderer = c.legacy;
    EXPECT_EQ(renderer.drawPath(), c.path) << c.disabled << " " << c.sinceReset << " " << c.legacy;
  }
}

TEST_F(RendererWorld, SetUpSetsTheVignetteOnlyForClosedRegions) {
  struct Case {
    RegionType type;
    bool vignette;
  };
  for (const Case& c : {Case{RegionType::SubHive, true}, Case{RegionType::ForestNew, false},
                        Case{RegionType::Test2, false}, Case{RegionType::Invalid, true}}) {
    gCore->vignetteStrength = 0.0f;
    gCore->vignettePower = 0.0f;
    gCore->vignetteColour = sf::Color::Red;
    region.type = c.type;
    renderer.mTimeOffset = -1.0;
    renderer.setUpRegion();
    const std::string what = RegionTypeToString(c.type);
    EXPECT_EQ(gCore->vignetteStrength, c.vignette ? 1.0f : 0.0f) << what;
    EXPECT_EQ(gCore->vignettePower, c.vignette ? 0.1f : 0.0f) << what;
    EXPECT_EQ(gCore->vignetteColour, c.vignette ? sf::Color::Black : sf::Color::Red) << what;
    EXPECT_TRUE(renderer.mRegionReady);
    EXPECT_NE(renderer.mFowManager.get(), nullptr);
    EXPECT_NE(renderer.mObjectLightingManager.get(), nullptr);
    EXPECT_GE(renderer.mTimeOffset, 0.0);
    EXPECT_LE(renderer.mTimeOffset, 600.0);
    EXPECT_FLOAT_EQ(renderer.mAmbientLight, 0.33f);
    EXPECT_EQ(renderer.mLightingTimer, 100.0);
  }
  // Without a region record the world counts as closed; render-lazily off
  // asks for the whole world.
  world->region = nullptr;
  gCore->graphicsSettings.renderLazily = false;
  renderer.mRenderEntireWorld = false;
  gCore->vignetteStrength = 0.0f;
  renderer.setUpRegion();
  EXPECT_EQ(gCore->vignetteStrength, 1.0f);
  EXPECT_TRUE(renderer.mRenderEntireWorld);
}

TEST_F(RendererWorld, SetUpNeedsAWorld) {
  World* saved = gCore->world;
  gCore->world = nullptr;
  TQ_EXPECT_FATAL(renderer.setUpRegion(), "Check failed: (gCore->world != nullptr): ");
  EXPECT_FALSE(renderer.mRegionReady);
  gCore->world = saved;
}

TEST_F(RendererWorld, ToggleLightingResetsBothManagers) {
  renderer.createLightingManagers();
  clearLightDirt();
  renderer.toggleLighting();
  EXPECT_FALSE(renderer.mLightingEnabled);
  EXPECT_TRUE(lightDirty(renderer.mLightingManager.get(), 0, 0));
  EXPECT_TRUE(lightDirty(renderer.mObjectLightingManager.get(), 0, 0));
  renderer.toggleLighting();
  EXPECT_TRUE(renderer.mLightingEnabled);
}

}  // namespace
}  // namespace tq
