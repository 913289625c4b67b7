// Whole frames on a small target: the passes each settings row runs (profiler
// scopes and dump labels), the pool left as found, the legacy path against
// the full one, the second fog by kind, the motion-blur history and the glow
// carried into the next frame, and the frame dump's folder.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "renderer/support/block_tiles.h"
#include "renderer/support/colour_text.h"
#include "renderer/support/entity_systems.h"
#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "tq/common/profiler.h"
#include "tq/common/data/resourceid.h"
#include "tq/main/folders.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/effect/rendereffectblur.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/overlaydraw.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr unsigned kW = 64;
constexpr unsigned kH = 48;
const sf::Color kBlock(200, 120, 40, 255);
// The foreground block's pixels on the target, and a corner of bare backdrop.
const sf::IntRect kBlockRect(8, 8, 16, 16);

using Names = std::vector<std::string>;

using test::BlockTiles;

void RecordLabel(void* user, const char* label) { static_cast<Names*>(user)->push_back(label); }

bool Near(sf::Color a, sf::Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

using test::Text;

std::string Joined(const Names& names) {
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

class Composition : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    test::UseContentHost({kW, kH});
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    gCore->defaultUntexturedShader = untextured;
    gCore->camera->setCentre(300.0, 300.0);
    gRenderHost.camera = gCore->camera;
    gRenderHost.findImage = [this](ResourceID id) -> ImageResource* {
      return id == GetResourceID("png/bg/new/fog") ? &fogImage : nullptr;
    };
    fogImage.image = std::make_unique<sf::Image>();
    fogImage.image->create(4, 4, sf::Color::White);

    delete renderSystem().mSpriteShader;
    renderSystem().mSpriteShader = new Shaders::render_sprite;
    renderSystem().mSpriteShader->load();

    Renderer& r = renderer();
    load(r.mToneMapShader);
    load(r.mDropShadowShader);
    load(r.mDistortTextureShader);
    load(r.mSceneCompShader);
    load(r.mSceneComp1bShader);
    load(r.mSceneComp2Shader);
    load(r.mFluidCompositeShader);
    load(r.mApplyLightingShader);
    load(r.mRenderWithMaskShader);
    r.createBlurEffect();
    auto owned = std::make_unique<BlockTiles>(kBlockRect, kBlock);
    tiles = owned.get();
    r.mTileRenderer = std::move(owned);
    r.mTimeSinceReset = 10.0;
    r.mDumpLabelHook = RecordLabel;
    r.mDumpLabelUser = &labels;

    world = std::make_unique<World>(WorldWidth, WorldHeight);
    world->region = &region;
    world->fogHeight = 304.0;
    savedWorld = gCore->world;
    gCore->world = world.get();

    target = gCore->textureManager->createRenderTexture("composition-target", kW, kH);
    ASSERT_NE(target, nullptr);
    Profiler::instance().enableEvents();
    apply(GraphicsSettings());
  }
  void TearDown() override {
    Profiler::instance().events.reset();
    gCore->renderTextureManager->destroyRenderTextures();
    gCore->textureManager->destroyRenderTexture(target);
    gCore->world = savedWorld;
    renderer().mTileRenderer.reset();
    gRenderHost = RenderHost();
    EntitySystemsTest::TearDown();
  }

  template <typename Program>
  static void load(std::unique_ptr<Program>& program) {
    program = std::make_unique<Program>();
    program->load();
  }

  Renderer& renderer() { return *gCore->renderer; }
  RenderTextureManager& pool() { return *gCore->renderTextureManager; }

  // The settings and a pool made for them, as the core does on a change.
  void apply(const GraphicsSettings& settings) {
    const GraphicsSettings before = gCore->graphicsSettings;
    gCore->graphicsSettings = settings;
    gRenderHost.legacyRenderer = settings.legacyRenderer;
    gRenderHost.lighting = settings.lighting;
    gRenderHost.distortion = settings.distortion;
    gRenderHost.enableParticles = settings.enableParticles;
    gRenderHost.motionBlur = settings.motionBlur;
    gRenderHost.glow = settings.glow;
    gRenderHost.resolutionScale = settings.resolutionScale;
    if (pool().isCreated()) pool().destroyRenderTextures();
    pool().createRenderTextures(kW, kH);
    // The test's tiles stay: the renderer replaces only a tile renderer it has.
    std::unique_ptr<TileRenderer> kept = std::move(renderer().mTileRenderer);
    renderer().onGraphicsSettingsChanged(before, settings);
    renderer().mTileRenderer = std::move(kept);
    renderer().mTimeSinceReset = 10.0;  // draw at once, not half a second later
  }

  // One frame through the renderer's draw; the scopes under "Render" and the
  // dump labels are recorded, and the context checked as left.
  void frame() {
    labels.clear();
    scopes.clear();
    Profiler::instance().events->clear();
    {
      RenderContext context(target, "frame");
      context.clear(sf::Color(0, 0, 255, 255));
      renderer().draw(context);
      EXPECT_EQ(context.getViewMode(), ViewMode::Screen);
      EXPECT_EQ(context.getBoundFBO(), nullptr);
      EXPECT_EQ(context.getBoundShader(), nullptr);
    }
    for (const Profiler::Event& e : *Profiler::instance().events)
      if (e.parent != nullptr && std::string(e.parent) == "Render") scopes.push_back(e.name);
  }

  sf::Image picture() {
    target->getRenderTexture().display();
    return target->getRenderTexture().getTexture().copyToImage();
  }

  // Every pixel of the rectangle of a agrees with b's within the tolerance.
  static void ExpectRegionsAgree(const sf::Image& a, const sf::Image& b, sf::IntRect rect, int tolerance) {
    for (int y = rect.top; y < rect.top + rect.height; ++y)
      for (int x = rect.left; x < rect.left + rect.width; ++x)
        ASSERT_TRUE(Near(a.getPixel(x, y), b.getPixel(x, y), tolerance))
            << x << "," << y << ": " << Text(a.getPixel(x, y)) << " vs " << Text(b.getPixel(x, y));
  }

  bool anyLocked() const {
    const auto& entries = gCore->renderTextureManager->entries();
    return std::any_of(entries.begin(), entries.end(), [](const RenderTextureEntry& e) { return e.locked; });
  }

  RenderTextureFBO* named(RenderTextureUse use) {
    for (const RenderTextureEntry& e : pool().entries())
      if (e.use == use) return e.renderTexture;
    return nullptr;
  }

  BlockTiles* tiles = nullptr;
  ImageResource fogImage;
  Region region;
  std::unique_ptr<World> world;
  World* savedWorld = nullptr;
  RenderTextureFBO* target = nullptr;
  Names labels;
  Names scopes;
};

// Every dump label of the full path in the order of the passes.
const Names kAllLabels = {
    "backdrop", "render_background", "render_middleground", "fg_emit", "particle_emitters_fire_1",
    "particle_emitters_fire_2", "effects_tonemapped", "bg_glow", "bg_glow_emit", "fg_glow_emit_copy", "fg_glow",
    "fg_glow_temp", "dropshadow", "fg_to_temp", "srtg_fg", "dropshadow2_after_fg", "fg", "light_base_layer",
    "light_w_light_entities", "light_mask", "light_blur_masked", "torch", "distort_sources", "distort",
    "rendercomp1_backdropTexture",
    "rendercomp1_bgTexture", "rendercomp1_fgTexture", "rendercomp1_distortTexture", "rendercomp1_bgGlowTexture",
    "scene_comp", "rendercomp1b_fgTexture", "rendercomp1b_particleTextureFire", "rendercomp1b_particleTextureIce",
    "rendercomp1b_distortTexture", "rendercomp1b_incomingTexture", "rendercomp1b", "entities_additive",
    "additive_layer_before_lighting", "additive_layer_after_lighting", "blurred scene texture", "fluid_before",
    "fluid_blurred_1", "fluid", "fluid_dec", "scene_1", "scene_2", "target_renderworld_after"};

bool InOrder(const Names& seen, const Names& order) {
  auto at = order.begin();
  for (const std::string& label : seen) {
    at = std::find(at, order.end(), label);
    if (at == order.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(Composition, EachSettingsRowRunsItsPassesInOrderAndGivesThePoolBack) {
  const Names base = {"Backdrop", "Background", "Middleground", "Fire", "MoreParticles", "DropShadow", "Fluid",
                      "FX", "CompositePass1", "CompositePass2", "AdditiveEntities", "FogsAndFlares",
                      "CompositePass3", "Overlay", "IntoWindow"};
  auto with = [&](std::initializer_list<std::pair<const char*, const char*>> inserts) {
    Names scopes = base;  // each pair: a scope and the one it goes before
    for (const auto& [scope, before] : inserts)
      scopes.insert(std::find(scopes.begin(), scopes.end(), before), scope);
    return scopes;
  };
  struct Row {
    const char* name;
    std::function<void(GraphicsSettings&)> set;
    bool fluidVisible;
    Names scopes;
    Names present;  // dump labels the row must show
    Names absent;   // and must not
    bool rendererLighting = true;
  };
  const std::vector<Row> rows = {
      {"all off", [](GraphicsSettings&) {}, false, base,
       {"backdrop", "fg_to_temp", "srtg_fg", "fg", "scene_comp", "rendercomp1b", "scene_1", "scene_2",
        "target_renderworld_after"},
       {"fg_emit", "bg_glow", "light_base_layer", "torch", "distort", "dropshadow", "rendercomp1_bgGlowTexture"}},
      {"glow", [](GraphicsSettings& s) { s.glow = true; }, false,
       with({{"EmitForeground", "Fire"}, {"Glow", "DropShadow"}}),
       {"fg_emit", "bg_glow", "bg_glow_emit", "fg_glow_emit_copy", "fg_glow", "fg_glow_temp",
        "rendercomp1_bgGlowTexture"},
       {"light_base_layer", "torch"}},
      {"distortion", [](GraphicsSettings& s) { s.distortion = true; }, false, with({{"Distortion", "CompositePass1"}}),
       {"distort_sources", "distort", "rendercomp1_distortTexture", "rendercomp1b_distortTexture"}, {"fg_emit"}},
      {"drop shadow", [](GraphicsSettings& s) { s.dropShadow = true; }, false, base,
       {"dropshadow", "dropshadow2_after_fg"}, {}},
      {"lighting, level 1",
       [](GraphicsSettings& s) {
         s.lighting = true;
         s.graphicsLevel = 1;
       },
       false, with({{"EmitForeground", "Fire"}, {"Lighting", "FX"}, {"ApplyLighting", "CompositePass1"}}),
       {"fg_emit", "light_base_layer", "light_w_light_entities", "torch"}, {"light_mask", "light_blur_masked"}},
      {"lighting, the region's lighting off",
       [](GraphicsSettings& s) {
         s.lighting = true;
         s.graphicsLevel = 2;
       },
       false, base, {}, {"fg_emit", "light_base_layer", "torch"}, false},
      {"reflections at resolution scale 2",
       [](GraphicsSettings& s) {
         s.reflections = true;
         s.resolutionScale = 2;
       },
       true, with({{"CompFluid", "FogsAndFlares"}}), {}, {"fluid_before", "fluid_blurred_1"}},
      {"particles", [](GraphicsSettings& s) { s.enableParticles = true; }, false, base,
       {"rendercomp1b_particleTextureIce"}, {}},
      {"reflections, visible fluid", [](GraphicsSettings& s) { s.reflections = true; }, true,
       with({{"CompFluid", "FogsAndFlares"}}), {"fluid_before", "fluid_blurred_1"}, {"blurred scene texture"}},
      {"motion blur", [](GraphicsSettings& s) { s.motionBlur = true; }, false, base, {}, {}},
      {"level 0", [](GraphicsSettings& s) { s.graphicsLevel = 0; }, false, base, {}, {}},
      {"level 2, visible fluid", [](GraphicsSettings& s) { s.graphicsLevel = 2; }, true,
       with({{"BlurPassForFluid", "FogsAndFlares"}, {"CompFluid", "FogsAndFlares"}}), {"blurred scene texture"},
       {"fluid_before"}},
      {"all on, level 2",
       [](GraphicsSettings& s) {
         s.graphicsLevel = 2;
         s.glow = s.distortion = s.dropShadow = s.reflections = s.lighting = s.enableParticles = s.motionBlur = true;
       },
       true,
       with({{"EmitForeground", "Fire"},
             {"Glow", "DropShadow"},
             {"Lighting", "FX"},
             {"Distortion", "CompositePass1"},
             {"ApplyLighting", "CompositePass1"},
             {"BlurPassForFluid", "FogsAndFlares"},
             {"CompFluid", "FogsAndFlares"}}),
       {"fg_emit", "bg_glow", "dropshadow", "light_mask", "light_blur_masked", "torch", "distort",
        "rendercomp1b_particleTextureIce", "blurred scene texture", "fluid_before"},
       {}},
      {"legacy", [](GraphicsSettings& s) { s.legacyRenderer = true; }, false,
       {"Flush", "Backdrop", "Background", "Middleground", "Fire", "Fluid", "Foreground", "Fogs"},
       {"render_background", "render_foreground", "particle_emitters_fire_1", "particle_emitters_fire_2",
        "srtg_fg"},
       {"backdrop", "render_middleground", "scene_comp"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GraphicsSettings settings;
    settings.graphicsLevel = 1;
    row.set(settings);
    apply(settings);
    renderer().mFluidVisible = row.fluidVisible;
    renderer().mLightingEnabled = row.rendererLighting;
    frame();
    EXPECT_EQ(scopes, row.scopes) << Joined(scopes);
    if (!settings.legacyRenderer) {
      EXPECT_TRUE(InOrder(labels, kAllLabels)) << Joined(labels);
    }
    const std::set<std::string> seen(labels.begin(), labels.end());
    for (const std::string& label : row.present) EXPECT_TRUE(seen.count(label)) << label;
    for (const std::string& label : row.absent) EXPECT_FALSE(seen.count(label)) << label;
    EXPECT_EQ(pool().numTexturesUsed(), 0);
    EXPECT_FALSE(anyLocked());
    if (settings.legacyRenderer) {
      EXPECT_EQ(pool().maxTexturesUsed(), 0);
    }
  }
}

// At level 0 additive entities go straight into the scene, with no texture of
// their own.
TEST_F(Composition, AdditiveEntitiesTakeATextureFromLevelOne) {
  renderSystem().mAdditiveCount = 1;
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    GraphicsSettings settings;
    settings.graphicsLevel = level;
    apply(settings);
    frame();
    const bool textured = std::find(labels.begin(), labels.end(), "entities_additive") != labels.end();
    EXPECT_EQ(textured, level >= 1);
    EXPECT_EQ(pool().numTexturesUsed(), 0);
  }
  renderSystem().mAdditiveCount = 0;
}

TEST_F(Composition, EditorViewDrawsTheForegroundInModeOneOnTheFullPathOnly) {
  renderer().mEditorTileView = true;
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy);
    GraphicsSettings settings;
    settings.legacyRenderer = legacy;
    apply(settings);
    tiles->calls.clear();
    frame();
    std::vector<unsigned> modes;
    for (const BlockTiles::Call& call : tiles->calls)
      if (call.layer == TileRenderLayer::Foreground) modes.push_back(call.mode);
    EXPECT_EQ(modes, std::vector<unsigned>{legacy ? 0u : 1u});
  }
}

TEST_F(Composition, WithAllOptionsOffBothPathsAgreeOverBlockAndBackdrop) {
  renderer().mFogOfWarEnabled = false;
  GraphicsSettings settings;
  apply(settings);
  frame();
  const sf::Image composed = picture();
  settings.legacyRenderer = true;
  apply(settings);
  frame();
  const sf::Image simple = picture();
  EXPECT_EQ(composed.getPixel(12, 12), kBlock);
  ExpectRegionsAgree(composed, simple, kBlockRect, 2);
  ExpectRegionsAgree(composed, simple, sf::IntRect(40, 28, 16, 16), 2);
}

// Over the bare backdrop, 4 blocks under the fog line, the masked fog adds
// 0.15 of its colour at 60/64 strength; the second fog its kind's alpha more.
TEST_F(Composition, SecondFogAddsByTheRegionsFogKind) {
  region.attributes.flagB = true;
  GraphicsSettings settings;
  settings.graphicsLevel = 2;
  apply(settings);
  renderer().mFogOfWarEnabled = false;
  struct Case {
    int kind;
    int secondAlpha;
  };
  const Case cases[] = {{1, 12}, {4, 12}, {7, 12}, {3, 24}, {6, 24}, {9, 24},
                        {2, 0},  {5, 0},  {8, 0},  {0, 0},  {10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    region.attributes.kindB = c.kind;
    frame();
    const sf::Color colour = FogColourOfKind(c.kind, 255);
    auto channel = [&](sf::Uint8 v) {
      return static_cast<sf::Uint8>(v * (60.0 / 64.0) * (0.15 + c.secondAlpha / 255.0) + 0.5);
    };
    const sf::Color expected(channel(colour.r), channel(colour.g), channel(colour.b), 255);
    const sf::Color p = picture().getPixel(48, kH / 2);
    EXPECT_TRUE(Near(p, expected, 2)) << Text(p) << " expected " << Text(expected);
    // The first fog never shows over the block; the second is not masked.
    if (c.secondAlpha == 0) {
      EXPECT_TRUE(Near(picture().getPixel(12, 12), kBlock, 1));
    }
  }
}

TEST_F(Composition, MotionBlurStartsWithoutATrailAndRestartsOnASettingsChange) {
  GraphicsSettings settings;
  settings.motionBlur = true;
  apply(settings);
  RenderTextureFBO* accumulation = named(RTU_ACCUMULATION);
  ASSERT_NE(accumulation, nullptr);
  auto stale = [&] {  // old content a restart must not show
    sf::RenderTexture& rt = accumulation->getRenderTexture();
    rt.setActive(true);
    rt.clear(sf::Color::White);
    rt.display();
  };
  const sf::Vector2u bare(48, 12);  // where the block moves to later

  stale();
  frame();
  EXPECT_EQ(picture().getPixel(bare.x, bare.y), sf::Color::Black) << "no trail on the first frame";
  EXPECT_EQ(picture().getPixel(12, 12), kBlock);

  // The block moves away: its old place keeps a trail of the last frame.
  tiles->rect = sf::IntRect(40, 4, 16, 16);
  frame();
  const sf::Color trail = picture().getPixel(12, 12);
  EXPECT_GT(trail.r, 0) << Text(trail);
  EXPECT_LT(trail.r, kBlock.r);

  // A settings change restarts the history from the scene itself.
  tiles->rect = kBlockRect;
  stale();
  settings.dropShadow = true;
  apply(settings);
  frame();
  EXPECT_EQ(picture().getPixel(bare.x, bare.y), sf::Color::Black) << "neither stale content nor the last frame";
}

TEST_F(Composition, GlowCarriesHalfOfTheLastBackgroundGlowIntoTheNext) {
  GraphicsSettings settings;
  settings.glow = true;
  apply(settings);
  RenderTextureFBO* glow = named(RTU_BACKGROUND_GLOW);
  ASSERT_NE(glow, nullptr);
  sf::RenderTexture& rt = glow->getRenderTexture();
  rt.setActive(true);
  rt.clear(sf::Color(200, 200, 200, 255));
  rt.display();
  auto centre = [&] { return rt.getTexture().copyToImage().getPixel(kW / 2, kH / 2); };

  frame();
  const sf::Color first = centre();
  EXPECT_NEAR(first.r, 100, 16) << Text(first);  // half the old glow, blurred
  frame();
  const sf::Color second = centre();
  // Half of the first frame's glow, through the same blur as the first.
  const double blurGain = first.r / 100.0;
  EXPECT_NEAR(second.r, first.r * 0.5 * blurGain, 4) << Text(second) << " after " << Text(first);
}

// Outside the screen view neither path draws or takes a texture.
TEST_F(Composition, BothPathsRefuseAViewOtherThanTheScreen) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy);
    GraphicsSettings settings;
    settings.legacyRenderer = legacy;
    apply(settings);
    RenderContext context(target, "camera view");
    context.clear(sf::Color::Blue);
    context.pushView(ViewMode::Camera);
    const int draws = context.mDrawCalls;
    TQ_EXPECT_FATAL(legacy ? renderer().drawSimple(context) : renderer().drawComposited(context),
                    "Check failed: (context.getViewMode() == ViewMode::Screen): ");
    EXPECT_EQ(context.mDrawCalls, draws);
    EXPECT_FALSE(anyLocked());
    context.popView();
  }
}

TEST_F(Composition, ADumpRequestFillsOneFreshFolder) {
  namespace fs = std::filesystem;
  const fs::path debug(GetDebugPath());
  auto folders = [&] {
    std::set<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(debug, ec))
      if (entry.is_directory()) found.insert(entry.path());
    return found;
  };
  const std::set<fs::path> before = folders();
  frame();
  EXPECT_EQ(folders(), before) << "no folder without a request";
  EXPECT_FALSE(renderer().mDumpedLastFrame);

  renderer().requestFrameDump();
  frame();
  EXPECT_TRUE(renderer().mDumpedLastFrame);
  EXPECT_FALSE(renderer().mDumpFrame);
  std::set<fs::path> after = folders();
  ASSERT_EQ(after.size(), before.size() + 1);
  for (const fs::path& p : before) after.erase(p);
  const fs::path folder = *after.begin();
  for (const char* file : {"backdrop.png", "scene_comp.png", "fg.png", "target_renderworld_after.png"})
    EXPECT_TRUE(fs::exists(folder / file)) << file;

  frame();
  EXPECT_FALSE(renderer().mDumpedLastFrame);
  EXPECT_EQ(folders().size(), before.size() + 1);
}

}  // namespace
}  // namespace tq
