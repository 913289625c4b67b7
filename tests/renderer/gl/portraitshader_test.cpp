// The portrait program over a recording program: what load() sends and when
// each setter sends again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "renderer/support/recordingprogram.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"

namespace {

using tq::test::Record;
using Calls = std::vector<std::string>;

class PortraitShaderTest : public testing::Test {
 protected:
  tq::test::RecordingScope scope;
  tq::Shaders::render_portrait shader;
};

TEST_F(PortraitShaderTest, LoadLooksUpInOrderAndSendsTheDefaults) {
  shader.load();
  const Calls expected = {"load",     "bind",      "loc tex=0", "loc locked=1", "loc selected=2", "loc time=3",
                          "current 0", "int 1 0", "int 2 0",   "float 3 0",    "unbind"};
  EXPECT_EQ(Record().calls, expected);
  EXPECT_FALSE(shader.isBound());
  EXPECT_STREQ(shader.getName(), "render_portrait");
}

// Each setter: the loaded default is not sent, a new value is sent once, a
// return to the default is sent, and the legacy renderer sends every call.
TEST_F(PortraitShaderTest, SettersSendOnlyChanges) {
  using Setter = void (*)(tq::Shaders::render_portrait&, bool changed);
  struct Case {
    const char* name;
    Setter set;
    const char* sent;
    const char* back;
  };
  const Case cases[] = {
      {"locked", [](tq::Shaders::render_portrait& s, bool c) { s.setLocked(c); }, "int 1 1", "int 1 0"},
      {"selected", [](tq::Shaders::render_portrait& s, bool c) { s.setSelected(c); }, "int 2 1", "int 2 0"},
      {"time", [](tq::Shaders::render_portrait& s, bool c) { s.setTime(c ? 14.6f : 0.f); }, "float 3 14.6", "float 3 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tq::gRenderHost.legacyRenderer = false;
    tq::Shaders::render_portrait s;
    s.load();
    s.bindProgram();
    Record().clear();
    c.set(s, false);
    c.set(s, true);
    c.set(s, true);
    c.set(s, false);
    EXPECT_EQ(Record().calls, (Calls{c.sent, c.back}));
    tq::gRenderHost.legacyRenderer = true;
    Record().clear();
    c.set(s, false);
    c.set(s, false);
    EXPECT_EQ(Record().calls, (Calls{c.back, c.back}));
  }
}

TEST_F(PortraitShaderTest, TextureIsSentAgainOnlyForTheLegacyRenderer) {
  shader.load();
  shader.bindProgram();
  Record().clear();
  shader.setTex(sf::Shader::CurrentTexture);
  shader.setTex(sf::Shader::CurrentTexture);
  EXPECT_EQ(Record().uploads(), 0);
  tq::gRenderHost.legacyRenderer = true;
  shader.setTex(sf::Shader::CurrentTexture);
  shader.setTex(sf::Shader::CurrentTexture);
  EXPECT_EQ(Record().calls, (Calls{"current 0", "current 0"}));
}

TEST_F(PortraitShaderTest, SettersNeedTheProgramBound) {
  shader.load();
  Record().clear();
  TQ_EXPECT_FATAL(shader.setLocked(false), "Check failed: (isBound()): ");
  TQ_EXPECT_FATAL(shader.setSelected(true), "Check failed: (isBound()): ");
  TQ_EXPECT_FATAL(shader.setTime(1.f), "Check failed: (isBound()): ");
  tq::gRenderHost.legacyRenderer = true;
  TQ_EXPECT_FATAL(shader.setTex(sf::Shader::CurrentTexture), "Check failed: (isBound()): ");
  EXPECT_EQ(Record().uploads(), 0);
}

}  // namespace
