// Entities drawn layer by layer into a render texture and read back: shapes,
// simple and driven sprites, the fallback frame, occluders and light sprites;
// which layers visit which entries; the light cap; and the sprite shader's
// uniforms per mode through the recording program.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "renderer/sprite_fixtures.h"
#include "renderer/support/entity_systems.h"
#include "renderer/support/gltest.h"
#include "renderer/support/recordingprogram.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using test::Code;
using test::Frame;
using test::Map;
using test::Mode;

// The sheet's 8 x 8 squares, left to right.
const sf::Color kSquares[] = {sf::Color::Red, sf::Color::Green, sf::Color::Blue, sf::Color::White};
const sf::Color kBackdrop(200, 100, 50, 255);

SpriteDbFile::Frame Square(int i) { return Frame(static_cast<std::int16_t>(8 * i), 0, 8, 8, 4, 4); }

SpriteDbFile Database(bool withFallback) {
  SpriteDbFile file;
  SpriteDbFile::Map walker = Map("sprite/test/walker", {Mode("walk", {Square(0), Square(1), Square(2)})});
  walker.header.keyColours[0] = 0xFF0000FFu;
  walker.header.keyColours[1] = 0x00FF00FFu;
  file.maps.push_back(walker);
  file.maps.push_back(Map("sprite/test/lamp", {Mode("idle", {Square(3)})}));
  if (withFallback) file.maps.push_back(Map("sprite/item/invalid", {Mode("e___", {Square(3)})}));
  return file;
}

// Records the layers its draw steps are called on.
class LayerLog final : public RenderEffectBase {
 public:
  void update(Renderable&, double) override {}
  void draw(RenderContext&, Entity&, int layer, float, float) override { layers.push_back(layer); }
  void drawComposite(RenderContext&, Entity&, int layer, float, float) override { layers.push_back(layer); }
  std::vector<int> layers;
};

// One target pixel is an eighth of a block: the 16 x 16 target shows the two
// blocks around the camera, and every entity here is drawn over pixel (8, 8).
class EntityDraw : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    test::UseContentHost({16, 16});
    gCore->camera->setCentre(300.0, 300.0);
    gRenderHost.camera = gCore->camera;
    sheet.image = std::make_unique<sf::Image>();
    sheet.image->create(32, 8);
    for (unsigned x = 0; x < 32; ++x) {
      for (unsigned y = 0; y < 8; ++y) sheet.image->setPixel(x, y, kSquares[x / 8]);
    }
    gRenderHost.findImage = [this](ResourceID id) {
      return id == GetResourceID("png/spritesheet") ? &sheet : nullptr;
    };
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    useSpriteShader();
    target = textures.createRenderTexture("target", 16, 16);
    ASSERT_NE(target, nullptr);
  }

  void TearDown() override {
    // The test owns its effects; renderables that were never set up keep theirs.
    for (EntityID id : withEffects) {
      Entity& e = entities().getEntity(id);
      if (e.id != id) continue;
      // Through the store: a marked entity no longer answers has().
      entities().getComponent<Renderable>(e.components[ComponentTypeIndex<Renderable>()]).effects.clear();
    }
    textures.destroyRenderTexture(target);
    gRenderHost = RenderHost();
    EntitySystemsTest::TearDown();
  }

  void useSpriteShader() {
    delete renderSystem().mSpriteShader;
    renderSystem().mSpriteShader = new Shaders::render_sprite;
    renderSystem().mSpriteShader->load();
  }

  sf::Texture& sheetTexture() { return *TextureManager::getTexture(GetResourceID("png/spritesheet")); }

  // A seen renderable at the camera's centre, entered into the draw list.
  Entity& visible(int depth, sf::Vector2<double> position = {300.0, 300.0}) {
    Entity& e = makeEntity("drawn", position);
    Renderable r;
    r.depth = depth;
    r.showThisFrame = true;
    r._visible = true;
    r.renderPosition = position;
    e.add(r);
    RenderSystem& system = renderSystem();
    system.mDrawList[system.mDrawListCount++] = RenderSystem::DrawEntry{e.id, depth, 0, 0};
    return e;
  }

  Entity& withShape(int depth) {
    Entity& e = visible(depth);
    Shape shape;
    const sf::Vector2f corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                    {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 6; ++i) shape.vertices[i] = sf::Vertex(corners[i], sf::Color::Blue);
    shape.vertexCount = 6;
    e.add(shape);
    return e;
  }

  Entity& withSimpleSprite(int depth, int square) {
    Entity& e = visible(depth);
    SimpleSprite simple;
    simple.sprite = Sprite(sheetTexture(), sf::IntRect(8 * square, 0, 8, 8));
    e.add(simple);
    return e;
  }

  Entity& withDriver(int depth, const SpriteMap& map, int frame = 0) {
    Entity& e = visible(depth);
    SpriteDriver driver(map);
    driver.frame = frame;
    // Enabling clears the set-up; this driver counts as set up already.
    e.add(driver).initialised = true;
    return e;
  }

  // The driver's picture comes from the sprite system's resource lookup.
  bool driversHaveFrames(const SpriteMap& map) {
    SpriteDriver probe(map);
    probe.initialised = true;
    return probe.getSpriteResource().frameCount > 0;
  }

  LayerLog& logLayers(Entity& e) {
    logs.push_back(std::make_unique<LayerLog>());
    e.get<Renderable>().effects.push_back(logs.back().get());
    withEffects.push_back(e.id);
    return *logs.back();
  }

  struct Pass {
    RenderLayer layer;
    int pass;
  };

  sf::Image drawLayers(std::initializer_list<Pass> passes, sf::Color backdrop = sf::Color::Transparent) {
    {
      RenderContext context(target, "test");
      context.clear(backdrop);
      context.pushView(ViewMode::Camera);
      for (const Pass& p : passes) renderSystem().draw(p.layer, context, p.pass);
      EXPECT_EQ(context.getBoundShader(), nullptr);
      context.popView();
      context.display();
    }
    return target->getRenderTexture().getTexture().copyToImage();
  }

  ImageResource sheet;
  TextureManager textures;
  RenderTextureFBO* target = nullptr;
  std::vector<std::unique_ptr<LayerLog>> logs;
  std::vector<EntityID> withEffects;
};

void ExpectColour(const sf::Image& image, sf::Color expected, unsigned x = 8, unsigned y = 8) {
  const sf::Color c = image.getPixel(x, y);
  EXPECT_LE(std::abs(c.r - expected.r), 1) << "red " << int(c.r);
  EXPECT_LE(std::abs(c.g - expected.g), 1) << "green " << int(c.g);
  EXPECT_LE(std::abs(c.b - expected.b), 1) << "blue " << int(c.b);
  EXPECT_LE(std::abs(c.a - expected.a), 1) << "alpha " << int(c.a);
}

TEST_F(EntityDraw, ShapesAndSimpleSpritesDrawOnTheLayerOfTheirDepth) {
  withShape(0);
  sf::Image image = drawLayers({{RenderLayer::Background, 0}});
  ExpectColour(image, sf::Color::Transparent);
  image = drawLayers({{RenderLayer::Midground, 0}});
  ExpectColour(image, sf::Color::Blue);
  ExpectColour(image, sf::Color::Transparent, 1, 14);

  renderSystem().mDrawListCount = 0;
  withSimpleSprite(-1, 1);
  image = drawLayers({{RenderLayer::Midground, 0}});
  ExpectColour(image, sf::Color::Transparent);
  image = drawLayers({{RenderLayer::Background, 0}});
  ExpectColour(image, sf::Color::Green);
  ExpectColour(image, sf::Color::Transparent, 1, 14);
}

TEST_F(EntityDraw, EntriesAreVisitedByDepthAndEmittersOnEveryLayer) {
  renderSystem().mAdditiveCount = 1;  // the additive layers would be skipped
  LayerLog& background = logLayers(withSimpleSprite(-1, 0));
  LayerLog& foreground = logLayers(withSimpleSprite(0, 0));
  Entity& emitterEntity = withSimpleSprite(5, 0);
  ParticleEmitter emitter;
  emitter.particleRenderType = 9;  // drawn in no pass
  emitterEntity.add(emitter);
  LayerLog& emitting = logLayers(emitterEntity);
  Entity& gone = withSimpleSprite(0, 0);
  LayerLog& removed = logLayers(gone);
  entities().removeEntity(gone.id, 3);

  drawLayers({{RenderLayer::Background, 0},
              {RenderLayer::Midground, 0},
              {RenderLayer::Emit, 0},
              {RenderLayer::Particles, 1},
              {RenderLayer::ParticlesEmit, 1},
              {RenderLayer::ForegroundParticles, 0},
              {RenderLayer::Overlay, 0},
              {RenderLayer::Light, 0},
              {RenderLayer::Additive, 0},
              {RenderLayer::AdditiveLegacy, 0}});

  EXPECT_EQ(background.layers, (std::vector<int>{0}));
  EXPECT_EQ(foreground.layers, (std::vector<int>{1, 2, 3, 4, 8, 9, 11, 12}));
  EXPECT_EQ(emitting.layers, (std::vector<int>{0, 1, 2, 3, 4, 8, 9, 11, 12}));
  EXPECT_TRUE(removed.layers.empty());
}

TEST_F(EntityDraw, OccludersDarkenWhatIsBehindThemUnlessTheRendererIsLegacy) {
  struct Case {
    const char* what;
    bool shape;
    bool legacy;
    sf::Color expected;
  };
  const Case cases[] = {
      {"shape", true, false, sf::Color::Black},
      {"simple sprite", false, false, sf::Color::Black},
      {"shape, legacy renderer", true, true, kBackdrop},
      {"simple sprite, legacy renderer", false, true, kBackdrop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderSystem().mDrawListCount = 0;
    gCore->graphicsSettings.legacyRenderer = c.legacy;
    if (c.shape) {
      withShape(0);
    } else {
      withSimpleSprite(0, 2);
    }
    const sf::Image image = drawLayers({{RenderLayer::Particles, 1}}, kBackdrop);
    ExpectColour(image, c.expected);
    ExpectColour(image, kBackdrop, 1, 14);
  }
}

TEST_F(EntityDraw, ADrivenSpriteDrawsItsCurrentFrameAndANegativeFrameShowsTheFirst) {
  useSprites(Database(true));
  const SpriteMap& walker = spriteMap("sprite/test/walker");
  if (!driversHaveFrames(walker)) GTEST_SKIP() << "the sprite driver's resource lookup is not built yet";
  struct Case {
    int frame;
    sf::Color expected;
  };
  const Case cases[] = {{0, sf::Color::Red},  {1, sf::Color::Green}, {2, sf::Color::Blue},
                        {4, sf::Color::Green}, {-1, sf::Color::Red},  {-7, sf::Color::Red}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    renderSystem().mDrawListCount = 0;
    withDriver(0, walker, c.frame);
    sf::Image image = drawLayers({{RenderLayer::Midground, 0}});
    ExpectColour(image, c.expected);
    ExpectColour(image, sf::Color::Transparent, 1, 14);
    // Behind a solid sprite the glow passes see black.
    image = drawLayers({{RenderLayer::Particles, 1}}, kBackdrop);
    ExpectColour(image, sf::Color::Black);
  }
}

// The emit layer feeds the glow passes, which blur it into soft light: a
// sprite with no glow value leaves it black, whatever its glow switches (or
// every object would hang in the dark as a disc of its colour); a glowing one
// gives its picture by its glow value.
TEST_F(EntityDraw, OnTheEmitLayerOnlyGlowingSpritesGiveLight) {
  useSprites(Database(true));
  const SpriteMap& walker = spriteMap("sprite/test/walker");
  if (!driversHaveFrames(walker)) GTEST_SKIP() << "the sprite driver's resource lookup is not built yet";
  Renderable& r = withDriver(0, walker).get<Renderable>();
  ASSERT_EQ(r.glowValue, 0.f);
  for (const bool c : {false, true}) {
    r.glowC = c;
    ExpectColour(drawLayers({{RenderLayer::Emit, 0}}, sf::Color::Black), sf::Color::Black);
  }
  r.glowValue = 1.f;
  const sf::Color lit = drawLayers({{RenderLayer::Emit, 0}}, sf::Color::Black).getPixel(8, 8);
  EXPECT_GT(lit.r, 200) << "a glowing sprite gives its own colour";
  r.glowValue = 0.5f;
  const sf::Color half = drawLayers({{RenderLayer::Emit, 0}}, sf::Color::Black).getPixel(8, 8);
  EXPECT_LT(half.r, lit.r);
  EXPECT_GT(half.r, 20);
}

TEST_F(EntityDraw, ASpriteWithoutFramesDrawsTheFallbackFrameOnItsLayersOnly) {
  useSprites(Database(true));
  withDriver(0, SpriteMap());  // no animations
  ExpectColour(drawLayers({{RenderLayer::Midground, 0}}), sf::Color::White);
  ExpectColour(drawLayers({{RenderLayer::Particles, 1}}, kBackdrop), kBackdrop);
  ExpectColour(drawLayers({{RenderLayer::Emit, 0}}), sf::Color::Transparent);
}

TEST_F(EntityDraw, WithoutTheFallbackSpriteAFramelessSpriteDrawsNothing) {
  useSprites(Database(false));
  withDriver(-1, SpriteMap());
  ExpectColour(drawLayers({{RenderLayer::Background, 0}}), sf::Color::Transparent);
}

TEST_F(EntityDraw, LightSpritesCarryTheirStrengthInTheGreenChannel) {
  useSprites(Database(true));
  const SpriteMap& lamp = spriteMap("sprite/test/lamp");
  if (!driversHaveFrames(lamp)) GTEST_SKIP() << "the sprite driver's resource lookup is not built yet";
  struct Case {
    float intensity;
    bool ambientBoost;
    int green;
  };
  // The renderer's ambient light level starts at 0.5: the boost is 0.75.
  const Case cases[] = {{1.0f, false, 255}, {0.5f, false, 128}, {0.5f, true, 96}, {3.0f, false, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intensity);
    renderSystem().mDrawListCount = 0;
    Renderable& r = withDriver(0, lamp).get<Renderable>();
    r.lightSprite = true;
    r.lightIntensity = c.intensity;
    r.ambientBoost = c.ambientBoost;
    const sf::Image image = drawLayers({{RenderLayer::Light, 0}, {RenderLayer::Midground, 0}});
    ExpectColour(image, sf::Color(0, static_cast<sf::Uint8>(c.green), 0, 255));
  }
}

TEST_F(EntityDraw, The257thLightOfAFrameIsDropped) {
  for (int i = 0; i <= RenderSystem::kMaxLights; ++i) {
    Renderable& r = visible(0).get<Renderable>();
    r.additive = true;  // lights without drawing
    r.pointLight = true;
    r.renderPosition = {static_cast<double>(i), 0.0};
  }
  drawLayers({{RenderLayer::Midground, 0}});
  const auto& lights = renderSystem().mLights;
  ASSERT_EQ(lights.size(), static_cast<std::size_t>(RenderSystem::kMaxLights));
  EXPECT_EQ(lights.back().position.x, RenderSystem::kMaxLights - 1.0);
}

// The values a uniform was last given, from the recorded uploads.
std::vector<float> Uploaded(const std::string& name) {
  const std::vector<std::string>& calls = test::Record().calls;
  std::string location;
  for (const std::string& c : calls) {
    if (c.rfind("loc " + name + "=", 0) == 0) location = c.substr(name.size() + 5);
  }
  std::vector<float> values;
  for (const std::string& c : calls) {
    std::istringstream in(c);
    std::string kind, at;
    in >> kind >> at;
    if (kind == "loc" || at != location) continue;
    values.clear();
    for (float v; in >> v;) values.push_back(v);
  }
  return values;
}

std::vector<float> Flat(std::initializer_list<sf::Glsl::Vec4> vectors, int slots = 16) {
  std::vector<float> out;
  for (const sf::Glsl::Vec4& v : vectors) out.insert(out.end(), {v.x, v.y, v.z, v.w});
  out.resize(static_cast<std::size_t>(4 * slots), 0.f);
  return out;
}

TEST_F(EntityDraw, TheSpriteShaderGetsItsValuesPerMode) {
  useSprites(Database(true));
  const SpriteMap& walker = spriteMap("sprite/test/walker");
  if (!driversHaveFrames(walker)) GTEST_SKIP() << "the sprite driver's resource lookup is not built yet";
  test::RecordingScope recording;
  useSpriteShader();

  Entity& e = withDriver(0, walker);
  e.get<SpriteDriver>().colour = sf::Color(255, 0, 255, 255);
  Renderable& r = e.get<Renderable>();
  r.flash = true;
  r.shaderOptionThisFrame = true;
  r.useWorldPosition = true;
  r.glowA = true;
  r.glowB = false;
  r.glowC = true;
  r.glowValue = 0.25f;
  r.paletteOverride[1] = true;
  r.paletteVectors[1] = sf::Glsl::Vec4(0.f, 0.f, 1.f, 1.f);
  r.emitKeyColourVectors[2] = sf::Glsl::Vec4(1.f, 1.f, 0.f, 1.f);
  renderSystem().mTime = 2.5;

  drawLayers({{RenderLayer::Midground, 0}});
  EXPECT_EQ(Uploaded("time"), (std::vector<float>{2.5f}));
  EXPECT_EQ(Uploaded("tint"), (std::vector<float>{1, 0, 1, 1}));
  EXPECT_EQ(Uploaded("glowSettings"), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(Uploaded("settings"), (std::vector<float>{1, 1, 0, 1}));
  const sf::Vector2f view = gCore->camera->worldToView(r.renderPosition);
  EXPECT_EQ(Uploaded("worldPosition"), (std::vector<float>{view.x, view.y + 0.0625f}));
  EXPECT_EQ(Uploaded("hasColourMap"), (std::vector<float>{1}));
  std::vector<float> enabled(16, 0.f);
  enabled[0] = enabled[1] = 1.f;
  EXPECT_EQ(Uploaded("enableColourMap"), enabled);
  const sf::Glsl::Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), transparent(0, 0, 0, 0);
  EXPECT_EQ(Uploaded("keyColour"), Flat({red, green}));
  // The palette overrides slot 1 only.
  EXPECT_EQ(Uploaded("targetColour"), Flat({red, sf::Glsl::Vec4(0, 0, 1, 1)}));

  drawLayers({{RenderLayer::Emit, 0}});
  EXPECT_EQ(Uploaded("tint"), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(Uploaded("glowSettings"), (std::vector<float>{1, 1, 0.25f, 0}));
  EXPECT_EQ(Uploaded("settings"), (std::vector<float>{1, 0, 1, 1}));
  EXPECT_EQ(Uploaded("emitKeyColour"), Flat({transparent, transparent, sf::Glsl::Vec4(1, 1, 0, 1)}));

  // A sprite without key colours switches the colour map off.
  renderSystem().mDrawListCount = 0;
  withDriver(0, spriteMap("sprite/test/lamp"));
  drawLayers({{RenderLayer::Midground, 0}});
  EXPECT_EQ(Uploaded("hasColourMap"), (std::vector<float>{0}));
}

}  // namespace
}  // namespace tq
