#include "tq/system/core/graphicsprobes.h"

#include <SFML/Graphics/VertexBuffer.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <cstring>

namespace tq {

namespace {

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? std::string(text) : std::string();
}

}  // namespace

GraphicsProbes SystemGraphicsProbes() {
  GraphicsProbes probes;
  probes.supportsVBO = [] { return sf::VertexBuffer::isAvailable(); };
  probes.supportsFBO = [] {
    sf::Context context;
    const std::string extensions = GlString(GL_EXTENSIONS);
    // Whole names only: another extension may begin with the same text.
    const std::string wanted = "GL_EXT_framebuffer_object";
    for (std::size_t at = extensions.find(wanted); at != std::string::npos; at = extensions.find(wanted, at + 1)) {
      const std::size_t end = at + wanted.size();
      if ((at == 0 || extensions[at - 1] == ' ') && (end == extensions.size() || extensions[end] == ' ')) return true;
    }
    return false;
  };
  probes.rendererName = [] {
    sf::Context context;
    return GlString(GL_RENDERER);
  };
  return probes;
}

GraphicsProbes HeadlessGraphicsProbes() {
  GraphicsProbes probes;
  probes.supportsFBO = [] { return true; };
  probes.supportsVBO = [] { return true; };
  probes.rendererName = [] { return std::string(); };
  return probes;
}

}  // namespace tq
