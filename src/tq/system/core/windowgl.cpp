// GLEW must come before any other OpenGL header, and the X11 headers that GLX
// brings stay in this file: their macros clash with SFML's names.
#include <GL/glew.h>
#include <GL/glx.h>

#include "tq/system/core/windowgl.h"

#include <cstring>
#include <iostream>

namespace tq {

namespace {

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? std::string(text) : std::string();
}

// A whole name in a space-separated extension list.
bool HasExtension(const char* list, const char* wanted) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(wanted);
  for (const char* at = std::strstr(list, wanted); at != nullptr; at = std::strstr(at + 1, wanted)) {
    const bool startsWord = at == list || at[-1] == ' ';
    const bool endsWord = at[length] == '\0' || at[length] == ' ';
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

bool InitialiseGlew() {
  glewExperimental = GL_TRUE;
  const GLenum result = glewInit();
  if (result != GLEW_OK) {
    std::cerr << "glewInit failed: " << reinterpret_cast<const char*>(glewGetErrorString(result)) << std::endl;
    return false;
  }
  return true;
}

bool HasSwapControl() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return false;
  const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
  // The three that SFML tries, in its order.
  return HasExtension(extensions, "GLX_EXT_swap_control") || HasExtension(extensions, "GLX_MESA_swap_control") ||
         HasExtension(extensions, "GLX_SGI_swap_control");
}

std::string GlVendor() { return GlString(GL_VENDOR); }

std::string GlRenderer() { return GlString(GL_RENDERER); }

}  // namespace tq
