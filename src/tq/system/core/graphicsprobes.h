#pragma once
// What the settings need to know of the graphics system before the window
// exists, behind functions so that settings load without a display in tests.

#include <functional>
#include <string>

namespace tq {

struct GraphicsProbes {
  std::function<bool()> supportsFBO;          // "GL_EXT_framebuffer_object"
  std::function<bool()> supportsVBO;          // vertex buffers
  std::function<std::string()> rendererName;  // the OpenGL renderer string
};

// Asks the graphics driver through a temporary OpenGL context (needs a display).
GraphicsProbes SystemGraphicsProbes();
// For runs without a display: both capabilities present, renderer unknown.
GraphicsProbes HeadlessGraphicsProbes();

}  // namespace tq
