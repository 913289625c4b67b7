#pragma once
// One GPU program as the shader classes see it: compiled from a vertex and a
// fragment text, its uniforms set by integer location. The game's backend
// drives OpenGL directly under SFML (glshaderprogram.cpp); tests put a
// recording program in its place through the factory.

#include <functional>
#include <memory>
#include <string>

namespace sf {
class Texture;
}

namespace tq {

class ShaderProgram {
 public:
  virtual ~ShaderProgram() = default;

  // Compiles and links the two texts; false when either fails.
  virtual bool loadFromMemory(const std::string& vertex, const std::string& fragment) = 0;
  // The uniform's location, -1 when the program has no such uniform. Sending
  // to -1 has no effect.
  virtual int getUniformLocation(const char* name) = 0;

  // Uniform uploads; the program must be the bound one.
  virtual void setFloat(int location, float value) = 0;
  virtual void setVec2(int location, float x, float y) = 0;
  virtual void setVec4(int location, const float* xyzw) = 0;
  virtual void setInt(int location, int value) = 0;
  // A sampler reading the texture (kept on a unit of its own, from 1).
  virtual void setTexture(int location, const sf::Texture& texture) = 0;
  // A sampler reading the texture of the drawable being drawn (unit 0).
  virtual void setCurrentTexture(int location) = 0;
  virtual void setIntArray(int location, const int* values, int count) = 0;
  virtual void setVec3Array(int location, const float* xyz, int count) = 0;
  virtual void setVec4Array(int location, const float* xyzw, int count) = 0;

  // Makes this the current program and binds its sampler textures again.
  virtual void bind() = 0;
  // Leaves no program current.
  virtual void unbind() = 0;
};

using ShaderProgramFactory = std::function<std::unique_ptr<ShaderProgram>()>;

// A new program object from the installed factory (the OpenGL one by default).
std::unique_ptr<ShaderProgram> CreateShaderProgram();
// Installs a factory; an empty one restores the OpenGL backend.
void SetShaderProgramFactory(ShaderProgramFactory factory);
// The OpenGL backend's program (needs a current OpenGL context to be used).
std::unique_ptr<ShaderProgram> CreateGlShaderProgram();

}  // namespace tq
