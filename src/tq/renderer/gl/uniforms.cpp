#include "tq/renderer/gl/uniforms.h"

#include <SFML/Graphics/Texture.hpp>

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
  // A texture made where a destroyed one was (the pool's textures, remade
  // on a change of preset) has the old one's address but another GL name:
  // it is another texture, and the program must be given its name.
  if (!SendAlways() && t == mValue && (t == nullptr || t->getNativeHandle() == mHandle)) return;
  mValue = t;
  if (mValue == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (" << mName << "_ != nullptr): ";
    return;
  }
  mHandle = mValue->getNativeHandle();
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
