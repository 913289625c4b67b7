#include "tq/renderer/gl/shader.h"

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/renderhost.h"

namespace tq {

Shader::Shader(const char* name) : mProgram(CreateShaderProgram()), mName(name) {}

Shader::~Shader() = default;

void Shader::bindProgram() {
  mProgram->bind();
  mBound = true;
}

void Shader::unbindProgram() {
  mProgram->unbind();
  mBound = false;
}

const std::string& SharedVertexText() {
  static const std::string text =
      "#version 120\n"
      "uniform vec4 u_colour;\n"
      "void main()\n"
      "{\n"
      "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
      "    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\n"
      "    gl_FrontColor = gl_Color * u_colour;\n"
      "}\n";
  return text;
}

std::string FindShaderSource(ResourceID id) {
  const ShaderSource* sh = gRenderHost.findShaderSource ? gRenderHost.findShaderSource(id) : nullptr;
  if (sh == nullptr) {
    TQ_CHECK(sh != nullptr) << "Couldn't find " << GetResourceName(id);
    return std::string();
  }
  return sh->text;
}

void LoadShader(ShaderProgram& program, ResourceID id) {
  const std::string fragment = FindShaderSource(id);
  const bool result = !fragment.empty() && program.loadFromMemory(SharedVertexText(), fragment);
  TQ_CHECK(result) << "Error loading shader " << GetResourceName(id);
}

}  // namespace tq
