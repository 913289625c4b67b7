// Every GPU program compiles and links on the system's OpenGL (Mesa under
// Xvfb), and every uniform its class sets is an active uniform of the
// authored source.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "renderer/support/gltest.h"
#include "renderer/support/recordingprogram.h"
#include "support/capture_logger.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"

namespace {

// The uniform names a class looks up, in order (from a recording load).
template <typename T>
std::vector<std::string> UniformNames() {
  tq::test::RecordingScope scope;
  T shader;
  shader.load();
  std::vector<std::string> names;
  for (const std::string& call : tq::test::Record().calls)
    if (call.rfind("loc ", 0) == 0) names.push_back(call.substr(4, call.find('=') - 4));
  return names;
}

// A uniform a program is given but need not read: "unused" names it.
template <typename T>
void CheckProgram(const char* name, const char* unused = nullptr) {
  SCOPED_TRACE(name);
  const std::vector<std::string> names = UniformNames<T>();
  tq::test::UseContentHost({64, 48});

  tq::test::LogCapture log;
  T shader;
  shader.load();
  EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0]);
  EXPECT_FALSE(shader.isBound());

  const tq::ShaderSource* source = tq::test::ContentShaderSource(tq::GetResourceID(std::string("shader/") + name));
  ASSERT_NE(source, nullptr);
  auto program = tq::CreateGlShaderProgram();
  ASSERT_TRUE(program->loadFromMemory(tq::SharedVertexText(), source->text));
  for (const std::string& uniform : names) {
    if (unused != nullptr && uniform == unused) continue;
    EXPECT_NE(program->getUniformLocation(uniform.c_str()), -1) << uniform << " is not an active uniform";
  }
}

sf::Texture SolidTexture(sf::Color colour) {
  sf::Image image;
  image.create(16, 16, colour);
  sf::Texture texture;
  texture.loadFromImage(image);
  return texture;
}

// A texture made where another was destroyed (as the pool's textures are on
// a change of preset) is another texture, though at the same address: the
// sampler is sent again, else the program samples the destroyed one.
TEST(ProgramSamplers, ATextureRemadeAtTheSameAddressIsSentAgain) {
  tq::test::RecordingScope scope;
  tq::Shaders::apply_lighting shader;
  shader.load();
  shader.bindProgram();
  tq::test::Record().clear();
  sf::Texture texture = SolidTexture(sf::Color::Red);
  shader.setLightingTexture(&texture);
  shader.setLightingTexture(&texture);
  EXPECT_EQ(tq::test::Record().uploads(), 1);
  const unsigned int before = texture.getNativeHandle();
  texture = SolidTexture(sf::Color::Blue);
  ASSERT_NE(texture.getNativeHandle(), before);
  shader.setLightingTexture(&texture);
  EXPECT_EQ(tq::test::Record().uploads(), 2);
  shader.setLightingTexture(&texture);
  EXPECT_EQ(tq::test::Record().uploads(), 2);
  shader.unbindProgram();
}

// A tile of cell (0, 0) that spills over its east neighbour (1, 0) and the
// empty cell above, drawn into a sub-chunk image at (8, 8) with pad 8.
class TileProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::test::UseContentHost({64, 48});
    defaultTextured.load();
    tq::gRenderHost.defaultTexturedShader = &defaultTextured;
    tile.load();
    mask = textures.createRenderTexture("tile-mask", 144, 144);
    target = textures.createRenderTexture("target", 160, 160);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(target, nullptr);

    // The silhouettes of cells (0, 0) and (1, 0), both of edged block 5, as
    // the mask pass paints them.
    tq::Shaders::render_mask maskShader;
    maskShader.load();
    tq::RenderContext context(mask, "mask");
    context.pushView(tq::ViewMode::Default);
    context.clear(sf::Color::Transparent);
    context.bindShader(maskShader);
    maskShader.setTexture();
    maskShader.setBlend(1.f);
    for (int lx = 0; lx < 2; ++lx) {
      maskShader.setMaskColour(16.f * lx / 255.f, 0.f, kEdged, 1.f);
      sf::Sprite cell(white, sf::IntRect(0, 0, 8, 8));
      cell.setPosition(8.f + 8.f * lx, 128.f);
      context.drawWithBoundShader(cell, sf::RenderStates::Default);
    }
    context.unbindShader();
    context.display();
    context.popView();
  }
  void TearDown() override {
    textures.destroyRenderTexture(mask);
    textures.destroyRenderTexture(target);
    tq::gRenderHost = tq::RenderHost();
  }

  sf::Image paint(const sf::Texture& texture, bool useMask, bool slopeHack, float hue, float edged = 0.f) {
    {
      tq::RenderContext context(target, "tiles");
      context.pushView(tq::ViewMode::Default);
      context.clear(sf::Color::Transparent);
      context.bindShader(tile);
      tile.setTexture();
      tile.setMask(&mask->getRenderTexture().getTexture());
      tile.setHeight(160.f);
      tile.setSubTexOffset(16.f, 16.f);
      tile.setMaskColour(0.f, 0.f, edged, 1.f);
      tile.setUseMask(useMask);
      tile.setSlopeHack(slopeHack);
      tile.setColourShift(hue, 0.f, 1.f, 0.f);
      // Cell (0, 0) sits at (0, 120) of the image.
      sf::Sprite sprite(texture, sf::IntRect(0, 0, 16, 16));
      sprite.setPosition(16.f, 128.f);
      context.drawWithBoundShader(sprite, sf::RenderStates::Default);
      context.unbindShader();
      context.display();
      context.popView();
    }
    return target->getRenderTexture().getTexture().copyToImage();
  }

  static constexpr float kEdged = 5.f / 255.f;
  tq::Shaders::default_textured defaultTextured;
  tq::Shaders::render_tile tile;
  tq::TextureManager textures;
  tq::RenderTextureFBO* mask = nullptr;
  tq::RenderTextureFBO* target = nullptr;
  sf::Texture white = SolidTexture(sf::Color::White);
};

TEST_F(TileProgramTest, MaskAndSlopeCutTheTile) {
  struct Case {
    bool useMask, slopeHack;
    float edged;
    bool own, neighbour, above;  // painted in cell (0, 0), (1, 0), (0, 1)
  };
  const Case cases[] = {
      {false, false, 0.f, true, true, true},
      {true, false, 0.f, true, false, true},         // off the other block, onto air
      {true, false, kEdged, true, true, true},       // edges join the same edged block
      {true, false, 6.f / 255.f, true, false, true}, // but not another one
      {false, true, 0.f, true, false, false},        // its own silhouette only
      {false, true, kEdged, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "useMask " << c.useMask << " slopeHack " << c.slopeHack << " edged "
                                    << c.edged * 255.f);
    const sf::Image image = paint(white, c.useMask, c.slopeHack, 0.f, c.edged);
    EXPECT_EQ(image.getPixel(19, 140).a, c.own ? 255 : 0);
    EXPECT_EQ(image.getPixel(27, 140).a, c.neighbour ? 255 : 0);
    EXPECT_EQ(image.getPixel(19, 132).a, c.above ? 255 : 0);
    EXPECT_EQ(image.getPixel(35, 140).a, 0);  // outside the sprite
  }
}

TEST_F(TileProgramTest, ColourShiftTurnsTheHue) {
  const sf::Texture red = SolidTexture(sf::Color::Red);
  const sf::Image image = paint(red, false, false, 1.f / 3.f);
  const sf::Color c = image.getPixel(19, 140);
  EXPECT_LE(c.r, 1);
  EXPECT_GE(c.g, 254);
  EXPECT_LE(c.b, 1);
  EXPECT_EQ(c.a, 255);
  const sf::Color unshifted = paint(red, false, false, 0.f).getPixel(19, 140);
  EXPECT_EQ(unshifted, sf::Color::Red);
}

// The fluid layer carries each pixel's kind in green (and a depth in blue),
// not a colour: the composition shows every kind in its own colour over the
// scene, never the code itself.
TEST(Programs, FluidCompositionShowsEachKindInItsOwnColour) {
  tq::test::UseContentHost({64, 48});
  tq::Shaders::light_and_composite_fluid program;
  program.load();
  tq::TextureManager textures;
  tq::RenderTextureFBO* target = textures.createRenderTexture("fluid-target", 32, 32);
  ASSERT_NE(target, nullptr);
  const sf::Texture scene = SolidTexture(sf::Color(128, 128, 128, 255));
  const sf::Texture clear = SolidTexture(sf::Color::Transparent);

  struct Case {
    const char* kind;
    std::uint8_t code;
    sf::Color colour;  // the kind's own colour
  };
  const Case cases[] = {{"water", 0, sf::Color(119, 159, 238)},
                        {"swamp", 63, sf::Color(73, 168, 110)},
                        {"mud", 191, sf::Color(147, 128, 86)},
                        {"lava", 255, sf::Color(255, 219, 123)}};
  // One picture each: the program's texture setting sends a new texture only.
  std::vector<sf::Texture> fluids;
  fluids.reserve(8);
  for (const Case& c : cases) {
    for (std::uint8_t depth : {std::uint8_t(0), std::uint8_t(255)}) {
      SCOPED_TRACE(testing::Message() << c.kind << " depth code " << int(depth));
      const sf::Texture& fluid = fluids.emplace_back(SolidTexture(sf::Color(255, c.code, depth, 255)));
      {
        tq::RenderContext context(target, "fluid");
        context.clear(sf::Color::Transparent);
        context.bindShader(program);
        program.setInvWindowSize({1.f / 32.f, 1.f / 32.f});
        program.setZoom(1.f);
        program.setCompositeTexture(&scene);
        program.setSceneBlurredTexture(&scene);
        program.setFluidTexture(&fluid);
        program.setFluidDecorationTexture(&clear);
        program.setFgTexture(&clear);
        program.setEnableLighting(false);
        program.setEnableReflection(false);
        context.drawFullScreenEffect();
        context.unbindShader();
        context.display();
      }
      const sf::Color got = target->getRenderTexture().getTexture().copyToImage().getPixel(16, 16);
      // Between the grey behind and the kind's colour, on the kind's side.
      for (auto [have, own] : {std::pair{got.r, c.colour.r}, std::pair{got.g, c.colour.g},
                               std::pair{got.b, c.colour.b}}) {
        EXPECT_LE(std::abs(int(have) - int(own)), std::abs(128 - int(own)) / 2 + 2)
            << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " for "
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
      }
    }
  }
  textures.destroyRenderTexture(target);
  tq::gRenderHost = tq::RenderHost();
}

TEST(Programs, EveryResourceProgramCompilesWithItsUniforms) {
  namespace S = tq::Shaders;
  CheckProgram<S::apply_lighting>("apply_lighting");
  CheckProgram<S::blur_h_alpha>("blur_h_alpha");
  CheckProgram<S::blur_v_alpha>("blur_v_alpha");
  CheckProgram<S::create_distort_texture>("create_distort_texture");
  CheckProgram<S::light_and_composite_fluid>("light_and_composite_fluid");
  // The layers' hue turns with the clock, worked out once a draw (hueTurn).
  CheckProgram<S::render_background_layer>("render_background_layer", "time");
  CheckProgram<S::render_drop_shadow>("render_drop_shadow");
  CheckProgram<S::render_portrait>("render_portrait");
  CheckProgram<S::render_sprite>("render_sprite");
  CheckProgram<S::render_with_mask>("render_with_mask");
  CheckProgram<S::scene_comp>("scene_comp");
  CheckProgram<S::scene_comp_1b>("scene_comp_1b");
  CheckProgram<S::scene_comp_2>("scene_comp_2");
  CheckProgram<S::sky>("sky");
  CheckProgram<S::tone_map>("tone_map");
  CheckProgram<S::window_composite>("window_composite");
  CheckProgram<S::render_mask>("render_mask");
  CheckProgram<S::render_tile>("render_tile");
}

TEST(Programs, BuiltInProgramsCompile) {
  tq::test::UseContentHost({64, 48});
  tq::test::LogCapture log;
  tq::Shaders::default_textured textured;
  textured.load();
  tq::Shaders::default_untextured untextured;
  untextured.load();
  EXPECT_TRUE(log.lines().empty());
}

TEST(Programs, SourceWithoutAUniformStillLoads) {
  tq::test::UseContentHost({64, 48});
  static const tq::ShaderSource lacking{
      "#version 120\nuniform vec4 maskcol;\nuniform sampler2D tex;\nvoid main() {\n"
      "  gl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * maskcol;\n}\n"};
  tq::gRenderHost.findShaderSource = [](tq::ResourceID) { return &lacking; };
  tq::test::LogCapture log;
  tq::Shaders::render_mask mask;
  mask.load();
  mask.bindProgram();
  mask.setBlend(0.5f);  // "blend" is not in the source: no effect, no error
  mask.unbindProgram();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
