#pragma once
// A ShaderProgram that records every call as a line of text, for headless
// tests of the shader classes' caching rules. Locations are handed out in
// lookup order from 0; names listed in `missing` get -1.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tq/renderer/gl/shaderprogram.h"

namespace tq::test {

struct ProgramRecord {
  std::vector<std::string> calls;
  std::set<std::string> missing;
  bool failCompile = false;

  // Calls that upload a uniform value.
  int uploads() const;
  void clear() { calls.clear(); }
  std::string last() const { return calls.empty() ? std::string() : calls.back(); }
};

// The record every RecordingProgram writes to.
ProgramRecord& Record();

class RecordingProgram final : public ShaderProgram {
 public:
  bool loadFromMemory(const std::string& vertex, const std::string& fragment) override;
  int getUniformLocation(const char* name) override;
  void setFloat(int location, float value) override;
  void setVec2(int location, float x, float y) override;
  void setVec4(int location, const float* xyzw) override;
  void setInt(int location, int value) override;
  void setTexture(int location, const sf::Texture& texture) override;
  void setCurrentTexture(int location) override;
  void setIntArray(int location, const int* values, int count) override;
  void setVec3Array(int location, const float* xyz, int count) override;
  void setVec4Array(int location, const float* xyzw, int count) override;
  void bind() override;
  void unbind() override;

 private:
  int mNext = 0;
};

// Installs RecordingProgram as the factory, a shader source for every name
// and a clean record for the scope; restores the defaults afterwards.
class RecordingScope {
 public:
  RecordingScope();
  ~RecordingScope();
};

}  // namespace tq::test
