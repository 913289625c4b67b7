#include "tq/renderer/gl/uniforms.h"

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/renderhost.h"

namespace tq::uniform {

bool CheckBound(const Shader& shader) {
  if (shader.isBound()) return true;
  TQ_LOG(FATAL) << "Check failed: (isBound()): ";
  return false;
}

bool SendAlways() { return gRenderHost.legacyRenderer; }

void Texture::set(Shader& s, const sf::Texture* t) {
  if (!CheckBound(s)) return;
  if (!SendAlways() && t == mValue) return;
  mValue = t;
  if (mValue == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (" << mName << "_ != nullptr): ";
    return;
  }
  s.program().setTexture(mLocation, *mValue);
}

void LoadResourceProgram(Shader& shader, const char* resourceName, std::initializer_list<Base*> uniforms) {
  ShaderProgram& program = shader.program();
  LoadShader(program, GetResourceID(resourceName));
  shader.bindProgram();
  for (Base* u : uniforms) u->lookup(program);
  for (Base* u : uniforms) u->sendInitial(program);
  shader.unbindProgram();
}

}  // namespace tq::uniform
