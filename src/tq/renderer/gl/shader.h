#pragma once
// The base of every GPU program of the game: one program object, its name and
// whether it is the bound program. Resource programs take their fragment text
// from the resource package ("shader/<name>") and share one vertex text; the
// two built-in programs carry both texts themselves.

#include <memory>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/renderer/gl/shaderprogram.h"

namespace tq {

// The resource record of one fragment text ("frag" files of the package).
struct ShaderSource {
  std::string text;
};

class Shader {
 public:
  explicit Shader(const char* name);
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles the program and looks its uniforms up; ends with no program bound.
  virtual void load() = 0;
  virtual ~Shader();
  // 1 / the target's width and height, for programs with `invWindowSize`.
  virtual void setInvWindowSize(const sf::Vector2f&) {}
  // The current view's size, for programs with `windowSize`.
  virtual void setWindowSize(const sf::Vector2f&) {}

  bool isBound() const { return mBound; }
  const char* getName() const { return mName; }
  ShaderProgram& program() { return *mProgram; }

  // Makes the program current and sets the bound flag; unbindProgram leaves
  // no program current and clears it. The render context pairs them.
  void bindProgram();
  void unbindProgram();

 protected:
  std::unique_ptr<ShaderProgram> mProgram;
  bool mBound = false;
  const char* mName;
};

// Compiles the program from the shared vertex text and the fragment text of
// the resource id. FATAL "Error loading shader <name>" when it fails.
void LoadShader(ShaderProgram& program, ResourceID id);
// A copy of the fragment text under the id. FATAL "Couldn't find <name>" when
// there is none (the result is then empty).
std::string FindShaderSource(ResourceID id);
// The vertex text shared by every resource program (GLSL 1.20).
const std::string& SharedVertexText();

}  // namespace tq
