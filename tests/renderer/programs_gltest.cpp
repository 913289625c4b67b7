// Every GPU program compiles and links on the system's OpenGL (Mesa under
// Xvfb), and every uniform its class sets is an active uniform of the
// authored source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/support/gltest.h"
#include "renderer/support/recordingprogram.h"
#include "support/capture_logger.h"
#include "tq/renderer/shaders.h"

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

template <typename T>
void CheckProgram(const char* name) {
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
  for (const std::string& uniform : names)
    EXPECT_NE(program->getUniformLocation(uniform.c_str()), -1) << uniform << " is not an active uniform";
}

TEST(Programs, EveryResourceProgramCompilesWithItsUniforms) {
  namespace S = tq::Shaders;
  CheckProgram<S::apply_lighting>("apply_lighting");
  CheckProgram<S::blur_h_alpha>("blur_h_alpha");
  CheckProgram<S::blur_v_alpha>("blur_v_alpha");
  CheckProgram<S::create_distort_texture>("create_distort_texture");
  CheckProgram<S::light_and_composite_fluid>("light_and_composite_fluid");
  CheckProgram<S::render_background_layer>("render_background_layer");
  CheckProgram<S::render_drop_shadow>("render_drop_shadow");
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
