#pragma once
// Shared set-up of the renderer's gl tests (included by *_gltest.cpp only):
// one small window whose OpenGL context every test draws in, and shader
// sources read from the authored content folder.

#include <SFML/Graphics/RenderWindow.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tq/common/data/resourceid.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shader.h"

namespace tq::test {

inline sf::RenderWindow& TestWindow() {
  static sf::RenderWindow window(sf::VideoMode(64, 48), "velmora-test", sf::Style::None,
                                 sf::ContextSettings(24, 8, 0, 3, 0));
  window.setActive(true);
  return window;
}

// "shader/<name>" read from content/shaders/<name>.frag, or null.
inline const ShaderSource* ContentShaderSource(ResourceID id) {
  static std::map<std::string, std::unique_ptr<ShaderSource>> cache;
  const std::string name = GetResourceName(id);
  const std::string prefix = "shader/";
  if (name.rfind(prefix, 0) != 0) return nullptr;
  auto& slot = cache[name];
  if (!slot) {
    std::ifstream in(std::string(VELMORA_CONTENT_DIR) + "/shaders/" + name.substr(prefix.size()) + ".frag");
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    slot = std::make_unique<ShaderSource>(ShaderSource{text.str()});
  }
  return slot.get();
}

// A host with the window's context active and sources from content/.
inline void UseContentHost(sf::Vector2u windowSize) {
  TestWindow();
  gRenderHost = RenderHost();
  gRenderHost.windowSize = windowSize;
  gRenderHost.findShaderSource = ContentShaderSource;
}

}  // namespace tq::test
