// The shader classes' rules, headless over a recording program: what load()
// sends, when a setter sends, the legacy re-send, the colour scaling and the
// null-texture check.
#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <cmath>
#include <limits>

#include "renderer/support/fatal.h"
#include "renderer/support/recordingprogram.h"
#include "support/capture_logger.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"

namespace {

using tq::test::Record;

class ShaderTest : public testing::Test {
 protected:
  tq::test::RecordingScope scope;
};

TEST_F(ShaderTest, LoadLooksUpInOrderAndSendsTheZeroCaches) {
  tq::Shaders::apply_lighting shader;
  shader.load();
  const std::vector<std::string> expected = {
      "load",
      "bind",
      "loc invWindowSize=0",
      "loc texture=1",
      "loc lightingTexture=2",
      "loc torchTexture=3",
      "loc mixSkyColour=4",
      "loc skyColour=5",
      "loc emitTexture=6",
      "loc useEmitTexture=7",
      "loc applyArtificalLightToBlackness=8",
      "loc ambientLight=9",
      "loc naturalLight=10",
      "vec2 0 0 0",
      "current 1",
      "current 2",
      "current 3",
      "int 4 0",
      "vec4 5 0 0 0 0",
      "current 6",
      "int 7 0",
      "int 8 0",
      "float 9 0",
      "float 10 0",
      "unbind",
  };
  EXPECT_EQ(Record().calls, expected);
  EXPECT_FALSE(shader.isBound());
  EXPECT_STREQ(shader.getName(), "apply_lighting");
}

TEST_F(ShaderTest, SettersSendOnlyChangedValues) {
  tq::Shaders::apply_lighting shader;
  shader.load();
  shader.bindProgram();
  Record().clear();

  // The zero values load() sent are not sent again.
  shader.setAmbientLight(0.f);
  shader.setMixSkyColour(false);
  shader.setInvWindowSize({0.f, 0.f});
  shader.setSkyColour(sf::Glsl::Vec4(0, 0, 0, 0));
  EXPECT_EQ(Record().uploads(), 0);

  shader.setAmbientLight(0.5f);
  EXPECT_EQ(Record().last(), "float 9 0.5");
  shader.setAmbientLight(0.5f);
  shader.setMixSkyColour(true);
  shader.setMixSkyColour(true);
  shader.setInvWindowSize({0.f, 0.25f});
  shader.setInvWindowSize({0.f, 0.25f});
  EXPECT_EQ(Record().uploads(), 3);

  // A NaN never equals the cache.
  Record().clear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  shader.setNaturalLight(nan);
  shader.setNaturalLight(nan);
  EXPECT_EQ(Record().uploads(), 2);
}

TEST_F(ShaderTest, ColourOverloadScalesBytesAndCompares) {
  tq::Shaders::apply_lighting shader;
  shader.load();
  shader.bindProgram();
  Record().clear();
  shader.setSkyColour(sf::Color(255, 0, 0, 255));
  EXPECT_EQ(Record().last(), "vec4 5 1 0 0 1");
  shader.setSkyColour(sf::Color(255, 0, 0, 255));
  shader.setSkyColour(sf::Glsl::Vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(Record().uploads(), 1);
  // -0 differs from 0 bit for bit.
  shader.setSkyColour(sf::Glsl::Vec4(1.f, -0.f, 0.f, 1.f));
  EXPECT_EQ(Record().uploads(), 2);
}

TEST_F(ShaderTest, TextureSamplersComparePointersAndRejectNull) {
  tq::Shaders::apply_lighting shader;
  shader.load();
  shader.bindProgram();
  Record().clear();
  // Only addresses are compared and recorded: no texture is made (that
  // would need a display).
  alignas(sf::Texture) unsigned char storage[2][sizeof(sf::Texture)] = {};
  const auto* a = reinterpret_cast<const sf::Texture*>(storage[0]);
  const auto* b = reinterpret_cast<const sf::Texture*>(storage[1]);
  shader.setLightingTexture(a);
  shader.setLightingTexture(a);
  EXPECT_EQ(Record().uploads(), 1);
  shader.setLightingTexture(b);
  EXPECT_EQ(Record().uploads(), 2);
  TQ_EXPECT_FATAL(shader.setLightingTexture(nullptr), "Check failed: (lightingTexture_ != nullptr): ");
  EXPECT_EQ(Record().uploads(), 2);
  // The cache now holds null: null again returns before the check.
  tq::test::LogCapture log;
  shader.setLightingTexture(nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ShaderTest, LegacyRendererSendsEveryCall) {
  tq::Shaders::render_background_layer shader;
  shader.load();
  shader.bindProgram();
  Record().clear();
  shader.setTime(1.f);
  shader.setTime(1.f);
  shader.setTexture(sf::Shader::CurrentTexture);  // current texture: nothing to send
  EXPECT_EQ(Record().uploads(), 1);

  tq::gRenderHost.legacyRenderer = true;
  Record().clear();
  shader.setTime(1.f);
  shader.setTime(1.f);
  shader.setTexture(sf::Shader::CurrentTexture);
  shader.setTexture(sf::Shader::CurrentTexture);
  EXPECT_EQ(Record().uploads(), 4);
  EXPECT_EQ(Record().last(), "current 8");
}

TEST_F(ShaderTest, SettersNeedTheProgramBound) {
  tq::Shaders::scene_comp shader;
  shader.load();
  Record().clear();
  TQ_EXPECT_FATAL(shader.setTime(2.f), "Check failed: (isBound()): ");
  TQ_EXPECT_FATAL(shader.setInvWindowSize({1.f, 1.f}), "Check failed: (isBound()): ");
  EXPECT_EQ(Record().uploads(), 0);
}

TEST_F(ShaderTest, ProgramsKeepSeparateCaches) {
  tq::Shaders::scene_comp a;
  tq::Shaders::scene_comp_2 b;
  a.load();
  b.load();
  a.bindProgram();
  b.bindProgram();
  Record().clear();
  a.setTime(3.f);
  b.setTime(3.f);
  EXPECT_EQ(Record().uploads(), 2);
}

TEST_F(ShaderTest, ArraysCompareEveryElement) {
  tq::Shaders::render_sprite sprite;
  sprite.load();
  sprite.bindProgram();
  Record().clear();
  sf::Glsl::Vec4 keys[16] = {};
  sprite.setKeyColour(keys);
  EXPECT_EQ(Record().uploads(), 0);
  keys[15].w = 1.f;
  sprite.setKeyColour(keys);
  sprite.setKeyColour(keys);
  EXPECT_EQ(Record().uploads(), 1);
  int enable[16] = {};
  enable[3] = 1;
  sprite.setEnableColourMap(enable);
  sprite.setEnableColourMap(enable);
  EXPECT_EQ(Record().uploads(), 2);
  EXPECT_EQ(Record().last(), "ints 6 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0");

  // The five vectors of a colour-levels record.
  tq::Shaders::scene_comp_2 comp;
  comp.load();
  comp.bindProgram();
  Record().clear();
  const tq::ColourLevels fire = tq::GetColourLevels(tq::CL_FIRE);
  const sf::Glsl::Vec3 levels[5] = {{fire.inMin[0], fire.inMin[1], fire.inMin[2]},
                                    {fire.inGamma[0], fire.inGamma[1], fire.inGamma[2]},
                                    {fire.inMax[0], fire.inMax[1], fire.inMax[2]},
                                    {fire.outMin[0], fire.outMin[1], fire.outMin[2]},
                                    {fire.outMax[0], fire.outMax[1], fire.outMax[2]}};
  comp.setColourLevels(levels);
  comp.setColourLevels(levels);
  EXPECT_EQ(Record().uploads(), 1);
  EXPECT_EQ(Record().last(), "vec3s 4 0 0 0 1 1 1 0.81 1 1 0 0 0 1 1 0.87");
}

TEST_F(ShaderTest, MaskProgram) {
  tq::Shaders::render_mask mask;
  mask.load();
  EXPECT_EQ(Record().calls[2], "loc maskcol=0");
  EXPECT_EQ(Record().calls[4], "loc tex=2");
  mask.bindProgram();
  Record().clear();
  mask.setTexture();
  mask.setMaskColour(0.2f, 0.4f, 0.6f, 1.f);
  mask.setMaskColour(0.2f, 0.4f, 0.6f, 1.f);
  mask.setBlend(1.f);
  EXPECT_EQ(Record().uploads(), 2);
  tq::gRenderHost.legacyRenderer = true;
  Record().clear();
  mask.setMaskColour(0.2f, 0.4f, 0.6f, 1.f);
  mask.setMaskColour(0.2f, 0.4f, 0.6f, 1.f);
  mask.setTexture();
  EXPECT_EQ(Record().uploads(), 3);
}

TEST_F(ShaderTest, TileProgramLoadsInOrderWithZeroValues) {
  tq::Shaders::render_tile tile;
  tile.load();
  const std::vector<std::string> expected = {
      "load",
      "bind",
      "loc tex=0",
      "loc mask=1",
      "loc height=2",
      "loc subTexOffset=3",
      "loc maskcol=4",
      "loc useMask=5",
      "loc slopeHack=6",
      "loc colourShift=7",
      "loc hueShift=8",
      "current 0",
      "current 1",
      "float 2 0",
      "vec2 3 0 0",
      "vec4 4 0 0 0 0",
      "int 5 0",
      "int 6 0",
      "vec4 7 0 0 0 0",
      "vec2 8 0 0",
      "unbind",
  };
  EXPECT_EQ(Record().calls, expected);
  EXPECT_STREQ(tile.getName(), "render_tile");
}

// Each value setter: the loaded zero is not sent, a new value is sent once,
// and the legacy renderer sends every call.
TEST_F(ShaderTest, TileProgramValueSetters) {
  using Setter = void (*)(tq::Shaders::render_tile&, bool zero);
  struct Case {
    const char* name;
    Setter set;
    const char* sent;
  };
  const Case cases[] = {
      {"height", [](tq::Shaders::render_tile& s, bool z) { s.setHeight(z ? 0.f : 720.f); }, "float 2 720"},
      {"subTexOffset", [](tq::Shaders::render_tile& s, bool z) { s.setSubTexOffset(z ? 0.f : 9.f, z ? 0.f : 155.f); }, "vec2 3 9 155"},
      {"maskcol", [](tq::Shaders::render_tile& s, bool z) { s.setMaskColour(z ? 0.f : 0.25f, 0.f, 0.f, z ? 0.f : 1.f); }, "vec4 4 0.25 0 0 1"},
      {"useMask", [](tq::Shaders::render_tile& s, bool z) { s.setUseMask(!z); }, "int 5 1"},
      {"slopeHack", [](tq::Shaders::render_tile& s, bool z) { s.setSlopeHack(!z); }, "int 6 1"},
      {"colourShift", [](tq::Shaders::render_tile& s, bool z) { s.setColourShift(0.f, 0.f, z ? 0.f : 0.5f, 0.f); }, "vec4 7 0 0 0.5 0"},
      {"hueShift", [](tq::Shaders::render_tile& s, bool z) { s.setHueShift(z ? 0.f : 0.1f, 0.f); }, "vec2 8 0.1 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tq::gRenderHost.legacyRenderer = false;
    tq::Shaders::render_tile tile;
    tile.load();
    tile.bindProgram();
    Record().clear();
    c.set(tile, true);
    EXPECT_EQ(Record().uploads(), 0);
    c.set(tile, false);
    c.set(tile, false);
    EXPECT_EQ(Record().calls, (std::vector<std::string>{c.sent}));
    tq::gRenderHost.legacyRenderer = true;
    Record().clear();
    c.set(tile, false);
    c.set(tile, false);
    EXPECT_EQ(Record().calls, (std::vector<std::string>{c.sent, c.sent}));
    // Unbound, even an unchanged value is fatal and sends nothing.
    tile.unbindProgram();
    tq::gRenderHost.legacyRenderer = false;
    Record().clear();
    TQ_EXPECT_FATAL(c.set(tile, false), "Check failed: (isBound()): ");
    EXPECT_EQ(Record().uploads(), 0);
  }
}

TEST_F(ShaderTest, TileProgramTextureAndMask) {
  alignas(sf::Texture) unsigned char storage[2][sizeof(sf::Texture)] = {};
  const auto* a = reinterpret_cast<const sf::Texture*>(storage[0]);
  const auto* b = reinterpret_cast<const sf::Texture*>(storage[1]);
  tq::Shaders::render_tile tile;
  tile.load();
  tile.bindProgram();
  Record().clear();

  // The current texture load() sent stands.
  tile.setTexture();
  EXPECT_EQ(Record().uploads(), 0);

  // Null over the loaded null returns before the check.
  {
    tq::test::LogCapture log;
    tile.setMask(nullptr);
    EXPECT_TRUE(log.lines().empty());
  }
  tile.setMask(a);
  tile.setMask(a);
  EXPECT_EQ(Record().uploads(), 1);
  EXPECT_EQ(Record().last().rfind("texture 1 ", 0), 0u);
  tile.setMask(b);
  EXPECT_EQ(Record().uploads(), 2);
  TQ_EXPECT_FATAL(tile.setMask(nullptr), "Check failed: (mask_ != nullptr): ");
  EXPECT_EQ(Record().uploads(), 2);

  tq::gRenderHost.legacyRenderer = true;
  Record().clear();
  tile.setTexture();
  tile.setTexture();
  tile.setMask(a);
  tile.setMask(a);
  EXPECT_EQ(Record().calls[0], "current 0");
  EXPECT_EQ(Record().uploads(), 4);
  // The cache holds a pointer again; with legacy on, null is fatal whatever
  // the cache holds.
  TQ_EXPECT_FATAL(tile.setMask(nullptr), "Check failed: (mask_ != nullptr): ");
  TQ_EXPECT_FATAL(tile.setMask(nullptr), "Check failed: (mask_ != nullptr): ");
}

TEST_F(ShaderTest, TileProgramSamplersNeedItBound) {
  alignas(sf::Texture) unsigned char storage[sizeof(sf::Texture)] = {};
  const auto* a = reinterpret_cast<const sf::Texture*>(storage);
  tq::Shaders::render_tile tile;
  tile.load();
  Record().clear();
  TQ_EXPECT_FATAL(tile.setMask(a), "Check failed: (isBound()): ");
  TQ_EXPECT_FATAL(tile.setMask(nullptr), "Check failed: (isBound()): ");
  tq::gRenderHost.legacyRenderer = true;
  TQ_EXPECT_FATAL(tile.setTexture(), "Check failed: (isBound()): ");
  EXPECT_EQ(Record().uploads(), 0);
}

TEST_F(ShaderTest, DefaultTexturedTextureOnlyForLegacy) {
  tq::Shaders::default_textured shader;
  shader.load();
  EXPECT_EQ(Record().calls, (std::vector<std::string>{"load", "bind", "loc u_tex=0", "current 0", "unbind"}));
  Record().clear();
  {
    tq::test::LogCapture log;
    shader.setTexture(sf::Shader::CurrentTexture);  // unbound, but nothing to send
    EXPECT_TRUE(log.lines().empty());
  }
  tq::gRenderHost.legacyRenderer = true;
  TQ_EXPECT_FATAL(shader.setTexture(sf::Shader::CurrentTexture), "Check failed: (isBound()): ");
  shader.bindProgram();
  Record().clear();
  shader.setTexture(sf::Shader::CurrentTexture);
  EXPECT_EQ(Record().calls, (std::vector<std::string>{"current 0"}));

  tq::Shaders::default_untextured untextured;
  Record().clear();
  untextured.load();
  EXPECT_EQ(Record().calls, (std::vector<std::string>{"load"}));
}

TEST_F(ShaderTest, MissingUniformLoadsWithoutError) {
  Record().missing = {"blend"};
  tq::Shaders::render_mask mask;
  tq::test::LogCapture log;
  mask.load();
  mask.bindProgram();
  mask.setBlend(0.5f);
  EXPECT_EQ(Record().last(), "float -1 0.5");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ShaderTest, LoadFailuresNameTheResource) {
  tq::gRenderHost.findShaderSource = [](tq::ResourceID) -> const tq::ShaderSource* { return nullptr; };
  {
    tq::Shaders::sky sky;
    TQ_EXPECT_FATAL(sky.load(), "Check failed: (sh != nullptr): Couldn't find shader/sky");
  }
  tq::test::RecordingScope again;
  Record().failCompile = true;
  {
    tq::Shaders::sky sky;
    TQ_EXPECT_FATAL(sky.load(), "Check failed: (result): Error loading shader shader/sky");
  }
  {
    tq::Shaders::default_textured textured;
    TQ_EXPECT_FATAL(textured.load(), "Check failed: (result): Couldn't load default_textured shader");
    tq::Shaders::default_untextured untextured;
    TQ_EXPECT_FATAL(untextured.load(), "Check failed: (result): Couldn't load default_untextured shader");
  }
}

TEST(SharedVertexText, IsGlsl120WithColourUniform) {
  const std::string& text = tq::SharedVertexText();
  EXPECT_EQ(text.rfind("#version 120\n", 0), 0u);
  EXPECT_NE(text.find("uniform vec4 u_colour;"), std::string::npos);
  EXPECT_NE(text.find("gl_FrontColor = gl_Color * u_colour;"), std::string::npos);
}

}  // namespace
