#include "renderer/support/recordingprogram.h"

#include <sstream>

#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shader.h"

namespace tq::test {

namespace {

std::string Join(const char* kind, int location, const float* v, int n) {
  std::ostringstream out;
  out << kind << " " << location;
  for (int i = 0; i < n; ++i) out << " " << v[i];
  return out.str();
}

}  // namespace

ProgramRecord& Record() {
  static ProgramRecord record;
  return record;
}

int ProgramRecord::uploads() const {
  int n = 0;
  for (const std::string& c : calls)
    if (c.rfind("load", 0) != 0 && c.rfind("loc ", 0) != 0 && c != "bind" && c != "unbind") ++n;
  return n;
}

bool RecordingProgram::loadFromMemory(const std::string&, const std::string&) {
  Record().calls.push_back("load");
  return !Record().failCompile;
}

int RecordingProgram::getUniformLocation(const char* name) {
  const int location = Record().missing.count(name) ? -1 : mNext++;
  Record().calls.push_back(std::string("loc ") + name + "=" + std::to_string(location));
  return location;
}

void RecordingProgram::setFloat(int location, float value) { Record().calls.push_back(Join("float", location, &value, 1)); }
void RecordingProgram::setVec2(int location, float x, float y) {
  const float v[2] = {x, y};
  Record().calls.push_back(Join("vec2", location, v, 2));
}
void RecordingProgram::setVec4(int location, const float* v) { Record().calls.push_back(Join("vec4", location, v, 4)); }
void RecordingProgram::setInt(int location, int value) {
  Record().calls.push_back("int " + std::to_string(location) + " " + std::to_string(value));
}
void RecordingProgram::setTexture(int location, const sf::Texture& texture) {
  std::ostringstream out;
  out << "texture " << location << " " << static_cast<const void*>(&texture);
  Record().calls.push_back(out.str());
}
void RecordingProgram::setCurrentTexture(int location) {
  Record().calls.push_back("current " + std::to_string(location));
}
void RecordingProgram::setIntArray(int location, const int* values, int count) {
  std::ostringstream out;
  out << "ints " << location;
  for (int i = 0; i < count; ++i) out << " " << values[i];
  Record().calls.push_back(out.str());
}
void RecordingProgram::setVec3Array(int location, const float* v, int count) {
  Record().calls.push_back(Join("vec3s", location, v, 3 * count));
}
void RecordingProgram::setVec4Array(int location, const float* v, int count) {
  Record().calls.push_back(Join("vec4s", location, v, 4 * count));
}
void RecordingProgram::bind() { Record().calls.push_back("bind"); }
void RecordingProgram::unbind() { Record().calls.push_back("unbind"); }

RecordingScope::RecordingScope() {
  Record() = ProgramRecord();
  SetShaderProgramFactory([] { return std::make_unique<RecordingProgram>(); });
  gRenderHost.findShaderSource = [](ResourceID) -> const ShaderSource* {
    static const ShaderSource source{"void main() {}"};
    return &source;
  };
}

RecordingScope::~RecordingScope() {
  SetShaderProgramFactory(nullptr);
  gRenderHost = RenderHost();
  Record() = ProgramRecord();
}

}  // namespace tq::test
