// The OpenGL backend of ShaderProgram. SFML 2.5 compiles and links the program
// but only sets uniforms by name, so uniforms go straight to OpenGL by
// location on SFML's program handle. Sampler textures are kept per program
// and bound again on units 1.. each time the program is bound; unit 0 stays
// SFML's, the texture of the drawable being drawn.
#include <GL/glew.h>

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/renderer/gl/shaderprogram.h"

namespace tq {

namespace {

// GLEW needs a current context; try again until one exists.
bool EnsureGlew() {
  static bool ready = false;
  if (ready) return true;
  const GLenum result = glewInit();
  if (result != GLEW_OK) {
    TQ_LOG(ERROR) << "GLEW: " << reinterpret_cast<const char*>(glewGetErrorString(result));
    return false;
  }
  ready = true;
  return true;
}

class GlShaderProgram final : public ShaderProgram {
 public:
  bool loadFromMemory(const std::string& vertex, const std::string& fragment) override {
    mSamplers.clear();
    if (!mShader.loadFromMemory(vertex, fragment)) return false;
    if (!EnsureGlew()) return false;
    // The shared vertex stage multiplies the vertex colour by u_colour; white
    // lets the vertex colour through unchanged.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(handle());
    const GLint colour = glGetUniformLocation(handle(), "u_colour");
    if (colour != -1) glUniform4f(colour, 1.f, 1.f, 1.f, 1.f);
    glUseProgram(static_cast<GLuint>(previous));
    return true;
  }

  int getUniformLocation(const char* name) override {
    if (!EnsureGlew() || handle() == 0) return -1;
    return glGetUniformLocation(handle(), name);
  }

  void setFloat(int location, float value) override { glUniform1f(location, value); }
  void setVec2(int location, float x, float y) override { glUniform2f(location, x, y); }
  void setVec4(int location, const float* v) override { glUniform4f(location, v[0], v[1], v[2], v[3]); }
  void setInt(int location, int value) override { glUniform1i(location, value); }
  void setIntArray(int location, const int* values, int count) override { glUniform1iv(location, count, values); }
  void setVec3Array(int location, const float* v, int count) override { glUniform3fv(location, count, v); }
  void setVec4Array(int location, const float* v, int count) override { glUniform4fv(location, count, v); }

  void setTexture(int location, const sf::Texture& texture) override {
    if (location == -1) return;
    Sampler* sampler = find(location);
    if (!sampler) {
      mSamplers.push_back({location, 0, static_cast<int>(mSamplers.size()) + 1});
      sampler = &mSamplers.back();
    }
    // The name, not the object: a texture deleted later leaves a name that
    // binds as an empty texture instead of a dangling pointer.
    sampler->texture = texture.getNativeHandle();
    glUniform1i(location, sampler->unit);
    bindSampler(*sampler);
    glActiveTexture(GL_TEXTURE0);
  }

  void setCurrentTexture(int location) override {
    if (location == -1) return;
    for (auto it = mSamplers.begin(); it != mSamplers.end(); ++it) {
      if (it->location == location) {
        mSamplers.erase(it);
        break;
      }
    }
    glUniform1i(location, 0);
  }

  void bind() override {
    if (!EnsureGlew()) return;
    glUseProgram(handle());
    for (const Sampler& sampler : mSamplers) bindSampler(sampler);
    glActiveTexture(GL_TEXTURE0);
  }

  void unbind() override {
    if (!EnsureGlew()) return;
    glUseProgram(0);
  }

 private:
  struct Sampler {
    int location;
    GLuint texture;
    int unit;
  };

  GLuint handle() const { return static_cast<GLuint>(mShader.getNativeHandle()); }

  Sampler* find(int location) {
    for (Sampler& s : mSamplers)
      if (s.location == location) return &s;
    return nullptr;
  }

  static void bindSampler(const Sampler& sampler) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler.unit));
    glBindTexture(GL_TEXTURE_2D, sampler.texture);
  }

  sf::Shader mShader;
  std::vector<Sampler> mSamplers;
};

ShaderProgramFactory& Factory() {
  static ShaderProgramFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<ShaderProgram> CreateGlShaderProgram() { return std::make_unique<GlShaderProgram>(); }

std::unique_ptr<ShaderProgram> CreateShaderProgram() {
  if (Factory()) return Factory()();
  return CreateGlShaderProgram();
}

void SetShaderProgramFactory(ShaderProgramFactory factory) { Factory() = std::move(factory); }

}  // namespace tq
